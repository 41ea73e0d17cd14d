// The holdings window driven as a user drives it: typing, the automatic
// calculations, the simulation chart, saving, loading and deleting trades,
// the holdings list priced from a real price table, and the quote fetch from
// a local portal.
#include "clock.h"
#include "database.h"
#include "forms.h"
#include "frmmystock.h"
#include "kabudb.h"
#include "mdikabrelo.h"
#include "modalanswer.h"
#include "netfetch.h"
#include "portalserver.h"
#include "settingsstore.h"
#include "settingsvalues.h"
#include "sonekichart.h"
#include "testenv.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QtTest>

namespace {

const QDate kToday(2004, 3, 10);
const QDate kPriceDay(2004, 3, 9);

void addPrice(const QString &code, const QDate &day, qint32 end, const QString &table = "PRICE_LIST2004")
{
    QString error;
    QVERIFY2(Database::exec(KabuDB(),
                            QString("INSERT INTO %1 (YMD, Scode, Name, Market, GyouID, Gakumen, Stt, Hi, Low, "
                                    "\"End\", Yes, Stock, Kenri, Yhi, Yhmd, Yli, Ylmd, Ritu) "
                                    "VALUES (?, ?, '', '1', '1', '', ?, ?, ?, ?, '0', 1000, '', 0, '', 0, '', 0)")
                                .arg(table),
                            {day.toString("yyyy-MM-dd"), code, end, end, end, end}, &error),
             qPrintable(error));
}

void type(QLineEdit *box, const QString &text)
{
    // The window takes the keys back after a message box has closed.
    QApplication::setActiveWindow(box->window());
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

// Moves the focus on, as the user does with Tab: the box left behind runs
// its lost-focus handler.
void leave(QLineEdit *box, QWidget *next)
{
    QApplication::setActiveWindow(box->window());
    box->setFocus();
    next->setFocus();
}

int MyStockTarget()
{
    return Database::scalar(KabuDB(), "SELECT TARGET FROM MYSTOCK WHERE ORDERCOUNT=1").toInt();
}

// A pixel of the drawing, between the bars.
QColor pixel(DrawingBox *box, int px, int py)
{
    return box->drawing().toImage().pixelColor(px, py);
}

QColor pixelAt(DrawingBox *box, double x, double y)
{
    const QImage img = box->drawing().toImage();
    return img.pixelColor(int(x * 24.9 / 15), int(y * 18.0 / 15));
}

} // namespace

class TestMyStock : public QObject
{
    Q_OBJECT
    TestEnv *m_env = nullptr;
    PortalServer *m_server = nullptr;
    frmMyStock *w = nullptr;

    frmMyStock *open()
    {
        w = frmMyStock::showWindow();
        QApplication::setActiveWindow(w);
        return w;
    }

    // A long trade of 1,000 shares at 1,000 yen bought 2001/02/03.
    void enterLongTrade(int side = 0)
    {
        type(w->txtSCode, "7203");
        leave(w->txtSCode, w->txtKai);
        w->cmbSB->setCurrentIndex(side);
        type(w->txtKai, "1000");
        type(w->txtMaisuu, "1000");
        type(w->txtKyy, "2001");
        type(w->txtKmm, "02");
        type(w->txtKdd, "03");
    }

private slots:
    void initTestCase()
    {
        m_env = new TestEnv;
        m_server = new PortalServer;
        freshSettings();
    }
    void cleanupTestCase()
    {
        delete mdiKabrelo::existing();
        delete m_server;
        delete m_env;
    }

    void init()
    {
        const QString db = m_env->installDeliveredDb();
        Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
        QString error;
        QVERIFY2(KabuDatabase::open(db, &error), qPrintable(error));
        QVERIFY2(KabuDatabase::upkeep(KabuDB(), kToday, &error), qPrintable(error));
        ModalAnswer::takeSeen();
    }

    void cleanup()
    {
        if (frmMyStock::existing())
            frmMyStock::existing()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w = nullptr;
        KabuDatabase::close();
        Clock::reset();
    }

    void opensFromTheStockMenuAsItsOwnWindow()
    {
        mdiKabrelo *frame = mdiKabrelo::instance();
        QAction *entry = frame->menuEntry("mnuMmystock");
        QVERIFY(entry);
        entry->trigger();
        frmMyStock *first = frmMyStock::existing();
        QVERIFY(first);
        entry->trigger(); // an open window only comes to the front
        QCOMPARE(frmMyStock::existing(), first);
        QVERIFY(first->isWindow());
        QVERIFY(!first->parentWidget());
        QVERIFY(frame->mdiArea()->subWindowList().isEmpty() || !frame->childWindows().contains(first));
        QCOMPARE(first->windowTitle(), QString("持株チェック"));
        QCOMPARE(first->objectName(), QString("frmMyStock"));
        QCOMPARE(first->size(), QSize(792, 529));
        QVERIFY(Forms::all().contains(first));
        // Every caption fits its place.
        for (QLabel *l : first->findChildren<QLabel *>())
            if (l->isVisible() && l->frameStyle() == QFrame::NoFrame && !l->text().isEmpty())
                QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width(), qPrintable(l->text()));
        for (QCheckBox *c : first->findChildren<QCheckBox *>())
            QVERIFY2(c->sizeHint().width() <= c->width() + 2, qPrintable(c->text()));
        first->grab().save(QDir::temp().filePath("frmMyStock.png"));
        first->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!frmMyStock::existing());
        delete frame;
    }

    void digitsOnlyAndDateBoxes()
    {
        open();
        QCOMPARE(w->chkCapital->isChecked(), true);
        QVERIFY(w->txtCommand->isEnabled());
        QCOMPARE(w->lblURL->text(), QString("lblURL"));
        w->txtKai->setFocus();
        QTest::keyClicks(w->txtKai, "1a-2.,3");
        QCOMPARE(w->txtKai->text(), QString("123"));

        type(w->txtKyy, "2001");
        type(w->txtKmm, "2");
        leave(w->txtKmm, w->txtKdd);
        QCOMPARE(w->txtKmm->text(), QString("02"));
        type(w->txtKdd, "3");
        leave(w->txtKdd, w->txtKtesu);
        QCOMPARE(w->txtKdd->text(), QString("03"));
        QVERIFY(ModalAnswer::takeSeen().isEmpty());

        type(w->txtKyy, "5");
        leave(w->txtKyy, w->txtKmm);
        QCOMPARE(w->txtKyy->text(), QString("0005"));

        type(w->txtKyy, "2001");
        type(w->txtKdd, "30");
        ModalAnswer::clickButton("OK");
        leave(w->txtKdd, w->txtKtesu);
        QCOMPARE(ModalAnswer::takeSeen().join("|"), QString("入力した年月日が不正です。"));
        QCOMPARE(w->focusWidget(), w->txtKyy);

        // With the month still empty the day is left as typed.
        type(w->txtUyy, "2001");
        type(w->txtUdd, "4");
        leave(w->txtUdd, w->txtUri);
        QCOMPARE(w->txtUdd->text(), QString("4"));
    }

    void orderTypeAndCodeLookUp()
    {
        open();
        w->cmbSashi->setCurrentIndex(1);
        type(w->txtCommand, "990");
        w->cmbSashi->setCurrentIndex(0);
        QVERIFY(!w->txtCommand->isEnabled());
        QCOMPARE(w->txtCommand->text(), QString());
        w->cmbSashi->setCurrentIndex(1);
        QVERIFY(w->txtCommand->isEnabled());
        QCOMPARE(w->txtCommand->text(), QString());

        type(w->txtSCode, "7203");
        leave(w->txtSCode, w->txtKai);
        QCOMPARE(w->lblKname->text(), QString("トヨタ自動車"));
        QCOMPARE(w->lblURL->text(), QString("http://quote.yahoo.co.jp/quotes?symbols=7203.T&detailed=3m"));

        // An unregistered code forgets the address of the stock before it.
        type(w->txtSCode, "9999");
        ModalAnswer::clickButton("OK");
        leave(w->txtSCode, w->txtKai);
        QCOMPARE(ModalAnswer::takeSeen().join("|"),
                 QString("入力された銘柄は登録されていません。登録を行ってから実行してください。"));
        QCOMPARE(w->lblKname->text(), QString());
        QCOMPARE(w->lblURL->text(), QString());
        QCOMPARE(w->focusWidget(), w->txtSCode);
    }

    void checksStopTheCalculations()
    {
        open();
        ModalAnswer::clickButton("OK");
        QTest::mouseClick(w->cmdAuto, Qt::LeftButton);
        QCOMPARE(ModalAnswer::takeSeen().join("|"), QString("買建・売建を選択してください。"));
        QCOMPARE(w->focusWidget(), w->cmbSB);

        enterLongTrade();
        // The day is put in without leaving its box, which would complain first.
        w->cmbSB->setFocus();
        w->txtKdd->setText("30");
        ModalAnswer::clickButton("OK");
        QTest::mouseClick(w->cmdAuto, Qt::LeftButton);
        QCOMPARE(ModalAnswer::takeSeen().join("|"), QString("約定日が不正です。"));

        // A manual commission of 0 stops the entry side.
        type(w->txtKdd, "03");
        w->chkKTesu->setChecked(true);
        type(w->txtKtesu, "0");
        ModalAnswer::clickButton("OK");
        QTest::mouseClick(w->cmdAuto, Qt::LeftButton);
        QCOMPARE(ModalAnswer::takeSeen().join("|"), QString("買手数料が入力されていません。"));

        // A trade above 50,000,000 yen has no commission, and stops there too.
        w->chkKTesu->setChecked(false);
        type(w->txtKai, "60000");
        ModalAnswer::clickButton("OK");
        QTest::mouseClick(w->cmdAuto, Qt::LeftButton);
        QCOMPARE(ModalAnswer::takeSeen().join("|"), QString("買手数料が入力されていません。"));
        QCOMPARE(w->txtKtesu->text(), QString("0"));

        // The exit side asks for its own inputs.
        type(w->txtKai, "1000");
        ModalAnswer::clickButton("OK");
        QTest::mouseClick(w->cmdAutoUri, Qt::LeftButton);
        QCOMPARE(ModalAnswer::takeSeen().join("|"), QString("売却価格を入力してください。"));
        type(w->txtUri, "1100");
        ModalAnswer::clickButton("OK");
        QTest::mouseClick(w->cmdAutoUri, Qt::LeftButton);
        QCOMPARE(ModalAnswer::takeSeen().join("|"), QString("キャピタル・ゲイン課税を選択してください。"));
        w->cmbTax->setCurrentIndex(0);
        type(w->txtUyy, "2001");
        type(w->txtUmm, "04");
        w->cmbTax->setFocus();
        w->txtUdd->setText("31");
        ModalAnswer::clickButton("OK");
        QTest::mouseClick(w->cmdAutoUri, Qt::LeftButton);
        QCOMPARE(ModalAnswer::takeSeen().join("|"), QString("約定日が不正です。"));
        QCOMPARE(w->focusWidget(), w->txtUyy);
    }

    // Every figure of a long trade, opened and closed, its chart, and its
    // way through the table: save, save again, clear, reload, delete.
    void longTradeFromEntryToDelete()
    {
        open();
        enterLongTrade();
        QCOMPARE(w->lblTotaltate->text(), QString("1000000"));
        QCOMPARE(w->lblBunki->text(), QString("1000"));
        type(w->txtKtesu, "12075");
        QCOMPARE(w->lblTotaltate->text(), QString("1012075"));
        QCOMPARE(w->lblBunki->text(), QString("1012.075"));

        QTest::mouseClick(w->cmdAuto, Qt::LeftButton);
        QCOMPARE(w->txtKtesu->text(), QString("12075"));
        QCOMPARE(w->lblTotaltate->text(), QString("1012075"));
        QCOMPARE(w->lblBunki->text(), QString("1040")); // the break-even exit
        QCOMPARE(w->simulation().BunkiIndex(), 54);
        QCOMPARE(w->picSonekiIn->printed(), (QStringList{"横軸10円", "損益分岐点", "1040円"}));
        // Bars: red up to the entry price, green short of the break-even, blue from it.
        QCOMPARE(pixelAt(w->picSonekiIn, 10, 70), QColor(255, 0, 0));
        QCOMPARE(pixelAt(w->picSonekiIn, 52, 49.5), QColor(0, 0xC0, 0));
        QCOMPARE(pixelAt(w->picSonekiIn, 54, 47), QColor(0, 0, 255));
        QCOMPARE(pixelAt(w->picSonekiIn, 90, 20), QColor(0, 0, 255));
        QCOMPARE(pixel(w->picSonekiIn, 118, 57), QColor(255, 255, 0)); // the band up to 1,040
        QCOMPARE(pixel(w->picSonekiIn, 118, 36), QColor(0xE0, 0xE0, 0xE0));
        // The bar of row 100 too, on the last column inside the box's border.
        const QImage shown = w->picSonekiIn->grab().toImage();
        QCOMPARE(shown.pixelColor(shown.width() - 2, 20), QColor(0, 0, 255));

        // The read-out of the bar under the mouse.
        QTest::mouseMove(w->picSonekiIn, QPoint(int(54 * 24.9 / 15) + 2, 30));
        QCOMPARE(w->picSoneki->printed(), (QStringList{"売値1040円", "損益4552円", "利益率0.4498%"}));

        // Closing the trade a year later at 1,100 yen.
        type(w->txtUri, "1100");
        w->cmbTax->setCurrentIndex(0);
        type(w->txtUyy, "2002");
        type(w->txtUmm, "02");
        type(w->txtUdd, "03");
        QTest::mouseClick(w->cmdAutoUri, Qt::LeftButton);
        QCOMPARE(w->txtUtesu->text(), QString("13020"));
        QCOMPARE(w->txtTaxYuuka->text(), QString("11550"));
        QCOMPARE(w->txtTaxTorihiki->text(), QString("0"));
        QCOMPARE(w->lblUkewatashi->text(), QString("1075430"));
        QCOMPARE(w->txtSoneki->text(), QString("63355"));
        QCOMPARE(w->txtRiekiritsu->text(), QString("6.2599"));
        QCOMPARE(w->txtNenri->text(), QString("6.2599"));
        for (QLineEdit *box : {w->txtKtesu, w->txtUtesu, w->txtTaxYuuka, w->txtTaxTorihiki})
            QCOMPARE(box->palette().color(QPalette::Base), QColor(0xC0, 0xFF, 0xFF));
        // With the transaction tax and no capital-gains tax.
        w->chkKabu->setChecked(true);
        w->chkCapital->setChecked(false);
        QTest::mouseClick(w->cmdAutoUri, Qt::LeftButton);
        QCOMPARE(w->txtTaxYuuka->text(), QString("0"));
        QCOMPARE(w->txtTaxTorihiki->text(), QString("1100"));
        QCOMPARE(w->txtSoneki->text(), QString(QString::number(100000 - 12075 - 13020 - 1100)));
        w->chkKabu->setChecked(false);
        w->chkCapital->setChecked(true);
        QTest::mouseClick(w->cmdAutoUri, Qt::LeftButton);

        // Saved: trade number 1, listed in the grid.
        type(w->txtTarget, "1200");
        QTest::mouseClick(w->cmdKadd, Qt::LeftButton);
        QCOMPARE(w->lblTorihikino->text(), QString("1"));
        QCOMPARE(w->gridRows(), 2);
        QStringList cells;
        for (int c = 0; c < 10; ++c)
            cells << w->gridText(1, c);
        QCOMPARE(cells, (QStringList{"7203", "トヨタ自動車", "2001/02/03", "2002/02/03", "買", "1000", "1000",
                                     "1100", "63355", "1"}));
        QCOMPARE(w->gridText(0, 1), QString("銘柄名"));
        // Saving again updates the same trade.
        type(w->txtTarget, "1300");
        QTest::mouseClick(w->cmdUadd, Qt::LeftButton);
        QCOMPARE(w->gridRows(), 2);
        QCOMPARE(MyStockTarget(), 1300);

        // Clear empties the inputs and leaves the list.
        QTest::mouseClick(w->cmdClear, Qt::LeftButton);
        for (QLineEdit *box : w->findChildren<QLineEdit *>())
            if (!qobject_cast<QComboBox *>(box->parent()))
                QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName()));
        QCOMPARE(w->cmbSB->currentIndex(), -1);
        QVERIFY(w->chkCapital->isChecked());
        QVERIFY(!w->chkKabu->isChecked());
        QCOMPARE(w->lblTorihikino->text(), QString());
        QCOMPARE(w->lblBunki->text(), QString());
        QCOMPARE(w->gridRows(), 2);
        QCOMPARE(w->focusWidget(), w->txtSCode);
        QCOMPARE(w->simulation().row(54).profit, 0);

        // A double click brings the trade back and simulates it again.
        w->setGridRow(1);
        w->fgrDetail_DblClick();
        QCOMPARE(w->txtSCode->text(), QString("7203"));
        QCOMPARE(w->lblKname->text(), QString("トヨタ自動車"));
        QCOMPARE(w->cmbSB->currentIndex(), 0);
        QCOMPARE(w->txtKai->text(), QString("1000"));
        QCOMPARE(w->txtMaisuu->text(), QString("1000"));
        QCOMPARE(w->txtKtesu->text(), QString("12075")); // filled after price and shares
        QCOMPARE(w->txtKyy->text() + w->txtKmm->text() + w->txtKdd->text(), QString("20010203"));
        QCOMPARE(w->txtUyy->text() + w->txtUmm->text() + w->txtUdd->text(), QString("20020203"));
        QCOMPARE(w->txtUri->text(), QString("1100"));
        QCOMPARE(w->txtTarget->text(), QString("1300"));
        QCOMPARE(w->cmbTax->currentIndex(), 0);
        QCOMPARE(w->txtUtesu->text(), QString("13020"));
        QCOMPARE(w->txtTaxYuuka->text(), QString("11550"));
        QCOMPARE(w->txtTaxTorihiki->text(), QString()); // a stored 0 shows empty
        QCOMPARE(w->lblTorihikino->text(), QString("1"));
        QCOMPARE(w->lblUkewatashi->text(), QString("1075430"));
        QCOMPARE(w->lblBunki->text(), QString("1040"));

        // Delete: No keeps it, Yes removes it.
        ModalAnswer::clickButton("いいえ");
        QTest::mouseClick(w->cmdDelete, Qt::LeftButton);
        QCOMPARE(ModalAnswer::takeSeen().join("|"), QString("削除します。よろしいですか？"));
        QCOMPARE(w->gridRows(), 2);
        ModalAnswer::clickButton("はい");
        QTest::mouseClick(w->cmdDelete, Qt::LeftButton);
        QCOMPARE(w->gridRows(), 1);
        QCOMPARE(w->txtSCode->text(), QString("7203")); // the window keeps what it shows
        QCOMPARE(w->lblTorihikino->text(), QString("1"));
    }

    // A short trade: no exit from the entry price up makes a profit, so no
    // break-even is shown: no price, no band, every bar right of the middle green.
    void shortTradeShowsNoBreakEven()
    {
        open();
        enterLongTrade(1);
        QTest::mouseClick(w->cmdAuto, Qt::LeftButton);
        QVERIFY(!w->simulation().breakEvenFound());
        QCOMPARE(w->lblBunki->text(), QString());
        QCOMPARE(w->picSonekiIn->printed(), (QStringList{"横軸10円", "損益分岐点", ""}));
        QCOMPARE(pixelAt(w->picSonekiIn, 90, 20), QColor(0, 0xC0, 0));
        QCOMPARE(pixel(w->picSonekiIn, 118, 57), QColor(0xE0, 0xE0, 0xE0));
        QCOMPARE(pixelAt(w->picSonekiIn, 10, 70), QColor(255, 0, 0));

        // Bought back at 960 a day later.
        type(w->txtUri, "960");
        w->cmbTax->setCurrentIndex(1);
        type(w->txtUyy, "2001");
        type(w->txtUmm, "02");
        type(w->txtUdd, "04");
        QTest::mouseClick(w->cmdAutoUri, Qt::LeftButton);
        // 1,000,000 - 960,000 - 12,075 - 11,592, taxed at 26 % of that gain.
        QCOMPARE(w->txtTaxYuuka->text(), QString("4246"));
        QCOMPARE(w->txtSoneki->text(), QString("12087"));
        QCOMPARE(w->txtRiekiritsu->text(), QString("1.1943"));
        QCOMPARE(w->txtNenri->text(), QString("435.9119")); // of the profit, over one day
    }

    void chartScaleClicks()
    {
        open();
        enterLongTrade();
        QTest::mouseClick(w->cmdAuto, Qt::LeftButton);
        QList<int> scales;
        for (int i = 0; i < 10; ++i) {
            QTest::mouseClick(w->picSoneki, Qt::LeftButton, {}, QPoint(5, 180));
            scales << w->simulation().clickCounter();
        }
        QCOMPARE(scales, (QList<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 1}));
        QCOMPARE(w->picSonekiIn->printed().first(), QString("横軸10円"));
        QTest::mouseClick(w->picSoneki, Qt::LeftButton, {}, QPoint(5, 180));
        QCOMPARE(w->picSonekiIn->printed(), (QStringList{"横軸20円", "損益分岐点", "1040円"}));
        QCOMPARE(w->simulation().row(0).exitPrice.truncated(), 0);
    }

    void chartScaleTextIsNeverCutOff()
    {
        open();
        // Wide step captions at the right edge of the chart: whole, set no smaller than 8 pt
        // and moved left where they still run past the edge.
        for (const auto &[entry, caption] :
             {std::pair{1000, QString("横軸100円")}, std::pair{100000, QString("横軸10000円")}}) {
            w->SetSoneki(entry, 10, 0, 0, 10);
            QCOMPARE(w->picSonekiIn->printed().first(), caption);
            const QImage img = w->picSonekiIn->drawing().toImage();
            const int edge = img.width() - 1;
            for (int y = img.height() * 80 / 100; y < img.height(); ++y)
                QCOMPARE(img.pixelColor(edge, y), QColor(0xE0, 0xE0, 0xE0));
            bool inked = false;
            for (int y = img.height() * 80 / 100; y < img.height() && !inked; ++y)
                for (int x = img.width() * 70 / 100; x < edge && !inked; ++x)
                    inked = img.pixelColor(x, y) != QColor(0xE0, 0xE0, 0xE0);
            QVERIFY(inked);
        }
    }

    void overflowShowsTheRoutinesReport()
    {
        open();
        type(w->txtKai, "1000");
        type(w->txtMaisuu, "300000");
        QCOMPARE(w->lblTotaltate->text(), QString("300000000"));
        ModalAnswer::clickButton("OK");
        QTest::keyClick(w->txtMaisuu, Qt::Key_0); // 3,000,000 shares: beyond the 32-bit range
        const QStringList seen = ModalAnswer::takeSeen();
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.first(), QString("CalcTotal"));
        QCOMPARE(w->lblTotaltate->text(), QString("300000000")); // never a wrapped figure
    }

    void holdingsListPricedAtTheLatestClose()
    {
        open();
        QCOMPARE(w->lblDataDate->text(), QString("日のデータを使用"));
        QCOMPARE(w->lblSyushi_T->text(), QString("0"));

        // Open long 7203, open short 6758, closed 7974, 8058 unpriced (open and
        // closed), 0001 not registered.
        const auto save = [this](const QString &code, int side, const QString &price, const QString &shares,
                                 const QString &exitDate, const QString &exitPrice, const QString &profit) {
            QTest::mouseClick(w->cmdClear, Qt::LeftButton);
            w->txtSCode->setText(code);
            w->cmbSB->setCurrentIndex(side);
            w->txtKai->setText(price);
            w->txtMaisuu->setText(shares);
            w->txtKyy->setText("2004");
            w->txtKmm->setText("01");
            w->txtKdd->setText("05");
            if (!exitDate.isEmpty()) {
                w->txtUyy->setText(exitDate.left(4));
                w->txtUmm->setText(exitDate.mid(5, 2));
                w->txtUdd->setText(exitDate.mid(8, 2));
            }
            w->txtUri->setText(exitPrice);
            w->txtSoneki->setText(profit);
            w->SaveMystock();
        };
        addPrice("7203", kPriceDay, 1100);
        addPrice("6758", kPriceDay, 1000);
        addPrice("7974", kPriceDay, 400);
        addPrice("8058", QDate(2004, 3, 8), 999);
        save("7203", 0, "1000", "1000", "", "", "");
        save("6758", 1, "1100", "1000", "", "", "");
        save("7974", 0, "500", "100", "2004/02/02", "500", "0");
        save("8058", 0, "700", "100", "", "", "");
        save("8058", 0, "700", "100", "2004/02/10", "1147", "44690");
        save("0001", 0, "700", "100", "", "", "");
        QCOMPARE(w->gridRows(), 6); // the unregistered stock is not listed
        QCOMPARE(w->lblDataDate->text(), QString("2004年03月09日現在"));

        QCOMPARE(w->gridText(1, 10), QString("1100"));
        QCOMPARE(w->gridText(1, 11), QString("+63355"));
        QCOMPARE(w->fgrDetail->item(0, 11)->foreground().color(), QColor(255, 0, 0));
        QCOMPARE(w->gridText(2, 4), QString("売"));
        QCOMPARE(w->gridText(2, 11), QString("+64405")); // 100,000 - 13,020 - 12,075 - 10,500 at 1,000
        QCOMPARE(w->gridText(3, 11), QString("-" + QString::number(10000 + 2625 + 2625 + 420)));
        QCOMPARE(w->fgrDetail->item(2, 11)->foreground().color(), QColor(0, 0, 255));
        QCOMPARE(w->gridText(4, 10), QString()); // no price on the latest day: unpriced
        QCOMPARE(w->gridText(4, 11), QString());
        QCOMPARE(w->gridText(5, 8), QString("44690"));
        QCOMPARE(w->gridText(5, 10), QString());
        QCOMPARE(w->gridText(5, 11), QString());

        QCOMPARE(w->lblOwn_N->text(), QString("2"));
        QCOMPARE(w->lblUp_N->text(), QString("1"));
        QCOMPARE(w->lblDown_N->text(), QString("1")); // the short's price fell
        QCOMPARE(w->lblRieki_N->text(), QString("2"));
        QCOMPARE(w->lblSyushi_N->text(), QString("127,760"));
        QCOMPARE(w->lblZika_N->text(), QString("2,100,000"));
        // The closed 8058 trade counts without a price: its realised profit,
        // sold above its entry price, no market value.
        QCOMPARE(w->lblOwn_H->text(), QString("2"));
        QCOMPARE(w->lblUp_H->text(), QString("2"));
        QCOMPARE(w->lblDown_H->text(), QString("0"));
        QCOMPARE(w->lblRieki_H->text(), QString("1"));
        QCOMPARE(w->lblSyushi_H->text(), QString("44,690"));
        QCOMPARE(w->lblZika_H->text(), QString("40,000"));
        QCOMPARE(w->lblOwn_T->text(), QString("4"));
        QCOMPARE(w->lblUp_T->text(), QString("3"));
        QCOMPARE(w->lblDown_T->text(), QString("1"));
        QCOMPARE(w->lblRieki_T->text(), QString("3"));
        QCOMPARE(w->lblSyushi_T->text(), QString("172,450"));
        QCOMPARE(w->lblZika_T->text(), QString("2,140,000"));
        w->setGridRow(1);
        w->fgrDetail_DblClick();
        w->grab().save(QDir::temp().filePath("frmMyStock_priced.png"));
    }

    // The first trading morning of 2005, before its first close is imported:
    // the start-up has made the year's table, the latest close stands in
    // 2004's (or, stored before the import took the day's own year, in 2005's).
    void holdingsPricedOnTheFirstDaysOfTheYear_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("last year's table") << "PRICE_LIST2004";
        QTest::newRow("the new year's table") << "PRICE_LIST2005";
    }
    void holdingsPricedOnTheFirstDaysOfTheYear()
    {
        QFETCH(QString, table);
        const QDate newYear(2005, 1, 4);
        Clock::setFixed(QDateTime(newYear, QTime(7, 0)));
        QString error;
        QVERIFY2(KabuDatabase::upkeep(KabuDB(), newYear, &error), qPrintable(error));
        addPrice("7203", QDate(2004, 12, 29), 900);
        addPrice("7203", QDate(2004, 12, 30), 1100, table);
        addPrice("6758", QDate(2004, 12, 30), 1000, table);
        open();
        QCOMPARE(w->lblDataDate->text(), QString("2004年12月30日現在"));
        QTest::mouseClick(w->cmdClear, Qt::LeftButton);
        w->txtSCode->setText("7203");
        w->cmbSB->setCurrentIndex(0);
        w->txtKai->setText("1000");
        w->txtMaisuu->setText("1000");
        w->txtKyy->setText("2004");
        w->txtKmm->setText("01");
        w->txtKdd->setText("05");
        w->SaveMystock();
        QCOMPARE(w->gridRows(), 2);
        QCOMPARE(w->gridText(1, 10), QString("1100"));
        QCOMPARE(w->gridText(1, 11), QString("+63355")); // as at 1,100 on any day
        QCOMPARE(w->lblOwn_N->text(), QString("1"));
        QCOMPARE(w->lblSyushi_N->text(), QString("63,355"));
        QCOMPARE(w->lblZika_T->text(), QString("1,100,000"));
    }

    void quoteFetchAndHypotheticalExit_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("Shift-JIS page") << "quotes/stock_sjis.html";
        QTest::newRow("EUC-JP page") << "quotes/stock_euc.html";
    }
    void quoteFetchAndHypotheticalExit()
    {
        QFETCH(QString, fixture);
        m_server->serveFile("/q/7203", TestEnv::fixture(fixture));
        QString error;
        QVERIFY(Database::exec(KabuDB(), "UPDATE URL SET URL1=? WHERE SCODE='7203'", {m_server->url("/q/7203")},
                               &error));
        QVERIFY(Database::exec(KabuDB(), "UPDATE URL SET URL1=NULL WHERE SCODE='6758'", {}, &error));
        open();

        // Before anything was fetched there is no price to sell at.
        ModalAnswer::clickButton("OK");
        QTest::mouseClick(w->cmdKakunin, Qt::LeftButton);
        QCOMPARE(ModalAnswer::takeSeen().join("|"),
                 QString("株価が取得されていません。【株価取得】ボタンをクリックしてください。"));
        QCOMPARE(w->txtUri->text(), QString());

        m_server->clearLog();
        QTest::mouseClick(w->cmdKabuka, Qt::LeftButton); // no stock looked up: "lblURL" is no address
        QVERIFY(m_server->requests().isEmpty());

        enterLongTrade();
        w->cmbTax->setCurrentIndex(0);
        QTest::mouseClick(w->cmdKabuka, Qt::LeftButton);
        QCOMPARE(m_server->requests(), QStringList{"/q/7203"});
        QCOMPARE(w->lblGen->text(), QString("3,450"));
        QCOMPARE(w->lblYes->text(), QString("3,435"));
        QCOMPARE(w->lblPluMai->text(), QString("15(+0.4%)"));
        QCOMPARE(w->lblPluMai->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(w->lblDek->text(), QString("4,567,800"));
        QCOMPARE(w->lblStt->text(), QString("3,420"));
        QCOMPARE(w->lblHig->text(), QString("3,480"));
        QCOMPARE(w->lblLow->text(), QString("3,400"));
        QCOMPARE(w->lblKai->text(), QString("3,440(特別)"));
        QCOMPARE(w->lblYari->text(), QString("3,450"));

        // "時価損益": sold today at the fetched price.
        QTest::mouseClick(w->cmdKakunin, Qt::LeftButton);
        QCOMPARE(w->txtUri->text(), QString("3,450"));
        QCOMPARE(w->txtUyy->text() + w->txtUmm->text() + w->txtUdd->text(), QString("20040310"));
        QCOMPARE(w->lblUkewatashi->text(), QString::number(3450000 - 35227 - 36225));
        QCOMPARE(w->txtSoneki->text(), QString::number(2450000 - 12075 - 35227 - 36225));

        // A stock without a stored address clears it: the page before is not fetched again.
        m_server->clearLog();
        type(w->txtSCode, "6758");
        leave(w->txtSCode, w->txtKai);
        QCOMPARE(w->lblURL->text(), QString());
        QTest::mouseClick(w->cmdKabuka, Qt::LeftButton);
        QVERIFY(m_server->requests().isEmpty());
        QCOMPARE(w->lblGen->text(), QString("3,450"));

        // An address that is no web address is never opened.
        QVERIFY(Database::exec(KabuDB(), "UPDATE URL SET URL1='file:///etc/passwd' WHERE SCODE='7974'", {}, &error));
        type(w->txtSCode, "7974");
        leave(w->txtSCode, w->txtKai);
        QCOMPARE(w->lblURL->text(), QString("file:///etc/passwd"));
        QTest::mouseClick(w->cmdKabuka, Qt::LeftButton);
        QCOMPARE(w->lblGen->text(), QString("3,450"));
        QCOMPARE(w->lblYes->text(), QString("3,435"));
    }

    // The window closed while its quote page hangs: the page is given up at
    // once, as a cancel would, and the window goes; nothing is filled in.
    void closedWhileItsQuotePageHangs()
    {
        m_server->stall("/hanging/7203");
        QString error;
        QVERIFY(Database::exec(KabuDB(), "UPDATE URL SET URL1=? WHERE SCODE='7203'",
                               {m_server->url("/hanging/7203")}, &error));
        QPointer<frmMyStock> window = open();
        enterLongTrade();
        const qint32 timeout = Timeout;
        Timeout = 3600; // only the close may end the wait
        bool stillAwaited = true;
        QTimer user;
        connect(&user, &QTimer::timeout, [&] {
            // The user closes once the portal holds the window's request.
            if (!NetFetch::busy() || m_server->requests().filter("/hanging/7203").isEmpty())
                return;
            user.stop();
            window->close();
            // Runs inside the fetch's wait only if the close left it waiting.
            QTimer::singleShot(0, [&] {
                stillAwaited = NetFetch::busy();
                NetFetch::cancelWaiting();
            });
        });
        user.start(20);
        QTest::mouseClick(w->cmdKabuka, Qt::LeftButton);
        QTRY_VERIFY(!window);
        QVERIFY(!stillAwaited);
        QCOMPARE(m_server->requests().filter("/hanging/7203").size(), 1);
        Timeout = timeout;
    }

    void reopeningStartsAfresh()
    {
        open();
        enterLongTrade();
        QTest::mouseClick(w->cmdAuto, Qt::LeftButton);
        QCOMPARE(w->txtKtesu->palette().color(QPalette::Base), QColor(0xC0, 0xFF, 0xFF));
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!frmMyStock::existing());
        open();
        QCOMPARE(w->txtKai->text(), QString());
        QVERIFY(w->txtKtesu->palette().color(QPalette::Base) != QColor(0xC0, 0xFF, 0xFF));
        QCOMPARE(w->lblURL->text(), QString("lblURL"));

        // Change handlers run on real changes only: the same text again
        // neither empties the commission nor highlights a box.
        w->txtTaxYuuka->setText(QString());
        QVERIFY(w->txtTaxYuuka->palette().color(QPalette::Base) != QColor(0xC0, 0xFF, 0xFF));
        type(w->txtKai, "1000");
        type(w->txtMaisuu, "10");
        type(w->txtKtesu, "500");
        QCOMPARE(w->lblTotaltate->text(), QString("10500"));
        w->txtKai->setText("1000");
        QCOMPARE(w->txtKtesu->text(), QString("500"));
        type(w->txtKai, "1001"); // a real change empties it
        QCOMPARE(w->txtKtesu->text(), QString());
        QCOMPARE(w->lblTotaltate->text(), QString("10010"));
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Built-in addresses lead nowhere: nothing here may reach a real portal.
    qputenv("KABRELO_NET_BASE", "http://127.0.0.1:9");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kabrelo"));
    TestMyStock test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_mystock.moc"
