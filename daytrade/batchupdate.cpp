#include "batchupdate.h"

#include "clsinfoseek.h"
#include "clsyahoo.h"
#include "codepage932.h"
#include "database.h"
#include "itemreader.h"
#include "listedstocks.h"
#include "netsites.h"
#include "savezaraba.h"
#include "settingsvalues.h"
#include "storagetypes.h"
#include "vbruntime.h"

#include <QElapsedTimer>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <optional>

namespace {

// The previous-price table of the Infoseek route covers positions 0 to 6000
// and grows with a longer list.
constexpr qsizetype kPrevPriceSlots = 6001;

DayTradeBatch::Site currentSite()
{
    return DaySite == 1 ? DayTradeBatch::Infoseek : DayTradeBatch::DefaultPortal;
}

// A rate as the Infoseek page shows it ("+1.25%"), as a single.
float rateOf(const QString &text)
{
    QString rate = Vb::Trim(text);
    if (rate.endsWith(QLatin1Char('%')))
        rate.chop(1);
    // A figure beyond a Single's range reads as none, as a text that is no number.
    return Vb::CSng(rate).value_or(0);
}

} // namespace

DayTradeBatch::DayTradeBatch()
{
    DayStocks.resize(1);
    PrevPrices.resize(kPrevPriceSlots, 0);
}

DayTradeBatch::~DayTradeBatch() = default;

qint32 DayTradeBatch::batchSpan(Site site, qint32 dBuff)
{
    if (site == Infoseek)
        return 6;
    return dBuff < 0 ? 0 : dBuff + 1;
}

QString DayTradeBatch::batchAddress(Site site, const QStringList &codes)
{
    return site == DefaultPortal ? batchQuoteAddress(codes) : infoseekBatchAddress(codes);
}

QString DayTradeBatch::pageText(const QByteArray &bytes)
{
    return ItemReader::joined(CodePage932::decode(bytes));
}

bool DayTradeBatch::pageGivesQuotes(Site site, const QString &text, const QStringList &codes)
{
    if (site == Infoseek) {
        for (const QString &code : codes) {
            // The reader takes the blanks out of the text it is given.
            QString page = text;
            clsInfoseek reader;
            reader.eSCode = code;
            if (reader.GetAllValue(page) || reader.halted())
                return true;
        }
        return false;
    }
    // The blocks as a batch reads them, one per code at most, into a list
    // and a reader of their own.
    clsYahoo reader;
    QList<StockValue> values(codes.size() + 1);
    qint32 position = 1;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const QString code = Vb::Trim(reader.GetScode(text, position));
        const qsizetype at = code.isEmpty() ? -1 : codes.indexOf(code);
        if (at < 0)
            continue;
        values[at + 1].SCode = code;
        qint32 prevPrice = 0;
        float ritu = 0;
        ShihyouValue shihyou;
        reader.SetStockValues(text, code, position, qint32(at + 1), values, prevPrice, ritu, shihyou);
        if (reader.quoteRead())
            return true;
    }
    return false;
}

DayTradeBatch::Page DayTradeBatch::askWitness()
{
    const Site site = currentSite();
    if (status)
        status(QStringLiteral("インターネットと通信中です"));
    Page page = fetchPage ? fetchPage(batchAddress(site, m_witnessCodes)) : Page();
    if (page.ok && !pageGivesQuotes(site, pageText(page.bytes), m_witnessCodes)) {
        page.ok = false;
        page.error = QStringLiteral("ページに株価がありません");
    }
    page.bytes.clear();
    return page;
}

bool DayTradeBatch::LoadStockList(const QSqlDatabase &db)
{
    if (!Load_ListedStocks(db, DayStocks))
        return false;
    m_quotedIn.fill(0);
    m_quotedIn.resize(DayStocks.size(), 0);
    if (PrevPrices.size() < DayStocks.size())
        PrevPrices.resize(DayStocks.size(), 0);
    return true;
}

bool DayTradeBatch::storeOpen(ZarabaWriter &writer)
{
    writer.reconnect();
    m_databaseLost = !writer.database().isOpen();
    return !m_databaseLost;
}

qint16 DayTradeBatch::UpdateBuffer(ZarabaWriter &writer, bool *failed)
{
    if (failed)
        *failed = false;
    const qint32 n = N();
    if (NextPos <= 0 || NextPos > n)
        NextPos = 1;
    const qint32 p0 = NextPos;
    const Site site = currentSite();
    const qint32 k = site == DefaultPortal ? qint32(DBuff) : 5;

    // A database that could not be opened again (after a compaction or a
    // repair) takes no quotes: no page is asked for.
    if (!storeOpen(writer))
        return 0;
    QStringList codes;
    for (qint32 i = p0; i <= p0 + k && i <= n; ++i)
        codes << DayStocks.at(i).SCode;
    // What the run needs to go past this batch once its retries are spent.
    m_batchStart = p0;
    m_batchCodes = codes;
    m_batchSite = site;
    // The batch reaches the list's last stock: the next one starts again
    // from the first.
    m_batchWraps = p0 + k >= n;
    if (status)
        status(QStringLiteral("インターネットと通信中です"));
    const Page page = fetchPage ? fetchPage(batchAddress(site, codes)) : Page();
    m_lastPage.ok = page.ok;
    m_lastPage.cancelled = page.cancelled;
    m_lastPage.error = page.error;
    m_lastPage.reach = page.reach;
    if (!page.ok) {
        if (failed)
            *failed = true;
        return 0;
    }
    QString text = pageText(page.bytes);
    qint32 position = 1;

    // The page's quotes are read first, with events running between its
    // stocks (the cancel button, the frame, a save in another window); then
    // they are written together in one short transaction that runs no event
    // loop. A save made meanwhile is a unit of its own, never part of the
    // batch, and the other program waits at most for this one write.
    struct Quote
    {
        QString code;
        QString webTime;
        qint32 prevPrice;
        qint32 price;
        qint32 yesPrice;
        qint32 volume;
        qint32 stt;
        qint32 hi;
        qint32 low;
        QString kai;
        QString yari;
        float ritu;
        std::optional<ShihyouValue> fundamentals;
        int daySite;
        // The stock's place in the list and its entry before the page's figures.
        qint32 position;
        StockValue before;
    };
    QList<Quote> quotes;
    std::optional<clsInfoseek> infoseek;
    qint16 result = 0;
    // The previous prices the batch replaces, as they stood, in the order
    // replaced: a batch whose rows are not stored puts them back, so that
    // asked for again it is stored against the same earlier prices.
    struct Replaced
    {
        bool infoseek;
        qint32 position;
        qint32 price;
    };
    QList<Replaced> replaced;
    // A batch whose rows are not stored leaves the list's entries as they
    // were: a tracked stock's row shows only what the database holds.
    const auto undo = [&] {
        NextPos = p0;
        for (qsizetype q = quotes.size() - 1; q >= 0; --q)
            DayStocks[quotes.at(q).position] = quotes.at(q).before;
        for (qsizetype r = replaced.size() - 1; r >= 0; --r) {
            const Replaced &was = replaced.at(r);
            if (was.infoseek)
                PrevPrices[was.position] = was.price;
            else
                Yahoo.restoreLastPrice(was.position, was.price);
        }
    };
    // The batch's stocks whose figures the page gives whole (a halted
    // stock's among them, which stores nothing). A code alone is not enough.
    qint32 held = 0;
    QSet<QString> read;
    // A stock read since the pump last ran.
    bool unpumped = false;
    QElapsedTimer sincePump;
    sincePump.start();
    for (qint32 i = p0; i <= p0 + k; ++i) {
        if (NextPos > n) {
            NextPos = 1;
            result = 1;
            break;
        }
        ++NextPos;
        if (status)
            status(DayStocks.at(i).SCode + QStringLiteral("を更新しています。"));

        qint32 target = i;
        QString codeRead;
        qint32 prevPrice = 0;
        float ritu = 0;
        std::optional<ShihyouValue> fundamentals;
        // The options may name the other portal since the page came (their
        // dialog opened while the stocks are read): the page's stocks left
        // are not read as that portal's, and the next batch asks it.
        const bool pagesPortal = currentSite() == site;
        StockValue before;
        if (pagesPortal && site == DefaultPortal) {
            codeRead = Vb::Trim(Yahoo.GetScode(text, position));
            for (qint32 j = p0; j <= qMin<qint32>(p0 + DBuff, n); ++j) {
                if (DayStocks.at(j).SCode == codeRead) {
                    target = j;
                    break;
                }
            }
        } else if (pagesPortal) {
            if (!infoseek)
                infoseek.emplace();
            infoseek->eSCode = DayStocks.at(target).SCode;
            const bool quoted = infoseek->GetAllValue(text);
            before = DayStocks.at(target);
            // A halted stock's row is on the page; it has no quote to store.
            if (!quoted && infoseek->halted()) {
                ++held;
                read.insert(infoseek->eSCode);
            }
            if (quoted) {
                StockValue &v = DayStocks[target];
                v.WebTime = infoseek->eTime;
                v.Stt = infoseek->eStt;
                v.Hi = infoseek->eHi;
                v.Low = infoseek->eLow;
                v.Price = Vb::CLng(infoseek->ePrice).value_or(0);
                v.YesPrice = infoseek->eYesPrice;
                v.Yes = infoseek->eYes;
                v.Stock = QString::number(infoseek->eStock);
                v.Kai = QStringLiteral("0");
                v.Yari = QStringLiteral("0");
                v.Ritu = rateOf(infoseek->eYesPer);
                ritu = v.Ritu;
                codeRead = v.SCode;
                if (PrevPrices.size() <= target)
                    PrevPrices.resize(qsizetype(target) + 1, 0);
                prevPrice = PrevPrices.at(target);
                replaced.append({true, target, prevPrice});
                PrevPrices[target] = v.Price;
                if (prevPrice == 0)
                    prevPrice = v.Price;
            }
        }

        bool quoteRead = !codeRead.isEmpty() && codeRead == DayStocks.at(target).SCode;
        if (quoteRead && site == DefaultPortal) {
            ShihyouValue shihyou;
            const qint32 lastPrice = Yahoo.lastPrice(target);
            before = DayStocks.at(target);
            // A block read only in part after its quote leaves later figures
            // 0: the quote is stored, the stock's fundamentals are kept.
            if (Yahoo.SetStockValues(text, codeRead, position, target, DayStocks, prevPrice, ritu, shihyou))
                fundamentals = shihyou;
            // A block without its quote whole (cut short, an error layout,
            // another encoding) stores nothing, never a price or an open of
            // 0, and the stock keeps what it showed and its last price.
            quoteRead = Yahoo.quoteRead();
            if (quoteRead) {
                replaced.append({false, target, lastPrice});
            } else {
                Yahoo.restoreLastPrice(target, lastPrice);
                DayStocks[target] = before;
            }
        }
        if (quoteRead) {
            ++held;
            read.insert(codeRead);
            const StockValue &v = DayStocks.at(target);
            const qint32 volume = Vb::IsNumeric(v.Stock) ? Vb::CLng(v.Stock).value_or(0) : 0;
            quotes.append({v.SCode, v.WebTime, prevPrice, v.Price, v.YesPrice, volume, v.Stt, v.Hi, v.Low, v.Kai,
                           v.Yari, ritu, fundamentals, int(site), target, before});
        }

        unpumped = true;
        if (i == p0 + k || sincePump.elapsed() >= kPumpEveryMs) {
            if (pumpEvents)
                pumpEvents();
            unpumped = false;
            sincePump.restart();
        }
        if (stopSeen())
            result = 1;
    }
    if (unpumped) {
        if (pumpEvents)
            pumpEvents();
        if (stopSeen())
            result = 1;
    }
    // The batch held the list's last stock: the walk starts again from the
    // first, with no request for the empty stretch after the end.
    if (NextPos > n) {
        NextPos = 1;
        result = 1;
    }

    // A page that holds none of the batch's stocks (the portal's "busy"
    // page, or no quote page at all) is a page that could not be fetched:
    // the batch is asked for again, as after a failed request.
    if (held == 0 && !codes.isEmpty()) {
        undo();
        m_lastPage.error = QStringLiteral("ページに株価がありません");
        if (failed)
            *failed = true;
        return 0;
    }
    // A page with some of them: the others are not on it, and are named.
    // Stocks the page was not read for (the options switched portals
    // meanwhile) are not.
    QStringList unlisted;
    if (currentSite() == site)
        for (const QString &code : std::as_const(codes))
            if (!read.contains(code))
                unlisted << code;

    // The database may have been closed and opened again while events ran
    // (a compaction): the batch goes to the one open now. When it could not
    // be opened again, nothing is stored and the batch is asked for again
    // once it is back.
    if (!storeOpen(writer)) {
        undo();
        return 0;
    }
    const QSqlDatabase store = writer.database();
    Database::clearFailure(store);
    Database::Transaction writes(store);
    // The database would not take the batch (held by the other program past
    // the wait, a full disk): its rows are undone, the run ends, and the next
    // run asks for the batch again.
    const auto stop = [&]() -> qint16 {
        m_writeFailure = Database::lastFailure(store);
        if (!m_writeFailure.any())
            m_writeFailure.code = 1;
        m_stoppedAt = DayStocks.at(p0).SCode;
        writes.rollback();
        undo();
        return 1;
    };
    if (!writes.active())
        return stop();
    QSet<QString> refused;
    for (const Quote &q : quotes) {
        if (!writer.Save_Zaraba(q.code, q.webTime, q.prevPrice, q.price, q.yesPrice, q.volume, q.stt, q.hi, q.low,
                                q.kai, q.yari, q.ritu, q.fundamentals, q.daySite)) {
            if (!Database::lastFailure(store).refused())
                return stop();
            refused.insert(q.code);
            Database::clearFailure(store);
        }
    }
    if (!writes.commit())
        return stop();
    // Only now are the quotes stored: a tracked stock's row shows its new
    // quote, and one the database refused keeps the stored one, its entry
    // as it was.
    for (qsizetype q = quotes.size() - 1; q >= 0; --q)
        if (refused.contains(quotes.at(q).code))
            DayStocks[quotes.at(q).position] = quotes.at(q).before;
    for (const Quote &q : std::as_const(quotes))
        if (!refused.contains(q.code) && DayStocks.at(q.position).Chace && UpdateChaceRow)
            UpdateChaceRow(q.position);
    m_unsaved << QStringList(refused.cbegin(), refused.cend());
    // The stocks the page gave whole and the database took (a halted
    // stock's row among them, which has no quote to store) have their
    // quote from this run.
    if (m_quotedIn.size() < DayStocks.size())
        m_quotedIn.resize(DayStocks.size(), 0);
    for (qint32 j = p0; j <= p0 + k && j <= n; ++j)
        if (read.contains(DayStocks.at(j).SCode) && !refused.contains(DayStocks.at(j).SCode))
            m_quotedIn[j] = m_run;
    for (const QString &code : std::as_const(unlisted))
        if (!m_unlisted.contains(code))
            m_unlisted << code;
    return result;
}

bool DayTradeBatch::passBatch()
{
    NextPos = m_batchStart + qint32(m_batchCodes.size());
    if (!m_batchWraps)
        return false;
    NextPos = 1;
    return true;
}

QString DayTradeBatch::UpdateAll(const QSqlDatabase &db)
{
    if (BusyFlag)
        return QString();
    CancelFlag = false;
    BusyFlag = true;
    ++m_run;
    if (m_quotedIn.size() < DayStocks.size())
        m_quotedIn.resize(DayStocks.size(), 0);
    m_databaseLost = false;
    m_stopSeen = false;
    m_writeFailure = {};
    m_unsaved.clear();
    m_unlisted.clear();
    m_unfetched.clear();
    // Why the run ended before it was round ("株価を取得できませんでした。"
    // and the cause), when the portal did not answer.
    QString failure;
    // The user (or the program) stopped the run.
    bool stopped = false;
    {
        ZarabaWriter writer(db);
        const auto stopAsked = [this, &stopped] {
            if (!stopped)
                stopped = stopSeen();
            return stopped;
        };
        int failures = 0;
        // The batch last given up, while no page has come since: its codes
        // and first position. Should the next batch fail too, either the two
        // fail by themselves or the portal has stopped answering.
        QStringList givenUp;
        qint32 givenUpStart = 0;
        // Whether any batch's page came in this run; where the run took the
        // portal as down; whether it went through the end of the list.
        bool pageCame = false;
        QString downAt;
        bool wrapped = false;
        // A request waited in vain, in this run or an earlier one, and no
        // page has come from the portal since.
        bool waitedInVain = m_waitedInVain && m_waitedInVainSite == currentSite();
        // A run that started past the list's first stock does not end at the
        // list's end while stocks before where it started have no quote from
        // this run or the one before (runs that ended silent or down, each
        // starting past where the last one stopped): it goes on from the
        // first of them to the last, so each is refreshed or named in this
        // run, never left behind a blank status. lapFrom is where the run
        // started; then whether it went round through the end of the list,
        // and the last stale position it owes.
        const qint32 lapFrom = NextPos >= 1 && NextPos <= N() ? NextPos : 1;
        bool lapWrapped = false;
        qint32 lapTo = 0;
        // The walk went through the end of the list: the run ends there,
        // unless it owes stocks before where it started.
        const auto endsAtListEnd = [&] {
            wrapped = true;
            if (!lapWrapped) {
                lapWrapped = true;
                qint32 from = 0;
                for (qint32 i = 1; i < lapFrom && i <= N(); ++i) {
                    if (!fresh(i)) {
                        if (from == 0)
                            from = i;
                        lapTo = i;
                    }
                }
                if (from > 0) {
                    NextPos = from;
                    return false;
                }
            }
            return true;
        };
        // The portal is down: the run ends at the batch given up, which the
        // next run starts with. When the witness failed too and the last run
        // ended down at that same batch, the next run starts with the batch
        // after it: a batch that never comes, with its witness gone as well,
        // holds no run at one place, and a stopped portal costs each run no
        // more. A portal that could not be reached fails every batch alike:
        // the next run starts where this one gave up. One that looked silent
        // has the next run start past what this one tried.
        const auto down = [&](const QStringList &codes, qint32 start, const QString &error, bool witnessFailed) {
            failure = QStringLiteral("株価を取得できませんでした。");
            if (!error.isEmpty())
                failure += QLatin1Char('(') + error + QLatin1Char(')');
            NextPos = witnessFailed && codes.first() == m_lastDownAt ? start + qint32(codes.size()) : start;
            downAt = codes.first();
        };
        // An empty list or a negative span has nothing to fetch: the run ends at once.
        while (N() >= 1 && !(currentSite() == DefaultPortal && DBuff < 0)) {
            // The lap is round: the walk starts again from the first, as
            // after a run that ends at the end of the list.
            if (lapWrapped && (NextPos >= lapFrom || NextPos > lapTo)) {
                NextPos = 1;
                break;
            }
            bool failed = false;
            const qint16 r = UpdateBuffer(writer, &failed);
            if (m_databaseLost || writeStopped())
                break;
            if (!failed) {
                // The portal gives this batch's page: it witnesses for the
                // portal when later batches fail, in this run and the next.
                pageCame = true;
                m_witnessCodes = m_batchCodes;
                m_witnessSite = m_batchSite;
                if (m_batchWraps)
                    wrapped = true;
            } else if (m_lastPage.reach == Reach::NoAnswer) {
                waitedInVain = true;
            }
            // A stop seen while the batch's stocks were read is kept by
            // stopSeen(): the 1 that the list's last batch returns with it
            // is never taken for the end of the list alone.
            if (stopAsked())
                break;
            // Otherwise 1 tells the batch ended the list.
            if (r == 1 && endsAtListEnd())
                break;
            if (failed) {
                // A request given up on purpose (the window or the program
                // closing) ends the run without a report.
                if (m_lastPage.cancelled) {
                    stopped = true;
                    break;
                }
                if (failures == 0 && !givenUp.isEmpty()) {
                    // The batch after one given up fails its first request too.
                    QString error = m_lastPage.error;
                    bool portalDown = false;
                    bool witnessFailed = false;
                    bool silent = false;
                    if (m_lastPage.reach == Reach::NotReached) {
                        portalDown = true;
                    } else if (!m_witnessCodes.isEmpty() && m_witnessSite == currentSite()) {
                        const Page witness = askWitness();
                        if (witness.cancelled) {
                            // Given up for a stop: the run takes it.
                            stopAsked();
                            stopped = true;
                            break;
                        }
                        portalDown = witnessFailed = !witness.ok;
                        if (portalDown)
                            error = witness.error;
                    } else if (waitedInVain) {
                        // No page has come yet to witness for the portal,
                        // and a request that waited in vain cannot tell an
                        // off-line portal from a batch that hangs: the
                        // portal looks silent. The run ends here, having
                        // waited on no more than the batch given up and
                        // this one's first try, and the next run starts
                        // past this batch: batches that hang by themselves
                        // hold up no other over the runs, and a portal
                        // silent everywhere is asked for each batch in turn.
                        // This one answering without its page (a dropped
                        // connection) gives no page to witness either: the
                        // portal has let a request wait in vain, in this run
                        // or an earlier one with no page since, and the run
                        // ends all the same, whether the hang or the drops
                        // came first.
                        portalDown = silent = true;
                    }
                    if (portalDown) {
                        down(givenUp, givenUpStart, error, witnessFailed);
                        if (silent)
                            passBatch();
                        break;
                    }
                    // The two batches fail by themselves: the one given up
                    // stays named, and this one is asked for again as any.
                    givenUp.clear();
                    if (stopAsked())
                        break;
                }
                if (++failures > kRetries) {
                    failures = 0;
                    // No portal reached on the batch's last try: the rest of
                    // the list would not come either.
                    if (m_lastPage.reach == Reach::NotReached && !m_lastPage.ok) {
                        down(m_batchCodes, m_batchStart, m_lastPage.error, false);
                        break;
                    }
                    // The retries are spent: the batch's stocks are named, and
                    // the run goes on with the next batch. A batch that never
                    // comes whole (a stock the portal no longer lists) holds
                    // up no other, in this run or the next.
                    for (const QString &code : std::as_const(m_batchCodes)) {
                        QStringList &named = m_lastPage.ok ? m_unlisted : m_unfetched;
                        if (!named.contains(code))
                            named << code;
                    }
                    givenUp = m_batchCodes;
                    givenUpStart = m_batchStart;
                    if (passBatch() && endsAtListEnd())
                        break;
                    if (pumpEvents)
                        pumpEvents();
                    if (stopAsked())
                        break;
                    continue;
                }
                if (pause)
                    pause(kRetryPauseMs);
                if (stopAsked())
                    break;
                continue;
            }
            failures = 0;
            givenUp.clear();
            if (pumpEvents)
                pumpEvents();
            if (stopAsked())
                break;
        }
        // Where the run ended down, for the next run; a page or a walk
        // through the list forgets it.
        if (!downAt.isEmpty())
            m_lastDownAt = downAt;
        else if (pageCame || wrapped)
            m_lastDownAt.clear();
        // A page forgets the waits in vain; otherwise the next run keeps them.
        if (pageCame) {
            m_waitedInVain = false;
        } else if (waitedInVain) {
            m_waitedInVain = true;
            m_waitedInVainSite = currentSite();
        }
    }
    // The rankings are read from the database: without it they stay as they are.
    if (rebuildRankings && !m_databaseLost)
        rebuildRankings();
    // A stop that came during the run is this run's, whichever way it ended
    // (a portal that failed by itself as the stop came, the last failing
    // request of a portal that is down, ｷｬﾝｾﾙ seen first): it is taken here,
    // after the last event pump, and never left to stop the next run.
    if (stopSeen())
        stopped = true;
    CancelFlag = false;
    // A run the user (or the program) stopped tells the stop before the
    // stocks it leaves without a fresh quote, also where the portal failed
    // as the stop came; a lost or stopped database is told instead.
    const bool byUser = stopped && !m_databaseLost && !writeStopped();
    if (m_databaseLost)
        failure = databaseLostText();
    failure = statusText(byUser ? QStringLiteral("更新を中止しました。") : failure, byUser);
    if (status)
        status(failure);
    BusyFlag = false;
    return failure;
}

bool DayTradeBatch::stopSeen()
{
    // The frame's request is taken (cleared) when it is read, so the run
    // keeps it: whichever check reads it first, every later one of the run
    // sees it too. It is read at every check, also once ｷｬﾝｾﾙ is seen: the
    // two together are one stop, and both are taken.
    const bool frameStop = stopRequested && stopRequested();
    if (CancelFlag || frameStop)
        m_stopSeen = true;
    return m_stopSeen;
}

bool DayTradeBatch::fresh(qint32 position) const
{
    const qint64 run = position < m_quotedIn.size() ? m_quotedIn.at(position) : 0;
    return run > 0 && run >= m_run - 1;
}

namespace {

// A status that names stocks: what ended the run (`head`, may be empty),
// then the stocks not on the portal's page, those whose page did not come,
// those whose quotes the database refused and those it did not take once it
// stopped.
QString namedStocks(const QString &head, const QStringList &unlisted, const QStringList &unfetched,
                    const QStringList &unsaved, const QStringList &notStored)
{
    QStringList told;
    if (!head.isEmpty())
        told << head;
    if (!unlisted.isEmpty())
        told << QStringLiteral("ポータルのページに次の銘柄の株価がありません：") + unsavedCodesText(unlisted);
    if (!unfetched.isEmpty())
        told << QStringLiteral("次の銘柄の株価を取得できませんでした：") + unsavedCodesText(unfetched);
    if (!unsaved.isEmpty())
        told << QStringLiteral("次の銘柄の株価は保存できませんでした：") + unsavedCodesText(unsaved);
    if (!notStored.isEmpty())
        told << QStringLiteral("次の銘柄の株価は保存されていません：") + unsavedCodesText(notStored);
    return told.join(QLatin1Char(' '));
}

} // namespace

QString DayTradeBatch::statusText(const QString &ended, bool onlyStale) const
{
    // Every stock of the list without a quote from this run or the one
    // before is named, whatever path the run took; the status is empty only
    // when there is none, and a run the user stopped is then told as empty
    // too. Each is named once, by what this run met: not on its page,
    // refused by the database, otherwise not fetched.
    QString head = ended;
    qint32 coveredFrom = N() + 1;
    // After a stop of the database, the stocks from the batch it did not take
    // on are named by that stop: "以降" when the run stored none of them. A
    // run that went round to stale stocks before where it started and
    // stopped there stored those after them: the stop names the stocks it
    // left stale one by one, never one the run stored.
    qint32 stopAt = 0;
    bool storedPast = false;
    if (writeStopped()) {
        for (qint32 i = 1; i <= N(); ++i)
            if (DayStocks.at(i).SCode == m_stoppedAt) {
                stopAt = i;
                break;
            }
        for (qint32 i = qMax(stopAt, 1); stopAt > 0 && i <= N(); ++i)
            if (i < m_quotedIn.size() && m_quotedIn.at(i) == m_run)
                storedPast = true;
        if (storedPast) {
            head = QStringLiteral("株価の更新を中止しました。") + Database::failureText(m_writeFailure);
        } else {
            head = QStringLiteral("株価の更新を中止しました。銘柄コード%1以降の株価は保存されていません。").arg(m_stoppedAt)
                   + Database::failureText(m_writeFailure);
            if (stopAt > 0)
                coveredFrom = stopAt;
        }
    }
    const QSet<QString> notOnPage(m_unlisted.cbegin(), m_unlisted.cend());
    const QSet<QString> refused(m_unsaved.cbegin(), m_unsaved.cend());
    const QSet<QString> givenUp(m_unfetched.cbegin(), m_unfetched.cend());
    QStringList unlisted;
    QStringList unsaved;
    QStringList unfetched;
    QStringList notStored;
    qint32 firstUnfetched = 0;
    for (qint32 i = 1; i < coveredFrom; ++i) {
        if (fresh(i))
            continue;
        const QString &code = DayStocks.at(i).SCode;
        if (notOnPage.contains(code)) {
            unlisted << code;
        } else if (refused.contains(code)) {
            unsaved << code;
        } else if (storedPast && i >= stopAt && !givenUp.contains(code)) {
            notStored << code;
        } else {
            if (unfetched.isEmpty())
                firstUnfetched = i;
            unfetched << code;
        }
    }
    if (onlyStale && unlisted.isEmpty() && unsaved.isEmpty() && unfetched.isEmpty() && notStored.isEmpty())
        return QString();
    // Exactly the stocks from one to the list's end: told by where they begin.
    // A run that went round names its stocks one by one.
    if (!head.isEmpty() && !unfetched.isEmpty() && coveredFrom > N()
        && unfetched.size() == N() - firstUnfetched + 1) {
        head += QStringLiteral("銘柄コード%1以降の株価は更新していません。").arg(unfetched.first());
        unfetched.clear();
    }
    return namedStocks(head, unlisted, unfetched, unsaved, notStored);
}
