#include "stockname.h"

#include "codepage932.h"
#include "vbruntime.h"

QString StockName::stored(QStringView text)
{
    return Vb::Trim(text.toString());
}

QString StockName::refusal(QStringView name)
{
    qsizetype sign = -1;
    for (qsizetype i = 0; i < name.size() && sign < 0; ++i) {
        const QChar c = name.at(i);
        if (c == u',' || c == u'"' || c == u'/' || c == u'\r' || c == u'\n')
            sign = i;
    }
    const qsizetype missing = CodePage932::unwritableAt(name);
    QString what;
    if (missing >= 0 && (sign < 0 || missing < sign))
        what = CodePage932::unwritableName(name, missing);
    else if (sign >= 0)
        what = name.at(sign) == u'\r' || name.at(sign) == u'\n' ? QStringLiteral("改行")
                                                                  : QStringLiteral("「%1」").arg(name.at(sign));
    else
        return QString();
    return what + QStringLiteral("を含むため、登録できません（CSVファイルやバックアップに書けない文字です）。");
}
