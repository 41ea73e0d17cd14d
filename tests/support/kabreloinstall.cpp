/*
 * Builds the install in the temporary folder in three steps: the folder, the program copy, then
 * the database script run by bash. Any failure returns early and leaves program() empty.
 */
#include "kabreloinstall.h"

#include <QDir>
#include <QFile>
#include <QProcess>

KabreloInstall::KabreloInstall()
{
    const QString programFolder = m_folder.filePath(QStringLiteral("bin"));
    if (!QDir().mkpath(programFolder))
        return;
    const QString program = QDir(programFolder).filePath(QStringLiteral("Kabrelo"));
    if (!QFile::copy(QStringLiteral(KABRELO_PROGRAM), program))
        return;
    if (QProcess::execute(QStringLiteral("bash"), {QStringLiteral(KABRELO_PLACEDB), programFolder, TestEnv::deliveredDb()})
        != 0)
        return;
    m_program = program;
}

QProcessEnvironment KabreloInstall::environment(const QProcessEnvironment &display) const
{
    QProcessEnvironment environment = display;
    // Dropping QT_QPA_PLATFORM lets the program take the platform the display gives. The XDG
    // folders sit inside the temporary folder, apart from the tests' own.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_env.configHome());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_folder.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_folder.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("KABRELO_NET_BASE"), m_server.baseUrl());
    return environment;
}
