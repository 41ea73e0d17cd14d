#include "stockcode.h"

#include "vbruntime.h"
#include "widthnote.h"

#include <algorithm>

namespace {

bool asciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool asciiLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Letters and digits beginning with a digit, with the letters as capitals;
// "" when the text is anything else or longer than `most`.
QString codeForm(const QString &code, qsizetype most)
{
    if (code.isEmpty() || code.size() > most || !asciiDigit(code.front())
        || !std::all_of(code.begin(), code.end(), [](QChar c) { return asciiDigit(c) || asciiLetter(c); }))
        return QString();
    return code.toUpper();
}

} // namespace

QString StockCode::newCode(QStringView text)
{
    const QString code = Vb::Trim(halfWidthForms(text));
    return code.size() == 4 ? codeForm(code, 4) : QString();
}

QString StockCode::newCodeRefusal()
{
    return QStringLiteral("銘柄コードにできません（銘柄コードは4文字の、数字か数字で始まる英数字です。例：1332、130A）。");
}

QString StockCode::readerCode(QStringView text)
{
    // The code column holds five characters: a longer code would be passed
    // over by the table, not stored.
    return codeForm(Vb::Trim(text.toString()), 5);
}

bool StockCode::readable(QStringView text)
{
    return !readerCode(text).isEmpty();
}

QString StockCode::refusal()
{
    return QStringLiteral("銘柄コードとして読めません（銘柄コードは5文字以内の、数字か数字で始まる英数字です）。");
}
