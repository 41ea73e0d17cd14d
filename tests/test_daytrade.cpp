// The day-trade monitor in the frame: batch runs against a local portal that
// stores snapshots and latest quotes, the tracked grid with its marks, the
// rankings, the market tree's listing, the minute timer on an injected clock,
// cancel, retries and closing during a run, the database held by the other
// program; and the intraday chart of a
// known day, drawn offscreen and read back with the mouse.
#include "batchupdate.h"
#include "clock.h"
#include "closewhilewaiting.h"
#include "codepage932.h"
#include "database.h"
#include "forms.h"
#include "frmdaytrade2.h"
#include "frmmystock.h"
#include "frmzaraba.h"
#include "fulldisk.h"
#include "kabudb.h"
#include "mdikabrelo.h"
#include "modalanswer.h"
#include "monitorrows.h"
#include "msgbox.h"
#include "netfetch.h"
#include "opendaytrade.h"
#include "otherprogram.h"
#include "pagetext.h"
#include "portalserver.h"
#include "priceboards.h"
#include "pricegrid.h"
#include "savezaraba.h"
#include "settingsstore.h"
#include "settingsvalues.h"
#include "statuspanels.h"
#include "stockmaster.h"
#include "testenv.h"
#include "twips.h"
#include "vbcolorui.h"
#include "windowopeners.h"
#include "zarabachart.h"

#include <sqlite3.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QSettings>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QRegularExpression>
#include <QtTest>

#include <climits>
#include <memory>


namespace {

QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

struct Quote
{
    QString code;
    int price;
    int previous;
    qint64 volume;
    int high;
    int low;
};

// One stock's block of the default portal's batch page (numbers with
// thousands separators, as the portal writes them).
QString yahooBlock(const Quote &q)
{
    const QList<QPair<QString, QString>> cells = {
        {u("取引値"), QStringLiteral("10:15<b>%1</b>").arg(withSeparators(q.price))},
        {u("前日終値"), withSeparators(q.previous)},
        {u("出来高"), withSeparators(q.volume)},
        {u("始値"), withSeparators(q.previous + 1)},
        {u("高値"), withSeparators(q.high)},
        {u("安値"), withSeparators(q.low)},
        {u("買い気配"), withSeparators(q.price - 1)},
        {u("売り気配"), withSeparators(q.price + 1)},
        {u("発行済株式数"), u("123,456,789株")},
        {u("配当利回り"), u("1.25%")},      {u("1株配当"), u("12.50円")},     {u("株価収益率"), u("18.40倍")},
        {u("1株利益"), u("54.30円")},       {u("純資産倍率"), u("1.20倍")},   {u("1株株主資本"), u("830.10円")},
        {u("株主資本比率"), u("42.0%")},    {u("株主資本利益率"), u("6.5%")}, {u("総資産利益率"), u("2.7%")},
        {u("調整1株益"), u("54.3円")},      {u("分割原資"), u("2,345百万円")}, {u("株式額面"), u("50円")},
    };
    QString b = QStringLiteral("<tr><td nowrap colspan=6><b>%2</b> (%3: %1) <small><a href=\"/q?s=%1&amp;d=c\">")
                    .arg(q.code, u("銘柄") + q.code, u("東証"))
                + u("チャート</a></small></td></tr>\n<tr>\n");
    for (const auto &cell : cells)
        b += QStringLiteral("<td nowrap><small>%1</small><br>\n%2</td>\n").arg(cell.first, cell.second);
    return b + QStringLiteral("</tr>\n");
}

// A batch page whose blocks come in the reverse order of the request.
QByteArray yahooPage(const QList<Quote> &quotes)
{
    QString html = QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=EUC-JP\">"
                                  "</head><body><table>\n");
    for (qsizetype i = quotes.size() - 1; i >= 0; --i)
        html += yahooBlock(quotes.at(i));
    return eucJp(html + QStringLiteral("</table></body></html>\n"));
}

QString batchPath(const QStringList &codes)
{
    return QStringLiteral("/q?s=") + codes.join(QLatin1Char('+')) + QStringLiteral("&d=3m");
}

int count(const QString &sql)
{
    return Database::scalar(KabuDB(), sql).toInt();
}

QStringList column(const QTreeWidget *list, int c)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(c);
    return out;
}

QStringList gridRow(const PriceGrid *g, int r)
{
    QStringList out;
    for (int c = 0; c < g->columnCount(); ++c)
        out << g->TextMatrix(r, c);
    return out;
}

QColor fore(const PriceGrid *g, int r, int c)
{
    const QTableWidgetItem *it = g->item(r - 1, c);
    return it ? it->foreground().color() : QColor();
}

QColor back(const PriceGrid *g, int r, int c)
{
    const QTableWidgetItem *it = g->item(r - 1, c);
    return it ? it->background().color() : QColor();
}

QColor vb(qint32 v)
{
    return VbColor::toQColor(v);
}

// The disk full as the program meets it: the database may grow no further
// than it stands, every free page of it taken, and the intraday table's last
// page full too, so that the next quote stored needs a page it cannot have.
// The filler rows carry the code "9".
void fillTheDisk()
{
    QVERIFY(FullDisk::fill(KabuDB()) > 0);
    int rows = 0;
    while (Database::exec(KabuDB(), QStringLiteral("INSERT INTO ZARABA (SCODE) VALUES ('9')")))
        QVERIFY(++rows < 100000);
    QVERIFY(Database::lastFailure(KabuDB()).full());
    Database::clearFailure(KabuDB());
}

} // namespace

class TestDayTrade : public QObject
{
    Q_OBJECT
    TestEnv *m_env = nullptr;
    PortalServer *m_server = nullptr;
    QList<Quote> m_quotes;

    // The requests of the monitor (the frame's browser window asks for its home page).
    QStringList asked() const
    {
        QStringList out;
        for (const QString &r : m_server->requests())
            if (r.startsWith(QLatin1String("/q?")) || r.startsWith(QLatin1String("/View?")))
                out << r;
        return out;
    }

    // A stock: code, name, industry, listed on an exchange, markets ONE TWO NEWTWO TENTO, tracked.
    static void addStock(const QString &code, const QString &name, int gyou, int listed, const QList<int> &markets,
                         int tracked)
    {
        QVERIFY(Database::exec(
            KabuDB(),
            QStringLiteral("INSERT INTO COMPANY (SCODE, NAME, GYOUID, TOKYO, OSAKA, NAGOYA, SAPPORO, NIIGATA, KYOTO, "
                           "HIROSHIMA, FUKUOKA, ONE, TWO, NEWTWO, TENTO, DOW225, DOW300, DOW500) "
                           "VALUES (?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, ?, ?, ?, ?, 0, 0, 0)"),
            {code, name, gyou, listed, markets.at(0), markets.at(1), markets.at(2), markets.at(3)}));
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("INSERT INTO URL (SCODE, URL1, CHACE) VALUES (?, ?, ?)"),
                               {code, QStringLiteral("http://127.0.0.1:9/") + code, tracked}));
    }

    // Stocks: code, name, industry, listed on an exchange, markets ONE TWO NEWTWO TENTO, tracked, targets.
    void registerStocks()
    {
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("DELETE FROM COMPANY")));
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("DELETE FROM URL")));
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("DELETE FROM TARGET")));
        struct Stock
        {
            const char *code, *name;
            int gyou, listed, one, two, newtwo, tento, tracked;
            QVariant high, low;
        };
        const QList<Stock> stocks = {
            {"1001", "東一水産", 1, 1, 1, 0, 0, 0, 1, 515, QVariant()}, // high target reached
            {"1002", "東一建設", 3, 1, 1, 0, 0, 0, 0, QVariant(), QVariant()},
            {"1003", "東二鉱業", 2, 1, 0, 1, 0, 0, 1, QVariant(), 700},   // low target reached
            {"1004", "ナス建設", 3, 1, 0, 0, 1, 0, 0, QVariant(), QVariant()},
            {"1005", "店頭水産", 1, 1, 0, 0, 0, 1, 1, QVariant(), 300},   // no trade yet: low 0
            {"1006", "店頭建設", 3, 1, 0, 0, 0, 1, 0, QVariant(), QVariant()},
            {"1007", "東一鉱業", 2, 1, 1, 0, 0, 0, 0, QVariant(), QVariant()},
            {"1008", "非上場", 1, 0, 1, 0, 0, 0, 0, QVariant(), QVariant()},
        };
        for (const Stock &s : stocks) {
            addStock(QString::fromLatin1(s.code), u(s.name), s.gyou, s.listed, {s.one, s.two, s.newtwo, s.tento},
                     s.tracked);
            if (!s.high.isNull() || !s.low.isNull())
                QVERIFY(Database::exec(KabuDB(), QStringLiteral("INSERT INTO TARGET (SCODE, HEIGHT, LOW) VALUES (?, ?, ?)"),
                                       {s.code, s.high.isNull() ? 0 : s.high, s.low.isNull() ? 0 : s.low}));
        }
    }

    // The day's quotes of the seven listed stocks.
    void setQuotes(int shift = 0)
    {
        m_quotes = {
            {"1001", 510 + shift, 500, 12000, 520, 495},   // +10, high 520 >= 515
            {"1002", 990 + shift, 1000, 3000, 1001, 985},  // -10
            {"1003", 720 + shift, 740, 8000, 745, 690},    // -20, low 690 <= 700
            {"1004", 2030 + shift, 2000, 150000, 2040, 1995}, // +30
            {"1005", 400 + shift, 400, 900, 0, 0},         // unchanged, no trade yet
            {"1006", 105 + shift, 100, 1000, 106, 100},    // +5
            {"1007", 300 + shift, 310, 40000, 311, 299},   // -10
        };
    }

    // Serves the batches of `span` consecutive codes.
    void serveBatches(int span)
    {
        for (int first = 0; first < m_quotes.size(); first += span) {
            const QList<Quote> batch = m_quotes.mid(first, span);
            QStringList codes;
            for (const Quote &q : batch)
                codes << q.code;
            m_server->serve(batchPath(codes), yahooPage(batch));
        }
    }

    // The Infoseek page of the given quotes.
    static QString infoseekHtml(const QList<Quote> &quotes)
    {
        const auto row = [](const Quote &q) {
            return QStringLiteral("<tr>\n<td><input type=\"checkbox\" name=\"qt\" value=\"%1\"></td>\n"
                                  "<td><a href=\"/View?qt=%1\">%1</a></td>\n<td>Name</td>\n"
                                  "<td nowrap><b>%2</b> <small>(10:15)</small></td>\n<td nowrap>%3</td>\n"
                                  "<td nowrap>%4%</td>\n<td nowrap>%5</td>\n<td nowrap>%6</td>\n<td nowrap>%7</td>\n"
                                  "<td nowrap>%8</td>\n</tr>\n")
                .arg(q.code, withSeparators(q.price), QString::number(q.price - q.previous),
                     // A rate beyond a Single's range, which the monitor reads as none.
                     q.code == QLatin1String("1004") ? QStringLiteral("+1e39") : QStringLiteral("1.0"),
                     withSeparators(q.volume), withSeparators(q.previous + 1), withSeparators(q.high),
                     withSeparators(q.low));
        };
        QString page = QStringLiteral("<html><body><form action=\"/View\"><table>\n");
        for (const Quote &q : quotes)
            page += row(q);
        return page + QStringLiteral("</table></form></body></html>\n");
    }

    // Serves the Infoseek pages of six consecutive codes each.
    void serveInfoseek()
    {
        for (int first = 0; first < m_quotes.size(); first += 6) {
            QStringList codes;
            for (const Quote &q : m_quotes.mid(first, 6))
                codes << q.code;
            m_server->serve(infoseekPath(codes), CodePage932::encode(infoseekHtml(m_quotes.mid(first, 6))));
        }
    }

    static QString infoseekPath(const QStringList &codes)
    {
        return QStringLiteral("/View?qt=") + codes.join(QLatin1Char('+')) + QStringLiteral("&sv=ST&pg=basic_view.html");
    }

    // Serves the quotes from the day-trade source `site` (batches of three
    // from the default portal); returns the requests of a whole run, in order.
    QStringList serveSite(int site)
    {
        const int span = site == 1 ? 6 : 3;
        if (site == 1)
            serveInfoseek();
        else
            serveBatches(span);
        QStringList requests;
        for (int first = 0; first < m_quotes.size(); first += span) {
            QStringList codes;
            for (const Quote &q : m_quotes.mid(first, span))
                codes << q.code;
            requests << (site == 1 ? infoseekPath(codes) : batchPath(codes));
        }
        return requests;
    }

    // A market of `stocks` listed stocks from 1300 a hundred apart (52: 1300
    // to 6400), in place of the seven, its quotes served from the day-trade
    // source `site` in batches of six (for 52, nine, the last of four).
    // *batches gets each batch's request, in list order.
    void serveMarket(int site, QStringList *batches, int stocks = 52)
    {
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("DELETE FROM COMPANY")));
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("DELETE FROM URL")));
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("DELETE FROM TARGET")));
        m_quotes.clear();
        for (int i = 0; i < stocks; ++i) {
            const QString code = marketCode(i);
            addStock(code, u("銘柄") + code, 1, 1, {1, 0, 0, 0}, 0);
            m_quotes << Quote{code, 500 + i, 490, 1000 + i, 510 + i, 480};
        }
        DaySite = qint16(site);
        DBuff = 5;
        batches->clear();
        for (int b = 0; 6 * b < stocks; ++b)
            *batches << (site == 1 ? infoseekPath(codesOf(b)) : batchPath(codesOf(b)));
        if (site == 1)
            serveInfoseek();
        else
            serveBatches(6);
    }

    // The market's stock `i` (from 0), and the codes of its batch `b` (from 0).
    static QString marketCode(int i) { return QString::number(1300 + 100 * i); }
    QStringList codesOf(int b) const
    {
        QStringList codes;
        for (const Quote &q : m_quotes.mid(6 * b, 6))
            codes << q.code;
        return codes;
    }

    // Keeps the monitor's page requests in m_tried, by path and query, as it
    // makes them. A request whose connection the portal drops may reach the
    // portal twice: the network layer sends it again once, unseen by the
    // monitor, whose tries are what these tests count.
    void keepTries(frmDayTrade2 *m)
    {
        const auto fetch = m->Batch.fetchPage;
        m->Batch.fetchPage = [this, fetch](const QString &address) {
            m_tried << address.mid(address.indexOf(QLatin1Char('/'), address.indexOf(QLatin1String("://")) + 3));
            return fetch(address);
        };
    }

    // How often m_tried asks for each batch, one digit a batch in list order;
    // a request for anything else follows as " +" and its path.
    QString triesOf(const QStringList &batches) const
    {
        QString digits;
        for (const QString &batch : batches)
            digits += QString::number(m_tried.count(batch));
        for (const QString &asked : m_tried)
            if (!batches.contains(asked))
                digits += QStringLiteral(" +") + asked;
        return digits;
    }

    // The portal stops answering once `pages` pages have come: from then on
    // it drops every batch's request ("stops"), lets it hang ("hangs"), or
    // refuses every connection ("goes off line").
    void stopPortalAfter(frmDayTrade2 *m, int pages, const QString &how, const QStringList &batches)
    {
        const auto fetch = m->Batch.fetchPage;
        auto came = std::make_shared<int>(0);
        m->Batch.fetchPage = [this, fetch, came, pages, how, batches](const QString &address) {
            const DayTradeBatch::Page page = fetch(address);
            if (page.ok && ++*came == pages)
                stopPortal(batches, how);
            return page;
        };
    }
    void stopPortal(const QStringList &batches, const QString &how)
    {
        if (how == QLatin1String("goes off line")) {
            qputenv("KABRELO_NET_BASE", m_server->refusedUrl(QString()).toLatin1());
            return;
        }
        for (const QString &batch : batches) {
            if (how == QLatin1String("hangs"))
                m_server->stall(batch);
            else
                m_server->drop(batch);
        }
    }

    // Presses "更新  " and answers every box as a user would: はい to a
    // question, OK to any other; returns each box's text. With `entry`, the
    // help menu's command is chosen while the first batch's stocks are read
    // (its page in, its rows not yet written), right after `beforeCommand`:
    // a timer that the run's event pump takes. *chosen tells whether it was.
    QStringList runAnswering(frmDayTrade2 *m, const QString &entry = QString(), bool *chosen = nullptr,
                             const std::function<void()> &beforeCommand = {})
    {
        mdiKabrelo *frame = mdiKabrelo::existing();
        bool taken = entry.isEmpty();
        const auto pump = m->Batch.pumpEvents;
        m->Batch.pumpEvents = [&] {
            if (!taken) {
                taken = true;
                QTimer::singleShot(0, frame, [frame, entry, beforeCommand] {
                    if (beforeCommand)
                        beforeCommand();
                    frame->menuEntry(entry)->trigger();
                });
            }
            pump();
        };
        QStringList seen;
        QTimer answer;
        answer.setInterval(20);
        connect(&answer, &QTimer::timeout, [&] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w || !w->isVisible())
                return;
            const QString text = ModalAnswer::textOf(w);
            seen << text;
            ModalAnswer::click(w, text.contains(u("しますか？")) ? u("はい") : QStringLiteral("OK"));
        });
        answer.start();
        button(m, "Update")->trigger();
        answer.stop();
        m->Batch.pumpEvents = pump;
        if (chosen)
            *chosen = taken;
        return seen;
    }

    // Presses "更新  " as runAnswering() does, with Vesslor holding the
    // database from the first event pump of the run at which `when` holds
    // while no write of the monitor's is open (the run waits for it at most
    // 100 ms); *held tells whether it did. Returns each box's text.
    QStringList runWhileHeld(frmDayTrade2 *m, const std::function<bool()> &when, bool *held)
    {
        OtherProgram vesslor(KabuDatabase::path());
        setBusyWait(KabuDB(), 100);
        *held = false;
        const auto pump = m->Batch.pumpEvents;
        m->Batch.pumpEvents = [&] {
            if (!*held && sqlite3_get_autocommit(Database::handle(KabuDB())) && when())
                *held = vesslor.hold();
            pump();
        };
        const QStringList seen = runAnswering(m);
        m->Batch.pumpEvents = pump;
        vesslor.release();
        return seen;
    }

    frmDayTrade2 *openMonitor()
    {
        // The stock menu's "ﾃﾞｲﾄﾚｰﾄﾞ(&T)", as the user opens it.
        mdiKabrelo::instance()->menuEntry(QStringLiteral("mnuMTrade"))->trigger();
        frmDayTrade2 *monitor = frmDayTrade2::existing();
        if (!monitor)
            return nullptr;
        // Retries wait no real second here; each is counted.
        monitor->Batch.pause = [this](int ms) { m_pauses << ms; };
        return monitor;
    }

    void closeMonitor()
    {
        if (frmDayTrade2 *m = frmDayTrade2::existing()) {
            QPointer<frmDayTrade2> p = m;
            if (auto *sub = qobject_cast<QMdiSubWindow *>(m->parentWidget()))
                sub->close();
            else
                m->close();
            QTRY_VERIFY(p.isNull());
        }
    }

    static QAction *button(frmDayTrade2 *m, const char *key)
    {
        return m->Toolbar1->findChild<QAction *>(QLatin1String(key));
    }

    // 表示→中止 as the user asks it during a run: the frame's browser window
    // made the active window (the command stops a browser's loading), then
    // the command; the frame asks every long command to stop.
    static void askTheFramesStop()
    {
        mdiKabrelo *frame = mdiKabrelo::existing();
        for (QMdiSubWindow *sub : frame->mdiArea()->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == QLatin1String("frmKabrelo"))
                frame->mdiArea()->setActiveSubWindow(sub);
        QCOMPARE(frame->activeChild()->objectName(), QStringLiteral("frmKabrelo"));
        frame->menuEntry(QStringLiteral("mnuVCyuusi"))->trigger();
        QVERIFY(frame->AbortFlag);
    }

    QList<int> m_pauses;
    QStringList m_tried;

    // The table of runs against a portal that stops, hangs or goes off line
    // (default portal 0, Infoseek 1), and the run of one of its rows.
    void portalScenarios(int site);
    void runPortalScenario();

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void timeToScaleAndSlots_data();
    void timeToScaleAndSlots();
    void quoteRowMarks_data();
    void quoteRowMarks();
    void monitorOpensAsDesigned();
    void monitorOpensWholeInTheWorkspace();
    void manualUpdateStoresGridsAndRankings();
    void secondRunStoresPreviousPrices();
    void requestCount_data();
    void requestCount();
    void cancelMidRunFinishesTheBatchAndResumes();
    void cancelWhileAPageHangsGivesItUp_data();
    void cancelWhileAPageHangsGivesItUp();
    void eventsRunAfterEveryBatchsLastStock();
    void failedRequestRetriedThreeTimesThenShown();
    void batchNeverOnItsPageHoldsUpNoOther_data();
    void batchNeverOnItsPageHoldsUpNoOther();
    void portalThatStopsToldFromBatchesThatNeverCome_data();
    void portalThatStopsToldFromBatchesThatNeverCome();
    void infoseekThatStopsToldFromBatchesThatNeverCome_data();
    void infoseekThatStopsToldFromBatchesThatNeverCome();
    void runCancelledInItsRetriesLeavesTheNextRunAsItWas_data();
    void runCancelledInItsRetriesLeavesTheNextRunAsItWas();
    void closeDuringRunCancelsAndClosesAfter();
    void compactionDuringABatchKeepsTheRunWhole_data();
    void compactionDuringABatchKeepsTheRunWhole();
    void databaseNotOpenedAgainEndsTheRun_data();
    void databaseNotOpenedAgainEndsTheRun();
    void databaseHeldPastTheWaitEndsTheRunOnce();
    void databaseHeldInTheGoRoundNamesWhatItDidNotStore();
    void trackedRowsShowWhatIsStored_data();
    void trackedRowsShowWhatIsStored();
    void refusedQuoteIsNamedInTheStatusBar();
    void saveInAnotherWindowStaysWhenTheBatchFails();
    void otherProgramsEditGoesThroughWhileABoxIsOpen();
    void runGoesThroughWhileAnotherWindowsPageIsAwaited();
    void timerRunWaitsForAnotherWindowsPage();
    void otherWindowsCloseWhileTheRunsPageHangs();
    void automaticModeOnlyInsideHours();
    void rankingsFollowTheChoosers();
    void treeListsMarketAndIndustry();
    void infoseekBatchesOfSix();
    void infoseekStockReadOnlyFromItsOwnRow();
    void infoseekRowsWithoutCodeOrQuoteCells();
    void zarabaChartOfAKnownDay();
    void zarabaChartWithoutSnapshots();
    void zarabaChartOfADayAfterMidnight();
    void frameClosedDuringARun_data();
    void frameClosedDuringARun(); // last: the frame goes (a new one opens for each row)
};

void TestDayTrade::initTestCase()
{
    m_env = new TestEnv;
    m_server = new PortalServer;
    qputenv("KABRELO_NET_BASE", m_server->baseUrl().toLatin1());
    QSettings s(SettingsStore::filePath(QStringLiteral("Kabrelo")), QSettings::IniFormat);
    s.setValue(QStringLiteral("Open/StartInfo"), QStringLiteral("1"));
    s.setValue(QStringLiteral("Home/Home"), m_server->url(QStringLiteral("/home.html")));
}

void TestDayTrade::cleanupTestCase()
{
    delete mdiKabrelo::existing();
    delete m_server;
    delete m_env;
}

void TestDayTrade::init()
{
    const QDate today(2026, 12, 9);
    Clock::setFixed(QDateTime(today, QTime(10, 20)));
    QFile::remove(m_env->programFolder() + QStringLiteral("/kabu.mdb"));
    QString error;
    QVERIFY2(KabuDatabase::open(m_env->installDeliveredDb(), &error), qPrintable(error));
    QVERIFY2(KabuDatabase::upkeep(KabuDB(), today, &error), qPrintable(error));
    registerStocks();
    setQuotes();
    Timeout = 20;
    DBuff = 2;
    DaySite = 0;
    DUp = DDown = DStock = 100;
    DayTail = 0xC0E0FF;
    PriceUpdate = 0;
    PriceTime = 5;
    UpdStt = QStringLiteral("09:00");
    UpdEnd = QStringLiteral("15:40");
    m_server->clearRoutes();
    m_server->clearLog();
    m_pauses.clear();
    m_tried.clear();
}

void TestDayTrade::cleanup()
{
    closeMonitor();
    for (QWidget *w : Forms::all())
        if (Forms::name(w) == QLatin1String("frmZaraba"))
            delete w;
    KabuDatabase::close();
    Clock::reset();
}

void TestDayTrade::timeToScaleAndSlots_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("slot");
    QTest::newRow("nine") << "09:00" << 900 << 5 << 1;
    QTest::newRow("half past") << "09:30" << 950 << 5 << 11;
    QTest::newRow("five past ten") << "10:05" << 1008 << 5 << 22;
    QTest::newRow("ten") << "10:00" << 1000 << 5 << 21;
    QTest::newRow("nine oh five") << "09:05" << 908 << 5 << 2;
    QTest::newRow("four pm") << "16:00" << 1600 << 5 << 141;
    QTest::newRow("width 0 divides by 1") << "10:00" << 1000 << 0 << 100;
    QTest::newRow("minutes no number") << "09:xx" << 9 << 5 << -177;
    QTest::newRow("hour no number") << "ab:30" << 0 << 5 << -179;
}

void TestDayTrade::timeToScaleAndSlots()
{
    QFETCH(QString, time);
    QFETCH(int, x);
    QFETCH(int, width);
    QFETCH(int, slot);
    QCOMPARE(ZarabaChart::TimeToScale(time), x);
    QCOMPARE(ZarabaChart::slotOf(x, width), slot);
}

void TestDayTrade::quoteRowMarks_data()
{
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("targetHigh");
    QTest::addColumn<int>("targetLow");
    QTest::addColumn<int>("mark");
    QTest::newRow("none set") << 520 << 490 << 0 << 0 << 0;
    QTest::newRow("high reached") << 520 << 490 << 520 << 0 << MonitorRows::kRed;
    QTest::newRow("high not reached") << 519 << 490 << 520 << 0 << 0;
    QTest::newRow("low reached") << 520 << 480 << 0 << 480 << MonitorRows::kBlue;
    QTest::newRow("both: blue shows") << 520 << 480 << 510 << 490 << MonitorRows::kBlue;
    QTest::newRow("no trade yet: low 0 marks nothing") << 0 << 0 << 0 << 300 << 0;
}

void TestDayTrade::quoteRowMarks()
{
    QFETCH(int, high);
    QFETCH(int, low);
    QFETCH(int, targetHigh);
    QFETCH(int, targetLow);
    QFETCH(int, mark);
    StockValue e;
    e.SCode = QStringLiteral("1001");
    e.Price = 500;
    e.YesPrice = 490;
    e.Hi = high;
    e.Low = low;
    e.THeight = targetHigh;
    e.TLow = targetLow;
    e.Kai = QStringLiteral("512");
    e.Yari = QStringLiteral("---");
    e.Ritu = 2.0f;
    e.Stock = QStringLiteral("1200");
    const MonitorRows::QuoteRow row = MonitorRows::fromQuote(e);
    QCOMPARE(row.mark, mark);
    QCOMPARE(row.texts.mid(0, 4), (QStringList{"500", "+10", "+2", u("512ｶｲ")}));
    QCOMPARE(row.texts.at(4), QStringLiteral("--"));
    QCOMPARE(row.changeColour, MonitorRows::kRed);
}

void TestDayTrade::monitorOpensAsDesigned()
{
    frmDayTrade2 *m = openMonitor();
    mdiKabrelo *frame = mdiKabrelo::existing();
    QCOMPARE(m->objectName(), QStringLiteral("frmDayTrade2"));
    QCOMPARE(m->windowTitle(), u("デイトレード【手動モード】"));
    QVERIFY(Forms::isLoaded(m));
    // One monitor: opening again brings the same one forward.
    QCOMPARE(Open_DayTrade(frame), m);

    const QStringList keys = {"Auto", "Cancel", "Update", "Up", "Down", "Stock"};
    const QStringList captions = {u("自動  "), u("ｷｬﾝｾﾙ"), u("更新  "), u("値上  "), u("値下  "), u("出来高")};
    const QStringList tips = {u("自動更新モードに設定します"), u("更新をキャンセルします"), u("手動で更新します"),
                              u("値上がり率上位を更新します"), u("値下がり率上位を更新します"), u("出来高上位を更新します")};
    for (int i = 0; i < keys.size(); ++i) {
        QAction *a = button(m, keys[i].toLatin1().constData());
        QVERIFY(a);
        QCOMPARE(a->text(), captions[i]);
        QCOMPARE(a->toolTip(), tips[i]);
    }
    QCOMPARE(m->cmbMarket->count(), 5);
    QCOMPARE(m->cmbMarket->currentText(), u("全部"));
    QCOMPARE(m->cmbMarket->itemText(2), u("2部/ﾏｻﾞｰｽ"));
    QCOMPARE(m->cmbGyou->count(), 31);
    QCOMPARE(m->cmbGyou->itemText(0), u("水産・農林業"));
    QCOMPARE(m->cmbGyou->currentText(), u("全部"));

    // The tree: four markets, each with the thirty industries.
    QCOMPARE(m->treeMarket->topLevelItemCount(), 4);
    QCOMPARE(m->treeMarket->topLevelItem(3)->text(0), u("店頭"));
    QCOMPARE(m->treeMarket->topLevelItem(1)->childCount(), 30);
    QCOMPARE(m->NodeTable.size(), 1 + 4 * 31);
    QCOMPARE(m->NodeTable.at(32), qMakePair(QStringLiteral("0"), QStringLiteral("B")));
    QCOMPARE(m->NodeTable.at(33), qMakePair(QStringLiteral("32"), QStringLiteral("1")));

    // The tracked grid from the stored quotes: none yet today.
    QCOMPARE(m->fgrChace->TextMatrix(0, 12), u("目標高値"));
    QCOMPARE(m->fgrChace->rowCount(), 3);
    QCOMPARE(gridRow(m->fgrChace, 1), (QStringList{"1001", u("東一水産"), "--", "--", "--", "--", "--", "--", "--", "--",
                                                   "--", "--", "515", "0"}));
    QCOMPARE(fore(m->fgrChace, 1, 3), vb(MonitorRows::kGreen));
    QCOMPARE(back(m->fgrChace, 1, 0), vb(0xFFFFFF));
    QCOMPARE(back(m->fgrChace, 2, 5), vb(0xC0E0FF));
    QCOMPARE(back(m->fgrChace, 3, 5), vb(0xFFFFFF));
    // Every cell shows its text whole.
    for (int r = 1; r <= m->fgrChace->rowCount(); ++r)
        for (int c = 0; c < m->fgrChace->columnCount(); ++c)
            QVERIFY2(m->fgrChace->fontMetrics().horizontalAdvance(m->fgrChace->TextMatrix(r, c))
                         < m->fgrChace->columnWidth(c),
                     qPrintable(m->fgrChace->TextMatrix(r, c)));
    QCOMPARE(m->fgrPrice->rowCount(), 0);
    QCOMPARE(m->fgrPrice->columnCount(), 12);
    QCOMPARE(m->Batch.N(), 7);

    // While it is open the frame's board commands are off; they come back when it closes.
    QAction *board = frame->Toolbar1->findChild<QAction *>(QStringLiteral("bdKabuka"));
    QVERIFY(board);
    QVERIFY(!board->isEnabled());
    QMenu *vp = frame->menu(QStringLiteral("mnuVP"));
    QAction *vpEntry = vp ? vp->menuAction() : frame->menuEntry(QStringLiteral("mnuVP"));
    QVERIFY(vpEntry && !vpEntry->isEnabled());

    // The mode switch: the button names the next mode, the caption the present one.
    button(m, "Auto")->trigger();
    QVERIFY(m->AutoMode);
    QCOMPARE(m->windowTitle(), u("デイトレード【自動モード】"));
    QCOMPARE(button(m, "Auto")->text(), u("手動  "));
    QCOMPARE(button(m, "Auto")->toolTip(), u("手動更新モードに設定します"));
    m->parentWidget()->grab().save(QDir::temp().filePath(QStringLiteral("frmDayTrade2.png")));
    closeMonitor();
    QVERIFY(board->isEnabled());
    QVERIFY(vpEntry->isEnabled());
    // Reopened: a fresh window in manual mode.
    m = openMonitor();
    QVERIFY(!m->AutoMode);
    QCOMPARE(m->Batch.NextPos, 0);
}

void TestDayTrade::monitorOpensWholeInTheWorkspace()
{
    // A frame of 1280 x 1024 pixels with a browser child at the top left: the
    // workspace would place the monitor beside it, past the right edge.
    mdiKabrelo *frame = mdiKabrelo::instance();
    frame->resize(1280, 1024);
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame));
    QMdiArea *area = frame->findChild<QMdiArea *>();
    QVERIFY(area);
    auto *other = new QWidget;
    other->resize(560, 260);
    QMdiSubWindow *otherSub = frame->showChild(other);
    otherSub->move(0, 0);

    frmDayTrade2 *m = openMonitor();
    QVERIFY(m);
    auto *sub = qobject_cast<QMdiSubWindow *>(m->parentWidget());
    QVERIFY(sub);
    QCOMPARE(sub->size(), QSize(Twips::toPixels(11010), Twips::toPixels(7875)));
    QVERIFY2(area->viewport()->rect().contains(sub->geometry()),
             qPrintable(QStringLiteral("monitor at %1,%2 %3x%4 in %5x%6")
                            .arg(sub->x()).arg(sub->y()).arg(sub->width()).arg(sub->height())
                            .arg(area->viewport()->width()).arg(area->viewport()->height())));
    closeMonitor();
    otherSub->close();
    delete otherSub;
}

void TestDayTrade::manualUpdateStoresGridsAndRankings()
{
    serveBatches(3);
    frmDayTrade2 *m = openMonitor();
    button(m, "Update")->trigger();
    QVERIFY(!m->Batch.BusyFlag);
    QCOMPARE(asked(), (QStringList{batchPath({"1001", "1002", "1003"}), batchPath({"1004", "1005", "1006"}),
                                   batchPath({"1007"})}));
    QCOMPARE(mdiKabrelo::existing()->Status->panelText(3), QString());

    // Every listed stock stored once; the first fetch starts from its own price.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA")), 7);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA_NEW")), 7);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA WHERE S_PRICE <> E_PRICE")), 0);
    QCOMPARE(count(QStringLiteral("SELECT STOCK FROM ZARABA_NEW WHERE SCODE='1004'")), 150000);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA WHERE SCODE='1008'")), 0);

    // The tracked grid: fresh quotes, signs, marks.
    QCOMPARE(gridRow(m->fgrChace, 1), (QStringList{"1001", u("東一水産"), "510", "+10", "+2", u("509ｶｲ"), u("511ﾔﾘ"),
                                                   "501", "520", "495", "12000", "10:15", "515", "0"}));
    QCOMPARE(fore(m->fgrChace, 1, 0), vb(MonitorRows::kRed));
    QCOMPARE(fore(m->fgrChace, 1, 1), vb(MonitorRows::kRed));
    QCOMPARE(fore(m->fgrChace, 1, 3), vb(MonitorRows::kRed));
    QCOMPARE(gridRow(m->fgrChace, 2).mid(2, 3), (QStringList{"720", "-20", "-2.7"}));
    QCOMPARE(fore(m->fgrChace, 2, 0), vb(MonitorRows::kBlue));
    QCOMPARE(fore(m->fgrChace, 2, 4), vb(MonitorRows::kBlue));
    // No trade yet today: the low of 0 shows "--" and marks nothing.
    QCOMPARE(gridRow(m->fgrChace, 3).mid(2, 9),
             (QStringList{"400", "0", "0", u("399ｶｲ"), u("401ﾔﾘ"), "401", "--", "--", "900"}));
    QCOMPARE(fore(m->fgrChace, 3, 0), vb(MonitorRows::kWindowText));
    QCOMPARE(fore(m->fgrChace, 3, 3), vb(MonitorRows::kGreen));

    // The rankings by rate, and by volume.
    QCOMPARE(column(m->vewUp, 1), (QStringList{"1006", "1001", "1004", "1005", "1002", "1003", "1007"}));
    QCOMPARE(column(m->vewUp, 0).first(), QStringLiteral("001"));
    QCOMPARE(m->vewUp->topLevelItem(0)->text(4), QStringLiteral("+5"));
    QCOMPARE(m->vewUp->topLevelItem(0)->text(5), QStringLiteral("+5"));
    QCOMPARE(m->vewUp->topLevelItem(0)->foreground(4).color(), vb(MonitorRows::kRed));
    QCOMPARE(column(m->vewDown, 1).mid(0, 2), (QStringList{"1007", "1003"}));
    QCOMPARE(m->vewDown->topLevelItem(0)->text(4), QStringLiteral("-10"));
    QCOMPARE(m->vewDown->topLevelItem(0)->text(5), QStringLiteral("-3.2"));
    QCOMPARE(m->vewDown->topLevelItem(0)->foreground(5).color(), vb(MonitorRows::kBlue));
    QCOMPARE(m->vewDown->topLevelItem(0)->foreground(1).color(), m->vewDown->palette().color(QPalette::Text));
    QCOMPARE(m->vewDown->topLevelItem(1)->foreground(1).color(), vb(MonitorRows::kPurple)); // tracked
    QCOMPARE(m->vewDown->topLevelItem(1)->foreground(5).color(), vb(MonitorRows::kBlue));
    QCOMPARE(column(m->vewStock, 1), (QStringList{"1004", "1007", "1001", "1003", "1002", "1006", "1005"}));
    QCOMPARE(column(m->vewStock, 3).first(), QStringLiteral("150000"));
}

void TestDayTrade::secondRunStoresPreviousPrices()
{
    serveBatches(3);
    frmDayTrade2 *m = openMonitor();
    button(m, "Update")->trigger();
    QCOMPARE(m->Batch.NextPos, 1); // the walk wrapped
    setQuotes(7);
    m_server->clearRoutes();
    serveBatches(3);
    Clock::setFixed(QDateTime(Clock::today(), QTime(10, 25)));
    button(m, "Update")->trigger();
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA")), 14);
    QSqlQuery q(KabuDB());
    QVERIFY(Database::exec(q, QStringLiteral("SELECT S_PRICE, E_PRICE, TIME FROM ZARABA WHERE SCODE='1002' ORDER BY TIME")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 990);
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 990);
    QCOMPARE(q.value(1).toInt(), 997);
    QCOMPARE(q.value(2).toString(), QStringLiteral("10:25"));
    QCOMPARE(count(QStringLiteral("SELECT E_PRICE FROM ZARABA_NEW WHERE SCODE='1002'")), 997);
}

void TestDayTrade::requestCount_data()
{
    QTest::addColumn<int>("dBuff");
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("stored");
    QTest::newRow("batches of 3 for 7: the last one short") << 2 << 3 << 7;
    // A list the batches divide ends with its last batch: no request for no stock.
    QTest::newRow("one code a batch") << 0 << 7 << 7;
    QTest::newRow("one batch of 7") << 6 << 1 << 7;
    QTest::newRow("all in one batch of 31") << 30 << 1 << 7;
    QTest::newRow("negative DBuff ends at once") << -1 << 0 << 0;
}

void TestDayTrade::requestCount()
{
    QFETCH(int, dBuff);
    QFETCH(int, requests);
    QFETCH(int, stored);
    DBuff = qint16(dBuff);
    if (dBuff >= 0)
        serveBatches(dBuff + 1);
    frmDayTrade2 *m = openMonitor();
    button(m, "Update")->trigger();
    QCOMPARE(asked().size(), requests);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA")), stored);
    QVERIFY(m_pauses.isEmpty());
    QVERIFY(!m->Batch.BusyFlag);
}

void TestDayTrade::cancelMidRunFinishesTheBatchAndResumes()
{
    serveBatches(3);
    frmDayTrade2 *m = openMonitor();
    // "ｷｬﾝｾﾙ" pressed while the first batch's stocks are parsed.
    int pumps = 0;
    const auto pump = m->Batch.pumpEvents;
    m->Batch.pumpEvents = [&] {
        if (++pumps == 1)
            button(m, "Cancel")->trigger();
        pump();
    };
    button(m, "Update")->trigger();
    QCOMPARE(asked(), (QStringList{batchPath({"1001", "1002", "1003"})}));
    // The page had come: its remaining stocks are still stored, then the rankings.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA")), 3);
    QCOMPARE(m->vewUp->topLevelItemCount(), 3);
    QCOMPARE(m->Batch.NextPos, 4);
    // The next run starts where the cancelled one stopped.
    m_server->clearLog();
    button(m, "Update")->trigger();
    QCOMPARE(asked(), (QStringList{batchPath({"1004", "1005", "1006"}), batchPath({"1007"})}));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA")), 7);
    // An empty list ends a run at once.
    m->Batch.DayStocks.resize(1);
    m_server->clearLog();
    button(m, "Update")->trigger();
    QVERIFY(asked().isEmpty());
    QVERIFY(!m->Batch.BusyFlag);
}

// "ｷｬﾝｾﾙ" pressed while the first batch's page hangs gives the page up, not
// waiting for the time-out: the run ends with the batch not asked again, the
// status names every stock as not updated, and the next run starts with that
// batch. The frame's stop (表示→中止 on its browser window) does the same,
// and the run takes the request.
void TestDayTrade::cancelWhileAPageHangsGivesItUp_data()
{
    QTest::addColumn<bool>("frameStop");
    QTest::newRow("ｷｬﾝｾﾙ") << false;
    QTest::newRow("表示→中止") << true;
}

void TestDayTrade::cancelWhileAPageHangsGivesItUp()
{
    QFETCH(bool, frameStop);
    const QString first = batchPath({"1001", "1002", "1003"});
    m_server->stall(first);
    Timeout = 30;
    frmDayTrade2 *m = openMonitor();
    QList<bool> givenUp;
    const auto fetch = m->Batch.fetchPage;
    m->Batch.fetchPage = [&](const QString &address) {
        const DayTradeBatch::Page page = fetch(address);
        givenUp << page.cancelled;
        return page;
    };
    WaitLimit::when([&] { return !asked().isEmpty(); }, [&] {
        if (frameStop)
            askTheFramesStop();
        else
            button(m, "Cancel")->trigger();
    });
    button(m, "Update")->trigger();
    QCOMPARE(givenUp, QList<bool>{true});
    QCOMPARE(asked(), QStringList{first});
    QVERIFY(m_pauses.isEmpty());
    QVERIFY(!mdiKabrelo::existing()->AbortFlag);
    QCOMPARE(mdiKabrelo::existing()->Status->panelText(3),
             u("更新を中止しました。銘柄コード1001以降の株価は更新していません。"));
    QCOMPARE(m->Batch.NextPos, 1);
    m_server->clearRoutes();
    serveBatches(3);
    m_server->clearLog();
    button(m, "Update")->trigger();
    QCOMPARE(asked().first(), first);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA")), 7);
    QCOMPARE(mdiKabrelo::existing()->Status->panelText(3), QString());
}

void TestDayTrade::eventsRunAfterEveryBatchsLastStock()
{
    // The pump may skip stocks within a batch, never the batch's last one:
    // with its stocks read and its rows not yet written, events (a stop
    // pressed) are taken before the batch's outcome is decided. No event
    // runs while a transaction is open.
    serveBatches(3);
    frmDayTrade2 *m = openMonitor();
    QList<int> storedAtPumps;
    int pumpsInATransaction = 0;
    const auto pump = m->Batch.pumpEvents;
    m->Batch.pumpEvents = [&] {
        if (!sqlite3_get_autocommit(Database::handle(KabuDB())) || Database::transactionDepth(KabuDB()) != 0)
            ++pumpsInATransaction;
        storedAtPumps << count(QStringLiteral("SELECT COUNT(*) FROM ZARABA"));
        pump();
    };
    button(m, "Update")->trigger();
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA")), 7);
    QCOMPARE(pumpsInATransaction, 0);
    // The batches 1001-1003, 1004-1006 and 1007 (which ends the list), each
    // read whole before its rows are written.
    for (int stored : {0, 3, 6})
        QVERIFY2(storedAtPumps.contains(stored), qPrintable(QString::number(stored)));
}

void TestDayTrade::failedRequestRetriedThreeTimesThenShown()
{
    // Nothing is served: every request is answered 404. The portal answers,
    // so each batch is asked for four times, named, and the run goes on
    // through the list.
    frmDayTrade2 *m = openMonitor();
    button(m, "Update")->trigger();
    const QString first = batchPath({"1001", "1002", "1003"});
    const QString second = batchPath({"1004", "1005", "1006"});
    const QString last = batchPath({"1007"});
    QCOMPARE(asked(), (QStringList{first, first, first, first, second, second, second, second, last, last, last, last}));
    QCOMPARE(m_pauses, QList<int>(9, 1000));
    QVERIFY(!m->Batch.BusyFlag);
    QCOMPARE(m->Batch.NextPos, 1);
    QCOMPARE(mdiKabrelo::existing()->Status->panelText(3),
             u("次の銘柄の株価を取得できませんでした：1001、1002、1003、1004、1005、1006、1007"));
    // A refused connection reaches no portal: once the first batch's retries
    // are spent the run ends there, without spinning, and names where it
    // stopped; the next run starts there and ends there alike, never walking
    // the list through the retries.
    qputenv("KABRELO_NET_BASE", m_server->refusedUrl(QString()).toLatin1());
    const auto back = qScopeGuard([this] { qputenv("KABRELO_NET_BASE", m_server->baseUrl().toLatin1()); });
    for (int run = 0; run < 2; ++run) {
        m_pauses.clear();
        button(m, "Update")->trigger();
        QCOMPARE(m_pauses.size(), 3);
        QCOMPARE(m->Batch.NextPos, 1);
        // Each try ended by the refusal, not by a time-out.
        QCOMPARE(mdiKabrelo::existing()->Status->panelText(3),
                 u("株価を取得できませんでした。(接続できません)銘柄コード1001以降の株価は更新していません。"));
    }
}

// A batch whose page never gives its stocks (a stock the portal no longer
// lists, alone in its batch; a page that names the codes without figures;
// the portal's "busy" page) is asked for again three times, then named, and
// the run goes on with the next batch: in this run and the next, every other
// batch is refreshed. A page that gives part of its batch (cut inside a
// block or a row) is not asked for again: its stocks without their whole
// quote store nothing and are named. A halted stock ("---") is neither.
void TestDayTrade::batchNeverOnItsPageHoldsUpNoOther_data()
{
    QTest::addColumn<int>("site");
    QTest::addColumn<int>("dBuff");
    QTest::addColumn<int>("broken");         // the batch answered with the page below
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("tries");          // how often each run asks for it
    QTest::addColumn<QStringList>("named");  // the codes the run names
    QTest::addColumn<int>("stored");         // quotes stored by each run

    QTest::newRow("default portal, 1007 alone, not listed") << 0 << 2 << 2 << "without 1007" << 4 << QStringList{"1007"} << 6;
    QTest::newRow("default portal, one a batch, 1004 not listed")
        << 0 << 0 << 3 << "without 1004" << 4 << QStringList{"1004"} << 6;
    QTest::newRow("default portal, codes without figures")
        << 0 << 2 << 0 << "no figures" << 4 << QStringList{"1001", "1002", "1003"} << 4;
    QTest::newRow("default portal, sent as UTF-8") << 0 << 2 << 0 << "utf-8" << 4 << QStringList{"1001", "1002", "1003"} << 4;
    QTest::newRow("default portal, cut after 1002's volume")
        << 0 << 2 << 0 << "cut" << 1 << QStringList{"1002", "1003"} << 5;
    QTest::newRow("default portal, 1002 halted") << 0 << 2 << 0 << "halted" << 1 << QStringList{} << 6;
    QTest::newRow("Infoseek, 1007 alone, not listed") << 1 << 2 << 1 << "without 1007" << 4 << QStringList{"1007"} << 6;
    QTest::newRow("Infoseek, busy page")
        << 1 << 2 << 0 << "busy" << 4 << QStringList{"1001", "1002", "1003", "1004", "1005", "1006"} << 1;
    QTest::newRow("Infoseek, cut after 1003's volume")
        << 1 << 2 << 0 << "cut" << 1 << QStringList{"1003", "1004", "1005", "1006"} << 3;
    QTest::newRow("Infoseek, 1002 halted") << 1 << 2 << 0 << "halted" << 1 << QStringList{} << 6;
}

void TestDayTrade::batchNeverOnItsPageHoldsUpNoOther()
{
    QFETCH(int, site);
    QFETCH(int, dBuff);
    QFETCH(int, broken);
    QFETCH(QString, page);
    QFETCH(int, tries);
    QFETCH(QStringList, named);
    QFETCH(int, stored);
    DaySite = qint16(site);
    DBuff = qint16(dBuff);
    const int span = site == 1 ? 6 : dBuff + 1;
    QList<QList<Quote>> batches;
    for (int first = 0; first < m_quotes.size(); first += span)
        batches << m_quotes.mid(first, span);
    if (site == 1)
        serveInfoseek();
    else
        serveBatches(span);
    QStringList codes;
    for (const Quote &q : batches.at(broken))
        codes << q.code;
    const QString path = site == 1 ? infoseekPath(codes) : batchPath(codes);

    // The broken batch's page.
    QList<Quote> on = batches.at(broken);
    if (page.startsWith(QLatin1String("without ")))
        on.removeIf([&](const Quote &q) { return q.code == page.mid(8); });
    const QString head = QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                        "charset=EUC-JP\"></head><body><table>\n");
    QByteArray answer;
    if (site == 1) {
        QString html = infoseekHtml(on);
        if (page == QLatin1String("busy")) {
            html = u("<html><body><p>ただいまアクセスが集中しております。</p></body></html>\n");
        } else if (page == QLatin1String("cut")) {
            // The page ends after 1003's volume cell.
            qsizetype at = html.indexOf(QStringLiteral("value=\"1003\""));
            for (int cell = 0; cell < 5; ++cell)
                at = html.indexOf(QStringLiteral("<td nowrap>"), at + 1);
            html.truncate(at);
        } else if (page == QLatin1String("halted")) {
            html.replace(QStringLiteral("<b>990</b>"), QStringLiteral("<b>---</b>"));
        }
        answer = CodePage932::encode(html);
    } else {
        QString html = head;
        for (const Quote &q : std::as_const(on)) {
            QString block = yahooBlock(q);
            const qsizetype price = block.indexOf(u("<td nowrap><small>取引値"));
            if (page == QLatin1String("no figures")) // the header alone, as the portal's error layout
                block = block.left(price) + u("<td>ただいま表示できません。</td></tr>\n");
            else if (page == QLatin1String("cut") && q.code == QLatin1String("1002"))
                block.truncate(block.indexOf(u("<td nowrap><small>始値")));
            else if (page == QLatin1String("halted") && q.code == QLatin1String("1002"))
                block.replace(QStringLiteral("<b>990</b>"), QStringLiteral("<b>---</b>"));
            html += block;
            if (page == QLatin1String("cut") && q.code == QLatin1String("1002"))
                break; // the page ends there
        }
        if (page != QLatin1String("cut"))
            html += QStringLiteral("</table></body></html>\n");
        answer = page == QLatin1String("utf-8") ? html.toUtf8() : eucJp(html);
    }
    m_server->serve(path, answer);

    QStringList requests;
    for (const QList<Quote> &batch : std::as_const(batches)) {
        QStringList c;
        for (const Quote &q : batch)
            c << q.code;
        const QString p = site == 1 ? infoseekPath(c) : batchPath(c);
        for (int i = 0; i < (p == path ? tries : 1); ++i)
            requests << p;
    }
    QString told;
    if (!named.isEmpty())
        told = u("ポータルのページに次の銘柄の株価がありません：") + named.join(u("、"));
    QString inNamed = named.join(QStringLiteral("','"));
    frmDayTrade2 *m = openMonitor();
    for (int run = 1; run <= 2; ++run) {
        m_server->clearLog();
        m_pauses.clear();
        button(m, "Update")->trigger();
        QCOMPARE(asked(), requests);
        QCOMPARE(m_pauses.size(), tries - 1);
        QCOMPARE(m->Batch.NextPos, 1);
        QCOMPARE(mdiKabrelo::existing()->Status->panelText(3), told);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA")), stored * run);
        // Never a quote of zeros, nor any other, for a stock without its whole quote.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA WHERE SCODE IN ('%1')").arg(inNamed)), 0);
        if (page == QLatin1String("halted"))
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA WHERE SCODE = '1002'")), 0);
    }
}

// Batches that never come against a portal that stops: a market of nine
// batches on either portal, every request of the monitor counted by batch,
// run after run through the window. Batches whose requests always fail (the
// portal drops the request for a code it no longer lists), anywhere in the
// list, hold up no other: each run asks every other batch once, stores its
// quotes and names the dead batches' stocks. When two batches in a row fail,
// the last batch whose page came (in this run or an earlier one) is asked for
// once more: it comes, so the run goes on. With no page yet to ask for (dead
// batches at the head of the first run), a portal that answered is taken as
// on line. A portal that stops answering after the third page (dropping or
// letting requests hang past the time-out) ends the run after the failing
// batch's retries, the next batch and that one witness, and names where it
// stopped; the next run starts there and ends as soon, and one that ends
// there again hands the run after it the next batch, so that batches dead
// with their witness (the portal back without them) hold no run at one
// place. A portal that
// cannot be reached (the connection refused, from the third page on or for
// two whole runs) ends each run after the failing batch's retries, asking
// for nothing more; back on line, it gives every page again. A portal that
// lets every request hang from the moment the window opens, with no page to
// witness for it, looks silent: each run ends after its first batch's
// retries and the next batch's first request, and the next run starts past
// both, so the runs go on through the list; the first run that gets pages
// goes on around the list to the batches those runs tried, and stores every
// batch. Where only the first two batches hang (or the first answers without
// its page and the second hangs), the second run asks every other batch,
// stores its quotes and goes on around to the two, which those pages now
// witness for: the two get their retries and are named, never passed over
// under a blank status; each run after gives them the same. A run of a
// portal back after two runs that ended down at the second batch (its witness
// hanging, or the portal off line) goes on round to the first batches, whose
// quotes are two runs old or none. A dropped connection after a batch that
// hung through its tries ends the run as silent, past the end of the list
// too. Every run is checked stock by stock: the latest quote each holds, the
// tracked stock's row, and a status that names exactly the stocks without a
// quote from this run or the one before, blank only when there is none. A
// list the batches divide asks for no empty batch.
void TestDayTrade::portalScenarios(int site)
{
    QTest::addColumn<int>("site");
    // "answers"; "stops", "hangs" or "goes off line" after the third page;
    // "off line" in the runs between the first and the last; "hangs from the
    // start" in every run but the last; "silent" in every run; "lets the
    // dead hang" past the time-out instead of dropping their requests;
    // "drops the first dead, lets the next hang"; "lets the first dead hang,
    // drops the rest". "…, ｷｬﾝｾﾙ after three time-outs in run N": the user
    // presses "ｷｬﾝｾﾙ" in run N's third retry pause; "…, ｷｬﾝｾﾙ on the first
    // page in run N" (or "from run N", in each run from N on): while the
    // run reads its first page's stocks. "…, 表示→中止 on the last page in
    // run N": the frame's stop asked (the frame's browser window made the
    // active one, then 表示→中止) while run N reads the list's last page;
    // "…, 表示→中止 as request K returns in run N": as the run's K-th request
    // comes back, before the run pumps events again (a stop that came in the
    // request's own wait, which the request did not see); "ｷｬﾝｾﾙ and
    // 表示→中止": both, ｷｬﾝｾﾙ first. "…, back from run N": the portal
    // answers every batch from run N on.
    QTest::addColumn<QString>("portal");
    QTest::addColumn<int>("stocks");
    QTest::addColumn<QList<int>>("dead");     // batches whose request the portal drops (or lets hang)
    QTest::addColumn<QStringList>("tries");   // each run's requests of each batch
    QTest::addColumn<QStringList>("stored");  // the batches each run stores
    QTest::addColumn<QList<int>>("pauses");   // each run's retry pauses
    QTest::addColumn<QStringList>("told");    // each run's status panel 3
    QTest::addColumn<QList<int>>("next");     // the batch each next run starts with

    const auto codes = [](std::initializer_list<int> batches) {
        QStringList out;
        for (int b : batches)
            for (int i = 6 * b; i < qMin(6 * b + 6, 52); ++i)
                out << marketCode(i);
        return u("次の銘柄の株価を取得できませんでした：") + unsavedCodesText(out);
    };
    const auto down = [](const char *error, int batch) {
        return u("株価を取得できませんでした。(%1)銘柄コード%2以降の株価は更新していません。")
            .arg(u(error), marketCode(6 * batch));
    };
    // A run the user stopped: the word, then the stocks left stale.
    const auto cancelled = [](const QString &stale) { return u("更新を中止しました。") + stale; };
    const auto from = [](int batch) {
        return u("銘柄コード%1以降の株価は更新していません。").arg(marketCode(6 * batch));
    };
    const QStringList three(3, QString());
    {
        const char *name = site == 1 ? "Infoseek" : "default portal";
        const auto row = [&](const char *c) -> QTestData & { return QTest::addRow("%s, %s", name, c) << site; };
        row("two dead in the middle") << "answers" << 52 << QList<int>{2, 3} << QStringList(3, "124411111")
                                      << QStringList(3, "0145678") << QList<int>{6, 6, 6}
                                      << QStringList(3, codes({2, 3})) << QList<int>{0, 0, 0};
        row("three dead in the middle") << "answers" << 52 << QList<int>{2, 3, 4} << QStringList(3, "134441111")
                                        << QStringList(3, "015678") << QList<int>{9, 9, 9}
                                        << QStringList(3, codes({2, 3, 4})) << QList<int>{0, 0, 0};
        row("two dead at the start") << "answers" << 52 << QList<int>{0, 1}
                                     << QStringList{"441111111", "441111112", "441111112"}
                                     << QStringList(3, "2345678") << QList<int>{6, 6, 6}
                                     << QStringList(3, codes({0, 1})) << QList<int>{0, 0, 0};
        row("three dead at the start") << "answers" << 52 << QList<int>{0, 1, 2}
                                       << QStringList{"444111111", "444111113", "444111113"}
                                       << QStringList(3, "345678") << QList<int>{9, 9, 9}
                                       << QStringList(3, codes({0, 1, 2})) << QList<int>{0, 0, 0};
        row("two dead at the end") << "answers" << 52 << QList<int>{7, 8} << QStringList(3, "111111244")
                                   << QStringList(3, "0123456") << QList<int>{6, 6, 6}
                                   << QStringList(3, codes({7, 8})) << QList<int>{0, 0, 0};
        row("three dead at the end") << "answers" << 52 << QList<int>{6, 7, 8} << QStringList(3, "111113444")
                                     << QStringList(3, "012345") << QList<int>{9, 9, 9}
                                     << QStringList(3, codes({6, 7, 8})) << QList<int>{0, 0, 0};
        row("stopping after the third page") << "stops" << 52 << QList<int>{}
                                             << QStringList{"112410000", "001410000", "001041000"}
                                             << QStringList{"012", "", ""} << QList<int>{3, 3, 3}
                                             << QStringList{down("通信エラー", 3), down("通信エラー", 3), down("通信エラー", 0)} << QList<int>{3, 4, 4};
        row("hanging after the third page") << "hangs" << 52 << QList<int>{}
                                            << QStringList{"112410000", "001410000", "001041000"}
                                            << QStringList{"012", "", ""} << QList<int>{3, 3, 3}
                                            << QStringList{down("時間切れ", 3), down("時間切れ", 3), down("時間切れ", 0)} << QList<int>{3, 4, 4};
        row("stopping, then its witness and the next two dead") << "stops, then three dead" << 52 << QList<int>{2, 3, 4}
                                                                << QStringList{"112410000", "001410000", "124441111", "134441111"}
                                                                << QStringList{"012", "", "015678", "015678"}
                                                                << QList<int>{3, 3, 9, 9}
                                                                << QStringList{down("通信エラー", 3), down("通信エラー", 3),
                                                                               codes({2, 3, 4}), codes({2, 3, 4})}
                                                                << QList<int>{3, 4, 0, 0};
        row("off line after the third page") << "goes off line" << 52 << QList<int>{}
                                             << QStringList{"111400000", "000400000", "000400000"}
                                             << QStringList{"012", "", ""} << QList<int>{3, 3, 3}
                                             << QStringList{down("接続できません", 3), down("接続できません", 3),
                                                            down("接続できません", 0)}
                                             << QList<int>{3, 3, 3};
        row("off line for two runs") << "off line" << 52 << QList<int>{}
                                     << QStringList{"111111111", "400000000", "400000000", "111111111"}
                                     << QStringList{"012345678", "", "", "012345678"} << QList<int>{0, 3, 3, 0}
                                     << QStringList{QString(), u("株価を取得できませんでした。(接続できません)"),
                                                    down("接続できません", 0), QString()}
                                     << QList<int>{0, 0, 0, 0};
        row("hanging from the start for four runs")
            << "hangs from the start" << 52 << QList<int>{}
            << QStringList{"410000000", "004100000", "000041000", "000000410", "111111111"}
            << QStringList{"", "", "", "", "012345678"} << QList<int>{3, 3, 3, 3, 0}
            << QStringList{down("時間切れ", 0), down("時間切れ", 0), down("時間切れ", 0), down("時間切れ", 0), QString()}
            << QList<int>{2, 4, 6, 8, 0};
        row("first two hang from the start, the rest answer")
            << "lets the dead hang" << 52 << QList<int>{0, 1}
            << QStringList{"410000000", "441111112", "441111112"} << QStringList{"", "2345678", "2345678"}
            << QList<int>{3, 6, 6} << QStringList{down("時間切れ", 0), codes({0, 1}), codes({0, 1})}
            << QList<int>{2, 0, 0};
        row("first answers without its page, second hangs from the start")
            << "drops the first dead, lets the next hang" << 52 << QList<int>{0, 1}
            << QStringList{"410000000", "441111112", "441111112"} << QStringList{"", "2345678", "2345678"}
            << QList<int>{3, 6, 6} << QStringList{down("時間切れ", 0), codes({0, 1}), codes({0, 1})}
            << QList<int>{2, 0, 0};
        // After two runs that ended down at the second batch (its witness
        // hanging too, or the portal off line), the run of a portal that is
        // back starts where they stopped and goes on round to the batches
        // whose quotes are two runs old or none.
        row("hanging after the first page for two runs, then back")
            << "hangs after the first page, back in the last run" << 18 << QList<int>{}
            << QStringList{"241", "141", "111"} << QStringList{"0", "", "012"} << QList<int>{3, 3, 0}
            << QStringList{down("時間切れ", 1), down("時間切れ", 1), QString()} << QList<int>{1, 2, 0};
        row("off line after the first page for two runs, then back")
            << "goes off line after the first page, back in the last run" << 18 << QList<int>{}
            << QStringList{"140", "040", "111"} << QStringList{"0", "", "012"} << QList<int>{3, 3, 0}
            << QStringList{down("接続できません", 1), down("接続できません", 1), QString()} << QList<int>{1, 1, 0};
        // A dropped connection after a batch that hung through its tries,
        // with no page since the window opened, ends the run as silent as a
        // time-out, also past the end of the list.
        row("the first dropped, every other hanging from the start, then back")
            << "drops the first dead, lets the next hang, back in the last run" << 52
            << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}
            << QStringList{"410000000", "004100000", "000041000", "000000410", "100000004", "111111111"}
            << QStringList{"", "", "", "", "", "012345678"} << QList<int>{3, 3, 3, 3, 3, 0}
            << QStringList{down("時間切れ", 0), down("時間切れ", 0), down("時間切れ", 0), down("時間切れ", 0),
                           down("通信エラー", 0), QString()}
            << QList<int>{2, 4, 6, 8, 1, 0};
        // The hang came first, in the first run: every later run that has
        // had no page since ends as silent at the first dropped connection
        // after a batch given up, as it would at a time-out.
        row("the first hanging, every other dropped, then back")
            << "lets the first dead hang, drops the rest, back in the last run" << 52
            << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}
            << QStringList{"410000000", "004100000", "000041000", "000000410", "100000004", "111111111"}
            << QStringList{"", "", "", "", "", "012345678"} << QList<int>{3, 3, 3, 3, 3, 0}
            << QStringList{down("通信エラー", 0), down("通信エラー", 0), down("通信エラー", 0), down("通信エラー", 0),
                           down("時間切れ", 0), QString()}
            << QList<int>{2, 4, 6, 8, 1, 0};
        // A cancelled run's status follows the stocks' last quotes as every
        // other end does, after the word that the user stopped it.
        row("silent from the start, ｷｬﾝｾﾙ after three time-outs")
            << "silent, ｷｬﾝｾﾙ after three time-outs in run 1" << 52 << QList<int>{}
            << QStringList{"300000000", "410000000"} << QStringList{"", ""} << QList<int>{3, 3}
            << QStringList{cancelled(from(0)), down("時間切れ", 0)} << QList<int>{0, 2};
        row("back after two runs that ended down, ｷｬﾝｾﾙ on its first page")
            << "hangs, back in the last run, ｷｬﾝｾﾙ on the first page in run 3" << 52 << QList<int>{}
            << QStringList{"112410000", "001410000", "000010000"} << QStringList{"012", "", "4"}
            << QList<int>{3, 3, 0}
            << QStringList{down("時間切れ", 3), down("時間切れ", 3),
                           cancelled(QLatin1Char(' ') + codes({0, 1, 2, 3, 5, 6, 7, 8}))}
            << QList<int>{3, 4, 5};
        // Blank while every stock has a quote from this run or the last.
        row("answering, ｷｬﾝｾﾙ on the first page from the second run")
            << "answers, ｷｬﾝｾﾙ on the first page from run 2" << 52 << QList<int>{}
            << QStringList{"111111111", "100000000", "010000000"} << QStringList{"012345678", "0", "1"}
            << QList<int>{0, 0, 0} << QStringList{QString(), QString(), cancelled(from(2))} << QList<int>{0, 1, 2};
        // The frame's stop asked while the list's last page is read, with
        // stocks owed before where the run started: the run ends there as a
        // cancelled one does, never going round to them, whether their
        // batches hang or answer.
        row("first two hang from the start, 表示→中止 on the last page")
            << "lets the dead hang, 表示→中止 on the last page in run 2" << 52 << QList<int>{0, 1}
            << QStringList{"410000000", "001111111", "441111112"} << QStringList{"", "2345678", "2345678"}
            << QList<int>{3, 0, 6}
            << QStringList{down("時間切れ", 0), cancelled(QLatin1Char(' ') + codes({0, 1})), codes({0, 1})}
            << QList<int>{2, 0, 0};
        row("back after two runs that ended down, 表示→中止 on the last page")
            << "hangs, back in the last run, 表示→中止 on the last page in run 3" << 52 << QList<int>{}
            << QStringList{"112410000", "001410000", "000011111"} << QStringList{"012", "", "45678"}
            << QList<int>{3, 3, 0}
            << QStringList{down("時間切れ", 3), down("時間切れ", 3),
                           cancelled(QLatin1Char(' ') + codes({0, 1, 2, 3}))}
            << QList<int>{3, 4, 0};
        // A stop that came during a run is that run's, however the run ends:
        // as the portal's re-check (the witness), the last request of a run
        // that ends with the portal down, is dropped or times out by itself,
        // or together with ｷｬﾝｾﾙ. The run ends as a stopped one, and the runs after it go round
        // the list with nothing left over to stop them.
        row("stopping after the third page, 表示→中止 as the re-check fails")
            << "stops, back from run 2, 表示→中止 as request 9 returns in run 1" << 52 << QList<int>{}
            << QStringList{"112410000", "000111111", "111111111"} << QStringList{"012", "345678", "012345678"}
            << QList<int>{3, 0, 0} << QStringList{cancelled(from(3)), QString(), QString()}
            << QList<int>{3, 0, 0};
        row("hanging after the third page, 表示→中止 as the re-check times out")
            << "hangs, back from run 2, 表示→中止 as request 9 returns in run 1" << 52 << QList<int>{}
            << QStringList{"112410000", "000111111", "111111111"} << QStringList{"012", "345678", "012345678"}
            << QList<int>{3, 0, 0} << QStringList{cancelled(from(3)), QString(), QString()}
            << QList<int>{3, 0, 0};
        row("answering, ｷｬﾝｾﾙ and 表示→中止 on the first page")
            << "answers, ｷｬﾝｾﾙ and 表示→中止 on the first page in run 1" << 52 << QList<int>{}
            << QStringList{"100000000", "011111111", "111111111"} << QStringList{"0", "12345678", "012345678"}
            << QList<int>{0, 0, 0} << QStringList{cancelled(from(1)), QString(), QString()} << QList<int>{1, 0, 0};
        row("54 stocks in batches of six") << "answers" << 54 << QList<int>{} << QStringList(3, "111111111")
                                           << QStringList(3, "012345678") << QList<int>{0, 0, 0} << three
                                           << QList<int>{0, 0, 0};
    }
}

// One portal's table a test function: the rows of both take minutes.
void TestDayTrade::portalThatStopsToldFromBatchesThatNeverCome_data()
{
    portalScenarios(0);
}

void TestDayTrade::portalThatStopsToldFromBatchesThatNeverCome()
{
    runPortalScenario();
}

void TestDayTrade::infoseekThatStopsToldFromBatchesThatNeverCome_data()
{
    portalScenarios(1);
}

void TestDayTrade::infoseekThatStopsToldFromBatchesThatNeverCome()
{
    runPortalScenario();
}

void TestDayTrade::runPortalScenario()
{
    QFETCH(int, site);
    QFETCH(QString, portal);
    QFETCH(int, stocks);
    QFETCH(QList<int>, dead);
    QFETCH(QStringList, tries);
    QFETCH(QStringList, stored);
    QFETCH(QList<int>, pauses);
    QFETCH(QStringList, told);
    QFETCH(QList<int>, next);
    // A hanging request ends at the monitor's own time-out, of a second.
    Timeout = 1;
    QStringList batches;
    serveMarket(site, &batches, stocks);
    // The first stock of the second batch is tracked.
    const QString tracked = marketCode(6);
    QVERIFY(Database::exec(KabuDB(), QStringLiteral("UPDATE URL SET CHACE = 1 WHERE SCODE = ?"), {tracked}));
    frmDayTrade2 *m = openMonitor();
    keepTries(m);
    // "…, ｷｬﾝｾﾙ … in run N" or "from run N": the user stops that run, or
    // each run from N on.
    QString how = portal;
    static const QRegularExpression cancelling(
        u(", (?<who>ｷｬﾝｾﾙ|表示→中止|ｷｬﾝｾﾙ and 表示→中止) (?<when>after three time-outs|on the first page|on the last "
          "page|as request (?<request>\\d+) returns) (?<runs>in|from) run (?<run>\\d+)$"));
    const QRegularExpressionMatch cancel = cancelling.match(how);
    const bool frameStop = cancel.hasMatch() && cancel.captured(u"who") != u("ｷｬﾝｾﾙ");
    const bool cancelToo = cancel.hasMatch() && cancel.captured(u"who") != u("表示→中止");
    const bool cancelInPause = cancel.hasMatch() && cancel.captured(u"when") == QLatin1String("after three time-outs");
    // At the pump's first run, or at its first once the list's last page has
    // come: while its stocks are read.
    const bool onLastPage = cancel.hasMatch() && cancel.captured(u"when") == QLatin1String("on the last page");
    // As the run's request of that number returns, before any later pump.
    const int stopAtRequest = cancel.hasMatch() ? cancel.captured(u"request").toInt() : 0;
    const int cancelRun = cancel.hasMatch() ? cancel.captured(u"run").toInt() : 0;
    const bool cancelFrom = cancel.hasMatch() && cancel.captured(u"runs") == QLatin1String("from");
    if (cancel.hasMatch())
        how.chop(cancel.capturedLength());
    // "…, back from run N": the portal answers every batch from run N on.
    static const QRegularExpression backFromRun(QStringLiteral(", back from run (\\d+)$"));
    const QRegularExpressionMatch backFrom = backFromRun.match(how);
    const int backFromRunNumber = backFrom.hasMatch() ? backFrom.captured(1).toInt() : 0;
    if (backFrom.hasMatch())
        how.chop(backFrom.capturedLength());
    // "…, back in the last run": the portal answers every batch in the last run.
    const QLatin1String backInTheLast(", back in the last run");
    const bool backLast = how.endsWith(backInTheLast);
    if (backLast)
        how.chop(backInTheLast.size());
    // "… after the first page": the portal stops once the first page has
    // come, not the third.
    const QLatin1String afterTheFirst(" after the first page");
    const int pagesBefore = how.endsWith(afterTheFirst) ? 1 : 3;
    if (pagesBefore == 1)
        how.chop(afterTheFirst.size());
    // "stops, then three dead": the portal stops after the third page in the
    // first run and is back from the second, without the dead batches.
    const bool backWithoutDead = how == QLatin1String("stops, then three dead");
    const bool stops = how == QLatin1String("stops") || how == QLatin1String("hangs")
                       || how == QLatin1String("goes off line");
    if (stops || backWithoutDead)
        stopPortalAfter(m, pagesBefore, backWithoutDead ? u("stops") : how, batches);
    const auto back = qScopeGuard([this] { qputenv("KABRELO_NET_BASE", m_server->baseUrl().toLatin1()); });
    // The run (from 1) in which each batch's quotes were last stored; 0 for none yet.
    QList<int> storedIn(batches.size(), 0);
    for (int run = 0; run < tries.size(); ++run) {
        const bool portalBack =
            (backLast && run == tries.size() - 1) || (backFromRunNumber > 0 && run + 1 >= backFromRunNumber);
        // Each run's quotes differ from the last run's.
        for (int i = 0; i < m_quotes.size(); ++i)
            m_quotes[i].price = 500 + i + 10 * run;
        m_server->clearRoutes();
        if (site == 1)
            serveInfoseek();
        else
            serveBatches(6);
        for (int b : dead) {
            if (portalBack)
                break;
            if (how == QLatin1String("lets the dead hang")
                || (how == QLatin1String("drops the first dead, lets the next hang") && b != dead.first())
                || (how == QLatin1String("lets the first dead hang, drops the rest") && b == dead.first()))
                m_server->stall(batches.at(b));
            else if (!backWithoutDead || run > 0)
                m_server->drop(batches.at(b));
        }
        const bool offLine = portal == QLatin1String("off line") && run > 0 && run < tries.size() - 1;
        qputenv("KABRELO_NET_BASE", (offLine ? m_server->refusedUrl(QString()) : m_server->baseUrl()).toLatin1());
        if (run > 0 && stops && !portalBack)
            stopPortal(batches, how);
        if ((how == QLatin1String("hangs from the start") && run < tries.size() - 1) || how == QLatin1String("silent"))
            stopPortal(batches, QStringLiteral("hangs"));
        const qint64 before = Database::scalar(KabuDB(), QStringLiteral("SELECT IFNULL(MAX(rowid), 0) FROM ZARABA")).toLongLong();
        m_tried.clear();
        m_pauses.clear();
        // "ｷｬﾝｾﾙ" pressed in this run's third retry pause, or at its first event pump.
        const auto pause = m->Batch.pause;
        const auto pump = m->Batch.pumpEvents;
        const auto fetch = m->Batch.fetchPage;
        bool pressed = false;
        if (run + 1 == cancelRun || (cancelFrom && run + 1 > cancelRun)) {
            if (stopAtRequest > 0) {
                m->Batch.fetchPage = [fetch, stopAtRequest, &pressed, requests = 0](const QString &address) mutable {
                    const DayTradeBatch::Page page = fetch(address);
                    if (++requests == stopAtRequest) {
                        pressed = true;
                        askTheFramesStop();
                    }
                    return page;
                };
            } else if (cancelInPause) {
                m->Batch.pause = [this, m, &pressed](int ms) {
                    m_pauses << ms;
                    if (m_pauses.size() == 3) {
                        pressed = true;
                        button(m, "Cancel")->trigger();
                    }
                };
            } else {
                m->Batch.pumpEvents = [this, m, pump, &pressed, onLastPage, frameStop, cancelToo,
                                       last = batches.last()] {
                    if (!pressed && (!onLastPage || (!m_tried.isEmpty() && m_tried.last() == last))) {
                        pressed = true;
                        if (cancelToo)
                            button(m, "Cancel")->trigger();
                        if (frameStop)
                            askTheFramesStop();
                    }
                    pump();
                };
            }
        } else {
            pressed = true;
        }
        const QStringList boxes = runAnswering(m);
        m->Batch.pause = pause;
        m->Batch.pumpEvents = pump;
        m->Batch.fetchPage = fetch;
        const QString runName = QStringLiteral("run %1").arg(run + 1);
        QVERIFY2(pressed, qPrintable(runName));
        // A stop asked during the run is taken by it, and none is left over.
        QVERIFY2(!mdiKabrelo::existing()->AbortFlag, qPrintable(runName));
        QVERIFY2(!m->Batch.CancelFlag, qPrintable(runName));
        QVERIFY2(boxes.isEmpty(), qPrintable(runName));
        QCOMPARE(triesOf(batches), tries.at(run));
        QCOMPARE(m_pauses.size(), pauses.at(run));
        QCOMPARE(mdiKabrelo::existing()->Status->panelText(3), told.at(run));
        QCOMPARE(m->Batch.NextPos, 6 * next.at(run) + 1);
        // Every quote of the batches whose page came, once, as served; nothing else.
        QStringList expected;
        for (const QChar b : stored.at(run))
            for (const Quote &q : m_quotes.mid(6 * b.digitValue(), 6))
                expected << q.code + QLatin1Char(' ') + QString::number(q.price);
        QSqlQuery q(KabuDB());
        QVERIFY(Database::exec(q, QStringLiteral("SELECT SCODE, E_PRICE FROM ZARABA WHERE rowid > ? ORDER BY SCODE"),
                               {before}));
        QStringList rows;
        while (q.next())
            rows << q.value(0).toString() + QLatin1Char(' ') + QString::number(q.value(1).toInt());
        QCOMPARE(rows, expected);

        // Stock by stock: the latest quote each holds, the tracked one's row,
        // and a status that names every stock without a quote from this run
        // or the one before, no other, and is blank only when there is none.
        for (const QChar b : stored.at(run))
            storedIn[b.digitValue()] = run + 1;
        QStringList latest;
        QStringList stale;
        QStringList fresh;
        for (int i = 0; i < m_quotes.size(); ++i) {
            const int in = storedIn.at(i / 6);
            if (in > 0)
                latest << m_quotes.at(i).code + QLatin1Char(' ') + QString::number(500 + i + 10 * (in - 1));
            (in > 0 && in >= run ? fresh : stale) << m_quotes.at(i).code;
        }
        QVERIFY(Database::exec(q, QStringLiteral("SELECT SCODE, E_PRICE FROM ZARABA_NEW ORDER BY SCODE")));
        rows.clear();
        while (q.next())
            rows << q.value(0).toString() + QLatin1Char(' ') + QString::number(q.value(1).toInt());
        QCOMPARE(rows, latest);
        const int trackedIn = storedIn.at(1);
        QCOMPARE(m->fgrChace->TextMatrix(1, 2), trackedIn > 0 ? QString::number(506 + 10 * (trackedIn - 1)) : u("--"));
        const QString status = mdiKabrelo::existing()->Status->panelText(3);
        const QRegularExpression from(u("銘柄コード(\\d+)以降"));
        const QRegularExpressionMatch fromMatch = from.match(status);
        const int fromCode = fromMatch.hasMatch() ? fromMatch.captured(1).toInt() : INT_MAX;
        const bool cut = status.contains(u(" ほか"));
        for (const QString &code : std::as_const(stale))
            QVERIFY2(status.contains(code) || code.toInt() >= fromCode || cut, qPrintable(runName + ' ' + code));
        for (const QString &code : std::as_const(fresh))
            QVERIFY2(!status.contains(code) && code.toInt() < fromCode, qPrintable(runName + ' ' + code));
        QVERIFY2(!stale.isEmpty() || !status.contains(u("銘柄")), qPrintable(runName));
    }
}

// A run cancelled while the batch it starts with is asked for again leaves
// the next run as the cancelled one would have gone: where the portal has
// stopped, ended as soon at the same batch; where the first two batches
// never come, through the whole list.
void TestDayTrade::runCancelledInItsRetriesLeavesTheNextRunAsItWas_data()
{
    QTest::addColumn<bool>("stops");          // the portal stops after the third page, else the first two batches are dropped
    QTest::addColumn<QString>("before");      // the run before the cancelled one
    QTest::addColumn<QString>("cancelled");   // the cancelled run
    QTest::addColumn<QString>("after");       // the run after it
    QTest::addColumn<QString>("told");
    QTest::newRow("the portal stopped after the third page")
        << true << "112410000" << "000200000" << "001410000"
        << u("株価を取得できませんでした。(通信エラー)銘柄コード1300以降の株価は更新していません。");
    QTest::newRow("the first two batches dropped")
        << false << "441111111" << "200000000" << "441111112"
        << u("次の銘柄の株価を取得できませんでした：1300、1400、1500、1600、1700、1800、1900、2000、2100、2200 ほか2銘柄");
}

void TestDayTrade::runCancelledInItsRetriesLeavesTheNextRunAsItWas()
{
    QFETCH(bool, stops);
    QFETCH(QString, before);
    QFETCH(QString, cancelled);
    QFETCH(QString, after);
    QFETCH(QString, told);
    QStringList batches;
    serveMarket(0, &batches);
    frmDayTrade2 *m = openMonitor();
    keepTries(m);
    if (stops) {
        stopPortalAfter(m, 3, QStringLiteral("stops"), batches);
    } else {
        m_server->drop(batches.at(0));
        m_server->drop(batches.at(1));
    }
    button(m, "Update")->trigger();
    QCOMPARE(triesOf(batches), before);
    // "ｷｬﾝｾﾙ" pressed while the first batch waits to be asked for the third time.
    int pauses = 0;
    m->Batch.pause = [&](int) {
        if (++pauses == 2)
            button(m, "Cancel")->trigger();
    };
    const qint32 at = m->Batch.NextPos;
    m_tried.clear();
    button(m, "Update")->trigger();
    QCOMPARE(triesOf(batches), cancelled);
    QCOMPARE(m->Batch.NextPos, at);
    m_tried.clear();
    button(m, "Update")->trigger();
    QCOMPARE(triesOf(batches), after);
    QCOMPARE(mdiKabrelo::existing()->Status->panelText(3), told);
}

void TestDayTrade::closeDuringRunCancelsAndClosesAfter()
{
    m_server->stall(batchPath({"1001", "1002", "1003"}));
    Timeout = 120;
    frmDayTrade2 *m = openMonitor();
    QPointer<frmDayTrade2> p = m;
    auto *sub = qobject_cast<QMdiSubWindow *>(m->parentWidget());
    QVERIFY(sub);
    int secondRequests = -1;
    // Acts once the stalled page has been asked for, inside the run's wait.
    WaitLimit::when([&] { return !asked().isEmpty(); }, [&] {
        QVERIFY(m->Batch.BusyFlag);
        // "更新  " during the run is ignored.
        button(m, "Update")->trigger();
        secondRequests = int(asked().size());
        sub->close();
        QVERIFY(!p.isNull()); // still there while the run returns
    });
    button(m, "Update")->trigger();
    QCOMPARE(secondRequests, 1);
    QTRY_VERIFY(p.isNull());
    QCOMPARE(asked().size(), 1);
    QVERIFY(m_pauses.isEmpty());
    QVERIFY(mdiKabrelo::existing()->Toolbar1->findChild<QAction *>(QStringLiteral("bdKabuka"))->isEnabled());
}

void TestDayTrade::compactionDuringABatchKeepsTheRunWhole_data()
{
    QTest::addColumn<int>("site");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("compaction") << 0 << QStringLiteral("mnuHmini") << QStringList{u("データベースを最適化しますか？")};
    QTest::newRow("repair") << 0 << QStringLiteral("mnuHrepare")
                            << QStringList{u("データベースを修復しますか？"), u("修復完了しました。")};
    QTest::newRow("compaction, Infoseek") << 1 << QStringLiteral("mnuHmini")
                                          << QStringList{u("データベースを最適化しますか？")};
}

void TestDayTrade::compactionDuringABatchKeepsTheRunWhole()
{
    QFETCH(int, site);
    QFETCH(QString, entry);
    QFETCH(QStringList, boxes);
    DaySite = qint16(site);
    serveSite(site);
    frmDayTrade2 *m = openMonitor();
    // A first run at 10:20; the second, at 10:25 with every price 7 yen
    // higher, is caught by the command in its first batch.
    button(m, "Update")->trigger();
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA")), 7);
    setQuotes(7);
    m_server->clearRoutes();
    const QStringList batches = serveSite(site);
    m_server->clearLog();
    Clock::setFixed(QDateTime(Clock::today(), QTime(10, 25)));
    bool chosen = false;
    const QStringList seen = runAnswering(m, entry, &chosen);
    QVERIFY(chosen);
    QCOMPARE(seen.size(), boxes.size());
    for (qsizetype i = 0; i < boxes.size(); ++i)
        QVERIFY2(seen.at(i).contains(boxes.at(i)), qPrintable(seen.join('\n')));
    QVERIFY(KabuDBIsOpen());
    QVERIFY(!m->Batch.BusyFlag);

    // The batch caught by the command, read but not yet written, went to
    // the database open again: every stock stored once, whole, starting from
    // its price of the first run, the caught batch's stocks too.
    QCOMPARE(asked(), batches);
    QStringList expected;
    for (const Quote &q : m_quotes)
        expected << QStringLiteral("%1 %2 %3").arg(q.code).arg(q.price - 7).arg(q.price);
    QStringList stored;
    QSqlQuery q(KabuDB());
    QVERIFY(Database::exec(q, QStringLiteral("SELECT SCODE, S_PRICE, E_PRICE FROM ZARABA WHERE TIME = '10:25' "
                                             "ORDER BY SCODE")));
    while (q.next())
        stored << QStringLiteral("%1 %2 %3").arg(q.value(0).toString()).arg(q.value(1).toInt()).arg(q.value(2).toInt());
    q = QSqlQuery();
    QCOMPARE(stored, expected);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA_NEW")), 7);

    // Later writes go through: a board's quote, an editor's change, the next run.
    QVERIFY(Save_Zaraba(KabuDB(), QStringLiteral("1001"), QStringLiteral("10:30"), 510, 512, 500, 13000, 501, 520, 495,
                        QStringLiteral("511"), QStringLiteral("513"), 2.4f, std::nullopt, 0));
    QString error;
    QVERIFY2(Database::exec(KabuDB(), QStringLiteral("UPDATE TARGET SET HEIGHT = 600 WHERE SCODE = '1001'"), {}, &error),
             qPrintable(error));
    button(m, "Update")->trigger();
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA")), 22);
}

void TestDayTrade::databaseNotOpenedAgainEndsTheRun_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("failed");
    QTest::newRow("compaction") << QStringLiteral("mnuHmini") << u("データベースを最適化できませんでした。");
    QTest::newRow("repair") << QStringLiteral("mnuHrepare") << u("データベースの修復に失敗しました。");
}

void TestDayTrade::databaseNotOpenedAgainEndsTheRun()
{
    QFETCH(QString, entry);
    QFETCH(QString, failed);
    serveBatches(3);
    frmDayTrade2 *m = openMonitor();
    // Just before the command, the file is replaced by one that is no
    // database: the connection keeps the old one, the reopening finds this.
    const QString file = m_env->programFolder() + QStringLiteral("/kabu.mdb");
    bool chosen = false;
    const QStringList seen = runAnswering(m, entry, &chosen, [file] {
        QFile::remove(file);
        QFile f(file);
        if (f.open(QIODevice::WriteOnly))
            f.write("no database\n");
    });
    QVERIFY(chosen);
    QVERIFY(!KabuDBIsOpen());
    // The question, the command's failure, then the run's own message; the
    // rankings, read from the database, are not rebuilt.
    QCOMPARE(seen.size(), 3);
    QVERIFY2(seen.at(0).contains(u("しますか？")), qPrintable(seen.join('\n')));
    QVERIFY2(seen.at(1).contains(failed), qPrintable(seen.join('\n')));
    // No stock has a quote since the window opened: each is named.
    const QString lost = u("Kabreloデータベースが見つかりません。銘柄コード1001以降の株価は更新していません。");
    QCOMPARE(seen.at(2), lost);
    QCOMPARE(mdiKabrelo::existing()->Status->panelText(3), lost);
    QCOMPARE(m->vewUp->topLevelItemCount(), 0);
    // The run ended there: the caught batch is not asked for again, nor any
    // later one, and is the first asked for once the database is back.
    QCOMPARE(asked(), (QStringList{batchPath({"1001", "1002", "1003"})}));
    QVERIFY(!m->Batch.BusyFlag);
    QCOMPARE(m->Batch.NextPos, 1);

    // A run while the database is still gone asks for nothing and says so.
    m_server->clearLog();
    QCOMPARE(runAnswering(m), (QStringList{lost}));
    QVERIFY(asked().isEmpty());
}

// Vesslor takes the write lock after the first batch and holds it past the
// program's wait: the second batch is not stored, the run ends there with one
// box that names where, and the next run, with the database free, starts at
// that batch and stores the rest.
void TestDayTrade::databaseHeldPastTheWaitEndsTheRunOnce()
{
    serveBatches(3);
    frmDayTrade2 *m = openMonitor();
    bool held = false;
    const QStringList seen =
        runWhileHeld(m, [] { return count(QStringLiteral("SELECT COUNT(*) FROM ZARABA")) == 3; }, &held);
    QVERIFY(held);
    QCOMPARE(seen.size(), 1);
    QVERIFY2(seen.first().contains(u("株価の更新を中止しました。銘柄コード1004以降の株価は保存されていません。")),
             qPrintable(seen.first()));
    QVERIFY2(seen.first().contains(u("データベースが他のプログラムで使用中です。")), qPrintable(seen.first()));
    QVERIFY(mdiKabrelo::existing()->Status->panelText(3).contains(u("株価の更新を中止しました。")));
    QCOMPARE(asked(), (QStringList{batchPath({"1001", "1002", "1003"}), batchPath({"1004", "1005", "1006"})}));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA")), 3);
    QVERIFY(!m->Batch.BusyFlag);
    QCOMPARE(m->Batch.NextPos, 4);

    m_server->clearLog();
    QCOMPARE(runAnswering(m), QStringList());
    QCOMPARE(asked(), (QStringList{batchPath({"1004", "1005", "1006"}), batchPath({"1007"})}));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA")), 7);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA WHERE S_PRICE <> E_PRICE")), 0);
    QCOMPARE(mdiKabrelo::existing()->Status->panelText(3), QString());
}

// Two runs cancelled on their first page leave 1001-1003 two runs old: the
// third run stores 1007, goes round to them, and finds the database held by
// Vesslor. Its status and box name the three it could not store, never 1007,
// which it stored, nor 1004-1006, stored by the run before. Each cancelled
// run names the stocks it leaves without a fresh quote.
void TestDayTrade::databaseHeldInTheGoRoundNamesWhatItDidNotStore()
{
    serveBatches(3);
    frmDayTrade2 *m = openMonitor();
    const auto pump = m->Batch.pumpEvents;
    const auto status = [] { return mdiKabrelo::existing()->Status->panelText(3); };
    for (const char *from : {"1004", "1007"}) {
        m->Batch.pumpEvents = [&, pressed = false]() mutable {
            if (!pressed) {
                pressed = true;
                button(m, "Cancel")->trigger();
            }
            pump();
        };
        QCOMPARE(runAnswering(m), QStringList());
        QCOMPARE(status(), u("更新を中止しました。銘柄コード%1以降の株価は更新していません。").arg(QLatin1String(from)));
    }
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA")), 6);
    QCOMPARE(m->Batch.NextPos, 7);

    bool held = false;
    const QString goneRound = batchPath({"1001", "1002", "1003"});
    m_server->clearLog();
    const QStringList seen =
        runWhileHeld(m, [&] { return asked().size() == 2 && asked().last() == goneRound; }, &held);
    QVERIFY(held);
    QCOMPARE(asked(), (QStringList{batchPath({"1007"}), goneRound}));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA")), 7);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA_NEW WHERE SCODE = '1007'")), 1);
    QCOMPARE(seen.size(), 1);
    const QString told = u("株価の更新を中止しました。データベースが他のプログラムで使用中です。しばらくしてからもう一度実行してください。"
                           " 次の銘柄の株価は保存されていません：1001、1002、1003");
    QCOMPARE(status(), told);
    QVERIFY2(seen.first().contains(told), qPrintable(seen.first()));
    QCOMPARE(m->Batch.NextPos, 1);

    // With the database free, the next run stores them and the status is blank.
    m_server->clearLog();
    QCOMPARE(runAnswering(m), QStringList());
    QCOMPARE(asked().first(), goneRound);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA WHERE SCODE IN ('1001', '1002', '1003')")), 6);
    QCOMPARE(status(), QString());
}

// The tracked rows (1001, 1003, 1005) show what the database holds: a batch
// that Vesslor's hold keeps from being stored leaves their rows as the last
// stored quotes left them, with the stored quote's price; the run after
// stores and shows the new quotes. From the default portal the held batch is
// the second (1004-1006), so 1001 and 1003 show the new quote and 1005 the
// old; from Infoseek it is the first, of all three.
void TestDayTrade::trackedRowsShowWhatIsStored_data()
{
    QTest::addColumn<int>("site");
    QTest::addColumn<QStringList>("held");  // each tracked row's price after the held run
    QTest::newRow("default portal") << 0 << QStringList{"517", "727", "400"};
    QTest::newRow("Infoseek") << 1 << QStringList{"510", "720", "400"};
}

void TestDayTrade::trackedRowsShowWhatIsStored()
{
    QFETCH(int, site);
    QFETCH(QStringList, held);
    DaySite = qint16(site);
    const auto serve = [&] {
        m_server->clearRoutes();
        if (site == 1)
            serveInfoseek();
        else
            serveBatches(3);
    };
    serve();
    frmDayTrade2 *m = openMonitor();
    // Each tracked row's code and price, and the stored price of each.
    const auto rows = [m] {
        QStringList out;
        for (int r = 1; r <= m->fgrChace->rowCount(); ++r)
            out << m->fgrChace->TextMatrix(r, 0) + QLatin1Char(' ') + m->fgrChace->TextMatrix(r, 2);
        return out;
    };
    const auto stored = [] {
        QStringList out;
        for (const char *code : {"1001", "1003", "1005"})
            out << QLatin1String(code) + QLatin1Char(' ')
                       + Database::scalar(KabuDB(), QStringLiteral("SELECT E_PRICE FROM ZARABA_NEW WHERE SCODE = ?"),
                                          {QLatin1String(code)})
                             .toString();
        return out;
    };
    const auto withCodes = [](const QStringList &prices) {
        return QStringList{u("1001 ") + prices.at(0), u("1003 ") + prices.at(1), u("1005 ") + prices.at(2)};
    };
    QCOMPARE(runAnswering(m), QStringList());
    QCOMPARE(rows(), withCodes({"510", "720", "400"}));
    QCOMPARE(stored(), rows());

    // New quotes; Vesslor holds the database while the batch with 1004 is read.
    setQuotes(7);
    serve();
    bool isHeld = false;
    const QStringList seen = runWhileHeld(m, [m] { return m->Batch.NextPos > 4; }, &isHeld);
    QVERIFY(isHeld);
    QCOMPARE(seen.size(), 1);
    QVERIFY2(seen.first().contains(u("株価の更新を中止しました。")), qPrintable(seen.first()));
    QCOMPARE(rows(), withCodes(held));
    QCOMPARE(stored(), rows());

    // With the database free, the next run stores the batch and shows it.
    QCOMPARE(runAnswering(m), QStringList());
    QCOMPARE(rows(), withCodes({"517", "727", "407"}));
    QCOMPARE(stored(), rows());
}

// A quote that the database refuses is not stored; the run stores the others,
// shows no box, and names the stock in the status bar. The refused stock
// 1003 is tracked: its row keeps showing no quote, as the database holds
// none, beside 1001's stored one.
void TestDayTrade::refusedQuoteIsNamedInTheStatusBar()
{
    serveBatches(3);
    QVERIFY(Database::exec(KabuDB(), QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON ZARABA WHEN NEW.SCODE "
                                                    "IN ('1002', '1003') BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    frmDayTrade2 *m = openMonitor();
    QCOMPARE(runAnswering(m), QStringList());
    QCOMPARE(mdiKabrelo::existing()->Status->panelText(3), u("次の銘柄の株価は保存できませんでした：1002、1003"));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA")), 5);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA_NEW WHERE SCODE IN ('1002', '1003')")), 0);
    QCOMPARE(m->Batch.NextPos, 1);
    QCOMPARE(m->fgrChace->TextMatrix(1, 0), QStringLiteral("1001"));
    QCOMPARE(m->fgrChace->TextMatrix(1, 2), QStringLiteral("510"));
    QCOMPARE(m->fgrChace->TextMatrix(2, 0), QStringLiteral("1003"));
    QCOMPARE(gridRow(m->fgrChace, 2).mid(2, 10), QStringList(10, u("--")));
}

// While the second batch's stocks are read, the user saves a stock's new name
// in the registration window, and the disk fills up: the batch cannot be
// stored and the run says so, but the name saved is a unit of its own and
// stays saved.
void TestDayTrade::saveInAnotherWindowStaysWhenTheBatchFails()
{
    serveBatches(3);
    frmDayTrade2 *m = openMonitor();
    StockRecord renamed;
    renamed.code = QStringLiteral("1005");
    renamed.name = u("店頭水産ホールディングス");
    renamed.url = QStringLiteral("http://127.0.0.1:9/1005");
    renamed.chace = true;
    renamed.gyouIndex = 0;
    renamed.exchanges[0] = true;
    renamed.market = 3;
    renamed.targetLow = 300;
    StockMaster::SaveResult saved = StockMaster::SaveResult::Failed;
    bool filled = false;
    const auto pump = m->Batch.pumpEvents;
    m->Batch.pumpEvents = [&] {
        if (!filled && m->Batch.NextPos > 4) {
            filled = true;
            QString error;
            saved = StockMaster::save(KabuDB(), renamed, true, &error);
            QVERIFY2(saved == StockMaster::SaveResult::Saved, qPrintable(error));
            fillTheDisk();
        }
        pump();
    };
    const QStringList seen = runAnswering(m);
    m->Batch.pumpEvents = pump;
    QVERIFY(filled);
    QCOMPARE(saved, StockMaster::SaveResult::Saved);
    QCOMPARE(seen.size(), 1);
    QVERIFY2(seen.first().contains(u("株価の更新を中止しました。銘柄コード1004以降の株価は保存されていません。")),
             qPrintable(seen.first()));
    QVERIFY2(seen.first().contains(u("ディスクの空き容量が足りない")), qPrintable(seen.first()));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA WHERE SCODE <> '9'")), 3);
    QCOMPARE(m->Batch.NextPos, 4);
    QCOMPARE(Database::scalar(KabuDB(), QStringLiteral("SELECT NAME FROM COMPANY WHERE SCODE = '1005'")).toString(),
             renamed.name);
    QCOMPARE(Database::scalar(KabuDB(), QStringLiteral("SELECT NAME FROM URL WHERE SCODE = '1005'")).toString(),
             renamed.name);

    // With room again, the next run stores the rest.
    QVERIFY(Database::exec(KabuDB(), QStringLiteral("PRAGMA max_page_count = 1073741823")));
    QCOMPARE(runAnswering(m), QStringList());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA WHERE SCODE <> '9'")), 7);
}

// A box opened during a run (here from a timer the run's pump takes, as
// another window would open one) holds no lock of the database: Vesslor's
// edit, which never waits, goes through while it is up, and the run then
// stores every stock.
void TestDayTrade::otherProgramsEditGoesThroughWhileABoxIsOpen()
{
    serveBatches(3);
    frmDayTrade2 *m = openMonitor();
    OtherProgram vesslor(KabuDatabase::path());
    QVERIFY(vesslor.isOpen());
    bool opened = false;
    bool edited = false;
    bool tried = false;
    const auto pump = m->Batch.pumpEvents;
    m->Batch.pumpEvents = [&] {
        if (!opened) {
            opened = true;
            QTimer::singleShot(0, m, [m] { Vb::MsgBox(u("別のウィンドウの確認"), 64, QString(), m); });
        }
        pump();
    };
    // The user reads the box for a while: Vesslor edits meanwhile, then the box is answered.
    QStringList seen;
    QTimer user;
    user.setInterval(20);
    connect(&user, &QTimer::timeout, [&] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        const QString text = ModalAnswer::textOf(w);
        if (!tried && text.contains(u("別のウィンドウの確認"))) {
            tried = true;
            edited = vesslor.commitEdit(QStringLiteral("UPDATE TARGET SET HEIGHT = 600 WHERE SCODE = '1001'"));
        }
        seen << text;
        ModalAnswer::click(w, QStringLiteral("OK"));
    });
    user.start();
    button(m, "Update")->trigger();
    user.stop();
    m->Batch.pumpEvents = pump;
    QVERIFY(tried);
    QVERIFY(edited);
    QCOMPARE(seen.size(), 1);
    QVERIFY2(seen.first().contains(u("別のウィンドウの確認")), qPrintable(seen.join('\n')));
    QCOMPARE(count(QStringLiteral("SELECT HEIGHT FROM TARGET WHERE SCODE = '1001'")), 600);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA")), 7);
    QCOMPARE(mdiKabrelo::existing()->Status->panelText(3), QString());
}

// The frame's Nikkei page waits on a portal that never answers when the user
// presses "更新  ": the monitor's pages come all the same, and the run
// stores every stock instead of failing on a working network.
void TestDayTrade::runGoesThroughWhileAnotherWindowsPageIsAwaited()
{
    serveBatches(3);
    m_server->stall(QStringLiteral("/q?s=^N225&d=1d"));
    m_server->stall(QStringLiteral("/q?s=%5EN225&d=1d"));
    frmDayTrade2 *m = openMonitor();
    QString failure = QStringLiteral("not run");
    QTimer::singleShot(100, m, [&] {
        QVERIFY(NetFetch::busy());
        button(m, "Update")->trigger();
        failure = mdiKabrelo::existing()->Status->panelText(3);
        NetFetch::cancelWaiting(); // the Nikkei page given up
    });
    QCOMPARE(Get_Dow225(), QString());
    QCOMPARE(failure, QString());
    QCOMPARE(asked().filter(QStringLiteral("N225")).size(), 1);
    QCOMPARE(asked().filter(QStringLiteral("&d=3m")),
             (QStringList{batchPath({"1001", "1002", "1003"}), batchPath({"1004", "1005", "1006"}),
                          batchPath({"1007"})}));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA")), 7);
    QVERIFY(m_pauses.isEmpty());
}

// The monitor's minute comes in automatic mode while the frame's Nikkei page
// waits on a portal that never answers: the run does not start inside that
// wait, which could not return before it; it starts, whole, as soon as the
// page has been given up.
void TestDayTrade::timerRunWaitsForAnotherWindowsPage()
{
    serveBatches(3);
    m_server->stall(QStringLiteral("/q?s=^N225&d=1d"));
    m_server->stall(QStringLiteral("/q?s=%5EN225&d=1d"));
    PriceTime = 1;
    frmDayTrade2 *m = openMonitor();
    button(m, "Auto")->trigger();
    QStringList askedDuringTheWait{QStringLiteral("no tick")};
    bool nikkeiAnswered = false;
    QTimer::singleShot(0, m, [&] {
        QVERIFY(NetFetch::busy());
        m->Timer1_Timer();
        askedDuringTheWait = asked().filter(QStringLiteral("&d=3m"));
        // Ticks meanwhile fold into the one held back.
        m->Timer1_Timer();
        nikkeiAnswered = true;
        NetFetch::cancelWaiting(); // the Nikkei page given up
    });
    QCOMPARE(Get_Dow225(), QString());
    QVERIFY(nikkeiAnswered);
    QCOMPARE(askedDuringTheWait, QStringList());
    QTRY_COMPARE(asked().filter(QStringLiteral("&d=3m")),
                 (QStringList{batchPath({"1001", "1002", "1003"}), batchPath({"1004", "1005", "1006"}),
                              batchPath({"1007"})}));
    QTRY_VERIFY(!m->Batch.BusyFlag);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA")), 7);
    // One run for the ticks held back.
    QCoreApplication::processEvents();
    QCOMPARE(asked().filter(QStringLiteral("&d=3m")).size(), 3);
}

// The monitor's run waits on a batch page that never comes (no time-out).
// The holdings window and the home page's browser, closed meanwhile, go at
// once: the run uses neither. The run goes on, whole, once the page comes.
void TestDayTrade::otherWindowsCloseWhileTheRunsPageHangs()
{
    serveBatches(3);
    const QString hanging = batchPath({"1004", "1005", "1006"});
    m_server->stall(hanging);
    Timeout = 0;
    frmDayTrade2 *m = openMonitor();
    QPointer<QWidget> holdings = frmMyStock::showWindow();
    QPointer<QWidget> browser;
    for (QWidget *w : Forms::all())
        if (Forms::name(w) == QLatin1String("frmKabrelo"))
            browser = w;
    QVERIFY(m && holdings && browser);
    int released = 0;
    CloseWhileWaiting user(
        {holdings, browser}, [&] { return m->IntStock->stillExecuting() && asked().contains(hanging); },
        [&] { released = m_server->release(hanging, yahooPage(m_quotes.mid(3, 3))); });
    button(m, "Update")->trigger();
    QVERIFY(user.closedAtOnce);
    QVERIFY(user.goneWhileWaiting);
    QCOMPARE(released, 1);
    QCOMPARE(asked(), (QStringList{batchPath({"1001", "1002", "1003"}), hanging, batchPath({"1007"})}));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA")), 7);
    QCOMPARE(mdiKabrelo::existing()->Status->panelText(3), QString());
    QVERIFY(m_pauses.isEmpty());
}

void TestDayTrade::automaticModeOnlyInsideHours()
{
    serveBatches(3);
    PriceTime = 1;
    frmDayTrade2 *m = openMonitor();
    const auto tickAt = [&](int h, int min) {
        Clock::setFixed(QDateTime(Clock::today(), QTime(h, min)));
        m_server->clearLog();
        m->Timer1_Timer();
        return asked().size();
    };
    QCOMPARE(tickAt(10, 0), 0); // manual mode
    button(m, "Auto")->trigger();
    QCOMPARE(tickAt(8, 59), 0);
    QCOMPARE(tickAt(9, 0), 3);
    QCOMPARE(tickAt(15, 40), 3);
    QCOMPARE(tickAt(15, 41), 0);
    PriceUpdate = 1;
    QCOMPARE(tickAt(10, 0), 0);
    PriceUpdate = 0;
    // Every PriceTime minutes: with 2, every second tick.
    PriceTime = 2;
    m->MinuteCount = 0;
    QCOMPARE(tickAt(10, 1), 0);
    QCOMPARE(tickAt(10, 2), 3);
    QCOMPARE(tickAt(10, 3), 0);
    // The frame's timer runs it too: the window's timer ticks every minute.
    QCOMPARE(m->Timer1->interval(), 60000);
    QVERIFY(m->Timer1->isActive());
}

void TestDayTrade::rankingsFollowTheChoosers()
{
    serveBatches(3);
    frmDayTrade2 *m = openMonitor();
    button(m, "Update")->trigger();
    m->cmbMarket->setCurrentIndex(1); // 1部
    // A chooser alone refreshes nothing.
    QCOMPARE(m->vewUp->topLevelItemCount(), 7);
    button(m, "Up")->trigger();
    QCOMPARE(column(m->vewUp, 1), (QStringList{"1001", "1002", "1007"}));
    m->cmbGyou->setCurrentIndex(2); // 建設業 (industry 3)
    button(m, "Stock")->trigger();
    QCOMPARE(column(m->vewStock, 1), (QStringList{"1002"}));
    DDown = 2;
    m->cmbGyou->setCurrentIndex(m->cmbGyou->count() - 1);
    button(m, "Down")->trigger();
    QCOMPARE(column(m->vewDown, 1), (QStringList{"1007", "1002"}));
    QCOMPARE(column(m->vewDown, 0), (QStringList{"001", "002"}));
    DStock = 0;
    button(m, "Stock")->trigger();
    QCOMPARE(m->vewStock->topLevelItemCount(), 0);
}

void TestDayTrade::treeListsMarketAndIndustry()
{
    serveBatches(3);
    frmDayTrade2 *m = openMonitor();
    button(m, "Update")->trigger();
    // "1部": every first-section stock listed somewhere, in code order.
    QTreeWidgetItem *first = m->treeMarket->topLevelItem(0);
    m->treeMarket_NodeClick(first);
    QCOMPARE(m->fgrPrice->rowCount(), 3);
    QCOMPARE(gridRow(m->fgrPrice, 1), (QStringList{"1001", u("東一水産"), "510", "+10", "+2", u("509ｶｲ"), u("511ﾔﾘ"),
                                                   "501", "520", "495", "12000", "10:15"}));
    QCOMPARE(fore(m->fgrPrice, 1, 0), vb(MonitorRows::kPurple)); // tracked
    QCOMPARE(fore(m->fgrPrice, 2, 0), vb(MonitorRows::kWindowText));
    QCOMPARE(back(m->fgrPrice, 2, 4), vb(0xC0E0FF));
    QCOMPARE(gridRow(m->fgrPrice, 3).at(0), QStringLiteral("1007"));
    // An industry under "店頭" (industry 3, the third child).
    QTreeWidgetItem *otc = m->treeMarket->topLevelItem(3);
    QTest::mouseClick(m->treeMarket->viewport(), Qt::LeftButton, {}, m->treeMarket->visualItemRect(otc).center());
    QCOMPARE(m->fgrPrice->rowCount(), 2);
    otc->setExpanded(true);
    m->treeMarket_NodeClick(otc->child(2));
    QCOMPARE(m->fgrPrice->rowCount(), 1);
    QCOMPARE(m->fgrPrice->TextMatrix(1, 0), QStringLiteral("1006"));
    // An industry without stocks in the market: the header only.
    m->treeMarket_NodeClick(otc->child(20));
    QCOMPARE(m->fgrPrice->rowCount(), 0);
}

void TestDayTrade::infoseekBatchesOfSix()
{
    DaySite = 1;
    serveInfoseek();
    frmDayTrade2 *m = openMonitor();
    button(m, "Update")->trigger();
    QCOMPARE(asked().size(), 2);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA")), 7);
    QCOMPARE(count(QStringLiteral("SELECT E_PRICE FROM ZARABA_NEW WHERE SCODE='1004'")), 2030);
    QCOMPARE(count(QStringLiteral("SELECT STOCK FROM ZARABA_NEW WHERE SCODE='1004'")), 150000);
    QCOMPARE(m->Batch.PrevPrices.at(4), 2030);
    QCOMPARE(m->fgrChace->TextMatrix(1, 5), QStringLiteral("--")); // no bid on these pages
    QCOMPARE(Database::scalar(KabuDB(), QStringLiteral("SELECT RITU FROM ZARABA_NEW WHERE SCODE='1004'")).toDouble(), 0.0);
    QCOMPARE(Database::scalar(KabuDB(), QStringLiteral("SELECT RITU FROM ZARABA_NEW WHERE SCODE='1001'")).toDouble(), 1.0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA WHERE RITU IN (9e999, -9e999)")), 0);
}

void TestDayTrade::infoseekStockReadOnlyFromItsOwnRow()
{
    // Without their separators, 1001's price, volume and high and 1002's
    // price read as the codes of later rows of the same page.
    m_quotes[0] = {"1001", 1004, 1000, 1005, 1006, 990};
    m_quotes[1] = {"1002", 1003, 1000, 2000, 1010, 995};
    DaySite = 1;
    serveInfoseek();
    frmDayTrade2 *m = openMonitor();
    button(m, "Update")->trigger();
    QCOMPARE(asked().size(), 2);
    for (const Quote &q : std::as_const(m_quotes)) {
        const QString where = QStringLiteral(" FROM ZARABA_NEW WHERE SCODE='%1'").arg(q.code);
        QVERIFY2(count(QStringLiteral("SELECT E_PRICE") + where) == q.price, qPrintable(q.code));
        QCOMPARE(count(QStringLiteral("SELECT STOCK") + where), int(q.volume));
        QCOMPARE(count(QStringLiteral("SELECT HI") + where), q.high);
    }
}

void TestDayTrade::infoseekRowsWithoutCodeOrQuoteCells()
{
    // The first page mixes good rows with rows that have no code after their
    // check box (whose prices read as 1003 and 1005) and rows of 1002 and
    // 1004 without their quote cells; 1007 comes alone on the second page.
    DaySite = 1;
    serveInfoseek();
    m_server->serveFile(infoseekPath({"1001", "1002", "1003", "1004", "1005", "1006"}),
                        TestEnv::fixture(QStringLiteral("quotes/infoseek_rows.html")));
    frmDayTrade2 *m = openMonitor();
    button(m, "Update")->trigger();
    QCOMPARE(asked().size(), 2);

    const QList<QVariantList> stored = {
        // SCODE, WEB_TIME, E_PRICE, YES (previous close), STOCK, STT, HI, LOW
        {"1001", "10:15", 512, 500, 12000, 505, 515, 501},
        {"1003", "10:14", 705, 720, 8000, 720, 722, 700},
        {"1005", "10:12", 401, 400, 900, 400, 402, 399},
        {"1006", "10:11", 1050, 1000, 31000, 1000, 1060, 998},
        {"1007", "10:15", 300, 310, 40000, 311, 311, 299},
    };
    QSqlQuery q(KabuDB());
    QVERIFY(Database::exec(q, QStringLiteral("SELECT SCODE, WEB_TIME, E_PRICE, YES, STOCK, STT, HI, LOW FROM ZARABA_NEW "
                                             "ORDER BY SCODE")));
    QList<QVariantList> got;
    while (q.next()) {
        QVariantList r{q.value(0).toString(), q.value(1).toString()};
        for (int c = 2; c < 8; ++c)
            r << q.value(c).toInt();
        got << r;
    }
    QCOMPARE(got, stored); // 1002 and 1004: nothing
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA WHERE SCODE IN ('1002', '1004')")), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA")), 5);
}

void TestDayTrade::zarabaChartOfAKnownDay()
{
    PriceTime = 5;
    const QList<QVariantList> rows = {
        // TIME, WEB_TIME, S_PRICE, E_PRICE
        {"10:00", "09:58", 500, 510},
        {"10:30", "10:29", 510, 505},
        {"11:00", "10:59", 505, 505},
        {"10:01", "10:00", 505, 508}, // same slot as 10:00: the later one wins
    };
    for (const QVariantList &r : rows)
        QVERIFY(Database::exec(KabuDB(),
                               QStringLiteral("INSERT INTO ZARABA (SCODE, TIME, WEB_TIME, S_PRICE, E_PRICE, MAKE_STOCK, "
                                              "DATE, YES, STOCK, STT, HI, LOW, KAI, YARI, RITU) VALUES "
                                              "('1001', ?, ?, ?, ?, 0, '2026-12-09', 500, 1000, 500, 510, 500, '0', '0', 1)"),
                               r));
    // Opened through the frame's opener, as every command opens it.
    mdiKabrelo *frame = mdiKabrelo::instance();
    Show_Zaraba(QStringLiteral("1001"), u("東一水産"));
    auto *chart = qobject_cast<frmZaraba *>(frame->activeChild());
    QVERIFY(chart);
    auto *sub = qobject_cast<QMdiSubWindow *>(chart->parentWidget());
    QVERIFY(sub && QTest::qWaitForWindowExposed(sub));
    QCOMPARE(chart->windowTitle(), u("1001東一水産（ｻﾞﾗﾊﾞﾁｬｰﾄ）"));
    // The whole drawing is in view, down to the second note.
    QCOMPARE(chart->size(), TwipsRect::toPixels(QSize(5535, 3615)));
    QVERIFY(sub->rect().contains(QRect(chart->mapTo(sub, QPoint(0, 0)), chart->size())));
    QVERIFY(!(sub->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(Forms::isLoaded(chart));
    QCOMPARE(chart->lblMax->text(), QStringLiteral("510"));
    QCOMPARE(chart->lblMin->text(), QStringLiteral("500"));
    QCOMPARE(chart->lblInfo->text(), QString());

    // Boxes: red for a rise at 10:00 (x 1000 to 1005), blue for the fall at
    // 10:30, a black line at 11:00; the background elsewhere.
    const QImage img = chart->picChart->picture();
    const auto pixelX = [&](double x) { return int((x - 900) * img.width() / 700.0); };
    // L = 500 at the top of the scale, H = 510: a price p stands at L + H - p.
    const auto pixelY = [&](double price) { return int((510.0 - price) * img.height() / 11.0); };
    QCOMPARE(QColor(img.pixel(pixelX(1002), pixelY(505))), QColor(255, 0, 0));
    QCOMPARE(QColor(img.pixel(pixelX(1052), pixelY(507))), QColor(0, 0, 255));
    QCOMPARE(QColor(img.pixel(pixelX(1102), pixelY(505))), QColor(0, 0, 0));
    QCOMPARE(QColor(img.pixel(pixelX(1300), pixelY(505))), vb(0xC0FFFF));
    QCOMPARE(QColor(img.pixel(pixelX(1002), pixelY(509.5))), QColor(255, 0, 0)); // the 10:00 box reaches the top

    // The read-out: the slot under the mouse, the later snapshot of the slot.
    QTest::mouseMove(chart->picChart, QPoint(pixelX(1002) + 1, 10));
    QTRY_COMPARE(chart->lblHi->text(), QStringLiteral("505"));
    QCOMPARE(chart->lblLow->text(), QStringLiteral("508"));
    QCOMPARE(chart->lblTime->text(), QStringLiteral("10:01"));
    QCOMPARE(chart->lblWtime->text(), QStringLiteral("10:00"));
    chart->readOut(1052);
    QCOMPARE(chart->lblHi->text(), QStringLiteral("510"));
    QCOMPARE(chart->lblTime->text(), QStringLiteral("10:30"));
    // An empty slot clears the labels; beyond the table nothing changes.
    chart->readOut(1080);
    QCOMPARE(chart->lblHi->text(), QString());
    QCOMPARE(chart->lblTime->text(), QString());
    chart->readOut(1002);
    chart->readOut(1599);
    QCOMPARE(chart->lblHi->text(), QStringLiteral("505"));
    QVERIFY(!chart->lblWtime->isVisible());
    chart->grab().save(QDir::temp().filePath(QStringLiteral("frmZaraba.png")));
    sub->close();
}

void TestDayTrade::zarabaChartWithoutSnapshots()
{
    mdiKabrelo *frame = mdiKabrelo::instance();
    auto *chart = qobject_cast<frmZaraba *>(New_Zaraba(QStringLiteral("1002"), u("東一建設")));
    QMdiSubWindow *sub = frame->showChild(chart);
    QVERIFY(QTest::qWaitForWindowExposed(sub));
    QCOMPARE(chart->lblMax->text(), QStringLiteral("0"));
    QCOMPARE(chart->lblMin->text(), QStringLiteral("0"));
    QCOMPARE(chart->lblInfo->text(), u("ザラバチャートは取得できませんでした｡"));
    const QImage img = chart->picChart->picture();
    QCOMPARE(QColor(img.pixel(img.width() / 2, 5)), vb(0xC0FFFF));
    chart->readOut(1000);
    QCOMPARE(chart->lblHi->text(), QString());
    sub->close();
}

void TestDayTrade::zarabaChartOfADayAfterMidnight()
{
    frmDayTrade2 *m = openMonitor();
    const auto updateAt = [&](const QDateTime &at, int shift) {
        Clock::setFixed(at);
        setQuotes(shift);
        m_server->clearRoutes();
        serveBatches(3);
        button(m, "Update")->trigger();
    };
    // 1001 at 490, then 510 on the 9th; left running, 540 on the 10th.
    updateAt(QDateTime(QDate(2026, 12, 9), QTime(10, 20)), -20);
    updateAt(QDateTime(QDate(2026, 12, 9), QTime(10, 25)), 0);
    updateAt(QDateTime(QDate(2026, 12, 10), QTime(11, 0)), 30);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA WHERE SCODE='1001'")), 3);

    Show_Zaraba(QStringLiteral("1001"), u("東一水産"));
    auto *chart = qobject_cast<frmZaraba *>(mdiKabrelo::instance()->activeChild());
    QVERIFY(chart);
    // The 10th's one snapshot, from the price fetched the day before.
    QCOMPARE(chart->lblMax->text(), QStringLiteral("540"));
    QCOMPARE(chart->lblMin->text(), QStringLiteral("510"));
    chart->readOut(1100);
    QCOMPARE(chart->lblTime->text(), QStringLiteral("11:00"));
    QCOMPARE(chart->lblLow->text(), QStringLiteral("540"));
    // The 9th's slots hold nothing.
    for (double x : {1033.0, 1041.0}) {
        chart->readOut(x);
        QCOMPARE(chart->lblTime->text(), QString());
    }
}

void TestDayTrade::frameClosedDuringARun_data()
{
    QTest::addColumn<int>("site");
    QTest::addColumn<bool>("lastPage");
    // The frame is closed while the stalled second page is awaited.
    QTest::newRow("while a page hangs") << 0 << false;
    // The frame is closed while the list's last page is read, in a run that
    // started past the two first batches, which hang: the run ends with
    // that page, owing them, and asks for none of them.
    QTest::newRow("default portal, on the last page, owing batches that hang") << 0 << true;
    QTest::newRow("Infoseek, on the last page, owing batches that hang") << 1 << true;
}

void TestDayTrade::frameClosedDuringARun()
{
    QFETCH(int, site);
    QFETCH(bool, lastPage);
    QStringList batches;
    if (lastPage) {
        serveMarket(site, &batches);
        m_server->stall(batches.at(0));
        m_server->stall(batches.at(1));
        Timeout = 1;
    } else {
        serveBatches(3);
        m_server->stall(batchPath({"1004", "1005", "1006"}));
        Timeout = 120;
    }
    frmDayTrade2 *m = openMonitor();
    QPointer<frmDayTrade2> monitor = m;
    QPointer<mdiKabrelo> frame = mdiKabrelo::existing();
    const auto closeFrame = [&] {
        ModalAnswer::clickButton(u("はい"));
        frame->close();
    };
    if (!lastPage) {
        WaitLimit::when([&] { return asked().size() == 2; }, closeFrame);
        button(m, "Update")->trigger();
        // The page on the way is given up and the run ends without retrying (a
        // time-out would have been retried after a pause).
        QVERIFY(m_pauses.isEmpty());
        QTRY_VERIFY(frame.isNull());
        QVERIFY(monitor.isNull());
        QCOMPARE(asked().size(), 2);
        return;
    }
    keepTries(m);
    // The first run waits in vain on the first two batches and ends there;
    // the next starts with the third.
    button(m, "Update")->trigger();
    QCOMPARE(triesOf(batches), QStringLiteral("410000000"));
    QCOMPARE(m->Batch.NextPos, 13);
    m_tried.clear();
    QString told;
    const auto status = m->Batch.status;
    m->Batch.status = [&told, status](const QString &text) {
        told = text;
        status(text);
    };
    bool closed = false;
    const auto pump = m->Batch.pumpEvents;
    m->Batch.pumpEvents = [&] {
        if (!closed && !m_tried.isEmpty() && m_tried.last() == batches.last()) {
            closed = true;
            closeFrame();
        }
        pump();
    };
    button(m, "Update")->trigger();
    QVERIFY(closed);
    QTRY_VERIFY(frame.isNull());
    QVERIFY(monitor.isNull());
    QCOMPARE(triesOf(batches), QStringLiteral("001111111"));
    QStringList owed;
    for (int i = 0; i < 12; ++i)
        owed << marketCode(i);
    QCOMPARE(told, u("更新を中止しました。 次の銘柄の株価を取得できませんでした：") + unsavedCodesText(owed));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kabrelo"));
    TestDayTrade t;
    return QTest::qExec(&t, argc, argv);
}
#include "test_daytrade.moc"
