#include "tablebackup.h"

#include "basmaster.h"
#include "codepage932.h"
#include "database.h"
#include "databasecause.h"
#include "pricetables.h"
#include "quotedexcerpt.h"
#include "scanwork.h"
#include "storagetypes.h"
#include "vbruntime.h"
#include "wholefile.h"
#include "widthnote.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>
#include <sqlite3.h>

namespace TableBackup {

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// The column definitions of a CREATE TABLE statement, split at the commas
// that stand outside parentheses and quotes.
QStringList definitions(const QString &createSql)
{
    QStringList out;
    const int open = createSql.indexOf(QLatin1Char('('));
    const int close = createSql.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close <= open)
        return out;
    int depth = 0;
    QChar quote;
    QString cur;
    for (int i = open + 1; i < close; ++i) {
        const QChar c = createSql.at(i);
        if (!quote.isNull()) {
            cur += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            quote = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            cur += c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
            cur += c;
        } else if (c == QLatin1Char(')')) {
            --depth;
            cur += c;
        } else if (c == QLatin1Char(',') && depth == 0) {
            out << cur.trimmed();
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.trimmed().isEmpty())
        out << cur.trimmed();
    return out;
}

bool isQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('`') || c == QLatin1Char('[');
}

// What stands in the quotes that open at `i` (a doubled quote is one),
// leaving `i` past the closing one.
QString unquoted(QStringView s, qsizetype &i)
{
    const QChar end = s.at(i) == QLatin1Char('[') ? QLatin1Char(']') : s.at(i);
    QString out;
    for (++i; i < s.size(); ++i) {
        if (s.at(i) == end) {
            if (end != QLatin1Char(']') && i + 1 < s.size() && s.at(i + 1) == end) {
                out += end;
                ++i;
                continue;
            }
            ++i;
            break;
        }
        out += s.at(i);
    }
    return out;
}

QString definitionName(const QString &def)
{
    if (def.isEmpty())
        return QString();
    if (isQuote(def.at(0)) && def.at(0) != QLatin1Char('\'')) {
        qsizetype i = 0;
        return unquoted(def, i);
    }
    return def.section(QRegularExpression(QStringLiteral("\\s")), 0, 0);
}

QString tableSql(const QSqlDatabase &db, const QString &table)
{
    return Database::scalar(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"),
                            {table})
        .toString();
}

QString ownTable(const QSqlDatabase &db, const QString &name)
{
    for (const QString &t : Database::tables(db))
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    return QString();
}

// A number that is none (an infinity or NaN, which an older database may
// hold) is written as one of these words; the restore reads them back as no
// value, since no column keeps such a number.
QString notANumberText(double v)
{
    if (std::isnan(v))
        return QStringLiteral("nan");
    return v < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
}

bool isNotANumberText(const QString &piece)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?(inf|nan)$"), QRegularExpression::CaseInsensitiveOption);
    return piece.size() <= 4 && re.match(piece).hasMatch();
}

QString numberText(double v)
{
    if (!std::isfinite(v))
        return notANumberText(v);
    // Zero keeps its sign, which the digits of a whole number would lose.
    if (v == 0 && std::signbit(v))
        return QStringLiteral("-0");
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    // Every digit the stored double needs, so the restore gives it back exactly.
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// The Single fields of the tables Kabrelo makes: the day's rate of change of
// the quote and price tables, the ratios of the indicator table.
bool isSingleField(const QString &table, const QString &field)
{
    const QString t = table.toUpper(), f = field.toUpper();
    if (f == QLatin1String("RITU"))
        return t == QLatin1String("ZARABA") || t == QLatin1String("ZARABA_NEW") || PriceTables::isPriceListName(t);
    static const QStringList ratios{QStringLiteral("HAI"), QStringLiteral("HPP"), QStringLiteral("PER"),
                                    QStringLiteral("EPS"), QStringLiteral("PBR"), QStringLiteral("YRO"),
                                    QStringLiteral("ROE"), QStringLiteral("ROA")};
    return t == QLatin1String("SHIHYOU") && ratios.contains(f);
}

// The date fields of the tables Kabrelo makes. The engine keeps a date as a
// text without a length, as another program's plain text field is kept: only
// these are read as dates.
bool isDateField(const QString &table, const QString &field)
{
    const QString t = table.toUpper(), f = field.toUpper();
    if (f == QLatin1String("YMD"))
        return t == QLatin1String("IMPORT_YMD") || t == QLatin1String("BRAIN_DATA") || PriceTables::isPriceListName(t);
    if (f == QLatin1String("DATE"))
        return t == QLatin1String("ZARABA") || t == QLatin1String("ZARABA_NEW");
    if (f == QLatin1String("YMD_FROM") || f == QLatin1String("YMD_TO"))
        return t == QLatin1String("PRICE_LIST_WEEK");
    return f == QLatin1String("UPDATE") && t == QLatin1String("SHIHYOU");
}

// A date piece into the stored form; "" when it reads as no date.
QString storedDate(const QString &piece)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{4})[/-](\\d{1,2})[/-](\\d{1,2})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    const auto m = re.match(piece);
    if (!m.hasMatch())
        return QString();
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!d.isValid())
        return QString();
    if (m.captured(4).isEmpty())
        return d.toString(QStringLiteral("yyyy-MM-dd"));
    const QTime t(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).isEmpty() ? 0 : m.captured(6).toInt());
    if (!t.isValid())
        return QString();
    return d.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + t.toString(QStringLiteral("HH:mm:ss"));
}

// The fields of a price table as the detail window, the record editor and
// the price list name them.
QString fieldLabel(const QString &table, const QString &field)
{
    if (!PriceTables::isPriceListName(table.toUpper()))
        return field;
    static const struct
    {
        const char *field;
        const char *label;
    } kShown[] = {{"YMD", "年月日"},   {"SCODE", "銘柄コード"},    {"NAME", "銘柄名"},       {"STT", "始値"},
                  {"HI", "高値"},      {"LOW", "安値"},            {"END", "終値"},          {"YES", "前日比"},
                  {"STOCK", "出来高"}, {"KENRI", "権利落"},        {"YHI", "年初来高値"},    {"YHMD", "年初来高値月日"},
                  {"YLI", "年初来安値"}, {"YLMD", "年初来安値月日"}, {"MARKET", "市場"},
                  {"GYOUID", "業種"},   {"GAKUMEN", "額面"},        {"RITU", "値上がり率"}};
    for (const auto &f : kShown)
        if (field.compare(QLatin1String(f.field), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(f.label);
    return field;
}

// A field's label as a sentence names it: a name in Latin letters stands
// apart from the Japanese around it ("Market の値"), a Japanese one does not
// ("始値の値").
QString fieldWords(const Column &c)
{
    const QString &l = c.label.isEmpty() ? c.name : c.label;
    return !l.isEmpty() && l.back().unicode() < 0x80 ? l + QLatin1Char(' ') : l;
}

QString doesNotFit(const Column &c, const QString &piece)
{
    return QStringLiteral("%1の値「%2」%3は使えません。").arg(fieldWords(c), quotedExcerpt(piece), widthNote(piece));
}

// What keeps the database itself from use (the other program holding it, a
// full disk, a disk that fails, a file, disk or folder that may not be
// written, a damaged file), in the words Kabrelo uses for it; "" when the
// failure is none of these. `code` is the engine's result code of a
// statement run past the database layer, which keeps the others.
QString databaseCause(const QSqlDatabase &db, const QString &driverText, int code = 0)
{
    Database::Failure failure = Database::lastFailure(db);
    if (!failure.any() && code != 0)
        failure = {code & 0xff, driverText};
    if (!failure.any() || failure.refused())
        return QString();
    return DatabaseCause::text(DatabaseCause::fileOf(db), failure);
}

// The engine's refusal in the user's terms: its own text is English, and is
// kept after the sentence only when no sentence says what it means.
QString engineRefusal(const QSqlDatabase &db, const QString &driverText, int code = 0)
{
    if (const QString cause = databaseCause(db, driverText, code); !cause.isEmpty())
        return cause;
    if (driverText.contains(QLatin1String("locked"), Qt::CaseInsensitive)
        || driverText.contains(QLatin1String("busy"), Qt::CaseInsensitive))
        return Database::failureText(Database::Failure{SQLITE_BUSY, driverText});
    if (driverText.contains(QLatin1String("UNIQUE constraint failed"), Qt::CaseInsensitive))
        return QStringLiteral("同じキーの行がすでにあります。");
    if (driverText.contains(QLatin1String("NOT NULL constraint failed"), Qt::CaseInsensitive))
        return QStringLiteral("値の要る項目に値がありません。");
    if (driverText.contains(QLatin1String("CHECK constraint failed"), Qt::CaseInsensitive))
        return QStringLiteral("項目に入らない値があります。");
    return QStringLiteral("データベースの処理に失敗しました（%1）。").arg(quotedExcerpt(driverText, 200));
}

// The engine's result code of a failed query, 0 when it gave none.
int resultCode(const QSqlError &e)
{
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok);
    return ok ? code : 0;
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c.unicode() >= 0x80;
}

// The fields of `cols` that an expression of the table's definition names,
// each once.
QList<const Column *> fieldsIn(QStringView expr, const QList<Column> &cols)
{
    QList<const Column *> out;
    const auto add = [&](const QString &name) {
        for (const Column &c : cols)
            if (c.name.compare(name, Qt::CaseInsensitive) == 0 && !out.contains(&c))
                out << &c;
    };
    for (qsizetype i = 0; i < expr.size();) {
        const QChar c = expr.at(i);
        if (c == QLatin1Char('\'')) {
            unquoted(expr, i); // a text, no name
        } else if (isQuote(c)) {
            add(unquoted(expr, i));
        } else if (isNameChar(c)) {
            const qsizetype from = i;
            while (i < expr.size() && isNameChar(expr.at(i)))
                ++i;
            if (!c.isDigit())
                add(expr.mid(from, i - from).toString());
        } else {
            ++i;
        }
    }
    return out;
}

// The text between the parentheses of every CHECK in a CREATE TABLE
// statement, trimmed.
QStringList checksOf(QStringView sql)
{
    QStringList out;
    for (qsizetype i = 0; i < sql.size();) {
        const QChar c = sql.at(i);
        if (isQuote(c)) {
            unquoted(sql, i);
            continue;
        }
        if (!isNameChar(c)) {
            ++i;
            continue;
        }
        const qsizetype from = i;
        while (i < sql.size() && isNameChar(sql.at(i)))
            ++i;
        if (sql.mid(from, i - from).compare(QLatin1String("CHECK"), Qt::CaseInsensitive) != 0)
            continue;
        while (i < sql.size() && sql.at(i).isSpace())
            ++i;
        if (i >= sql.size() || sql.at(i) != QLatin1Char('('))
            continue;
        const qsizetype open = ++i;
        int depth = 1;
        while (i < sql.size() && depth > 0) {
            if (isQuote(sql.at(i))) {
                unquoted(sql, i);
                continue;
            }
            if (sql.at(i) == QLatin1Char('('))
                ++depth;
            else if (sql.at(i) == QLatin1Char(')'))
                --depth;
            ++i;
        }
        if (depth == 0)
            out << sql.mid(open, i - 1 - open).trimmed().toString();
    }
    return out;
}

// The engine names a check without a name of its own by its text; a text
// that opens with a quote it reads as the quoted name alone.
QString engineCheckName(const QString &check)
{
    if (check.isEmpty() || !isQuote(check.at(0)))
        return check;
    qsizetype i = 0;
    return unquoted(check, i);
}

// A refusal of the engine that names one of the table's fields, in the
// user's terms with that field's name; "" when it names none (the engine's
// own text is English and may quote a whole check). `createSql` is the
// table's definition, where a check the engine names only in part is found
// whole.
QString fieldRefusal(const QString &engineText, const QString &table, const QList<Column> &cols,
                     const QString &createSql)
{
    // More than any check of the program's tables; a longer one is not read.
    constexpr qsizetype kLongest = 1000;
    static const QString notNull = QStringLiteral("NOT NULL constraint failed: ");
    static const QString check = QStringLiteral("CHECK constraint failed: ");
    if (engineText.startsWith(notNull, Qt::CaseInsensitive)) {
        // "<table>.<field>"
        const QStringView named = QStringView(engineText).mid(notNull.size(), kLongest).trimmed();
        for (const Column &c : cols)
            if (named.compare(QString(table + QLatin1Char('.') + c.name), Qt::CaseInsensitive) == 0)
                return QStringLiteral("%1に値がありません。").arg(fieldWords(c));
        return QString();
    }
    if (!engineText.startsWith(check, Qt::CaseInsensitive) || engineText.size() - check.size() > kLongest)
        return QString();
    const QString named = engineText.mid(check.size()).trimmed();
    QString expr = named;
    int found = 0;
    for (const QString &c : checksOf(createSql))
        if (engineCheckName(c) == named && ++found == 1)
            expr = c;
    if (found > 1)
        expr = named;
    const QList<const Column *> fields = fieldsIn(expr, cols);
    if (fields.size() != 1)
        return QString();
    const QString &name = fields.first()->name;
    const QString shown = fieldWords(*fields.first());

    // Each shape the range or kind of a field's values is read from; the
    // name in it (its first capture) must be that field's.
    static const QString nameRe = QStringLiteral("(\"(?:[^\"]|\"\")*\"|\\[[^\\]]*\\]|`(?:[^`]|``)*`|[\\w$]+)");
    static const QString numberRe =
        QStringLiteral("([+-]?\\s*(?:\\d{1,40}(?:\\.\\d{0,40})?|\\.\\d{1,40})(?:[eE][+-]?\\d{1,4})?)");
    static const QRegularExpression between(QStringLiteral("^%1\\s+BETWEEN\\s+%2\\s+AND\\s+%2$").arg(nameRe, numberRe),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression length(QStringLiteral("^length\\s*\\(\\s*%1\\s*\\)\\s*<=\\s*(\\d{1,9})$").arg(nameRe),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression notEmpty(QStringLiteral("^%1\\s*(?:<>|!=)\\s*''$").arg(nameRe));
    static const QRegularExpression in(QStringLiteral("^%1\\s+IN\\s*\\(([^()]*)\\)$").arg(nameRe),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto about = [&](const QRegularExpressionMatch &m) {
        if (!m.hasMatch())
            return false;
        const QString n = m.captured(1);
        qsizetype i = 0;
        return (isQuote(n.at(0)) ? unquoted(n, i) : n).compare(name, Qt::CaseInsensitive) == 0;
    };
    const auto number = [](QString n) { return n.remove(QLatin1Char(' ')); };
    if (const auto m = between.match(expr); about(m))
        return QStringLiteral("%1の値が範囲（%2～%3）を外れています。").arg(shown, number(m.captured(2)), number(m.captured(3)));
    if (const auto m = length.match(expr); about(m))
        return QStringLiteral("%1の値が%2文字を超えています。").arg(shown, m.captured(2));
    if (about(notEmpty.match(expr)))
        return QStringLiteral("%1に空の値は入りません。").arg(shown);
    if (const auto m = in.match(expr); about(m))
        return QStringLiteral("%1の値が使える値（%2）のどれでもありません。")
            .arg(shown, quotedExcerpt(m.captured(2).simplified()));
    return QStringLiteral("%1に入らない値があります。").arg(shown);
}

// A failed statement's text, the driver's, put into the user's terms.
bool engineDone(const QSqlDatabase &db, bool ok, QString *error)
{
    if (!ok && error)
        *error = engineRefusal(db, *error);
    return ok;
}

// The length of a text as the engine counts it, in characters (a pair of
// surrogates is one), counted no further than `limit` + 1.
qsizetype engineLength(const QString &text, qsizetype limit)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size() && n <= limit; ++i, ++n)
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    return n;
}

// The values a line holds, its commas and one, counted no further than
// `limit`; `last` gets where the last one counted begins.
qsizetype valueCount(const QString &line, qsizetype limit, qsizetype *last = nullptr)
{
    qsizetype values = 1;
    qsizetype from = 0;
    while (values < limit) {
        const qsizetype comma = line.indexOf(QLatin1Char(','), from);
        ScanWork::add((comma < 0 ? line.size() : comma + 1) - from);
        if (comma < 0)
            break;
        ++values;
        from = comma + 1;
    }
    if (last)
        *last = from;
    return values;
}

// Why a last line without its line end is refused: the field and an excerpt
// of the value it ends with, and `why` it would not store as a row either.
// Only a line that would (`why` empty) and that ends in a value is one that
// adding the line end makes whole, and only then is that advised: a line
// that ends in a comma has lost its last value altogether, and with the
// line end it would store the row without it.
// `values` and `last` are the line's valueCount() up to the table's fields.
QString cutShort(const QString &line, const QList<Column> &cols, qsizetype values, qsizetype last, const QString &why)
{
    const QStringView piece = QStringView(line).mid(last);
    const Column &c = cols.at(values - 1);
    return (piece.isEmpty() ? QStringLiteral("最後の行に改行がなく、%1の値がないまま終わっています。").arg(fieldWords(c))
                            : QStringLiteral("最後の行に改行がなく、%1の値「%2」で終わっています。")
                                  .arg(fieldWords(c), quotedExcerpt(piece)))
           + why
           + (why.isEmpty() && !piece.isEmpty()
                  ? QStringLiteral("ファイルが途中で切れている可能性があります"
                                   "（手で作ったファイルなら、最後の行の後に改行を加えてください）。")
                  : QStringLiteral("ファイルが途中で切れている可能性があります。"));
}

// A piece into field `c`; false when the field cannot take it.
bool pieceValue(const Column &c, const QString &piece, QVariant &value, QString *error)
{
    // The backup writes no NUL (it refuses a value holding one); a number
    // would be read only up to it.
    if (piece.contains(QChar(0))) {
        setError(error, QStringLiteral("%1の値「%2」は NUL 文字を含むため使えません。").arg(fieldWords(c), quotedExcerpt(piece)));
        return false;
    }
    if (c.kind == Kind::Text) {
        if (c.size > 0 && piece.size() > c.size && engineLength(piece, c.size) > c.size) {
            setError(error, QStringLiteral("%1の値「%2」は%3文字を超えています。")
                                .arg(fieldWords(c), quotedExcerpt(piece), QString::number(c.size)));
            return false;
        }
        value = (piece.isEmpty() && !c.allowZeroLength) ? QStringLiteral(" ") : piece;
        return true;
    }
    // A field that is no text holds no value when its piece is empty.
    if (piece.isEmpty()) {
        value = QVariant();
        return true;
    }
    // A number that was none when it was written comes back as none.
    if ((c.kind == Kind::Integer || c.kind == Kind::Real || c.kind == Kind::Single) && isNotANumberText(piece)) {
        value = QVariant();
        return true;
    }
    switch (c.kind) {
    case Kind::Boolean: {
        const QString p = piece.trimmed();
        if (p.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || p == QLatin1String("1")
            || p == QLatin1String("-1")) {
            value = 1;
            return true;
        }
        if (p.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || p == QLatin1String("0")) {
            value = 0;
            return true;
        }
        break;
    }
    case Kind::Integer: {
        // A whole number is read digit for digit (a double would round the
        // largest ones); a fraction is rounded as the engine does.
        bool whole = false;
        const qint64 exact = piece.toLongLong(&whole);
        if (whole) {
            value = exact;
            return true;
        }
        const auto n = Vb::toNumber(piece);
        if (n && std::fabs(*n) < 9.2e18) {
            value = qint64(std::nearbyint(*n));
            return true;
        }
        break;
    }
    case Kind::Real: {
        const auto n = Vb::toNumber(piece);
        if (n) {
            value = *n;
            return true;
        }
        break;
    }
    case Kind::Single: {
        // A figure beyond a Single's range does not fit, as a text that is no number.
        const auto n = Vb::CSng(piece);
        if (n) {
            value = double(*n);
            return true;
        }
        break;
    }
    case Kind::Date: {
        const QString s = storedDate(piece);
        if (!s.isEmpty()) {
            value = s;
            return true;
        }
        break;
    }
    default:
        value = piece;
        return true;
    }
    setError(error, doesNotFit(c, piece));
    return false;
}

// Why a number the engine holds does not come back from the backup as it
// is, in the words of the backup's refusal ("" when it does): a whole-number
// field rounds a fraction and refuses a figure beyond its range; a Single
// holds no figure beyond float's range. An infinity or NaN is written as
// such and comes back as no value; a double in a Single field comes back
// as its float, as the program stores it.
QString beyondItsField(const Column &c, const QVariant &stored)
{
    const bool real = stored.typeId() == QMetaType::Double;
    const double d = stored.toDouble();
    if (real && !std::isfinite(d))
        return QString();
    if (c.kind == Kind::Single && real && !std::isfinite(float(d)))
        return QStringLiteral("単精度の数値の範囲を外れるため");
    if (c.kind != Kind::Integer)
        return QString();
    if (real && d != std::floor(d))
        return QStringLiteral("整数でないため");
    // 2^63 is the first double beyond the engine's whole numbers.
    const bool inRange = real ? d >= -9223372036854775808.0 && d < 9223372036854775808.0
                                    && qint64(d) >= c.least && qint64(d) <= c.most
                              : stored.toLongLong() >= c.least && stored.toLongLong() <= c.most;
    if (inRange)
        return QString();
    if (c.least == std::numeric_limits<qint64>::min() && c.most == std::numeric_limits<qint64>::max())
        return QStringLiteral("整数の範囲を外れるため");
    return QStringLiteral("範囲（%1～%2）を外れるため").arg(c.least).arg(c.most);
}

// Why the restore would refuse a value as the backup writes it, or give it
// back changed, in the words of the backup's refusal ("" when it reads
// back): a NUL, a number its field cannot hold as it is (beyondItsField), or
// a text that its field's kind cannot read (a date field holding a text that
// is no date, a number field holding one that is no number). Any other
// number or Yes/No the engine holds as such is written in a form its field
// reads; a text of its own limit's length reads back whole.
QString unrestorable(const Column &c, const QVariant &stored, const QString &written)
{
    if (written.contains(QChar(0)))
        return QStringLiteral(" NUL 文字を含むため");
    const bool typed = stored.typeId() == QMetaType::LongLong || stored.typeId() == QMetaType::Double;
    if (typed) {
        if (const QString why = beyondItsField(c, stored); !why.isEmpty())
            return why;
    }
    if (c.kind == Kind::Boolean || (typed && c.kind != Kind::Date && c.kind != Kind::Text))
        return QString();
    // A stored day without a time, written in the backup's own form (the
    // date of most rows): it reads back without a second look.
    if (c.kind == Kind::Date && !typed && written.size() == 10 && written != stored.toString())
        return QString();
    QVariant value;
    if (pieceValue(c, written, value, nullptr))
        return QString();
    switch (c.kind) {
    case Kind::Text:
        return QStringLiteral("%1文字を超えるため").arg(c.size);
    case Kind::Date:
        return QStringLiteral("日付として読めないため");
    default:
        return QStringLiteral("数値として読めないため");
    }
}

} // namespace

QList<Column> columns(const QSqlDatabase &db, const QString &table, QString *error)
{
    QList<Column> out;
    const QString sql = tableSql(db, table);
    QHash<QString, QString> defs;
    for (const QString &d : definitions(sql))
        defs.insert(definitionName(d).toUpper(), d);
    QSqlQuery q(db);
    if (!engineDone(db, Database::exec(q, QStringLiteral("PRAGMA table_info(%1)").arg(Database::quoteName(table)), {}, error),
                    error))
        return out;
    while (q.next()) {
        Column c;
        c.name = q.value(1).toString();
        c.label = fieldLabel(table, c.name);
        const QString type = q.value(2).toString().toUpper();
        const QString def = defs.value(c.name.toUpper());
        const QString defFlat = QString(def).remove(QLatin1Char(' ')).toUpper();
        if (type.contains(QLatin1String("INT"))) {
            c.kind = defFlat.contains(QLatin1String("IN(0,1)")) ? Kind::Boolean : Kind::Integer;
            // The engine refuses a whole number beyond the range that the
            // field's own check names.
            static const QRegularExpression range(QStringLiteral(
                "CHECK\\((\"[^\"]*\"|\\[[^\\]]*\\]|`[^`]*`|[\\w$]+)BETWEEN([+-]?\\d{1,19})AND([+-]?\\d{1,19})\\)"));
            if (const auto m = range.match(defFlat); m.hasMatch()) {
                QString named = m.captured(1);
                if (isQuote(named.at(0)))
                    named = named.mid(1, named.size() - 2);
                bool lowRead = false, highRead = false;
                const qint64 low = m.captured(2).toLongLong(&lowRead), high = m.captured(3).toLongLong(&highRead);
                if (named == QString(c.name).remove(QLatin1Char(' ')).toUpper() && lowRead && highRead) {
                    c.least = low;
                    c.most = high;
                }
            }
        } else if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA"))
                   || type.contains(QLatin1String("DOUB"))) {
            c.kind = isSingleField(table, c.name) ? Kind::Single : Kind::Real;
        } else if (type.contains(QLatin1String("TEXT")) || type.contains(QLatin1String("CHAR"))) {
            // A text has a length limit; a date of the program's is text without one.
            if (defFlat.contains(QLatin1String("LENGTH("))) {
                c.kind = Kind::Text;
                c.allowZeroLength = !defFlat.contains(QLatin1String("<>''"));
                static const QRegularExpression limit(QStringLiteral("LENGTH\\([^)]*\\)<=(\\d+)"));
                c.size = limit.match(defFlat).captured(1).toInt();
            } else if (isDateField(table, c.name)) {
                c.kind = Kind::Date;
            } else {
                c.kind = Kind::Text;
            }
        } else {
            c.kind = Kind::Other;
        }
        out << c;
    }
    if (out.isEmpty())
        setError(error, QStringLiteral("テーブル「%1」に項目がありません。").arg(quotedExcerpt(table)));
    return out;
}

QStringList backupTables(const QSqlDatabase &db)
{
    return Database::tables(db);
}

QString backupFileName(const QDate &day, const QString &table)
{
    return day.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('_') + table + QStringLiteral(".BAK");
}

QString valueText(const QVariant &v, Kind kind)
{
    if (v.isNull())
        return QString();
    switch (kind) {
    case Kind::Boolean:
        return v.toLongLong() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Date:
        return Vesslor::storedDateText(v);
    case Kind::Single:
        // By its float's shortest text (1.2, not 1.2000000476837158), as the
        // grids and the CSV output show it.
        if (v.typeId() == QMetaType::Double) {
            const double d = v.toDouble();
            // A figure beyond a Single's range is shown as it is (the backup
            // refuses it); only a number that is none is written as such.
            if (!std::isfinite(float(d)))
                return numberText(d);
            if (d == 0)
                return numberText(d);
            return Vesslor::valueText(Storage::fromSingle(d));
        }
        return v.toString();
    case Kind::Integer:
    case Kind::Real:
        if (v.typeId() == QMetaType::Double)
            return numberText(v.toDouble());
        return v.toString();
    default:
        if (v.typeId() == QMetaType::Double)
            return numberText(v.toDouble());
        return v.toString();
    }
}

bool saveTable(const QSqlDatabase &db, const QString &table, const QString &folder, const QDate &day,
               QString *error, bool *unconfirmed, QString *cause)
{
    if (unconfirmed)
        *unconfirmed = false;
    if (cause)
        cause->clear();
    Database::clearFailure(db);
    const QString own = ownTable(db, table);
    if (own.isEmpty()) {
        setError(error, QStringLiteral("テーブル「%1」はありません。").arg(quotedExcerpt(table)));
        return false;
    }
    const QList<Column> cols = columns(db, own, error);
    if (cols.isEmpty())
        return false;
    QStringList names;
    for (const Column &c : cols)
        names << Database::quoteName(c.name);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!engineDone(db, Database::exec(q, QStringLiteral("SELECT %1 FROM %2")
                                          .arg(names.join(QStringLiteral(", ")), Database::quoteName(own)),
                                   {}, error),
                    error))
        return false;
    // Written beside the file of an earlier backup of the day, which stays
    // until this one is whole: a restore never finds a cut file.
    WholeFile f(QDir(folder).filePath(backupFileName(day, own)));
    const auto notWritten = [&f, error, cause] {
        setError(error, f.errorText());
        if (cause && f.placeFault())
            *cause = f.placeErrorText();
        return false;
    };
    if (!f.open())
        return notWritten();
    QString chunk;
    qint64 row = 0;
    while (q.next()) {
        ++row;
        QString line;
        for (int i = 0; i < cols.size(); ++i) {
            const QString v = valueText(q.value(i), cols.at(i).kind);
            // The format has no quoting: such a value would come back split;
            // a character without a code would come back as "?"; and what
            // the restore refuses would leave the table unrestorable.
            QString why;
            if (v.contains(QLatin1Char(',')) || v.contains(QLatin1Char('\r')) || v.contains(QLatin1Char('\n')))
                why = QStringLiteral("「,」か改行を含むため");
            else if (const qsizetype at = CodePage932::unwritableAt(v); at >= 0)
                why = CodePage932::unwritableName(v, at) + QStringLiteral("を含むため");
            else
                why = unrestorable(cols.at(i), q.value(i), v);
            if (!why.isEmpty()) {
                const QString field = fieldWords(cols.at(i));
                setError(error, QStringLiteral("%1行目の%2%3の値「%4」は%5、バックアップに書けません。")
                                    .arg(QString::number(row), field.endsWith(QLatin1Char(' ')) ? QStringLiteral(" ") : QString(),
                                         field, quotedExcerpt(v), why));
                return false;
            }
            if (i > 0)
                line += QLatin1Char(',');
            line += v;
        }
        chunk += line + QStringLiteral("\r\n");
        if (chunk.size() > (1 << 20)) {
            if (!f.write(CodePage932::encode(chunk)))
                return notWritten();
            chunk.clear();
        }
    }
    // A read that failed part way would leave the backup short.
    if (q.lastError().isValid()) {
        setError(error, engineRefusal(db, q.lastError().text(), resultCode(q.lastError())));
        return false;
    }
    if ((!chunk.isEmpty() && !f.write(CodePage932::encode(chunk))) || !f.commit()) {
        if (unconfirmed)
            *unconfirmed = f.replaced();
        if (!f.replaced())
            return notWritten();
        setError(error, f.reasonText());
        return false;
    }
    return true;
}

QStringList restoreFiles(const QString &folder)
{
    QStringList out;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &e : entries)
        if (e.isFile() && !e.isHidden() && e.fileName().right(3).toUpper() == QLatin1String("BAK"))
            out << e.fileName();
    std::sort(out.begin(), out.end());
    return out;
}

QString tableOfFile(const QString &fileName)
{
    if (fileName.size() <= 13)
        return QString();
    return fileName.mid(9, fileName.size() - 13);
}

QStringList splitLine(const QString &line, int limit)
{
    // Each piece runs to the next comma, the last one to the line's end
    // whatever its length: the backup writes every value whole, so each is
    // read back whole. A comma at the very end starts no piece. One pass
    // over the line: each search starts where the last one ended.
    QStringList pieces;
    const qsizetype size = line.size();
    qsizetype from = 0;
    while (from < size && (limit < 0 || pieces.size() < limit)) {
        const qsizetype comma = line.indexOf(QLatin1Char(','), from);
        ScanWork::add((comma < 0 ? size : comma + 1) - from);
        const qsizetype end = comma < 0 ? size : comma;
        pieces << line.mid(from, end - from);
        ScanWork::add(pieces.last().size() + 1);
        from = end + 1;
    }
    return pieces;
}

bool restoreTable(const QSqlDatabase &db, const QString &folder, const QString &fileName, int *badLine,
                  QString *error)
{
    if (badLine)
        *badLine = 0;
    // A failure kept from an earlier table is not this one's.
    Database::clearFailure(db);
    const QString named = tableOfFile(fileName);
    // Only a table the database holds is touched, whatever the file is called.
    const QString own = named.isEmpty() ? QString() : ownTable(db, named);
    if (own.isEmpty()) {
        setError(error, named.isEmpty() ? QStringLiteral("ファイル名からテーブル名が読めません。")
                                        : QStringLiteral("テーブル「%1」はありません。").arg(quotedExcerpt(named)));
        return false;
    }
    const QList<Column> cols = columns(db, own, error);
    if (cols.isEmpty())
        return false;
    QFile f(QDir(folder).filePath(fileName));
    if (!f.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("バックアップ・ファイルを開けません（%1）。").arg(f.errorString()));
        return false;
    }
    QString text = CodePage932::decode(f.readAll());
    f.close();
    // The end-of-file mark that older tools write after the last line end
    // is the end of the file, not a line of it.
    if (text.endsWith(QChar(0x1a)) && (text.size() == 1 || text.at(text.size() - 2) == QLatin1Char('\n')
                                       || text.at(text.size() - 2) == QLatin1Char('\r')))
        text.chop(1);

    // The transaction waits for the other program as it begins; when the
    // wait runs out, the user is told the database is in use.
    Database::Transaction tx(db);
    if (!tx.active()) {
        const QString engine = Database::lastFailure(db).text;
        setError(error, engine.isEmpty() ? QStringLiteral("トランザクションを開始できません。") : engineRefusal(db, engine));
        return false;
    }
    const QString quoted = Database::quoteName(own);
    if (!engineDone(db, Database::exec(db, QStringLiteral("DELETE FROM %1").arg(quoted), {}, error), error))
        return false;

    // One prepared statement per number of fields set (a line sets the first n).
    QHash<int, QSqlQuery *> inserts;
    const auto cleanup = qScopeGuard([&] { qDeleteAll(inserts); });
    int lineNo = 0;
    qsizetype at = 0;
    const qsizetype size = text.size();
    while (at < size) {
        // A line ends at CR LF, CR or LF.
        qsizetype end = at;
        while (end < size && text.at(end) != QLatin1Char('\r') && text.at(end) != QLatin1Char('\n'))
            ++end;
        const QString line = text.mid(at, end - at);
        ScanWork::add(2 * line.size() + 1);
        // The backup ends every line it writes with CR LF: a last line
        // without one may be a file cut short.
        const bool ended = end < size;
        at = end;
        if (at < size && text.at(at) == QLatin1Char('\r'))
            ++at;
        if (at < size && text.at(at) == QLatin1Char('\n') && (at == end || text.at(at - 1) == QLatin1Char('\r')))
            ++at;
        ++lineNo;
        // The backup writes no blank line: one stores nothing.
        if (line.isEmpty())
            continue;

        // The backup ends every line with CR LF: a last line without a line
        // end is a file cut short, most likely inside the value it ends with,
        // even when what is left of that value reads as one. It is refused
        // whatever it holds; what is wrong with it besides is said too.
        qsizetype lastAt = 0;
        const qsizetype cutValues = ended ? 0 : valueCount(line, cols.size(), &lastAt);
        const auto refuse = [&](const QString &why) {
            if (badLine)
                *badLine = lineNo;
            setError(error, ended ? why : cutShort(line, cols, cutValues, lastAt, why));
            return false;
        };
        // A whole line may set only its first fields, as older files do; a
        // cut one that sets fewer is no row.
        if (!ended && cutValues < cols.size())
            return refuse(QStringLiteral("値の数がテーブルの項目の数（%1）に足りません。").arg(cols.size()));
        // One piece more than the table has fields is enough to refuse the line.
        const QStringList pieces = splitLine(line, int(cols.size()) + 1);
        if (pieces.size() > cols.size())
            return refuse(QStringLiteral("値の数が項目の数（%1）を超えています。").arg(cols.size()));
        QVariantList values;
        for (int i = 0; i < pieces.size(); ++i) {
            QVariant v;
            QString why;
            if (!pieceValue(cols.at(i), pieces.at(i), v, &why))
                return refuse(why);
            values << v;
        }
        QSqlQuery *q = inserts.value(int(values.size()));
        if (!q) {
            q = new QSqlQuery(db);
            QString sql;
            if (values.isEmpty()) {
                sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted);
            } else {
                QStringList names, marks;
                for (int i = 0; i < values.size(); ++i) {
                    names << Database::quoteName(cols.at(i).name);
                    marks << QStringLiteral("?");
                }
                sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(quoted, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
            }
            if (!q->prepare(sql)) {
                setError(error, engineRefusal(db, q->lastError().text(), resultCode(q->lastError())));
                delete q;
                return false;
            }
            inserts.insert(int(values.size()), q);
        }
        for (int i = 0; i < values.size(); ++i)
            q->bindValue(i, values.at(i));
        if (!q->exec()) {
            const QSqlError e = q->lastError();
            // The database's own trouble (a full disk) is not the line's.
            if (const QString cause = databaseCause(db, e.text(), resultCode(e)); !cause.isEmpty()) {
                setError(error, cause);
                return false;
            }
            const QString named = fieldRefusal(e.databaseText(), own, cols, tableSql(db, own));
            return refuse(named.isEmpty() ? engineRefusal(db, e.text(), resultCode(e)) : named);
        }
        // The cut line would store as a row: with its line end the file is whole.
        if (!ended)
            return refuse(QString());
    }
    qDeleteAll(inserts);
    inserts.clear();
    return engineDone(db, tx.commit(error), error);
}

} // namespace TableBackup

bool TableBackup::forgetImportRecords(const QSqlDatabase &db, const QStringList &restored, QString *error)
{
    const QString records = QStringLiteral("IMPORT_FILE");
    if (restored.contains(records, Qt::CaseInsensitive) || !Database::hasTable(db, records))
        return true;
    QList<int> years;
    for (const QString &t : restored)
        if (PriceTables::isPriceListName(t.toUpper()))
            years << t.right(4).toInt();
    if (years.isEmpty())
        return true;
    Database::Transaction tx(db);
    if (!tx.active()) {
        if (error)
            *error = Database::failureText(Database::lastFailure(db));
        return false;
    }
    for (int year : std::as_const(years))
        if (!Database::exec(db, QStringLiteral("DELETE FROM IMPORT_FILE WHERE YEAR = ?"), {year}, error))
            return false;
    return tx.commit(error);
}
