// Every menu and entry of the frame, in menu order, with its name, caption,
// shortcut and state at start.
#include "mdikabrelo.h"
#include "settingsstore.h"
#include "testenv.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QtTest>

namespace {

// Bits combined into one flags value so that a single comparison covers all four states of an
// entry; for example, Sep | Hidden is 1 + 2 = 3, a separator that is not shown.
enum : unsigned { Sep = 1, Hidden = 2, Off = 4, Checked = 8 };

// One expected entry, in the order the menu bar shows them; parent is the object name of the menu
// that holds the entry, or "" for a menu sitting on the bar itself.
struct Row
{
    const char *parent;
    const char *name; // "" for a separator without a name
    // Compared character for character, so the padding added to some captions below is part of
    // what must match.
    QString caption;
    // Written in the form QKeySequence parses, "" when the entry has no shortcut.
    const char *shortcut;
    // Any mix of the enum bits above; 0 is a visible, enabled, unchecked entry.
    unsigned flags;
};

// Padding that the file and edit menus' first captions carry after their text; 15 and 22 spaces
// respectively.
const QString sp15(15, QLatin1Char(' '));
const QString sp22(22, QLatin1Char(' '));
// Four U+3000 ideographic spaces, the padding after the sort submenu's caption.
const QString ideo4(4, QChar(0x3000));

// Menus are rows whose parent is "" (the bar); their entries follow them.
const QList<Row> expected = {
    {"", "mnuF", "ﾌｧｲﾙ(&F)", "", 0},
    {"mnuF", "mnuFSave", "銘柄URLの保存(&S)" + sp15, "Ctrl+S", 0},
    {"mnuF", "mnuFLoad", "銘柄URLの読込(&O)", "Ctrl+O", 0},
    {"mnuF", "mnuFsep5", "-", "", Sep},
    {"mnuF", "mnuPNew", "個人情報の新規作成(&N)", "", Hidden},
    {"mnuF", "mnuPSave", "個人情報ﾌｧｲﾙの保存(&P)", "", Hidden},
    {"mnuF", "mnuPLoad", "個人情報ﾌｧｲﾙの読込(&L)", "", Hidden},
    {"mnuF", "", "-", "", Sep | Hidden},
    {"mnuF", "mnuFstock_file", "銘柄ﾌｧｲﾙのｲﾝﾎﾟｰﾄ", "", 0},
    {"mnuF", "mnuFsep3", "-", "", Sep},
    {"mnuF", "mnuFChild", "全画面終了(&Q)", "", 0},
    {"mnuF", "mnuFsep4", "-", "", Sep},
    {"mnuF", "mnuFEnd", "終了(&X)", "", 0},

    {"", "mnuE", "編集(&E)", "", 0},
    {"mnuE", "mnuECut", "切り取り(&T)" + sp22, "Ctrl+X", 0},
    {"mnuE", "mnuECopy", "ｺﾋﾟｰ(&C)", "Ctrl+C", 0},
    {"mnuE", "mnuEPaste", "貼り付け(&P)", "Ctrl+V", 0},
    {"mnuE", "mnuEDelete", "削除(&D)", "Del", 0},
    {"mnuE", "mnuEAll", "すべて選択(&A)", "Ctrl+A", 0},
    {"mnuE", "mnuEsep1", "-", "", Sep},
    {"mnuE", "mnuEFind", "検索(&F)", "Ctrl+H", 0},
    {"mnuE", "mnuETollCustom", "ﾂｰﾙﾊﾞｰのｶｽﾀﾏｲｽﾞ", "", 0},

    {"", "mnuM", "銘柄管理(&M)", "", 0},
    {"mnuM", "mnuMDow", "ﾀｲﾄﾙﾊﾞｰに日経平均株価表示(&D)", "F12", 0},
    {"mnuM", "", "-", "", Sep},
    {"mnuM", "mnuMTrade", "ﾃﾞｲﾄﾚｰﾄﾞ(&T)", "", 0},
    {"mnuM", "", "-", "", Sep},
    // Group 2: off from the frame's load on, while a browser window is active.
    {"mnuM", "mnuMOnChace", "追跡銘柄に指定する(&S)", "", Off},
    {"mnuM", "mnuMOffChace", "追跡銘柄を解除する(&L)", "", Off},
    {"mnuM", "", "-", "", Sep},
    {"mnuM", "mnuMChaceEdit", "追跡銘柄ｴﾃﾞｨﾀの表示(&E)", "Ctrl+E", 0},
    {"mnuM", "mnuMmystock", "持ち株ﾁｪｯｸ", "Ctrl+M", 0},
    {"mnuM", "mnuMFind", "銘柄の検索(&S)", "", 0},
    {"mnuM", "mnuVsep5", "-", "", Sep},
    {"mnuM", "mnuVnew", "株価表示（ﾎｰﾑﾍﾟｰｼﾞ）(&H)", "", 0},
    {"mnuVnew", "mnuVnewLoad", "銘柄ｺｰﾄﾞ入力(&N)", "", 0},
    {"mnuVnew", "mnuVnewNew", "銘柄ｺｰﾄﾞﾘｽﾄ選択(&S)", "", 0},
    {"mnuVnew", "mnuVnewSep1", "-", "", Sep},
    {"mnuVnew", "mnuVIchiran", "登録銘柄ﾎｰﾑﾍﾟｰｼﾞ(&T)", "", Hidden},
    {"mnuVnew", "mnuVIChace", "追跡銘柄ﾎｰﾑﾍﾟｰｼﾞ(&H)", "", 0},
    {"mnuM", "mnuVP", "株価ボード(&B)", "", 0},
    {"mnuVP", "mnuVPCode", "銘柄ｺｰﾄﾞ入力(&M)", "", 0},
    {"mnuVP", "mnuVPList", "銘柄ｺｰﾄﾞﾘｽﾄ選択(&L)", "", 0},
    {"mnuVP", "mnuVsep4", "-", "", Sep},
    {"mnuVP", "mnuVPrice", "登録銘柄株価ﾎﾞｰﾄﾞ(&T)", "Ctrl+T", Hidden},
    {"mnuVP", "mnuVPChace", "追跡銘柄株価ﾎﾞｰﾄﾞ(&H)", "Ctrl+J", 0},
    {"mnuM", "mnuVzaraba", "ザラバチャート(&Z)", "", 0},
    {"mnuVzaraba", "mnuVZcode", "銘柄ｺｰﾄﾞ入力(&M)", "", 0},
    {"mnuVzaraba", "mnuVZlist", "銘柄ｺｰﾄﾞﾘｽﾄ選択(&L)", "", 0},
    {"mnuM", "mnuMSep3", "-", "", Sep},
    {"mnuM", "mnuMPriceAllUpdate", "株価ﾎﾞｰﾄﾞ一括更新(&U)", "Ctrl+U", 0},
    {"mnuM", "mnuMUpdate", "選択画面の更新(&R)", "Ctrl+R", Off},
    {"mnuM", "mnuMPage", "選択画面のﾎｰﾑﾍﾟｰｼﾞ表示(&I)", "Ctrl+I", Off},
    {"mnuM", "mnuMzaraba", "選択画面のｻﾞﾗﾊﾞﾁｬｰﾄ表示(&B)", "Ctrl+B", Off},
    {"mnuM", "mnuMchart", "選択画面のﾃｸﾆｶﾙﾁｬｰﾄ表示(&T)", "Ctrl+G", Off},
    {"mnuM", "mnuMsave", "選択画面の登録情報(&S)", "", Off},

    {"", "mnuC", "ﾁｬｰﾄ(&C)", "", 0},
    {"mnuC", "mnuCInport", "株価取込(&I)", "", 0},
    {"mnuC", "mnuCOld", "過去の株価ﾃﾞｰﾀのﾀﾞｳﾝﾛｰﾄﾞ(&O)", "", 0},
    {"mnuC", "", "-", "", Sep},
    {"mnuC", "mnuCList", "株価一覧(&L)", "", 0},
    {"mnuC", "mnuCListSort", "株価一覧並び替え(&S)" + ideo4, "", 0},
    {"mnuCListSort", "mnuCSortScode", "銘柄コード順に表示", "", Off},
    {"mnuCListSort", "mnuCSortName", "銘柄名順に表示", "", Off},
    {"mnuCListSort", "mnuCSortStock", "出来高順に表示", "", Off},
    {"mnuCListSort", "mnuCSortRitu", "値上がり率順に表示", "", Off},
    {"mnuC", "mnuCExcel", "ｴｸｾﾙ(CSV)出力(&E)", "", Off},
    {"mnuC", "mnuCImport", "ｴｸｾﾙ(CSV)ｲﾝﾎﾟｰﾄ(&I)", "", 0},
    {"mnuC", "mnuCSave", "登録情報を開く(&O)", "", Off},
    {"mnuC", "mnuCFind", "株価一覧の検索", "Ctrl+F3", Off},
    {"mnuC", "", "-", "", Sep},
    {"mnuC", "mnuCChart", "ﾃｸﾆｶﾙﾁｬｰﾄ(&T)", "", 0},
    {"mnuCChart", "mnuCCScode", "銘柄ｺｰﾄﾞ入力(&M)", "", 0},
    {"mnuCChart", "mnuCCSelect", "銘柄ｺｰﾄﾞ選択(&L)", "", 0},
    {"mnuC", "mnuCp_stock", "価格帯別出来高の表示(&D)", "", Off},
    {"mnuC", "mnuCwatch", "逆ｳｫｯﾁ曲線(&W)", "", Off},
    {"mnuC", "mnuCPrint", "ﾃｸﾆｶﾙﾁｬｰﾄ印刷(&P)", "", Off},
    {"mnuC", "mnuCShihyou", "各種指標の表示(&S)", "", Off},
    {"mnuC", "mnuCCreateWeek", "週足ﾃﾞｰﾀ作成(&W)", "", 0},
    {"mnuC", "", "-", "", Sep},
    {"mnuC", "mnuCcustomize", "各種チャートの詳細設定(&C)", "", 0},

    {"", "mnuV", "表示(&V)", "", 0},
    {"mnuV", "mnuVToll", "ﾂｰﾙﾊﾞｰ(&T)", "", Checked},
    {"mnuV", "mnuVStatus", "ｽﾃｰﾀｽﾊﾞｰ(&S)", "", Checked},
    {"mnuV", "mnuVsep1", "-", "", Sep},
    {"mnuV", "mnuVHome", "ﾎｰﾑ(&H)", "F7", 0},
    {"mnuV", "mnuVModoru", "前のﾍﾟｰｼﾞに戻る(&N)", "F2", 0},
    {"mnuV", "mnuVSusumu", "次のﾍﾟｰｼﾞに進む(&B)", "F3", 0},
    {"mnuV", "mnuVCyuusi", "中止(&S)", "F4", 0},
    {"mnuV", "mnuVKousin", "最新の情報に更新(Reload)(&R)", "F5", 0},
    {"mnuV", "mnuVIEmark", "ｲﾝﾀｰﾈｯﾄｴｸｽﾌﾟﾛｰﾗのお気に入り", "F8", 0},
    {"mnuV", "mnuVsep3", "-", "", Sep},
    {"mnuV", "mnuVHomeTrade", "ﾎｰﾑﾄﾚｰﾄﾞ(&T)", "", 0},
    {"mnuVHomeTrade", "mnuVHomeTrade1", "ﾎｰﾑﾄﾚｰﾄﾞ①(&A)", "", 0},
    {"mnuVHomeTrade", "mnuVHomeTrade2", "ﾎｰﾑﾄﾚｰﾄﾞ②(&B)", "", 0},
    {"mnuVHomeTrade", "mnuVHomeTrade3", "ﾎｰﾑﾄﾚｰﾄﾞ③(&C)", "", 0},
    {"mnuV", "mnuVsep2", "-", "", Sep},
    {"mnuV", "mnuVOption", "ｵﾌﾟｼｮﾝ(&O)", "", 0},

    {"", "mnuW", "ｳｲﾝﾄﾞｳ(&W)", "", 0},
    {"mnuW", "mnuWSei", "整列表示(&S)", "", 0},
    {"mnuW", "mnuWsep1", "-", "", Sep},
    {"mnuW", "mnuWud", "上下に並べて表示(&H)", "", 0},
    {"mnuW", "mnuWrl", "左右に並べて表示(&V)", "", 0},
    {"mnuW", "mnuWRap", "重ねて表示(&C)", "", 0},
    {"mnuW", "mnuWico", "ｱｲｺﾝの整列(&A)", "", 0},

    {"", "mnuG", "ｳｲｻﾞｰﾄﾞ(&G)", "", 0},
    {"mnuG", "mnuGstock", "銘柄登録ｳｲｻﾞｰﾄﾞ(&M)", "", 0},
    {"mnuG", "mnuGsep2", "-", "", Sep},
    {"mnuG", "mnuGVesslor", "Vesslor(&D)", "", 0},

    {"", "mnuH", "ﾍﾙﾌﾟ(&H)", "", 0},
    {"mnuH", "mnuHrepare", "ﾃﾞｰﾀﾍﾞｰｽ修復(&R)", "", 0},
    {"mnuH", "mnuHmini", "ﾃﾞｰﾀﾍﾞｰｽ圧縮(最適化)(&S)", "", 0},
    {"mnuH", "mnuHsep2", "-", "", Sep},
    {"mnuH", "mnuHHelp", "ﾍﾙﾌﾟの表示(&M)", "F1", 0},
    {"mnuH", "mnuHOne", "ﾜﾝﾎﾟｲﾝﾄ･ｱﾄﾞﾊﾞｲｽ(&O)", "Ctrl+F1", 0},
    {"mnuH", "mnuHonhelp", "Kabreloｵﾝﾗｲﾝﾍﾙﾌﾟ(N)", "", 0},
    {"mnuH", "mnuHVersion", "ﾊﾞｰｼﾞｮﾝ情報(&A)", "", 0},

    {"", "mnuDayTrade", "ﾃﾞｲﾄﾚｰﾄﾞ", "", Hidden},
    {"mnuDayTrade", "mnuDayPage", "選択行のﾎｰﾑﾍﾟｰｼﾞ", "", 0},
    {"mnuDayTrade", "mnuDayChart", "選択行のﾃｸﾆｶﾙﾁｬｰﾄ", "", 0},
    {"mnuDayTrade", "mnuDayZaraba", "選択行のｻﾞﾗﾊﾞﾁｬｰﾄ", "", 0},
    {"mnuDayTrade", "mnuDaySave", "選択行の登録情報", "", 0},
};

// What walk records for a real action, held as QStrings so it compares directly with the expected
// rows converted to the same shape.
struct Seen
{
    QString parent, name, caption, shortcut;
    unsigned flags;
    // All five fields must agree; flags are compared as a whole, so a single extra or missing bit
    // makes two entries differ.
    bool operator==(const Seen &o) const
    {
        return parent == o.parent && name == o.name && caption == o.caption && shortcut == o.shortcut
               && flags == o.flags;
    }
};

// Turns one entry into a single line, so a failing QCOMPARE shows both sides readably, e.g.
// mnuF/mnuFSave with its caption, shortcut and flags 0.
QString describe(const Seen &s)
{
    return QStringLiteral("%1/%2 \"%3\" [%4] flags %5").arg(s.parent, s.name, s.caption, s.shortcut).arg(s.flags);
}

// Depth-first: each action is recorded before the entries of its submenu, which gives the same
// order as the expected list, where a submenu's entries follow the entry that opens it.
void walk(const QString &parent, const QList<QAction *> &actions, QList<Seen> &out)
{
    for (QAction *a : actions) {
        // Below the window menu's last entry the open child windows are listed.
        if (parent == QLatin1String("mnuW") && out.last().name == QLatin1String("mnuWico"))
            break;
        // Flags start at 0 for each action and gain a bit for each state found.
        unsigned flags = 0;
        if (a->isSeparator())
            flags |= Sep;
        if (!a->isVisible())
            flags |= Hidden;
        // A hidden entry reads as disabled in Qt whatever its own state; only
        // a visible entry tells whether it is switched off.
        if (a->isVisible() && !a->isEnabled())
            flags |= Off;
        // Among the expected rows, only the toolbar and status bar entries of the view menu carry
        // this bit.
        if (a->isChecked())
            flags |= Checked;
        // A separator is the entry whose caption is "-".
        const QString caption = a->isSeparator() ? QStringLiteral("-") : a->text();
        // The shortcut is turned into PortableText, the same form the test gives the expected
        // shortcuts, so both sides read alike.
        out.append({parent, a->objectName(), caption, a->shortcut().toString(QKeySequence::PortableText), flags});
        // Only an action that opens a submenu recurses; the submenu's entries get this action's
        // object name as their parent.
        if (QMenu *m = a->menu()) {
            // A menu's name is its QMenu's name too.
            QCOMPARE(m->objectName(), a->objectName());
            // The submenu's entries are appended to the same out list right after their parent
            // entry.
            walk(a->objectName(), m->actions(), out);
        }
    }
}

} // namespace

// Checks the frame's menus as they stand straight after the frame is built, then one key press
// against a hidden entry.
class TestFrameMenus : public QObject
{
    Q_OBJECT
    TestEnv *m_env = nullptr;

private slots:
    // Runs once before both test functions, so the frame made by the first test is the one the
    // second test uses.
    void initTestCase()
    {
        m_env = new TestEnv;
        freshSettings();
    }
    void cleanupTestCase()
    {
        // The frame is deleted before the environment it was built in.
        delete mdiKabrelo::existing();
        delete m_env;
    }

    // Compares entry by entry rather than whole lists, so a failure names the first entry that
    // differs.
    void everyEntryAsTheMenusGiveIt()
    {
        mdiKabrelo *frame = mdiKabrelo::instance();
        QList<Seen> seen;
        // The empty parent matches the expected rows whose parent is "", the menus on the bar.
        walk(QString(), frame->menuBar()->actions(), seen);

        // The expected rows are brought into the Seen shape; each shortcut goes through
        // QKeySequence, so "Del" and "Ctrl+S" reach the same text form as the real actions'
        // shortcuts.
        QList<Seen> want;
        for (const Row &r : expected)
            want.append({QString::fromLatin1(r.parent), QString::fromLatin1(r.name), r.caption,
                         QKeySequence(QString::fromLatin1(r.shortcut)).toString(QKeySequence::PortableText),
                         r.flags});
        // Runs to the length of the longer list, so a missing or an extra entry shows up against
        // "(nothing)" instead of being skipped.
        for (int i = 0; i < std::max(seen.size(), want.size()); ++i) {
            const QString got = i < seen.size() ? describe(seen.at(i)) : QStringLiteral("(nothing)");
            const QString wanted = i < want.size() ? describe(want.at(i)) : QStringLiteral("(nothing)");
            QCOMPARE(got, wanted);
        }
        // Every entry can be found by its name alone.
        for (const Row &r : expected)
            if (*r.name)
                QVERIFY2(frame->menuEntry(QString::fromLatin1(r.name)), r.name);
    }

    // Ctrl+T is the shortcut of mnuVPrice, which the expected list marks Hidden; pressing it must
    // not trigger that entry.
    void hiddenEntriesTakeNoShortcut()
    {
        mdiKabrelo *frame = mdiKabrelo::instance();
        // The frame is made the active window first, because shortcuts are matched against the
        // window that has focus.
        QApplication::setActiveWindow(frame);
        // Counts every trigger of mnuVPrice during the key press; 0 is the only passing value.
        int fired = 0;
        connect(frame->menuEntry("mnuVPrice"), &QAction::triggered, this, [&fired] { ++fired; });
        QTest::keyClick(frame, Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(fired, 0);
    }
};

int main(int argc, char *argv[])
{
    // This attribute has to be set before the application object is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Set before the application object and any frame exist.
    qputenv("KABRELO_NET_BASE", "http://127.0.0.1:9");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kabrelo"));
    TestFrameMenus test;
    // qExec runs the private slots in the order they are declared, between initTestCase and
    // cleanupTestCase.
    return QTest::qExec(&test, argc, argv);
}

#include "test_framemenus.moc"
