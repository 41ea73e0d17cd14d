// The frame window and its browser child, driven as a user drives them: the
// load inside the start-up, the home page from a local server, the closing
// question, the window menu and the minute timers' walk.
#include "clock.h"
#include "framehooks.h"
#include "frmsplash.h"
#include "basreg.h"
#include "forms.h"
#include "frmkabrelo.h"
#include "frmmsgbox.h"
#include "msgboxlayout.h"
#include "database.h"
#include "kabudb.h"
#include "mdikabrelo.h"
#include "modalanswer.h"
#include "msgbox.h"
#include "netfetch.h"
#include "waiting.h"
#include "portalserver.h"
#include "settingsstore.h"
#include "settingsvalues.h"
#include "statuspanels.h"
#include "framesupport.h"
#include "testenv.h"
#include "vbfont.h"
#include "vbruntime.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QWebEngineView>
#include <QtTest>

namespace {

frmKabrelo *browserOf(mdiKabrelo *frame, int n = 0)
{
    int seen = 0;
    for (QWidget *w : frame->childWindows())
        if (auto *b = qobject_cast<frmKabrelo *>(w))
            if (seen++ == n)
                return b;
    return nullptr;
}

// The program's start-up run to its end with the real frame.
void runStartUp(std::function<void()> frameClosed)
{
    mdiKabrelo::joinStartUp(std::move(frameClosed));
    auto *splash = new frmSplash;
    Clock::setNap([](qint64) { Clock::advance(100); });
    splash->show();
    QTRY_VERIFY(!frmSplash::current());
    frmSplash::setFrameSteps({});
    setHomeTradeTitler({});
    Clock::reset();
}

} // namespace

class TestFrame : public QObject
{
    Q_OBJECT
    TestEnv *m_env = nullptr;
    PortalServer *m_server = nullptr;

    mdiKabrelo *loadFrame() { return activeFrame(); }

    // The frame's stored placement, in twips, in its normal state.
    void normalPlacement(const char *left = "1500", const char *top = "750", const char *width = "9000",
                         const char *height = "6000")
    {
        QSettings s = kabreloSettings();
        s.setValue("mdiKabrelo/WindowState", "0");
        s.setValue("mdiKabrelo/Left", left);
        s.setValue("mdiKabrelo/Top", top);
        s.setValue("mdiKabrelo/Width", width);
        s.setValue("mdiKabrelo/Height", height);
    }

    // A frame with one board whose minute comes a millisecond after
    // Timer1 is started; the boards the walk refreshes go into `refreshed`.
    mdiKabrelo *frameWithABoardMinute(QList<int> &refreshed)
    {
        mdiKabrelo *frame = loadFrame();
        PriceUpdate = 0;
        PriceTime = 1;
        Clock::setFixed(QDateTime(QDate(2003, 3, 5), QTime(10, 0)));
        plainChild(frame, "frmPrice", "1001a");
        FrameHooks::updatePriceBoard = [&refreshed](int index) { refreshed << index; };
        frame->Timer1->stop();
        frame->Timer1->setSingleShot(true);
        frame->Timer1->setInterval(1);
        return frame;
    }

private slots:
    void initTestCase()
    {
        m_env = new TestEnv;
        m_env->installDeliveredDb();
        m_server = new PortalServer;
        // The pages as they are: each declares its own encoding.
        for (const char *page : {"home.html", "frames.html", "left.html", "right.html", "next.html"})
            m_server->serveFile(QStringLiteral("/") + QLatin1String(page),
                                TestEnv::fixture(QStringLiteral("frame/") + QLatin1String(page)));
    }

    void cleanupTestCase()
    {
        delete m_server;
        delete m_env;
    }

    void init()
    {
        QString error;
        QVERIFY2(freshFrameStart(m_server->url("/home.html"), &error), qPrintable(error));
    }

    void cleanup()
    {
        FrameHooks::updatePriceBoard = nullptr;
        FrameHooks::getDow225 = nullptr;
        resetSettingsValues();
        Clock::reset();
        delete mdiKabrelo::existing();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void loadRestoresPlacementAndOpensTheHomePage()
    {
        normalPlacement();
        mdiKabrelo *frame = loadFrame();
        QCOMPARE(frame->objectName(), QStringLiteral("mdiKabrelo"));
        QCOMPARE(frame->windowTitle(), QStringLiteral("Kabrelo"));
        QVERIFY(frame->isVisible());
        QVERIFY(!frame->isMaximized());
        QCOMPARE(frame->pos(), QPoint(100, 50));
        QCOMPARE(frame->size(), QSize(600, 400));
        QCOMPARE(frame->Status->panelText(4), QStringLiteral("Default"));
        QCOMPARE(frame->HelpPath, QDir(m_env->programFolder()).filePath("KabreloHelp.htm"));
        QCOMPARE(BrowserCount, 0);
        QCOMPARE(FormCount, 0);
        QVERIFY(frame->Timer1->isActive());
        QCOMPARE(frame->Timer1->interval(), 60000);
        QVERIFY(frame->Timer2->isActive());
        QCOMPARE(frame->Timer2->interval(), 60000);

        QCOMPARE(frame->childWindows().size(), 1);
        frmKabrelo *browser = browserOf(frame);
        QVERIFY(browser);
        QCOMPARE(browser->windowTitle(), QStringLiteral("テストホーム"));
        QCOMPARE(frame->activeChild(), browser);

        // The Shift_JIS page's title reaches the message panel; the address
        // line shows the page's address, the bar the finished download.
        QTRY_COMPARE(frame->Status->panelText(3), QStringLiteral("株価ホーム"));
        QTRY_COMPARE(browser->txtURL->text(), m_server->url("/home.html"));
        QCOMPARE(browser->prgNavigate->maximum(), 101);
        QCOMPARE(browser->prgNavigate->value(), 100);
        QVERIFY(browser->picSec->isVisibleTo(browser)); // plain http: the sign stays covered

        // A browser window active: page back and forward and saving the page on,
        // the commands on a selected stock off.
        QVERIFY(frame->menuEntry("mnuVModoru")->isEnabled());
        QVERIFY(frame->menuEntry("mnuVSusumu")->isEnabled());
        QVERIFY(frame->menuEntry("mnuFSave")->isEnabled());
        QVERIFY(!frame->menuEntry("mnuMPage")->isEnabled());
        QVERIFY(!frame->menuEntry("mnuMsave")->isEnabled());
    }

    void loadsInsideTheStartUp()
    {
        KabuDatabase::close();
        normalPlacement();
        kabreloSettings().setValue("Home/HTName1", QStringLiteral("SBI証券"));
        kabreloSettings().setValue("Open/StartInfo", "0");
        resetSettingsValues();
        Clock::setFixed(QDateTime(QDate(2003, 3, 5), QTime(10, 0, 0, 700)));
        struct AtTips
        {
            bool shown = false;
            bool splashUp = false;
            bool frameVisible = false;
            bool homePageOpen = false;
            qint32 timeout = -1;
            qint32 maxChace = -1;
            QString homeTrade1;
        } atTips;
        ModalAnswer::act([&atTips](QWidget *w) {
            mdiKabrelo *frame = mdiKabrelo::existing();
            atTips.shown = w->objectName() == QLatin1String("frmInfo");
            atTips.splashUp = frmSplash::current() && frmSplash::current()->isVisible();
            atTips.frameVisible = frame && frame->isVisible();
            atTips.homePageOpen = frame && browserOf(frame);
            atTips.timeout = Timeout;
            atTips.maxChace = MaxChace;
            atTips.homeTrade1 = frame ? frame->menuEntry("mnuVHomeTrade1")->text() : QString();
            w->close();
        }, 20000);
        bool programEnds = false;
        runStartUp([&programEnds] { programEnds = true; });
        if (QTest::currentTestFailed())
            return;

        mdiKabrelo *frame = mdiKabrelo::existing();
        QVERIFY(frame);
        QVERIFY(frame->isVisible());
        QCOMPARE(frame->size(), QSize(600, 400));
        // The frame's load ran in the middle of the start-up: the start-up window
        // still up, every setting read before the tips, the home-trade entries
        // not yet titled; the tips came after the home page.
        QVERIFY(atTips.shown);
        QVERIFY(atTips.splashUp);
        QVERIFY(atTips.frameVisible);
        QVERIFY(atTips.homePageOpen);
        QCOMPARE(atTips.maxChace, 40);
        QCOMPARE(atTips.timeout, 60);
        QCOMPARE(atTips.homeTrade1, QStringLiteral("ﾎｰﾑﾄﾚｰﾄﾞ①(&A)"));
        QCOMPARE(Timeout, 60);
        QCOMPARE(frame->menuEntry("mnuVHomeTrade1")->text(), QStringLiteral("SBI証券(&A)"));
        QCOMPARE(frame->menuEntry("mnuVHomeTrade2")->text(), QStringLiteral("ﾎｰﾑﾄﾚｰﾄﾞ(&B)"));
        QCOMPARE(frame->menuEntry("mnuVHomeTrade3")->text(), QStringLiteral("ﾎｰﾑﾄﾚｰﾄﾞ(&C)"));
        QVERIFY(KabuDBIsOpen());

        // The program runs until the frame has closed.
        QVERIFY(!programEnds);
        ModalAnswer::clickButton(QStringLiteral("はい"));
        QVERIFY(frame->close());
        QTRY_VERIFY(programEnds);
    }

    // A new user: no settings file at all, so the start-up tips show. Every
    // value in force, while they show and after, is the one a settings file
    // without the key gives.
    void firstRunWithoutASettingsFile()
    {
        KabuDatabase::close();
        QVERIFY(QFile::remove(SettingsStore::filePath(QStringLiteral("Kabrelo"))));
        resetSettingsValues();
        Clock::setFixed(QDateTime(QDate(2003, 3, 5), QTime(10, 0, 0, 700)));
        const auto inForce = [] {
            return QList<qint32>{DBuff, DUp, DDown, DStock, Timeout, DayTail, Idou_Tan, ExcelSetting.Market};
        };
        const QList<qint32> defaults{30, 100, 100, 100, 60, 0xC0E0FF, 25, 1};
        QList<qint32> atTips;
        ModalAnswer::act([&](QWidget *w) {
            atTips = inForce();
            w->close();
        }, 20000);
        runStartUp({});
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(atTips, defaults);
        QCOMPARE(inForce(), defaults);
        ModalAnswer::clickButton(QStringLiteral("はい"));
        QVERIFY(mdiKabrelo::existing()->close());
    }

    void anEmptyStoreOpensMaximised()
    {
        kabreloSettings().remove("Open");
        ModalAnswer::clickButton(QStringLiteral("閉じる"));
        mdiKabrelo *frame = loadFrame();
        QVERIFY(frame->isMaximized());
        QVERIFY(ModalAnswer::takeSeen().value(0).contains(QStringLiteral("Kabreloの特徴")));
    }

    void startInfoDecidesTheTips_data()
    {
        QTest::addColumn<QString>("startInfo");
        QTest::addColumn<bool>("shown");
        QTest::newRow("0") << "0" << true;
        QTest::newRow("1") << "1" << false;
        QTest::newRow("True") << "True" << false;
        QTest::newRow("no truth value") << "abc" << true;
    }
    void startInfoDecidesTheTips()
    {
        QFETCH(QString, startInfo);
        QFETCH(bool, shown);
        kabreloSettings().setValue("Open/StartInfo", startInfo);
        bool tips = false;
        bool browserThere = false;
        if (shown)
            ModalAnswer::act([&](QWidget *w) {
                tips = w->objectName() == QLatin1String("frmInfo");
                // The tips come last: the frame stands with its home page already.
                browserThere = mdiKabrelo::existing() && browserOf(mdiKabrelo::existing());
                w->close();
            });
        mdiKabrelo *frame = loadFrame();
        QCOMPARE(tips, shown);
        QCOMPARE(browserThere, shown);
        QVERIFY(frame->isVisible());
    }

    void commandLineNamesThePersonalDataFile()
    {
        // A file named with a blank in it: the whole command line is its path.
        const QString path = QDir(m_env->root()).filePath("my data.kbr");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[MY_STOCK]\r\nREC1=7203,1,2001/01/05,//,0,1500,0,0,0,1000,0,0,0,0,0,0,0,0,0,0,0,\r\n");
        f.close();
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("DELETE FROM MYSTOCK")));
        kabreloSettings().setValue("Profile/Default", "stored.kbr");

        Vb::setCommand(path);
        mdiKabrelo *frame = loadFrame();
        QCOMPARE(frame->Status->panelText(4), QStringLiteral("my data.kbr"));
        QCOMPARE(Database::scalar(KabuDB(), QStringLiteral("SELECT KAINE FROM MYSTOCK WHERE SCODE='7203'")).toInt(), 1500);
        delete frame;

        Vb::setCommand(QString());
        frame = loadFrame();
        QCOMPARE(frame->Status->panelText(4), QStringLiteral("stored.kbr"));
        delete frame;

        // A missing file: nothing loaded, an empty panel, and the empty name is
        // what the next start without a command line shows.
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("DELETE FROM MYSTOCK")));
        Vb::setCommand(QDir(m_env->root()).filePath("missing.kbr"));
        QPointer<mdiKabrelo> closing = loadFrame();
        QCOMPARE(closing->Status->panelText(4), QString());
        QCOMPARE(Database::scalar(KabuDB(), QStringLiteral("SELECT COUNT(*) FROM MYSTOCK")).toInt(), 0);
        ModalAnswer::clickButton(QStringLiteral("はい"));
        QVERIFY(closing->close());
        QTRY_VERIFY(!closing);
        QCOMPARE(kabreloSettings().value("Profile/Default", "absent").toString(), QString());
        QString error;
        QVERIFY2(KabuDatabase::open(KabuDatabase::path(), &error), qPrintable(error));
        Vb::setCommand(QString());
        frame = loadFrame();
        QCOMPARE(frame->Status->panelText(4), QString());
    }

    // A file's name holding a right-to-left override: panel 4 shows it as
    // the refusal boxes show a name, the override as "?", so the panel is
    // not turned round; the name itself is kept, stored at the end and
    // shown the same way at the next start.
    void panelFourShowsTheFileNameAsTheBoxesDo()
    {
        const QString name = QStringLiteral("取引\u202E記録.kbr");
        const QString shown = QStringLiteral("取引?記録.kbr");
        // The stored queries, as the start-up writes them before the frame loads.
        QString error;
        QVERIFY2(KabuDatabase::upkeep(KabuDB(), QDate::currentDate(), &error), qPrintable(error));
        const QString path = QDir(m_env->root()).filePath(name);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[MY_STOCK]\r\nREC1=7203,1,2001/01/05,//,0,1500,0,0,0,1000,0,0,0,0,0,0,0,0,0,0,0,\r\n");
        f.close();

        Vb::setCommand(path);
        QPointer<mdiKabrelo> frame = loadFrame();
        QCOMPARE(frame->Status->panel(4)->text(), shown);
        QCOMPARE(frame->Status->panelText(4), name);
        ModalAnswer::clickButton(QStringLiteral("はい"));
        QVERIFY(frame->close());
        QTRY_VERIFY(!frame);
        QCOMPARE(kabreloSettings().value("Profile/Default").toString(), name);

        QVERIFY2(KabuDatabase::open(KabuDatabase::path(), &error), qPrintable(error));
        Vb::setCommand(QString());
        frame = loadFrame();
        QCOMPARE(frame->Status->panel(4)->text(), shown);
        QCOMPARE(frame->Status->panelText(4), name);
    }

    // A personal-data file named at start and refused: the box says which
    // file and why on any screen, the smallest included. A right-to-left
    // override in the file's name shows as "?" as in the quoted lines, so it
    // cannot turn the box round; a path from a folder hundreds of characters
    // deep is shortened in its middle, so the name and the reason are never
    // cut off at the box's end.
    void refusedFileAtStartShowsItsNameAndReason_data()
    {
        QTest::addColumn<QString>("folder"); // under the test's root; "" for the root itself
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shownName");
        // A folder path of 869 characters in all: folders of 200 letters and
        // of 80 kana (the longest names the file system takes) in turn.
        QString deep;
        const QString root = QDir(m_env->root()).absolutePath();
        for (int i = 0; root.size() + deep.size() < 869; ++i) {
            const qsizetype room = 869 - root.size() - deep.size() - 1;
            const QString part = i % 2 ? QString(80, QChar(u'あ' + i)) : QString(200, QLatin1Char('a' + i));
            deep += QLatin1Char('/') + part.left(std::max<qsizetype>(room, 1));
        }
        QTest::newRow("right-to-left override in the name")
            << QString() << QStringLiteral("取引\u202E記録.kbr") << QStringLiteral("取引?記録.kbr");
        QTest::newRow("869-character folder path")
            << deep << QStringLiteral("個人情報2025年度.kbr") << QStringLiteral("/個人情報2025年度.kbr");
        QTest::newRow("869-character folder path, override in the name")
            << deep << QStringLiteral("\u202Emy-trades.kbr") << QStringLiteral("/?my-trades.kbr");
    }
    void refusedFileAtStartShowsItsNameAndReason()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, shownName);
        const QString dir = QDir(m_env->root()).absolutePath() + folder;
        if (!folder.isEmpty())
            QCOMPARE(dir.size(), 869);
        QVERIFY(QDir().mkpath(dir));
        const QString path = dir + QLatin1Char('/') + name;
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("1332,ABC,100\r\n");
        f.close();
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("DELETE FROM MYSTOCK")));

        QString shown;
        QRect box, screen, label;
        int stripTop = -1;
        ModalAnswer::act([&](QWidget *w) {
            if (auto *b = qobject_cast<frmMsgBox *>(w)) {
                shown = b->laMesse->text();
                label = b->laMesse->geometry();
                for (int n = 0; n < MsgBoxLayout::StripCount; ++n)
                    if (b->picButton(n)->isVisibleTo(b))
                        stripTop = b->picButton(n)->y();
            }
            box = w->frameGeometry();
            screen = w->screen()->geometry();
            ModalAnswer::click(w, QStringLiteral("OK"));
        });
        Vb::setCommand(path);
        mdiKabrelo *frame = loadFrame();
        QCOMPARE(frame->Status->panelText(4), QString());
        QVERIFY2(!shown.isEmpty(), "no message box");
        // The box's lines as one text: it breaks long lines where they reach its edge.
        const QString text = QString(shown).remove(QLatin1Char('\n'));
        QVERIFY2(text.startsWith(QStringLiteral("個人情報ファイルを読み込めません。データは変更していません。")), qPrintable(shown));
        QVERIFY2(text.endsWith(QStringLiteral("[MY_STOCK] も [CHASE] もありません。個人情報ファイルではありません。")),
                 qPrintable(shown));
        QVERIFY2(text.contains(shownName + QStringLiteral("[MY_STOCK]")), qPrintable(shown));
        QVERIFY2(!text.contains(QChar(0x202E)), qPrintable(shown));
        QVERIFY2(screen.contains(box), qPrintable(QStringLiteral("box %1,%2 %3x%4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
        QVERIFY(stripTop < 0 || label.bottom() < stripTop);
    }

    void keepsItsMinimumSizeAndItsPanelsInSight()
    {
        normalPlacement();
        mdiKabrelo *frame = loadFrame();
        frame->resize(50, 50);
        QCOMPARE(frame->size(), QSize(200, 200));
        frame->resize(1200, 500);
        QTRY_COMPARE(frame->Status->width(), 1200);
        QVERIFY(frame->Status->panel(8)->geometry().right() < 1200);
        QVERIFY(frame->Status->panel(3)->width() > 300);
        // At the designed width and at 800 pixels the file name and the four
        // key-state panels are whole on screen; the message panel gives way.
        for (int width : {754, 800}) {
            frame->resize(width, 500);
            QTRY_COMPARE(frame->Status->width(), width);
            for (int panel = 4; panel <= 8; ++panel) {
                const QRect r = frame->Status->panel(panel)->geometry();
                QVERIFY2(r.left() >= 0 && r.right() < width && r.width() >= 58,
                         qPrintable(QStringLiteral("%1 px: panel %2 at %3..%4").arg(width).arg(panel).arg(r.left()).arg(r.right())));
            }
            QVERIFY(frame->Status->panel(3)->width() >= 0);
        }
    }

    // A message in the status bar repaints its own panel, not the whole bar:
    // a board refresh shows one before and after every page it fetches.
    void aMessageRepaintsItsPanelAlone()
    {
        normalPlacement();
        mdiKabrelo *frame = loadFrame();
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        frame->resize(1200, 500);
        QTRY_COMPARE(frame->Status->width(), 1200);
        struct PaintCount : QObject
        {
            QHash<QObject *, int> n;
            bool eventFilter(QObject *o, QEvent *e) override
            {
                if (e->type() == QEvent::Paint)
                    ++n[o];
                return false;
            }
        } paints;
        QLabel *message = frame->Status->panel(3);
        // Whatever was still to be laid out and painted is done before the paints are counted.
        QCoreApplication::sendPostedEvents();
        frame->repaint();
        const QRect before = message->geometry();
        for (int panel : {3, 4, 8})
            frame->Status->panel(panel)->installEventFilter(&paints);
        frame->Status->setPanelText(3, QStringLiteral("7203トヨタ自動車を更新しています"));
        QTRY_VERIFY(paints.n.value(message) > 0);
        QTest::qWait(50);
        QCOMPARE(paints.n.value(frame->Status->panel(4)), 0);
        QCOMPARE(paints.n.value(frame->Status->panel(8)), 0);
        QCOMPARE(message->geometry(), before);
    }

    void closingAsksAndSavesPlacement_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("storedState");
        QTest::addColumn<QString>("storedLeft");
        QTest::newRow("normal") << "normal" << "0" << "450";
        QTest::newRow("maximised") << "maximised" << "2" << "1500";
        QTest::newRow("minimised") << "minimised" << "0" << "1500";
    }
    void closingAsksAndSavesPlacement()
    {
        QFETCH(QString, state);
        QFETCH(QString, storedState);
        QFETCH(QString, storedLeft);
        normalPlacement();
        QPointer<mdiKabrelo> frame = loadFrame();
        frame->Status->setPanelText(4, QStringLiteral("mine.kbr"));
        frame->move(30, 45);
        frame->resize(640, 480);

        // The exit command asks the same question.
        ModalAnswer::clickButton(QStringLiteral("いいえ"));
        frame->menuEntry("mnuFEnd")->trigger();
        QCOMPARE(ModalAnswer::takeSeen(), QStringList{QStringLiteral("Kabreloを終了しますか？")});
        ModalAnswer::clickButton(QStringLiteral("いいえ"));
        QVERIFY(!frame->close());
        QCOMPARE(ModalAnswer::takeSeen(), QStringList{QStringLiteral("Kabreloを終了しますか？")});
        QVERIFY(frame);
        QVERIFY(!frame->AbortFlag);
        QCOMPARE(frame->childWindows().size(), 1);
        QVERIFY(!kabreloSettings().contains("Profile/Default"));
        QCOMPARE(kabreloSettings().value("mdiKabrelo/Left").toString(), QStringLiteral("1500"));

        if (state == "maximised")
            frame->showMaximized();
        if (state == "minimised")
            frame->showMinimized();
        ModalAnswer::clickButton(QStringLiteral("はい"));
        QVERIFY(frame->close());
        QCOMPARE(kabreloSettings().value("Profile/Default").toString(), QStringLiteral("mine.kbr"));
        QCOMPARE(kabreloSettings().value("mdiKabrelo/WindowState").toString(), storedState);
        QCOMPARE(kabreloSettings().value("mdiKabrelo/Left").toString(), storedLeft);
        if (state == "normal") {
            QCOMPARE(kabreloSettings().value("mdiKabrelo/Top").toString(), QStringLiteral("675"));
            QCOMPARE(kabreloSettings().value("mdiKabrelo/Width").toString(), QStringLiteral("9600"));
            QCOMPARE(kabreloSettings().value("mdiKabrelo/Height").toString(), QStringLiteral("7200"));
        }
        QVERIFY(!KabuDBIsOpen());
        QTRY_VERIFY(!frame);
        QVERIFY(!mdiKabrelo::existing());
    }

    void closingWaitsForARunningLoop()
    {
        QPointer<mdiKabrelo> frame = loadFrame();
        {
            mdiKabrelo::RunningLoop loop(frame);
            ModalAnswer::clickButton(QStringLiteral("はい"));
            QVERIFY(!frame->close());
            // Asked and confirmed: the loop is told to stop, the database is still there for it.
            QVERIFY(frame->AbortFlag);
            QVERIFY(KabuDBIsOpen());
            QVERIFY(frame->isVisible());
        }
        QTRY_VERIFY(!frame);
        QVERIFY(!KabuDBIsOpen());
        QVERIFY(ModalAnswer::takeSeen().size() == 1);
    }

    void boardArrangement_data()
    {
        QTest::addColumn<QSize>("board"); // BordWidth x BordHeight, twips
        QTest::addColumn<QSize>("cell");
        QTest::newRow("現在値") << QSize(1720, 740) << QSize(1720, 740);
        QTest::newRow("board size 0: full-size cells") << QSize(0, 0) << QSize(2745, 2000);
    }
    void newChildrenOpenCascadedInsideTheWorkspace()
    {
        // A frame that fills the test screen (800 x 600); windows placed by nobody.
        normalPlacement("0", "0", "12000", "9000");
        mdiKabrelo *frame = loadFrame();
        QList<QMdiSubWindow *> subs = frame->mdiArea()->subWindowList(QMdiArea::CreationOrder);
        QCOMPARE(subs.size(), 1); // the home page's browser
        for (int i = 0; i < 5; ++i) {
            auto *w = new QWidget;
            w->setObjectName(QStringLiteral("frmPriceList"));
            Forms::load(w);
            w->resize(400, 250);
            frame->showChild(w);
        }
        subs = frame->mdiArea()->subWindowList(QMdiArea::CreationOrder);
        const QRect area = frame->mdiArea()->viewport()->rect();
        const int step = subs.at(1)->y() - subs.at(0)->y();
        QCOMPARE(subs.at(0)->pos(), QPoint(0, 0));
        QVERIFY(step > 10);
        for (int i = 0; i < subs.size(); ++i) {
            QVERIFY2(area.contains(subs.at(i)->geometry()), qPrintable(QString::number(i)));
            if (i > 0)
                QCOMPARE(subs.at(i)->pos(), QPoint(step * i, step * i));
        }
    }

    void boardArrangement()
    {
        QFETCH(QSize, board);
        QFETCH(QSize, cell);
        BordWidth = board.width();
        BordHeight = board.height();
        normalPlacement();
        mdiKabrelo *frame = loadFrame();
        plainChild(frame, "frmPrice", "1001a");
        plainChild(frame, "frmPrice", "1002b");
        plainChild(frame, "frmPrice", "1003c");
        QList<QMdiSubWindow *> subs = frame->mdiArea()->subWindowList(QMdiArea::CreationOrder);
        subs.at(2)->showMinimized();
        const QPoint iconAt = subs.at(2)->pos();

        const int columns = frame->screen()->geometry().width() * 15 / cell.width();
        QVERIFY(columns >= 2);
        frame->menuEntry("mnuWSei")->trigger();
        auto cellAt = [&](int k) {
            const QRect twips((k % columns) * cell.width(), (k / columns) * cell.height(), cell.width(),
                              cell.height());
            return QRect(qRound(twips.x() / 15.0), qRound(twips.y() / 15.0), qRound(twips.width() / 15.0),
                         qRound(twips.height() / 15.0));
        };
        // The browser window is shrunk to board size too; the minimised board keeps its place.
        QCOMPARE(subs.at(0)->geometry(), cellAt(0));
        QCOMPARE(subs.at(1)->geometry(), cellAt(1));
        QCOMPARE(subs.at(2)->pos(), iconAt);
        QCOMPARE(subs.at(3)->geometry(), cellAt(2));
        // Run again, the same places.
        frame->menuEntry("mnuWSei")->trigger();
        QCOMPARE(subs.at(3)->geometry(), cellAt(2));
    }

    void tilingAndCascade()
    {
        normalPlacement();
        mdiKabrelo *frame = loadFrame();
        plainChild(frame, "frmChart", "chart");
        const QList<QMdiSubWindow *> subs = frame->mdiArea()->subWindowList(QMdiArea::CreationOrder);
        const QSize area = frame->mdiArea()->viewport()->size();

        frame->menuEntry("mnuWrl")->trigger(); // side by side, the active window first
        QCOMPARE(subs.at(1)->geometry(), QRect(0, 0, area.width() / 2, area.height()));
        QCOMPARE(subs.at(0)->geometry(), QRect(area.width() / 2, 0, area.width() / 2, area.height()));

        frame->menuEntry("mnuWud")->trigger(); // one above the other
        QCOMPARE(subs.at(1)->geometry(), QRect(0, 0, area.width(), area.height() / 2));
        QCOMPARE(subs.at(0)->geometry(), QRect(0, area.height() / 2, area.width(), area.height() / 2));

        frame->menuEntry("mnuWRap")->trigger(); // cascade: the windows overlap, offset
        QVERIFY(subs.at(0)->pos() != subs.at(1)->pos());
        QVERIFY(subs.at(0)->geometry().intersects(subs.at(1)->geometry()));
        // Each window stays usable: well beyond its title bar, inside the area.
        for (QMdiSubWindow *sub : subs) {
            QVERIFY2(sub->width() >= area.width() / 2 && sub->height() >= area.height() / 2,
                     qPrintable(QStringLiteral("%1x%2 in %3x%4").arg(sub->width()).arg(sub->height())
                                    .arg(area.width()).arg(area.height())));
            QVERIFY(QRect(QPoint(0, 0), area).contains(sub->geometry()));
            QVERIFY(sub->widget()->height() > 100);
        }

        subs.at(0)->showMinimized();
        subs.at(1)->showMinimized();
        subs.at(0)->move(200, 10);
        frame->menuEntry("mnuWico")->trigger(); // icons along the bottom from the left
        QCOMPARE(subs.at(0)->geometry().bottom(), area.height() - 1);
        QCOMPARE(subs.at(0)->x(), 0);
        QCOMPARE(subs.at(1)->x(), subs.at(0)->width());
    }

    void windowListFollowsOpensAndCloses()
    {
        mdiKabrelo *frame = loadFrame();
        QMenu *windows = frame->menu("mnuW");
        auto listed = [&] {
            QStringList texts;
            bool past = false;
            for (QAction *a : windows->actions()) {
                if (past && !a->isSeparator())
                    texts << a->text() + (a->isChecked() ? "*" : "");
                if (a->objectName() == "mnuWico")
                    past = true;
            }
            return texts;
        };
        QCOMPARE(listed(), QStringList{"&1 テストホーム*"});
        QWidget *chart = plainChild(frame, "frmChart", "7203トヨタ");
        QCOMPARE(listed(), (QStringList{"&1 テストホーム", "&2 7203トヨタ*"}));
        chart->setWindowTitle("7203トヨタ 日足");
        QCOMPARE(listed(), (QStringList{"&1 テストホーム", "&2 7203トヨタ 日足*"}));

        // Choosing an entry brings that window to the front.
        windows->actions().at(windows->actions().size() - 2)->trigger();
        QCOMPARE(frame->activeChild(), browserOf(frame));

        frame->mdiArea()->subWindowList(QMdiArea::CreationOrder).at(0)->close();
        QTRY_COMPARE(listed(), QStringList{"&1 7203トヨタ 日足*"});
        frame->mdiArea()->closeAllSubWindows();
        QTRY_COMPARE(listed(), QStringList{});
    }

    void boardTimerWalksTheLoadedWindows()
    {
        mdiKabrelo *frame = loadFrame();
        QList<int> refreshed;
        // Boards due every minute, inside the hours.
        PriceUpdate = 0;
        PriceTime = 1;
        UpdStt = QStringLiteral("09:00");
        UpdEnd = QStringLiteral("15:40");
        Clock::setFixed(QDateTime(QDate(2003, 3, 5), QTime(10, 0)));
        FrameHooks::updatePriceBoard = [&](int index) { refreshed << index; };

        // One tick at a time.
        frame->Timer1->stop();
        frame->Timer1->setSingleShot(true);
        frame->Timer1->setInterval(5);

        // No board open: the walk finds none.
        frame->Timer1->start();
        QTRY_VERIFY(!frame->Timer1->isActive()); // the tick has run
        QCOMPARE(refreshed, QList<int>{});

        // Boards at positions 2 and 4 (the frame is 0, its home page 1).
        plainChild(frame, "frmPrice", "1001a");
        plainChild(frame, "frmChart", "chart");
        plainChild(frame, "frmPrice", "1002b");
        frame->Timer1->start();
        QTRY_COMPARE(refreshed.size(), 2);
        QCOMPARE(refreshed, (QList<int>{2, 4}));

        // After the close nothing is refreshed.
        refreshed.clear();
        Clock::setFixed(QDateTime(QDate(2003, 3, 5), QTime(15, 41)));
        frame->Timer1->start();
        QTRY_VERIFY(!frame->Timer1->isActive()); // the tick has run
        QCOMPARE(refreshed, QList<int>{});

        // A stop request ends the walk after the window at hand and is cleared.
        Clock::setFixed(QDateTime(QDate(2003, 3, 5), QTime(15, 40)));
        FrameHooks::updatePriceBoard = [&](int index) {
            refreshed << index;
            frame->AbortFlag = true;
        };
        frame->Timer1->start();
        QTRY_VERIFY(!refreshed.isEmpty());
        QTest::qWait(20);
        QCOMPARE(refreshed, QList<int>{2});
        QVERIFY(!frame->AbortFlag);
    }

    void nikkeiTimerTitlesTheFrame()
    {
        mdiKabrelo *frame = loadFrame();
        DowUpdate = 0;
        DowTime = 1;
        UpdStt = QStringLiteral("09:00");
        UpdEnd = QStringLiteral("15:40");
        Clock::setFixed(QDateTime(QDate(2003, 3, 5), QTime(10, 0)));
        FrameHooks::getDow225 = [] { return QStringLiteral("10,234.56"); };
        frame->Timer2->stop();
        frame->Timer2->setSingleShot(true);
        frame->Timer2->setInterval(5);

        // Without the check mark of the Nikkei entry the title stays.
        frame->Timer2->start();
        QTRY_VERIFY(!frame->Timer2->isActive()); // the tick has run
        QCOMPARE(frame->windowTitle(), QStringLiteral("Kabrelo"));
        frame->menuEntry("mnuMDow")->setChecked(true);
        frame->Timer2->start();
        QTRY_COMPARE(frame->windowTitle(), QStringLiteral("日経平均 10,234.56"));
    }

    void addressLineIsWholeInsideTheWindow()
    {
        mdiKabrelo *frame = loadFrame();
        frmKabrelo *browser = browserOf(frame);
        QMdiSubWindow *sub = qobject_cast<QMdiSubWindow *>(browser->parentWidget());
        QVERIFY(sub);
        for (const QSize &size : {QSize(582, 275), QSize(400, 200), QSize(700, 500)}) {
            sub->resize(size);
            QTRY_COMPARE(sub->size(), size);
            QCoreApplication::processEvents();
            const QRect inside = browser->rect();
            for (QWidget *w : std::initializer_list<QWidget *>{browser->txtURL, browser->prgNavigate, browser->WebStock}) {
                const QRect g = w->geometry();
                QVERIFY2(inside.contains(g), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 in %6x%7").arg(w->objectName())
                             .arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()).arg(inside.width()).arg(inside.height())));
            }
            // The address line is as designed, right under the page.
            QCOMPARE(browser->txtURL->height(), 17);
            QVERIFY(browser->txtURL->geometry().top() > browser->WebStock->geometry().bottom());
            QVERIFY(browser->txtURL->geometry().bottom() >= inside.bottom() - 2);
        }
    }

    void closingWhileThePageIsOnTheWay()
    {
        // The Nikkei average is on its way when the user ends the program:
        // the frame stays until the fetch has returned, the fetch is given up
        // at once, and the frame closes afterwards.
        m_server->stall("/nikkei");
        QPointer<mdiKabrelo> frame = loadFrame();
        DowUpdate = 0;
        DowTime = 1;
        Clock::setFixed(QDateTime(QDate(2003, 3, 5), QTime(10, 0)));
        frame->menuEntry("mnuMDow")->setChecked(true);
        bool frameAliveAfterFetch = false;
        NetFetch::Failure failure = NetFetch::Failure::None;
        bool fetched = false;
        FrameHooks::getDow225 = [&] {
            NetFetch fetch;
            fetch.setRequestTimeout(120);
            failure = fetch.get(m_server->url("/nikkei")).failure;
            fetched = true;
            frameAliveAfterFetch = !frame.isNull();
            return QString();
        };
        QTimer::singleShot(200, [&] {
            ModalAnswer::clickButton(QStringLiteral("はい"));
            frame->close();
        });
        frame->Timer2->stop();
        frame->Timer2->setSingleShot(true);
        frame->Timer2->setInterval(5);
        frame->Timer2->start();
        QTRY_VERIFY(fetched);
        QVERIFY(frameAliveAfterFetch);
        // Given up when the frame closed, not waited out to its time-out.
        QCOMPARE(failure, NetFetch::Failure::Cancelled);
        QTRY_VERIFY(!frame);
        QCOMPARE(ModalAnswer::takeSeen(), QStringList{QStringLiteral("Kabreloを終了しますか？")});
        QVERIFY(!KabuDBIsOpen());
    }

    void childClosedDuringAWaitGoesAfterIt()
    {
        m_server->stall("/slow");
        mdiKabrelo *frame = loadFrame();
        QPointer<QWidget> board = plainChild(frame, "frmPrice", "1001a");
        QPointer<QWidget> sub = board->parentWidget();
        QTimer::singleShot(100, sub, [sub] { sub->close(); });
        NetFetch fetch;
        fetch.setRequestTimeout(1);
        QCOMPARE(fetch.get(m_server->url("/slow")).failure, NetFetch::Failure::TimedOut);
        QVERIFY(board);
        QTRY_VERIFY(!board);
        QCOMPARE(frame->childWindows().size(), 1);
    }

    // Another window's run pumps events between its pages (as the monitor's
    // batch run does) when the board minute comes: the walk does not start
    // inside that run, which could not go on before the walk had returned;
    // it starts as soon as the run has returned.
    void boardTickWaitsForAnotherWindowsRun()
    {
        QList<int> refreshed;
        mdiKabrelo *frame = frameWithABoardMinute(refreshed);
        QList<int> duringTheRun{-1};
        {
            Waiting::Scope run;
            frame->Timer1->start();
            QTRY_VERIFY(!frame->Timer1->isActive()); // the minute has come
            QCoreApplication::processEvents();
            duringTheRun = refreshed;
        }
        QCOMPARE(duringTheRun, QList<int>{});
        QTRY_COMPARE(refreshed, QList<int>{2});
    }

    // Inside another window's run a box comes up that waits for the user.
    // The board minute held by that run goes as the box opens and runs under
    // it; a wait opened under the box (a page there) holds the next minute
    // until it returns; once the box is gone, the run holds the minutes again.
    void boardTickRunsUnderABoxThatWaitsForTheUser()
    {
        QList<int> refreshed;
        mdiKabrelo *frame = frameWithABoardMinute(refreshed);
        const auto minuteCome = [frame] {
            frame->Timer1->start();
            QTRY_VERIFY(!frame->Timer1->isActive());
            QCoreApplication::processEvents();
        };
        QList<int> beforeTheBox{-1}, heldUnderTheBox{-1}, afterTheWaitUnderTheBox{-1};
        {
            Waiting::Scope run;
            minuteCome();
            beforeTheBox = refreshed;
            std::function<void(QWidget *)> underTheBox;
            underTheBox = [&](QWidget *box) {
                // The held minute runs under the box. On a busy machine this
                // answer may come inside that walk's own pump, which could not
                // go on while the answer waited: look again once it has returned.
                if (refreshed.isEmpty() || Waiting::holdsTimerRuns()) {
                    ModalAnswer::act(underTheBox);
                    return;
                }
                // Answered also when a check below fails.
                const auto answer = qScopeGuard([box] { ModalAnswer::click(box, QStringLiteral("OK")); });
                QCOMPARE(refreshed, QList<int>{2});
                {
                    Waiting::Scope pageUnderTheBox;
                    minuteCome();
                    heldUnderTheBox = refreshed;
                }
                QTRY_COMPARE(refreshed, (QList<int>{2, 2}));
                afterTheWaitUnderTheBox = refreshed;
            };
            ModalAnswer::act(underTheBox);
            Vb::MsgBox(QStringLiteral("box"), 0, QString(), frame);
            minuteCome();
        }
        QCOMPARE(beforeTheBox, QList<int>{});
        QCOMPARE(heldUnderTheBox, QList<int>{2});
        QCOMPARE(afterTheWaitUnderTheBox, (QList<int>{2, 2}));
        // The minute after the box was held by the run, and goes once it has returned.
        QCOMPARE(refreshed.size(), 2);
        QTRY_COMPARE(refreshed, (QList<int>{2, 2, 2}));
    }

    // A box that comes up while a page is on its way (a question from
    // another window) lets no held minute go: the page's code goes on as
    // soon as the box is answered, which a walk started under the box would
    // keep it from doing. The minute goes once the page has come.
    void boardTickHeldUnderABoxOverAPage()
    {
        QList<int> refreshed;
        mdiKabrelo *frame = frameWithABoardMinute(refreshed);
        QList<int> underTheBox{-1};
        {
            Waiting::Scope page(nullptr, Waiting::Scope::Kind::Page);
            frame->Timer1->start();
            QTRY_VERIFY(!frame->Timer1->isActive()); // the minute has come, and is held
            ModalAnswer::act([&](QWidget *box) {
                const auto answer = qScopeGuard([box] { ModalAnswer::click(box, QStringLiteral("OK")); });
                for (int i = 0; i < 5; ++i)
                    QCoreApplication::processEvents();
                underTheBox = refreshed;
            });
            Vb::MsgBox(QStringLiteral("box"), 0, QString(), frame);
        }
        QCOMPARE(underTheBox, QList<int>{});
        QTRY_COMPARE(refreshed, QList<int>{2});
    }

    void timersNeverReEnterThemselves()
    {
        mdiKabrelo *frame = loadFrame();
        PriceUpdate = 0;
        PriceTime = 1;
        Clock::setFixed(QDateTime(QDate(2003, 3, 5), QTime(10, 0)));
        plainChild(frame, "frmPrice", "1001a");
        int depth = 0, deepest = 0, walks = 0;
        FrameHooks::updatePriceBoard = [&](int) {
            ++walks;
            deepest = std::max(deepest, ++depth);
            // A slow board: several ticks come while it is refreshed.
            QTest::qWait(60);
            --depth;
        };
        frame->Timer1->stop();
        frame->Timer1->setSingleShot(false);
        frame->Timer1->setInterval(5);
        frame->Timer1->start();
        QTRY_VERIFY(walks >= 3);
        frame->Timer1->stop();
        QTRY_COMPARE(depth, 0);
        QCOMPARE(deepest, 1);
    }

    void browserFollowsTheLastCompletedDocument()
    {
        mdiKabrelo *frame = loadFrame();
        frmKabrelo *browser = browserOf(frame);
        browser->Navigate(m_server->url("/frames.html"));
        // The page completes after its frames: its own address stays.
        QTRY_COMPARE(browser->txtURL->text(), m_server->url("/frames.html"));
        QTest::qWait(200);
        QCOMPARE(browser->txtURL->text(), m_server->url("/frames.html"));
        // A link followed inside a frame completes that frame's document last.
        browser->WebStock->page()->runJavaScript(
            "window.frames[0].document.getElementById('next').click();");
        QTRY_COMPARE(browser->txtURL->text(), m_server->url("/next.html"));
        // A page cannot pose as the completion report.
        browser->WebStock->page()->runJavaScript("console.log('x ' + 'http://evil.example/')");
        QTest::qWait(200);
        QCOMPARE(browser->txtURL->text(), m_server->url("/next.html"));
    }

    void secureSignAndProgress()
    {
        mdiKabrelo *frame = loadFrame();
        frmKabrelo *browser = browserOf(frame);
        QTRY_VERIFY(!browser->txtURL->text().isEmpty());
        const QList<QPair<QString, bool>> addresses = {{"https://example.jp/", true},
                                                       {"HTTPS://EXAMPLE.JP/", true},
                                                       {"hTtPs://example.jp/", true},
                                                       {"http://example.jp/", false},
                                                       {"file:///tmp/a.htm", false}};
        for (const auto &a : addresses) {
            browser->WebStock_DocumentComplete(QUrl(a.first));
            QCOMPARE(browser->picSec->isVisibleTo(browser), !a.second);
        }
        browser->WebStock_ProgressChange(0, 0);
        QCOMPARE(browser->prgNavigate->maximum(), 1);
        QCOMPARE(browser->prgNavigate->value(), 0);
        browser->WebStock_ProgressChange(50, 40);
        QCOMPARE(browser->prgNavigate->maximum(), 41);
        QCOMPARE(browser->prgNavigate->value(), 40);
        browser->WebStock_ProgressChange(-1, 40);
        QCOMPARE(browser->prgNavigate->value(), 40);
    }

    void helpMenuOpensItsWindows_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("window");
        QTest::newRow("version") << "mnuHVersion" << "frmAbout";
        QTest::newRow("one-point advice") << "mnuHOne" << "frmInfo";
    }
    void helpMenuOpensItsWindows()
    {
        QFETCH(QString, entry);
        QFETCH(QString, window);
        mdiKabrelo *frame = loadFrame();
        QMenu *help = frame->menu("mnuH");
        help->popup(frame->mapToGlobal(QPoint(20, 20)));
        QVERIFY(QTest::qWaitForWindowExposed(help));
        struct Seen
        {
            QString name;
            bool modal = false;
            bool overFrame = false;
            bool switchOffered = false;
        } seen;
        ModalAnswer::act([&seen, frame](QWidget *w) {
            seen.name = w->objectName();
            seen.modal = w->isModal();
            seen.overFrame = w->parentWidget() == frame;
            if (auto *box = w->findChild<QCheckBox *>(QStringLiteral("chkVisible")))
                seen.switchOffered = box->isVisible();
            w->close();
        });
        QTest::mouseClick(help, Qt::LeftButton, {}, help->actionGeometry(frame->menuEntry(entry)).center());
        QTRY_COMPARE(seen.name, window);
        QVERIFY(seen.modal);
        QVERIFY(seen.overFrame);
        // From the Help menu the tips offer no switch, and the start-up choice stays as it was.
        QVERIFY(!seen.switchOffered);
        QCOMPARE(kabreloSettings().value("Open/StartInfo").toString(), QStringLiteral("1"));
    }

    // The help page that the build puts beside the program asks first for the
    // face the windows draw with; the others stand in only where it is missing.
    void helpPageNamesTheWindowsFace()
    {
        const QString page = QString::fromUtf8(fileBytes(QStringLiteral(KABRELO_BIN_DIR "/KabreloHelp.htm")));
        static const QRegularExpression body(QStringLiteral(R"(body\s*\{[^}]*font-family:\s*([^;}]*))"));
        const QRegularExpressionMatch m = body.match(page);
        QVERIFY2(m.hasMatch(), "the page names no face for its body");
        QStringList faces = m.captured(1).split(QLatin1Char(','));
        for (QString &f : faces)
            f = f.trimmed().remove(QLatin1Char('"'));
        QCOMPARE(faces.value(0), VbFont::family(QStringLiteral("ＭＳ Ｐゴシック")));
        QCOMPARE(faces.value(0), QStringLiteral("IPAPGothic"));
        QCOMPARE(faces.last(), QStringLiteral("sans-serif"));
    }

    void browserActivationSwitchesTheMenusAndTheMessagePanel()
    {
        mdiKabrelo *frame = loadFrame();
        frmKabrelo *home = browserOf(frame);
        QTRY_COMPARE(frame->Status->panelText(3), QStringLiteral("株価ホーム"));
        plainChild(frame, "frmChart", "chart");
        // Leaving the browser window: its groups off, the panel cleared.
        QCOMPARE(frame->Status->panelText(3), QString());
        QVERIFY(!frame->menuEntry("mnuVModoru")->isEnabled());
        QVERIFY(!frame->menuEntry("mnuFSave")->isEnabled());
        frame->mdiArea()->setActiveSubWindow(frame->mdiArea()->subWindowList().at(0));
        QCOMPARE(frame->activeChild(), home);
        QCOMPARE(frame->Status->panelText(3), QStringLiteral("株価ホーム"));
        QVERIFY(frame->menuEntry("mnuVModoru")->isEnabled());
        // Closing it: off and cleared again.
        home->close();
        QVERIFY(!frame->menuEntry("mnuVSusumu")->isEnabled());
        QCOMPARE(frame->Status->panelText(3), QString());

        // A browser window that closes behind the active one switches the
        // page commands off all the same, until a browser window is activated again.
        frmKabrelo *behind = frame->newBrowserWindow();
        frmKabrelo *front = frame->newBrowserWindow();
        QCOMPARE(frame->activeChild(), front);
        QVERIFY(frame->menuEntry("mnuVModoru")->isEnabled());
        behind->parentWidget()->close();
        QCOMPARE(frame->activeChild(), front);
        QVERIFY(!frame->menuEntry("mnuVModoru")->isEnabled());
        QVERIFY(!frame->menuEntry("mnuFSave")->isEnabled());
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Built-in addresses lead nowhere but this machine.
    qputenv("KABRELO_NET_BASE", "http://127.0.0.1:9");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kabrelo"));
    TestFrame test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_frame.moc"
