#include "vbfont.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

QString VbFont::family(const QString &faceName)
{
    static const QString sans = QStringLiteral("Noto Sans CJK JP");
    if (faceName == QStringLiteral("ＭＳ Ｐゴシック") || faceName == QStringLiteral("MS PGothic"))
        return sans;
    if (faceName == QStringLiteral("ＭＳ ゴシック") || faceName == QStringLiteral("MS Gothic"))
        return QStringLiteral("Noto Sans Mono CJK JP");
    if (faceName == QStringLiteral("ＭＳ 明朝") || faceName == QStringLiteral("ＭＳ Ｐ明朝") || faceName == QStringLiteral("MS Mincho"))
        return QStringLiteral("Noto Serif CJK JP");
    if (faceName == QStringLiteral("HG丸ｺﾞｼｯｸM-PRO")) {
        // The rounded face when the machine has one, else the plain sans.
        static const QString rounded = [] {
            for (const QString &f : QFontDatabase::families()) {
                if (f.contains(QStringLiteral("Maru"), Qt::CaseInsensitive) || f.contains(QStringLiteral("Rounded"), Qt::CaseInsensitive))
                    return f;
            }
            return sans;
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
