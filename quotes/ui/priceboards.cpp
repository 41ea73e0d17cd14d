/*
 * Connects price boards to their quote pages. A board is found by slot or form index, its page is
 * fetched through its own NetFetch, and the decoded text goes to BoardQuote together with a copy
 * of the board's current values. The writes that come back are applied to boxes by name. A
 * complete refresh is saved with Save_Zaraba, and status panel 3 shows progress and is restored
 * afterwards. Get_Dow225 reads the Nikkei average through a NetFetch kept on the frame and records
 * ten readings in turn. When the tenth reading equals the first, it reads the index's own page
 * instead.
 */
#include "priceboards.h"

#include "clsexcite.h"
#include "clsinfoseek.h"
#include "clslycos.h"
#include "codepage932.h"
#include "database.h"
#include "forms.h"
#include "frmprice.h"
#include "htmlvalue.h"
#include "kabudb.h"
#include "netfetch.h"
#include "netsites.h"
#include "pagelabels.h"
#include "savezaraba.h"
#include "settingsvalues.h"
#include "vbcolorui.h"
#include "mdiworkspace.h"

#include <QLabel>
#include <QPointer>
#include <QSqlQuery>
#include <memory>

namespace {

// The Nikkei page sets no time-out of its own: a stalled page gives up after this.
constexpr int nikkeiTimeout = 30;

// Panel 3 of the frame's status bar; empty when there is no frame.
QString statusText()
{
    MdiWorkspace *frame = MdiWorkspace::existing();
    return frame ? frame->panelText(3) : QString();
}

void setStatusText(const QString &text)
{
    if (MdiWorkspace *frame = MdiWorkspace::existing())
        frame->setPanelText(3, text);
}

frmPrice *boardInSlot(qint32 slot)
{
    MdiWorkspace *frame = MdiWorkspace::existing();
    // Null when there is no frame, or when the slot holds something other than a frmPrice.
    return frame ? qobject_cast<frmPrice *>(frame->PriceBoards.at(slot)) : nullptr;
}

// The frame's own transfer control for the Nikkei average.
NetFetch *intDow()
{
    MdiWorkspace *frame = MdiWorkspace::existing();
    if (!frame)
        return nullptr;
    // Made once and found by name afterwards, so its timeout is set only when it is created.
    auto *fetch = frame->findChild<NetFetch *>(QStringLiteral("IntDow"), Qt::FindDirectChildrenOnly);
    if (!fetch) {
        fetch = new NetFetch(frame);
        fetch->setObjectName(QStringLiteral("IntDow"));
        fetch->setRequestTimeout(nikkeiTimeout);
    }
    return fetch;
}

} // namespace

QuoteSource *portalSource(int importUrl)
{
    // One source for each ImportURL value from 1 to 3, made on first use and kept; any other value
    // gives null.
    static std::unique_ptr<QuoteSource> sources[3];
    if (importUrl < 1 || importUrl > 3)
        return nullptr;
    std::unique_ptr<QuoteSource> &s = sources[importUrl - 1];
    if (!s) {
        if (importUrl == 1)
            s = std::make_unique<clsExcite>();
        else if (importUrl == 2)
            s = std::make_unique<clsInfoseek>();
        else
            s = std::make_unique<clsLycos>();
    }
    return s.get();
}

void applyWrites(frmPrice *board, const BoardQuote::Writes &writes)
{
    if (!board)
        return;
    // A write that names no label is skipped; the caption is always set, the colour only when one
    // is given.
    for (const BoardQuote::Write &w : writes) {
        QLabel *label = board->box(w.box);
        if (!label)
            continue;
        frmPrice::setCaption(label, w.caption);
        if (w.colour) {
            QPalette p = label->palette();
            const QColor colour = VbColor::toQColor(qint32(*w.colour), p);
            // Most refreshes keep the colour the box has.
            if (p.color(QPalette::WindowText) != colour) {
                p.setColor(QPalette::WindowText, colour);
                label->setPalette(p);
            }
        }
    }
}

void Get_StockValues(const QString &rstrHTML, qint32 rintIndex)
{
    frmPrice *board = boardInSlot(rintIndex);
    if (!board)
        return;
    applyWrites(board, BoardQuote::Get_StockValues(rstrHTML, board->lblCod->text()).writes);
}

void Get_StockValues_Excite(const QString &rstrHTML, qint32 rintIndex, QuoteSource *rClassObj)
{
    frmPrice *board = boardInSlot(rintIndex);
    if (!board || !rClassObj)
        return;
    applyWrites(board, BoardQuote::Get_StockValues_Excite(*rClassObj, rstrHTML).writes);
}

void Update_PriceBord(int formIndex)
{
    QPointer<frmPrice> board = qobject_cast<frmPrice *>(Forms::at(formIndex));
    // A wrong index or another kind of form clears the status and stops.
    if (!board) {
        setStatusText(QString());
        return;
    }
    // The previous text comes back only after a saved refresh; every early return clears the panel
    // instead.
    const QString kept = statusText();
    setStatusText(board->windowTitle() + QStringLiteral("を更新しています"));

    QuoteSource *source = nullptr;
    // ImportURL 0 refreshes without a portal source; a value outside 1 to 3 stops the refresh.
    if (ImportURL != 0) {
        source = portalSource(ImportURL);
        if (!source) {
            setStatusText(QString());
            return;
        }
    }
    // The timeout setting is applied before each fetch, so a changed setting takes effect on the
    // next refresh.
    board->IntStock->setRequestTimeout(Timeout);
    const NetFetch::Result page = board->IntStock->get(board->lblURL->text());
    // The board may have been closed while its page was on the way.
    if (!board || !page.ok()) {
        setStatusText(QString());
        return;
    }

    // The board's texts are copied, so BoardQuote works without touching the widgets.
    BoardQuote::BoardState state;
    state.code = board->lblCod->text();
    state.lblGen = board->lblGen->text();
    state.lblKai = board->lblKai->text();
    state.lblYari = board->lblYari->text();
    for (int i = 0; i < 2; ++i) {
        state.lblCheck[i] = board->lblCheck[i]->text();
        state.lblUpDown[i] = board->lblUpDown[i]->text();
    }
    const BoardQuote::Refresh r = BoardQuote::Update_PriceBord(state, CodePage932::decode(page.body), source);
    applyWrites(board, r.writes);
    // Both alerts can be set together; the low gradient is then painted second, over the high one.
    if (r.alerts & BoardQuote::HighAlert)
        board->paintAlertGradient(true);
    if (r.alerts & BoardQuote::LowAlert)
        board->paintAlertGradient(false);
    // Writes and alerts are already applied; only the save waits for a complete reading.
    if (!r.complete) {
        setStatusText(QString());
        return;
    }
    const BoardQuote::Snapshot &s = r.snapshot;
    Save_Zaraba(KabuDB(), s.code, QStringLiteral(" "), s.prevPrice, s.price, s.prevClose, s.volume, s.open, s.high,
                s.low, s.bid, s.ask, s.changePercent, s.fundamentals, DaySite);
    setStatusText(kept);
}

QString Get_Dow225()
{
    MdiWorkspace *frame = MdiWorkspace::existing();
    NetFetch *fetch = intDow();
    if (!frame || !fetch)
        return QString();
    // The counter runs from 1 to 10 and back: 9 becomes 10, 10 becomes 1, and a starting 0 becomes
    // 1.
    frame->DowCount = frame->DowCount >= 10 ? 1 : qint16(frame->DowCount + 1);
    // The slot is taken before the wait, and the frame is looked up again after it.
    const qint16 at = frame->DowCount;

    QString kept = statusText();
    setStatusText(QStringLiteral("日経平均株価を読み込んでいます"));
    const NetFetch::Result page = fetch->get(NetSites::address(NetSite::EnglishPortal, QStringLiteral("/q?s=^N225&d=1d")));
    if (!page.ok()) {
        setStatusText(QString());
        return QString();
    }
    QString v = Get_HtmlValue(CodePage932::decode(page.body), PageLabels::get(Label::LastTrade));
    setStatusText(kept);
    frame = MdiWorkspace::existing();
    if (!frame)
        return QString();
    frame->DowHistory[at] = v;

    // Example: v "<b>38,000" becomes "38,000". Only the text before the first "<B>" in any case is
    // cut off.
    if (at != 10 || frame->DowHistory[1] != frame->DowHistory[10]) {
        const qsizetype bold = v.indexOf(QLatin1String("<B>"), 0, Qt::CaseInsensitive);
        if (bold >= 0)
            v = v.mid(bold + 3);
        return v;
    }

    // The same reading as nine readings before: the quote has stopped, and the
    // index's own page is read instead.
    QSqlQuery q(KabuDB());
    // The index is the URL row with code "0000"; a failed query clears the status.
    if (!Database::exec(q, QStringLiteral("SELECT SCODE, NAME, URL1 FROM URL WHERE SCODE = ?"), {QStringLiteral("0000")})) {
        setStatusText(QString());
        return QString();
    }
    // With no such row, the portal reading is returned as read, without the "<B>" cut.
    if (q.next()) {
        const QString code = q.value(0).toString();
        const QString name = q.value(1).toString();
        const QString address = q.value(2).toString();
        // No statement of the connection stays open while the page is
        // awaited: another window's save meanwhile takes the write lock as
        // it would at any other time.
        q.finish();
        kept = statusText();
        setStatusText(code + name + QStringLiteral("を読み込んでいます"));
        const NetFetch::Result own = fetch->get(address);
        if (!own.ok()) {
            setStatusText(QString());
            return QString();
        }
        // The index's own page is read with the Price label rather than LastTrade.
        v = Get_HtmlValue(CodePage932::decode(own.body), PageLabels::get(Label::Price));
        setStatusText(kept);
    }
    return v;
}
