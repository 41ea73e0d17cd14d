#pragma once
#include <QDate>
#include <QString>

// A synthetic market in a copy of the delivered database: stocks in the stock
// master, a year of daily rows in that year's price table, and stale intraday
// rows from earlier days.
struct MarketSpec
{
    int stocks = 4000;
    int year = 2003;
    QDate lastDay = QDate(2003, 12, 30);
    int staleZarabaRows = 200000;
    int todayZarabaRows = 0;
    QDate today = QDate(2003, 12, 31);
};

namespace MarketGen {
// Copies the delivered database to `path` and fills it. Returns false with a
// message on stderr on any failure.
bool make(const QString &path, const MarketSpec &spec);
// make(), then opens it as the program's database with the start-up upkeep of
// spec.today. False with `error` set (empty when make() has reported).
bool makeAndOpen(const QString &path, const MarketSpec &spec, QString *error);
// makeAndOpen() of "kabu.mdb" in `folder`, without stale intraday rows; exits
// with a message when that fails. The database's path.
QString openOrExit(const QString &folder, MarketSpec spec = {});
QString stockCode(int i); // four digits, 1000 upwards
}
