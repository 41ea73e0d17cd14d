#include "basgetdirectory.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
constexpr qint32 kPersonal = 5;
constexpr qint32 kFavorites = 6;
}

QString Get_SpecialFolder(qint32 folder)
{
    QString path;
    switch (folder) {
    case kPersonal:
        path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        break;
    case kFavorites: {
        // The Favorites belong to the user, not to one program, so they sit
        // in the user's data folder rather than in the program's own.
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (!data.isEmpty())
            path = QDir(data).filePath(QStringLiteral("Favorites"));
        break;
    }
    default:
        return QString();
    }
    if (path.isEmpty())
        return QString();
    // The documents folder is named even before it exists, as the shell names
    // it: its callers make it or report it. A Favorites folder the user does
    // not have is no folder at all.
    if (folder == kFavorites && !QFileInfo(path).isDir())
        return QString();
    return QDir::cleanPath(path);
}
