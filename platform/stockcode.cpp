#include "stockcode.h"

#include "vbruntime.h"

#include <algorithm>

bool StockCode::readable(QStringView text)
{
    // The code column holds five characters: a longer code would be passed
    // over by the table, not stored.
    const QString code = Vb::Trim(text.toString());
    if (code.isEmpty() || code.size() > 5)
        return false;
    const auto asciiDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    const auto asciiLetter = [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
    if (asciiDigit(code.front())
        && std::all_of(code.begin(), code.end(), [&](QChar c) { return asciiDigit(c) || asciiLetter(c); }))
        return true;
    return Vb::IsNumeric(code);
}

QString StockCode::refusal()
{
    return QStringLiteral("銘柄コードとして読めません（銘柄コードは5文字以内の、数字か数字で始まる英数字です）。");
}
