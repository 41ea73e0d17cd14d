#pragma once
#include "stockvalue.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include "database.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <functional>

class clsList;
class ZarabaWriter;

// Storing the day's closing prices in the price table of the registered
// day's year, PRICE_LIST<yyyy>: the publisher's list rows one by one, and the
// portal route's latest quotes copied market by market. Every row is a
// transaction of its own; a row whose date and code are already stored is
// dropped and counts as not stored, so a day imported twice adds nothing.
namespace PriceListUpdate {

enum class RowResult { Stored, Duplicate, Failed };

// The table of `day`'s year, made first when it is missing. Empty when it
// cannot be had. A day's rows go into its own year's table: the first run in
// January registers the last close of December, which belongs to December's.
QString yearTable(const QSqlDatabase &db, const QDate &day);

// The INSERT of one price row into `table` (all eighteen columns), prepared.
bool prepareInsert(Database::Statement &insert, const QSqlDatabase &db, const QString &table);

struct ListSaveResult
{
    int stored = 0;
    int failed = 0; // rows that could not be stored for another reason than being there already
    // Set when the database would not take a row (held by the other program
    // past the wait, a full disk): the market's later rows were not tried.
    Database::Failure stopped;
};
// One market's entries, dated `ymd`, into that day's year's table under `market`'s code.
ListSaveResult SaveListData(const QSqlDatabase &db, const clsList &list, const QString &market, const QDate &ymd);
RowResult AddListRecord(const QSqlDatabase &db, Database::Statement &insert, const QString &market, qint32 i,
                        const clsList &list, const QDate &ymd);
// The change rate in percent of a list row: 100 × change / previous close,
// two decimals. A close that is no number, or no previous close, gives 0.
float listChangeRate(const QString &change, const QString &close);

// The publisher route's markets in fetch order.
struct PublisherMarket
{
    const char *label;        // as the summary names it
    const char *code;         // MarketCode stored
    const char *question;     // asked after a failure; empty for the last market
};
const QList<PublisherMarket> &publisherMarkets();
// The summary of a publisher run: results by fetch order, -1 for a failed market.
QString publisherSummary(const QList<int> &counts);

// The portal route: every listed stock of the register fetched in batches from
// a portal's batch quote page, stored as its latest quote of the day, then the
// latest quotes copied into the year's table.
class PortalImport
{
public:
    enum Site { Yahoo = 0, Infoseek = 1 };

    // Element 0 carries no stock; 1 to n the listed stocks in code order.
    QList<StockValue> stocks;
    qint32 stockCount = 1; // n + 1
    bool cancel = false;
    QDate registrationDate;

    // Which portal the batch step uses, read again for every batch. It is
    // the run's own: its quotes are stored as that portal gives them (the
    // default portal's with their fundamentals), whatever portal the
    // day-trade monitor is set to meanwhile.
    std::function<Site()> site;
    // The page at an address, read as the imports read pages; *ok false when
    // it could not be fetched (the empty text of a failed fetch is no page).
    std::function<QString(const QString &address, bool *ok)> fetchPage;
    std::function<void(const QString &text)> status;
    std::function<void(qint32 maximum)> progressRange;
    std::function<void(qint32 value)> progressValue;

    // Where the next batch starts. Every run walks its own stock table from
    // 1; a batch that passes the end of the table sets it back to 1.
    static qint32 batchPosition;
    // Forgets which latest quotes the closing imports stored: for a database
    // whose latest quotes were made afresh.
    static void forgetImportedQuotes() { s_imported.clear(); }

    // The stocks of this run whose quote the database refused (a value its
    // column cannot hold): their markets are not reported as a success, and
    // whatever ZARABA_NEW held for them before is not copied as the day's close.
    QSet<QString> unsaved;
    // The stocks of this run whose page could not be fetched (the download
    // failed, timed out, was refused or cancelled) or that a cancelled run
    // never reached: nothing of theirs is copied, their markets are no
    // success, and the next run for the day asks for them again.
    QSet<QString> unfetched;
    // The stocks whose page came without their figures whole: the page does
    // not list them (the portal's "busy" page, another page, a page of half
    // the batch), names them without figures (an error layout, another
    // encoding), or ends inside their block or row. They are missing from
    // the day as the unfetched ones are, and named as not on the page.
    QSet<QString> unlisted;
    // Set when the database would not take a batch's quotes (held by the
    // other program past the wait, a full disk): the batch is undone, the
    // fetching stops there, and nothing is copied; the next run for the day
    // fetches every stock not stored yet. stopMessage() tells the user.
    Database::Failure writeFailure;
    bool stopped() const { return writeFailure.any(); }
    QString stopMessage() const;
    // Why the last CopyPriceList() failed, taken when it failed (before the
    // copy's transaction ended, which may fail in its turn).
    Database::Failure copyFailure;
    // The stocks of the copy's markets that the last CopyPriceList() could
    // not store for the day (not fetched, or refused): empty when the day is whole.
    QStringList missing;

    // The listed stocks that the registration date's year's table does not
    // hold for that day yet: a run stopped, cancelled or left with pages it
    // could not fetch is completed by the next run of the same day, and what
    // is stored already is not asked for again.
    bool LoadStockList(const QSqlDatabase &db);
    // One batch; 1 when it passed the end of the stock table.
    qint32 UpdateBuffer(const QSqlDatabase &db, ZarabaWriter &writer);
    // Batches from the start of the stock table until the end is passed or
    // cancel is set.
    void UpdateAll(const QSqlDatabase &db);

    // The copy into the registration date's year's table; false when it failed
    // (the rows copied so far stay; copyFailure says why). A stock's latest
    // quote is copied only as the close of the day it was fetched for: one
    // that a closing import stored is copied only by a run of the same
    // registration date, any other (a price board's, the day-trade
    // monitor's) only when stored on `fetchDay` (the day the run began
    // fetching) or later, for the latest quotes are cleared only at start-up.
    // Nothing is copied for the stocks this run could not fetch or store.
    // summary gets the eight-line report, headed by the stocks missing.
    bool CopyPriceList(const QSqlDatabase &db, const QDate &fetchDay, QString *summary);
    // One row into the copy's open transaction.
    RowResult CopyPriceRecord(const QSqlDatabase &db, const QSqlQuery &source, Database::Statement &insert,
                              const QString &market);

    // The address of a batch of codes on the given portal.
    static QString batchAddress(Site site, const QStringList &codes);

private:
    // The latest quote that a closing import stored for a stock: the
    // registration date it was fetched for, and the moments around the store
    // (the row carries the minute and the day it was stored).
    struct ImportedQuote
    {
        QDate registered;
        // The row's DATE and TIME as stored at either moment.
        QString days[2], times[2];
        ImportedQuote(const QDate &registered, const QDateTime &from, const QDateTime &to);
        bool isRow(const QString &day, const QString &time) const;
    };
    // Kept as long as the program, as the latest quotes are.
    static QHash<QString, ImportedQuote> s_imported;
    // Whether the stock's latest quote (stored on `day` at `time`) may be
    // copied as the close of the registration date.
    bool isCloseOfTheDay(const QString &code, const QString &day, const QString &time,
                         const QString &fetchDay) const;

    // The missing stocks that a copy group's condition takes, added to
    // *codes; -1 when the stock master cannot be read.
    int missingOf(const QSqlDatabase &db, const char *condition, const QSet<QString> &absent,
                  QSet<QString> *codes) const;
    // The summary's first line when stocks are missing: their codes.
    QString missingHeadline(const QStringList &codes) const;
};

} // namespace PriceListUpdate
