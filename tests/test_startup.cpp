#include "basreg.h"
#include "checkdatabase.h"
#include "clock.h"
#include "database.h"
#include "failingreads.h"
#include "forms.h"
#include "frmsplash.h"
#include "kabudb.h"
#include "modalanswer.h"
#include "registry.h"
#include "settingsstore.h"
#include "settingsvalues.h"
#include "storagetypes.h"
#include "filesizelimit.h"
#include "ordinaryrights.h"
#include "smalldisk.h"
#include "spoileddatabase.h"
#include "testenv.h"
#include "windowplacement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <fcntl.h>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The start-up's first look at the clock: not on a whole second, so the wait
// lasts 3.3 seconds of the clock.
const QDateTime kStart(QDate(2003, 3, 5), QTime(10, 0, 0, 700));

void writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

QString iniPath()
{
    return SettingsStore::filePath(QStringLiteral("Kabrelo"));
}

// What the start-up did, step by step, as seen from the frame's side.
// Every time the start-up window paints, as a user would see it.
class PaintWatch : public QObject
{
public:
    PaintWatch(QWidget *window, std::function<void()> seen) : QObject(window), m_seen(std::move(seen))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            m_seen();
        return false;
    }

private:
    std::function<void()> m_seen;
};

// What a database holds, as a reader sees it: every table, index, view and
// trigger with its statement, and every table's rows. Read with room on the
// disk, through a connection of its own.
QStringList contentOf(const QString &file)
{
    const QString look = QStringLiteral("look");
    QStringList content;
    if (!Database::openExisting(look, file, nullptr))
        return {QStringLiteral("cannot be opened")};
    {
        const QSqlDatabase db = QSqlDatabase::database(look, false);
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name"));
        while (q.next())
            content << q.value(0).toString() + " " + q.value(1).toString() + ": " + q.value(2).toString();
        for (const QString &table : Database::tables(db)) {
            QSqlQuery rows(db);
            rows.exec(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(Database::quoteName(table)));
            while (rows.next()) {
                QStringList values;
                for (int c = 0; c < rows.record().count(); ++c)
                    values << rows.value(c).toString();
                content << table + ": " + values.join(QLatin1Char('|'));
            }
        }
    }
    Database::close(look);
    return content;
}

// Whether a line of that content starts with `start`.
bool holds(const QStringList &content, const QString &start)
{
    return std::any_of(content.begin(), content.end(), [&](const QString &line) { return line.startsWith(start); });
}

bool hasVewDataTrigger(const QStringList &content)
{
    return holds(content, QStringLiteral("trigger VewData_Update: CREATE TRIGGER"));
}

const QString kFull = QStringLiteral("ディスクの空き容量が足りないため、データベースに書き込めません。");

struct Observed
{
    QStringList steps;
    int waitTurns = 0;
    bool dbOpenDuringWait = false;
    bool settingsReadDuringWait = false;
    bool dbOpenAtFrame = false;
    qint32 priceTimeAtFrame = -1;
    qint32 timeoutAtFrame = -1;
    bool splashUpAtFrame = false;
    QStringList formsAtFrame;
    QStringList formsAtShow;
    qint32 timeoutAtShow = -1;
    QString netscapeAtShow;
    bool splashGoneAtShow = false;
    QStringList captions;
};

}

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startupRunsInOrderOnTheDeliveredDatabase();
    void windowTakesThePicturesSizeCentred();
    void wipeSweepsInvertedDotsThenShowsThePicture();
    void missingDatabaseEndsAfterTheWait();
    void netscapePathFromTheRegistry_data();
    void netscapePathFromTheRegistry();

    void placementOfAnEmptyStore();
    void placementRoundTrip();
    void maximisedAndMinimisedFrames();
    void placementFailuresAreReported_data();
    void placementFailuresAreReported();

    void programStartsThroughItsStartupWindow();

    void startFailureNamesItsCause_data();
    void startFailureNamesItsCause();
    void readOnlySideFilesOfAnEarlierStart_data();
    void readOnlySideFilesOfAnEarlierStart();
    void upkeepIsStoredWholeOrNotAtAll_data();
    void upkeepIsStoredWholeOrNotAtAll();

private:
    frmSplash *runStartup(Observed &seen);
    bool startsWell();
    void startIsRefusedWith(const QString &told);

    TestEnv *m_env = nullptr;
    int m_ended = -1;
};

void TestStartup::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("Kabrelo"));
}

void TestStartup::init()
{
    m_env = new TestEnv;
    Clock::setFixed(kStart);
    resetSettingsValues();
    m_ended = -1;
    setProgramTerminator([this](int code) { m_ended = code; });
    ModalAnswer::takeSeen();
}

void TestStartup::cleanup()
{
    frmSplash::setFrameSteps({});
    setHomeTradeTitler({});
    setProgramTerminator({});
    if (frmSplash *s = frmSplash::current())
        delete s;
    for (QWidget *w : QApplication::topLevelWidgets())
        delete w;
    KabuDatabase::close();
    Clock::reset();
    delete m_env;
    m_env = nullptr;
}

// Makes the start-up window as the program does; the frame's steps record
// what they find when they are reached.
frmSplash *TestStartup::runStartup(Observed &seen)
{
    frmSplash::FrameSteps frame;
    frame.loadFrame = [&seen] {
        seen.steps << QStringLiteral("load frame");
        seen.dbOpenAtFrame = KabuDBIsOpen();
        seen.priceTimeAtFrame = PriceTime;
        seen.timeoutAtFrame = Timeout;
        seen.splashUpAtFrame = frmSplash::current() && frmSplash::current()->isVisible();
        for (QWidget *w : Forms::all())
            seen.formsAtFrame << Forms::name(w);
    };
    frame.showFrame = [&seen] {
        seen.steps << QStringLiteral("show frame");
        seen.timeoutAtShow = Timeout;
        seen.netscapeAtShow = NetscapePath;
        seen.splashGoneAtShow = frmSplash::current() == nullptr;
        for (QWidget *w : Forms::all())
            seen.formsAtShow << Forms::name(w);
    };
    frmSplash::setFrameSteps(frame);
    setHomeTradeTitler([&seen](int k, const QString &menu, const QString &dropDown) {
        seen.steps << QStringLiteral("caption %1").arg(k);
        seen.captions << menu << dropDown;
    });

    // Shown by the caller: a start-up window runs the whole start-up as it is shown.
    auto *splash = new frmSplash;
    Clock::setNap([&seen](qint64) {
        if (seen.waitTurns++ == 0)
            seen.steps << QStringLiteral("wait");
        seen.dbOpenDuringWait = seen.dbOpenDuringWait || KabuDBIsOpen();
        seen.settingsReadDuringWait = seen.settingsReadDuringWait || PriceTime != 0 || MaxChace != 0;
        Clock::advance(100);
    });
    return splash;
}

void TestStartup::startupRunsInOrderOnTheDeliveredDatabase()
{
    m_env->installDeliveredDb();
    Observed seen;
    QPointer<frmSplash> splash = runStartup(seen);
    splash->show();
    QTRY_VERIFY(seen.steps.contains(QStringLiteral("show frame")));

    QCOMPARE(seen.steps, QStringList({"wait", "load frame", "caption 1", "caption 2", "caption 3", "show frame"}));
    // The wait stands: from 10:00:00.700 to the first moment not before 10:00:04.
    QCOMPARE(seen.waitTurns, 33);
    QVERIFY(Clock::now() >= QDateTime(kStart.date(), QTime(10, 0, 4)));
    QVERIFY(!seen.dbOpenDuringWait);
    QVERIFY(!seen.settingsReadDuringWait);
    // The database is checked before the frame; the first half is in place for
    // it, the second half only after it.
    QVERIFY(seen.dbOpenAtFrame);
    QVERIFY(Database::hasTable(KabuDB(), QStringLiteral("PRICE_LIST2003")));
    QCOMPARE(seen.priceTimeAtFrame, 5);
    QCOMPARE(seen.timeoutAtFrame, 0);
    QVERIFY(seen.splashUpAtFrame);
    // The start-up window is one of the program's loaded windows until it closes.
    QCOMPARE(seen.formsAtFrame, QStringList({"frmSplash"}));
    QCOMPARE(seen.formsAtShow, QStringList());
    QCOMPARE(seen.timeoutAtShow, 60);
    QCOMPARE(seen.netscapeAtShow, QString());
    // The start-up window has closed before the frame is shown, and goes away.
    QVERIFY(seen.splashGoneAtShow);
    QTRY_VERIFY(splash.isNull());

    // An empty store: every entry bears the default name; the menu takes the
    // access keys A, B and C, every drop-down entry A.
    const QString ht = QStringLiteral("ﾎｰﾑﾄﾚｰﾄﾞ");
    QCOMPARE(seen.captions, QStringList({ht + "(&A)", ht + "(&A)", ht + "(&B)", ht + "(&A)", ht + "(&C)",
                                         ht + "(&A)"}));
    QVERIFY(ModalAnswer::takeSeen().isEmpty());
    QCOMPARE(m_ended, -1);
}

void TestStartup::windowTakesThePicturesSizeCentred()
{
    m_env->installDeliveredDb();
    Observed seen;
    QPointer<frmSplash> splash = runStartup(seen);
    QCOMPARE(splash->objectName(), QStringLiteral("frmSplash"));
    QVERIFY(splash->windowFlags() & Qt::FramelessWindowHint);
    QLabel *picMain = splash->findChild<QLabel *>(QStringLiteral("picMain"));
    QVERIFY(picMain);
    // 6435 twips wide on a screen of w * 15 twips: left = (w * 15 - 6435) / 2
    // twips, rounded to pixels halves to even.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int left = int(std::nearbyint((screen.width() * 15 - 6435) / 2.0 / 15));
    const int top = int(std::nearbyint((screen.height() * 15 - 3150) / 2.0 / 15));
    const QPoint centred = screen.topLeft() + QPoint(left, top);
    // Opened centred, before its activation sizes and places it anew.
    QCOMPARE(splash->pos(), centred);
    QSize sizeAtEnd;
    QPoint posAtEnd;
    bool picMainShown = false;
    new PaintWatch(splash, [&] {
        sizeAtEnd = splash->size();
        posAtEnd = splash->pos();
        picMainShown = picMainShown || picMain->isVisible();
    });
    splash->show();
    QTRY_VERIFY(seen.steps.contains(QStringLiteral("show frame")));
    QCOMPARE(sizeAtEnd, QSize(429, 210));
    QCOMPARE(posAtEnd, centred);
    QVERIFY(!picMainShown);
}

void TestStartup::wipeSweepsInvertedDotsThenShowsThePicture()
{
    m_env->installDeliveredDb();
    Observed seen;
    frmSplash *splash = runStartup(seen);
    QList<QImage> frames;
    // The window system repaints the window now and then too: a paint that
    // shows nothing new is no new frame.
    qint64 lastShown = 0;
    new PaintWatch(splash, [&] {
        if (splash->image().cacheKey() == lastShown)
            return;
        lastShown = splash->image().cacheKey();
        frames << splash->image().copy();
    });
    const QImage box = splash->boxImage();
    splash->show();
    QTRY_VERIFY(seen.steps.contains(QStringLiteral("show frame")));

    // Before and after the screen copy, 44 x 11 wipe steps, then the picture.
    QCOMPARE(frames.size(), 2 + 44 * 11 + 1);
    const QImage copy = frames.at(1);
    QCOMPARE(copy.size(), QSize(429, 210));
    auto inverted = [&](int x, int y) { return (~box.pixel(x, y) | 0xFF000000u); };

    // The first wipe step: the ten bands' first column on row 0, four pixels
    // high, inverted; nothing else changed.
    const QImage first = frames.at(2);
    for (int j = 0; j < 10; ++j)
        for (int dy = 0; dy < 4; ++dy)
            QCOMPARE(first.pixel(43 * j, dy), inverted(43 * j, dy));
    QCOMPARE(first.pixel(1, 0), copy.pixel(1, 0));
    QCOMPARE(first.pixel(0, 4), copy.pixel(0, 4));
    QCOMPARE(first.pixel(0, 20), copy.pixel(0, 20));

    // The end of the first column: every twentieth row down to row 200 has its dot.
    const QImage column = frames.at(2 + 10);
    QCOMPARE(column.pixel(0, 200), inverted(0, 200));
    QCOMPARE(column.pixel(43, 203), inverted(43, 203));
    QCOMPARE(column.pixel(0, 204), copy.pixel(0, 204));

    // The last wipe step: every column of every dotted row inverted, the rows
    // between untouched.
    const QImage dotted = frames.at(frames.size() - 2);
    for (int x = 0; x < 429; ++x) {
        QCOMPARE(dotted.pixel(x, 60), inverted(x, 60));
        QCOMPARE(dotted.pixel(x, 63), inverted(x, 63));
        QCOMPARE(dotted.pixel(x, 64), copy.pixel(x, 64));
    }

    // Then the picture replaces it all at once, and stays through the wait.
    QCOMPARE(frames.last(), box);
    QCOMPARE(box.size(), QSize(429, 210));
    QCOMPARE(box, frmSplash::startupPicture().copy(0, 0, 429, 210).convertToFormat(QImage::Format_RGB32));
}

void TestStartup::missingDatabaseEndsAfterTheWait()
{
    Observed seen;
    QDateTime messageAt;
    QString messageTitle;
    ModalAnswer::act([&](QWidget *box) {
        messageAt = Clock::now();
        messageTitle = box->windowTitle();
        ModalAnswer::click(box, QStringLiteral("OK"));
    });
    QPointer<frmSplash> splash = runStartup(seen);
    splash->show();
    QTRY_COMPARE(m_ended, 1);

    // The message, then the box's one caption.
    QCOMPARE(ModalAnswer::takeSeen(), QStringList({QStringLiteral("Kabreloデータベースが見つかりません。\nOK")}));
    QCOMPARE(messageTitle, QStringLiteral("Kabrelo"));
    // After the whole wait.
    QCOMPARE(messageAt, QDateTime(kStart.date(), QTime(10, 0, 4)));
    QVERIFY(!KabuDBIsOpen());
    QVERIFY(!QFileInfo::exists(QDir(m_env->programFolder()).filePath(QStringLiteral("kabu.mdb"))));
    // Nothing after it ran: no setting read, no frame.
    QCOMPARE(seen.steps, QStringList({"wait"}));
    QCOMPARE(PriceTime, 0);
    QCOMPARE(MaxChace, 0);
    QCOMPARE(UpdStt, QString());
}

void TestStartup::netscapePathFromTheRegistry_data()
{
    QTest::addColumn<QByteArray>("registry");
    QTest::addColumn<QString>("path");
    QTest::newRow("no registry") << QByteArray() << QString();
    QTest::newRow("version without its Main key")
        << QByteArray("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Netscape\\Netscape Navigator]\n\"CurrentVersion\"=\"4.79\"\n")
        << QString();
    QTest::newRow("Main without the install folder")
        << QByteArray("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Netscape\\Netscape Navigator]\n\"CurrentVersion\"=\"4.79\"\n"
                      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Netscape\\Netscape Navigator\\4.79\\Main]\n\"Other\"=\"x\"\n")
        << QString();
    QTest::newRow("installed")
        << QByteArray("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Netscape\\Netscape Navigator]\n\"CurrentVersion\"=\"4.79\"\n"
                      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Netscape\\Netscape Navigator\\4.79\\Main]\n"
                      "\"Install Directory\"=\"/opt/netscape\"\n")
        << QStringLiteral("/opt/netscape/Program/Netscape.exe");
    QTest::newRow("another version's folder is not taken")
        << QByteArray("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Netscape\\Netscape Navigator]\n\"CurrentVersion\"=\"6.0\"\n"
                      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Netscape\\Netscape Navigator\\4.79\\Main]\n"
                      "\"Install Directory\"=\"/opt/netscape\"\n")
        << QString();
}

void TestStartup::netscapePathFromTheRegistry()
{
    QFETCH(QByteArray, registry);
    QFETCH(QString, path);
    m_env->installDeliveredDb();
    if (!registry.isEmpty())
        writeFile(Registry::filePath(QStringLiteral("Kabrelo")), registry);
    Observed seen;
    runStartup(seen)->show();
    QTRY_VERIFY(seen.steps.contains(QStringLiteral("show frame")));
    QCOMPARE(seen.netscapeAtShow, path);
    QVERIFY(ModalAnswer::takeSeen().isEmpty());
}

void TestStartup::placementOfAnEmptyStore()
{
    qint32 left = -1, top = -1, width = -1, height = -1;
    quint8 state = 9;
    Load_RegValue(QStringLiteral("mdiKabrelo"), left, top, width, height, state);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    QCOMPARE(state, quint8(2));
    QCOMPARE(left, 0);
    QCOMPARE(top, 0);
    QCOMPARE(width, screen.width() * 15);
    QCOMPARE(height, screen.height() * 15);
    QVERIFY(!QFileInfo::exists(iniPath()));
}

void TestStartup::placementRoundTrip()
{
    auto *frame = new QMainWindow;
    frame->setObjectName(QStringLiteral("mdiKabrelo"));
    Forms::load(frame);
    frame->move(100, 50);
    frame->resize(640, 480);
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame));
    const QPoint pos = frame->pos();
    const QSize size = frame->size();
    // A window of the same name loaded later is not the one saved.
    QMainWindow later;
    later.setObjectName(QStringLiteral("mdiKabrelo"));
    Forms::load(&later);
    later.setGeometry(300, 200, 320, 240);
    later.show();
    QVERIFY(QTest::qWaitForWindowExposed(&later));
    Save_RegValue(QStringLiteral("mdiKabrelo"));
    QVERIFY(ModalAnswer::takeSeen().isEmpty());

    const QByteArray ini = fileBytes(iniPath());
    QVERIFY2(ini.contains("[mdiKabrelo]\nHeight=" + QByteArray::number(size.height() * 15)), ini.constData());
    QVERIFY(ini.contains("Left=" + QByteArray::number(pos.x() * 15)));
    QVERIFY(ini.contains("WindowState=0"));

    qint32 left = 0, top = 0, width = 0, height = 0;
    quint8 state = 9;
    Load_RegValue(QStringLiteral("mdiKabrelo"), left, top, width, height, state);
    QCOMPARE(state, quint8(0));
    QCOMPARE(QRect(left, top, width, height), QRect(pos.x() * 15, pos.y() * 15, size.width() * 15,
                                                     size.height() * 15));

    // Applied to the next frame, the placement puts it where the last one was.
    delete frame;
    QMainWindow next;
    next.move(left / 15, top / 15);
    next.resize(width / 15, height / 15);
    next.show();
    QVERIFY(QTest::qWaitForWindowExposed(&next));
    QCOMPARE(next.pos(), pos);
    QCOMPARE(next.size(), size);
}

void TestStartup::maximisedAndMinimisedFrames()
{
    writeFile(iniPath(), "[mdiKabrelo]\nWindowState=0\nLeft=1500\nTop=750\nWidth=9600\nHeight=7200\n");
    QMainWindow frame;
    frame.setObjectName(QStringLiteral("mdiKabrelo"));
    Forms::load(&frame);
    frame.resize(300, 200);
    frame.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    Save_RegValue(QStringLiteral("mdiKabrelo"));
    // Only the state changes: the normal placement saved last is kept.
    QCOMPARE(fileBytes(iniPath()),
             QByteArray("[mdiKabrelo]\nHeight=7200\nLeft=1500\nTop=750\nWidth=9600\nWindowState=2\n"));

    frame.showMinimized();
    QTRY_VERIFY(frame.isMinimized());
    const QByteArray before = fileBytes(iniPath());
    Save_RegValue(QStringLiteral("mdiKabrelo"));
    QCOMPARE(fileBytes(iniPath()), before);
    QVERIFY(ModalAnswer::takeSeen().isEmpty());
}

void TestStartup::placementFailuresAreReported_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("message");
    // Four lines joined by CR LF.
    const QString load = QStringLiteral("レジストリ読込中にエラーが発生しました。\r\n\r\nモジュール  ：Module1\r\n"
                                        "プロシージャ：Load_RegValue");
    const QString save = QStringLiteral("レジストリ登録中にエラーが発生しました。\r\n\r\nモジュール  ：Module1\r\n"
                                        "プロシージャ：Save_RegValue");
    QTest::newRow("stored text is no number") << "bad text" << load;
    QTest::newRow("state does not fit a byte") << "bad state" << load;
    QTest::newRow("no window of that name") << "no window" << save;
    QTest::newRow("the window of that name has unloaded") << "unloaded" << save;
    QTest::newRow("settings file cannot be written") << "unwritable" << save;
}

void TestStartup::placementFailuresAreReported()
{
    QFETCH(QString, what);
    QFETCH(QString, message);
    QString title;
    ModalAnswer::act([&](QWidget *box) {
        title = box->windowTitle();
        ModalAnswer::click(box, QStringLiteral("OK"));
    });
    qint32 left = -1, top = -2, width = -3, height = -4;
    quint8 state = 9;
    if (what == QLatin1String("bad text")) {
        writeFile(iniPath(), "[mdiKabrelo]\nWindowState=0\nLeft=120\nTop=abc\n");
        Load_RegValue(QStringLiteral("mdiKabrelo"), left, top, width, height, state);
        // What was read before the failure stays read; the rest as passed.
        QCOMPARE(state, quint8(0));
        QCOMPARE(left, 120);
        QCOMPARE(QList<qint32>({top, width, height}), QList<qint32>({-2, -3, -4}));
    } else if (what == QLatin1String("bad state")) {
        writeFile(iniPath(), "[mdiKabrelo]\nWindowState=256\n");
        Load_RegValue(QStringLiteral("mdiKabrelo"), left, top, width, height, state);
        QCOMPARE(state, quint8(9));
        QCOMPARE(left, -1);
    } else if (what == QLatin1String("no window")) {
        Save_RegValue(QStringLiteral("mdiKabrelo"));
        QVERIFY(!QFileInfo::exists(iniPath()));
    } else if (what == QLatin1String("unloaded")) {
        // Still on the screen for a moment, but no longer one of the program's windows.
        auto *frame = new QMainWindow;
        frame->setObjectName(QStringLiteral("mdiKabrelo"));
        Forms::load(frame);
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        Forms::unload(frame);
        Save_RegValue(QStringLiteral("mdiKabrelo"));
        QVERIFY(!QFileInfo::exists(iniPath()));
    } else {
        auto *frame = new QMainWindow;
        frame->setObjectName(QStringLiteral("mdiKabrelo"));
        Forms::load(frame);
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QVERIFY(QDir().mkpath(iniPath())); // a folder in the settings file's place
        Save_RegValue(QStringLiteral("mdiKabrelo"));
    }
    // The box shows each CR LF as one line break, then its one caption.
    QCOMPARE(ModalAnswer::takeSeen(),
             QStringList({QString(message).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) + QStringLiteral("\nOK")}));
    QCOMPARE(title, QStringLiteral("実行時エラー"));
}

void TestStartup::programStartsThroughItsStartupWindow()
{
    // The program itself, from a program folder with the delivered database:
    // it starts through its start-up window (the real 4-second wait included)
    // into its frame, and keeps running there.
    const QString program = QDir(m_env->programFolder()).filePath(QStringLiteral("Kabrelo"));
    QVERIFY(QFile::copy(QStringLiteral(KABRELO_BIN_DIR "/Kabrelo"), program));
    const QString db = m_env->installDeliveredDb();
    QVERIFY(!Database::hasTable(QSqlDatabase(), QStringLiteral("ZARABA")));

    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_env->configHome());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The frame's home page is the portal's top page: kept on this machine.
    env.insert(QStringLiteral("KABRELO_NET_BASE"), QStringLiteral("http://127.0.0.1:9"));
    run.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    run.start(program, {});
    QVERIFY(run.waitForStarted());

    // The database check ran: the program's own tables appear in the file.
    auto checked = [&db] {
        QString error;
        if (!Database::openExisting(QStringLiteral("check"), db, &error))
            return false;
        const bool has = Database::hasTable(QSqlDatabase::database(QStringLiteral("check")), QStringLiteral("ZARABA"));
        Database::close(QStringLiteral("check"));
        return has;
    };
    QTRY_VERIFY(checked());
    QVERIFY2(timer.elapsed() >= 2900, qPrintable(QString::number(timer.elapsed())));
    // The start-up has ended into the frame: the program goes on running.
    QVERIFY(!run.waitForFinished(2000));
    QCOMPARE(run.state(), QProcess::Running);
    run.kill();
    QVERIFY(run.waitForFinished(10000));
    // Loading the settings wrote nothing.
    QVERIFY(!QFileInfo::exists(iniPath()));
}

// The database check as the start-up runs it, refused: its one box says
// `told` and is answered, and the program ends.
void TestStartup::startIsRefusedWith(const QString &told)
{
    ModalAnswer::clickButton(QStringLiteral("OK"));
    Check_Database();
    QCOMPARE(m_ended, 1);
    // The box breaks a long message into lines of its own.
    QStringList seen = ModalAnswer::takeSeen();
    if (seen.size() == 1)
        seen.first().remove(QLatin1Char('\n'));
    QCOMPARE(seen, QStringList({told + QStringLiteral("OK")}));
}

// The database check as the start-up runs it, on the file in the program
// folder: true when it went through (the database is then closed again).
bool TestStartup::startsWell()
{
    // A start that fails shows its message: it is answered (and told) here,
    // by a timer that goes with this call.
    QString told;
    QTimer answer;
    answer.setInterval(20);
    connect(&answer, &QTimer::timeout, this, [&told] {
        QWidget *box = QApplication::activeModalWidget();
        if (box && box->isVisible()) {
            told = ModalAnswer::textOf(box);
            ModalAnswer::click(box, QStringLiteral("OK"));
        }
    });
    answer.start();
    m_ended = -1;
    Check_Database();
    const bool ok = m_ended == -1 && KabuDBIsOpen();
    KabuDatabase::close();
    if (!told.isEmpty())
        qWarning().noquote() << "the start failed:" << told;
    return ok;
}

void TestStartup::startFailureNamesItsCause_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("told");
    // The database in WAL mode, as the program leaves it: before the engine
    // can read it, it sizes its shared-memory file, and on a full disk that
    // fails as a disk I/O error.
    QTest::newRow("no room on the disk") << "0 KB" << kFull;
    QTest::newRow("16 KB free on the disk") << "16 KB" << kFull;
    QTest::newRow("the disk refuses the write") << "I/O"
                                                << QStringLiteral("ディスクの読み書きに失敗したため、"
                                                                  "Kabreloデータベースを使えません。");
    QTest::newRow("the disk cannot read the file") << "reads fail"
                                                    << QStringLiteral("ディスクの読み書きに失敗したため、"
                                                                      "Kabreloデータベースを使えません。");
    QTest::newRow("read-only disk") << "read-only disk"
                                    << QStringLiteral("Kabreloデータベースのあるディスクが読み取り専用のため、"
                                                      "書き込めません。");
    QTest::newRow("read-only file") << "read-only file"
                                    << QStringLiteral("Kabreloデータベースのファイルが読み取り専用のため、"
                                                      "書き込めません。");
    QTest::newRow("read-only folder") << "read-only folder"
                                      << QStringLiteral("Kabreloデータベースのあるフォルダに書き込めないため、"
                                                        "データベースを使えません。");
    QTest::newRow("file that may not be read") << "unreadable"
                                               << QStringLiteral("Kabreloデータベースのファイルを読み込む権限が"
                                                                 "ないため、開けません。");
    QTest::newRow("folder that may not be searched")
        << "unsearchable" << QStringLiteral("Kabreloデータベースのファイルを読み込む権限がないため、開けません。");
    const QString damaged = QStringLiteral("Kabreloデータベースのファイルが壊れているか、"
                                           "データベースのファイルではありません。");
    QTest::newRow("damaged pages") << "damaged" << damaged;
    QTest::newRow("a text file in its place") << "text" << damaged;
    // A refusal of the engine's that names no cause of its own: told in
    // the program's words, never the engine's English.
    QTest::newRow("the engine out of memory")
        << "no memory" << QStringLiteral("Kabreloデータベースの準備に失敗しました（メモリが足りません）。");
    QTest::newRow("a stock master table missing")
        << "no TARGET"
        << QStringLiteral("Kabreloデータベースに銘柄マスタ（目標高値と目標安値、テーブル「TARGET」）がないため、起動できません。");
}

// A database that is there but cannot be used is never called missing: the
// one message names the cause, the program ends, the file stays as it was,
// and with the cause gone the next start goes through.
void TestStartup::startFailureNamesItsCause()
{
    QFETCH(QString, cause);
    QFETCH(QString, told);
    const QString folder = m_env->programFolder();
    std::optional<SmallDisk> disk;
    if (cause.endsWith(QLatin1String(" KB")) || cause == QLatin1String("read-only disk")) {
        disk.emplace(folder, 1024);
        if (!disk->mounted())
            QSKIP("a small disk of its own needs the right to mount one (root)");
    }
    const QString db = m_env->installDeliveredDb();
    QVERIFY(startsWell());
    // Left in WAL mode, closed, with no log beside it.
    QCOMPARE(fileBytes(db).mid(18, 2), QByteArray("\x02\x02", 2));
    QVERIFY(!QFile::exists(db + "-wal"));

    QVERIFY(spoilDatabaseFile(db, cause));
    if (cause == QLatin1String("no TARGET")) {
        QVERIFY(KabuDatabase::open(db, nullptr));
        QVERIFY(Database::exec(KabuDB(), "ALTER TABLE TARGET RENAME TO TARGET_AWAY"));
        KabuDatabase::close();
    }
    const QByteArray before = fileBytes(db);
    const QStringList content = contentOf(db);

    std::optional<FileSizeLimit> limit;
    std::optional<OrdinaryRights> rights;
    std::optional<FailingReads> reads;
    const QByteArray file = QFile::encodeName(db), dir = QFile::encodeName(folder);
    // Setting the engine's hard limit lowers its soft one too: both go back.
    const sqlite3_int64 softLimit = sqlite3_soft_heap_limit64(-1);
    const auto noLimit = qScopeGuard([softLimit] {
        sqlite3_hard_heap_limit64(0);
        sqlite3_soft_heap_limit64(softLimit);
    });
    if (cause == QLatin1String("reads fail")) {
        reads.emplace(db);
    } else if (cause == QLatin1String("no memory")) {
        sqlite3_hard_heap_limit64(1);
    } else if (cause == QLatin1String("read-only disk")) {
        QVERIFY(disk->setReadOnly(true));
    } else if (cause == QLatin1String("0 KB")) {
        QVERIFY(disk->leave(0));
    } else if (cause == QLatin1String("16 KB")) {
        QVERIFY(disk->leave(16 * 1024));
    } else if (cause == QLatin1String("I/O")) {
        // No write of the process goes past 16 KB into a file: the engine's
        // shared-memory file needs 32 KB.
        QVERIFY(limit.emplace(16 * 1024).isSet());
    } else {
        // Permissions as an ordinary user meets them: what is changed, to
        // what, and what this program may then no longer do.
        struct Rights
        {
            const char *cause;
            bool changesFolder;
            mode_t mode;
            bool checksFolder;
            int denied;
        };
        static const Rights kRights[] = {{"read-only file", false, 0444, false, W_OK},
                                         {"read-only folder", true, 0555, true, W_OK},
                                         {"unsearchable", true, 0600, false, F_OK},
                                         {"unreadable", false, 0200, false, R_OK}};
        for (const Rights &r : kRights)
            if (cause == QLatin1String(r.cause)) {
                rights.emplace();
                QCOMPARE(::chmod((r.changesFolder ? dir : file).constData(), r.mode), 0);
                QVERIFY(::faccessat(AT_FDCWD, (r.checksFolder ? dir : file).constData(), r.denied, AT_EACCESS) != 0);
            }
    }

    startIsRefusedWith(told);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!KabuDBIsOpen());
    // Nothing is left beside the file for a later start to reckon with (a
    // disk that failed the engine's own files may leave them, empty, to the
    // next start).
    if (!limit && !(disk && cause != QLatin1String("read-only disk")))
        QCOMPARE(sideFiles(db), QStringList());

    // The cause goes: the file is as it was, and the next start goes through.
    // Rights are given back by the user, who starts the program again with
    // the same rights as before.
    limit.reset();
    reads.reset();
    sqlite3_hard_heap_limit64(0);
    sqlite3_soft_heap_limit64(softLimit);
    if (disk) {
        QVERIFY(disk->setReadOnly(false));
        QVERIFY(cause == QLatin1String("read-only disk") || disk->makeRoom());
    }
    QCOMPARE(::chmod(dir.constData(), 0700), 0);
    QCOMPARE(::chmod(file.constData(), 0600), 0);
    QCOMPARE(fileBytes(db), before);
    if (cause == QLatin1String("damaged") || cause == QLatin1String("text"))
        return;
    QCOMPARE(contentOf(db), content);
    if (cause == QLatin1String("no TARGET")) {
        QVERIFY(KabuDatabase::open(db, nullptr));
        QVERIFY(Database::exec(KabuDB(), "ALTER TABLE TARGET_AWAY RENAME TO TARGET"));
        KabuDatabase::close();
    }
    QVERIFY(startsWell());
    QVERIFY(hasVewDataTrigger(contentOf(db)));
    QVERIFY(ModalAnswer::takeSeen().isEmpty());
    QCOMPARE(sideFiles(db), QStringList());
}

void TestStartup::readOnlySideFilesOfAnEarlierStart_data()
{
    QTest::addColumn<int>("owner");
    QTest::addColumn<QString>("told"); // "" = the start goes through
    QTest::newRow("left by the user's own start") << -1 << QString();
    QTest::newRow("left by another user's start")
        << 65534
        << QStringLiteral("Kabreloデータベースの作業用ファイル「kabu.mdb-shm」と「kabu.mdb-wal」に書き込めないため、"
                          "データベースを使えません。");
}

// A start on the read-only file, before the program refused such a file
// outright, left read-only log and shared-memory files beside it. Once the
// user has made the file writable, the start opens it: the user's own
// files get their rights back; another user's, which the program may not
// change, are named, and once they are gone the start goes through.
void TestStartup::readOnlySideFilesOfAnEarlierStart()
{
    QFETCH(int, owner);
    QFETCH(QString, told);
    const QString db = m_env->installDeliveredDb();
    QVERIFY(startsWell());
    if (owner >= 0 && geteuid() != 0)
        QSKIP("giving files to another user needs root");
    QVERIFY(leaveReadOnlySideFiles(db, owner));
    const QByteArray before = fileBytes(db);

    OrdinaryRights rights;
    if (!told.isEmpty()) {
        startIsRefusedWith(told);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(fileBytes(db), before);
        // The user takes them away, as the message says of them.
        QVERIFY(QFile::remove(db + "-shm"));
        QVERIFY(QFile::remove(db + "-wal"));
    }
    QVERIFY(startsWell());
    QVERIFY(ModalAnswer::takeSeen().isEmpty());
    QVERIFY(hasVewDataTrigger(contentOf(db)));
    QCOMPARE(sideFiles(db), QStringList());
}

void TestStartup::upkeepIsStoredWholeOrNotAtAll_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("freeKb");
    QTest::addColumn<bool>("goesThrough");
    // Next day: yesterday's intraday rows to purge, the stored queries to
    // write afresh. Written one statement after the other, the start used to
    // stop between VewData and its trigger here.
    QTest::newRow("next day, 48 KB free") << QDate(2003, 3, 6) << 48 << true;
    QTest::newRow("next day, 64 KB free") << QDate(2003, 3, 6) << 64 << true;
    // The first start of a new year has its price table to make as well:
    // more than the disk holds.
    QTest::newRow("new year, 64 KB free") << QDate(2004, 1, 5) << 64 << false;
}

// The start-up's upkeep on a disk that has little room (the database in WAL
// mode, its log and shared-memory file on the same disk): it is stored
// whole, or, when the room runs out part-way, not at all, VewData keeping the
// trigger that writes through it; with room again the next start does it all.
void TestStartup::upkeepIsStoredWholeOrNotAtAll()
{
    QFETCH(QDate, today);
    QFETCH(int, freeKb);
    QFETCH(bool, goesThrough);
    SmallDisk disk(m_env->programFolder(), 2048);
    if (!disk.mounted())
        QSKIP("a small disk of its own needs the right to mount one (root)");
    const QString db = m_env->installDeliveredDb();
    QVERIFY(startsWell());
    QVERIFY(KabuDatabase::open(db, nullptr));
    for (const char *code : {"7203", "6758", "9984"})
        QVERIFY(Database::exec(KabuDB(),
                               "INSERT INTO ZARABA (SCODE, TIME, \"DATE\", E_PRICE) VALUES (?, '15:00', ?, 2600)",
                               {QString::fromLatin1(code), Storage::fromDate(kStart.date())}));
    KabuDatabase::close();
    const QStringList content = contentOf(db);
    QVERIFY(hasVewDataTrigger(content));
    QVERIFY(holds(content, QStringLiteral("ZARABA: 7203|")));
    const QByteArray before = fileBytes(db);

    Clock::setFixed(QDateTime(today, QTime(9, 0)));
    QVERIFY(disk.leave(freeKb * 1024));
    const QString yearTable = QStringLiteral("table PRICE_LIST%1: ").arg(today.year());
    if (goesThrough) {
        QVERIFY(startsWell());
        QVERIFY(ModalAnswer::takeSeen().isEmpty());
        QVERIFY(disk.makeRoom());
    } else {
        ModalAnswer::clickButton(QStringLiteral("OK"));
        Check_Database();
        QCOMPARE(m_ended, 1);
        QCOMPARE(ModalAnswer::takeSeen(), QStringList({kFull + QStringLiteral("\nOK")}));
        QVERIFY(!KabuDBIsOpen());
        QVERIFY(disk.makeRoom());
        QCOMPARE(fileBytes(db), before);
        QCOMPARE(contentOf(db), content);
        QVERIFY(startsWell());
    }
    const QStringList after = contentOf(db);
    QVERIFY(hasVewDataTrigger(after));
    for (const char *view : {"view VewData: ", "view DayTrade: ", "view ZARABA_NOW: "})
        QVERIFY2(holds(after, QString::fromLatin1(view)), view);
    QVERIFY(holds(after, yearTable));
    QVERIFY(!holds(after, QStringLiteral("ZARABA: ")));
}

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
