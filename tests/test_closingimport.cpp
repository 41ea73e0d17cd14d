// The closing-price import dialog: both routes against a local portal and
// publisher, into a real database file, reached from the frame's chart menu;
// quotes that the database would not take.
#include "clock.h"
#include "clslist.h"
#include "codepage932.h"
#include "database.h"
#include "forms.h"
#include "fulldisk.h"
#include "frmdaytrade2.h"
#include "framehooks.h"
#include "frmprice.h"
#include "frmimportselect.h"
#include "frmmystock.h"
#include "frmpricelist.h"
#include "chartmodel.h"
#include "pricegrid.h"
#include "importpage.h"
#include "kabudb.h"
#include "mdikabrelo.h"
#include "modalanswer.h"
#include "netfetch.h"
#include "otherprogram.h"
#include "pagetext.h"
#include "portalserver.h"
#include "pricelistupdate.h"
#include "savezaraba.h"
#include "settingsstore.h"
#include "settingsvalues.h"
#include "statuspanels.h"
#include "testenv.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

using namespace PriceListUpdate;

namespace {

QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// One stock's block of the default portal's batch page. A block cut short
// ends before the dividend yield, so its later fundamentals are missing.
QString yahooBlock(const QString &code, const QString &time, int price, int previous, bool complete = true)
{
    QList<QPair<QString, QString>> cells = {
        {u("取引値"), time + QStringLiteral("<b>%1</b>").arg(withSeparators(price))},
        {u("前日終値"), withSeparators(previous)},
        {u("出来高"), withSeparators(qint64(price) * 37)},
        {u("始値"), withSeparators(previous + 2)},
        {u("高値"), withSeparators(qMax(price, previous) + 5)},
        {u("安値"), withSeparators(qMin(price, previous) - 5)},
        {u("買い気配"), withSeparators(price - 1)},
        {u("売り気配"), withSeparators(price + 1)},
        {u("発行済株式数"), u("123,456,789株")},
    };
    if (complete)
        cells += QList<QPair<QString, QString>>{
            {u("配当利回り"), u("1.25%")},      {u("1株配当"), u("12.50円")},     {u("株価収益率"), u("18.40倍")},
            {u("1株利益"), u("54.30円")},       {u("純資産倍率"), u("1.20倍")},   {u("1株株主資本"), u("830.10円")},
            {u("株主資本比率"), u("42.0%")},    {u("株主資本利益率"), u("6.5%")}, {u("総資産利益率"), u("2.7%")},
            {u("調整1株益"), u("54.3円")},      {u("分割原資"), u("2,345百万円")}, {u("株式額面"), u("50円")},
        };
    QString b = QStringLiteral("<tr><td nowrap colspan=6><b>%2</b> (%3: %1) <small><a href=\"/q?s=%1&amp;d=c\">")
                    .arg(code, u("銘柄") + code, u("東証"))
                + u("チャート</a></small></td></tr>\n<tr>\n");
    for (const auto &cell : cells)
        b += QStringLiteral("<td nowrap><small>%1</small><br>\n%2</td>\n").arg(cell.first, cell.second);
    return b + QStringLiteral("</tr>\n");
}

QByteArray yahooPage(const QStringList &blocks)
{
    return eucJp(QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=EUC-JP\">"
                                "</head><body><table>\n")
                 + blocks.join(QString()) + QStringLiteral("</table></body></html>\n"));
}

// One stock's whole Infoseek row at `price`, unchanged from the day before.
QStringList infoseekRow(const char *code, int price, const char *time)
{
    const QString p = withSeparators(price);
    return {QString::fromLatin1(code), p, QString::fromLatin1(time), QStringLiteral("0"), QStringLiteral("0.00%"),
            QStringLiteral("1,000"), p, p, p};
}

QByteArray infoseekPage(const QList<QStringList> &rows)
{
    QString page = QStringLiteral("<html><body><form action=\"/View\"><table>\n<tr><th>x</th></tr>\n");
    for (const QStringList &r : rows) // code, price, time, change, rate, volume, open, high, low
        page += QStringLiteral("<tr>\n<td><input type=\"checkbox\" name=\"qt\" value=\"%1\"></td>\n"
                               "<td><a href=\"/View?qt=%1\">%1</a></td>\n<td>Name</td>\n"
                               "<td nowrap><b>%2</b> <small>(%3)</small></td>\n<td nowrap>%4</td>\n"
                               "<td nowrap>%5</td>\n<td nowrap>%6</td>\n<td nowrap>%7</td>\n<td nowrap>%8</td>\n"
                               "<td nowrap>%9</td>\n</tr>\n")
                    .arg(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]);
    return CodePage932::encode(page + QStringLiteral("</table></form></body></html>\n"));
}

// The monitor's two Infoseek pages for the registered stocks, each stock
// whole at `time` (1001 and 1002 at the closes the Yahoo fixtures give).
QByteArray monitorsFirstPage(const char *time)
{
    return infoseekPage({infoseekRow("1001", 1512, time), infoseekRow("1002", 820, time),
                         infoseekRow("1003", 519, time), infoseekRow("1004", 310, time),
                         infoseekRow("1005", 2010, time), infoseekRow("1006", 488, time)});
}

QByteArray monitorsSecondPage(const char *time)
{
    return infoseekPage({infoseekRow("1007", 100, time)});
}

// The portal's answer when it is too busy: status 200, no quote at all.
QString busyHtml()
{
    return u("<html><body><p>ただいまアクセスが集中しております。しばらくしてから再度アクセスしてください。</p></body></html>\n");
}

// A publisher list page with one row per code.
QByteArray listPage(const QList<int> &codes)
{
    QString page = u("<HTML><BODY><TABLE border=\"1\">\r\n<TR><TH>コード</TH><TH>銘柄名</TH></TR>\r\n");
    for (int code : codes)
        page += u("<TR><TD>%1</TD><TD>銘柄 %1</TD><TD>50</TD><TD>100</TD><TD>110</TD><TD>90</TD><TD>105</TD>"
                  "<TD></TD><TD>+5</TD><TD>1,000</TD><TD></TD><TD>200</TD><TD>01/05</TD><TD>80</TD><TD>03/03</TD>"
                  "</TR>\r\n")
                    .arg(code);
    return CodePage932::encode(page + QStringLiteral("</TABLE></BODY></HTML>\r\n"));
}

QString listPath(const QString &pageCode)
{
    return QStringLiteral("/cgi-bin/stock/board.cgi?sj_code=%1&type=%2&page=").arg(pageCode.left(2), pageCode);
}

using TableRoutine = void (clsList::*)();
const TableRoutine kRoutines[] = {&clsList::subSetDefault, &clsList::SetDefault2,  &clsList::SetDefaultO1,
                                  &clsList::SetDefaultO2,  &clsList::SetDefaultT,  &clsList::SetDefaultTM,
                                  &clsList::SetDefaultNas};

QStringList pagesOf(int market)
{
    clsList list;
    (list.*kRoutines[market])();
    list.Init_URL();
    return list.pageList();
}

// A test's poll looks for the moment to cancel the import and says when it
// did. Should a cancel leave the download waiting, the guard's timer (once
// started) ends the wait itself, long after, and notes that it had to.
struct CancelGuard
{
    QTimer poll;
    bool cancelled = false;
    QTimer timer;
    bool outwaited = false;
    CancelGuard()
    {
        poll.setInterval(20);
        timer.setSingleShot(true);
        timer.setInterval(60 * 1000);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            outwaited = NetFetch::busy();
            NetFetch::cancelWaiting();
        });
    }
};

int count(const QString &sql)
{
    return Database::scalar(KabuDB(), sql).toInt();
}

QVariantMap row(const QString &sql)
{
    QSqlQuery q(KabuDB());
    QVariantMap m;
    if (Database::exec(q, sql) && q.next()) {
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i)
            m.insert(r.fieldName(i), r.value(i));
    }
    return m;
}

// Answers the boxes that a run shows, one after another, with the given
// buttons; the texts of the boxes are kept. The import dialog itself is passed over.
class Answers
{
public:
    explicit Answers(const QStringList &buttons) : m_buttons(buttons)
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }
    QStringList seen;
    // Status panel 3 of the frame while each box was up (none for a box
    // that asks for input: it shows no outcome).
    QStringList panels;
    // Asked before a box is answered, on every look while it is up: the box
    // is answered once it says yes, or once the wait limit has passed (what
    // it waited for never came: the test's checks then fail).
    std::function<bool(QWidget *)> ready;
    bool done() const { return m_buttons.isEmpty(); }
    // Texts with the line breaks as the box shows them.
    QString text(int i) const { return seen.value(i); }

private:
    void poll()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || w->objectName() == QLatin1String("frmImportSelect") || w == m_last)
            return;
        if (m_buttons.isEmpty())
            return;
        if (w != m_held) {
            m_held = w;
            m_limit = QDeadlineTimer(WaitLimit::ms);
        }
        if (ready && !ready(w) && !m_limit.hasExpired())
            return;
        m_last = w;
        seen << ModalAnswer::textOf(w);
        mdiKabrelo *frame = mdiKabrelo::existing();
        panels << (frame && !w->findChild<QLineEdit *>() ? frame->Status->panelText(3) : QString());
        ModalAnswer::click(w, m_buttons.takeFirst());
    }
    QStringList m_buttons;
    QTimer m_timer;
    QPointer<QWidget> m_last;
    QPointer<QWidget> m_held;
    QDeadlineTimer m_limit;
};

QString lines(const QStringList &l)
{
    return l.join(QStringLiteral("\r\n"));
}

} // namespace

class TestClosingImport : public QObject
{
    Q_OBJECT
    TestEnv *m_env = nullptr;
    PortalServer *m_server = nullptr;

    // The message box shows its text with CR LF turned into its own line breaks.
    static QString shown(const QString &text)
    {
        QString t = text;
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        return t;
    }
    // The requests of the import (the frame's browser window asks for its home page).
    QStringList asked() const
    {
        QStringList out;
        for (const QString &r : m_server->requests())
            if (r.startsWith(QLatin1String("/q?")) || r.startsWith(QLatin1String("/View?"))
                || r.startsWith(QLatin1String("/cgi-bin/")))
                out << r;
        return out;
    }
    // The box may break a long line where it must: lines are compared
    // without their breaks.
    static bool seenContains(const QString &seen, const QString &text)
    {
        const auto flat = [](const QString &t) { return shown(t).remove(QLatin1Char('\n')); };
        return flat(seen).contains(flat(text));
    }
    // The one message of a run that the held database stopped: what it
    // names, the cause, and no success.
    static void checkHeldStop(const QString &told, const QString &names)
    {
        QVERIFY2(seenContains(told, names), qPrintable(told));
        QVERIFY2(seenContains(told, u("データベースが他のプログラムで使用中です。")), qPrintable(told));
        QVERIFY(!told.contains(u("成功")) && !told.contains(u("完了")));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2026")), 0);
    }

    void servePublisher()
    {
        for (int m = 0; m < 7; ++m) {
            const QStringList pages = pagesOf(m);
            for (int i = 0; i < pages.size(); ++i) {
                if (pages[i] == QLatin1String("Nothing"))
                    continue;
                QList<int> codes{2000 + m * 100 + i};
                if (m == 2 && i == 0)
                    codes << 1301; // listed in Tokyo too
                if (m == 0 && i == 0)
                    m_server->serveFile(listPath(pages[i]), TestEnv::fixture(QStringLiteral("history/list_11_0050_1.html")));
                else
                    m_server->serve(listPath(pages[i]), listPage(codes));
            }
        }
    }

    // Tokyo's first section alone: the fixture page and one stock on each other page.
    void serveTokyoFirstSection()
    {
        int code = 3000;
        for (const QString &p : pagesOf(0))
            if (p != QLatin1String("Nothing"))
                m_server->serve(listPath(p), listPage({code++}));
        m_server->serveFile(listPath(QStringLiteral("11_0050_1")), TestEnv::fixture(QStringLiteral("history/list_11_0050_1.html")));
    }

    // The default portal's three batch pages of the register's 1001 to 1007
    // (DBuff 2), with a block for each stock of `closes` only.
    void serveYahooBatches(const QMap<QString, int> &closes)
    {
        for (const QStringList &batch : {QStringList{"1001", "1002", "1003"}, QStringList{"1004", "1005", "1006"},
                                         QStringList{"1007"}}) {
            QStringList blocks;
            for (const QString &code : batch)
                if (closes.contains(code))
                    blocks << yahooBlock(code, QStringLiteral("15:00"), closes[code], closes[code] - 10);
            m_server->serve(QStringLiteral("/q?s=") + batch.join(QLatin1Char('+')) + QStringLiteral("&d=3m"),
                            yahooPage(blocks));
        }
    }

    void registerStocks()
    {
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("DELETE FROM COMPANY")));
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("DELETE FROM URL")));
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("DELETE FROM TARGET")));
        // code, name, TOKYO, OSAKA, NAGOYA, SAPPORO, FUKUOKA, ONE, TWO, NEWTWO, TENTO
        const QList<QVariantList> stocks = {
            {"1001", "東一", 1, 0, 0, 0, 0, 1, 0, 0, 0}, {"1002", "東二", 1, 0, 0, 0, 0, 0, 1, 0, 0},
            {"1003", "大一", 0, 1, 0, 0, 0, 1, 0, 0, 0}, {"1004", "名二", 0, 0, 1, 0, 0, 0, 1, 0, 0},
            {"1005", "ナス", 0, 1, 0, 0, 0, 0, 0, 1, 0}, {"1006", "店頭", 0, 0, 0, 0, 1, 0, 0, 0, 1},
            {"1007", "札幌", 0, 0, 0, 1, 0, 1, 0, 0, 0}, {"1008", "非上場", 0, 0, 0, 0, 0, 0, 0, 0, 0},
        };
        for (const QVariantList &s : stocks) {
            QVariantList v = s;
            v[1] = u(s[1].toByteArray().constData());
            QVERIFY(Database::exec(KabuDB(),
                                   QStringLiteral("INSERT INTO COMPANY (SCODE, NAME, GYOUID, TOKYO, OSAKA, NAGOYA, SAPPORO, "
                                                  "NIIGATA, KYOTO, HIROSHIMA, FUKUOKA, ONE, TWO, NEWTWO, TENTO, DOW225, "
                                                  "DOW300, DOW500) VALUES (?, ?, 15, ?, ?, ?, ?, 0, 0, 0, ?, ?, ?, ?, ?, 0, 0, 0)"),
                                   v));
        }
    }

    // Opens the import from the frame's chart menu, picks a source and runs it.
    // Serves the Infoseek pages of the six listed stocks 1001 to 1006 and of
    // 1007, and imports through Infoseek, answering as a user does.
    void importFromInfoseek(const QList<QStringList> &firstSix, const QStringList &seventh)
    {
        importFromInfoseek(infoseekPage(firstSix), seventh);
    }
    void importFromInfoseek(const QByteArray &firstPage, const QStringList &seventh)
    {
        const QString tail = QStringLiteral("&sv=ST&pg=basic_view.html");
        m_server->serve(QStringLiteral("/View?qt=1001+1002+1003+1004+1005+1006") + tail, firstPage);
        m_server->serve(QStringLiteral("/View?qt=1007") + tail, infoseekPage({seventh}));
        Answers *answers = nullptr;
        runFromMenu(QStringLiteral("optSite_2"), {u("はい"), QStringLiteral("OK")}, &answers);
        delete answers;
    }

    // Runs the Yahoo import from the menu while the guard's poll looks for the moment
    // to cancel it: the cancel came, and it ended the download.
    void runCancelled(CancelGuard &guard, Answers **answers)
    {
        guard.poll.start();
        runFromMenu(QStringLiteral("optSite_0"), {u("はい"), QStringLiteral("OK")}, answers);
        guard.poll.stop();
        guard.timer.stop();
        QVERIFY(guard.cancelled);
        QVERIFY2(!guard.outwaited, "the download went on waiting after the cancel");
    }

    // `prepare` gets the dialog before the run starts.
    void runFromMenu(const QString &option, const QStringList &answers, Answers **kept = nullptr,
                     const std::function<void(frmImportSelect *)> &prepare = {})
    {
        mdiKabrelo *frame = mdiKabrelo::instance();
        QAction *entry = frame->menuEntry(QStringLiteral("mnuCInport"));
        QVERIFY(entry && entry->isEnabled());
        bool ran = false;
        auto *answer = new Answers(answers);
        // Handed over at once, so that a check failing below leaves the
        // caller a list of what was seen to read.
        std::unique_ptr<Answers> owned(kept ? nullptr : answer);
        if (kept)
            *kept = answer;
        ModalAnswer::act([&](QWidget *w) {
            QCOMPARE(w->objectName(), QStringLiteral("frmImportSelect"));
            QCOMPARE(w->windowTitle(), u("株価取込"));
            auto *dialog = qobject_cast<frmImportSelect *>(w);
            QVERIFY(dialog);
            QVERIFY(Forms::isLoaded(dialog));
            dialog->findChild<QRadioButton *>(option)->click();
            if (prepare)
                prepare(dialog);
            QTest::mouseClick(dialog->cmdImport, Qt::LeftButton);
            ran = true;
            QVERIFY(!dialog->cmdCancel->isVisible());
            QVERIFY(!dialog->picPrg->isVisible());
            dialog->close();
        });
        entry->trigger();
        QVERIFY(ran);
        QVERIFY(answer->done());
        QCOMPARE(frame->Status->panelText(3), QString());
        // A box of the run (after the question that starts it) shows its
        // outcome: no phase of the run is still named in the status bar behind it.
        for (int i = 1; i < answer->panels.size(); ++i)
            QVERIFY2(answer->panels.at(i).isEmpty(),
                     qPrintable(answer->panels.at(i) + QStringLiteral(" behind ") + answer->seen.at(i)));
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void dialogAsDesigned();
    void publisherRouteImportsEveryMarketOnce();
    void publisherFailureAskedAndStopped();
    void publisherEveryMarketFailing();
    void yahooRouteStoresQuotesThenCopiesByMarket();
    void infoseekRouteInBatchesOfSix();
    void infoseekStockReadOnlyFromItsOwnRow();
    void infoseekRowsWithoutCodeOrQuoteCells();
    void requestCount_data();
    void requestCount();
    void cancelDuringAStalledDownload();
    void monitorsPortalKeptAfterAFailedCopy();
    void monitorsMinuteWaitsForTheImportAndTheCancelActs();
    void quoteOfTheDayBeforeIsNotCopied();
    void runPassingMidnightCopiesBothDaysQuotes();
    void firstRunOfTheYear_data();
    void firstRunOfTheYear();
    void databaseHeldPastTheWaitStopsThePortalRun();
    void runAgainAfterABreak_data();
    void runAgainAfterABreak();
    void importedQuoteIsTheCloseOfItsOwnDayOnly_data();
    void importedQuoteIsTheCloseOfItsOwnDayOnly();
    void fullDiskDuringTheCopyIsNamed();
    void databaseHeldPastTheWaitStopsThePublisherRun();
    void refusedQuoteIsNoSuccessAndLeavesNoClose();
    void pageWithoutTheBatchsStocks_data();
    void pageWithoutTheBatchsStocks();
    void stockOnItsPageOnlyWithItsFiguresWhole_data();
    void stockOnItsPageOnlyWithItsFiguresWhole();
    void monitorKeepsItsPortalDuringAnImport();
    void timerRunsGoOnWhileTheImportsBoxesAreUp_data();
    void timerRunsGoOnWhileTheImportsBoxesAreUp();
    void yearTableInAnotherLetterCase();
    void registrationDate_data();
    void registrationDate();
    void registrationDateTypedAtTheWeekend();
};

void TestClosingImport::initTestCase()
{
    m_env = new TestEnv;
    m_server = new PortalServer;
    qputenv("KABRELO_NET_BASE", m_server->baseUrl().toLatin1());
    // The frame starts without its tips window, on a page of the local server.
    QSettings s(SettingsStore::filePath(QStringLiteral("Kabrelo")), QSettings::IniFormat);
    s.setValue(QStringLiteral("Open/StartInfo"), QStringLiteral("1"));
    s.setValue(QStringLiteral("Home/Home"), m_server->url(QStringLiteral("/home.html")));
}

void TestClosingImport::cleanupTestCase()
{
    delete mdiKabrelo::existing();
    delete m_server;
    delete m_env;
}

void TestClosingImport::init()
{
    const QDate today(2026, 12, 9); // a Wednesday
    Clock::setFixed(QDateTime(today, QTime(18, 0)));
    QFile::remove(m_env->programFolder() + QStringLiteral("/kabu.mdb"));
    QString error;
    QVERIFY2(KabuDatabase::open(m_env->installDeliveredDb(), &error), qPrintable(error));
    QVERIFY2(KabuDatabase::upkeep(KabuDB(), today, &error), qPrintable(error));
    Timeout = 20;
    DBuff = 2;
    DaySite = 1;
    PortalImport::batchPosition = 0;
    PortalImport::forgetImportedQuotes();
    m_server->clearRoutes();
    m_server->clearLog();
    ModalAnswer::takeSeen();
}

void TestClosingImport::cleanup()
{
    KabuDatabase::close();
    Clock::reset();
}

void TestClosingImport::dialogAsDesigned()
{
    frmImportSelect dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.optSite[0]->isChecked());
    QCOMPARE(dialog.optSite[0]->text(), u("Yahooファイナンス"));
    QCOMPARE(dialog.optSite[1]->text(), u("東洋経済新報社"));
    QCOMPARE(dialog.optSite[2]->text(), u("Infoseek株価"));
    QCOMPARE(dialog.cmdImport->text(), u("取込実行"));
    QCOMPARE(dialog.cmdCancel->text(), u("取込中止"));
    QVERIFY(!dialog.cmdCancel->isVisible());
    QVERIFY(!dialog.picPrg->isVisible());
    // Every text of the panels fits its label.
    for (QLabel *l : dialog.findChildren<QLabel *>())
        QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width(), qPrintable(l->text()));
    QVERIFY(dialog.optSite[2]->geometry().top() < dialog.optSite[1]->geometry().top());
    dialog.picPrg->show();
    dialog.cmdCancel->show();
    dialog.prgImport->setRange(0, 10);
    dialog.prgImport->setValue(4);
    dialog.grab().save(QDir::temp().filePath(QStringLiteral("frmImportSelect.png")));
}

void TestClosingImport::publisherRouteImportsEveryMarketOnce()
{
    servePublisher();
    Answers *answers = nullptr;
    runFromMenu(QStringLiteral("optSite_1"), {u("はい"), QStringLiteral("OK")}, &answers);
    const QString summary = lines({u("株価取込完了しました。"), u("東証1部-成功(取込数：52)"), u("東証2部-成功(取込数：35)"),
                                   u("大証1部-成功(取込数：39)"), u("大証2部-成功(取込数：28)"),
                                   u("マザース-成功(取込数：1)"), u("ナスダック-成功(取込数：1)"),
                                   u("店頭-成功(取込数：40)")});
    QCOMPARE(answers->seen.size(), 2);
    QVERIFY2(seenContains(answers->text(0), u("株価取込を実行します。よろしいですか？")), qPrintable(answers->text(0)));
    QVERIFY2(seenContains(answers->text(1), summary), qPrintable(answers->text(1)));
    delete answers;

    // One request for the date, then every page of the seven markets once.
    const QStringList requests = asked();
    QCOMPARE(requests.size(), 1 + 50 + 35 + 39 + 28 + 40 + 1 + 1);
    QCOMPARE(requests.at(0), QStringLiteral("/q?s=998407+998405&d=3m"));
    QCOMPARE(requests.at(1), listPath(QStringLiteral("11_0050_1")));
    QCOMPARE(requests.last(), listPath(QStringLiteral("A1_9A00_1")));

    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2026 WHERE YMD = '2026-12-09'")), 196);
    const QVariantMap a = row(QStringLiteral("SELECT * FROM PRICE_LIST2026 WHERE Scode = '1301'"));
    QCOMPARE(a.value("Market").toString(), QStringLiteral("1")); // Osaka's row of it was dropped
    QCOMPARE(a.value("Name").toString(), u("極洋"));
    QCOMPARE(a.value("Stock").toInt(), 1234000);
    QCOMPARE(a.value("Ritu").toFloat(), 1.07f);
    const QVariantMap osaka = row(QStringLiteral("SELECT * FROM PRICE_LIST2026 WHERE Scode = '2200'"));
    QCOMPARE(osaka.value("Market").toString(), QStringLiteral("12"));
    QCOMPARE(osaka.value("Name").toString(), u("銘柄2200"));
    QCOMPARE(osaka.value("Yes").toString(), QStringLiteral("+5"));
    QCOMPARE(osaka.value("Kenri").toString(), QString());
    QCOMPARE(osaka.value("Stock").toInt(), 1000);
    const QVariantMap nasdaq = row(QStringLiteral("SELECT * FROM PRICE_LIST2026 WHERE Scode = '2648'"));
    QCOMPARE(nasdaq.value("Market").toString(), QStringLiteral("4"));
    QCOMPARE(nasdaq.value("GyouID").toString(), QStringLiteral("28"));
    QCOMPARE(row(QStringLiteral("SELECT * FROM PRICE_LIST2026 WHERE Scode = '2430'")).value("Market").toString(),
             QStringLiteral("4")); // over the counter

    // The same day again: every market succeeds with nothing new.
    runFromMenu(QStringLiteral("optSite_1"), {u("はい"), QStringLiteral("OK")}, &answers);
    QVERIFY2(seenContains(answers->text(1),
                          lines({u("株価取込完了しました。"), u("東証1部-成功(取込数：0)"), u("東証2部-成功(取込数：0)"),
                                 u("大証1部-成功(取込数：0)"), u("大証2部-成功(取込数：0)"),
                                 u("マザース-成功(取込数：0)"), u("ナスダック-成功(取込数：0)"),
                                 u("店頭-成功(取込数：0)")})),
             qPrintable(answers->text(1)));
    delete answers;
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2026")), 196);
}

void TestClosingImport::publisherFailureAskedAndStopped()
{
    // Only Tokyo's first section is there.
    serveTokyoFirstSection();
    Answers *answers = nullptr;
    runFromMenu(QStringLiteral("optSite_1"), {u("はい"), u("いいえ")}, &answers);
    QCOMPARE(answers->seen.size(), 2);
    QVERIFY2(seenContains(answers->text(1), u("東証2部の株価取得に失敗しました。大阪1部の株価取込を実行しますか？")),
             qPrintable(answers->text(1)));
    delete answers;
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2026 WHERE Market = '1'")), 3 + 49);
    // Tokyo's second section failed at its first page: nothing after it was asked for.
    QCOMPARE(asked().last(), listPath(QStringLiteral("12_0050_1")));
}

void TestClosingImport::publisherEveryMarketFailing()
{
    Answers *answers = nullptr;
    runFromMenu(QStringLiteral("optSite_1"),
                {u("はい"), u("はい"), u("はい"), u("はい"), u("はい"), u("はい"), u("はい"), QStringLiteral("OK"),
                 QStringLiteral("OK")},
                &answers);
    QCOMPARE(answers->seen.size(), 9);
    QVERIFY(seenContains(answers->text(6), u("マザースの株価取得に失敗しました。ナスダックの株価取込を実行しますか？")));
    QVERIFY(seenContains(answers->text(7), u("ナスダックの株価取得に失敗しました。")));
    QVERIFY2(seenContains(answers->text(8), lines({u("株価取込完了しました。"), u("東証1部-失敗"), u("東証2部-失敗"),
                                                   u("大証1部-失敗"), u("大証2部-失敗"), u("マザース-失敗"),
                                                   u("ナスダック-失敗"), u("店頭-失敗")})),
             qPrintable(answers->text(8)));
    delete answers;
}

void TestClosingImport::yahooRouteStoresQuotesThenCopiesByMarket()
{
    registerStocks();
    // 1004's fundamentals are known; its block this time ends early.
    QVERIFY(Save_Zaraba(KabuDB(), QStringLiteral("1004"), QStringLiteral("10:00"), 1, 1, 1, 1, 1, 1, 1,
                        QStringLiteral("1"), QStringLiteral("1"), 0,
                        [] {
                            ShihyouValue f;
                            f.PER = 99;
                            f.HPP = 3;
                            return f;
                        }(),
                        0));
    QVERIFY(Database::exec(KabuDB(), QStringLiteral("DELETE FROM ZARABA_NEW")));
    // Batches of DBuff + 1 = 3; blocks out of order, 1002's missing.
    m_server->serve(QStringLiteral("/q?s=1001+1002+1003&d=3m"),
                    yahooPage({yahooBlock("1003", "15:00", 812, 800), yahooBlock("1001", "15:00", 1512, 1500)}));
    m_server->serve(QStringLiteral("/q?s=1004+1005+1006&d=3m"),
                    yahooPage({yahooBlock("1006", "15:00", 488, 500), yahooBlock("1005", "15:00", 2000, 2000),
                               yahooBlock("1004", "15:00", 300, 290, false)}));
    m_server->serve(QStringLiteral("/q?s=1007&d=3m"), yahooPage({yahooBlock("1007", "15:00", 100, 99)}));

    Answers *answers = nullptr;
    runFromMenu(QStringLiteral("optSite_0"), {u("はい"), QStringLiteral("OK")}, &answers);
    QCOMPARE(DaySite, qint16(1));
    QCOMPARE(asked(), QStringList({"/q?s=998407+998405&d=3m", "/q?s=1001+1002+1003&d=3m",
                                                "/q?s=1004+1005+1006&d=3m", "/q?s=1007&d=3m"}));
    // 1002, which the page does not give, is named, and its market is no success.
    QVERIFY2(seenContains(answers->text(1),
                          lines({u("株価取込を完了できませんでした。ポータルのページに次の銘柄の株価がありませんでした：1002"),
                                 u("東証1部-成功(取込数：1)"), u("東証2部-失敗(取込数：0、未保存：1)"),
                                 u("大証1部-成功(取込数：1)"), u("大証2部-成功(取込数：0)"), u("名証1部-成功(取込数：0)"),
                                 u("名証2部-成功(取込数：1)"), u("ナスダック-成功(取込数：1)"), u("店頭-成功(取込数：1)")})),
             qPrintable(answers->text(1)));
    delete answers;

    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA_NEW")), 6); // all but 1002
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2026")), 5); // Sapporo's is not copied
    const QVariantMap a = row(QStringLiteral("SELECT * FROM PRICE_LIST2026 WHERE Scode = '1001'"));
    QCOMPARE(a.value("YMD").toString(), QStringLiteral("2026-12-09"));
    QCOMPARE(a.value("Name").toString(), u("東一"));
    QCOMPARE(a.value("Market").toString(), QStringLiteral("1"));
    QCOMPARE(a.value("GyouID").toString(), QStringLiteral("15"));
    QCOMPARE(a.value("Stt").toInt(), 1502);
    QCOMPARE(a.value("Hi").toInt(), 1517);
    QCOMPARE(a.value("Low").toInt(), 1495);
    QCOMPARE(a.value("End").toInt(), 1512);
    QCOMPARE(a.value("Yes").toString(), QStringLiteral("+12"));
    QCOMPARE(a.value("Stock").toInt(), 1512 * 37);
    QCOMPARE(a.value("Ritu").toFloat(), 0.8f);
    QCOMPARE(a.value("Yhi").toInt(), 0);
    QCOMPARE(a.value("Gakumen").toString(), QString());
    QCOMPARE(row(QStringLiteral("SELECT * FROM PRICE_LIST2026 WHERE Scode = '1006'")).value("Yes").toString(),
             QStringLiteral("-12"));
    QCOMPARE(row(QStringLiteral("SELECT * FROM PRICE_LIST2026 WHERE Scode = '1005'")).value("Yes").toString(),
             QStringLiteral("0"));
    QCOMPARE(row(QStringLiteral("SELECT * FROM PRICE_LIST2026 WHERE Scode = '1005'")).value("Market").toString(),
             QStringLiteral("32"));

    // Fundamentals of the complete block are stored; the block cut short leaves 1004's alone.
    QCOMPARE(row(QStringLiteral("SELECT * FROM SHIHYOU WHERE SCODE = '1001'")).value("PER").toFloat(), 18.4f);
    const QVariantMap kept = row(QStringLiteral("SELECT * FROM SHIHYOU WHERE SCODE = '1004'"));
    QCOMPARE(kept.value("PER").toFloat(), 99.0f);
    QCOMPARE(kept.value("HPP").toFloat(), 3.0f);
    QCOMPARE(row(QStringLiteral("SELECT * FROM ZARABA_NEW WHERE SCODE = '1004'")).value("E_PRICE").toInt(), 300);

    // The same day again: only what the day lacks is asked for, and nothing is new.
    m_server->serve(QStringLiteral("/q?s=1002+1007&d=3m"), yahooPage({yahooBlock("1007", "15:00", 100, 99)}));
    m_server->clearLog();
    runFromMenu(QStringLiteral("optSite_0"), {u("はい"), QStringLiteral("OK")}, &answers);
    QVERIFY(seenContains(answers->text(1),
                         lines({u("株価取込を完了できませんでした。ポータルのページに次の銘柄の株価がありませんでした：1002"),
                                u("東証1部-成功(取込数：0)")})));
    QVERIFY(seenContains(answers->text(1), u("店頭-成功(取込数：0)")));
    QVERIFY(!seenContains(answers->text(1), u("(取込数：1)")));
    delete answers;
    QCOMPARE(asked().mid(1), QStringList({"/q?s=1002+1007&d=3m"}));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2026")), 5);
}

void TestClosingImport::infoseekRouteInBatchesOfSix()
{
    registerStocks();
    QVERIFY(Database::exec(KabuDB(), QStringLiteral("DELETE FROM SHIHYOU")));
    importFromInfoseek({{"1003", "5,210", "15:00", "-40", "-0.76%", "6,543,200", "5,250", "5,260", "5,190"},
                        {"1001", "3,450", "14:59", "+15", "+0.44%", "4,567,800", "3,420", "3,480", "3,400"},
                        {"1006", "700", "09:00", "+0", "0.00%", "0", "0", "0", "0"}},
                       {"1007", "100", "15:00", "+1", "+1e39%", "1,000", "99", "101", "98"});
    const QString tail = QStringLiteral("&sv=ST&pg=basic_view.html");
    QCOMPARE(DaySite, qint16(1));
    QCOMPARE(asked().mid(1), QStringList({"/View?qt=1001+1002+1003+1004+1005+1006" + tail,
                                                       "/View?qt=1007" + tail}));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA_NEW")), 4);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SHIHYOU")), 0); // Infoseek brings no fundamentals
    const QVariantMap a = row(QStringLiteral("SELECT * FROM ZARABA_NEW WHERE SCODE = '1001'"));
    QCOMPARE(a.value("E_PRICE").toInt(), 3450);
    QCOMPARE(a.value("YES").toInt(), 3435);
    QCOMPARE(a.value("RITU").toFloat(), 0.44f);
    QCOMPARE(a.value("WEB_TIME").toString(), QStringLiteral("14:59"));
    // A rate beyond a Single's range reads as none, as a text that is no
    // number does: 0, never an infinity.
    QCOMPARE(row(QStringLiteral("SELECT * FROM ZARABA_NEW WHERE SCODE = '1007'")).value("RITU").toDouble(), 0.0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2026 WHERE Ritu IN (9e999, -9e999)")), 0);
    // No trade: the previous close is the price, and the change 0.
    const QVariantMap b = row(QStringLiteral("SELECT * FROM PRICE_LIST2026 WHERE Scode = '1006'"));
    QCOMPARE(b.value("Yes").toString(), QStringLiteral("0"));
    QCOMPARE(b.value("Stt").toInt(), 0);
    QCOMPARE(b.value("End").toInt(), 0);
    QCOMPARE(row(QStringLiteral("SELECT * FROM PRICE_LIST2026 WHERE Scode = '1003'")).value("Yes").toString(),
             QStringLiteral("-40"));
}

void TestClosingImport::infoseekStockReadOnlyFromItsOwnRow()
{
    registerStocks();
    // Without their separators, 1001's price, volume and high and 1002's
    // price read as the codes of later rows.
    importFromInfoseek({{"1001", "1,004", "15:00", "+4", "+0.40%", "1,005", "1,000", "1,006", "990"},
                        {"1002", "1,003", "15:00", "+3", "+0.30%", "2,000", "1,000", "1,010", "995"},
                        {"1003", "700", "15:00", "-10", "-1.40%", "3,000", "710", "715", "690"},
                        {"1004", "814", "15:00", "+14", "+1.75%", "4,000", "800", "820", "799"},
                        {"1005", "400", "15:00", "+0", "0.00%", "5,000", "400", "401", "399"},
                        {"1006", "105", "15:00", "+5", "+5.00%", "6,000", "100", "106", "100"}},
                       {"1007", "300", "15:00", "-10", "-3.20%", "7,000", "310", "311", "299"});
    const struct
    {
        const char *code;
        int price;
        int volume;
    } closes[] = {{"1001", 1004, 1005}, {"1002", 1003, 2000}, {"1003", 700, 3000}, {"1004", 814, 4000},
                  {"1005", 400, 5000},  {"1006", 105, 6000}};
    for (const auto &[code, price, volume] : closes) {
        const QVariantMap r = row(QStringLiteral("SELECT * FROM PRICE_LIST2026 WHERE Scode = '%1'").arg(code));
        QVERIFY2(r.value("End").toInt() == price, code);
        QCOMPARE(r.value("Stock").toInt(), volume);
        QCOMPARE(row(QStringLiteral("SELECT * FROM ZARABA_NEW WHERE SCODE = '%1'").arg(code)).value("E_PRICE").toInt(),
                 price);
    }
}

void TestClosingImport::infoseekRowsWithoutCodeOrQuoteCells()
{
    registerStocks();
    // The first page mixes good rows with rows that have no code after their
    // check box (whose prices read as 1003 and 1005) and rows of 1002 and
    // 1004 without their quote cells.
    importFromInfoseek(fileBytes(TestEnv::fixture(QStringLiteral("quotes/infoseek_rows.html"))),
                       {"1007", "300", "15:00", "-10", "-3.20%", "7,000", "310", "311", "299"});
    const QList<QVariantList> stored = {
        // code, price (End), volume, open, high, low
        {"1001", 512, 12000, 505, 515, 501},
        {"1003", 705, 8000, 720, 722, 700},
        {"1005", 401, 900, 400, 402, 399},
        {"1006", 1050, 31000, 1000, 1060, 998},
        {"1007", 300, 7000, 310, 311, 299},
    };
    const auto rows = [](const QString &sql) {
        QSqlQuery q(KabuDB());
        QList<QVariantList> got;
        if (!Database::exec(q, sql))
            return got;
        while (q.next()) {
            QVariantList r{q.value(0).toString()};
            for (int c = 1; c < 6; ++c)
                r << q.value(c).toInt();
            got << r;
        }
        return got;
    };
    // 1002 and 1004: nothing, in the latest quotes or in the year's table.
    QCOMPARE(rows(QStringLiteral("SELECT SCODE, E_PRICE, STOCK, STT, HI, LOW FROM ZARABA_NEW ORDER BY SCODE")), stored);
    // 1007, listed only in Sapporo, belongs to no market that is copied.
    QCOMPARE(rows(QStringLiteral("SELECT Scode, End, Stock, Stt, Hi, Low FROM PRICE_LIST2026 ORDER BY Scode")),
             stored.first(4));
}

void TestClosingImport::requestCount_data()
{
    QTest::addColumn<int>("site");
    QTest::addColumn<int>("stocks");
    QTest::addColumn<int>("dbuff");
    QTest::addColumn<int>("requests");
    QTest::addColumn<QString>("lastCodes");
    QTest::newRow("7 by 3") << 0 << 7 << 2 << 3 << "1006";
    QTest::newRow("6 by 3: one empty request at the end") << 0 << 6 << 2 << 3 << "";
    QTest::newRow("62 by 31") << 0 << 62 << 30 << 3 << "";
    QTest::newRow("63 by 31") << 0 << 63 << 30 << 3 << "1062";
    QTest::newRow("one stock") << 0 << 1 << 30 << 1 << "1000";
    QTest::newRow("Infoseek 13 by 6") << 1 << 13 << 30 << 3 << "1012";
    QTest::newRow("Infoseek 12 by 6") << 1 << 12 << 30 << 3 << "";
    QTest::newRow("no stock fetches nothing") << 0 << 0 << 30 << 0 << "";
}

void TestClosingImport::requestCount()
{
    QFETCH(int, site);
    QFETCH(int, stocks);
    QFETCH(int, dbuff);
    QFETCH(int, requests);
    QFETCH(QString, lastCodes);
    DBuff = qint16(dbuff);
    PortalImport run;
    run.stocks.resize(1);
    for (int i = 0; i < stocks; ++i) {
        StockValue v;
        v.SCode = QString::number(1000 + i);
        run.stocks << v;
    }
    run.stockCount = qint32(run.stocks.size());
    run.site = [site] { return PortalImport::Site(site); };
    QStringList asked;
    run.fetchPage = [&](const QString &address, bool *ok) {
        asked << address;
        *ok = true;
        return QString();
    };
    run.UpdateAll(KabuDB());
    QCOMPARE(asked.size(), requests);
    QCOMPARE(PortalImport::batchPosition, stocks ? 1 : 0);
    if (requests) {
        const QString last = asked.last();
        const QString codes = site == 0 ? last.section(QStringLiteral("/q?s="), 1).section(QLatin1Char('&'), 0, 0)
                                        : last.section(QStringLiteral("/View?qt="), 1).section(QLatin1Char('&'), 0, 0);
        QCOMPARE(codes.section(QLatin1Char('+'), -1), lastCodes);
        const int perBatch = site == 0 ? dbuff + 1 : 6;
        QCOMPARE(asked.first().count(QLatin1Char('+')) + 1, qMin(perBatch, stocks));
    }
}

void TestClosingImport::cancelDuringAStalledDownload()
{
    registerStocks();
    m_server->stall(QStringLiteral("/q?s=1001+1002+1003&d=3m"));
    m_server->serve(QStringLiteral("/q?s=1004+1005+1006&d=3m"), yahooPage({yahooBlock("1004", "15:00", 300, 290)}));
    m_server->serve(QStringLiteral("/q?s=1007&d=3m"), yahooPage({yahooBlock("1007", "15:00", 100, 99)}));
    // No time-out: the stalled download can end only by the cancel. Should the
    // cancel leave it waiting, the guard ends the wait itself, long after, and
    // notes that it had to.
    Timeout = 0;
    DaySite = 1;
    CancelGuard guard;
    connect(&guard.poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<frmImportSelect *>(QApplication::activeModalWidget());
        if (!guard.cancelled && dialog && dialog->IntStock->stillExecuting()
            && asked().contains(QStringLiteral("/q?s=1001+1002+1003&d=3m"))) {
            QVERIFY(dialog->cmdCancel->isVisible());
            QVERIFY(dialog->picPrg->isVisible());
            QCOMPARE(dialog->prgImport->maximum(), 8); // seven listed stocks, and element 0
            QCOMPARE(DaySite, qint16(1)); // the monitor's setting: the run has its own portal
            // A second click on the import meanwhile starts nothing.
            dialog->cmdImport->click();
            QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
            guard.cancelled = true;
            guard.timer.start();
        }
    });
    Answers *answers = nullptr;
    runCancelled(guard, &answers);
    QCOMPARE(DaySite, qint16(1));
    // The copy still ran (over nothing) and says what the day lacks.
    const QString summary = answers->text(1);
    delete answers;
    QVERIFY2(seenContains(summary, lines({u("株価取込を中止しました。次の銘柄の株価は取り込まれていません："
                                            "1001、1002、1003、1004、1005、1006"),
                                          u("東証1部-失敗(取込数：0、未保存：1)")})),
             qPrintable(summary));
    QVERIFY(!summary.contains(u("完了しました")));
    QCOMPARE(asked().size(), 2);
    QCOMPARE(PortalImport::batchPosition, 4);

    // The next run asks for every stock again: none is stored for the day.
    m_server->serve(QStringLiteral("/q?s=1001+1002+1003&d=3m"), yahooPage({yahooBlock("1001", "15:00", 1512, 1500)}));
    Timeout = 20;
    m_server->clearLog();
    runFromMenu(QStringLiteral("optSite_0"), {u("はい"), QStringLiteral("OK")}, &answers);
    QVERIFY2(seenContains(answers->text(1), u("株価取込を完了できませんでした。ポータルのページに次の銘柄の株価がありませんでした："
                                              "1002、1003、1005、1006")),
             qPrintable(answers->text(1)));
    delete answers;
    QCOMPARE(asked().mid(1),
             QStringList({"/q?s=1001+1002+1003&d=3m", "/q?s=1004+1005+1006&d=3m", "/q?s=1007&d=3m"}));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2026")), 2); // 1001, 1004; Sapporo is not copied
}

// The day-trade monitor runs in automatic mode while the import waits for a
// page that never comes. The monitor's minute does not start its run inside
// that wait (the import could not go on before the run had returned):
// "取込中止" ends the import at once, the batch that came in before it is
// stored, and the monitor's held run goes as soon as the import's result box
// is up, under the box.
void TestClosingImport::monitorsMinuteWaitsForTheImportAndTheCancelActs()
{
    registerStocks();
    serveYahooBatches({{"1001", 1512}, {"1002", 820}});
    m_server->stall(QStringLiteral("/q?s=1004+1005+1006&d=3m"));
    // The monitor reads Infoseek's pages.
    const QString tail = QStringLiteral("&sv=ST&pg=basic_view.html");
    // Whole, so that the monitor has no stock to name in the status bar.
    m_server->serve(QStringLiteral("/View?qt=1001+1002+1003+1004+1005+1006") + tail,
                    monitorsFirstPage("15:00"));
    m_server->serve(QStringLiteral("/View?qt=1007") + tail, monitorsSecondPage("15:00"));
    // No time-out: only the cancel ends the stalled download.
    Timeout = 0;
    PriceUpdate = 0;
    PriceTime = 1;
    UpdStt = QStringLiteral("00:00");
    UpdEnd = QStringLiteral("23:59");
    mdiKabrelo::instance()->menuEntry(QStringLiteral("mnuMTrade"))->trigger();
    QPointer<frmDayTrade2> monitor = frmDayTrade2::existing();
    QVERIFY(monitor);
    monitor->Timer1->stop(); // its minute comes when the test says
    monitor->Toolbar1_ButtonClick(QStringLiteral("Auto"));
    QVERIFY(monitor->AutoMode);
    QStringList monitorAskedDuringTheImport;
    int monitorAsked = 0, askedUnderTheBox = 0;
    QPointer<frmImportSelect> import;
    const auto fetchPage = monitor->Batch.fetchPage;
    monitor->Batch.fetchPage = [&, fetchPage](const QString &address) {
        ++monitorAsked;
        QWidget *modal = QApplication::activeModalWidget();
        if (import && import->IntStock->stillExecuting())
            monitorAskedDuringTheImport << address;
        else if (import && modal && modal != import)
            ++askedUnderTheBox;
        return fetchPage(address);
    };
    Answers *answers = nullptr;

    CancelGuard guard;
    connect(&guard.poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<frmImportSelect *>(QApplication::activeModalWidget());
        if (guard.cancelled || !dialog || !dialog->IntStock->stillExecuting()
            || !asked().contains(QStringLiteral("/q?s=1004+1005+1006&d=3m")))
            return;
        import = dialog;
        // The result box stays up until the monitor's run has come and gone.
        answers->ready = [&](QWidget *box) {
            return !ModalAnswer::textOf(box).contains(u("株価取込を中止しました。"))
                   || (monitorAsked > 0 && !monitor->Batch.BusyFlag);
        };
        guard.timer.start();
        // The monitor's minute comes while the import waits.
        monitor->Timer1_Timer();
        QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
        guard.cancelled = true;
    });
    runCancelled(guard, &answers);
    const QString summary = answers->text(1);
    delete answers;
    QVERIFY2(summary.contains(u("株価取込を中止しました。")), qPrintable(summary));
    // The batch that came in before the cancel is stored and copied.
    QCOMPARE(row(QStringLiteral("SELECT * FROM PRICE_LIST2026 WHERE Scode = '1001'")).value("End").toInt(), 1512);
    QCOMPARE(row(QStringLiteral("SELECT * FROM PRICE_LIST2026 WHERE Scode = '1002'")).value("End").toInt(), 820);

    // The monitor's run came under the result box, never inside the page's wait.
    QVERIFY(monitor && !monitor->Batch.BusyFlag);
    QCOMPARE(monitorAskedDuringTheImport, QStringList());
    QCOMPARE(askedUnderTheBox, 2);
    monitor->Batch.fetchPage = fetchPage;
    QVERIFY(m_server->requests().indexOf(QStringLiteral("/View?qt=1001+1002+1003+1004+1005+1006") + tail)
            > m_server->requests().indexOf(QStringLiteral("/q?s=1004+1005+1006&d=3m")));
    if (auto *sub = qobject_cast<QMdiSubWindow *>(monitor->parentWidget()))
        sub->close();
    QTRY_VERIFY(!monitor);
}

void TestClosingImport::monitorsPortalKeptAfterAFailedCopy()
{
    registerStocks();
    m_server->serve(QStringLiteral("/q?s=1001+1002+1003&d=3m"), yahooPage({yahooBlock("1001", "15:00", 300, 290)}));
    // The year's table refuses every row: nothing can be copied.
    QVERIFY(Database::exec(KabuDB(), QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON PRICE_LIST2026 "
                                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    DaySite = 1;
    Answers *answers = nullptr;
    runFromMenu(QStringLiteral("optSite_0"), {u("はい"), QStringLiteral("OK")}, &answers);
    QCOMPARE(answers->seen.size(), 2);
    QVERIFY2(seenContains(answers->text(1), u("株価のコピーに失敗しました。")), qPrintable(answers->text(1)));
    delete answers;
    QCOMPARE(DaySite, qint16(1));
}

void TestClosingImport::quoteOfTheDayBeforeIsNotCopied()
{
    registerStocks();
    Clock::setFixed(QDateTime(QDate(2026, 12, 16), QTime(18, 0)));
    serveYahooBatches({{"1001", 1512}, {"1003", 519}, {"1006", 488}});
    runFromMenu(QStringLiteral("optSite_0"), {u("はい"), QStringLiteral("OK")});
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2026 WHERE YMD = '2026-12-16'")), 3);

    // Left running overnight; the next evening's pages lack 1003, whose
    // latest quote is still the day before's.
    Clock::setFixed(QDateTime(QDate(2026, 12, 17), QTime(18, 0)));
    m_server->clearRoutes();
    serveYahooBatches({{"1001", 1520}, {"1006", 490}});
    Answers *answers = nullptr;
    runFromMenu(QStringLiteral("optSite_0"), {u("はい"), QStringLiteral("OK")}, &answers);
    QVERIFY2(seenContains(answers->text(1), u("大証1部-失敗(取込数：0、未保存：1)")), qPrintable(answers->text(1)));
    delete answers;
    QCOMPARE(row(QStringLiteral("SELECT * FROM ZARABA_NEW WHERE SCODE = '1003'")).value("DATE").toString(),
             QStringLiteral("2026-12-16"));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2026 WHERE YMD = '2026-12-17'")), 2);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2026 WHERE Scode = '1003'")), 1);
    QCOMPARE(row(QStringLiteral("SELECT * FROM PRICE_LIST2026 WHERE Scode = '1003'")).value("YMD").toString(),
             QStringLiteral("2026-12-16"));
    QCOMPARE(row(QStringLiteral("SELECT * FROM PRICE_LIST2026 WHERE Scode = '1001' AND YMD = '2026-12-17'"))
                 .value("End")
                 .toInt(),
             1520);
}

void TestClosingImport::runPassingMidnightCopiesBothDaysQuotes()
{
    registerStocks();
    serveYahooBatches({{"1001", 1512}, {"1003", 519}, {"1004", 300}, {"1006", 488}});
    Clock::setFixed(QDateTime(QDate(2026, 12, 17), QTime(23, 59)));
    PortalImport run;
    run.registrationDate = QDate(2026, 12, 17);
    run.site = [] { return PortalImport::Yahoo; };
    NetFetch fetch;
    int pages = 0;
    run.fetchPage = [&](const QString &address, bool *ok) {
        // The second batch is fetched after midnight.
        if (++pages == 2)
            Clock::setFixed(QDateTime(QDate(2026, 12, 18), QTime(0, 1)));
        return ImportPage::read(fetch, address, ok);
    };
    QVERIFY(run.LoadStockList(KabuDB()));
    run.UpdateAll(KabuDB());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT \"DATE\") FROM ZARABA_NEW")), 2);
    QVERIFY(run.CopyPriceList(KabuDB(), QDate(2026, 12, 17), nullptr));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2026 WHERE YMD = '2026-12-17'")), 4);
}

void TestClosingImport::firstRunOfTheYear_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("decemberTableMissing");
    QTest::addColumn<int>("rows");
    QTest::newRow("portal") << "optSite_0" << false << 5;
    QTest::newRow("portal, December's table missing") << "optSite_0" << true << 5;
    QTest::newRow("publisher") << "optSite_1" << false << 3 + 49;
}

void TestClosingImport::firstRunOfTheYear()
{
    QFETCH(QString, option);
    QFETCH(bool, decemberTableMissing);
    QFETCH(int, rows);
    // Monday the 4th, before the morning's cut-off: the program starts, making
    // the new year's table, and the index page still shows the last close of December.
    const QDateTime now(QDate(2027, 1, 4), QTime(7, 0));
    Clock::setFixed(now);
    QString error;
    QVERIFY2(KabuDatabase::upkeep(KabuDB(), now.date(), &error), qPrintable(error));
    QVERIFY(Database::hasTable(KabuDB(), QStringLiteral("PRICE_LIST2027")));
    if (decemberTableMissing)
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("DROP TABLE PRICE_LIST2026")));
    m_server->serve(QStringLiteral("/q?s=998407+998405&d=3m"),
                    yahooPage({yahooBlock(QStringLiteral("998405.T"), QStringLiteral("12/30"), 1000, 990)}));
    registerStocks();
    serveYahooBatches({{"1001", 1512}, {"1002", 990}, {"1003", 519}, {"1005", 2000}, {"1006", 488}});
    serveTokyoFirstSection();
    // The publisher run stops at the second market, whose pages are missing.
    runFromMenu(option, {u("はい"), option == QLatin1String("optSite_1") ? u("いいえ") : QStringLiteral("OK")});

    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2026 WHERE YMD = '2026-12-30'")), rows);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2026")), rows);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2027")), 0);
    QCOMPARE(Database::indexes(KabuDB(), QStringLiteral("PRICE_LIST2026")).size(), 3);
}

// Vesslor takes the write lock after the first batch and holds it past the
// program's wait: the run stops at the second batch with one message, copies
// nothing (1004's earlier quote of the day is no close), and the next run,
// with the database free, fetches every stock again and copies them all.
void TestClosingImport::databaseHeldPastTheWaitStopsThePortalRun()
{
    registerStocks();
    QVERIFY(Save_Zaraba(KabuDB(), QStringLiteral("1004"), QStringLiteral("10:00"), 280, 280, 290, 1, 280, 280, 280,
                        QStringLiteral("279"), QStringLiteral("281"), -3.4f, std::nullopt, 1));
    m_server->serve(QStringLiteral("/q?s=1001+1002+1003&d=3m"),
                    yahooPage({yahooBlock("1001", "15:00", 1512, 1500), yahooBlock("1003", "15:00", 812, 800)}));
    m_server->serve(QStringLiteral("/q?s=1004+1005+1006&d=3m"),
                    yahooPage({yahooBlock("1004", "15:00", 300, 290), yahooBlock("1005", "15:00", 2000, 2000),
                               yahooBlock("1006", "15:00", 488, 500)}));
    m_server->serve(QStringLiteral("/q?s=1007&d=3m"), yahooPage({yahooBlock("1007", "15:00", 100, 99)}));
    OtherProgram vesslor(KabuDatabase::path());
    setBusyWait(KabuDB(), 100);
    Answers *answers = nullptr;
    runFromMenu(QStringLiteral("optSite_0"), {u("はい"), QStringLiteral("OK")}, &answers, [&](frmImportSelect *d) {
        connect(d->prgImport, &QProgressBar::valueChanged, d, [&](int value) {
            if (value == 4)
                QVERIFY(vesslor.hold());
            else if (value > 4)
                vesslor.release();
        });
    });
    vesslor.release();
    const QString told = answers->text(1);
    delete answers;
    checkHeldStop(told, u("株価取込を中止しました。2026/12/09 の株価は取り込まれていません。"));
    QCOMPARE(row(QStringLiteral("SELECT * FROM ZARABA_NEW WHERE SCODE = '1004'")).value("E_PRICE").toInt(), 280);

    m_server->clearLog();
    runFromMenu(QStringLiteral("optSite_0"), {u("はい"), QStringLiteral("OK")}, &answers);
    QVERIFY2(seenContains(answers->text(1),
                          lines({u("株価取込を完了できませんでした。ポータルのページに次の銘柄の株価がありませんでした：1002"),
                                 u("東証1部-成功(取込数：1)")})),
             qPrintable(answers->text(1)));
    delete answers;
    QCOMPARE(asked().mid(1),
             QStringList({"/q?s=1001+1002+1003&d=3m", "/q?s=1004+1005+1006&d=3m", "/q?s=1007&d=3m"}));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2026")), 5);
    QCOMPARE(row(QStringLiteral("SELECT * FROM PRICE_LIST2026 WHERE Scode = '1004'")).value("End").toInt(), 300);
}

void TestClosingImport::runAgainAfterABreak_data()
{
    QTest::addColumn<QString>("breakOff"); // how the first run ends at its second batch
    QTest::addColumn<QDateTime>("runAgainAt");
    QTest::addColumn<QString>("firstTold");
    QTest::addColumn<bool>("allAgain"); // the run again asks for every batch, else for the second and third
    QTest::addColumn<QString>("day");   // the day the run again registers
    QTest::addColumn<int>("rows1209");
    QTest::addColumn<int>("rows1210");
    QTest::addColumn<int>("close1001"); // 1001's close on `day`, 0 for none

    const QDateTime sameEvening(QDate(2026, 12, 9), QTime(18, 30));
    const QDateTime nextMorning(QDate(2026, 12, 10), QTime(7, 30)); // before 08:30: Wednesday again
    const QDateTime nextEvening(QDate(2026, 12, 10), QTime(18, 0));
    const QString held = u("株価取込を中止しました。2026/12/09 の株価は取り込まれていません。");
    const QString cancelled = lines({u("株価取込を中止しました。次の銘柄の株価は取り込まれていません：1004、1005、1006"),
                                     u("東証1部-成功(取込数：1)")});
    const QString notFetched = u("株価取込を完了できませんでした。次の銘柄の株価を取得できませんでした：1004、1005、1006");
    // The broken run stored 1001 to 1003 in the latest quotes; after a held
    // database nothing was copied, else those three were.
    QTest::newRow("held database, same evening") << "held" << sameEvening << held << true << "2026-12-09" << 5 << 0 << 0;
    QTest::newRow("held database, next morning") << "held" << nextMorning << held << true << "2026-12-09" << 5 << 0 << 0;
    QTest::newRow("held database, next evening") << "held" << nextEvening << held << true << "2026-12-10" << 0 << 5 << 0;
    QTest::newRow("cancel, same evening") << "cancel" << sameEvening << cancelled << false << "2026-12-09" << 6 << 0 << 1512;
    QTest::newRow("cancel, next morning") << "cancel" << nextMorning << cancelled << false << "2026-12-09" << 6 << 0 << 1512;
    QTest::newRow("cancel, next evening") << "cancel" << nextEvening << cancelled << true << "2026-12-10" << 3 << 5 << 0;
    QTest::newRow("server error, next morning")
        << "error" << nextMorning << notFetched << false << "2026-12-09" << 6 << 0 << 1512;
    QTest::newRow("connection dropped, next evening")
        << "drop" << nextEvening << notFetched << true << "2026-12-10" << 3 << 5 << 0;
}

// A Yahoo run broken off at its second batch, and run again as a user does:
// the same evening, the next morning (which registers the same day) or the
// next evening (the next day). The run again stores every stock that its day
// still lacks, and the broken run never says it succeeded. The pages of the
// run again lack 1001: a run again that asks for it names it, and copies no
// earlier quote of it (not even the broken run's of the same day); one that
// does not ask for it keeps the close the broken run copied.
void TestClosingImport::runAgainAfterABreak()
{
    QFETCH(QString, breakOff);
    QFETCH(QDateTime, runAgainAt);
    QFETCH(QString, firstTold);
    QFETCH(bool, allAgain);
    QFETCH(QString, day);
    QFETCH(int, rows1209);
    QFETCH(int, rows1210);
    QFETCH(int, close1001);
    registerStocks();
    const QMap<QString, int> closes{{"1001", 1512}, {"1002", 990}, {"1003", 519}, {"1004", 300},
                                    {"1005", 2000}, {"1006", 488}, {"1007", 100}};
    serveYahooBatches(closes);
    const QString second = QStringLiteral("/q?s=1004+1005+1006&d=3m");
    OtherProgram vesslor(KabuDatabase::path());
    std::function<void(frmImportSelect *)> prepare;
    QTimer poll;
    bool cancelled = false;
    if (breakOff == QLatin1String("held")) {
        setBusyWait(KabuDB(), 100);
        prepare = [&](frmImportSelect *d) {
            connect(d->prgImport, &QProgressBar::valueChanged, d, [&](int value) {
                if (value == 4)
                    QVERIFY(vesslor.hold());
            });
        };
    } else if (breakOff == QLatin1String("cancel")) {
        m_server->stall(second);
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<frmImportSelect *>(QApplication::activeModalWidget());
            if (!cancelled && dialog && dialog->IntStock->stillExecuting() && asked().contains(second)) {
                QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
                cancelled = true;
            }
        });
        poll.start();
    } else if (breakOff == QLatin1String("error")) {
        m_server->serve(second, yahooPage({yahooBlock("1004", "15:00", 300, 290)}), "text/html", 500);
    } else {
        m_server->drop(second);
    }
    Answers *answers = nullptr;
    runFromMenu(QStringLiteral("optSite_0"), {u("はい"), QStringLiteral("OK")}, &answers, prepare);
    poll.stop();
    vesslor.release();
    QVERIFY(cancelled || breakOff != QLatin1String("cancel"));
    const QString told = answers->text(1);
    delete answers;
    if (breakOff == QLatin1String("held"))
        checkHeldStop(told, firstTold);
    QVERIFY2(seenContains(told, firstTold), qPrintable(told));
    QVERIFY(!told.contains(u("完了しました")));

    Clock::setFixed(runAgainAt);
    m_server->clearRoutes();
    QMap<QString, int> later;
    for (auto it = closes.cbegin(); it != closes.cend(); ++it)
        if (it.key() != QLatin1String("1001"))
            later.insert(it.key(), it.value() + 7);
    serveYahooBatches(later);
    m_server->clearLog();
    runFromMenu(QStringLiteral("optSite_0"), {u("はい"), QStringLiteral("OK")}, &answers);
    const QString summary = answers->text(1);
    delete answers;
    if (allAgain)
        QVERIFY2(seenContains(summary, lines({u("株価取込を完了できませんでした。ポータルのページに次の銘柄の株価がありませんでした：1001"),
                                              u("東証1部-失敗(取込数：0、未保存：1)")})),
                 qPrintable(summary));
    else
        QVERIFY2(seenContains(summary, u("株価取込完了しました。")) && !summary.contains(u("失敗")), qPrintable(summary));
    QStringList again{"/q?s=1004+1005+1006&d=3m", "/q?s=1007&d=3m"};
    if (allAgain)
        again.prepend(QStringLiteral("/q?s=1001+1002+1003&d=3m"));
    QCOMPARE(asked().mid(1), again);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2026 WHERE YMD = '2026-12-09'")), rows1209);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2026 WHERE YMD = '2026-12-10'")), rows1210);
    const QString close = QStringLiteral("SELECT \"End\" FROM PRICE_LIST2026 WHERE YMD = '%1' AND Scode = '%2'");
    QCOMPARE(count(close.arg(day, QStringLiteral("1001"))), close1001);
    QCOMPARE(count(close.arg(day, QStringLiteral("1004"))), 307);
}

// Thursday morning's run registers Wednesday's closes; in the evening the
// pages lack two stocks. 1001's latest quote is still the morning's, which
// was Wednesday's close: it is not Thursday's. 1003's is a price board's of
// Thursday morning, no close either. Both are named as not on the page.
void TestClosingImport::importedQuoteIsTheCloseOfItsOwnDayOnly_data()
{
    QTest::addColumn<bool>("restarted"); // the program started again between the two runs
    QTest::newRow("program kept running") << false;
    QTest::newRow("program started again") << true;
}

void TestClosingImport::importedQuoteIsTheCloseOfItsOwnDayOnly()
{
    QFETCH(bool, restarted);
    registerStocks();
    Clock::setFixed(QDateTime(QDate(2026, 12, 10), QTime(7, 30)));
    serveYahooBatches({{"1001", 1512}, {"1002", 990}, {"1003", 519}, {"1004", 300}, {"1005", 2000}, {"1006", 488}});
    runFromMenu(QStringLiteral("optSite_0"), {u("はい"), QStringLiteral("OK")});
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2026 WHERE YMD = '2026-12-09'")), 6);

    Clock::setFixed(QDateTime(QDate(2026, 12, 10), QTime(10, 0)));
    QVERIFY(Save_Zaraba(KabuDB(), QStringLiteral("1003"), QStringLiteral("10:00"), 600, 600, 590, 1, 595, 605, 590,
                        QStringLiteral("599"), QStringLiteral("601"), 1.7f, std::nullopt, 1));
    Clock::setFixed(QDateTime(QDate(2026, 12, 10), QTime(18, 0)));
    if (restarted)
        PortalImport::forgetImportedQuotes();
    m_server->clearRoutes();
    serveYahooBatches({{"1002", 995}, {"1004", 310}, {"1005", 2010}, {"1006", 490}});
    Answers *answers = nullptr;
    runFromMenu(QStringLiteral("optSite_0"), {u("はい"), QStringLiteral("OK")}, &answers);
    QVERIFY2(seenContains(answers->text(1), u("株価取込を完了できませんでした。ポータルのページに次の銘柄の株価がありませんでした："
                                              "1001、1003")),
             qPrintable(answers->text(1)));
    delete answers;
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2026 WHERE YMD = '2026-12-10'")), 4);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2026 WHERE YMD = '2026-12-10' AND Scode IN ('1001', '1003')")), 0);
}

// The disk fills while the copy writes: the engine undoes the copy's
// transaction, and the copy says so in the disk's words, not in those of the
// end of a transaction that was no longer there. Nothing of the day is
// stored, and the copy again, with room, stores it whole.
void TestClosingImport::fullDiskDuringTheCopyIsNamed()
{
    QVERIFY(Database::exec(KabuDB(), QStringLiteral("DELETE FROM COMPANY")));
    {
        Database::Transaction tx(KabuDB());
        for (int i = 0; i < 600; ++i) {
            const QString code = QString::number(3000 + i);
            QVERIFY(Database::exec(KabuDB(),
                                   QStringLiteral("INSERT INTO COMPANY (SCODE, NAME, GYOUID, TOKYO, OSAKA, NAGOYA, SAPPORO, "
                                                  "NIIGATA, KYOTO, HIROSHIMA, FUKUOKA, ONE, TWO, NEWTWO, TENTO, DOW225, "
                                                  "DOW300, DOW500) VALUES (?, ?, 15, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0)"),
                                   {code, u("銘柄") + code}));
            QVERIFY(Save_Zaraba(KabuDB(), code, QStringLiteral("15:00"), 500 + i, 500 + i, 490, 1000, 495, 510, 489,
                                QStringLiteral("499"), QStringLiteral("501"), 2.0f, std::nullopt, 1));
        }
        QVERIFY(tx.commit());
    }
    QVERIFY(FullDisk::fill(KabuDB()) > 0);

    PortalImport run;
    run.registrationDate = QDate(2026, 12, 9);
    QString summary;
    QVERIFY(!run.CopyPriceList(KabuDB(), run.registrationDate, &summary));
    QVERIFY2(run.copyFailure.full(), qPrintable(run.copyFailure.text));
    QVERIFY(Database::lastFailure(KabuDB()).full());
    QCOMPARE(Database::transactionDepth(KabuDB()), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2026")), 0);

    QVERIFY(FullDisk::makeRoom(KabuDB()));
    QVERIFY(run.CopyPriceList(KabuDB(), run.registrationDate, &summary));
    QVERIFY2(summary.startsWith(lines({u("株価取込完了しました。"), u("東証1部-成功(取込数：600)")})), qPrintable(summary));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2026 WHERE YMD = '2026-12-09'")), 600);
}

// The publisher route with Vesslor holding the write lock past the wait: the
// first market's rows cannot be stored, and the run ends there with one
// message instead of waiting for every row and market in turn.
void TestClosingImport::databaseHeldPastTheWaitStopsThePublisherRun()
{
    servePublisher();
    OtherProgram vesslor(KabuDatabase::path());
    QVERIFY(vesslor.hold());
    setBusyWait(KabuDB(), 100);
    Answers *answers = nullptr;
    runFromMenu(QStringLiteral("optSite_1"), {u("はい"), QStringLiteral("OK")}, &answers);
    vesslor.release();
    const QString told = answers->text(1);
    delete answers;
    checkHeldStop(told, u("株価取込を中止しました。東証1部の株価を保存できませんでした"));
    QCOMPARE(asked().size(), 1 + 50);

    runFromMenu(QStringLiteral("optSite_1"), {u("はい"), QStringLiteral("OK")}, &answers);
    QVERIFY2(seenContains(answers->text(1), lines({u("株価取込完了しました。"), u("東証1部-成功(取込数：52)")})),
             qPrintable(answers->text(1)));
    delete answers;
}

// A quote that the database refuses (a time longer than its column): its
// market is no success, the summary names the stock, and the quote that
// ZARABA_NEW held for it from earlier in the day is not copied as its close.
void TestClosingImport::refusedQuoteIsNoSuccessAndLeavesNoClose()
{
    registerStocks();
    QVERIFY(Save_Zaraba(KabuDB(), QStringLiteral("1001"), QStringLiteral("10:00"), 1400, 1400, 1500, 1, 1400, 1400,
                        1400, QStringLiteral("1399"), QStringLiteral("1401"), -6.7f, std::nullopt, 1));
    m_server->serve(QStringLiteral("/q?s=1001+1002+1003&d=3m"),
                    yahooPage({yahooBlock("1001", "15:00:00:00", 1512, 1500), yahooBlock("1002", "15:00", 990, 1000),
                               yahooBlock("1003", "15:00", 812, 800)}));
    m_server->serve(QStringLiteral("/q?s=1004+1005+1006&d=3m"),
                    yahooPage({yahooBlock("1004", "15:00", 300, 290), yahooBlock("1005", "15:00", 2000, 2000),
                               yahooBlock("1006", "15:00", 488, 500)}));
    m_server->serve(QStringLiteral("/q?s=1007&d=3m"), yahooPage({yahooBlock("1007", "15:00", 100, 99)}));
    Answers *answers = nullptr;
    runFromMenu(QStringLiteral("optSite_0"), {u("はい"), QStringLiteral("OK")}, &answers);
    const QString summary = answers->text(1);
    delete answers;
    QVERIFY2(seenContains(summary, lines({u("株価取込を完了できませんでした。次の銘柄の株価は保存されていません：1001"),
                                          u("東証1部-失敗(取込数：0、未保存：1)"), u("東証2部-成功(取込数：1)")})),
             qPrintable(summary));
    QVERIFY(!summary.contains(u("完了しました")));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2026 WHERE Scode = '1001'")), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2026")), 5);
}

// Every batch page comes back with status 200 but holds none of the batch's
// stocks (the portal's "busy" page, or no quote page at all): the batch is
// one that could not be fetched. Its stocks are named as not on the portal's
// page (it came; no download failed), their markets are no
// success, a price board's quote of the morning is not copied as their
// close, and the run again asks for them. A halted stock on a good page
// ("---" for its price) is no such page: nothing of it is stored or named.
void TestClosingImport::pageWithoutTheBatchsStocks_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("page");      // what the broken batch is answered with
    QTest::addColumn<bool>("allPages");     // every batch so, else the first alone
    QTest::addColumn<QString>("told");      // in the first run's summary
    QTest::addColumn<int>("copied");        // rows of the day after the first run
    QTest::addColumn<QStringList>("again"); // the batches the run again asks for

    const QString yahoo1 = QStringLiteral("/q?s=1001+1002+1003&d=3m");
    const QString yahoo2 = QStringLiteral("/q?s=1004+1005+1006&d=3m");
    const QString yahoo3 = QStringLiteral("/q?s=1007&d=3m");
    const QString tail = QStringLiteral("&sv=ST&pg=basic_view.html");
    const QString infoseek1 = QStringLiteral("/View?qt=1001+1002+1003+1004+1005+1006") + tail;
    const QString infoseek2 = QStringLiteral("/View?qt=1007") + tail;
    const QString allNamed = lines({u("株価取込を完了できませんでした。ポータルのページに次の銘柄の株価がありませんでした："
                                      "1001、1002、1003、1004、1005、1006"),
                                    u("東証1部-失敗(取込数：0、未保存：1)"), u("東証2部-失敗(取込数：0、未保存：1)")});
    const QString firstNamed = lines({u("株価取込を完了できませんでした。ポータルのページに次の銘柄の株価がありませんでした："
                                        "1001、1002、1003"),
                                      u("東証1部-失敗(取込数：0、未保存：1)"), u("東証2部-失敗(取込数：0、未保存：1)"),
                                      u("大証1部-失敗(取込数：0、未保存：1)"), u("大証2部-成功(取込数：0)"),
                                      u("名証1部-成功(取込数：0)"), u("名証2部-成功(取込数：1)")});
    QTest::newRow("Yahoo, every page busy")
        << "optSite_0" << "busy" << true << allNamed << 0 << QStringList{yahoo1, yahoo2, yahoo3};
    QTest::newRow("Yahoo, first page busy")
        << "optSite_0" << "busy" << false << firstNamed << 3 << QStringList{yahoo1, yahoo3};
    QTest::newRow("Yahoo, first page not the portal's quote page")
        << "optSite_0" << "other" << false << firstNamed << 3 << QStringList{yahoo1, yahoo3};
    QTest::newRow("Yahoo, first page of other stocks")
        << "optSite_0" << "others" << false << firstNamed << 3 << QStringList{yahoo1, yahoo3};
    QTest::newRow("Yahoo, a halted stock")
        << "optSite_0" << "halted" << false
        << lines({u("株価取込完了しました。"), u("東証1部-成功(取込数：1)"), u("東証2部-成功(取込数：0)")}) << 5
        << QStringList{"/q?s=1002+1007&d=3m"};
    QTest::newRow("Infoseek, every page busy")
        << "optSite_2" << "busy" << true << allNamed << 0 << QStringList{infoseek1, infoseek2};
    QTest::newRow("Infoseek, first page not the portal's quote page")
        << "optSite_2" << "other" << false << allNamed << 0 << QStringList{infoseek1, infoseek2};
}

void TestClosingImport::pageWithoutTheBatchsStocks()
{
    QFETCH(QString, option);
    QFETCH(QString, page);
    QFETCH(bool, allPages);
    QFETCH(QString, told);
    QFETCH(int, copied);
    QFETCH(QStringList, again);
    registerStocks();
    const bool yahoo = option == QLatin1String("optSite_0");
    // A price board's quote of the morning: no close of the day.
    Clock::setFixed(QDateTime(QDate(2026, 12, 9), QTime(10, 30)));
    QVERIFY(Save_Zaraba(KabuDB(), QStringLiteral("1001"), QStringLiteral("10:30"), 1400, 1400, 1390, 1, 1395, 1405,
                        1390, QStringLiteral("1399"), QStringLiteral("1401"), 0.7f, std::nullopt, 1));
    Clock::setFixed(QDateTime(QDate(2026, 12, 9), QTime(18, 0)));

    const QMap<QString, int> closes{{"1001", 1512}, {"1002", 990}, {"1003", 519}, {"1004", 300},
                                    {"1005", 2000}, {"1006", 488}, {"1007", 100}};
    const QString tail = QStringLiteral("&sv=ST&pg=basic_view.html");
    const QList<QStringList> infoseekRows = {
        {"1001", "1,512", "15:00", "+12", "+0.80%", "4,567,800", "1,500", "1,520", "1,495"},
        {"1002", "990", "15:00", "-10", "-1.00%", "3,000", "1,000", "1,001", "985"},
        {"1003", "519", "15:00", "+9", "+1.76%", "8,000", "510", "520", "505"},
        {"1004", "300", "15:00", "+10", "+3.45%", "4,000", "290", "305", "289"},
        {"1005", "2,000", "15:00", "+0", "0.00%", "5,000", "2,000", "2,010", "1,990"},
        {"1006", "488", "15:00", "-12", "-2.40%", "6,000", "500", "501", "480"}};
    const auto serveGood = [&] {
        if (yahoo) {
            serveYahooBatches(closes);
            // What the day lacks after a run that stored all but the halted stock.
            m_server->serve(QStringLiteral("/q?s=1002+1007&d=3m"),
                            yahooPage({yahooBlock("1002", "15:00", 990, 1000), yahooBlock("1007", "15:00", 100, 99)}));
        } else {
            m_server->serve(QStringLiteral("/View?qt=1001+1002+1003+1004+1005+1006") + tail, infoseekPage(infoseekRows));
            m_server->serve(QStringLiteral("/View?qt=1007") + tail,
                            infoseekPage({{"1007", "100", "15:00", "+1", "+1.00%", "1,000", "99", "101", "98"}}));
        }
    };
    serveGood();
    QStringList broken = yahoo ? QStringList{QStringLiteral("/q?s=1001+1002+1003&d=3m")}
                               : QStringList{QStringLiteral("/View?qt=1001+1002+1003+1004+1005+1006") + tail};
    if (allPages)
        broken << (yahoo ? QStringList{QStringLiteral("/q?s=1004+1005+1006&d=3m"), QStringLiteral("/q?s=1007&d=3m")}
                         : QStringList{QStringLiteral("/View?qt=1007") + tail});
    const auto encoded = [yahoo](const QString &html) { return yahoo ? eucJp(html) : CodePage932::encode(html); };
    QByteArray answer;
    if (page == QLatin1String("busy"))
        answer = encoded(busyHtml());
    else if (page == QLatin1String("other"))
        answer = encoded(u("<html><head><title>お知らせ</title></head><body>メンテナンス中です。</body></html>\n"));
    else if (page == QLatin1String("others"))
        answer = yahooPage({yahooBlock("9984", "15:00", 5000, 4900), yahooBlock("7203", "15:00", 2500, 2490)});
    else // 1002 halted: the portal shows its price as "---"
        answer = eucJp(yahooBlock("1001", "15:00", 1512, 1502)
                       + yahooBlock("1002", "15:00", 0, 1000).replace(QStringLiteral("<b>0</b>"), QStringLiteral("<b>---</b>"))
                       + yahooBlock("1003", "15:00", 519, 510));
    for (const QString &path : std::as_const(broken))
        m_server->serve(path, answer);

    Answers *answers = nullptr;
    runFromMenu(option, {u("はい"), QStringLiteral("OK")}, &answers);
    const QString summary = answers->text(1);
    delete answers;
    QVERIFY2(seenContains(summary, told), qPrintable(summary));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2026 WHERE YMD = '2026-12-09'")), copied);
    // The board's quote of the morning is never 1001's close.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2026 WHERE \"End\" = 1400")), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2026 WHERE Scode = '1002'")), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA_NEW WHERE SCODE = '1002'")), 0);

    // The run again, with the portal answering: what the day lacks is asked for and stored.
    m_server->clearRoutes();
    serveGood();
    m_server->clearLog();
    runFromMenu(option, {u("はい"), QStringLiteral("OK")}, &answers);
    const QString second = answers->text(1);
    delete answers;
    QVERIFY2(seenContains(second, u("株価取込完了しました。")) && !second.contains(u("失敗")), qPrintable(second));
    QCOMPARE(asked().mid(1), again);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2026 WHERE YMD = '2026-12-09'")), 6);
    QCOMPARE(count(QStringLiteral("SELECT \"End\" FROM PRICE_LIST2026 WHERE Scode = '1001'")), 1512);
}

// Every stock has a price board's quote of 10:30 (777) stored for the day;
// the evening's first batch page gives only part of what it should. A stock
// counts as on its page only with its price, open, high and low there: the
// others of the batch are named as not on the portal's page, their markets
// are no success, the board's quote is no close of theirs, and nothing is
// stored as zeros. The run again with whole pages completes the day, with
// the closes a run on whole pages stores at once.
void TestClosingImport::stockOnItsPageOnlyWithItsFiguresWhole_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("page");     // what the first batch is answered with
    QTest::addColumn<QStringList>("named"); // the stocks the page does not give whole

    const QStringList first3{"1001", "1002", "1003"};
    QTest::newRow("Yahoo, whole pages") << "optSite_0" << "whole" << QStringList{};
    QTest::newRow("Yahoo, codes without figures") << "optSite_0" << "no figures" << first3;
    QTest::newRow("Yahoo, sent as UTF-8") << "optSite_0" << "utf-8" << first3;
    QTest::newRow("Yahoo, cut after 1002's volume") << "optSite_0" << "cut" << QStringList{"1002", "1003"};
    QTest::newRow("Yahoo, half the batch") << "optSite_0" << "half" << QStringList{"1001", "1003"};
    QTest::newRow("Infoseek, whole pages") << "optSite_2" << "whole" << QStringList{};
    QTest::newRow("Infoseek, cut after 1003's volume")
        << "optSite_2" << "cut" << QStringList{"1003", "1004", "1005", "1006"};
    QTest::newRow("Infoseek, half the batch") << "optSite_2" << "half" << QStringList{"1002", "1004", "1006"};
}

void TestClosingImport::stockOnItsPageOnlyWithItsFiguresWhole()
{
    QFETCH(QString, option);
    QFETCH(QString, page);
    QFETCH(QStringList, named);
    registerStocks();
    const bool yahoo = option == QLatin1String("optSite_0");
    const QMap<QString, int> closes{{"1001", 1512}, {"1002", 990}, {"1003", 519}, {"1004", 300},
                                    {"1005", 2000}, {"1006", 488}, {"1007", 100}};
    Clock::setFixed(QDateTime(QDate(2026, 12, 9), QTime(10, 30)));
    for (auto it = closes.cbegin(); it != closes.cend(); ++it)
        QVERIFY(Save_Zaraba(KabuDB(), it.key(), QStringLiteral("10:30"), 777, 777, 770, 1, 775, 780, 770,
                            QStringLiteral("776"), QStringLiteral("778"), 0.9f, std::nullopt, 1));
    Clock::setFixed(QDateTime(QDate(2026, 12, 9), QTime(18, 0)));

    const auto infoseekRow = [&](const QString &code) {
        const int c = closes[code];
        return QStringList{code, withSeparators(c), QStringLiteral("15:00"), QStringLiteral("+10"),
                           QStringLiteral("+1.00%"), QStringLiteral("1,000"), withSeparators(c - 5),
                           withSeparators(c + 5), withSeparators(c - 8)};
    };
    const auto block = [&](const QString &code) { return yahooBlock(code, QStringLiteral("15:00"), closes[code], closes[code] - 10); };
    const auto path = [&](const QStringList &codes) {
        return yahoo ? QStringLiteral("/q?s=") + codes.join(QLatin1Char('+')) + QStringLiteral("&d=3m")
                     : QStringLiteral("/View?qt=") + codes.join(QLatin1Char('+')) + QStringLiteral("&sv=ST&pg=basic_view.html");
    };
    // Whole pages for the stocks a run asks for, in its batches.
    const auto serveWhole = [&](const QStringList &codes) {
        const int span = yahoo ? 3 : 6;
        for (int i = 0; i < codes.size(); i += span) {
            const QStringList batch = codes.mid(i, span);
            QStringList blocks;
            QList<QStringList> rows;
            for (const QString &code : batch) {
                blocks << block(code);
                rows << infoseekRow(code);
            }
            m_server->serve(path(batch), yahoo ? yahooPage(blocks) : infoseekPage(rows));
        }
    };
    const QStringList listed{"1001", "1002", "1003", "1004", "1005", "1006", "1007"};
    serveWhole(listed);
    const QStringList firstBatch = listed.mid(0, yahoo ? 3 : 6);
    QByteArray answer;
    if (yahoo) {
        QStringList blocks;
        for (const QString &code : firstBatch) {
            QString b = block(code);
            if (page == QLatin1String("no figures")) // the block's header alone: the portal's error layout
                b = b.left(b.indexOf(u("<td nowrap><small>取引値"))) + u("<td>只今表示できません。</td></tr>\n");
            if (page == QLatin1String("half") && named.contains(code))
                continue;
            if (page == QLatin1String("cut") && code == QLatin1String("1002")) {
                blocks << b.left(b.indexOf(u("<td nowrap><small>始値"))); // the page ends there
                break;
            }
            blocks << b;
        }
        QString html = QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                      "charset=EUC-JP\"></head><body><table>\n")
                       + blocks.join(QString());
        if (page != QLatin1String("cut"))
            html += QStringLiteral("</table></body></html>\n");
        answer = page == QLatin1String("utf-8") ? html.toUtf8() : eucJp(html);
    } else {
        QList<QStringList> rows;
        for (const QString &code : firstBatch)
            if (page != QLatin1String("half") || !named.contains(code))
                rows << infoseekRow(code);
        QString html = CodePage932::decode(infoseekPage(rows));
        if (page == QLatin1String("cut")) { // the page ends after 1003's volume cell
            qsizetype at = html.indexOf(QStringLiteral("value=\"1003\""));
            for (int cell = 0; cell < 5; ++cell)
                at = html.indexOf(QStringLiteral("<td nowrap>"), at + 1);
            html.truncate(at);
        }
        answer = CodePage932::encode(html);
    }
    m_server->serve(path(firstBatch), answer);

    Answers *answers = nullptr;
    runFromMenu(option, {u("はい"), QStringLiteral("OK")}, &answers);
    const QString summary = answers->text(1);
    delete answers;
    if (named.isEmpty())
        QVERIFY2(seenContains(summary, u("株価取込完了しました。")) && !summary.contains(u("失敗")), qPrintable(summary));
    else
        QVERIFY2(seenContains(summary, u("株価取込を完了できませんでした。ポータルのページに次の銘柄の株価がありませんでした：")
                                           + named.join(u("、")))
                     && !summary.contains(u("取得できませんでした")),
                 qPrintable(summary));
    // One market for each of 1001 to 1006, in this order.
    const QStringList markets{u("東証1部"), u("東証2部"), u("大証1部"), u("名証2部"), u("ナスダック"), u("店頭")};
    for (int i = 0; i < markets.size(); ++i)
        QVERIFY2(seenContains(summary, markets[i] + (named.contains(listed[i]) ? u("-失敗(取込数：0、未保存：1)")
                                                                            : u("-成功(取込数：1)"))),
                 qPrintable(markets[i] + QLatin1Char(' ') + summary));
    const auto checkCloses = [&](const QStringList &missing) {
        for (const QString &code : listed.mid(0, 6)) {
            const QString where = QStringLiteral(" FROM PRICE_LIST2026 WHERE YMD = '2026-12-09' AND Scode = '%1'").arg(code);
            if (missing.contains(code))
                QVERIFY2(count(QStringLiteral("SELECT COUNT(*)") + where) == 0, qPrintable(code));
            else
                QVERIFY2(count(QStringLiteral("SELECT \"End\"") + where) == closes[code], qPrintable(code));
        }
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2026 WHERE \"End\" = 777 OR Stt = 775")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2026 WHERE Stt = 0 OR Hi = 0 OR Low = 0 OR \"End\" = 0")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA_NEW WHERE E_PRICE = 0 OR STT = 0")), 0);
    };
    checkCloses(named);

    // The run again, on whole pages, asks for what the day lacks (and for
    // Sapporo's 1007, which no market takes) and completes it.
    m_server->clearRoutes();
    QStringList lacking = named;
    lacking << QStringLiteral("1007");
    serveWhole(lacking);
    m_server->clearLog();
    runFromMenu(option, {u("はい"), QStringLiteral("OK")}, &answers);
    const QString second = answers->text(1);
    delete answers;
    QVERIFY2(seenContains(second, u("株価取込完了しました。")) && !second.contains(u("失敗")), qPrintable(second));
    QStringList again;
    for (int i = 0; i < lacking.size(); i += yahoo ? 3 : 6)
        again << path(lacking.mid(i, yahoo ? 3 : 6));
    if (yahoo && lacking.size() % 3 == 0)
        again << path({}); // a list the batch divides ends with an empty request
    QCOMPARE(asked().mid(1), again);
    checkCloses({});
}

// The day-trade monitor is set to Infoseek while a Yahoo closing import
// runs; the monitor's run comes while the import waits for its page. Each
// asks its own portal, and the monitor's setting is what it was: the import
// has a portal of its own and changes no setting that the monitor reads.
void TestClosingImport::monitorKeepsItsPortalDuringAnImport()
{
    registerStocks();
    QVERIFY(Database::exec(KabuDB(), QStringLiteral("DELETE FROM SHIHYOU")));
    DaySite = 1;
    const QString tail = QStringLiteral("&sv=ST&pg=basic_view.html");
    const QString monitorFirst = QStringLiteral("/View?qt=1001+1002+1003+1004+1005+1006") + tail;
    const QString monitorSecond = QStringLiteral("/View?qt=1007") + tail;
    m_server->serve(monitorFirst, infoseekPage({{"1001", "1,430", "10:15", "+30", "+2.14%", "5,000", "1,400", "1,440",
                                                 "1,395"},
                                                {"1004", "310", "10:15", "+10", "+3.33%", "2,000", "300", "311", "299"}}));
    m_server->serve(monitorSecond, infoseekPage({{"1007", "101", "10:15", "+2", "+2.02%", "900", "99", "101", "98"}}));
    const QString importFirst = QStringLiteral("/q?s=1001+1002+1003&d=3m");
    m_server->stall(importFirst);

    mdiKabrelo::instance()->menuEntry(QStringLiteral("mnuMTrade"))->trigger();
    QPointer<frmDayTrade2> monitor = frmDayTrade2::existing();
    QVERIFY(monitor);
    monitor->Batch.pause = [](int) {};
    QAction *update = monitor->Toolbar1->findChild<QAction *>(QStringLiteral("Update"));
    QVERIFY(update);

    bool ran = false;
    QStringList monitorAsked;
    qint16 daySiteMeanwhile = -1;
    QString monitorTold = QStringLiteral("not run");
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<frmImportSelect *>(QApplication::activeModalWidget());
        if (ran || !dialog || !dialog->IntStock->stillExecuting() || !asked().contains(importFirst))
            return;
        ran = true;
        daySiteMeanwhile = DaySite;
        const qsizetype before = asked().size();
        update->trigger(); // the monitor's whole run, inside the import's wait
        monitorAsked = asked().mid(before);
        monitorTold = mdiKabrelo::existing()->Status->panelText(3);
        QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
    });
    poll.start();
    Answers *answers = nullptr;
    runFromMenu(QStringLiteral("optSite_0"), {u("はい"), QStringLiteral("OK")}, &answers);
    poll.stop();
    delete answers;
    QVERIFY(ran);
    QCOMPARE(daySiteMeanwhile, qint16(1));
    QCOMPARE(DaySite, qint16(1));
    QCOMPARE(monitorAsked, (QStringList{monitorFirst, monitorSecond}));
    // The monitor's page gave two of its six stocks: the others are named.
    QCOMPARE(monitorTold, u("ポータルのページに次の銘柄の株価がありません：1002、1003、1005、1006"));
    QCOMPARE(asked().filter(QStringLiteral("/q?")), (QStringList{"/q?s=998407+998405&d=3m", importFirst}));
    // The monitor's quotes came from Infoseek, as its own pages give them.
    QCOMPARE(count(QStringLiteral("SELECT E_PRICE FROM ZARABA_NEW WHERE SCODE = '1001'")), 1430);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA")), 3);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SHIHYOU")), 0);

    // After the import, the monitor still asks Infoseek.
    m_server->clearLog();
    update->trigger();
    QCOMPARE(asked(), (QStringList{monitorFirst, monitorSecond}));
    if (auto *sub = qobject_cast<QMdiSubWindow *>(monitor->parentWidget()))
        sub->close();
    else
        monitor->close();
    QTRY_VERIFY(monitor.isNull());
}

// A publisher run at the weekend shows three boxes inside its run: the
// date box, the question after a market that failed, and the result box. The
// day-trade monitor in automatic mode and the price boards' refresh (never
// open together) are timer runs: each minute that comes while a box waits for
// the user runs under the box (it makes its requests and stores what it
// got); a minute that comes while the run waits for a page is held, and runs
// as soon as the next box is up. No box of the run is shown inside a write
// transaction.
void TestClosingImport::timerRunsGoOnWhileTheImportsBoxesAreUp_data()
{
    QTest::addColumn<bool>("monitorRuns");
    QTest::newRow("day-trade monitor") << true;
    QTest::newRow("price board") << false;
}

void TestClosingImport::timerRunsGoOnWhileTheImportsBoxesAreUp()
{
    QFETCH(bool, monitorRuns);
    registerStocks();
    Clock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(10, 0))); // Saturday: the date is asked for
    servePublisher();
    // Tokyo's first section fails at its first page; the second's first page stalls.
    m_server->serve(listPath(pagesOf(0).first()), "gone", "text/html", 404);
    const QString stalled = listPath(pagesOf(1).first());
    m_server->stall(stalled);
    const QString tail = QStringLiteral("&sv=ST&pg=basic_view.html");
    const QString monitorPage = QStringLiteral("/View?qt=1001+1002+1003+1004+1005+1006") + tail;
    // Whole, so that the monitor has no stock to name in the status bar.
    m_server->serve(monitorPage,
                    monitorsFirstPage("10:00"));
    m_server->serve(QStringLiteral("/View?qt=1007") + tail, monitorsSecondPage("10:00"));
    const QString boardPage = QStringLiteral("/board/1002");
    m_server->serveFile(boardPage, TestEnv::fixture(QStringLiteral("quotes/stock_sjis.html")));
    Timeout = 0; // only the release ends the stalled page
    PriceUpdate = 0;
    PriceTime = 1;
    UpdStt = QStringLiteral("00:00");
    UpdEnd = QStringLiteral("23:59");

    mdiKabrelo *frame = mdiKabrelo::instance();
    frame->Timer1->stop();
    QPointer<QWidget> window;
    QTimer *timer = frame->Timer1;
    QPointer<frmDayTrade2> monitor;
    if (monitorRuns) {
        frame->menuEntry(QStringLiteral("mnuMTrade"))->trigger();
        monitor = frmDayTrade2::existing();
        QVERIFY(monitor);
        monitor->Timer1->stop();
        monitor->Toolbar1_ButtonClick(QStringLiteral("Auto"));
        QVERIFY(monitor->AutoMode);
        timer = monitor->Timer1;
        window = monitor;
    } else {
        frame->Show_PriceBord(0, u("東二"), QStringLiteral("1002"), m_server->url(boardPage), 0, 0, 1, 1);
        window = qobject_cast<frmPrice *>(frame->activeChild());
        QVERIFY(window);
    }

    // Where each run made its request: under a box, or inside the import's page wait.
    QPointer<frmImportSelect> import;
    const auto where = [&] {
        if (import && import->IntStock->stillExecuting())
            return QStringLiteral("page");
        QWidget *modal = QApplication::activeModalWidget();
        return modal && modal != import ? QStringLiteral("box") : QStringLiteral("none");
    };
    QStringList runs;
    int done = 0;
    std::function<DayTradeBatch::Page(const QString &)> fetchPage;
    const auto refresh = FrameHooks::updatePriceBoard;
    if (monitor) {
        fetchPage = monitor->Batch.fetchPage;
        monitor->Batch.fetchPage = [&, fetchPage](const QString &address) {
            if (address.contains(QLatin1String("qt=1001+")))
                runs << where();
            return fetchPage(address);
        };
    } else {
        FrameHooks::updatePriceBoard = [&, refresh](int index) {
            runs << where();
            refresh(index);
            ++done;
        };
    }
    const auto runDone = [&] { return monitor ? !monitor->Batch.BusyFlag : done == runs.size(); };
    // The minute comes as the timer fires: at once, in whatever loop the program is in.
    QStringList minutesDuringThePage;
    const auto minute = [&] {
        timer->setSingleShot(true);
        timer->setInterval(1);
        timer->start();
    };
    QMetaObject::Connection pageMinute;
    WaitLimit::when([&] { return import && import->IntStock->stillExecuting() && m_server->requests().contains(stalled); },
                    [&] {
                        pageMinute = connect(timer, &QTimer::timeout, frame, [&] { minutesDuringThePage << where(); });
                        minute();
                        // The minute has come (and is held) before the page does.
                        WaitLimit::when([&] { return !timer->isActive(); }, [&] {
                            QCoreApplication::processEvents();
                            m_server->release(stalled, listPage({2100}));
                        });
                    });

    QList<int> depths;
    int boxes = 0;
    QPointer<QWidget> lastBox;
    Answers *answers = nullptr;
    runFromMenu(QStringLiteral("optSite_1"), {u("はい"), QStringLiteral("OK"), u("はい"), QStringLiteral("OK")}, &answers,
                [&](frmImportSelect *dialog) {
                    import = dialog;
                    answers->ready = [&](QWidget *box) {
                        if (seenContains(ModalAnswer::textOf(box), u("株価取込を実行します。")))
                            return true; // the question that starts the run
                        if (box != lastBox) {
                            lastBox = box;
                            ++boxes;
                            depths << Database::transactionDepth(KabuDB());
                            // The result box lets go the minute held during the page.
                            if (boxes < 3)
                                minute();
                        }
                        if (runs.size() < boxes || !runDone())
                            return false;
                        if (auto *date = box->findChild<QLineEdit *>())
                            date->setText(QStringLiteral("2026/12/11"));
                        return true;
                    };
                });
    const QStringList seen = answers->seen;
    delete answers;
    disconnect(pageMinute);
    FrameHooks::updatePriceBoard = refresh;
    if (monitor)
        monitor->Batch.fetchPage = fetchPage;
    timer->setSingleShot(false);
    timer->setInterval(60000);
    frame->Timer1->start();

    QCOMPARE(seen.size(), 4);
    QVERIFY2(seen.at(1).contains(u("登録日付を入力してください。")), qPrintable(seen.at(1)));
    QVERIFY2(seenContains(seen.at(2), u("東証1部の株価取得に失敗しました。")), qPrintable(seen.at(2)));
    QVERIFY2(seenContains(seen.at(3), u("株価取込完了しました。")), qPrintable(seen.at(3)));
    QCOMPARE(depths, (QList<int>{0, 0, 0}));
    // The minute during the page came while it was awaited, and was held.
    QCOMPARE(minutesDuringThePage, QStringList{"page"});
    // One run under each box, none inside the page's wait.
    QCOMPARE(runs, (QStringList{"box", "box", "box"}));
    if (monitorRuns)
        QCOMPARE(m_server->requests().count(monitorPage), 3);
    else
        QCOMPARE(m_server->requests().count(boardPage), 1 + 3); // its opening, then the minutes
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2026 WHERE YMD = '2026-12-11' AND Scode = '2100'")), 1);

    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        sub->close();
    QTRY_VERIFY(!window);
}

// A database whose year table is named in another letter case: the closing
// import stores the day in it, and the price list, the holdings list and the
// chart read it back.
void TestClosingImport::yearTableInAnotherLetterCase()
{
    registerStocks();
    QVERIFY(Database::exec(KabuDB(), QStringLiteral("DROP TABLE PRICE_LIST2026")));
    Create_PriceList(KabuDB(), QStringLiteral("price_list2026"));
    QVERIFY(Database::tables(KabuDB()).contains(QStringLiteral("price_list2026")));
    // The start-up takes it for the year's table and makes no other.
    QString error;
    QVERIFY2(KabuDatabase::upkeep(KabuDB(), Clock::today(), &error), qPrintable(error));
    QCOMPARE(Database::tables(KabuDB()).filter(QStringLiteral("2026")), QStringList{"price_list2026"});
    serveYahooBatches({{"1001", 1512}, {"1002", 990}, {"1003", 519}, {"1004", 300}, {"1005", 2000}, {"1006", 488}});
    Answers *answers = nullptr;
    runFromMenu(QStringLiteral("optSite_0"), {u("はい"), QStringLiteral("OK")}, &answers);
    QVERIFY2(seenContains(answers->text(1), u("株価取込完了しました。")), qPrintable(answers->text(1)));
    delete answers;
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM price_list2026 WHERE YMD = '2026-12-09'")), 6);

    // The price list, from the chart menu: the day and its rows.
    mdiKabrelo *frame = mdiKabrelo::existing();
    ModalAnswer::takeSeen();
    frame->menuEntry(QStringLiteral("mnuCList"))->trigger();
    frmPriceList *list = frmPriceList::existing();
    QVERIFY(list);
    QCOMPARE(ModalAnswer::takeSeen(), QStringList());
    QCOMPARE(list->windowTitle(), u("株価一覧-2026/12/09"));
    QCOMPARE(list->cmbYMD->count(), 1);
    QStringList codes;
    for (int r = 1; r < list->fgrPriceList->Rows(); ++r)
        codes << list->fgrPriceList->TextMatrix(r, 0);
    codes.sort();
    QCOMPARE(codes, (QStringList{"1001", "1002", "1003", "1004", "1005", "1006"}));
    list->parentWidget()->close();

    // The holdings list, from the stock menu: a long position in 1001 priced at the day's close.
    QVERIFY(Database::exec(KabuDB(), QStringLiteral("INSERT INTO MYSTOCK (SCODE, ORDERCOUNT, KYMD, UYMD, URIKAI, KAINE, "
                                                    "URINE, \"ORDER\", SASHI, MANY) VALUES ('1001', 1, '2026/11/02', "
                                                    "'//', 0, 1400, 0, 1, 1400, 100)")));
    frame->menuEntry(QStringLiteral("mnuMmystock"))->trigger();
    QPointer<frmMyStock> holdings = frmMyStock::existing();
    QVERIFY(holdings);
    QCOMPARE(holdings->lblDataDate->text(), u("2026年12月09日現在"));
    QCOMPARE(holdings->gridRows(), 2);
    QCOMPARE(holdings->gridText(1, 10), QStringLiteral("1512"));
    holdings->close();
    QTRY_VERIFY(holdings.isNull());

    // The chart's daily bars.
    ChartModel chart;
    QVERIFY(chart.LoadPrice(KabuDB(), QStringLiteral("1001"), ChartModel::Daily, 0, Clock::today()));
    QCOMPARE(chart.chartData.last(), 0);
    QCOMPARE(chart.chartData.at(1, 0), QStringLiteral("2026/12/09"));
}

void TestClosingImport::registrationDate_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("indexTime"); // "" serves no index page
    QTest::addColumn<QString>("expected");
    QTest::newRow("index page") << QDateTime(QDate(2026, 12, 9), QTime(18, 0)) << "12/08" << "2026/12/08";
    QTest::newRow("December read in January")
        << QDateTime(QDate(2027, 1, 4), QTime(7, 0)) << "12/30" << "2026/12/30";
    QTest::newRow("index time that is no date") << QDateTime(QDate(2026, 12, 9), QTime(15, 0)) << "15:00"
                                                << "2026/12/09";
    QTest::newRow("Monday before 08:30") << QDateTime(QDate(2026, 12, 7), QTime(8, 29)) << "" << "2026/12/06";
    QTest::newRow("08:30") << QDateTime(QDate(2026, 12, 7), QTime(8, 30)) << "" << "2026/12/07";
    QTest::newRow("16:30") << QDateTime(QDate(2026, 12, 7), QTime(16, 30)) << "" << "2026/12/07";
    QTest::newRow("evening") << QDateTime(QDate(2026, 12, 11), QTime(23, 0)) << "" << "2026/12/11";
}

void TestClosingImport::registrationDate()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, indexTime);
    QFETCH(QString, expected);
    Clock::setFixed(now);
    if (!indexTime.isEmpty())
        m_server->serve(QStringLiteral("/q?s=998407+998405&d=3m"),
                        yahooPage({yahooBlock(QStringLiteral("998405.T"), indexTime, 1000, 990)}));
    frmImportSelect dialog;
    QCOMPARE(dialog.GetTourokuYMD(), expected);
}

void TestClosingImport::registrationDateTypedAtTheWeekend()
{
    Clock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(10, 0))); // Saturday, no index page
    frmImportSelect dialog;
    const auto type = [](const QString &text) {
        ModalAnswer::act([text](QWidget *w) {
            QCOMPARE(w->windowTitle(), u("登録日入力"));
            w->findChild<QLineEdit *>()->setText(text);
            ModalAnswer::click(w, QStringLiteral("OK"));
        });
    };
    // A wrong date is refused and asked again; the date is stored in one form.
    // Each box is answered once the one before it has been.
    ModalAnswer::act([&type](QWidget *w) {
        QCOMPARE(w->windowTitle(), u("登録日入力"));
        w->findChild<QLineEdit *>()->setText(QStringLiteral("2026/13/01"));
        ModalAnswer::act([&type](QWidget *refusal) {
            ModalAnswer::click(refusal, QStringLiteral("OK"));
            type(QStringLiteral("2026-12-11"));
        });
        ModalAnswer::click(w, QStringLiteral("OK"));
    });
    QCOMPARE(dialog.GetTourokuYMD(), QStringLiteral("2026-12-11"));
    QCOMPARE(dialog.registrationDate(), QDate(2026, 12, 11));
    const QStringList seen = ModalAnswer::takeSeen();
    QVERIFY2(seen.size() == 3 && seen.at(1).contains(u("日付が不正です。再度入力してください。")), qPrintable(seen.join("|")));
    QVERIFY(seen.at(0).contains(u("登録日付を入力してください。(直近の大引け、但し場中の取得は不可)")));

    // Month and day alone are of this year.
    type(QStringLiteral("12/4"));
    QCOMPARE(dialog.GetTourokuYMD(), QStringLiteral("12/4"));
    QCOMPARE(dialog.registrationDate(), QDate(2026, 12, 4));

    // Cancel gives no date.
    ModalAnswer::act([](QWidget *w) { ModalAnswer::click(w, QStringLiteral("Cancel")); });
    QCOMPARE(dialog.GetTourokuYMD(), QString());
}

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kabrelo"));
    TestClosingImport test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_closingimport.moc"
