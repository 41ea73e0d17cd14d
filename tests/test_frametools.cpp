// The frame's toolbars, the maintenance commands of the wizard and help menus,
// the browsing toolbar's customise dialog and the favorites browser, used as a
// user uses them.
#include "database.h"
#include "favorites.h"
#include "frmiemark.h"
#include "frmkabrelo.h"
#include "kabudb.h"
#include "mdikabrelo.h"
#include "modalanswer.h"
#include "settingsstore.h"
#include "settingsvalues.h"
#include "statuspanels.h"
#include "framesupport.h"
#include "testenv.h"
#include "toolbarcustomize.h"
#include "toolbars.h"
#include "windowslots.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMdiArea>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Parent folders are created first, so a path such as News/Deep/Inner.url can be written in one
// call; if the open fails, QVERIFY ends only this helper and the calling test goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Collects one column over the top-level rows in display order, so a sort order can be checked as
// a whole list.
QStringList columnTexts(QTreeWidget *list, int column)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(column);
    return out;
}

// Keeps only the child windows that are frmKabrelo; a count taken before and after a command shows
// whether it opened a browser window.
QList<frmKabrelo *> browsers(mdiKabrelo *frame)
{
    QList<frmKabrelo *> out;
    for (QWidget *w : frame->childWindows())
        if (auto *b = qobject_cast<frmKabrelo *>(w))
            out << b;
    return out;
}

// The table name is joined into the SQL as it stands; the callers here pass fixed names only.
qint64 rowCount(const QString &table)
{
    return Database::scalar(KabuDB(), QStringLiteral("SELECT count(*) FROM ") + table).toLongLong();
}

// Stands in for the desktop's browser: notes the addresses handed to it.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Every address handed over, in the order it arrived.
    QList<QUrl> urls;
public slots:
    // Reached by name, since the string "open" given to setUrlHandler has to match this slot.
    void open(const QUrl &url) { urls << url; }
};

} // namespace

// Exercises the toolbars, the wizard and help menu commands, the toolbar customise dialog and the
// favorites window, with a fresh frame for each test function.
class TestFrameTools : public QObject
{
    Q_OBJECT
    TestEnv *m_env = nullptr;

    // Every test reaches the frame through this; cleanup deletes the frame after each test
    // function.
    mdiKabrelo *frame() { return activeFrame(); }

private slots:
    // XDG_DATA_HOME is pointed into the environment's root, under which the favorites tests build
    // their Favorites folder.
    void initTestCase()
    {
        m_env = new TestEnv;
        m_env->installDeliveredDb();
        qputenv("XDG_DATA_HOME", QDir(m_env->root()).filePath("data").toUtf8());
    }

    void cleanupTestCase() { delete m_env; }

    // Before each test: settings are reset, the database is reopened if an earlier test left it
    // closed, and messages seen earlier are dropped, so takeSeen reports only this test's own.
    void init()
    {
        freshSettings();
        QString error;
        QVERIFY2(openKabuDbIfClosed(&error), qPrintable(error));
        ModalAnswer::takeSeen();
    }

    // DeferredDelete events are sent so that objects the deleted frame left for deleteLater are
    // gone before the next test begins.
    void cleanup()
    {
        resetSettingsValues();
        delete mdiKabrelo::existing();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Every button and drop-down entry runs its menu entry's command, also
    // while that entry is switched off; the faces of the drop-downs that only
    // carry entries run nothing.
    void buttonsRunTheirMenuCommands_data()
    {
        QTest::addColumn<QString>("toolbar");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("entry");
        // An empty entry marks a drop-down face, which must run nothing; HomeTrade and HomeTrade1
        // both lead to mnuVHomeTrade1.
        const QList<std::tuple<const char *, const char *, const char *>> rows = {
            {"Toolbar", "Modoru", "mnuVModoru"},       {"Toolbar", "Susumu", "mnuVSusumu"},
            {"Toolbar", "Cyuusi", "mnuVCyuusi"},       {"Toolbar", "Kousin", "mnuVKousin"},
            {"Toolbar", "Home", "mnuVHome"},           {"Toolbar", "Find", "mnuEFind"},
            {"Toolbar", "AllUpdate", "mnuMPriceAllUpdate"},
            {"Toolbar1", "Open", "mnuFLoad"},          {"Toolbar1", "Save", "mnuFSave"},
            {"Toolbar1", "hpKabuka", ""},              {"Toolbar1", "hpCode", "mnuVnewLoad"},
            {"Toolbar1", "hpSelect", "mnuVnewNew"},    {"Toolbar1", "bdKabuka", ""},
            {"Toolbar1", "bdCode", "mnuVPCode"},       {"Toolbar1", "bdSelect", "mnuVPList"},
            {"Toolbar1", "Zaraba", ""},                {"Toolbar1", "zaCode", "mnuVZcode"},
            {"Toolbar1", "zaSelect", "mnuVZlist"},     {"Toolbar1", "FindStock", "mnuMFind"},
            {"Toolbar1", "MyStock", "mnuMmystock"},    {"Toolbar1", "PriceToroku", "mnuVIChace"},
            {"Toolbar1", "PriceChace", "mnuVPChace"},  {"Toolbar1", "Dow225", "mnuMDow"},
            {"Toolbar1", "DayTrade", "mnuMTrade"},     {"Toolbar1", "Chace", "mnuMChaceEdit"},
            {"Toolbar1", "IEmark", "mnuVIEmark"},      {"Toolbar1", "HomeTrade", "mnuVHomeTrade1"},
            {"Toolbar1", "HomeTrade1", "mnuVHomeTrade1"}, {"Toolbar1", "HomeTrade2", "mnuVHomeTrade2"},
            {"Toolbar1", "HomeTrade3", "mnuVHomeTrade3"}, {"Toolbar1", "CloseAll", "mnuFChild"},
            {"Toolbar1", "HelpOne", "mnuHOne"},        {"Toolbar1", "Help", "mnuHHelp"},
            {"Toolbar2", "MWizard", "mnuGstock"},      {"Toolbar2", "Update", "mnuVKousin"},
            {"Toolbar2", "HomePage", "mnuMPage"},      {"Toolbar2", "Zaraba", "mnuMzaraba"},
            {"Toolbar2", "CChart", "mnuMchart"},       {"Toolbar2", "Import", "mnuCInport"},
            {"Toolbar2", "Old", "mnuCOld"},            {"Toolbar2", "PriceList", "mnuCList"},
            {"Toolbar2", "CSVImport", "mnuCImport"},   {"Toolbar2", "Chart", ""},
            {"Toolbar2", "SCode", "mnuCCScode"},       {"Toolbar2", "SList", "mnuCCSelect"},
            {"Toolbar2", "Week", "mnuCCreateWeek"},    {"Toolbar3", "Repare", "mnuHrepare"},
            {"Toolbar3", "Mini", "mnuHmini"},          {"Toolbar3", "Option", "mnuVOption"},
            {"Toolbar3", "Vesslor", "mnuGVesslor"},    {"Toolbar3", "Version", "mnuHVersion"},
        };
        // Rows are named "bar key", e.g. "Toolbar1 Save"; the bar is needed because Zaraba appears
        // on both Toolbar1 and Toolbar2.
        for (const auto &[bar, key, entry] : rows)
            QTest::addRow("%s %s", bar, key) << QString(bar) << QString(key) << QString(entry);
    }

    void buttonsRunTheirMenuCommands()
    {
        QFETCH(QString, toolbar);
        QFETCH(QString, key);
        QFETCH(QString, entry);
        mdiKabrelo *f = frame();
        // The bar is looked up by its object name, and the button by its object name within that
        // bar.
        QToolBar *bar = f->findChild<QToolBar *>(toolbar);
        QVERIFY(bar);
        QAction *button = bar->findChild<QAction *>(key);
        QVERIFY2(button, qPrintable(key));
        // The command table has to agree with the data row before the click itself is tried.
        QCOMPARE(FrameToolbars::commandOf(toolbar, key), entry);

        // Watch every menu entry; only the expected one may run.
        QList<QAction *> entries;
        // Every action whose name starts with mnu is watched, separators aside, so a wrong entry
        // being run is caught as well.
        for (QAction *a : f->findChildren<QAction *>())
            if (a->objectName().startsWith(QLatin1String("mnu")) && !a->isSeparator())
                entries << a;
        QMap<QString, int> ran;
        QList<QMetaObject::Connection> watches;
        for (QAction *a : entries) {
            // Each entry is switched off, so the button has to run its command even while the
            // entry is off.
            a->setEnabled(false);
            // No entry's own command runs in this test; only the signal is counted.
            a->blockSignals(false);
            // The connections are kept so they can be removed before returning, since the lambdas
            // refer to the local ran.
            watches << connect(a, &QAction::triggered, this, [&ran, a] { ++ran[a->objectName()]; });
        }
        // Disconnect the frame's own handlers for the entry under test, so
        // no window or question opens.
        if (!entry.isEmpty())
            for (QAction *a : f->findChildren<QAction *>(entry))
                disconnect(a, &QAction::triggered, f, nullptr);
        // Only the buttons that are switched with their menu group can be off.
        button->setEnabled(true);
        // The frame's handlers for the entry under test were disconnected above, so only the
        // counting lambdas react.
        button->trigger();
        // Removed here because ran goes out of scope when the function returns.
        for (const auto &c : watches)
            disconnect(c);
        // A face button must leave ran empty; any other button must give exactly one run of its
        // entry, e.g. {mnuFSave: 1} for Toolbar1 Save.
        if (entry.isEmpty())
            QVERIFY2(ran.isEmpty(), qPrintable(ran.keys().join(',')));
        else
            QCOMPARE(ran, (QMap<QString, int>{{entry, 1}}));
    }

    void buttonsShowTipsAndPictures()
    {
        mdiKabrelo *f = frame();
        int buttons = 0;
        for (const char *name : {"Toolbar", "Toolbar1", "Toolbar2", "Toolbar3"}) {
            QToolBar *bar = f->findChild<QToolBar *>(name);
            // Each of the four bars begins with a separator.
            QVERIFY(bar->actions().first()->isSeparator());
            for (QAction *a : bar->actions()) {
                // Separators carry no picture or tip and are left out of the count.
                if (a->isSeparator())
                    continue;
                ++buttons;
                QVERIFY2(!a->icon().isNull(), qPrintable(a->objectName()));
                QVERIFY(!a->toolTip().isEmpty());
            }
        }
        // Together the four bars must hold 8 + 16 + 11 + 5 = 40 actions that are not separators.
        QCOMPARE(buttons, 8 + 16 + 11 + 5);
        QCOMPARE(f->findChild<QAction *>("Home")->toolTip(), QStringLiteral("ホームへ"));
        QCOMPARE(f->findChild<QAction *>("HomeTrade2")->text(), QStringLiteral("ﾎｰﾑﾄﾚｰﾄﾞ②"));
    }

    void customiseHidesAndOrdersTheBrowsingToolbar()
    {
        mdiKabrelo *f = frame();
        // The dialog works on the live toolbar: each change below shows on the toolbar at once,
        // without the dialog being accepted.
        frmToolbarCustomize dialog(f->Toolbar, f);
        // Nine rows, one for each of the toolbar's nine actions, separators included, so row i
        // stands for actions().at(i).
        QCOMPARE(dialog.lstButtons->count(), 9);
        QCOMPARE(dialog.lstButtons->item(1)->text(), QStringLiteral("前のﾍﾟｰｼﾞに戻る"));
        dialog.lstButtons->item(6)->setCheckState(Qt::Unchecked); // "ﾎｰﾑへ"
        // Unchecking the row hides the Home button at once.
        QVERIFY(!f->findChild<QAction *>("Home")->isVisible());
        dialog.lstButtons->setCurrentRow(2);
        // Moving row 2 up one place swaps it with row 1: Susumu goes to 1 and Modoru to 2.
        dialog.moveSelected(-1);
        QCOMPARE(f->Toolbar->actions().at(1)->objectName(), QStringLiteral("Susumu"));
        QCOMPARE(f->Toolbar->actions().at(2)->objectName(), QStringLiteral("Modoru"));
        // Reset brings back both the hidden button and the original order.
        dialog.reset();
        QVERIFY(f->findChild<QAction *>("Home")->isVisible());
        QCOMPARE(f->Toolbar->actions().at(1)->objectName(), QStringLiteral("Modoru"));
    }

    // The Nikkei button works the check-marked entry as a click on the entry
    // does: the mark switches and the command learns the new state.
    void nikkeiButtonSwitchesTheEntryLikeAMenuClick()
    {
        mdiKabrelo *f = frame();
        QAction *entry = f->menuEntry("mnuMDow");
        // The frame's own handler is removed, so nothing opens; only the spy sees the trigger.
        disconnect(entry, &QAction::triggered, f, nullptr);
        QSignalSpy ran(entry, &QAction::triggered);
        QVERIFY(!entry->isChecked());
        f->findChild<QAction *>("Dow225")->trigger();
        QCOMPARE(ran.size(), 1);
        // The triggered signal's bool argument carries the new checked state: true after the first
        // press, false after the second.
        QCOMPARE(ran.at(0).at(0).toBool(), true);
        QVERIFY(entry->isChecked());
        f->findChild<QAction *>("Dow225")->trigger();
        QCOMPARE(ran.at(1).at(0).toBool(), false);
        QVERIFY(!entry->isChecked());
    }

    // "リセット" goes back to the toolbar as the program built it, also when
    // the order was changed in an earlier opening of the dialog.
    void customiseResetAfterAnEarlierOpening()
    {
        mdiKabrelo *f = frame();
        {
            frmToolbarCustomize first(f->Toolbar, f);
            first.lstButtons->setCurrentRow(1);
            // Moving row 1 down one place puts Modoru at position 2.
            first.moveSelected(1);
            first.lstButtons->item(7)->setCheckState(Qt::Unchecked); // "検索"
        }
        QCOMPARE(f->Toolbar->actions().at(2)->objectName(), QStringLiteral("Modoru"));
        QVERIFY(!f->findChild<QAction *>("Find")->isVisible());
        frmToolbarCustomize second(f->Toolbar, f);
        // The second dialog lists the toolbar as it is now, with Modoru at row 2.
        QCOMPARE(second.lstButtons->item(2)->text(), QStringLiteral("前のﾍﾟｰｼﾞに戻る"));
        // Reset has to restore the order the program built, not the order at the time this dialog
        // opened.
        second.reset();
        QStringList keys;
        for (QAction *a : f->Toolbar->actions())
            keys << a->objectName();
        // The built order: separators at positions 0 and 3 around the back and forward buttons.
        QCOMPARE(keys, (QStringList{"", "Modoru", "Susumu", "", "Cyuusi", "Kousin", "Home", "Find", "AllUpdate"}));
        QVERIFY(f->findChild<QAction *>("Find")->isVisible());
        // After the reset the dialog's list follows the toolbar again.
        QCOMPARE(second.lstButtons->item(1)->text(), QStringLiteral("前のﾍﾟｰｼﾞに戻る"));
    }

    void vesslorMissingIsReported()
    {
        frame();
        // Makes sure no tool is present in the program folder.
        QFile::remove(QDir(m_env->programFolder()).filePath("Vesslor"));
        // The message box is modal, so the answer is arranged before the entry is triggered.
        ModalAnswer::clickButton(QStringLiteral("OK"));
        frame()->menuEntry("mnuGVesslor")->trigger();
        QVERIFY(ModalAnswer::takeSeen().join('\n').contains(QStringLiteral("Vesslorが見つかりません。")));
    }

    void vesslorIsStartedFromTheProgramFolder()
    {
        frame();
        const QString tool = QDir(m_env->programFolder()).filePath("Vesslor");
        const QString mark = QDir(m_env->root()).filePath("started");
        writeFile(tool, QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(mark).toUtf8());
        QFile::setPermissions(tool, QFile::permissions(tool) | QFile::ExeOwner);
        frame()->menuEntry("mnuGVesslor")->trigger();
        // The tool runs as a separate process, so the mark file is polled for rather than expected
        // at once.
        QTRY_VERIFY(QFile::exists(mark));
        // A successful start shows no message at all.
        QVERIFY(ModalAnswer::takeSeen().isEmpty());
        QFile::remove(tool);
    }

    void helpPageOpensMaximizedOnlyWhenPresent()
    {
        mdiKabrelo *f = frame();
        const int before = int(browsers(f).size());
        f->menuEntry("mnuHHelp")->trigger();
        // With no help page on disk, no window opens and no message appears.
        QCOMPARE(browsers(f).size(), before); // no page: nothing, silently
        writeFile(f->HelpPath, "<html><body>help</body></html>");
        f->menuEntry("mnuHHelp")->trigger();
        QCOMPARE(browsers(f).size(), before + 1);
        frmKabrelo *help = browsers(f).last();
        QCOMPARE(help->windowTitle(), QStringLiteral("Kabrelo ﾍﾙﾌﾟ"));
        // The maximized state belongs to the MDI subwindow that holds the page, so its parent
        // widget is checked.
        QVERIFY(help->parentWidget()->isMaximized());
        QFile::remove(f->HelpPath);
    }

    void onlineHelpHandsTheSitesRootPageToTheDesktop()
    {
        UrlCatcher browser;
        // Every http address the program hands to the desktop goes to browser.open instead.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");
        frame()->menuEntry("mnuHonhelp")->trigger();
        // The handler is removed again before the check, so later code does not reach a local
        // object that is about to be destroyed.
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        // Exactly one address is expected: the base set in main, followed by a closing slash.
        QCOMPARE(browser.urls, (QList<QUrl>{QUrl(QStringLiteral("http://127.0.0.1:9/"))}));
    }

    void compactionShrinksTheFileAndKeepsEveryRow()
    {
        frame();
        QString error;
        QSqlDatabase db = KabuDB();
        QVERIFY(Database::exec(db, "CREATE TABLE BULK (ID INTEGER, T TEXT)", {}, &error));
        QVERIFY(Database::exec(db, "BEGIN"));
        // 4000 rows of 200 characters each, written inside one transaction.
        for (int i = 0; i < 4000; ++i)
            QVERIFY(Database::exec(db, "INSERT INTO BULK VALUES (?, ?)", {i, QString(200, QLatin1Char('x'))}));
        QVERIFY(Database::exec(db, "COMMIT"));
        // IDs 0 to 99 are kept, 100 rows; the space freed by the deleted rows stays in the file
        // until it is compacted.
        QVERIFY(Database::exec(db, "DELETE FROM BULK WHERE ID >= 100"));
        // Empties the write-ahead log into the main file, so the size measured next is the main
        // file's alone; the result is not checked.
        Database::exec(db, "PRAGMA wal_checkpoint(TRUNCATE)");
        const qint64 companies = rowCount("COMPANY");
        const qint64 before = QFileInfo(KabuDatabase::path()).size();

        ModalAnswer::clickButton(QStringLiteral("はい"));
        frame()->menuEntry("mnuHmini")->trigger();
        QVERIFY(KabuDBIsOpen());
        // With 3900 of the 4000 rows gone, the file has to shrink to less than half its size.
        QVERIFY(QFileInfo(KabuDatabase::path()).size() < before / 2);
        QCOMPARE(rowCount("BULK"), 100);
        QCOMPARE(rowCount("COMPANY"), companies);
        // No temp.mdb may be left in the program folder afterwards.
        QVERIFY(!QFile::exists(QDir(m_env->programFolder()).filePath("temp.mdb")));
        // BULK is dropped so later tests see the database without it.
        QVERIFY(Database::exec(KabuDB(), "DROP TABLE BULK"));
    }

    void compactionAnsweredNoChangesNothing()
    {
        frame();
        // The whole file is read so the check covers every byte, not just the size.
        const QByteArray before = fileBytes(KabuDatabase::path());
        ModalAnswer::clickButton(QStringLiteral("いいえ"));
        frame()->menuEntry("mnuHmini")->trigger();
        QVERIFY(KabuDBIsOpen());
        // Answering no leaves the file byte for byte as it was.
        QCOMPARE(fileBytes(KabuDatabase::path()), before);
    }

    void compactionWhileAnotherProgramWritesSaysSoAndKeepsTheDatabase()
    {
        frame();
        QString error;
        // A second connection, named other, to the same file.
        QVERIFY(Database::openExisting("other", KabuDatabase::path(), &error));
        {
            QSqlDatabase other = QSqlDatabase::database("other");
            // BEGIN IMMEDIATE takes the write lock at once; the lock is held until the ROLLBACK
            // below.
            QVERIFY(Database::exec(other, "BEGIN IMMEDIATE", {}, &error));
            QVERIFY2(Database::exec(other, "CREATE TABLE HELD (A INTEGER)", {}, &error), qPrintable(error));
            ModalAnswer::clickButton(QStringLiteral("はい"));
            // The OK answer is given 20000 as its second argument, more than the other answers
            // get, for the message that reports the failure.
            ModalAnswer::clickButton(QStringLiteral("OK"), 20000);
            frame()->menuEntry("mnuHmini")->trigger();
            const QString seen = ModalAnswer::takeSeen().join('\n');
            QVERIFY2(seen.contains(QStringLiteral("データベースを最適化できませんでした。")), qPrintable(seen));
            QVERIFY(KabuDBIsOpen());
            QVERIFY(Database::exec(other, "ROLLBACK", {}, &error));
        }
        Database::close("other");
        // HELD was never committed, so the rollback left no trace of it.
        QVERIFY(!Database::hasTable(KabuDB(), "HELD"));
        QVERIFY(rowCount("COMPANY") > 0);
    }

    void repairChecksAndSaysWhatItFound()
    {
        frame();
        // Answers are queued in order: yes to the question, then OK to the report.
        ModalAnswer::clickButton(QStringLiteral("はい"));
        ModalAnswer::clickButton(QStringLiteral("OK"));
        frame()->menuEntry("mnuHrepare")->trigger();
        const QString seen = ModalAnswer::takeSeen().join('\n');
        QVERIFY2(seen.contains(QStringLiteral("修復完了しました。")), qPrintable(seen));
        QVERIFY(KabuDBIsOpen());
        QVERIFY(rowCount("COMPANY") > 0);
    }

    // A damaged index is rebuilt from its table, and the repair says it is done.
    void repairRebuildsADamagedIndex()
    {
        frame();
        QSqlDatabase db = KabuDB();
        QString error;
        QVERIFY(Database::exec(db, "CREATE TABLE DMG (A INTEGER, B TEXT)", {}, &error));
        QVERIFY(Database::exec(db, "CREATE INDEX DMG_I ON DMG (A)", {}, &error));
        for (int i = 0; i < 20; ++i)
            QVERIFY(Database::exec(db, "INSERT INTO DMG VALUES (?, ?)", {i, QStringLiteral("x")}));
        // The index now claims to cover another column than the one it holds.
        QVERIFY2(Database::exec(db, "PRAGMA writable_schema=ON", {}, &error), qPrintable(error));
        // The index holds column A, but its stored definition now names B, so the two no longer
        // agree.
        QVERIFY2(Database::exec(db, "UPDATE sqlite_master SET sql = 'CREATE INDEX DMG_I ON DMG (B)' WHERE name = 'DMG_I'", {},
                                &error),
                 qPrintable(error));
        // Closing and reopening makes the connection read the altered schema; integrity_check then
        // reports a fault.
        KabuDatabase::close();
        QVERIFY(KabuDatabase::open(KabuDatabase::path(), &error));
        QVERIFY(Database::scalar(KabuDB(), "PRAGMA integrity_check").toString() != QLatin1String("ok"));

        ModalAnswer::clickButton(QStringLiteral("はい"));
        ModalAnswer::clickButton(QStringLiteral("OK"));
        frame()->menuEntry("mnuHrepare")->trigger();
        const QString seen = ModalAnswer::takeSeen().join('\n');
        QVERIFY2(seen.contains(QStringLiteral("修復完了しました。")), qPrintable(seen));
        QVERIFY(KabuDBIsOpen());
        // After the repair integrity_check is ok again and all 20 rows are still there.
        QCOMPARE(Database::scalar(KabuDB(), "PRAGMA integrity_check").toString(), QStringLiteral("ok"));
        QCOMPARE(rowCount("DMG"), 20);
        QVERIFY(Database::exec(KabuDB(), "DROP TABLE DMG"));
    }

    void shortcutFilesAreRead_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("line");
        // CRLF line ends; only the URL line under [InternetShortcut] is returned, not the lines
        // under [DEFAULT].
        QTest::newRow("plain") << QByteArray("[DEFAULT]\r\nBASEURL=x\r\n[InternetShortcut]\r\nURL=http://a.example/p\r\nModified=1\r\n")
                               << "URL=http://a.example/p";
        // The trailing space is dropped, while the comma stays part of the line.
        QTest::newRow("comma kept whole") << QByteArray("[InternetShortcut]\r\nURL=http://a.example/q?a=1,2 \r\n")
                                          << "URL=http://a.example/q?a=1,2";
        // With two marker sections, the URL under the second one is returned.
        QTest::newRow("last marker wins") << QByteArray("[InternetShortcut]\r\nURL=first\r\n[InternetShortcut]\r\nURL=second\r\n")
                                          << "URL=second";
        // No marker means an empty result, and so does a marker with nothing after it.
        QTest::newRow("no marker") << QByteArray("just text\r\n") << "";
        QTest::newRow("marker at the end") << QByteArray("[InternetShortcut]") << "";
    }

    void shortcutFilesAreRead()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, line);
        const QString path = QDir(m_env->root()).filePath("one.url");
        writeFile(path, content);
        QCOMPARE(Favorites::Read_Shortcut(path), line);
        // addressOf drops the URL= prefix and keeps the comma in the address.
        QCOMPARE(Favorites::addressOf(QStringLiteral("URL=http://x/,y")), QStringLiteral("http://x/,y"));
    }

    void favoritesShowTreeAndListAndOpenInBrowserWindows()
    {
        const QString fav = QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath("Favorites");
        // The folder is rebuilt from nothing for each run, with hidden files, a non-shortcut file
        // and nested folders.
        QDir(fav).removeRecursively();
        writeFile(fav + "/Alpha.url", "[InternetShortcut]\r\nURL=about:blank#alpha\r\n");
        writeFile(fav + "/Beta.url", "[InternetShortcut]\r\nURL=about:blank#beta,2\r\n");
        writeFile(fav + "/.hidden.url", "[InternetShortcut]\r\nURL=about:blank#hidden\r\n");
        writeFile(fav + "/notes.txt", "no shortcut\r\n");
        writeFile(fav + "/News/Deep/Inner.url", "[InternetShortcut]\r\nURL=about:blank#inner\r\n");
        writeFile(fav + "/News/Paper.url", "[InternetShortcut]\r\nURL=about:blank#paper\r\n");
        // A hidden folder, which the tree must leave out: the root below shows News as its only
        // child.
        QDir().mkpath(fav + "/.secret/x");

        mdiKabrelo *f = frame();
        f->menuEntry("mnuVIEmark")->trigger();
        frmIEmark *w = frmIEmark::existing();
        QVERIFY(w);
        QCOMPARE(f->activeChild(), w);
        QCOMPARE(w->windowTitle(), QStringLiteral("ｲﾝﾀｰﾈｯﾄｴｸｽﾌﾟﾛｰﾗお気に入り"));
        QCOMPARE(w->lblTree->text(), QStringLiteral("お気に入りﾌｫﾙﾀﾞ"));
        // Root with its one visible folder, which already knows its subfolder.
        QTreeWidgetItem *root = w->node(1);
        QCOMPARE(root->text(0), QStringLiteral("ｲﾝﾀｰﾈｯﾄｴｸｽﾌﾟﾛｰﾗお気に入り"));
        // Its name is shown whole: a narrow panel scrolls instead of cutting it short.
        const int needed = w->TreeView1->indentation() + w->TreeView1->iconSize().width()
                           + w->TreeView1->fontMetrics().horizontalAdvance(root->text(0));
        // Polled, because the column width settles only after the tree has been laid out.
        QTRY_VERIFY(w->TreeView1->columnWidth(0) >= needed);
        QCOMPARE(root->childCount(), 1);
        QCOMPARE(root->child(0)->text(0), QStringLiteral("News"));
        // Icons are rendered at 16 px to images, so pictures can be compared pixel by pixel.
        const auto picture = [](QTreeWidgetItem *item) { return item->icon(0).pixmap(16).toImage(); };
        const QImage rootPicture = picture(root), closedPicture = picture(root->child(0));
        // Expanding the root fills its children's children, one level ahead.
        QCOMPARE(root->child(0)->childCount(), 0);
        root->setExpanded(true);
        QCOMPARE(root->child(0)->childCount(), 1);
        QCOMPARE(w->Get_NodePath(3), fav + "/News/Deep");
        // The hidden .hidden.url is not listed; notes.txt is listed, with an empty second column
        // since it holds no shortcut.
        QCOMPARE(columnTexts(w->vewDet, 0), (QStringList{"Alpha.url", "Beta.url", "notes.txt"}));
        QCOMPARE(columnTexts(w->vewDet, 1),
                 (QStringList{"URL=about:blank#alpha", "URL=about:blank#beta,2", ""}));

        // Sorting: first click descending, the next ascending; it stays on.
        w->vewDet_ColumnClick(0);
        QCOMPARE(columnTexts(w->vewDet, 0), (QStringList{"notes.txt", "Beta.url", "Alpha.url"}));
        w->vewDet_ColumnClick(0);
        QCOMPARE(columnTexts(w->vewDet, 0), (QStringList{"Alpha.url", "Beta.url", "notes.txt"}));
        // The third click sets descending order again, and it stays on: back at the root below,
        // the list comes out descending.
        w->vewDet_ColumnClick(0);

        // Another folder: its files, in the chosen order.
        QTreeWidgetItem *news = root->child(0);
        w->TreeView1->setCurrentItem(news);
        // Node 2 is News, the folder just chosen.
        QCOMPARE(int(w->SelectedNode), 2);
        QCOMPARE(columnTexts(w->vewDet, 0), (QStringList{"Paper.url"}));
        // Three pictures of the tree's own, told apart without any icon
        // theme: the root, a closed folder, the open one.
        const QImage openPicture = picture(news);
        QVERIFY(!rootPicture.isNull() && !closedPicture.isNull() && !openPicture.isNull());
        QVERIFY(rootPicture != closedPicture);
        QVERIFY(rootPicture != openPicture);
        QVERIFY(closedPicture != openPicture);
        root->setExpanded(true);
        news->setExpanded(true);
        w->TreeView1->setCurrentItem(root);
        // Back at the root, the list keeps the descending order chosen earlier.
        QCOMPARE(columnTexts(w->vewDet, 0), (QStringList{"notes.txt", "Beta.url", "Alpha.url"}));

        // The buttons act only when the list holds the focus.
        w->vewDet->topLevelItem(1)->setSelected(true);
        const int before = int(browsers(f).size());
        w->TreeView1->setFocus();
        // Lets the focus change be handled before the button is pressed.
        QApplication::processEvents();
        w->Toolbar1_ButtonClick("HP");
        // With the tree holding the focus, HP opens nothing.
        QCOMPARE(browsers(f).size(), before);
        w->vewDet->setFocus();
        QApplication::processEvents();
        w->Toolbar1_ButtonClick("HP");
        QCOMPARE(browsers(f).size(), before + 1);
        frmKabrelo *opened = browsers(f).last();
        QCOMPARE(opened->windowTitle(), QStringLiteral("Beta.url"));
        // Polled, because the page loads after the window opens; the comma stays in the address.
        QTRY_COMPARE(opened->LocationURL(), QStringLiteral("about:blank#beta,2"));

        // Shown again: brought forward, nothing reread.
        f->menuEntry("mnuVIEmark")->trigger();
        // The same window comes back; no second favorites window is made.
        QCOMPARE(frmIEmark::existing(), w);
    }

    // The outside browser gets the whole address, comma and all, as one
    // argument; the program's window counter stays as it was.
    void favoritesOpenInTheOutsideBrowser()
    {
        const QString fav = QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath("Favorites");
        QDir(fav).removeRecursively();
        writeFile(fav + "/Beta.url", "[InternetShortcut]\r\nURL=http://b.example/q?a=1,2 x\r\n");
        const QString browser = QDir(m_env->root()).filePath("outside-browser");
        const QString args = QDir(m_env->root()).filePath("outside-args");
        QFile::remove(args);
        // The script writes each argument on a line of its own to a .part file, then renames it,
        // so the file appears only once it is complete.
        writeFile(browser, QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1.part'\nmv '%1.part' '%1'\n")
                               .arg(args)
                               .toUtf8());
        QFile::setPermissions(browser, QFile::permissions(browser) | QFile::ExeOwner);
        // NetscapePath is set to the script, so the NN button starts it.
        NetscapePath = browser;

        frame()->menuEntry("mnuVIEmark")->trigger();
        frmIEmark *w = frmIEmark::existing();
        QVERIFY(w->btnNN->isEnabled());
        // FormCount must be the same after the outside browser has started.
        const qint32 formCount = FormCount;
        w->vewDet->topLevelItem(0)->setSelected(true);
        w->vewDet->setFocus();
        QApplication::processEvents();
        w->Toolbar1_ButtonClick("NN");
        QTRY_VERIFY(QFile::exists(args));
        QFile out(args);
        QVERIFY(out.open(QIODevice::ReadOnly));
        // A single line means a single argument: neither the space nor the comma split the
        // address.
        QCOMPARE(QString::fromUtf8(out.readAll()), QStringLiteral("http://b.example/q?a=1,2 x\n"));
        QCOMPARE(FormCount, formCount);
    }

    void emptyFavoritesGiveARootAlone()
    {
        const QString fav = QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath("Favorites");
        QDir(fav).removeRecursively();
        QDir().mkpath(fav);
        frame()->menuEntry("mnuVIEmark")->trigger();
        frmIEmark *w = frmIEmark::existing();
        // The root alone, with no folders under it and no files in the list.
        QCOMPARE(w->node(1)->childCount(), 0);
        QCOMPARE(w->vewDet->topLevelItemCount(), 0);
    }
};

int main(int argc, char *argv[])
{
    // This attribute has to be set before the application object is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Built-in addresses lead nowhere but this machine.
    qputenv("KABRELO_NET_BASE", "http://127.0.0.1:9");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kabrelo"));
    TestFrameTools test;
    // qExec runs the private slots in the order they are declared, calling init and cleanup around
    // each test function and once for each data row.
    return QTest::qExec(&test, argc, argv);
}
#include "test_frametools.moc"
