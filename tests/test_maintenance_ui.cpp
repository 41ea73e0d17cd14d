// Vesslor's windows driven as a user drives them: the splash, the frame with
// and without its database, the lists, detail windows, the record editor,
// the deletes, backup and restore, the CSV output, help and About.
#include "basmaster.h"
#include "clock.h"
#include "csvimport.h"
#include "kabudb.h"
#include "codepage932.h"
#include "database.h"
#include "failingreads.h"
#include "filesizelimit.h"
#include "fulldisk.h"
#include "forms.h"
#include "frmabout.h"
#include "frmdetail.h"
#include "frmrecord.h"
#include "frmsplash.h"
#include "mdimaster.h"
#include "modalanswer.h"
#include "ordinaryrights.h"
#include "pricelistdata.h"
#include "smalldisk.h"
#include "spoileddatabase.h"
#include "settingsstore.h"
#include "settingsvalues.h"
#include "statementrows.h"
#include "stockname.h"
#include "testenv.h"
#include "vesslorfixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QScreen>
#include <QScrollBar>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <QTreeWidget>
#include <QtTest>
#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <dlfcn.h>
#include <memory>
#include <optional>

namespace {

// A folder whose flush to the disk fails, as a failing disk fails it; ""
// for none.
QString failingFolderFlush;
// A folder whose files' flushes to the disk fail, as a failing disk fails
// them; "" for none.
QString failingFileFlushIn;

} // namespace

// Every fsync of the process comes here first: a flush of that folder, or of
// a file in the other, fails; every other goes on to the system's.
extern "C" int fsync(int fd)
{
    static const auto system = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    if (!failingFolderFlush.isEmpty() || !failingFileFlushIn.isEmpty()) {
        const QString path = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd));
        if ((!failingFolderFlush.isEmpty() && path == failingFolderFlush)
            || (!failingFileFlushIn.isEmpty() && QFileInfo(path).absolutePath() == failingFileFlushIn)) {
            errno = EIO;
            return -1;
        }
    }
    return system(fd);
}

namespace {

QString u(const char *s)
{
    return QString::fromUtf8(s);
}

struct Seen
{
    QString title;
    QString text;
    bool onScreen = false; // the whole box, its frame too, on its screen
};
using SeenList = std::shared_ptr<QList<Seen>>;

void chain(SeenList seen, QStringList buttons)
{
    if (buttons.isEmpty())
        return;
    const QString first = buttons.takeFirst();
    ModalAnswer::act([seen, first, buttons](QWidget *w) {
        seen->append({w->windowTitle(), ModalAnswer::textOf(w),
                      w->screen() && w->screen()->geometry().contains(w->frameGeometry())});
        ModalAnswer::click(w, first);
        chain(seen, buttons);
    });
}

// Answers the next modal windows in turn, one button each, keeping their
// titles and texts.
SeenList answer(const QStringList &buttons)
{
    auto seen = std::make_shared<QList<Seen>>();
    chain(seen, buttons);
    return seen;
}

QSqlDatabase db()
{
    return Vesslor::KabuDB();
}

int count(const QString &sql)
{
    return Database::scalar(db(), sql).toInt();
}

QStringList column(QTreeWidget *list, int c)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(c);
    return out;
}

// Every row of a year's price table, its values joined by "|".
QStringList priceListRows(const QString &year = QStringLiteral("2002"))
{
    QStringList out;
    QSqlQuery q(db());
    if (!q.exec(QStringLiteral("SELECT * FROM PRICE_LIST%1 ORDER BY YMD, SCODE").arg(year)))
        return {QStringLiteral("<failed>")};
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < q.record().count(); ++i)
            values << q.value(i).toString();
        out << values.join(QLatin1Char('|'));
    }
    return out;
}

QStringList captions(QMdiArea *area)
{
    QStringList out;
    for (QMdiSubWindow *w : area->subWindowList())
        out << w->widget()->windowTitle();
    return out;
}

// The files of a folder (hidden ones too) by name, with their bytes.
QHash<QString, QByteArray> filesOf(const QDir &folder)
{
    QHash<QString, QByteArray> files;
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden))
        files.insert(name, fileBytes(folder.filePath(name)));
    return files;
}

QList<QUrl> &opened()
{
    static QList<QUrl> urls;
    return urls;
}

// What the tool asks the desktop to open is kept in opened(), and nothing opens.
void keepOpened()
{
    Vesslor::mdiMaster::setUrlOpener([](const QUrl &url) {
        opened() << url;
        return true;
    });
}

} // namespace

class TestMaintenanceUi : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void splashRevealsAndWaitsFourSeconds();
    void withoutDatabaseTheFrameStaysOpen();
    void startupNamesWhyTheDatabaseCannotBeUsed_data();
    void startupNamesWhyTheDatabaseCannotBeUsed();
    void readOnlySideFilesOfAnEarlierStart_data();
    void readOnlySideFilesOfAnEarlierStart();
    void exitQuestion();
    void theFrameGoneFollowsNoActivation();
    void yearBoxAndLists();
    void detailWindowsAndTheirCommands();
    void recordEditor();
    void recordEditorOfAGoneRowCannotUpdate();
    void rowDelete();
    void dateDeleteClosesItsWindows();
    void stockDeleteClosesOnlyThatStocksWindows();
    void codesOfDigitsAndALetterThroughEveryCommand();
    void codesOfAnEarlierRegisterThroughTheOutputs();
    void oneStockWhoseRowsHoldItsCodeBothWays_data();
    void oneStockWhoseRowsHoldItsCodeBothWays();
    void whichStockACodesRowsAreOnEveryRoad_data();
    void whichStockACodesRowsAreOnEveryRoad();
    void namesAsTheBoxesStoreThemComeBackFromEveryFile_data();
    void namesAsTheBoxesStoreThemComeBackFromEveryFile();
    void dayFilesOfRenamedAndDeletedStocksComeBack_data();
    void dayFilesOfRenamedAndDeletedStocksComeBack();
    void aRegisteredStockNeverRefusesADayFileThatReadsWithoutIt_data();
    void aRegisteredStockNeverRefusesADayFileThatReadsWithoutIt();
    void deleteAllNeedsAYear();
    void backupAndRestoreCommands();
    void theImportsRecordsRestoreWithTheirTables_data();
    void theImportsRecordsRestoreWithTheirTables();
    void backupOnAFullDisk();
    void backupWhoseFolderCannotBeFlushed();
    void backupToAFolderThatTakesNoFile_data();
    void backupToAFolderThatTakesNoFile();
    void restoreTheDatabaseCannotTake_data();
    void restoreTheDatabaseCannotTake();
    void restoreQuotesAnExcerptOfWhatItRead_data();
    void restoreQuotesAnExcerptOfWhatItRead();
    void damagedBackupsAreRefusedBlankLinesSkipped();
    void restoreNamesFilesReadablyAndCountsTheRest();
    void csvOutputCommand();
    void csvOutputThatCannotBeWritten_data();
    void csvOutputThatCannotBeWritten();
    void stockCsvOfARowOfAnotherYearIsRefused();
    void csvOfANameWithASlashIsRefused();
    void theFolderBrowserStartsAtTheProgramFolder();
    void helpMailAndAbout();
    void splitterAndBars();

private:
    Vesslor::mdiMaster *openFrame(bool expectMessage = false);
    void pickYear(const QString &year);
    void pickItem(const QString &text);
    Vesslor::frmDetail *openItem(const QString &text);
    // Registers the names as stocks 9991, 9992, ..., as the register's boxes store them.
    void registerNames(const QStringList &names);
    // A row of that day for each of those stocks, under the name the register holds.
    void holdRowsOfDay(const QString &day);
    // Vesslor's day file of 2003/01/08 through its date window, the frame it opened.
    Vesslor::mdiMaster *writeDayFile();

    TestEnv *m_env = nullptr;
    QPointer<Vesslor::mdiMaster> m_frame;
    QString m_outFolder;
};

void TestMaintenanceUi::initTestCase()
{
    QApplication::setApplicationName(u("Vesslor"));
    QApplication::setApplicationVersion(u("1.0.11"));
    keepOpened();
}

void TestMaintenanceUi::init()
{
    m_env = new TestEnv;
    VesslorFixture::install(*m_env);
    // Explorer stays shut in tests.
    QVERIFY(SettingsStore::SaveSetting(u("Vesslor"), u("Excel"), u("Shell"), u("0")));
    m_outFolder = QDir(m_env->root()).filePath(u("out"));
    QDir().mkpath(m_outFolder);
    const QString folder = m_outFolder;
    Vesslor::mdiMaster::setFolderChooser([folder](const QString &, const QString &) { return folder; });
    opened().clear();
    Clock::setFixed(QDateTime(QDate(2003, 12, 15), QTime(10, 0)));
}

void TestMaintenanceUi::cleanup()
{
    if (m_frame) {
        answer({u("はい")});
        m_frame->close();
        QTRY_VERIFY(!m_frame);
    }
    ModalAnswer::takeSeen();
    Vesslor::closeKabuDB();
    Clock::reset();
    delete m_env;
    m_env = nullptr;
}

Vesslor::mdiMaster *TestMaintenanceUi::openFrame(bool expectMessage)
{
    auto *f = new Vesslor::mdiMaster;
    m_frame = f;
    f->show();
    if (!expectMessage)
        f->Form_Load();
    return f;
}

void TestMaintenanceUi::pickYear(const QString &year)
{
    QComboBox *box = m_frame->cmbYear;
    const int i = box->findText(year);
    QVERIFY(i >= 0);
    box->setCurrentIndex(i);
    emit box->activated(i);
}

void TestMaintenanceUi::pickItem(const QString &text)
{
    const auto found = m_frame->lvwMaster->findItems(text, Qt::MatchExactly, 0);
    QVERIFY(!found.isEmpty());
    m_frame->lvwMaster->clearSelection();
    found.first()->setSelected(true);
}

Vesslor::frmDetail *TestMaintenanceUi::openItem(const QString &text)
{
    pickItem(text);
    const int before = int(m_frame->mdiArea->subWindowList().size());
    m_frame->mnuDopen->trigger();
    if (m_frame->mdiArea->subWindowList().size() != before + 1)
        return nullptr;
    return qobject_cast<Vesslor::frmDetail *>(m_frame->mdiArea->activeSubWindow()->widget());
}

void TestMaintenanceUi::registerNames(const QStringList &names)
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QVariantList stock{u("999%1").arg(i + 1), StockName::stored(names.at(i))};
        QVERIFY(Database::exec(db(), u("INSERT INTO COMPANY (SCODE, NAME, GYOUID, TOKYO, OSAKA, NAGOYA, SAPPORO, "
                                       "NIIGATA, KYOTO, HIROSHIMA, FUKUOKA, ONE, TWO, NEWTWO, TENTO, DOW225, DOW300, "
                                       "DOW500) VALUES (?, ?, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0)"),
                               stock));
        QVERIFY(Database::exec(db(), u("INSERT INTO URL (SCODE, NAME, URL1) VALUES (?, ?, 'http://example.invalid/')"),
                               stock));
    }
}

void TestMaintenanceUi::holdRowsOfDay(const QString &day)
{
    QVERIFY(Database::exec(db(), u("INSERT INTO PRICE_LIST2003 (YMD, SCODE, NAME, MARKET, STT, HI, LOW, \"END\", YES, "
                                   "STOCK, YHI, YHMD, YLI, YLMD, RITU) SELECT ?, SCODE, NAME, '1', 300, 310, "
                                   "295, 305, '+5', 1000, 0, '', 0, '', 0 FROM COMPANY WHERE SCODE LIKE '999_'"),
                           {day}));
}

Vesslor::mdiMaster *TestMaintenanceUi::writeDayFile()
{
    Vesslor::mdiMaster *f = openFrame();
    f->mnuVymd->trigger();
    pickYear(u("2003"));
    if (!openItem(u("2003/01/08")))
        return nullptr;
    f->mnuVout->trigger();
    return QDir(m_outFolder).entryList(QDir::Files) == QStringList{u("2003年01月08日.csv")} ? f : nullptr;
}

void TestMaintenanceUi::splashRevealsAndWaitsFourSeconds()
{
    QCOMPARE(Vesslor::frmSplash::revealWidths(12), QList<int>{1});
    const QList<int> w400 = Vesslor::frmSplash::revealWidths(400);
    QCOMPARE(w400.first(), 1);
    QCOMPARE(w400.value(1), 4);
    QCOMPARE(w400.last(), 388);

    auto *splash = new Vesslor::frmSplash;
    QPointer<Vesslor::frmSplash> guard(splash);
    const QColor before = splash->picture().pixelColor(200, 40);
    int turns = 0;
    bool frameShown = false;
    Clock::setFixed(QDateTime(QDate(2003, 12, 15), QTime(10, 0, 0, 700)));
    // The wait answers no events: the splash must be on the screen before it.
    bool shownDuringWait = false;
    splash->setWaitTurn([&turns, &shownDuringWait, &guard] {
        if (turns == 0)
            shownDuringWait = guard && guard->windowHandle() && guard->windowHandle()->isExposed();
        ++turns;
        Clock::advance(100);
    });
    splash->setShowFrame([&frameShown, &guard] { frameShown = guard.isNull() || !guard->isVisible(); });
    splash->show();
    QTRY_VERIFY(frameShown);
    // From 10:00:00 (the whole second) to 10:00:04, 100 ms a turn from 10:00:00.7.
    QCOMPARE(turns, 33);
    QVERIFY(shownDuringWait);
    QVERIFY(splash == nullptr || guard.isNull() || !guard->isVisible());
    QTRY_VERIFY(guard.isNull());
    Q_UNUSED(before);
}

void TestMaintenanceUi::withoutDatabaseTheFrameStaysOpen()
{
    QVERIFY(QFile::remove(QDir(m_env->programFolder()).filePath(u("kabu.mdb"))));
    Vesslor::mdiMaster *f = openFrame(true);
    auto seen = answer({u("OK")});
    f->Form_Load();
    QCOMPARE(seen->size(), 1);
    QCOMPARE(seen->at(0).title, u("Error"));
    QCOMPARE(seen->at(0).text, u("Kabreloのデータベースが見つかりません。Kabreloと同じフォルダに配置してください。"));
    QVERIFY(f->isVisible());
    QVERIFY(!f->DatabaseOpened);
    QCOMPARE(f->cmbYear->count(), 0);
    // The commands that need the database say so.
    seen = answer({u("はい"), u("OK")});
    f->mnuDbackup->trigger();
    QCOMPARE(seen->size(), 2);
    QCOMPARE(seen->at(1).text, u("バックアップ・ファイルの作成に失敗しました。"));
    QVERIFY(!QFile::exists(QDir(m_env->programFolder()).filePath(u("kabu.mdb"))));
}

void TestMaintenanceUi::startupNamesWhyTheDatabaseCannotBeUsed_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("told");
    // Kabrelo's start-up words for each cause.
    const QString full = u("ディスクの空き容量が足りないため、データベースに書き込めません。");
    const QString readOnly = u("Kabreloデータベースのファイルが読み取り専用のため、書き込めません。");
    const QString unreadable = u("Kabreloデータベースのファイルを読み込む権限がないため、開けません。");
    const QString damaged = u("Kabreloデータベースのファイルが壊れているか、データベースのファイルではありません。");
    QTest::newRow("no room on the disk") << u("0 KB") << full;
    QTest::newRow("16 KB free on the disk") << u("16 KB") << full;
    const QString diskFails = u("ディスクの読み書きに失敗したため、Kabreloデータベースを使えません。");
    QTest::newRow("the disk refuses the write") << u("I/O") << diskFails;
    QTest::newRow("the disk cannot read the file") << u("reads fail") << diskFails;
    QTest::newRow("read-only disk")
        << u("read-only disk") << u("Kabreloデータベースのあるディスクが読み取り専用のため、書き込めません。");
    QTest::newRow("read-only file") << u("read-only file") << readOnly;
    QTest::newRow("read-only folder")
        << u("read-only folder") << u("Kabreloデータベースのあるフォルダに書き込めないため、データベースを使えません。");
    QTest::newRow("file that may not be read") << u("unreadable") << unreadable;
    QTest::newRow("folder that may not be searched") << u("unsearchable") << unreadable;
    QTest::newRow("damaged pages") << u("damaged") << damaged;
    QTest::newRow("a text file in its place") << u("text") << damaged;
    // A refusal of the engine's that names no cause of its own: told in
    // the tool's words, never the engine's English.
    QTest::newRow("the engine out of memory") << u("no memory") << u("Kabreloデータベースを開けません（メモリが足りません）。");
    QTest::newRow("held by the other program")
        << u("held") << u("データベースが他のプログラムで使用中です。しばらくしてからもう一度実行してください。");
}

// A database that is there but cannot be used is never called missing, and
// the user is not told to put one in its place: the box, titled as before,
// names the cause in Kabrelo's words; the frame stays open without the
// database, the file stays as it was, and with the cause gone the next
// start opens it.
void TestMaintenanceUi::startupNamesWhyTheDatabaseCannotBeUsed()
{
    QFETCH(QString, cause);
    QFETCH(QString, told);
    const QString folder = m_env->programFolder();
    std::optional<SmallDisk> disk;
    if (cause.endsWith(u(" KB")) || cause == u("read-only disk")) {
        disk.emplace(folder, 1024);
        if (!disk->mounted())
            QSKIP("a small disk of its own needs the right to mount one (root)");
        VesslorFixture::install(*m_env);
    }
    const QString db = QDir(folder).filePath(u("kabu.mdb"));
    QVERIFY(!QFile::exists(db + u("-wal")));
    QVERIFY(spoilDatabaseFile(db, cause));
    const QByteArray before = fileBytes(db);

    // The other program holds the file for itself, past the busy wait.
    sqlite3 *other = nullptr;
    const auto letGo = qScopeGuard([&other] { sqlite3_close(other); });
    if (cause == u("held")) {
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(db).constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                                     "UPDATE IMPORT_YMD SET SUCCESS = SUCCESS",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
    }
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
    if (cause == u("reads fail")) {
        reads.emplace(db);
    } else if (cause == u("no memory")) {
        sqlite3_hard_heap_limit64(1);
    } else if (cause == u("0 KB")) {
        QVERIFY(disk->leave(0));
    } else if (cause == u("16 KB")) {
        QVERIFY(disk->leave(16 * 1024));
    } else if (cause == u("read-only disk")) {
        QVERIFY(disk->setReadOnly(true));
    } else if (cause == u("I/O")) {
        // No write of the process goes past 16 KB into a file: the engine's
        // shared-memory file needs 32 KB.
        QVERIFY(limit.emplace(16 * 1024).isSet());
    } else {
        // Permissions as an ordinary user meets them (root passes over
        // them): what is changed, to what, and what may then no longer be done.
        static const struct
        {
            const char *cause;
            bool changesFolder;
            mode_t mode;
            bool checksFolder;
            int denied;
        } kRights[] = {{"read-only file", false, 0444, false, W_OK},
                       {"read-only folder", true, 0555, true, W_OK},
                       {"unsearchable", true, 0600, false, F_OK},
                       {"unreadable", false, 0200, false, R_OK}};
        for (const auto &r : kRights)
            if (cause == u(r.cause)) {
                rights.emplace();
                QCOMPARE(::chmod((r.changesFolder ? dir : file).constData(), r.mode), 0);
                QVERIFY(::faccessat(AT_FDCWD, (r.checksFolder ? dir : file).constData(), r.denied, AT_EACCESS) != 0);
            }
    }

    const QStringList sides = sideFiles(db);
    Vesslor::mdiMaster *f = openFrame(true);
    auto seen = answer({u("OK")});
    f->Form_Load();
    QCOMPARE(seen->size(), 1);
    QCOMPARE(seen->at(0).title, u("Error"));
    QCOMPARE(seen->at(0).text, told);
    QVERIFY(f->isVisible());
    QVERIFY(!f->DatabaseOpened);
    QVERIFY(!Vesslor::KabuDBIsOpen());
    QCOMPARE(f->cmbYear->count(), 0);
    // Nothing is left beside the file for a later start to reckon with (a
    // disk that failed the engine's own files may leave them, empty, to the
    // next start).
    if (!limit && !(disk && cause != u("read-only disk")))
        QCOMPARE(sideFiles(db), sides);

    // The cause goes: the file is as it was, and the next start opens it.
    // Rights are given back by the user, who starts the tool again with the
    // same rights as before.
    limit.reset();
    reads.reset();
    sqlite3_hard_heap_limit64(0);
    sqlite3_soft_heap_limit64(softLimit);
    sqlite3_close(other);
    other = nullptr;
    if (disk) {
        QVERIFY(disk->setReadOnly(false));
        QVERIFY(cause == u("read-only disk") || disk->makeRoom());
    }
    QCOMPARE(::chmod(dir.constData(), 0700), 0);
    QCOMPARE(::chmod(file.constData(), 0600), 0);
    QCOMPARE(fileBytes(db), before);
    if (cause == u("damaged") || cause == u("text"))
        return;
    answer({u("はい")});
    f->close();
    QTRY_VERIFY(!m_frame);
    f = openFrame();
    QVERIFY(f->DatabaseOpened);
    QCOMPARE(f->cmbYear->count(), 2);
    // The frame lets go of the disk before it goes.
    answer({u("はい")});
    f->close();
    QTRY_VERIFY(!m_frame);
    Vesslor::closeKabuDB();
}

void TestMaintenanceUi::readOnlySideFilesOfAnEarlierStart_data()
{
    QTest::addColumn<int>("owner");
    QTest::addColumn<QString>("told"); // "" = the database opens
    QTest::newRow("left by the user's own start") << -1 << QString();
    QTest::newRow("left by another user's start")
        << 65534
        << u("Kabreloデータベースの作業用ファイル「kabu.mdb-shm」と「kabu.mdb-wal」に書き込めないため、"
             "データベースを使えません。");
}

// A start on the read-only file, before the programs refused such a file
// outright, left read-only log and shared-memory files beside it. Once the
// user has made the file writable, the tool opens it: the user's own files
// get their rights back; another user's, which the tool may not change, are
// named, and once they are gone the next start opens it.
void TestMaintenanceUi::readOnlySideFilesOfAnEarlierStart()
{
    QFETCH(int, owner);
    QFETCH(QString, told);
    const QString db = QDir(m_env->programFolder()).filePath(u("kabu.mdb"));
    if (owner >= 0 && geteuid() != 0)
        QSKIP("giving files to another user needs root");
    QVERIFY(leaveReadOnlySideFiles(db, owner));
    const QByteArray before = fileBytes(db);

    OrdinaryRights rights;
    if (!told.isEmpty()) {
        Vesslor::mdiMaster *f = openFrame(true);
        auto seen = answer({u("OK")});
        f->Form_Load();
        QCOMPARE(seen->size(), 1);
        QCOMPARE(seen->at(0).text, told);
        QVERIFY(!f->DatabaseOpened);
        QCOMPARE(fileBytes(db), before);
        answer({u("はい")});
        f->close();
        QTRY_VERIFY(!m_frame);
        // The user takes them away, as the message says of them.
        QVERIFY(QFile::remove(db + u("-shm")));
        QVERIFY(QFile::remove(db + u("-wal")));
    }
    Vesslor::mdiMaster *f = openFrame();
    QVERIFY(f->DatabaseOpened);
    QCOMPARE(f->cmbYear->count(), 2);
    // Written to, as every command that changes the database writes.
    QVERIFY(Database::exec(Vesslor::KabuDB(), u("UPDATE IMPORT_YMD SET SUCCESS = SUCCESS")));
    answer({u("はい")});
    f->close();
    QTRY_VERIFY(!m_frame);
    Vesslor::closeKabuDB();
    QCOMPARE(sideFiles(db), QStringList());
}

void TestMaintenanceUi::exitQuestion()
{
    Vesslor::mdiMaster *f = openFrame();
    Vesslor::frmDetail *d = (pickYear(u("2003")), openItem(u("2003/01/06")));
    QVERIFY(d);
    auto seen = answer({u("いいえ")});
    f->mnuDend->trigger();
    QCOMPARE(seen->size(), 1);
    QCOMPARE(seen->at(0).title, u("確認"));
    QCOMPARE(seen->at(0).text, u("Vesslorを終了しますか？"));
    QVERIFY(f->isVisible());
    QCOMPARE(f->mdiArea->subWindowList().size(), 1);
    QVERIFY(Vesslor::KabuDBIsOpen());

    seen = answer({u("はい")});
    f->close();
    QTRY_VERIFY(m_frame.isNull());
    QVERIFY(!Vesslor::KabuDBIsOpen());
}

// Deleting the shown frame with a detail window open takes the detail windows
// down with its workspace; the frame, already on its way out, must not switch
// its commands for the activations that this sets off.
void TestMaintenanceUi::theFrameGoneFollowsNoActivation()
{
    Vesslor::mdiMaster *f = openFrame();
    pickYear(u("2003"));
    QVERIFY(openItem(u("2003/01/06")));
    QVERIFY(openItem(u("2003/01/07")));
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QVERIFY(f->mnuVout->isEnabled() && f->mnuVdetail->isEnabled() && f->mnuDdelete_line->isEnabled());
    int switched = 0;
    for (QAction *a : {f->mnuVout, f->mnuVdetail, f->mnuDdelete_line, f->deleteLineEntry})
        connect(a, &QAction::changed, [&switched] { ++switched; });
    delete f;
    QVERIFY(m_frame.isNull());
    QCOMPARE(switched, 0);
}

void TestMaintenanceUi::yearBoxAndLists()
{
    Vesslor::mdiMaster *f = openFrame();
    QCOMPARE(f->windowTitle(), u("Kabrelo Vesslor"));
    QStringList years;
    for (int i = 0; i < f->cmbYear->count(); ++i)
        years << f->cmbYear->itemText(i);
    QCOMPARE(years, (QStringList{u("2002"), u("2003")}));
    QCOMPARE(f->cmbYear->currentIndex(), -1);
    QCOMPARE(f->lvwMaster->headerItem()->text(1), u("データ数"));
    QVERIFY(!f->mnuDopen->isEnabled());
    QVERIFY(!f->mnuDelete_all->isEnabled());

    pickYear(u("2003"));
    QCOMPARE(column(f->lvwMaster, 0), (QStringList{u("2003/01/06"), u("2003/01/07")}));
    QCOMPARE(column(f->lvwMaster, 1), (QStringList{u("3"), u("2")}));
    QVERIFY(f->mnuDopen->isEnabled());
    QVERIFY(f->mnuDelete_all->isEnabled());

    // The stock list, from the menu.
    f->mnuVscode->trigger();
    QCOMPARE(f->ListMode, 1);
    QCOMPARE(f->lvwMaster->topLevelItemCount(), 0);
    QCOMPARE(f->cmbYear->currentIndex(), -1);
    QCOMPARE(f->lvwMaster->headerItem()->text(0), u("コード"));
    QCOMPARE(f->lvwMaster->headerItem()->text(1), u("銘柄名"));
    QVERIFY(f->mnuVscode->isChecked() && !f->mnuVymd->isChecked());
    QVERIFY(f->toolButton(u("Scode"))->isChecked() && !f->toolButton(u("Ymd"))->isChecked());
    QVERIFY(!f->mnuDopen->isEnabled());
    pickYear(u("2003"));
    QCOMPARE(column(f->lvwMaster, 0), (QStringList{u("1301"), u("1332"), u("1377")}));
    QCOMPARE(column(f->lvwMaster, 1), (QStringList{u("極洋"), u("日本水産"), u("ｻｶﾀ")}));

    // Back to dates from the toolbar; the same list again empties it too.
    QTest::mouseClick(f->toolButton(u("Ymd")), Qt::LeftButton);
    QCOMPARE(f->ListMode, 0);
    QCOMPARE(f->lvwMaster->headerItem()->text(1), u("登録数"));
    pickYear(u("2002"));
    QCOMPARE(column(f->lvwMaster, 0), QStringList{u("2002/12/30")});
    f->mnuVymd->trigger();
    QCOMPARE(f->lvwMaster->topLevelItemCount(), 0);
    QCOMPARE(f->cmbYear->currentIndex(), -1);
}

void TestMaintenanceUi::detailWindowsAndTheirCommands()
{
    Vesslor::mdiMaster *f = openFrame();
    QVERIFY(!f->mnuVout->isEnabled());
    // Nothing picked in the list.
    pickYear(u("2003"));
    auto seen = answer({u("OK")});
    f->mnuDopen->trigger();
    QCOMPARE(seen->value(0).text, u("表示するリストが選択されていません。"));
    QCOMPARE(seen->value(0).title, u("Vesslor"));
    QVERIFY(f->mdiArea->subWindowList().isEmpty());

    Vesslor::frmDetail *d = openItem(u("2003/01/06"));
    QVERIFY(d);
    QCOMPARE(d->objectName(), u("frmDetail"));
    QCOMPARE(d->windowTitle(), u("2003年01月06日"));
    QCOMPARE(Forms::tag(d), u("PRICE_LIST2003"));
    QTableWidget *g = d->fgrDetail;
    QCOMPARE(g->rowCount(), 3);
    QCOMPARE(g->horizontalHeaderItem(6)->text(), u("終値"));
    QCOMPARE(g->item(0, 1)->text(), u("1301"));
    QCOMPARE(g->item(1, 2)->text(), u("日本水産"));
    QCOMPARE(g->item(2, 3)->text(), QString()); // no opening price
    QVERIFY(f->mnuVout->isEnabled() && f->mnuVdetail->isEnabled() && f->mnuDdelete_line->isEnabled());
    QVERIFY(f->toolButton(u("Excel"))->isEnabled() && f->toolButton(u("Detail"))->isEnabled());
    QVERIFY(f->deleteLineEntry->isEnabled());
    QCOMPARE(f->StatusBar1->currentMessage(), QString());
    // The designed window is wider than the area beside the list: it opens
    // within the area, its close box and last columns in sight.
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QVERIFY(f->mdiArea->viewport()->rect().contains(d->parentWidget()->geometry()));
    QCOMPARE(d->parentWidget()->width(), f->mdiArea->viewport()->width());
    QVERIFY(!f->mdiArea->horizontalScrollBar()->isVisible());

    // The same item twice gives two windows; a stock window by double-click.
    QVERIFY(openItem(u("2003/01/06")));
    f->mnuVscode->trigger();
    pickYear(u("2003"));
    pickItem(u("1301"));
    emit f->lvwMaster->itemDoubleClicked(f->lvwMaster->selectedItems().first(), 0);
    QCOMPARE(captions(f->mdiArea), (QStringList{u("2003年01月06日"), u("2003年01月06日"), u("1301極洋_2003年")}));
    auto *s = qobject_cast<Vesslor::frmDetail *>(f->mdiArea->activeSubWindow()->widget());
    QCOMPARE(s->fgrDetail->rowCount(), 2);
    QCOMPARE(s->fgrDetail->item(1, 0)->text(), u("2003/01/07"));

    // Closing windows: the commands follow the active one, off with none left.
    f->mdiArea->closeAllSubWindows();
    QTRY_VERIFY(f->mdiArea->subWindowList().isEmpty());
    QVERIFY(!f->mnuVout->isEnabled() && !f->mnuVdetail->isEnabled() && !f->mnuDdelete_line->isEnabled());
    QVERIFY(!f->toolButton(u("Excel"))->isEnabled());
}

void TestMaintenanceUi::recordEditor()
{
    Vesslor::mdiMaster *f = openFrame();
    pickYear(u("2003"));
    Vesslor::frmDetail *d = openItem(u("2003/01/06"));
    QVERIFY(d);
    d->fgrDetail->setCurrentCell(1, 0);

    QStringList shown;
    bool updateOn = false;
    auto messages = std::make_shared<QList<Seen>>();
    ModalAnswer::act([&](QWidget *w) {
        auto *r = qobject_cast<Vesslor::frmRecord *>(w);
        QVERIFY(r);
        updateOn = r->cmdUpdate->isEnabled();
        shown = {r->txtYMD->text(), r->txtSCode->text(), r->txtName->text(), r->txtStt->text(), r->txtKenri->text(),
                 r->txtYhi->text()};
        QVERIFY(r->txtYMD->isReadOnly());
        // Letters are dropped in the number boxes; digits go in.
        r->txtStt->clear();
        r->txtStt->setFocus();
        QTest::keyClicks(r->txtStt, u("1a8-2."));
        QCOMPARE(r->txtStt->text(), u("182"));
        // A month/day that is no date is refused first.
        r->txtYhmd->setText(u("13/01"));
        chain(messages, {u("OK")});
        r->cmdUpdate->click();
        QCOMPARE(messages->value(0).text, u("年初来高値月日が不正です。月/日の形式で入力してください。"));
        r->txtYhmd->setText(u("02/29"));
        r->txtKenri->clear();
        chain(messages, {u("OK")});
        r->cmdUpdate->click();
        QCOMPARE(messages->value(1).text, u("更新成功"));
        // Enter in a box closes without saving.
        r->txtStt->setText(u("999"));
        r->txtStt->setFocus();
        QTest::keyClick(r->txtStt, Qt::Key_Return);
    });
    f->mnuVdetail->trigger();
    QVERIFY(updateOn);
    QCOMPARE(shown, (QStringList{u("2003/01/06"), u("1332"), u("日本水産"), u("180"), u("権"), QString()}));
    QCOMPARE(count(u("SELECT STT FROM PRICE_LIST2003 WHERE SCODE = '1332' AND YMD = '2003-01-06'")), 182);
    QCOMPARE(Database::scalar(db(), u("SELECT YHMD FROM PRICE_LIST2003 WHERE SCODE = '1332' AND YMD = '2003-01-06'"))
                 .toString(),
             u("02/29"));
    // A cleared text is the empty text; an empty year high is 0.
    QCOMPARE(Database::scalar(db(), u("SELECT KENRI = '' AND YHI = 0 FROM PRICE_LIST2003 WHERE SCODE = '1332' AND YMD = "
                                      "'2003-01-06'")).toInt(),
             1);
    // The grid keeps what it showed.
    QCOMPARE(d->fgrDetail->item(1, 3)->text(), u("180"));
}

void TestMaintenanceUi::recordEditorOfAGoneRowCannotUpdate()
{
    Vesslor::mdiMaster *f = openFrame();
    pickYear(u("2003"));
    Vesslor::frmDetail *d = openItem(u("2003/01/06"));
    QVERIFY(d);
    QVERIFY(Database::exec(db(), u("DELETE FROM PRICE_LIST2003 WHERE SCODE = '1377'")));
    d->fgrDetail->setCurrentCell(2, 0);
    bool updateOn = true;
    QString stt = u("x");
    ModalAnswer::act([&](QWidget *w) {
        auto *r = qobject_cast<Vesslor::frmRecord *>(w);
        updateOn = r->cmdUpdate->isEnabled();
        stt = r->txtStt->text();
        r->cmdCancel->click();
    });
    QVERIFY(QTest::qWaitForWindowExposed(f));
    const QModelIndex cell = d->fgrDetail->model()->index(2, 1);
    d->fgrDetail->scrollTo(cell);
    const QPoint at = d->fgrDetail->visualRect(cell).center();
    QTest::mouseClick(d->fgrDetail->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(d->fgrDetail->viewport(), Qt::LeftButton, {}, at);
    QTRY_VERIFY(!updateOn);
    QCOMPARE(stt, QString());

    // A row that goes away after it was loaded: the write says nothing changed.
    d->fgrDetail->setCurrentCell(0, 0);
    auto messages = std::make_shared<QList<Seen>>();
    ModalAnswer::act([&](QWidget *w) {
        auto *r = qobject_cast<Vesslor::frmRecord *>(w);
        QVERIFY(r->cmdUpdate->isEnabled());
        QVERIFY(Database::exec(db(), u("DELETE FROM PRICE_LIST2003 WHERE SCODE = '1301' AND YMD = '2003-01-06'")));
        chain(messages, {u("OK")});
        r->cmdUpdate->click();
        r->cmdCancel->click();
    });
    f->mnuVdetail->trigger();
    QCOMPARE(messages->size(), 1);
    QVERIFY(messages->at(0).text != u("更新成功"));
    QVERIFY(messages->at(0).text.contains(u("更新されませんでした")));
    QCOMPARE(count(u("SELECT COUNT(*) FROM PRICE_LIST2003")), 3);
}

void TestMaintenanceUi::rowDelete()
{
    Vesslor::mdiMaster *f = openFrame();
    pickYear(u("2003"));
    Vesslor::frmDetail *d = openItem(u("2003/01/06"));
    QVERIFY(d);
    d->fgrDetail->setCurrentCell(0, 2);
    // No keeps everything.
    auto seen = answer({u("いいえ")});
    f->mnuDdelete_line->trigger();
    QCOMPARE(seen->value(0).text, u("選択された行のデータを削除しますか？\n注意：削除されたデータを元に戻すことは出来ません。"));
    QCOMPARE(d->fgrDetail->rowCount(), 3);
    QCOMPARE(count(u("SELECT COUNT(*) FROM PRICE_LIST2003")), 5);

    seen = answer({u("はい")});
    f->deleteLineEntry->trigger();
    QCOMPARE(d->fgrDetail->rowCount(), 2);
    QCOMPARE(d->fgrDetail->item(0, 1)->text(), u("1332"));
    QCOMPARE(count(u("SELECT COUNT(*) FROM PRICE_LIST2003 WHERE YMD = '2003-01-06'")), 2);
    QCOMPARE(count(u("SELECT COUNT(*) FROM PRICE_LIST2003 WHERE SCODE = '1301'")), 1);
}

void TestMaintenanceUi::dateDeleteClosesItsWindows()
{
    Vesslor::mdiMaster *f = openFrame();
    pickYear(u("2003"));
    QVERIFY(openItem(u("2003/01/06")));
    QVERIFY(openItem(u("2003/01/07")));
    QVERIFY(openItem(u("2003/01/06")));
    pickItem(u("2003/01/06"));
    auto seen = answer({u("はい")});
    f->mnuDelete_all->trigger();
    QCOMPARE(seen->value(0).text,
             u("2003/01/06   (3)\n選択データをすべて削除しますか？\n注意：削除されたデータを元に戻すことは出来ません。"));
    QTRY_COMPARE(captions(f->mdiArea), QStringList{u("2003年01月07日")});
    QCOMPARE(column(f->lvwMaster, 0), QStringList{u("2003/01/07")});
    QCOMPARE(count(u("SELECT COUNT(*) FROM PRICE_LIST2003")), 2);
    QCOMPARE(count(u("SELECT COUNT(*) FROM IMPORT_YMD")), 1);
    QCOMPARE(f->StatusBar1->currentMessage(), QString());
}

void TestMaintenanceUi::stockDeleteClosesOnlyThatStocksWindows()
{
    // A stock whose code reads like the year.
    QVERIFY(Vesslor::openKabuDB(m_env->programFolder()));
    QVERIFY(Database::exec(db(), u("INSERT INTO PRICE_LIST2003 (YMD, SCODE, NAME, YES) VALUES ('2003-01-06', '2003', 'X', '0')")));
    Vesslor::closeKabuDB();
    Vesslor::mdiMaster *f = openFrame();
    pickYear(u("2003"));
    QVERIFY(openItem(u("2003/01/06")));
    f->mnuVscode->trigger();
    pickYear(u("2003"));
    QVERIFY(openItem(u("2003")));
    QVERIFY(openItem(u("1301")));
    pickItem(u("2003"));
    // No deletes nothing.
    answer({u("いいえ")});
    f->toolbarMenuClick(u("Delete_all"));
    QCOMPARE(f->mdiArea->subWindowList().size(), 3);
    QCOMPARE(count(u("SELECT COUNT(*) FROM PRICE_LIST2003")), 6);

    answer({u("はい")});
    f->deleteAllEntry->trigger();
    QTRY_COMPARE(captions(f->mdiArea), (QStringList{u("2003年01月06日"), u("1301極洋_2003年")}));
    QCOMPARE(count(u("SELECT COUNT(*) FROM PRICE_LIST2003 WHERE SCODE = '2003'")), 0);
    QCOMPARE(count(u("SELECT COUNT(*) FROM PRICE_LIST2003")), 5);
    QCOMPARE(column(f->lvwMaster, 0), (QStringList{u("1301"), u("1332"), u("1377")}));
}

// Since 2024 the Tokyo exchange also gives codes of three digits and a
// letter (130A, 285A): such a stock is listed, shown, edited, written and
// backed up by its whole code, never as the number its digits make.
void TestMaintenanceUi::codesOfDigitsAndALetterThroughEveryCommand()
{
    QVERIFY(Vesslor::openKabuDB(m_env->programFolder()));
    QVERIFY(VesslorFixture::createPriceList(Vesslor::connectionName(), u("PRICE_LIST2024")));
    const QString ins = u("INSERT INTO PRICE_LIST2024 (YMD, SCODE, NAME, MARKET, STT, HI, LOW, \"END\", YES, STOCK, "
                          "KENRI, YHI, YHMD, YLI, YLMD, RITU) VALUES (?, ?, ?, '3', ?, ?, ?, ?, ?, ?, NULL, ?, ?, ?, ?, ?)");
    const QList<QVariantList> rows = {
        {"2024-03-01", "1332", u("ニッスイ"), 880, 890, 875, 884, "+4", 1500000, 900, "02/20", 800, "01/05", 0.5},
        {"2024-03-01", "130A", u("ヴェリタス"), 1510, 1560, 1490, 1530, "+20", 310000, 1600, "02/27", 1200, "01/09", 1.25},
        {"2024-03-01", "285A", u("キオクシア"), 1455, 1470, 1440, 1462, "-3", 90000, 1500, "02/01", 1400, "01/10", -0.25},
        {"2024-03-01", "1301", u("極洋"), 4300, 4350, 4280, 4330, "+30", 25000, 4400, "02/15", 4000, "01/04", 0.75},
        {"2024-03-04", "130A", u("ヴェリタス"), 1530, 1545, 1500, 1502, "-28", 280000, 1600, "02/27", 1200, "01/09", -2},
    };
    for (const QVariantList &r : rows)
        QVERIFY(Database::exec(db(), ins, r));
    Vesslor::closeKabuDB();

    // The stock list in code order, the letter after the digits it follows.
    Vesslor::mdiMaster *f = openFrame();
    f->mnuVscode->trigger();
    pickYear(u("2024"));
    QCOMPARE(column(f->lvwMaster, 0), (QStringList{u("1301"), u("130A"), u("1332"), u("285A")}));
    Vesslor::frmDetail *d = openItem(u("130A"));
    QVERIFY(d);
    QCOMPARE(d->windowTitle(), u("130Aヴェリタス_2024年"));
    QCOMPARE(d->fgrDetail->rowCount(), 2);
    QCOMPARE(d->fgrDetail->item(0, 1)->text(), u("130A"));
    QCOMPARE(d->fgrDetail->item(1, 6)->text(), u("1502"));

    // The record editor finds the row by its whole code and writes it back.
    d->fgrDetail->setCurrentCell(1, 0);
    QStringList shown;
    auto messages = std::make_shared<QList<Seen>>();
    ModalAnswer::act([&](QWidget *w) {
        auto *r = qobject_cast<Vesslor::frmRecord *>(w);
        QVERIFY(r);
        shown = {r->txtSCode->text(), r->txtName->text(), r->txtEnd->text()};
        r->txtEnd->setText(u("1505"));
        chain(messages, {u("OK")});
        r->cmdUpdate->click();
        r->cmdCancel->click();
    });
    f->mnuVdetail->trigger();
    QCOMPARE(shown, (QStringList{u("130A"), u("ヴェリタス"), u("1502")}));
    QCOMPARE(messages->value(0).text, u("更新成功"));
    QCOMPARE(count(u("SELECT \"END\" FROM PRICE_LIST2024 WHERE SCODE = '130A' AND YMD = '2024-03-04'")), 1505);
    QCOMPARE(count(u("SELECT SUM(\"END\") FROM PRICE_LIST2024 WHERE SCODE <> '130A'")), 884 + 1462 + 4330);

    // The stock's year file, named and filled by its whole code.
    f->mnuVout->trigger();
    QCOMPARE(fileBytes(QDir(m_outFolder).filePath(u("130Aヴェリタス_2024年.csv"))),
             QByteArray("\"2024/03/01\",1510,1560,1490,1530,\"+20\",310000\r\n"
                        "\"2024/03/04\",1530,1545,1500,1505,\"-28\",280000\r\n"));
    // The day's file, its lines in code order.
    f->mnuVymd->trigger();
    pickYear(u("2024"));
    QVERIFY(openItem(u("2024/03/01")));
    f->mnuVout->trigger();
    const QList<QByteArray> day = fileBytes(QDir(m_outFolder).filePath(u("2024年03月01日.csv"))).split('\n');
    QCOMPARE(day.size(), 5);
    QCOMPARE(day.at(1), CodePage932::encode(u("\"130A\",\"ヴェリタス\",1510,1560,1490,1530,\"+20\",1.25,310000,1600,"
                                              "\"02/27\",1200,\"01/09\",\"2\"\r")));
    QVERIFY(day.at(3).startsWith("\"285A\","));

    // The backup gives the rows back as they were, codes whole.
    const QStringList before = priceListRows(u("2024"));
    auto seen = answer({u("はい"), u("OK")});
    f->mnuDbackup->trigger();
    QCOMPARE(seen->value(1).text, u("バックアップ作成完了しました。"));
    QVERIFY(Database::exec(db(), u("DELETE FROM PRICE_LIST2024")));
    seen = answer({u("はい"), u("OK")});
    f->mnuDimport->trigger();
    QCOMPARE(seen->value(1).text, u("バックアップ・インポート完了しました。"));
    QCOMPARE(count(u("SELECT COUNT(*) FROM PRICE_LIST2024 WHERE SCODE IN ('130A', '285A') AND typeof(SCODE) = 'text'")), 3);
    QCOMPARE(priceListRows(u("2024")), before);
}

// Codes an earlier register holds, which no new stock gets (N225, "13 0",
// 130a, 88880, 12): the day's file goes back in through Kabrelo's import
// as stored, and so does each stock's file, which the import files under the
// stock whose code and name its name is, even where another registered code
// begins it (12 named 34テスト beside 1234 named テスト四, 13 beside 1332,
// 998 beside 9984, 99990 beside 9999, 123 named 5番館 beside 1235), and a
// stock renamed beside its code in another case or width whose name its file
// bears (130a beside 130A, １３０１ beside 1301, each way round), or held with
// a blank after its code ("1234 "), whose file goes back under it; so does
// the file of "4321 " whose rows hold the blank too, as the window shows
// them, under 4321 as the import stores every code. A stock
// whose file name the import would read as another code (130b the register
// lacks as 130B), or as either of two stocks (56 named 78同名 and 5678 named
// 同名 write the same name), is refused by name, and nothing is written; so
// is the day's file of a code the import would not read back, and the file
// of 1234 renamed since its rows were stored, which no stock's code and
// name make as written (12 is named 34ＡＢＣ, not 34abc) and which begins
// with 12 and 1234. "1234 " beside 1234 bear one code to the import, which
// would store either's file under 1234: a file of "1234 ", or of 1234
// under a name "1234 " holds, is refused naming both, and the rows of
// "1234 " under 1234's name would go in as 1234's; only 1234's own file goes.
void TestMaintenanceUi::codesOfAnEarlierRegisterThroughTheOutputs()
{
    struct Stock
    {
        const char *code, *name;
        bool registered;
        const char *why;            // the refusal of its stock file; none when written
        const char *beside = nullptr; // another registered code, and its name
        const char *besideName = nullptr;
        const char *renamed = nullptr; // the register's name, when not the rows' any more
        const char *held = nullptr;    // the register's code, when not as the rows hold it
    };
    const char *const rule = "（銘柄のCSVファイルは、「_」より前が登録銘柄のコードと銘柄名を並べたものならその銘柄の、"
                             "そうでなければファイル名の初めにある登録銘柄のコードの株価として取り込まれ、"
                             "登録銘柄のコードで始まらないときは初めの4文字が銘柄コードになります）。";
    const char *const tie = "ファイル名の「_」より前が、登録されている銘柄「56」（78同名）と「5678」（同名）のどちらの"
                            "コードと銘柄名を並べたものでもあるため、どの銘柄の株価か決まらず、取り込まれません";
    const char *const twinTest = "ファイル名が、登録されている銘柄コード「1234」（別）と「1234 」（テスト）のどちらでも"
                                 "始まるため、どの銘柄の株価か決まらず、取り込まれません";
    const char *const twinRenamed = "ファイル名が、登録されている銘柄コード「1234」（別）と「1234 」（テスト二）のどちらでも"
                                    "始まるため、どの銘柄の株価か決まらず、取り込まれません";
    const Stock stocks[] = {
        {"N225", "日経平均", true, nullptr},
        {"13 0", "テスト", true, nullptr},
        {"130a", "小文字", true, nullptr},
        {"1332", "ニッスイ", true, nullptr},
        {"130A", "ヴェリタス", true, nullptr},
        {"88880", "五桁8", true, nullptr},
        {"12", "ニッスイ", true, nullptr},
        {"12", "34テスト", true, nullptr},
        {"12", "34テスト", true, nullptr, "1234", "テスト四"},
        {"1234", "テスト四", true, nullptr, "12", "34テスト"},
        {"13", "短", true, nullptr, "1332", "ニッスイ"},
        {"1332", "ニッスイ", true, nullptr, "13", "短"},
        {"998", "三桁", true, nullptr, "9984", "ソフトバンクグループ"},
        {"9984", "ソフトバンクグループ", true, nullptr, "998", "三桁"},
        {"9999", "四桁", true, nullptr, "99990", "五桁旧銘柄"},
        {"99990", "五桁旧銘柄", true, nullptr, "9999", "四桁"},
        {"123", "5番館", true, nullptr, "1235", "番館ビル"},
        {"1235", "番館ビル", true, nullptr, "123", "5番館"},
        {"1234", "旧名", true,
         "ファイル名が、登録されている銘柄コード「12」と「1234」のどちらでも始まるため、どの銘柄の株価か決まらず、取り込まれません",
         "12", "34テスト", "テスト四"},
        // Renamed beside the code in another case or width, whose name the
        // file bears: the code as written is the stock's.
        {"130a", "ヴェリタス", true, nullptr, "130A", "ヴェリタス", "新ヴェリタス"},
        {"130A", "ヴェリタス", true, nullptr, "130a", "ヴェリタス", "新ヴェリタス"},
        {"１３０１", "極洋", true, nullptr, "1301", "極洋", "新極洋"},
        {"1301", "極洋", true, nullptr, "１３０１", "極洋", "新極洋"},
        // The name as written: 12's is 34ＡＢＣ, not 34abc.
        {"12", "34ＡＢＣ", true, nullptr, "1234", "エービーシー"},
        {"1234", "abc", true,
         "ファイル名が、登録されている銘柄コード「12」と「1234」のどちらでも始まるため、どの銘柄の株価か決まらず、取り込まれません",
         "12", "34ＡＢＣ", "エービーシー"},
        // Held with a blank after the code, as an older register may.
        {"1234", "テスト四", true, nullptr, "12", "34テスト", nullptr, "1234 "},
        {"1234", "テスト四", true, nullptr, nullptr, nullptr, "新名", "1234 "},
        {"56", "78同名", true, tie, "5678", "同名"},
        {"5678", "同名", true, tie, "56", "78同名"},
        {"130b", "未登録", false, "取り込むと銘柄コード「130B」の株価になります"},
        // Held with a blank by the rows too: the window's rows go out, and
        // back in under the code as the import stores it, without the blank.
        {"4321 ", "テスト", true, nullptr},
        // Beside the same code held without the blank: the import would
        // store either's rows under 1234, so the file is no one stock's.
        {"1234 ", "テスト", true, twinTest, "1234", "別"},
        {"1234 ", "テスト", true, twinRenamed, "1234", "別", "テスト二"},
        {"1234", "テスト", true, twinTest, "1234 ", "テスト", "別"},
        {"1234", "別", true, nullptr, "1234 ", "テスト"},
        // Rows of "1234 " under the name 1234 bears: that file is 1234's.
        {"1234 ", "別", true, "取り込むと銘柄コード「1234」の株価になります", "1234", "別", "テスト"},
    };
    const QString columns = u("YMD, SCODE, NAME, STT, HI, LOW, \"END\", YES, STOCK");
    const auto rowsOf = [&columns](const QString &where) {
        return statementRows(db(), u("SELECT %1 FROM PRICE_LIST2024 WHERE %2 ORDER BY YMD, SCODE").arg(columns, where));
    };
    // The folder's files through the import, on Vesslor's own connection.
    const auto importFolder = [this] {
        QStringList said;
        CsvImport import(db(), [&said](const QString &text, int) { said << text; });
        const CsvImport::Result result = import.ImportFolder(m_outFolder);
        return result == CsvImport::Result::Done ? said : said << u("<not done>");
    };

    for (const Stock &s : stocks) {
        QVERIFY(Vesslor::openKabuDB(m_env->programFolder()));
        if (!Database::hasTable(db(), u("PRICE_LIST2024")))
            QVERIFY(VesslorFixture::createPriceList(Vesslor::connectionName(), u("PRICE_LIST2024")));
        QVERIFY(Database::exec(db(), u("DELETE FROM PRICE_LIST2024")));
        // The stored query Kabrelo makes when it opens the database, which its import asks.
        if (!Database::hasView(db(), u("VewData")))
            QVERIFY(Database::exec(db(), KabuDatabase::vewDataSql()));
        // The register of the case alone, beside the delivered stocks.
        for (const Stock &other : stocks)
            for (const char *code : {other.code, other.beside, other.held})
                if (code)
                    QVERIFY(Database::exec(db(), u("DELETE FROM COMPANY WHERE SCODE = ?"), {u(code)}));
        for (const auto &[code, name] :
             {std::pair{s.held ? s.held : s.code, s.renamed ? s.renamed : s.name}, std::pair{s.beside, s.besideName}})
            if (code && (s.registered || code == s.beside))
                QVERIFY(Database::exec(db(), u("INSERT INTO COMPANY (SCODE, NAME, GYOUID, TOKYO, OSAKA, NAGOYA, SAPPORO, "
                                               "NIIGATA, KYOTO, HIROSHIMA, FUKUOKA, ONE, TWO, NEWTWO, TENTO, DOW225, "
                                               "DOW300, DOW500) VALUES (?, ?, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0)"),
                                       {u(code), u(name)}));
        const QString ins = u("INSERT INTO PRICE_LIST2024 (YMD, SCODE, NAME, MARKET, STT, HI, LOW, \"END\", YES, STOCK, "
                              "YHI, YHMD, YLI, YLMD, RITU) VALUES (?, ?, ?, '1', ?, ?, ?, ?, ?, ?, 0, '', 0, '', 0)");
        QVERIFY(Database::exec(db(), ins, {"2024-03-01", u(s.code), u(s.name), 880, 890, 875, 884, "+4", 1500000}));
        QVERIFY(Database::exec(db(), ins, {"2024-03-04", u(s.code), u(s.name), 884, 899, 870, 890, "+6", 1200000}));
        QVERIFY(Database::exec(db(), ins, {"2024-03-04", "1305", u("ダイワＴＯＰＩＸ"), 4300, 4350, 4280, 4330, "+30", 25000}));
        Vesslor::closeKabuDB();
        QDir out(m_outFolder);
        for (const QString &file : out.entryList(QDir::Files))
            QVERIFY(out.remove(file));

        Vesslor::mdiMaster *f = openFrame();
        f->mnuVscode->trigger();
        pickYear(u("2024"));
        QVERIFY(openItem(u(s.code)));
        // A box only where one is due: an answer left waiting would meet the next.
        const auto boxes = [](bool due) { return due ? answer({u("OK")}) : std::make_shared<QList<Seen>>(); };
        auto seen = boxes(s.why);
        f->mnuVout->trigger();
        // The caption, and so the file, bears the code without its blanks.
        const QString code = u(s.code).trimmed();
        const QString file = u("%1%2_2024年.csv").arg(code, u(s.name));
        if (s.why) {
            QCOMPARE(seen->size(), 1);
            QCOMPARE(seen->at(0).title, u("System Error"));
            const QString text = QString(seen->at(0).text).remove(QLatin1Char('\n'));
            QVERIFY2(text.contains(u("%1」に書けません。銘柄コード「%2」の株価は、%3%4ファイルには何も書いていません。")
                                       .arg(file, u(s.code), u(s.why), u(rule))),
                     qPrintable(text));
            QCOMPARE(out.entryList(QDir::Files), QStringList());
        } else {
            QVERIFY2(seen->isEmpty(), qPrintable(seen->value(0).text));
            QCOMPARE(out.entryList(QDir::Files), QStringList{file});
            // Back in through the import: the stock's rows as they were.
            const QString mine = u("SCODE = '%1'").arg(u(s.code));
            const QStringList before = rowsOf(mine);
            QCOMPARE(before.size(), 2);
            QVERIFY(Database::exec(db(), u("DELETE FROM PRICE_LIST2024 WHERE ") + mine));
            const QStringList said = importFolder();
            QVERIFY2(said.isEmpty(), qPrintable(said.join(u(" | "))));
            // Named as the register names the stock now, its code as the
            // import stores every code: without blanks.
            QStringList want = before;
            if (s.renamed)
                want.replaceInStrings(u("|%1|").arg(u(s.name)), u("|%1|").arg(u(s.renamed)));
            want.replaceInStrings(u("|%1|").arg(u(s.code)), u("|%1|").arg(code));
            QCOMPARE(rowsOf(u("SCODE = '%1'").arg(code)), want);
            QVERIFY(out.remove(file));
        }

        // The day's file, its stock beside 1305; back in through the import.
        f->mnuVymd->trigger();
        pickYear(u("2024"));
        QVERIFY(openItem(u("2024/03/04")));
        // A code the day's file would give back otherwise is refused by its
        // line: 130b as 130B, and "1234 " as 1234 where its rows stayed as
        // they were (those of "4321 " went back in as 4321).
        const bool dayRefused = !s.registered || (s.why && code != u(s.code));
        seen = boxes(dayRefused);
        f->mnuVout->trigger();
        if (dayRefused) {
            QCOMPARE(seen->size(), 1);
            // The day's lines go in the order of their codes, 1305's among them.
            const int line = u(s.code) < u("1305") ? 1 : 2;
            // Two registered stocks whose codes look the same are told by
            // their names.
            const auto named = [&s](const char *name) { return s.registered ? u("（%1）").arg(u(name)) : QString(); };
            QVERIFY2(seen->at(0).text.contains(u("%1行目の銘柄コード「%2」%3は、CSVファイルに書けません（取り込むと銘柄コード"
                                                 "「%4」%5の株価になります）。")
                                                   .arg(QString::number(line), u(s.code),
                                                        named(s.renamed ? s.renamed : s.name), code.toUpper(),
                                                        named(s.besideName))),
                     qPrintable(seen->at(0).text));
            QCOMPARE(out.entryList(QDir::Files), QStringList());
        } else {
            QVERIFY2(seen->isEmpty(), qPrintable(seen->value(0).text));
            const QString day = u("YMD = '2024-03-04'");
            const QStringList before = rowsOf(day);
            QCOMPARE(before.size(), 2);
            QVERIFY(Database::exec(db(), u("DELETE FROM PRICE_LIST2024 WHERE ") + day));
            QCOMPARE(importFolder(), QStringList());
            QCOMPARE(rowsOf(day), before);
        }
        answer({u("はい")});
        m_frame->close();
        QTRY_VERIFY(!m_frame);
        Vesslor::closeKabuDB();
    }
}

// An older register's rows hold a stock's code with a blank ("4321 ") where
// the rows stored since hold it without, and an earlier import stored one day
// both ways: one stock, whichever way the register holds its code. It is
// listed once; its window shows every row and writes one file of them, the
// day held twice once, and a day's file writes its rows under 4321; both go
// back through the import under 4321, every row once. A day held twice with
// other values is refused by its date and both codes: the file holds one.
// A code the register holds both ways as two stocks ("1234 " named テスト
// beside 1234 named 別) stays two: the file of "1234 " is refused naming
// both, and so is the line of "1234 " in its day's file.
void TestMaintenanceUi::oneStockWhoseRowsHoldItsCodeBothWays_data()
{
    QTest::addColumn<QString>("held"); // the register's code of the stock
    QTest::newRow("held with the blank") << u("4321 ");
    QTest::newRow("held without it") << u("4321");
}

void TestMaintenanceUi::oneStockWhoseRowsHoldItsCodeBothWays()
{
    QFETCH(QString, held);
    QVERIFY(Vesslor::openKabuDB(m_env->programFolder()));
    QVERIFY(VesslorFixture::createPriceList(Vesslor::connectionName(), u("PRICE_LIST2024")));
    // The stored query Kabrelo makes when it opens the database, which its import asks.
    if (!Database::hasView(db(), u("VewData")))
        QVERIFY(Database::exec(db(), KabuDatabase::vewDataSql()));
    QVERIFY(Database::exec(db(), u("DELETE FROM COMPANY WHERE trim(SCODE) IN ('4321', '1234')")));
    for (const auto &[code, name] :
         {std::pair{held, u("テスト")}, std::pair{u("1234 "), u("テスト")}, std::pair{u("1234"), u("別")}})
        QVERIFY(Database::exec(db(), u("INSERT INTO COMPANY (SCODE, NAME, GYOUID, TOKYO, OSAKA, NAGOYA, SAPPORO, "
                                       "NIIGATA, KYOTO, HIROSHIMA, FUKUOKA, ONE, TWO, NEWTWO, TENTO, DOW225, "
                                       "DOW300, DOW500) VALUES (?, ?, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0)"),
                               {code, name}));
    const QString ins = u("INSERT INTO PRICE_LIST2024 (YMD, SCODE, NAME, MARKET, STT, HI, LOW, \"END\", YES, STOCK, "
                          "YHI, YHMD, YLI, YLMD, RITU) VALUES (?, ?, ?, '1', ?, ?, ?, ?, ?, ?, 0, '', 0, '', 0)");
    const QString topix = u("ダイワＴＯＰＩＸ");
    const QList<QVariantList> rows = {
        {"2024-03-01", "4321 ", u("テスト"), 880, 890, 875, 884, "+4", 1500000},
        {"2024-03-01", "1305", topix, 4300, 4350, 4280, 4330, "+30", 25000},
        {"2024-03-04", "4321 ", u("テスト"), 884, 899, 870, 890, "+6", 1200000},
        {"2024-03-04", "1234 ", u("テスト"), 500, 510, 495, 505, "+5", 10000},
        {"2024-03-04", "1234", u("別"), 600, 610, 590, 605, "-5", 20000},
        {"2024-03-05", "4321", u("テスト"), 890, 900, 885, 895, "+5", 1100000},
        {"2024-03-05", "4321 ", u("テスト"), 890, 900, 885, 895, "+5", 1100000},
        {"2024-03-05", "1305", topix, 4330, 4360, 4300, 4340, "+10", 26000},
        {"2024-03-06", "4321", u("テスト"), 895, 905, 880, 881, "-14", 900000},
    };
    for (const QVariantList &r : rows)
        QVERIFY(Database::exec(db(), ins, r));
    Vesslor::closeKabuDB();
    QDir out(m_outFolder);
    const auto boxes = [](bool due) { return due ? answer({u("OK")}) : std::make_shared<QList<Seen>>(); };
    const auto said = [](const SeenList &seen) { return QString(seen->value(0).text).remove(QLatin1Char('\n')); };

    // One stock in the list, one file of all its rows.
    Vesslor::mdiMaster *f = openFrame();
    f->mnuVscode->trigger();
    pickYear(u("2024"));
    QCOMPARE(column(f->lvwMaster, 0), (QStringList{u("1234"), u("1234 "), u("1305"), u("4321")}));
    QCOMPARE(column(f->lvwMaster, 1), (QStringList{u("別"), u("テスト"), topix, u("テスト")}));
    Vesslor::frmDetail *stock = openItem(u("4321"));
    QVERIFY(stock);
    QCOMPARE(stock->windowTitle(), u("4321テスト_2024年"));
    QCOMPARE(stock->fgrDetail->rowCount(), 5);
    const QString stockFile = u("4321テスト_2024年.csv");
    auto seen = boxes(false);
    f->mnuVout->trigger();
    QCOMPARE(out.entryList(QDir::Files), QStringList{stockFile});
    QCOMPARE(fileBytes(out.filePath(stockFile)), QByteArray("\"2024/03/01\",880,890,875,884,\"+4\",1500000\r\n"
                                                            "\"2024/03/04\",884,899,870,890,\"+6\",1200000\r\n"
                                                            "\"2024/03/05\",890,900,885,895,\"+5\",1100000\r\n"
                                                            "\"2024/03/06\",895,905,880,881,\"-14\",900000\r\n"));
    // Two stocks of one code stay two.
    QVERIFY(openItem(u("1234 ")));
    seen = boxes(true);
    f->mnuVout->trigger();
    QCOMPARE(seen->size(), 1);
    QVERIFY2(said(seen).contains(u("ファイル名が、登録されている銘柄コード「1234」（別）と「1234 」（テスト）のどちらでも"
                                   "始まるため、どの銘柄の株価か決まらず、取り込まれません")),
             qPrintable(said(seen)));
    QCOMPARE(out.entryList(QDir::Files), QStringList{stockFile});

    // A day's file writes the stock's rows under 4321, a day held twice once.
    f->mnuVymd->trigger();
    pickYear(u("2024"));
    for (const QString &day : {u("2024/03/01"), u("2024/03/05")}) {
        QVERIFY(openItem(day));
        seen = boxes(false);
        f->mnuVout->trigger();
        const QString file = QString(day).remove(QLatin1Char('/')).insert(6, u("月")).insert(4, u("年")) + u("日.csv");
        const QList<QByteArray> written = fileBytes(out.filePath(file)).split('\n');
        QCOMPARE(written.size(), 3);
        QVERIFY(written.at(0).startsWith("\"1305\","));
        QVERIFY(written.at(1).startsWith("\"4321\","));
    }
    // The day of "1234 " beside 1234 is refused by its line, naming both.
    QVERIFY(openItem(u("2024/03/04")));
    seen = boxes(true);
    f->mnuVout->trigger();
    QCOMPARE(seen->size(), 1);
    QVERIFY2(said(seen).contains(u("2行目の銘柄コード「1234 」（テスト）は、CSVファイルに書けません（取り込むと銘柄コード"
                                   "「1234」（別）の株価になります）。")),
             qPrintable(said(seen)));
    QCOMPARE(out.entryList(QDir::Files).size(), 3);

    // A day held twice with other values: which of them the file should hold,
    // only the user can tell.
    const QHash<QString, QByteArray> files = filesOf(out);
    QVERIFY(Database::exec(db(), u("UPDATE PRICE_LIST2024 SET STOCK = 1100500 WHERE SCODE = '4321 ' AND YMD = '2024-03-05'")));
    const QString twice = u("日付「2024/03/05」の株価は、同じ銘柄の銘柄コード「4321」の行と「4321 」の行で値が違うため、"
                            "CSVファイルに書けません（どちらか一方しか書けません）。ファイルには何も書いていません。");
    for (const QString &caption : {u("2024年03月05日"), u("4321テスト_2024年")}) {
        const QList<QMdiSubWindow *> subs = f->mdiArea->subWindowList();
        const auto sub = std::find_if(subs.begin(), subs.end(),
                                      [&caption](QMdiSubWindow *w) { return w->widget()->windowTitle() == caption; });
        QVERIFY(sub != subs.end());
        f->mdiArea->setActiveSubWindow(*sub);
        seen = boxes(true);
        f->mnuVout->trigger();
        QCOMPARE(seen->size(), 1);
        QVERIFY2(said(seen).contains(twice), qPrintable(said(seen)));
    }
    QCOMPARE(filesOf(out), files);
    QVERIFY(Database::exec(db(), u("UPDATE PRICE_LIST2024 SET STOCK = 1100000 WHERE SCODE = '4321 ' AND YMD = '2024-03-05'")));

    // Deleting the stock deletes its rows both ways, and closes its window.
    f->mnuVscode->trigger();
    pickYear(u("2024"));
    pickItem(u("4321"));
    seen = answer({u("はい")});
    f->mnuDelete_all->trigger();
    QCOMPARE(seen->size(), 1);
    QTRY_VERIFY(!captions(f->mdiArea).contains(u("4321テスト_2024年")));
    QCOMPARE(count(u("SELECT COUNT(*) FROM PRICE_LIST2024 WHERE trim(SCODE) = '4321'")), 0);
    QCOMPARE(column(f->lvwMaster, 0), (QStringList{u("1234"), u("1234 "), u("1305")}));

    // Back through the import, the days' files where their days are gone:
    // every row once, under 4321 as the import stores every code.
    QVERIFY(Database::exec(db(), u("DELETE FROM PRICE_LIST2024 WHERE YMD IN ('2024-03-01', '2024-03-05')")));
    QStringList told;
    CsvImport import(db(), [&told](const QString &text, int) { told << text; });
    QCOMPARE(import.ImportFolder(m_outFolder), CsvImport::Result::Done);
    QCOMPARE(told, QStringList());
    QCOMPARE(statementRows(db(), u("SELECT YMD, SCODE, NAME, STT, HI, LOW, \"END\", YES, STOCK FROM PRICE_LIST2024 "
                                   "WHERE trim(SCODE) IN ('4321', '1305') ORDER BY YMD, SCODE")),
             (QStringList{u("2024-03-01|1305|ダイワＴＯＰＩＸ|4300|4350|4280|4330|+30|25000"),
                          u("2024-03-01|4321|テスト|880|890|875|884|+4|1500000"),
                          u("2024-03-04|4321|テスト|884|899|870|890|+6|1200000"),
                          u("2024-03-05|1305|ダイワＴＯＰＩＸ|4330|4360|4300|4340|+10|26000"),
                          u("2024-03-05|4321|テスト|890|900|885|895|+5|1100000"),
                          u("2024-03-06|4321|テスト|895|905|880|881|-14|900000")}));
}

// Which stock a code's rows are, one rule on every road of Vesslor's and back
// through Kabrelo's import, in registers holding the code not at all, once
// (a full-width code held with a blank, 「 1２」), twice (4321 テスト beside
// 「 4321」 別) and twice with a third form in the rows (「4321 」 テスト's
// older rows). Rows held with blanks that no other stock claims are the
// stock of the code without them: listed once, a day's file writes them so,
// and read back it stores nothing twice. A code two stocks claim is listed
// apart, in brackets that show its blanks, and its file, and its line of a day's file, are refused
// naming both, leaving the other stock's file as it was. A code the import
// cannot read as written is refused for the true reason. 選択項目削除 on one
// name's line of a stock renamed within the year names every name whose rows
// go, and every line of them leaves the list.
void TestMaintenanceUi::whichStockACodesRowsAreOnEveryRoad_data()
{
    QTest::addColumn<QStringList>("registered"); // "code|name"
    QTest::addColumn<QStringList>("rows");       // "yyyy-MM-dd|code|name", beside 1305 on every day
    QTest::addColumn<QStringList>("listed");     // the list's lines, "code|name"
    QTest::addColumn<QStringList>("stockFiles"); // "code|name|" and the file written, or "!" and the refusal
    QTest::addColumn<QStringList>("dayFiles");   // "yyyy/MM/dd|" and "" when written, or the refusal
    QTest::addColumn<QString>("readBack");       // the day file read back as another day's; "" for none
    QTest::addColumn<QString>("importSays");     // what the import over the files written says; "" when done
    QTest::addColumn<QString>("deleted");        // the line deleted, "code|name"
    QTest::addColumn<QString>("asked");          // what its box asks first
    QTest::addColumn<QStringList>("left");       // the list's lines after

    const QString topix = u("1305|ダイワＴＯＰＩＸ");
    QTest::newRow("not registered, renamed")
        << QStringList()
        << QStringList{u("2024-03-01|5001 |旧名"), u("2024-03-04|5001 |旧名"), u("2024-03-05|5001|新名")}
        << QStringList{topix, u("5001|新名"), u("5001|旧名")} << QStringList()
        << QStringList{u("2024/03/01|"), u("2024/03/04|"), u("2024/03/05|")} << QString() << QString()
        << u("5001|旧名") << u("5001   (旧名、新名)") << QStringList{topix};
    QTest::newRow("once, full-width with a blank")
        << QStringList{u(" 1２|全角")} << QStringList{u("2024-03-01| 1２|全角"), u("2024-03-04| 1２|全角")}
        << QStringList{u(" 1２|全角"), topix} << QStringList{u(" 1２|全角|1２全角_2024年.csv")}
        << QStringList{u("2024/03/01|1行目の銘柄コード「 1２」は、CSVファイルに書けません（登録銘柄のコードですが、取り込みは"
                         "コードの前後の空白を除いた「1２」を読み、それは登録銘柄のコードでも、数字で始まる5文字以内の英数字でも"
                         "ないため、取り込むとファイル全体が拒まれます）。")}
        << QString() << QString() << u(" 1２|全角") << u(" 1２   (全角)") << QStringList{topix};
    QTest::newRow("twice, renamed")
        << QStringList{u("4321|テスト"), u(" 4321|別")}
        << QStringList{u("2024-03-01|4321|テスト"), u("2024-03-01| 4321|別"), u("2024-03-04|4321|テスト"),
                       u("2024-03-04| 4321|別旧")}
        << QStringList{u(" 4321|別"), u(" 4321|別旧"), topix, u("4321|テスト")}
        << QStringList{u("4321|テスト|4321テスト_2024年.csv"),
                       u(" 4321|別|!ファイル名が、登録されている銘柄コード「4321」（テスト）と「 4321」（別）のどちらでも始まるため")}
        << QStringList{u("2024/03/01|1行目の銘柄コード「 4321」（別）は、CSVファイルに書けません（取り込むと銘柄コード「4321」"
                         "（テスト）の株価になります）。")}
        << QString() << QString() << u(" 4321|別") << u(" 4321   (別、別旧)") << QStringList{topix, u("4321|テスト")};
    const QString claimed = u("空白を除くと同じコードになる「 4321」（別）と「4321」（テスト）のどちらの株価か決まりません");
    QTest::newRow("twice, and a third form in the rows")
        << QStringList{u("4321|テスト"), u(" 4321|別")}
        << QStringList{u("2024-03-01|4321 |テスト"), u("2024-03-04|4321|テスト"), u("2024-03-04| 4321|別"),
                       u("2024-03-05|4321|テスト")}
        << QStringList{u(" 4321|別"), topix, u("4321|テスト"), u("「4321 」|テスト")}
        << QStringList{u("4321|テスト|4321テスト_2024年.csv"), u("「4321 」|テスト|!銘柄コード「4321 」（テスト）の株価は、") + claimed}
        << QStringList{u("2024/03/01|2行目の銘柄コード「4321 」は、CSVファイルに書けません（") + claimed + u("）。"),
                       u("2024/03/05|")}
        << u("2024/03/05>2024/03/01") << u("銘柄コード「4321 」（テスト）の株価は、") + claimed << u("「4321 」|テスト")
        << u("「4321 」   (テスト)") << QStringList{u(" 4321|別"), topix, u("4321|テスト")};
}

void TestMaintenanceUi::whichStockACodesRowsAreOnEveryRoad()
{
    QFETCH(QStringList, registered);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, stockFiles);
    QFETCH(QStringList, dayFiles);
    QFETCH(QString, readBack);
    QFETCH(QString, importSays);
    QFETCH(QString, deleted);
    QFETCH(QString, asked);
    QFETCH(QStringList, left);

    QVERIFY(Vesslor::openKabuDB(m_env->programFolder()));
    QVERIFY(VesslorFixture::createPriceList(Vesslor::connectionName(), u("PRICE_LIST2024")));
    // The stored query Kabrelo makes when it opens the database, which its import asks.
    if (!Database::hasView(db(), u("VewData")))
        QVERIFY(Database::exec(db(), KabuDatabase::vewDataSql()));
    for (const QString &stock : registered)
        QVERIFY(Database::exec(db(), u("INSERT INTO COMPANY (SCODE, NAME, GYOUID, TOKYO, OSAKA, NAGOYA, SAPPORO, "
                                       "NIIGATA, KYOTO, HIROSHIMA, FUKUOKA, ONE, TWO, NEWTWO, TENTO, DOW225, "
                                       "DOW300, DOW500) VALUES (?, ?, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0)"),
                               {stock.section(u'|', 0, 0), stock.section(u'|', 1)}));
    const QString ins = u("INSERT INTO PRICE_LIST2024 (YMD, SCODE, NAME, MARKET, STT, HI, LOW, \"END\", YES, STOCK, "
                          "YHI, YHMD, YLI, YLMD, RITU) VALUES (?, ?, ?, '1', ?, 890, 875, 884, '+4', 1500000, 0, '', 0, '', 0)");
    QSet<QString> days;
    int stt = 800;
    for (const QString &row : rows) {
        const QStringList r = row.split(u'|');
        QVERIFY(Database::exec(db(), ins, {r.at(0), r.at(1), r.at(2), ++stt}));
        if (!days.contains(r.at(0)))
            QVERIFY(Database::exec(db(), ins, {r.at(0), u("1305"), u("ダイワＴＯＰＩＸ"), 4300}));
        days.insert(r.at(0));
    }
    const auto table = [] {
        return statementRows(db(), u("SELECT YMD, SCODE, NAME, STT FROM PRICE_LIST2024 ORDER BY YMD, SCODE, NAME"));
    };
    const QStringList before = table();
    Vesslor::closeKabuDB();
    QDir out(m_outFolder);
    const auto boxes = [](bool due) { return due ? answer({u("OK")}) : std::make_shared<QList<Seen>>(); };
    const auto said = [](const SeenList &seen) { return QString(seen->value(0).text).remove(QLatin1Char('\n')); };
    const auto lines = [](QTreeWidget *list) {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(0) + u'|' + list->topLevelItem(i)->text(1);
        return out;
    };
    const auto line = [](QTreeWidget *list, const QString &text) {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) + u'|' + list->topLevelItem(i)->text(1) == text)
                return list->topLevelItem(i);
        return static_cast<QTreeWidgetItem *>(nullptr);
    };
    const auto open = [&line](Vesslor::mdiMaster *f, const QString &text) {
        QTreeWidgetItem *item = line(f->lvwMaster, text);
        if (!item)
            return false;
        f->lvwMaster->clearSelection();
        item->setSelected(true);
        const qsizetype windows = f->mdiArea->subWindowList().size();
        f->mnuDopen->trigger();
        return f->mdiArea->subWindowList().size() == windows + 1;
    };

    // The list, and each stock's file in turn: a refusal leaves the folder as it was.
    Vesslor::mdiMaster *f = openFrame();
    f->mnuVscode->trigger();
    pickYear(u("2024"));
    QCOMPARE(lines(f->lvwMaster), listed);
    for (const QString &spec : stockFiles) {
        const QString stock = spec.section(u'|', 0, 1), expect = spec.section(u'|', 2);
        QVERIFY2(open(f, stock), qPrintable(stock));
        const QHash<QString, QByteArray> files = filesOf(out);
        auto seen = boxes(expect.startsWith(u'!'));
        f->mnuVout->trigger();
        if (expect.startsWith(u'!')) {
            QCOMPARE(seen->size(), 1);
            QVERIFY2(said(seen).contains(expect.mid(1)), qPrintable(said(seen)));
            QCOMPARE(filesOf(out), files);
        } else {
            QVERIFY2(seen->isEmpty(), qPrintable(said(seen)));
            QVERIFY2(out.exists(expect), qPrintable(out.entryList().join(u", ")));
        }
    }
    // Each day's file.
    f->mnuVymd->trigger();
    pickYear(u("2024"));
    for (const QString &spec : dayFiles) {
        const QString day = spec.section(u'|', 0, 0), expect = spec.section(u'|', 1);
        QVERIFY2(openItem(day), qPrintable(day));
        const QHash<QString, QByteArray> files = filesOf(out);
        auto seen = boxes(!expect.isEmpty());
        f->mnuVout->trigger();
        if (!expect.isEmpty()) {
            QCOMPARE(seen->size(), 1);
            QVERIFY2(said(seen).contains(expect), qPrintable(said(seen)));
            QCOMPARE(filesOf(out), files);
        } else {
            QVERIFY2(seen->isEmpty(), qPrintable(said(seen)));
        }
    }
    // Read back through Kabrelo's import, every row already there: nothing
    // is stored twice or under another stock.
    const auto fileOf = [](const QString &day) {
        return QString(day).remove(QLatin1Char('/')).insert(6, u("月")).insert(4, u("年")) + u("日.csv");
    };
    if (!readBack.isEmpty())
        QVERIFY(QFile::copy(out.filePath(fileOf(readBack.section(u'>', 0, 0))),
                            out.filePath(fileOf(readBack.section(u'>', 1)))));
    QStringList told;
    CsvImport import(db(), [&told](const QString &text, int) { told << text; });
    const CsvImport::Result result = import.ImportFolder(m_outFolder);
    if (importSays.isEmpty()) {
        QCOMPARE(told, QStringList());
        QCOMPARE(result, CsvImport::Result::Done);
    } else {
        QCOMPARE(told.size(), 1);
        QVERIFY2(QString(told.at(0)).remove(u("\r\n")).contains(importSays), qPrintable(told.at(0)));
        QCOMPARE(result, CsvImport::Result::Stopped);
    }
    QCOMPARE(table(), before);

    // The line deleted: its box names every name whose rows go.
    f->mnuVscode->trigger();
    pickYear(u("2024"));
    QTreeWidgetItem *item = line(f->lvwMaster, deleted);
    QVERIFY(item);
    f->lvwMaster->clearSelection();
    item->setSelected(true);
    auto seen = answer({u("はい")});
    f->mnuDelete_all->trigger();
    QCOMPARE(seen->size(), 1);
    QVERIFY2(seen->at(0).text.startsWith(asked + u("\n選択データをすべて削除しますか？")), qPrintable(seen->at(0).text));
    QCOMPARE(lines(f->lvwMaster), left);
    f->mnuVscode->trigger();
    pickYear(u("2024"));
    QCOMPARE(lines(f->lvwMaster), left);
}

// A name as the register's boxes store it comes back from every file the two
// programs write exactly as the register holds it: the price list's and
// Vesslor's day files through Kabrelo's import, and the register itself
// through Vesslor's backup and restore. Names typed with the forms a Linux
// input method gives (〜 — − ‖ ¢ £ ¬); half-width names whose Shift-JIS bytes
// also read as UTF-8 (NTTﾃｸHD as NTTøHD), in files of no other name beyond
// ASCII.
void TestMaintenanceUi::namesAsTheBoxesStoreThemComeBackFromEveryFile_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::newRow("the forms of an input method") << QStringList{u("〜テスト−"), u("¢£¬商事"), u("‖—工業")};
    QTest::newRow("half-width names that read as UTF-8 too") << QStringList{u("NTTﾃｸHD"), u("eﾃｸ")};
    QTest::newRow("a half-width name that reads as UTF-8 too, alone") << QStringList{u("IHIﾂｷ")};
    QTest::newRow("half-width names of kana pairs that read as UTF-8 too") << QStringList{u("ﾃｶﾃｶ"), u("NTT ﾏｧ")};
    // Readings of other dictionaries that read as another script in UTF-8
    // (ﾛｻﾘｵ as ۻص): the register holds them, which settles the file.
    QTest::newRow("a half-width reading that reads as UTF-8 too, alone") << QStringList{u("ﾛｻﾘｵ")};
    QTest::newRow("half-width readings that read as UTF-8 too") << QStringList{u("ﾔｽﾕｷ"), u("ﾚｲﾒｲ HD")};
    QTest::newRow("a Greek letter after capitals, read as UTF-8, alone") << QStringList{u("KDDIﾍｰ")};
    // Two kana after capitals whose bytes are one Latin capital in UTF-8
    // (NTTﾄｽ as NTTĽ): the weighing alone refuses them, the register reads them.
    QTest::newRow("a reading after capitals that reads as one Latin capital")
        << QStringList{u("NTTﾄｽ"), u("JRﾅｰ"), u("TDKﾇｷ"), u("IHIﾌｰ")};
}

void TestMaintenanceUi::namesAsTheBoxesStoreThemComeBackFromEveryFile()
{
    QFETCH(QStringList, typed);
    QVERIFY(Vesslor::openKabuDB(m_env->programFolder()));
    // The stored query Kabrelo makes when it opens the database, which its import asks.
    if (!Database::hasView(db(), u("VewData")))
        QVERIFY(Database::exec(db(), KabuDatabase::vewDataSql()));
    registerNames(typed);
    if (QTest::currentTestFailed())
        return;
    // The day's rows carry the register's names, as the closing import copies them.
    holdRowsOfDay(u("2003-01-08"));
    if (QTest::currentTestFailed())
        return;
    const auto names = [](const QString &table, const QString &where) {
        return statementRows(db(), u("SELECT SCODE, NAME FROM %1 WHERE %2 ORDER BY SCODE").arg(table, where));
    };
    const QString ours = u("SCODE LIKE '999_'");
    const QString theDay = u("YMD = '2003-01-08' AND ") + ours;
    const QStringList registered = names(u("COMPANY"), ours);
    QCOMPARE(registered.size(), typed.size());
    QCOMPARE(names(u("URL"), ours), registered);
    // The day's file back in through Kabrelo's import, on Vesslor's own connection.
    const auto importedAgain = [&] {
        QStringList said;
        QVERIFY(Database::exec(db(), u("DELETE FROM PRICE_LIST2003 WHERE ") + theDay));
        CsvImport import(db(), [&said](const QString &text, int) { said << text; });
        QCOMPARE(int(import.ImportFolder(m_outFolder)), int(CsvImport::Result::Done));
        QCOMPARE(said, QStringList());
        QCOMPARE(names(u("PRICE_LIST2003"), theDay), registered);
        QDir out(m_outFolder);
        for (const QString &file : out.entryList(QDir::Files))
            QVERIFY(out.remove(file));
    };

    // The price list's day file, with the names (the switch after the folder's).
    ExcelSetting.SCode = u("1");
    const QString priceListFile = QDir(m_outFolder).filePath(PriceCsv::dayFileName(QDate(2003, 1, 8)));
    QString error, fileError;
    QVERIFY2(PriceListData::writeDayFile(db(), PriceListData::Selection{2003, QDate(2003, 1, 8)}, priceListFile, &error,
                                         &fileError),
             qPrintable(error + fileError));
    importedAgain();
    if (QTest::currentTestFailed())
        return;
    Vesslor::closeKabuDB();

    // Vesslor's day file.
    Vesslor::mdiMaster *f = writeDayFile();
    QVERIFY(f);
    importedAgain();
    if (QTest::currentTestFailed())
        return;

    // Vesslor's backup of the register and its restore over changed names.
    auto seen = answer({u("はい"), u("OK")});
    f->mnuDbackup->trigger();
    QCOMPARE(seen->value(1).text, u("バックアップ作成完了しました。"));
    QVERIFY(Database::exec(db(), u("UPDATE COMPANY SET NAME = 'x' WHERE ") + ours));
    QVERIFY(Database::exec(db(), u("UPDATE URL SET NAME = 'x' WHERE ") + ours));
    seen = answer({u("はい"), u("OK")});
    f->mnuDimport->trigger();
    QCOMPARE(seen->value(1).text, u("バックアップ・インポート完了しました。"));
    QCOMPARE(names(u("COMPANY"), ours), registered);
    QCOMPARE(names(u("URL"), ours), registered);
    QCOMPARE(names(u("PRICE_LIST2003"), theDay), registered);
}

// Vesslor's day file of a stock renamed since its rows were stored keeps
// their old name, and so does the file of a stock deleted from the register
// since: Kabrelo's import reads both back as written, the names the table's
// rows hold for the code telling their reading where the weighing alone
// would refuse them (NTTﾄｽ as NTTĽ, ﾅｶﾆｼﾅｶ and ﾈｺHD as other letters).
void TestMaintenanceUi::dayFilesOfRenamedAndDeletedStocksComeBack_data()
{
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<bool>("deleted"); // else renamed
    QTest::newRow("renamed") << QStringList{u("NTTﾄｽ"), u("ﾅｶﾆｼﾅｶ")} << false;
    QTest::newRow("deleted") << QStringList{u("NTTﾄｽ"), u("ﾈｺHD")} << true;
}

void TestMaintenanceUi::dayFilesOfRenamedAndDeletedStocksComeBack()
{
    QFETCH(QStringList, written);
    QFETCH(bool, deleted);
    QVERIFY(Vesslor::openKabuDB(m_env->programFolder()));
    if (!Database::hasView(db(), u("VewData")))
        QVERIFY(Database::exec(db(), KabuDatabase::vewDataSql()));
    registerNames(written);
    if (QTest::currentTestFailed())
        return;
    // Two days of rows under the names the register held then.
    for (const char *day : {"2003-01-07", "2003-01-08"})
        holdRowsOfDay(QString::fromLatin1(day));
    if (QTest::currentTestFailed())
        return;
    for (const char *table : {"COMPANY", "URL"})
        QVERIFY(Database::exec(db(), deleted ? u("DELETE FROM %1 WHERE SCODE LIKE '999_'").arg(QLatin1String(table))
                                             : u("UPDATE %1 SET NAME = NAME || '新社' WHERE SCODE LIKE '999_'").arg(QLatin1String(table))));
    Vesslor::closeKabuDB();

    QVERIFY(writeDayFile());
    const QString theDay = u("YMD = '2003-01-08' AND SCODE LIKE '999_'");
    QVERIFY(Database::exec(db(), u("DELETE FROM PRICE_LIST2003 WHERE ") + theDay));
    QStringList said;
    CsvImport import(db(), [&said](const QString &text, int) { said << text; });
    QCOMPARE(int(import.ImportFolder(m_outFolder)), int(CsvImport::Result::Done));
    QCOMPARE(said, QStringList());
    QCOMPARE(statementRows(db(), u("SELECT NAME FROM PRICE_LIST2003 WHERE %1 ORDER BY SCODE").arg(theDay)), written);
}

// A name the register holds is evidence for its own row only: registering
// a stock never makes Kabrelo's import refuse Vesslor's day file that it
// reads with nothing registered. A day file of NECﾜｷHD and KDDIﾇｴ (KDDIǴ in
// UTF-8), written before KDDIﾇｴ was deleted with its rows, beside the same
// file with both deleted and with both registered.
void TestMaintenanceUi::aRegisteredStockNeverRefusesADayFileThatReadsWithoutIt_data()
{
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QString>("kept"); // a stock's flag: 1 while registered, 0 deleted with its rows
    const QStringList necKddi{u("NECﾜｷHD"), u("KDDIﾇｴ")};
    QTest::newRow("NECﾜｷHD registered, KDDIﾇｴ deleted") << necKddi << u("10");
    QTest::newRow("NECﾜｷHD and KDDIﾇｴ deleted") << necKddi << u("00");
    QTest::newRow("NECﾜｷHD and KDDIﾇｴ registered") << necKddi << u("11");
}

void TestMaintenanceUi::aRegisteredStockNeverRefusesADayFileThatReadsWithoutIt()
{
    QFETCH(QStringList, written);
    QFETCH(QString, kept);
    QVERIFY(Vesslor::openKabuDB(m_env->programFolder()));
    if (!Database::hasView(db(), u("VewData")))
        QVERIFY(Database::exec(db(), KabuDatabase::vewDataSql()));
    registerNames(written);
    if (QTest::currentTestFailed())
        return;
    holdRowsOfDay(u("2003-01-08"));
    if (QTest::currentTestFailed())
        return;
    Vesslor::closeKabuDB();
    QVERIFY(writeDayFile());
    const QString theDay = u("YMD = '2003-01-08' AND SCODE LIKE '999_'");
    QVERIFY(Database::exec(db(), u("DELETE FROM PRICE_LIST2003 WHERE ") + theDay));
    for (qsizetype i = 0; i < written.size(); ++i) {
        if (kept.at(i) == u'1')
            continue;
        for (const char *table : {"COMPANY", "URL", "PRICE_LIST2003"})
            QVERIFY(Database::exec(db(), u("DELETE FROM %1 WHERE SCODE = ?").arg(QLatin1String(table)), {u("999%1").arg(i + 1)}));
    }
    QStringList said;
    CsvImport import(db(), [&said](const QString &text, int) { said << text; });
    QCOMPARE(int(import.ImportFolder(m_outFolder)), int(CsvImport::Result::Done));
    QCOMPARE(said, QStringList());
    QCOMPARE(statementRows(db(), u("SELECT NAME FROM PRICE_LIST2003 WHERE %1 ORDER BY SCODE").arg(theDay)), written);
}

void TestMaintenanceUi::deleteAllNeedsAYear()
{
    Vesslor::mdiMaster *f = openFrame();
    auto seen = answer({u("OK")});
    QTest::mouseClick(f->toolButton(u("Delete")), Qt::LeftButton); // the button itself does nothing
    f->toolbarMenuClick(u("Delete_all"));
    QCOMPARE(seen->size(), 1);
    QCOMPARE(seen->at(0).title, u("Error"));
    QCOMPARE(seen->at(0).text, u("削除する年を選択してください。"));
    QCOMPARE(count(u("SELECT COUNT(*) FROM PRICE_LIST2003")), 5);
}

void TestMaintenanceUi::theImportsRecordsRestoreWithTheirTables_data()
{
    QTest::addColumn<bool>("fresh"); // restored into a database started afresh, else over the same one
    QTest::newRow("a backup restored into a database started but never imported into") << true;
    QTest::newRow("a backup written without the records' file, restored over newer rows") << false;
}

// The import's record of its files is backed up and restored with the
// tables it vouches for: it restores into any database the program has
// started on, and a price table restored without it leaves no record that
// its rows do not bear out: the import again completes the day.
void TestMaintenanceUi::theImportsRecordsRestoreWithTheirTables()
{
    QFETCH(bool, fresh);
    QTemporaryDir folder;
    const QString dayFile = QDir(folder.path()).filePath(u("2003年02月03日.csv"));
    const auto writeDay = [&dayFile](const QStringList &codes) {
        QByteArray text = CodePage932::encode(u("\"コード\",\"銘柄名\",\"始値\",\"高値\",\"安値\",\"終値\",\"前日比\",\"率\",\"出来高\","
                                                 "\"高\",\"日\",\"安\",\"日\",\"市場\"\r\n"));
        for (const QString &code : codes)
            text += CodePage932::encode(u("\"%1\",\"銘柄%1\",300,310,295,305,\"+5\",1.66,1000,400,\"01/06\",250,\"02/28\",\"1\"\r\n").arg(code));
        QFile f(dayFile);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(text), text.size());
    };
    const auto importFolder = [&folder] {
        CsvImport import(db(), [](const QString &, int) {});
        return import.ImportFolder(folder.path());
    };
    const auto startUp = [] {
        QString error;
        QVERIFY2(KabuDatabase::upkeep(db(), Clock::today(), &error), qPrintable(error));
    };
    const auto dayRows = [] {
        return statementRows(db(), u("SELECT SCODE FROM PRICE_LIST2003 WHERE YMD = '2003-02-03' ORDER BY SCODE"));
    };
    Vesslor::mdiMaster *f = openFrame();
    startUp();
    writeDay(fresh ? QStringList{u("5980"), u("5990")} : QStringList{u("5980")});
    QCOMPARE(importFolder(), CsvImport::Result::Done);
    auto seen = answer({u("はい"), u("OK")});
    f->mnuDbackup->trigger();
    QCOMPARE(seen->size(), 2);
    QCOMPARE(seen->at(1).text, u("バックアップ作成完了しました。"));
    const QString records = QDir(m_outFolder).filePath(u("20031215_IMPORT_FILE.BAK"));
    QVERIFY(QFile::exists(records));
    if (fresh) {
        answer({u("はい")});
        f->close();
        QTRY_VERIFY(!m_frame);
        Vesslor::closeKabuDB();
        VesslorFixture::install(*m_env);
        f = openFrame();
        startUp();
    } else {
        QVERIFY(QFile::remove(records));
        writeDay({u("5980"), u("5990")});
        QCOMPARE(importFolder(), CsvImport::Result::Done);
    }
    seen = answer({u("はい"), u("OK")});
    f->mnuDimport->trigger();
    QCOMPARE(seen->size(), 2);
    QCOMPARE(seen->at(1).text, u("バックアップ・インポート完了しました。"));
    if (!fresh)
        QCOMPARE(dayRows(), QStringList{u("5980")});
    QCOMPARE(importFolder(), CsvImport::Result::Done);
    QCOMPARE(dayRows(), (QStringList{u("5980"), u("5990")}));
}

void TestMaintenanceUi::backupAndRestoreCommands()
{
    Vesslor::mdiMaster *f = openFrame();
    auto seen = answer({u("はい"), u("OK")});
    QTest::mouseClick(f->toolButton(u("Backup")), Qt::LeftButton);
    QCOMPARE(seen->size(), 2);
    QCOMPARE(seen->at(0).text, u("バックアップには時間がかかります。よろしいですか？"));
    QCOMPARE(seen->at(1).text, u("バックアップ作成完了しました。"));
    const QStringList files = QDir(m_outFolder).entryList(QDir::Files, QDir::Name);
    QVERIFY(files.contains(u("20031215_PRICE_LIST2003.BAK")));
    QVERIFY(files.contains(u("20031215_COMPANY.BAK")));
    QVERIFY(files.contains(u("20031215_IMPORT_YMD.BAK")));
    QCOMPARE(files.size(), Database::tables(db()).size());

    // Restore over changed tables, with one bad file among them.
    QVERIFY(Database::exec(db(), u("DELETE FROM PRICE_LIST2003")));
    QVERIFY(Database::exec(db(), u("DELETE FROM PRICE_LIST2002")));
    QFile bad(QDir(m_outFolder).filePath(u("20031215_PRICE_LIST2002.BAK")));
    QVERIFY(bad.open(QIODevice::Append));
    bad.write("2002/12/31,1332,x,1,1,50,abc,,,,0,,,,,,,\r\n");
    bad.close();
    seen = answer({u("はい"), u("OK")});
    QTest::mouseClick(f->toolButton(u("Inport")), Qt::LeftButton);
    QCOMPARE(seen->size(), 2);
    QCOMPARE(seen->at(0).text, u("バックアップのインポートには時間がかかります。よろしいですか？"));
    QVERIFY2(seen->at(1).text.contains(u("20031215_PRICE_LIST2002.BAK (2行目)")), qPrintable(seen->at(1).text));
    QVERIFY(!seen->at(1).text.contains(u("完了")));
    QCOMPARE(count(u("SELECT COUNT(*) FROM PRICE_LIST2003")), 5);
    QCOMPARE(count(u("SELECT COUNT(*) FROM PRICE_LIST2002")), 0); // as it was before the restore

    // A backup with a table it cannot write says so instead of "done", and
    // that table's file from before stays as it was: a value that would not
    // read back as it is (split at its comma, or "?" for a character that
    // code page 932 has no code for) or that the restore would refuse (a NUL,
    // a date with words after it, as an outside program may store them) is
    // named.
    const QString table2003 = QDir(m_outFolder).filePath(u("20031215_PRICE_LIST2003.BAK"));
    const QByteArray whole2003 = fileBytes(table2003);
    const struct
    {
        const char *set;
        const char *named;
    } refused[] = {
        {"KENRI = 'a,b'", "PRICE_LIST2003: 1行目の権利落の値「a,b」は「,」か改行を含むため、バックアップに書けません。"},
        {"KENRI = NULL, NAME = 'トヨタ😀'",
         "PRICE_LIST2003: 1行目の銘柄名の値「トヨタ😀」はシフトJISにない文字「😀」（U+1F600）を含むため、"
         "バックアップに書けません。"},
        {"NAME = '€'", "PRICE_LIST2003: 1行目の銘柄名の値「€」はシフトJISにない文字「€」（U+20AC）を含むため、"
                       "バックアップに書けません。"},
        {"NAME = '極洋', RITU = 1e39",
         "PRICE_LIST2003: 1行目の値上がり率の値「1e+39」は単精度の数値の範囲を外れるため、バックアップに書けません。"},
        {"RITU = 1.5, STT = 215.5",
         "PRICE_LIST2003: 1行目の始値の値「215.5」は整数でないため、バックアップに書けません。"},
        {"NAME = '極' || char(0) || '洋'",
         "PRICE_LIST2003: 1行目の銘柄名の値「極?洋」は NUL 文字を含むため、バックアップに書けません。"},
        {"NAME = '極洋', YMD = YMD || ' noon'",
         "PRICE_LIST2003: 1行目の年月日の値「2003/01/06 noon」は日付として読めないため、バックアップに書けません。"},
    };
    for (const auto &r : refused) {
        QVERIFY(Database::exec(db(), u("UPDATE PRICE_LIST2003 SET %1 WHERE SCODE = '1301'").arg(u(r.set))));
        seen = answer({u("はい"), u("OK")});
        f->mnuDbackup->trigger();
        QCOMPARE(seen->size(), 2);
        QVERIFY2(seen->at(1).text.contains(u(r.named)), qPrintable(seen->at(1).text));
        QVERIFY(!seen->at(1).text.contains(u("完了")));
        QCOMPARE(fileBytes(table2003), whole2003);
        QCOMPARE(QDir(m_outFolder).entryList(QDir::Files | QDir::Hidden).size(), Database::tables(db()).size());
    }

    // Cancelling the folder choice does nothing.
    Vesslor::mdiMaster::setFolderChooser([](const QString &, const QString &) { return QString(); });
    seen = answer({u("はい")});
    f->mnuDimport->trigger();
    QCOMPARE(seen->size(), 1);
    QCOMPARE(count(u("SELECT COUNT(*) FROM PRICE_LIST2003")), 5);
}

// A backup on a full disk: each table whose file does not fit is named at
// the end, with its file and why, in place of "done"; its file from the
// backup before stays byte for byte, and no cut, empty or temporary file is
// left in the folder for a restore to take.
void TestMaintenanceUi::backupOnAFullDisk()
{
    Vesslor::mdiMaster *f = openFrame();
    auto seen = answer({u("はい"), u("OK")});
    f->mnuDbackup->trigger();
    QCOMPARE(seen->value(1).text, u("バックアップ作成完了しました。"));
    const QDir folder(m_outFolder);
    const QHash<QString, QByteArray> before = filesOf(folder);
    const QString priceFile = u("20031215_PRICE_LIST2003.BAK");
    // The next backup of the price table is longer than the disk takes.
    const qsizetype limit = before.value(priceFile).size();
    QVERIFY(Database::exec(db(), u("UPDATE PRICE_LIST2003 SET NAME = NAME || '水産'")));

    seen = answer({u("はい"), u("OK")});
    {
        FileSizeLimit disk(rlim_t(limit - 1));
        QVERIFY(disk.isSet());
        f->mnuDbackup->trigger();
    }
    QCOMPARE(seen->size(), 2);
    const QString text = QString(seen->at(1).text).remove(QLatin1Char('\n'));
    QVERIFY2(text.startsWith(u("次のテーブルはバックアップできませんでした。")), qPrintable(text));
    QVERIFY2(text.contains(u("PRICE_LIST2003: 「%1」に書き込めません。ファイルの大きさが上限を超えます。"
                             "元のファイルはそのままです。")
                               .arg(folder.filePath(priceFile))),
             qPrintable(text));
    QVERIFY(!text.contains(u("完了")));
    QStringList names = before.keys();
    names.sort();
    QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden, QDir::Name), names);
    // A file larger than the disk takes is the one from before; the tables
    // that fit are written anew.
    int kept = 0;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (it.value().size() >= limit - 1 || it.key() == priceFile) {
            QCOMPARE(fileBytes(folder.filePath(it.key())), it.value());
            ++kept;
        }
    }
    QVERIFY(kept >= 1);
    QVERIFY(kept < before.size());
}

// A backup whose files are all written whole, but whose folder cannot be
// flushed to the disk after them: the box says just that, not that the
// tables could not be backed up; with a table that could not be backed up
// besides, it says both, each under its own headline. The flush is the
// folder's: its reason is said once, then every table it leaves unconfirmed.
void TestMaintenanceUi::backupWhoseFolderCannotBeFlushed()
{
    Vesslor::mdiMaster *f = openFrame();
    const QDir folder(m_outFolder);
    const QString priceFile = folder.filePath(u("20031215_PRICE_LIST2003.BAK"));
    const QString unconfirmed = u("次のテーブルのバックアップ・ファイルは「%1」に書きましたが、ディスクへの記録を確かめられません"
                                  "でした。停電などで失われることがあります。ディスクの読み書きに失敗しました。")
                                    .arg(folder.path());
    const QString refused = u("次のテーブルはバックアップできませんでした。PRICE_LIST2003: 1行目の権利落の値「a,b」は"
                              "「,」か改行を含むため、バックアップに書けません。");
    QVERIFY(Database::exec(db(), u("UPDATE PRICE_LIST2003 SET NAME = NAME || '水産'")));
    const QString wholePrices = u("2003/01/06,1301,極洋水産,1,1,50,215,220,214,218,+3,152000,,230,01/04,200,01/06,1.4\r\n");
    const QStringList tables = Database::tables(db());
    for (const bool alsoRefused : {false, true}) {
        if (alsoRefused)
            QVERIFY(Database::exec(db(), u("UPDATE PRICE_LIST2003 SET KENRI = 'a,b' WHERE rowid = 1")));
        auto seen = answer({u("はい"), u("OK")});
        failingFolderFlush = QFileInfo(m_outFolder).canonicalFilePath();
        f->mnuDbackup->trigger();
        failingFolderFlush.clear();
        QCOMPARE(seen->size(), 2);
        const QString text = QString(seen->at(1).text).remove(QLatin1Char('\n'));
        QVERIFY2(text.startsWith(alsoRefused ? refused : unconfirmed), qPrintable(text));
        QCOMPARE(text.count(unconfirmed), 1);
        QCOMPARE(text.count(u("ディスクの読み書きに失敗しました。")), 1);
        QCOMPARE(text.count(folder.path()), 1);
        QCOMPARE(text.count(u("次のテーブルはバックアップできませんでした。")), alsoRefused ? 1 : 0);
        QVERIFY(!text.contains(u("完了")));
        QVERIFY(seen->at(1).onScreen);
        // Every table written is named once, after the reason.
        QStringList written = tables;
        if (alsoRefused)
            written.removeAll(u("PRICE_LIST2003"));
        QCOMPARE(text.mid(text.indexOf(unconfirmed) + unconfirmed.size()), written.join(u("、")));
        // Every file is whole: the price table's as written at first, kept
        // as it was when the backup refused that table.
        QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden).size(), tables.size());
        QVERIFY(CodePage932::decode(fileBytes(priceFile)).startsWith(wholePrices));
    }
}

void TestMaintenanceUi::backupToAFolderThatTakesNoFile_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("alsoRefused");
    const QString full = u("ディスクの空き容量が足りません。"), failing = u("ディスクの読み書きに失敗しました。");
    QTest::newRow("full disk") << u("full") << full << false;
    QTest::newRow("full disk, and a value the backup cannot hold") << u("full") << full << true;
    QTest::newRow("disk that fails to write") << u("I/O") << failing << false;
    QTest::newRow("disk that fails to write, and a value the backup cannot hold") << u("I/O") << failing << true;
    QTest::newRow("read-only disk") << u("read-only disk") << u("書き込みのできない場所です。") << false;
    QTest::newRow("folder that may not be written") << u("read-only folder") << u("書き込む権限がありません。") << false;
}

// A backup whose folder takes no file (a full disk, a disk that fails to
// write or may only be read, a folder that may not be written): the box says
// the cause once, naming the folder, then the tables it kept from being
// written, the first ten and how many more; a table refused for a value of
// its own is still named with its line and field. Every file from the backup
// before stays byte for byte, and no temporary file is left. With the cause
// gone the backup is whole again.
void TestMaintenanceUi::backupToAFolderThatTakesNoFile()
{
    QFETCH(QString, cause);
    QFETCH(QString, reason);
    QFETCH(bool, alsoRefused);
    std::optional<SmallDisk> disk;
    if (cause == u("full") || cause == u("read-only disk")) {
        disk.emplace(m_outFolder, 1024);
        if (!disk->mounted())
            QSKIP("a small disk of its own needs the right to mount one (root)");
    }
    Vesslor::mdiMaster *f = openFrame();
    // More tables than the box names, each with a row to write.
    for (int i = 1; i <= 12; ++i) {
        const QString table = u("EXTRA%1").arg(i, 2, 10, QLatin1Char('0'));
        QVERIFY(Database::exec(db(), u("CREATE TABLE %1 (A TEXT)").arg(table)));
        QVERIFY(Database::exec(db(), u("INSERT INTO %1 VALUES ('x')").arg(table)));
    }
    auto seen = answer({u("はい"), u("OK")});
    f->mnuDbackup->trigger();
    QCOMPARE(seen->value(1).text, u("バックアップ作成完了しました。"));
    const QDir folder(m_outFolder);
    const QHash<QString, QByteArray> before = filesOf(folder);
    // The tables the cause keeps out: on a full disk, an empty file is still
    // written whole.
    QStringList kept;
    for (const QString &t : Database::tables(db()))
        if (!(alsoRefused && t == u("PRICE_LIST2003"))
            && (cause != u("full") || !before.value(u("20031215_%1.BAK").arg(t)).isEmpty()))
            kept << t;
    QVERIFY(kept.size() > 11);
    if (alsoRefused)
        QVERIFY(Database::exec(db(), u("UPDATE PRICE_LIST2003 SET KENRI = 'a,b' WHERE rowid = 1")));

    seen = answer({u("はい"), u("OK")});
    {
        std::optional<OrdinaryRights> rights;
        if (cause == u("full")) {
            QVERIFY(disk->leave(0));
        } else if (cause == u("read-only disk")) {
            QVERIFY(disk->setReadOnly(true));
        } else if (cause == u("I/O")) {
            failingFileFlushIn = QFileInfo(m_outFolder).canonicalFilePath();
        } else {
            rights.emplace();
            QCOMPARE(::chmod(QFile::encodeName(m_outFolder).constData(), 0555), 0);
        }
        f->mnuDbackup->trigger();
        failingFileFlushIn.clear();
        rights.reset();
        ::chmod(QFile::encodeName(m_outFolder).constData(), 0700);
        if (disk) {
            QVERIFY(disk->setReadOnly(false));
            QVERIFY(cause == u("read-only disk") || disk->makeRoom());
        }
    }
    QCOMPARE(seen->size(), 2);
    QVERIFY(seen->at(1).onScreen);
    const QString text = QString(seen->at(1).text).remove(QLatin1Char('\n'));
    QCOMPARE(text, u("次のテーブルはバックアップできませんでした。「%1」に書き込めません。").arg(folder.path()) + reason
                       + kept.mid(0, 10).join(u("、")) + u("…ほか%1件").arg(kept.size() - 10)
                       + (alsoRefused ? u("PRICE_LIST2003: 1行目の権利落の値「a,b」は「,」か改行を含むため、"
                                          "バックアップに書けません。")
                                      : QString()));
    QStringList names = before.keys();
    names.sort();
    QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden, QDir::Name), names);
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QVERIFY2(fileBytes(folder.filePath(it.key())) == it.value(), qPrintable(it.key()));

    if (alsoRefused)
        QVERIFY(Database::exec(db(), u("UPDATE PRICE_LIST2003 SET KENRI = NULL WHERE rowid = 1")));
    seen = answer({u("はい"), u("OK")});
    f->mnuDbackup->trigger();
    QCOMPARE(seen->value(1).text, u("バックアップ作成完了しました。"));
}

// A restore that the database cannot take (a full disk, a disk that fails
// to write): the box says so as Kabrelo says it, once, then names the files
// it kept from being restored but no line of them (the files are not at
// fault); their tables keep their rows. With the cause gone they are restored.
void TestMaintenanceUi::restoreTheDatabaseCannotTake_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("told");
    QTest::newRow("full disk") << u("full") << u("ディスクの空き容量が足りないため、データベースに書き込めません。");
    QTest::newRow("the disk refuses the write")
        << u("I/O") << u("ディスクの読み書きに失敗したため、Kabreloデータベースを使えません。");
}

void TestMaintenanceUi::restoreTheDatabaseCannotTake()
{
    QFETCH(QString, cause);
    QFETCH(QString, told);
    Vesslor::mdiMaster *f = openFrame();
    QByteArray prices, days;
    for (int code = 1000; code < 4000; ++code)
        prices += "2002/12/30," + QByteArray::number(code) + ",x,1,1,50,210,216,209,215,+5,99000,,400,04/01,190,10/10,2\r\n";
    for (int day = 0; day < 20000; ++day)
        days += QDate(2003, 1, 1).addDays(day % 3000).toString(u("yyyy/MM/dd")).toLatin1() + ",1,1\r\n";
    const QString priceFile = u("20031215_PRICE_LIST2002.BAK"), dayFile = u("20031215_IMPORT_YMD.BAK");
    for (const auto &[name, bytes] : {std::pair{priceFile, prices}, std::pair{dayFile, days}}) {
        QFile file(QDir(m_outFolder).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    const QStringList before = priceListRows();
    const int daysBefore = count(u("SELECT COUNT(*) FROM IMPORT_YMD"));
    auto seen = answer({u("はい"), u("OK")});
    if (cause == u("full")) {
        QVERIFY(FullDisk::fill(db()) > 0);
        f->mnuDimport->trigger();
        QVERIFY(FullDisk::makeRoom(db()));
    } else {
        // The database's log may grow no further than the database itself:
        // each restore writes more than that to it.
        const QString file = Vesslor::findDatabaseFile(m_env->programFolder());
        FileSizeLimit disk(rlim_t(QFileInfo(file).size() + 4096));
        QVERIFY(disk.isSet());
        QVERIFY(QFileInfo(file + u("-wal")).size() < QFileInfo(file).size());
        f->mnuDimport->trigger();
    }
    QCOMPARE(seen->size(), 2);
    QCOMPARE(QString(seen->at(1).text).remove(QLatin1Char('\n')),
             u("次のファイルはインポートできませんでした。そのテーブルは元のままです。") + told + dayFile + u("、")
                 + priceFile);
    QCOMPARE(priceListRows(), before);
    QCOMPARE(count(u("SELECT COUNT(*) FROM IMPORT_YMD")), daysBefore);

    seen = answer({u("はい"), u("OK")});
    f->mnuDimport->trigger();
    QCOMPARE(seen->value(1).text, u("バックアップ・インポート完了しました。"));
    QCOMPARE(count(u("SELECT COUNT(*) FROM PRICE_LIST2002")), 3000);
    QCOMPARE(count(u("SELECT COUNT(*) FROM IMPORT_YMD")), 20000);
}

// A damaged backup whose second line holds a value of thousands or millions
// of characters: the restore refuses it with a short Japanese message that
// names the file and the line once and quotes the value's first 100
// characters; the table keeps its rows.
void TestMaintenanceUi::restoreQuotesAnExcerptOfWhatItRead_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("reason");
    const QByteArray a(20000, 'a');
    const QString a100 = QString(100, QLatin1Char('a'));
    QTest::newRow("20,000-character price") << "2002/12/31,1332,x,1,1,50," + a + ",1,1,1"
                                            << u("始値の値「") + a100 + u("…」は使えません。");
    QTest::newRow("5,000,000-character name")
        << "2002/12/31,1332," + QByteArray(5000000, 'a') + ",1,1,50"
        << u("銘柄名の値「") + a100 + u("…」は50文字を超えています。");
    QTest::newRow("5,000,000-character date") << QByteArray(5000000, 'a') + ",1332"
                                              << u("年月日の値「") + a100 + u("…」は使えません。");
    QTest::newRow("control characters") << QByteArray("2002/12/31,1332,x,1,1,50,a\x01" "b\x7f,1")
                                        << u("始値の値「a?b?」は使えません。");
    QTest::newRow("a value too many") << QByteArray("2002/12/31,1332,x,1,1,50,1,1,1,1,x,1,,1,,1,,1,1")
                                      << u("値の数が項目の数（18）を超えています。");
}

void TestMaintenanceUi::restoreQuotesAnExcerptOfWhatItRead()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, reason);
    Vesslor::mdiMaster *f = openFrame();
    const QString name = u("20031215_PRICE_LIST2002.BAK");
    QFile bad(QDir(m_outFolder).filePath(name));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("2002/12/30,1301,x,1,1,50,210,216,209,215,+5,99000,,400,04/01,190,10/10,2\r\n" + line + "\r\n");
    bad.close();
    const QStringList before = priceListRows();
    auto seen = answer({u("はい"), u("OK")});
    QTest::mouseClick(f->toolButton(u("Inport")), Qt::LeftButton);
    QCOMPARE(seen->size(), 2);
    // On a small screen the box breaks the long quote into lines of its own.
    const auto unbroken = [](QString text) { return text.remove(QLatin1Char('\n')); };
    QCOMPARE(unbroken(seen->at(1).text), unbroken(u("次のファイルはインポートできませんでした。そのテーブルは元のままです。\n")
                                                  + name + u(" (2行目): ") + reason));
    QVERIFY(seen->at(1).onScreen);
    QCOMPARE(priceListRows(), before);
}

// Backups the writer never writes, restored through the window: one cut
// inside its last line, one with a NUL in a code, one with blank lines. The
// first two are refused by file, line and field and their tables keep their
// rows; the blank lines store nothing, and that file's rows are restored.
void TestMaintenanceUi::damagedBackupsAreRefusedBlankLinesSkipped()
{
    Vesslor::mdiMaster *f = openFrame();
    const auto write = [this](const char *name, const QByteArray &bytes) {
        QFile file(QDir(m_outFolder).filePath(u(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write("20031215_PRICE_LIST2002.BAK",
          "2002/12/30,1301,x,1,1,50,210,216,209,215,+5,99000,,400,04/01,190,10/10,2\r\n2002/12/31,13");
    write("20031215_COMPANY.BAK", QByteArray(1, '\0') + "1301,x\r\n");
    write("20031215_IMPORT_YMD.BAK", "\r\n2003/01/08,1,1\r\n\r\n\r\n2003/01/09,1,1\r\n\r\n");
    const QStringList prices = priceListRows();
    const QString companies = Database::scalar(db(), u("SELECT group_concat(SCODE) FROM COMPANY")).toString();
    QVERIFY(!companies.isEmpty());
    auto seen = answer({u("はい"), u("OK")});
    QTest::mouseClick(f->toolButton(u("Inport")), Qt::LeftButton);
    QCOMPARE(seen->size(), 2);
    const auto unbroken = [](QString text) { return text.remove(QLatin1Char('\n')); };
    QCOMPARE(unbroken(seen->at(1).text),
             unbroken(u("次のファイルはインポートできませんでした。そのテーブルは元のままです。\n"
                        "20031215_COMPANY.BAK (1行目): SCODE の値「?1301」は NUL 文字を含むため使えません。\n"
                        "20031215_PRICE_LIST2002.BAK (2行目): 最後の行に改行がなく、銘柄コードの値「13」で終わっています。"
                        "値の数がテーブルの項目の数（18）に足りません。ファイルが途中で切れている可能性があります。")));
    QVERIFY(seen->at(1).onScreen);
    QCOMPARE(priceListRows(), prices);
    QCOMPARE(Database::scalar(db(), u("SELECT group_concat(SCODE) FROM COMPANY")).toString(), companies);
    QCOMPARE(Database::scalar(db(), u("SELECT group_concat(YMD, ' ') FROM IMPORT_YMD")).toString(),
             u("2003-01-08 2003-01-09"));
}

// The restore's box names the files it could not restore as it quotes what
// it read, a control character or a right-to-left override in a name as
// "?"; of a long list it names the first files and says how many more there are.
void TestMaintenanceUi::restoreNamesFilesReadablyAndCountsTheRest()
{
    Vesslor::mdiMaster *f = openFrame();
    QStringList names{u("20031215_COM\x01PANY.BAK"), u("20031215_COMPANY\u202eXX.BAK")};
    for (int i = 1; i <= 18; ++i)
        names << u("20031215_NOTABLE%1.BAK").arg(i, 2, 10, QLatin1Char('0'));
    for (const QString &name : names) {
        QFile file(QDir(m_outFolder).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("1301,x\r\n");
    }
    const QStringList before = priceListRows();
    auto seen = answer({u("はい"), u("OK")});
    f->mnuDimport->trigger();
    QCOMPARE(seen->size(), 2);
    QVERIFY(seen->at(1).onScreen);
    // The box may break a long line into lines of its own.
    const QString text = QString(seen->at(1).text).remove(QLatin1Char('\n'));
    QVERIFY2(text.startsWith(u("次のファイルはインポートできませんでした。そのテーブルは元のままです。"
                               "20031215_COM?PANY.BAK: テーブル「COM?PANY」はありません。"
                               "20031215_COMPANY?XX.BAK: テーブル「COMPANY?XX」はありません。")),
             qPrintable(text));
    const qsizetype named = text.count(u(".BAK: "));
    QVERIFY(named >= 3 && named < names.size());
    QVERIFY2(text.endsWith(u("…ほか%1件").arg(names.size() - named)), qPrintable(text));
    QCOMPARE(priceListRows(), before);
}

void TestMaintenanceUi::csvOutputCommand()
{
    Vesslor::mdiMaster *f = openFrame();
    QString prompt, initial;
    const QString folder = m_outFolder;
    Vesslor::mdiMaster::setFolderChooser([&](const QString &p, const QString &i) {
        prompt = p;
        initial = i;
        return folder;
    });
    pickYear(u("2003"));
    QVERIFY(openItem(u("2003/01/06")));
    // The window's own table counts, whatever year is picked now.
    pickYear(u("2002"));
    const QString path = QDir(folder).filePath(u("2003年01月06日.csv"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(5000, 'z'));
    old.close();
    QTest::mouseClick(f->toolButton(u("Excel")), Qt::LeftButton);
    QCOMPARE(prompt, u("エクセル出力フォルダ選択"));
    QCOMPARE(initial, m_env->programFolder());
    const QByteArray bytes = fileBytes(path);
    QVERIFY(bytes.startsWith(QByteArray("\"1301\",\"") + QByteArray::fromHex("8bc9976d") + "\",215,220,214,218,"));
    QCOMPARE(bytes.count("\r\n"), 3);
    QVERIFY(bytes.endsWith("\"0\",-0.5,3000,1000,\"01/05\",950,\"01/06\",#NULL#\r\n"));
    QVERIFY(opened().isEmpty()); // "Shell" is off

    // Explorer's turn with "Shell" on; the "Directory" setting starts the dialog.
    QVERIFY(SettingsStore::SaveSetting(u("Vesslor"), u("Excel"), u("Shell"), u("1")));
    QVERIFY(SettingsStore::SaveSetting(u("Vesslor"), u("Excel"), u("Directory"), m_env->root()));
    f->mnuVscode->trigger();
    pickYear(u("2003"));
    QVERIFY(openItem(u("1301")));
    f->mnuVout->trigger();
    QCOMPARE(initial, m_env->root());
    QCOMPARE(f->OutputFolder, m_env->root());
    QCOMPARE(fileBytes(QDir(folder).filePath(u("1301極洋_2003年.csv"))),
             QByteArray("\"2003/01/06\",215,220,214,218,\"+3\",152000\r\n\"2003/01/07\",218,225,217,224,\"+6\",201000\r\n"));
    QCOMPARE(opened(), QList<QUrl>{QUrl::fromLocalFile(folder)});
}

// A CSV output that cannot be written whole says which file and why; the
// file of an earlier output stays byte for byte, with nothing beside it.
void TestMaintenanceUi::csvOutputThatCannotBeWritten_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("limit"); // the largest file the disk takes, -1 for any
    QTest::addColumn<QString>("why");
    QTest::addColumn<bool>("gone"); // the window's rows deleted after it opened
    QTest::newRow("full disk") << u("極洋") << 100
                               << u("に書き込めません。ファイルの大きさが上限を超えます。元のファイルはそのままです。") << false;
    // No rows is no file: an empty one would be imported as done, storing nothing.
    QTest::newRow("no rows left") << u("極洋") << -1
                                  << u("に書けません。該当するデータがありません。ファイルには何も書いていません。") << true;
    QTest::newRow("emoji in a name")
        << u("極洋😀") << -1
        << u("に書けません。1行目「\"1301\",\"極洋😀\",215,220,214,218,\"+3\",1.4,152000,230,\"01/04\",200,\"01/06\",\"1\"」"
             "はシフトJISにない文字「😀」（U+1F600）を含みます。ファイルには何も書いていません。")
        << false;
    // The layout has no escape for a quote: the import would end the name at
    // it and refuse the file, so the file is not written.
    QTest::newRow("a double quote in a name")
        << u("ABC \"Japan\", Ltd") << -1
        << u("に書けません。1行目（銘柄コード「1301」）の銘柄名「ABC \"Japan\", Ltd」は「\"」を含むため、"
             "CSVファイルに書けません（取り込むと別の値になります）。ファイルには何も書いていません。")
        << false;
}

void TestMaintenanceUi::csvOutputThatCannotBeWritten()
{
    QFETCH(QString, name);
    QFETCH(int, limit);
    QFETCH(QString, why);
    QFETCH(bool, gone);
    QVERIFY(Vesslor::openKabuDB(m_env->programFolder()));
    QVERIFY(Database::exec(db(), u("UPDATE PRICE_LIST2003 SET NAME = ? WHERE SCODE = '1301'"), {name}));
    Vesslor::closeKabuDB();
    Vesslor::mdiMaster *f = openFrame();
    pickYear(u("2003"));
    QVERIFY(openItem(u("2003/01/06")));
    if (gone)
        QVERIFY(Database::exec(db(), u("DELETE FROM PRICE_LIST2003 WHERE YMD = '2003-01-06'")));
    const QString path = QDir(m_outFolder).filePath(u("2003年01月06日.csv"));
    const QByteArray old(5000, 'z');
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(old);
    file.close();
    auto seen = answer({u("OK")});
    {
        std::optional<FileSizeLimit> disk;
        if (limit >= 0)
            QVERIFY(disk.emplace(rlim_t(limit)).isSet());
        f->mnuVout->trigger();
    }
    QCOMPARE(seen->size(), 1);
    QCOMPARE(seen->at(0).title, u("System Error"));
    QCOMPARE(QString(seen->at(0).text).remove(QLatin1Char('\n')), u("Output_Excel「") + path + u("」") + why);
    QCOMPARE(fileBytes(path), old);
    QCOMPARE(QDir(m_outFolder).entryList(QDir::Files | QDir::Hidden), QStringList{u("2003年01月06日.csv")});
}

// A stock's file is one year's, and the import refuses it whole when a
// record is dated another year: a row of 2004 that an older import left in
// the table of 2003 is refused by its line, and no file is written.
void TestMaintenanceUi::stockCsvOfARowOfAnotherYearIsRefused()
{
    QVERIFY(Vesslor::openKabuDB(m_env->programFolder()));
    QVERIFY(Database::exec(db(), u("CREATE TEMP TABLE moved AS SELECT * FROM PRICE_LIST2003 WHERE SCODE = '1332' LIMIT 1")));
    QVERIFY(Database::exec(db(), u("UPDATE moved SET YMD = '2004-01-21'")));
    QVERIFY(Database::exec(db(), u("INSERT INTO PRICE_LIST2003 SELECT * FROM moved")));
    const int rows = count(u("SELECT COUNT(*) FROM PRICE_LIST2003 WHERE SCODE = '1332'"));
    Vesslor::closeKabuDB();
    Vesslor::mdiMaster *f = openFrame();
    f->mnuVscode->trigger();
    pickYear(u("2003"));
    QVERIFY(openItem(u("1332")));
    auto seen = answer({u("OK")});
    f->mnuVout->trigger();
    QCOMPARE(seen->size(), 1);
    QCOMPARE(seen->at(0).title, u("System Error"));
    const QString text = QString(seen->at(0).text).remove(QLatin1Char('\n'));
    QVERIFY2(text.contains(u("%1行目の日付「2004/01/21」は2003年の日付ではないため、2003年のCSVファイルに書けません").arg(rows)),
             qPrintable(text));
    QCOMPARE(QDir(m_outFolder).entryList({u("*.csv")}, QDir::Files), QStringList());
}

void TestMaintenanceUi::csvOfANameWithASlashIsRefused()
{
    QVERIFY(Vesslor::openKabuDB(m_env->programFolder()));
    QVERIFY(Database::exec(db(), u("UPDATE PRICE_LIST2003 SET NAME = 'A/B' WHERE SCODE = '1332'")));
    Vesslor::closeKabuDB();
    Vesslor::mdiMaster *f = openFrame();
    f->mnuVscode->trigger();
    pickYear(u("2003"));
    QVERIFY(openItem(u("1332")));
    auto seen = answer({u("OK")});
    f->mnuVout->trigger();
    QCOMPARE(seen->value(0).title, u("System Error"));
    QCOMPARE(seen->value(0).text, u("Output_Excel"));
    QCOMPARE(QDir(m_outFolder).entryList(QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(QDir(m_env->root()).entryList({u("*.csv")}, QDir::Files), QStringList());
}

void TestMaintenanceUi::theFolderBrowserStartsAtTheProgramFolder()
{
    Vesslor::mdiMaster::setFolderChooser(nullptr);
    Vesslor::mdiMaster *f = openFrame();
    QString title;
    QString directory;
    QStringList selected;
    ModalAnswer::act([&](QWidget *question) {
        ModalAnswer::act([&](QWidget *w) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            QVERIFY(dialog);
            title = dialog->windowTitle();
            directory = QDir::cleanPath(dialog->directory().absolutePath());
            selected = dialog->selectedFiles();
            dialog->reject();
        });
        ModalAnswer::click(question, u("はい"));
    });
    f->mnuDbackup->trigger();
    QCOMPARE(title, u("バックアップ出力フォルダ選択"));
    // With no folder in the settings the browser shows the tool's own folder,
    // which it returns when the user confirms at once.
    QCOMPARE(directory, m_env->programFolder());
    QCOMPARE(selected, QStringList{m_env->programFolder()});
    // Cancelled: nothing written.
    QCOMPARE(QDir(m_outFolder).entryList(QDir::Files), QStringList());

    // The same for エクセル出力, which "OK" at once writes into the tool's folder.
    pickYear(u("2003"));
    QVERIFY(openItem(u("2003/01/06")));
    ModalAnswer::act([&](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        QVERIFY(dialog);
        title = dialog->windowTitle();
        directory = QDir::cleanPath(dialog->directory().absolutePath());
        // 選択 with nothing picked in the folder.
        auto *buttons = dialog->findChild<QDialogButtonBox *>(u("buttonBox"));
        QVERIFY(buttons);
        for (QAbstractButton *b : buttons->buttons())
            if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole)
                b->click();
    });
    f->mnuVout->trigger();
    QCOMPARE(title, u("エクセル出力フォルダ選択"));
    QCOMPARE(directory, m_env->programFolder());
    QVERIFY(QFile::exists(QDir(m_env->programFolder()).filePath(u("2003年01月06日.csv"))));
}

void TestMaintenanceUi::helpMailAndAbout()
{
    Vesslor::mdiMaster *f = openFrame();
    auto seen = answer({u("OK")});
    f->mnuHhelp->trigger();
    QCOMPARE(seen->value(0).text, u("ヘルプファイルが見つかりません。"));
    QVERIFY(opened().isEmpty());
    const QString help = QDir(m_env->programFolder()).filePath(u("Back_help.htm"));
    QFile h(help);
    QVERIFY(h.open(QIODevice::WriteOnly));
    h.write("<html></html>");
    h.close();
    f->mnuHhelp->trigger();
    QCOMPARE(opened(), QList<QUrl>{QUrl::fromLocalFile(help)});

    // The page there, and nothing on the machine to open it (a desktop
    // without a browser: no launcher on the path): the box says so and
    // names the page, never that it is missing.
    {
        Vesslor::mdiMaster::setUrlOpener(nullptr);
        const QByteArray path = qgetenv("PATH");
        QTemporaryDir noPrograms;
        QVERIFY(noPrograms.isValid());
        qputenv("PATH", QFile::encodeName(noPrograms.path()));
        const auto back = qScopeGuard([&path] {
            qputenv("PATH", path);
            keepOpened();
        });
        seen = answer({u("OK")});
        f->mnuHhelp->trigger();
        QCOMPARE(seen->value(0).text,
                 u("ヘルプファイルを開くプログラム（ブラウザ）が見つかりません。\n") + help);
        QCOMPARE(seen->value(0).title, u("Vesslor"));
        QVERIFY(seen->value(0).onScreen);
    }

    QTest::mouseClick(f->picMail, Qt::LeftButton);
    QCOMPARE(opened().last().scheme(), u("mailto"));
    QCOMPARE(f->picMail->toolTip(), u("作者へのメール"));

    QString caption, version, description;
    auto sys = std::make_shared<QList<Seen>>();
    ModalAnswer::act([&](QWidget *w) {
        auto *a = qobject_cast<Vesslor::frmAbout *>(w);
        QVERIFY(a);
        caption = a->windowTitle();
        version = a->lblVersion->text();
        description = a->lblDescription->text();
        // No system-information program in the registry stand-in.
        chain(sys, {u("OK")});
        a->cmdSysInfo->click();
        a->cmdOK->click();
    });
    f->mnuHabout->trigger();
    QCOMPARE(caption, u("Vesslorのﾊﾞｰｼﾞｮﾝ情報"));
    QCOMPARE(version, u("ﾊﾞｰｼﾞｮﾝ 1.0.11"));
    QCOMPARE(description, u("このツールはKabreloのデータメンテナンスツールです。"));
    QCOMPARE(sys->value(0).text, u("現時点ではｼｽﾃﾑ情報を使用できません"));
}

void TestMaintenanceUi::splitterAndBars()
{
    Vesslor::mdiMaster *f = openFrame();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    const int listHeight = f->lvwMaster->height();
    QVERIFY(listHeight > 200);
    // Far left stops at 200 twips; during the drag the list fills the panel.
    f->splitterDrag(-5000);
    QCOMPARE(f->picSep->x(), 13);
    QVERIFY(f->picSep->isVisible());
    QCOMPARE(f->lvwMaster->width(), f->picMaster->width());
    f->splitterRelease();
    QVERIFY(!f->picSep->isVisible());
    QCOMPARE(f->lvwMaster->width(), 13);
    QCOMPARE(f->cmbYear->width(), 13);
    QCOMPARE(f->picMaster->width(), 13 + f->picSep->width());
    f->splitterDrag(300);
    f->splitterRelease();
    QCOMPARE(f->lvwMaster->width(), 313);

    // Hiding a bar gives the list its height; showing it takes it back.
    const int toolbar = f->Toolbar1->height();
    f->mnuVtool->trigger();
    QTRY_COMPARE(f->lvwMaster->height(), listHeight + toolbar);
    f->mnuVtool->trigger();
    QTRY_COMPARE(f->lvwMaster->height(), listHeight);
    f->mnuVstatus->trigger();
    QTRY_VERIFY(f->lvwMaster->height() > listHeight);
    f->mnuVstatus->trigger();
    QTRY_COMPARE(f->lvwMaster->height(), listHeight);
    // The list grows with the frame.
    f->resize(f->width(), f->height() + 100);
    QTRY_COMPARE(f->lvwMaster->height(), listHeight + 100);
    f->resize(f->width(), 10);
    QTRY_VERIFY(f->height() >= 133);
}

QTEST_MAIN(TestMaintenanceUi)
#include "test_maintenance_ui.moc"
