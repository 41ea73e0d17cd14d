#include "vbfont.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

namespace {

// The first of the families that is installed, else the last one named.
QString firstInstalled(std::initializer_list<const char *> families)
{
    const QStringList installed = QFontDatabase::families();
    for (const char *f : families) {
        if (installed.contains(QString::fromUtf8(f), Qt::CaseInsensitive))
            return QString::fromUtf8(f);
    }
    return QString::fromUtf8(*(families.end() - 1));
}

} // namespace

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
            for (const QString &f : QFontDatabase::families()) {
                if (f.contains(QStringLiteral("Maru"), Qt::CaseInsensitive) || f.contains(QStringLiteral("Rounded"), Qt::CaseInsensitive))
                    return f;
            }
            return pGothic;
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

bool VbFont::textFits(const QWidget *widget)
{
    const QFontMetrics fm(widget->font());
    if (auto *label = qobject_cast<const QLabel *>(widget)) {
        const QRect area = label->contentsRect();
        const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        const QRect needed = fm.boundingRect(area, flags, label->text());
        return needed.width() <= area.width() && needed.height() <= area.height();
    }
    if (auto *edit = qobject_cast<const QLineEdit *>(widget)) {
        // The text box keeps a small margin on either side of its text.
        const int room = edit->width() - 4 - (edit->hasFrame() ? 4 : 0);
        return fm.horizontalAdvance(edit->text()) <= room && fm.height() <= edit->height();
    }
    if (auto *check = qobject_cast<const QCheckBox *>(widget))
        return check->sizeHint().width() <= check->width();
    if (auto *button = qobject_cast<const QAbstractButton *>(widget)) {
        QString caption = button->text();
        caption.remove(QLatin1Char('&'));
        return fm.horizontalAdvance(caption) + 12 <= button->width() && fm.height() + 4 <= button->height();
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
