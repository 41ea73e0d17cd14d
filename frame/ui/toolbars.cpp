/*
 * Builds the frame's four toolbars from one static table and routes every button and drop-down
 * entry to the frame's menu entry with the same command. bars() lists each bar's buttons in order,
 * with null-key separators and optional lists of drop-down entries. fill walks that table to make
 * QActions with icons from picture(), and each click goes through dispatch, which looks the key up
 * again with commandOf and fires the named menu entry. A few image numbers take the platform
 * style's standard icon; the others are drawn as a coloured rounded square with one character.
 */
#include "toolbars.h"

#include "mdikabrelo.h"
#include "twips.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QHash>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace {

// One item of a drop-down list: the key that names its QAction, its menu text and the menu entry
// it runs.
struct Entry
{
    const char *key;
    const char *text;
    const char *command;
};

struct Button
{
    const char *key;       // nullptr: separator
    // The number passed to picture(); a number in neither of its lists gives an empty icon.
    int image;
    // Also used as the action's text.
    const char *toolTip;
    // Kept as the action's "description" property; the customise dialog lists it and falls back to
    // the tooltip when it is empty.
    const char *description;
    const char *command;   // "" for a drop-down face that runs nothing
    QList<Entry> entries;  // a drop-down button's list
};

struct Bar
{
    // Matched against "Toolbar", "Toolbar1", "Toolbar2" and "Toolbar3" in fill and barNamed.
    const char *name;
    QList<Button> buttons;
};

// An all-null entry; fill and the lookups tell it from a button by its null key.
const Button separator{nullptr, 0, nullptr, nullptr, nullptr, {}};

const QList<Bar> &bars()
{
    // A function-local static, built once on first call, so the pointers barNamed returns stay
    // valid for the program's life. Keys are looked up only within one bar, so "Zaraba" can mean
    // mnuVZ entries on Toolbar1 and mnuMzaraba on Toolbar2.
    static const QList<Bar> table = {
        {"Toolbar",
         {separator,
          {"Modoru", 1, "戻る", "前のﾍﾟｰｼﾞに戻る", "mnuVModoru", {}},
          {"Susumu", 2, "進む", "次のﾍﾟｰｼﾞに進む", "mnuVSusumu", {}},
          separator,
          {"Cyuusi", 3, "中止", "読込中止", "mnuVCyuusi", {}},
          {"Kousin", 4, "更新（Reload)", "更新（Reload)", "mnuVKousin", {}},
          {"Home", 5, "ホームへ", "ﾎｰﾑへ", "mnuVHome", {}},
          {"Find", 6, "検索", "検索", "mnuEFind", {}},
          {"AllUpdate", 16, "一括更新", "一括更新", "mnuMPriceAllUpdate", {}}}},
        {"Toolbar1",
         {separator,
          {"Open", 21, "登録銘柄URLの読込", "", "mnuFLoad", {}},
          {"Save", 22, "銘柄URLの保存", "", "mnuFSave", {}},
          {"hpKabuka", 19, "銘柄ホームページ", "", "",
           {{"hpCode", "銘柄ｺｰﾄﾞ入力", "mnuVnewLoad"}, {"hpSelect", "銘柄ｺｰﾄﾞ選択", "mnuVnewNew"}}},
          {"bdKabuka", 20, "株価ボード", "", "",
           {{"bdCode", "銘柄ｺｰﾄﾞ入力", "mnuVPCode"}, {"bdSelect", "銘柄ｺｰﾄﾞ選択", "mnuVPList"}}},
          {"Zaraba", 23, "ザラバチャート", "ｻﾞﾗﾊﾞﾁｬｰﾄ", "",
           {{"zaCode", "銘柄ｺｰﾄﾞ入力", "mnuVZcode"}, {"zaSelect", "銘柄ｺｰﾄﾞ選択", "mnuVZlist"}}},
          {"FindStock", 17, "銘柄の検索", "銘柄の検索", "mnuMFind", {}},
          {"MyStock", 18, "持ち株チェック画面の表示", "持ち株ﾁｪｯｸ画面を開きます", "mnuMmystock", {}},
          {"PriceToroku", 7, "追跡銘柄ホームページの表示", "追跡銘柄ﾎｰﾑﾍﾟｰｼﾞ表示", "mnuVIChace", {}},
          {"PriceChace", 8, "追跡銘柄株価ボードの表示", "追跡銘柄株価ﾎﾞｰﾄﾞ表示", "mnuVPChace", {}},
          {"Dow225", 9, "タイトルバーに日経平均を表示", "ﾀｲﾄﾙﾊﾞｰに日経平均を表示", "mnuMDow", {}},
          {"DayTrade", 39, "デイトレード画面の表示", "デイトレード画面の表示", "mnuMTrade", {}},
          separator,
          {"Chace", 10, "追跡銘柄エディタの表示", "追跡銘柄ｴﾃﾞｨﾀの表示", "mnuMChaceEdit", {}},
          {"IEmark", 11, "ｲﾝﾀｰﾈｯﾄｴｸｽﾌﾟﾛｰﾗのお気に入り", "ｲﾝﾀｰﾈｯﾄｴｸｽﾌﾟﾛｰﾗのお気に入り", "mnuVIEmark", {}},
          {"HomeTrade", 12, "ホームトレード", "ﾎｰﾑﾄﾚｰﾄﾞ", "mnuVHomeTrade1",
           {{"HomeTrade1", "ﾎｰﾑﾄﾚｰﾄﾞ①", "mnuVHomeTrade1"},
            {"HomeTrade2", "ﾎｰﾑﾄﾚｰﾄﾞ②", "mnuVHomeTrade2"},
            {"HomeTrade3", "ﾎｰﾑﾄﾚｰﾄﾞ③", "mnuVHomeTrade3"}}},
          {"CloseAll", 37, "全画面終了", "全画面終了", "mnuFChild", {}},
          {"HelpOne", 13, "ワンポイント・アドバイス", "ﾜﾝﾎﾟｲﾝﾄ･ｱﾄﾞﾊﾞｲｽ", "mnuHOne", {}},
          {"Help", 44, "ヘルプの表示", "ﾍﾙﾌﾟの表示", "mnuHHelp", {}}}},
        {"Toolbar2",
         {separator,
          {"MWizard", 24, "銘柄登録ウイザード", "銘柄登録ウイザード", "mnuGstock", {}},
          separator,
          {"Update", 25, "選択画面の更新", "選択画面の更新", "mnuVKousin", {}},
          {"HomePage", 26, "選択画面のホームページ", "選択画面のホームページ", "mnuMPage", {}},
          {"Zaraba", 27, "選択画面のザラバチャート", "選択画面のザラバチャート", "mnuMzaraba", {}},
          {"CChart", 38, "選択画面のテクニカルチャート", "選択画面のテクニカルチャート", "mnuMchart", {}},
          separator,
          {"Import", 29, "株価取込の実行", "株価取込の実行", "mnuCInport", {}},
          {"Old", 36, "過去の株価データ・ダウンロード", "過去の株価ﾃﾞｰﾀﾀﾞｳﾝﾛｰﾄﾞ", "mnuCOld", {}},
          {"PriceList", 30, "株価一覧の表示", "株価一覧の表示", "mnuCList", {}},
          {"CSVImport", 34, "エクセルデータのインポート", "ｴｸｾﾙﾃﾞｰﾀのｲﾝﾎﾟｰﾄ", "mnuCImport", {}},
          {"Chart", 31, "テクニカルチャートの表示", "テクニカルチャートの表示", "",
           {{"SCode", "銘柄ｺｰﾄﾞ入力", "mnuCCScode"}, {"SList", "銘柄ｺｰﾄﾞ選択", "mnuCCSelect"}}},
          {"Week", 32, "週足データ作成", "週足データ作成", "mnuCCreateWeek", {}}}},
        {"Toolbar3",
         {separator,
          {"Repare", 28, "データベースの修復", "", "mnuHrepare", {}},
          {"Mini", 35, "データベースの圧縮", "ﾃﾞｰﾀﾍﾞｰｽ圧縮", "mnuHmini", {}},
          {"Option", 42, "オプション画面の表示", "オプション画面の表示", "mnuVOption", {}},
          {"Vesslor", 45, "Vesslorの起動", "Vesslorの起動", "mnuGVesslor", {}},
          {"Version", 46, "バージョン情報", "バージョン情報", "mnuHVersion", {}}}},
    };
    return table;
}

// Linear search by name; nullptr for a name the table lacks.
const Bar *barNamed(const QString &name)
{
    for (const Bar &bar : bars())
        if (QLatin1String(bar.name) == name)
            return &bar;
    return nullptr;
}

// The pictures of the frame's image list: the standard icons where the
// platform has one for the command, else a small drawn sign.
QIcon picture(int image)
{
    // Only these image numbers take a standard pixmap, and the style chooses its look.
    QStyle *style = QApplication::style();
    switch (image) {
    case 1: return style->standardIcon(QStyle::SP_ArrowBack);
    case 2: return style->standardIcon(QStyle::SP_ArrowForward);
    case 3: return style->standardIcon(QStyle::SP_BrowserStop);
    case 4: return style->standardIcon(QStyle::SP_BrowserReload);
    case 5: return style->standardIcon(QStyle::SP_DirHomeIcon);
    case 21: return style->standardIcon(QStyle::SP_DialogOpenButton);
    case 22: return style->standardIcon(QStyle::SP_DialogSaveButton);
    case 46: return style->standardIcon(QStyle::SP_MessageBoxInformation);
    default: break;
    }
    struct Sign { int image; const char *text; QRgb colour; };
    static const Sign signs[] = {
        {6, "検", 0x2060c0},  {7, "追", 0x208040},  {8, "板", 0x208040},  {9, "日", 0xc04020},
        {10, "編", 0x806020}, {11, "☆", 0xc0a000}, {12, "取", 0x2060c0}, {13, "？", 0x2080c0},
        {16, "一", 0xc04020}, {17, "探", 0x2060c0}, {18, "持", 0x804080}, {19, "頁", 0x2060c0},
        {20, "板", 0xc04020}, {23, "ザ", 0x208040}, {24, "登", 0x806020}, {25, "更", 0x208040},
        {26, "頁", 0x2060c0}, {27, "ザ", 0x208040}, {28, "修", 0x806020}, {29, "取", 0xc04020},
        {30, "覧", 0x2060c0}, {31, "チ", 0x804080}, {32, "週", 0x804080}, {34, "C", 0x208040},
        {35, "圧", 0x806020}, {36, "過", 0x2060c0}, {37, "閉", 0xc04020}, {38, "チ", 0x804080},
        {39, "デ", 0xc04020}, {42, "設", 0x606060}, {44, "？", 0x2060c0}, {45, "V", 0x806020},
    };
    for (const Sign &s : signs) {
        if (s.image != image)
            continue;
        // A 32 by 32 transparent pixmap holding a 28-pixel rounded square inset by 2 pixels, with
        // the character in 20-pixel bold white centred on it.
        QPixmap pm(32, 32);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(s.colour));
        p.drawRoundedRect(QRectF(2, 2, 28, 28), 6, 6);
        QFont f = p.font();
        f.setPixelSize(20);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(pm.rect(), Qt::AlignCenter, QString::fromUtf8(s.text));
        return QIcon(pm);
    }
    // A number in neither list, such as 14, gives a null icon.
    return {};
}

} // namespace

QString FrameToolbars::commandOf(const QString &toolbar, const QString &key)
{
    // An unknown toolbar name gives an empty command.
    const Bar *bar = barNamed(toolbar);
    if (!bar)
        return {};
    // The first equal key wins: a button's own key before the entries' keys.
    for (const Button &b : bar->buttons)
        if (b.key && QLatin1String(b.key) == key)
            return QString::fromLatin1(b.command);
    // Entries are searched only after every button. On Toolbar1 the face "HomeTrade" and its entry
    // "HomeTrade1" both give mnuVHomeTrade1, while the face "hpKabuka" gives "" because its own
    // command is empty.
    for (const Button &b : bar->buttons)
        for (const Entry &e : b.entries)
            if (QLatin1String(e.key) == key)
                return QString::fromLatin1(e.command);
    return {};
}

QString FrameToolbars::description(const QString &key)
{
    // Only the browsing bar "Toolbar" is searched; barNamed cannot return null here because that
    // name is in the table. A separator's null key is skipped.
    for (const Button &b : barNamed(QStringLiteral("Toolbar"))->buttons)
        if (b.key && QLatin1String(b.key) == key)
            return QString::fromUtf8(b.description);
    return {};
}

void FrameToolbars::dispatch(mdiKabrelo *frame, const QString &toolbar, const QString &key)
{
    // An empty command covers unknown keys, separators and drop-down faces with an empty command,
    // such as "bdKabuka".
    const QString command = commandOf(toolbar, key);
    if (command.isEmpty() || !frame)
        return;
    // The menu entry's command runs even while the entry itself is switched
    // off, and as a click on the entry would run it: an entry with a check
    // mark switches it first and hands on its new state.
    if (QAction *entry = frame->menuEntry(command)) {
        if (entry->isCheckable())
            entry->setChecked(!entry->isChecked());
        emit entry->triggered(entry->isChecked());
    }
}

void FrameToolbars::fill(mdiKabrelo *frame)
{
    for (const Bar &bar : bars()) {
        const QString name = QString::fromLatin1(bar.name);
        // Any name other than the first three falls to Toolbar3; in this table that name is always
        // "Toolbar3".
        QToolBar *toolbar = name == QLatin1String("Toolbar")    ? frame->Toolbar
                            : name == QLatin1String("Toolbar1") ? frame->Toolbar1
                            : name == QLatin1String("Toolbar2") ? frame->Toolbar2
                                                                : frame->Toolbar3;
        // A toolbar the frame has not created is skipped, and its buttons with it.
        if (!toolbar)
            continue;
        const QString barName = QString::fromLatin1(bar.name);
        for (const Button &b : bar.buttons) {
            if (!b.key) {
                toolbar->addSeparator();
                continue;
            }
            const QString key = QString::fromLatin1(b.key);
            // The toolbar is the parent and owns the action.
            auto *action = new QAction(picture(b.image), QString::fromUtf8(b.toolTip), toolbar);
            action->setObjectName(key);
            action->setToolTip(QString::fromUtf8(b.toolTip));
            action->setProperty("description", QString::fromUtf8(b.description));
            // "Dow225" shows pressed while the average stands in the title bar;
            // only its command changes that, not the click itself.
            if (key == QLatin1String("Dow225"))
                action->setCheckable(true);
            // The lambda captures the bar name and key by value, so the command is looked up at
            // click time through dispatch.
            QObject::connect(action, &QAction::triggered, frame, [frame, barName, key, action] {
                // Clicking a checkable QAction toggles it before triggered is emitted, so this
                // toggles it back. Example: a click on unchecked Dow225 checks it and this
                // unchecks it, and then its command alone decides the mark.
                if (action->isCheckable())
                    action->setChecked(!action->isChecked());
                FrameToolbars::dispatch(frame, barName, key);
            });
            toolbar->addAction(action);
            // A button with no entries is finished; the rest get a drop-down menu.
            if (b.entries.isEmpty())
                continue;
            auto *menu = new QMenu(toolbar);
            menu->setObjectName(key + QStringLiteral("Menu"));
            for (const Entry &e : b.entries) {
                const QString entryKey = QString::fromLatin1(e.key);
                QAction *entry = menu->addAction(QString::fromUtf8(e.text));
                entry->setObjectName(entryKey);
                // An entry dispatches under its button's bar name, so commandOf finds its key in
                // the second pass.
                QObject::connect(entry, &QAction::triggered, frame, [frame, barName, entryKey] {
                    FrameToolbars::dispatch(frame, barName, entryKey);
                });
            }
            action->setMenu(menu);
            // widgetForAction finds the button only because addAction already ran. MenuButtonPopup
            // splits the button, so the face runs its own command and the arrow opens the list.
            if (auto *button = qobject_cast<QToolButton *>(toolbar->widgetForAction(action)))
                button->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }
}
