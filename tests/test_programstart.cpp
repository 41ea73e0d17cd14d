// The built Kabrelo started as the README starts it: its program folder made
// with the delivered database, the program run on an X display (Xvfb) with
// nothing of the browser engine's settings in its environment, as whichever
// user runs the tests (root on the developers' machines). The frame must come
// up with its browser window on the home page, and the program must end
// cleanly when the user answers the exit question. The keys go to the program
// through the X server (xdotool), as a user's keys do. Under a Japanese
// locale, as our users run it, the frame still draws with the IPA face that
// stands in for ＭＳ Ｐゴシック.
#include "kabreloinstall.h"
#include "portalserver.h"
#include "spoileddatabase.h"
#include "testenv.h"
#include "xdisplay.h"

#include <QDir>
#include <QFile>
#include <QRect>
#include <QRegularExpression>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// The ordinary user the program is started as: "nobody".
constexpr int kNobody = 65534;

// The font files a running process has mapped, by file name.
QStringList openFontFiles(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    QStringList files;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const QString path = QString::fromUtf8(line.mid(line.indexOf('/')));
        if (line.contains('/') && (path.endsWith(QLatin1String(".ttf")) || path.endsWith(QLatin1String(".ttc"))
                                   || path.endsWith(QLatin1String(".otf"))))
            files << QFileInfo(path).fileName();
    }
    files.removeDuplicates();
    return files;
}

} // namespace

class TestProgramStart : public QObject
{
    Q_OBJECT

    XDisplay m_x;

    // Waits until the frame has come up (after the start-up window, which
    // has gone by then; untitled, it shows the program's name too) and its
    // browser window has asked the portal for the home page.
    void waitForFrame(QProcess &kabrelo, PortalServer &server, QString *frame)
    {
        const auto running = [&] { return kabrelo.state() == QProcess::Running; };
        QStringList windows;
        QTRY_VERIFY_WITH_TIMEOUT(!running()
                                     || (server.requests().contains(QStringLiteral("/home.html"))
                                         && (windows = m_x.windows(QStringLiteral("Kabrelo"))).size() == 1),
                                 120000);
        QVERIFY2(running(), qPrintable(QStringLiteral("ended with %1").arg(kabrelo.exitCode())));
        *frame = windows.first();
    }

    // ﾌｧｲﾙ(&F) → 終了(&X) asks "Kabreloを終了しますか？" in a box titled
    // "Kabrelo", answered with `key`.
    void answerTheExitQuestion(QProcess &kabrelo, const QString &frame, const QString &key)
    {
        const auto running = [&] { return kabrelo.state() == QProcess::Running; };
        m_x.keys(frame, {QStringLiteral("alt+f"), QStringLiteral("x")});
        QTRY_VERIFY_WITH_TIMEOUT(m_x.windows(QStringLiteral("Kabrelo")).size() == 2 || !running(), 60000);
        QStringList question = m_x.windows(QStringLiteral("Kabrelo"));
        question.removeAll(frame);
        QCOMPARE(question.size(), 1);
        m_x.keys(question.first(), {key});
    }

    // The frame comes up on its home page, and はい to the exit question
    // ends the program with exit code 0.
    void frameComesUpAndEnds(QProcess &kabrelo, PortalServer &server)
    {
        QString frame;
        waitForFrame(kabrelo, server, &frame);
        if (QTest::currentTestFailed())
            return;
        answerTheExitQuestion(kabrelo, frame, QStringLiteral("alt+y"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(kabrelo.waitForFinished(60000));
        QCOMPARE(kabrelo.exitCode(), 0);
    }

private slots:
    void initTestCase()
    {
        for (const char *tool : {"Xvfb", "xdotool"})
            QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(),
                     qPrintable(QStringLiteral("%1 is missing: tools/deps.sh installs it").arg(tool)));
        m_x.start(1280, 1024);
    }

    void cleanupTestCase() { m_x.stop(); }

    void startsShowsTheHomePageAndEndsOnTheExitQuestion_data()
    {
        QTest::addColumn<bool>("ordinaryUser");
        QTest::addColumn<QString>("locale");
        QTest::newRow("as the user running the tests") << false << QStringLiteral("C.UTF-8");
        // With the engine's sandbox on, as it is for every user but root.
        QTest::newRow("as an ordinary user") << true << QStringLiteral("C.UTF-8");
        QTest::newRow("as an ordinary user, in Japanese") << true << QStringLiteral("ja_JP.UTF-8");
    }

    void startsShowsTheHomePageAndEndsOnTheExitQuestion()
    {
        QFETCH(bool, ordinaryUser);
        QFETCH(QString, locale);
        if (ordinaryUser && geteuid() != 0)
            QSKIP("only root can start the program as another user; the row above is this user");
        KabreloInstall install;
        const QString &program = install.program();
        QVERIFY(!program.isEmpty());

        PortalServer &server = install.server();
        server.serve(QStringLiteral("/home.html"), "<html><head><title>Home</title></head><body>home</body></html>");
        // A settings file with the home page on the local portal; the tips
        // window at start-up (a modal window of its own, driven by its own
        // tests) is switched off.
        freshSettings(server.url(QStringLiteral("/home.html")));

        QProcessEnvironment environment = install.environment(m_x.environment());
        for (const QString &name : environment.keys())
            if (name.startsWith(QLatin1String("QTWEBENGINE_")) || name.startsWith(QLatin1String("LC_")))
                environment.remove(name);
        environment.insert(QStringLiteral("LANG"), locale);
        environment.insert(QStringLiteral("LC_ALL"), locale);

        QProcess kabrelo;
        if (ordinaryUser) {
            // "nobody" owns nothing here: everything the program writes is opened to it.
            environment.insert(QStringLiteral("HOME"), install.folder().path());
            for (const QString &dir : {install.folder().path(), install.env().root()})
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

        QString frame;
        waitForFrame(kabrelo, server, &frame);
        if (QTest::currentTestFailed())
            return;

        // The frame's texts are drawn by now: the face it has open is the
        // proportional IPA gothic (ipagp.ttf), whatever the locale.
        QStringList faces;
        QTRY_VERIFY2_WITH_TIMEOUT((faces = openFontFiles(kabrelo.processId())).contains(QStringLiteral("ipagp.ttf")),
                                  qPrintable(faces.join(QLatin1Char(' '))), 30000);

        // いいえ keeps the program running.
        answerTheExitQuestion(kabrelo, frame, QStringLiteral("alt+n"));
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(m_x.windows(QStringLiteral("Kabrelo")).size() == 1 || !running(), 60000);
        QVERIFY(running());

        // はい ends it, with exit code 0.
        answerTheExitQuestion(kabrelo, frame, QStringLiteral("alt+y"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(kabrelo.waitForFinished(60000));
        QCOMPARE(kabrelo.exitStatus(), QProcess::NormalExit);
        QCOMPARE(kabrelo.exitCode(), 0);
    }

    // A kabu.mdb of the user's that the user had made read-only: the start
    // refuses it in a box and ends, leaving nothing beside it; once the user
    // makes it writable again, the next start opens it. The same when an
    // earlier start (before the program refused such a file outright) left
    // read-only log and shared-memory files beside it. The program runs as
    // an ordinary user, whom file rights bind (root passes over them).
    void readOnlyDatabaseOpensOnceMadeWritable_data()
    {
        QTest::addColumn<bool>("leftBefore");
        QTest::newRow("the start refuses the read-only file") << false;
        QTest::newRow("an earlier start left read-only files beside it") << true;
    }

    void readOnlyDatabaseOpensOnceMadeWritable()
    {
        QFETCH(bool, leftBefore);
        if (geteuid() != 0)
            QSKIP("only root can start the program as another user");
        KabreloInstall install;
        QVERIFY(!install.program().isEmpty());
        PortalServer &server = install.server();
        server.serve(QStringLiteral("/home.html"), "<html><head><title>Home</title></head><body>home</body></html>");
        freshSettings(server.url(QStringLiteral("/home.html")));
        for (const QString &dir : {install.folder().path(), install.env().root()})
            QCOMPARE(QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("a+rwX"), dir}), 0);
        // The database is the user's own, as the user's copy of it is, and
        // has been started on before.
        const QString db = QFileInfo(install.program()).dir().filePath(QStringLiteral("kabu.mdb"));
        QCOMPARE(::chown(QFile::encodeName(db).constData(), kNobody, kNobody), 0);
        QVERIFY(putInWalMode(db));
        const QStringList asNobody = {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                      QStringLiteral("--clear-groups"), QStringLiteral("--")};
        QProcessEnvironment environment = install.environment(m_x.environment());
        environment.insert(QStringLiteral("HOME"), install.folder().path());
        // The program, or a command of the user's, run as that user.
        const auto startAsNobody = [&](QProcess &process) {
            process.setProcessEnvironment(environment);
            process.setProcessChannelMode(QProcess::ForwardedChannels);
            process.start(QStringLiteral("setpriv"), asNobody + QStringList{install.program()});
            return process.waitForStarted(10000);
        };
        const auto chmodAsNobody = [&](const char *mode) {
            return QProcess::execute(QStringLiteral("setpriv"),
                                     asNobody + QStringList{QStringLiteral("chmod"), QLatin1String(mode), db});
        };

        if (leftBefore) {
            QVERIFY(leaveReadOnlySideFiles(db, kNobody));
        } else {
            QCOMPARE(chmodAsNobody("444"), 0);
            QProcess refused;
            QVERIFY(startAsNobody(refused));
            // The refusal: a box titled "Kabrelo"; answered, the program ends.
            QString box;
            const auto findBox = [&] {
                for (const QString &w : m_x.windows(QStringLiteral("Kabrelo")))
                    if (m_x.run(QStringLiteral("xprop"), {QStringLiteral("-id"), w, QStringLiteral("_NET_WM_WINDOW_TYPE")})
                            .contains(QLatin1String("DIALOG")))
                        box = w;
                return !box.isEmpty();
            };
            QTRY_VERIFY_WITH_TIMEOUT(refused.state() != QProcess::Running || findBox(), 120000);
            QVERIFY(!box.isEmpty());
            m_x.keys(box, {QStringLiteral("Return")});
            QVERIFY(refused.waitForFinished(60000));
            QCOMPARE(refused.exitCode(), 1);
            QCOMPARE(sideFiles(db), QStringList());
            // The user makes the file writable, as the box says it is not.
            QCOMPARE(chmodAsNobody("666"), 0);
        }

        QProcess kabrelo;
        QVERIFY(startAsNobody(kabrelo));
        frameComesUpAndEnds(kabrelo, server);
        if (QTest::currentTestFailed())
            return;
        // The last to let go of the database takes its log and shared-memory files with it.
        QCOMPARE(sideFiles(db), QStringList());
    }

    // A personal-data file given on the command line that the program
    // refuses: the refusal quotes where the file went wrong, and its box must
    // lie whole on the screen, however long the file's line or the folder's
    // path, and the program go on to its frame once the box is answered.
    void refusedPersonalDataFileShowsItsBoxOnTheScreen_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("folderLength");
        QTest::addColumn<QString>("locale");
        QTest::newRow("a line of 5,000,000 characters")
            << QByteArray("[MY_STOCK]\r\n") + QByteArray(5000000, 'x') + "\r\n" << 0 << QStringLiteral("C.UTF-8");
        QTest::newRow("a value of 20,000 characters, in Japanese")
            << QByteArray("[CHASE]\r\nREC1=") + QByteArray(20000, '7') + ",100,90\r\n" << 0
            << QStringLiteral("ja_JP.UTF-8");
        QTest::newRow("a folder path of 219 characters")
            << QByteArray("[MY_STOCK]\r\nREC1\r\n") << 219 << QStringLiteral("C.UTF-8");
    }

    void refusedPersonalDataFileShowsItsBoxOnTheScreen()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, folderLength);
        QFETCH(QString, locale);
        KabreloInstall install;
        QVERIFY(!install.program().isEmpty());
        PortalServer &server = install.server();
        server.serve(QStringLiteral("/home.html"), "<html><head><title>Home</title></head><body>home</body></html>");
        freshSettings(server.url(QStringLiteral("/home.html")));

        QString folder = install.folder().path() + QStringLiteral("/data");
        while (folderLength > 0 && folder.size() < folderLength)
            folder += QStringLiteral("/") + QString(qMin<qsizetype>(40, folderLength - folder.size() - 1), QLatin1Char('d'));
        QVERIFY(folderLength == 0 || folder.size() == folderLength);
        QVERIFY(QDir().mkpath(folder));
        QFile file(folder + QStringLiteral("/mine.kbr"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
        file.close();

        QProcessEnvironment environment = install.environment(m_x.environment());
        environment.insert(QStringLiteral("LANG"), locale);
        environment.insert(QStringLiteral("LC_ALL"), locale);
        QProcess kabrelo;
        kabrelo.setProcessEnvironment(environment);
        kabrelo.setProcessChannelMode(QProcess::ForwardedChannels);
        kabrelo.start(install.program(), {file.fileName()});
        QVERIFY(kabrelo.waitForStarted(10000));
        auto running = [&] { return kabrelo.state() == QProcess::Running; };

        // The refusal comes before the frame: a dialog titled "Kabrelo".
        QString box;
        const auto findBox = [&] {
            for (const QString &w : m_x.windows(QStringLiteral("Kabrelo")))
                if (m_x.run(QStringLiteral("xprop"), {QStringLiteral("-id"), w, QStringLiteral("_NET_WM_WINDOW_TYPE")})
                        .contains(QLatin1String("DIALOG")))
                    box = w;
            return !box.isEmpty();
        };
        QTRY_VERIFY_WITH_TIMEOUT(!running() || findBox(), 120000);
        QVERIFY2(running(), qPrintable(QStringLiteral("ended with %1").arg(kabrelo.exitCode())));
        const QString geometry = m_x.run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), box});
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("Position: (-?\\d+),(-?\\d+).*Geometry: (\\d+)x(\\d+)"),
                               QRegularExpression::DotMatchesEverythingOption)
                .match(geometry);
        QVERIFY2(m.hasMatch(), qPrintable(geometry));
        const QRect placed(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
        QVERIFY2(QRect(0, 0, 1280, 1024).contains(placed), qPrintable(geometry));
        QVERIFY2(placed.width() >= 200 && placed.height() >= 80, qPrintable(geometry));

        // Answered, the box goes and the frame comes up on its home page.
        m_x.keys(box, {QStringLiteral("Return")});
        frameComesUpAndEnds(kabrelo, server);
    }
};

QTEST_GUILESS_MAIN(TestProgramStart)
#include "test_programstart.moc"
