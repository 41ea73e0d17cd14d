#include "netfetch.h"
#include "netsites.h"
#include "portalserver.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

using Failure = NetFetch::Failure;
Q_DECLARE_METATYPE(NetFetch::Failure)

class TestNetFetch : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void servesBytesAndLogsTheRequest();
    void failures_data();
    void failures();
    void stalledRouteTimesOutWithinTheSetSeconds();
    void refusedConnectionFailsAtOnce();
    void redirectsStayOnTheWeb();
    void secondFetchWhileWaitingIsRefusedAndCancelWorks();
    void anotherWindowsFetchGoesThroughWhileOneWaits();
    void pageInBeforeANestedWaitEndsIsKept();
    void cancelAfterThePageCameInKeepsIt();
    void fetcherClosedWhileWaiting();
    void netBaseReplacesBuiltInAddresses();
    void endlessAnswerStopsAtTheSizeLimit();
    void hugeTimeOutStillHasADeadline();

private:
    PortalServer *m_server = nullptr;
};

void TestNetFetch::init()
{
    m_server = new PortalServer;
}

void TestNetFetch::cleanup()
{
    delete m_server;
    m_server = nullptr;
    qunsetenv("KABRELO_NET_BASE");
}

void TestNetFetch::servesBytesAndLogsTheRequest()
{
    const QByteArray body("\x8A\x94\x89\xBF<b>1,234</b>");
    m_server->serve(QStringLiteral("/q?s=7203+6758&d=3m"), body);
    NetFetch fetch;
    const NetFetch::Result r = fetch.get(m_server->url(QStringLiteral("/q?s=7203+6758&d=3m")));
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.status, 200);
    QCOMPARE(r.body, body);
    QCOMPARE(m_server->requests(), QStringList{QStringLiteral("/q?s=7203+6758&d=3m")});
    QVERIFY(!fetch.stillExecuting());
}

void TestNetFetch::failures_data()
{
    QTest::addColumn<QString>("address"); // "@" stands for the local server
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<bool>("reachesServer");
    QTest::newRow("not found") << QStringLiteral("@/missing") << Failure::HttpStatus << true;
    QTest::newRow("server error") << QStringLiteral("@/error") << Failure::HttpStatus << true;
    QTest::newRow("connection dropped") << QStringLiteral("@/drop") << Failure::Network << true;
    // No route leads to the broadcast address: the connection fails at once,
    // before anything is sent, as with the network down.
    QTest::newRow("no route to the host") << QStringLiteral("http://255.255.255.255:9/x") << Failure::Unreachable << false;
    // Answers that carry no page, whatever bytes come with them.
    QTest::newRow("no content") << QStringLiteral("@/nocontent") << Failure::HttpStatus << true;
    QTest::newRow("not modified") << QStringLiteral("@/notmodified") << Failure::HttpStatus << true;
    QTest::newRow("part of a page") << QStringLiteral("@/partial") << Failure::HttpStatus << true;
    QTest::newRow("redirect without a target") << QStringLiteral("@/nowhere") << Failure::HttpStatus << true;
    QTest::newRow("file address") << QStringLiteral("file:///etc/passwd") << Failure::BadAddress << false;
    QTest::newRow("ftp address") << QStringLiteral("ftp://127.0.0.1/x") << Failure::BadAddress << false;
    QTest::newRow("no scheme") << QStringLiteral("127.0.0.1/x") << Failure::BadAddress << false;
    QTest::newRow("empty") << QString() << Failure::BadAddress << false;
}

void TestNetFetch::failures()
{
    QFETCH(QString, address);
    QFETCH(Failure, failure);
    QFETCH(bool, reachesServer);
    m_server->serve(QStringLiteral("/error"), "<html>oops</html>", "text/html", 500);
    m_server->drop(QStringLiteral("/drop"));
    m_server->serve(QStringLiteral("/nocontent"), QByteArray(), "text/html", 204);
    m_server->serve(QStringLiteral("/notmodified"), QByteArray(), "text/html", 304);
    m_server->serve(QStringLiteral("/partial"), "<html>the first half", "text/html", 206);
    m_server->serve(QStringLiteral("/nowhere"), "<html>moved</html>", "text/html", 302); // no Location
    address.replace(QLatin1Char('@'), m_server->baseUrl());
    NetFetch fetch;
    const NetFetch::Result r = fetch.get(address);
    QCOMPARE(r.failure, failure);
    QVERIFY(!r.ok());
    QCOMPARE(!m_server->requests().isEmpty(), reachesServer);
    if (r.status < 400)
        QVERIFY(r.body.isEmpty());
}

void TestNetFetch::stalledRouteTimesOutWithinTheSetSeconds()
{
    m_server->stall(QStringLiteral("/slow"));
    NetFetch fetch;
    fetch.setRequestTimeout(1);
    QElapsedTimer t;
    t.start();
    const NetFetch::Result r = fetch.get(m_server->url(QStringLiteral("/slow")));
    const qint64 ms = t.elapsed();
    QCOMPARE(r.failure, Failure::TimedOut);
    QVERIFY(r.body.isEmpty());
    // The time-out fires after its second, with room for a busy machine.
    QVERIFY2(ms >= 900 && ms < 10000, qPrintable(QString::number(ms)));
    QCOMPARE(m_server->requests(), QStringList{QStringLiteral("/slow")});
}

void TestNetFetch::refusedConnectionFailsAtOnce()
{
    // The refusal ends the fetch, not its time-out: the two-minute limit
    // would end it as timed out (and outlast the test's own limit).
    NetFetch fetch;
    fetch.setRequestTimeout(120);
    const NetFetch::Result r = fetch.get(m_server->refusedUrl());
    QCOMPARE(r.failure, Failure::Refused);
}

void TestNetFetch::redirectsStayOnTheWeb()
{
    m_server->serve(QStringLiteral("/page"), "moved here");
    m_server->redirect(QStringLiteral("/old"), m_server->url(QStringLiteral("/page")));
    m_server->redirect(QStringLiteral("/relative"), QStringLiteral("/page"), 301);
    m_server->redirect(QStringLiteral("/chain"), QStringLiteral("/old"), 307);
    m_server->redirect(QStringLiteral("/to-file"), QStringLiteral("file:///etc/passwd"));
    m_server->redirect(QStringLiteral("/to-ftp"), QStringLiteral("ftp://127.0.0.1/x"));
    m_server->redirect(QStringLiteral("/loop"), QStringLiteral("/loop"));

    NetFetch fetch;
    for (const char *path : {"/old", "/relative", "/chain"}) {
        const NetFetch::Result r = fetch.get(m_server->url(QString::fromLatin1(path)));
        QVERIFY2(r.ok(), path);
        QCOMPARE(r.body, QByteArray("moved here"));
        QCOMPARE(r.finalUrl.path(), QStringLiteral("/page"));
    }
    for (const char *path : {"/to-file", "/to-ftp"}) {
        const NetFetch::Result r = fetch.get(m_server->url(QString::fromLatin1(path)));
        QCOMPARE(r.failure, Failure::BadAddress);
        QVERIFY(r.body.isEmpty());
    }
    const NetFetch::Result loop = fetch.get(m_server->url(QStringLiteral("/loop")));
    QCOMPARE(loop.failure, Failure::Network);
    QCOMPARE(m_server->requests().count(QStringLiteral("/loop")), 11);
}

void TestNetFetch::secondFetchWhileWaitingIsRefusedAndCancelWorks()
{
    m_server->stall(QStringLiteral("/slow"));
    m_server->serve(QStringLiteral("/fast"), "fast");
    NetFetch first;
    first.setRequestTimeout(120);
    NetFetch::Result nested;
    bool waitingSeen = false;
    // A timer tick during the wait, as the window's own timer or a repeated
    // click would come, on the control that is waiting.
    QTimer::singleShot(100, [&] {
        waitingSeen = first.stillExecuting() && NetFetch::busy();
        nested = first.get(m_server->url(QStringLiteral("/fast")));
        first.cancel(); // the user's cancel button
    });
    const NetFetch::Result r = first.get(m_server->url(QStringLiteral("/slow")));
    QVERIFY(waitingSeen);
    QCOMPARE(nested.failure, Failure::Busy);
    // Ended by the cancel, not by its two-minute time-out.
    QCOMPARE(r.failure, Failure::Cancelled);
    QVERIFY(!m_server->requests().contains(QStringLiteral("/fast")));
    QVERIFY(!NetFetch::busy());

    // Once the first has ended, the next fetch runs.
    QVERIFY(first.get(m_server->url(QStringLiteral("/fast"))).ok());
}

void TestNetFetch::anotherWindowsFetchGoesThroughWhileOneWaits()
{
    // A board waits on a portal that never answers; another window's page
    // (from another path) arrives meanwhile, and so does a third's nested
    // inside that one's wait. Giving every wait up ends them all.
    m_server->stall(QStringLiteral("/never"));
    m_server->serve(QStringLiteral("/other"), "other window");
    m_server->stall(QStringLiteral("/never-either"));
    NetFetch board;
    NetFetch other;
    NetFetch third;
    board.setRequestTimeout(120);
    other.setRequestTimeout(120);
    NetFetch::Result otherPage;
    NetFetch::Result thirdPage;
    NetFetch::Result otherWait;
    QTimer::singleShot(100, [&] {
        otherPage = other.get(m_server->url(QStringLiteral("/other")));
        QTimer::singleShot(100, [&] {
            // Both wait now; the frame's close gives both up.
            QVERIFY(board.stillExecuting() && other.stillExecuting());
            thirdPage = third.get(m_server->url(QStringLiteral("/other")));
            NetFetch::cancelWaiting();
        });
        otherWait = other.get(m_server->url(QStringLiteral("/never-either")));
    });
    const NetFetch::Result r = board.get(m_server->url(QStringLiteral("/never")));
    QVERIFY2(otherPage.ok(), qPrintable(otherPage.error));
    QCOMPARE(otherPage.body, QByteArray("other window"));
    QVERIFY2(thirdPage.ok(), qPrintable(thirdPage.error));
    QCOMPARE(otherWait.failure, Failure::Cancelled);
    QCOMPARE(r.failure, Failure::Cancelled);
    QVERIFY(!NetFetch::busy());
    QVERIFY(!board.stillExecuting() && !other.stillExecuting());
}

void TestNetFetch::pageInBeforeANestedWaitEndsIsKept()
{
    // A board's page arrives while another window's fetch waits inside the
    // board's wait; the board's limit passes before that wait ends. The page
    // that came in time is the board's, not a time-out.
    m_server->serve(QStringLiteral("/board"), "board page");
    m_server->stall(QStringLiteral("/never"));
    NetFetch board;
    NetFetch other;
    board.setRequestTimeout(2);
    other.setRequestTimeout(120);
    NetFetch::Result otherWait;
    QTimer::singleShot(0, [&] {
        QVERIFY(board.stillExecuting());
        // Ends the other wait well after the board's limit has passed.
        QTimer::singleShot(4000, [&] { other.cancel(); });
        otherWait = other.get(m_server->url(QStringLiteral("/never")));
    });
    const NetFetch::Result r = board.get(m_server->url(QStringLiteral("/board")));
    QCOMPARE(otherWait.failure, Failure::Cancelled);
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.body, QByteArray("board page"));
}

void TestNetFetch::cancelAfterThePageCameInKeepsIt()
{
    // The import's page is in while another window's fetch still waits
    // inside the import's wait; the user's cancel then ends the import's
    // wait at once, with its page. A redirect that is in starts no further hop.
    m_server->serve(QStringLiteral("/import"), "import page");
    m_server->redirect(QStringLiteral("/moved"), m_server->url(QStringLiteral("/import")));
    m_server->stall(QStringLiteral("/never"));
    for (const char *path : {"/import", "/moved"}) {
        m_server->clearLog();
        NetFetch import;
        NetFetch other;
        import.setRequestTimeout(120);
        other.setRequestTimeout(120);
        NetFetch::Result otherWait;
        bool inBeforeTheCancel = false;
        QTimer::singleShot(0, [&] {
            QVERIFY(import.stillExecuting() && !import.answered());
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] {
                if (!import.answered())
                    return;
                poll.stop();
                inBeforeTheCancel = true;
                import.cancel(); // the import's cancel button
                other.cancel();  // the other window's wait ends after it
            });
            poll.start(10);
            otherWait = other.get(m_server->url(QStringLiteral("/never")));
        });
        const NetFetch::Result r = import.get(m_server->url(QString::fromLatin1(path)));
        QVERIFY(inBeforeTheCancel);
        QCOMPARE(otherWait.failure, Failure::Cancelled);
        if (QByteArray(path) == "/import") {
            QVERIFY2(r.ok(), qPrintable(r.error));
            QCOMPARE(r.body, QByteArray("import page"));
        } else {
            QCOMPARE(r.failure, Failure::Cancelled);
            QVERIFY(!m_server->requests().contains(QStringLiteral("/import")));
        }
        QVERIFY(!NetFetch::busy());
    }
}

void TestNetFetch::fetcherClosedWhileWaiting()
{
    // A board closed while its page is on the way: the fetch ends, nothing crashes.
    m_server->stall(QStringLiteral("/slow"));
    auto *fetch = new NetFetch;
    QTimer::singleShot(100, [&] {
        delete fetch;
        fetch = nullptr;
    });
    const NetFetch::Result r = fetch->get(m_server->url(QStringLiteral("/slow")));
    QCOMPARE(r.failure, Failure::Cancelled);
    QVERIFY(!fetch);
    QVERIFY(!NetFetch::busy());
}

void TestNetFetch::endlessAnswerStopsAtTheSizeLimit()
{
    m_server->endless(QStringLiteral("/endless"));
    NetFetch fetch;
    fetch.setRequestTimeout(240);
    const NetFetch::Result r = fetch.get(m_server->url(QStringLiteral("/endless")));
    // Ended by the size limit, not by its four-minute time-out.
    QCOMPARE(r.failure, Failure::TooLarge);
    QVERIFY(r.body.isEmpty());
    QVERIFY2(r.error.contains(QStringLiteral("32 MB")), qPrintable(r.error));
    QVERIFY(!NetFetch::busy());
    // A page just below the limit still comes whole.
    const QByteArray page(NetFetch::maxBodyBytes - 1, 'p');
    m_server->serve(QStringLiteral("/big"), page);
    const NetFetch::Result big = fetch.get(m_server->url(QStringLiteral("/big")));
    QVERIFY2(big.ok(), qPrintable(big.error));
    QCOMPARE(big.body.size(), page.size());
}

void TestNetFetch::hugeTimeOutStillHasADeadline()
{
    QCOMPARE(NetFetch::deadlineMilliseconds(0), 0);
    QCOMPARE(NetFetch::deadlineMilliseconds(-5), 0);
    QCOMPARE(NetFetch::deadlineMilliseconds(60), 60000);
    // Too large for milliseconds: the longest wait the timer knows, never none.
    for (int seconds : {2147484, 3000000, INT_MAX})
        QCOMPARE(NetFetch::deadlineMilliseconds(seconds), INT_MAX);
}

void TestNetFetch::netBaseReplacesBuiltInAddresses()
{
    qunsetenv("KABRELO_NET_BASE");
    const QString builtIn = NetSites::address(NetSite::DefaultPortal, QStringLiteral("/q?s=7203&d=3m"));
    QVERIFY(builtIn.startsWith(NetSites::builtInBase(NetSite::DefaultPortal)));
    QVERIFY(!builtIn.contains(QStringLiteral("127.0.0.1")));

    qputenv("KABRELO_NET_BASE", m_server->baseUrl().toLatin1() + "/ignored/path");
    for (NetSite site : {NetSite::DefaultPortal, NetSite::EnglishPortal, NetSite::Excite, NetSite::Infoseek,
                         NetSite::Lycos, NetSite::Publisher})
        QCOMPARE(NetSites::base(site), m_server->baseUrl());
    m_server->serve(QStringLiteral("/q?s=7203&d=3m"), "batch");
    NetFetch fetch;
    const NetFetch::Result r = fetch.get(NetSites::address(NetSite::DefaultPortal, QStringLiteral("/q?s=7203&d=3m")));
    QVERIFY(r.ok());
    QCOMPARE(r.body, QByteArray("batch"));

    // A value that is no web address never falls back to the real server.
    qputenv("KABRELO_NET_BASE", "ftp://127.0.0.1:21");
    QVERIFY(NetSites::base(NetSite::DefaultPortal).isEmpty());
    QCOMPARE(fetch.get(NetSites::address(NetSite::DefaultPortal, QStringLiteral("/q"))).failure, Failure::BadAddress);
}

QTEST_GUILESS_MAIN(TestNetFetch)
#include "test_netfetch.moc"
