// The register's windows driven as a user drives them, on a real database
// file: the record editor and its checks, the registration wizard's pages and
// address, the list picker's selection values, the stock search, and the
// tracked-stock editor inside the frame (moves, maximum, drag and drop,
// delete, filters, sorting, launchers and the frame's menus).
#include "controlarray.h"
#include "database.h"
#include "frmchace.h"
#include "frmichiran.h"
#include "frmkabrelo.h"
#include "frmpricelist.h"
#include "twips.h"
#include "frmmsearch.h"
#include "frmmwizard.h"
#include "frmsaveurl.h"
#include "kabudb.h"
#include "mdikabrelo.h"
#include "modalanswer.h"
#include "recordcommands.h"
#include "registeropeners.h"
#include "registervalues.h"
#include "settingsstore.h"
#include "settingsvalues.h"
#include "statuspanels.h"
#include "stockcode.h"
#include "stockmaster.h"
#include "testenv.h"
#include "windowslots.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QToolBar>
#include <QTreeView>
#include <QtTest>

namespace {

// Returns the single result of one query, with its values bound, on the database the test opened;
// the tests read back through it what the windows wrote.
QVariant value(const QString &sql, const QVariantList &values = {})
{
    return Database::scalar(KabuDB(), sql, values);
}

// Counts one stock's rows in one table. Only the code is bound; the table name goes into the text
// of the query, so callers pass a fixed table name. For example, rows("URL", "9999") is 0 before
// an editor's save and 1 after it.
int rows(const QString &table, const QString &code)
{
    return value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SCODE=?").arg(table), {code}).toInt();
}

// Clicks a button whose click may open a message box: the answer is queued first.
void clickAnswering(QAbstractButton *button, const QString &answer)
{
    // The answer has to be queued before the click. A box opened by the click's handler keeps the
    // click from returning until the box closes, so an answer queued afterwards would not be there
    // when the box appears.
    ModalAnswer::clickButton(answer);
    QTest::mouseClick(button, Qt::LeftButton);
}

// The text of the last message box answered, without its buttons' captions.
QString lastSeen()
{
    // Only the last box counts; the boxes before it in the same batch are dropped. With no box
    // seen, the null string returned fails any comparison with an expected message.
    const QStringList seen = ModalAnswer::takeSeen();
    if (seen.isEmpty())
        return QString();
    // A box's record is its text followed by its button captions, one per line.
    QStringList lines = seen.last().split('\n');
    static const QStringList buttons = {"OK", "はい", "いいえ", "キャンセル"};
    // Trailing lines are removed only while they are one of the four captions, so a text line
    // inside the message stays even if it matches one. For example, "question\nはい\nいいえ" gives
    // "question".
    while (!lines.isEmpty() && buttons.contains(lines.last()))
        lines.removeLast();
    return lines.join('\n');
}

// The controls of each frame stand inside its border, below its caption.
void framesHoldTheirControls(QWidget *window)
{
    // Each group box's direct children must lie within its contentsRect. Controls nested deeper
    // sit in their own parents' coordinates, so only direct children are checked. A failure names
    // the box and the control.
    for (QGroupBox *g : window->findChildren<QGroupBox *>()) {
        // The failure message joins the object names of the box and the control.
        for (QWidget *c : g->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            QVERIFY2(g->contentsRect().contains(c->geometry()), qPrintable(g->objectName() + "/" + c->objectName()));
    }
}

// A registered stock with an address and no industry, for the name tests.
void addStock(const QString &code, const QString &name)
{
    // Writes a COMPANY row with industry id 1 and a URL row with a placeholder address. It writes
    // no TARGET row, so TARGET counts for the code stay at zero.
    QVERIFY(Database::exec(KabuDB(), "INSERT INTO COMPANY (SCODE, NAME, GYOUID) VALUES (?, ?, 1)", {code, name}));
    QVERIFY(Database::exec(KabuDB(), "INSERT INTO URL (SCODE, NAME, URL1) VALUES (?, ?, 'http://example.invalid/')",
                           {code, name}));
}

// Fills every field the editor checks, so a save passes. Each fault test then breaks one field.
// The save test shows the stored result: industry index 3 is stored as GYOUID 4, Option1[1] sets
// TWO to 1, and chkToukyo sets TOKYO to 1, which reads "411" when joined.
void fillEditor(frmSaveURL &e, const QString &code)
{
    e.txtSCode->setText(code);
    e.txtName->setText(QStringLiteral("試験商事"));
    e.txtURL->setText(QStringLiteral("http://example.invalid/q"));
    e.comGyou->setCurrentIndex(3);
    e.chkToukyo->setChecked(true);
    e.Option1[1]->setChecked(true);
}

// The wizard past its first page on to its last: the address it built for
// the code `symbol`, a name, Tokyo and the first section.
void walkWizardToItsLastPage(frmMwizard &w, const QString &symbol)
{
    // The caller must already have passed page 0. At this point the address carries the ".T"
    // suffix, because no exchange has been chosen yet. The name, exchange and option are set here;
    // the four Next clicks go through pages 2, 3 and 4 to 5.
    QCOMPARE(w.page(), 1);
    QVERIFY2(w.txtURL->text().endsWith("/quotes?symbols=" + symbol + ".T&detailed=3m"), qPrintable(w.txtURL->text()));
    w.txtName->setText("ウィザード");
    w.chkToukyo->setChecked(true);
    w.Option1[0]->setChecked(true);
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(w.cmdNext, Qt::LeftButton);
    QCOMPARE(w.page(), 5);
}

// Replaces the four RegisterOpeners hooks with lambdas. Each lambda records one line per call, so
// a test can check what a window would open without opening anything. The lambdas capture this, so
// the object must outlive every window that may call them; it is a member of the test object for
// that reason.
struct OpenerCalls
{
    QStringList calls;
    void install()
    {
        // install runs in every init, so each test's list holds only its own calls.
        calls.clear();
        RegisterOpeners::homePage = [this](qint32 slot, const QString &name, const QString &code, const QString &address) {
            // Calling arg with several strings fills %2, %3 and %4 in a single pass, so a percent
            // sign inside an address is not replaced again.
            calls << QStringLiteral("page %1 %2 %3 %4").arg(slot).arg(name, code, address);
        };
        RegisterOpeners::priceBoard = [this](qint32 slot, const QString &name, const QString &code, const QString &address,
                                             qint32 h, qint32 l, qint16 p, qint16 m) {
            // The two 32-bit and two 16-bit values follow the address. The search test expects a
            // board line ending " 0 0 1 1".
            calls << QStringLiteral("board %1 %2 %3 %4 %5 %6 %7 %8").arg(slot).arg(name, code, address).arg(h).arg(l).arg(p).arg(m);
        };
        RegisterOpeners::zaraba = [this](const QString &code, const QString &name) { calls << "zaraba " + code + " " + name; };
        RegisterOpeners::chart = [this](const QString &code, const QString &name) { calls << "chart " + code + " " + name; };
    }
};

} // namespace

// Each slot runs between init and cleanup, on a newly installed copy of the delivered database.
class TestRegisterWindows : public QObject
{
    Q_OBJECT
    TestEnv *m_env = nullptr;
    // Holds the calls of the current test; init reinstalls it each time.
    OpenerCalls m_opened;

private slots:
    void initTestCase()
    {
        // The environment is created once for the whole run, and freshSettings is called once,
        // before any test.
        m_env = new TestEnv;
        freshSettings();
    }
    void cleanupTestCase()
    {
        // The frame window outlives single tests, since tests reach it through
        // mdiKabrelo::instance(). It is deleted first, then the environment it ran in.
        delete mdiKabrelo::existing();
        delete m_env;
    }
    void init()
    {
        // Each test gets its own copy of the delivered database, so no test sees another's writes.
        // Upkeep is given a fixed date, so it does the same work on every run.
        const QString db = m_env->installDeliveredDb();
        QString error;
        QVERIFY2(KabuDatabase::open(db, &error), qPrintable(error));
        QVERIFY2(KabuDatabase::upkeep(KabuDB(), QDate(2004, 3, 10), &error), qPrintable(error));
        // Shared state that windows read or write is reset: the queued record of boxes, the code
        // the editor opens, the tracking maximum, the outside browser path and the opener hooks.
        ModalAnswer::takeSeen();
        EditSCode.clear();
        MaxChace = 40;
        NetscapePath.clear();
        m_opened.install();
    }
    void cleanup()
    {
        // The tracked-stock window is kept one at a time. It is closed, and deferred deletions are
        // run, so it is gone before its database closes.
        if (frmChace::existing())
            frmChace::existing()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        KabuDatabase::close();
    }

    // --- record editor ---

    void editorOpensEmptyForANewRecord()
    {
        frmSaveURL e;
        // With EditSCode cleared, the editor opens for a new record. Option1[0] is the default
        // market, no industry is chosen, and the industry list has one entry per Gyousyu row.
        QCOMPARE(e.windowTitle(), QString("登録データ"));
        QVERIFY(e.Option1[0]->isChecked());
        QCOMPARE(e.comGyou->currentIndex(), -1);
        QCOMPARE(e.comGyou->count(), value("SELECT COUNT(*) FROM Gyousyu").toInt());
        QVERIFY(e.txtSCode->text().isEmpty() && e.txtTarget[0]->text().isEmpty() && e.txtTarget[1]->text().isEmpty());
        QCOMPARE(e.txtSCode->maxLength(), 4);
        QCOMPARE(e.txtName->maxLength(), 50);
        framesHoldTheirControls(&e);
        // The market options have room for their captions in the dialog's own font.
        for (QRadioButton *o : e.Option1) {
            // Each market option must use the dialog's font, and its size hint must fit within its
            // width, so its caption is not clipped.
            QCOMPARE(o->font().pointSizeF(), e.font().pointSizeF());
            QVERIFY(o->sizeHint().width() <= o->width());
        }
    }

    void editorShowsAStoredRecord()
    {
        // A HEIGHT of 0 and a LOW of NULL must show differently: "0" for the first and an empty
        // box for the second.
        QVERIFY(Database::exec(KabuDB(), "INSERT INTO TARGET (SCODE, HEIGHT, LOW) VALUES ('1801', 0, NULL)"));
        QVERIFY(Database::exec(KabuDB(), "UPDATE URL SET CHACE=1 WHERE SCODE='1801'"));
        EditSCode = "1801";
        frmSaveURL e;
        QCOMPARE(e.txtSCode->text(), QString("1801"));
        QCOMPARE(e.txtName->text(), QString("大成建設"));
        // Index 2 stands for the record's industry. By the save test's mapping (index 3 stored as
        // 4), index 2 is GYOUID 3.
        QCOMPARE(e.comGyou->currentIndex(), 2);
        QVERIFY(e.chkToukyo->isChecked() && !e.chkOsaka->isChecked());
        QVERIFY(e.Option1[0]->isChecked());
        QVERIFY(e.chkDow225->isChecked());
        QVERIFY(e.chkChace->isChecked());
        QCOMPARE(e.txtTarget[0]->text(), QString("0"));
        QCOMPARE(e.txtTarget[1]->text(), QString(""));

        // A code without a record opens empty, with no market chosen.
        EditSCode = "0001";
        // A code with no record opens empty, with no market chosen. A new record, by contrast, has
        // Option1[0] checked.
        frmSaveURL empty;
        QVERIFY(empty.txtSCode->text().isEmpty());
        for (QRadioButton *o : empty.Option1)
            QVERIFY(!o->isChecked());
    }

    // Each row breaks one field of an otherwise valid form and names the box expected for that
    // field.
    void editorChecksStopAtTheFirstFault_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("code blank") << "code" << "銘柄コードが入力されていません。";
        QTest::newRow("name blank") << "name" << "会社名が入力されていません。";
        QTest::newRow("url blank") << "url" << "URLが入力されていません。";
        QTest::newRow("no industry") << "gyou" << "業種が選択されていません。";
        QTest::newRow("no market") << "market" << "市場が選択されていません。";
        QTest::newRow("high 12a") << "high" << "目標株価には数値を入力してください。";
        QTest::newRow("low x") << "low" << "目標株価には数値を入力してください。";
    }
    // Whatever the fault, the box shows the matching message, the editor stays open and none of
    // the three tables gains a row for 9999.
    void editorChecksStopAtTheFirstFault()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        frmSaveURL e;
        e.show();
        fillEditor(e, "9999");
        if (fault == "code")
            e.txtSCode->setText("   ");
        if (fault == "name")
            e.txtName->setText("");
        if (fault == "url")
            e.txtURL->setText(" ");
        if (fault == "gyou")
            e.comGyou->setCurrentIndex(-1);
        if (fault == "market") {
            // An auto-exclusive radio button that is checked cannot be unchecked by
            // setChecked(false), so exclusivity is switched off first to leave no market chosen.
            e.Option1[1]->setAutoExclusive(false);
            e.Option1[1]->setChecked(false);
        }
        if (fault == "high")
            e.txtTarget[0]->setText("12a");
        if (fault == "low")
            e.txtTarget[1]->setText("x");
        clickAnswering(e.cmdOK, "OK");
        QCOMPARE(lastSeen(), message);
        QVERIFY(e.isVisible());
        // Summing the three tables checks, in one comparison, that nothing at all was written.
        QCOMPARE(rows("URL", "9999") + rows("COMPANY", "9999") + rows("TARGET", "9999"), 0);
    }

    void editorSavesANewStockAndClosesWithoutAsking()
    {
        frmSaveURL e;
        e.show();
        fillEditor(e, "9999");
        // "1,200" is accepted and stored as 1200. The empty low target is stored as 0, which the
        // comparison below reads as "1200/0".
        e.txtTarget[0]->setText("1,200");
        QTest::mouseClick(e.cmdOK, Qt::LeftButton);
        QVERIFY(!e.isVisible());
        QCOMPARE(e.result(), int(QDialog::Accepted));
        // A valid new stock shows no box at all.
        QVERIFY(ModalAnswer::takeSeen().isEmpty());
        QCOMPARE(value("SELECT NAME FROM COMPANY WHERE SCODE='9999'").toString(), QString("試験商事"));
        QCOMPARE(value("SELECT GYOUID || TWO || TOKYO FROM COMPANY WHERE SCODE='9999'").toString(), QString("411"));
        QCOMPARE(value("SELECT HEIGHT || '/' || LOW FROM TARGET WHERE SCODE='9999'").toString(), QString("1200/0"));
    }

    // The first save has no exchange ticked, so a question comes.
    void editorAsksAboutNoExchangeThenSavesDelisted()
    {
        frmSaveURL e;
        e.show();
        fillEditor(e, "9999");
        e.chkToukyo->setChecked(false);
        clickAnswering(e.cmdOK, "いいえ");
        // After "No", the question's text is checked, the editor stays open and nothing is
        // written.
        QVERIFY(lastSeen().contains("取引所が選択されていない場合は上場廃止と認識されます。"));
        QVERIFY(e.isVisible());
        QCOMPARE(rows("URL", "9999"), 0);
        // After "Yes", the stock is saved with all eight exchange columns at 0, so their sum is 0.
        clickAnswering(e.cmdOK, "はい");
        QVERIFY(!e.isVisible());
        ModalAnswer::takeSeen();
        QCOMPARE(value("SELECT TOKYO+OSAKA+NAGOYA+SAPPORO+NIIGATA+KYOTO+HIROSHIMA+FUKUOKA FROM COMPANY WHERE SCODE='9999'").toInt(), 0);

        // Only Niigata passes without the question.
        frmSaveURL n;
        n.show();
        fillEditor(n, "9998");
        n.chkToukyo->setChecked(false);
        // Niigata alone is ticked here. It saves without the question, with NIIGATA stored as 1.
        n.chkNiigata->setChecked(true);
        QTest::mouseClick(n.cmdOK, Qt::LeftButton);
        QVERIFY(ModalAnswer::takeSeen().isEmpty());
        QCOMPARE(value("SELECT NIIGATA FROM COMPANY WHERE SCODE='9998'").toInt(), 1);
    }

    void editorOverwritesAnExistingStockOnlyAfterYes()
    {
        // 1332 is a delivered stock, so saving it asks before overwriting.
        EditSCode = "1332";
        {
            frmSaveURL e;
            e.show();
            e.txtName->setText("別名");
            e.txtTarget[0]->setText("500");
            clickAnswering(e.cmdOK, "いいえ");
            QVERIFY(lastSeen().contains("表示データは既に登録済みです。上書きしますか ？"));
            // Even when the answer is "No", the editor closes, and the code below shows the target
            // was still written.
            QVERIFY(!e.isVisible()); // closes whatever the answer
        }
        // After "No", the name is kept but the new HEIGHT of 500 is stored.
        QCOMPARE(value("SELECT NAME FROM COMPANY WHERE SCODE='1332'").toString(), QString("ニッスイ"));
        QCOMPARE(value("SELECT HEIGHT FROM TARGET WHERE SCODE='1332'").toInt(), 500);
        frmSaveURL e;
        e.show();
        e.txtName->setText("別名");
        // After "Yes", both the COMPANY and URL names are rewritten.
        clickAnswering(e.cmdOK, "はい");
        QCOMPARE(value("SELECT NAME FROM COMPANY WHERE SCODE='1332'").toString(), QString("別名"));
        QCOMPARE(value("SELECT NAME FROM URL WHERE SCODE='1332'").toString(), QString("別名"));
    }

    void editorCancelWritesNothing()
    {
        // Cancel closes the editor and writes no URL row.
        frmSaveURL e;
        e.show();
        fillEditor(e, "9999");
        QTest::mouseClick(e.cmdCancel, Qt::LeftButton);
        QVERIFY(!e.isVisible());
        QCOMPARE(rows("URL", "9999"), 0);
    }

    // --- wizard ---

    void wizardWalksItsPagesAndBuildsTheAddress_data()
    {
        // Each row lists the exchange boxes to tick, the Option1 index to choose and the suffix
        // the final address must end with.
        QTest::addColumn<QStringList>("exchanges");
        QTest::addColumn<int>("market");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("Tokyo first") << QStringList{"chkToukyo"} << 0 << ".T&detailed=3m";
        // Osaka with Option1[2] gives ".J", while Osaka with Option1[0] in the next row gives
        // ".O". The market option changes the suffix as well as the exchange.
        QTest::newRow("Osaka Nasdaq") << QStringList{"chkOsaka"} << 2 << ".J&detailed=3m";
        QTest::newRow("Osaka first") << QStringList{"chkOsaka"} << 0 << ".O&detailed=3m";
        QTest::newRow("over the counter") << QStringList{"chkNagoya", "chkOsaka"} << 3 << ".Q&detailed=3m";
        QTest::newRow("Nagoya") << QStringList{"chkNagoya", "chkFukuoka"} << 1 << ".N&detailed=3m";
        QTest::newRow("Fukuoka") << QStringList{"chkFukuoka"} << 0 << ".F&detailed=3m";
        // Sapporo alone gives the same ".T" as the address built before any exchange was chosen.
        QTest::newRow("Sapporo only") << QStringList{"chkSapporo"} << 0 << ".T&detailed=3m";
    }
    void wizardWalksItsPagesAndBuildsTheAddress()
    {
        QFETCH(QStringList, exchanges);
        QFETCH(int, market);
        QFETCH(QString, suffix);
        // The whole walk, page by page: page 0 needs an industry, page 1 shows the address
        // read-only, page 2 takes the exchanges, page 3 the market, page 4 the final address, and
        // page 5 registers.
        frmMwizard w;
        w.show();
        framesHoldTheirControls(&w);
        QCOMPARE(w.windowTitle(), QString("銘柄登録ウイザード　-　銘柄コード・業種"));
        QVERIFY(w.cmdTest->isHidden());
        // The trailing blank is dropped; the page 1 address is built from "9999".
        w.txtSCode->setText("9999 ");
        clickAnswering(w.cmdNext, "OK");
        QCOMPARE(lastSeen(), QString("業種が選択されていません。"));
        QCOMPARE(w.page(), 0);
        w.comGyou->setCurrentIndex(0);
        QTest::mouseClick(w.cmdNext, Qt::LeftButton);
        QCOMPARE(w.page(), 1);
        QVERIFY(w.txtURL->text().endsWith("/quotes?symbols=9999.T&detailed=3m"));
        QVERIFY(w.txtURL->isReadOnly());
        QCOMPARE(w.txtURL->cursorPosition(), 0); // the address shows from its start
        // cmdTest is hidden on page 0 and appears from page 1 on, where it steps back.
        QVERIFY(w.cmdTest->isVisible());
        w.txtName->setText("ウィザード");
        QTest::mouseClick(w.cmdNext, Qt::LeftButton);
        QCOMPARE(w.windowTitle(), QString("銘柄登録ウイザード　-　上場取引所"));
        for (const QString &name : exchanges)
            w.findChild<QCheckBox *>(name)->setChecked(true);
        QTest::mouseClick(w.cmdNext, Qt::LeftButton);
        QCOMPARE(w.page(), 3);
        // Page 3 refuses to advance until a market is chosen.
        clickAnswering(w.cmdNext, "OK");
        QCOMPARE(lastSeen(), QString("市場が選択されていません。"));
        w.Option1[market]->setChecked(true);
        QTest::mouseClick(w.cmdNext, Qt::LeftButton);
        QCOMPARE(w.page(), 4);
        QVERIFY2(w.txtURL->text().endsWith("/quotes?symbols=9999" + suffix), qPrintable(w.txtURL->text()));
        QCOMPARE(w.txtURL->cursorPosition(), 0);
        QTest::mouseClick(w.cmdNext, Qt::LeftButton);
        // On page 5 cmdNext takes the register caption. Stepping back with cmdTest returns to page
        // 4 and restores the Next caption.
        QCOMPARE(w.cmdNext->text(), QString("登録"));
        QTest::mouseClick(w.cmdTest, Qt::LeftButton);
        QCOMPARE(w.page(), 4);
        QCOMPARE(w.cmdNext->text(), QString("次へ"));
        // This click goes forward to page 5 again; the next one, with an answer queued, registers.
        QTest::mouseClick(w.cmdNext, Qt::LeftButton);
        clickAnswering(w.cmdNext, "OK");
        QCOMPARE(lastSeen(), QString("登録完了しました。"));
        QVERIFY(!w.isVisible());
        // The stored URL1 equals the address box. A TARGET row is written even though no target
        // was typed.
        QCOMPARE(value("SELECT URL1 FROM URL WHERE SCODE='9999'").toString(), w.txtURL->text());
        QCOMPARE(rows("COMPANY", "9999"), 1);
        QCOMPARE(rows("TARGET", "9999"), 1);
    }

    // The code box and the industry list above it both show the light cyan
    // &H00FFFFC0 behind their text, the list as well while it has the focus.
    void wizardCodeAndIndustryShowTheirBackColour()
    {
        // The designed value is a colour in the &H00BBGGRR form, so &H00FFFFC0 has red C0, green
        // FF and blue FF, which is the QColor below.
        frmMwizard w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.comGyou->setCurrentIndex(0);
        const QColor designed(0xC0, 0xFF, 0xFF);
        // The sample point is three quarters across and halfway down each box, clear of the start
        // of its text.
        const auto face = [](QWidget *box) {
            return box->grab().toImage().pixelColor(box->width() * 3 / 4, box->height() / 2);
        };
        QCOMPARE(face(w.txtSCode), designed);
        QCOMPARE(face(w.comGyou), designed);
        w.comGyou->setFocus();
        // Focus arrives through the event loop, so QTRY_VERIFY waits for it before the colour is
        // sampled again.
        QTRY_VERIFY(w.comGyou->hasFocus());
        QCOMPARE(face(w.comGyou), designed);
    }

    // Opened, the industry list shows its rows on the same light cyan.
    void wizardIndustryListOpensInItsBackColour()
    {
        frmMwizard w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.comGyou->setCurrentIndex(0);
        // The popup's rows are drawn in their own window, so that window is grabbed, not the
        // wizard.
        w.comGyou->showPopup();
        QAbstractItemView *list = w.comGyou->view();
        QTRY_VERIFY(list->isVisible());
        // Beside the text of a row that is not the chosen one.
        const QRect row = list->visualRect(w.comGyou->model()->index(1, 0));
        QVERIFY(!row.isEmpty());
        // The point is 4 pixels inside the viewport's right edge, at the row's vertical centre,
        // mapped into the popup window's coordinates.
        const QPoint beside = list->viewport()->mapTo(list->window(), QPoint(list->viewport()->width() - 4, row.center().y()));
        const QImage shown = list->window()->grab().toImage();
        QCOMPARE(shown.pixelColor(beside), QColor(0xC0, 0xFF, 0xFF));
        w.comGyou->hidePopup();
        QTRY_VERIFY(!list->isVisible());
    }

    void wizardBackStepsAndNoExchangeQuestion()
    {
        // cmdTest on page 1 goes back to page 0 and hides again. With no exchange ticked, page 2
        // asks a question; "No" keeps it on page 2.
        frmMwizard w;
        w.show();
        w.txtSCode->setText("9999");
        w.comGyou->setCurrentIndex(1);
        QTest::mouseClick(w.cmdNext, Qt::LeftButton);
        QTest::mouseClick(w.cmdTest, Qt::LeftButton);
        QCOMPARE(w.page(), 0);
        QVERIFY(w.cmdTest->isHidden());
        QTest::mouseClick(w.cmdNext, Qt::LeftButton);
        w.txtName->setText("x");
        QTest::mouseClick(w.cmdNext, Qt::LeftButton);
        clickAnswering(w.cmdNext, "いいえ");
        QVERIFY(lastSeen().contains("よろしいですか？"));
        QCOMPARE(w.page(), 2);
        // Niigata alone passes page 2 without a question, as in the editor.
        w.chkNiigata->setChecked(true);
        QTest::mouseClick(w.cmdNext, Qt::LeftButton);
        QCOMPARE(w.page(), 3);
        QVERIFY(ModalAnswer::takeSeen().isEmpty());
    }

    void wizardStaysOnItsLastPageWhenTheSaveDoesNot()
    {
        // The walk goes to page 1, sets the name, exchange and market ahead of time (the controls
        // of later pages exist throughout), and clicks Next four times to reach page 5, where the
        // high target is typed.
        auto walk = [](frmMwizard &w, const QString &code, const QString &high) {
            w.show();
            w.txtSCode->setText(code);
            w.comGyou->setCurrentIndex(1);
            QTest::mouseClick(w.cmdNext, Qt::LeftButton);
            w.txtName->setText("x");
            w.chkToukyo->setChecked(true);
            w.Option1[0]->setChecked(true);
            for (int i = 0; i < 4; ++i)
                QTest::mouseClick(w.cmdNext, Qt::LeftButton);
            w.txtTarget[0]->setText(high);
        };
        // A target that is no number: the save fails, says so, and leaves nothing.
        frmMwizard bad;
        walk(bad, "9999", "abc");
        clickAnswering(bad.cmdNext, "OK");
        // A failed save shows a box whose text is "SaveStock", the wizard stays on page 5, and
        // none of the three tables gains a row.
        QCOMPARE(lastSeen(), QString("SaveStock"));
        QVERIFY(bad.isVisible());
        QCOMPARE(bad.page(), 5);
        QCOMPARE(rows("URL", "9999") + rows("COMPANY", "9999") + rows("TARGET", "9999"), 0);

        // A registered code declined: page 5, the targets stored.
        frmMwizard known;
        walk(known, "1332", "777");
        // Declining the overwrite keeps the wizard open on page 5, unlike the editor, which
        // closes. The target 777 is still stored while the name is kept.
        clickAnswering(known.cmdNext, "いいえ");
        QVERIFY(lastSeen().contains("上書きしますか"));
        QVERIFY(known.isVisible());
        QCOMPARE(known.page(), 5);
        QCOMPARE(value("SELECT HEIGHT FROM TARGET WHERE SCODE='1332'").toInt(), 777);
        QCOMPARE(value("SELECT NAME FROM COMPANY WHERE SCODE='1332'").toString(), QString("ニッスイ"));
    }

    // --- what the editor and the wizard take for a new stock ---

    // Both boxes take a code of the exchange's forms as the user meant it and
    // store it as the readers read it; any other is refused by name, and
    // nothing is written.
    void codeBoxesTakeTheExchangesForms_data()
    {
        // Four forms are accepted: plain digits, digits with a letter, a lower-case letter (stored
        // upper case) and full-width digits (stored half-width). Every other row is refused.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // "" refused
        QTest::newRow("digits") << "9999" << "9999";
        QTest::newRow("digits and a letter") << "285A" << "285A";
        QTest::newRow("lower case") << "130a" << "130A";
        QTest::newRow("full-width") << "１３０１" << "1301";
        // The refused forms include a letter first, all letters, a blank inside, two digits,
        // signs, a hex prefix, an exponent, a negative, a comma and a tab.
        for (const char *code : {"N225", "ABCD", "A001", "13 0", "12", "+133", "&H53", "1.E3", "-1", "1,33", "13\t0"})
            QTest::newRow(code) << code << "";
    }
    void codeBoxesTakeTheExchangesForms()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        // The expected refusal quotes the typed code with any tab shown as '?', followed by
        // StockCode::newCodeRefusal(). Line breaks are removed from the box text before comparing.
        const QString refusal = QStringLiteral("「%1」は").arg(QString(typed).replace('\t', '?')) + StockCode::newCodeRefusal();
        // Counts rows across all three tables. A save adds exactly three, one to each.
        const auto written = [] {
            return value("SELECT (SELECT COUNT(*) FROM URL) + (SELECT COUNT(*) FROM COMPANY) + (SELECT COUNT(*) FROM TARGET)").toInt();
        };
        const int before = written();
        {
            frmSaveURL e;
            e.show();
            fillEditor(e, typed);
            clickAnswering(e.cmdOK, "OK");
            if (stored.isEmpty()) {
                QCOMPARE(lastSeen().remove('\n'), refusal);
                QVERIFY(e.isVisible());
                QCOMPARE(written(), before);
            } else {
                QCOMPARE(ModalAnswer::takeSeen(), QStringList());
                QVERIFY(!e.isVisible());
                QCOMPARE(value("SELECT NAME FROM COMPANY WHERE SCODE=?", {stored}).toString(), QString("試験商事"));
                QCOMPARE(value("SELECT NAME FROM URL WHERE SCODE=?", {stored}).toString(), QString("試験商事"));
                QCOMPARE(written(), before + 3);
                // The editor's stock is deleted so that the wizard below meets a new code, not a
                // registered one that would trigger the overwrite question.
                QVERIFY(StockMaster::deleteStock(KabuDB(), stored));
            }
        }
        frmMwizard w;
        w.show();
        w.txtSCode->setText(typed);
        w.comGyou->setCurrentIndex(1);
        clickAnswering(w.cmdNext, "OK");
        // A refused code keeps the wizard on page 0, with the same refusal text as the editor.
        if (stored.isEmpty()) {
            QCOMPARE(lastSeen().remove('\n'), refusal);
            QCOMPARE(w.page(), 0);
            return;
        }
        QVERIFY(ModalAnswer::takeSeen().isEmpty());
        // The address checked on page 1 uses the stored form. For example, typed "130a" gives the
        // symbol "130A".
        walkWizardToItsLastPage(w, stored);
        clickAnswering(w.cmdNext, "OK");
        QCOMPARE(lastSeen(), QString("登録完了しました。"));
        QCOMPARE(value("SELECT NAME FROM COMPANY WHERE SCODE=?", {stored}).toString(), QString("ウィザード"));
        QCOMPARE(value("SELECT URL1 FROM URL WHERE SCODE=?", {stored}).toString(), w.txtURL->text());
        QCOMPARE(written(), before + 3);
    }

    // A record of an older database opened in the editor is saved under its
    // own code, whole: never cut to the four characters of the box, onto the
    // stock that code names.
    void editorSavesAnOlderCodeUnderItsOwnCode_data()
    {
        // cut is the four-character code the stored code would become if cut to the box's
        // maxLength of 4; "N225" has none.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("cut"); // the stock a cut code would name
        QTest::newRow("five digits") << "99990" << "9999";
        QTest::newRow("five digits over a delivered stock") << "13320" << "1332";
        QTest::newRow("a letter first") << "N225" << "";
    }
    void editorSavesAnOlderCodeUnderItsOwnCode()
    {
        QFETCH(QString, code);
        QFETCH(QString, cut);
        addStock(code, "旧名");
        // Only "9999" gets a stock added here; "1332", the cut of "13320", is delivered.
        if (cut == "9999")
            addStock(cut, "別の銘柄");
        // The cut stock's name is read before the save, so the comparison afterwards shows it was
        // untouched.
        const QString cutName = value("SELECT NAME FROM COMPANY WHERE SCODE=?", {cut}).toString();
        EditSCode = code;
        frmSaveURL e;
        e.show();
        // The box shows the whole stored code, five characters where there are five.
        QCOMPARE(e.txtSCode->text(), code);
        e.txtName->setText("新名");
        e.chkToukyo->setChecked(true);
        e.Option1[0]->setChecked(true);
        // The code is registered, so the save asks before overwriting. "Yes" rewrites both names
        // under the full code.
        clickAnswering(e.cmdOK, "はい");
        QVERIFY(lastSeen().contains("上書きしますか"));
        QVERIFY(!e.isVisible());
        QCOMPARE(value("SELECT NAME FROM COMPANY WHERE SCODE=?", {code}).toString(), QString("新名"));
        QCOMPARE(value("SELECT NAME FROM URL WHERE SCODE=?", {code}).toString(), QString("新名"));
        if (!cut.isEmpty()) {
            QCOMPARE(value("SELECT NAME FROM COMPANY WHERE SCODE=?", {cut}).toString(), cutName);
            QCOMPARE(value("SELECT NAME FROM URL WHERE SCODE=?", {cut}).toString(), cutName);
        }

        // Another code of the same form typed over it is no code for a new stock.
        frmSaveURL other;
        other.show();
        QCOMPARE(other.txtSCode->text(), code);
        // One more edit of the same form: for example "99990" becomes "99991" and "N225" becomes
        // "N221". A code of that form that is not the held one is refused for a new stock.
        other.txtSCode->setText(code.chopped(1) + "1");
        clickAnswering(other.cmdOK, "OK");
        QCOMPARE(lastSeen().remove('\n'), "「" + code.chopped(1) + "1」は" + StockCode::newCodeRefusal());
        QVERIFY(other.isVisible());
    }

    // A code typed in another case or width than the register holds it in
    // (a register from before holds 130a as it was typed, or a code in
    // full-width digits) is that stock in the editor and the wizard: it
    // opens as that stock, the save asks the overwrite question and rewrites
    // the stock under its own code, and no second stock comes beside it.
    void editorAndWizardTakeAHeldCodeAsItsStock_data()
    {
        // held lists codes added before the test, each named "旧" plus its code. registered says
        // whether the save asks the overwrite question. symbol is the code used in the wizard's
        // address.
        QTest::addColumn<QStringList>("held");  // stocks of an older register, beside the delivered ones
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stock");     // the code the stock is kept under
        QTest::addColumn<bool>("registered");   // asked before it is overwritten
        QTest::addColumn<QString>("symbol");    // the code in the wizard's address
        const QStringList lower{"130a"}, fullWidth{"１３０２"}, five{"99990"}, fiveAndFour{"99990", "9999"};
        QTest::newRow("delivered") << QStringList() << "1332" << "1332" << true << "1332";
        QTest::newRow("new, digits and a letter") << QStringList() << "130A" << "130A" << false << "130A";
        QTest::newRow("held in lower case, as held") << lower << "130a" << "130a" << true << "130A";
        // Held "130a" and typed "130A": the stock stays under "130a", while the address uses
        // "130A".
        QTest::newRow("held in lower case, a capital") << lower << "130A" << "130a" << true << "130A";
        QTest::newRow("held in lower case, full-width") << lower << "１３０Ａ" << "130a" << true << "130A";
        QTest::newRow("held in full-width, half-width") << fullWidth << "1302" << "１３０２" << true << "1302";
        QTest::newRow("held in full-width, as held") << fullWidth << "１３０２" << "１３０２" << true << "1302";
        // Held "99990" and typed "9999": "9999" is a new stock, not the held five-character one.
        QTest::newRow("held five, four typed") << five << "9999" << "9999" << false << "9999";
        // Both "99990" and "9999" held, and "９９９９" typed in full-width: the save finds "9999" and
        // asks.
        QTest::newRow("held five beside four") << fiveAndFour << "９９９９" << "9999" << true << "9999";
    }
    void editorAndWizardTakeAHeldCodeAsItsStock()
    {
        QFETCH(QStringList, held);
        QFETCH(QString, typed);
        QFETCH(QString, stock);
        QFETCH(bool, registered);
        QFETCH(QString, symbol);
        for (const QString &code : held)
            addStock(code, "旧" + code);
        const auto stocks = [] { return value("SELECT COUNT(*) FROM COMPANY").toInt(); };
        const int before = stocks();
        const QString question = "表示データは既に登録済みです。上書きしますか ？";
        // What each save leaves: the stock's three rows under its own code,
        // the held stocks beside it untouched, and no stock more than before.
        const auto savedAs = [&](const QString &name) {
            QCOMPARE(value("SELECT NAME FROM COMPANY WHERE SCODE=?", {stock}).toString(), name);
            QCOMPARE(value("SELECT NAME FROM URL WHERE SCODE=?", {stock}).toString(), name);
            QCOMPARE(rows("TARGET", stock), 1);
            for (const QString &code : held)
                if (code != stock)
                    QCOMPARE(value("SELECT NAME FROM COMPANY WHERE SCODE=?", {code}).toString(), "旧" + code);
            QCOMPARE(stocks(), before + (registered ? 0 : 1));
            // URL always holds one row more than COMPANY.
            QCOMPARE(value("SELECT COUNT(*) FROM URL").toInt(), value("SELECT COUNT(*) FROM COMPANY").toInt() + 1); // 0000
        };

        // The record editor opened on the code as typed shows the stock.
        EditSCode = typed;
        {
            // Opened with the typed code, the editor shows the stored form when the stock is
            // registered, and opens empty when it is not, as with "0001" above.
            frmSaveURL opened;
            opened.show();
            QCOMPARE(opened.txtSCode->text(), registered ? stock : QString());
        }
        EditSCode.clear();

        frmSaveURL e;
        e.show();
        fillEditor(e, typed);
        if (registered)
            clickAnswering(e.cmdOK, "はい");
        else
            QTest::mouseClick(e.cmdOK, Qt::LeftButton);
        // The question comes exactly when the stock is registered.
        QCOMPARE(lastSeen().startsWith(question), registered);
        QVERIFY(!e.isVisible());
        savedAs("試験商事");
        // A new stock is deleted again, so the wizard also saves a new stock and savedAs's count
        // holds a second time.
        if (!registered)
            QVERIFY(StockMaster::deleteStock(KabuDB(), stock));

        frmMwizard w;
        w.show();
        w.txtSCode->setText(typed);
        w.comGyou->setCurrentIndex(1);
        // Leaving page 0 rewrites the code box to the stored form. For example, "１３０Ａ" with "130a"
        // held becomes "130a".
        QTest::mouseClick(w.cmdNext, Qt::LeftButton);
        QCOMPARE(w.txtSCode->text(), stock);
        walkWizardToItsLastPage(w, symbol);
        if (registered)
            ModalAnswer::act([](QWidget *box) {
                ModalAnswer::click(box, "はい");
                ModalAnswer::clickButton("OK");
            });
        else
            ModalAnswer::clickButton("OK");
        QTest::mouseClick(w.cmdNext, Qt::LeftButton);
        const QStringList seen = ModalAnswer::takeSeen();
        // Two boxes for a registered stock, the question first; one box otherwise.
        QCOMPARE(seen.size(), registered ? 2 : 1);
        if (registered)
            QVERIFY2(seen.first().startsWith(question), qPrintable(seen.first()));
        QVERIFY2(seen.last().startsWith("登録完了しました。"), qPrintable(seen.last()));
        savedAs("ウィザード");
    }

    // Both name boxes refuse, quoting the character, a name that the day's
    // CSV files, the backup or a stock's file name cannot carry, and store a
    // name as those files give it back: without the blanks around it, and
    // with the forms a Linux input method types (〜 — − ‖ ¢ £ ¬) in the
    // forms the files carry (～ ― － ∥ ￠ ￡ ￢).
    void nameBoxesRefuseWhatTheFilesCannotCarry_data()
    {
        // told is the text after the quoted name; an empty told means the name is accepted and
        // stored as stored.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("told"); // what the name holds and where it cannot go; "" taken
        QTest::addColumn<QString>("stored");
        QTest::newRow("comma") << "A,B" << "「,」を含むため、登録できません（バックアップに書けない文字です）。" << "";
        QTest::newRow("double quote") << "A\"B" << "「\"」を含むため、登録できません（CSVファイルに書けない文字です）。" << "";
        QTest::newRow("slash") << "A/B" << "「/」を含むため、登録できません（銘柄のCSVファイルの名前に使えない文字です）。" << "";
        QTest::newRow("no Shift-JIS") << "𠮷野家"
                                      << "シフトJISにない文字「𠮷」（U+20BB7）を含むため、登録できません"
                                         "（CSVファイルやバックアップに書けない文字です）。"
                                      << "";
        // The refusal names the euro sign, not the comma that follows it.
        QTest::newRow("euro sign, then a comma") << "ユーロ€,"
                                                 << "シフトJISにない文字「€」（U+20AC）を含むため、登録できません"
                                                    "（CSVファイルやバックアップに書けない文字です）。"
                                                 << "";
        // Blanks around the name are trimmed before storing.
        QTest::newRow("blanks around") << " 龜田 " << "" << "龜田";
        QTest::newRow("the forms stored data holds") << "波～線－" << "" << "波～線－";
        QTest::newRow("wave dash and minus sign as typed") << "〜テスト−" << "" << "～テスト－";
        // Each row types one character in the form a Linux input method produces and expects it
        // stored in the form the files carry, wrapped between two fixed characters.
        const char *const forms[][3] = {{"wave dash", "〜", "～"},   {"dash", "—", "―"},
                                        {"minus sign", "−", "－"},  {"double vertical line", "‖", "∥"},
                                        {"cent sign", "¢", "￠"},    {"pound sign", "£", "￡"},
                                        {"not sign", "¬", "￢"}};
        for (const auto &[what, typed, stored] : forms)
            QTest::newRow(what) << QString::fromUtf8("試%1験").arg(QString::fromUtf8(typed)) << ""
                                << QString::fromUtf8("試%1験").arg(QString::fromUtf8(stored));
    }
    void nameBoxesRefuseWhatTheFilesCannotCarry()
    {
        QFETCH(QString, typed);
        QFETCH(QString, told);
        QFETCH(QString, stored);
        // The expected refusal quotes the whole typed name before told. Line breaks are removed
        // from the box text before comparing.
        const QString refusal = "会社名「" + typed + "」は" + told;
        {
            frmSaveURL e;
            e.show();
            fillEditor(e, "9999");
            e.txtName->setText(typed);
            clickAnswering(e.cmdOK, "OK");
            // A refused name keeps the editor open with nothing written. An accepted name is
            // stored in its stored form in both COMPANY and URL.
            if (!told.isEmpty()) {
                QCOMPARE(lastSeen().remove('\n'), refusal);
                QVERIFY(e.isVisible());
                QCOMPARE(rows("URL", "9999") + rows("COMPANY", "9999") + rows("TARGET", "9999"), 0);
            } else {
                QVERIFY(!e.isVisible());
                QCOMPARE(value("SELECT NAME FROM COMPANY WHERE SCODE='9999'").toString(), stored);
                QCOMPARE(value("SELECT NAME FROM URL WHERE SCODE='9999'").toString(), stored);
            }
        }
        frmMwizard w;
        w.show();
        // The wizard uses 9998, so it never meets the editor's 9999.
        w.txtSCode->setText("9998");
        w.comGyou->setCurrentIndex(1);
        QTest::mouseClick(w.cmdNext, Qt::LeftButton);
        w.txtName->setText(typed);
        // The wizard checks the name when leaving page 1 and stays there on a refusal.
        clickAnswering(w.cmdNext, "OK");
        if (!told.isEmpty()) {
            QCOMPARE(lastSeen().remove('\n'), refusal);
            QCOMPARE(w.page(), 1);
            return;
        }
        QCOMPARE(w.page(), 2);
        w.chkToukyo->setChecked(true);
        // From page 2 with an exchange ticked, Next goes to page 3; with a market chosen there,
        // two more clicks reach page 5.
        QTest::mouseClick(w.cmdNext, Qt::LeftButton);
        w.Option1[0]->setChecked(true);
        for (int i = 0; i < 2; ++i)
            QTest::mouseClick(w.cmdNext, Qt::LeftButton);
        QCOMPARE(w.page(), 5);
        clickAnswering(w.cmdNext, "OK");
        QCOMPARE(lastSeen(), QString("登録完了しました。"));
        QCOMPARE(value("SELECT NAME FROM COMPANY WHERE SCODE='9998'").toString(), stored);
        QCOMPARE(value("SELECT NAME FROM URL WHERE SCODE='9998'").toString(), stored);
    }

    // --- list picker ---

    void pickerSetsTheSelectionValues()
    {
        // Sets up 1605 with a high target of 1500 and a NULL low, and its exchange and section
        // flags changed, to check the values the picker copies out.
        QVERIFY(Database::exec(KabuDB(), "INSERT INTO TARGET (SCODE, HEIGHT, LOW) VALUES ('1605', 1500, NULL)"));
        QVERIFY(Database::exec(KabuDB(), "UPDATE COMPANY SET TOKYO=0, OSAKA=1, ONE=0, NEWTWO=1 WHERE SCODE='1605'"));
        frmIchiran p;
        p.show();
        // The picker opens on its last industry entry, which is empty and lists all of VEWDATA. A
        // line is the code, three blanks, then the name.
        QCOMPARE(p.comGyou->currentIndex(), p.comGyou->count() - 1);
        QCOMPARE(p.comGyou->currentText(), QString());
        QCOMPARE(p.lstIchiran->count(), value("SELECT COUNT(*) FROM VEWDATA").toInt());
        QCOMPARE(p.lstIchiran->item(0)->text(), QString("1332   ニッスイ"));
        // Index 2 lists GYOUID 3, by the same offset of one as the editor.
        p.comGyou->setCurrentIndex(2);
        QCOMPARE(p.lstIchiran->count(), value("SELECT COUNT(*) FROM COMPANY WHERE GYOUID=3").toInt());
        p.comGyou->setCurrentIndex(p.comGyou->count() - 1);
        QList<QListWidgetItem *> found = p.lstIchiran->findItems("1605", Qt::MatchStartsWith);
        QCOMPARE(found.size(), 1);
        p.lstIchiran->setCurrentItem(found.first());
        QTest::mouseClick(p.cmdOK, Qt::LeftButton);
        QVERIFY(!p.isVisible());
        // OK copies the picked stock's values into the Sel globals and closes. A NULL LOW becomes
        // 0, and with OSAKA=1 and NEWTWO=1 it gives SelPlase 2 and SelMarket 3.
        QCOMPARE(SelSCode, QString("1605"));
        QVERIFY(SelURL.contains("1605.T"));
        QCOMPARE(SelName, QString("ＩＮＰＥＸ"));
        QCOMPARE(SelHeight, 1500);
        QCOMPARE(SelLow, 0);
        QCOMPARE(SelPlase, qint16(2));
        QCOMPARE(SelMarket, qint16(3));
    }

    // Each picker has its own scope, so it is destroyed before the next opens.
    void pickerWithoutALineCancelAndCloseBox()
    {
        SelSCode = "1111";
        SelURL = "u";
        SelName = "n";
        {
            frmIchiran p;
            p.show();
            // OK with no line chosen leaves SelSCode and SelName as they were but clears SelURL.
            QTest::mouseClick(p.cmdOK, Qt::LeftButton);
        }
        QCOMPARE(SelSCode, QString("1111"));
        QVERIFY(SelURL.isEmpty());
        QCOMPARE(SelName, QString("n"));
        SelURL = "u";
        {
            frmIchiran p;
            p.show();
            // Closing by the window's close box leaves both SelSCode and SelURL untouched.
            p.close();
        }
        QCOMPARE(SelSCode, QString("1111"));
        QCOMPARE(SelURL, QString("u"));
        {
            frmIchiran p;
            p.show();
            p.lstIchiran->setCurrentRow(0);
            // Cancel clears SelSCode and SelURL even with a line chosen.
            QTest::mouseClick(p.cmdCancel, Qt::LeftButton);
        }
        QVERIFY(SelSCode.isEmpty() && SelURL.isEmpty());
    }

    void pickerClearsTheAddressOfAStockWithoutOne()
    {
        // With URL1 NULL, OK must clear the earlier SelURL, not keep it.
        QVERIFY(Database::exec(KabuDB(), "UPDATE URL SET URL1=NULL WHERE SCODE='1801'"));
        SelURL = "http://previous.invalid/";
        frmIchiran p;
        p.show();
        p.lstIchiran->setCurrentItem(p.lstIchiran->findItems("1801", Qt::MatchStartsWith).first());
        QTest::mouseClick(p.cmdOK, Qt::LeftButton);
        QCOMPARE(SelSCode, QString("1801"));
        QVERIFY(SelURL.isEmpty());
    }

    // --- search ---

    void searchListsHitsAndOpensTheChosenOne()
    {
        // Board slots are counted from FormCount. Starting at 0, the board below takes slot 1; the
        // launcher test shows each opened window taking the next number.
        FormCount = 0;
        frmMSearch s;
        s.show();
        QCOMPARE(s.comGyou->itemText(0), QString());
        QCOMPARE(s.comGyou->currentIndex(), -1);
        // Board with no line chosen shows a message and keeps the search open.
        clickAnswering(s.cmdBord, "OK");
        QCOMPARE(lastSeen(), QString("株価ボードを表示する銘柄を選択してください。"));
        QVERIFY(s.isVisible());
        QTest::mouseClick(s.cmdSearch, Qt::LeftButton);
        // An empty search lists every VEWDATA row whose URL1 is not empty.
        QCOMPARE(s.lstDetail->count(), value("SELECT COUNT(*) FROM VEWDATA WHERE URL1<>''").toInt());
        // "?" matches one character. "大?" finds two names, 1801 first; a line is the code, two
        // blanks, then the name.
        s.txtName->setText("大?");
        QTest::mouseClick(s.cmdSearch, Qt::LeftButton);
        QCOMPARE(s.lstDetail->count(), 2);
        QCOMPARE(s.lstDetail->item(0)->text(), QString("1801  大成建設"));
        // A single quote is searched as text: no hits and no failure.
        s.txtName->setText("'");
        QTest::mouseClick(s.cmdSearch, Qt::LeftButton);
        QCOMPARE(s.lstDetail->count(), 0);
        s.txtName->clear();
        s.txtSCode->setText("18");
        QTest::mouseClick(s.cmdSearch, Qt::LeftButton);
        QCOMPARE(s.lstDetail->count(), 1);
        s.lstDetail->setCurrentRow(0);
        // Board opens the chosen stock through the hook and closes the search.
        QTest::mouseClick(s.cmdBord, Qt::LeftButton);
        QVERIFY(!s.isVisible());
        QCOMPARE(m_opened.calls.size(), 1);
        QVERIFY2(m_opened.calls.first().startsWith("board 1 大成建設 1801 http://"), qPrintable(m_opened.calls.first()));
        QVERIFY(m_opened.calls.first().endsWith(" 0 0 1 1"));

        frmMSearch c;
        c.show();
        c.txtSCode->setText("1332");
        QTest::mouseClick(c.cmdSearch, Qt::LeftButton);
        c.lstDetail->setCurrentRow(0);
        // Command1 opens the chart of the chosen stock, passing code and name.
        QTest::mouseClick(c.Command1, Qt::LeftButton);
        QCOMPARE(m_opened.calls.last(), QString("chart 1332 ニッスイ"));
    }

    // A name holding the full-width minus or wave dash (as stored from pages
    // and files) or their JIS forms (as a Linux input method types them) is
    // found whichever form the user types; the list shows it as stored.
    void searchFindsEitherFormOfTheSevenCharacters_data()
    {
        // 9993 and 9994 differ only in the form of the minus, and 9995 and 9996 only in the form
        // of the wave dash. Typing either form finds both.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("full-width minus finds both") << QString::fromUtf8("ＡＢＣ\uFF0D") << QStringList{"9993", "9994"};
        QTest::newRow("minus sign finds both") << QString::fromUtf8("ＡＢＣ\u2212") << QStringList{"9993", "9994"};
        QTest::newRow("full-width minus, the rest of the name") << QString::fromUtf8("\uFF0DＤＥ") << QStringList{"9993"};
        QTest::newRow("minus sign, the rest of the name") << QString::fromUtf8("\u2212ＸＹ") << QStringList{"9994"};
        QTest::newRow("full-width tilde finds both") << QString::fromUtf8("波\uFF5E線") << QStringList{"9995", "9996"};
        QTest::newRow("wave dash finds both") << QString::fromUtf8("波\u301C") << QStringList{"9995", "9996"};
        // The wildcard stands in for the minus in 9993's name.
        QTest::newRow("with a wildcard") << QString::fromUtf8("Ｃ?Ｄ") << QStringList{"9993"};
        // The long vowel mark does not match either form of the wave dash.
        QTest::newRow("the long vowel mark is another character") << QString::fromUtf8("波ー") << QStringList{};
    }
    void searchFindsEitherFormOfTheSevenCharacters()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, codes);
        // The four stocks are added inside each row's run, because init installs a fresh database
        // for every row.
        addStock("9993", QString::fromUtf8("ＡＢＣ\u2212ＤＥ"));
        addStock("9994", QString::fromUtf8("ＡＢＣ\uFF0DＸＹ"));
        addStock("9995", QString::fromUtf8("波\u301C線"));
        addStock("9996", QString::fromUtf8("波\uFF5E線"));
        frmMSearch s;
        s.show();
        s.txtName->setText(typed);
        QTest::mouseClick(s.cmdSearch, Qt::LeftButton);
        QStringList got;
        for (int i = 0; i < s.lstDetail->count(); ++i)
            got << s.lstDetail->item(i)->text().left(4);
        QCOMPARE(got, codes);
        if (codes.contains("9993"))
            QCOMPARE(s.lstDetail->item(0)->text(), QString::fromUtf8("9993  ＡＢＣ\u2212ＤＥ"));
    }

    // --- tracked-stock editor ---

    void editorWindowTakesTheFramesMenusWhileActive()
    {
        // The frame's menus change with the active child. While the tracked-stock window is active
        // the bar shows its four menus and the save entry is enabled; any other active child, or
        // closing the window, brings back the frame's own actions.
        mdiKabrelo *frame = mdiKabrelo::instance();
        const QList<QAction *> own = frame->menuBar()->actions();
        frame->menuEntry("mnuMChaceEdit")->trigger();
        frmChace *w = frmChace::existing();
        QVERIFY(w);
        QCOMPARE(w->objectName(), QString("frmChace"));
        QCOMPARE(frame->activeChild(), w);
        QStringList titles;
        for (QAction *a : frame->menuBar()->actions())
            titles << a->text();
        QCOMPARE(titles, (QStringList{"ﾌｧｲﾙ(&F)", "編集(&E)", "表示(&V)", "ｳｲﾝﾄﾞｳ(&W)"}));
        QVERIFY(frame->menuEntry("mnuMsave")->isEnabled());
        // A second trigger reuses the existing window instead of opening another one.
        frame->menuEntry("mnuMChaceEdit")->trigger(); // one at a time
        QCOMPARE(frmChace::existing(), w);
        QVERIFY(qobject_cast<QMdiSubWindow *>(w->parentWidget())->isMaximized());

        frame->newBrowserWindow(); // another child active: the frame's own menus
        QCOMPARE(frame->menuBar()->actions(), own);
        frame->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(w->parentWidget()));
        QCOMPARE(frame->menuBar()->actions().size(), 4);
        w->mnuF->findChild<QAction *>("mnuFEnd")->trigger();
        // mnuFEnd's window is deleted later, so deferred deletions are run before checking that it
        // is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!frmChace::existing());
        QCOMPARE(frame->menuBar()->actions(), own);
        QVERIFY(!frame->menuEntry("mnuMsave")->isEnabled());
        // The frame lives across tests, so its children are closed here.
        frame->mdiArea()->closeAllSubWindows();
    }

    void trackingMovesRowsWithinTheMaximum()
    {
        // Two stocks are tracked and the maximum is 3, which leaves room for one.
        QVERIFY(Database::exec(KabuDB(), "UPDATE URL SET CHACE=1 WHERE SCODE IN ('1332', '1605')"));
        MaxChace = 3;
        mdiKabrelo::instance();
        frmChace *w = frmChace::showWindow();
        QCOMPARE(w->ChaceCount, qint16(2));
        QCOMPARE(w->vewChace->model()->rowCount(), 2);
        const int untracked = w->vewNoChace->model()->rowCount();
        // The untracked list plus the two tracked rows make up every VEWDATA row with a non-empty
        // NAME.
        QCOMPARE(untracked + 2, value("SELECT COUNT(*) FROM VEWDATA WHERE NAME<>''").toInt());
        // Three selected, room for one: the lowest moves, the message comes once.
        auto *sel = w->vewNoChace->selection();
        for (int r : {0, 1, 2})
            sel->select(w->vewNoChace->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Column 1 holds the code; row 2 is the lowest of the three selected.
        const QString lowest = w->vewNoChace->model()->item(2, 1)->text();
        ModalAnswer::clickButton("OK");
        // Three selected with room for one: only the lowest row moves, and the message comes once.
        // The other two stay selected in the untracked list, and the moved code joins the tracked
        // list as its third row.
        w->button("Chace")->trigger();
        QCOMPARE(lastSeen(), QString("追跡銘柄は最大3までしか設定できません。\n"
                                     "最大銘柄数を変更する場合は、ﾒﾆｭｰ【表示】→【ｵﾌﾟｼｮﾝ】で変更します。"));
        QCOMPARE(w->ChaceCount, qint16(3));
        QCOMPARE(value("SELECT CHACE FROM URL WHERE SCODE=?", {lowest}).toInt(), 1);
        QCOMPARE(w->vewNoChace->model()->rowCount(), untracked - 1);
        QCOMPARE(w->vewChace->model()->item(2, 1)->text(), lowest);
        QVERIFY(w->vewNoChace->isRowSelected(0) && w->vewNoChace->isRowSelected(1));

        // Untracking by dropping on the other list makes room for one more.
        w->vewChace->selection()->select(w->vewChace->model()->index(0, 0),
                                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        const QString back = w->vewChace->model()->item(0, 1)->text();
        // A drag is simulated by hand. The mime data, of ChaceList::mimeType, names the source
        // list; DragEnter and then Drop go to the target's report viewport, and events are
        // processed afterwards.
        auto drop = [](ChaceList *target, const QString &source) {
            QMimeData data;
            data.setData(ChaceList::mimeType, source.toUtf8());
            QWidget *port = target->reportView()->viewport();
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(port, &enter);
            QDropEvent dropped(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(port, &dropped);
            QCoreApplication::processEvents();
        };
        // A drop whose source is the target list itself changes nothing.
        drop(w->vewChace, "vewChace"); // back onto its own list: nothing
        QCOMPARE(w->vewChace->model()->rowCount(), 3);
        // Dropping the tracked list's selected row on the untracked list untracks it: CHACE
        // becomes 0 and the count falls to 2.
        drop(w->vewNoChace, "vewChace");
        QCOMPARE(w->vewChace->model()->rowCount(), 2);
        QCOMPARE(value("SELECT CHACE FROM URL WHERE SCODE=?", {back}).toInt(), 0);
        QCOMPARE(w->ChaceCount, qint16(2));
        ModalAnswer::clickButton("OK");
        // The two rows still selected in the untracked list are dropped on the tracked list. Room
        // for one again, so the message comes once and the count returns to 3.
        drop(w->vewChace, "vewNoChace"); // the two still selected: one fits
        QVERIFY(lastSeen().startsWith("追跡銘柄は最大3"));
        QCOMPARE(w->ChaceCount, qint16(3));
        QCOMPARE(value("SELECT COUNT(*) FROM URL WHERE CHACE=1").toInt(), 3);
    }

    void deleteFiltersSortingAndColours()
    {
        // 1801's section flags are changed so Get_PlaseMarket reads 1 and 3 for its row. A target
        // of 900/800 is added for 1332, to show in column 5.
        QVERIFY(Database::exec(KabuDB(), "UPDATE COMPANY SET ONE=0, NEWTWO=1 WHERE SCODE='1801'"));
        QVERIFY(Database::exec(KabuDB(), "INSERT INTO TARGET (SCODE, HEIGHT, LOW) VALUES ('1332', 900, 800)"));
        mdiKabrelo::instance();
        frmChace *w = frmChace::showWindow();
        ChaceList *list = w->vewNoChace;
        auto rowOf = [list](const QString &code) {
            const auto found = list->model()->findItems(code, Qt::MatchExactly, 1);
            return found.isEmpty() ? -1 : found.first()->row();
        };
        const int nasdaq = rowOf("1801");
        qint16 plase = 0, market = 0;
        w->Get_PlaseMarket(list, nasdaq, plase, market);
        QCOMPARE(plase, qint16(1));
        QCOMPARE(market, qint16(3));
        QCOMPARE(list->model()->item(rowOf("1332"), 5)->text(), QString("900"));
        // Column 0 of 1332's row carries "Gyou1" in its user data.
        QCOMPARE(list->model()->item(rowOf("1332"), 0)->data(Qt::UserRole).toString(), QString("Gyou1"));

        // Market "1部" lists first-section stocks only.
        w->cmbMarket->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt emits only for user choices, so the
        // signal is emitted by hand for the filter to run.
        emit w->cmbMarket->activated(1);
        QCOMPARE(rowOf("1801"), -1);
        QVERIFY(rowOf("1332") >= 0);
        w->cmbMarket->setCurrentIndex(0);
        emit w->cmbMarket->activated(0);

        // Sorting by code: descending first, then ascending.
        w->ColumnClick(list, 1);
        QCOMPARE(list->model()->item(0, 1)->text(), QString("9984"));
        w->ColumnClick(list, 1);
        QCOMPARE(list->model()->item(0, 1)->text(), QString("1332"));

        // Delete with the focus on a combo box asks, deletes nothing, refills.
        w->cmbGyou->setFocus();
        list->selection()->select(list->model()->index(rowOf("1332"), 0),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // The action's toolbar widget is clicked, as a user would click it.
        clickAnswering(qobject_cast<QAbstractButton *>(w->Toolbar1->widgetForAction(w->button("Delete"))), "はい");
        QVERIFY(lastSeen().contains("選択された銘柄を削除します。よろしいですか？"));
        QCOMPARE(rows("COMPANY", "1332"), 1);
        // With the focus on the list it goes from all three tables.
        list->setFocus();
        list->selection()->select(list->model()->index(rowOf("1332"), 0),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // With the focus on the list, Delete_Code removes the stock from all three tables and from
        // the list.
        ModalAnswer::clickButton("はい");
        w->Delete_Code();
        QCOMPARE(rows("COMPANY", "1332") + rows("URL", "1332") + rows("TARGET", "1332"), 0);
        QCOMPARE(rowOf("1332"), -1);
    }

    void sortedListsStaySortedWhenRefilledOrJoined()
    {
        mdiKabrelo::instance();
        frmChace *w = frmChace::showWindow();
        auto codes = [](ChaceList *list) {
            QStringList c;
            for (int row = 0; row < list->model()->rowCount(); ++row)
                c << list->model()->item(row, 1)->text();
            return c;
        };
        auto track = [w](const QString &code) {
            ChaceList *from = w->vewNoChace;
            const int row = from->model()->findItems(code, Qt::MatchExactly, 1).first()->row();
            from->selection()->select(from->model()->index(row, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            w->Set_Chace();
        };
        // Both lists are sorted by code, descending, before any stock moves.
        w->ColumnClick(w->vewChace, 1); // codes descending
        w->ColumnClick(w->vewNoChace, 1);
        // Codes are tracked out of order. Each one must still join the tracked list in its sorted
        // place, and the order must survive the refill by mnuFUpdate_Click.
        track("1332");
        track("9984");
        track("4452");
        QCOMPARE(codes(w->vewChace), (QStringList{"9984", "4452", "1332"}));
        w->mnuFUpdate_Click();
        QCOMPARE(codes(w->vewChace), (QStringList{"9984", "4452", "1332"}));
        QStringList rest = codes(w->vewNoChace);
        QStringList expected = rest;
        // The untracked list must match its own sort under std::greater, that is, descending
        // string order.
        std::sort(expected.begin(), expected.end(), std::greater<QString>());
        QCOMPARE(rest, expected);
    }

    // The name column sorts the two forms of the wave dash as one character:
    // names that differ only in it stand side by side, in order of the rest.
    void nameSortKeepsTheTwoFormsTogether()
    {
        // The three names differ in the last character, and in the form of the wave dash between.
        // The forms compare equal when sorting, so the last character decides: Ａ, Ｂ, Ｃ.
        addStock("9993", QString::fromUtf8("Ｘ\u301CＡ"));
        addStock("9994", QString::fromUtf8("Ｘ\uFF5EＢ"));
        addStock("9995", QString::fromUtf8("Ｘ\u301CＣ"));
        mdiKabrelo::instance();
        frmChace *w = frmChace::showWindow();
        ChaceList *list = w->vewNoChace;
        auto ours = [list] {
            QStringList c;
            for (int row = 0; row < list->model()->rowCount(); ++row)
                if (list->model()->item(row, 1)->text().startsWith("999"))
                    c << list->model()->item(row, 1)->text();
            return c;
        };
        // The first click on the name column sorts descending, the second ascending.
        w->ColumnClick(list, 0); // names descending
        QCOMPARE(ours(), (QStringList{"9995", "9994", "9993"}));
        w->ColumnClick(list, 0);
        QCOMPARE(ours(), (QStringList{"9993", "9994", "9995"}));
        // The cells still show the names as stored.
        QCOMPARE(list->model()->item(list->model()->findItems("9994", Qt::MatchExactly, 1).first()->row(), 0)->text(),
                 QString::fromUtf8("Ｘ\uFF5EＢ"));
        // Tracked, a row joins the other list in that order too.
        w->ColumnClick(w->vewChace, 0);
        w->ColumnClick(w->vewChace, 0);
        list->selection()->clearSelection();
        for (const char *code : {"9993", "9994", "9995"}) {
            const int row = list->model()->findItems(code, Qt::MatchExactly, 1).first()->row();
            list->selection()->select(list->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        w->Set_Chace();
        QStringList tracked;
        for (int row = 0; row < w->vewChace->model()->rowCount(); ++row)
            tracked << w->vewChace->model()->item(row, 1)->text();
        // Only the 999x codes are compared; the delivered names around them are left out.
        QCOMPARE(tracked.filter(QRegularExpression("^999")), (QStringList{"9993", "9994", "9995"}));
    }

    void launchersActOnTheFocusedList()
    {
        mdiKabrelo *frame = mdiKabrelo::instance();
        frmChace *w = frmChace::showWindow();
        // Slots count on from 5: the two pages take 6 and 7, and the first board takes 8.
        FormCount = 5;
        ChaceList *list = w->vewNoChace;
        for (int r : {0, 2})
            list->selection()->select(list->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // With the focus on the combo box, the launchers open nothing.
        w->cmbMarket->setFocus();
        w->mnuPHP_Click();
        w->mnuVChart_Click();
        QVERIFY(m_opened.calls.isEmpty());
        list->setFocus();
        frame->Status->setPanelText(3, "before");
        // With the focus on the list, each launcher acts on every selected row: rows 0 and 2 are
        // 1332 and 1801. Three launchers make six calls, and the status panel keeps its text.
        w->mnuPHP_Click();
        w->button("Price")->trigger();
        w->mnuPzaraba_Click();
        QCOMPARE(frame->Status->panelText(3), QString("before"));
        QCOMPARE(m_opened.calls.size(), 6);
        QVERIFY(m_opened.calls.at(0).startsWith("page 6 ニッスイ 1332 http://"));
        QVERIFY(m_opened.calls.at(1).startsWith("page 7 大成建設 1801 "));
        QVERIFY2(m_opened.calls.at(2).startsWith("board 8 ニッスイ 1332 ") && m_opened.calls.at(2).endsWith(" 0 0 1 1"),
                 qPrintable(m_opened.calls.at(2)));
        // The two zaraba calls come in row order, 1332 first.
        QCOMPARE(m_opened.calls.at(4), QString("zaraba 1332 ニッスイ"));
        // The frame's toolbar button for the selected stock's chart reaches the editor.
        frame->Toolbar2->findChild<QAction *>("CChart")->trigger();
        QCOMPARE(m_opened.calls.size(), 8);
        QCOMPARE(m_opened.calls.at(7), QString("chart 1801 大成建設"));

        // The outside browser: the program and the address as one argument.
        QVERIFY(!w->button("Nnavigator")->isEnabled());
        const QString out = m_env->root() + "/browser-args.txt";
        const QString stub = m_env->root() + "/netscape-stub.sh";
        QFile script(stub);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The stub appends each argument it receives followed by a bar. One run per selected row,
        // each with a single argument, leaves two bars, with 1332's address first.
        script.write(QString("#!/bin/sh\nprintf '%s|' \"$@\" >> '" + out + "'\n").toUtf8());
        script.close();
        // The script is made executable for its owner so it can be run.
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        NetscapePath = stub;
        w->mnuVNnavigator_Click();
        // The stub runs as separate processes, so the file is polled until both bars have arrived.
        QTRY_COMPARE(fileBytes(out).count('|'), 2);
        QVERIFY(QString::fromUtf8(fileBytes(out)).startsWith("http://quote.yahoo.co.jp/quotes?symbols=1332.T&detailed=3m|"));
        // A path with no program behind it gives a failure message box.
        NetscapePath = m_env->root() + "/no-such-browser";
        ModalAnswer::clickButton("OK");
        w->mnuVNnavigator_Click();
        QCOMPARE(lastSeen(), QString("ネットスケープでの表示に失敗しました。"));

        // The record editor opens the topmost selected stock.
        QString shownCode;
        // The editor opens modally. The handler records the code the editor shows and cancels; the
        // topmost selected row, 1332, is also left in EditSCode.
        ModalAnswer::act([&shownCode](QWidget *dialog) {
            if (auto *editor = qobject_cast<frmSaveURL *>(dialog))
                shownCode = editor->txtSCode->text();
            ModalAnswer::click(dialog, "キャンセル");
        });
        w->mnuPload_Click();
        QCOMPARE(EditSCode, QString("1332"));
        QCOMPARE(shownCode, QString("1332"));
    }

    // --- the frame's entries ---

    void frameEntriesReachTheRegister()
    {
        mdiKabrelo *frame = mdiKabrelo::instance();
        // Leftover children from earlier tests are closed, so only the windows opened here are
        // counted.
        frame->mdiArea()->closeAllSubWindows();
        // Open record: the picker, then the editor on the picked stock.
        SelSCode.clear();
        QString shownCode;
        // The picker's handler chooses row 1 and queues a handler for the editor before clicking
        // OK, since the editor opens modally from that click. Row 1 is 1605.
        ModalAnswer::act([&shownCode](QWidget *dialog) {
            auto *picker = qobject_cast<frmIchiran *>(dialog);
            picker->lstIchiran->setCurrentRow(1);
            ModalAnswer::act([&shownCode](QWidget *editor) {
                if (auto *e = qobject_cast<frmSaveURL *>(editor))
                    shownCode = e->txtSCode->text();
                ModalAnswer::click(editor, "キャンセル");
            });
            QTest::mouseClick(picker->cmdOK, Qt::LeftButton);
        });
        frame->menuEntry("mnuFLoad")->trigger();
        QCOMPARE(EditSCode, QString("1605"));
        QCOMPARE(shownCode, QString("1605"));

        // Board by list: the picked stock's board.
        FormCount = 0;
        // Row 0 of the picker is 1332, whose board the frame opens itself.
        ModalAnswer::act([](QWidget *dialog) {
            auto *picker = qobject_cast<frmIchiran *>(dialog);
            picker->lstIchiran->setCurrentRow(0);
            QTest::mouseClick(picker->cmdOK, Qt::LeftButton);
        });
        // The frame opens the board itself; its page is nowhere to be had here.
        QVERIFY(Database::exec(KabuDB(), "UPDATE URL SET URL1='http://127.0.0.1:9/q' WHERE SCODE='1332'"));
        auto boards = [frame] {
            QStringList titles;
            for (QWidget *w : frame->childWindows())
                if (w->objectName() == QLatin1String("frmPrice"))
                    titles << w->windowTitle();
            return titles;
        };
        // The board appears as a frmPrice child titled with code and name, and FormCount goes to
        // 1.
        frame->menuEntry("mnuVPList")->trigger();
        QCOMPARE(boards(), QStringList{"1332ニッスイ"});
        QCOMPARE(FormCount, 1);
        // Cancelling the picker opens no second board.
        ModalAnswer::clickButton("キャンセル");
        frame->menuEntry("mnuVPList")->trigger();
        QCOMPARE(boards(), QStringList{"1332ニッスイ"});
        frame->mdiArea()->closeAllSubWindows();
        // closeAllSubWindows removes the windows through the event loop, so the test waits until
        // the child list is empty.
        QTRY_VERIFY(frame->childWindows().isEmpty());

        // Wizard and search open modally.
        QStringList opened;
        for (const char *entry : {"mnuGstock", "mnuMFind"}) {
            // Each modal window is recorded by its object name and closed. The wizard and the
            // search open in that order.
            ModalAnswer::act([&opened](QWidget *dialog) {
                opened << dialog->objectName();
                dialog->close();
            });
            frame->menuEntry(entry)->trigger();
        }
        QCOMPARE(opened, (QStringList{"frmMwizard", "frmMSearch"}));
        ModalAnswer::takeSeen();

        // Save page with no browser page (and a new record): the question
        // first; No ends it.
        EditSCode.clear();
        ModalAnswer::clickButton("いいえ");
        // As the toolbar's button runs it: the board closed above left the entry switched off.
        emit frame->menuEntry("mnuFSave")->triggered(false);
        QVERIFY(lastSeen().contains("Yahooファイナンスの銘柄ページではありません。"));
    }

    void savePageFillsTheEditorFromTheBrowserPage()
    {
        mdiKabrelo *frame = mdiKabrelo::instance();
        frame->mdiArea()->closeAllSubWindows();
        // The data: address gives the page a title without any network.
        frmKabrelo *browser = frame->newBrowserWindow();
        const QString address = "data:text/html,<title>Toyota 7203.t</title>";
        browser->Navigate(address);
        // The title arrives after loading, so the test waits for it.
        QTRY_COMPARE(browser->LocationName(), QString("Toyota 7203.t"));
        // The editor loads 1332's record first, then the page sets the code from the title, clears
        // the name, and puts the page's address in the URL box. The industry index stays as 1332's
        // record left it.
        EditSCode = "1332"; // the editor loads this record first; the page then fills three boxes
        QStringList boxes;
        ModalAnswer::act([&boxes](QWidget *dialog) {
            if (auto *e = qobject_cast<frmSaveURL *>(dialog))
                boxes << e->txtSCode->text() << e->txtName->text() << e->txtURL->text()
                      << QString::number(e->comGyou->currentIndex());
            ModalAnswer::click(dialog, "キャンセル");
        });
        frame->menuEntry("mnuFSave")->trigger();
        QCOMPARE(boxes.size(), 4);
        QCOMPARE(boxes.at(0), QString("7203"));
        QCOMPARE(boxes.at(1), QString());
        QVERIFY2(boxes.at(2).startsWith("data:text/html"), qPrintable(boxes.at(2)));
        QCOMPARE(boxes.at(3), QString("0")); // from 1332's record
        // Cancelling leaves 7203 with only the row it already had.
        QCOMPARE(rows("URL", "7203"), 1);    // cancelled: the delivered row only
        frame->mdiArea()->closeAllSubWindows();

        // A code with a letter is a stock's page too: no question, the code in its box.
        browser = frame->newBrowserWindow();
        // A title with a code containing a letter gives no question; only the editor opens, with
        // "130A".
        browser->Navigate("data:text/html,<title>Kokusai 130A.t</title>");
        QTRY_COMPARE(browser->LocationName(), QString("Kokusai 130A.t"));
        QStringList dialogs;
        boxes.clear();
        ModalAnswer::act([&](QWidget *dialog) {
            dialogs << dialog->objectName();
            if (auto *e = qobject_cast<frmSaveURL *>(dialog)) {
                boxes << e->txtSCode->text();
                ModalAnswer::click(dialog, "キャンセル");
            } else {
                ModalAnswer::click(dialog, "いいえ");
            }
        });
        frame->menuEntry("mnuFSave")->trigger();
        QCOMPARE(dialogs, QStringList{"frmSaveURL"});
        QCOMPARE(boxes, QStringList{"130A"});
        frame->mdiArea()->closeAllSubWindows();

        // The price list's record command opens the editor on its row's code.
        QString shown;
        ModalAnswer::act([&shown](QWidget *dialog) {
            if (auto *e = qobject_cast<frmSaveURL *>(dialog))
                shown = e->txtSCode->text();
            ModalAnswer::click(dialog, "キャンセル");
        });
        // recordEditor both sets EditSCode and opens the editor on that code.
        frmPriceList::recordEditor("1801");
        QCOMPARE(shown, QString("1801"));
        QCOMPARE(EditSCode, QString("1801"));
    }

    void splitterStaysInsideTheWindowAndResizeCentresIt()
    {
        mdiKabrelo::instance();
        frmChace *w = frmChace::showWindow();
        // Pressing on imgSep shows picSep while dragging; releasing hides it.
        QTest::mousePress(w->imgSep, Qt::LeftButton, Qt::NoModifier, QPoint(2, 50));
        QVERIFY(w->picSep->isVisible());
        // The move is sent directly, with the left button held, far past the window's left edge.
        QMouseEvent move(QEvent::MouseMove, QPointF(-5000, 50), w->imgSep->mapToGlobal(QPointF(-5000, 50)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w->imgSep, &move);
        QTest::mouseRelease(w->imgSep, Qt::LeftButton, Qt::NoModifier, QPoint(-5000, 50));
        QVERIFY(!w->picSep->isVisible());
        // A drag to the left stops 300 twips in. The left pane is then that wide, and the right
        // pane starts just after the splitter.
        QCOMPARE(w->imgSep->x(), Twips::toPixels(300));
        QCOMPARE(w->picNoChace->width(), Twips::toPixels(300));
        QCOMPARE(w->picChace->x(), w->imgSep->x() + w->imgSep->width());

        QTest::mousePress(w->imgSep, Qt::LeftButton, Qt::NoModifier, QPoint(2, 50));
        QMouseEvent far(QEvent::MouseMove, QPointF(5000, 50), w->imgSep->mapToGlobal(QPointF(5000, 50)),
                        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w->imgSep, &far);
        QTest::mouseRelease(w->imgSep, Qt::LeftButton, Qt::NoModifier, QPoint(5000, 50));
        // A drag far to the right stops 500 twips short of the window's width.
        QCOMPARE(w->imgSep->x(), w->width() - Twips::toPixels(500));

        auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
        // Restored from maximized and narrowed by 40 pixels, the window re-centres the splitter:
        // the two panes differ by at most one pixel.
        sub->showNormal();
        sub->resize(sub->width() - 40, sub->height());
        QCoreApplication::processEvents();
        QVERIFY(qAbs(w->picNoChace->width() - w->picChace->width()) <= 1);
    }

    void smallIconsKeepEachNameInItsOwnCell()
    {
        mdiKabrelo::instance();
        frmChace *w = frmChace::showWindow();
        // The Smallicon action switches vewNoChace to a list view flowing left to right.
        w->button(QStringLiteral("Smallicon"))->trigger();
        QCoreApplication::processEvents();
        auto *view = qobject_cast<QListView *>(w->vewNoChace->shownView());
        QVERIFY(view && view->flow() == QListView::LeftToRight);
        const QAbstractItemModel *m = view->model();
        QVERIFY(m->rowCount() > 10);
        // Long names must not run over the next cell of the row.
        for (int row = 0; row + 1 < m->rowCount(); ++row) {
            const QRect a = view->visualRect(m->index(row, 0)), b = view->visualRect(m->index(row + 1, 0));
            QVERIFY2(!a.intersects(b), qPrintable(m->index(row, 0).data().toString()));
        }
    }

    void toolbarButtonsAreDistinctAndLeaveTheStatusPanelsAlone()
    {
        mdiKabrelo *frame = mdiKabrelo::instance();
        frmChace *w = frmChace::showWindow();
        // Hovering a button must not write over the frame's panels.
        for (QAction *a : w->Toolbar1->actions()) {
            a->showStatusText(w->Toolbar1->widgetForAction(a));
            QVERIFY2(frame->Status->currentMessage().isEmpty(), qPrintable(a->objectName()));
        }
        // BigIcon's caption is kept in the action's data.
        QCOMPARE(w->button(QStringLiteral("BigIcon"))->data().toString(), QStringLiteral("大きいｱｲｺﾝ"));
        // Each button can be told from the others by its picture.
        QList<QImage> pictures;
        for (QAction *a : w->Toolbar1->actions()) {
            // Separators and actions without icons are skipped. Every other icon, drawn at 16 by
            // 16, must differ from all earlier ones.
            if (a->isSeparator() || a->icon().isNull())
                continue;
            const QImage picture = a->icon().pixmap(16, 16).toImage();
            QVERIFY2(!pictures.contains(picture), qPrintable(a->objectName()));
            pictures << picture;
        }
    }

    void contextMenuKeyShowsTheViewMenu()
    {
        mdiKabrelo::instance();
        frmChace *w = frmChace::showWindow();
        QWidget *port = w->vewChace->reportView()->viewport();
        // A keyboard context-menu event on the tracked list's viewport must open mnuPopup.
        QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(10, 10), port->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(port, &key);
        QTRY_VERIFY(w->mnuPopup->isVisible());
        QStringList entries;
        // Separators are recorded as "-", so the order includes them.
        for (QAction *a : w->mnuPopup->actions())
            entries << (a->isSeparator() ? QString("-") : a->objectName());
        QCOMPARE(entries, (QStringList{"mnuPHP", "mnuPPrice", "mnuPzaraba", "mnuVChart", "mnuPload", "-", "mnuVNnavigator"}));
        // The popup is hidden so it does not stay open into the next test.
        w->mnuPopup->hide();
    }

    void codeFromAPageTitle_data()
    {
        // Each accepted title ends in four characters and ".t". With only three before ".t", the
        // title is refused and the code stays empty.
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("code");
        QTest::newRow("quote page") << "Yahoo!ファイナンス - 7203.t" << true << "7203";
        QTest::newRow("six characters") << "1234.t" << true << "1234";
        QTest::newRow("too short") << "234.t" << false << "";
    }
    void codeFromAPageTitle()
    {
        QFETCH(QString, title);
        QFETCH(bool, ok);
        QFETCH(QString, code);
        QString got;
        // The return value says whether a code was found; got receives it, and stays empty on a
        // refusal.
        QCOMPARE(RecordCommands::codeFromTitle(title, &got), ok);
        QCOMPARE(got, code);
    }
};

int main(int argc, char *argv[])
{
    // Qt requires this attribute to be set before the application object is created, so it comes
    // first.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Set before the application starts. It names the same local port 9 that the board test writes
    // into its address.
    qputenv("KABRELO_NET_BASE", "http://127.0.0.1:9");
    QApplication app(argc, argv);
    // QSettings takes its default location from the application name, so it is set before any test
    // runs.
    QApplication::setApplicationName(QStringLiteral("Kabrelo"));
    TestRegisterWindows test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_registerwindows.moc"
