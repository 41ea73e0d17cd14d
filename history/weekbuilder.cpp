#include "weekbuilder.h"

#include "database.h"
#include "storagetypes.h"
#include "tables.h"

#include <QSqlError>
#include <algorithm>
#include <cmath>

namespace {

// The daily row as the builder reads it.
struct Day
{
    QDate ymd;
    QVariant name;
    qint64 stt = 0, hi = 0, low = 0, end = 0;
    double stock = 0;
};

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

Day readDay(const QSqlQuery &q)
{
    Day d;
    d.ymd = storedDate(q.value(0));
    d.name = q.value(2);
    // A null price takes no part in its comparison: it counts as 0.
    d.stt = q.value(3).toLongLong();
    d.hi = q.value(4).toLongLong();
    d.low = q.value(5).toLongLong();
    d.end = q.value(6).toLongLong();
    d.stock = q.value(7).toDouble();
    return d;
}

// A bar already stored: its first and last day, and the first day as stored.
struct StoredBar
{
    QDate from, to;
    QVariant stored;
};

} // namespace

WeekBuilder::WeekBuilder(QSqlDatabase db)
    : m_db(std::move(db))
    , m_daily(m_db)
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
    // A stock's bars are read once, through the code's index (the unary
    // plus keeps the planner off the date indexes, which would walk every
    // stock's bars), and each week looks for its bar among them.
    return m_findWeek.prepare(QStringLiteral("SELECT YMD_FROM, YMD_TO FROM PRICE_LIST_WEEK WHERE SCODE = ? "
                                             "AND +YMD_FROM >= ? ORDER BY +YMD_FROM"))
           && m_savepoint.prepare(QStringLiteral("SAVEPOINT week"))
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
    // Each stock's rows are read through the code's index, and the rows of
    // one day lie together: every stock visits the same pages of the table.
    // A page cache large enough for the span reads each page from the file
    // once instead of once per stock (SQLite takes the memory only as pages
    // are read); the usual size comes back after the run.
    const QVariant cacheSize = Database::scalar(m_db, QStringLiteral("PRAGMA cache_size"));
    Database::exec(m_db, QStringLiteral("PRAGMA cache_size = -262144"));
    // Index names share the prefix; only PRICE_LIST and four digits are year tables.
    for (const QString &table : Database::tables(m_db))
        if (Tables::isPriceListName(table))
            GetScode(table);
    if (cacheSize.isValid())
        Database::exec(m_db, QStringLiteral("PRAGMA cache_size = %1").arg(cacheSize.toLongLong()));
}

void WeekBuilder::GetScode(const QString &table)
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!Database::exec(q,
                        QStringLiteral("SELECT SCODE FROM %1 WHERE YMD >= ? AND YMD <= ? GROUP BY SCODE")
                            .arg(Database::quoteName(table)),
                        {Storage::fromDate(StartYmd), Storage::fromDate(EndYmd)})) {
        if (onError)
            onError(QStringLiteral("GetScode"));
        return;
    }
    QStringList codes;
    while (q.next())
        codes << q.value(0).toString();
    if (codes.isEmpty())
        return;
    if (onCodes)
        onCodes(int(codes.size()));
    if (!m_daily.prepare(QStringLiteral("SELECT YMD, Scode, Name, Stt, Hi, Low, \"End\", Stock FROM %1 "
                                        "WHERE SCODE = ? AND +YMD >= ? AND +YMD <= ?")
                             .arg(Database::quoteName(table)))) {
        if (onError)
            onError(QStringLiteral("GetScode"));
        return;
    }
    // One stock's rows through the code's index, not a walk of the whole year
    // by date; they are put in date order here, which spares the engine a
    // sort per stock.
    m_daily.setForwardOnly(true);
    // One table's bars are written together; each week's delete and insert
    // stand or fall together inside it.
    Database::Transaction tx(m_db);
    for (int i = 0; i < codes.size(); ++i) {
        if (onCode)
            onCode(i + 1);
        CreateWeek(table, codes.at(i));
    }
    if (!tx.commit() && onError)
        onError(QStringLiteral("GetScode"));
}


void WeekBuilder::CreateWeek(const QString &table, const QString &code)
{
    Q_UNUSED(table);
    m_daily.addBindValue(code);
    m_daily.addBindValue(Storage::fromDate(StartYmd));
    m_daily.addBindValue(Storage::fromDate(EndYmd));
    if (!m_daily.exec()) {
        if (onError)
            onError(QStringLiteral("CreateWeek"));
        return;
    }
    QList<Day> days;
    while (m_daily.next())
        days << readDay(m_daily);
    m_daily.finish();
    std::stable_sort(days.begin(), days.end(), [](const Day &a, const Day &b) { return a.ymd < b.ymd; });

    const QVariant scode = code;
    QList<StoredBar> stored;
    if (!days.isEmpty()) {
        m_findWeek.addBindValue(scode);
        m_findWeek.addBindValue(Storage::fromDate(days.first().ymd));
        if (!m_findWeek.exec()) {
            if (onError)
                onError(QStringLiteral("CreateWeek"));
            return;
        }
        while (m_findWeek.next())
            stored << StoredBar{storedDate(m_findWeek.value(0)), storedDate(m_findWeek.value(1)),
                                m_findWeek.value(0)};
        m_findWeek.finish();
    }
    qsizetype seen = 0;
    int i = 0;
    while (i < days.size()) {
        const QDate first = days.at(i).ymd;
        if (!first.isValid()) {
            ++i;
            continue;
        }
        const QDate weekEnd = GetWeekEnd(first);
        int next = i;
        while (next < days.size() && days.at(next).ymd <= weekEnd)
            ++next;

        // The week's bar of this year's rows, the earliest first: the search
        // ends at the year's last day, so across New Year the other year's bar
        // of the same week is never taken (and deleted) for this one.
        const QDate searchEnd = qMin(weekEnd, QDate(first.year(), 12, 31));
        bool found = false, stays = false;
        QVariant foundFrom;
        // Bars before this week's first day can match no later week either.
        while (seen < stored.size() && stored.at(seen).from < first)
            ++seen;
        for (qsizetype k = seen; k < stored.size() && stored.at(k).from <= searchEnd; ++k) {
            const StoredBar &bar = stored.at(k);
            if (bar.to <= searchEnd) {
                found = true;
                foundFrom = bar.stored;
                stays = bar.from == first && bar.to == weekEnd;
                break;
            }
        }

        if (!stays) {
            // The old bar goes only together with its replacement.
            // A replaced bar goes only together with its replacement; a new
            // bar alone needs no savepoint.
            if (found)
                m_savepoint.exec();
            bool ok = true;
            if (found) {
                m_deleteWeek.addBindValue(scode);
                m_deleteWeek.addBindValue(foundFrom);
                ok = m_deleteWeek.exec();
            }
            if (ok) {
                // InsertWeek: one bar from the week's daily rows.
                qint64 open = 0, high = 0, low = 1000000000, close = 0;
                double volume = 0;
                QDate last = first;
                for (int k = i; k < next; ++k) {
                    const Day &d = days.at(k);
                    if (d.stt != 0 && open == 0)
                        open = d.stt;
                    if (d.hi != 0 && d.hi > high)
                        high = d.hi;
                    if (d.low != 0 && d.low < low)
                        low = d.low;
                    if (d.end != 0)
                        close = d.end;
                    // Thousands of shares, the running total rounded after every day.
                    volume = std::nearbyint(volume + d.stock / 1000.0);
                    last = d.ymd;
                }
                if (low == 1000000000)
                    low = 0;
                m_insertWeek.addBindValue(Storage::fromDate(first));
                m_insertWeek.addBindValue(Storage::fromDate(last));
                m_insertWeek.addBindValue(scode);
                m_insertWeek.addBindValue(days.at(i).name);
                m_insertWeek.addBindValue(open);
                m_insertWeek.addBindValue(high);
                m_insertWeek.addBindValue(low);
                m_insertWeek.addBindValue(close);
                m_insertWeek.addBindValue(Storage::fitsLong(qint64(volume)) ? QVariant(qint64(volume)) : QVariant());
                ok = m_insertWeek.exec();
                if (!ok && onError)
                    onError(QStringLiteral("InsertWeek"));
            } else if (onError) {
                onError(QStringLiteral("CreateWeek"));
            }
            if (ok) {
                if (found)
                    m_release.exec();
                ++m_written;
            } else {
                if (found) {
                    m_rollbackTo.exec();
                    m_release.exec();
                }
            }
        }
        i = next;
    }
}
