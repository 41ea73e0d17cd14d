#pragma once
#include <QString>
#include <array>
#include <optional>

// The holdings list valued at the latest closing price: each trade's profit at
// that price, and the three summary panels (open trades, closed trades, all).

// One line of the list as the grid shows it, with the row data kept beside it.
struct HoldingTrade
{
    qint32 shares = 0;   // column 5
    qint32 entry = 0;    // column 6
    qint32 exit = 0;     // column 7
    qint32 realised = 0; // column 8, SONEKI
    QString exitDate;    // column 3: a valid date marks a closed trade
    // TAXSELECT, KTESUURYOU, UTESUURYOU, URIKAI (0 for Null).
    std::array<qint32, 4> rowData{};
};

struct PanelSums
{
    qint32 count = 0;
    qint32 up = 0;      // price rose or stayed
    qint32 down = 0;
    qint32 gainers = 0; // profit above 0
    qint64 result = 0;  // sum of profits
    qint64 value = 0;   // sum of price x shares
};

struct HoldingsPanels
{
    PanelSums current; // "現在の持株収支"
    PanelSums past;    // "過去の持株収支"
    PanelSums total;   // "総合収支"
};

// The trade's profit at `price`: the stored commissions where they are not 0,
// else computed; the capital-gains tax at that price (no method: withholding).
// Adds the trade to the panels. Throws HoldingsError::Fault when an amount
// leaves the currency range.
//
// A stock without a price on the day (`price` empty) has no profit at it. A
// closed trade still counts among the closed ones and in the totals with its
// realised profit, since that needs no price; only its market value is
// missing. An open trade without a price is left out of the sums.
std::optional<qint64> valueTrade(const HoldingTrade &trade, std::optional<qint32> price, HoldingsPanels &panels);

// Column 11's text: "+" and the profit from 0 up, the profit with its minus
// sign below 0.
QString profitText(qint64 profit);
