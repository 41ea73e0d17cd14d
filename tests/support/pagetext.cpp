/*
 * Builds text for fixture pages. eucJp converts text to EUC-JP in one iconv pass. withSeparators
 * groups digits in threes. yahooBatchBlock lays out one stock's table block, with every price cell
 * derived from the given price.
 */
#include "pagetext.h"

#include <iconv.h>

QByteArray eucJp(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    iconv_t cd = iconv_open("EUC-JP", "UTF-8");
    if (cd == iconv_t(-1))
        return {};
    // The buffer is twice the UTF-8 length plus slack. If iconv stops on an unconvertible
    // character or a full buffer it returns -1, and the result is then empty.
    QByteArray out(utf8.size() * 2 + 16, '\0');
    char *ip = const_cast<char *>(utf8.constData());
    size_t il = size_t(utf8.size());
    char *op = out.data();
    size_t ol = size_t(out.size());
    const size_t r = iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    if (r == size_t(-1))
        return {};
    // ol is the room left unwritten, trimmed off the end.
    out.resize(out.size() - qsizetype(ol));
    return out;
}

QString withSeparators(qint64 v)
{
    // Example: -1234567 gives "1234567"; a comma goes in at index 4 ("1234,567"), then at index 1
    // ("1,234,567"), then the loop stops and "-" is prefixed.
    QString digits = QString::number(v < 0 ? -v : v);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return v < 0 ? QLatin1Char('-') + digits : digits;
}

QString yahooBatchBlock(const QString &code, const QString &time, int price)
{
    // For price 1000: previous close 993, volume 37,000, open 997, high 1,004, low 994, bid 999,
    // ask 1,001.
    const QString cells[][2] = {
        {"取引値", QStringLiteral("%1<b>%2</b>").arg(time, withSeparators(price))}, {"前日終値", withSeparators(price - 7)},
        {"出来高", withSeparators(qint64(price) * 37)}, {"始値", withSeparators(price - 3)}, {"高値", withSeparators(price + 4)},
        {"安値", withSeparators(price - 6)}, {"買い気配", withSeparators(price - 1)}, {"売り気配", withSeparators(price + 1)},
        {"発行済株式数", "123,456,789株"}, {"配当利回り", "1.25%"}, {"1株配当", "12.50円"},
        {"株価収益率", "18.40倍"}, {"1株利益", "54.30円"}, {"純資産倍率", "1.20倍"},
        {"1株株主資本", "830.10円"}, {"株主資本比率", "42.0%"}, {"株主資本利益率", "6.5%"},
        {"総資産利益率", "2.7%"}, {"調整1株益", "54.3円"}, {"分割原資", "2,345百万円"}, {"株式額面", "50円"},
    };
    // Both %1 take the code.
    QString b = QStringLiteral("<tr><td nowrap colspan=6><b>銘柄%1</b> (東証: %1) <small>チャート</small></td></tr>\n<tr>\n")
                    .arg(code);
    for (const auto &c : cells)
        b += QStringLiteral("<td nowrap><small>%1</small><br>\n%2</td>\n").arg(c[0], c[1]);
    return b + QStringLiteral("</tr>\n");
}
