// Refreshes 50 open price boards against a local portal serving the
// default portal's one-stock page (EUC-JP), in the running frame, and prints
// the time per board beyond what the server and the transfer themselves take
// (measured by fetching the same pages without a board). Half of the boards
// paint their alert gradient.
#include "clock.h"
#include "codepage932.h"
#include "database.h"
#include "forms.h"
#include "frmprice.h"
#include "kabudb.h"
#include "mdikabrelo.h"
#include "netfetch.h"
#include "portalserver.h"
#include "priceboards.h"
#include "settingsstore.h"
#include "settingsvalues.h"
#include "testenv.h"
#include "windowopeners.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QSettings>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    constexpr int kBoards = 50;
    constexpr int kRounds = 5;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kabrelo"));

    TestEnv env;
    env.installDeliveredDb();
    PortalServer server;
    qputenv("KABRELO_NET_BASE", server.baseUrl().toUtf8());
    server.serve("/home.html", "<html><body>home</body></html>");
    const QByteArray page = fileBytes(TestEnv::fixture(QStringLiteral("quotes/stock_euc.html")));
    QStringList addresses;
    for (int i = 0; i < kBoards; ++i) {
        const QString path = QStringLiteral("/euc/%1").arg(1000 + i);
        server.serve(path, page);
        addresses << server.url(path);
    }
    {
        QSettings s(SettingsStore::filePath(QStringLiteral("Kabrelo")), QSettings::IniFormat);
        s.setValue("Home/Home", server.url("/home.html"));
        s.setValue("Open/StartInfo", "1");
    }
    QString error;
    if (!KabuDatabase::open(KabuDatabase::path(), &error) || !KabuDatabase::upkeep(KabuDB(), Clock::today(), &error)) {
        std::fprintf(stderr, "database: %s\n", qPrintable(error));
        return 1;
    }
    loadSettingsFirstHalf();
    loadSettingsSecondHalf();

    // Every second board has a high level that the price has reached, so its
    // refresh paints the alert gradient as well.
    for (int i = 0; i < kBoards; i += 2)
        Database::exec(KabuDB(), QStringLiteral("INSERT INTO TARGET (SCODE, HEIGHT, LOW) VALUES (?, 3000, 0)"),
                       {QString::number(1000 + i)});

    mdiKabrelo *frame = mdiKabrelo::instance();
    frame->Timer1->stop();
    frame->Timer2->stop();
    for (int i = 0; i < kBoards; ++i) {
        ++FormCount;
        Show_PriceBord(FormCount, QStringLiteral("銘柄%1").arg(i), QString::number(1000 + i), addresses.at(i), 0, 0, 1,
                       1);
    }
    QList<int> boards;
    for (int i = 0; i < Forms::count(); ++i)
        if (qobject_cast<frmPrice *>(Forms::at(i)))
            boards << i;
    if (boards.size() != kBoards) {
        std::fprintf(stderr, "only %d boards open\n", int(boards.size()));
        return 1;
    }

    double bestFetch = 1e300, bestRefresh = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        NetFetch fetch;
        QElapsedTimer t;
        t.start();
        for (const QString &a : std::as_const(addresses)) {
            const NetFetch::Result r = fetch.get(a);
            CodePage932::decode(r.body);
        }
        bestFetch = std::min(bestFetch, t.nsecsElapsed() / 1e6);
        t.restart();
        for (int index : std::as_const(boards))
            Update_PriceBord(index);
        bestRefresh = std::min(bestRefresh, t.nsecsElapsed() / 1e6);
    }
    const int stored = Database::scalar(KabuDB(), QStringLiteral("SELECT COUNT(*) FROM ZARABA")).toInt();
    std::printf("boards: %d, rounds: %d, snapshots stored: %d\n", kBoards, kRounds, stored);
    std::printf("fetch and decode alone: %.2f ms per board\n", bestFetch / kBoards);
    std::printf("board refresh:          %.2f ms per board\n", bestRefresh / kBoards);
    std::printf("beyond the transfer:    %.2f ms per board (target under 20 ms)\n",
                (bestRefresh - bestFetch) / kBoards);

    frame->mdiArea()->closeAllSubWindows();
    delete frame;
    KabuDatabase::close();
    return 0;
}
