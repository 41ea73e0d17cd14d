/*
 * Opens the frame's stock windows (web page, price board, intraday chart, technical chart) as
 * child windows of the one existing frame, filing each in one of the frame's window tables before
 * or as it is shown. Every opener returns quietly when no frame exists or the slot is out of
 * range. The price board is the involved path: it takes its address from the caller or from a
 * portal source that wraps the code, shows the stored alert levels, then blocks on the first page,
 * decodes it as code page 932 and hands it to the parser for its slot.
 */
#include "windowopeners.h"

#include "codepage932.h"
#include "database.h"
#include "frmkabrelo.h"
#include "frmprice.h"
#include "kabudb.h"
#include "mdikabrelo.h"
#include "netfetch.h"
#include "priceboards.h"
#include "quotesource.h"
#include "settingsvalues.h"
#include "standinwindows.h"
#include "stocklookup.h"
#include "targetlevels.h"
#include "vbruntime.h"
#include "waiting.h"

#include <QLabel>
#include <QPointer>
#include <QSqlQuery>
#include <QSqlRecord>

void Show_HomePage(qint32 FormIndex, const QString &Name, const QString &SCODE, QString &URL)
{
    mdiKabrelo *frame = mdiKabrelo::existing();
    if (!frame || !WindowSlots::inRange(FormIndex))
        return;
    frmKabrelo *browser = frame->newBrowserWindow();
    if (!browser)
        return;
    frame->BrowserWindows.set(FormIndex, browser);
    if (URL.isEmpty()) {
        // When the URL table holds no row, the variant is invalid and the browser is sent the
        // empty address; a found value is written back through the reference parameter.
        const QVariant stored =
            Database::scalar(KabuDB(), QStringLiteral("SELECT URL1 FROM URL WHERE SCODE = ?"), {SCODE});
        if (stored.isValid())
            URL = stored.toString();
    }
    browser->setWindowTitle(SCODE + Name);
    browser->Navigate(URL);
    // The window carries the index of its slot in BrowserWindows as text.
    browser->setTag(QString::number(FormIndex));
}

void Show_PriceBord(qint32 FormIndex, const QString &Name, const QString &SCODE, const QString &URL, qint32,
                    qint32, qint16 Plase, qint16 Market)
{
    mdiKabrelo *frame = mdiKabrelo::existing();
    if (!frame || !WindowSlots::inRange(FormIndex))
        return;
    // A guarded pointer, so that a board closed while the first page is awaited reads as null at
    // the check after the fetch instead of leaving a dangling pointer.
    QPointer<frmPrice> board = new frmPrice;
    frame->PriceBoards.set(FormIndex, board);
    board->setWindowTitle(SCODE + Name);
    frame->showChild(board);
    board->lblCod->setText(SCODE);
    // Plase and Market are kept as decimal text in the labels' "Tag" properties.
    board->lblCod->setProperty("Tag", QString::number(Plase));
    board->lblName->setText(Name);
    board->lblName->setProperty("Tag", QString::number(Market));
    board->IntStock->setRequestTimeout(Timeout);

    QString address;
    QuoteSource *source = nullptr;
    // ImportURL 0 means the caller's address is used as given; any other value selects a portal
    // source, and an unknown one ends here with the board shown but no address or tag set.
    if (ImportURL == 0) {
        address = URL;
    } else {
        source = portalSource(ImportURL);
        if (!source)
            return;
        source->eSCode = SCODE;
        // The address is the source's front part, then the code, then its back part.
        address = source->URL_F() + SCODE + source->URL_B();
    }
    board->lblURL->setText(address);
    board->setTag(QString::number(FormIndex));

    // The stored alert levels come before the first page, so a board whose
    // first fetch fails still watches them.
    if (const std::optional<TargetLevels::Levels> levels = TargetLevels::read(KabuDB(), SCODE)) {
        frmPrice::setCaption(board->lblCheck[0], TargetLevels::checkCaption(levels->height, true));
        frmPrice::setCaption(board->lblCheck[1], TargetLevels::checkCaption(levels->low, false));
    }

    // A board opens from any window (the tracked-stock editor's list, the
    // search, a command's walk), whose code goes on once the page is in: the
    // wait holds every window, not the new board alone.
    Waiting::Scope everyWindow;
    const NetFetch::Result page = board->IntStock->get(address);
    // Either the board was closed during the wait or the fetch failed; the board, if still open,
    // keeps its captions and alert levels but no prices.
    if (!board || !page.ok())
        return;
    const QString html = CodePage932::decode(page.body);
    if (source) {
        // The shared object may have served another board meanwhile.
        source->eSCode = SCODE;
        Get_StockValues_Excite(html, FormIndex, source);
    } else {
        Get_StockValues(html, FormIndex);
    }
}

void Show_Zaraba(const QString &rCode, const QString &rName)
{
    mdiKabrelo *frame = mdiKabrelo::existing();
    // ZarabaCount is both the next slot and the count; it grows only after a window is filed, and
    // once it leaves the range every later call opens nothing.
    if (!frame || !WindowSlots::inRange(frame->ZarabaCount))
        return;
    QWidget *window = newZarabaWindow(rCode, rName);
    frame->ZarabaWindows.set(frame->ZarabaCount, window);
    frame->showChild(window);
    ++frame->ZarabaCount;
}

void Show_Chart(const QString &rCode, const QString &)
{
    mdiKabrelo *frame = mdiKabrelo::existing();
    if (!frame)
        return;
    QSqlQuery q(KabuDB());
    // The code is trimmed for both the lookup and the window; no matching row opens nothing.
    if (!Database::exec(q, QStringLiteral("SELECT * FROM VEWDATA WHERE SCODE = ?"), {Vb::Trim(rCode)}) || !q.next())
        return;
    const QSqlRecord row = q.record();
    const QString name = row.value(QStringLiteral("NAME")).toString();
    const QString industry = row.value(QStringLiteral("GYOUNAM")).toString();
    const QString market = marketText(GetMarket(row));
    QWidget *window = newChartWindow(Vb::Trim(rCode), name);
    // append returns the new window's index, so the third chart (index 2) sets ChartCount to 3.
    ChartCount = frame->ChartWindows.append(window) + 1;
    // Labels are looked up by object name; a chart window without one simply keeps its text.
    if (auto *l = window->findChild<QLabel *>(QStringLiteral("lblGyou")))
        l->setText(industry);
    if (auto *l = window->findChild<QLabel *>(QStringLiteral("lblMarket")))
        l->setText(market);
    frame->showChild(window);
}
