#include "pricestore.h"

#include "stocklookup.h"

#include "database.h"
#include "storagetypes.h"
#include "tables.h"

#include "codepage932.h"
#include "vbruntime.h"

#include <QRegularExpression>
#include <QSqlError>
#include <sqlite3.h>
#include <QSqlQuery>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <vector>

namespace {

// A text for a column of `size` characters; an empty text where the column
// refuses it, or a text too long, leaves the column empty.
QVariant fitText(const QVariant &v, int size, bool allowEmpty = true)
{
    if (v.isNull())
        return QVariant();
    const QString s = v.toString();
    return Storage::textFits(s, size, allowEmpty) ? QVariant(s) : QVariant();
}

QVariant fitLong(const QVariant &v)
{
    if (v.isNull())
        return QVariant();
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    return ok && Storage::fitsLong(n) ? QVariant(n) : QVariant();
}

// The stored text of the day last bound: a file's rows share their day.
struct DayText
{
    QDate day;
    QVariant text;
};

// Whether the table's key refuses a second row of a day and code: a unique
// index over exactly YMD and Scode, made as an index (which always refuses)
// or in the table's definition without a clause that replaces the row there.
bool keyRefusesTwice(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery list(db);
    if (!Database::exec(list, QStringLiteral("PRAGMA index_list(%1)").arg(Database::quoteName(table))))
        return false;
    QList<std::pair<QString, QString>> unique; // name, origin
    while (list.next())
        if (list.value(2).toInt() == 1 && list.value(4).toInt() == 0)
            unique.append({list.value(1).toString(), list.value(3).toString()});
    for (const auto &[name, origin] : unique) {
        QSqlQuery info(db);
        if (!Database::exec(info, QStringLiteral("PRAGMA index_info(%1)").arg(Database::quoteName(name))))
            continue;
        QStringList columns;
        while (info.next())
            columns << info.value(2).toString().toUpper();
        columns.sort();
        if (columns != QStringList{QStringLiteral("SCODE"), QStringLiteral("YMD")})
            continue;
        if (origin == QLatin1String("c"))
            return true;
        const QString definition =
            Database::scalar(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                             {table})
                .toString();
        return !definition.contains(QLatin1String("REPLACE"), Qt::CaseInsensitive);
    }
    return false;
}

// The statement that stores a row. Where the table's key does not refuse a
// second row of a day and code (a table made or changed by another tool,
// without its key or with one that replaces the row there), the row goes in
// only where the table holds none of its day and code.
QString insertSql(const QSqlDatabase &db, const QString &table, bool withDayColumns)
{
    const int columns = withDayColumns ? 15 : 10;
    QString sql = QStringLiteral("INSERT INTO %1 (YMD, Scode, Name, Market, Stt, Hi, Low, \"End\", Yes, Stock")
                      .arg(Database::quoteName(table));
    if (withDayColumns)
        sql += QStringLiteral(", Ritu, Yhi, Yhmd, Yli, Ylmd");
    QStringList values;
    for (int i = 1; i <= columns; ++i)
        values << QStringLiteral("?%1").arg(i);
    if (keyRefusesTwice(db, table))
        return sql + QStringLiteral(") VALUES (") + values.join(u',') + u')';
    return sql + QStringLiteral(") SELECT ") + values.join(u',')
           + QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE YMD = ?1 AND Scode = ?2)").arg(Database::quoteName(table));
}

// What became of one row: stored, passed over (no row of the table's kind,
// or one the table refused or let pass without keeping it), or failed
// because the database would not take it (held by the other program, a full
// disk), which ends the file.
enum class RowOutcome { Stored, PassedOver, Failed };

// The outcome of a statement just run, offered to the table: a row the
// table refused for another reason than its key is noted with why.
RowOutcome ranRow(const QSqlDatabase &db, const Database::Statement &q, bool ok, PriceStore::Offered &offered)
{
    ++offered.rows;
    if (ok)
        return q.changes() > 0 ? RowOutcome::Stored : RowOutcome::PassedOver;
    const Database::Failure why = Database::lastFailure(db);
    if (!why.refused())
        return RowOutcome::Failed;
    const int extended = sqlite3_extended_errcode(Database::handle(db));
    if (extended != SQLITE_CONSTRAINT_UNIQUE && extended != SQLITE_CONSTRAINT_PRIMARYKEY)
        offered.refusal = why;
    return RowOutcome::PassedOver;
}

// Binds and runs one row.
RowOutcome storeRow(const QSqlDatabase &db, Database::Statement &q, const PriceRow &r, bool withDayColumns,
                    DayText &day, PriceStore::Offered &offered)
{
    if (!PriceStore::storable(r))
        return RowOutcome::PassedOver;
    if (r.ymd != day.day) {
        day.day = r.ymd;
        day.text = Storage::fromDate(r.ymd);
    }
    q.bind(1, day.text);
    q.bind(2, r.scode);
    q.bind(3, fitText(r.name, 50));
    q.bind(4, fitText(r.market, 2));
    q.bind(5, fitLong(r.stt));
    q.bind(6, fitLong(r.hi));
    q.bind(7, fitLong(r.low));
    q.bind(8, fitLong(r.end));
    q.bind(9, fitText(r.yes, 12, false));
    q.bind(10, fitLong(r.stock));
    if (withDayColumns) {
        q.bind(11, r.ritu.isNull() ? QVariant() : Storage::fromSingle(r.ritu.toDouble()));
        q.bind(12, fitLong(r.yhi));
        q.bind(13, fitText(r.yhmd, 10));
        q.bind(14, fitLong(r.yli));
        q.bind(15, fitText(r.ylmd, 10));
    }
    return ranRow(db, q, q.run(), offered);
}

// A file's rows that the database would not take: none of them stays.
std::optional<int> notStored(const QSqlDatabase &db, QString *error)
{
    if (error)
        *error = Database::failureText(Database::lastFailure(db));
    return std::nullopt;
}

// ---- A day file read from its bytes ----------------------------------------
// Commas, line ends, blanks and quotes are single bytes in code page 932 and
// never a second byte of a pair, so items are found in the bytes themselves,
// walking a pair (a lead byte and whatever follows it, as the decoder reads
// it) as one character.

bool isLeadByte(uchar b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// One item: its bytes (a quoted item without its quotes) and whether it was quoted.
struct ByteItem
{
    const char *at = nullptr;
    qsizetype size = 0;
    bool quoted = false;
    bool plain = true; // every byte below 0x80

    bool isNull() const { return !quoted && size == 6 && std::memcmp(at, "#NULL#", 6) == 0; }
    // Spaces cut from both ends (as Trim does), for a plain item.
    ByteItem trimmed() const
    {
        ByteItem t = *this;
        while (t.size > 0 && t.at[0] == ' ') {
            ++t.at;
            --t.size;
        }
        while (t.size > 0 && t.at[t.size - 1] == ' ')
            --t.size;
        return t;
    }
};

// The items of the text as the item reader hands them out, found in its bytes.
class ByteItems
{
public:
    explicit ByteItems(const QByteArray &bytes) : m_s(bytes.constData()), m_n(bytes.size()) {}
    bool atEnd() const { return m_pos >= m_n; }

    // From the start of a line, passes over the lines that hold nothing but
    // blanks, as the item reader does where a record begins.
    void skipBlankLines()
    {
        if (m_pos > 0 && m_s[m_pos - 1] != '\r' && m_s[m_pos - 1] != '\n')
            return;
        for (qsizetype p = m_pos;;) {
            while (p < m_n && isBlank(m_s[p]))
                ++p;
            if (p < m_n && m_s[p] != '\r' && m_s[p] != '\n')
                return;
            if (p >= m_n) {
                m_pos = p;
                return;
            }
            p += m_s[p] == '\r' && p + 1 < m_n && m_s[p + 1] == '\n' ? 2 : 1;
            m_pos = p;
        }
    }

    bool next(ByteItem &item)
    {
        item = ByteItem();
        if (atEnd())
            return false;
        while (m_pos < m_n && isBlank(m_s[m_pos]))
            ++m_pos;
        if (m_pos < m_n && m_s[m_pos] == '"') {
            item.quoted = true;
            const qsizetype start = m_pos + 1;
            qsizetype close = start;
            while (close < m_n && m_s[close] != '"')
                close = step(close, item.plain);
            item.at = m_s + start;
            item.size = std::min(close, m_n) - start;
            m_pos = close < m_n ? close + 1 : m_n;
            bool dropped = true;
            while (m_pos < m_n && !isSeparator(m_s[m_pos]))
                m_pos = step(m_pos, dropped);
        } else {
            const qsizetype start = m_pos;
            qsizetype end = start; // after the last character that is no blank
            while (m_pos < m_n && !isSeparator(m_s[m_pos])) {
                const bool blank = isBlank(m_s[m_pos]);
                m_pos = step(m_pos, item.plain);
                if (!blank)
                    end = m_pos;
            }
            item.at = m_s + start;
            item.size = std::min(end, m_n) - start;
        }
        if (m_pos < m_n) {
            const char c = m_s[m_pos++];
            if (c == '\r' && m_pos < m_n && m_s[m_pos] == '\n')
                ++m_pos;
        }
        return true;
    }

private:
    static bool isBlank(char c) { return c == ' ' || c == '\t'; }
    static bool isSeparator(char c) { return c == ',' || c == '\r' || c == '\n'; }
    // The position after the character at i; notes a byte from 0x80 up.
    qsizetype step(qsizetype i, bool &plain) const
    {
        const uchar b = uchar(m_s[i]);
        if (b < 0x80)
            return i + 1;
        plain = false;
        return isLeadByte(b) ? std::min(i + 2, m_n) : i + 1;
    }

    const char *m_s;
    qsizetype m_n;
    qsizetype m_pos = 0;
};

// A plain whole number of up to nine digits, with a minus sign or none: what
// CLng makes of it without rounding or range to mind.
bool plainWhole(const ByteItem &t, qint64 *v)
{
    qsizetype i = t.size > 0 && t.at[0] == '-' ? 1 : 0;
    if (t.size - i < 1 || t.size - i > 9)
        return false;
    qint64 n = 0;
    for (; i < t.size; ++i) {
        if (t.at[i] < '0' || t.at[i] > '9')
            return false;
        n = n * 10 + (t.at[i] - '0');
    }
    *v = t.at[0] == '-' ? -n : n;
    return true;
}

// A plain decimal (digits, a point and digits, a minus sign or none).
bool plainDecimal(const ByteItem &t, double *v)
{
    qsizetype i = t.size > 0 && t.at[0] == '-' ? 1 : 0;
    const qsizetype first = i;
    int points = 0;
    for (; i < t.size; ++i) {
        if (t.at[i] == '.') {
            if (++points > 1 || i == first || i + 1 == t.size)
                return false;
        } else if (t.at[i] < '0' || t.at[i] > '9') {
            return false;
        }
    }
    if (i == first || t.size > 30)
        return false;
    const auto res = std::from_chars(t.at, t.at + t.size, *v);
    return res.ec == std::errc() && res.ptr == t.at + t.size;
}

// One record of plain figures and short plain texts bound as it stands;
// false when the record needs the general conversion.
bool bindPlain(Database::Statement &q, const ByteItem *r)
{
    // The name may be any text; every other item plain.
    for (int k = 0; k < 14; ++k)
        if (!r[k].plain && k != 1)
            return false;
    // The code: digits only, as the code test and the column take them.
    const ByteItem code = r[0].trimmed();
    if (code.size < 1 || code.size > 5 || r[0].isNull()
        || !std::all_of(code.at, code.at + code.size, [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // A trimmed text of 1 to `most` characters, or Null for #NULL#.
    const auto text = [&](int column, const ByteItem &item, bool trim, qsizetype most) {
        if (item.isNull()) {
            q.bindNull(column);
            return true;
        }
        const ByteItem t = trim ? item.trimmed() : item;
        if (t.size < 1 || t.size > most)
            return false;
        q.bindText(column, t.at, int(t.size));
        return true;
    };
    // A whole number, or Null (or 0) for #NULL#.
    const auto whole = [&](int column, const ByteItem &item, bool zeroWhenNull) {
        if (item.isNull()) {
            if (zeroWhenNull)
                q.bind(column, qint64(0));
            else
                q.bindNull(column);
            return true;
        }
        qint64 v = 0;
        if (!plainWhole(item.trimmed(), &v))
            return false;
        q.bind(column, v);
        return true;
    };
    // A date text of the year's high or low: the empty text for #NULL#.
    const auto yearDate = [&](int column, const ByteItem &item) {
        if (item.isNull()) {
            q.bindText(column, "", 0);
            return true;
        }
        return text(column, item, false, 10);
    };
    q.bindText(2, code.at, int(code.size));
    if (!r[1].plain && !r[1].isNull()) {
        const QString name = Vb::Trim(CodePage932::decode(QByteArray::fromRawData(r[1].at, r[1].size)));
        if (name.isEmpty() || name.size() > 50)
            return false;
        q.bind(3, name);
    } else if (!text(3, r[1], true, 50)) {
        return false;
    }
    if ( !text(4, r[13], true, 2) || !whole(5, r[2], false) || !whole(6, r[3], false)
        || !whole(7, r[4], false) || !whole(8, r[5], false) || !text(9, r[6], false, 12) || !whole(10, r[8], true)
        || !whole(12, r[9], true) || !yearDate(13, r[10]) || !whole(14, r[11], true) || !yearDate(15, r[12]))
        return false;
    double rate = 0;
    if (!r[7].isNull() && !plainDecimal(r[7], &rate))
        return false;
    // A rate beyond a Single's range is left to the general conversion,
    // which leaves the column empty.
    const auto single = Vb::CSng(rate);
    if (!single)
        return false;
    q.bind(11, double(*single));
    return true;
}

} // namespace

QString PriceStore::tableOfYear(const QString &fourDigits)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]{4}$"));
    return re.match(fourDigits).hasMatch() ? QStringLiteral("PRICE_LIST") + fourDigits : QString();
}

QString PriceStore::tableOfYear(int year)
{
    return year >= 0 && year <= 9999 ? Tables::priceListName(year) : QString();
}

bool PriceStore::keepsWhatItTakes(const QSqlDatabase &db, const QString &table)
{
    if (!Tables::isPriceListName(table) || !keyRefusesTwice(db, table))
        return false;
    const QVariant triggers = Database::scalar(
        db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ? COLLATE NOCASE"), {table});
    return triggers.isValid() && triggers.toLongLong() == 0;
}

bool PriceStore::storable(const PriceRow &row)
{
    return row.ymd.isValid() && !row.scode.isEmpty() && Storage::textFits(row.scode, 5);
}

std::optional<int> PriceStore::appendRows(const QSqlDatabase &db, const QString &table, const QList<PriceRow> &rows,
                                           bool withDayColumns, QString *error, Offered *offered)
{
    Offered tally;
    if (!offered)
        offered = &tally;
    *offered = {};
    if (!Tables::isPriceListName(table)) {
        if (error)
            *error = QStringLiteral("no price table: ") + table;
        return std::nullopt;
    }
    // Bound straight into the engine: a day file holds thousands of rows.
    Database::Statement q(db, insertSql(db, table, withDayColumns));
    if (!q.isValid()) {
        if (error)
            *error = q.errorText();
        return std::nullopt;
    }
    // The rows of one file go in together: a row the table refuses fails
    // alone, the others stay; a row the database will not take (held by the
    // other program, a full disk) takes the whole file with it.
    Database::clearFailure(db);
    Database::Transaction tx(db);
    if (!tx.active())
        return notStored(db, error);
    int stored = 0;
    DayText day;
    for (const PriceRow &r : rows) {
        switch (storeRow(db, q, r, withDayColumns, day, *offered)) {
        case RowOutcome::Stored:
            ++stored;
            break;
        case RowOutcome::PassedOver:
            break;
        case RowOutcome::Failed:
            return notStored(db, error);
        }
    }
    if (!tx.commit())
        return notStored(db, error);
    return stored;
}

std::optional<int> PriceStore::appendDayFile(const QSqlDatabase &db, const QString &table, const QByteArray &bytes,
                                              const QDate &day, const QSet<QString> &held, QString *error,
                                              Offered *offered)
{
    Offered tally;
    if (!offered)
        offered = &tally;
    *offered = {};
    if (!Tables::isPriceListName(table) || !day.isValid()) {
        if (error)
            *error = QStringLiteral("no price table: ") + table;
        return std::nullopt;
    }
    Database::Statement q(db, insertSql(db, table, true));
    if (!q.isValid()) {
        if (error)
            *error = q.errorText();
        return std::nullopt;
    }
    const QByteArray dayText = Storage::fromDate(day).toString().toUtf8();
    // The day is stored whole or not at all, so that a run again completes
    // it: a row the table refuses is passed over, a row the database will
    // not take undoes the file's rows.
    Database::clearFailure(db);
    Database::Transaction tx(db);
    if (!tx.active())
        return notStored(db, error);
    int stored = 0;
    DayText lastDay;
    ByteItems reader(bytes);
    ByteItem record[14];
    std::vector<PriceCsv::Item> items(14);
    const auto count = [&stored](RowOutcome r) {
        if (r == RowOutcome::Stored)
            ++stored;
        return r != RowOutcome::Failed;
    };
    bool whole = true;
    for (;;) {
        reader.skipBlankLines();
        if (reader.atEnd())
            break;
        for (ByteItem &item : record)
            if (!reader.next(item))
                whole = false;
        if (!whole)
            break;
        q.bindText(1, dayText.constData(), int(dayText.size()));
        if (bindPlain(q, record)) {
            if (!count(ranRow(db, q, q.run(), *offered)))
                return notStored(db, error);
            continue;
        }
        q.reset();
        for (int k = 0; k < 14; ++k) {
            const QByteArray b = QByteArray::fromRawData(record[k].at, record[k].size);
            items[size_t(k)].text = record[k].plain ? QString::fromLatin1(b) : CodePage932::decode(b);
            items[size_t(k)].quoted = record[k].quoted;
        }
        if (const std::optional<PriceRow> row = PriceCsv::dayRow(PriceCsv::Record(items.data(), items.size()), day, held))
            if (!count(storeRow(db, q, *row, true, lastDay, *offered)))
                return notStored(db, error);
    }
    if (!tx.commit())
        return notStored(db, error);
    return stored;
}

std::optional<QHash<QString, PriceStore::Stock>> PriceStore::registeredStocks(const QSqlDatabase &db, QString *error)
{
    // Read through the engine directly: the register holds thousands of
    // stocks, and a walk over a single day file pays for this read in full.
    Database::Statement q(db, QStringLiteral("SELECT SCODE, NAME, ONE, TWO, NEWTWO, TENTO FROM Company"));
    if (!q.isValid()) {
        if (error)
            *error = q.errorText();
        return std::nullopt;
    }
    // A flag is set as the register's windows read it: a Null flag is no flag.
    const auto set = [&q](int c) {
        const Database::Statement::Column v = q.column(c);
        return v.type == Database::Statement::Type::Integer ? v.integer != 0
                                                            : Storage::toBool(Database::Statement::value(v));
    };
    QHash<QString, Stock> stocks;
    while (q.next()) {
        Stock s;
        s.name = q.value(1).toString();
        s.marketNo = GetMarket(set(2), set(3), set(4), set(5));
        stocks.insert(q.value(0).toString(), s);
    }
    if (!q.done()) {
        if (error)
            *error = q.errorText();
        return std::nullopt;
    }
    return stocks;
}

namespace {

// The figures both kinds of file carry, from the columns Stt, Hi, Low, End,
// Yes and Stock of a statement, in that order from `first`.
void readFigures(const Database::Statement &q, int first, PriceRow &row)
{
    row.stt = q.value(first);
    row.hi = q.value(first + 1);
    row.low = q.value(first + 2);
    row.end = q.value(first + 3);
    row.yes = q.value(first + 4);
    row.stock = q.value(first + 5);
}

} // namespace

PriceStore::StoredRows::StoredRows(const QSqlDatabase &db, const QString &table)
    : m_db(db)
    , m_table(Tables::isPriceListName(table) ? table : QString())
{
    if (!m_table.isEmpty())
        m_at.prepare(db, QStringLiteral("SELECT Stt, Hi, Low, \"End\", Yes, Stock FROM %1 WHERE YMD = ? AND Scode = ?")
                             .arg(Database::quoteName(m_table)));
}

std::optional<PriceRow> PriceStore::StoredRows::at(const QDate &day, const QString &code, bool *failed)
{
    *failed = !m_at.isValid();
    if (*failed)
        return std::nullopt;
    m_at.bind(1, Storage::fromDate(day));
    m_at.bind(2, code);
    if (!m_at.next()) {
        *failed = !m_at.done();
        m_at.reset();
        return std::nullopt;
    }
    PriceRow row;
    row.ymd = day;
    row.scode = code;
    readFigures(m_at, 0, row);
    m_at.reset();
    return row;
}

namespace {

std::optional<QList<PriceRow>> rowsWhere(const QSqlDatabase &db, const QString &table, const QString &where,
                                         const QVariant &value)
{
    if (table.isEmpty())
        return std::nullopt;
    Database::Statement q(db, QStringLiteral("SELECT YMD, Scode, Stt, Hi, Low, \"End\", Yes, Stock FROM %1 WHERE %2 = ?")
                                  .arg(Database::quoteName(table), where));
    if (!q.isValid())
        return std::nullopt;
    q.bind(1, value);
    QList<PriceRow> rows;
    while (q.next()) {
        PriceRow row;
        row.ymd = Storage::toDate(q.value(0));
        row.scode = q.value(1).toString();
        readFigures(q, 2, row);
        rows << row;
    }
    if (!q.done())
        return std::nullopt;
    return rows;
}

} // namespace

std::optional<QList<PriceRow>> PriceStore::StoredRows::ofDay(const QDate &day)
{
    return rowsWhere(m_db, m_table, QStringLiteral("YMD"), Storage::fromDate(day));
}

std::optional<QList<PriceRow>> PriceStore::StoredRows::ofCode(const QString &code)
{
    return rowsWhere(m_db, m_table, QStringLiteral("Scode"), code);
}

namespace {

// The first column of what `select` (a statement over the table `%1`, with
// `values` bound) gives, each value as `take` makes it.
template<typename T, typename Take>
std::optional<QSet<T>> columnOf(const QSqlDatabase &db, const QString &table, const QString &select,
                                const QVariantList &values, Take take)
{
    if (table.isEmpty())
        return std::nullopt;
    QSqlQuery q(db);
    if (!Database::exec(q, select.arg(Database::quoteName(table)), values))
        return std::nullopt;
    QSet<T> out;
    while (q.next())
        out.insert(take(q.value(0)));
    return out;
}

QString textOf(const QVariant &v)
{
    return v.toString();
}

} // namespace

std::optional<QSet<QDate>> PriceStore::StoredRows::daysOf(const QString &code)
{
    return columnOf<QDate>(m_db, m_table, QStringLiteral("SELECT YMD FROM %1 WHERE Scode = ?"), {code},
                           [](const QVariant &v) { return Storage::toDate(v); });
}

std::optional<QSet<QString>> PriceStore::StoredRows::codesOf(const QDate &day)
{
    return columnOf<QString>(m_db, m_table, QStringLiteral("SELECT Scode FROM %1 WHERE YMD = ?"),
                             {Storage::fromDate(day)}, textOf);
}

bool PriceStore::sameFigures(const PriceRow &stored, const PriceRow &row)
{
    const auto same = [](const QVariant &a, const QVariant &b) {
        return a.isNull() == b.isNull() && (a.isNull() || a.toString() == b.toString());
    };
    return same(stored.stt, fitLong(row.stt)) && same(stored.hi, fitLong(row.hi)) && same(stored.low, fitLong(row.low))
           && same(stored.end, fitLong(row.end)) && same(stored.yes, fitText(row.yes, 12, false))
           && same(stored.stock, fitLong(row.stock));
}
