#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QStringList>

#include <optional>

// Which yearly price tables hold the recent days. A registered day goes into
// the table of its own year, so on the first days of January the latest
// close stands in last year's table until the new year's first close is
// imported: the readers of the recent days look back over the years instead
// of taking the calendar year's table alone.
namespace PriceYears {

// Those of `names` that the database holds as tables, in the order given,
// as the database names them. The letter case of a name does not matter, as
// it does not to the engine: the start-up and the imports store a year's
// prices in its table whatever its case (price_list2026), and what they
// store is read back. Nothing when the list of tables cannot be read.
std::optional<QStringList> present(const QSqlDatabase &db, const QStringList &names);

// The price tables of the years `first` to `last` that the database holds,
// oldest first, as present() finds them.
std::optional<QStringList> tables(const QSqlDatabase &db, int first, int last);

// The latest registered day as seen in the year `year`: the newest day of
// this year's table, or, while that holds none, of the newest earlier year's
// table that holds one. Tables of later years are not read.
struct LatestDay
{
    enum class State {
        Found,   // `day` stands in the table of `year`
        Empty,   // this year's table is there and no table up to it holds a day
        NoTable, // no table up to this year holds a day, and this year's table is missing
        Failed,  // a table could not be read, or held no date in its day column
    };
    State state = State::Failed;
    QDate day;
    int year = 0;
};
LatestDay latestDay(const QSqlDatabase &db, int year);

} // namespace PriceYears
