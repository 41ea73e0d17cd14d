/*
 * Builds, once, a table of page labels indexed by Label. Each row holds the label text and its
 * length, an image form of the label with its length, and the Get_HtmlValue mode used to read its
 * value. The accessors hand out rows and related marker strings from that single static table.
 */
#include "pagelabels.h"

#include <array>
#include <initializer_list>

namespace {

// Builds a string from raw UTF-16 units, one QChar each, so the image forms need no source-file
// encoding.
QString codePoints(std::initializer_list<char16_t> units)
{
    QString s;
    for (char16_t u : units)
        s += QChar(u);
    return s;
}

struct Table
{
    std::array<PageLabel, 23> rows;
    Table()
    {
        // The lengths are the number of characters Get_HtmlValue compares. When a length equals
        // the text's size, the text can match anywhere. When it is longer, the text matches only
        // at the page end.
        const auto row = [](const char *label, int labelLength, QString image, int imageLength, int mode) {
            return PageLabel{QString::fromUtf8(label), labelLength, std::move(image), imageLength, mode};
        };
        rows[int(Label::Price)] = row("取引値", 3, codePoints({0xFF7C, 0x96B9, 0x6111, 0xFF8D}), 4, 0);
        rows[int(Label::Volume)] = row("出来高", 3, codePoints({0xFF7D, 0xFF90, 0xFF8D, 0x96F9, 0x30FB}), 5, 0);
        rows[int(Label::PreviousClose)] =
            row("前日終値", 4, codePoints({0xFF81, 0xFF70, 0xFF86, 0x30FB, 0xFF6A, 0xFF83, 0xFF8D}), 7, 0);
        rows[int(Label::Open)] = row("始値", 2, codePoints({0xFF7B, 0xFF8F, 0xFF83, 0xFF8D}), 4, 0);
        rows[int(Label::High)] = row("高値", 2, codePoints({0xFF79, 0x7BE5, 0xFF8D}), 3, 0);
        rows[int(Label::Low)] = row("安値", 2, codePoints({0xFF70, 0xFF82, 0xFF83, 0xFF8D}), 4, 0);
        rows[int(Label::Bid)] =
            row("買い気配", 4, codePoints({0xFF87, 0x7F51, 0xFF64, 0xFF75, 0xFF64, 0xFF87, 0xFF9B}), 7, 0);
        rows[int(Label::Ask)] = row("売り気配", 4, codePoints({0xFF87, 0x8340, 0x30FB, 0xFF64, 0xFF87, 0xFF9B}), 6, 0);
        rows[int(Label::SharesIssued)] =
            row("発行済株式数", 6,
                codePoints({0xFF88, 0xFF6F, 0xFF79, 0xFF94, 0xFF7A, 0xFF91, 0xFF73, 0xE36B, 0xFF70, 0xFF7F, 0x30FB}),
                11, 3);
        rows[int(Label::DividendYield)] =
            row("配当利回り", 5, codePoints({0xFF87, 0xFF9B, 0xFF85, 0xE4F4, 0xE651, 0xE297, 0x30FB}), 7, 0);
        rows[int(Label::DividendPerShare)] =
            row("1株配当", 4, codePoints({0x0031, 0xFF73, 0xE376, 0xFF9B, 0xFF85, 0x30FB}), 6, 3);
        rows[int(Label::Per)] =
            row("株価収益率", 5,
                codePoints({0xFF73, 0xE361, 0xFF81, 0xFF7C, 0xF8F1, 0xFF71, 0xFF97, 0xFF8E, 0xFF68}), 9, 3);
        rows[int(Label::Eps)] = row("1株利益", 4, codePoints({0x0031, 0xFF73, 0xE37C, 0xE650, 0xFF97}), 5, 3);
        rows[int(Label::Pbr)] =
            row("純資産倍率", 5, codePoints({0xFF7D, 0x7FB9, 0xE136, 0xFF7A, 0xFF87, 0xFF9C, 0xFF8E, 0xFF68}), 8, 3);
        rows[int(Label::Bps)] =
            row("1株株主資本", 6, codePoints({0x0031, 0xFF73, 0xE362, 0xE36B, 0x6248, 0xE146, 0xFF9C}), 7, 3);
        rows[int(Label::EquityRatio)] =
            row("株主資本比率", 6,
                codePoints({0xFF73, 0xE36B, 0x6248, 0xE146, 0xFF9C, 0xFF88, 0x8CFD, 0xFF68}), 8, 0);
        rows[int(Label::Roe)] =
            row("株主資本利益率", 7,
                codePoints({0xFF73, 0xE36B, 0x6248, 0xE146, 0xFF9C, 0xFF8D, 0xE650, 0xFF97, 0xFF8E, 0xFF68}), 10, 0);
        rows[int(Label::Roa)] =
            row("純資産利益率", 6,
                codePoints({0xFF81, 0x6659, 0xE136, 0xFF7A, 0xFF8D, 0xE650, 0xFF97, 0xFF8E, 0xFF68}), 9, 0);
        rows[int(Label::AdjustedEps)] =
            row("調整1株益", 5,
                codePoints({0xFF84, 0xFF74, 0xFF80, 0xFF70, 0x0031, 0xFF73, 0xE360, 0xFF97}), 8, 0);
        rows[int(Label::SplitSource)] =
            row("分割原資", 4, codePoints({0xFF8A, 0xFF6C, 0xFF73, 0x8373, 0xFF76, 0xFF7B, 0x30FB}), 7, 0);
        rows[int(Label::ParValue)] =
            row("株式額面", 4, codePoints({0xFF73, 0xE36B, 0xFF70, 0xFF73, 0xFF9B, 0xFF8C, 0xFF8C}), 7, 0);
        // This row shares its image with Price, so a lookup for either one counts as a price label
        // in Get_HtmlValue.
        rows[int(Label::LastTrade)] = row("Last Trade", 10, codePoints({0xFF7C, 0x96B9, 0x6111, 0xFF8D}), 4, 0);
        // The image is empty, and an empty text never matches, so only the literal tag is found.
        // Mode 1 then reads the symbol between ": " and ") <SMALL>".
        rows[int(Label::BatchBlock)] = row("<td nowrap colspan=6>", 21, QString(), 4, 1);
    }
};

const Table &table()
{
    // A function-local static is built on first use, and C++ makes that initialisation happen once
    // even across threads.
    static const Table t;
    return t;
}

} // namespace

const PageLabel &PageLabels::get(Label which)
{
    return table().rows[size_t(which)];
}

QList<Label> PageLabels::all()
{
    QList<Label> l;
    // This yields every Label value from 0 through BatchBlock, in enum order.
    for (int i = 0; i <= int(Label::BatchBlock); ++i)
        l << Label(i);
    return l;
}

QString PageLabels::specialQuoteImageTail()
{
    return codePoints({0xFF86, 0xFF83, 0xFF8A, 0xFF8C, 0x0029});
}

QString PageLabels::specialQuoteMark()
{
    return QString::fromUtf8("(特別)");
}

QString PageLabels::priceImage()
{
    // Get_HtmlValue compares a label's image with this string, so any row carrying the same image
    // is read as a price.
    return get(Label::Price).image;
}
