#include "qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// Captions that Qt's Japanese catalogues lack: in the print dialog the page
// range and its tooltip, two-sided printing and the printer properties' tab;
// the whole menu that a right click brings over a web page (the web engine
// has no Japanese catalogue at all).
struct Missing
{
    const char *context;
    const char *source;
    const char *japanese;
};
constexpr Missing missing[] = {
    {"QPrintSettingsOutput", "Pages", "ページ指定"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. "
     "E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "ページまたは範囲をカンマで区切って指定します。範囲は2つのページ番号をハイフンでつないで指定します。"
     "例: 3,5-7,9 で3、5、6、7、9ページを印刷します。"},
    {"QPrintSettingsOutput", "Double Sided Printing", "両面印刷"},
    {"QPrintSettingsOutput", "Off", "しない"},
    {"QPrintSettingsOutput", "Long side binding", "長辺綴じ"},
    {"QPrintSettingsOutput", "Short side binding", "短辺綴じ"},
    {"QPrintPropertiesWidget", "Advanced", "詳細設定"},
    {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
     "競合しているオプションがあります。修正してください。"},
    {"RenderViewContextMenuQt", "Back", "戻る"},
    {"RenderViewContextMenuQt", "Forward", "進む"},
    {"RenderViewContextMenuQt", "Reload", "再読み込み"},
    {"RenderViewContextMenuQt", "Cut", "切り取り"},
    {"RenderViewContextMenuQt", "Copy", "コピー"},
    {"RenderViewContextMenuQt", "Paste", "貼り付け"},
    {"RenderViewContextMenuQt", "Undo", "元に戻す"},
    {"RenderViewContextMenuQt", "Redo", "やり直し"},
    {"RenderViewContextMenuQt", "Select all", "すべて選択"},
    {"RenderViewContextMenuQt", "Paste and match style", "貼り付けて書式を合わせる"},
    {"RenderViewContextMenuQt", "Open link in new window", "リンクを新しいウィンドウで開く"},
    {"RenderViewContextMenuQt", "Open link in new tab", "リンクを新しいタブで開く"},
    {"RenderViewContextMenuQt", "Copy link address", "リンクのアドレスをコピー"},
    {"RenderViewContextMenuQt", "Save link", "名前を付けてリンク先を保存"},
    {"RenderViewContextMenuQt", "Copy image", "画像をコピー"},
    {"RenderViewContextMenuQt", "Copy image address", "画像のアドレスをコピー"},
    {"RenderViewContextMenuQt", "Save image", "名前を付けて画像を保存"},
    {"RenderViewContextMenuQt", "Copy media address", "メディアのアドレスをコピー"},
    {"RenderViewContextMenuQt", "Show controls", "コントロールを表示"},
    {"RenderViewContextMenuQt", "Loop", "ループ再生"},
    {"RenderViewContextMenuQt", "Save media", "名前を付けてメディアを保存"},
    {"RenderViewContextMenuQt", "Inspect", "検証"},
    {"RenderViewContextMenuQt", "Exit full screen", "全画面表示を終了"},
    {"RenderViewContextMenuQt", "Save page", "名前を付けてページを保存"},
    {"RenderViewContextMenuQt", "View page source", "ページのソースを表示"},
};

// Qt's Japanese catalogue still files the kinds of the file list ("Folder",
// "File", "%1 File", "Drive") under the file dialog, where Qt 6 no longer
// asks for them: the lookup goes there, so that the choosers' kind column
// reads Japanese too. What the catalogue lacks altogether comes from the
// table above.
class QtJapanese : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        const QString text = QTranslator::translate(context, sourceText, disambiguation, n);
        if (!text.isEmpty() || !context || !sourceText)
            return text;
        if (qstrcmp(context, "QAbstractFileIconProvider") == 0)
            return QTranslator::translate("QFileDialog", sourceText, disambiguation, n);
        for (const Missing &m : missing)
            if (qstrcmp(context, m.context) == 0 && qstrcmp(sourceText, m.source) == 0)
                return QString::fromUtf8(m.japanese);
        return text;
    }
};

} // namespace

bool QtTranslation::installJapanese()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    if (app->findChild<QTranslator *>(QStringLiteral("QtJapanese"), Qt::FindDirectChildrenOnly))
        return true;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto *translator = new QtJapanese(app);
    translator->setObjectName(QStringLiteral("QtJapanese"));
    // qtbase holds every dialog the programs use; qt_ja is the catalogue
    // that gathers all of Qt's modules, for an installation split otherwise.
    if (!translator->load(QStringLiteral("qtbase_ja"), folder) && !translator->load(QStringLiteral("qt_ja"), folder)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
