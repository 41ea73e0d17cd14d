#pragma once
#include "quotechange.h"
#include "shihyouvalue.h"

#include <QList>
#include <QString>
#include <QVector>
#include <optional>

class QuoteSource;

// What a price board shows of a quote. A fill is a list of caption writes, by
// box name, in the order the board takes them: a fill that stops part way
// leaves the boxes it has not reached as they were.
namespace BoardQuote {

struct Write
{
    QString box;                   // the label's name, such as "lblGen"
    QString caption;
    std::optional<quint32> colour; // text colour &HBBGGRR, when the fill sets one
};
using Writes = QList<Write>;

// A number formatted as "#,##0" (grouped) or "0" with `decimals` places after
// the point; halves away from zero.
QString formatNumber(double value, int decimals, bool grouped);

// The change against the previous close as a board shows it. Nothing when the
// previous close is 0 and the price is not: no percentage can be formed, and
// the fill stops there.
std::optional<QuoteChange> boardChange(qint32 price, qint32 prevClose);

// A bid or ask of a special quote: an EUC-JP page ends it in the image of
// "(特別)"; that image is replaced by "(特別)". Nothing for a value that is the
// image's last five characters alone.
std::optional<QString> specialQuote(const QString &value);

// The whole number of a box caption; 0 when it is not numeric.
qint32 wholeOrZero(const QString &caption);

// Get_Shihyou: the fourteen fundamentals of the default portal's page into a
// record and the large-view boxes. `code` is the board's stock as the register
// holds it (the board carries it whole: a caption cut at four characters
// would file an older register's 99990 under 9999), `priceCaption` the
// board's price box. An empty page changes nothing: no writes, the record
// all 0.
struct Shihyou
{
    ShihyouValue value;
    Writes writes;
};
Shihyou Get_Shihyou(const QString &page, const QString &code, const QString &priceCaption);

// A board just opened, from its first page.
struct Fill
{
    Writes writes;
    bool complete = false; // false: the fill stopped at a failure
};
// Get_StockValues: the default portal's one-stock page.
Fill Get_StockValues(const QString &page, const QString &code);
// Get_StockValues_Excite: through a portal class whose eSCode is set. A page
// the class cannot read shows nothing.
Fill Get_StockValues_Excite(QuoteSource &source, const QString &page);

// What a refresh reads of the board before it fetches.
struct BoardState
{
    QString code; // the board's stock, whole, as its snapshot is stored
    QString lblGen;
    QString lblKai;
    QString lblYari;
    QString lblCheck[2];
    QString lblUpDown[2];
};

// Alert gradients, painted in this order when both hold.
enum Alert { NoAlert = 0, HighAlert = 1, LowAlert = 2 };

// The snapshot a refresh stores through Save_Zaraba.
struct Snapshot
{
    QString code;
    qint32 prevPrice = 0;
    qint32 price = 0;
    qint32 prevClose = 0;
    qint32 volume = 0;
    qint32 open = 0;
    qint32 high = 0;
    qint32 low = 0;
    QString bid;
    QString ask;
    float changePercent = 0;
    // Empty for a quote through a portal class, and for a page in which no
    // fundamental could be read: the stored fundamentals stay.
    std::optional<ShihyouValue> fundamentals;
};

struct Refresh
{
    Writes writes;
    int alerts = NoAlert;  // Alert bits
    bool complete = false; // false: stopped; nothing is stored
    Snapshot snapshot;
};
// Update_PriceBord after its fetch: `source` is the portal class of the
// quote source, or nothing for the default portal's page.
Refresh Update_PriceBord(const BoardState &board, const QString &page, QuoteSource *source);

// One line of an alert gradient: y in twips from the top, colour &HBBGGRR.
struct GradientLine
{
    float y;
    quint32 colour;
};
// The gradient over a window `height` twips high: red at the top to blue at
// the bottom for the high level, blue to red for the low level.
QVector<GradientLine> alertGradient(double height, bool highLevel);

// The three-month chart picture of a stock (ChartImage): exchange number
// `plase` and market number `market` as the board's hidden tags hold them.
QString chartImageAddress(const QString &code, const QString &plase, const QString &market);

} // namespace BoardQuote
