#pragma once
#include "boardquote.h"

#include <QString>

class QuoteSource;
class frmPrice;

// The frame's quote work on its price boards: the first fill of a board just
// opened, the refresh of an open board, and the Nikkei average of its title.
// They run on the frame (its board table, status bar and portal objects).

// The frame's one object of a portal class (1 clsExcite, 2 clsInfoseek,
// 3 clsLycos), made on first use and kept for the program's run; nothing for
// any other quote source.
QuoteSource *portalSource(int importUrl);

// Writes the captions (and the change colour) of a fill onto the board's boxes.
void applyWrites(frmPrice *board, const BoardQuote::Writes &writes);

// The first fill of the board in slot rintIndex of the frame's board table:
// from the default portal's page, or through the portal object.
void Get_StockValues(const QString &rstrHTML, qint32 rintIndex);
void Get_StockValues_Excite(const QString &rstrHTML, qint32 rintIndex, QuoteSource *rClassObj);

// Fetches the page of the board at this position of the loaded windows again,
// fills it, paints its alert gradient when the price has reached a level, and
// stores the quote. A failure leaves the board as it was and stores nothing.
void Update_PriceBord(int formIndex);

// The Nikkei 225 average as its page shows it, "" after a failure. Every tenth
// reading that equals the one nine readings before is taken as stale, and the
// index's own quote page (the stock "0000") is read instead.
QString Get_Dow225();
