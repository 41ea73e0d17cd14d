#include "vbfont.h"

#include <QFontDatabase>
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
