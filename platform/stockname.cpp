/*
 * Stores a name trimmed and folded into the forms the code page 932 files give back, and finds the
 * first character of a stored name that any of the program's files cannot carry, building the
 * refusal sentence for that character, or "" when there is none.
 */
#include "stockname.h"

#include "codepage932.h"
#include "vbruntime.h"

QString StockName::stored(QStringView text)
{
    return CodePage932::folded(Vb::Trim(text.toString()));
}

QString StockName::refusal(QStringView name)
{
    qsizetype sign = -1;
    // The scan stops at the first sign, so only the earliest comma, quote, slash or line break is
    // kept.
    for (qsizetype i = 0; i < name.size() && sign < 0; ++i) {
        const QChar c = name.at(i);
        if (c == u',' || c == u'"' || c == u'/' || c == u'\r' || c == u'\n')
            sign = i;
    }
    const qsizetype missing = CodePage932::unwritableAt(name);
    QString what, where;
    // Whichever comes first in the name is named: in "a,b" with no unwritable character, sign is 1
    // and missing is -1, so the comma branch runs.
    if (missing >= 0 && (sign < 0 || missing < sign)) {
        what = CodePage932::unwritableName(name, missing);
        where = QStringLiteral("CSVファイルやバックアップに書けない文字です");
    } else if (sign < 0) {
        return QString();
    } else if (name.at(sign) == u'\r' || name.at(sign) == u'\n') {
        what = QStringLiteral("改行");
        where = QStringLiteral("バックアップに書けない文字です");
    } else {
        what = QStringLiteral("「%1」").arg(name.at(sign));
        where = name.at(sign) == u',' ? QStringLiteral("バックアップに書けない文字です")
                : name.at(sign) == u'"' ? QStringLiteral("CSVファイルに書けない文字です")
                                        : QStringLiteral("銘柄のCSVファイルの名前に使えない文字です");
    }
    return QStringLiteral("%1を含むため、登録できません（%2）。").arg(what, where);
}
