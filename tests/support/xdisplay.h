#pragma once
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// An X display of the test's own (Xvfb on a free display), for starting the
// built program as a user starts it, and the X tools that find its windows
// and type into them as a user's keys do.
class XDisplay
{
public:
    ~XDisplay() { stop(); }
    // Starts the server with one screen of `width` x `height`; fails the
    // running test when it does not come up.
    void start(int width, int height);
    void stop();
    // The tests' own environment with DISPLAY on this display.
    const QProcessEnvironment &environment() const { return m_environment; }
    // Runs an X tool to its end on this display and gives its output.
    QString run(const QString &program, const QStringList &args) const;
    // The visible top-level windows titled exactly `title`.
    QStringList windows(const QString &title) const;
    // Focuses `window` and types each key combination in turn.
    void keys(const QString &window, const QStringList &keys) const;

private:
    QProcess m_xvfb;
    QProcessEnvironment m_environment;
};

// Runs a helper to its end in `env` and gives its output (empty when it
// does not end within a minute).
QString runTool(const QString &program, const QStringList &args, const QProcessEnvironment &env);
