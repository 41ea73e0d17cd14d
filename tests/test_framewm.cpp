// The built Kabrelo on a desktop as users have it: an X display (Xvfb,
// 1600x1000) with a window manager (openbox) that decorates the windows and
// keeps their states. The frame must open maximised on a first start and
// after a restart that saved it maximised, with its status bar (the bottom of
// the frame's client area) on the screen; a normal placement saved partly off
// the screen must come back whole on the screen's work area.
#include "kabreloinstall.h"
#include "portalserver.h"
#include "testenv.h"
#include "xdisplay.h"

#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

constexpr int screenWidth = 1600;
constexpr int screenHeight = 1000;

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

    XDisplay m_x;
    QProcess m_openbox;
    QTemporaryDir m_wmHome;

    QString xprop(const QStringList &args) { return m_x.run(QStringLiteral("xprop"), args); }

    // The window's client area on the screen, as the X server has it.
    QRect clientArea(const QString &window)
    {
        const QString info = m_x.run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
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

    void start(QProcess &kabrelo, const KabreloInstall &install)
    {
        kabrelo.setProcessEnvironment(install.environment(m_x.environment()));
        kabrelo.setProcessChannelMode(QProcess::ForwardedChannels);
        kabrelo.start(install.program(), {});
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
                           && (frame = m_x.windows(QStringLiteral("Kabrelo"))).size() == 1);
            },
            120000);
        return running() && frame.size() == 1 ? frame.first() : QString();
    }

    // Waits until the one window titled Kabrelo passes `placed`, given its
    // client area and its rectangle with the manager's decorations. What was
    // last seen of it, with the work area, goes after `what` into *seen.
    bool waitForPlacement(const QString &what, const QRect &work,
                          const std::function<bool(const QString &, const QRect &, const QRect &)> &placed,
                          QString *seen)
    {
        return QTest::qWaitFor(
            [&] {
                const QStringList frames = m_x.windows(QStringLiteral("Kabrelo"));
                if (frames.size() != 1) {
                    *seen = QStringLiteral("%1 windows titled Kabrelo").arg(frames.size());
                    return false;
                }
                const QRect client = clientArea(frames.first());
                const QRect outer = outerArea(frames.first());
                *seen = what
                        + QStringLiteral("%1, client area %2, with its decorations %3, work area %4")
                              .arg(windowState(frames.first()), text(client), text(outer), text(work));
                return placed(frames.first(), client, outer);
            },
            60000);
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
        m_x.start(screenWidth, screenHeight);
        if (QTest::currentTestFailed())
            return;

        // The manager with its installed defaults, none of the user's own settings.
        QProcessEnvironment wm = m_x.environment();
        wm.insert(QStringLiteral("HOME"), m_wmHome.path());
        wm.insert(QStringLiteral("XDG_CONFIG_HOME"), m_wmHome.filePath(QStringLiteral("config")));
        wm.insert(QStringLiteral("XDG_CACHE_HOME"), m_wmHome.filePath(QStringLiteral("cache")));
        m_openbox.setProcessEnvironment(wm);
        m_openbox.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // It is in charge once it announces its work area on the root window.
        // On a loaded machine it has been seen to end silently while it
        // started: it is then started again, and what it ended with is told.
        for (int attempt = 1; attempt <= 3; ++attempt) {
            m_openbox.start(QStringLiteral("openbox"), {});
            QVERIFY(m_openbox.waitForStarted(10000));
            QTRY_VERIFY_WITH_TIMEOUT(workArea().isValid() || m_openbox.state() == QProcess::NotRunning, 60000);
            if (m_openbox.state() == QProcess::Running)
                break;
            qWarning("openbox ended while it started (%s, exit code %d)",
                     m_openbox.exitStatus() == QProcess::CrashExit ? "crashed" : "exited", m_openbox.exitCode());
        }
        QCOMPARE(m_openbox.state(), QProcess::Running);
    }

    void cleanupTestCase()
    {
        m_openbox.terminate();
        m_openbox.waitForFinished(10000);
        m_x.stop();
    }

    // A first start opens the frame maximised; ending the program saves it
    // maximised, and the next start opens it maximised again.
    void opensMaximisedFirstAndAfterARestart()
    {
        KabreloInstall install;
        QVERIFY(!install.program().isEmpty());
        PortalServer &server = install.server();
        serveHome(server);
        freshSettings(server.url(QStringLiteral("/home.html")));
        const QRect work = workArea();

        for (const char *round : {"first start", "after a restart"}) {
            server.clearLog();
            QProcess kabrelo;
            start(kabrelo, install);
            QVERIFY(kabrelo.waitForStarted(10000));
            // A check that fails leaves no program running behind it.
            const auto ended = qScopeGuard([&] { end(kabrelo); });
            QVERIFY2(!waitForFrame(kabrelo, server).isEmpty(), round);

            // The manager has it maximised, and the whole frame, the status
            // bar at the bottom of its client area with it, lies on the work
            // area. The frame is looked up afresh each time: its window is
            // made anew once the home page shows.
            QString seen;
            auto maximisedOnTheWorkArea = [&](const QString &frame, const QRect &client, const QRect &outer) {
                return maximised(frame) && work.contains(client) && client.height() > work.height() / 2
                       && outer.isValid() && work.contains(outer);
            };
            QVERIFY2(waitForPlacement(QLatin1String(round) + QStringLiteral(": "), work, maximisedOnTheWorkArea, &seen),
                     qPrintable(seen));

            // ﾌｧｲﾙ(&F) → 終了(&X), はい: the frame's placement is saved as it ends.
            const QString frame = m_x.windows(QStringLiteral("Kabrelo")).value(0);
            m_x.keys(frame, {QStringLiteral("alt+f"), QStringLiteral("x")});
            QVERIFY(QTest::qWaitFor(
                [&] { return m_x.windows(QStringLiteral("Kabrelo")).size() == 2 || kabrelo.state() == QProcess::NotRunning; },
                60000));
            QStringList question = m_x.windows(QStringLiteral("Kabrelo"));
            QVERIFY(question.removeAll(frame) == 1);
            QCOMPARE(question.size(), 1);
            // Still maximised, with the page long shown.
            QVERIFY2(maximised(frame), qPrintable(windowState(frame)));
            m_x.keys(question.first(), {QStringLiteral("alt+y")});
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
        KabreloInstall install;
        QVERIFY(!install.program().isEmpty());
        PortalServer &server = install.server();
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
        start(kabrelo, install);
        QVERIFY(kabrelo.waitForStarted(10000));
        const auto ended = qScopeGuard([&] { end(kabrelo); });
        QVERIFY(!waitForFrame(kabrelo, server).isEmpty());
        // The whole frame on the work area, with the size it was saved with
        // and in its normal state.
        QString seen;
        auto wholeOnTheWorkArea = [&](const QString &frame, const QRect &client, const QRect &outer) {
            return outer.isValid() && work.contains(outer) && client.size() == QSize(900, 700) && !maximised(frame);
        };
        QVERIFY2(waitForPlacement(QString(), work, wholeOnTheWorkArea, &seen), qPrintable(seen));
    }
};

QTEST_GUILESS_MAIN(TestFrameWindowManager)
#include "test_framewm.moc"
