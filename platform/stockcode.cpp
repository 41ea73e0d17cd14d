#include "stockcode.h"

#include "vbruntime.h"

#include <algorithm>

bool StockCode::readable(QStringView text)
{
    const QString code = Vb::Trim(text.toString());
    if (code.isEmpty())
        return false;
    const auto asciiDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    const auto asciiLetter = [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
    if (code.size() <= 5 && asciiDigit(code.front())
        && std::all_of(code.begin(), code.end(), [&](QChar c) { return asciiDigit(c) || asciiLetter(c); }))
        return true;
    return Vb::IsNumeric(code);
}

QString StockCode::refusal()
{
    return QStringLiteral("銘柄コードとして読めません（銘柄コードは数字か、数字で始まる5文字以内の英数字です）。");
}
