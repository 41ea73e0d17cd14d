/*
 * Runs a private Xvfb server and the X tools that act on it. start launches the server and builds
 * a DISPLAY environment; run, windows and keys send xdotool through runTool in that environment;
 * stop ends the server. start must come first, because the other calls use the environment it
 * fills.
 */
#include "xdisplay.h"

#include <QtTest>

void XDisplay::stop()
{
    if (m_xvfb.state() == QProcess::NotRunning)
        return;
    // terminate asks the server to end; stop then waits up to ten seconds for it to exit.
    m_xvfb.terminate();
    m_xvfb.waitForFinished(10000);
}

void XDisplay::start(int width, int height)
{
    // The server picks a free display and writes its number when ready. It
    // must not reset when its last client goes (one program ended, the next
    // not yet started): a program connecting during the reset is refused.
    m_xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                           QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(width).arg(height),
                                           QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
    QVERIFY(m_xvfb.waitForStarted(10000));
    // Ends the wait either on the display-number line or when the server exits, so a server that
    // fails to start is noticed without waiting the full minute.
    QTRY_VERIFY_WITH_TIMEOUT(m_xvfb.canReadLine() || m_xvfb.state() == QProcess::NotRunning, 60000);
    const QByteArray number = m_xvfb.readLine().trimmed();
    // An empty line means the server exited without giving a number, and its error output becomes
    // the failure message.
    QVERIFY2(!number.isEmpty(), m_xvfb.readAllStandardError().constData());
    m_environment = QProcessEnvironment::systemEnvironment();
    // A number of 99, for example, gives DISPLAY=:99.
    m_environment.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + QString::fromLatin1(number));
}

QString XDisplay::run(const QString &program, const QStringList &args) const
{
    return runTool(program, args, m_environment);
}

QStringList XDisplay::windows(const QString &title) const
{
    // Anchored so that the title must match whole and not as part of a longer title; xdotool
    // prints one window id on each line.
    const QString out = run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                        QStringLiteral("--name"), QLatin1Char('^') + title + QLatin1Char('$')});
    return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void XDisplay::keys(const QString &window, const QStringList &keys) const
{
    run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), window});
    for (const QString &k : keys)
        run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), k});
}

QString runTool(const QString &program, const QStringList &args, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    // A tool still running after a minute gives an empty string, the same as a tool with no
    // output.
    if (!p.waitForFinished(60000))
        return QString();
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}
