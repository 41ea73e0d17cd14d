/*
 * Tests the program's shared helpers: blank checks, a digit-only key filter, a market and industry
 * SQL fragment, path endings, the sub-chart list, the latest price date, the registry of loaded
 * forms and the switching of menu groups. Every widget built here is registered through
 * Forms::load, and cleanup deletes whatever is still registered after each test, so each test
 * starts with an empty registry. Database tests install the delivered database through TestEnv and
 * replace the program terminator with a test failure before Check_Database. They close the
 * database and clear the terminator at their end.
 */
#include "baspublic.h"
#include "basfunction.h"
#include "basfunctionui.h"
#include "checkdatabase.h"
#include "clock.h"
#include "clsmsgbox.h"
#include "database.h"
#include "forms.h"
#include "kabudb.h"
#include "menuenabled.h"
#include "modalanswer.h"
#include "settingsvalues.h"
#include "testenv.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QtTest>

namespace {

// Name, tag and caption are set before Forms::load registers the widget, and tests look forms up
// by these three. The widget has no parent and stays registered until it is unloaded or deleted,
// which cleanup does for any left over.
QWidget *window(const QString &name, const QString &tag = QString(), const QString &caption = QString())
{
    auto *w = new QWidget;
    w->setObjectName(name);
    Forms::setTag(w, tag);
    w->setWindowTitle(caption);
    Forms::load(w);
    return w;
}

// A stand-in for the frame: the entries of every group, the pop-up copy of
// one entry, and Toolbar2 laid out as the frame lays it out.
class StandInFrame : public QMainWindow
{
public:
    // The menu holds every entry of groups 0 to 3 as menuGroupEntries lists them, plus mnuFLoad,
    // which belongs to none. menuGroups can then check that entries outside the chosen group keep
    // their state.
    StandInFrame()
    {
        // The object name is set before registration. menuGroupsWithoutFrameDoNothing shows that a
        // window with another name is not switched.
        setObjectName(QStringLiteral("mdiKabrelo"));
        Forms::load(this);
        QMenu *m = menuBar()->addMenu(QStringLiteral("銘柄管理(&M)"));
        m->setObjectName(QStringLiteral("mnuM"));
        for (qint32 g = 0; g <= 3; ++g)
            for (const QString &name : menuGroupEntries(g))
                addEntry(m, name);
        addEntry(m, QStringLiteral("mnuFLoad")); // in no group
        auto *popup = new QMenu(this);
        // states() therefore returns two values for mnuMPage, and menuGroups checks both copies.
        addEntry(popup, QStringLiteral("mnuMPage")); // a second entry of the same name
        toolbar2 = addToolBar(QStringLiteral("Toolbar2"));
        toolbar2->setObjectName(QStringLiteral("Toolbar2"));
        // Positions count from 1, as button() reads them: 1 separator, 2 MWizard, 3 separator, 4
        // Update, 5 HomePage, 6 Zaraba, 7 CChart, 8 separator, 9 Import; group 2 covers 4 to 7.
        toolbar2->addSeparator();
        toolbar2->addAction(QStringLiteral("MWizard"))->setObjectName(QStringLiteral("MWizard"));
        toolbar2->addSeparator();
        // Named by key, except one left unnamed: found by its position.
        toolbar2->addAction(QStringLiteral("Update"))->setObjectName(QStringLiteral("Update"));
        toolbar2->addAction(QStringLiteral("HomePage"))->setObjectName(QStringLiteral("HomePage"));
        toolbar2->addAction(QStringLiteral("Zaraba")); // position 6
        // CChart carries its name only in the Key property, not as an object name.
        toolbar2->addAction(QStringLiteral("CChart"))->setProperty("Key", QStringLiteral("CChart"));
        toolbar2->addSeparator();
        toolbar2->addAction(QStringLiteral("Import"))->setObjectName(QStringLiteral("Import"));
    }
    // One value per action with this object name, in the order findChildren returns them, which
    // searches recursively. The list is empty when no action has the name, and menuGroups fails on
    // that.
    QList<bool> states(const QString &name) const
    {
        QList<bool> s;
        for (QAction *a : findChildren<QAction *>(name))
            s << a->isEnabled();
        return s;
    }
    // The position is 1-based over QToolBar::actions(), separators included: button(2) reads
    // actions()[1], MWizard.
    bool button(int position) const { return toolbar2->actions().at(position - 1)->isEnabled(); }
    QToolBar *toolbar2;

private:
    // The action stays in the menu's list but is reparented to the frame, so states() finds every
    // entry among the frame's own children.
    void addEntry(QMenu *menu, const QString &name)
    {
        QAction *a = menu->addAction(name);
        a->setObjectName(name);
        a->setParent(this);
    }
};

} // namespace

class TestHelpers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void isSpace_data();
    void isSpace();
    void isSpaceReportsAValueWithoutText();
    void checkNumKey_data();
    void checkNumKey();
    void numericBoxTakesDigitsOnly();
    void makeMarketWhere_data();
    void makeMarketWhere();
    void makeMarketWhereFromTheLists();
    void addBackSlash_data();
    void addBackSlash();
    void subChartList();
    void maxPriceDate();
    void loadedWindowsKeepLoadOrder();
    void findForm();
    void findFormModeOneFindsTheActiveBoard();
    void priceBoardOpen();
    void menuGroups_data();
    void menuGroups();
    void menuGroupsWithoutFrameDoNothing();
};

// QSettings and QStandardPaths derive their default locations from the application name, so it is
// set before any test touches settings.
void TestHelpers::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("Kabrelo"));
}

// Runs after each test function. It deletes every widget still registered, then checks that
// deletion took each one out of the registry.
void TestHelpers::cleanup()
{
    for (QWidget *w : Forms::all())
        delete w;
    QCOMPARE(Forms::count(), 0);
}

// A null variant, a null or empty string, and runs of ASCII space and U+3000 are blank. Text
// between blanks, a tab, the number 0 and false are not.
void TestHelpers::isSpace_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("blank");
    QTest::newRow("Null") << QVariant() << true;
    // A QVariant typed QString that holds no value, the form a database Null takes.
    QTest::newRow("database Null") << QVariant(QMetaType::fromType<QString>()) << true;
    QTest::newRow("empty") << QVariant(QString()) << true;
    QTest::newRow("two spaces") << QVariant(QStringLiteral("  ")) << true;
    QTest::newRow("ideographic space") << QVariant(QStringLiteral("\u3000")) << true;
    QTest::newRow("both kinds") << QVariant(QStringLiteral(" \u3000 ")) << true;
    QTest::newRow("text between blanks") << QVariant(QStringLiteral(" 7203 ")) << false;
    QTest::newRow("full-width text") << QVariant(QStringLiteral("\u3000トヨタ\u3000")) << false;
    QTest::newRow("tab is no blank") << QVariant(QStringLiteral("\t")) << false;
    QTest::newRow("number 0") << QVariant(0) << false;
    QTest::newRow("false") << QVariant(false) << false;
}

void TestHelpers::isSpace()
{
    QFETCH(QVariant, value);
    QFETCH(bool, blank);
    QCOMPARE(IsSpace(value), blank);
}

// A list has no text. IsSpace still answers true, but first shows the program's error box naming
// the module and procedure.
void TestHelpers::isSpaceReportsAValueWithoutText()
{
    // The program puts its box behind the report as it starts.
    installIsSpaceReporter();
    // The answer is queued before IsSpace runs, as the box appears during that call. takeSeen then
    // returns the text of each box shown.
    ModalAnswer::clickButton(QStringLiteral("OK"));
    QVERIFY(IsSpace(QVariantList{1, 2}));
    const QStringList seen = ModalAnswer::takeSeen();
    QCOMPARE(seen.size(), 1);
    QVERIFY2(seen.first().contains(QStringLiteral("プログラムに異常が発見されました。\n\nモジュール  ：Module1\nプロシージャ：IsSpace")),
             qPrintable(seen.first()));
}

// Key codes are character codes. 48 to 57 are '0' to '9' and come back unchanged, and so do 8, 9
// and 13. Everything else comes back as 0, including the neighbours 47 and 58 and the full-width
// digit U+FF11.
void TestHelpers::checkNumKey_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::newRow("0") << 48 << 48;
    QTest::newRow("9") << 57 << 57;
    QTest::newRow("backspace") << 8 << 8;
    QTest::newRow("tab") << 9 << 9;
    QTest::newRow("enter") << 13 << 13;
    QTest::newRow("full stop") << 46 << 0;
    QTest::newRow("minus") << 45 << 0;
    QTest::newRow("slash, below 0") << 47 << 0;
    QTest::newRow("colon, above 9") << 58 << 0;
    QTest::newRow("letter") << int('a') << 0;
    QTest::newRow("space") << 32 << 0;
    QTest::newRow("full-width one") << 0xFF11 << 0;
}

void TestHelpers::checkNumKey()
{
    QFETCH(int, key);
    QFETCH(int, result);
    QCOMPARE(int(Check_NumKey(key)), result);
}

void TestHelpers::numericBoxTakesDigitsOnly()
{
    QLineEdit box;
    NumKeyFilter::install(&box);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // Only the digits of "1-2.3a4 5" get in, giving 12345.
    QTest::keyClicks(&box, QStringLiteral("1-2.3a4 5"));
    QCOMPARE(box.text(), QStringLiteral("12345"));
    // Backspace drops 5, Left moves before 4 and Delete drops it: 12345 becomes 123. Editing keys
    // pass the filter.
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClick(&box, Qt::Key_Left);
    QTest::keyClick(&box, Qt::Key_Delete);
    QCOMPARE(box.text(), QStringLiteral("123"));

    // Pasting by key is a key like any other: swallowed.
    QGuiApplication::clipboard()->setText(QStringLiteral("9a"));
    QLineEdit plain; // an ordinary box takes it
    QTest::keyClick(&plain, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(plain.text(), QStringLiteral("9a"));
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box.text(), QStringLiteral("123"));
    // An input method's text passes character by character.
    box.end(false);
    // Of "７8－9ア" only the ASCII digits 8 and 9 survive. The full-width seven, the full-width minus
    // and the katakana are dropped, so 123 becomes 12389. end(false) put the cursor last, so the
    // text appends.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("７8－9ア"));
    QApplication::sendEvent(&box, &commit);
    QCOMPARE(box.text(), QStringLiteral("12389"));
}

// Market index 0 means all markets; 1 to 4 filter on ONE, TWO, NEWTWO and TENTO; any other index
// adds nothing. The industry index maps to GYOUID index + 1, so 4 gives GYOUID=5. The last index,
// industries - 1 (34 here), adds nothing.
void TestHelpers::makeMarketWhere_data()
{
    QTest::addColumn<int>("market");
    QTest::addColumn<int>("industry");
    QTest::addColumn<int>("industries");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("where");
    // An industry list of 34 industries and the "all" line at position 34.
    QTest::newRow("all, all") << 0 << 34 << 35 << "" << "";
    QTest::newRow("ONE, industry 5") << 1 << 4 << 35 << "" << " AND ONE=1 AND GYOUID=5";
    QTest::newRow("TWO, all") << 2 << 34 << 35 << "" << " AND TWO=1";
    QTest::newRow("NEWTWO, all") << 3 << 34 << 35 << "" << " AND NEWTWO=1";
    QTest::newRow("TENTO, industry 34") << 4 << 33 << 35 << "" << " AND TENTO=1 AND GYOUID=34";
    QTest::newRow("all markets, first industry") << 0 << 0 << 35 << "" << " AND GYOUID=1";
    QTest::newRow("no market selected") << -1 << 34 << 35 << "" << "";
    QTest::newRow("market out of range") << 5 << 34 << 35 << "" << "";
    QTest::newRow("no industry selected") << 0 << -1 << 35 << "" << " AND GYOUID=0";
    // With no industries the last index is 0 - 1 = -1, so no selection means all industries and
    // only the market filter remains.
    QTest::newRow("empty industry list") << 1 << -1 << 0 << "" << " AND ONE=1";
    // A valid name becomes a column prefix, COMPANY.GYOUID. The next row's "X=X OR 1" is no name,
    // so the column appears bare.
    QTest::newRow("table prefix") << 1 << 2 << 35 << "COMPANY" << " AND ONE=1 AND COMPANY.GYOUID=3";
    QTest::newRow("prefix that is no name") << 0 << 2 << 35 << "X=X OR 1" << " AND GYOUID=3";
}

void TestHelpers::makeMarketWhere()
{
    QFETCH(int, market);
    QFETCH(int, industry);
    QFETCH(int, industries);
    QFETCH(QString, prefix);
    QFETCH(QString, where);
    QCOMPARE(Make_MarketWhere(market, industry, industries, prefix), where);
}

// The combo boxes mirror the editor's lists. The fragment appended to a count query must give the
// same count as the literal condition it stands for.
void TestHelpers::makeMarketWhereFromTheLists()
{
    // The fragment filters the stored query as the editor appends it.
    TestEnv env;
    env.installDeliveredDb();
    // If Check_Database would end the program, the test fails instead of exiting.
    setProgramTerminator([](int) { QFAIL("the database did not open"); });
    Check_Database();

    QComboBox market, industry;
    market.addItems({"全市場", "1部", "2部", "ナスダック", "店頭"});
    // One industry line per row of Gyousyu, then a last "all" line at index industries.
    const int industries = Database::scalar(KabuDB(), QStringLiteral("SELECT COUNT(*) FROM Gyousyu")).toInt();
    QVERIFY(industries > 1);
    for (int i = 0; i < industries; ++i)
        industry.addItem(QString::number(i + 1));
    industry.addItem(QStringLiteral("全業種"));

    const auto count = [&] {
        return Database::scalar(KabuDB(), QStringLiteral("SELECT COUNT(*) FROM VEWDATA WHERE NAME<>''")
                                              + Make_MarketWhere(&market, &industry))
            .toInt();
    };
    market.setCurrentIndex(0);
    // Index industries is the "all" line, so this count has no industry filter.
    industry.setCurrentIndex(industries);
    const int all = count();
    QVERIFY(all > 0);
    const auto countWhere = [](const char *where) {
        return Database::scalar(KabuDB(), QStringLiteral("SELECT COUNT(*) FROM VEWDATA WHERE NAME<>'' AND ")
                                              + QLatin1String(where))
            .toInt();
    };
    market.setCurrentIndex(1);
    QCOMPARE(count(), countWhere("ONE=1"));
    market.setCurrentIndex(2);
    QCOMPARE(count(), countWhere("TWO=1"));
    market.setCurrentIndex(0);
    industry.setCurrentIndex(2);
    QCOMPARE(count(), countWhere("GYOUID=3"));
    QVERIFY(count() > 0 && count() < all);
    industry.setCurrentIndex(-1);
    QCOMPARE(count(), 0); // no industry selected matches no stock
    KabuDatabase::close();
    setProgramTerminator({});
}

// A slash is added only when the path lacks one, so an empty path becomes "/".
void TestHelpers::addBackSlash_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("result");
    QTest::newRow("folder") << "/tmp/kabu" << "/tmp/kabu/";
    QTest::newRow("already ends with one") << "/tmp/kabu/" << "/tmp/kabu/";
    QTest::newRow("root") << "/" << "/";
    QTest::newRow("empty") << "" << "/";
}

void TestHelpers::addBackSlash()
{
    QFETCH(QString, path);
    QFETCH(QString, result);
    QCOMPARE(Add_BackSlash(path), result);
}

// Set_SubChartList clears the box and refills nine entries, leaving no current item. The first
// three are named from Idou_Tan and Idou_Cyou, which the loaded settings give as 25 and 75.
void TestHelpers::subChartList()
{
    // The periods are the program's settings, loaded at start-up.
    TestEnv env;
    resetSettingsValues();
    loadSettingsSecondHalf();
    QComboBox list;
    list.addItems({"old", "entries"});
    list.setCurrentIndex(1);
    Set_SubChartList(&list);
    QCOMPARE(list.count(), 9);
    QCOMPARE(list.currentIndex(), -1);
    QCOMPARE(list.itemText(0), QStringLiteral("25日/75日-乖離率"));
    QCOMPARE(list.itemText(1), QStringLiteral("25日/終値-乖離率"));
    QCOMPARE(list.itemText(2), QStringLiteral("75日/終値-乖離率"));
    QStringList rest;
    for (int i = 3; i < list.count(); ++i)
        rest << list.itemText(i);
    QCOMPARE(rest, QStringList({"ストキャスティックス", "RSI", "サイコロジカルライン", "OBV", "RCI", "Kabrelo Ratio"}));

    // Periods changed in the options dialog name the entries at the next fill.
    Idou_Tan = 13;
    Idou_Cyou = 26;
    Set_SubChartList(&list);
    QCOMPARE(list.count(), 9);
    QCOMPARE(list.itemText(0), QStringLiteral("13日/26日-乖離率"));
    QCOMPARE(list.itemText(1), QStringLiteral("13日/終値-乖離率"));
    QCOMPARE(list.itemText(2), QStringLiteral("26日/終値-乖離率"));
    // Later tests see the default periods again.
    resetSettingsValues();
}

// The clock is fixed before Check_Database, which then creates an empty PRICE_LIST2003. `none` is
// the answer when the year's table exists but holds no day. `zero` is the answer when no table up
// to this year is there, or the database is closed.
void TestHelpers::maxPriceDate()
{
    TestEnv env;
    env.installDeliveredDb();
    Clock::setFixed(QDateTime(QDate(2003, 3, 5), QTime(10, 0)));
    setProgramTerminator([](int) { QFAIL("the database did not open"); });
    Check_Database(); // makes PRICE_LIST2003, empty

    // Fixes the clock at 07:00 of the given day, then returns the latest date with the year
    // written through the pointer, which is the year of the table holding that date.
    const auto at = [](const QDate &today) {
        Clock::setFixed(QDateTime(today, QTime(7, 0)));
        int year = -1;
        const QDate day = Get_MaxPriceDate(&year);
        return std::pair{day, year};
    };
    const auto add = [](const char *table, const char *day) {
        QVERIFY(Database::exec(KabuDB(),
                               QStringLiteral("INSERT INTO %1 (YMD, Scode, Name, Market) VALUES (?, '7203', '銘柄', '1')")
                                   .arg(QLatin1String(table)),
                               {QString::fromLatin1(day)}));
    };
    const QDate none(9999, 12, 31), zero(1899, 12, 30);

    // The 2003 table is there but empty, so the answer is `none` with year 2003.
    QCOMPARE(at(QDate(2003, 3, 5)), std::pair(none, 2003));
    add("PRICE_LIST2003", "2003-02-28");
    add("PRICE_LIST2003", "2003-03-04");
    add("PRICE_LIST2003", "2003-03-03");
    // The answer is the latest of the three days, 2003-03-04, whatever the insert order.
    QCOMPARE(at(QDate(2003, 3, 5)), std::pair(QDate(2003, 3, 4), 2003));
    // Without the pointer argument only the date comes back.
    QCOMPARE(Get_MaxPriceDate(), QDate(2003, 3, 4));

    // The first days of a new year, before its first close is imported: the
    // latest day stands in last year's table, whether this year's is missing
    // or already made (empty) by the start-up.
    QCOMPARE(at(QDate(2004, 1, 5)), std::pair(QDate(2003, 3, 4), 2003));
    Create_PriceList(KabuDB(), QStringLiteral("PRICE_LIST2004"));
    QCOMPARE(at(QDate(2004, 1, 5)), std::pair(QDate(2003, 3, 4), 2003));
    // A year later still, with an empty year in between.
    Create_PriceList(KabuDB(), QStringLiteral("PRICE_LIST2005"));
    QCOMPARE(at(QDate(2005, 1, 4)), std::pair(QDate(2003, 3, 4), 2003));
    // A close of December stored in the new year's table (as the import did
    // before it took the day's own year): found where it stands.
    add("PRICE_LIST2004", "2003-12-30");
    // The December close stands in PRICE_LIST2004, so the reported year is 2004, not the date's
    // own 2003.
    QCOMPARE(at(QDate(2004, 1, 5)), std::pair(QDate(2003, 12, 30), 2004));
    // The new year's own closes: this year's table, as on any day. A later
    // year's table is not read.
    add("PRICE_LIST2004", "2004-01-06");
    add("PRICE_LIST2005", "2005-01-04");
    // On 2004-01-07 the answer is 2004-01-06; the 2005-01-04 row in the later table is ignored.
    QCOMPARE(at(QDate(2004, 1, 7)), std::pair(QDate(2004, 1, 6), 2004));

    // No day in any table up to this year: this year's table there but
    // empty, or missing.
    QCOMPARE(at(QDate(2002, 6, 3)), std::pair(zero, 2002));
    Create_PriceList(KabuDB(), QStringLiteral("PRICE_LIST2002"));
    // Now 2002's table exists but is empty, which turns `zero` into `none`.
    QCOMPARE(at(QDate(2002, 6, 3)), std::pair(none, 2002));

    KabuDatabase::close();
    // With the database closed no table can be read, so the answer is `zero` with the clock's
    // year, 2004.
    QCOMPARE(at(QDate(2004, 1, 7)), std::pair(zero, 2004));
    // The real clock and the usual terminator return for later tests.
    Clock::reset();
    setProgramTerminator({});
}

// The registry keeps load order. Loading b again leaves it at position 1. Deleting a widget
// removes it. Unloading removes a from the list, but the widget remains until it is deleted.
void TestHelpers::loadedWindowsKeepLoadOrder()
{
    QWidget *a = window("frmKabrelo", "1", "ホーム");
    QWidget *b = window("frmPrice", "1", "7203トヨタ");
    QWidget *c = window("frmPrice", "2", "6758ソニー");
    Forms::load(b); // loading again keeps the place
    QCOMPARE(Forms::all(), (QList<QWidget *>{a, b, c}));
    delete b;
    QCOMPARE(Forms::all(), (QList<QWidget *>{a, c}));
    Forms::unload(a);
    QCOMPARE(Forms::all(), QList<QWidget *>{c});
    QCOMPARE(Forms::tag(c), QStringLiteral("2"));
    QCOMPARE(Forms::caption(c), QStringLiteral("6758ソニー"));
    // a is no longer registered, so cleanup would not delete it.
    delete a;
}

// Mode 2 matches object names and mode 3 captions. Each returns the load position of the first
// match, or -1 when nothing matches. Modes 0 and 4 return -1 here.
void TestHelpers::findForm()
{
    window("frmKabrelo", "1", "ホーム");
    window("frmPrice", "1", "7203トヨタ");
    window("frmPrice", "2", "6758ソニー");
    window("frmChart", "", "7203トヨタ");
    QCOMPARE(Find_Form(2, "frmKabrelo"), 0);
    QCOMPARE(Find_Form(2, "frmPrice"), 1);
    QCOMPARE(Find_Form(2, "frmChart"), 3);
    QCOMPARE(Find_Form(2, "frmZaraba"), -1); // not found is not position 0
    QCOMPARE(Find_Form(3, "7203トヨタ"), 1);
    QCOMPARE(Find_Form(3, "ホーム"), 0);
    QCOMPARE(Find_Form(3, "無い"), -1);
    QCOMPARE(Find_Form(4, "frmPrice"), -1);
    QCOMPARE(Find_Form(0, "frmPrice"), -1);
}

// Mode 1 gives the load position of the active MDI child. The frame is loaded first, at 0, and the
// boards at 1 to 3, so activating the second board gives 2.
void TestHelpers::findFormModeOneFindsTheActiveBoard()
{
    QCOMPARE(Find_Form(1), -1); // no active window

    auto *frame = new QMainWindow;
    frame->setObjectName(QStringLiteral("mdiKabrelo"));
    Forms::load(frame);
    auto *area = new QMdiArea(frame);
    frame->setCentralWidget(area);
    QList<QMdiSubWindow *> subs;
    for (const char *tag : {"1", "2", "3"}) {
        QWidget *board = window("frmPrice", tag, "board");
        subs << area->addSubWindow(board);
        board->show();
    }
    frame->show();
    frame->activateWindow();
    // activeForm is read only after the frame is the active window.
    QVERIFY(QTest::qWaitForWindowActive(frame));
    area->setActiveSubWindow(subs.at(1));
    QCOMPARE(Forms::tag(Forms::activeForm()), QStringLiteral("2"));
    QCOMPARE(Find_Form(1), 2); // the frame is position 0
    area->setActiveSubWindow(subs.at(2));
    QCOMPARE(Find_Form(1), 3);
    // Deleting the frame also deletes its area and the boards, which takes them out of the
    // registry.
    delete frame;
}

// True only while a frmPrice form is registered. A loaded frmKabrelo does not count, and an
// unloaded board no longer counts although the widget still exists.
void TestHelpers::priceBoardOpen()
{
    QVERIFY(!Is_PriceBoardOpen());
    window("frmKabrelo");
    QVERIFY(!Is_PriceBoardOpen());
    QWidget *board = window("frmPrice", "1");
    QVERIFY(Is_PriceBoardOpen());
    Forms::unload(board);
    QVERIFY(!Is_PriceBoardOpen());
    delete board;
}

// For each group, the entries and the Toolbar2 positions it switches. Only group 2 touches
// buttons, 4 to 7. Groups outside 0 to 3 switch nothing.
void TestHelpers::menuGroups_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QList<int>>("buttons"); // Toolbar2 positions
    QTest::newRow("0") << 0 << QStringList{"mnuFSave"} << QList<int>{};
    QTest::newRow("1") << 1 << QStringList{"mnuECopy", "mnuECut", "mnuEDelete"} << QList<int>{};
    QTest::newRow("2") << 2
                       << QStringList{"mnuMOnChace", "mnuMOffChace", "mnuMPage", "mnuMzaraba", "mnuMchart", "mnuMsave",
                                      "mnuMUpdate"}
                       << QList<int>{4, 5, 6, 7};
    QTest::newRow("3") << 3 << QStringList{"mnuVModoru", "mnuVSusumu"} << QList<int>{};
    QTest::newRow("5 does nothing") << 5 << QStringList{} << QList<int>{};
    QTest::newRow("-1 does nothing") << -1 << QStringList{} << QList<int>{};
}

void TestHelpers::menuGroups()
{
    QFETCH(int, group);
    QFETCH(QStringList, entries);
    QFETCH(QList<int>, buttons);
    StandInFrame frame;
    QStringList all;
    for (qint32 g = 0; g <= 3; ++g)
        all += menuGroupEntries(g);
    all << QStringLiteral("mnuFLoad");

    // After disabling, every copy of a named entry is off exactly when the entry is in the group;
    // entries outside it stay enabled.
    Set_MenuEnabled(false, group);
    for (const QString &name : all) {
        const QList<bool> states = frame.states(name);
        QVERIFY2(!states.isEmpty(), qPrintable(name));
        for (bool enabled : states)
            QVERIFY2(enabled == !entries.contains(name), qPrintable(name));
    }
    // Positions 3 and 8 are separators and are skipped; 2 and 9 must stay enabled for every group.
    for (int position = 2; position <= 9; ++position)
        if (position != 3 && position != 8)
            QVERIFY2(frame.button(position) == !buttons.contains(position), qPrintable(QString::number(position)));

    // Enabling the same group turns each entry and button back on.
    Set_MenuEnabled(true, group);
    for (const QString &name : all)
        for (bool enabled : frame.states(name))
            QVERIFY2(enabled, qPrintable(name));
    for (int position : buttons)
        QVERIFY(frame.button(position));
}

// Only the frame's actions are switched, found through its object name. With no such frame loaded,
// an action named mnuFSave in another registered window keeps its state.
void TestHelpers::menuGroupsWithoutFrameDoNothing()
{
    // Another window's actions of the same names are not the frame's.
    QMainWindow other;
    other.setObjectName(QStringLiteral("frmChace"));
    Forms::load(&other);
    auto *save = new QAction(QStringLiteral("保存"), &other);
    save->setObjectName(QStringLiteral("mnuFSave"));
    Set_MenuEnabled(false, 0);
    QVERIFY(save->isEnabled());
    // Unloaded before `other` goes out of scope, so the registry holds no widget when cleanup
    // runs.
    Forms::unload(&other);
}

QTEST_MAIN(TestHelpers)
#include "test_helpers.moc"
