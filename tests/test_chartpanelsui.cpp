// The chart window's panels as a user meets them: the sub-chart pane for
// every entry, the read-out under the pointer and the cursor lines, dragging
// the read-out panel, stepping through the stocks with the tracked box, the
// fundamentals panel and the inverse watch curve.
#include "clock.h"
#include "database.h"
#include "frmchart.h"
#include "kabudb.h"
#include "mdikabrelo.h"
#include "modalanswer.h"
#include "picturebox.h"
#include "settingsvalues.h"
#include "tables.h"
#include "chartinframe.h"
#include "testenv.h"
#include "vbcolorui.h"
#include "vbfont.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QMdiArea>
#include <QSettings>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QToolBar>
#include <QtTest>

namespace {

constexpr qint32 kAves = 0x0000C000, kAvel = 0x00C000C0, kSub = 0x00808000, kScale = 0x00808080,
                 kBack = 0x00C0FFFF;

void mouse(QWidget *w, QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// The pixel of a pane at the centre of visible bar k.
QPointF barCentre(PictureBox *pane, int k)
{
    const ImageCanvas &c = pane->canvas();
    return QPointF(c.toDeviceX(5 * k + 2.5), pane->height() / 2.0);
}

int pixelsOf(const QImage &img, qint32 colour)
{
    const QColor want = VbColor::toQColor(colour);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixelColor(x, y) == want;
    return n;
}

} // namespace

class TestChartPanelsUi : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void everySubChartDrawsInItsPane();
    void readOutFollowsThePointerAndTheCursorLinesTheButton();
    void readOutOfAShortOverlayShowsZeroWithoutAReport();
    void readOutShowsTheNewestBarInEveryNewLayout();
    void readOutPanelIsDraggedByItsHandle();
    void navigationStepsInCodeOrderAndShowsTheStoredFlag();
    void stockWithoutRowsShowsNothingOfTheFormer();
    void trackedBoxWritesTheFlag();
    void codeOutsideTheList();
    void fundamentalsPanelTogglesAndFills();
    void fundamentalsOfALargeCompanyShowWhole();
    void watchCurveOpensThePanelAndFollowsRedraws();
    void frameEntriesToggleThePanelWithItsCheckMark();

private:
    frmChart *openChart(const QString &code);
    void exec(const QString &sql, const QVariantList &values = {});
    TestEnv *m_env = nullptr;
};

void TestChartPanelsUi::exec(const QString &sql, const QVariantList &values)
{
    QString error;
    QVERIFY2(Database::exec(KabuDB(), sql, values, &error), qPrintable(error));
}

void TestChartPanelsUi::initTestCase()
{
    m_env = new TestEnv;
    Clock::setFixed(QDateTime(QDate(2001, 6, 15), QTime(12, 0)));
    resetSettingsValues();
    loadSettingsSecondHalf();
    ChartSetting.Caves = kAves;
    ChartSetting.Cavel = kAvel;
    ChartSetting.Csub = kSub;
    ChartSetting.Cscale = kScale;
    ChartSetting.Cback = kBack;
    ChartSetting.initKikan = 0;
    ChartSetting.initSub = 0;
    QString error;
    QVERIFY2(KabuDatabase::open(m_env->installDeliveredDb(), &error), qPrintable(error));
    QVERIFY2(KabuDatabase::upkeep(KabuDB(), QDate(2001, 6, 15), &error), qPrintable(error));
    for (int year : {2000, 2001})
        Create_PriceList(KabuDB(), Tables::priceListName(year));
    // 1234 and 1235 come first in code order; the delivered stocks follow.
    exec("INSERT INTO COMPANY (SCODE, NAME, GYOUID, ONE, TWO, NEWTWO, TENTO) VALUES "
         "('1234', 'サンプル', 1, 1, 0, 0, 0), ('1235', 'ツギ', NULL, 0, 0, 0, 0)");
    exec("INSERT INTO URL (SCODE, NAME, CHACE) VALUES ('1234', 'a', 0), ('1235', 'b', 1)");
    // 100 trading days from 2000/11/13; 1234 zigzags upward, 1235 climbs slowly.
    QDate d(2000, 11, 13);
    for (int i = 0; i < 100; ++i) {
        while (d.dayOfWeek() > 5)
            d = d.addDays(1);
        const QString table = Database::quoteName(Tables::priceListName(d.year()));
        const qint32 open = 1000 + 5 * i, close = i % 3 == 0 ? open - 30 : open + 20;
        exec(QStringLiteral("INSERT INTO %1 (YMD, Scode, Name, Stt, Hi, Low, \"End\", Yes, Stock) "
                            "VALUES (?, '1234', 'n', ?, ?, ?, ?, '+1', ?)").arg(table),
             {d.toString("yyyy-MM-dd"), open, std::max(open, close) + 10, std::min(open, close) - 10, close,
              1000 * (i % 7 + 1)});
        exec(QStringLiteral("INSERT INTO %1 (YMD, Scode, Name, Stt, Hi, Low, \"End\", Yes, Stock) "
                            "VALUES (?, '1235', 'n', ?, ?, ?, ?, '+1', ?)").arg(table),
             {d.toString("yyyy-MM-dd"), 500 + i, 505 + i, 495 + i, 501 + i, 2000 + 10 * i});
        d = d.addDays(1);
    }
    exec("INSERT INTO SHIHYOU (SCODE, STOCKS, TOTAL_PRICE, HAI, HPP, PER, EPS, PBR, YRO, ROE, ROA, BPS, AEPS, "
         "SEPS, GAK, \"UPDATE\") VALUES ('1234', 1000, 52000, 12.5, 1.2, NULL, 50, 1.5, 40, 8, 3, 700, 48, 10, "
         "50, '2001-05-14')");
}

void TestChartPanelsUi::cleanupTestCase()
{
    delete mdiKabrelo::existing();
    KabuDatabase::close();
    Clock::reset();
    delete m_env;
}

void TestChartPanelsUi::cleanup()
{
    deleteTopLevels(QStringLiteral("frmChart"));
}

frmChart *TestChartPanelsUi::openChart(const QString &code)
{
    auto *w = new frmChart;
    w->SCODE = code;
    w->SName = QStringLiteral("名");
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        return nullptr;
    return w;
}

void TestChartPanelsUi::everySubChartDrawsInItsPane()
{
    frmChart *w = openChart("1234");
    QVERIFY(w);
    // Each entry draws its own line colour and labels its scale pane.
    const qint32 colour[9] = {kSub, kSub, kSub, kAvel, kAvel, kAvel, kAvel, kAvel, kAves};
    for (int tec = 0; tec < 9; ++tec) {
        w->cmbTec->setCurrentIndex(tec);
        const QImage img = w->pctSubChart->canvas().image();
        QVERIFY2(pixelsOf(img, colour[tec]) > 10, qPrintable(w->cmbTec->currentText()));
        const QImage scale = w->pctSubChartScale->canvas().image();
        QVERIFY2(pixelsOf(scale, kBack) < scale.width() * scale.height(), qPrintable(w->cmbTec->currentText()));
    }
    // The OBV entry puts its turning marks on the price pane.
    w->cmbTec->setCurrentIndex(6);
    QVERIFY(w->Chart.MaxOBV >= 0 && w->Chart.MinOBV <= 0);
}

void TestChartPanelsUi::readOutFollowsThePointerAndTheCursorLinesTheButton()
{
    frmChart *w = openChart("1234");
    QVERIFY(w);
    w->cmbTec->setCurrentIndex(4); // RSI
    QCOMPARE(w->panelLabel("lblAdd3_l")->text(), QStringLiteral("RSI短"));
    QVERIFY(w->panelLabel("lblAdd4")->isVisibleTo(w));
    QVERIFY(!w->panelLabel("lblAdd5")->isVisibleTo(w));
    // The newest bar is shown after the drawing.
    const ChartData &t = w->Chart.chartData;
    QCOMPARE(w->panelLabel("lblYMD")->text(), t.at(1, t.last()));

    // 100 rows, period 30: bar 7 of the window is row 77.
    const int row = 77;
    mouse(w->pctSubChart, QEvent::MouseMove, barCentre(w->pctSubChart, 7), Qt::NoButton, Qt::NoButton);
    QCOMPARE(w->panelLabel("lblYMD")->text(), t.at(1, row));
    QCOMPARE(w->panelLabel("lblEnd")->text(), t.at(5, row));
    QCOMPARE(w->panelLabel("lblStock")->text(), t.at(7, row));
    QCOMPARE(w->panelLabel("lblAdd1")->text(), QString::number(qint64(t.number(9, row))));
    QCOMPARE(w->panelLabel("lblAdd3")->text(), QString::number(qint64(t.number(17, row))));
    QVERIFY(!w->picScale->isVisibleTo(w)); // no button, no line

    // A press shows the lines at the pointer; a move with the left button carries them.
    mouse(w->pctMade, QEvent::MouseButtonPress, barCentre(w->pctMade, 2), Qt::LeftButton, Qt::LeftButton);
    QVERIFY(w->picScale->isVisibleTo(w));
    QVERIFY(w->linScale[1]->isVisibleTo(w) && w->linScale[2]->isVisibleTo(w));
    const int x2 = w->linScale[2]->x();
    QCOMPARE(x2, int(barCentre(w->pctSubChart, 2).x()));
    mouse(w->pctMade, QEvent::MouseMove, barCentre(w->pctMade, 20), Qt::NoButton, Qt::LeftButton);
    QVERIFY(w->linScale[2]->x() > x2);
    QCOMPARE(w->panelLabel("lblYMD")->text(), t.at(1, 70 + 20));
    // Right of the last bar the read-out keeps what it shows.
    mouse(w->pctMade, QEvent::MouseMove, QPointF(w->pctMade->width() + 30, 5), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(w->panelLabel("lblYMD")->text(), t.at(1, 90));
    mouse(w->pctMade, QEvent::MouseButtonRelease, QPointF(3, 3), Qt::LeftButton, Qt::NoButton);
    QVERIFY(!w->picScale->isVisibleTo(w));
    QVERIFY(!w->linScale[1]->isVisibleTo(w));
}

void TestChartPanelsUi::readOutOfAShortOverlayShowsZeroWithoutAReport()
{
    frmChart *w = openChart("1234");
    QVERIFY(w);
    ModalAnswer::takeSeen();
    w->cmbKind->setCurrentIndex(2);
    QCOMPARE(w->panelLabel("lblAdd1_l")->text(), QStringLiteral("転換線"));
    // The overlay reaches fewer rows than the table has (a short table early in a year).
    w->Chart.IchimokuData.resize(10);
    mouse(w->pctMainChart, QEvent::MouseMove, barCentre(w->pctMainChart, 1), Qt::NoButton, Qt::NoButton);
    QCOMPARE(w->panelLabel("lblAdd4")->text(), QStringLiteral("0"));
    QVERIFY(ModalAnswer::takeSeen().isEmpty());
    // A cell that is no number is still reported, by the procedure's name.
    w->cmbKind->setCurrentIndex(0);
    w->Chart.chartData.set(9, 5, QStringLiteral("x"));
    ModalAnswer::clickButton(QStringLiteral("OK"));
    w->Show_Guid(5);
    const QStringList seen = ModalAnswer::takeSeen();
    QCOMPARE(seen.size(), 1);
    QVERIFY(seen[0].contains("Show_Guid"));
}

void TestChartPanelsUi::readOutShowsTheNewestBarInEveryNewLayout()
{
    frmChart *w = openChart("1234");
    QVERIFY(w);
    const ChartData &t = w->Chart.chartData;
    const auto whole = [&](int column) { return QString::number(qint64(t.number(column, t.last()))); };
    // The fixed-deviation bands with RSI, then the daily kind: the averages
    // and the RSI rows of the newest bar, not the bands' figures.
    w->cmbTec->setCurrentIndex(4);
    w->cmbKind->setCurrentIndex(4);
    QCOMPARE(w->panelLabel("lblAdd1")->text(), QString::number(w->Chart.BandData[t.last()].Plus2));
    w->cmbKind->setCurrentIndex(0);
    QCOMPARE(w->panelLabel("lblAdd1_l")->text(), QStringLiteral("25日平均"));
    QCOMPARE(w->panelLabel("lblAdd1")->text(), whole(9));
    QCOMPARE(w->panelLabel("lblAdd2")->text(), whole(10));
    QCOMPARE(w->panelLabel("lblAdd3")->text(), whole(17));
    QCOMPARE(w->panelLabel("lblAdd4")->text(), whole(22));
    // Another sub-chart rewrites its rows' figures too.
    w->cmbTec->setCurrentIndex(7);
    QCOMPARE(w->panelLabel("lblAdd3_l")->text(), QStringLiteral("RCI短"));
    QCOMPARE(w->panelLabel("lblAdd3")->text(), whole(24));
    QCOMPARE(w->panelLabel("lblAdd4")->text(), whole(25));
}

void TestChartPanelsUi::readOutPanelIsDraggedByItsHandle()
{
    frmChart *w = openChart("1234");
    QVERIFY(w);
    const QPoint start = w->picData->pos();
    mouse(w->Image1, QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton, Qt::LeftButton);
    QVERIFY(w->shpMove->isVisibleTo(w));
    mouse(w->Image1, QEvent::MouseMove, QPointF(40, 30), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(w->shpMove->pos(), start + QPoint(30, 20));
    QCOMPARE(w->picData->pos(), start); // the panel waits for the drop
    mouse(w->Image1, QEvent::MouseButtonRelease, QPointF(40, 30), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(w->picData->pos(), start + QPoint(30, 20));
    QVERIFY(!w->shpMove->isVisibleTo(w));
    QCOMPARE(w->pctMainChart->canvas().scaleWidth(), 150.0);
    // The pointer still reads the right bars after the drop.
    mouse(w->pctSubChart, QEvent::MouseMove, barCentre(w->pctSubChart, 0), Qt::NoButton, Qt::NoButton);
    QCOMPARE(w->panelLabel("lblYMD")->text(), w->Chart.chartData.at(1, 70));
    // A right-button drag shows the outline but leaves the panel where it is.
    const QPoint placed = w->picData->pos();
    mouse(w->Image1, QEvent::MouseButtonPress, QPointF(10, 10), Qt::RightButton, Qt::RightButton);
    mouse(w->Image1, QEvent::MouseMove, QPointF(50, 50), Qt::NoButton, Qt::RightButton);
    mouse(w->Image1, QEvent::MouseButtonRelease, QPointF(50, 50), Qt::RightButton, Qt::NoButton);
    QCOMPARE(w->picData->pos(), placed);
}

void TestChartPanelsUi::navigationStepsInCodeOrderAndShowsTheStoredFlag()
{
    frmChart *w = openChart("1234");
    QVERIFY(w);
    QVERIFY(!w->chkChase->isChecked());
    // The first stock: "previous" loads it again.
    w->Toolbar1_ButtonClick("Prev");
    QCOMPARE(w->lblSCode->text(), QStringLiteral("1234"));
    QCOMPARE(w->lblMarket->text(), QStringLiteral("1部"));
    // The right arrow steps to the next stock in code order.
    QTest::keyClick(w, Qt::Key_Right);
    QCOMPARE(w->SCODE, QStringLiteral("1235"));
    QCOMPARE(w->windowTitle(), QStringLiteral("1235ツギ"));
    QCOMPARE(w->lblName->text(), QStringLiteral("ツギ"));
    QCOMPARE(w->lblMarket->text(), QString());
    QCOMPARE(w->lblGyou->text(), QStringLiteral("不明"));
    QVERIFY(w->chkChase->isChecked());
    QCOMPARE(w->Chart.chartData.at(5, 0), QStringLiteral("501")); // its own rows
    QCOMPARE(w->panelLabel("lblEnd")->text(), QStringLiteral("600"));

    // Changed elsewhere meanwhile: coming back shows the flag as stored.
    exec("UPDATE URL SET CHACE=1 WHERE SCODE='1234'");
    QTest::keyClick(w, Qt::Key_PageUp);
    QCOMPARE(w->SCODE, QStringLiteral("1234"));
    QVERIFY(w->chkChase->isChecked());
    QCOMPARE(CodeList::readChace(KabuDB(), "1234"), std::optional<bool>(true));
    exec("UPDATE URL SET CHACE=0 WHERE SCODE='1234'");
}

void TestChartPanelsUi::stockWithoutRowsShowsNothingOfTheFormer()
{
    frmChart *w = openChart("1235");
    QVERIFY(w);
    QVERIFY(!w->lblTo->text().isEmpty());
    QVERIFY(!w->panelLabel("lblEnd")->text().isEmpty());
    // The stock after the last with rows has none: neither its period nor
    // the read-out shows the former stock's.
    w->GoSCode(true);
    QVERIFY(w->SCODE != QStringLiteral("1235"));
    QCOMPARE(w->Chart.chartData.rowCount(), 0);
    QVERIFY(!w->ChartReady);
    QCOMPARE(w->lblFrom->text(), QString());
    QCOMPARE(w->lblTo->text(), QString());
    for (const char *name : {"lblYMD", "lblStt", "lblHi", "lblLow", "lblEnd", "lblYes", "lblStock", "lblAdd1"})
        QVERIFY2(w->panelLabel(QLatin1String(name))->text().isEmpty(), name);
    // Back at a stock with rows, all shows again.
    w->GoSCode(false);
    QCOMPARE(w->SCODE, QStringLiteral("1235"));
    QVERIFY(!w->lblTo->text().isEmpty());
    QVERIFY(!w->panelLabel("lblEnd")->text().isEmpty());
}

void TestChartPanelsUi::trackedBoxWritesTheFlag()
{
    frmChart *w = openChart("1235");
    QVERIFY(w);
    QVERIFY(w->chkChase->isChecked()); // the box starts from the stored flag
    w->chkChase->click();
    QCOMPARE(CodeList::readChace(KabuDB(), "1235"), std::optional<bool>(false));
    w->chkChase->click();
    QCOMPARE(CodeList::readChace(KabuDB(), "1235"), std::optional<bool>(true));

    // A stock without an address row keeps no flag: the box goes back, the user is told.
    exec("INSERT INTO COMPANY (SCODE, NAME) VALUES ('1236', 'URLなし')");
    frmChart *v = openChart("1236");
    QVERIFY(v);
    ModalAnswer::takeSeen();
    ModalAnswer::clickButton(QStringLiteral("OK"));
    v->chkChase->click();
    QVERIFY(!v->chkChase->isChecked());
    const QStringList seen = ModalAnswer::takeSeen();
    QCOMPARE(seen.size(), 1);
    QVERIFY(seen[0].contains(QStringLiteral("追跡銘柄")));
    exec("DELETE FROM COMPANY WHERE SCODE='1236'");
}

void TestChartPanelsUi::codeOutsideTheList()
{
    frmChart *w = openChart("0999");
    QVERIFY(w);
    w->GoSCode(false);
    QCOMPARE(w->lblSCode->text(), QStringLiteral("0999"));
    w->GoSCode(true);
    QCOMPARE(w->lblSCode->text(), QStringLiteral("1234"));
}

void TestChartPanelsUi::fundamentalsPanelTogglesAndFills()
{
    frmChart *w = openChart("1234");
    QVERIFY(w);
    const int width = w->width(), paneWidth = w->pctMainChart->width();
    w->Toolbar1_ButtonClick("Shihyou");
    QTRY_COMPARE(w->width(), width + 198); // the panel's width and 20 twips
    QVERIFY(w->ShihyouVisible && w->WatchVisible);
    QVERIFY(w->picShihyou->isVisibleTo(w));
    QCOMPARE(w->pctMainChart->width(), paneWidth);
    QVERIFY(w->picShihyou->x() >= w->pctMainChart->geometry().right());
    QVERIFY(w->Toolbar1->findChild<QAction *>("Shihyou")->isChecked());
    QCOMPARE(w->panelLabel("lblSTOCKS")->text(), QStringLiteral("1,000株"));
    QCOMPARE(w->panelLabel("lblTOTAL_PRICE")->text(), QStringLiteral("52,000百万円"));
    QCOMPARE(w->panelLabel("lblHAI")->text(), QStringLiteral("12.50円"));
    QCOMPARE(w->panelLabel("lblPER")->text(), QStringLiteral("倍")); // Null
    QCOMPARE(w->panelLabel("lblPBR")->text(), QStringLiteral("1.50倍"));
    QCOMPARE(w->panelLabel("lblLastUpdate")->text(), QStringLiteral("最終更新日:2001年05月14日"));

    // The next stock has no row: nothing of the former stock stays.
    w->GoSCode(true);
    QVERIFY(w->picShihyou->isVisibleTo(w));
    QCOMPARE(w->panelLabel("lblSTOCKS")->text(), QString());
    QCOMPARE(w->panelLabel("lblLastUpdate")->text(), QString());

    w->ShowShihyou(false);
    QTRY_COMPARE(w->width(), width);
    QCOMPARE(w->pctMainChart->width(), paneWidth);
    QVERIFY(!w->picShihyou->isVisibleTo(w));
    QVERIFY(!w->ShihyouVisible && !w->WatchVisible);
    // Refreshing a hidden panel does nothing.
    w->ShowShihyou(true);
    QCOMPARE(w->width(), width);
    QVERIFY(!w->ShihyouVisible);
}

void TestChartPanelsUi::fundamentalsOfALargeCompanyShowWhole()
{
    // Figures of the largest listed companies: each stands whole in its box.
    exec("UPDATE SHIHYOU SET STOCKS = 16314987460, TOTAL_PRICE = 45123456, HAI = 1234.5, SEPS = 3970000, "
         "BPS = 12345.67, AEPS = 11234.5, EPS = 9876.54 WHERE SCODE = '1234'");
    frmChart *w = openChart("1234");
    QVERIFY(w);
    w->ShowShihyou(false);
    QCOMPARE(w->panelLabel("lblSTOCKS")->text(), QStringLiteral("16,314,987,460株"));
    QCOMPARE(w->panelLabel("lblTOTAL_PRICE")->text(), QStringLiteral("45,123,456百万円"));
    for (const char *name : {"lblSTOCKS", "lblTOTAL_PRICE", "lblHAI", "lblSEPS", "lblBPS", "lblAEPS", "lblEPS",
                             "lblPER", "lblPBR"}) {
        QLabel *l = w->panelLabel(QLatin1String(name));
        QVERIFY2(VbFont::textFits(l), name);
        QVERIFY2(l->font().pointSizeF() >= 8.0, name);
    }
    // A small figure is shown at the panel's size again.
    exec("UPDATE SHIHYOU SET STOCKS = 1000, TOTAL_PRICE = 52000, HAI = 12.5, SEPS = 10, BPS = 700, AEPS = 48, "
         "EPS = 50 WHERE SCODE = '1234'");
    w->ShowShihyou(true);
    QCOMPARE(w->panelLabel("lblSTOCKS")->text(), QStringLiteral("1,000株"));
    QCOMPARE(w->panelLabel("lblSTOCKS")->font(), w->panelLabel("lblHAI")->font());
}

void TestChartPanelsUi::watchCurveOpensThePanelAndFollowsRedraws()
{
    frmChart *w = openChart("1235");
    QVERIFY(w);
    const int width = w->width();
    w->Toolbar1_ButtonClick("Gwatch");
    QTRY_COMPARE(w->width(), width + 198);
    QVERIFY(w->picG_Watch->isVisibleTo(w));
    // 1235's closes climb by 1 a day: the last 30 rows' 5-day averages.
    QCOMPARE(w->lblMaxP->text(), QStringLiteral("598"));
    QCOMPARE(w->lblMinP->text(), QStringLiteral("569"));
    const QImage img = w->picG_Watch->canvas().image();
    QVERIFY(pixelsOf(img, 0x0000FF00) > 10);  // the green path
    QVERIFY(pixelsOf(img, 0x00FFFFFF) > 0);   // the latest bar's mark
    const QColor top = img.pixelColor(img.width() / 2, 0), bottom = img.pixelColor(img.width() / 2, img.height() - 1);
    QVERIFY(top.red() > 250 && top.blue() < 5);     // red at the top
    QVERIFY(bottom.blue() > 250 && bottom.red() < 5); // blue at the foot
    // Pressed again: drawn again, no second widening.
    w->Toolbar1_ButtonClick("Gwatch");
    QCOMPARE(w->width(), width + 198);

    // A double-click hides it until the next common redraw.
    mouse(w->picG_Watch, QEvent::MouseButtonDblClick, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton);
    QVERIFY(!w->picG_Watch->isVisibleTo(w));
    w->cmbKikan->setCurrentIndex(1); // 60 bars
    QVERIFY(w->picG_Watch->isVisibleTo(w));
    QCOMPARE(w->lblMinP->text(), QStringLiteral("539"));

    // Closed panel: a new period draws nothing; asking again reopens it.
    w->ShowShihyou(false);
    w->picG_Watch->hide();
    w->cmbKikan->setCurrentIndex(0);
    QVERIFY(!w->picG_Watch->isVisibleTo(w));
    w->Toolbar1_ButtonClick("Gwatch");
    QVERIFY(w->ShihyouVisible);
    QVERIFY(w->picG_Watch->isVisibleTo(w));
}

void TestChartPanelsUi::frameEntriesToggleThePanelWithItsCheckMark()
{
    kabreloSettings().setValue("Open/StartInfo", "1");
    mdiKabrelo *frame = mdiKabrelo::instance();
    frmChart *w = showChartInFrame(frame, QStringLiteral("1234"), QStringLiteral("サンプル"));
    QTRY_VERIFY(w->Loaded);
    QTRY_VERIFY(frame->menuEntry("mnuCShihyou")->isEnabled());
    frame->menuEntry("mnuCShihyou")->trigger();
    QVERIFY(w->ShihyouVisible);
    QVERIFY(frame->menuEntry("mnuCShihyou")->isChecked());
    QCOMPARE(w->panelLabel("lblSTOCKS")->text(), QStringLiteral("1,000株"));
    frame->menuEntry("mnuCShihyou")->trigger();
    QVERIFY(!w->ShihyouVisible);
    QVERIFY(!frame->menuEntry("mnuCShihyou")->isChecked());
    // The watch-curve entry opens the panel again and draws.
    frame->menuEntry("mnuCwatch")->trigger();
    QVERIFY(w->ShihyouVisible);
    QVERIFY(frame->menuEntry("mnuCShihyou")->isChecked());
    QVERIFY(w->picG_Watch->isVisibleTo(w));
    frame->mdiArea()->closeAllSubWindows();
    QApplication::processEvents();
}

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kabrelo"));
    qputenv("KABRELO_NET_BASE", "http://127.0.0.1:9");
    TestChartPanelsUi test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_chartpanelsui.moc"
