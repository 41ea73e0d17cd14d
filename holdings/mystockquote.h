#pragma once
#include <QString>
#include <optional>

// The trade window's reading of a stock's quote page: its own label extractor
// (no start position, no mode) and the figures it makes of the page.
namespace MyStockQuote {

// The value after the first occurrence of the label or of its EUC image: it
// opens at "<B>" (or one character past "<BR>", except for the current price)
// and closes at "</B>" or "</TD>", both looked for within the 101 characters
// from the label; "" when either is missing or the close lies before the open.
QString Get_HtmlValue(const QString &text, const QString &label, int labelLength, const QString &image,
                      int imageLength);

// A bid or ask whose EUC image of "(特別)" is written back as "(特別)";
// nothing when the text ends in the image's tail but is too short to hold it.
std::optional<QString> specialQuote(const QString &value);

struct Change
{
    QString caption; // "-12(-1.2%)", "0(0.0%)", "12(+1.2%)"
    qint32 colour = 0; // &HFF8080 fall, &HC000 none, &HFF rise
};
// The change of the current price against the previous close; the percentage
// is taken of a previous close of 1 when it is 0. Nothing when the difference
// leaves the 32-bit range.
std::optional<Change> change(qint32 current, qint32 previous);

}
