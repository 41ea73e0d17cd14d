#include "clsprofile.h"

#include "codepage932.h"
#include "database.h"
#include "kabudb.h"
#include "privateprofile.h"
#include "quotedexcerpt.h"
#include "scanwork.h"
#include "storagetypes.h"
#include "vbruntime.h"
#include "wholefile.h"
#include "widthnote.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

clsProfile::Dialogs &dialogs()
{
    static clsProfile::Dialogs d;
    return d;
}

const QString sectionTrades = QStringLiteral("MY_STOCK");
const QString sectionTracked = QStringLiteral("CHASE");

enum class Kind { Text, Integer, Long, Double };

struct Column
{
    const char *name;
    Kind kind;
    int size;      // Text: at most this many characters
    bool required; // refuses Null
    // The field as the trade window shows it, which a refusal names.
    const char *label;
};

// MYSTOCK's columns in the table's order, the order of every trade in the
// file. The trade window shows the entry side under "成立日" and the exit
// side under "損益詳細", both dates as "約定日" and both commissions as
// "売買委託手数料": a refusal tells them apart by their side.
constexpr Column kColumns[] = {
    {"SCODE", Kind::Text, 5, true, "銘柄コード"},
    {"ORDERCOUNT", Kind::Long, 0, true, "取引ナンバー"},
    {"KYMD", Kind::Text, 10, false, "成立日"},
    {"UYMD", Kind::Text, 10, false, "売却日"},
    {"URIKAI", Kind::Integer, 0, false, "買・売"},
    {"KAINE", Kind::Long, 0, false, "約定代金"},
    {"URINE", Kind::Long, 0, false, "売却価格"},
    {"ORDER", Kind::Integer, 0, false, "注文方法"},
    {"SASHI", Kind::Long, 0, false, "指値"},
    {"MANY", Kind::Long, 0, false, "株数"},
    {"KHIYOU", Kind::Long, 0, false, "費用合計"},
    {"UHIYOU", Kind::Long, 0, false, "受渡金額"},
    {"KTESUURYOU", Kind::Long, 0, false, "成立時の売買委託手数料"},
    {"UTESUURYOU", Kind::Long, 0, false, "売却時の売買委託手数料"},
    {"TAXSELECT", Kind::Integer, 0, false, "キャピタル・ゲイン課税の方式"},
    {"TAXYUUKA", Kind::Long, 0, false, "ｷｬﾋﾟﾀﾙｹﾞｲﾝ課税"},
    {"TAXMARKET", Kind::Long, 0, false, "有価証券取引税"},
    {"TARGET", Kind::Long, 0, false, "目標価格"},
    {"SONEKI", Kind::Long, 0, false, "損益"},
    {"NENRI", Kind::Double, 0, false, "年間利回り"},
    {"RIEKIRITSU", Kind::Double, 0, false, "利益率"},
};
constexpr int kColumnCount = int(std::size(kColumns));

// A tracked stock's targets, named as the windows that set them name them.
constexpr char kHighTarget[] = "目標高値";
constexpr char kLowTarget[] = "目標安値";

using PersonalData::Value;

// A text of the file given to a column: empty is Null; numbers convert as the
// runtime converts text (signs, "," separators, halves to even).
std::optional<Value> generalValue(const Column &c, QStringView text)
{
    Value out;
    if (text.isEmpty()) {
        if (c.required)
            return std::nullopt;
        return out;
    }
    switch (c.kind) {
    case Kind::Text:
        if (text.size() > c.size)
            return std::nullopt;
        out.type = Value::Type::Text;
        out.text = text;
        return out;
    case Kind::Integer:
        if (const auto v = Vb::CInt(text.toString())) {
            out.type = Value::Type::Whole;
            out.whole = *v;
            return out;
        }
        return std::nullopt;
    case Kind::Long:
        if (const auto v = Vb::CLng(text.toString())) {
            out.type = Value::Type::Whole;
            out.whole = *v;
            return out;
        }
        return std::nullopt;
    case Kind::Double:
        if (const auto v = Vb::toNumber(text.toString())) {
            out.type = Value::Type::Fraction;
            out.fraction = *v;
            return out;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// A whole number written plainly (digits, a leading "-"), the form the
// program writes, read without the runtime's general conversion; anything
// else goes the general way.
std::optional<qint32> plainWhole(QStringView text)
{
    qsizetype i = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (text.size() - i < 1 || text.size() - i > 9)
        return std::nullopt;
    qint32 v = 0;
    for (; i < text.size(); ++i) {
        const ushort u = text.at(i).unicode();
        if (u < '0' || u > '9')
            return std::nullopt;
        v = v * 10 + (u - '0');
    }
    return text.startsWith(QLatin1Char('-')) ? -v : v;
}

// A fraction written plainly (digits with one "." among them, a leading
// "-"), the form the program writes: read from the same characters as the
// runtime's conversion reads them, without a string per value. Up to 15
// digits it is their whole number divided by a power of ten, both exact, so
// the one rounding of the division gives the nearest double as the general
// reading does.
std::optional<double> plainFraction(QStringView text)
{
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QStringView number = text.mid(negative ? 1 : 0);
    char plain[40];
    if (number.isEmpty() || number.size() > qsizetype(sizeof plain))
        return std::nullopt;
    bool point = false;
    int digits = 0, decimals = 0;
    qint64 whole = 0;
    for (qsizetype i = 0; i < number.size(); ++i) {
        const ushort u = number.at(i).unicode();
        if (u == '.' && !point) {
            point = true;
        } else if (u >= '0' && u <= '9') {
            if (digits < 15)
                whole = whole * 10 + (u - '0');
            ++digits;
            decimals += point;
        } else {
            return std::nullopt;
        }
        plain[i] = char(u);
    }
    if (digits == 0)
        return std::nullopt;
    double v = 0;
    if (digits <= 15) {
        v = double(whole) / kPowersOfTen[decimals];
    } else {
        const char *const end = plain + number.size();
        const auto r = std::from_chars(plain, end, v);
        if (r.ec != std::errc() || r.ptr != end)
            return std::nullopt;
    }
    return negative ? -v : v;
}

// Older files carried every fraction in 15 significant digits, and the
// largest ones then read above the largest double: "1.79769313486232E+308".
// A text up to that rounding of it, and no further, is the largest double.
std::optional<double> roundedLargest(QStringView text)
{
    const bool negative = text.startsWith(QLatin1Char('-'));
    qsizetype i = negative ? 1 : 0;
    char digits[32];
    int count = 0, wholeDigits = 0, leadingZeros = 0;
    bool point = false, significant = false;
    for (; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u == u'.' && !point) {
            point = true;
        } else if (u >= u'0' && u <= u'9') {
            wholeDigits += !point;
            if (u == u'0' && !significant) {
                ++leadingZeros;
            } else {
                significant = true;
                if (count == int(sizeof digits))
                    return std::nullopt;
                digits[count++] = char(u);
            }
        } else {
            break;
        }
    }
    if (!significant || i == text.size() || (text.at(i) != QLatin1Char('E') && text.at(i) != QLatin1Char('e')))
        return std::nullopt;
    ++i;
    const bool negativeExponent = i < text.size() && text.at(i) == QLatin1Char('-');
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    int exponent = 0, exponentDigits = 0;
    for (; i < text.size() && exponentDigits < 6; ++i, ++exponentDigits) {
        const char16_t u = text.at(i).unicode();
        if (u < u'0' || u > u'9')
            return std::nullopt;
        exponent = exponent * 10 + (u - u'0');
    }
    if (exponentDigits == 0 || i != text.size())
        return std::nullopt;
    // The power of ten of the first significant digit.
    const int first = (negativeExponent ? -exponent : exponent) + wholeDigits - leadingZeros - 1;
    while (count > 0 && digits[count - 1] == '0')
        --count;
    static constexpr char largest[] = "179769313486232";
    constexpr int largestCount = int(sizeof largest) - 1;
    // Trailing zeros dropped: digits longer than the largest's with the same
    // start are above it.
    if (first != 308
        || std::lexicographical_compare(largest, largest + largestCount, digits, digits + count))
        return std::nullopt;
    const double v = std::numeric_limits<double>::max();
    return negative ? -v : v;
}

// A fraction's text read as a number: the plain form, the runtime's number
// test, and what the save writes for the values beyond the numbers.
std::optional<double> numberValue(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    if (const auto v = plainFraction(text))
        return v;
    if (const auto v = Vb::toNumber(text.toString()))
        return v;
    if (text == QLatin1String("inf"))
        return std::numeric_limits<double>::infinity();
    if (text == QLatin1String("-inf"))
        return -std::numeric_limits<double>::infinity();
    if (text == QLatin1String("nan"))
        return std::numeric_limits<double>::quiet_NaN();
    return std::nullopt;
}

std::optional<Value> columnValue(const Column &c, QStringView text)
{
    if (!text.isEmpty() && (c.kind == Kind::Long || c.kind == Kind::Integer)) {
        if (const auto v = plainWhole(text)) {
            if (c.kind == Kind::Long || (*v >= -32768 && *v <= 32767))
                return Value{Value::Type::Whole, *v, 0, {}};
        }
    } else if (!text.isEmpty() && c.kind == Kind::Double) {
        if (const auto v = PersonalData::fractionValue(text))
            return Value{Value::Type::Fraction, 0, *v, {}};
        return std::nullopt;
    }
    return generalValue(c, text);
}

// A trade's value as a refusal names it: "利益率の値".
QString valueOf(const Column &c)
{
    return QString::fromUtf8(c.label) + QStringLiteral("の値");
}

// Where an entry of the file stands: its line when known, its section and key.
QString where(const QString &section, QStringView key, int line = 0)
{
    const QString entry = QStringLiteral("[%1] %2: ").arg(section, quotedExcerpt(key));
    return line > 0 ? QStringLiteral("%1行目 ").arg(line) + entry : entry;
}

// The refusal of a value holding a NUL: no column keeps one, and a value
// stored with it would come back cut, or be refused by the next reader.
QString holdsNul(const QString &what, QStringView text)
{
    return QStringLiteral("%1「%2」は NUL 文字を含むため使えません。").arg(what, quotedExcerpt(text));
}

// One entry of a section: its key and value, and the line it stands on.
struct Entry
{
    QStringView key;
    QStringView value;
    int line = 0;
};

// The entries of a section as (key, value), views into the file's text: the
// lines under the section's heading, each split at its first "=", both sides
// trimmed; ";" comments and entries with an empty key are passed over. A line
// without "=" makes the file malformed. The whole file has been checked, so a
// section's heading is there once at most and every line is under a heading.
std::optional<QList<Entry>> entries(const QList<PrivateProfile::TextLine> &lines, const QString &section,
                                    QString *problem)
{
    QList<Entry> out;
    bool inside = false;
    for (const PrivateProfile::TextLine &l : lines) {
        if (l.heading) {
            inside = l.heading->compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inside)
            continue;
        const QStringView line = l.text;
        ScanWork::add(2 * line.size() + 1);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QStringView key = PrivateProfile::trimmed(eq < 0 ? line : line.left(eq));
        if (key.startsWith(QLatin1Char(';')))
            continue;
        if (eq < 0) {
            if (problem)
                *problem = QStringLiteral("[%1] 「%2」: 「=」のない行があります。").arg(section, quotedExcerpt(key));
            return std::nullopt;
        }
        if (key.isEmpty())
            continue;
        out.append({key, PrivateProfile::trimmed(line.mid(eq + 1)), l.number});
    }
    return out;
}

// The file's path as a refusal names it: its characters as the quoted
// lines show them (a right-to-left override in a file name would turn the
// whole message round), and a path from a deep folder shortened in its
// middle, so that the file's name and the reason after it fit any screen.
QString shownPath(const QString &path)
{
    return quotedPath(QDir::toNativeSeparators(path), 120);
}

void setProblem(QString *problem, const QString &text)
{
    if (problem)
        *problem = text;
}

// The values of a trade as the file gives them (each followed by ","), each
// converted to its column's type and given to fn(column, value) in column
// order. False, with *problem saying where and what, at the first value that
// is missing, holds a NUL or does not convert; key and line name the entry.
template<typename Fn>
bool tradeValues(QStringView key, int line, QStringView trade, QString *problem, Fn fn)
{
    qsizetype from = 0;
    const char16_t *const chars = trade.utf16();
    for (int i = 0; i < kColumnCount; ++i) {
        const Column &c = kColumns[i];
        // Values are a few characters long: looked for in place rather than
        // through the general search.
        qsizetype comma = from;
        bool nul = false;
        while (comma < trade.size() && chars[comma] != u',') {
            nul |= chars[comma] == u'\0';
            ++comma;
        }
        if (comma == trade.size()) {
            setProblem(problem, where(sectionTrades, key, line)
                                    + QStringLiteral("値が%1個に足りません（各値のあとに「,」）。").arg(kColumnCount));
            return false;
        }
        const QStringView text = trade.mid(from, comma - from);
        ScanWork::add(2 * (comma - from) + 1);
        if (nul) {
            setProblem(problem, where(sectionTrades, key, line) + holdsNul(valueOf(c), text));
            return false;
        }
        const std::optional<Value> v = columnValue(c, text);
        if (!v) {
            setProblem(problem, where(sectionTrades, key, line)
                                    + (text.isEmpty() ? QStringLiteral("%1がありません。").arg(valueOf(c))
                                                      : QStringLiteral("%1「%2」%3は使えません。")
                                                            .arg(valueOf(c), quotedExcerpt(text), widthNote(text))));
            return false;
        }
        fn(i, *v);
        from = comma + 1;
    }
    return true;
}

// Every line of the file must belong to one of its two sections: a heading
// of any other name (a damaged "[MY_STOCK]") or a line before the first
// heading (a heading that a NUL byte turned into text) would hide the
// entries under it, and the load would then empty that table. A section
// given twice would hide the second one's entries the same way.
bool wholeFileChecked(const QList<PrivateProfile::TextLine> &lines, QString *problem)
{
    QSet<QString> seen;
    for (const PrivateProfile::TextLine &line : lines) {
        const auto at = [&line] { return QStringLiteral("%1行目「%2」: ").arg(line.number).arg(quotedExcerpt(line.text)); };
        if (line.heading) {
            const QString name = line.heading->toString().toUpper();
            if (name != sectionTrades && name != sectionTracked) {
                setProblem(problem, at() + QStringLiteral("[%1] と [%2] のほかの見出しがあります。")
                                             .arg(sectionTrades, sectionTracked));
                return false;
            }
            if (seen.contains(name)) {
                setProblem(problem, at() + QStringLiteral("[%1] の見出しが二度あります。").arg(name));
                return false;
            }
            seen.insert(name);
        } else if (seen.isEmpty()) {
            setProblem(problem, at() + QStringLiteral("[%1] にも [%2] にも属さない行があります。")
                                         .arg(sectionTrades, sectionTracked));
            return false;
        }
    }
    return true;
}

// Where a file whose last line has no line end stops, or nothing when the
// file ends with its line end (or with blanks after it). The program ends
// every line it writes with CR LF: a last line without it is a file cut
// short, most likely inside the value it ends with, even when what is left
// of that value reads as one ("REC3=7203,0,250" of a low target of 2500),
// and every line after the cut is lost with it. *valueMissing is set when
// the line stops where a value should begin ("REC3=7203,0,"): the value is
// lost altogether, and the line made whole would store none.
std::optional<QString> lastLineCut(QStringView text, const QList<PrivateProfile::TextLine> &lines, bool *valueMissing)
{
    *valueMissing = false;
    qsizetype lineEnd = text.size();
    while (lineEnd > 0 && text.at(lineEnd - 1) != QLatin1Char('\r') && text.at(lineEnd - 1) != QLatin1Char('\n'))
        --lineEnd;
    ScanWork::add(text.size() - lineEnd + 1);
    if (PrivateProfile::trimmed(text.mid(lineEnd)).isEmpty() || lines.isEmpty())
        return std::nullopt;
    const PrivateProfile::TextLine &last = lines.constLast();
    const QString plainly = QStringLiteral("%1行目「%2」: 最後の行に改行がありません。").arg(last.number).arg(quotedExcerpt(last.text));
    if (last.heading)
        return plainly;
    std::optional<QStringView> section;
    for (qsizetype i = lines.size() - 2; i >= 0 && !section; --i)
        section = lines.at(i).heading;
    const qsizetype eq = last.text.indexOf(QLatin1Char('='));
    const QStringView key = PrivateProfile::trimmed(last.text.left(std::max<qsizetype>(eq, 0)));
    const bool trades = section && section->compare(sectionTrades, Qt::CaseInsensitive) == 0;
    const bool tracked = section && section->compare(sectionTracked, Qt::CaseInsensitive) == 0;
    if ((!trades && !tracked) || eq < 0 || key.isEmpty() || key.startsWith(QLatin1Char(';')))
        return plainly;

    // The value the line ends in: the one after its last comma.
    const QStringView value = PrivateProfile::trimmed(last.text.mid(eq + 1));
    const int values = trades ? kColumnCount : 3;
    int commas = 0;
    qsizetype from = 0;
    for (qsizetype comma; commas < values && (comma = value.indexOf(QLatin1Char(','), from)) >= 0; ++commas)
        from = comma + 1;
    const QString at = where(trades ? sectionTrades : sectionTracked, key, last.number);
    // Every value there, each followed by its comma: the line ends after them.
    if (trades && commas == values)
        return at + QStringLiteral("最後の行に改行がありません。");
    QString field;
    if (trades)
        field = valueOf(kColumns[commas]);
    else
        field = commas == 0 ? QStringLiteral("銘柄コード") : QString::fromUtf8(commas == 1 ? kHighTarget : kLowTarget);
    const QStringView piece = value.mid(from);
    *valueMissing = piece.isEmpty();
    QString why = piece.isEmpty() ? QStringLiteral("最後の行に改行がなく、%1がないまま終わっています。").arg(field)
                                  : QStringLiteral("最後の行に改行がなく、%1「%2」%3で終わっています。")
                                        .arg(field, quotedExcerpt(piece), widthNote(piece));
    if (trades)
        why += QStringLiteral("値が%1個に足りません。").arg(kColumnCount);
    else if (commas < 2)
        why += QStringLiteral("「銘柄コード,高値,安値」の形ではありません。");
    return at + why;
}

} // namespace

void clsProfile::setDialogs(const Dialogs &d)
{
    dialogs() = d;
}

bool clsProfile::SavePrivateProfile(QString &rPath)
{
    // The data is checked before the user is asked about the file there: a
    // save that cannot go ahead is refused without a question it would not
    // honour.
    QString problem;
    const std::optional<QByteArray> bytes = PersonalData::build(&problem);
    if (!bytes && !problem.isEmpty()) {
        if (dialogs().refuse)
            dialogs().refuse(QStringLiteral("個人情報ファイルを保存できません。ファイルには何も書いていません。\r\n") + shownPath(rPath)
                             + QStringLiteral("\r\n") + problem);
        return false;
    }
    if (bytes && QFileInfo::exists(rPath)) {
        if (!dialogs().confirmOverwrite || !dialogs().confirmOverwrite(rPath))
            return false;
    }
    if (!bytes) {
        if (dialogs().systemError)
            dialogs().systemError(QStringLiteral("Profile Class - SavePrivateProfile"));
        return false;
    }
    QString error;
    if (!PersonalData::writeFile(rPath, *bytes, &error)) {
        if (dialogs().refuse)
            dialogs().refuse(QStringLiteral("個人情報ファイルを保存できません。\r\n") + error);
        return false;
    }
    return true;
}

bool clsProfile::LoadPrivateProfile(QString &rPath)
{
    const QFileInfo info(rPath);
    if (!info.isFile()) {
        if (dialogs().refuse)
            dialogs().refuse(QStringLiteral("個人情報ファイルが見つかりません。\r\n") + shownPath(rPath));
        return false;
    }
    QFile file(rPath);
    if (!file.open(QIODevice::ReadOnly)) {
        if (dialogs().refuse)
            dialogs().refuse(QStringLiteral("個人情報ファイルを開けません。\r\n") + shownPath(rPath));
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    QString problem;
    const std::optional<PersonalData::Contents> contents = PersonalData::parse(bytes, &problem);
    Database::clearFailure(KabuDB());
    if (!contents || !PersonalData::apply(*contents, &problem)) {
        // The database would not take the data: held by the other program
        // past the wait, or a full disk. The user is told which, not the file blamed.
        const Database::Failure why = Database::lastFailure(KabuDB());
        if (contents && problem.isEmpty() && (why.held() || why.full()))
            problem = Database::failureText(why);
        if (!problem.isEmpty()) {
            if (dialogs().refuse)
                dialogs().refuse(QStringLiteral("個人情報ファイルを読み込めません。データは変更していません。\r\n") + shownPath(rPath)
                                 + QStringLiteral("\r\n") + problem);
        } else if (dialogs().systemError) {
            dialogs().systemError(QStringLiteral("Profile Class - LoadPrivateProfile"));
        }
        return false;
    }
    return true;
}

namespace {

// Room realText() may fill.
constexpr qsizetype kRealTextRoom = 32;

// The significant digits of a finite value (count of them, the first not 0
// unless the value is) with the decimal exponent of the first, laid out as
// the file carries fractions: plainly from 0.0001 up to 15 whole digits, with
// an exponent of at least two digits beyond ("1.5E+20", "1E-05").
char *layOut(char *o, bool negative, const char *digits, int count, int exponent)
{
    if (negative)
        *o++ = '-';
    if (exponent < -4 || exponent >= 15) {
        *o++ = digits[0];
        if (count > 1) {
            *o++ = '.';
            o = std::copy(digits + 1, digits + count, o);
        }
        *o++ = 'E';
        *o++ = exponent < 0 ? '-' : '+';
        const int magnitude = std::abs(exponent);
        if (magnitude < 10)
            *o++ = '0';
        return std::to_chars(o, o + 4, magnitude).ptr;
    }
    if (exponent < 0) {
        *o++ = '0';
        *o++ = '.';
        o = std::fill_n(o, -exponent - 1, '0');
        return std::copy(digits, digits + count, o);
    }
    const int whole = exponent + 1;
    if (count <= whole)
        return std::fill_n(std::copy(digits, digits + count, o), whole - count, '0');
    o = std::copy(digits, digits + whole, o);
    *o++ = '.';
    return std::copy(digits + whole, digits + count, o);
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A fraction as the file carries it, written at `to` (kRealTextRoom bytes),
// giving the end: its 15 significant digits as files have always carried
// them (Qt's "g" form with a capital "E", trailing zeros dropped), whenever
// those read back as this very value; otherwise the fewest digits that do
// (16 or 17), laid out the same way, so that every value the load meets is
// the value saved. Infinities and NaN are written as Qt writes them.
char *realText(char *to, double v)
{
    const auto qtText = [to](double x) {
        QByteArray s = QString::number(x, 'g', 15).toLatin1();
        s.replace('e', 'E');
        const qsizetype n = std::min(s.size(), kRealTextRoom);
        std::memcpy(to, s.constData(), size_t(n));
        return to + n;
    };
    if (!std::isfinite(v))
        return qtText(v);
    // The shortest digits that read back as v, "d.ddde+XX".
    char sci[kRealTextRoom];
    const auto r = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific);
    const char *const e = std::find(sci, r.ptr, 'e');
    const bool negative = sci[0] == '-';
    char digits[20];
    int count = 0;
    for (const char *d = sci + negative; d < e && count < 20; ++d)
        if (*d != '.')
            digits[count++] = *d;
    int exponent = 0;
    std::from_chars(e + 1 + (e[1] == '+'), r.ptr, exponent);
    // Up to 15 digits a normal value's shortest form is its 15-digit form.
    // Beyond, and below the normal range (where a double holds fewer digits
    // and the two forms part), the 15 digits stay when they read back as a
    // number, without the allowance made for older files.
    if (count > 15 || (v != 0 && !std::isnormal(v))) {
        char *const end = qtText(v);
        const auto back = numberValue(QString::fromLatin1(to, end - to));
        if (back && sameBits(*back, v))
            return end;
    }
    return layOut(to, negative, digits, count, exponent);
}

} // namespace

QString PersonalData::valueText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        char text[kRealTextRoom];
        return QString::fromLatin1(text, realText(text, value.toDouble()) - text);
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    default:
        return value.toString();
    }
}

std::optional<double> PersonalData::fractionValue(QStringView text)
{
    if (const auto v = numberValue(text))
        return v;
    return roundedLargest(text);
}

QString PersonalData::withExtension(const QString &name)
{
    if (name.right(4).toUpper() == QLatin1String(".KBR"))
        return name;
    return name + QStringLiteral(".kbr");
}

namespace {

bool isBlankByte(char c)
{
    const uchar u = uchar(c);
    return (u >= 0x09 && u <= 0x0d) || u == 0x1a || u == 0x20;
}

// The file's bytes as they are written, appended through a cursor: a trade
// book of thousands of rows is written value by value.
class FileBytes
{
public:
    // At least n bytes free after the end; advance() with what was used.
    char *room(qsizetype n)
    {
        if (m_size + n > m_bytes.size())
            m_bytes.resize(std::max(2 * m_bytes.size(), m_size + n + 4096));
        return m_bytes.data() + m_size;
    }
    void advance(const char *end) { m_size = end - m_bytes.constData(); }
    void put(char c) { *room(1) = c, ++m_size; }
    void put(const char *p, qsizetype n)
    {
        std::memcpy(room(n), p, size_t(n));
        m_size += n;
    }
    void put(const QByteArray &bytes) { put(bytes.constData(), bytes.size()); }
    qsizetype size() const { return m_size; }
    QByteArrayView from(qsizetype from) const { return QByteArrayView(m_bytes.constData() + from, m_size - from); }
    // Drops the blanks that lead what was written from `from` on.
    void dropBlanks(qsizetype from)
    {
        qsizetype blanks = 0;
        while (from + blanks < m_size && isBlankByte(m_bytes.at(from + blanks)))
            ++blanks;
        if (!blanks)
            return;
        std::memmove(m_bytes.data() + from, m_bytes.constData() + from + blanks, size_t(m_size - from - blanks));
        m_size -= blanks;
    }
    QByteArray take()
    {
        m_bytes.truncate(m_size);
        return std::move(m_bytes);
    }

private:
    QByteArray m_bytes;
    qsizetype m_size = 0;
};

// A column of the current row as the file writes it, appended in code page
// 932: texts that are plain ASCII go over as they are, numbers as valueText
// gives them.
void appendValue(FileBytes &out, const Database::Statement::Column &v)
{
    switch (v.type) {
    case Database::Statement::Type::Null:
        return;
    case Database::Statement::Type::Integer: {
        char *to = out.room(24);
        out.advance(std::to_chars(to, to + 24, v.integer).ptr);
        return;
    }
    case Database::Statement::Type::Real: {
        char *to = out.room(kRealTextRoom);
        out.advance(realText(to, v.real));
        return;
    }
    default:
        for (int i = 0; i < v.bytes; ++i)
            if (uchar(v.utf8[i]) >= 0x80) {
                out.put(CodePage932::encode(QString::fromUtf8(v.utf8, v.bytes)));
                return;
            }
        out.put(v.utf8, v.bytes);
        return;
    }
}

// Why the file cannot carry a text, or "": the load splits a trade at its
// commas and the file into lines at its line breaks, so such a value would
// come back cut into pieces (and the load then refuse the whole file); a
// character that code page 932 has no code for would come back as "?".
QString cannotCarry(const Database::Statement::Column &v)
{
    if (v.type != Database::Statement::Type::Text && v.type != Database::Statement::Type::Blob)
        return QString();
    bool beyondAscii = false;
    for (int i = 0; i < v.bytes; ++i) {
        if (v.utf8[i] == ',' || v.utf8[i] == '\r' || v.utf8[i] == '\n')
            return QStringLiteral("「,」か改行");
        // The load refuses a value holding a NUL: the save does not write one.
        if (v.utf8[i] == '\0')
            return QStringLiteral(" NUL 文字");
        beyondAscii = beyondAscii || uchar(v.utf8[i]) >= 0x80;
    }
    if (!beyondAscii)
        return QString();
    const QString text = QString::fromUtf8(v.utf8, v.bytes);
    return CodePage932::unwritableName(text, CodePage932::unwritableAt(text));
}

// A value the save refuses, with the reason: "<what>は<because>ため、…".
QString notWritable(const QString &what, const QString &because)
{
    return what + QStringLiteral("は%1ため、個人情報ファイルに書けません。").arg(because);
}

QString cannotCarry(const QString &what, const QString &why)
{
    return notWritable(what, why + QStringLiteral("を含む"));
}

// The text the load reads of a value just written (`written`): a value that
// starts its line without the blanks that the load drops there; plain ASCII
// straight from the bytes into `plain`, anything else decoded as the load
// decodes the file into `decoded`.
QStringView readAsLoaded(QByteArrayView written, bool startsLine, char16_t (&plain)[64], QString &decoded)
{
    while (startsLine && !written.isEmpty() && isBlankByte(written.front()))
        written = written.sliced(1);
    if (written.size() <= qsizetype(std::size(plain))) {
        qsizetype n = 0;
        for (; n < written.size() && uchar(written.at(n)) < 0x80; ++n)
            plain[n] = char16_t(uchar(written.at(n)));
        if (n == written.size())
            return QStringView(plain, n);
    }
    decoded = CodePage932::decode(written.toByteArray());
    return decoded;
}

// Why the load would not give a value back as the database holds it, or ""
// when it would: what was written of it (`loaded`, as the load reads it)
// goes through the load's own reading into its column. A number must come
// back as the same number; a key's text (`exact`) as the same text, which
// the blanks the load drops before a line's first value would change.
QString changedByLoad(const Column &c, const Database::Statement::Column &v, QStringView loaded, bool exact)
{
    using Type = Database::Statement::Type;
    // The file gives every column its value as text: a text in a number
    // column would be refused, or read as a number the database never held.
    // An empty one is nothing either way.
    if (c.kind != Kind::Text && (v.type == Type::Text || v.type == Type::Blob) && v.bytes > 0)
        return QStringLiteral("数値ではない");
    const std::optional<Value> back = columnValue(c, loaded);
    if (!back) {
        if (loaded.isEmpty())
            return QStringLiteral("空の");
        switch (c.kind) {
        case Kind::Text:
            return QStringLiteral("%1文字を超える").arg(c.size);
        case Kind::Integer:
            return QStringLiteral("整数の範囲（-32768～32767）にない");
        case Kind::Long:
            return QStringLiteral("整数の範囲（-2147483648～2147483647）にない");
        case Kind::Double:
            return QStringLiteral("数値として読めない");
        }
    }
    const auto becomes = [&back, loaded] {
        QString shown;
        if (back->type == Value::Type::Whole)
            shown = QString::number(back->whole);
        else if (back->type == Value::Type::Fraction)
            shown = QString::number(back->fraction, 'g', 17);
        else
            shown = loaded.toString();
        return QStringLiteral("読み込むと「%1」に変わる").arg(quotedExcerpt(shown));
    };
    if (c.kind == Kind::Text) {
        // A text comes back as written; only a key must come back as itself.
        if (exact && (v.type == Type::Text || v.type == Type::Blob)
            && (back->type != Value::Type::Text || back->text != QString::fromUtf8(v.utf8, v.bytes)))
            return becomes();
        return QString();
    }
    constexpr qint64 exactInDouble = qint64(1) << 53;
    switch (v.type) {
    case Type::Null:
        return back->type == Value::Type::Null ? QString() : becomes();
    case Type::Integer:
        if (back->type == Value::Type::Whole && back->whole == v.integer)
            return QString();
        if (back->type == Value::Type::Fraction && v.integer >= -exactInDouble && v.integer <= exactInDouble
            && back->fraction == double(v.integer))
            return QString();
        return becomes();
    case Type::Real:
        if (back->type == Value::Type::Fraction && sameBits(back->fraction, v.real))
            return QString();
        if (back->type == Value::Type::Whole && double(back->whole) == v.real)
            return QString();
        // A fraction in a whole-number column would come back rounded.
        if (back->type == Value::Type::Whole && std::isfinite(v.real) && v.real != std::nearbyint(v.real))
            return QStringLiteral("整数ではない");
        return becomes();
    case Type::Text:
    case Type::Blob:
        break;
    }
    return QString();
}

// What a refusal quotes of a value, in its quotes: a text as the database
// holds it, said to be full-width where it is, a number as the file writes it.
QString shownValue(const Database::Statement::Column &v, QByteArrayView written)
{
    using Type = Database::Statement::Type;
    if (v.type == Type::Text || v.type == Type::Blob) {
        const QString text = QString::fromUtf8(v.utf8, v.bytes);
        return QStringLiteral("「%1」%2").arg(quotedExcerpt(text), widthNote(text));
    }
    return QStringLiteral("「%1」").arg(quotedExcerpt(QString::fromLatin1(written)));
}

// One "RECn=value" line of a section, its heading before the first; blanks
// that lead the value are dropped as the profile calls drop them.
template<typename Fill>
void appendEntry(FileBytes &out, const char *heading, int number, Fill fill)
{
    if (number == 1)
        out.put(heading, qsizetype(std::strlen(heading)));
    char *key = out.room(24);
    std::memcpy(key, "REC", 3);
    char *end = std::to_chars(key + 3, key + 23, number).ptr;
    *end++ = '=';
    out.advance(end);
    const qsizetype from = out.size();
    fill();
    out.dropBlanks(from);
    out.put("\r\n", 2);
}

} // namespace

std::optional<QByteArray> PersonalData::build(QString *problem, QString *error)
{
    // Read straight from the engine's statements and written straight into
    // the file's bytes: a trade book holds thousands of rows.
    QStringList names;
    for (const Column &c : kColumns)
        names << Database::quoteName(QString::fromLatin1(c.name));
    Database::Statement q(KabuDB(), QStringLiteral("SELECT %1 FROM MYSTOCK").arg(names.join(QLatin1Char(','))));
    if (!q.isValid()) {
        if (error)
            *error = q.errorText();
        return std::nullopt;
    }
    FileBytes out;
    char16_t plain[64];
    QString decoded;
    int count = 0;
    Database::Statement::Column row[kColumnCount];
    while (q.next()) {
        // Each column read from the engine once: checked, written, read back.
        for (int i = 0; i < kColumnCount; ++i)
            row[i] = q.column(i);
        for (int i = 0; i < kColumnCount; ++i) {
            const Database::Statement::Column &v = row[i];
            if (const QString why = cannotCarry(v); !why.isEmpty()) {
                const QString value = quotedExcerpt(QString::fromUtf8(v.utf8, v.bytes));
                setProblem(problem, QStringLiteral("[%1] 銘柄コード「%2」の取引番号%3: ")
                                        .arg(sectionTrades, quotedExcerpt(q.text(0)), quotedExcerpt(q.text(1)))
                                    + cannotCarry(QStringLiteral("%1「%2」").arg(valueOf(kColumns[i]), value), why));
                return std::nullopt;
            }
        }
        // Each value as written goes back through the load's reading: what
        // the load would refuse, or give back changed, the save refuses.
        QString refused;
        appendEntry(out, "[MY_STOCK]\r\n", ++count, [&] {
            for (int i = 0; i < kColumnCount; ++i) {
                const qsizetype from = out.size();
                const Database::Statement::Column &v = row[i];
                appendValue(out, v);
                if (refused.isEmpty()) {
                    const QStringView loaded = readAsLoaded(out.from(from), i == 0, plain, decoded);
                    if (const QString why = changedByLoad(kColumns[i], v, loaded, i == 0); !why.isEmpty())
                        refused = notWritable(valueOf(kColumns[i]) + shownValue(v, out.from(from)), why);
                }
                out.put(',');
            }
        });
        if (!refused.isEmpty()) {
            setProblem(problem, QStringLiteral("[%1] 銘柄コード「%2」の取引番号%3: ")
                                    .arg(sectionTrades, quotedExcerpt(q.text(0)), quotedExcerpt(q.text(1)))
                                + refused);
            return std::nullopt;
        }
    }
    if (!q.done()) {
        if (error)
            *error = q.errorText();
        return std::nullopt;
    }
    Database::Statement t(KabuDB(), QStringLiteral("SELECT SCODE,HEIGHT,LOW FROM VewData WHERE CHACE=1"));
    if (!t.isValid()) {
        if (error)
            *error = t.errorText();
        return std::nullopt;
    }
    count = 0;
    while (t.next()) {
        if (const QString why = cannotCarry(t.column(0)); !why.isEmpty()) {
            setProblem(problem, QStringLiteral("[%1] ").arg(sectionTracked)
                                    + cannotCarry(QStringLiteral("銘柄コード「%1」").arg(quotedExcerpt(t.text(0))), why));
            return std::nullopt;
        }
        // The code must come back as the registered code it is, each target
        // as the same whole number.
        static const Column code{"", Kind::Text, std::numeric_limits<int>::max(), false, ""};
        static const Column target{"", Kind::Long, 0, false, ""};
        QString refused;
        appendEntry(out, "[CHASE]\r\n", ++count, [&] {
            for (int i = 0; i < 3; ++i) {
                if (i > 0)
                    out.put(',');
                const qsizetype from = out.size();
                const Database::Statement::Column v = t.column(i);
                appendValue(out, v);
                if (!refused.isEmpty())
                    continue;
                const QStringView loaded = readAsLoaded(out.from(from), i == 0, plain, decoded);
                if (const QString why = changedByLoad(i == 0 ? code : target, v, loaded, i == 0); !why.isEmpty())
                    refused = i == 0 ? notWritable(QString(), why)
                                     : notWritable(QStringLiteral("の%1%2")
                                                       .arg(QString::fromUtf8(i == 1 ? kHighTarget : kLowTarget),
                                                            shownValue(v, out.from(from))),
                                                   why);
            }
        });
        if (!refused.isEmpty()) {
            setProblem(problem, QStringLiteral("[%1] 銘柄コード「%2」").arg(sectionTracked, quotedExcerpt(t.text(0))) + refused);
            return std::nullopt;
        }
    }
    if (!t.done()) {
        if (error)
            *error = t.errorText();
        return std::nullopt;
    }
    return out.take();
}

bool PersonalData::writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    return WholeFile::save(path, bytes, error);
}

std::optional<PersonalData::Contents> PersonalData::parse(const QByteArray &bytes, QString *problem)
{
    Contents contents;
    contents.text = CodePage932::decode(bytes);
    const QList<PrivateProfile::TextLine> lines = PrivateProfile::textLines(contents.text);

    // An empty file is the file of empty data; a file with text but neither
    // section is some other file, and loading it would empty the trade book.
    const bool eitherSection = std::any_of(lines.cbegin(), lines.cend(), [](const PrivateProfile::TextLine &l) {
        return l.heading
               && (l.heading->compare(sectionTrades, Qt::CaseInsensitive) == 0
                   || l.heading->compare(sectionTracked, Qt::CaseInsensitive) == 0);
    });
    if (!lines.isEmpty() && !eitherSection) {
        setProblem(problem, QStringLiteral("[%1] も [%2] もありません。個人情報ファイルではありません。")
                                .arg(sectionTrades, sectionTracked));
        return std::nullopt;
    }
    // Every line's entry read and checked, into `contents`: false, with *why
    // saying where and what, at the first that is malformed.
    const auto readEntries = [&](QString *why) -> bool {
        if (!wholeFileChecked(lines, why))
            return false;

        const auto trades = entries(lines, sectionTrades, why);
        if (!trades)
            return false;
        // Checked here and converted again as they are stored: a trade book of
        // thousands of rows is not held a second time, value by value.
        QSet<QPair<QStringView, qint64>> tradeKeys;
        tradeKeys.reserve(trades->size());
        contents.trades.reserve(trades->size());
        for (const auto &[key, value, line] : *trades) {
            // A trade is its code and its number: the table holds each pair once.
            QPair<QStringView, qint64> tradeKey;
            const bool converted = tradeValues(key, line, value, why, [&tradeKey](int column, const Value &v) {
                if (column == 0)
                    tradeKey.first = v.text;
                else if (column == 1)
                    tradeKey.second = v.whole;
            });
            if (!converted)
                return false;
            if (tradeKeys.contains(tradeKey)) {
                setProblem(why, where(sectionTrades, key, line)
                                    + QStringLiteral("銘柄コード「%1」の取引番号%2 が重複しています。")
                                          .arg(quotedExcerpt(tradeKey.first), QString::number(tradeKey.second)));
                return false;
            }
            tradeKeys.insert(tradeKey);
            contents.trades << value;
        }

        const auto tracked = entries(lines, sectionTracked, why);
        if (!tracked)
            return false;
        const Column target{"", Kind::Long, 0, false, ""};
        for (const auto &[key, value, line] : *tracked) {
            ScanWork::add(3 * value.size() + 1);
            const qsizetype first = value.indexOf(QLatin1Char(','));
            const qsizetype second = first < 0 ? -1 : value.indexOf(QLatin1Char(','), first + 1);
            if (second < 0) {
                setProblem(why, where(sectionTracked, key, line) + QStringLiteral("「銘柄コード,高値,安値」の形ではありません。"));
                return false;
            }
            Tracked t;
            t.scode = value.left(first);
            const QStringView height = value.mid(first + 1, second - first - 1);
            const QStringView low = value.mid(second + 1);
            const struct
            {
                const char *what;
                QStringView text;
            } fields[] = {{"銘柄コード", t.scode}, {kHighTarget, height}, {kLowTarget, low}};
            for (const auto &f : fields) {
                if (f.text.contains(QChar(u'\0'))) {
                    setProblem(why, where(sectionTracked, key, line) + holdsNul(QString::fromUtf8(f.what), f.text));
                    return false;
                }
            }
            const auto h = columnValue(target, height);
            const auto l = columnValue(target, low);
            if (!h || !l) {
                setProblem(why, where(sectionTracked, key, line)
                                    + QStringLiteral("%1「%2」%3は使えません。")
                                          .arg(QString::fromUtf8(h ? kLowTarget : kHighTarget),
                                               quotedExcerpt(h ? low : height), widthNote(h ? low : height)));
                return false;
            }
            t.height = *h;
            t.low = *l;
            contents.tracked << t;
        }
        return true;
    };
    // A file cut in its last line is refused as cut, whatever else is wrong
    // in its entries:
    // the advice to add the line end only where that alone makes the file
    // one that loads (the lines are the same with it), never where values
    // are missing, nor where the line stops before its last value, which
    // the file made whole would store as none.
    bool valueMissing = false;
    if (const std::optional<QString> cut = lastLineCut(contents.text, lines, &valueMissing)) {
        const bool wholeWithLineEnd = !valueMissing && readEntries(nullptr);
        setProblem(problem, *cut + QStringLiteral("ファイルが途中で切れている可能性があります")
                                + (wholeWithLineEnd ? QStringLiteral("（手で作ったファイルなら、最後の行の後に改行を加えてください）")
                                                    : QString())
                                + QStringLiteral("。"));
        return std::nullopt;
    }
    if (!readEntries(problem))
        return std::nullopt;
    return contents;
}

namespace {

// A text of the file bound as UTF-8, the engine's own form.
void bindText(Database::Statement &s, int i, QStringView text)
{
    char plain[64];
    if (text.size() <= qsizetype(sizeof plain)) {
        qsizetype n = 0;
        for (; n < text.size() && text.at(n).unicode() < 0x80; ++n)
            plain[n] = char(text.at(n).unicode());
        if (n == text.size()) {
            s.bindText(i, plain, int(n));
            return;
        }
    }
    const QByteArray utf8 = text.toUtf8();
    s.bindText(i, utf8.constData(), int(utf8.size()));
}

// The tracked stocks' codes as a JSON array of strings, in the file's order:
// every character beyond ASCII, quotes, backslashes and control characters
// written as \uXXXX, which the engine reads back as the same character.
QByteArray jsonTexts(const QList<PersonalData::Tracked> &tracked)
{
    QByteArray out;
    out.reserve(tracked.size() * 8 + 2);
    out += '[';
    for (const PersonalData::Tracked &t : tracked) {
        if (out.size() > 1)
            out += ',';
        out += '"';
        for (const QChar c : t.scode) {
            const char16_t u = c.unicode();
            if (u >= 0x20 && u < 0x7f && u != u'"' && u != u'\\') {
                out += char(u);
            } else {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(u));
                out += escape;
            }
        }
        out += '"';
    }
    out += ']';
    return out;
}

void bindValue(Database::Statement &s, int i, const Value &v)
{
    switch (v.type) {
    case Value::Type::Null:
        s.bindNull(i);
        return;
    case Value::Type::Whole:
        s.bind(i, v.whole);
        return;
    case Value::Type::Fraction:
        s.bind(i, v.fraction);
        return;
    case Value::Type::Text:
        bindText(s, i, v.text);
        return;
    }
}

bool sameValue(const Value &a, const Value &b)
{
    if (a.type != b.type)
        return false;
    switch (a.type) {
    case Value::Type::Null:
        return true;
    case Value::Type::Whole:
        return a.whole == b.whole;
    case Value::Type::Fraction:
        return std::memcmp(&a.fraction, &b.fraction, sizeof a.fraction) == 0;
    case Value::Type::Text:
        return a.text == b.text;
    }
    return false;
}

// A statement's parameters as last bound: the engine keeps them from one run
// to the next, so a value the same as the row before's is not bound again.
class BoundRow
{
public:
    explicit BoundRow(Database::Statement &s) : m_statement(s) {}
    void bind(int column, const Value &v)
    {
        Value &bound = m_bound[column];
        if (m_known[column] && sameValue(bound, v))
            return;
        bindValue(m_statement, column + 1, v);
        bound = v;
        m_known[column] = true;
    }

private:
    Database::Statement &m_statement;
    Value m_bound[kColumnCount];
    bool m_known[kColumnCount] = {};
};

} // namespace

bool PersonalData::apply(const Contents &contents, QString *problem, QString *error)
{
    const QSqlDatabase db = KabuDB();
    // The checks read inside the transaction that the changes are made in,
    // so the engine takes its read lock once for all of them; a check that
    // fails leaves nothing changed.
    Database::Transaction tx(db);
    if (!tx.active()) {
        if (error)
            *error = QStringLiteral("BEGIN");
        return false;
    }
    // Every tracked code looked up in one statement: the first of them, in
    // the file's order, that is not registered.
    if (!contents.tracked.isEmpty()) {
        Database::Statement registered(
            db, QStringLiteral("SELECT j.key FROM json_each(?) AS j "
                               "WHERE NOT EXISTS (SELECT 1 FROM VewData WHERE SCODE = j.value) ORDER BY j.key LIMIT 1"));
        if (!registered.isValid()) {
            if (error)
                *error = registered.errorText();
            return false;
        }
        const QByteArray codes = jsonTexts(contents.tracked);
        registered.bindText(1, codes.constData(), int(codes.size()));
        if (registered.next()) {
            const QStringView code = contents.tracked.value(registered.int64(0)).scode;
            setProblem(problem, QStringLiteral("[%1] 銘柄コード「%2」は登録されていません。").arg(sectionTracked, quotedExcerpt(code)));
            return false;
        }
        if (!registered.done()) {
            if (error)
                *error = registered.errorText();
            return false;
        }
    }

    // Statements bound straight into the engine: a file holds thousands of lines.
    if (!Database::exec(db, QStringLiteral("DELETE FROM MYSTOCK"), {}, error))
        return false;
    QStringList names, marks;
    for (const Column &c : kColumns) {
        names << Database::quoteName(QString::fromLatin1(c.name));
        marks << QStringLiteral("?");
    }
    Database::Statement insert(db, QStringLiteral("INSERT INTO MYSTOCK (%1) VALUES (%2)")
                                       .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    if (!insert.isValid()) {
        if (error)
            *error = insert.errorText();
        return false;
    }
    BoundRow row(insert);
    for (const QStringView trade : contents.trades) {
        if (!tradeValues({}, 0, trade, problem, [&row](int column, const Value &v) { row.bind(column, v); }))
            return false;
        if (!insert.run()) {
            if (error)
                *error = insert.errorText();
            return false;
        }
    }
    if (!Database::exec(db, QStringLiteral("UPDATE URL SET CHACE=0"), {}, error)
        || !Database::exec(db, QStringLiteral("UPDATE TARGET SET HEIGHT=0,LOW=0"), {}, error))
        return false;
    Database::Statement track(db, QStringLiteral("UPDATE VewData SET CHACE=1,HEIGHT=?,LOW=? WHERE SCODE=?"));
    if (!track.isValid()) {
        if (error)
            *error = track.errorText();
        return false;
    }
    for (const Tracked &t : contents.tracked) {
        bindValue(track, 1, t.height);
        bindValue(track, 2, t.low);
        bindText(track, 3, t.scode);
        if (!track.run()) {
            if (error)
                *error = track.errorText();
            return false;
        }
    }
    return tx.commit(error);
}

bool PersonalData::startAnew(QString *error)
{
    const QSqlDatabase db = KabuDB();
    Database::Transaction tx(db);
    if (!tx.active())
        return false;
    if (!Database::exec(db, QStringLiteral("DELETE FROM MYSTOCK"), {}, error)
        || !Database::exec(db, QStringLiteral("UPDATE VewData SET CHACE=0,HEIGHT=0,LOW=0"), {}, error))
        return false;
    return tx.commit(error);
}
