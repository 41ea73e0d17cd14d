#pragma once
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

// A private world for one test: a settings folder (XDG_CONFIG_HOME) and a
// program folder, both in a temporary directory that goes with the object.
class TestEnv
{
public:
    TestEnv();
    ~TestEnv();
    QString root() const { return m_dir.path(); }
    QString programFolder() const;
    QString configHome() const;
    // Copies the delivered kabu.mdb into the program folder; returns its path.
    QString installDeliveredDb() const;
    static QString deliveredDb();
    static QString fixture(const QString &relative);

private:
    QTemporaryDir m_dir;
    QByteArray m_oldConfig;
};

// The whole content of a file (empty when it cannot be read).
QByteArray fileBytes(const QString &path);

// The program's settings file, as the program names it.
QSettings kabreloSettings();
// Starts the settings file afresh: only the home page given, and the tip at
// start-up switched off.
void freshSettings(const QString &home = QStringLiteral("about:blank"));
// Deletes the top-level windows named `name` that are still open.
void deleteTopLevels(const QString &name);
