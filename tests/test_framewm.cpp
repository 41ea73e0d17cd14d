// The built Kabrelo on a desktop as users have it: an X display (Xvfb,
// 1600x1000) with a window manager (openbox) that decorates the windows and
// keeps their states. The frame must open maximised on a first start and
// after a restart that saved it maximised, with its status bar (the bottom of
// the frame's client area) on the screen; a normal placement saved partly off
// the screen must come back whole on the screen's work area.
#include "portalserver.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int screenWidth = 1600;
constexpr int screenHeight = 1000;

// Runs a helper to its end and gives its output.
QString run(const QString &program, const QStringList &args, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return QString();
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// The numbers of a CARDINAL property as xprop prints it ("NAME(CARDINAL) = 0, 0, 1600, 1000").
QList<int> cardinals(const QString &xpropLine)
{
    QList<int> numbers;
    const int eq = xpropLine.indexOf(QLatin1Char('='));
    if (eq < 0)
        return numbers;
    for (const QString &part : xpropLine.mid(eq + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        if (!ok)
            return {};
        numbers << n;
    }
    return numbers;
}

QString text(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class TestFrameWindowManager : public QObject
{
    Q_OBJECT

    QProcess m_xvfb;
    QProcess m_openbox;
    QTemporaryDir m_wmHome;
    QProcessEnvironment m_display;

    QString xprop(const QStringList &args) { return run(QStringLiteral("xprop"), args, m_display); }

    // The visible top-level windows titled exactly `title`.
    QStringList windows(const QString &title)
    {
        const QString out = run(QStringLiteral("xdotool"),
                                {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                 QLatin1Char('^') + title + QLatin1Char('$')},
                                m_display);
        return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // The window's client area on the screen, as the X server has it.
    QRect clientArea(const QString &window)
    {
        const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window}, m_display);
        auto number = [&info](const char *label) {
            const QRegularExpression re(QLatin1String(label) + QStringLiteral(":\\s*(-?\\d+)"));
            const QRegularExpressionMatch m = re.match(info);
            return m.hasMatch() ? m.captured(1).toInt() : -99999;
        };
        return QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
                     number("Height"));
    }

    // The window's outer rectangle: its client area with the manager's decorations.
    QRect outerArea(const QString &window)
    {
        const QList<int> extents = cardinals(xprop({QStringLiteral("-id"), window, QStringLiteral("_NET_FRAME_EXTENTS")}));
        if (extents.size() != 4)
            return {};
        // left, right, top, bottom
        return clientArea(window).adjusted(-extents[0], -extents[2], extents[1], extents[3]);
    }

    QRect workArea()
    {
        const QList<int> area = cardinals(xprop({QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")}));
        return area.size() >= 4 ? QRect(area[0], area[1], area[2], area[3]) : QRect();
    }

    QString windowState(const QString &window)
    {
        return xprop({QStringLiteral("-id"), window, QStringLiteral("_NET_WM_STATE")});
    }

    bool maximised(const QString &window)
    {
        const QString state = windowState(window);
        return state.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_VERT"))
               && state.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_HORZ"));
    }

    void keys(const QString &window, const QStringList &keys)
    {
        run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), window}, m_display);
        for (const QString &k : keys)
            run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), k}, m_display);
    }

    // A program folder with the built Kabrelo and the delivered database.
    QString makeProgram(const QTemporaryDir &folder)
    {
        const QString programFolder = folder.filePath(QStringLiteral("bin"));
        if (!QDir().mkpath(programFolder))
            return {};
        const QString program = QDir(programFolder).filePath(QStringLiteral("Kabrelo"));
        if (!QFile::copy(QStringLiteral(KABRELO_PROGRAM), program))
            return {};
        if (QProcess::execute(QStringLiteral("bash"),
                              {QStringLiteral(KABRELO_PLACEDB), programFolder, TestEnv::deliveredDb()})
            != 0)
            return {};
        return program;
    }

    void start(QProcess &kabrelo, const QString &program, const TestEnv &env, const QTemporaryDir &folder,
               const PortalServer &server)
    {
        QProcessEnvironment environment = m_display;
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), env.configHome());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), folder.filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("KABRELO_NET_BASE"), server.baseUrl());
        kabrelo.setProcessEnvironment(environment);
        kabrelo.setProcessChannelMode(QProcess::ForwardedChannels);
        kabrelo.start(program, {});
    }

    // The home page, with a picture that the browser asks for once the page is in it.
    static void serveHome(PortalServer &server)
    {
        server.serve(QStringLiteral("/home.html"),
                     "<html><head><title>Home</title></head><body>home<img src=\"/mark.gif\"></body></html>");
        server.serve(QStringLiteral("/mark.gif"), QByteArray::fromBase64("R0lGODlhAQABAAAAACw="));
    }

    // The frame, once it is up with its home page in the browser; empty when the program ended first.
    QString waitForFrame(QProcess &kabrelo, const PortalServer &server)
    {
        QStringList frame;
        auto running = [&] { return kabrelo.state() == QProcess::Running; };
        QTest::qWaitFor(
            [&] {
                return !running()
                       || (server.requests().contains(QStringLiteral("/mark.gif"))
                           && (frame = windows(QStringLiteral("Kabrelo"))).size() == 1);
            },
            120000);
        return running() && frame.size() == 1 ? frame.first() : QString();
    }

    void end(QProcess &kabrelo)
    {
        if (kabrelo.state() == QProcess::NotRunning)
            return;
        kabrelo.terminate();
        if (!kabrelo.waitForFinished(30000)) {
            kabrelo.kill();
            kabrelo.waitForFinished(30000);
        }
    }

private slots:
    void initTestCase()
    {
        for (const char *tool : {"Xvfb", "openbox", "xdotool", "xprop", "xwininfo"})
            QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(),
                     qPrintable(QStringLiteral("%1 is missing: tools/deps.sh installs it").arg(tool)));
        m_xvfb.start(QStringLiteral("Xvfb"),
                     {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                      QStringLiteral("%1x%2x24").arg(screenWidth).arg(screenHeight), QStringLiteral("-nolisten"),
                      QStringLiteral("tcp")});
        QVERIFY(m_xvfb.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(m_xvfb.canReadLine() || m_xvfb.state() == QProcess::NotRunning, 60000);
        const QByteArray number = m_xvfb.readLine().trimmed();
        QVERIFY2(!number.isEmpty(), m_xvfb.readAllStandardError().constData());
        m_display = QProcessEnvironment::systemEnvironment();
        m_display.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + QString::fromLatin1(number));

        // The manager with its installed defaults, none of the user's own settings.
        QProcessEnvironment wm = m_display;
        wm.insert(QStringLiteral("HOME"), m_wmHome.path());
        wm.insert(QStringLiteral("XDG_CONFIG_HOME"), m_wmHome.filePath(QStringLiteral("config")));
        wm.insert(QStringLiteral("XDG_CACHE_HOME"), m_wmHome.filePath(QStringLiteral("cache")));
        m_openbox.setProcessEnvironment(wm);
        m_openbox.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_openbox.start(QStringLiteral("openbox"), {});
        QVERIFY(m_openbox.waitForStarted(10000));
        // It is in charge once it announces its work area on the root window.
        QTRY_VERIFY_WITH_TIMEOUT(workArea().isValid() || m_openbox.state() == QProcess::NotRunning, 60000);
        QCOMPARE(m_openbox.state(), QProcess::Running);
    }

    void cleanupTestCase()
    {
        m_openbox.terminate();
        m_openbox.waitForFinished(10000);
        m_xvfb.terminate();
        m_xvfb.waitForFinished(10000);
    }

    // A first start opens the frame maximised; ending the program saves it
    // maximised, and the next start opens it maximised again.
    void opensMaximisedFirstAndAfterARestart()
    {
        TestEnv env;
        QTemporaryDir folder;
        const QString program = makeProgram(folder);
        QVERIFY(!program.isEmpty());
        PortalServer server;
        serveHome(server);
        freshSettings(server.url(QStringLiteral("/home.html")));
        const QRect work = workArea();

        for (const char *round : {"first start", "after a restart"}) {
            server.clearLog();
            QProcess kabrelo;
            start(kabrelo, program, env, folder, server);
            QVERIFY(kabrelo.waitForStarted(10000));
            // A check that fails leaves no program running behind it.
            const auto ended = qScopeGuard([&] { end(kabrelo); });
            QVERIFY2(!waitForFrame(kabrelo, server).isEmpty(), round);

            // The manager has it maximised, and the whole frame, the status
            // bar at the bottom of its client area with it, lies on the work
            // area. The frame is looked up afresh each time: its window is
            // made anew once the home page shows.
            QString seen;
            auto maximisedOnTheWorkArea = [&] {
                const QStringList frames = windows(QStringLiteral("Kabrelo"));
                if (frames.size() != 1) {
                    seen = QStringLiteral("%1 windows titled Kabrelo").arg(frames.size());
                    return false;
                }
                const QRect client = clientArea(frames.first());
                const QRect outer = outerArea(frames.first());
                seen = QStringLiteral("%1: %2, client area %3, with its decorations %4, work area %5")
                           .arg(QLatin1String(round), windowState(frames.first()), text(client), text(outer), text(work));
                return maximised(frames.first()) && work.contains(client) && client.height() > work.height() / 2
                       && outer.isValid() && work.contains(outer);
            };
            QVERIFY2(QTest::qWaitFor(maximisedOnTheWorkArea, 60000), qPrintable(seen));

            // ﾌｧｲﾙ(&F) → 終了(&X), はい: the frame's placement is saved as it ends.
            const QString frame = windows(QStringLiteral("Kabrelo")).value(0);
            keys(frame, {QStringLiteral("alt+f"), QStringLiteral("x")});
            QVERIFY(QTest::qWaitFor(
                [&] { return windows(QStringLiteral("Kabrelo")).size() == 2 || kabrelo.state() == QProcess::NotRunning; },
                60000));
            QStringList question = windows(QStringLiteral("Kabrelo"));
            QVERIFY(question.removeAll(frame) == 1);
            QCOMPARE(question.size(), 1);
            // Still maximised, with the page long shown.
            QVERIFY2(maximised(frame), qPrintable(windowState(frame)));
            keys(question.first(), {QStringLiteral("alt+y")});
            QVERIFY(kabrelo.waitForFinished(60000));
            QCOMPARE(kabrelo.exitCode(), 0);
            QCOMPARE(kabreloSettings().value(QStringLiteral("mdiKabrelo/WindowState")).toString(),
                     QStringLiteral("2"));
        }
    }

    // A normal placement saved partly off the screen (the screen was larger
    // then) comes back whole on the work area, normal, not maximised.
    void normalPlacementOffTheScreenComesBackOnIt()
    {
        TestEnv env;
        QTemporaryDir folder;
        const QString program = makeProgram(folder);
        QVERIFY(!program.isEmpty());
        PortalServer server;
        serveHome(server);
        freshSettings(server.url(QStringLiteral("/home.html")));
        {
            QSettings s = kabreloSettings();
            // Twips: 1300 px to the right, 500 px down, 900 x 700 px.
            s.setValue(QStringLiteral("mdiKabrelo/WindowState"), QStringLiteral("0"));
            s.setValue(QStringLiteral("mdiKabrelo/Left"), QStringLiteral("19500"));
            s.setValue(QStringLiteral("mdiKabrelo/Top"), QStringLiteral("7500"));
            s.setValue(QStringLiteral("mdiKabrelo/Width"), QStringLiteral("13500"));
            s.setValue(QStringLiteral("mdiKabrelo/Height"), QStringLiteral("10500"));
            s.sync();
        }
        const QRect work = workArea();

        QProcess kabrelo;
        start(kabrelo, program, env, folder, server);
        QVERIFY(kabrelo.waitForStarted(10000));
        const auto ended = qScopeGuard([&] { end(kabrelo); });
        QVERIFY(!waitForFrame(kabrelo, server).isEmpty());
        // The whole frame on the work area, with the size it was saved with
        // and in its normal state.
        QString seen;
        auto wholeOnTheWorkArea = [&] {
            const QStringList frames = windows(QStringLiteral("Kabrelo"));
            if (frames.size() != 1) {
                seen = QStringLiteral("%1 windows titled Kabrelo").arg(frames.size());
                return false;
            }
            const QRect client = clientArea(frames.first());
            const QRect outer = outerArea(frames.first());
            seen = QStringLiteral("%1, client area %2, with its decorations %3, work area %4")
                       .arg(windowState(frames.first()), text(client), text(outer), text(work));
            return outer.isValid() && work.contains(outer) && client.size() == QSize(900, 700)
                   && !maximised(frames.first());
        };
        QVERIFY2(QTest::qWaitFor(wholeOnTheWorkArea, 60000), qPrintable(seen));
    }
};

QTEST_GUILESS_MAIN(TestFrameWindowManager)
#include "test_framewm.moc"
