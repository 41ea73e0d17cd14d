// The frame's file, edit and chart menus and the day-trade pop-up, used as a
// user uses them: the personal-data file through its dialogs, the
// stock-addition import, closing every child window, the edit keys in a text
// box, the search and old-data pages, the chart commands.
#include "clsprofile.h"
#include "codepage932.h"
#include "database.h"
#include "schema.h"
#include "tables.h"
#include "forms.h"
#include "fulldisk.h"
#include "latinnames.h"
#include "frmichiran.h"
#include "frmkabrelo.h"
#include "kabudb.h"
#include "mdikabrelo.h"
#include "modalanswer.h"
#include "netsites.h"
#include "otherprogram.h"
#include "settingsstore.h"
#include "settingsvalues.h"
#include "statuspanels.h"
#include "stockcode.h"
#include "stockname.h"
#include "framesupport.h"
#include "testenv.h"
#include "vbruntime.h"
#include "windowslots.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSettings>
#include <QSemaphore>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>
#include <sqlite3.h>
#include <thread>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QString scalarText(const QString &sql)
{
    return Database::scalar(KabuDB(), sql).toString();
}

QList<frmKabrelo *> browsers(mdiKabrelo *frame)
{
    QList<frmKabrelo *> out;
    for (QWidget *w : frame->childWindows())
        if (auto *b = qobject_cast<frmKabrelo *>(w))
            out << b;
    return out;
}

// Picks a file in the frame's file dialog as a user types its name.
void chooseFile(const QString &path, QString *title = nullptr, QString *preset = nullptr)
{
    ModalAnswer::act([path, title, preset](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        QVERIFY(dialog);
        if (title)
            *title = dialog->windowTitle();
        if (preset)
            *preset = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(path);
        static_cast<QDialog *>(dialog)->accept();
    });
}

void answerInputBox(const QString &text, bool ok = true)
{
    ModalAnswer::act([text, ok](QWidget *w) {
        auto *box = qobject_cast<QInputDialog *>(w);
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), QStringLiteral("銘柄コード入力"));
        QCOMPARE(box->labelText(), QStringLiteral("銘柄コード４桁を入力してください。"));
        box->setTextValue(text);
        ok ? box->accept() : box->reject();
    });
}

// A child window with a line box, a multi-line box and an editable combo box.
class EditWindow : public QWidget
{
public:
    EditWindow()
    {
        setObjectName(QStringLiteral("frmEdit"));
        Forms::load(this);
        setAttribute(Qt::WA_DeleteOnClose);
        auto *layout = new QVBoxLayout(this);
        line = new QLineEdit;
        memo = new QPlainTextEdit;
        combo = new QComboBox;
        combo->setEditable(true);
        layout->addWidget(line);
        layout->addWidget(memo);
        layout->addWidget(combo);
        resize(300, 200);
    }
    QLineEdit *line;
    QPlainTextEdit *memo;
    QComboBox *combo;
};

// A chart window as the frame sees it: a child window named "frmChart" with
// the members the chart menu calls by name.
class ChartWindow : public QWidget
{
    Q_OBJECT
public:
    ChartWindow()
    {
        setObjectName(QStringLiteral("frmChart"));
        Forms::load(this);
        resize(300, 200);
    }
    QStringList calls;
    Q_INVOKABLE void ShowShihyou(bool rNoChange) { calls << QStringLiteral("ShowShihyou(%1)").arg(rNoChange ? "true" : "false"); }
    Q_INVOKABLE void CalcG_Watch() { calls << QStringLiteral("CalcG_Watch"); }
    Q_INVOKABLE void DrawG_Watch() { calls << QStringLiteral("DrawG_Watch"); }
    Q_INVOKABLE void PrintChart(bool rDialog) { calls << QStringLiteral("PrintChart(%1)").arg(rDialog ? "true" : "false"); }
};

} // namespace

class TestFileMenus : public QObject
{
    Q_OBJECT
    TestEnv *m_env = nullptr;

    mdiKabrelo *frame() { return activeFrame(); }

    void trigger(const char *entry) { frame()->menuEntry(QString::fromLatin1(entry))->trigger(); }

    QString path(const QString &name) const { return QDir(m_env->root()).filePath(name); }

private slots:
    void initTestCase()
    {
        m_env = new TestEnv;
        m_env->installDeliveredDb();
        QString error;
        QVERIFY2(KabuDatabase::open(KabuDatabase::path(), &error), qPrintable(error));
        // The stored queries, as the start-up writes them.
        QVERIFY2(KabuDatabase::upkeep(KabuDB(), QDate::currentDate(), &error), qPrintable(error));
    }

    void cleanupTestCase() { delete m_env; }

    void init()
    {
        freshSettings();
        QString error;
        QVERIFY2(openKabuDbIfClosed(&error), qPrintable(error));
        ModalAnswer::takeSeen();
        BrowserCount = 0;
        Vb::setCommand(QString());
    }

    void cleanup()
    {
        resetSettingsValues();
        delete mdiKabrelo::existing();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Save through the dialog, start anew, load through the dialog: the data
    // comes back, status panel 4 names the file, and the child windows close.
    void personalDataThroughTheFileMenu()
    {
        mdiKabrelo *f = frame();
        QVERIFY(f->menuEntry("mnuPSave") && !f->menuEntry("mnuPSave")->isVisible());
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("DELETE FROM MYSTOCK")));
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("INSERT INTO MYSTOCK (SCODE, ORDERCOUNT, KAINE) VALUES ('7203', 1, 3100)")));
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("UPDATE VewData SET CHACE=1, HEIGHT=3500, LOW=2900 WHERE SCODE='7203'")));
        QCOMPARE(f->Status->panelText(4), QStringLiteral("Default"));

        const QString file = path("mine");
        QString title, preset;
        chooseFile(file, &title, &preset);
        ModalAnswer::clickButton(QStringLiteral("OK"));
        trigger("mnuPSave");
        QCOMPARE(title, QStringLiteral("保存するファイル名を入力してください"));
        QCOMPARE(preset, QStringLiteral("Default"));
        QCOMPARE(ModalAnswer::takeSeen().last().section('\n', 0, 0), QStringLiteral("個人情報の保存完了しました。"));
        QCOMPARE(f->Status->panelText(4), QStringLiteral("mine.kbr"));
        QVERIFY(fileBytes(file + ".kbr").startsWith("[MY_STOCK]\r\nREC1=7203,1,,,,3100,"));

        // The same name again: asked, and "いいえ" keeps the file and says nothing more.
        writeFile(file + ".kbr", "kept");
        chooseFile(file + ".kbr");
        ModalAnswer::clickButton(QStringLiteral("いいえ"));
        trigger("mnuPSave");
        QCOMPARE(ModalAnswer::takeSeen().last().section('\n', 0, 0), QStringLiteral("同一名のファイルが存在します。上書きしますか?"));
        QCOMPARE(fileBytes(file + ".kbr"), QByteArray("kept"));
        chooseFile(file);
        ModalAnswer::clickButton(QStringLiteral("はい"));
        ModalAnswer::clickButton(QStringLiteral("OK"));
        trigger("mnuPSave");
        QVERIFY(fileBytes(file + ".kbr").startsWith("[MY_STOCK]"));
        QCOMPARE(ModalAnswer::takeSeen().size(), 3);

        f->newBrowserWindow();
        trigger("mnuPNew");
        QCOMPARE(f->Status->panelText(4), QStringLiteral("新規個人情報"));
        QCOMPARE(scalarText("SELECT COUNT(*) FROM MYSTOCK"), QStringLiteral("0"));
        QCOMPARE(scalarText("SELECT COUNT(*) FROM VewData WHERE CHACE=1"), QStringLiteral("0"));
        QTRY_VERIFY(f->childWindows().isEmpty());

        f->newBrowserWindow();
        QString loadTitle;
        chooseFile(file, &loadTitle);
        trigger("mnuPLoad");
        QCOMPARE(loadTitle, QStringLiteral("ファイル名を選択してください"));
        QVERIFY(ModalAnswer::takeSeen().size() == 1); // the dialog alone: no message follows a load
        QCOMPARE(f->Status->panelText(4), QStringLiteral("mine.kbr"));
        QCOMPARE(scalarText("SELECT KAINE FROM MYSTOCK WHERE SCODE='7203'"), QStringLiteral("3100"));
        QCOMPARE(scalarText("SELECT HEIGHT || '/' || LOW FROM VewData WHERE CHACE=1"), QStringLiteral("3500/2900"));
        QTRY_VERIFY(f->childWindows().isEmpty());

        // A name with no file: refused with a message; data, name and windows stay.
        f->newBrowserWindow();
        chooseFile(path("absent"));
        ModalAnswer::clickButton(QStringLiteral("OK"));
        trigger("mnuPLoad");
        QVERIFY(ModalAnswer::takeSeen().last().startsWith(QStringLiteral("個人情報ファイルが見つかりません。")));
        QCOMPARE(f->Status->panelText(4), QStringLiteral("mine.kbr"));
        QCOMPARE(scalarText("SELECT COUNT(*) FROM MYSTOCK"), QStringLiteral("1"));
        QCOMPARE(f->childWindows().size(), 1);

        // Cancel in the dialog does nothing.
        ModalAnswer::act([](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); });
        trigger("mnuPLoad");
        QCOMPARE(f->Status->panelText(4), QStringLiteral("mine.kbr"));
    }

    void stockFileImport()
    {
        mdiKabrelo *f = frame();
        ModalAnswer::clickButton(QStringLiteral("OK"));
        trigger("mnuFstock_file");
        QCOMPARE(ModalAnswer::takeSeen().value(0).section('\n', 0, 0), QStringLiteral("追加銘柄ファイル.CSVが見つかりません"));

        // Found in any letter case beside the program.
        const QString file = QDir(m_env->programFolder()).filePath(QStringLiteral("追加銘柄ファイル.csv"));
        writeFile(file, CodePage932::encode(QStringLiteral(
                            "9701,\"新規 一号\",1,0,0,0,0,0,0,0,1,0,0,0,7,0,0,0,http://x/9701,,0\r\n")));
        ModalAnswer::clickButton(QStringLiteral("OK"));
        trigger("mnuFstock_file");
        QCOMPARE(ModalAnswer::takeSeen().value(0).section('\n', 0, 0), QStringLiteral("銘柄の新規追加完了しました。"));
        QCOMPARE(scalarText("SELECT NAME FROM VewData WHERE SCODE='9701'"), QStringLiteral("新規 一号"));

        // A damaged file is refused whole by its file, lines and field: nothing
        // of it is added, not even the records before the damage.
        const QString good = QStringLiteral("9702,二号,1,0,0,0,0,0,0,0,1,0,0,0,7,0,0,0,http://x/9702,,0\r\n");
        const QString third = QStringLiteral("9703,三号,1,0,0,0,0,0,0,0,1,0,0,0,7,0,0,0,http://x/9703,,0\r\n");
        const struct
        {
            QString file, told;
        } damaged[] = {
            {good + QStringLiteral("9703,三号,1\r\n"),
             QStringLiteral("2行目でファイルが終わり、2行目から始まる1件の4番目の値（上場取引所：大阪）から後がありません。")},
            // A record cut short keeps its line end: the next one would be read shifted.
            {good + QStringLiteral("9703,三号,1,0,0,0,0,0,0,0,1,0,0,0,7,0,0,0,http://x/9703\r\n") + third,
             QStringLiteral("2行目から始まる1件が、3行目の21番目の値（追跡銘柄）「三号」で行の途中で終わっています。"
                            "2行目から3行目までに、値の欠けた行か多すぎる行があります。")},
            {good + third.chopped(2),
             QStringLiteral("最後の2行目が、21番目の値（追跡銘柄）「0」の後に改行のないまま終わっています。"
                            "ファイルが途中で切れている可能性があります（手で作ったファイルなら、最後の行の後に改行を加えてください）。")},
        };
        for (const auto &d : damaged) {
            writeFile(file, CodePage932::encode(d.file));
            ModalAnswer::clickButton(QStringLiteral("OK"));
            trigger("mnuFstock_file");
            const QString told = ModalAnswer::takeSeen().value(0).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
            const QString expected = QStringLiteral("銘柄の新規追加に失敗しました。「追加銘柄ファイル.csv」は壊れています。") + d.told
                                     + QStringLiteral("このファイルの銘柄は追加していません。");
            QVERIFY2(told.startsWith(expected), qPrintable(told));
            QCOMPARE(scalarText("SELECT COUNT(*) FROM URL WHERE SCODE IN ('9702','9703')"), QStringLiteral("0"));
            QCOMPARE(scalarText("SELECT COUNT(*) FROM COMPANY WHERE SCODE IN ('9702','9703')"), QStringLiteral("0"));
            QVERIFY(!QApplication::overrideCursor());
        }
        // The file made whole, a record over two lines and a blank line between records, goes in.
        writeFile(file, CodePage932::encode(good + QStringLiteral("\r\n9703,三号,1,0,0,0,0,0,0,0\r\n1,0,0,0,7,0,0,0,http://x/9703,,0\r\n")));
        ModalAnswer::clickButton(QStringLiteral("OK"));
        trigger("mnuFstock_file");
        QCOMPARE(ModalAnswer::takeSeen().value(0).section('\n', 0, 0), QStringLiteral("銘柄の新規追加完了しました。"));
        QCOMPARE(scalarText("SELECT COUNT(*) FROM VewData WHERE SCODE IN ('9702','9703')"), QStringLiteral("2"));

        // A value holding a NUL: the box says which, and nothing of the file is added.
        writeFile(file, CodePage932::encode(QStringLiteral("9704,") + QChar(0)
                                            + QStringLiteral("四号,1,0,0,0,0,0,0,0,1,0,0,0,7,0,0,0,http://x/9704,,0\r\n")));
        ModalAnswer::clickButton(QStringLiteral("OK"));
        trigger("mnuFstock_file");
        // The box's text, its lines joined.
        const QString told = ModalAnswer::takeSeen().value(0).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        QVERIFY2(told.startsWith(QStringLiteral("銘柄の新規追加に失敗しました。「追加銘柄ファイル.csv」の1行目の2番目の値（会社名）"
                                                "「?四号」は NUL 文字を含むため使えません。このファイルの銘柄は追加していません。")),
                 qPrintable(told));
        QCOMPARE(scalarText("SELECT COUNT(*) FROM URL WHERE SCODE='9704'"), QStringLiteral("0"));
        QVERIFY(!QApplication::overrideCursor());
        Q_UNUSED(f);
    }

    // The file in a form the program does not write: with a byte-order mark
    // it is read as the mark says, the first stock with the rest; text that
    // does not decode so, or is no Shift-JIS, is refused by name. The
    // end-of-file mark after the last line end ends the file. A record whose
    // code is no number is named, not skipped (only a heading may stand
    // first). Never "完了" with a stock left out.
    void stockFileInAnotherForm_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("told");
        QTest::addColumn<int>("added");
        QTest::addColumn<QString>("first"); // the name of 9711, when added
        QString five;
        for (int i = 1; i <= 5; ++i)
            five += QStringLiteral("971%1,新規銘柄%1,1,0,0,0,0,0,0,0,1,0,0,0,7,0,0,0,http://x/971%1,,0\r\n").arg(i);
        const QByteArray sjis = CodePage932::encode(five);
        const QString done = QStringLiteral("銘柄の新規追加完了しました。");
        const QString failed = QStringLiteral("銘柄の新規追加に失敗しました。「追加銘柄ファイル.csv」");
        const QString nothing = QStringLiteral("このファイルの銘柄は追加していません。");
        const QString noCode = StockCode::newCodeRefusal();
        QByteArray utf16 = "\xFF\xFE";
        for (const QChar c : five)
            utf16.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        QTest::newRow("UTF-8 mark, UTF-8 text") << "\xEF\xBB\xBF" + five.toUtf8() << done << 5 << QStringLiteral("新規銘柄1");
        QTest::newRow("UTF-16 mark") << utf16 << done << 5 << QStringLiteral("新規銘柄1");
        QTest::newRow("end-of-file mark") << sjis + "\x1A" << done << 5 << QStringLiteral("新規銘柄1");
        QTest::newRow("a heading first")
            << CodePage932::encode(QStringLiteral("コード,名前,東京,大阪,名古屋,札幌,新潟,京都,広島,福岡,1部,2部,新2部,店頭,業種,"
                                                  "日経225,日経300,日経500,URL1,URL2,追跡\r\n"))
                   + sjis
            << done << 5 << QStringLiteral("新規銘柄1");
        QTest::newRow("UTF-8 mark before Shift-JIS text")
            << "\xEF\xBB\xBF" + sjis
            << failed + QStringLiteral("を読めません。ファイルの先頭にUTF-8の印（BOM）がありますが、その後にUTF-8として読めない部分があります。"
                                       "シフトJISかUTF-8で保存し直してください。") + nothing
            << 0 << QString();
        const QString inUtf8 = failed + QStringLiteral("を読めません。シフトJISのファイルではありません（UTF-8で書かれています）。"
                                                       "シフトJISで保存し直してください。") + nothing;
        QTest::newRow("UTF-8 without a mark") << five.toUtf8() << inUtf8 << 0 << QString();
        // Whatever its names hold: a letter after a kanji, the mark of a
        // brand, a kanji code page 932 lacks in the last name only.
        const QString firstLine = five.section(QStringLiteral("\r\n"), 0, 0) + QStringLiteral("\r\n");
        QTest::newRow("UTF-8 without a mark, 三井E&S")
            << QString(firstLine).replace(QStringLiteral("新規銘柄1"), QStringLiteral("三井E&S")).toUtf8() << inUtf8 << 0 << QString();
        // Names that older brokers' files write with a half-width kana between
        // kanji: told as UTF-8, never added garbled (三ｯ嶽 read as code page
        // 932 is 荳会ｽｯ蠍ｽ); saved as Shift-JIS or with the mark, added as written.
        for (const QString &name : {QStringLiteral("三ｯ嶽"), QStringLiteral("駒ｹ林町"), QStringLiteral("霞ｹ関"),
                                    QStringLiteral("駒ｹ林南")}) {
            const QString one = QString(firstLine).replace(QStringLiteral("新規銘柄1"), name);
            const QByteArray row = name.toUtf8();
            QTest::addRow("UTF-8 without a mark, %s", row.constData()) << one.toUtf8() << inUtf8 << 0 << QString();
            QTest::addRow("Shift-JIS, %s", row.constData()) << CodePage932::encode(one) << done << 1 << name;
            QTest::addRow("UTF-8 mark, %s", row.constData()) << "\xEF\xBB\xBF" + one.toUtf8() << done << 1 << name;
        }
        // Characters Shift-JIS lacks cannot be saved again as Shift-JIS: the
        // box names them, and the first line holding one, instead.
        const QString lacking = failed + QStringLiteral("を読めません。シフトJISのファイルではありません（UTF-8で書かれています）。"
                                                        "シフトJISにない文字%1を含むため、そのままではシフトJISで保存し直せません"
                                                        "（%2行目「%3」）。シフトJISにない文字を書き換えてから、"
                                                        "シフトJISで保存し直してください。") + nothing;
        const auto lineOf = [&five](int n, const QString &name) {
            return five.section(QStringLiteral("\r\n"), n - 1, n - 1).replace(QStringLiteral("新規銘柄%1").arg(n), name);
        };
        QTest::newRow("UTF-8 without a mark, ロレアル®")
            << QString(firstLine).replace(QStringLiteral("新規銘柄1"), QStringLiteral("ロレアル®")).toUtf8()
            << lacking.arg(QStringLiteral("「®」（U+00AE）"), QStringLiteral("1"),
                           quotedBothWays(lineOf(1, QStringLiteral("ロレアル®")),
                                          QString(firstLine).replace(QStringLiteral("新規銘柄1"), QStringLiteral("ロレアル®")).toUtf8()))
            << 0 << QString();
        QTest::newRow("UTF-8 without a mark, 𠮷野家")
            << QString(firstLine).replace(QStringLiteral("新規銘柄1"), QStringLiteral("𠮷野家")).toUtf8()
            << lacking.arg(QStringLiteral("「𠮷」（U+20BB7）"), QStringLiteral("1"),
                           quotedBothWays(lineOf(1, QStringLiteral("𠮷野家")),
                                          QString(firstLine).replace(QStringLiteral("新規銘柄1"), QStringLiteral("𠮷野家")).toUtf8()))
            << 0 << QString();
        QTest::newRow("UTF-8 without a mark, 剝離工業 last")
            << QString(five).replace(QStringLiteral("新規銘柄5"), QStringLiteral("剝離工業")).toUtf8()
            << lacking.arg(QStringLiteral("「剝」（U+525D）"), QStringLiteral("5"), lineOf(5, QStringLiteral("剝離工業")))
            << 0 << QString();
        QTest::newRow("UTF-8 without a mark, 𠮷野家 and ロレアル® twice")
            << QString(five).replace(QStringLiteral("新規銘柄2"), QStringLiteral("𠮷野家"))
                   .replace(QStringLiteral("新規銘柄3"), QStringLiteral("ロレアル®"))
                   .replace(QStringLiteral("新規銘柄4"), QStringLiteral("𠮷野家®")).toUtf8()
            << lacking.arg(QStringLiteral("「𠮷」（U+20BB7）、「®」（U+00AE）"), QStringLiteral("2"), lineOf(2, QStringLiteral("𠮷野家")))
            << 0 << QString();
        // Latin names: each Latin letter of UTF-8 is two bytes that code
        // page 932 reads as two half-width kana (Nestlé as Nestlﾃｩ); a kanji
        // name before an ASCII ending leaves kana in an order no name has
        // (國榮JAPAN as 蝨区ｦｮJAPAN). Told as UTF-8, naming what Shift-JIS
        // lacks, never added garbled; in Shift-JIS the kanji names, and
        // names with half-width katakana beside letters or kanji, are added
        // as written.
        for (const auto &[name, lacks] : namesOnlyUtf8Gives()) {
            const QString one = QString(firstLine).replace(QStringLiteral("新規銘柄1"), name);
            const QByteArray row = name.toUtf8();
            QTest::addRow("UTF-8 without a mark, %s", row.constData())
                << one.toUtf8()
                << (lacks.isEmpty() ? inUtf8 : lacking.arg(lacks, QStringLiteral("1"), quotedBothWays(lineOf(1, name), one.toUtf8())))
                << 0
                << QString();
            if (lacks.isEmpty())
                QTest::addRow("Shift-JIS, %s", row.constData()) << CodePage932::encode(one) << done << 1 << name;
        }
        for (const QString &name : halfWidthNamesOfCodePage932()) {
            const QString one = QString(firstLine).replace(QStringLiteral("新規銘柄1"), name);
            QTest::addRow("Shift-JIS, %s", name.toUtf8().constData()) << CodePage932::encode(one) << done << 1 << name;
        }
        // A file is read whole in one form: a foreign word beside a Japanese
        // name makes neither code page 932.
        const auto besideMitsubishi = [&five](const QString &name) {
            return (QString(five).replace(QStringLiteral("新規銘柄1"), QStringLiteral("三菱食品"))
                        .replace(QStringLiteral("新規銘柄2"), name).section(QStringLiteral("\r\n"), 0, 1)
                    + QStringLiteral("\r\n")).toUtf8();
        };
        QTest::newRow("UTF-8 without a mark, Dębica beside 三菱食品")
            << besideMitsubishi(QStringLiteral("Dębica"))
            << lacking.arg(QStringLiteral("「ę」（U+0119）"), QStringLiteral("2"),
                           quotedBothWays(lineOf(2, QStringLiteral("Dębica")), besideMitsubishi(QStringLiteral("Dębica"))))
            << 0 << QString();
        QTest::newRow("UTF-8 without a mark, טבע beside 三菱食品")
            << besideMitsubishi(QStringLiteral("טבע"))
            << lacking.arg(QStringLiteral("「ט」（U+05D8）、「ב」（U+05D1）、「ע」（U+05E2）"), QStringLiteral("2"),
                           quotedBothWays(lineOf(2, QStringLiteral("טבע")), besideMitsubishi(QStringLiteral("טבע"))))
            << 0 << QString();
        // Shift-JIS whose bytes also read as UTF-8: the file is Shift-JIS.
        QTest::newRow("Shift-JIS that reads as UTF-8 by chance")
            << CodePage932::encode(QString(firstLine).replace(QStringLiteral("新規銘柄1"), QStringLiteral("莉子HD"))) << done << 1
            << QStringLiteral("莉子HD");
        // A code typed in full-width digits is the code the user meant.
        QTest::newRow("codes in full-width digits")
            << CodePage932::encode(QString(five).replace(QStringLiteral("9711,"), QStringLiteral("９７１１,"))
                                       .replace(QStringLiteral("9713,"), QStringLiteral("　９７１３,")))
            << done << 5 << QStringLiteral("新規銘柄1");
        QTest::newRow("a code no stock can have after the first line")
            << CodePage932::encode(QString(five).replace(QStringLiteral("9713,"), QStringLiteral("ABCD,")))
            << failed + QStringLiteral("の3行目の1番目の値（銘柄コード）「ABCD」は") + noCode + nothing
            << 0 << QString();
        QTest::newRow("a first record of figures whose code no stock can have")
            << CodePage932::encode(QString(five).replace(QStringLiteral("9711,"), QStringLiteral("N225,")))
            << failed + QStringLiteral("の1行目の1番目の値（銘柄コード）「N225」は") + noCode + nothing
            << 0 << QString();
        // A flag typed in full-width digits is the flag the user meant; a
        // value its field cannot take at all is the file's fault, named by
        // its line and value, never a stock left out under "完了".
        QTest::newRow("a flag in full-width digits")
            << CodePage932::encode(QString(five).replace(QStringLiteral("9713,新規銘柄3,1,"), QStringLiteral("9713,新規銘柄3,１,"))
                                       .replace(QStringLiteral(",0\r\n"), QStringLiteral(",０\r\n")))
            << done << 5 << QStringLiteral("新規銘柄1");
        QTest::newRow("a flag its field cannot take")
            << CodePage932::encode(QString(five).replace(QStringLiteral("9713,新規銘柄3,1,"), QStringLiteral("9713,新規銘柄3,はい,")))
            << failed + QStringLiteral("の3行目の3番目の値（上場取引所：東京）「はい」は「はい」「いいえ」の値（1か0、TrueかFalse）"
                                       "として読めません。") + nothing
            << 0 << QString();
        QTest::newRow("an industry that is no number")
            << CodePage932::encode(QString(five).replace(QStringLiteral("9712,新規銘柄2,1,0,0,0,0,0,0,0,1,0,0,0,7,"),
                                                         QStringLiteral("9712,新規銘柄2,1,0,0,0,0,0,0,0,1,0,0,0,七,")))
            << failed + QStringLiteral("の2行目の15番目の値（業種）「七」は業種の番号として読めません。") + nothing << 0 << QString();
        QTest::newRow("a quote inside a quoted name")
            << CodePage932::encode(QString(five).replace(QStringLiteral("新規銘柄2"), QStringLiteral("\"ABC \"Japan\", Ltd\"")))
            << failed + QStringLiteral("は壊れています。2行目の2番目の値（会社名）は、「\"」で囲んだ「ABC 」の後に「Japan\"」が続いています。"
                                       "値の中に「\"」は書けません。") + nothing
            << 0 << QString();
        // The last value missing altogether: a line end alone would add the
        // stock without it, so that is not advised.
        QTest::newRow("the last value missing, no line end")
            << CodePage932::encode(five.chopped(3) + QStringLiteral(" "))
            << failed + QStringLiteral("は壊れています。5行目でファイルが終わり、5行目から始まる1件の21番目の値（追跡銘柄）から後がありません。")
                   + nothing
            << 0 << QString();
    }
    void stockFileInAnotherForm()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, told);
        QFETCH(int, added);
        QFETCH(QString, first);
        // The stocks of the file gone before and after: a row that fails
        // leaves nothing for the next one.
        const auto forget = [] {
            QVERIFY(Database::exec(KabuDB(), QStringLiteral("DELETE FROM URL WHERE SCODE BETWEEN '9711' AND '9715'")));
            QVERIFY(Database::exec(KabuDB(), QStringLiteral("DELETE FROM COMPANY WHERE SCODE BETWEEN '9711' AND '9715'")));
        };
        forget();
        const QString file = QDir(m_env->programFolder()).filePath(QStringLiteral("追加銘柄ファイル.csv"));
        writeFile(file, bytes);
        ModalAnswer::takeSeen();
        ModalAnswer::clickButton(QStringLiteral("OK"));
        trigger("mnuFstock_file");
        const QString seen = ModalAnswer::takeSeen().value(0).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        QVERIFY2(seen.startsWith(told), qPrintable(seen));
        QCOMPARE(scalarText("SELECT COUNT(*) FROM VewData WHERE SCODE BETWEEN '9711' AND '9715'"), QString::number(added));
        if (added > 0)
            QCOMPARE(scalarText("SELECT NAME FROM VewData WHERE SCODE = '9711'"), first);
        if (added == 5) {
            QCOMPARE(scalarText("SELECT (SELECT TOKYO FROM COMPANY WHERE SCODE = '9713') || (SELECT CHACE FROM URL WHERE SCODE = '9713')"), QStringLiteral("10"));
        }
        forget();
        QVERIFY(QFile::remove(file));
    }

    // Where the file's bytes read both as Shift-JIS and as UTF-8, a record of
    // a stock the database holds under the same name (its code in any case
    // or width, the name in any width, or a name its price rows hold) is
    // evidence for that record, and only for it: the new stocks' records fit
    // the reading by the weighing, else the file is refused, nothing added.
    // ﾛｻﾘｵ reads as the Arabic ۻص in UTF-8; 三菱食品 in UTF-8 reads as
    // 荳芽廠鬟溷刀 in Shift-JIS, ŻABKA as ﾅｻABKA (what an older import stored).
    void stockFileOfStocksTheRegisterHolds_data()
    {
        QTest::addColumn<QStringList>("registered"); // code|name
        QTest::addColumn<QStringList>("records");    // code|name, in the file's order
        QTest::addColumn<bool>("utf8");              // the file in UTF-8 without a mark, else Shift-JIS
        QTest::addColumn<QString>("told");           // the box's first words
        QTest::addColumn<QString>("added");          // the new stocks afterwards: code|name
        const QString done = QStringLiteral("銘柄の新規追加完了しました。");
        const QString inUtf8 = QStringLiteral("銘柄の新規追加に失敗しました。「追加銘柄ファイル.csv」を読めません。"
                                              "シフトJISのファイルではありません（UTF-8で書かれています）。");
        QTest::newRow("Shift-JIS, ﾛｻﾘｵ registered beside ﾔｽﾕｷ new")
            << QStringList{QStringLiteral("9716|ﾛｻﾘｵ")} << QStringList{QStringLiteral("9716|ﾛｻﾘｵ"), QStringLiteral("9711|ﾔｽﾕｷ")}
            << false << done << QStringLiteral("9711|ﾔｽﾕｷ");
        QTest::newRow("Shift-JIS, ﾛｻﾘｵ registered as 971A, listed as 971a beside ﾚｲﾒｲ HD new")
            << QStringList{QStringLiteral("971A|ﾛｻﾘｵ")}
            << QStringList{QStringLiteral("971a|ﾛｻﾘｵ"), QStringLiteral("9711|ﾚｲﾒｲ HD")} << false << done
            << QStringLiteral("9711|ﾚｲﾒｲ HD");
        QTest::newRow("UTF-8, 三菱食品 registered beside Oʻzbekiston Temir Yoʻllari new")
            << QStringList{QStringLiteral("9716|三菱食品")}
            << QStringList{QStringLiteral("9711|Oʻzbekiston Temir Yoʻllari"), QStringLiteral("9716|三菱食品")} << true
            << inUtf8 << QString();
        const QString refused = QStringLiteral("銘柄の新規追加に失敗しました。「追加銘柄ファイル.csv」を読めません。シフトJIS");
        QTest::newRow("UTF-8, ŻABKA registered garbled beside three new")
            << QStringList{QStringLiteral("9716|ﾅｻABKA")}
            << QStringList{QStringLiteral("9716|ŻABKA"), QStringLiteral("9711|三菱食品"),
                           QStringLiteral("9712|Oʻzbekiston Temir Yoʻllari"), QStringLiteral("9713|Stróż Polska")}
            << true << refused << QString();
        // A name held garbled settles its own record and no other; a stock
        // registered as written never refuses a file that reads without it.
        // Each beside the same bytes with nothing registered.
        QTest::newRow("UTF-8, ŻABKA registered garbled beside 毕果 HD new")
            << QStringList{QStringLiteral("9716|ﾅｻABKA")} << QStringList{QStringLiteral("9716|ŻABKA"), QStringLiteral("9711|毕果 HD")}
            << true << refused << QString();
        QTest::newRow("UTF-8, ŻABKA and 毕果 HD new")
            << QStringList{} << QStringList{QStringLiteral("9716|ŻABKA"), QStringLiteral("9711|毕果 HD")} << true << inUtf8
            << QString();
        QTest::newRow("Shift-JIS, NECﾜｷHD registered beside TDKﾇｴHD new")
            << QStringList{QStringLiteral("9716|NECﾜｷHD")}
            << QStringList{QStringLiteral("9716|NECﾜｷHD"), QStringLiteral("9711|TDKﾇｴHD")} << false << done
            << QStringLiteral("9711|TDKﾇｴHD");
        QTest::newRow("Shift-JIS, NECﾜｷHD and TDKﾇｴHD new")
            << QStringList{} << QStringList{QStringLiteral("9716|NECﾜｷHD"), QStringLiteral("9711|TDKﾇｴHD")} << false << done
            << QStringLiteral("9711|TDKﾇｴHD 9716|NECﾜｷHD");
        QTest::newRow("UTF-8, Emil Žůrek registered, 1º de Mayo SA0 registered garbled")
            << QStringList{QStringLiteral("9716|Emil Žůrek"), QStringLiteral("9717|1ﾂｺ de Mayo SA0")}
            << QStringList{QStringLiteral("9716|Emil Žůrek"), QStringLiteral("9717|1º de Mayo SA0")}
            << true << refused << QString();
        QTest::newRow("UTF-8, ፔሩ HD and D´Amico International new")
            << QStringList{} << QStringList{QStringLiteral("9711|ፔሩ HD"), QStringLiteral("9712|D´Amico International")} << true
            << refused << QString();
        QTest::newRow("UTF-8, 2ª Avenida Corp new") << QStringList{} << QStringList{QStringLiteral("9711|2ª Avenida Corp")} << true
                                                    << refused << QString();
        QTest::newRow("Shift-JIS, ﾅｶﾆｼﾅｶ registered full-width beside ﾔｽﾕｷ new")
            << QStringList{QStringLiteral("9716|ナカニシナカ")} << QStringList{QStringLiteral("9716|ﾅｶﾆｼﾅｶ"), QStringLiteral("9711|ﾔｽﾕｷ")}
            << false << done << QStringLiteral("9711|ﾔｽﾕｷ");
        // A stock deleted from the register keeps its price rows, whose name
        // tells its record's reading: it is added again as written. Beside a
        // new stock, the weighing's (NTTﾄｽ beside ﾔｽﾕｷ weighs as UTF-8).
        QTest::newRow("Shift-JIS, NTTﾄｽ deleted, its name in the price rows")
            << QStringList{QStringLiteral("PRICE|9716|NTTﾄｽ")} << QStringList{QStringLiteral("9716|NTTﾄｽ")} << false << done
            << QStringLiteral("9716|NTTﾄｽ");
        QTest::newRow("Shift-JIS, NTTﾄｽ deleted, its name in the price rows, beside ﾔｽﾕｷ new")
            << QStringList{QStringLiteral("PRICE|9716|NTTﾄｽ")} << QStringList{QStringLiteral("9716|NTTﾄｽ"), QStringLiteral("9711|ﾔｽﾕｷ")}
            << false << refused << QString();
    }
    void stockFileOfStocksTheRegisterHolds()
    {
        QFETCH(QStringList, registered);
        QFETCH(QStringList, records);
        QFETCH(bool, utf8);
        QFETCH(QString, told);
        QFETCH(QString, added);
        const QString ours = QStringLiteral("SCODE BETWEEN '9711' AND '9719' OR SCODE = '971A'");
        const auto forget = [&ours] {
            QVERIFY(Database::exec(KabuDB(), QStringLiteral("DELETE FROM URL WHERE ") + ours));
            QVERIFY(Database::exec(KabuDB(), QStringLiteral("DELETE FROM COMPANY WHERE ") + ours));
        };
        forget();
        QStringList held;
        if (!Database::hasTable(KabuDB(), QStringLiteral("PRICE_LIST2003")))
            QVERIFY(Schema::createTable(KabuDB(), Tables::priceList(QStringLiteral("PRICE_LIST2003"))));
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("DELETE FROM PRICE_LIST2003")));
        for (const QString &stock : registered) {
            if (stock.startsWith(QLatin1String("PRICE|"))) { // a row of the price table, not registered
                QVERIFY(Database::exec(KabuDB(),
                                       QStringLiteral("INSERT INTO PRICE_LIST2003 (YMD, Scode, Name, Stt, Hi, Low, \"End\", Yes, Stock) "
                                                      "VALUES ('2003-03-03', ?, ?, 1, 1, 1, 1, '0', 1)"),
                                       {stock.section(QLatin1Char('|'), 1, 1), stock.section(QLatin1Char('|'), 2)}));
                continue;
            }
            QVERIFY(Database::exec(KabuDB(), QStringLiteral("INSERT INTO COMPANY (SCODE, NAME) VALUES (?, ?)"),
                                   {stock.section(QLatin1Char('|'), 0, 0), stock.section(QLatin1Char('|'), 1)}));
            held << stock.section(QLatin1Char('|'), 0, 0);
        }
        QString text;
        for (const QString &record : records)
            text += QStringLiteral("%1,%2,1,0,0,0,0,0,0,0,1,0,0,0,7,0,0,0,http://x/%1,,0\r\n")
                        .arg(record.section(QLatin1Char('|'), 0, 0), record.section(QLatin1Char('|'), 1));
        const QString file = QDir(m_env->programFolder()).filePath(QStringLiteral("追加銘柄ファイル.csv"));
        writeFile(file, utf8 ? text.toUtf8() : CodePage932::encode(text));
        ModalAnswer::takeSeen();
        ModalAnswer::clickButton(QStringLiteral("OK"));
        trigger("mnuFstock_file");
        const QString seen = ModalAnswer::takeSeen().value(0).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        QVERIFY2(seen.startsWith(told), qPrintable(seen));
        const QString notHeld = held.isEmpty() ? QString() : QStringLiteral(" AND SCODE NOT IN ('%1')").arg(held.join(QStringLiteral("', '")));
        QCOMPARE(scalarText(QStringLiteral("SELECT group_concat(SCODE || '|' || NAME, ' ') FROM VewData WHERE (") + ours
                            + QLatin1Char(')') + notHeld),
                 added);
        forget();
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("DROP TABLE PRICE_LIST2003")));
        QVERIFY(QFile::remove(file));
    }

    // Codes the exchange issues with a letter (130A) and names whose
    // Shift-JIS bytes also read as UTF-8 (龜田) are added like any other;
    // the same file again adds nothing and says so as before.
    void stockFileWithCodesAndNamesTheRegisterHolds()
    {
        const QString file = QDir(m_env->programFolder()).filePath(QStringLiteral("追加銘柄ファイル.csv"));
        const QByteArray bytes = CodePage932::encode(
            QStringLiteral("130A,龜田,1,0,0,0,0,0,0,0,1,0,0,0,7,0,0,0,http://x/130A,,0\r\n"
                           "285A,龜山,1,0,0,0,0,0,0,0,0,0,1,0,7,0,0,0,http://x/285A,,1\r\n"));
        QVERIFY(QString::fromUtf8(bytes).toUtf8() == bytes); // valid UTF-8 too
        writeFile(file, bytes);
        for (int run = 0; run < 2; ++run) {
            ModalAnswer::takeSeen();
            ModalAnswer::clickButton(QStringLiteral("OK"));
            trigger("mnuFstock_file");
            QCOMPARE(ModalAnswer::takeSeen().value(0).section('\n', 0, 0), QStringLiteral("銘柄の新規追加完了しました。"));
            QCOMPARE(scalarText("SELECT group_concat(SCODE || NAME, ' ') FROM (SELECT SCODE, NAME FROM VewData "
                                "WHERE SCODE IN ('130A', '285A') ORDER BY SCODE)"),
                     QStringLiteral("130A龜田 285A龜山"));
        }
        QCOMPARE(scalarText("SELECT COUNT(*) FROM COMPANY WHERE SCODE IN ('130A', '285A')"), QStringLiteral("2"));
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("DELETE FROM URL WHERE SCODE IN ('130A', '285A')")));
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("DELETE FROM COMPANY WHERE SCODE IN ('130A', '285A')")));
        QVERIFY(QFile::remove(file));
    }

    // A new stock gets a code of the exchange's forms, read as the user
    // meant it, and a name the program's own files carry; a code the
    // register holds (also one of an older form, or in another case or
    // width) is skipped without a word, and so is a stock the file has
    // listed before. Anything else refuses the file by its line and value,
    // nothing added.
    void stockFileTakesNewCodesAndNamesItsFilesCarry_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("utf8");     // the file in UTF-8 with its mark, for what Shift-JIS reads otherwise
        QTest::addColumn<QString>("told");  // after "…「追加銘柄ファイル.csv」の2行目の"; "" when added
        QTest::addColumn<QString>("stored"); // the second record's stock afterwards: code|name
        const QString noCode = QStringLiteral("は") + StockCode::newCodeRefusal();
        const QString noName = QStringLiteral("を含むため、登録できません（");
        QTest::newRow("lower case") << "131a" << "小文字" << false << "" << "131A|小文字";
        QTest::newRow("full-width") << "１３０Ｂ" << "全角" << false << "" << "130B|全角";
        QTest::newRow("blanks around both") << " 9732 " << " 龜田 " << false << "" << "9732|龜田";
        // As the program's files give the forms a Linux input method types.
        QTest::newRow("〜 — − ‖ ¢ £ ¬") << "9732" << "〜テスト−‖—¢£¬" << true << "" << "9732|～テスト－∥―￠￡￢";
        QTest::newRow("registered") << "1332" << "別名" << false << "" << "1332|ニッスイ";
        QTest::newRow("registered in an older form") << "99990" << "別名" << false << "" << "99990|五桁";
        QTest::newRow("four of a registered five") << "9999" << "新規" << false << "" << "9999|新規";
        QTest::newRow("registered, lower case") << "285a" << "別名" << false << "" << "285A|既存";
        QTest::newRow("registered in lower case, as held") << "130a" << "別名" << false << "" << "130a|旧小文字";
        QTest::newRow("registered in lower case, a capital") << "130A" << "別名" << false << "" << "130a|旧小文字";
        QTest::newRow("registered in lower case, full-width") << "１３０Ａ" << "別名" << false << "" << "130a|旧小文字";
        QTest::newRow("registered in full-width, as held") << "１３０２" << "別名" << false << "" << "１３０２|旧全角";
        QTest::newRow("registered in full-width, half-width") << "1302" << "別名" << false << "" << "１３０２|旧全角";
        QTest::newRow("the file's first stock again") << "9731" << "二度目" << false << "" << "9731|先頭";
        QTest::newRow("the file's first stock again, full-width") << "９７３１" << "二度目" << false << "" << "9731|先頭";
        const char *const codes[] = {"99991", "1332A", "N225", "ABCD", "A001", "13 0", "12", "+1332",
                                     "1.3E3", "&H534", "-1"};
        for (const char *code : codes)
            QTest::newRow(code) << code << "新規" << false
                                << QStringLiteral("1番目の値（銘柄コード）「%1」").arg(QLatin1String(code)) + noCode << "";
        QTest::newRow("thousands separator") << "\"1,332\"" << "新規" << false
                                             << QStringLiteral("1番目の値（銘柄コード）「1,332」") + noCode << "";
        QTest::newRow("a tab") << "\"97\t33\"" << "新規" << false
                               << QStringLiteral("1番目の値（銘柄コード）「97?33」") + noCode << "";
        QTest::newRow("comma") << "9733" << "\"A,B\"" << false
                               << QStringLiteral("2番目の値（会社名）「A,B」は「,」") + noName + QStringLiteral("バックアップに書けない文字です）。") << "";
        QTest::newRow("double quote") << "9733" << "A\"B" << false
                                      << QStringLiteral("2番目の値（会社名）「A\"B」は「\"」") + noName + QStringLiteral("CSVファイルに書けない文字です）。") << "";
        QTest::newRow("slash") << "9733" << "A/B" << false << QStringLiteral("2番目の値（会社名）「A/B」は「/」") + noName
                                                      + QStringLiteral("銘柄のCSVファイルの名前に使えない文字です）。") << "";
        QTest::newRow("line break") << "9733" << "\"改\r\n行\"" << false
                                    << QStringLiteral("2番目の値（会社名）「改??行」は改行") + noName + QStringLiteral("バックアップに書けない文字です）。") << "";
        QTest::newRow("no Shift-JIS") << "9733" << "𠮷野家" << true
                                      << QStringLiteral("2番目の値（会社名）「𠮷野家」はシフトJISにない文字「𠮷」（U+20BB7）") + noName
                                             + QStringLiteral("CSVファイルやバックアップに書けない文字です）。")
                                      << "";
    }
    void stockFileTakesNewCodesAndNamesItsFilesCarry()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(bool, utf8);
        QFETCH(QString, told);
        QFETCH(QString, stored);
        const auto clear = [] {
            for (const char *table : {"URL", "COMPANY"})
                QVERIFY(Database::exec(KabuDB(), QStringLiteral("DELETE FROM %1 WHERE SCODE IN ('9731', '9732', '9733', '9999') "
                                                                "OR SCODE NOT GLOB '[0-9][0-9][0-9][0-9]'")
                                                     .arg(QLatin1String(table))));
            QVERIFY(Database::exec(KabuDB(), "UPDATE COMPANY SET NAME='ニッスイ' WHERE SCODE='1332'"));
        };
        clear();
        // Stocks of a database from before: a code of five digits, one of
        // digits and a letter, one stored in lower case as it was typed, one
        // in full-width digits.
        for (const QVariantList &row : {QVariantList{"99990", QStringLiteral("五桁")}, QVariantList{"285A", QStringLiteral("既存")},
                                        QVariantList{"130a", QStringLiteral("旧小文字")},
                                        QVariantList{QStringLiteral("１３０２"), QStringLiteral("旧全角")}}) {
            QVERIFY(Database::exec(KabuDB(), QStringLiteral("INSERT INTO COMPANY (SCODE, NAME) VALUES (?, ?)"), row));
            QVERIFY(Database::exec(KabuDB(), QStringLiteral("INSERT INTO URL (SCODE, NAME) VALUES (?, ?)"), row));
        }
        const auto record = [](const QString &c, const QString &n) {
            return c + QLatin1Char(',') + n + QStringLiteral(",1,0,0,0,0,0,0,0,1,0,0,0,7,0,0,0,http://x/q,,0\r\n");
        };
        const QString text = record(QStringLiteral("9731"), QStringLiteral("先頭")) + record(code, name);
        const QString file = QDir(m_env->programFolder()).filePath(QStringLiteral("追加銘柄ファイル.csv"));
        writeFile(file, utf8 ? "\xEF\xBB\xBF" + text.toUtf8() : CodePage932::encode(text));
        const int stocks = scalarText("SELECT COUNT(*) FROM COMPANY").toInt();
        ModalAnswer::takeSeen();
        ModalAnswer::clickButton(QStringLiteral("OK"));
        trigger("mnuFstock_file");
        const QString seen = ModalAnswer::takeSeen().value(0).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        const QString expected = told.isEmpty() ? QStringLiteral("銘柄の新規追加完了しました。")
                                                : QStringLiteral("銘柄の新規追加に失敗しました。「追加銘柄ファイル.csv」の2行目の") + told
                                                      + QStringLiteral("このファイルの銘柄は追加していません。");
        QVERIFY2(seen.startsWith(expected), qPrintable(seen));
        QCOMPARE(scalarText("SELECT COUNT(*) FROM COMPANY WHERE SCODE='9731'"), told.isEmpty() ? "1" : "0");
        if (!stored.isEmpty()) {
            const QString c = stored.section('|', 0, 0);
            QCOMPARE(Database::scalar(KabuDB(), "SELECT COUNT(*) || '|' || MAX(NAME) FROM COMPANY WHERE SCODE=?", {c}).toString(),
                     "1|" + stored.section('|', 1));
            QCOMPARE(Database::scalar(KabuDB(), "SELECT COUNT(*) || '|' || MAX(NAME) FROM URL WHERE SCODE=?", {c}).toString(),
                     "1|" + stored.section('|', 1));
        }
        // Nothing beside them: no code as typed, no second form of it, no
        // second stock of a code the register or the file held already.
        const bool added = !stored.isEmpty() && stored.section('|', 1) == StockName::stored(name);
        QCOMPARE(scalarText("SELECT COUNT(*) FROM COMPANY").toInt(), stocks + (told.isEmpty() ? 1 + int(added) : 0));
        QCOMPARE(scalarText("SELECT COUNT(*) FROM COMPANY WHERE SCODE NOT GLOB '[0-9][0-9][0-9][0-9]' AND SCODE NOT IN "
                            "('99990', '285A', '130a', '１３０２', '131A', '130B')"),
                 QStringLiteral("0"));
        clear();
        QVERIFY(QFile::remove(file));
    }

    // While the other program holds the database past the wait, or the disk
    // is full, the file adds nothing and the box says why; the same file
    // goes in whole once the database is free.
    void stockFileTheDatabaseDoesNotTakeAddsNothing()
    {
        const QString file = QDir(m_env->programFolder()).filePath(QStringLiteral("追加銘柄ファイル.csv"));
        const QString failed = QStringLiteral("銘柄の新規追加に失敗しました。「追加銘柄ファイル.csv」");
        const QString nothing = QStringLiteral("このファイルの銘柄は追加していません。");
        const auto run = [this]() {
            ModalAnswer::takeSeen();
            ModalAnswer::clickButton(QStringLiteral("OK"));
            trigger("mnuFstock_file");
            return ModalAnswer::takeSeen().value(0).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        };
        writeFile(file, CodePage932::encode(QStringLiteral("7771,一号,1,0,0,0,0,0,0,0,1,0,0,0,7,0,0,0,http://x/7771,,0\r\n"
                                                           "7772,二号,1,0,0,0,0,0,0,0,1,0,0,0,7,0,0,0,http://x/7772,,0\r\n")));
        {
            OtherProgram vesslor(KabuDatabase::path());
            QVERIFY(vesslor.hold());
            setBusyWait(KabuDB(), 100);
            const QString seen = run();
            vesslor.release();
            setBusyWait(KabuDB(), 5000);
            QVERIFY2(seen.startsWith(failed + QStringLiteral("の銘柄を追加できませんでした。データベースが他のプログラムで使用中です。"
                                                             "しばらくしてからもう一度実行してください。") + nothing),
                     qPrintable(seen));
            QCOMPARE(scalarText("SELECT COUNT(*) FROM URL WHERE SCODE IN ('7771', '7772')"), QStringLiteral("0"));
        }
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(run().startsWith(QStringLiteral("銘柄の新規追加完了しました。")));
        QCOMPARE(scalarText("SELECT COUNT(*) FROM COMPANY WHERE SCODE IN ('7771', '7772')"), QStringLiteral("2"));

        // A full disk part way: the stocks before the one it stopped at go too.
        QString many;
        for (int i = 0; i < 400; ++i)
            many += QStringLiteral("5%1%2,満杯%3,1,0,0,0,0,0,0,0,1,0,0,0,7,0,0,0,http://x/%4,,0\r\n")
                        .arg(QChar(u'A' + i / 100))
                        .arg(i % 100, 2, 10, QLatin1Char('0'))
                        .arg(i)
                        .arg(QString(200, QLatin1Char('u')));
        writeFile(file, CodePage932::encode(many));
        QVERIFY(FullDisk::fill(KabuDB()) > 0);
        const QString full = run();
        QVERIFY(FullDisk::makeRoom(KabuDB()));
        QVERIFY(Database::exec(KabuDB(), "DROP TABLE filler"));
        QVERIFY2(full.startsWith(failed)
                     && full.contains(QStringLiteral("を追加できませんでした。ディスクの空き容量が足りないため、データベースに書き込めません。")
                                      + nothing),
                 qPrintable(full));
        QCOMPARE(scalarText("SELECT COUNT(*) FROM COMPANY WHERE SCODE GLOB '5[A-D][0-9][0-9]'"), QStringLiteral("0"));
        QCOMPARE(scalarText("SELECT COUNT(*) FROM URL WHERE SCODE GLOB '5[A-D][0-9][0-9]'"), QStringLiteral("0"));
        for (const char *table : {"URL", "COMPANY"})
            QVERIFY(Database::exec(KabuDB(), QStringLiteral("DELETE FROM %1 WHERE SCODE IN ('7771', '7772')").arg(QLatin1String(table))));
        QVERIFY(QFile::remove(file));
    }

    // A large file is one short transaction: another program that writes a
    // row while the import holds the database gets its write within its
    // busy wait, and the whole file goes in. The other program starts its
    // write once the import has stored its first row, and the import goes
    // on only once the other program is waiting for the database. The
    // transaction's work is counted: the two inserts of each record and a
    // few statements more, no lookup in the database per record.
    void anotherProgramWritesDuringALargeStockFile()
    {
        // New codes of digits and a letter, 100A to 399D: no stock of the register's.
        const int records = 3000;
        const QString added = QStringLiteral("SCODE GLOB '[1-9][0-9][0-9][A-D]'");
        QCOMPARE(scalarText("SELECT COUNT(*) FROM COMPANY WHERE " + added), QStringLiteral("0"));
        QString text;
        for (int i = 0; i < records; ++i)
            text += QStringLiteral("%1%2,大量追加%3,1,0,0,0,0,0,0,0,1,0,0,0,7,0,0,0,http://x/%3,,0\r\n")
                        .arg(100 + i % 900)
                        .arg(QChar(u'A' + i / 900))
                        .arg(i);
        const QString file = QDir(m_env->programFolder()).filePath(QStringLiteral("追加銘柄ファイル.csv"));
        writeFile(file, CodePage932::encode(text));

        // The other program waits for the database as long as the programs do.
        const int busyWait = Database::scalar(KabuDB(), QStringLiteral("PRAGMA busy_timeout")).toInt();
        QVERIFY(busyWait > 0);
        struct Other
        {
            QSemaphore importWriting, waiting;
            QElapsedTimer since;
            int busyWait = 0, retries = 0, result = -1;
            bool signalled = false;
            void signalWaiting()
            {
                if (!signalled) {
                    signalled = true;
                    waiting.release();
                }
            }
        } other;
        other.busyWait = busyWait;
        std::thread vesslor([&other, path = KabuDatabase::path()] {
            sqlite3 *db = nullptr;
            if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
                // SQLite's busy wait, which tells when it first waits.
                sqlite3_busy_handler(
                    db,
                    [](void *arg, int tries) {
                        auto *o = static_cast<Other *>(arg);
                        if (tries == 0) {
                            o->since.start();
                            o->signalWaiting();
                        }
                        o->retries = tries + 1;
                        if (o->since.elapsed() >= o->busyWait)
                            return 0;
                        sqlite3_sleep(5);
                        return 1;
                    },
                    &other);
                other.importWriting.acquire();
                other.result = sqlite3_exec(db, "UPDATE COMPANY SET NAME='他のプログラム' WHERE SCODE='1332'", nullptr,
                                            nullptr, nullptr);
            } else {
                other.importWriting.acquire();
            }
            sqlite3_close(db);
            other.signalWaiting(); // it never waited: the import goes on all the same
        });
        struct Import
        {
            Other *other;
            bool first = true;
        } import{&other};
        sqlite3 *h = Database::handle(KabuDB());
        QVERIFY(h);
        struct Work
        {
            sqlite3 *h;
            int statements = 0;
        } work{h};
        sqlite3_trace_v2(
            h, SQLITE_TRACE_STMT,
            [](unsigned, void *context, void *, void *text) {
                auto *w = static_cast<Work *>(context);
                // A trigger's own entry is no statement of the program's.
                if (!sqlite3_get_autocommit(w->h) && !QByteArray(static_cast<const char *>(text)).startsWith("--"))
                    ++w->statements;
                return 0;
            },
            &work);
        sqlite3_update_hook(
            h,
            [](void *arg, int, const char *, const char *, sqlite3_int64) {
                auto *i = static_cast<Import *>(arg);
                if (i->first) {
                    i->first = false;
                    i->other->importWriting.release();
                    i->other->waiting.acquire();
                }
            },
            &import);
        ModalAnswer::takeSeen();
        ModalAnswer::clickButton(QStringLiteral("OK"));
        trigger("mnuFstock_file");
        sqlite3_update_hook(h, nullptr, nullptr);
        sqlite3_trace_v2(h, 0, nullptr, nullptr);
        if (import.first)
            other.importWriting.release();
        vesslor.join();
        const QString seen = ModalAnswer::takeSeen().value(0).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));

        QVERIFY2(seen.startsWith(QStringLiteral("銘柄の新規追加完了しました。")), qPrintable(seen));
        QVERIFY2(work.statements <= 2 * records + 10, qPrintable(QString::number(work.statements)));
        QVERIFY(other.retries > 0); // it did wait for the import
        QCOMPARE(other.result, SQLITE_OK);
        QCOMPARE(scalarText("SELECT NAME FROM COMPANY WHERE SCODE='1332'"), QStringLiteral("他のプログラム"));
        QCOMPARE(scalarText("SELECT COUNT(*) FROM COMPANY WHERE " + added), QString::number(records));
        QCOMPARE(scalarText("SELECT COUNT(*) FROM URL WHERE " + added), QString::number(records));
        for (const char *table : {"URL", "COMPANY"})
            QVERIFY(Database::exec(KabuDB(), QStringLiteral("DELETE FROM %1 WHERE ").arg(QLatin1String(table)) + added));
        QVERIFY(Database::exec(KabuDB(), "UPDATE COMPANY SET NAME='ニッスイ' WHERE SCODE='1332'"));
        QVERIFY(QFile::remove(file));
    }

    // Every child window closes; a loaded window that is no child stays.
    void closeEveryChildWindow()
    {
        mdiKabrelo *f = frame();
        trigger("mnuFChild");
        QTRY_VERIFY(f->childWindows().isEmpty());
        trigger("mnuFChild"); // with none open: nothing happens

        f->newBrowserWindow();
        f->showChild(new EditWindow);
        f->newBrowserWindow();
        QDialog kept;
        kept.setObjectName(QStringLiteral("frmKept"));
        Forms::load(&kept);
        kept.show();
        QCOMPARE(f->childWindows().size(), 3);
        f->Toolbar1->findChild<QAction *>(QStringLiteral("CloseAll"))->trigger();
        QTRY_VERIFY(f->childWindows().isEmpty());
        QVERIFY(Forms::isLoaded(&kept));
        Forms::unload(&kept);
    }

    // In a child window's text box the frame's keys act: Del takes the
    // selection only, Ctrl+V inserts before the selection and keeps it.
    void editKeysInATextBox()
    {
        mdiKabrelo *f = frame();
        auto *w = new EditWindow;
        f->showChild(w);
        f->activateWindow();
        w->line->setFocus();
        QTRY_VERIFY(w->line->hasFocus());
        QClipboard *clip = QGuiApplication::clipboard();

        w->line->setText(QStringLiteral("abcdef"));
        w->line->setCursorPosition(3);
        QTest::keyClick(w->line, Qt::Key_Delete);
        QCOMPARE(w->line->text(), QStringLiteral("abcdef"));
        w->line->setSelection(2, 2);
        QTest::keyClick(w->line, Qt::Key_Delete);
        QCOMPARE(w->line->text(), QStringLiteral("abef"));
        QCOMPARE(w->line->cursorPosition(), 2);

        clip->setText(QStringLiteral("XY"));
        w->line->setText(QStringLiteral("abcdef"));
        w->line->setSelection(2, 2);
        QTest::keyClick(w->line, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w->line->text(), QStringLiteral("abXYcdef"));

        QTest::keyClick(w->line, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(w->line->selectedText(), QStringLiteral("abXYcdef"));
        QTest::keyClick(w->line, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(clip->text(), QStringLiteral("abXYcdef"));
        QCOMPARE(w->line->text(), QString());
        QTest::keyClick(w->line, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(w->line->selectedText(), QString());

        // The menu entries act on a multi-line box as well.
        w->memo->setFocus();
        QTRY_VERIFY(w->memo->hasFocus());
        w->memo->setPlainText(QStringLiteral("line one\nline two"));
        trigger("mnuEAll");
        trigger("mnuECopy");
        QCOMPARE(clip->text(), QStringLiteral("line one\nline two"));

        // A combo box is no text box: the commands leave it alone.
        w->combo->setFocus();
        QTRY_VERIFY(w->combo->hasFocus());
        w->combo->setEditText(QStringLiteral("combo"));
        w->combo->lineEdit()->selectAll();
        clip->setText(QStringLiteral("ZZ"));
        trigger("mnuEPaste");
        trigger("mnuECut");
        QCOMPARE(w->combo->currentText(), QStringLiteral("combo"));
        QCOMPARE(clip->text(), QStringLiteral("ZZ"));
    }

    // The search page: in the active browser window, or in a new one.
    void searchPage()
    {
        mdiKabrelo *f = frame();
        const QString search = NetSites::searchPage();
        QCOMPARE(search, QStringLiteral("http://127.0.0.1:9/"));
        f->Status->setPanelText(3, QStringLiteral("前の表示"));
        frmKabrelo *active = browsers(f).value(0);
        QVERIFY(active);
        f->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(active->parentWidget()));
        const int before = browsers(f).size();
        trigger("mnuEFind");
        QCOMPARE(f->Status->panelText(3), QStringLiteral("前の表示"));
        QCOMPARE(browsers(f).size(), before);
        QTRY_COMPARE(active->LocationURL(), search);

        f->showChild(new EditWindow);
        BrowserCount = 4;
        trigger("mnuEFind");
        QCOMPARE(browsers(f).size(), before + 1);
        frmKabrelo *opened = browsers(f).last();
        QCOMPARE(opened->Tag(), QStringLiteral("5"));
        QCOMPARE(f->BrowserWindows.at(5), opened);
        QTRY_COMPARE(opened->LocationURL(), search);
    }

    void oldPriceDataPage()
    {
        mdiKabrelo *f = frame();
        f->Status->setPanelText(3, QStringLiteral("前の表示"));
        const int before = browsers(f).size();
        trigger("mnuCOld");
        QCOMPARE(browsers(f).size(), before + 1);
        frmKabrelo *opened = browsers(f).last();
        // The new window is the active one: the panel shows its title, not the earlier text.
        QCOMPARE(f->Status->panelText(3), opened->LocationName());
        QCOMPARE(opened->windowTitle(), QStringLiteral("株価情報ダウンロード"));
        QCOMPARE(opened->Tag(), QStringLiteral("1"));
        QTRY_COMPARE(opened->LocationURL(), NetSites::priceArchivePage());

        // No slot left: no window, but the counter has grown.
        BrowserCount = 999;
        trigger("mnuCOld");
        QCOMPARE(browsers(f).size(), before + 1);
        QCOMPARE(BrowserCount, 1000);
    }

    void chartByCodeAndFromTheList()
    {
        mdiKabrelo *f = frame();
        // The charts opened, each as the industry its opener wrote into it.
        auto charts = [f] {
            QStringList out;
            for (QWidget *w : f->childWindows())
                if (w->objectName() == QLatin1String("frmChart"))
                    out << w->findChild<QLabel *>(QStringLiteral("lblGyou"))->text();
            return out;
        };

        answerInputBox(QStringLiteral("  1332 "));
        trigger("mnuCCScode");
        QCOMPARE(charts(), QStringList{QStringLiteral("水産・農林業")});

        answerInputBox(QStringLiteral("   "));
        trigger("mnuCCScode");
        answerInputBox(QStringLiteral("1332"), false);
        trigger("mnuCCScode");
        QCOMPARE(charts().size(), 1);
        QCOMPARE(ModalAnswer::takeSeen().size(), 3); // the input boxes alone

        for (const QString &unknown : {QStringLiteral("9999"), QStringLiteral("13'32")}) {
            answerInputBox(unknown);
            ModalAnswer::clickButton(QStringLiteral("OK"));
            trigger("mnuCCScode");
            QCOMPARE(ModalAnswer::takeSeen().last().section('\n', 0, 0), QStringLiteral("入力コードは登録されていません。"));
        }
        QCOMPARE(charts().size(), 1);

        // From the list: cancelled, nothing opens; a stock picked, its chart opens.
        ModalAnswer::act([](QWidget *w) {
            auto *picker = qobject_cast<frmIchiran *>(w);
            QVERIFY(picker);
            picker->cmdCancel->click();
        });
        trigger("mnuCCSelect");
        QCOMPARE(charts().size(), 1);
        ModalAnswer::act([](QWidget *w) {
            auto *picker = qobject_cast<frmIchiran *>(w);
            QVERIFY(picker);
            const auto lines = picker->lstIchiran->findItems(QStringLiteral("7203"), Qt::MatchStartsWith);
            QCOMPARE(lines.size(), 1);
            picker->lstIchiran->setCurrentItem(lines.first());
            picker->cmdOK->click();
        });
        trigger("mnuCCSelect");
        QCOMPARE(charts().size(), 2);
        QCOMPARE(charts().last(), QStringLiteral("輸送用機器"));
        // Esc closes the picker without a choice: the last one opens nothing again.
        ModalAnswer::act([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
        trigger("mnuCCSelect");
        QCOMPARE(charts().size(), 2);

        QString dialog;
        ModalAnswer::act([&dialog](QWidget *w) {
            dialog = w->objectName();
            qobject_cast<QDialog *>(w)->reject();
        });
        trigger("mnuCcustomize");
        QCOMPARE(dialog, QStringLiteral("frmChartCustomize"));
    }

    // The four chart entries call the active chart by member name, and only a chart.
    void commandsOnTheActiveChart()
    {
        mdiKabrelo *f = frame();
        auto *chart = new ChartWindow;
        f->showChild(chart);
        for (const char *entry : {"mnuCShihyou", "mnuCwatch", "mnuCPrint", "mnuCp_stock"})
            emit f->menuEntry(QString::fromLatin1(entry))->triggered(false);
        QCOMPARE(chart->calls, (QStringList{"ShowShihyou(false)", "CalcG_Watch", "DrawG_Watch", "PrintChart(true)"}));

        f->showChild(new EditWindow);
        for (const char *entry : {"mnuCShihyou", "mnuCwatch", "mnuCp_stock"})
            emit f->menuEntry(QString::fromLatin1(entry))->triggered(false);
        QCOMPARE(chart->calls.size(), 4);
    }

    void dayTradePopUpRunsTheStockMenu_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("command");
        QTest::newRow("page") << "mnuDayPage" << "mnuMPage";
        QTest::newRow("chart") << "mnuDayChart" << "mnuMchart";
        QTest::newRow("intraday chart") << "mnuDayZaraba" << "mnuMzaraba";
        QTest::newRow("record") << "mnuDaySave" << "mnuMsave";
    }
    void dayTradePopUpRunsTheStockMenu()
    {
        QFETCH(QString, entry);
        QFETCH(QString, command);
        mdiKabrelo *f = frame();
        QMenu *popUp = f->menu(QStringLiteral("mnuDayTrade"));
        QVERIFY(popUp && !popUp->menuAction()->isVisible());
        QAction *target = f->menuEntry(command);
        target->setEnabled(false); // the stock menu's entry runs whatever its state
        QSignalSpy spy(target, &QAction::triggered);
        f->menuEntry(entry)->trigger();
        QCOMPARE(spy.count(), 1);
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Built-in addresses lead nowhere but this machine.
    qputenv("KABRELO_NET_BASE", "http://127.0.0.1:9");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kabrelo"));
    TestFileMenus test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_filemenus.moc"
