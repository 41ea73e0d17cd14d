#include "vbfont.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>

#include <cmath>

#include <fontconfig/fontconfig.h>

namespace {

// Whether a face of this family is installed. The font database lists each
// family under one of its names, and under a Japanese locale that is its
// Japanese name ("IPA Pゴシック" for IPAPGothic); fontconfig finds a family
// by every name it has, so the choice does not change with the locale.
bool installed(const char *family)
{
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family));
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet *fonts = FcFontList(nullptr, pattern, objects);
    const bool found = fonts && fonts->nfont > 0;
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

// The first of the families that is installed, else the last one named.
QString firstInstalled(std::initializer_list<const char *> families)
{
    for (const char *f : families) {
        if (installed(f))
            return QString::fromUtf8(f);
    }
    return QString::fromUtf8(*(families.end() - 1));
}

// The installed rounded gothic, by the face's own (English) name, or an
// empty text when the machine has none. Rounded faces carry "Maru" or
// "Rounded" in one of their names, often only in the English one while the
// font database lists them under their Japanese name on a Japanese desktop;
// every name of every face is looked at, so the choice is the same under
// every locale.
QString installedRounded()
{
    FcPattern *pattern = FcPatternCreate();
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, nullptr);
    FcFontSet *fonts = FcFontList(nullptr, pattern, objects);
    QList<QList<QPair<QString, QString>>> faces;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        QList<QPair<QString, QString>> names;
        FcChar8 *name = nullptr;
        for (int k = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, k, &name) == FcResultMatch; ++k) {
            FcChar8 *lang = nullptr;
            const bool hasLang = FcPatternGetString(fonts->fonts[i], FC_FAMILYLANG, k, &lang) == FcResultMatch;
            names.append({QString::fromUtf8(reinterpret_cast<const char *>(name)),
                          hasLang ? QString::fromUtf8(reinterpret_cast<const char *>(lang)) : QString()});
        }
        faces.append(names);
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return VbFont::roundedFamily(faces);
}

} // namespace

QString VbFont::roundedFamily(const QList<QList<QPair<QString, QString>>> &faces)
{
    QStringList found;
    for (const auto &names : faces) {
        bool rounded = false;
        for (const auto &n : names)
            rounded = rounded || n.first.contains(QStringLiteral("Maru"), Qt::CaseInsensitive)
                      || n.first.contains(QStringLiteral("Rounded"), Qt::CaseInsensitive);
        if (!rounded)
            continue;
        // The face's English name is the same whatever the locale; a face
        // without one goes by the first of its names in sorted order.
        QString own;
        for (const auto &n : names)
            if (own.isEmpty() && n.second == QLatin1String("en"))
                own = n.first;
        if (own.isEmpty()) {
            QStringList all;
            for (const auto &n : names)
                all << n.first;
            all.sort();
            own = all.value(0);
        }
        found << own;
    }
    // The font list comes in no promised order: the first by name, always the same one.
    found.sort();
    return found.value(0);
}

QString VbFont::family(const QString &faceName)
{
    // The IPA faces were drawn to the metrics of the Windows faces (a line one
    // em high), so texts fit the boxes the windows were laid out for; Noto CJK
    // stands in when they are missing.
    static const QString pGothic = firstInstalled({"IPAPGothic", "Noto Sans CJK JP"});
    static const QString gothic = firstInstalled({"IPAGothic", "Noto Sans Mono CJK JP"});
    static const QString pMincho = firstInstalled({"IPAPMincho", "Noto Serif CJK JP"});
    static const QString mincho = firstInstalled({"IPAMincho", "Noto Serif CJK JP"});
    if (faceName == QStringLiteral("ＭＳ Ｐゴシック") || faceName == QStringLiteral("MS PGothic"))
        return pGothic;
    if (faceName == QStringLiteral("ＭＳ ゴシック") || faceName == QStringLiteral("MS Gothic"))
        return gothic;
    if (faceName == QStringLiteral("ＭＳ Ｐ明朝") || faceName == QStringLiteral("MS PMincho"))
        return pMincho;
    if (faceName == QStringLiteral("ＭＳ 明朝") || faceName == QStringLiteral("MS Mincho"))
        return mincho;
    if (faceName == QStringLiteral("HG丸ｺﾞｼｯｸM-PRO")) {
        // The rounded face when the machine has one, else the plain proportional gothic.
        static const QString rounded = [] {
            const QString face = installedRounded();
            return face.isEmpty() ? pGothic : face;
        }();
        return rounded;
    }
    return faceName;
}

QFont VbFont::font(const QString &faceName, double points, bool bold)
{
    QFont f(family(faceName));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QFont VbFont::formFont()
{
    return font(QStringLiteral("ＭＳ Ｐゴシック"), 9);
}

void VbFont::useFormFont()
{
    QApplication::setFont(formFont());
}

bool VbFont::textFits(const QWidget *widget)
{
    const QFontMetrics fm(widget->font());
    const QStyle *style = widget->style();
    if (auto *label = qobject_cast<const QLabel *>(widget)) {
        const QRect area = label->contentsRect();
        const bool rich = label->textFormat() == Qt::RichText
                          || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        QSize needed;
        if (rich) {
            QTextDocument doc;
            doc.setDefaultFont(label->font());
            doc.setDocumentMargin(0);
            doc.setHtml(label->text());
            if (label->wordWrap())
                doc.setTextWidth(area.width());
            needed = QSize(int(std::ceil(doc.idealWidth())), int(std::ceil(doc.size().height())));
        } else {
            // With a buddy, "&" marks the access key and is not shown.
            const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0)
                              | (label->buddy() ? Qt::TextShowMnemonic : 0);
            needed = fm.boundingRect(area, flags, label->text()).size();
        }
        return needed.width() <= area.width() && needed.height() <= area.height();
    }
    if (auto *edit = qobject_cast<const QLineEdit *>(widget)) {
        // The text box keeps its frame and a margin of two pixels either side of its text.
        const int frame = edit->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) : 0;
        const QMargins m = edit->textMargins();
        const int room = edit->width() - 2 * frame - 4 - m.left() - m.right();
        return fm.horizontalAdvance(edit->text()) <= room && fm.height() <= edit->height() - m.top() - m.bottom();
    }
    if (qobject_cast<const QCheckBox *>(widget) || qobject_cast<const QRadioButton *>(widget)) {
        // The mark, the gap and the caption side by side.
        auto *option = static_cast<const QAbstractButton *>(widget);
        return option->sizeHint().width() <= option->width() && fm.height() <= option->height();
    }
    if (auto *tool = qobject_cast<const QToolButton *>(widget)) {
        // A flat tool bar button: its caption inside it, with a pixel either side.
        QString caption = tool->text();
        caption.remove(QLatin1Char('&'));
        return fm.horizontalAdvance(caption) + 4 <= tool->width() && fm.height() <= tool->height();
    }
    if (auto *button = qobject_cast<const QAbstractButton *>(widget)) {
        // The caption stands inside the button's edge with a little air either side.
        QString caption = button->text();
        caption.remove(QLatin1Char('&'));
        return fm.horizontalAdvance(caption) + 8 <= button->width() && fm.height() + 4 <= button->height();
    }
    if (auto *frame = qobject_cast<const QGroupBox *>(widget)) {
        QString caption = frame->title();
        caption.remove(QLatin1Char('&'));
        return caption.isEmpty() || fm.horizontalAdvance(caption) + 8 <= frame->width();
    }
    if (auto *tabs = qobject_cast<const QTabBar *>(widget)) {
        // Every tab inside the strip, its caption inside the tab.
        for (int i = 0; i < tabs->count(); ++i) {
            const QRect tab = tabs->tabRect(i);
            QString caption = tabs->tabText(i);
            caption.remove(QLatin1Char('&'));
            if (tab.right() >= tabs->width() || tab.bottom() >= tabs->height()
                || fm.horizontalAdvance(caption) + 4 > tab.width() || fm.height() > tab.height())
                return false;
        }
        return true;
    }
    return true;
}

void VbFont::fitText(QWidget *widget, double smallest)
{
    QFont f = widget->font();
    if (f.pointSizeF() <= 0)
        return;
    while (!textFits(widget) && f.pointSizeF() - 0.25 >= smallest) {
        f.setPointSizeF(f.pointSizeF() - 0.25);
        widget->setFont(f);
    }
}
