#include "weekbuilder.h"

#include "database.h"
#include "storagetypes.h"
#include "tables.h"

#include <QSqlError>
#include <cmath>

namespace {

// The daily row as the builder reads it.
struct Day
{
    QDate ymd;
    QString scode;
    QVariant name;
    qint64 stt = 0, hi = 0, low = 0, end = 0;
    double stock = 0;
};

Day readDay(const QSqlQuery &q)
{
    Day d;
    d.ymd = Storage::toDate(q.value(0));
    d.scode = q.value(1).toString();
    d.name = q.value(2);
    // A null price takes no part in its comparison: it counts as 0.
    d.stt = q.value(3).toLongLong();
    d.hi = q.value(4).toLongLong();
    d.low = q.value(5).toLongLong();
    d.end = q.value(6).toLongLong();
    d.stock = q.value(7).toDouble();
    return d;
}

} // namespace

WeekBuilder::WeekBuilder(QSqlDatabase db)
    : m_db(std::move(db))
    , m_daily(m_db)
    , m_findWeek(m_db)
    , m_deleteWeek(m_db)
    , m_insertWeek(m_db)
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
    // The week's bar of this year's rows: the search ends at the year's last
    // day, so across New Year the other year's bar of the same week is never
    // taken (and deleted) for this one; the earliest bar first.
    return m_findWeek.prepare(QStringLiteral("SELECT YMD_FROM, YMD_TO FROM PRICE_LIST_WEEK WHERE SCODE = ? "
                                             "AND YMD_FROM >= ? AND YMD_TO <= ? ORDER BY YMD_FROM LIMIT 1"))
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
                                        "WHERE SCODE = ? AND YMD >= ? AND YMD <= ? ORDER BY YMD")
                             .arg(Database::quoteName(table)))) {
        if (onError)
            onError(QStringLiteral("GetScode"));
        return;
    }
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

    const QVariant scode = code;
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

        m_findWeek.addBindValue(scode);
        m_findWeek.addBindValue(Storage::fromDate(first));
        m_findWeek.addBindValue(Storage::fromDate(qMin(weekEnd, QDate(first.year(), 12, 31))));
        if (!m_findWeek.exec()) {
            if (onError)
                onError(QStringLiteral("CreateWeek"));
            return;
        }
        bool found = false, stays = false;
        QVariant foundFrom;
        if (m_findWeek.next()) {
            found = true;
            foundFrom = m_findWeek.value(0);
            stays = Storage::toDate(foundFrom) == first && Storage::toDate(m_findWeek.value(1)) == weekEnd;
        }
        m_findWeek.finish();

        if (!stays) {
            // The old bar goes only together with its replacement.
            Database::exec(m_db, QStringLiteral("SAVEPOINT week"));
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
                m_insertWeek.addBindValue(days.at(i).scode);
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
                Database::exec(m_db, QStringLiteral("RELEASE SAVEPOINT week"));
                ++m_written;
            } else {
                Database::exec(m_db, QStringLiteral("ROLLBACK TO SAVEPOINT week"));
                Database::exec(m_db, QStringLiteral("RELEASE SAVEPOINT week"));
            }
        }
        i = next;
    }
}
