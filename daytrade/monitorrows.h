#pragma once
#include "stockvalue.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

// What the monitor's grids and ranking lists show, worked out from the
// stored latest quotes (the query DayTrade) or from a fresh quote. The
// windows only write these texts and colours into their controls.
namespace MonitorRows {

// Colours as the runtime writes them (&HBBGGRR).
constexpr qint32 kRed = 0x0000FF;
constexpr qint32 kBlue = 0xFF0000;
constexpr qint32 kGreen = 0x008000;
constexpr qint32 kPurple = 0xC000C0;
constexpr qint32 kWhite = 0xFFFFFF;
constexpr qint32 kWindowText = qint32(0x80000008);

// The colour of a change: a rise red, a fall blue, no change (or none) green.
qint32 signColour(int sign);
// The sign of a change text: its whole number when it reads as one, else 0.
int changeSign(const QString &change);

// A single as the runtime writes it: the shortest text that reads back as
// the same single value.
QString singleText(float value);
// A currency amount as plain number text (no separators, no trailing zeros).
QString currencyText(double value);

// The back colour of data row n (from 1): white for odd rows, "DayTail" for even ones.
qint32 rowBackColour(int n, qint32 dayTail);

struct GridRow
{
    QStringList texts;       // 14 columns in the tracked form, 12 otherwise
    qint32 codeColour = kWindowText; // fore colour of columns 0 and 1
    qint32 changeColour = kGreen;    // fore colour of columns 3 and 4
};
// One grid row from a DayTrade record.
GridRow fromRecord(const QSqlRecord &record, bool trackedForm);

// A tracked row rewritten from a fresh quote: columns 2 to 11 (texts[0] is
// column 2), the change colour, and the target mark on code and name (0 none).
struct QuoteRow
{
    QStringList texts;
    qint32 changeColour = kGreen;
    qint32 mark = 0;
};
// A low of 0 (no trade yet today) never reaches the low target.
QuoteRow fromQuote(const StockValue &e);

// ---- Rankings ----------------------------------------------------------------

enum class Ranking { Rise, Fall, Volume };

// The statement of a ranking under the chooser condition (a fragment of
// Make_MarketWhere, built only from fixed column names and numbers).
QString rankingSql(Ranking which, const QString &marketWhere);

struct RankingRow
{
    QString rank; // "001", "002", ... "1000"
    QString code;
    QString name;
    QStringList values; // price, change, rate (rise and fall); volume
    qint32 valueColour = 0; // fore colour of change and rate; 0 for the volume list
    bool tracked = false;
};
// The columns of a DayTrade row that a ranking shows, as the driver gives them.
struct RankingFields
{
    QVariant code, name, price, yes, ritu, chace;
};
// One rise or fall row from a DayTrade row after `listed` rows; nothing
// when the row has no rate.
bool rituRow(const RankingFields &fields, qint32 listed, RankingRow *row);
// At most `limit` rows of a ranking; false when the statement could not be
// run (rows read before a failure are kept).
bool loadRanking(const QSqlDatabase &db, Ranking which, const QString &marketWhere, qint32 limit,
                 QList<RankingRow> *rows);

// ---- Market and industry tree -----------------------------------------------

struct Market
{
    const char *text;
    char key;
    const char *flag;
};
// The four market nodes in order: "1部" A ONE, "2部/ﾏｻﾞｰｽ" B TWO, "ﾅｽﾀﾞｯｸ" C NEWTWO, "店頭" D TENTO.
const QList<Market> &markets();
// The industries in GYOUID order (id, name).
QList<QPair<qint32, QString>> industries(const QSqlDatabase &db, bool *ok = nullptr);
// The listing of a market node (industry 0) or of one industry under it:
// every stock of the market listed on some exchange, in code order. The
// industry number is bound.
QString listingSql(char marketKey, bool withIndustry);

} // namespace MonitorRows
