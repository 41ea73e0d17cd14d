#pragma once
#include "portalserver.h"
#include "testenv.h"

#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// The built Kabrelo installed as the README installs it, for a test that
// starts it as a process: a program folder ("bin" in a temporary folder) with
// the program and the delivered database, a settings folder of its own, and
// a local portal for its pages.
class KabreloInstall
{
public:
    KabreloInstall();
    // The program's path; empty when the folder could not be made.
    const QString &program() const { return m_program; }
    const TestEnv &env() const { return m_env; }
    const QTemporaryDir &folder() const { return m_folder; }
    PortalServer &server() { return m_server; }
    // The environment the program runs in on `display`: its own settings,
    // data and cache folders, the portal as its network, and the platform
    // that the display gives rather than the tests' offscreen one.
    QProcessEnvironment environment(const QProcessEnvironment &display) const;

private:
    TestEnv m_env;
    QTemporaryDir m_folder;
    PortalServer m_server;
    QString m_program;
};
