#pragma once
#include "clsyahoo.h"
#include "database.h"
#include "stockvalue.h"

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class ZarabaWriter;

// The monitor's walk over every listed stock: one batch quote page per
// stretch of the list, each quote stored as an intraday snapshot, the walk
// resuming where the last run stopped. Lives as long as its window.
class DayTradeBatch
{
public:
    enum Site { DefaultPortal = 0, Infoseek = 1 };

    // How far a request that brought no page got: no portal was reached (the
    // connection refused, the host not found, the network down); the portal
    // was reached and gave no answer in time; or it answered, without the
    // page (a closed connection, an error status, an empty page).
    enum class Reach { Answered, NotReached, NoAnswer };

    // The outcome of one page request.
    struct Page
    {
        bool ok = false;
        bool cancelled = false; // given up on purpose (the window or the program closing)
        QByteArray bytes;
        QString error; // what went wrong, as the user reads it
        Reach reach = Reach::Answered;
    };

    DayTradeBatch();
    ~DayTradeBatch();

    // Entry 0 carries no stock; 1 to N the listed stocks in code order.
    QList<StockValue> DayStocks;
    qint32 NextPos = 0;
    QList<qint32> PrevPrices; // the Infoseek route's last prices, by list position
    bool CancelFlag = false;
    bool BusyFlag = false;
    clsYahoo Yahoo; // the window's parser of the default portal's pages

    // The hooks the window gives: the page at an address; a status text;
    // the event pump; a tracked stock's row to refresh (by list position);
    // the rankings to rebuild at the end of a run; whether the program asks
    // every long command to stop.
    std::function<Page(const QString &address)> fetchPage;
    std::function<void(const QString &text)> status;
    std::function<void()> pumpEvents;
    std::function<void(qint32 position)> UpdateChaceRow;
    std::function<void()> rebuildRankings;
    std::function<bool()> stopRequested;
    // Waits before a failed request is sent again (the event pump runs meanwhile).
    std::function<void(int milliseconds)> pause;

    // Requests that fail in a row before a run gives up.
    static constexpr int kRetries = 3;
    static constexpr int kRetryPauseMs = 1000;
    // Between a batch's stocks the event pump runs once this many
    // milliseconds have passed since it last ran, and always after the
    // batch's last stock: a stop asked for meanwhile is seen by then.
    static constexpr int kPumpEveryMs = 10;

    int N() const { return int(DayStocks.size()) - 1; }

    // The list of listed stocks with their tracked flags and targets.
    bool LoadStockList(const QSqlDatabase &db);
    // One batch, stored through `writer`: 1 when the batch ended the list
    // (the walk is back at its start: a list that the batches divide asks
    // for no empty batch after its last) or cancel was seen; 0 otherwise. *failed tells a request that
    // brought no page, or a page that gave none of the batch's stocks whole
    // (the portal's "busy" page): the batch is then asked for again. The
    // stocks of a page that gave some of them whole are named otherwise. The page's
    // stocks are read with the event pump running between them, and only
    // then written, together, in one transaction during which no event
    // runs: what another window saves meanwhile is never part of the batch.
    // A tracked stock's row is refreshed once its quote is stored; a batch
    // the database did not take, or a quote it refused, leaves the list's
    // entries and the rows as they were. When the database is not open (it could not
    // be opened again), nothing is asked for or stored, the previous prices
    // the batch read are put back as they were, and databaseLost() tells it.
    qint16 UpdateBuffer(ZarabaWriter &writer, bool *failed = nullptr);
    // Batches until the walk wraps, cancel is pressed, the stop is asked or
    // the database is lost; then the rankings, unless the database is lost.
    // A batch whose request fails, or whose page holds none of its stocks,
    // is asked for again; once kRetries + 1 tries have failed its stocks are
    // named and the run goes on with the next batch, so every batch whose
    // page comes is refreshed, whatever the other batches do. The run takes
    // the portal as down, ends at the batch given up and names where it
    // stopped (the next run starts with that batch, unless told otherwise
    // below) when:
    // - the batch's last try reached no portal (refused, host not found,
    //   network down), or the next batch's first try did not;
    // - the next batch fails its first try too, and the witness (the last
    //   batch whose page came, in this run or an earlier one) is asked for
    //   once and does not come either: had it come, the two batches fail by
    //   themselves and the run goes on (the witness's quotes are not stored
    //   again);
    // - with no witness yet (no page from this portal since the window
    //   opened), the next batch's first try waited in vain (a time-out
    //   cannot tell a portal off line from a batch that hangs): the portal
    //   looks silent, and the next run starts past that next batch, so that
    //   over the runs every batch is asked for and batches that hang by
    //   themselves hold up no other, while a portal silent everywhere costs
    //   each run no more than one batch's tries and one request. The same
    //   when the next batch was answered without its page (a dropped
    //   connection) once a request has waited in vain, in this run or an
    //   earlier one while no page has come from the portal since, also past
    //   the end of the list; a portal that answered every request since the
    //   window opened, without the pages, is on line: the run goes on.
    // A run that started past the list's first stock does not end at the
    // end of the list while stocks before where it started have no quote
    // from this run or the one before (after runs that ended silent or
    // down): it goes on from the first of them to the last, so each is
    // refreshed or named, and the next run starts from the first.
    // Returns the status, as panel 3 shows it, derived from each stock's
    // last quote: empty only when every stock of the list has a quote from
    // this run or the one before; otherwise it names each stock that has
    // not (not on its page, refused by the database, not fetched), after
    // what ended the run early (the portal down or silent, the database):
    // "銘柄コードX以降" when they are exactly the stocks from X to the end
    // of the list. A run the user stopped says so ("更新を中止しました。")
    // before the same names, and is blank too only when every stock is
    // fresh. A stock stored in the run is never named. Refused (nothing
    // done) while a run is going on.
    QString UpdateAll(const QSqlDatabase &db);
    // Whether the last run ended because the database was not open: closed
    // for a compaction or a repair and not opened again.
    bool databaseLost() const { return m_databaseLost; }
    // What the run reports then: the program's words for a database it cannot open.
    static QString databaseLostText() { return QStringLiteral("Kabreloデータベースが見つかりません。"); }
    // Whether the last run ended because the database would not take a
    // batch's quotes (held by the other program past the wait, a full disk):
    // the batch was undone, and the next run asks for it again.
    bool writeStopped() const { return m_writeFailure.any(); }
    // The codes whose quote the database refused in the last run (a value
    // its column cannot hold); the run's other quotes are stored.
    const QStringList &unsaved() const { return m_unsaved; }
    // The codes that the last run's pages did not give whole (not listed, no
    // figures, a block or row cut short): nothing of theirs was stored.
    const QStringList &unlisted() const { return m_unlisted; }

    // How many codes a batch carries for a site and "DBuff": DBuff + 1 from
    // the default portal, 6 from Infoseek; none for a negative DBuff.
    static qint32 batchSpan(Site site, qint32 dBuff);
    static QString batchAddress(Site site, const QStringList &codes);
    // The page as the parsers read it: decoded, read item by item and joined,
    // so commas, line ends and enclosing double quotes drop out.
    static QString pageText(const QByteArray &bytes);
    // Whether a page gives the quote of one of `codes` whole (a halted
    // stock's among them), as a batch reads it: the batch's own page, not
    // the portal's "busy" page. Reads nothing into the list.
    static bool pageGivesQuotes(Site site, const QString &text, const QStringList &codes);

private:
    // Takes up the database open now under the writer's connection; false
    // (the database lost) when none is open.
    bool storeOpen(ZarabaWriter &writer);
    // Moves the walk past the last batch asked for; true when that batch
    // ended the list (the walk is back at its start).
    bool passBatch();
    // Whether cancel was pressed or the program asked every long command to
    // stop since the run began; once seen, a stop holds for the rest of the run.
    bool stopSeen();
    bool m_stopSeen = false;

    Page m_lastPage; // the last request's outcome, without its bytes
    bool m_databaseLost = false;
    Database::Failure m_writeFailure;
    QString m_stoppedAt; // the first code of the batch the database did not take
    QStringList m_unsaved;
    QStringList m_unlisted;
    QStringList m_unfetched; // batches given up without their page
    // Asks for the witness once: ok when its page gives its stocks.
    Page askWitness();

    // What the next run needs to tell a portal that stopped from batches
    // that fail by themselves, kept from run to run while the window is
    // open: the last batch whose page came (its codes and its portal), and
    // the first code of the batch where the last run took the portal as
    // down, while no page has come since.
    QStringList m_witnessCodes;
    Site m_witnessSite = DefaultPortal;
    QString m_lastDownAt;
    // A request to the portal waited in vain, and no page has come from it
    // since: kept from run to run, as the witness is.
    bool m_waitedInVain = false;
    Site m_waitedInVainSite = DefaultPortal;
    // The runs since the window opened, and, by list position, the run in
    // which each stock's quote last came (0: none yet).
    qint64 m_run = 0;
    QList<qint64> m_quotedIn;
    // Whether the stock at `position` has a quote from this run or the one before.
    bool fresh(qint32 position) const;
    // The status of a run: what ended it early (empty when nothing did; the
    // database's stop is told here), then the stocks without a fresh quote.
    // With `onlyStale` (a run the user stopped) it is empty when there is
    // none.
    QString statusText(const QString &ended, bool onlyStale = false) const;
    // The last batch asked for: its first position, its codes, its portal,
    // and whether it reached the end of the list.
    qint32 m_batchStart = 1;
    QStringList m_batchCodes;
    Site m_batchSite = DefaultPortal;
    bool m_batchWraps = false;
};
