#include "weekbuilder.h"

#include "database.h"
#include "storagetypes.h"
#include "tables.h"

#include <QHash>
#include <QScopeGuard>
#include <QSqlError>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

// A stored date straight off the engine: text without a QString, any other
// value through the store's reader.
QDate storedDate(const Database::Statement &q, int c)
{
    if (!q.isText(c))
        return Storage::toDate(q.value(c));
    int n = 0;
    const char *p = q.utf8(c, &n);
    return Storage::toDate(p, n);
}

// A daily price as whole yen, read as the chart reads the same cell: a whole
// number as it is, a stored fraction rounded (halves away from zero), Null as
// 0, and text as its whole number or 0. Only rows from outside the program
// hold fractions; the weekly bar then agrees with the daily chart.
qint64 wholePrice(const Database::Statement &row, int c)
{
    const Database::Statement::Column v = row.column(c);
    switch (v.type) {
    case Database::Statement::Type::Integer:
        return v.integer;
    case Database::Statement::Type::Null:
        return 0;
    default:
        return Database::Statement::value(v).toLongLong();
    }
}

// The columns every daily-row statement reads, in this order.
const char *const kDailyColumns = "YMD, Scode, Name, Stt, Hi, Low, \"End\", Stock";

} // namespace

WeekBuilder::WeekBuilder(QSqlDatabase db)
    : m_db(std::move(db))
{
}

QDate WeekBuilder::GetWeekEnd(const QDate &date)
{
    // Qt numbers Monday 1 to Sunday 7.
    static const int add[8] = {0, 4, 3, 2, 1, 0, 0, 0};
    return date.addDays(add[date.dayOfWeek()]);
}

QDate WeekBuilder::GetWeekStart(const QDate &date)
{
    static const int add[8] = {0, 0, -1, -2, -3, -4, 2, 1};
    return date.addDays(add[date.dayOfWeek()]);
}

void WeekBuilder::MaxMinTable()
{
    MaxYmdFrom.clear();
    MinYmdTo.clear();
    QSqlQuery q(m_db);
    if (!Database::exec(q, QStringLiteral("SELECT MAX(YMD_FROM) AS D_MAX, MIN(YMD_TO) AS D_MIN FROM PRICE_LIST_WEEK"))
        || !q.next()) {
        report(QStringLiteral("MaxMinTable"));
        return;
    }
    MaxYmdFrom = q.value(0).isNull() ? QString() : q.value(0).toString();
    MinYmdTo = q.value(1).isNull() ? QString() : q.value(1).toString();
}

bool WeekBuilder::prepareWeekStatements()
{
    return m_savepoint.prepare(m_db, QStringLiteral("SAVEPOINT week"))
           && m_release.prepare(m_db, QStringLiteral("RELEASE SAVEPOINT week"))
           && m_rollbackTo.prepare(m_db, QStringLiteral("ROLLBACK TO SAVEPOINT week"))
           && m_deleteWeek.prepare(m_db, QStringLiteral("DELETE FROM PRICE_LIST_WEEK WHERE SCODE = ? AND YMD_FROM = ?"))
           && m_insertWeek.prepare(m_db, QStringLiteral("INSERT INTO PRICE_LIST_WEEK (YMD_FROM, YMD_TO, Scode, Name, "
                                                        "Stt, Hi, Low, \"End\", Stock) VALUES (?,?,?,?,?,?,?,?,?)"));
}

void WeekBuilder::Set_MaxMin()
{
    m_written = 0;
    m_failure = {};
    m_unbuilt.clear();
    if (!prepareWeekStatements()) {
        report(QStringLiteral("Set_MaxMin"));
        return;
    }
    // Index names share the prefix; only PRICE_LIST and four digits are year tables.
    QStringList years;
    for (const QString &table : Database::tables(m_db))
        if (Tables::isPriceListName(table))
            years << table;
    for (qsizetype i = 0; i < years.size(); ++i) {
        GetScode(years.at(i));
        // The database refuses the bars: the later tables would only wait
        // for it again, and their bars are not stored either.
        if (stopped()) {
            // The message names the years with rows in the span.
            for (qsizetype k = i + 1; k < years.size(); ++k)
                if (hasRowsInSpan(years.at(k)))
                    m_unbuilt << years.at(k);
            return;
        }
    }
}

bool WeekBuilder::hasRowsInSpan(const QString &table) const
{
    Database::Statement any(m_db, QStringLiteral("SELECT 1 FROM %1 WHERE YMD >= ? AND YMD <= ? LIMIT 1")
                                      .arg(Database::quoteName(table)));
    any.bind(1, Storage::fromDate(StartYmd));
    any.bind(2, Storage::fromDate(EndYmd));
    return any.next();
}

void WeekBuilder::report(const QString &procedure)
{
    // A box runs an event loop: while a table's bars are being written it
    // would keep the write lock for as long as it stays open, and a save in
    // another window would become part of this run's transaction. The
    // failure is told once the transaction has ended.
    if (Database::transactionDepth(m_db) > 0)
        m_heldReports << procedure;
    else if (onError)
        onError(procedure);
}

void WeekBuilder::tellHeldReports()
{
    const QStringList held = std::exchange(m_heldReports, {});
    if (onError)
        for (const QString &procedure : held)
            onError(procedure);
}

bool WeekBuilder::stopsRun()
{
    const Database::Failure f = Database::lastFailure(m_db);
    if (f.refused())
        return false;
    m_failure = f;
    if (!m_failure.any())
        m_failure.code = 1;
    return true;
}

QString WeekBuilder::stopMessage() const
{
    if (!stopped())
        return QString();
    QStringList years;
    for (const QString &table : m_unbuilt)
        years << table.mid(10) + QStringLiteral("年");
    return QStringLiteral("週足データの作成を中止しました。%1の週足データは保存されていません。\r\n")
               .arg(years.join(QStringLiteral("・")))
           + Database::failureText(m_failure);
}

bool WeekBuilder::spanDays(const QString &quotedTable, int *count, QDate *first, QDate *last) const
{
    *count = 0;
    *first = *last = QDate();
    // One index step a day rather than a walk over every row.
    Database::Statement firstDay(
        m_db, QStringLiteral("SELECT min(YMD) FROM %1 WHERE YMD >= ? AND YMD <= ?").arg(quotedTable));
    Database::Statement after(m_db,
                              QStringLiteral("SELECT min(YMD) FROM %1 WHERE YMD > ? AND YMD <= ?").arg(quotedTable));
    if (!firstDay.isValid() || !after.isValid())
        return false;
    const QVariant to = Storage::fromDate(EndYmd);
    firstDay.bind(1, Storage::fromDate(StartYmd));
    firstDay.bind(2, to);
    QVariant day = firstDay.next() ? firstDay.value(0) : QVariant();
    while (!day.isNull()) {
        ++*count;
        // A day stored in no form of a date is passed over by the walk of
        // the rows, and bounds nothing.
        const QDate date = Storage::toDate(day);
        if (date.isValid()) {
            if (!first->isValid() || date < *first)
                *first = date;
            if (!last->isValid() || date > *last)
                *last = date;
        }
        after.reset();
        after.bind(1, day);
        after.bind(2, to);
        day = after.next() ? after.value(0) : QVariant();
    }
    return true;
}

std::pair<QVariant, QVariant> WeekBuilder::storedBarBounds(const QDate &first, const QDate &last)
{
    // No day that reads as a date: no bar to compare.
    if (!first.isValid() || !last.isValid())
        return {QVariant(QString()), QVariant(QString())};
    // A week's bar is looked for from its first day to its week end, never
    // past the end of that day's year (closeWeek): the last week of the table's
    // days reaches no further. The upper bound is the day after, so that a
    // first day stored with a time of day is read too.
    const QDate end = qMin(GetWeekEnd(last), QDate(last.year(), 12, 31));
    if (end >= QDate(9999, 12, 31))
        return {Storage::fromDate(first), QVariant(QStringLiteral("9999-12-31\uFFFF"))};
    return {Storage::fromDate(first), Storage::fromDate(end.addDays(1))};
}

void WeekBuilder::GetScode(const QString &table)
{
    const QString t = Database::quoteName(table);
    const QVariant from = Storage::fromDate(StartYmd), to = Storage::fromDate(EndYmd);
    // The table's days in the span, for the progress bar, and the first and
    // last of them, which bound the stored bars read below.
    int days = 0;
    QDate firstDay, lastDay;
    if (!spanDays(t, &days, &firstDay, &lastDay)) {
        report(QStringLiteral("GetScode"));
        return;
    }
    if (days == 0)
        return;
    if (onCodes)
        onCodes(days);

    // One table's bars are written together; each replaced week's delete and
    // insert stand or fall together inside it. The write lock is taken
    // before the stored bars are read: the bars compared are the ones
    // replaced, and the wait for the other program applies to every write.
    const int writtenBefore = m_written;
    const auto stop = [&] {
        m_written = writtenBefore;
        if (m_unbuilt.isEmpty())
            m_unbuilt << table;
    };
    Database::clearFailure(m_db);
    // Declared before the transaction, so that it runs after it has ended.
    const auto tell = qScopeGuard([this] { tellHeldReports(); });
    Database::Transaction tx(m_db);
    if (!tx.active()) {
        stopsRun();
        stop();
        return;
    }

    // The stocks met, in the order met; looked up by the code's stored bytes.
    struct Entry
    {
        QString code;
        Stock stock;
        bool failed = false;
    };
    std::vector<Entry> entries;
    QHash<QByteArray, qsizetype> indexOf;
    auto entryOf = [&](const char *bytes, int n) -> Entry & {
        const auto it = indexOf.constFind(QByteArray::fromRawData(bytes, n));
        if (it != indexOf.constEnd())
            return entries[size_t(*it)];
        indexOf.insert(QByteArray(bytes, n), qsizetype(entries.size()));
        entries.push_back(Entry{QString::fromUtf8(bytes, n), Stock{}, false});
        entries.back().stock.code = QByteArray(bytes, n);
        return entries.back();
    };

    // The bars already stored that this table's weeks can be compared with,
    // per stock in order of their first day: those of its own days (see
    // storedBarBounds), not every bar since the span's start, so that a span
    // of many years reads each year's bars once rather than once per table.
    {
        Database::Statement bars(m_db, QStringLiteral("SELECT SCODE, YMD_FROM, YMD_TO FROM PRICE_LIST_WEEK WHERE "
                                                      "YMD_FROM >= ? AND YMD_FROM < ? ORDER BY SCODE, YMD_FROM"));
        if (!bars.isValid()) {
            report(QStringLiteral("GetScode"));
            return;
        }
        const auto [barsFrom, barsBefore] = storedBarBounds(firstDay, lastDay);
        bars.bind(1, barsFrom);
        bars.bind(2, barsBefore);
        while (bars.next()) {
            int n = 0;
            const char *code = bars.utf8(0, &n);
            entryOf(code ? code : "", n).stock.bars << StoredBar{storedDate(bars, 1), storedDate(bars, 2), bars.value(1)};
        }
        if (!bars.done()) {
            report(QStringLiteral("GetScode"));
            return;
        }
    }

    // Every row of the span once, in date order: the rows of one day lie
    // together in the table, so the walk reads it front to back instead of
    // jumping through it once per stock.
    Database::Statement rows(m_db, QStringLiteral("SELECT %1 FROM %2 WHERE YMD >= ? AND YMD <= ? ORDER BY YMD")
                                       .arg(QLatin1String(kDailyColumns), t));
    if (!rows.isValid()) {
        report(QStringLiteral("GetScode"));
        return;
    }
    rows.bind(1, from);
    rows.bind(2, to);
    QDate day;
    int dayCount = 0;
    while (rows.next()) {
        const QDate ymd = storedDate(rows, 0);
        if (!ymd.isValid())
            continue;
        if (ymd != day) {
            day = ymd;
            if (onCode)
                onCode(++dayCount);
        }
        int n = 0;
        const char *code = rows.utf8(1, &n);
        Entry &e = entryOf(code ? code : "", n);
        if (e.failed)
            continue;
        if (!addDay(e.code, e.stock, ymd, rows)) {
            e.failed = true;
            if (stopped()) {
                stop();
                return;
            }
        }
    }
    // The stocks' last weeks, in the order of their codes.
    std::vector<Entry *> open;
    for (Entry &e : entries)
        if (e.stock.open && !e.failed)
            open.push_back(&e);
    std::sort(open.begin(), open.end(), [](const Entry *a, const Entry *b) { return a->code < b->code; });
    for (Entry *e : open) {
        if (!closeWeek(e->code, e->stock) && stopped()) {
            stop();
            return;
        }
    }
    if (!tx.commit()) {
        stopsRun();
        stop();
    }
}

void WeekBuilder::CreateWeek(const QString &table, const QString &code)
{
    if (!m_insertWeek.isValid() && !prepareWeekStatements()) {
        report(QStringLiteral("CreateWeek"));
        return;
    }
    Stock stock;
    stock.code = code.toUtf8();
    // The stock's stored bars of the table's days only, as GetScode reads them.
    int days = 0;
    QDate firstDay, lastDay;
    const bool walked = spanDays(Database::quoteName(table), &days, &firstDay, &lastDay);
    Database::Statement bars(m_db, QStringLiteral("SELECT YMD_FROM, YMD_TO FROM PRICE_LIST_WEEK WHERE SCODE = ? AND "
                                                  "YMD_FROM >= ? AND YMD_FROM < ? ORDER BY YMD_FROM"));
    Database::Statement rows(m_db, QStringLiteral("SELECT %1 FROM %2 WHERE SCODE = ? AND YMD >= ? AND YMD <= ? ORDER BY YMD")
                                       .arg(QLatin1String(kDailyColumns), Database::quoteName(table)));
    if (!walked || !bars.isValid() || !rows.isValid()) {
        report(QStringLiteral("CreateWeek"));
        return;
    }
    m_failure = {};
    m_unbuilt.clear();
    Database::clearFailure(m_db);
    // Declared before the transaction, so that it runs after it has ended.
    const auto tell = qScopeGuard([this] { tellHeldReports(); });
    Database::Transaction tx(m_db);
    if (!tx.active()) {
        stopsRun();
        m_unbuilt = {table};
        return;
    }
    const auto [barsFrom, barsBefore] = storedBarBounds(firstDay, lastDay);
    bars.bind(1, code);
    bars.bind(2, barsFrom);
    bars.bind(3, barsBefore);
    rows.bind(1, code);
    rows.bind(2, Storage::fromDate(StartYmd));
    rows.bind(3, Storage::fromDate(EndYmd));
    while (bars.next())
        stock.bars << StoredBar{storedDate(bars, 0), storedDate(bars, 1), bars.value(0)};
    while (rows.next()) {
        const QDate ymd = storedDate(rows, 0);
        if (ymd.isValid() && !addDay(code, stock, ymd, rows)) {
            if (stopped())
                m_unbuilt = {table};
            else
                tx.commit();
            return;
        }
    }
    if ((stock.open && !closeWeek(code, stock) && stopped()) || !tx.commit()) {
        if (!stopped())
            stopsRun();
        m_unbuilt = {table};
    }
}

bool WeekBuilder::addDay(const QString &code, Stock &stock, const QDate &ymd, const Database::Statement &row)
{
    if (stock.open && ymd > stock.weekEnd) {
        if (!closeWeek(code, stock))
            return false;
    }
    if (!stock.open) {
        // A new group: its first day, and the name of its first row.
        stock.open = true;
        stock.first = ymd;
        stock.weekEnd = GetWeekEnd(ymd);
        stock.nameIsText = row.isText(2);
        if (stock.nameIsText) {
            int n = 0;
            const char *p = row.utf8(2, &n);
            // Into the bytes the stock's last week held.
            stock.name.resize(n);
            if (n > 0)
                std::memcpy(stock.name.data(), p, size_t(n));
        } else {
            stock.nameValue = row.value(2);
        }
        stock.stt = stock.hi = stock.end = 0;
        stock.low = 1000000000;
        stock.volume = 0;
    }
    // A null price takes no part in its comparison, nor one that rounds to 0.
    const qint64 stt = wholePrice(row, 3);
    const qint64 hi = wholePrice(row, 4);
    const qint64 low = wholePrice(row, 5);
    const qint64 end = wholePrice(row, 6);
    if (stt != 0 && stock.stt == 0)
        stock.stt = stt;
    if (hi != 0 && hi > stock.hi)
        stock.hi = hi;
    if (low != 0 && low < stock.low)
        stock.low = low;
    if (end != 0)
        stock.end = end;
    // Thousands of shares, the running total rounded after every day.
    stock.volume = std::nearbyint(stock.volume + row.real(7) / 1000.0);
    stock.last = ymd;
    return true;
}

bool WeekBuilder::closeWeek(const QString &code, Stock &stock)
{
    stock.open = false;
    const QDate first = stock.first;
    const QDate weekEnd = stock.weekEnd;
    // The week's bar of this year's rows, the earliest first: the search ends
    // at the year's last day, so across New Year the other year's bar of the
    // same week is never taken (and deleted) for this one. Bars before this
    // week's first day can match no later week either.
    const QDate searchEnd = qMin(weekEnd, QDate(first.year(), 12, 31));
    while (stock.seen < stock.bars.size() && stock.bars.at(stock.seen).from < first)
        ++stock.seen;
    const StoredBar *found = nullptr;
    for (qsizetype k = stock.seen; k < stock.bars.size() && stock.bars.at(k).from <= searchEnd; ++k) {
        if (stock.bars.at(k).to <= searchEnd) {
            found = &stock.bars.at(k);
            break;
        }
    }
    if (found && found->from == first && found->to == weekEnd)
        return true; // complete to its week's end: it stays

    // A replaced bar goes only together with its replacement; a new bar
    // alone needs no savepoint.
    if (found)
        m_savepoint.run();
    bool ok = true;
    bool deleteFailed = false;
    if (found) {
        m_deleteWeek.bind(1, code);
        m_deleteWeek.bind(2, found->stored);
        ok = m_deleteWeek.run();
        deleteFailed = !ok;
        // The database itself failing (held, full) ends the run, with one
        // message at its end instead of a box for every bar.
        if (deleteFailed && !stopsRun())
            report(QStringLiteral("CreateWeek"));
    }
    if (ok) {
        // InsertWeek: the bar of the week's rows.
        const qint64 volume = qint64(stock.volume);
        // Bound as UTF-8 bytes: a year writes some 200,000 bars.
        char day[10];
        if (Storage::dateChars(first, day))
            m_insertWeek.bindText(1, day, 10);
        else
            m_insertWeek.bind(1, Storage::fromDate(first));
        if (Storage::dateChars(stock.last, day))
            m_insertWeek.bindText(2, day, 10);
        else
            m_insertWeek.bind(2, Storage::fromDate(stock.last));
        m_insertWeek.bindText(3, stock.code.constData(), int(stock.code.size()));
        if (stock.nameIsText)
            m_insertWeek.bindText(4, stock.name.constData(), int(stock.name.size()));
        else
            m_insertWeek.bind(4, stock.nameValue);
        m_insertWeek.bind(5, stock.stt);
        m_insertWeek.bind(6, stock.hi);
        m_insertWeek.bind(7, stock.low == 1000000000 ? 0 : stock.low);
        m_insertWeek.bind(8, stock.end);
        if (Storage::fitsLong(volume))
            m_insertWeek.bind(9, volume);
        else
            m_insertWeek.bindNull(9);
        ok = m_insertWeek.run();
        if (!ok && stopsRun())
            deleteFailed = true; // ends the stock, and the run
        else if (!ok)
            report(QStringLiteral("InsertWeek"));
    }
    if (found) {
        if (!ok)
            m_rollbackTo.run();
        m_release.run();
    }
    if (ok)
        ++m_written;
    // A bar that cannot be stored ends only its week; a bar that cannot be
    // removed ends the stock.
    return !deleteFailed;
}
