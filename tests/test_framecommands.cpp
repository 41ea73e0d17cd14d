// The frame's view and stock menus, used as a user uses them: each command
// on the kind of window that is active, the status panel put back, the
// messages with their exact texts, and the rows of the stock master.
#include "database.h"
#include "basfunctionui.h"
#include "forms.h"
#include "framehooks.h"
#include "frmkabrelo.h"
#include "kabudb.h"
#include "mdikabrelo.h"
#include "modalanswer.h"
#include "portalserver.h"
#include "settingsstore.h"
#include "settingsvalues.h"
#include "statuspanels.h"
#include "testenv.h"
#include "vbruntime.h"
#include "windowslots.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSettings>
#include <QToolBar>
#include <QWebEngineView>
#include <QtTest>

namespace {

QSettings store()
{
    return QSettings(SettingsStore::filePath(QStringLiteral("Kabrelo")), QSettings::IniFormat);
}

// A window of another kind, as the frame tells kinds apart: by Name.
QWidget *plainChild(mdiKabrelo *frame, const QString &name, const QString &caption)
{
    auto *w = new QWidget;
    w->setObjectName(name);
    Forms::load(w);
    w->setWindowTitle(caption);
    w->resize(120, 80);
    frame->showChild(w);
    return w;
}

// A price board as the frame's menus read it: its caption and the hidden
// labels with the code, the name and the quote page's address.
QWidget *board(mdiKabrelo *frame, const QString &code, const QString &name, const QString &url = QString())
{
    QWidget *w = plainChild(frame, QStringLiteral("frmPrice"), code + name);
    const std::pair<const char *, QString> labels[] = {{"lblCod", code}, {"lblName", name}, {"lblURL", url}};
    for (const auto &[label, text] : labels) {
        auto *l = new QLabel(text, w);
        l->setObjectName(QString::fromLatin1(label));
        l->hide();
    }
    return w;
}

bool tracked(const QString &code)
{
    return Database::scalar(KabuDB(), QStringLiteral("SELECT CHACE FROM URL WHERE SCODE=?"), {code}).toInt() == 1;
}

int countOf(mdiKabrelo *frame, const QString &name)
{
    int n = 0;
    for (QWidget *w : frame->childWindows())
        if (w->objectName() == name && w->parentWidget()->isVisible())
            ++n;
    return n;
}

} // namespace

// The tracked-stock editor as the frame reaches it: a public handler by name.
class EditorStandIn : public QWidget
{
    Q_OBJECT
public:
    int refreshed = 0;
public slots:
    void mnuFUpdate_Click() { ++refreshed; }
};

class TestFrameCommands : public QObject
{
    Q_OBJECT
    TestEnv *m_env = nullptr;
    PortalServer *m_server = nullptr;

    mdiKabrelo *loadFrame()
    {
        mdiKabrelo *frame = mdiKabrelo::instance();
        QApplication::setActiveWindow(frame);
        frame->Status->setPanelText(3, QStringLiteral("前の表示"));
        return frame;
    }

    // Runs an entry's command as its toolbar button does, whatever the
    // entry's enabled state (the stand-in windows here switch no menu group).
    void run(mdiKabrelo *frame, const char *entry)
    {
        QAction *a = frame->menuEntry(QString::fromLatin1(entry));
        QVERIFY2(a, entry);
        emit a->triggered(false);
    }

private slots:
    void initTestCase()
    {
        m_env = new TestEnv;
        m_env->installDeliveredDb();
        // The frame as the program builds it: its home-trade entries take new names.
        mdiKabrelo::joinStartUp();
        m_server = new PortalServer;
        for (const char *page : {"home.html", "next.html"})
            m_server->serveFile(QStringLiteral("/") + QLatin1String(page),
                                TestEnv::fixture(QStringLiteral("frame/") + QLatin1String(page)));
        QString error;
        QVERIFY2(KabuDatabase::open(KabuDatabase::path(), &error), qPrintable(error));
        QVERIFY2(KabuDatabase::upkeep(KabuDB(), QDate::currentDate(), &error), qPrintable(error));
        KabuDatabase::close();
    }

    void cleanupTestCase()
    {
        delete m_server;
        delete m_env;
    }

    void init()
    {
        QSettings s = store();
        s.clear();
        s.setValue("Home/Home", m_server->url("/home.html"));
        s.setValue("Home/Name", QStringLiteral("テストホーム"));
        s.setValue("Open/StartInfo", "1");
        s.sync();
        Vb::setCommand(QString());
        ModalAnswer::takeSeen();
        QString error;
        if (!KabuDBIsOpen())
            QVERIFY2(KabuDatabase::open(KabuDatabase::path(), &error), qPrintable(error));
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("UPDATE URL SET CHACE=0")));
    }

    void cleanup()
    {
        FrameHooks::updatePriceBoard = nullptr;
        FrameHooks::getDow225 = nullptr;
        resetSettingsValues();
        delete mdiKabrelo::existing();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // ---- view menu ----

    void barSwitchesHideAndShowTogether()
    {
        mdiKabrelo *frame = loadFrame();
        QAction *toll = frame->menuEntry("mnuVToll");
        QAction *status = frame->menuEntry("mnuVStatus");
        QVERIFY(toll->isChecked() && status->isChecked());
        for (bool shown : {false, true, false}) {
            toll->trigger();
            QCOMPARE(frame->CoolBar1->isVisible(), shown);
            QCOMPARE(frame->Toolbar->isVisible(), shown);
            QCOMPARE(frame->Toolbar3->isVisible(), shown);
            QCOMPARE(toll->isChecked(), shown);
        }
        status->trigger();
        QVERIFY(!frame->Status->isVisible());
        QVERIFY(!status->isChecked());
        // The toolbar and the menu run the same command; the tick follows the state.
        emit status->triggered(false);
        QVERIFY(frame->Status->isVisible());
        QVERIFY(status->isChecked());
    }

    void homeActsOnTheActiveBrowserOrOpensOne()
    {
        mdiKabrelo *frame = loadFrame();
        QCOMPARE(frame->childWindows().size(), 1);
        auto *browser = qobject_cast<frmKabrelo *>(frame->activeChild());
        QVERIFY(browser);
        browser->setWindowTitle(QStringLiteral("別のページ"));
        run(frame, "mnuVHome");
        QCOMPARE(frame->childWindows().size(), 1);
        QCOMPARE(browser->windowTitle(), QStringLiteral("テストホーム"));
        QCOMPARE(BrowserCount, 0);

        // A board active: a new browser window in the next slot.
        board(frame, "1332", "ニッスイ");
        run(frame, "mnuVHome");
        QCOMPARE(frame->childWindows().size(), 3);
        auto *opened = qobject_cast<frmKabrelo *>(frame->activeChild());
        QVERIFY(opened && opened != browser);
        QCOMPARE(opened->windowTitle(), QStringLiteral("テストホーム"));
        QCOMPARE(opened->Tag(), QStringLiteral("1"));
        QCOMPARE(BrowserCount, 1);
        QCOMPARE(frame->BrowserWindows.at(1), opened);
        QTRY_COMPARE_WITH_TIMEOUT(opened->WebStock->url().toString(), m_server->url("/home.html"), 15000);

        // With the slots used up no window opens; the status text is put back all the same.
        board(frame, "1605", "ＩＮＰＥＸ");
        BrowserCount = 999;
        frame->Status->setPanelText(3, QStringLiteral("前の表示"));
        run(frame, "mnuVHome");
        QCOMPARE(frame->childWindows().size(), 4);
        QCOMPARE(BrowserCount, 1000);
        QCOMPARE(frame->Status->panelText(3), QStringLiteral("前の表示"));
    }

    void homeTradeOpensANewWindowWhateverIsActive()
    {
        store().setValue("Home/HTHome2", m_server->url("/next.html"));
        store().setValue("Home/HTName2", QStringLiteral("ネット証券"));
        mdiKabrelo *frame = loadFrame();
        QVERIFY(qobject_cast<frmKabrelo *>(frame->activeChild()));
        run(frame, "mnuVHomeTrade2");
        QCOMPARE(frame->childWindows().size(), 2);
        auto *opened = qobject_cast<frmKabrelo *>(frame->activeChild());
        QCOMPARE(opened->windowTitle(), QStringLiteral("ネット証券"));
        QCOMPARE(opened->Tag(), QStringLiteral("1"));
        QTRY_COMPARE_WITH_TIMEOUT(opened->WebStock->url().toString(), m_server->url("/next.html"), 15000);
    }

    void stopAndReloadByWindowKind()
    {
        mdiKabrelo *frame = loadFrame();
        QList<int> refreshed;
        QString shownMeanwhile;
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
        QWidget *second = board(frame, "1605", "ＩＮＰＥＸ");
        Forms::setTag(Forms::at(3), "1");
        Forms::setTag(second, "2");
        run(frame, "mnuVCyuusi");
        QVERIFY(frame->AbortFlag); // a request stays set until a loop takes it
        frame->AbortFlag = false;
        run(frame, "mnuVKousin");
        QCOMPARE(refreshed, QList<int>{4});
        QCOMPARE(shownMeanwhile, QStringLiteral("ﾍﾟｰｼﾞを更新しています。"));
        QCOMPARE(frame->Status->panelText(3), QStringLiteral("前の表示"));
        // The stock menu's refresh of the active window is the same command.
        run(frame, "mnuMUpdate");
        QCOMPARE(refreshed, (QList<int>{4, 4}));

        // The tracked-stock editor refreshes its lists; the status panel is left alone.
        auto *editor = new EditorStandIn;
        editor->setObjectName("frmChace");
        Forms::load(editor);
        frame->showChild(editor);
        run(frame, "mnuVKousin");
        QCOMPARE(editor->refreshed, 1);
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
        QTest::addColumn<bool>("fromBrowser");
        QTest::newRow("browser window") << true;
        QTest::newRow("price board") << false;
    }
    void optionsOfferTheActivePage()
    {
        QFETCH(bool, fromBrowser);
        store().setValue("Home/Home", m_server->url("/next.html"));
        store().setValue("Home/Name", QStringLiteral("保存済みホーム"));
        mdiKabrelo *frame = loadFrame();
        auto *browser = qobject_cast<frmKabrelo *>(frame->activeChild());
        browser->Navigate(m_server->url("/home.html"));
        QTRY_COMPARE_WITH_TIMEOUT(browser->LocationName(), QStringLiteral("株価ホーム"), 15000);
        if (!fromBrowser)
            board(frame, "1332", "ニッスイ");

        QString offered, offeredName;
        ModalAnswer::act([&](QWidget *w) {
            QCOMPARE(w->objectName(), QStringLiteral("frmOption"));
            w->findChild<QPushButton *>("cmdNow")->click();
            offered = w->findChild<QLineEdit *>("txtHome")->text();
            offeredName = w->findChild<QLineEdit *>("txtName")->text();
            w->findChild<QLineEdit *>("txtHTname")->setText(QStringLiteral("わが証券"));
            w->findChild<QPushButton *>("cmdOK")->click();
        });
        run(frame, "mnuVOption");
        QTRY_VERIFY(!offered.isEmpty());
        if (fromBrowser) {
            QCOMPARE(offered, m_server->url("/home.html"));
            QCOMPARE(offeredName, QStringLiteral("株価ホーム"));
        } else {
            QCOMPARE(offered, m_server->url("/next.html"));
            QCOMPARE(offeredName, QStringLiteral("保存済みホーム"));
        }
        QSettings s = store();
        QCOMPARE(s.value("Home/Home").toString(), offered);
        QCOMPARE(s.value("Home/Name").toString(), offeredName);
        QCOMPARE(s.value("Home/HTName1").toString(), QStringLiteral("わが証券"));
        QCOMPARE(frame->menuEntry("mnuVHomeTrade1")->text(), QStringLiteral("わが証券(&A)"));
    }

    // ---- stock menu ----

    void nikkeiToggleTitlesAndPressesTheButton()
    {
        mdiKabrelo *frame = loadFrame();
        FrameHooks::getDow225 = [] { return QStringLiteral("10,234.56"); };
        QAction *entry = frame->menuEntry("mnuMDow");
        QAction *button = frame->Toolbar1->findChild<QAction *>("Dow225");
        entry->trigger();
        QCOMPARE(frame->windowTitle(), QStringLiteral("日経平均 10,234.56"));
        QVERIFY(entry->isChecked() && button->isChecked() && frame->DowTitle);
        // The toolbar button runs the same command.
        button->trigger();
        QCOMPARE(frame->windowTitle(), QStringLiteral("Kabrelo"));
        QVERIFY(!entry->isChecked() && !button->isChecked() && !frame->DowTitle);
        // A fetch that yields nothing leaves the words alone.
        FrameHooks::getDow225 = [] { return QString(); };
        entry->trigger();
        QCOMPARE(frame->windowTitle(), QStringLiteral("日経平均 "));
    }

    void trackingWithinTheMaximum()
    {
        mdiKabrelo *frame = loadFrame();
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

    void dayTradeStartClosesTheBoardsAfterAsking()
    {
        mdiKabrelo *frame = loadFrame();
        // No board: no question.
        run(frame, "mnuMTrade");
        QVERIFY(ModalAnswer::takeSeen().isEmpty());

        for (const char *code : {"1332", "1605", "1801"})
            board(frame, QString::fromLatin1(code), QStringLiteral("銘柄"));
        ModalAnswer::clickButton(QStringLiteral("いいえ"));
        run(frame, "mnuMTrade");
        QCOMPARE(ModalAnswer::takeSeen(),
                 QStringList{QStringLiteral("デイトレーディングと株価ボートの同時使用はできません。\nよろしいですか？\nはい\nいいえ")});
        QCOMPARE(countOf(frame, "frmPrice"), 3);

        ModalAnswer::clickButton(QStringLiteral("はい"));
        run(frame, "mnuMTrade");
        QCOMPARE(ModalAnswer::takeSeen().size(), 1);
        QTRY_COMPARE(countOf(frame, "frmPrice"), 0);
        QTRY_COMPARE(Find_Form(2, "frmPrice"), -1);
        QCOMPARE(frame->childWindows().size(), 1);
    }

    void refreshEveryBoardWalksByPosition()
    {
        mdiKabrelo *frame = loadFrame();
        QList<int> refreshed;
        FrameHooks::updatePriceBoard = [&](int index) { refreshed << index; };
        frame->AbortFlag = true; // an old request is cleared first
        run(frame, "mnuMPriceAllUpdate");
        QCOMPARE(refreshed, QList<int>{});
        QVERIFY(!frame->AbortFlag);

        board(frame, "1332", "ニッスイ");
        plainChild(frame, "frmChart", "chart");
        board(frame, "1605", "ＩＮＰＥＸ");
        run(frame, "mnuMPriceAllUpdate");
        QCOMPARE(refreshed, (QList<int>{2, 4}));

        // A stop request made during the pump ends the walk and is cleared.
        refreshed.clear();
        FrameHooks::updatePriceBoard = [&](int index) {
            refreshed << index;
            QTimer::singleShot(0, frame, [frame] { frame->AbortFlag = true; });
        };
        run(frame, "mnuMPriceAllUpdate");
        QCOMPARE(refreshed, QList<int>{2});
        QVERIFY(!frame->AbortFlag);
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qputenv("KABRELO_NET_BASE", "http://127.0.0.1:9");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kabrelo"));
    TestFrameCommands test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_framecommands.moc"
