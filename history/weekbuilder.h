#pragma once
#include "database.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

// The weekly bars of PRICE_LIST_WEEK built from the daily rows of the yearly
// price tables. A week runs from Monday to Friday; weeks are cut per year
// table, so a week across New Year gives one bar from each year's rows. A bar
// stays only when it already runs from the first day a rebuild would give it
// to the week's Friday; any other bar of the span is deleted and built again.
class WeekBuilder
{
public:
    explicit WeekBuilder(QSqlDatabase db);

    // Who shows a failing procedure's name (the "System Error" box); never
    // called while the builder's transaction is open.
    std::function<void(const QString &procedure)> onError;
    // Progress within the current table: the count of its trading days in the
    // span, then the position of each day as the walk reaches it.
    std::function<void(int maximum)> onCodes;
    std::function<void(int value)> onCode;

    // The span already built: the latest first day and the earliest last day,
    // as stored ("yyyy-MM-dd"), empty when the table has no row.
    QString MaxYmdFrom;
    QString MinYmdTo;
    void MaxMinTable();

    // The Monday a run starts from, and the last day (not moved to a week end).
    QDate StartYmd;
    QDate EndYmd;

    // Walks every year table (PRICE_LIST and four digits) for the span.
    void Set_MaxMin();
    // One table: its rows of the span are read once, in date order, and each
    // stock's weeks are closed as its rows pass.
    void GetScode(const QString &table);
    // One stock of one table.
    void CreateWeek(const QString &table, const QString &code);

    // The week end of a date: a weekday's Friday; Saturday and Sunday are their own.
    static QDate GetWeekEnd(const QDate &date);
    // The Monday a span starting on this date begins with: a weekday goes back
    // to its Monday, Saturday and Sunday forward to the next Monday.
    static QDate GetWeekStart(const QDate &date);

    // Bars written by the last run.
    int barsWritten() const { return m_written; }
    // Whether the last run stopped because the database would not take its
    // bars (held by the other program, a full disk): the table being built
    // then keeps its bars as they were, and the tables after it were not
    // walked. stopMessage() tells the user which years' bars are not stored.
    bool stopped() const { return m_failure.any(); }
    QString stopMessage() const;

    // A bar already stored: its first and last day, and the first day as stored.
    struct StoredBar
    {
        QDate from, to;
        QVariant stored;
    };
    // One stock's week being summed, and the stock's stored bars.
    struct Stock
    {
        bool open = false;
        QDate first, weekEnd, last;
        // The code's stored bytes, bound back as they were read.
        QByteArray code;
        // The name of the week's first row: its bytes where it is text,
        // else its value (none).
        QByteArray name;
        bool nameIsText = false;
        QVariant nameValue;
        qint64 stt = 0, hi = 0, low = 0, end = 0;
        double volume = 0;
        QList<StoredBar> bars;
        qsizetype seen = 0;
    };

private:
    QSqlDatabase m_db;
    int m_written = 0;
    // What stopped the run, and the year tables whose bars it did not store.
    Database::Failure m_failure;
    QStringList m_unbuilt;
    // Notes a failure of the database (not a bar it refused); true when the run stops.
    bool stopsRun();
    // A failing procedure for onError: told at once, or, while a transaction
    // is open, kept and told by tellHeldReports() once it has ended.
    void report(const QString &procedure);
    void tellHeldReports();
    QStringList m_heldReports;
    bool hasRowsInSpan(const QString &table) const;
    // The table's trading days in the span: their count, and the first and
    // last of them that read as dates (invalid when none does). False when
    // the table cannot be read.
    bool spanDays(const QString &quotedTable, int *count, QDate *first, QDate *last) const;
    // The first days of the stored bars that weeks of these days can be
    // compared with, as bound values: from the first day on, and before the
    // upper bound.
    static std::pair<QVariant, QVariant> storedBarBounds(const QDate &first, const QDate &last);
    // Bound straight into the engine: a year is a million daily rows.
    Database::Statement m_deleteWeek;
    Database::Statement m_insertWeek;
    Database::Statement m_savepoint;
    Database::Statement m_release;
    Database::Statement m_rollbackTo;
    bool prepareWeekStatements();
    // Adds one daily row (the daily columns, in order) to the stock's week,
    // closing the week before it when the row lies past that week's end.
    // False when a failure ended the stock.
    bool addDay(const QString &code, Stock &stock, const QDate &ymd, const Database::Statement &row);
    // Leaves, replaces or inserts the stock's bar of its summed week.
    bool closeWeek(const QString &code, Stock &stock);
};
