// The built Kabrelo started as the README starts it: its program folder made
// with the delivered database, the program run on an X display (Xvfb) with
// nothing of the browser engine's settings in its environment, as whichever
// user runs the tests (root on the developers' machines). The frame must come
// up with its browser window on the home page, and the program must end
// cleanly when the user answers the exit question. The keys go to the program
// through the X server (xdotool), as a user's keys do.
#include "portalserver.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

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

} // namespace

class TestProgramStart : public QObject
{
    Q_OBJECT

    QProcess m_xvfb;
    QProcessEnvironment m_display;

    // The visible top-level windows titled exactly `title`.
    QStringList windows(const QString &title)
    {
        const QString out = run(QStringLiteral("xdotool"),
                                {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                 QLatin1Char('^') + title + QLatin1Char('$')},
                                m_display);
        return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    void keys(const QString &window, const QStringList &keys)
    {
        run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), window}, m_display);
        for (const QString &k : keys)
            run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), k}, m_display);
    }

private slots:
    void initTestCase()
    {
        for (const char *tool : {"Xvfb", "xdotool"})
            QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(),
                     qPrintable(QStringLiteral("%1 is missing: tools/deps.sh installs it").arg(tool)));
        // The server picks a free display and writes its number when ready.
        m_xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                               QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                                               QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QVERIFY(m_xvfb.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(m_xvfb.canReadLine() || m_xvfb.state() == QProcess::NotRunning, 60000);
        const QByteArray number = m_xvfb.readLine().trimmed();
        QVERIFY2(!number.isEmpty(), m_xvfb.readAllStandardError().constData());
        m_display = QProcessEnvironment::systemEnvironment();
        m_display.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + QString::fromLatin1(number));
    }

    void cleanupTestCase()
    {
        m_xvfb.terminate();
        m_xvfb.waitForFinished(10000);
    }

    void startsShowsTheHomePageAndEndsOnTheExitQuestion_data()
    {
        QTest::addColumn<bool>("ordinaryUser");
        QTest::newRow("as the user running the tests") << false;
        // With the engine's sandbox on, as it is for every user but root.
        QTest::newRow("as an ordinary user") << true;
    }

    void startsShowsTheHomePageAndEndsOnTheExitQuestion()
    {
        QFETCH(bool, ordinaryUser);
        if (ordinaryUser && geteuid() != 0)
            QSKIP("only root can start the program as another user; the row above is this user");
        TestEnv env;
        QTemporaryDir folder;
        const QString programFolder = folder.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(programFolder));
        const QString program = QDir(programFolder).filePath(QStringLiteral("Kabrelo"));
        QVERIFY(QFile::copy(QStringLiteral(KABRELO_PROGRAM), program));
        QCOMPARE(QProcess::execute(QStringLiteral("bash"), {QStringLiteral(KABRELO_PLACEDB), programFolder,
                                                            TestEnv::deliveredDb()}),
                 0);

        PortalServer server;
        server.serve(QStringLiteral("/home.html"), "<html><head><title>Home</title></head><body>home</body></html>");
        // A settings file with the home page on the local portal; the tips
        // window at start-up (a modal window of its own, driven by its own
        // tests) is switched off.
        freshSettings(server.url(QStringLiteral("/home.html")));

        QProcessEnvironment environment = m_display;
        for (const QString &name : environment.keys())
            if (name.startsWith(QLatin1String("QTWEBENGINE_")))
                environment.remove(name);
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), env.configHome());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), folder.filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("KABRELO_NET_BASE"), server.baseUrl());

        QProcess kabrelo;
        if (ordinaryUser) {
            // "nobody" owns nothing here: everything the program writes is opened to it.
            environment.insert(QStringLiteral("HOME"), folder.path());
            for (const QString &dir : {folder.path(), env.root()})
                QCOMPARE(QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("a+rwX"), dir}), 0);
        }
        kabrelo.setProcessEnvironment(environment);
        kabrelo.setProcessChannelMode(QProcess::ForwardedChannels);
        if (ordinaryUser)
            kabrelo.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                                      QStringLiteral("--clear-groups"), QStringLiteral("--"), program});
        else
            kabrelo.start(program, {});
        QVERIFY(kabrelo.waitForStarted(10000));
        auto running = [&] { return kabrelo.state() == QProcess::Running; };

        // The frame comes up after the start-up window (which has gone by
        // then; untitled, it shows the program's name too), and its browser
        // window asks the portal for the home page.
        QStringList frame;
        QTRY_VERIFY_WITH_TIMEOUT(!running()
                                     || (server.requests().contains(QStringLiteral("/home.html"))
                                         && (frame = windows(QStringLiteral("Kabrelo"))).size() == 1),
                                 120000);
        QVERIFY2(running(), qPrintable(QStringLiteral("ended with %1").arg(kabrelo.exitCode())));

        // ﾌｧｲﾙ(&F) → 終了(&X) asks "Kabreloを終了しますか？" in a box titled
        // "Kabrelo"; いいえ keeps the program running.
        keys(frame.first(), {QStringLiteral("alt+f"), QStringLiteral("x")});
        QTRY_VERIFY_WITH_TIMEOUT(windows(QStringLiteral("Kabrelo")).size() == 2 || !running(), 60000);
        QStringList question = windows(QStringLiteral("Kabrelo"));
        question.removeAll(frame.first());
        QCOMPARE(question.size(), 1);
        keys(question.first(), {QStringLiteral("alt+n")});
        QTRY_VERIFY_WITH_TIMEOUT(windows(QStringLiteral("Kabrelo")).size() == 1 || !running(), 60000);
        QVERIFY(running());

        // はい ends it, with exit code 0.
        keys(frame.first(), {QStringLiteral("alt+f"), QStringLiteral("x")});
        QTRY_VERIFY_WITH_TIMEOUT(windows(QStringLiteral("Kabrelo")).size() == 2 || !running(), 60000);
        question = windows(QStringLiteral("Kabrelo"));
        question.removeAll(frame.first());
        QCOMPARE(question.size(), 1);
        keys(question.first(), {QStringLiteral("alt+y")});
        QVERIFY(kabrelo.waitForFinished(60000));
        QCOMPARE(kabrelo.exitStatus(), QProcess::NormalExit);
        QCOMPARE(kabrelo.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestProgramStart)
#include "test_programstart.moc"
