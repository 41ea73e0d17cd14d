// Refreshes 50 open price boards against a local portal serving the
// default portal's one-stock page (EUC-JP), in the running frame. Half of the
// boards paint their alert gradient. Its floor is the same pages fetched and
// decoded and the same rows (snapshots, latest quotes, fundamentals) inserted
// through SQLite, a commit a board as the program must.
#include "benchratio.h"
#include "clock.h"
#include "database.h"
#include "forms.h"
#include "frmprice.h"
#include "kabudb.h"
#include "mdikabrelo.h"
#include "portalserver.h"
#include "priceboards.h"
#include "settingsstore.h"
#include "settingsvalues.h"
#include "testenv.h"
#include "windowopeners.h"

#include <QApplication>
#include <QMdiArea>
#include <QSettings>
#include <QTimer>

#include <cstdio>
#include <sqlite3.h>

using namespace BenchRatio;

int main(int argc, char *argv[])
{
    constexpr int kBoards = 50;
    qputenv("QT_QPA_PLATFORM", "offscreen");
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

    sqlite3 *h = handle(KabuDB());
    // Both start from no quotes stored, as on a new day.
    const auto figure = [&] {
        QuoteRows::newDay(h);
        return timeNs([&] {
            for (int index : std::as_const(boards))
                Update_PriceBord(index);
        });
    };
    figure();
    const QuoteRows stored(h);
    stored.describe();
    // Each board stores its quote as its page comes in, with the event pump
    // running between boards, so each board's rows are a commit of their own;
    // the floor commits as often. Against one commit for all fifty, printed
    // as information, the figure carries the forty-nine commits more.
    const auto floorFor = [&](int quotesPerCommit) {
        return [&, quotesPerCommit] {
            QuoteRows::newDay(h);
            return timeNs([&] { stored.floor(h, addresses, quotesPerCommit); });
        };
    };
    const QList<double> m = medians({figure, floorFor(1), floorFor(0)});
    print("price boards, 50 refreshed", m[0], m[1], 1.5);
    std::printf("(against one commit for all fifty: floor %.2f ms, ratio %.2f)\n", m[2], m[2] > 0 ? m[0] / m[2] : 0);

    frame->mdiArea()->closeAllSubWindows();
    delete frame;
    KabuDatabase::close();
    return 0;
}
