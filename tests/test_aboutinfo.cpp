/*
 * Tests the program's about window and tip window with Qt Test. For the about window it checks
 * version formatting, its texts and sizes, how its labels fit, the mail link and the
 * system-information button. For the tip window it checks the pages, turning them, and the
 * start-up switch that closing writes to an INI file. One TestEnv, made in initTestCase, supplies
 * the config home, and init deletes Kabrelo.ini there before each test function and data row.
 * Modal windows are driven by callbacks registered with ModalAnswer::act before exec or before the
 * click that opens them, and ShellOpen's opener is swapped out only for the mail test.
 */
#include "fontface.h"
#include "forms.h"
#include "frmabout.h"
#include "frminfo.h"
#include "frmmsgbox.h"
#include "modalanswer.h"
#include "programlook.h"
#include "shellopen.h"
#include "testenv.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Returns the text before the first '\n', or the whole text when there is none. For example,
// "A\nB" gives "A". It is used to read the title line of the page the tip window shows.
QString firstLine(const QString &text)
{
    return text.section(QLatin1Char('\n'), 0, 0);
}
}

// Qt Test runs each private slot as a test. For a slot named X, the slot X_data fills the rows
// that X reads with QFETCH or QTEST.
class TestAboutInfo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void versionText_data();
    void versionText();
    void aboutShowsTitleVersionAndNotice();
    void mailLinkOpensAMailToTheContact();
    void systemInformation_data();
    void systemInformation();
    void aboutClosesWithEnterOrEscape_data();
    void aboutClosesWithEnterOrEscape();

    void aboutShowsItsTextsWhole();
    void namedFacesComeFromTheTable();
    void tipPagesLayout();
    void nextTurnsThePagesAndTheEleventhCloses();
    void enterTurnsThePage();
    void closingWritesTheSwitch_data();
    void closingWritesTheSwitch();
    void helpMenuShowingLeavesTheSwitchAlone();

private:
    // Owned here: made in initTestCase and deleted in cleanupTestCase. It stays null before
    // initTestCase, and every helper below needs it.
    TestEnv *m_env = nullptr;
    QString storedStartInfo() const;
    void storeStartInfo(const QString &value) const;
};

void TestAboutInfo::initTestCase()
{
    // One settings folder for the whole run: the settings store finds its
    // folder once per process.
    m_env = new TestEnv;
    // The window titles compared below expect this name, and the settings file these tests read
    // sits under a folder of the same name.
    QCoreApplication::setApplicationName(QStringLiteral("Kabrelo"));
    // The windows as the program shows them: its font and icon.
    useProgramLook();
}

void TestAboutInfo::cleanupTestCase()
{
    delete m_env;
}

void TestAboutInfo::init()
{
    // Qt Test calls init before every test function and every data row, so each one starts without
    // a stored switch. When the file is already gone, the remove just returns false, which is
    // ignored.
    QFile::remove(QDir(m_env->configHome()).filePath(QStringLiteral("Kabrelo/Kabrelo.ini")));
}

QString TestAboutInfo::storedStartInfo() const
{
    const QString file = QDir(m_env->configHome()).filePath(QStringLiteral("Kabrelo/Kabrelo.ini"));
    // With no file, the answer is the "(none)" marker, so rows can tell "never written" apart from
    // a stored "0" or "1".
    if (!QFile::exists(file))
        return QStringLiteral("(none)");
    QSettings ini(file, QSettings::IniFormat);
    // The key "Open/StartInfo" is the [Open] section's StartInfo entry, which
    // closingWritesTheSwitch also checks byte by byte in the file.
    return ini.value(QStringLiteral("Open/StartInfo"), QStringLiteral("(none)")).toString();
}

void TestAboutInfo::storeStartInfo(const QString &value) const
{
    // QSettings writes its changes at the latest when it is destroyed, so the value is on disk
    // once this function returns and before the window under test is made.
    QSettings ini(QDir(m_env->configHome()).filePath(QStringLiteral("Kabrelo/Kabrelo.ini")), QSettings::IniFormat);
    ini.setValue(QStringLiteral("Open/StartInfo"), value);
}

void TestAboutInfo::versionText_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("revision");
    QTest::addColumn<QString>("text");
    // The minor number is padded to two digits (4 becomes "04", while 12 stays "12"), and the
    // revision is not padded.
    QTest::newRow("2.4.5") << 2 << 4 << 5 << "Version 2.04.5";
    QTest::newRow("1.5.7") << 1 << 5 << 7 << "Version 1.05.7";
    QTest::newRow("two-digit minor") << 3 << 12 << 0 << "Version 3.12.0";
}

void TestAboutInfo::versionText()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, revision);
    QFETCH(QString, text);
    QCOMPARE(frmAbout::versionText(major, minor, revision), text);
}

void TestAboutInfo::aboutShowsTitleVersionAndNotice()
{
    // The window takes its version from the application version. 1.5.7 must read "Version 1.05.7",
    // the same text versionText gives for 1, 5, 7.
    QCoreApplication::setApplicationVersion(QStringLiteral("1.5.7"));
    frmAbout about;
    QCOMPARE(about.objectName(), QStringLiteral("frmAbout"));
    QVERIFY(Forms::isLoaded(&about));
    QCOMPARE(about.lblTitle->text(), QStringLiteral("Kabrelo"));
    QCOMPARE(about.lblVersion->text(), QStringLiteral("Version 1.05.7"));
    QCOMPARE(about.Label1->text(),
             QStringLiteral("警告...\nYahooファイナンスに障害が発生した場合は、株価を正常に表示できません。"));
    // Comparing with contactAddress() keeps the test free of the address itself.
    QCOMPARE(about.Text1->text(), frmAbout::contactAddress());
    QVERIFY(about.Text1->isReadOnly());
    QCOMPARE(about.cmdSysInfo->text(), QStringLiteral("ｼｽﾃﾑ情報(&S)..."));
    QCOMPARE(about.size(), QSize(377, 175));
}

void TestAboutInfo::mailLinkOpensAMailToTheContact()
{
    QList<QUrl> opened;
    // The opener records each URL instead of opening it. Because the lambda holds a reference to
    // the local list, the opener is reset at the end of the test.
    ShellOpen::setOpener([&opened](const QUrl &url) {
        opened << url;
        return false; // the mail program's answer is not looked at
    });
    frmAbout about;
    about.show();
    // The click needs a window that is on screen and mapped.
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QTest::mouseClick(about.Text1, Qt::LeftButton);
    // The click must open exactly one URL, the mailto: form of the contact address, and leave the
    // window open.
    QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("mailto:") + frmAbout::contactAddress())});
    QVERIFY(about.isVisible());
    ShellOpen::setOpener({});
}

void TestAboutInfo::systemInformation_data()
{
    // Registry values: "program" a runnable program, "missing" a path with
    // nothing there, "folder" a folder holding MSINFO32.EXE, "empty" a folder
    // without it, "" no value at all.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("started");
    QTest::newRow("no keys: not available") << "" << "" << false;
    QTest::newRow("PATH names the program") << "program" << "" << true;
    QTest::newRow("PATH names nothing, the folder holds it") << "missing" << "folder" << true;
    QTest::newRow("only the folder") << "" << "folder" << true;
    QTest::newRow("folder without the program") << "" << "empty" << false;
    QTest::newRow("neither works") << "missing" << "empty" << false;
}

void TestAboutInfo::systemInformation()
{
    QFETCH(QString, path);
    QFETCH(QString, location);
    QFETCH(bool, started);
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("ran"));
    // Writes a shell script that creates the marker file when it runs, then makes it executable
    // for the owner. The marker's existence is the only sign that something was started.
    const auto program = [&marker](const QString &file) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho ran > '" + marker.toUtf8() + "'\n");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    };
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("msinfo")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("empty")));
    // Both programs exist in every row, so only the registry text decides which one, if any, can
    // be reached.
    program(dir.filePath(QStringLiteral("sysinfo")));
    program(dir.filePath(QStringLiteral("msinfo/MSINFO32.EXE")));
    QByteArray registry;
    // For "program", PATH names the script. Any other value names "none", a file that is never
    // created.
    if (!path.isEmpty())
        registry += "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\n\"PATH\"=\""
                    + dir.filePath(path == "program" ? QStringLiteral("sysinfo") : QStringLiteral("none")).toUtf8()
                    + "\"\n";
    // For "folder", the location names the directory holding MSINFO32.EXE. Otherwise it names the
    // empty directory.
    if (!location.isEmpty())
        registry += "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location]\n\"MSINFO\"=\""
                    + dir.filePath(location == "folder" ? QStringLiteral("msinfo") : QStringLiteral("empty")).toUtf8()
                    + "\"\n";
    // When both columns are empty, an empty registry file is still written, which stands for no
    // keys at all.
    const QString registryFile = QDir(m_env->configHome()).filePath(QStringLiteral("Kabrelo/registry.ini"));
    QVERIFY(QDir().mkpath(QFileInfo(registryFile).path()));
    QFile reg(registryFile);
    QVERIFY(reg.open(QIODevice::WriteOnly));
    reg.write(registry);
    reg.close();

    frmAbout about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QString title, text;
    int answers = 0;
    // Registered before the click. It records the modal window's title and text and clicks each
    // visible QLabel captioned "OK", counting the clicks. The 300 passed here is shorter than the
    // 400 waited below.
    ModalAnswer::act(
        [&](QWidget *w) {
            title = w->windowTitle();
            text = ModalAnswer::textOf(w);
            for (QLabel *l : w->findChildren<QLabel *>())
                if (l->isVisibleTo(w) && l->text() == QLatin1String("OK")) {
                    QTest::mouseClick(l, Qt::LeftButton);
                    ++answers;
                }
        },
        300);
    QTest::mouseClick(about.cmdSysInfo, Qt::LeftButton);
    QVERIFY(about.isVisible());
    if (started) {
        // QTRY_VERIFY polls until the script has made the marker, up to the macro's default
        // timeout.
        QTRY_VERIFY(QFile::exists(marker));
        QTest::qWait(400); // the answerer gives up first
        QCOMPARE(answers, 0);
    } else {
        QCOMPARE(answers, 1); // the program's own box, with its OK caption
        QVERIFY2(text.startsWith(QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません")), qPrintable(text));
        QCOMPARE(title, QStringLiteral("Kabrelo"));
        // A missing marker shows that neither script ran.
        QVERIFY(!QFile::exists(marker));
    }
    // Removed so that later tests see no registry values from this row.
    QFile::remove(registryFile);
}

void TestAboutInfo::aboutClosesWithEnterOrEscape_data()
{
    // The key travels as an int and is cast back to Qt::Key in the test.
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void TestAboutInfo::aboutClosesWithEnterOrEscape()
{
    QFETCH(int, key);
    frmAbout about;
    // exec() blocks, so the key press is sent from the modal callback. exec() returns once the key
    // has closed the dialog.
    ModalAnswer::act([key](QWidget *w) { QTest::keyClick(w, Qt::Key(key)); });
    about.exec();
    QVERIFY(!about.isVisible());
}

void TestAboutInfo::aboutShowsItsTextsWhole()
{
    frmAbout about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    // The window's own rectangle, which every label and the address box must lie inside.
    const QRect client = about.rect();
    // Every label's text, wrapped where the label wraps, inside the label.
    for (QLabel *label : {about.lblTitle, about.lblVersion, about.Label1, about.lblContact}) {
        const QFontMetrics fm(label->font());
        const QRect area = label->contentsRect();
        // Measures the text the way the label lays it out, with the label's alignment plus word
        // wrap when the label wraps. Both the width and the height must fit the contents
        // rectangle.
        const QRect needed = fm.boundingRect(area, int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0),
                                             label->text());
        QVERIFY2(needed.width() <= area.width() && needed.height() <= area.height(),
                 qPrintable(QStringLiteral("%1: needs %2x%3 in %4x%5").arg(label->objectName())
                                .arg(needed.width()).arg(needed.height()).arg(area.width()).arg(area.height())));
        QVERIFY2(client.contains(label->geometry()), qPrintable(label->objectName()));
    }
    // The warning keeps its two lines of text.
    QVERIFY(about.Label1->text().startsWith(QStringLiteral("警告...\n")));
    // The mail address, whole, and clear of the buttons.
    const QFontMetrics linkMetrics(about.Text1->font());
    // The address is one line. Its advance plus 4 pixels must not pass the box width, so a text
    // that only just fits still fails.
    QVERIFY2(linkMetrics.horizontalAdvance(about.Text1->text()) + 4 <= about.Text1->width(),
             qPrintable(QString::number(linkMetrics.horizontalAdvance(about.Text1->text()))));
    QVERIFY(!about.Text1->geometry().intersects(about.cmdSysInfo->geometry()));
    QVERIFY(!about.Text1->geometry().intersects(about.cmdOK->geometry()));
    QVERIFY(!about.lblContact->geometry().intersects(about.Text1->geometry()));
    QVERIFY(client.contains(about.Text1->geometry()));
    for (QPushButton *b : {about.cmdOK, about.cmdSysInfo}) {
        QString caption = b->text();
        // '&' marks the mnemonic and is not drawn, so it is dropped before measuring.
        // "ｼｽﾃﾑ情報(&S)..." is measured as "ｼｽﾃﾑ情報(S)...", and it must be strictly narrower than the
        // button.
        caption.remove(QLatin1Char('&'));
        QVERIFY2(QFontMetrics(b->font()).horizontalAdvance(caption) < b->width(), qPrintable(caption));
    }
}

void TestAboutInfo::namedFacesComeFromTheTable()
{
    // The faces that the windows name are installed ones, the table's choice.
    frmAbout about;
    // For the tip label, checking family() as well as drawnFace() pins both the name the window
    // asks for and the face drawnFace reports for it.
    QCOMPARE(drawnFace(about.Text1->font()), QStringLiteral("IPAPGothic"));
    frmInfo tips;
    QCOMPARE(drawnFace(tips.lblInfo->font()), QStringLiteral("IPAPGothic"));
    QCOMPARE(tips.lblInfo->font().family(), QStringLiteral("IPAPGothic"));
    // The message box's rounded face: a rounded face is not installed here, so the plain sans.
    frmMsgBox box;
    QCOMPARE(box.laMesse->font().family(), QStringLiteral("IPAPGothic"));
    QCOMPARE(drawnFace(box.laMesse->font()), QStringLiteral("IPAPGothic"));
    QVERIFY(box.laMesse->font().bold() && box.laMesse->font().italic());
    QCOMPARE(box.laMesse->font().pointSizeF(), 14.25);
}

void TestAboutInfo::tipPagesLayout()
{
    const QStringList pages = frmInfo::pages();
    // The titles list below has one entry per page, in the same order.
    QCOMPARE(pages.size(), 11);
    const QStringList titles = {"Kabreloの特徴", "日経平均株価をﾘｱﾙﾀｲﾑで表示", "登録された株価を20分ﾃﾞｨﾚｲで表示",
                                "複数の追跡銘柄を設定して株価を監視", "ホームトレードページ設定機能を搭載", "株価取込機能搭載",
                                "株価一覧をオフラインで表示可能", "各種テクニカルチャートの表示",
                                "インターネットエクスプローラのお気に入りに対応", "ビジュアルインターフェイスの採用",
                                "株価ボードのカスタマイズ等の詳細設定機能搭載"};
    for (int i = 0; i < pages.size(); ++i) {
        const QStringList lines = pages.at(i).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.at(0), QStringLiteral("    ") + titles.at(i));
        QCOMPARE(lines.at(1), QString());
        QVERIFY(lines.size() > 3);
        QVERIFY2(pages.at(i).contains(QStringLiteral("①")), qPrintable(titles.at(i)));
    }
    // mid(2) drops the title and the blank line, leaving the first page's seven numbered items.
    QCOMPARE(pages.first().split(QStringLiteral("\r\n")).mid(2),
             QStringList({"①日経平均株価をタイトルバーに表示", "②登録された株価を20分ディレイで表示",
                          "③複数の追跡銘柄を設定して株価を監視", "④ホームトレードページ設定機能を搭載",
                          "⑤インターネットエクスプローラのお気に入りに対応", "⑥ビジュアルインターフェイスの採用",
                          "⑦株価ボードのカスタマイズ等の詳細設定機能搭載"}));
    QVERIFY(pages.last().endsWith(QStringLiteral("\r\nワンポイント・アドバイスは以上で終了です。")));
}

// The first title is recorded before any click, then one after each of 10 Next clicks, which makes
// 11 titles in page order. The 11th click closes the window.
void TestAboutInfo::nextTurnsThePagesAndTheEleventhCloses()
{
    frmInfo tips;
    QCOMPARE(tips.windowTitle(), QStringLiteral("Kabrelo"));
    QCOMPARE(tips.fraInfo->title(), QStringLiteral("ワンポイント・アドバイス"));
    QStringList shown;
    bool openAfterTen = false;
    ModalAnswer::act([&](QWidget *) {
        shown << firstLine(tips.lblInfo->text());
        for (int click = 1; click <= 10; ++click) {
            QTest::mouseClick(tips.cmdNext, Qt::LeftButton);
            shown << firstLine(tips.lblInfo->text());
        }
        // Still visible after ten clicks shows that the close comes with the eleventh click and
        // not sooner.
        openAfterTen = tips.isVisible();
        QTest::mouseClick(tips.cmdNext, Qt::LeftButton);
    });
    tips.exec();
    QVERIFY(openAfterTen);
    QVERIFY(!tips.isVisible());
    QStringList expected;
    for (const QString &page : frmInfo::pages())
        expected << page.section(QStringLiteral("\r\n"), 0, 0);
    QCOMPARE(shown, expected);
    // The box was never ticked, so closing writes "0" even though init removed the file.
    QCOMPARE(storedStartInfo(), QStringLiteral("0"));
}

void TestAboutInfo::enterTurnsThePage()
{
    frmInfo tips;
    // -1 stays only if the callback never ran. A single Return moves from the first page to page
    // 1.
    int page = -1;
    ModalAnswer::act([&](QWidget *w) {
        QTest::keyClick(w, Qt::Key_Return);
        page = tips.page();
        QTest::mouseClick(tips.cmdClose, Qt::LeftButton);
    });
    tips.exec();
    QCOMPARE(page, 1);
}

// "(none)" means nothing is stored beforehand. In every row, the stored result follows the tick
// alone ("1" if ticked, "0" if not), whatever was stored before and however the window is closed.
void TestAboutInfo::closingWritesTheSwitch_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("tick");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("after");
    QTest::newRow("ticked, 閉じる") << "(none)" << true << "close" << "1";
    QTest::newRow("unticked, 閉じる") << "1" << false << "close" << "0";
    QTest::newRow("ticked, close box") << "0" << true << "box" << "1";
    QTest::newRow("unticked, Escape") << "1" << false << "escape" << "0";
    QTest::newRow("ticked, past the last page") << "0" << true << "next" << "1";
}

void TestAboutInfo::closingWritesTheSwitch()
{
    QFETCH(QString, before);
    QFETCH(bool, tick);
    QFETCH(QString, how);
    QFETCH(QString, after);
    // Writing "1" before the window opens checks that the stored value does not decide the box.
    // The "unticked, 閉じる" row stores "1" and still ends unchecked.
    if (before != QLatin1String("(none)"))
        storeStartInfo(before);
    frmInfo tips;
    ModalAnswer::act([&](QWidget *w) {
        // A single click toggles the box, so the final state equals tick only if the box starts
        // unticked.
        if (tick)
            QTest::mouseClick(tips.chkVisible, Qt::LeftButton);
        if (how == QLatin1String("close"))
            QTest::mouseClick(tips.cmdClose, Qt::LeftButton);
        else if (how == QLatin1String("box"))
            w->close();
        else if (how == QLatin1String("escape"))
            QTest::keyClick(w, Qt::Key_Escape);
        else
            for (int i = 0; i < 11; ++i)
                QTest::mouseClick(tips.cmdNext, Qt::LeftButton);
    });
    tips.exec();
    QCOMPARE(tips.chkVisible->isChecked(), tick);
    QCOMPARE(storedStartInfo(), after);
    // Checks the raw file: the [Open] section header is followed directly by its StartInfo line
    // with the expected value.
    QVERIFY(fileBytes(QDir(m_env->configHome()).filePath(QStringLiteral("Kabrelo/Kabrelo.ini")))
                .contains("[Open]\nStartInfo=" + after.toLatin1()));
}

// Opened from the help menu with no parent. The switch must be hidden, the stored "1" untouched,
// and Forms::count() back to 0 afterwards.
void TestAboutInfo::helpMenuShowingLeavesTheSwitchAlone()
{
    storeStartInfo(QStringLiteral("1"));
    bool checkBoxShown = true;
    ModalAnswer::act([&](QWidget *w) {
        auto *tips = qobject_cast<frmInfo *>(w);
        // isVisible() is read while the modal dialog is showing, so a hidden check box reads
        // false.
        checkBoxShown = tips->chkVisible->isVisible();
        QTest::mouseClick(tips->cmdClose, Qt::LeftButton);
    });
    frmInfo::showFromHelpMenu(nullptr);
    QVERIFY(!checkBoxShown);
    QCOMPARE(storedStartInfo(), QStringLiteral("1"));
    QCOMPARE(Forms::count(), 0);
}

// Makes the application object, runs every test slot, and returns the failure count as the exit
// code.
QTEST_MAIN(TestAboutInfo)
#include "test_aboutinfo.moc"
