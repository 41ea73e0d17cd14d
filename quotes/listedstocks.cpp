/*
 * Fills a 1-based list of stocks listed on any of the named exchanges with the columns the batch
 * routines need, reading the rows forward only in code order.
 */
#include "listedstocks.h"

#include "database.h"
#include "storagetypes.h"

#include <QSqlQuery>

bool Load_ListedStocks(const QSqlDatabase &db, QList<StockValue> &stocks)
{
    stocks.clear();
    // Slot 0 stays a default StockValue, so the first row lands at index 1.
    stocks.resize(1);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!Database::exec(q, QStringLiteral("SELECT SCODE,GYOUID,CHACE,HEIGHT,LOW FROM VEWDATA"
                                          " WHERE TOKYO=1 OR OSAKA=1 OR NAGOYA=1"
                                          " OR SAPPORO=1 OR NIIGATA=1 OR KYOTO=1"
                                          " OR HIROSHIMA=1 OR FUKUOKA=1"
                                          " ORDER BY SCODE")))
        return false;
    while (q.next()) {
        StockValue v;
        v.SCode = q.value(0).toString();
        v.GyouID = qint16(q.value(1).toInt());
        v.Chace = Storage::toBool(q.value(2));
        // A NULL target is read as 0.
        v.THeight = q.value(3).isNull() ? 0 : q.value(3).toInt();
        v.TLow = q.value(4).isNull() ? 0 : q.value(4).toInt();
        stocks << v;
    }
    return true;
}
