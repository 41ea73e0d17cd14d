/*
 * Converts numbers and text the way the runtime does. CInt and CLng round to the nearest whole
 * number and give nothing when the rounded value does not fit. CSng gives nothing for a value that
 * becomes infinite as a float. Their text forms first go through toNumber, which takes a whole
 * trimmed text or an "&H" hexadecimal. Val instead takes only the leading number and gives 0 when
 * there is none. Command returns the text last given to setCommand, else the process arguments.
 */
#include "vbruntime.h"

#include <charconv>

#include <QCoreApplication>
#include <QStringList>
#include <QVarLengthArray>

#include <cmath>
#include <limits>

namespace {

// With the default rounding mode, 2.5 gives 2 and 3.5 gives 4. The range test is on the rounded
// value, so for qint16 32767.4 fits but 32767.5 rounds to 32768 and fails. NaN and infinities fail
// as well.
template <typename T>
std::optional<T> roundToWhole(double v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    const double r = std::nearbyint(v); // current rounding mode: halves to even
    if (r < double(std::numeric_limits<T>::min()) || r > double(std::numeric_limits<T>::max()))
        return std::nullopt;
    return T(r);
}

// At most 8 digits always fit a quint32, and the value stays unsigned: "FFFFFFFF" gives
// 4294967295, not -1. An empty digit string, as in "&H" alone, gives nothing.
std::optional<double> parseHex(const QString &digits)
{
    if (digits.isEmpty() || digits.size() > 8)
        return std::nullopt;
    bool ok = false;
    const quint32 v = digits.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return double(v);
}

} // namespace

std::optional<qint16> Vb::CInt(double v) { return roundToWhole<qint16>(v); }
std::optional<qint32> Vb::CLng(double v) { return roundToWhole<qint32>(v); }

std::optional<qint16> Vb::CInt(const QString &text)
{
    const auto v = toNumber(text);
    return v ? CInt(*v) : std::nullopt;
}

std::optional<qint32> Vb::CLng(const QString &text)
{
    const auto v = toNumber(text);
    return v ? CLng(*v) : std::nullopt;
}

std::optional<float> Vb::CSng(double v)
{
    const float f = float(v);
    if (!std::isfinite(f))
        return std::nullopt;
    return f;
}

std::optional<float> Vb::CSng(const QString &text)
{
    const auto v = toNumber(text);
    return v ? CSng(*v) : std::nullopt;
}

double Vb::Int(double v) { return std::floor(v); }
double Vb::Fix(double v) { return std::trunc(v); }

std::optional<double> Vb::toNumber(const QString &text)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    // Every character after "&H" must be a hex digit here, unlike in Val, which stops at the first
    // other one.
    if (s.startsWith(QLatin1String("&H"), Qt::CaseInsensitive))
        return parseHex(s.mid(2));

    int i = 0;
    const int n = int(s.size());
    bool negative = false;
    // The sign is kept aside and applied to the parsed magnitude, because std::from_chars accepts
    // no leading '+'.
    if (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')) {
        negative = s[i] == QLatin1Char('-');
        ++i;
    }
    // The number's own characters, collected without allocating (a file of
    // thousands of rows goes through here item by item).
    QVarLengthArray<char, 64> plain;
    auto put = [&plain](QChar c) { plain.append(char(c.unicode())); };
    int digits = 0;
    // Only ASCII digits count, and commas are dropped once a digit has been seen: "1,,000" gives
    // 1000, while ",5" fails.
    while (i < n && (s[i].isDigit() && s[i].unicode() < 128 || s[i] == QLatin1Char(','))) {
        if (s[i] != QLatin1Char(',')) {
            put(s[i]);
            ++digits;
        } else if (plain.isEmpty()) {
            return std::nullopt; // a separator before any digit
        }
        ++i;
    }
    if (i < n && s[i] == QLatin1Char('.')) {
        put(QLatin1Char('.'));
        ++i;
        while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
            put(s[i]);
            ++digits;
            ++i;
        }
    }
    // Only digits before the exponent count here, so "5." and ".5" pass while "." and "+" fail.
    if (digits == 0)
        return std::nullopt;
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        put(QLatin1Char('e'));
        ++i;
        if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
            put(s[i++]);
        int expDigits = 0;
        while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
            put(s[i++]);
            ++expDigits;
        }
        if (expDigits == 0)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    double v = 0;
    const char *const end = plain.constData() + plain.size();
    const auto res = std::from_chars(plain.constData(), end, v);
    if (res.ec != std::errc() || res.ptr != end) {
        // Out of range: the text parser's answer, as before.
        bool ok = false;
        v = QString::fromLatin1(plain.constData(), plain.size()).toDouble(&ok);
        if (!ok)
            return std::nullopt;
    }
    return negative ? -v : v;
}

bool Vb::IsNumeric(const QString &text)
{
    return toNumber(text).has_value();
}

double Vb::Val(const QString &text)
{
    QString s;
    // Blanks are dropped wherever they appear, so "1 2 3" gives 123.
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            s += c;
    if (s.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        int end = 2;
        // The limit end < 10 takes at most 8 hex digits and ignores the rest. "&HZZ" yields no
        // digits and so gives 0.
        while (end < s.size() && end < 10 && isxdigit(s[end].toLatin1()))
            ++end;
        const auto v = parseHex(s.mid(2, end - 2));
        return v ? *v : 0.0;
    }
    int i = 0;
    QString num;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        num += s[i++];
    bool dot = false;
    // A second decimal point ends the number: "1.2.3" gives 1.2.
    while (i < s.size()) {
        const QChar c = s[i];
        if (c.unicode() < 128 && c.isDigit())
            num += c;
        else if (c == QLatin1Char('.') && !dot) {
            dot = true;
            num += c;
        } else
            break;
        ++i;
    }
    // An exponent, "E" or "D", counts only with at least one digit after it.
    if (i < s.size() && QStringLiteral("EeDd").contains(s[i])) {
        int j = i + 1;
        QString exp = QStringLiteral("e");
        if (j < s.size() && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            exp += s[j++];
        const int first = j;
        while (j < s.size() && s[j].unicode() < 128 && s[j].isDigit())
            exp += s[j++];
        if (j > first)
            num += exp;
    }
    bool ok = false;
    const double v = num.toDouble(&ok);
    return ok ? v : 0.0;
}

QString Vb::LTrim(const QString &s)
{
    int i = 0;
    // Only U+0020 counts as a blank here. Tabs and full-width spaces stay.
    while (i < s.size() && s[i] == QLatin1Char(' '))
        ++i;
    return s.mid(i);
}

QString Vb::RTrim(const QString &s)
{
    int j = int(s.size());
    while (j > 0 && s[j - 1] == QLatin1Char(' '))
        --j;
    return s.left(j);
}

QString Vb::Trim(const QString &s)
{
    return LTrim(RTrim(s));
}

namespace {
// Once setCommand has been called, even with an empty text, this stays set and overrides the real
// arguments.
std::optional<QString> &commandStandIn()
{
    static std::optional<QString> text;
    return text;
}
}

QString Vb::Command()
{
    if (commandStandIn())
        return *commandStandIn();
    // No quoting is added, so one argument "a b" and two arguments "a" and "b" give the same text.
    return QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
}

void Vb::setCommand(const QString &text)
{
    commandStandIn() = text;
}
