/*
 * Builds the whole menu bar from one ordered table, entries. Each row becomes a top-level menu, a
 * submenu, a separator or an action under its parent, which build finds by name in a hash filled
 * as menus are made, so a parent's row must come before any row under it. The row's flags then
 * decide whether the entry can be checked, starts checked, starts disabled or is hidden. The names
 * become objectName values, by which other files find the entries.
 */
#include "framemenus.h"

#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace {

// Bit flags combined with |; e.g. Off | Check (24) is a switchable entry that starts disabled.
enum Flag : unsigned {
    None = 0,
    Menu = 1,       // a menu or submenu
    Separator = 2,
    // Hidden on a menu row hides the whole submenu from its parent.
    Hidden = 4,     // visible property off
    Off = 8,        // disabled at start
    // Check alone gives an unchecked switch; Checked makes the entry checkable too, since build
    // tests either bit for that.
    Check = 16,     // carries a check mark that can be switched
    Checked = 32,   // check mark on at start
};

struct Entry
{
    const char *parent; // nullptr for the menu bar
    const char *name;   // nullptr for a separator without a name
    // nullptr takes the caption from captionOf.
    const char *caption;
    // Portable key text parsed by QKeySequence; "" means no shortcut.
    const char *shortcut;
    unsigned flags;
};

// Captions padded with blanks, as the menus show them.
const QString saveCaption = QStringLiteral("銘柄URLの保存(&S)") + QString(15, QLatin1Char(' '));
const QString cutCaption = QStringLiteral("切り取り(&T)") + QString(22, QLatin1Char(' '));
// Padded with four full-width spaces (U+3000), not ASCII blanks.
const QString sortCaption = QStringLiteral("株価一覧並び替え(&S)") + QString(4, QChar(0x3000));

// Order matters: menus appear in the bar, and entries within a menu, in row order, and each menu
// row comes before its children. Rows whose name is nullptr are unnamed separators; the three rows
// whose caption is nullptr take theirs from captionOf.
const Entry entries[] = {
    {nullptr, "mnuF", "ﾌｧｲﾙ(&F)", "", Menu},
    {"mnuF", "mnuFSave", nullptr, "Ctrl+S", None},
    {"mnuF", "mnuFLoad", "銘柄URLの読込(&O)", "Ctrl+O", None},
    {"mnuF", "mnuFsep5", "-", "", Separator},
    {"mnuF", "mnuPNew", "個人情報の新規作成(&N)", "", Hidden},
    {"mnuF", "mnuPSave", "個人情報ﾌｧｲﾙの保存(&P)", "", Hidden},
    {"mnuF", "mnuPLoad", "個人情報ﾌｧｲﾙの読込(&L)", "", Hidden},
    {"mnuF", nullptr, "-", "", Separator | Hidden},
    {"mnuF", "mnuFstock_file", "銘柄ﾌｧｲﾙのｲﾝﾎﾟｰﾄ", "", None},
    {"mnuF", "mnuFsep3", "-", "", Separator},
    {"mnuF", "mnuFChild", "全画面終了(&Q)", "", None},
    {"mnuF", "mnuFsep4", "-", "", Separator},
    {"mnuF", "mnuFEnd", "終了(&X)", "", None},

    {nullptr, "mnuE", "編集(&E)", "", Menu},
    {"mnuE", "mnuECut", nullptr, "Ctrl+X", None},
    {"mnuE", "mnuECopy", "ｺﾋﾟｰ(&C)", "Ctrl+C", None},
    {"mnuE", "mnuEPaste", "貼り付け(&P)", "Ctrl+V", None},
    {"mnuE", "mnuEDelete", "削除(&D)", "Del", None},
    {"mnuE", "mnuEAll", "すべて選択(&A)", "Ctrl+A", None},
    {"mnuE", "mnuEsep1", "-", "", Separator},
    {"mnuE", "mnuEFind", "検索(&F)", "Ctrl+H", None},
    {"mnuE", "mnuETollCustom", "ﾂｰﾙﾊﾞｰのｶｽﾀﾏｲｽﾞ", "", None},

    {nullptr, "mnuM", "銘柄管理(&M)", "", Menu},
    {"mnuM", "mnuMDow", "ﾀｲﾄﾙﾊﾞｰに日経平均株価表示(&D)", "F12", Check},
    {"mnuM", nullptr, "-", "", Separator},
    {"mnuM", "mnuMTrade", "ﾃﾞｲﾄﾚｰﾄﾞ(&T)", "", None},
    {"mnuM", nullptr, "-", "", Separator},
    {"mnuM", "mnuMOnChace", "追跡銘柄に指定する(&S)", "", None},
    {"mnuM", "mnuMOffChace", "追跡銘柄を解除する(&L)", "", None},
    {"mnuM", nullptr, "-", "", Separator},
    {"mnuM", "mnuMChaceEdit", "追跡銘柄ｴﾃﾞｨﾀの表示(&E)", "Ctrl+E", None},
    {"mnuM", "mnuMmystock", "持ち株ﾁｪｯｸ", "Ctrl+M", None},
    {"mnuM", "mnuMFind", "銘柄の検索(&S)", "", None},
    {"mnuM", "mnuVsep5", "-", "", Separator},
    {"mnuM", "mnuVnew", "株価表示（ﾎｰﾑﾍﾟｰｼﾞ）(&H)", "", Menu},
    {"mnuVnew", "mnuVnewLoad", "銘柄ｺｰﾄﾞ入力(&N)", "", None},
    {"mnuVnew", "mnuVnewNew", "銘柄ｺｰﾄﾞﾘｽﾄ選択(&S)", "", None},
    {"mnuVnew", "mnuVnewSep1", "-", "", Separator},
    {"mnuVnew", "mnuVIchiran", "登録銘柄ﾎｰﾑﾍﾟｰｼﾞ(&T)", "", Hidden},
    {"mnuVnew", "mnuVIChace", "追跡銘柄ﾎｰﾑﾍﾟｰｼﾞ(&H)", "", None},
    {"mnuM", "mnuVP", "株価ボード(&B)", "", Menu},
    {"mnuVP", "mnuVPCode", "銘柄ｺｰﾄﾞ入力(&M)", "", None},
    {"mnuVP", "mnuVPList", "銘柄ｺｰﾄﾞﾘｽﾄ選択(&L)", "", None},
    {"mnuVP", "mnuVsep4", "-", "", Separator},
    {"mnuVP", "mnuVPrice", "登録銘柄株価ﾎﾞｰﾄﾞ(&T)", "Ctrl+T", Hidden},
    {"mnuVP", "mnuVPChace", "追跡銘柄株価ﾎﾞｰﾄﾞ(&H)", "Ctrl+J", None},
    {"mnuM", "mnuVzaraba", "ザラバチャート(&Z)", "", Menu},
    {"mnuVzaraba", "mnuVZcode", "銘柄ｺｰﾄﾞ入力(&M)", "", None},
    {"mnuVzaraba", "mnuVZlist", "銘柄ｺｰﾄﾞﾘｽﾄ選択(&L)", "", None},
    {"mnuM", "mnuMSep3", "-", "", Separator},
    {"mnuM", "mnuMPriceAllUpdate", "株価ﾎﾞｰﾄﾞ一括更新(&U)", "Ctrl+U", None},
    {"mnuM", "mnuMUpdate", "選択画面の更新(&R)", "Ctrl+R", None},
    {"mnuM", "mnuMPage", "選択画面のﾎｰﾑﾍﾟｰｼﾞ表示(&I)", "Ctrl+I", None},
    {"mnuM", "mnuMzaraba", "選択画面のｻﾞﾗﾊﾞﾁｬｰﾄ表示(&B)", "Ctrl+B", None},
    {"mnuM", "mnuMchart", "選択画面のﾃｸﾆｶﾙﾁｬｰﾄ表示(&T)", "Ctrl+G", None},
    {"mnuM", "mnuMsave", "選択画面の登録情報(&S)", "", None},

    {nullptr, "mnuC", "ﾁｬｰﾄ(&C)", "", Menu},
    {"mnuC", "mnuCInport", "株価取込(&I)", "", None},
    {"mnuC", "mnuCOld", "過去の株価ﾃﾞｰﾀのﾀﾞｳﾝﾛｰﾄﾞ(&O)", "", None},
    {"mnuC", nullptr, "-", "", Separator},
    {"mnuC", "mnuCList", "株価一覧(&L)", "", None},
    {"mnuC", "mnuCListSort", nullptr, "", Menu},
    {"mnuCListSort", "mnuCSortScode", "銘柄コード順に表示", "", Off},
    {"mnuCListSort", "mnuCSortName", "銘柄名順に表示", "", Off},
    {"mnuCListSort", "mnuCSortStock", "出来高順に表示", "", Off},
    {"mnuCListSort", "mnuCSortRitu", "値上がり率順に表示", "", Off},
    {"mnuC", "mnuCExcel", "ｴｸｾﾙ(CSV)出力(&E)", "", Off},
    {"mnuC", "mnuCImport", "ｴｸｾﾙ(CSV)ｲﾝﾎﾟｰﾄ(&I)", "", None},
    {"mnuC", "mnuCSave", "登録情報を開く(&O)", "", Off},
    {"mnuC", "mnuCFind", "株価一覧の検索", "Ctrl+F3", Off},
    {"mnuC", nullptr, "-", "", Separator},
    {"mnuC", "mnuCChart", "ﾃｸﾆｶﾙﾁｬｰﾄ(&T)", "", Menu},
    {"mnuCChart", "mnuCCScode", "銘柄ｺｰﾄﾞ入力(&M)", "", None},
    {"mnuCChart", "mnuCCSelect", "銘柄ｺｰﾄﾞ選択(&L)", "", None},
    {"mnuC", "mnuCp_stock", "価格帯別出来高の表示(&D)", "", Off},
    {"mnuC", "mnuCwatch", "逆ｳｫｯﾁ曲線(&W)", "", Off},
    {"mnuC", "mnuCPrint", "ﾃｸﾆｶﾙﾁｬｰﾄ印刷(&P)", "", Off},
    {"mnuC", "mnuCShihyou", "各種指標の表示(&S)", "", Off | Check},
    {"mnuC", "mnuCCreateWeek", "週足ﾃﾞｰﾀ作成(&W)", "", None},
    {"mnuC", nullptr, "-", "", Separator},
    {"mnuC", "mnuCcustomize", "各種チャートの詳細設定(&C)", "", None},

    {nullptr, "mnuV", "表示(&V)", "", Menu},
    {"mnuV", "mnuVToll", "ﾂｰﾙﾊﾞｰ(&T)", "", Check | Checked},
    {"mnuV", "mnuVStatus", "ｽﾃｰﾀｽﾊﾞｰ(&S)", "", Check | Checked},
    {"mnuV", "mnuVsep1", "-", "", Separator},
    {"mnuV", "mnuVHome", "ﾎｰﾑ(&H)", "F7", None},
    {"mnuV", "mnuVModoru", "前のﾍﾟｰｼﾞに戻る(&N)", "F2", None},
    {"mnuV", "mnuVSusumu", "次のﾍﾟｰｼﾞに進む(&B)", "F3", None},
    {"mnuV", "mnuVCyuusi", "中止(&S)", "F4", None},
    {"mnuV", "mnuVKousin", "最新の情報に更新(Reload)(&R)", "F5", None},
    {"mnuV", "mnuVIEmark", "ｲﾝﾀｰﾈｯﾄｴｸｽﾌﾟﾛｰﾗのお気に入り", "F8", None},
    {"mnuV", "mnuVsep3", "-", "", Separator},
    {"mnuV", "mnuVHomeTrade", "ﾎｰﾑﾄﾚｰﾄﾞ(&T)", "", Menu},
    {"mnuVHomeTrade", "mnuVHomeTrade1", "ﾎｰﾑﾄﾚｰﾄﾞ①(&A)", "", None},
    {"mnuVHomeTrade", "mnuVHomeTrade2", "ﾎｰﾑﾄﾚｰﾄﾞ②(&B)", "", None},
    {"mnuVHomeTrade", "mnuVHomeTrade3", "ﾎｰﾑﾄﾚｰﾄﾞ③(&C)", "", None},
    {"mnuV", "mnuVsep2", "-", "", Separator},
    {"mnuV", "mnuVOption", "ｵﾌﾟｼｮﾝ(&O)", "", None},

    {nullptr, "mnuW", "ｳｲﾝﾄﾞｳ(&W)", "", Menu},
    {"mnuW", "mnuWSei", "整列表示(&S)", "", None},
    {"mnuW", "mnuWsep1", "-", "", Separator},
    {"mnuW", "mnuWud", "上下に並べて表示(&H)", "", None},
    {"mnuW", "mnuWrl", "左右に並べて表示(&V)", "", None},
    {"mnuW", "mnuWRap", "重ねて表示(&C)", "", None},
    {"mnuW", "mnuWico", "ｱｲｺﾝの整列(&A)", "", None},

    {nullptr, "mnuG", "ｳｲｻﾞｰﾄﾞ(&G)", "", Menu},
    {"mnuG", "mnuGstock", "銘柄登録ｳｲｻﾞｰﾄﾞ(&M)", "", None},
    {"mnuG", "mnuGsep2", "-", "", Separator},
    {"mnuG", "mnuGVesslor", "Vesslor(&D)", "", None},

    {nullptr, "mnuH", "ﾍﾙﾌﾟ(&H)", "", Menu},
    {"mnuH", "mnuHrepare", "ﾃﾞｰﾀﾍﾞｰｽ修復(&R)", "", None},
    {"mnuH", "mnuHmini", "ﾃﾞｰﾀﾍﾞｰｽ圧縮(最適化)(&S)", "", None},
    {"mnuH", "mnuHsep2", "-", "", Separator},
    {"mnuH", "mnuHHelp", "ﾍﾙﾌﾟの表示(&M)", "F1", None},
    {"mnuH", "mnuHOne", "ﾜﾝﾎﾟｲﾝﾄ･ｱﾄﾞﾊﾞｲｽ(&O)", "Ctrl+F1", None},
    {"mnuH", "mnuHonhelp", "Kabreloｵﾝﾗｲﾝﾍﾙﾌﾟ(N)", "", None},
    {"mnuH", "mnuHVersion", "ﾊﾞｰｼﾞｮﾝ情報(&A)", "", None},

    {nullptr, "mnuDayTrade", "ﾃﾞｲﾄﾚｰﾄﾞ", "", Menu | Hidden},
    {"mnuDayTrade", "mnuDayPage", "選択行のﾎｰﾑﾍﾟｰｼﾞ", "", None},
    {"mnuDayTrade", "mnuDayChart", "選択行のﾃｸﾆｶﾙﾁｬｰﾄ", "", None},
    {"mnuDayTrade", "mnuDayZaraba", "選択行のｻﾞﾗﾊﾞﾁｬｰﾄ", "", None},
    {"mnuDayTrade", "mnuDaySave", "選択行の登録情報", "", None},
};

QString captionOf(const Entry &e)
{
    // A caption in the table wins; only rows without one fall through to the names below.
    if (e.caption)
        return QString::fromUtf8(e.caption);
    const QByteArray name(e.name);
    if (name == "mnuFSave")
        return saveCaption;
    if (name == "mnuECut")
        return cutCaption;
    if (name == "mnuCListSort")
        return sortCaption;
    // Any other row without a caption gets an empty caption.
    return QString();
}

} // namespace

void FrameMenus::build(QMenuBar *bar)
{
    // Menus made so far, by name; filled as rows are read, so only earlier rows can serve as
    // parents.
    QHash<QByteArray, QMenu *> menus;
    for (const Entry &e : entries) {
        // Unnamed rows get an empty objectName.
        const QString name = e.name ? QString::fromLatin1(e.name) : QString();
        const QString caption = captionOf(e);
        QAction *action = nullptr;
        if (e.flags & Menu) {
            // A top-level row goes onto the bar; any other menu row becomes a submenu of the menu
            // named in its parent field.
            QMenu *menu = e.parent ? menus.value(e.parent)->addMenu(caption) : bar->addMenu(caption);
            menu->setObjectName(name);
            menus.insert(e.name, menu);
            // For a menu, the flags below act on its menuAction, so Hidden on mnuDayTrade drops it
            // from the bar while its QMenu still exists.
            action = menu->menuAction();
        } else if (e.flags & Separator) {
            // The caption "-" makes a separator line.
            action = menus.value(e.parent)->addSeparator();
        } else {
            action = menus.value(e.parent)->addAction(caption);
        }
        // Both a menu and its menuAction carry the row's name.
        action->setObjectName(name);
        if (e.shortcut && *e.shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(e.shortcut)));
        // E.g. mnuVToll (Check | Checked) starts checkable and on; mnuCShihyou (Off | Check)
        // starts checkable, unchecked and disabled.
        if (e.flags & (Check | Checked))
            action->setCheckable(true);
        if (e.flags & Checked)
            action->setChecked(true);
        if (e.flags & Off)
            action->setEnabled(false);
        // Hidden on a separator row hides the line, as for the unnamed one after the personal-data
        // entries.
        if (e.flags & Hidden)
            action->setVisible(false);
    }
}
