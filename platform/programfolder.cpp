/*
 * Resolves the program's folder: a path set by setPath, else the application's folder, else the
 * working directory.
 */
#include "programfolder.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString g_override;
}

QString ProgramFolder::path()
{
    if (!g_override.isEmpty())
        return g_override;
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void ProgramFolder::setPath(const QString &folder)
{
    // An empty folder restores the default lookup.
    g_override = folder;
}

QString ProgramFolder::file(const QString &name)
{
    return QDir(path()).filePath(name);
}
