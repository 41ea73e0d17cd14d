/*
 * Builds a private world for each test and takes it down again. A temporary directory holds a
 * program folder and a settings home, and XDG_CONFIG_HOME and ProgramFolder point at them while
 * the object lives. The free helpers read a whole file, open the program's INI settings, reset
 * those settings and delete leftover top-level windows by name.
 */
#include "testenv.h"

#include "programfolder.h"
#include "settingsstore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QWidget>
#include <QtTest>

TestEnv::TestEnv()
{
    QDir(m_dir.path()).mkpath(QStringLiteral("program"));
    QDir(m_dir.path()).mkpath(QStringLiteral("config"));
    // The earlier value is kept for the destructor to restore; a variable that was set but empty
    // is saved as empty and so comes back unset.
    m_oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", configHome().toLocal8Bit());
    ProgramFolder::setPath(programFolder());
}

TestEnv::~TestEnv()
{
    ProgramFolder::setPath(QString());
    if (m_oldConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
}

QString TestEnv::programFolder() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("program"));
}

QString TestEnv::configHome() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("config"));
}

QString TestEnv::deliveredDb()
{
    return QStringLiteral(KABRELO_DELIVERED_DB);
}

QString TestEnv::fixture(const QString &relative)
{
    return QDir(QStringLiteral(KABRELO_FIXTURES)).filePath(relative);
}

QString TestEnv::installDeliveredDb() const
{
    const QString target = QDir(programFolder()).filePath(QStringLiteral("kabu.mdb"));
    // QFile::copy does not overwrite an existing file, so any earlier copy is removed first; a
    // failed copy ends the whole run.
    QFile::remove(target);
    if (!QFile::copy(deliveredDb(), target))
        qFatal("cannot copy the delivered database from %s", qPrintable(deliveredDb()));
    // Owner read-write only, so the copy can be written whatever rights the source file had.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QSettings kabreloSettings()
{
    return QSettings(SettingsStore::filePath(QStringLiteral("Kabrelo")), QSettings::IniFormat);
}

void freshSettings(const QString &home)
{
    QSettings s = kabreloSettings();
    s.clear();
    s.setValue("Home/Home", home);
    s.setValue("Open/StartInfo", "1");
    s.sync();
}

void deleteTopLevels(const QString &name)
{
    // Each window is held in a QPointer before any delete: if deleting one window also deletes
    // another, that pointer turns null and deleting it does nothing.
    QList<QPointer<QWidget>> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            found << w;
    for (const QPointer<QWidget> &w : found)
        delete w.data();
}
