// The one-day price list in the frame: opened from the chart menu, filled
// from this year's table, its marks, market groups and four sorts with their
// captions, the day file it writes (read back by the import), and the find
// dialog, which wraps and outlives the list.
#include "answers.h"
#include "clock.h"
#include "csvimport.h"
#include "database.h"
#include "filesizelimit.h"
#include "forms.h"
#include "frmpricelist.h"
#include "frmpsearch.h"
#include "kabudb.h"
#include "mdikabrelo.h"
#include "modalanswer.h"
#include "pricegrid.h"
#include "pricelistdata.h"
#include "settingsstore.h"
#include "settingsvalues.h"
#include "storagetypes.h"
#include "tables.h"
#include "testenv.h"

#include <cmath>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSettings>
#include <QSqlQuery>
#include <QToolBar>
#include <QtTest>
#include <optional>

namespace {

const QStringList kColumns = {"YMD", "Scode", "Name", "Market", "Stt", "Hi", "Low", "\"End\"", "Yes",
                              "Ritu", "Stock", "Yhi", "Yhmd", "Yli", "Ylmd"};

void addRow(const QString &ymd, const QString &code, const QString &name, const QString &market, int stt, int hi,
            int low, int end, const QString &yes, const QVariant &ritu, int stock, const QVariant &yhi,
            const QVariant &yhmd, const QVariant &yli, const QVariant &ylmd,
            const QString &table = QStringLiteral("PRICE_LIST2003"))
{
    QVERIFY(Database::exec(KabuDB(),
                           QStringLiteral("INSERT INTO %2 (%1, GyouID, Gakumen, Kenri) VALUES "
                                          "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,'1','50','x')")
                               .arg(kColumns.join(QLatin1Char(',')), table),
                           {ymd, code, name, market, stt, hi, low, end, yes,
                            ritu.isNull() ? ritu : Storage::fromSingle(ritu.toDouble()), stock, yhi, yhmd, yli, ylmd}));
}

QStringList column(PriceGrid *g, int c)
{
    QStringList out;
    for (int r = 1; r < g->Rows(); ++r)
        out << g->TextMatrix(r, c);
    return out;
}

QAction *entry(const char *name)
{
    return mdiKabrelo::existing()->menuEntry(QLatin1String(name));
}

frmPriceList *openFromMenu()
{
    entry("mnuCList")->trigger();
    return frmPriceList::existing();
}

} // namespace

class TestPriceList : public QObject
{
    Q_OBJECT
    TestEnv *m_env = nullptr;
    QTemporaryDir *m_out = nullptr;

private slots:
    void initTestCase()
    {
        m_env = new TestEnv;
        freshSettings();
        Clock::setFixed(QDateTime(QDate(2003, 6, 2), QTime(18, 0)));
        m_env->installDeliveredDb();
        QString error;
        QVERIFY2(KabuDatabase::open(KabuDatabase::path(), &error), qPrintable(error));
        QVERIFY2(KabuDatabase::upkeep(KabuDB(), Clock::today(), &error), qPrintable(error));
        addRow("2003-03-13", "1332", "ニッスイ", "1", 290, 300, 280, 295, "-5", -1.5, 5000, 400, "01/06", 250, "02/28");
        addRow("2003-03-14", "1332", "ニッスイ", "1", 300, 310, 295, 400, "+105", 35.6, 1234000, 400, "01/06", 250, "02/28");
        addRow("2003-03-14", "1605", "ＩＮＰＥＸ", "12", 500, 510, 495, 505, "-", 0.0, 2000, QVariant(), QVariant(),
               QVariant(), QVariant());
        addRow("2003-03-14", "1801", "大成建設", "2", 200, 210, 150, 205, "-25", -10.0, 800000, 0, "03/01", 150, "03/14");
        addRow("2003-03-14", "2002", "日清製粉", "3", 1000, 1010, 990, 1005, "+5", 10.0, 30000, 1010, "03/14", 800,
               "01/10");
        addRow("2003-03-14", "2801", "キッコーマン", "32", 700, 720, 690, 710, "+2", 0.5, 40000, 900, "01/20", 600,
               "02/03");
        addRow("2003-03-14", "9501", "東京電力", "4", 2000, 2050, 1990, 2010, "-40", -45.0, 9000000, 2500, "01/15", 1990,
               "03/14");
        mdiKabrelo::instance();
    }
    void cleanupTestCase()
    {
        delete mdiKabrelo::existing();
        KabuDatabase::close();
        delete m_env;
    }
    void init()
    {
        m_out = new QTemporaryDir;
        resetSettingsValues();
        ExcelSetting.Directory = m_out->path();
        for (QString *flag : {&ExcelSetting.SCode, &ExcelSetting.Stt, &ExcelSetting.Hi, &ExcelSetting.Low,
                              &ExcelSetting.End, &ExcelSetting.Yes, &ExcelSetting.Ritu, &ExcelSetting.Stock,
                              &ExcelSetting.Yhi, &ExcelSetting.Yhmd, &ExcelSetting.Yli, &ExcelSetting.Ylmd})
            *flag = QStringLiteral("1");
        ExcelSetting.Market = 1;
        // The folder is not shown in a file manager during the tests.
        ExcelSetting.Shell = 0;
        PriceList = 0;
    }
    void cleanup()
    {
        if (frmPriceList *list = frmPriceList::existing())
            list->parentWidget()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete m_out;
    }

    void marks_data();
    void marks();
    void opensFromMenuAndFills();
    void marketGroups();
    void sortsToggleDirectionAndCaptions();
    void dayFileRoundTrip();
    void dayFileThatCannotBeWritten_data();
    void dayFileThatCannotBeWritten();
    void findWrapsAndOutlivesTheList();
    void findInCurrentColumnAndWholeCells();
    void nameSortAndFindTakeTheTwoFormsAsOne();
    void noDataForTheYear();
    void firstDaysOfTheYearListLastYear();
    void chartMenuOpensTheDialogs();
    void longListShowsEveryRowAsItIsReached();
    void rowsCarryTheirDayAndTexts();
    void rowsReadAgainIntoTheSameList();
    void columnsHoldTheirWidestNumbers();
};

void TestPriceList::marks_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("back");
    QTest::addColumn<int>("fore");
    QTest::newRow("rate 10") << "rate" << QVariant(10.0) << 0x8080FF << -1;
    QTest::newRow("rate -10") << "rate" << QVariant(-10.0) << 0xFF8080 << -1;
    QTest::newRow("rate 0") << "rate" << QVariant(0.0) << -1 << -1;
    QTest::newRow("rate none") << "rate" << QVariant() << -1 << -1;
    QTest::newRow("rate 40") << "rate" << QVariant(40.0) << 0x000080 << 0xFFFFFF;
    QTest::newRow("rate 25") << "rate" << QVariant(25.0) << 0x0000FF << 0xFFFFFF;
    QTest::newRow("rate -30") << "rate" << QVariant(-30.0) << 0xC00000 << 0xFFFFFF;
    QTest::newRow("rate 0.5") << "rate" << QVariant(0.5) << 0xC0C0FF << -1;
    QTest::newRow("rate -0.5") << "rate" << QVariant(-0.5) << 0xFFFFC0 << -1;
    QTest::newRow("change -") << "change" << QVariant(QStringLiteral("-")) << -1 << -1;
    QTest::newRow("change -5") << "change" << QVariant(QStringLiteral("-5")) << 0xFFFFC0 << -1;
    QTest::newRow("change +5") << "change" << QVariant(QStringLiteral("+5")) << 0xC0C0FF << -1;
    QTest::newRow("change 0") << "change" << QVariant(QStringLiteral("0")) << -1 << -1;
}

void TestPriceList::marks()
{
    QFETCH(QString, kind);
    QFETCH(QVariant, value);
    QFETCH(int, back);
    QFETCH(int, fore);
    const PriceListData::Mark m =
        kind == QLatin1String("rate") ? PriceListData::rateMark(value) : PriceListData::changeMark(value);
    QCOMPARE(m.back, back);
    QCOMPARE(m.fore, fore);
}

void TestPriceList::opensFromMenuAndFills()
{
    QVERIFY(!entry("mnuCSortScode")->isEnabled());
    frmPriceList *list = openFromMenu();
    QVERIFY(list);
    QCOMPARE(mdiKabrelo::existing()->activeChild(), list);
    QCOMPARE(list->windowTitle(), QStringLiteral("株価一覧-2003/03/14"));
    QVERIFY(!entry("mnuCList")->isEnabled());
    for (const char *e : {"mnuCSortScode", "mnuCSortName", "mnuCSortStock", "mnuCSortRitu", "mnuCExcel", "mnuCSave",
                          "mnuCFind"})
        QVERIFY2(entry(e)->isEnabled(), e);
    QCOMPARE(list->cmbYMD->count(), 2);
    QCOMPARE(list->cmbYMD->itemText(0), QStringLiteral("2003/03/14"));
    // The selectors and the refresh button stand on the toolbar in full view,
    // not folded away behind its extension button.
    QTRY_VERIFY(list->isVisible());
    for (QWidget *w : std::initializer_list<QWidget *>{list->cmbYMD, list->cmbMarket, list->cmbItem, list->cmbSort,
                                                       list->cmdRefresh}) {
        QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
        QVERIFY2(list->rect().contains(QRect(w->mapTo(list, QPoint(0, 0)), w->size())), qPrintable(w->objectName()));
    }

    PriceGrid *g = list->fgrPriceList;
    QCOMPARE(g->Rows(), 7);
    QCOMPARE(g->Cols(), 14);
    QCOMPARE(g->TextMatrix(0, 1), QStringLiteral("会社名　   　　　　　"));
    QCOMPARE(column(g, 0), (QStringList{"1332", "1605", "1801", "2002", "2801", "9501"}));
    QCOMPARE(column(g, 2), (QStringList{"東1", "大1", "東2", "", "ﾅｽﾀﾞｯｸ", "店頭"}));
    // Values without one show 0.
    QCOMPARE(g->TextMatrix(2, 10), QStringLiteral("0"));
    QCOMPARE(g->TextMatrix(2, 11), QStringLiteral("0"));
    QCOMPARE(g->TextMatrix(1, 8), QStringLiteral("35.6"));
    // The close equals the year's high; 9501's low equals the year's low.
    QCOMPARE(g->item(0, 6)->background().color(), QColor(255, 192, 192));
    QCOMPARE(g->item(5, 5)->background().color(), QColor(192, 255, 255));
    QCOMPARE(g->item(0, 8)->background().color(), QColor(192, 0, 0));
    QCOMPARE(g->item(0, 8)->foreground().color(), QColor(255, 255, 255));
    // Yhi 0: no year mark, even where a price equals Yli.
    QCOMPARE(g->item(2, 5)->background().style(), Qt::NoBrush);
    QCOMPARE(list->lblGyou->text(), QStringLiteral("1行1列"));
    g->setCell(3, 2);
    QCOMPARE(list->lblGyou->text(), QStringLiteral("3行3列"));

    // While another window is active the list's entries are off.
    auto *other = new QWidget;
    other->setObjectName(QStringLiteral("frmOther"));
    mdiKabrelo::existing()->showChild(other);
    QVERIFY(!entry("mnuCSortScode")->isEnabled());
    other->parentWidget()->close();
    mdiKabrelo::existing()->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(list->parentWidget()));
    QVERIFY(entry("mnuCSortScode")->isEnabled());

    list->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!frmPriceList::existing());
    QVERIFY(entry("mnuCList")->isEnabled());
    QVERIFY(!entry("mnuCSortScode")->isEnabled());
}

void TestPriceList::marketGroups()
{
    PriceList = 3;
    frmPriceList *list = openFromMenu();
    QCOMPARE(list->cmbMarket->currentText(), QStringLiteral("ﾅｽﾀﾞｯｸ"));
    QCOMPARE(column(list->fgrPriceList, 0), (QStringList{"2002", "2801"}));
    list->cmbMarket->setCurrentIndex(1);
    // A selector alone changes nothing until the list is filled again.
    QCOMPARE(list->fgrPriceList->Rows(), 3);
    list->cmdRefresh->click();
    QCOMPARE(column(list->fgrPriceList, 0), (QStringList{"1332", "1605"}));
    list->cmbYMD->setCurrentIndex(1);
    list->cmdRefresh->click();
    QCOMPARE(column(list->fgrPriceList, 0), (QStringList{"1332"}));
    // The caption keeps the day shown at load.
    QCOMPARE(list->windowTitle(), QStringLiteral("株価一覧-2003/03/14"));
}

void TestPriceList::sortsToggleDirectionAndCaptions()
{
    frmPriceList *list = openFromMenu();
    PriceGrid *g = list->fgrPriceList;
    QAction *scodeButton = list->Toolbar1->findChild<QAction *>(QStringLiteral("SCode"));

    entry("mnuCSortScode")->trigger();
    QCOMPARE(column(g, 0).first(), QStringLiteral("1332"));
    QCOMPARE(entry("mnuCSortScode")->text(), QStringLiteral("銘柄コード降順に表示"));
    QCOMPARE(scodeButton->toolTip(), QStringLiteral("銘柄コード降順に表示"));
    // A name sort in between leaves the code sort's own direction alone.
    entry("mnuCSortName")->trigger();
    QCOMPARE(list->cmbItem->currentIndex(), 1);
    entry("mnuCSortScode")->trigger();
    QCOMPARE(column(g, 0).first(), QStringLiteral("9501"));
    QCOMPARE(list->cmbSort->currentIndex(), 1);
    QCOMPARE(entry("mnuCSortScode")->text(), QStringLiteral("銘柄コード順に表示"));

    // Volume: descending first, then ascending.
    entry("mnuCSortStock")->trigger();
    QCOMPARE(column(g, 0).first(), QStringLiteral("9501"));
    QCOMPARE(entry("mnuCSortStock")->text(), QStringLiteral("出来高降順に表示"));
    entry("mnuCSortStock")->trigger();
    QCOMPARE(column(g, 0).first(), QStringLiteral("1605"));
    QCOMPARE(entry("mnuCSortStock")->text(), QStringLiteral("出来高順に表示"));

    entry("mnuCSortRitu")->trigger();
    QCOMPARE(column(g, 0).first(), QStringLiteral("1332"));
    QCOMPARE(entry("mnuCSortRitu")->text(), QStringLiteral("値下がり率順に表示"));

    // The change sort, by value and not by text: descending first, no captions.
    QAction *yes = list->Toolbar1->findChild<QAction *>(QStringLiteral("Yes"));
    yes->trigger();
    QCOMPARE(column(g, 7), (QStringList{"+105", "+5", "+2", "-", "-25", "-40"}));
    QCOMPARE(yes->toolTip(), QStringLiteral("前日比順に表示"));
    yes->trigger();
    QCOMPARE(column(g, 7).first(), QStringLiteral("-40"));
}

void TestPriceList::dayFileRoundTrip()
{
    frmPriceList *list = openFromMenu();
    // The output reads the selectors as they are now: the day picked, not the one shown.
    list->cmbYMD->setCurrentIndex(1);
    list->cmbYMD->setCurrentIndex(0);
    entry("mnuCExcel")->trigger();
    const QString path = QDir(m_out->path()).filePath(QStringLiteral("2003年03月14日.csv"));
    QVERIFY(QFile::exists(path));
    const QByteArray bytes = fileBytes(path);
    QCOMPARE(bytes.count("\r\n"), 6);
    QVERIFY(bytes.contains(",#NULL#,"));

    // Into an empty database through the import.
    QTemporaryDir other;
    const QString copy = QDir(other.path()).filePath(QStringLiteral("kabu.mdb"));
    QVERIFY(QFile::copy(TestEnv::deliveredDb(), copy));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    QString error;
    QVERIFY2(Database::openExisting(QStringLiteral("empty"), copy, &error), qPrintable(error));
    {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("empty"));
        CsvImport import(db, {});
        QCOMPARE(int(import.ImportFolder(m_out->path())), int(CsvImport::Result::Done));
        QCOMPARE(import.storedRows(), 6);
        const QString cols = kColumns.join(QLatin1Char(','));
        QSqlQuery a(KabuDB()), b(db);
        QVERIFY(a.exec(QStringLiteral("SELECT %1 FROM PRICE_LIST2003 WHERE YMD='2003-03-14' ORDER BY Scode").arg(cols)));
        QVERIFY(b.exec(QStringLiteral("SELECT %1 FROM PRICE_LIST2003 ORDER BY Scode").arg(cols)));
        int rows = 0;
        while (a.next()) {
            QVERIFY(b.next());
            ++rows;
            for (int c = 0; c < kColumns.size(); ++c) {
                QVariant want = a.value(c);
                // A value the list writes as #NULL# comes back as 0 or an empty text.
                if (want.isNull())
                    want = (c == 12 || c == 14) ? QVariant(QString()) : QVariant(0);
                QCOMPARE(QStringLiteral("%1 %2 %3").arg(a.value(1).toString(), kColumns.at(c), b.value(c).toString()),
                         QStringLiteral("%1 %2 %3").arg(a.value(1).toString(), kColumns.at(c), want.toString()));
            }
        }
        QCOMPARE(rows, 6);
        QVERIFY(!b.next());
    }
    Database::close(QStringLiteral("empty"));

    // Switched-off columns go out as empty texts; a missing folder is reported.
    ExcelSetting.Stt = QStringLiteral("0");
    ExcelSetting.Market = 0;
    list->Output_Excel();
    QVERIFY(QString::fromLatin1(fileBytes(path)).startsWith(QStringLiteral("\"1332\",")));
    QVERIFY(fileBytes(path).contains("\"\",310,295,400"));
    QVERIFY(fileBytes(path).contains(",\"02/28\",\"\"\r\n"));
    ExcelSetting.Directory = m_out->path() + QStringLiteral("/missing");
    ModalAnswer::takeSeen();
    ModalAnswer::clickButton(QStringLiteral("OK"));
    list->Output_Excel();
    QVERIFY(ModalAnswer::takeSeen().value(0).contains(QStringLiteral("Output_Excel")));

    // Without a folder set the file goes to the documents folder, made when
    // the user has none yet.
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", m_out->path().toLocal8Bit());
    ExcelSetting.Directory.clear();
    ModalAnswer::takeSeen();
    ModalAnswer::clickButton(QStringLiteral("OK"), 200);
    list->Output_Excel();
    qputenv("HOME", home);
    // The answer waiting for a box runs out before the next case.
    QTest::qWait(300);
    QVERIFY(ModalAnswer::takeSeen().isEmpty());
    QVERIFY(QFile::exists(QDir(m_out->path()).filePath(QStringLiteral("Documents/2003年03月14日.csv"))));
}

// A day file that cannot be written whole says which file and why; the file
// of an earlier output stays byte for byte until a new one is complete, and
// nothing is left beside it.
void TestPriceList::dayFileThatCannotBeWritten_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("limit"); // the largest file the disk takes, -1 for any
    QTest::addColumn<QString>("why");
    QTest::addColumn<QString>("code"); // of the stock 1605
    QTest::newRow("full disk") << QStringLiteral("ＩＮＰＥＸ") << 100
                               << QStringLiteral("」に書き込めません。ファイルの大きさが上限を超えます。"
                                                 "元のファイルはそのままです。")
                               << QStringLiteral("1605");
    QTest::newRow("emoji in a name") << QStringLiteral("ＩＮＰＥＸ😀") << -1
                                     << QStringLiteral("」に書けません。2行目「\"1605\",\"ＩＮＰＥＸ😀\",500,")
                                     << QStringLiteral("1605");
    // The layout has no escape for a quote: the import would end the name at
    // it and refuse the file, so the file is not written.
    QTest::newRow("a double quote in a name")
        << QStringLiteral("ABC \"Japan\", Ltd") << -1
        << QStringLiteral("」に書けません。銘柄コード「1605」の銘柄名「ABC \"Japan\", Ltd」は「\"」を含むため、"
                          "CSVファイルに書けません（取り込むと別の値になります）。ファイルには何も書いていません。")
        << QStringLiteral("1605");
    // A code the import would read as another, or not at all, with no stock
    // of it in the register: the file would go in changed, or be refused.
    QTest::newRow("a lower-case code the register lacks")
        << QStringLiteral("ＩＮＰＥＸ") << -1
        << QStringLiteral("」に書けません。銘柄コード「160a」は、CSVファイルに書けません（取り込むと銘柄コード「160A」の株価に"
                          "なります）。ファイルには何も書いていません。")
        << QStringLiteral("160a");
    QTest::newRow("N225 the register lacks")
        << QStringLiteral("ＩＮＰＥＸ") << -1
        << QStringLiteral("」に書けません。銘柄コード「N225」は、CSVファイルに書けません（登録されていない銘柄のコードで、"
                          "数字で始まる5文字以内の英数字でもないため、取り込むとファイル全体が拒まれます）。"
                          "ファイルには何も書いていません。")
        << QStringLiteral("N225");
}

void TestPriceList::dayFileThatCannotBeWritten()
{
    QFETCH(QString, name);
    QFETCH(int, limit);
    QFETCH(QString, why);
    QFETCH(QString, code);
    QVERIFY(Database::exec(KabuDB(), QStringLiteral("UPDATE PRICE_LIST2003 SET NAME = ?, SCODE = ? WHERE SCODE = '1605'"),
                           {name, code}));
    const auto restore = qScopeGuard([code] {
        Database::exec(KabuDB(), QStringLiteral("UPDATE PRICE_LIST2003 SET NAME = 'ＩＮＰＥＸ', SCODE = '1605' WHERE SCODE = ?"),
                       {code});
    });
    frmPriceList *list = openFromMenu();
    const QString path = QDir(m_out->path()).filePath(QStringLiteral("2003年03月14日.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray old(5000, 'z');
    file.write(old);
    file.close();
    ModalAnswer::takeSeen();
    ModalAnswer::clickButton(QStringLiteral("OK"));
    {
        std::optional<FileSizeLimit> disk;
        if (limit >= 0)
            QVERIFY(disk.emplace(rlim_t(limit)).isSet());
        list->Output_Excel();
    }
    const QStringList seen = ModalAnswer::takeSeen();
    QCOMPARE(seen.size(), 1);
    const QString text = QString(seen.first()).remove(QLatin1Char('\n'));
    QVERIFY2(text.startsWith(QStringLiteral("Output_Excel「") + path + why), qPrintable(text));
    if (name.contains(QStringLiteral("😀")))
        QVERIFY2(text.endsWith(QStringLiteral("はシフトJISにない文字「😀」（U+1F600）を含みます。"
                                              "ファイルには何も書いていません。")),
                 qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("完了")));
    QCOMPARE(fileBytes(path), old);
    QCOMPARE(QDir(m_out->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"2003年03月14日.csv"});
}

void TestPriceList::findWrapsAndOutlivesTheList()
{
    frmPriceList *list = openFromMenu();
    entry("mnuCFind")->trigger();
    frmPSearch *find = nullptr;
    for (QWidget *w : Forms::all())
        if (Forms::name(w) == QLatin1String("frmPSearch"))
            find = qobject_cast<frmPSearch *>(w);
    QVERIFY(find);
    QVERIFY(find->isVisible());
    QVERIFY(!find->isModal());
    auto seen = std::make_shared<QStringList>();

    // Blanks only: asked for a text, the grid untouched.
    find->txtFindString->setText(QStringLiteral("  "));
    list->fgrPriceList->setCell(2, 3);
    answerInTurn({QStringLiteral("OK")}, seen);
    find->cmdSearch->click();
    QVERIFY(seen->value(0).contains(QStringLiteral("検索する文字列を入力してください。")));
    QCOMPARE(list->fgrPriceList->Row(), 2);

    // "大" stands in 1605's market cell, then in 1801's name.
    find->txtFindString->setText(QStringLiteral("大"));
    find->cmdSearch->click();
    QCOMPARE(list->fgrPriceList->Row(), 2);
    QCOMPARE(list->fgrPriceList->Col(), 2);
    find->cmdSearch->click();
    QCOMPARE(list->fgrPriceList->Row(), 3);
    QCOMPARE(list->fgrPriceList->Col(), 1);
    seen->clear();
    answerInTurn({QStringLiteral("OK")}, seen);
    find->cmdSearch->click();
    QVERIFY(seen->value(0).contains(QStringLiteral("検索文字列は見つかりませんでした。")));
    // After the miss the search starts at the first row again.
    find->cmdSearch->click();
    QCOMPARE(list->fgrPriceList->Row(), 2);

    // The list closes; the dialog stays, and its next search opens the list again.
    list->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!frmPriceList::existing());
    QVERIFY(find->isVisible());
    find->txtFindString->setText(QStringLiteral("9501"));
    find->cmdSearch->click();
    QVERIFY(frmPriceList::existing());
    QCOMPARE(frmPriceList::existing()->fgrPriceList->Row(), 6);
    QCOMPARE(frmPriceList::existing()->fgrPriceList->Col(), 0);

    QTest::keyClick(find, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(Forms::name(Forms::at(Forms::count() - 1)), QStringLiteral("frmPriceList"));
}

void TestPriceList::findInCurrentColumnAndWholeCells()
{
    frmPriceList *list = openFromMenu();
    frmPSearch find(list);
    find.show();
    // Case counts.
    find.txtFindString->setText(QStringLiteral("ｎｉｓｓｕｉ"));
    QVERIFY(!find.Find_String(QStringLiteral("ＮＩＳＳＵＩ")));
    find.txtFindString->setText(QStringLiteral("A"));
    QVERIFY(find.Find_String(QStringLiteral("ABC")));
    find.chkColumn->setChecked(true);
    QVERIFY(!find.Find_String(QStringLiteral("ABC")));
    QVERIFY(find.Find_String(QStringLiteral("A")));

    // Whole cells of the current column only: the year's high of 1332.
    find.chkNowCol->setChecked(true);
    list->fgrPriceList->setCell(1, 10);
    find.txtFindString->setText(QStringLiteral("400"));
    find.cmdSearch->click();
    QCOMPARE(list->fgrPriceList->Row(), 1);
    QCOMPARE(list->fgrPriceList->Col(), 10);
    find.chkColumn->setChecked(false);
    find.chkNowCol->setChecked(false);
    find.txtFindString->setText(QStringLiteral("2"));
    list->fgrPriceList->setCell(1, 0);
    find.cmdSearch->click();
    // From the row after the last hit: 1605's first cell holding a 2 is its volume.
    QCOMPARE(list->fgrPriceList->Row(), 2);
    QCOMPARE(list->fgrPriceList->Col(), 9);
}

// A day whose names differ only in the form of the wave dash (stored from
// files as ～, typed as 〜): the name sort keeps them in order of the rest of
// the name, and the find dialog finds a name whichever form the user types.
void TestPriceList::nameSortAndFindTakeTheTwoFormsAsOne()
{
    struct Rows
    {
        ~Rows() { Database::exec(KabuDB(), QStringLiteral("DELETE FROM PRICE_LIST2003 WHERE YMD='2003-03-11'")); }
    } rowsOfTheDay;
    const QString a = QString::fromUtf8("Ｘ\u301CＡ"), b = QString::fromUtf8("Ｘ\uFF5EＢ"), c = QString::fromUtf8("Ｘ\u301CＣ");
    addRow("2003-03-11", "9991", a, "1", 1, 1, 1, 1, "0", 0.0, 1, 1, "01/06", 1, "01/06");
    addRow("2003-03-11", "9992", b, "1", 1, 1, 1, 1, "0", 0.0, 1, 1, "01/06", 1, "01/06");
    addRow("2003-03-11", "9993", c, "1", 1, 1, 1, 1, "0", 0.0, 1, 1, "01/06", 1, "01/06");
    frmPriceList *list = openFromMenu();
    PriceGrid *g = list->fgrPriceList;
    QCOMPARE(list->cmbYMD->itemText(2), QStringLiteral("2003/03/11"));
    list->cmbYMD->setCurrentIndex(2);
    list->cmdRefresh->click();
    entry("mnuCSortName")->trigger();
    const QStringList ascending{a, b, c};
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    QCOMPARE(column(g, 1), list->cmbSort->currentIndex() == 1 ? descending : ascending);
    entry("mnuCSortName")->trigger();
    QCOMPARE(column(g, 1), list->cmbSort->currentIndex() == 1 ? descending : ascending);
    if (list->cmbSort->currentIndex() == 1)
        entry("mnuCSortName")->trigger();
    QCOMPARE(column(g, 1), ascending);

    frmPSearch find(list);
    find.show();
    // The stored form finds the typed one, and the typed form the stored one.
    find.txtFindString->setText(QString::fromUtf8("Ｘ\uFF5EＡ"));
    find.cmdSearch->click();
    QCOMPARE(g->Row(), 1);
    QCOMPARE(g->Col(), 1);
    find.chkColumn->setChecked(true);
    find.txtFindString->setText(QString::fromUtf8("Ｘ\u301CＢ"));
    find.cmdSearch->click();
    QCOMPARE(g->Row(), 2);
    QCOMPARE(g->Col(), 1);
    // Other differences of width still count.
    QVERIFY(!find.Find_String(QStringLiteral("X~B")));
}

void TestPriceList::noDataForTheYear()
{
    // No table up to this year holds a day (the year's table made empty by
    // the start-up; later years are not read).
    Clock::setFixed(QDateTime(QDate(2002, 6, 3), QTime(9, 0)));
    Create_PriceList(KabuDB(), QStringLiteral("PRICE_LIST2002"));
    ModalAnswer::takeSeen();
    ModalAnswer::clickButton(QStringLiteral("OK"));
    frmPriceList *list = openFromMenu();
    QVERIFY(ModalAnswer::takeSeen().value(0).contains(QStringLiteral("表示するデータがありません。")));
    QCOMPARE(list->cmbYMD->count(), 0);
    QCOMPARE(list->fgrPriceList->Rows(), 1);
    QCOMPARE(list->windowTitle(), QStringLiteral("株価一覧-"));
    // OpenSaveData on the header row does nothing.
    list->OpenSaveData();
    QCOMPARE(list->EditSCode, QString());
    Clock::setFixed(QDateTime(QDate(2003, 6, 2), QTime(18, 0)));
}

void TestPriceList::firstDaysOfTheYearListLastYear()
{
    // The morning of the first trading day of 2004: the start-up has made the
    // year's table, no close of 2004 is imported yet.
    Clock::setFixed(QDateTime(QDate(2004, 1, 5), QTime(7, 0)));
    Create_PriceList(KabuDB(), QStringLiteral("PRICE_LIST2004"));
    ModalAnswer::takeSeen();
    frmPriceList *list = openFromMenu();
    QCOMPARE(ModalAnswer::takeSeen(), QStringList());
    QCOMPARE(list->windowTitle(), QStringLiteral("株価一覧-2003/03/14"));
    QCOMPARE(list->cmbYMD->count(), 2);
    QCOMPARE(list->cmbYMD->itemText(1), QStringLiteral("2003/03/13"));
    QCOMPARE(column(list->fgrPriceList, 0), (QStringList{"1332", "1605", "1801", "2002", "2801", "9501"}));
    QCOMPARE(list->fgrPriceList->TextMatrix(1, 6), QStringLiteral("400"));

    // Another day of the list is read from the same table, on screen and in the day file.
    list->cmbYMD->setCurrentIndex(1);
    list->cmdRefresh->click();
    QCOMPARE(column(list->fgrPriceList, 0), QStringList{"1332"});
    QCOMPARE(list->fgrPriceList->TextMatrix(1, 6), QStringLiteral("295"));
    list->Output_Excel();
    const QByteArray day = fileBytes(QDir(m_out->path()).filePath(QStringLiteral("2003年03月13日.csv")));
    QVERIFY2(day.startsWith("\"1332\",") && day.count("\r\n") == 1, day.constData());
    list->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Once the year's first close is in, the list is this year's again.
    addRow("2004-01-05", "1332", "ニッスイ", "1", 410, 420, 400, 415, "+15", 3.75, 7000, 420, "01/05", 400, "01/05",
           QStringLiteral("PRICE_LIST2004"));
    list = openFromMenu();
    QCOMPARE(list->windowTitle(), QStringLiteral("株価一覧-2004/01/05"));
    QCOMPARE(list->cmbYMD->count(), 1);
    QCOMPARE(column(list->fgrPriceList, 6), QStringList{"415"});
    QVERIFY(Database::exec(KabuDB(), QStringLiteral("DELETE FROM PRICE_LIST2004")));
    Clock::setFixed(QDateTime(QDate(2003, 6, 2), QTime(18, 0)));
}

void TestPriceList::chartMenuOpensTheDialogs()
{
    QString import, week;
    ModalAnswer::act([&import](QWidget *w) {
        import = w->objectName();
        ModalAnswer::click(w, QStringLiteral("ｷｬﾝｾﾙ"));
    });
    entry("mnuCImport")->trigger();
    QCOMPARE(import, QStringLiteral("frmImport"));
    ModalAnswer::act([&week](QWidget *w) {
        week = w->objectName();
        ModalAnswer::click(w, QStringLiteral("ｷｬﾝｾﾙ"));
    });
    entry("mnuCCreateWeek")->trigger();
    QCOMPARE(week, QStringLiteral("frmCreateWeek"));
    // Both are gone once closed.
    for (QWidget *w : Forms::all())
        QVERIFY(Forms::name(w) != QLatin1String("frmImport") && Forms::name(w) != QLatin1String("frmCreateWeek"));
}

// A day of many rows: the cells are made as rows come into view, so rows far
// down must read, draw, colour and size their columns like the first ones.
void TestPriceList::longListShowsEveryRowAsItIsReached()
{
    const QString longName = QString(20, QChar(0x6F22)); // 20 full-width characters
    for (int i = 0; i < 300; ++i) {
        const QString code = QString::number(3000 + i);
        addRow("2003-03-17", code, i == 299 ? longName : QStringLiteral("銘柄") + code, "1", 100, 110, 90, 105,
               "+5", i == 250 ? 45.0 : 1.0, 1000 + i, 500, "01/06", 50, "02/03");
    }
    // A day that is no date is passed over; the days before it still count.
    addRow("9999-99-99", "3999", "x", "1", 1, 1, 1, 1, "0", 0.0, 0, 1, "01/06", 1, "01/06");

    frmPriceList *list = openFromMenu();
    QCOMPARE(list->cmbYMD->count(), 3);
    QCOMPARE(list->cmbYMD->itemText(0), QStringLiteral("2003/03/17"));
    QCOMPARE(list->cmbYMD->itemText(2), QStringLiteral("2003/03/13"));
    PriceGrid *g = list->fgrPriceList;
    QCOMPARE(g->Rows(), 301);
    // The last row's texts, before it was ever shown.
    QCOMPARE(g->TextMatrix(300, 0), QStringLiteral("3299"));
    QCOMPARE(g->TextMatrix(300, 1), longName);
    // Its name is seen whole.
    QVERIFY(g->columnWidth(1) >= QFontMetrics(g->font()).horizontalAdvance(longName) + 12);

    // Scrolled to the end, the rows drawn there have their cells.
    QTRY_VERIFY(g->isVisible());
    g->setTopRow(300);
    g->viewport()->repaint();
    const QTableWidget *table = g;
    QVERIFY(table->item(299, 1));
    QCOMPARE(g->model()->index(299, 1).data().toString(), longName);
    QCOMPARE(g->model()->index(299, 9).data().toString(), QStringLiteral("1299"));
    QCOMPARE(int(g->model()->index(299, 9).data(Qt::TextAlignmentRole).toInt()), int(Qt::AlignRight | Qt::AlignVCenter));
    // A row never shown gets its marks when asked for.
    QCOMPARE(g->item(250, 8)->background().color(), QColor(128, 0, 0));
    QCOMPARE(g->item(250, 8)->foreground().color(), QColor(255, 255, 255));
    QCOMPARE(g->item(250, 8)->text(), QStringLiteral("45"));

    // A new fill starts from the new rows only.
    list->cmbYMD->setCurrentIndex(1);
    list->cmdRefresh->click();
    QCOMPARE(g->Rows(), 7);
    QCOMPARE(g->TextMatrix(6, 0), QStringLiteral("9501"));
    QCOMPARE(g->item(5, 0)->text(), QStringLiteral("9501"));

    QVERIFY(Database::exec(KabuDB(), QStringLiteral("DELETE FROM PRICE_LIST2003 WHERE YMD IN ('2003-03-17', '9999-99-99')")));
}

void TestPriceList::rowsCarryTheirDayAndTexts()
{
    // Each row read for the list holds the day it was stored under and its
    // own texts, also where rows hold the same short text.
    PriceListData::Selection s;
    s.year = 2003;
    s.day = QDate(2003, 3, 14);
    const auto rows = PriceListData::rows(KabuDB(), s);
    QVERIFY(rows && rows->size() == 6);
    QStringList texts;
    for (const PriceRow &r : *rows) {
        QCOMPARE(r.ymd, s.day);
        texts << QStringList{r.scode, r.market.toString(), r.yes.toString(), r.yhmd.toString(), r.ylmd.toString()}.join(
            QLatin1Char(' '));
    }
    QCOMPARE(texts.at(0), QStringLiteral("1332 1 +105 01/06 02/28"));
    QVERIFY(rows->at(1).yhmd.isNull() && rows->at(1).ylmd.isNull());
    QCOMPARE(texts.at(2), QStringLiteral("1801 2 -25 03/01 03/14"));
    QCOMPARE(texts.at(3), QStringLiteral("2002 3 +5 03/14 01/10"));
    QCOMPARE(texts.at(5), QStringLiteral("9501 4 -40 01/15 03/14"));
}

void TestPriceList::rowsReadAgainIntoTheSameList()
{
    // A list shown day after day is read into the rows of the day before:
    // whatever another order, day or count, it holds what a fresh read gives.
    auto all = [](const PriceRow &r) {
        return QVariantList{r.ymd, r.scode, r.name, r.market, r.stt, r.hi, r.low, r.end,
                            r.yes, r.ritu, r.stock, r.yhi, r.yhmd, r.yli, r.ylmd};
    };
    // A day whose number columns hold other kinds: a fraction or none.
    for (const char *sql : {"INSERT INTO PRICE_LIST2003 (YMD, Scode, Name, Market, Stt, Hi, Low, \"End\", Yes, Ritu, "
                            "Stock, Yhi, Yhmd, Yli, Ylmd) VALUES ('2003-03-12','1332','ニッスイ','1',290.5,'300',NULL,"
                            "295,'-5',NULL,5000.5,400.25,'01/06',NULL,NULL)",
                            "INSERT INTO PRICE_LIST2003 (YMD, Scode, Name, Market, Stt, Hi, Low, \"End\", Yes, Ritu, "
                            "Stock, Yhi, Yhmd, Yli, Ylmd) VALUES ('2003-03-12','1605',NULL,NULL,NULL,510,495.5,NULL,"
                            "NULL,2,NULL,NULL,NULL,250.5,'02/28')"})
        QVERIFY(Database::exec(KabuDB(), QString::fromUtf8(sql)));
    PriceListData::Selection s;
    s.year = 2003;
    s.day = QDate(2003, 3, 14);
    QList<PriceRow> list;
    QVERIFY(PriceListData::readRows(KabuDB(), s, list));
    const struct
    {
        QDate day;
        int item, direction;
        int count;
    } cases[] = {{QDate(2003, 3, 13), 0, 0, 1}, {QDate(2003, 3, 12), 0, 1, 2}, {QDate(2003, 3, 14), 1, 1, 6},
                 {QDate(2003, 3, 12), 0, 0, 2},  {QDate(2003, 3, 14), 7, 0, 6}};
    for (const auto &c : cases) {
        s.day = c.day;
        s.item = c.item;
        s.direction = c.direction;
        QVERIFY(PriceListData::readRows(KabuDB(), s, list));
        const auto fresh = PriceListData::rows(KabuDB(), s);
        QVERIFY(fresh);
        QCOMPARE(list.size(), c.count);
        QCOMPARE(fresh->size(), c.count);
        for (int i = 0; i < c.count; ++i) {
            const QVariantList again = all(list.at(i)), once = all(fresh->at(i));
            QCOMPARE(again, once);
            // Of the same kind too: a number read into a row that held a
            // value of another kind (or none) is not kept as that kind.
            for (qsizetype k = 0; k < once.size(); ++k)
                QCOMPARE(again.at(k).metaType(), once.at(k).metaType());
        }
    }
    QVERIFY(Database::exec(KabuDB(), QStringLiteral("DELETE FROM PRICE_LIST2003 WHERE YMD = '2003-03-12'")));
}

// A number of each length in turn, with a minus: each column is as wide
// as its widest text, also where that lies just past the caption's width.
void TestPriceList::columnsHoldTheirWidestNumbers()
{
    for (int k = 1; k <= 9; ++k) {
        const int n = -int(std::pow(10, k) - 1);
        const QString day = QStringLiteral("2003-04-%1").arg(k, 2, 10, QLatin1Char('0'));
        addRow(day, "4000", QStringLiteral("銘柄"), "1", n, n, n, n, "+1", -1.5, n, n, "01/06", n, "02/03");
        addRow(day, "4001", QStringLiteral("銘柄"), "1", 1, 1, 1, 1, "+1", 1.0, 1, 1, "01/06", 1, "02/03");
    }
    frmPriceList *list = openFromMenu();
    PriceGrid *g = list->fgrPriceList;
    const QFontMetrics fm(g->font());
    for (int k = 1; k <= 9; ++k) {
        list->cmbYMD->setCurrentIndex(9 - k);
        QTest::mouseClick(list->cmdRefresh, Qt::LeftButton);
        QCOMPARE(g->TextMatrix(1, 3), QString::number(-int(std::pow(10, k) - 1)));
        for (int c : {3, 4, 5, 6, 9, 10, 12})
            QVERIFY2(g->columnWidth(c) >= fm.horizontalAdvance(g->TextMatrix(1, c)) + 12,
                     qPrintable(QStringLiteral("%1 digits, column %2").arg(k).arg(c)));
    }
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kabrelo"));
    TestPriceList t;
    return QTest::qExec(&t, argc, argv);
}
#include "test_pricelist.moc"
