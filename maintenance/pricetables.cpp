/*
 * Reads and writes the yearly price tables with bound values. Each public function first turns the
 * caller's table name into the database's own spelling through checkedTable, then runs one query
 * and shapes its rows as grid text, an editor record or raw CSV values. Reads and deletes by stock
 * take the list of codes a stock's rows hold (as stockList builds it) and match them with an IN
 * list of placeholders. Deleting a day also clears that day's IMPORT_YMD rows in the same
 * transaction. Writes return the engine's count of changed rows, or -1 with the reason in *error.
 */
#include "pricetables.h"

#include "basmaster.h"
#include "database.h"
#include "quotedexcerpt.h"
#include "stockcode.h"
#include "storagetypes.h"
#include "vbruntime.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace PriceTables {

namespace {

// The error out-parameter is optional everywhere; with a null pointer the text is dropped and only
// the return value tells of the failure.
void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// The stored form that every YMD comparison binds: four-digit year, then zero-padded month and
// day, joined by "-".
QString storedDay(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

// The table checked against the database before it goes into a statement.
bool checkedTable(const QSqlDatabase &db, const QString &table, QString &quoted, QString *error)
{
    // existingTable gives "" both for a name that is not PRICE_LIST plus four digits and for one
    // the database lacks, so both get this message; the quoted name put into SQL is always the
    // database's spelling, never the caller's text.
    const QString own = existingTable(db, table);
    if (own.isEmpty()) {
        setError(error, QStringLiteral("株価テーブル「%1」はありません。").arg(quotedExcerpt(table)));
        return false;
    }
    quoted = Database::quoteName(own);
    return true;
}

// Column 0 becomes the shown date text and columns 1 to 8 become value text, so each row has nine
// entries; the SQL must select kGridColumns in that order.
bool gridRows(const QSqlDatabase &db, const QString &sql, const QVariantList &values, QList<GridRow> &rows,
              QString *error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!Database::exec(q, sql, values, error))
        return false;
    while (q.next()) {
        GridRow r;
        r << Vesslor::storedDateText(q.value(0));
        for (int i = 1; i < 9; ++i)
            r << Vesslor::valueText(q.value(i));
        rows << r;
    }
    return true;
}

// The 15 values stay as stored QVariants, keeping nulls and number types for the CSV writer; the
// order of the pointer array must match the SELECT list of kCsvColumns.
bool csvRows(const QSqlDatabase &db, const QString &sql, const QVariantList &values, QList<CsvRow> &rows,
             QString *error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!Database::exec(q, sql, values, error))
        return false;
    while (q.next()) {
        CsvRow r;
        QVariant *fields[] = {&r.ymd, &r.scode, &r.name, &r.stt, &r.hi, &r.low, &r.end, &r.yes,
                              &r.ritu, &r.stock, &r.yhi, &r.yhmd, &r.yli, &r.ylmd, &r.market};
        for (int i = 0; i < 15; ++i)
            *fields[i] = q.value(i);
        rows << r;
    }
    return true;
}

// END is quoted because it is an SQL keyword.
const char *const kGridColumns = "YMD, SCODE, NAME, STT, HI, LOW, \"END\", YES, STOCK";
const char *const kCsvColumns =
    "YMD, SCODE, NAME, STT, HI, LOW, \"END\", YES, RITU, STOCK, YHI, YHMD, YLI, YLMD, MARKET";
// A stock's rows, by the codes exactly as they hold it (an older register's
// "4321 " beside 4321): the grid shows them, and the output writes the same.
QString ofCodes(const QStringList &codes)
{
    // One placeholder per code, e.g. two codes give "WHERE SCODE IN (?, ?)"; values() must bind
    // the same codes in the same order.
    const QStringList marks(codes.size(), QStringLiteral("?"));
    return QStringLiteral("WHERE SCODE IN (%1)").arg(marks.join(QStringLiteral(", ")));
}

QVariantList values(const QStringList &codes)
{
    QVariantList out;
    for (const QString &code : codes)
        out << code;
    return out;
}

int changed(QSqlQuery &q)
{
    return q.numRowsAffected();
}

// A box holding only what Vb::Trim removes counts as blank.
bool isBlankOptional(const QString &text)
{
    return Vb::Trim(text).isEmpty();
}

} // namespace

QString noNameMessage()
{
    return QStringLiteral("の銘柄名がありません。");
}

bool isPriceListName(const QString &name)
{
    // Anchored and case-sensitive, so a lower-case "price_list" name fails here; years()
    // upper-cases the name before testing it for that reason.
    static const QRegularExpression re(QStringLiteral("^PRICE_LIST[0-9]{4}$"));
    return re.match(name).hasMatch();
}

QStringList years(const QSqlDatabase &db, QString *error)
{
    QStringList out;
    // A closed database gives an empty list with an error; an open one without price tables gives
    // an empty list and leaves *error untouched.
    if (!db.isOpen()) {
        setError(error, QStringLiteral("データベースが開いていません。"));
        return out;
    }
    // Kabrelo writes a year into its table whatever the letter case of the
    // table's name, as the engine finds it: so it is that year's table here too.
    for (const QString &t : Database::tables(db))
        if (isPriceListName(t.toUpper()))
            out << t.mid(10);
    // Each year is the table name past its ten-character prefix, in the table's own spelling.
    return out;
}

QString tableOfYear(const QString &year)
{
    // Blanks around a four-digit year are trimmed away; two digits or a trailing letter give "".
    const QString name = QStringLiteral("PRICE_LIST") + Vb::Trim(year);
    return isPriceListName(name) ? name : QString();
}

QString existingTable(const QSqlDatabase &db, const QString &name)
{
    // An invalid name returns before any lookup, so only a price table can come back; the match
    // ignores case, but the result keeps the database's spelling.
    if (!isPriceListName(name))
        return QString();
    for (const QString &t : Database::tables(db))
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    return QString();
}

bool dayList(const QSqlDatabase &db, const QString &table, QList<DayItem> &items, QString *error)
{
    QString t;
    if (!checkedTable(db, table, t, error))
        return false;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // COUNT(SCODE) leaves out rows whose code is Null, though their day still gets an item.
    if (!Database::exec(q, QStringLiteral("SELECT YMD, COUNT(SCODE) AS SCODE_COUNT FROM %1 GROUP BY YMD ORDER BY YMD").arg(t),
                        {}, error))
        return false;
    items.clear();
    while (q.next())
        items << DayItem{Vesslor::storedDateText(q.value(0)), q.value(1).toLongLong()};
    return true;
}

bool stockList(const QSqlDatabase &db, const QString &table, QList<StockItem> &items, QString *error)
{
    QString t;
    if (!checkedTable(db, table, t, error))
        return false;
    // Built from the table's real name; when the code register cannot be read, the list is not
    // read either.
    const std::optional<StockCode::RowStocks> stocks = StockCode::rowStocks(db, existingTable(db, table), error);
    if (!stocks)
        return false;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // One row per distinct code and name pair, in code order, so the items come in that order too.
    if (!Database::exec(q, QStringLiteral("SELECT SCODE, NAME FROM %1 GROUP BY SCODE, NAME ORDER BY SCODE").arg(t), {},
                        error))
        return false;
    items.clear();
    // The stock of each item, and each stock's codes as its rows hold it: a
    // stock's window shows its rows under every name and both ways.
    QList<QString> stockOf;
    // Keeps one item per stock and name, even when that name appears under both forms of the
    // stock's code.
    QSet<QPair<QString, QString>> itemOf;
    QHash<QString, QStringList> codesOf;
    // Runs after the walk and also before an early return, because a stock's code list is complete
    // only once all its rows are seen. Example: "4321 " and 4321 mapping to stock 4321 give that
    // item both codes, and its shown code becomes 4321.
    const auto fill = [&items, &stockOf, &codesOf] {
        for (qsizetype i = 0; i < items.size(); ++i) {
            items[i].codes = codesOf.value(stockOf.at(i));
            // Shown as the stock's code where its rows hold it both ways.
            if (items[i].codes.size() > 1)
                items[i].code = stockOf.at(i);
        }
    };
    while (q.next()) {
        const QString code = q.value(0).toString();
        if (q.value(1).isNull()) {
            setError(error, QStringLiteral("銘柄コード「%1」").arg(quotedExcerpt(code)) + noNameMessage());
            fill();
            return false;
        }
        const QString name = q.value(1).toString();
        // A code two stocks claim is listed on its own, in brackets that
        // show its blanks: beside the stocks that claim it, it would read
        // as one of them.
        QString stock = stocks->stockOf(code);
        // stockOf gives "" for a code two stocks claim; such a code is its own stock, keyed by
        // itself, so its code list holds only it.
        const bool claimed = stock.isEmpty();
        if (claimed)
            stock = code;
        QStringList &codes = codesOf[stock];
        if (!codes.contains(code))
            codes << code;
        if (itemOf.contains({stock, name}))
            continue;
        itemOf.insert({stock, name});
        // codes starts empty and is filled by fill(); stockOf below stays index-aligned with
        // items.
        items << StockItem{claimed ? QStringLiteral("「%1」").arg(code) : code, name, {}};
        stockOf << stock;
    }
    fill();
    return true;
}

bool rowsOfDate(const QSqlDatabase &db, const QString &table, const QDate &day, QList<GridRow> &rows, QString *error)
{
    QString t;
    if (!checkedTable(db, table, t, error))
        return false;
    // The table is checked before the date, so a missing table is reported even when the date is
    // invalid as well.
    if (!day.isValid()) {
        setError(error, QStringLiteral("日付がありません。"));
        return false;
    }
    return gridRows(db, QStringLiteral("SELECT %1 FROM %2 WHERE YMD = ? ORDER BY SCODE").arg(QLatin1String(kGridColumns), t),
                    {storedDay(day)}, rows, error);
}

bool rowsOfStock(const QSqlDatabase &db, const QString &table, const QStringList &codes, QList<GridRow> &rows,
                 QString *error)
{
    QString t;
    if (!checkedTable(db, table, t, error))
        return false;
    const QString sql = QStringLiteral("SELECT %1 FROM %2 %3 ORDER BY YMD, SCODE");
    // The IN clause and the bound values are built from the same list, so placeholders and codes
    // line up.
    return gridRows(db, sql.arg(QLatin1String(kGridColumns), t, ofCodes(codes)), values(codes), rows, error);
}

int loadRecord(const QSqlDatabase &db, const QString &table, const QDate &day, const QString &code, Record &record,
               QString *error)
{
    // Reset first, so a failure or a count other than one leaves the record empty.
    record = Record();
    QString t;
    if (!checkedTable(db, table, t, error))
        return -1;
    if (!day.isValid()) {
        setError(error, QStringLiteral("日付がありません。"));
        return -1;
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!Database::exec(q,
                        QStringLiteral("SELECT YMD, SCODE, NAME, STT, HI, LOW, \"END\", STOCK, KENRI, YHMD, YHI, YLMD, "
                                       "YLI FROM %1 WHERE YMD = ? AND SCODE = ?")
                            .arg(t),
                        {storedDay(day), code}, error))
        return -1;
    // Reading stops once a second row is seen: found is then 2 and the record stays empty, so the
    // caller sees the duplicate rather than getting one of the rows.
    int found = 0;
    Record first;
    while (q.next()) {
        if (++found > 1)
            break;
        // The box order matches SELECT columns 1 to 12, hence q.value(i + 1).
        QString *boxes[] = {&first.scode, &first.name, &first.stt, &first.hi, &first.low, &first.end, &first.stock,
                            &first.kenri, &first.yhmd, &first.yhi, &first.ylmd, &first.yli};
        first.ymd = Vesslor::storedDateText(q.value(0));
        for (int i = 0; i < 12; ++i)
            *boxes[i] = Vesslor::valueText(q.value(i + 1));
        // The Null flags come from the raw values (8 is KENRI, 9 YHMD, 11 YLMD), because valueText
        // shows a Null as "".
        first.kenriNull = q.value(8).isNull();
        first.yhmdNull = q.value(9).isNull();
        first.ylmdNull = q.value(11).isNull();
    }
    if (found == 1)
        record = first;
    return found;
}

std::optional<qint32> boxNumber(const QString &text)
{
    // A text that reads as no number gives 0, not nothing; only CLng's failure on a figure beyond
    // a Long gives nothing.
    const auto v = Vb::toNumber(text);
    if (!v)
        return 0;
    return Vb::CLng(*v);
}

bool validMonthDay(const QString &text)
{
    if (Vb::Trim(text).isEmpty())
        return true;
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    // Year 2000 is a leap year, so 2/29 passes while 2/30 or month 13 makes an invalid date and
    // fails.
    return QDate(2000, m.captured(1).toInt(), m.captured(2).toInt()).isValid();
}

int updateRecord(const QSqlDatabase &db, const QString &table, const QDate &day, const QString &code,
                 const RecordEdit &edit, QString *error, const Record *loaded)
{
    QString t;
    if (!checkedTable(db, table, t, error))
        return -1;
    if (!day.isValid()) {
        setError(error, QStringLiteral("日付がありません。"));
        return -1;
    }
    QVariantList values;
    // Prices and volume: a box that does not read as a number writes 0, but
    // one that showed no value and was left so keeps it without one.
    const QString *shown[] = {&edit.stt, &edit.hi, &edit.low, &edit.end, &edit.stock};
    // Without a loaded record every entry is null, so every box is converted to a number.
    const QString *before[] = {loaded ? &loaded->stt : nullptr, loaded ? &loaded->hi : nullptr,
                               loaded ? &loaded->low : nullptr, loaded ? &loaded->end : nullptr,
                               loaded ? &loaded->stock : nullptr};
    for (int i = 0; i < 5; ++i) {
        const QString *box = shown[i];
        // Only a field loaded as "" whose box is still blank writes Null; e.g. loaded HI "" with
        // box "  " writes Null, while box "abc" writes 0.
        if (before[i] && before[i]->isEmpty() && isBlankOptional(*box)) {
            values << QVariant();
            continue;
        }
        const auto n = boxNumber(*box);
        // Reached only when the number falls outside a Long; non-numeric text has already become
        // 0.
        if (!n) {
            setError(error, QStringLiteral("「%1」は数値として使えません。").arg(quotedExcerpt(*box)));
            return -1;
        }
        values << *n;
    }
    // The rights mark and the year's dates as their boxes hold them; one that
    // came up without a value and is still empty stays without one.
    const auto text = [](const QString &box, bool loadedNull) {
        // A null QString would bind as SQL Null, so an untouched empty box is bound as an empty
        // string unless the field was loaded as Null.
        return loadedNull && box.isEmpty() ? QVariant() : QVariant(box.isNull() ? QString(QLatin1String("")) : box);
    };
    const auto yhi = boxNumber(edit.yhi), yli = boxNumber(edit.yli);
    if (!yhi || !yli) {
        setError(error, QStringLiteral("年初来高値か年初来安値が数値として使えません。"));
        return -1;
    }
    // The value order must match the SET list (STT, HI, LOW, END, STOCK, KENRI, YHMD, YHI, YLMD,
    // YLI), followed by the two key values.
    values << text(edit.kenri, loaded && loaded->kenriNull) << text(edit.yhmd, loaded && loaded->yhmdNull) << *yhi
           << text(edit.ylmd, loaded && loaded->ylmdNull) << *yli;
    values << storedDay(day) << code;
    QSqlQuery q(db);
    if (!Database::exec(q,
                        QStringLiteral("UPDATE %1 SET STT = ?, HI = ?, LOW = ?, \"END\" = ?, STOCK = ?, KENRI = ?, "
                                       "YHMD = ?, YHI = ?, YLMD = ?, YLI = ? WHERE YMD = ? AND SCODE = ?")
                            .arg(t),
                        values, error))
        return -1;
    // 0 when no row has that day and code.
    return changed(q);
}

int deleteRow(const QSqlDatabase &db, const QString &table, const QDate &day, const QString &code, QString *error)
{
    QString t;
    if (!checkedTable(db, table, t, error))
        return -1;
    if (!day.isValid()) {
        setError(error, QStringLiteral("日付がありません。"));
        return -1;
    }
    QSqlQuery q(db);
    if (!Database::exec(q, QStringLiteral("DELETE FROM %1 WHERE YMD = ? AND SCODE = ?").arg(t), {storedDay(day), code},
                        error))
        return -1;
    return changed(q);
}

int deleteDate(const QSqlDatabase &db, const QString &table, const QDate &day, QString *error)
{
    QString t;
    if (!checkedTable(db, table, t, error))
        return -1;
    if (!day.isValid()) {
        setError(error, QStringLiteral("日付がありません。"));
        return -1;
    }
    // Checked before the transaction; a database without the log table only loses the price rows.
    const bool importLog = Database::hasTable(db, QStringLiteral("IMPORT_YMD"));
    // The import log and the prices of the day go together or not at all.
    // The transaction waits for the other program as it begins; when the
    // wait runs out, the engine's words tell the caller so.
    Database::Transaction tx(db);
    if (!tx.active()) {
        const QString engine = Database::lastFailure(db).text;
        setError(error, engine.isEmpty() ? QStringLiteral("トランザクションを開始できません。") : engine);
        return -1;
    }
    // A failure here returns before the commit, so the price rows are not deleted in the same
    // transaction.
    if (importLog
        && !Database::exec(db, QStringLiteral("DELETE FROM IMPORT_YMD WHERE YMD = ?"), {storedDay(day)}, error))
        return -1;
    QSqlQuery q(db);
    if (!Database::exec(q, QStringLiteral("DELETE FROM %1 WHERE YMD = ?").arg(t), {storedDay(day)}, error))
        return -1;
    // The count is taken from the finished delete before the query is released and the commit
    // runs.
    const int n = changed(q);
    q = QSqlQuery();
    if (!tx.commit(error))
        return -1;
    return n;
}

int deleteStock(const QSqlDatabase &db, const QString &table, const QStringList &codes, QString *error)
{
    QString t;
    if (!checkedTable(db, table, t, error))
        return -1;
    QSqlQuery q(db);
    // Deletes every row held under any of the codes, on every day of the year's table.
    if (!Database::exec(q, QStringLiteral("DELETE FROM %1 %2").arg(t, ofCodes(codes)), values(codes), error))
        return -1;
    return changed(q);
}

bool csvRowsOfDate(const QSqlDatabase &db, const QString &table, const QDate &day, QList<CsvRow> &rows,
                   QString *error)
{
    QString t;
    if (!checkedTable(db, table, t, error))
        return false;
    if (!day.isValid()) {
        setError(error, QStringLiteral("日付がありません。"));
        return false;
    }
    // Same shape as rowsOfDate, but selects the fifteen CSV columns as raw values.
    return csvRows(db, QStringLiteral("SELECT %1 FROM %2 WHERE YMD = ? ORDER BY SCODE").arg(QLatin1String(kCsvColumns), t),
                   {storedDay(day)}, rows, error);
}

bool csvRowsOfStock(const QSqlDatabase &db, const QString &table, const QStringList &codes, QList<CsvRow> &rows,
                    QString *error)
{
    QString t;
    if (!checkedTable(db, table, t, error))
        return false;
    const QString sql = QStringLiteral("SELECT %1 FROM %2 %3 ORDER BY YMD, SCODE");
    // Ordered by day, then code, so a day held under both forms of a stock's code gives adjacent
    // rows.
    return csvRows(db, sql.arg(QLatin1String(kCsvColumns), t, ofCodes(codes)), values(codes), rows, error);
}

} // namespace PriceTables
