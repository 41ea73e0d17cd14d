#pragma once
#include <QList>
#include <QString>

// Every label the quote parsers look up on the default portal's pages. A page
// in EUC-JP, read as code page 932, shows each Japanese label as its "EUC
// image": the label's EUC-JP bytes followed by the "<" of the next tag, read as
// code page 932 and cut to the image length. So every label is matched twice.
struct PageLabel
{
    QString label;
    int labelLength = 0;
    QString image;
    int imageLength = 0;
    int mode = 0; // the mode the parsers pass for this label
};

enum class Label {
    Price,            // 取引値
    Volume,           // 出来高
    PreviousClose,    // 前日終値
    Open,             // 始値
    High,             // 高値
    Low,              // 安値
    Bid,              // 買い気配
    Ask,              // 売り気配
    SharesIssued,     // 発行済株式数
    DividendYield,    // 配当利回り
    DividendPerShare, // 1株配当
    Per,              // 株価収益率
    Eps,              // 1株利益
    Pbr,              // 純資産倍率
    Bps,              // 1株株主資本
    EquityRatio,      // 株主資本比率
    Roe,              // 株主資本利益率
    Roa,              // 純資産利益率 (its image is that of 総資産利益率)
    AdjustedEps,      // 調整1株益
    SplitSource,      // 分割原資
    ParValue,         // 株式額面
    LastTrade,        // the Nikkei page's "Last Trade"
    BatchBlock,       // opens one stock block of the batch quote page
};

namespace PageLabels {
const PageLabel &get(Label which);
QList<Label> all();

// The bid and ask of a special quote end in "(特別)"; an EUC-JP page shows it
// as a six-character image ending in these five characters.
QString specialQuoteImageTail(); // "ﾆﾃﾊﾌ)"
QString specialQuoteMark();      // "(特別)"
// The image of "取引値": a label with this image opens its value only at "<B>".
QString priceImage();
}
