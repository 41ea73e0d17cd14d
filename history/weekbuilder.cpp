#include "weekbuilder.h"

#include "database.h"
#include "storagetypes.h"
#include "tables.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <algorithm>
#include <cmath>

namespace {

// A stored date: the plain "YYYY-MM-DD" form read straight off its digits
// (a million rows go through here), any other through the store's reader.
QDate storedDate(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        if (s.size() >= 10 && s.at(4) == u'-' && s.at(7) == u'-') {
            auto digit = [&s](int i) { return s.at(i).unicode() - u'0'; };
            bool plain = true;
            for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
                plain = plain && s.at(i).unicode() >= u'0' && s.at(i).unicode() <= u'9';
            if (plain && (s.size() == 10 || s.at(10) == u' '))
                return QDate(digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3), digit(5) * 10 + digit(6),
                             digit(8) * 10 + digit(9));
        }
    }
    return Storage::toDate(v);
}

// The columns every daily-row statement reads, in this order.
const char *const kDailyColumns = "YMD, Scode, Name, Stt, Hi, Low, \"End\", Stock";

} // namespace

WeekBuilder::WeekBuilder(QSqlDatabase db)
    : m_db(std::move(db))
    , m_findWeek(m_db)
    , m_deleteWeek(m_db)
    , m_insertWeek(m_db)
    , m_savepoint(m_db)
    , m_release(m_db)
    , m_rollbackTo(m_db)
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
        if (onError)
            onError(QStringLiteral("MaxMinTable"));
        return;
    }
    MaxYmdFrom = q.value(0).isNull() ? QString() : q.value(0).toString();
    MinYmdTo = q.value(1).isNull() ? QString() : q.value(1).toString();
}

bool WeekBuilder::prepareWeekStatements()
{
    return m_savepoint.prepare(QStringLiteral("SAVEPOINT week"))
           && m_release.prepare(QStringLiteral("RELEASE SAVEPOINT week"))
           && m_rollbackTo.prepare(QStringLiteral("ROLLBACK TO SAVEPOINT week"))
           && m_deleteWeek.prepare(QStringLiteral("DELETE FROM PRICE_LIST_WEEK WHERE SCODE = ? AND YMD_FROM = ?"))
           && m_insertWeek.prepare(QStringLiteral("INSERT INTO PRICE_LIST_WEEK (YMD_FROM, YMD_TO, Scode, Name, Stt, "
                                                  "Hi, Low, \"End\", Stock) VALUES (?,?,?,?,?,?,?,?,?)"));
}

void WeekBuilder::Set_MaxMin()
{
    m_written = 0;
    if (!prepareWeekStatements()) {
        if (onError)
            onError(QStringLiteral("Set_MaxMin"));
        return;
    }
    // Index names share the prefix; only PRICE_LIST and four digits are year tables.
    for (const QString &table : Database::tables(m_db))
        if (Tables::isPriceListName(table))
            GetScode(table);
}

void WeekBuilder::GetScode(const QString &table)
{
    const QString t = Database::quoteName(table);
    const QVariantList span = {Storage::fromDate(StartYmd), Storage::fromDate(EndYmd)};
    // The table's days in the span, for the progress bar.
    const QVariant days =
        Database::scalar(m_db, QStringLiteral("SELECT COUNT(DISTINCT YMD) FROM %1 WHERE YMD >= ? AND YMD <= ?").arg(t), span);
    if (!days.isValid()) {
        if (onError)
            onError(QStringLiteral("GetScode"));
        return;
    }
    if (days.toInt() == 0)
        return;
    if (onCodes)
        onCodes(days.toInt());

    // The bars already stored from the span's first Monday on, per stock in
    // order of their first day.
    QHash<QString, Stock> stocks;
    {
        QSqlQuery bars(m_db);
        bars.setForwardOnly(true);
        if (!Database::exec(bars,
                            QStringLiteral("SELECT SCODE, YMD_FROM, YMD_TO FROM PRICE_LIST_WEEK WHERE YMD_FROM >= ? "
                                           "ORDER BY SCODE, YMD_FROM"),
                            {span.first()})) {
            if (onError)
                onError(QStringLiteral("GetScode"));
            return;
        }
        while (bars.next())
            stocks[bars.value(0).toString()].bars
                << StoredBar{storedDate(bars.value(1)), storedDate(bars.value(2)), bars.value(1)};
    }

    // Every row of the span once, in date order: the rows of one day lie
    // together in the table, so the walk reads it front to back instead of
    // jumping through it once per stock.
    QSqlQuery rows(m_db);
    rows.setForwardOnly(true);
    if (!Database::exec(rows,
                        QStringLiteral("SELECT %1 FROM %2 WHERE YMD >= ? AND YMD <= ? ORDER BY YMD")
                            .arg(QLatin1String(kDailyColumns), t),
                        span)) {
        if (onError)
            onError(QStringLiteral("GetScode"));
        return;
    }
    // One table's bars are written together; each replaced week's delete and
    // insert stand or fall together inside it.
    Database::Transaction tx(m_db);
    QSet<QString> failed;
    QDate day;
    int dayCount = 0;
    while (rows.next()) {
        const QDate ymd = storedDate(rows.value(0));
        if (!ymd.isValid())
            continue;
        if (ymd != day) {
            day = ymd;
            if (onCode)
                onCode(++dayCount);
        }
        const QString code = rows.value(1).toString();
        if (failed.contains(code))
            continue;
        if (!addDay(code, stocks[code], ymd, rows))
            failed.insert(code);
    }
    rows.finish();
    for (auto it = stocks.begin(); it != stocks.end(); ++it)
        if (it->open && !failed.contains(it.key()))
            closeWeek(it.key(), it.value());
    if (!tx.commit() && onError)
        onError(QStringLiteral("GetScode"));
}

void WeekBuilder::CreateWeek(const QString &table, const QString &code)
{
    if (!m_insertWeek.isValid() && !prepareWeekStatements()) {
        if (onError)
            onError(QStringLiteral("CreateWeek"));
        return;
    }
    Stock stock;
    QSqlQuery bars(m_db), rows(m_db);
    bars.setForwardOnly(true);
    rows.setForwardOnly(true);
    if (!Database::exec(bars,
                        QStringLiteral("SELECT YMD_FROM, YMD_TO FROM PRICE_LIST_WEEK WHERE SCODE = ? AND YMD_FROM >= ? "
                                       "ORDER BY YMD_FROM"),
                        {code, Storage::fromDate(StartYmd)})
        || !Database::exec(rows,
                           QStringLiteral("SELECT %1 FROM %2 WHERE SCODE = ? AND YMD >= ? AND YMD <= ? ORDER BY YMD")
                               .arg(QLatin1String(kDailyColumns), Database::quoteName(table)),
                           {code, Storage::fromDate(StartYmd), Storage::fromDate(EndYmd)})) {
        if (onError)
            onError(QStringLiteral("CreateWeek"));
        return;
    }
    while (bars.next())
        stock.bars << StoredBar{storedDate(bars.value(0)), storedDate(bars.value(1)), bars.value(0)};
    while (rows.next()) {
        const QDate ymd = storedDate(rows.value(0));
        if (ymd.isValid() && !addDay(code, stock, ymd, rows))
            return;
    }
    if (stock.open)
        closeWeek(code, stock);
}

bool WeekBuilder::addDay(const QString &code, Stock &stock, const QDate &ymd, const QSqlQuery &row)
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
        stock.name = row.value(2);
        stock.stt = stock.hi = stock.end = 0;
        stock.low = 1000000000;
        stock.volume = 0;
    }
    // A null price takes no part in its comparison.
    const qint64 stt = row.value(3).toLongLong();
    const qint64 hi = row.value(4).toLongLong();
    const qint64 low = row.value(5).toLongLong();
    const qint64 end = row.value(6).toLongLong();
    if (stt != 0 && stock.stt == 0)
        stock.stt = stt;
    if (hi != 0 && hi > stock.hi)
        stock.hi = hi;
    if (low != 0 && low < stock.low)
        stock.low = low;
    if (end != 0)
        stock.end = end;
    // Thousands of shares, the running total rounded after every day.
    stock.volume = std::nearbyint(stock.volume + row.value(7).toDouble() / 1000.0);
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
        m_savepoint.exec();
    bool ok = true;
    bool deleteFailed = false;
    if (found) {
        m_deleteWeek.addBindValue(code);
        m_deleteWeek.addBindValue(found->stored);
        ok = m_deleteWeek.exec();
        deleteFailed = !ok;
        if (deleteFailed && onError)
            onError(QStringLiteral("CreateWeek"));
    }
    if (ok) {
        // InsertWeek: the bar of the week's rows.
        const qint64 volume = qint64(stock.volume);
        m_insertWeek.addBindValue(Storage::fromDate(first));
        m_insertWeek.addBindValue(Storage::fromDate(stock.last));
        m_insertWeek.addBindValue(code);
        m_insertWeek.addBindValue(stock.name);
        m_insertWeek.addBindValue(stock.stt);
        m_insertWeek.addBindValue(stock.hi);
        m_insertWeek.addBindValue(stock.low == 1000000000 ? 0 : stock.low);
        m_insertWeek.addBindValue(stock.end);
        m_insertWeek.addBindValue(Storage::fitsLong(volume) ? QVariant(volume) : QVariant());
        ok = m_insertWeek.exec();
        if (!ok && onError)
            onError(QStringLiteral("InsertWeek"));
    }
    if (found) {
        if (!ok)
            m_rollbackTo.exec();
        m_release.exec();
    }
    if (ok)
        ++m_written;
    // A bar that cannot be stored ends only its week; a bar that cannot be
    // removed ends the stock.
    return !deleteFailed;
}
