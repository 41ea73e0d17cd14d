// The frame's view and stock menus, used as a user uses them: each command
// on the kind of window that is active, the status panel put back, the
// messages with their exact texts, and the rows of the stock master.
#include "database.h"
#include "basfunctionui.h"
#include "forms.h"
#include "frmchace.h"
#include "frmichiran.h"
#include "registervalues.h"
#include "framehooks.h"
#include "frmkabrelo.h"
#include "kabudb.h"
#include "mdikabrelo.h"
#include "modalanswer.h"
#include "portalserver.h"
#include "settingsstore.h"
#include "settingsvalues.h"
#include "stockcode.h"
#include "statuspanels.h"
#include "framesupport.h"
#include "testenv.h"
#include "vbruntime.h"
#include "windowslots.h"

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QListWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QToolBar>
#include <QWebEngineView>
#include <QtTest>

namespace {

// A price board as the frame's menus read it: its caption and the hidden
// labels with the code, the name and the quote page's address.
QWidget *board(mdiKabrelo *frame, const QString &code, const QString &name, const QString &url = QString())
{
    // The caption is the code followed by the name, so board(frame, "1332", "ニッスイ") gives
    // "1332ニッスイ", the form the tests expect back in the captions of the windows opened from a
    // board.
    QWidget *w = plainChild(frame, QStringLiteral("frmPrice"), code + name);
    // One hidden label per value. The address defaults to a null string, so a board made without
    // one carries an empty lblURL.
    const std::pair<const char *, QString> labels[] = {{"lblCod", code}, {"lblName", name}, {"lblURL", url}};
    for (const auto &[label, text] : labels) {
        auto *l = new QLabel(text, w);
        // The object name is how each label is found, as the lookup of lblCod further down shows.
        l->setObjectName(QString::fromLatin1(label));
        l->hide();
    }
    return w;
}

// A stock counts as tracked only when its URL row holds CHACE = 1. The cases with an unregistered
// code expect false, where no row is found at all.
bool tracked(const QString &code)
{
    return Database::scalar(KabuDB(), QStringLiteral("SELECT CHACE FROM URL WHERE SCODE=?"), {code}).toInt() == 1;
}

// Only windows whose containing sub-window is visible are counted. A window that has been closed
// is hidden, so it drops out even while the frame still lists it before its deferred deletion.
int countOf(mdiKabrelo *frame, const QString &name)
{
    int n = 0;
    for (QWidget *w : frame->childWindows())
        if (w->objectName() == name && w->parentWidget()->isVisible())
            ++n;
    return n;
}

// The company's registered name for a code, used to build the captions the tests expect, such as
// code + name.
QString nameOf(const QString &code)
{
    return Database::scalar(KabuDB(), QStringLiteral("SELECT NAME FROM COMPANY WHERE SCODE=?"), {code}).toString();
}

} // namespace

// Each test slot works on a new frame started by init() and torn down by cleanup(). The database
// and the local page server are prepared once in initTestCase() and kept for the whole run.
class TestFrameCommands : public QObject
{
    Q_OBJECT
    TestEnv *m_env = nullptr;
    // Serves the two fixture pages. It also serves the /quote/ addresses that init() writes into
    // every stock's URL row, so no page load leaves this machine.
    PortalServer *m_server = nullptr;

    // Waits until the home page has fully loaded: progress is 100, and its location name is set,
    // is not the bare loopback address, and already shows in panel 3. It then writes a marker into
    // that panel, so a test can tell whether a command put the panel back. The QTRY check sits in
    // a void lambda because the macro returns from its enclosing function on failure, which a
    // function returning a pointer cannot do. A failure is still recorded.
    mdiKabrelo *loadFrame()
    {
        mdiKabrelo *frame = activeFrame();
        // The home page's title reaches the message panel once it has loaded.
        auto *home = qobject_cast<frmKabrelo *>(frame->activeChild());
        [&] {
            QTRY_VERIFY(home->prgNavigate->value() == 100 && !home->LocationName().isEmpty()
                        && !home->LocationName().contains(QLatin1String("127.0.0.1"))
                        && frame->Status->panelText(3) == home->LocationName());
        }();
        // The marker that the stop, reload and home checks compare against after a command has
        // run.
        frame->Status->setPanelText(3, QStringLiteral("前の表示"));
        return frame;
    }

    // Runs an entry's command as its toolbar button does, whatever the
    // entry's enabled state (the stand-in windows here switch no menu group).
    void run(mdiKabrelo *frame, const char *entry)
    {
        // A missing entry fails the test with the entry's name as the message.
        QAction *a = frame->menuEntry(QString::fromLatin1(entry));
        QVERIFY2(a, entry);
        // Emitting triggered directly gets past QAction::trigger(), which does nothing on a
        // disabled action and flips a checkable action's tick before emitting. Here the tick is
        // left to the command itself.
        emit a->triggered(false);
    }

private slots:
    // One-time setup. The delivered database is installed, the start-up join runs before any frame
    // is built, and both fixture pages are served. The database is then opened for its upkeep as
    // of today and closed again, so each test's frame start opens it afresh.
    void initTestCase()
    {
        m_env = new TestEnv;
        m_env->installDeliveredDb();
        // The frame as the program builds it: its home-trade entries take new names.
        mdiKabrelo::joinStartUp();
        m_server = new PortalServer;
        // Each page is served at its own path from the fixture of the same name under frame/, for
        // example /home.html from frame/home.html.
        for (const char *page : {"home.html", "next.html"})
            m_server->serveFile(QStringLiteral("/") + QLatin1String(page),
                                TestEnv::fixture(QStringLiteral("frame/") + QLatin1String(page)));
        QString error;
        QVERIFY2(KabuDatabase::open(KabuDatabase::path(), &error), qPrintable(error));
        QVERIFY2(KabuDatabase::upkeep(KabuDB(), QDate::currentDate(), &error), qPrintable(error));
        KabuDatabase::close();
    }

    // The server goes first, then the environment it was set up in.
    void cleanupTestCase()
    {
        delete m_server;
        delete m_env;
    }

    // Every test starts with a new frame on the local home page and no tracked stock.
    void init()
    {
        QString error;
        QVERIFY2(freshFrameStart(m_server->url("/home.html"), &error), qPrintable(error));
        // Clearing every CHACE means the tracking tests count the limit only from the rows they
        // mark themselves.
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("UPDATE URL SET CHACE=0")));
        // Every stock's page on this machine.
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("UPDATE URL SET URL1 = ? || SCODE"), {m_server->url("/quote/")}));
        // Both window counters start at zero, so the first page or board opened in a test takes
        // slot 1, as the Tag and BrowserWindows checks expect.
        FormCount = 0;
        BrowserCount = 0;
    }

    // Undoes what a test may have left behind, before the next init().
    void cleanup()
    {
        // The older codes are removed only while the database is open, since one test ends with
        // the frame closing it.
        if (KabuDBIsOpen())
            removeOlderCodes();
        // The hooks are cleared because the lambdas the tests install capture locals of the test
        // that set them, and those must not be called after it returns.
        FrameHooks::updatePriceBoard = nullptr;
        FrameHooks::getDow225 = nullptr;
        resetSettingsValues();
        delete mdiKabrelo::existing();
        // Deletes the windows queued for deferred deletion now, so nothing of this frame lingers
        // into the next test's start.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // ---- view menu ----

    void barSwitchesHideAndShowTogether()
    {
        // Both view entries start ticked, with the bars and the status panel shown.
        mdiKabrelo *frame = loadFrame();
        QAction *toll = frame->menuEntry("mnuVToll");
        QAction *status = frame->menuEntry("mnuVStatus");
        QVERIFY(toll->isChecked() && status->isChecked());
        // Each trigger flips the state, so starting from shown the loop expects hidden, shown,
        // hidden. All three bars follow together and the tick matches.
        for (bool shown : {false, true, false}) {
            toll->trigger();
            QCOMPARE(frame->CoolBar1->isVisible(), shown);
            QCOMPARE(frame->Toolbar->isVisible(), shown);
            QCOMPARE(frame->Toolbar3->isVisible(), shown);
            QCOMPARE(toll->isChecked(), shown);
        }
        // A plain trigger unticks the entry and hides the status panel.
        status->trigger();
        QVERIFY(!frame->Status->isVisible());
        QVERIFY(!status->isChecked());
        // The toolbar and the menu run the same command; the tick follows the state.
        emit status->triggered(false);
        // The command flips the panel back, and the tick follows it, although the direct emit
        // bypassed QAction's own toggling.
        QVERIFY(frame->Status->isVisible());
        QVERIFY(status->isChecked());
    }

    void homeActsOnTheActiveBrowserOrOpensOne()
    {
        mdiKabrelo *frame = loadFrame();
        // Only the home browser is open at the start.
        QCOMPARE(frame->childWindows().size(), 1);
        auto *browser = qobject_cast<frmKabrelo *>(frame->activeChild());
        QVERIFY(browser);
        // The title is changed so that the home command can be seen to take the same browser back
        // to the home page, with no new slot used.
        browser->setWindowTitle(QStringLiteral("別のページ"));
        run(frame, "mnuVHome");
        QCOMPARE(frame->childWindows().size(), 1);
        QCOMPARE(browser->windowTitle(), QStringLiteral("テストホーム"));
        QCOMPARE(BrowserCount, 0);

        // A board active: a new browser window in the next slot.
        board(frame, "1332", "ニッスイ");
        // The new window makes three children: the first browser, the board, and the new browser,
        // which takes slot 1 as BrowserCount steps from 0 to 1.
        run(frame, "mnuVHome");
        QCOMPARE(frame->childWindows().size(), 3);
        auto *opened = qobject_cast<frmKabrelo *>(frame->activeChild());
        QVERIFY(opened && opened != browser);
        QCOMPARE(opened->windowTitle(), QStringLiteral("テストホーム"));
        QCOMPARE(opened->Tag(), QStringLiteral("1"));
        QCOMPARE(BrowserCount, 1);
        QCOMPARE(frame->BrowserWindows.at(1), opened);
        // The address is compared with QTRY because the page loads asynchronously after the window
        // opens.
        QTRY_COMPARE(opened->WebStock->url().toString(), m_server->url("/home.html"));

        // With the slots used up no window opens; the status text is put back all the same.
        board(frame, "1605", "ＩＮＰＥＸ");
        // Starting the counter at 999 reaches the case where no window opens. The counter still
        // steps to 1000, and the children are the earlier three plus the new board, four in all.
        BrowserCount = 999;
        // The marker is written again, because the window opened above may have changed panel 3.
        frame->Status->setPanelText(3, QStringLiteral("前の表示"));
        run(frame, "mnuVHome");
        QCOMPARE(frame->childWindows().size(), 4);
        QCOMPARE(BrowserCount, 1000);
        QCOMPARE(frame->Status->panelText(3), QStringLiteral("前の表示"));
    }

    void homeTradeOpensANewWindowWhateverIsActive()
    {
        // The second home-trade entry is set up before the frame is built, so its menu entry and
        // caption come from these values.
        kabreloSettings().setValue("Home/HTHome2", m_server->url("/next.html"));
        kabreloSettings().setValue("Home/HTName2", QStringLiteral("ネット証券"));
        mdiKabrelo *frame = loadFrame();
        QVERIFY(qobject_cast<frmKabrelo *>(frame->activeChild()));
        run(frame, "mnuVHomeTrade2");
        // A browser is active, yet a second window opens rather than the home one navigating.
        QCOMPARE(frame->childWindows().size(), 2);
        auto *opened = qobject_cast<frmKabrelo *>(frame->activeChild());
        QCOMPARE(opened->windowTitle(), QStringLiteral("ネット証券"));
        QCOMPARE(opened->Tag(), QStringLiteral("1"));
        QTRY_COMPARE(opened->WebStock->url().toString(), m_server->url("/next.html"));
    }

    // Stop and reload are run with a chart, two boards, the tracked-stock editor, and the home
    // browser active in turn.
    void stopAndReloadByWindowKind()
    {
        mdiKabrelo *frame = loadFrame();
        QList<int> refreshed;
        QString shownMeanwhile;
        // The hook records which position is refreshed and what panel 3 says at that moment, so
        // the text shown during the refresh can be checked after the panel is put back.
        FrameHooks::updatePriceBoard = [&](int index) {
            refreshed << index;
            shownMeanwhile = frame->Status->panelText(3);
        };

        // A chart: stop and reload do nothing.
        plainChild(frame, "frmChart", "7203トヨタ 日足");
        frame->Status->setPanelText(3, QStringLiteral("前の表示"));
        run(frame, "mnuVCyuusi");
        QVERIFY(!frame->AbortFlag);
        run(frame, "mnuVKousin");
        QCOMPARE(refreshed, QList<int>{});
        QCOMPARE(frame->Status->panelText(3), QStringLiteral("前の表示"));

        // Boards at positions 3 and 4 of the loaded windows (frame, home page, chart).
        board(frame, "1332", "ニッスイ");
        // Counting the frame as position 0, the windows are home 1, chart 2, first board 3 and
        // second board 4. The second board stays active, so a refresh is expected at index 4.
        QWidget *second = board(frame, "1605", "ＩＮＰＥＸ");
        // Each board is given its own slot tag.
        Forms::setTag(Forms::at(3), "1");
        Forms::setTag(second, "2");
        run(frame, "mnuVCyuusi");
        QVERIFY(frame->AbortFlag); // a request stays set until a loop takes it
        // Cleared by hand so that the later stop checks start from false.
        frame->AbortFlag = false;
        run(frame, "mnuVKousin");
        QCOMPARE(refreshed, QList<int>{4});
        QCOMPARE(shownMeanwhile, QStringLiteral("ﾍﾟｰｼﾞを更新しています。"));
        QCOMPARE(frame->Status->panelText(3), QStringLiteral("前の表示"));
        // The stock menu's refresh of the active window is the same command.
        run(frame, "mnuMUpdate");
        // The second refresh also lands on index 4.
        QCOMPARE(refreshed, (QList<int>{4, 4}));

        // The tracked-stock editor refreshes its lists; the status panel is left alone.
        frmChace *editor = frmChace::showWindow();
        // Opening the editor makes it the active child, so the next commands act on it.
        QCOMPARE(frame->activeChild(), editor);
        // Marking one more stock tracked should add exactly one row once the editor's lists are
        // re-read.
        const int listed = editor->vewChace->model()->rowCount();
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("UPDATE URL SET CHACE=1 WHERE SCODE='1332'")));
        frame->Status->setPanelText(3, QStringLiteral("前の表示"));
        run(frame, "mnuVKousin");
        QCOMPARE(editor->vewChace->model()->rowCount(), listed + 1);
        // Still two refreshes: the editor's reload does not go through the price-board hook.
        QCOMPARE(refreshed.size(), 2);
        run(frame, "mnuVCyuusi");
        QVERIFY(!frame->AbortFlag);
        run(frame, "mnuVModoru");
        run(frame, "mnuVSusumu");
        QCOMPARE(frame->Status->panelText(3), QStringLiteral("前の表示"));

        // A browser window: its page stops and the stop request is made.
        frame->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(frame->childWindows().first()->parentWidget()));
        QVERIFY(qobject_cast<frmKabrelo *>(frame->activeChild()));
        run(frame, "mnuVCyuusi");
        QVERIFY(frame->AbortFlag);
    }

    void optionsOfferTheActivePage_data()
    {
        // The same dialog run is checked with a browser active and with a board active.
        QTest::addColumn<bool>("fromBrowser");
        QTest::newRow("browser window") << true;
        QTest::newRow("price board") << false;
    }
    void optionsOfferTheActivePage()
    {
        QFETCH(bool, fromBrowser);
        // The saved home differs from the page the browser will show, so the two cases offer
        // different addresses.
        kabreloSettings().setValue("Home/Home", m_server->url("/next.html"));
        kabreloSettings().setValue("Home/Name", QStringLiteral("保存済みホーム"));
        // The settings in force, with a folder for the price list's output,
        // so that OK closes the dialog.
        loadSettingsFirstHalf();
        loadSettingsSecondHalf();
        ExcelSetting.Directory = m_env->root();
        mdiKabrelo *frame = loadFrame();
        auto *browser = qobject_cast<frmKabrelo *>(frame->activeChild());
        // The browser is sent to home.html and waited for until its location name is the page's
        // title.
        browser->Navigate(m_server->url("/home.html"));
        QTRY_COMPARE(browser->LocationName(), QStringLiteral("株価ホーム"));
        if (!fromBrowser)
            board(frame, "1332", "ニッスイ");

        QString offered, offeredName;
        // The handler runs when the options dialog shows. It presses the button that offers the
        // current page, records what the fields then hold, renames the first home-trade entry and
        // confirms.
        ModalAnswer::act([&](QWidget *w) {
            QCOMPARE(w->objectName(), QStringLiteral("frmOption"));
            w->findChild<QPushButton *>("cmdNow")->click();
            offered = w->findChild<QLineEdit *>("txtHome")->text();
            offeredName = w->findChild<QLineEdit *>("txtName")->text();
            w->findChild<QLineEdit *>("txtHTname")->setText(QStringLiteral("わが証券"));
            w->findChild<QPushButton *>("cmdOK")->click();
        });
        run(frame, "mnuVOption");
        // Waits until the handler has filled in the offered address.
        QTRY_VERIFY(!offered.isEmpty());
        // With a browser active, the current page and its title are offered. With a board active,
        // the saved home and name stay in the fields.
        if (fromBrowser) {
            QCOMPARE(offered, m_server->url("/home.html"));
            QCOMPARE(offeredName, QStringLiteral("株価ホーム"));
        } else {
            QCOMPARE(offered, m_server->url("/next.html"));
            QCOMPARE(offeredName, QStringLiteral("保存済みホーム"));
        }
        // OK wrote the offered values and the new home-trade name to the settings.
        QSettings s = kabreloSettings();
        QCOMPARE(s.value("Home/Home").toString(), offered);
        QCOMPARE(s.value("Home/Name").toString(), offeredName);
        QCOMPARE(s.value("Home/HTName1").toString(), QStringLiteral("わが証券"));
        // The menu entry is renamed at once, with "(&A)" appended to the name.
        QCOMPARE(frame->menuEntry("mnuVHomeTrade1")->text(), QStringLiteral("わが証券(&A)"));
    }

    // ---- stock menu ----

    void nikkeiToggleTitlesAndPressesTheButton()
    {
        mdiKabrelo *frame = loadFrame();
        // A fixed quote stands in for the fetch, so the title can be compared exactly.
        FrameHooks::getDow225 = [] { return QStringLiteral("10,234.56"); };
        QAction *entry = frame->menuEntry("mnuMDow");
        // The toolbar's Dow225 action is looked up by name within Toolbar1.
        QAction *button = frame->Toolbar1->findChild<QAction *>("Dow225");
        entry->trigger();
        QCOMPARE(frame->windowTitle(), QStringLiteral("日経平均 10,234.56"));
        // The entry, the button and the frame's flag are all set together.
        QVERIFY(entry->isChecked() && button->isChecked() && frame->DowTitle);
        // The toolbar button runs the same command.
        button->trigger();
        // Switching off puts back the plain application title.
        QCOMPARE(frame->windowTitle(), QStringLiteral("Kabrelo"));
        QVERIFY(!entry->isChecked() && !button->isChecked() && !frame->DowTitle);
        // A fetch that yields nothing leaves the words alone.
        FrameHooks::getDow225 = [] { return QString(); };
        entry->trigger();
        // An empty fetch still switches the title on, leaving the label followed by a space and no
        // number.
        QCOMPARE(frame->windowTitle(), QStringLiteral("日経平均 "));
    }

    void trackingWithinTheMaximum()
    {
        mdiKabrelo *frame = loadFrame();
        // The refusal text names the limit, here 2.
        const QString limitText = QStringLiteral("追跡銘柄は最大2までしか登録できません。"
                                                 "最大銘柄数を変更する場合は、ﾒﾆｭｰ【表示】→【ｵﾌﾟｼｮﾝ】で変更します。");
        MaxChace = 2;

        // No board active: the message, and nothing changes.
        ModalAnswer::clickButton(QStringLiteral("OK"));
        run(frame, "mnuMOnChace");
        QCOMPARE(ModalAnswer::takeSeen(), QStringList{QStringLiteral("株価ボードが表示されていません。\nOK")});

        board(frame, "1332", "ニッスイ");
        run(frame, "mnuMOnChace");
        QVERIFY(tracked("1332"));
        // Tracked already and below the limit: marked again, silently.
        run(frame, "mnuMOnChace");
        QVERIFY(tracked("1332"));
        QVERIFY(ModalAnswer::takeSeen().isEmpty());

        // At the limit: refused with the message that names it.
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("UPDATE URL SET CHACE=1 WHERE SCODE='1801'")));
        board(frame, "1605", "ＩＮＰＥＸ");
        ModalAnswer::clickButton(QStringLiteral("OK"));
        run(frame, "mnuMOnChace");
        QVERIFY(!tracked("1605"));
        const QStringList seen = ModalAnswer::takeSeen();
        QCOMPARE(seen.size(), 1);
        QString limitShown = seen.at(0);
        // Every line break is removed, including the one before the button text, so the comparison
        // holds wherever the box breaks its text.
        limitShown.remove(QLatin1Char('\n'));
        QVERIFY2(limitShown == limitText + QStringLiteral("OK"), qPrintable(seen.at(0)));

        // The count is read afresh: one untracked elsewhere, and the board's stock goes in.
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("UPDATE URL SET CHACE=0 WHERE SCODE='1801'")));
        run(frame, "mnuMOnChace");
        QVERIFY(tracked("1605"));

        run(frame, "mnuMOffChace");
        QVERIFY(!tracked("1605"));
        run(frame, "mnuMOffChace"); // untracked: simply unmarked again
        QVERIFY(!tracked("1605"));
        QVERIFY(ModalAnswer::takeSeen().isEmpty());

        // A board whose caption does not start with a code.
        QWidget *odd = board(frame, "ABCD", "名無し");
        odd->setWindowTitle(QStringLiteral("名無しの株価"));
        ModalAnswer::clickButton(QStringLiteral("OK"));
        run(frame, "mnuMOnChace");
        ModalAnswer::clickButton(QStringLiteral("OK"));
        run(frame, "mnuMOffChace");
        QCOMPARE(ModalAnswer::takeSeen(), (QStringList{QStringLiteral("URLの登録を実行してから設定してください。\nOK"),
                                                       QStringLiteral("追跡銘柄ではありません。\nOK")}));
    }

    // The board's stock is found by the code in its lblCod, whatever the
    // code holds: the Tokyo exchange's codes of three digits and a letter
    // are registered as such.
    void trackingFindsTheBoardsStockByItsCode_data()
    {
        // The registered flag says whether the test inserts a URL row for the code before marking.
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("registered");
        QTest::newRow("digits and a letter") << "130A" << true;
        QTest::newRow("digits and a letter, not registered") << "285A" << false;
        QTest::newRow("digits, not registered") << "9999" << false;
    }
    // The board's stock is marked and then unmarked. Only codes without a row show a message.
    void trackingFindsTheBoardsStockByItsCode()
    {
        QFETCH(QString, code);
        QFETCH(bool, registered);
        mdiKabrelo *frame = loadFrame();
        // The limit is raised so that it cannot be the cause of a refusal here.
        MaxChace = 5;
        // Removes the code's row when the test leaves, even after an early return from a failed
        // check. For codes never inserted, it deletes nothing.
        const auto removeRow = qScopeGuard([&] {
            QVERIFY(Database::exec(KabuDB(), QStringLiteral("DELETE FROM URL WHERE SCODE=?"), {code}));
        });
        if (registered)
            QVERIFY(Database::exec(KabuDB(),
                                   QStringLiteral("INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES (?, ?, ?, ' ', 0)"),
                                   {code, QStringLiteral("新規上場"), m_server->url("/quote/") + code}));
        board(frame, code, QStringLiteral("新規上場"));
        // Only an unregistered code brings up a message, so only then is an answer queued.
        if (!registered)
            ModalAnswer::clickButton(QStringLiteral("OK"));
        run(frame, "mnuMOnChace");
        QCOMPARE(tracked(code), registered);
        if (!registered)
            ModalAnswer::clickButton(QStringLiteral("OK"));
        run(frame, "mnuMOffChace");
        QVERIFY(!tracked(code));
        QCOMPARE(ModalAnswer::takeSeen(),
                 registered ? QStringList()
                            : (QStringList{QStringLiteral("URLの登録を実行してから設定してください。\nOK"),
                                           QStringLiteral("追跡銘柄ではありません。\nOK")}));
        // Neither command adds a row: the count stays 1 for the inserted code and 0 otherwise.
        QCOMPARE(Database::scalar(KabuDB(), QStringLiteral("SELECT COUNT(*) FROM URL WHERE SCODE=?"), {code}).toInt(),
                 registered ? 1 : 0);
    }

    void dayTradeStartClosesTheBoardsAfterAsking()
    {
        mdiKabrelo *frame = loadFrame();
        // No board: no question.
        run(frame, "mnuMTrade");
        // With no board open, the day-trade start asks nothing.
        QVERIFY(ModalAnswer::takeSeen().isEmpty());

        for (const char *code : {"1332", "1605", "1801"})
            board(frame, QString::fromLatin1(code), QStringLiteral("銘柄"));
        // Answering no leaves all three boards open.
        ModalAnswer::clickButton(QStringLiteral("いいえ"));
        run(frame, "mnuMTrade");
        QCOMPARE(ModalAnswer::takeSeen(),
                 QStringList{QStringLiteral("デイトレーディングと株価ボートの同時使用はできません。\nよろしいですか？\nはい\nいいえ")});
        QCOMPARE(countOf(frame, "frmPrice"), 3);

        ModalAnswer::clickButton(QStringLiteral("はい"));
        run(frame, "mnuMTrade");
        QCOMPARE(ModalAnswer::takeSeen().size(), 1);
        // The boards close after the answer, so both counts are polled until they reach zero, and
        // the form lookup no longer finds any.
        QTRY_COMPARE(countOf(frame, "frmPrice"), 0);
        QTRY_COMPARE(Find_Form(2, "frmPrice"), -1);
        // The browser window and the monitor stay.
        QCOMPARE(frame->childWindows().size(), 2);
        // The day-trade monitor it opens is the active child.
        QCOMPARE(frame->activeChild()->objectName(), QStringLiteral("frmDayTrade2"));
    }

    void refreshEveryBoardWalksByPosition()
    {
        mdiKabrelo *frame = loadFrame();
        QList<int> refreshed;
        FrameHooks::updatePriceBoard = [&](int index) { refreshed << index; };
        // A leftover stop request is set before the walk, to show it does not stop the walk.
        frame->AbortFlag = true; // an old request is cleared first
        run(frame, "mnuMPriceAllUpdate");
        QCOMPARE(refreshed, QList<int>{});
        QVERIFY(!frame->AbortFlag);

        // Counting the frame as 0, the windows are home 1, board 2, chart 3 and board 4. The walk
        // refreshes positions 2 and 4 and skips the chart.
        board(frame, "1332", "ニッスイ");
        plainChild(frame, "frmChart", "chart");
        board(frame, "1605", "ＩＮＰＥＸ");
        run(frame, "mnuMPriceAllUpdate");
        QCOMPARE(refreshed, (QList<int>{2, 4}));

        // A stop request made during the pump ends the walk and is cleared.
        refreshed.clear();
        // The request is set from a zero-delay timer, so it arrives only when the command
        // processes events after the first board. The walk then ends before position 4.
        FrameHooks::updatePriceBoard = [&](int index) {
            refreshed << index;
            QTimer::singleShot(0, frame, [frame] { frame->AbortFlag = true; });
        };
        run(frame, "mnuMPriceAllUpdate");
        QCOMPARE(refreshed, QList<int>{2});
        QVERIFY(!frame->AbortFlag);
    }

    // ---- stock windows by code, by list and by group ----

    void byCodeLooksTheAnswerUp_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("answer");
        // The opened column holds the object name of the window expected, or "" when none should
        // open.
        QTest::addColumn<QString>("opened"); // Name of the window opened, "" for none
        QTest::addColumn<bool>("message");
        // The rows cover trimmed blanks, full-width digits, unknown or malformed codes, blanks
        // only and cancel. The malformed codes are refused with the same message as an unknown
        // one.
        QTest::newRow("page, blanks around") << "mnuVnewLoad" << " 1332 " << "frmKabrelo" << false;
        QTest::newRow("board") << "mnuVPCode" << "1605" << "frmPrice" << false;
        QTest::newRow("intraday chart") << "mnuVZcode" << "1801" << "frmZaraba" << false;
        QTest::newRow("page, unknown") << "mnuVnewLoad" << "9999" << "" << true;
        QTest::newRow("board, full-width digits") << "mnuVPCode" << "１８０１" << "frmPrice" << false;
        QTest::newRow("board, long text") << "mnuVPCode" << "とても長い銘柄コードではない文字列" << "" << true;
        QTest::newRow("chart, quote mark") << "mnuVZcode" << "13'2" << "" << true;
        QTest::newRow("board, blanks only") << "mnuVPCode" << "   " << "" << false;
        QTest::newRow("page, cancel") << "mnuVnewLoad" << QString() << "" << false;
    }
    // The typed-code dialogs are run with one answer each, and the test checks which window opens
    // and which messages show.
    void byCodeLooksTheAnswerUp()
    {
        QFETCH(QString, entry);
        QFETCH(QString, answer);
        QFETCH(QString, opened);
        QFETCH(bool, message);
        mdiKabrelo *frame = loadFrame();
        const int before = int(frame->childWindows().size());
        ModalAnswer::act([answer, message](QWidget *w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("銘柄コード入力"));
            // A null answer stands for the user cancelling the input dialog.
            if (answer.isNull()) {
                ModalAnswer::click(w, QStringLiteral("Cancel"));
                return;
            }
            w->findChild<QLineEdit *>()->setText(answer);
            // The refusal box appears while OK is being handled, so its answer must be queued
            // before the click.
            if (message)
                ModalAnswer::clickButton(QStringLiteral("OK"));
            ModalAnswer::click(w, QStringLiteral("OK"));
        });
        run(frame, entry.toLatin1().constData());
        const QStringList seen = ModalAnswer::takeSeen();
        // The input dialog's own prompt is the first text seen. A refusal adds a second.
        QCOMPARE(seen.size(), message ? 2 : 1);
        QVERIFY(seen.first().contains(QStringLiteral("銘柄コード４桁を入力してください。")));
        if (message)
            QCOMPARE(seen.at(1), QStringLiteral("入力コードは登録されていません。\nOK"));
        if (opened.isEmpty()) {
            // Nothing opened: the number of children is unchanged.
            QCOMPARE(frame->childWindows().size(), before);
            return;
        }
        QCOMPARE(frame->childWindows().size(), before + 1);
        QWidget *w = frame->activeChild();
        QCOMPARE(w->objectName(), opened);
        // A code typed in full-width digits opens the stock the user meant.
        const QString meant = StockCode::newCode(answer);
        QCOMPARE(w->windowTitle().left(4), meant.isEmpty() ? answer.trimmed() : meant);
        // A page opens in browser slot 1, and a board in form slot 1.
        if (opened == QLatin1String("frmKabrelo")) {
            QCOMPARE(BrowserCount, 1);
            QCOMPARE(qobject_cast<frmKabrelo *>(w)->Tag(), QStringLiteral("1"));
        }
        if (opened == QLatin1String("frmPrice"))
            QCOMPARE(FormCount, 1);
    }

    void byListTakesThePickersChoice()
    {
        mdiKabrelo *frame = loadFrame();
        const int before = int(frame->childWindows().size());
        // Queues a handler that selects the picker row whose text starts with the code and then
        // presses OK.
        auto pick = [](const QString &code) {
            ModalAnswer::act([code](QWidget *w) {
                auto *list = w->findChild<QListWidget *>("lstIchiran");
                for (int i = 0; i < list->count(); ++i)
                    if (list->item(i)->text().startsWith(code))
                        list->setCurrentRow(i);
                ModalAnswer::click(w, QStringLiteral("OK"));
            });
        };
        // Cancel, and OK without a line, open nothing.
        ModalAnswer::clickButton(QStringLiteral("キャンセル"));
        run(frame, "mnuVPList");
        QCOMPARE(frame->childWindows().size(), before);
        // OK with no current row and no selection also opens nothing.
        ModalAnswer::act([](QWidget *w) {
            w->findChild<QListWidget *>("lstIchiran")->setCurrentRow(-1);
            w->findChild<QListWidget *>("lstIchiran")->clearSelection();
            ModalAnswer::click(w, QStringLiteral("OK"));
        });
        run(frame, "mnuVnewNew");
        QCOMPARE(frame->childWindows().size(), before);

        pick("1605");
        run(frame, "mnuVPList");
        QCOMPARE(frame->activeChild()->objectName(), QStringLiteral("frmPrice"));
        QCOMPARE(frame->activeChild()->windowTitle(), QStringLiteral("1605ＩＮＰＥＸ"));
        // The board takes form slot 1.
        QCOMPARE(FormCount, 1);
        // The home page stepped back and took its title with it.
        QCOMPARE(frame->Status->panelText(3), QString());
        pick("1332");
        run(frame, "mnuVnewNew");
        QCOMPARE(frame->activeChild()->windowTitle(), QStringLiteral("1332ニッスイ"));
        // The page opened from the list takes browser slot 1.
        QCOMPARE(BrowserCount, 1);
        pick("1801");
        run(frame, "mnuVZlist");
        QCOMPARE(frame->activeChild()->objectName(), QStringLiteral("frmZaraba"));
        QCOMPARE(frame->activeChild()->windowTitle(), QStringLiteral("1801大成建設（ｻﾞﾗﾊﾞﾁｬｰﾄ）"));
        // Esc closes the picker without a choice: the last one opens nothing again.
        const qsizetype open = frame->childWindows().size();
        for (const char *entry : {"mnuVPList", "mnuVnewNew", "mnuVZlist"}) {
            // Esc on the picker is a third way out that opens no window.
            ModalAnswer::act([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
            run(frame, entry);
            QCOMPARE(frame->childWindows().size(), open);
        }
    }

    // ---- a stock's own code on every road ----

    // The list picker and the search hand on the code the register holds,
    // whatever its length: each window opens on that stock, and the record
    // editor writes that stock's row.
    void pickedAndFoundStocksOpenAsThemselves_data()
    {
        QTest::addColumn<QString>("code");
        // Rows cover four digits, three digits and a letter, and a five-digit code whose first
        // four characters are also registered as a code of their own.
        QTest::newRow("four digits") << "1332";
        QTest::newRow("digits and a letter") << "130A";
        QTest::newRow("an older register's five digits beside 9999") << "99990";
    }
    // Each way into a stock is checked to open the stock picked, with its full code.
    void pickedAndFoundStocksOpenAsThemselves()
    {
        QFETCH(QString, code);
        mdiKabrelo *frame = loadFrame();
        // Adds the older register's codes, with pages on this server. cleanup() takes them out
        // again.
        QVERIFY(registerOlderCodes(m_server->url("/quote/")));
        const QString name = nameOf(code);
        const QString stock = code + name;
        // The picker's line as the user sees it.
        const QString line = code + QStringLiteral("   ") + name;

        const struct
        {
            const char *entry;
            const char *kind;
            QString title;
        } byList[] = {{"mnuVPList", "frmPrice", stock},
                      {"mnuVnewNew", "frmKabrelo", stock},
                      {"mnuVZlist", "frmZaraba", stock + QStringLiteral("（ｻﾞﾗﾊﾞﾁｬｰﾄ）")},
                      {"mnuCCSelect", "frmChart", stock}};
        // Each road is opened from the picker's line and checked by window kind and leading
        // caption.
        for (const auto &road : byList) {
            pickLine(line);
            run(frame, road.entry);
            QWidget *w = frame->activeChild();
            QCOMPARE(w->objectName(), QString::fromLatin1(road.kind));
            QVERIFY2(w->windowTitle().startsWith(road.title), qPrintable(road.entry + (": " + w->windowTitle())));
            // The board's hidden code is the whole code, such as "99990", not its first four
            // characters.
            if (road.kind == QLatin1String("frmPrice"))
                QCOMPARE(w->findChild<QLabel *>(QStringLiteral("lblCod"))->text(), code);
        }

        // The search, on the code's first digits (the box takes four): the
        // line of the stock, and each of its three windows.
        const struct
        {
            const char *button;
            const char *kind;
        } byHit[] = {{"cmdBord", "frmPrice"}, {"cmdPage", "frmKabrelo"}, {"Command1", "frmChart"}};
        for (const auto &road : byHit) {
            // The search box gets the first four characters, so "99990" is searched as "9999". The
            // exact match on the whole line picks the one intended stock even if other stocks
            // share those characters.
            ModalAnswer::act([code, line = code + QStringLiteral("  ") + name, button = road.button](QWidget *w) {
                w->findChild<QLineEdit *>(QStringLiteral("txtSCode"))->setText(code.left(4));
                w->findChild<QPushButton *>(QStringLiteral("cmdSearch"))->click();
                auto *list = w->findChild<QListWidget *>(QStringLiteral("lstDetail"));
                const QList<QListWidgetItem *> found = list->findItems(line, Qt::MatchExactly);
                // Exactly one line must match.
                QCOMPARE(found.size(), 1);
                list->setCurrentItem(found.first());
                w->findChild<QPushButton *>(QString::fromLatin1(button))->click();
            });
            run(frame, "mnuMFind");
            QWidget *w = frame->activeChild();
            QCOMPARE(w->objectName(), QString::fromLatin1(road.kind));
            QVERIFY2(w->windowTitle().startsWith(stock), qPrintable(road.button + (": " + w->windowTitle())));
            if (road.kind == QLatin1String("frmPrice"))
                QCOMPARE(w->findChild<QLabel *>(QStringLiteral("lblCod"))->text(), code);
        }

        // The record editor on the picked stock: OK writes that stock's row
        // and no other.
        auto count = [](const char *table) {
            return Database::scalar(KabuDB(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
        };
        const int companies = count("COMPANY"), addresses = count("URL");
        // Puts the stock's registered name back in both tables on leaving, since the editor
        // renames it.
        const auto renameBack = qScopeGuard([code, name] {
            for (const char *table : {"COMPANY", "URL"})
                Database::exec(KabuDB(), QStringLiteral("UPDATE %1 SET NAME=? WHERE SCODE=?").arg(QLatin1String(table)),
                               {name, code});
        });
        QString shownCode;
        pickLine(line, [&shownCode, name] {
            ModalAnswer::act([&shownCode, name](QWidget *editor) {
                shownCode = editor->findChild<QLineEdit *>(QStringLiteral("txtSCode"))->text();
                editor->findChild<QLineEdit *>(QStringLiteral("txtName"))->setText(name + QStringLiteral("改"));
                // The stock is registered: its overwrite is asked.
                ModalAnswer::clickButton(QStringLiteral("はい"));
                ModalAnswer::click(editor, QStringLiteral("OK"));
            });
        });
        run(frame, "mnuFLoad");
        // The editor showed the full code and renamed only that stock. The code 9999, beside
        // 99990, keeps its own name.
        QCOMPARE(shownCode, code);
        QCOMPARE(nameOf(code), name + QStringLiteral("改"));
        QCOMPARE(nameOf(QStringLiteral("9999")), QStringLiteral("四桁銘柄"));
        QCOMPARE(count("COMPANY"), companies);
        QCOMPARE(count("URL"), addresses);
    }

    // The four typed-code boxes take a code typed in another width or case
    // as the stock the register holds; a code beside a longer one stays itself.
    void typedCodesOpenTheStockTheRegisterHolds_data()
    {
        // The data holds what the user types and the register's code it should open.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        QTest::newRow("five digits") << "99990" << "99990";
        QTest::newRow("five full-width digits") << "９９９９０" << "99990";
        QTest::newRow("four digits beside them") << "9999" << "9999";
        QTest::newRow("full-width, lower case") << "１３０ａ" << "130A";
        QTest::newRow("full-width digits") << "１３３２" << "1332";
    }
    void typedCodesOpenTheStockTheRegisterHolds()
    {
        QFETCH(QString, typed);
        QFETCH(QString, code);
        mdiKabrelo *frame = loadFrame();
        // The older codes are needed for the rows with 99990 and 9999.
        QVERIFY(registerOlderCodes(m_server->url("/quote/")));
        const QString stock = code + nameOf(code);
        const struct
        {
            const char *entry;
            const char *kind;
        } boxes[] = {{"mnuVPCode", "frmPrice"}, {"mnuVnewLoad", "frmKabrelo"}, {"mnuVZcode", "frmZaraba"},
                     {"mnuCCScode", "frmChart"}};
        for (const auto &box : boxes) {
            // Types the code into each box's input dialog and confirms.
            ModalAnswer::act([typed](QWidget *w) {
                w->findChild<QLineEdit *>()->setText(typed);
                ModalAnswer::click(w, QStringLiteral("OK"));
            });
            // A refusal would wait for its OK: it is answered and kept.
            QString refusal;
            // The flag is shared so that the watcher, which may fire after this iteration's
            // command has returned, then does nothing.
            auto returned = std::make_shared<bool>(false);
            // Fires when the command has returned, or when a modal box other than the input dialog
            // is up. In that second case it keeps the box's text and presses its OK, so the run
            // does not wait on it.
            WaitLimit::when(
                [returned] {
                    QWidget *m = QApplication::activeModalWidget();
                    return *returned || (m && !qobject_cast<QInputDialog *>(m));
                },
                [returned, &refusal] {
                    if (*returned)
                        return;
                    QWidget *m = QApplication::activeModalWidget();
                    refusal = ModalAnswer::textOf(m);
                    ModalAnswer::click(m, QStringLiteral("OK"));
                });
            run(frame, box.entry);
            *returned = true;
            // Any refusal of a typed code fails the row.
            QCOMPARE(refusal, QString());
            QWidget *w = frame->activeChild();
            QCOMPARE(w->objectName(), QString::fromLatin1(box.kind));
            QVERIFY2(w->windowTitle().startsWith(stock), qPrintable(box.entry + (": " + w->windowTitle())));
        }
    }

    void trackedBoardsInCodeOrderAfterTheOthersClose()
    {
        mdiKabrelo *frame = loadFrame();
        // The chart is guarded by a pointer that nulls when the window is deleted, so its closing
        // can be awaited.
        QPointer<QWidget> chart = plainChild(frame, "frmChart", "7203トヨタ 日足");
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("UPDATE URL SET CHACE=1 WHERE SCODE IN ('1801','1332','1605')")));
        // The board counter starts at 7 to show the tracked group counts its boards from 0 again.
        FormCount = 7;
        frame->AbortFlag = true; // an old request: the tracked groups clear it first
        // What the message panel says while each board opens.
        QStringList said;
        // Records panel 3 each time a board becomes active. This is the text shown while that
        // board is loading.
        auto watch = connect(frame->mdiArea(), &QMdiArea::subWindowActivated, this, [&](QMdiSubWindow *sub) {
            if (sub && sub->widget() && sub->widget()->objectName() == QLatin1String("frmPrice"))
                said << frame->Status->panelText(3);
        });
        run(frame, "mnuVPChace");
        disconnect(watch);
        // The boards open in code order, each announced as its code and name followed by
        // "を読み込んでいます".
        QCOMPARE(said, (QStringList{"1332ニッスイを読み込んでいます", "1605ＩＮＰＥＸを読み込んでいます",
                                    "1801大成建設を読み込んでいます"}));
        QVERIFY(!frame->AbortFlag);
        // Three boards, counted from zero, leave the counter at 3.
        QCOMPARE(FormCount, 3);
        QTRY_VERIFY(!chart);
        QStringList captions;
        QList<QWidget *> boards;
        // Only the visible windows are collected: the three boards. The home page and the chart
        // were closed.
        for (QWidget *w : frame->childWindows())
            if (w->parentWidget()->isVisible()) {
                captions << w->objectName() + ":" + w->windowTitle();
                boards << w;
            }
        QCOMPARE(captions, (QStringList{"frmPrice:1332ニッスイ", "frmPrice:1605ＩＮＰＥＸ", "frmPrice:1801大成建設"}));
        // The first board sits in slot 1 and the third in slot 3.
        QCOMPARE(frame->PriceBoards.at(1), boards.at(0));
        QCOMPARE(frame->PriceBoards.at(3), boards.at(2));
        // Each stock's text is gone again: the panel shows what the closed
        // home page left there.
        QCOMPARE(frame->Status->panelText(3), QString());
        // Arranged in a row from the top left, board beside board.
        const QRect first = boards.at(0)->parentWidget()->geometry();
        const QRect second = boards.at(1)->parentWidget()->geometry();
        const QRect third = boards.at(2)->parentWidget()->geometry();
        QCOMPARE(first.topLeft(), QPoint(0, 0));
        QCOMPARE(second.top(), 0);
        QCOMPARE(third.top(), 0);
        QVERIFY(second.left() > 0 && third.left() - second.left() == second.left());

        // Pages of the tracked stocks: the boards go, slots count from 1 again.
        run(frame, "mnuVIChace");
        QTRY_COMPARE(countOf(frame, "frmPrice"), 0);
        QCOMPARE(countOf(frame, "frmKabrelo"), 3);
        QCOMPARE(BrowserCount, 3);
        QCOMPARE(FormCount, 3); // the other kind's counter stays
    }

    void aRowWithoutAddressKeepsItsSlotEmpty()
    {
        mdiKabrelo *frame = loadFrame();
        // Three stocks are tracked, and 1605 loses its page address.
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("UPDATE URL SET CHACE=1 WHERE SCODE IN ('1801','1332','1605')")));
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("UPDATE URL SET URL1=NULL WHERE SCODE='1605'")));
        run(frame, "mnuVIChace");
        QTRY_COMPARE(countOf(frame, "frmKabrelo"), 2);
        // The stock without an address still uses its slot. Slots follow code order, 1332 → 1,
        // 1605 → 2, 1801 → 3, and slot 2 stays empty.
        QCOMPARE(BrowserCount, 3);
        QVERIFY(frame->BrowserWindows.at(1));
        QVERIFY(!frame->BrowserWindows.at(2));
        QCOMPARE(Forms::caption(static_cast<QWidget *>(frame->BrowserWindows.at(3))), QStringLiteral("1801大成建設"));
    }

    void aStopRequestEndsAGroupBetweenStocks()
    {
        mdiKabrelo *frame = loadFrame();
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("UPDATE URL SET CHACE=1 WHERE SCODE IN ('1801','1332','1605')")));
        // The user stops the run while the first stock's window opens.
        QTimer::singleShot(0, frame, [frame] { frame->AbortFlag = true; });
        run(frame, "mnuVIChace");
        // Only the first page opened, and the request was cleared afterwards.
        QCOMPARE(countOf(frame, "frmKabrelo"), 1);
        QCOMPARE(BrowserCount, 1);
        QVERIFY(!frame->AbortFlag);

        // A request still pending when a registered-stock group starts ends it after its first stock.
        frame->AbortFlag = true;
        run(frame, "mnuVIchiran");
        QTRY_COMPARE(countOf(frame, "frmKabrelo"), 1);
        // The first stock of the group is the lowest SCODE in the register.
        const QString firstCode = Database::scalar(KabuDB(), QStringLiteral("SELECT MIN(SCODE) FROM URL")).toString();
        QCOMPARE(frame->activeChild()->windowTitle().left(4), firstCode);
        QVERIFY(!frame->AbortFlag);
    }

    void closingTheFrameEndsAGroupBeforeTheDatabaseCloses()
    {
        // The frame is held by a guarded pointer, so its deletion after the close can be awaited.
        QPointer<mdiKabrelo> frame = loadFrame();
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("UPDATE URL SET CHACE=1 WHERE SCODE IN ('1801','1332','1605')")));
        bool openDuringLoop = false;
        // Runs inside the group's first load. It queues yes for the close question, closes the
        // frame, and records whether the database and the frame are both still there at that
        // point.
        QTimer::singleShot(0, frame, [&] {
            ModalAnswer::clickButton(QStringLiteral("はい"));
            frame->close();
            openDuringLoop = KabuDBIsOpen() && frame;
        });
        run(frame, "mnuVPChace");
        // The close did not tear anything down while the loop was running.
        QVERIFY(openDuringLoop);
        // The group ended after its first board.
        QCOMPARE(FormCount, 1);
        QTRY_VERIFY(!frame);
        // Once the frame is gone, the database is closed.
        QVERIFY(!KabuDBIsOpen());
    }

    // ---- the selected stock of the active window ----

    void selectedStockOfABoard()
    {
        mdiKabrelo *frame = loadFrame();
        // The board's hidden address is the local home page, so the page command has an address to
        // load.
        board(frame, "1332", "ニッスイ", m_server->url("/home.html"));
        run(frame, "mnuMPage");
        auto *page = qobject_cast<frmKabrelo *>(frame->activeChild());
        QVERIFY(page);
        QCOMPARE(page->windowTitle(), QStringLiteral("1332ニッスイ"));
        QCOMPARE(BrowserCount, 1);
        // The page loads the board's address, compared once the asynchronous load finishes.
        QTRY_COMPARE(page->WebStock->url().toString(), m_server->url("/home.html"));
        QCOMPARE(frame->Status->panelText(3).isEmpty(), false);

        board(frame, "1605", "ＩＮＰＥＸ");
        run(frame, "mnuMzaraba");
        QCOMPARE(frame->activeChild()->objectName(), QStringLiteral("frmZaraba"));
        QCOMPARE(frame->activeChild()->windowTitle(), QStringLiteral("1605ＩＮＰＥＸ（ｻﾞﾗﾊﾞﾁｬｰﾄ）"));
        // A new board is made active again, because the intraday window just opened has become the
        // active child.
        board(frame, "1605", "ＩＮＰＥＸ");
        run(frame, "mnuMchart");
        QCOMPARE(frame->activeChild()->objectName(), QStringLiteral("frmChart"));

        board(frame, "1801", "大成建設");
        QString shownCode;
        // The editor opened from a board shows that board's code, and it is cancelled.
        ModalAnswer::act([&](QWidget *w) {
            shownCode = w->findChild<QLineEdit *>("txtSCode")->text();
            ModalAnswer::click(w, QStringLiteral("キャンセル"));
        });
        run(frame, "mnuMsave");
        // The code is also left in EditSCode.
        QCOMPARE(EditSCode, QStringLiteral("1801"));
        QCOMPARE(shownCode, QStringLiteral("1801"));

        // A chart active: none of them acts.
        const int windows = int(frame->childWindows().size());
        plainChild(frame, "frmChart", "chart");
        for (const char *entry : {"mnuMPage", "mnuMzaraba", "mnuMchart", "mnuMsave"})
            run(frame, entry);
        QCOMPARE(frame->childWindows().size(), windows + 1);
    }

    void selectedStockOfTheMonitorsFocusedControl()
    {
        mdiKabrelo *frame = loadFrame();
        QWidget *monitor = plainChild(frame, "frmDayTrade2", "ﾃﾞｲﾄﾚｰﾄﾞ");
        auto *grid = new QTableWidget(3, 2, monitor);
        grid->setObjectName("fgrChace");
        // Column 0 holds the code and column 1 the name. Row 1 holds a blank code.
        const char *cells[3][2] = {{"1332", "ニッスイ"}, {" ", ""}, {"1605", "ＩＮＰＥＸ"}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c)
                grid->setItem(r, c, new QTableWidgetItem(QString::fromUtf8(cells[r][c])));
        auto *ranking = new QTreeWidget(monitor);
        ranking->setObjectName("vewUp");
        ranking->setColumnCount(3);
        // Several items may be selected at once, to show which one the command takes.
        ranking->setSelectionMode(QAbstractItemView::MultiSelection);
        for (const char *code : {"1801", "1605"})
            ranking->addTopLevelItem(new QTreeWidgetItem({"1", QString::fromLatin1(code), "名"}));
        auto *other = new QLineEdit(monitor);
        ranking->move(0, 100);
        other->move(0, 200);
        // Children added after their parent is shown are not shown on their own, so each is shown
        // explicitly.
        for (QWidget *w : {static_cast<QWidget *>(grid), static_cast<QWidget *>(ranking), static_cast<QWidget *>(other)})
            w->show();

        auto zarabaCount = [frame] { return countOf(frame, "frmZaraba"); };
        // Makes the monitor's sub-window active again before each run, since an earlier run may
        // have left an intraday window active. Returns the active caption, which is the monitor's
        // own when nothing opened.
        auto zarabaOf = [frame, monitor](const char *entry) {
            QMdiSubWindow *sub = qobject_cast<QMdiSubWindow *>(monitor->parentWidget());
            frame->mdiArea()->setActiveSubWindow(sub);
            emit frame->menuEntry(QString::fromLatin1(entry))->triggered(false);
            return frame->activeChild()->windowTitle();
        };

        // The grid: no current row (the heading), a blank code, then a row.
        grid->setFocus();
        // No current cell, and then a blank code, both open nothing.
        grid->setCurrentIndex(QModelIndex());
        zarabaOf("mnuMzaraba");
        grid->setCurrentCell(1, 0);
        zarabaOf("mnuMzaraba");
        QCOMPARE(zarabaCount(), 0);
        // The current cell is in the name column, yet the code is taken from column 0 of that row:
        // 1605.
        grid->setCurrentCell(2, 1);
        QCOMPARE(zarabaOf("mnuMzaraba"), QStringLiteral("1605ＩＮＰＥＸ（ｻﾞﾗﾊﾞﾁｬｰﾄ）"));

        // A ranking: nothing selected, then the first selected item in list order.
        ranking->setFocus();
        // With nothing selected, the monitor stays active.
        QCOMPARE(zarabaOf("mnuMzaraba"), QStringLiteral("ﾃﾞｲﾄﾚｰﾄﾞ"));
        // Item 1 is selected first, but item 0, which comes first in list order, is the one used:
        // 1801 with the name "名".
        ranking->topLevelItem(1)->setSelected(true);
        ranking->topLevelItem(0)->setSelected(true);
        QCOMPARE(zarabaOf("mnuMzaraba"), QStringLiteral("1801名（ｻﾞﾗﾊﾞﾁｬｰﾄ）"));

        // Another control of the monitor has the focus: nothing.
        other->setFocus();
        // Focus on the monitor's other control opens no intraday window.
        const int before = zarabaCount();
        zarabaOf("mnuMzaraba");
        QCOMPARE(zarabaCount(), before);
    }
};

int main(int argc, char *argv[])
{
    // QtWebEngine needs shared OpenGL contexts, and the attribute must be set before the
    // application object is created.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The environment variable is set before the application is built, pointing the network base
    // at a loopback address.
    qputenv("KABRELO_NET_BASE", "http://127.0.0.1:9");
    QApplication app(argc, argv);
    // The application name is set before the test object and its frames are created.
    QApplication::setApplicationName(QStringLiteral("Kabrelo"));
    TestFrameCommands test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_framecommands.moc"
