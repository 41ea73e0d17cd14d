// The options dialog used as a user uses it: each page shows the settings in
// force, OK and 更新 write exactly the page's keys and values, bad values are
// refused with the page's message and write nothing, the board style reaches
// an open board at once.
#include "boardstyle.h"
#include "chartpreview.h"
#include "forms.h"
#include "frmoption.h"
#include "frmprice.h"
#include "modalanswer.h"
#include "optionpages.h"
#include "settingsstore.h"
#include "settingsvalues.h"
#include "testenv.h"
#include "twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabBar>
#include <QtTest>

namespace {

// Each call deletes the previous QSettings and opens a fresh one on the same ini file, so reads
// see the file as it now stands. Any pointer returned earlier dangles after the next call, so
// callers use the result only until they call store() again.
QSettings *store()
{
    // Starts null, so the delete on the first call does nothing.
    static QSettings *s = nullptr;
    delete s;
    s = new QSettings(SettingsStore::filePath(QStringLiteral("Kabrelo")), QSettings::IniFormat);
    return s;
}

// Maps every key in the store to its value as text; okWritesEveryPage compares these keys with the
// exact set the eight pages write.
QMap<QString, QString> storedKeys()
{
    QMap<QString, QString> out;
    QSettings *s = store();
    for (const QString &k : s->allKeys())
        out[k] = s->value(k).toString();
    return out;
}

// A key that is absent reads back as an empty string, so "not written" and "written empty" look
// the same here; tests that need the difference use contains().
QString stored(const QString &key)
{
    return store()->value(key).toString();
}

// Writes each pair into the store before open(), so the dialog loads these values instead of its
// defaults.
void seed(const QMap<QString, QString> &values)
{
    QSettings *s = store();
    for (auto it = values.begin(); it != values.end(); ++it)
        s->setValue(it.key(), it.value());
    // Flushes to the file, so the next store() call and the dialog's own load both see the seeded
    // values.
    s->sync();
}

// Sets the text in one step, without key presses, so a validator on the box does not filter it;
// intervalBoxes uses QTest::keyClicks where filtering is what it checks.
void type(QLineEdit *box, const QString &text)
{
    box->setText(text);
}

// What a message box of the program shows: the message over its OK button.
QString shown(const QString &message)
{
    // For example, shown("X") is "X\nOK", the form in which ModalAnswer::takeSeen reports a box
    // the tests answered.
    return message + QStringLiteral("\nOK");
}

// The texts of the message boxes answered, once one has been.
QStringList waitSeen()
{
    // Used where a box appears after a focus change rather than inside a click, so its text may
    // arrive only after the event loop has run.
    QStringList seen;
    // Keeps draining takeSeen and gathering what it returns until something arrives or
    // WaitLimit::ms runs out; on timeout the list stays empty and the caller's comparison fails
    // instead of hanging.
    QTest::qWaitFor([&seen] {
        seen << ModalAnswer::takeSeen();
        return !seen.isEmpty();
    }, WaitLimit::ms);
    return seen;
}

// The colour of a pixel of a widget as it shows.
QColor pixel(QWidget *w, QPoint at)
{
    // Renders the widget into an image and reads one pixel, so the check sees what was actually
    // painted rather than a stored colour.
    return w->grab().toImage().pixelColor(at);
}

} // namespace

// Each test opens a fresh dialog through open(); init() first reduces the store to a single
// Home/Home key, and cleanup() deletes the dialog and resets the program-wide values.
class TestOptions : public QObject
{
    Q_OBJECT
    TestEnv *m_env = nullptr;
    // The dialog of the current test; cleanup() deletes it, and updateThenCancel deletes it itself
    // before opening a second one.
    frmOption *m_dialog = nullptr;

    // Resets the program-wide values and then loads both halves from the store, so the dialog
    // shows only what the store holds and nothing left over from an earlier test.
    frmOption *open()
    {
        resetSettingsValues();
        loadSettingsFirstHalf();
        loadSettingsSecondHalf();
        m_dialog = new frmOption;
        // Shown without modality, so the answers of the test find the message boxes.
        m_dialog->setWindowModality(Qt::NonModal);
        // The window is shown and made active, and the test waits for that, so setFocus calls and
        // checks that run on leaving a box take effect; the wait's result is ignored.
        m_dialog->show();
        QApplication::setActiveWindow(m_dialog);
        (void)QTest::qWaitForWindowActive(m_dialog);
        return m_dialog;
    }

    // Fills every page with valid values.
    void makeValid(frmOption *d)
    {
        // Only the Excel folder box is set; twoRefusalsInPageOrder shows that an empty folder is
        // refused, so without this value OK would stop at the price-list page.
        type(d->txtExcelDir, QStringLiteral("/tmp/out"));
    }

private slots:
    // One environment serves every test and is deleted after the last.
    void initTestCase() { m_env = new TestEnv; }
    void cleanupTestCase() { delete m_env; }

    // Clears the store and keeps only Home/Home, which is why loadShowsStoredValues expects
    // "about:blank" in txtHome even though it does not seed that key.
    void init()
    {
        QSettings *s = store();
        s->clear();
        s->setValue("Home/Home", "about:blank");
        s->sync();
        // Drains any message texts left from an earlier test, so later comparisons of takeSeen
        // start empty.
        ModalAnswer::takeSeen();
    }

    void cleanup()
    {
        // Deleting null is harmless for tests that never call open().
        delete m_dialog;
        m_dialog = nullptr;
        // Puts the program-wide values back, so a value that OK changed in one test cannot leak
        // into the next.
        resetSettingsValues();
    }

    // ---- the pages' rules without a window ----

    void updateTimes_data()
    {
        // Hour and minute go in as typed; expected is the stored "HH:MM" text. For example, "9"
        // and "0" become "09:00", both fields padded to two digits. Accepted hours run from 0 to
        // 23 and minutes from 0 to 59.
        QTest::addColumn<QString>("hour");
        QTest::addColumn<QString>("minute");
        QTest::addColumn<QString>("expected"); // empty: refused
        QTest::newRow("padded") << "9" << "0" << "09:00";
        QTest::newRow("as typed") << "15" << "40" << "15:40";
        QTest::newRow("midnight") << "0" << "00" << "00:00";
        QTest::newRow("last minute") << "23" << "59" << "23:59";
        QTest::newRow("hour 24") << "24" << "00" << "";
        QTest::newRow("minute 60") << "9" << "60" << "";
        QTest::newRow("empty hour") << "" << "00" << "";
        QTest::newRow("fraction") << "9.5" << "0" << "";
        QTest::newRow("negative") << "-1" << "0" << "";
        QTest::newRow("letters") << "ab" << "0" << "";
    }

    void updateTimes()
    {
        QFETCH(QString, hour);
        QFETCH(QString, minute);
        QFETCH(QString, expected);
        // value_or(QString()) turns a refusal into "", so a single column covers both accepted and
        // refused rows.
        QCOMPARE(updateTimeText(hour, minute).value_or(QString()), expected);
    }

    void dayTradeChecks_data()
    {
        // Each row names the box that gets blamed. The buffer is accepted from 0 to 50, and the
        // "buffer before volume" row shows the buffer is checked ahead of the volume: with 99 and
        // "x" it is txtDbaff that gets blamed.
        QTest::addColumn<QString>("buff");
        QTest::addColumn<QString>("down");
        QTest::addColumn<QString>("stock");
        QTest::addColumn<QString>("field"); // empty: accepted
        QTest::newRow("50 accepted") << "50" << "100" << "100" << "";
        QTest::newRow("0 accepted") << "0" << "100" << "100" << "";
        QTest::newRow("51 refused") << "51" << "100" << "100" << "txtDbaff";
        QTest::newRow("empty refused") << "" << "100" << "100" << "txtDbaff";
        QTest::newRow("below 0 refused") << "-1" << "100" << "100" << "txtDbaff";
        QTest::newRow("buffer before volume") << "99" << "100" << "x" << "txtDbaff";
        QTest::newRow("volume not numeric") << "30" << "100" << "x" << "txtDstock";
        QTest::newRow("fall not numeric") << "30" << "" << "100" << "txtDdown";
    }

    void dayTradeChecks()
    {
        QFETCH(QString, buff);
        QFETCH(QString, down);
        QFETCH(QString, stock);
        QFETCH(QString, field);
        // dUp is "100" in every row, so the rise count is never the field refused.
        DayTradeChoice c;
        c.dBuff = buff;
        c.dUp = QStringLiteral("100");
        c.dDown = down;
        c.dStock = stock;
        // An accepted choice is compared through a default-constructed OptionRefusal, whose field
        // the accepted rows expect to be empty.
        QCOMPARE(checkDayTrade(c).value_or(OptionRefusal{}).field, field);
    }

    // ---- the window ----

    void loadShowsStoredValues()
    {
        // Seeds a value for every page before opening, so each check below shows a stored value
        // reaching its box; the keys left unseeded show their defaults.
        seed({{"Option/BordColor", "3"}, {"Option/BordForeColor", "255"}, {"Option/BordBackColor", "0"},
              {"Option/BColor", "1"}, {"Option/BordSize", "2"}, {"Option/UpdStt", "08:30"},
              {"Option/UpdEnd", "15:05"}, {"Option/ImportURL", "2"}, {"Option/PriceUpdate", "0"},
              {"Option/PriceTime", "0"}, {"Option/DowUpdate", "1"}, {"Option/MaxChace", "0"},
              {"Option/Timeout", "45"}, {"Option/PriceList", "3"}, {"Excel/Directory", "/data/csv"},
              {"Excel/Hi", "0"}, {"Excel/Market", "0"}, {"Option/Cstyle", "2"}, {"Option/DayYear", "1"},
              {"Option/initKikan", "11"}, {"Option/initSub", "4"}, {"Option/DaySite", "1"},
              {"Option/DayTail", "255"}, {"Option/DBuff", "12"}, {"Option/DUp", "7"}, {"Option/DDown", "8"},
              {"Option/DStock", "9"}, {"Home/HTName2", "Broker2"}, {"Home/HTHome1", "about:blank#1"}});
        frmOption *d = open();
        QCOMPARE(d->frontPage(), 1);
        QCOMPARE(d->txtHome->text(), QStringLiteral("about:blank"));
        // Home/Name is not seeded, so the default name shows.
        QCOMPARE(d->txtName->text(), QStringLiteral("Yahooファイナンス"));
        // Board: the user's value-box colours, enabled; a fixed board style, disabled.
        QVERIFY(d->optColor[3]->isChecked());
        QCOMPARE(d->txtForeColor->text(), QStringLiteral("255"));
        QVERIFY(d->txtForeColor->isEnabled());
        QVERIFY(d->optBColor[1]->isChecked());
        // BColor 1 is a fixed style, so the back box shows that style's colour, 0xC0FFFF, instead
        // of the seeded BordBackColor 0, and the box is disabled.
        QCOMPARE(d->txtBBackColor->text(), QString::number(0xC0FFFF));
        QVERIFY(!d->txtBBackColor->isEnabled());
        QVERIFY(d->optSize[2]->isChecked());
        // Board size 2 gives a preview of 2745 by 400 twips, converted to pixels.
        QCOMPARE(d->picBord->size(), TwipsRect::toPixels(QSize(2745, 400)));
        // Update page: a stored interval of 0 shows 5; the Nikkei box is off.
        QCOMPARE(d->txtUpdSttHH->text(), QStringLiteral("08"));
        QCOMPARE(d->txtUpdSttMM->text(), QStringLiteral("30"));
        QCOMPARE(d->txtUpdEndMM->text(), QStringLiteral("05"));
        QCOMPARE(d->txtPriceTime->text(), QStringLiteral("5"));
        QVERIFY(d->optPriceDow[1]->isChecked());
        // DowUpdate 1 selects the second option, and with it the Nikkei interval box is disabled.
        QVERIFY(!d->txtDowTime->isEnabled());
        // A stored MaxChace of 0 shows 40.
        QCOMPARE(d->txtMaxChace->text(), QStringLiteral("40"));
        QCOMPARE(d->cmbURL->currentIndex(), 2);
        QCOMPARE(d->txtTimeout->text(), QStringLiteral("45"));
        // Home trade: slot 1 in the boxes, the names default per slot.
        QCOMPARE(d->txtHTurl->text(), QStringLiteral("about:blank#1"));
        // HomeTradeNames is indexed by slot number, so HTName2 lands at index 2.
        QCOMPARE(d->HomeTradeNames[2], QStringLiteral("Broker2"));
        // Price list.
        QCOMPARE(d->cmbMarket->currentIndex(), 3);
        QCOMPARE(d->txtExcelDir->text(), QStringLiteral("/data/csv"));
        // Excel/Hi and Excel/Market seeded as 0 leave items 2 and 12 unchecked, while item 0,
        // which is not seeded, stays checked.
        QVERIFY(d->chkItem[0]->isChecked());
        QVERIFY(!d->chkItem[2]->isChecked());
        QVERIFY(!d->chkItem[12]->isChecked());
        // Charts.
        QVERIFY(d->optKitei[2]->isChecked());
        // Cstyle 2 selects optKitei[2], which disables the user's colour frame; chart box 7 then
        // shows white, 0xFFFFFF.
        QVERIFY(!d->fraUser->isEnabled());
        QCOMPARE(frmOption::boxColour(d->chartBox[7]), 0xFFFFFF);
        QVERIFY(d->optDayYear[1]->isChecked());
        // initKikan 11 selects the entry "500", and initSub 4 selects index 4 of the nine entries.
        QCOMPARE(d->cmbKikan->currentText(), QStringLiteral("500"));
        QCOMPARE(d->cmbTec->currentIndex(), 4);
        QCOMPARE(d->cmbTec->count(), 9);
        // Day trading.
        QCOMPARE(d->cmbDaySite->currentText(), QStringLiteral("Infoseek"));
        QCOMPARE(frmOption::boxColour(d->picDayTail), 255);
        QCOMPARE(d->txtDbaff->text(), QStringLiteral("12"));
        QCOMPARE(d->txtDstock->text(), QStringLiteral("9"));
    }

    // OK with every page valid writes every page once and closes the window;
    // what is store-only leaves the program-wide value as it was.
    void okWritesEveryPage()
    {
        frmOption *d = open();
        makeValid(d);
        // Selects fixed styles for the value boxes, the board colour and the board size, so the
        // user's own board colours are not written.
        d->optColor[1]->click();
        d->optBColor[2]->click();
        d->optSize[3]->click();
        type(d->txtUpdSttHH, "9");
        type(d->txtUpdSttMM, "5");
        type(d->txtPriceTime, "3");
        d->optPriceDow[1]->click();
        type(d->txtMaxChace, "12");
        type(d->txtTimeout, "30");
        d->cmbURL->setCurrentIndex(1);
        d->cmbMarket->setCurrentIndex(4);
        d->chkItem[0]->setChecked(false);
        d->optKitei[2]->click();
        d->optDayYear[1]->click();
        d->cmbKikan->setCurrentIndex(11);
        type(d->txtDdown, "2.5");
        type(d->txtDstock, "3.5");
        // A plain mouse click on OK, as a user would; no message box is expected, and the dialog
        // hides.
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        QVERIFY(!d->isVisible());
        QCOMPARE(ModalAnswer::takeSeen(), QStringList());

        QCOMPARE(stored("Option/BordColor"), QStringLiteral("1"));
        QCOMPARE(stored("Option/BColor"), QStringLiteral("2"));
        QCOMPARE(stored("Option/BordSize"), QStringLiteral("3"));
        // A fixed style keeps the user's own colours untouched.
        QVERIFY(!store()->contains("Option/BordForeColor"));
        // The program-wide board values follow at once. Style 1 gives 0xC0FFC0 and size 3 gives
        // 1720 by 740 twips, the same size boardStyleReachesOpenBoard expects on an open board.
        QCOMPARE(BordColorSet[0], 0xC0FFC0);
        QCOMPARE(BColorSet[0], 0xFFFFFF);
        QCOMPARE(BordWidth, 1720);
        QCOMPARE(BordHeight, 740);
        // "9" and "5" are padded to "09:05"; the end time, never seeded, is written as the loaded
        // "15:40".
        QCOMPARE(stored("Option/UpdStt"), QStringLiteral("09:05"));
        QCOMPARE(stored("Option/UpdEnd"), QStringLiteral("15:40"));
        QCOMPARE(UpdStt, QStringLiteral("09:00")); // at the next start
        QCOMPARE(stored("Option/PriceUpdate"), QStringLiteral("0"));
        QCOMPARE(stored("Option/PriceTime"), QStringLiteral("3"));
        QCOMPARE(PriceTime, 3);
        QCOMPARE(stored("Option/DowUpdate"), QStringLiteral("1"));
        // With the second Nikkei option selected, no interval key is written at all.
        QVERIFY(!store()->contains("Option/DowTime"));
        QCOMPARE(DowUpdate, 1);
        // MaxChace changes in the program at once, whereas Timeout keeps 60 even though 30 is
        // stored.
        QCOMPARE(MaxChace, 12);
        QCOMPARE(stored("Option/Timeout"), QStringLiteral("30"));
        QCOMPARE(Timeout, 60); // at the next start
        QCOMPARE(ImportURL, qint16(1));
        // Market index 4 is stored as PriceList "4".
        QCOMPARE(stored("Option/PriceList"), QStringLiteral("4"));
        QCOMPARE(stored("Excel/Directory"), QStringLiteral("/tmp/out"));
        // Unchecking item 0 stores SCode "0" and also updates ExcelSetting at once.
        QCOMPARE(stored("Excel/SCode"), QStringLiteral("0"));
        QCOMPARE(stored("Excel/Market"), QStringLiteral("1"));
        QCOMPARE(ExcelSetting.SCode, QStringLiteral("0"));
        QCOMPARE(stored("Option/Cstyle"), QStringLiteral("2"));
        // 0x80000006 is 2147483654, which read as a signed 32-bit number is 2147483654 -
        // 4294967296 = -2147483642; the stored text is in this signed form, and Cinsen holds the
        // same bits.
        QCOMPARE(stored("Option/Cfont"), QStringLiteral("-2147483642"));
        // 16777215 is 0xFFFFFF, the white that chart box 7 shows under style 2.
        QCOMPARE(stored("Option/Cback"), QStringLiteral("16777215"));
        QCOMPARE(ChartSetting.Cinsen, qint32(0x80000006u));
        QCOMPARE(stored("Option/DayYear"), QStringLiteral("1"));
        QCOMPARE(stored("Option/initKikan"), QStringLiteral("11"));
        // "2.5" becomes 2 and "3.5" becomes 4, which agrees with rounding halves to the even
        // neighbour.
        QCOMPARE(DDown, qint16(2));
        QCOMPARE(DStock, qint16(4));
        // Never set by the test, so the default tile colour 0xC0E0FF is written.
        QCOMPARE(stored("Option/DayTail"), QString::number(0xC0E0FF));
        // Slot 3's default name is written even though the test never touched it.
        QCOMPARE(stored("Home/HTName3"), QStringLiteral("ﾎｰﾑﾄﾚｰﾄﾞ"));
        QCOMPARE(stored("Home/Home"), QStringLiteral("about:blank"));

        // Exactly the keys of the eight pages.
        const QStringList keys = storedKeys().keys();
        const QStringList expected = {
            "Excel/Directory", "Excel/End", "Excel/Hi", "Excel/Low", "Excel/Market", "Excel/Ritu", "Excel/SCode",
            "Excel/Shell", "Excel/Stock", "Excel/Stt", "Excel/Yes", "Excel/Yhi", "Excel/Yhmd", "Excel/Yli",
            "Excel/Ylmd", "Home/HTHome1", "Home/HTHome2", "Home/HTHome3", "Home/HTName1", "Home/HTName2",
            "Home/HTName3", "Home/Home", "Home/Name", "Option/BColor", "Option/BordColor", "Option/BordSize",
            "Option/Caves", "Option/Cavel", "Option/Cback", "Option/Cfont", "Option/Cinsen", "Option/Cscale",
            "Option/Cstock", "Option/Cstyle", "Option/Csub", "Option/Cyousen", "Option/DBuff", "Option/DDown",
            "Option/DStock", "Option/DUp", "Option/DayTail", "Option/DaySite", "Option/DayYear",
            "Option/DowUpdate", "Option/ImportURL", "Option/Kakakutai", "Option/Kchikou", "Option/Kkizyun",
            "Option/Ksenkou1", "Option/Ksenkou2", "Option/KsenkouIn1", "Option/KsenkouIn2", "Option/Ktenkan",
            "Option/MaxChace", "Option/PriceList", "Option/PriceTime", "Option/PriceUpdate", "Option/Timeout",
            "Option/UpdEnd", "Option/UpdStt", "Option/initKikan", "Option/initSub"};
        // Both lists are sorted before comparing, so the order in which QSettings returns keys
        // does not matter.
        QStringList sortedKeys = keys;
        QStringList sortedExpected = expected;
        sortedKeys.sort();
        sortedExpected.sort();
        QCOMPARE(sortedKeys, sortedExpected);
    }

    // A refused page shows its message, puts the focus on the box and writes
    // none of its keys; the dialog stays open.
    void badValuesWriteNothing_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("pageKey"); // a key the page would write
        // Every box on the update page uses one shared number message, so those rows differ only
        // in the box and the key.
        const QString number = QString::fromUtf8(kBadNumberMessage);
        QTest::newRow("hour 25") << "txtUpdSttHH" << "25" << number << "Option/UpdStt";
        // A bad end minute must also keep the start time from being written: the page is refused
        // as a whole.
        QTest::newRow("minute 75") << "txtUpdEndMM" << "75" << number << "Option/UpdStt";
        QTest::newRow("negative interval") << "txtPriceTime" << "-2" << number << "Option/PriceTime";
        QTest::newRow("empty maximum") << "txtMaxChace" << "" << number << "Option/MaxChace";
        QTest::newRow("time-out 0") << "txtTimeout" << "0" << number << "Option/Timeout";
        QTest::newRow("time-out letters") << "txtTimeout" << "abc" << number << "Option/Timeout";
        // A folder of spaces only is refused just like an empty one.
        QTest::newRow("blank folder") << "txtExcelDir" << "   "
                                      << "エクセルの保存ディレクトリが設定されていません。" << "Option/PriceList";
        QTest::newRow("buffer 51") << "txtDbaff" << "51" << "デイトレーディングの読込み銘柄数バッファが不正です。"
                                   << "Option/DBuff";
        // Checks DaySite rather than DBuff to show that the other keys of the refused page are
        // held back too.
        QTest::newRow("buffer -5") << "txtDbaff" << "-5" << "デイトレーディングの読込み銘柄数バッファが不正です。"
                                   << "Option/DaySite";
        QTest::newRow("rise count") << "txtDup" << "x" << "値上がり率設定数が不正です。" << "Option/DUp";
    }

    void badValuesWriteNothing()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, pageKey);
        frmOption *d = open();
        makeValid(d);
        // The box is found by object name, so each row's box string must match a child's
        // objectName exactly.
        auto *edit = d->findChild<QLineEdit *>(box);
        QVERIFY(edit);
        type(edit, text);
        // The answer is armed before the click, so the box raised during the click gets answered.
        ModalAnswer::clickButton("OK");
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        // The refusal keeps the dialog open, unlike the valid OK in okWritesEveryPage.
        QVERIFY(d->isVisible());
        QCOMPARE(ModalAnswer::takeSeen(), QStringList{shown(message)});
        QVERIFY2(!store()->contains(pageKey), qPrintable(pageKey));
        QCOMPARE(d->focusWidget(), edit);
        // The page in front stays: only the focus moves.
        QCOMPARE(d->frontPage(), 1);
        // The other pages are written.
        QVERIFY(store()->contains("Option/BordColor"));
        QVERIFY(store()->contains("Option/Cstyle"));
    }

    // An empty folder and a bad buffer: the folder's message first, then the
    // buffer's; pages 1 to 4, 6 and 7 are written already.
    void twoRefusalsInPageOrder()
    {
        // makeValid is left out on purpose, so the folder stays empty alongside the bad buffer.
        frmOption *d = open();
        type(d->txtExcelDir, "");
        type(d->txtDbaff, "60");
        QStringList answered;
        // Records each box's text and then presses its OK, so the order of the two messages can be
        // checked.
        auto answer = [&answered](QWidget *w) {
            answered << ModalAnswer::textOf(w);
            ModalAnswer::click(w, QStringLiteral("OK"));
        };
        ModalAnswer::act(answer);
        // Arms a second answer after 300 ms for the buffer's box, which appears only after the
        // folder's box has been dismissed.
        QTimer::singleShot(300, [answer] { ModalAnswer::act(answer); });
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        // Waits until both boxes have been answered.
        QTRY_COMPARE(answered.size(), 2);
        QCOMPARE(answered[0], shown(QStringLiteral("エクセルの保存ディレクトリが設定されていません。")));
        QCOMPARE(answered[1], shown(QStringLiteral("デイトレーディングの読込み銘柄数バッファが不正です。")));
        QVERIFY(d->isVisible());
        // Keys from pages 1 to 4, 6 and 7, all of which passed their checks.
        for (const char *key : {"Home/Home", "Option/BordColor", "Option/UpdStt", "Home/HTHome1", "Option/Cstyle",
                                "Option/DayYear"})
            QVERIFY2(store()->contains(key), key);
        // The folder's page and the day-trade page each keep all their keys back.
        QVERIFY(!store()->contains("Option/PriceList"));
        QVERIFY(!store()->contains("Option/DBuff"));
    }

    // 更新 saves the page in front only; キャンセル afterwards undoes nothing,
    // and キャンセル or the close box alone write nothing.
    void updateThenCancel()
    {
        frmOption *d = open();
        type(d->txtHome, "about:blank#new");
        type(d->txtName, "New home");
        type(d->txtDbaff, "20");
        // Page 1 is in front, so only the home keys are saved and the typed buffer of 20 is not.
        QTest::mouseClick(d->cmdUpdate, Qt::LeftButton);
        QCOMPARE(stored("Home/Home"), QStringLiteral("about:blank#new"));
        QCOMPARE(stored("Home/Name"), QStringLiteral("New home"));
        QVERIFY(!store()->contains("Option/DBuff"));
        QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
        QVERIFY(!d->isVisible());
        QCOMPARE(stored("Home/Home"), QStringLiteral("about:blank#new"));
        QVERIFY(!store()->contains("Option/DBuff"));
        // The next open() replaces the pointer, so cleanup() deletes only the second dialog.
        delete m_dialog;

        d = open();
        QCOMPARE(d->txtDbaff->text(), QStringLiteral("30")); // the value in force, not the one typed
        type(d->txtDbaff, "20");
        // Closing through the window, as the close box would, writes the typed buffer nowhere.
        d->close();
        QVERIFY(!store()->contains("Option/DBuff"));
    }

    // The mouse on tab 6 shows the chart-colour page; the Right arrow then
    // shows the chart start values.
    void tabsBringTheirPages()
    {
        frmOption *d = open();
        // Tab index 5 is the sixth tab: tab indexes count from 0 while frontPage counts from 1.
        QTest::mouseClick(d->TabStrip1, Qt::LeftButton, {}, d->TabStrip1->tabRect(5).center());
        QCOMPARE(d->frontPage(), 6);
        const QPoint centre = d->picStock[6]->geometry().center();
        // The widget under the page's centre is picStock[6] or one of its children, so that page
        // is really on top and not merely selected.
        QVERIFY(d->picStock[6]->isAncestorOf(d->childAt(centre)) || d->childAt(centre) == d->picStock[6]);
        d->TabStrip1->setFocus();
        // With the tab bar focused, the Right arrow moves to the next tab, bringing page 7 to the
        // front.
        QTest::keyClick(d->TabStrip1, Qt::Key_Right);
        QCOMPARE(d->frontPage(), 7);
        // 更新 now saves page 7 only.
        QTest::mouseClick(d->cmdUpdate, Qt::LeftButton);
        QVERIFY(store()->contains("Option/DayYear"));
        QVERIFY(!store()->contains("Option/Cstyle"));
    }

    // The value-box styles fill the boxes; the user's style shows the stored
    // colours, not the typed ones; a bad colour is refused on leaving the box.
    void boardColourBoxes()
    {
        frmOption *d = open();
        // The store holds no user board colours, so the user's style shows 0 in both boxes.
        d->optColor[3]->click();
        QCOMPARE(d->txtForeColor->text(), QStringLiteral("0"));
        QCOMPARE(d->txtBackColor->text(), QStringLiteral("0"));
        QVERIFY(d->cmdSanFore->isEnabled());
        d->optColor[0]->click();
        // Fixed style 0 fills the fore box with 33023 and locks it.
        QCOMPARE(d->txtForeColor->text(), QStringLiteral("33023"));
        QVERIFY(!d->txtForeColor->isEnabled());

        d->optColor[3]->click();
        d->txtForeColor->setFocus();
        // Typed while focused, so leaving the box runs the colour check; this value is larger than
        // 16777215, the largest value accepted below.
        type(d->txtForeColor, "50300001");
        ModalAnswer::clickButton("OK");
        d->txtBackColor->setFocus();
        QCOMPARE(waitSeen(), QStringList{shown(QString::fromUtf8(kBadColourMessage))});
        // After the message, the focus comes back to the refused box.
        QTRY_COMPARE(d->focusWidget(), d->txtForeColor);
        // The message box took activation away from the dialog, so the dialog is made active again
        // before the next focus change.
        QApplication::setActiveWindow(d);
        QVERIFY(QTest::qWaitForWindowActive(d));

        type(d->txtForeColor, "16777215");
        d->txtBackColor->setFocus();
        // A valid colour reaches the preview label once the focus leaves the box, with no message.
        QTRY_COMPARE(d->lblPrice[0]->palette().color(QPalette::WindowText), QColor(Qt::white));
        QCOMPARE(ModalAnswer::takeSeen(), QStringList());

        // Going to a fixed style and back shows the stored 0 again; the typed white was never
        // stored.
        d->optColor[1]->click();
        d->optColor[3]->click();
        QCOMPARE(d->txtForeColor->text(), QStringLiteral("0")); // the stored colours again
    }

    // The shared colour dialog: on the board page a cancel gives back the
    // colour it held; on the chart page a cancel changes nothing.
    void sharedColourDialog()
    {
        frmOption *d = open();
        d->optColor[3]->click();
        ModalAnswer::act([](QWidget *w) {
            auto *dlg = qobject_cast<QColorDialog *>(w);
            // Red 0x11, green 0x22, blue 0x33 shows as 0x332211: the box number holds red in the
            // low byte and blue in the high byte.
            dlg->setCurrentColor(QColor(0x11, 0x22, 0x33));
            dlg->accept();
        });
        d->cmdSanFore->click();
        QCOMPARE(d->txtForeColor->text(), QString::number(0x332211));

        ModalAnswer::act([](QWidget *w) {
            auto *dlg = qobject_cast<QColorDialog *>(w);
            dlg->setCurrentColor(QColor(0xAA, 0xBB, 0xCC));
            dlg->reject();
        });
        // Cancelled on the back colour, the box takes the colour the dialog still held, 0x332211,
        // rather than its earlier 0; the fore box stays as it was.
        d->cmdSanBack->click();
        QCOMPARE(d->txtBackColor->text(), QString::number(0x332211));
        QCOMPARE(d->txtForeColor->text(), QString::number(0x332211));

        // User chart style 3 enables the chart colour buttons.
        d->optKitei[3]->click();
        const qint32 before = frmOption::boxColour(d->chartBox[1]);
        ModalAnswer::act([](QWidget *w) { qobject_cast<QColorDialog *>(w)->reject(); });
        d->chartButton[1]->click();
        QCOMPARE(frmOption::boxColour(d->chartBox[1]), before);

        // Picking a falling-candle colour repaints the filled candles at once.
        ModalAnswer::act([](QWidget *w) {
            auto *dlg = qobject_cast<QColorDialog *>(w);
            dlg->setCurrentColor(QColor(0, 0x80, 0));
            dlg->accept();
        });
        d->chartButton[1]->click();
        // Green 0x80 in the middle byte gives 0x8000.
        QCOMPARE(frmOption::boxColour(d->chartBox[1]), 0x8000);
        // The filled candle's rectangle in twips; its centre pixel shows whether the new colour
        // was painted.
        const QRect candle = TwipsRect::toPixels(QRect(1440, 360, 195, 495));
        QCOMPARE(pixel(static_cast<QWidget *>(d->pctChart), candle.center()), QColor(0, 0x80, 0));

        // The tile colour likewise.
        ModalAnswer::act([](QWidget *w) { qobject_cast<QColorDialog *>(w)->reject(); });
        d->cmdDayTail->click();
        // Cancelling the tile dialog keeps the default 0xC0E0FF, not the colour the dialog held
        // from the chart pick.
        QCOMPARE(frmOption::boxColour(d->picDayTail), 0xC0E0FF);
    }

    // "モノクロ" paints the preview white and disables the user's colours.
    void monochromePreview()
    {
        frmOption *d = open();
        d->optKitei[2]->click();
        QVERIFY(!d->fraUser->isEnabled());
        auto *preview = static_cast<QWidget *>(d->pctChart);
        // A point 600 twips in from the corner is painted white under style 2 and dark blue,
        // QColor(0, 0, 0x80), under style 1.
        QCOMPARE(pixel(preview, QPoint(Twips::toPixels(600), Twips::toPixels(600))), QColor(Qt::white));
        d->optKitei[1]->click();
        QCOMPARE(pixel(preview, QPoint(Twips::toPixels(600), Twips::toPixels(600))), QColor(0, 0, 0x80));

        // Saved, a fixed style's colours are where the user's own style starts.
        d->TabStrip1->setCurrentIndex(5);
        QTest::mouseClick(d->cmdUpdate, Qt::LeftButton);
        QCOMPARE(stored("Option/Cstyle"), QStringLiteral("1"));
        // 0x800000 is blue 0x80 in the high byte, the same dark blue read from the preview.
        QCOMPARE(stored("Option/Cback"), QString::number(0x800000));
        // The user's style then starts from style 1's colours, as the stored values show.
        d->optKitei[3]->click();
        QVERIFY(d->fraUser->isEnabled());
        QCOMPARE(frmOption::boxColour(d->chartBox[7]), 0x800000);
        QCOMPARE(frmOption::boxColour(d->chartBox[1]), 0xC0FFFF);
    }

    // Leaving an interval box turns it into the whole number below it;
    // letters bring the message and keep the focus.
    void intervalBoxes()
    {
        frmOption *d = open();
        // The first Nikkei option enables the interval box, which shows 1.
        d->optPriceDow[0]->click();
        QCOMPARE(d->txtDowTime->text(), QStringLiteral("1"));
        d->txtDowTime->setFocus();
        type(d->txtDowTime, "2.9");
        d->txtMaxChace->setFocus();
        // On leaving the box, "2.9" becomes "2", the whole number below it.
        QTRY_COMPARE(d->txtDowTime->text(), QStringLiteral("2"));
        d->txtDowTime->setFocus();
        type(d->txtDowTime, "ab");
        // Armed before the focus moves, since the letters raise the message on leaving.
        ModalAnswer::clickButton("OK");
        d->txtMaxChace->setFocus();
        QCOMPARE(waitSeen(), QStringList{shown(QString::fromUtf8(kBadNumberMessage))});
        QTRY_COMPARE(d->focusWidget(), d->txtDowTime);
        // Letters cannot be typed into the tracked maximum.
        d->txtMaxChace->clear();
        // Typed key by key, so the box's filter keeps only the digits of "a1b2", which gives "12".
        QTest::keyClicks(d->txtMaxChace, "a1b2");
        QCOMPARE(d->txtMaxChace->text(), QStringLiteral("12"));
    }

    // Edits stay with their home-trade slot while the user switches slots.
    void homeTradeSlots()
    {
        frmOption *d = open();
        d->cmbHome->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which QComboBox sends only for user choices, so
        // the test emits it to switch slots as a user would.
        emit d->cmbHome->activated(1);
        type(d->txtHTname, "Second");
        type(d->txtHTurl, "about:blank#2");
        d->cmbHome->setCurrentIndex(2);
        emit d->cmbHome->activated(2);
        // Slot index 2 has not been edited, so it shows the default name.
        QCOMPARE(d->txtHTname->text(), QStringLiteral("ﾎｰﾑﾄﾚｰﾄﾞ"));
        d->cmbHome->setCurrentIndex(1);
        emit d->cmbHome->activated(1);
        QCOMPARE(d->txtHTname->text(), QStringLiteral("Second"));
        // Index 3 brings the home-trade page to the front for 更新.
        d->TabStrip1->setCurrentIndex(3);
        QTest::mouseClick(d->cmdUpdate, Qt::LeftButton);
        // Combo index 1 is stored under HTName2: the keys count slots from 1.
        QCOMPARE(stored("Home/HTName2"), QStringLiteral("Second"));
        QCOMPARE(stored("Home/HTHome2"), QStringLiteral("about:blank#2"));
        // Slot index 0 was never edited and keeps its default name.
        QCOMPARE(stored("Home/HTName1"), QStringLiteral("ﾎｰﾑﾄﾚｰﾄﾞ"));
    }

    // "各種チャートの詳細設定" opens the chart-settings dialog over this one.
    void chartSettingsDialog()
    {
        frmOption *d = open();
        QString opened;
        // Records which dialog opened and cancels it, so the click returns.
        ModalAnswer::act([&opened](QWidget *w) {
            opened = w->objectName();
            ModalAnswer::click(w, QStringLiteral("キャンセル"));
        });
        d->cmdChartCustomize->click();
        QCOMPARE(opened, QStringLiteral("frmChartCustomize"));
        QVERIFY(d->isVisible());
    }

    // "現在のページを設定" takes the page the dialog was opened over.
    void currentPage()
    {
        frmOption *d = open();
        // Set directly to stand for the page the dialog was opened over.
        d->SelURL = QStringLiteral("about:blank#seen");
        d->SelName = QStringLiteral("Seen page");
        d->cmdNow->click();
        QCOMPARE(d->txtHome->text(), QStringLiteral("about:blank#seen"));
        QCOMPARE(d->txtName->text(), QStringLiteral("Seen page"));
    }

    // 更新 on the board page restyles an open board at once: colours of value
    // boxes, captions and the board, its size; the alert labels keep theirs.
    void boardStyleReachesOpenBoard()
    {
        frmOption *d = open();
        // The board lives on the stack and is destroyed at the end of the test, before cleanup()
        // deletes the dialog.
        frmPrice board;
        board.show();
        // Taken before 更新 so the alert label can be shown to keep its colour.
        const QColor alertBefore = board.lblCheck[0]->palette().color(QPalette::WindowText);
        // Index 1 brings the board page to the front, so 更新 saves that page.
        d->TabStrip1->setCurrentIndex(1);
        d->optColor[1]->click();
        d->optBColor[2]->click();
        d->optSize[3]->click();
        QTest::mouseClick(d->cmdUpdate, Qt::LeftButton);
        QVERIFY(d->isVisible());
        QCOMPARE(board.lblGen->palette().color(QPalette::WindowText), QColor(Qt::black));
        // 0xC0FFC0 is the same style-1 colour that okWritesEveryPage found in BordColorSet[0].
        QCOMPARE(board.lblGen->palette().color(QPalette::Window), QColor(0xC0, 0xFF, 0xC0));
        QCOMPARE(board.Label1[0]->palette().color(QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(board.palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(board.lblCheck[0]->palette().color(QPalette::WindowText), alertBefore);
        QCOMPARE(board.size(), TwipsRect::toPixels(QSize(1720, 740)));
    }
};

int main(int argc, char *argv[])
{
    // Set before the QApplication is created, since Qt reads this attribute only at that point.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Set before the application starts, so any network address the program reads from this
    // variable points at a port on the local machine.
    qputenv("KABRELO_NET_BASE", "http://127.0.0.1:9");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kabrelo"));
    TestOptions test;
    // Runs each private slot in order, with init() and cleanup() around every test and the _data
    // slots supplying their rows.
    return QTest::qExec(&test, argc, argv);
}
#include "test_options.moc"
