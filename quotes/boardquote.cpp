/*
 * Turns a quote page, or the fields a portal class read from one, into the caption writes a price
 * board takes in order, plus what a refresh stores. The default portal's page is read by label,
 * and a source's figures come from its fields. Each fill writes price, volume and previous close,
 * then forms the change through boardChange, then writes open, high and low. For the default page
 * it also writes bid, ask and Get_Shihyou's fundamentals. A failed step returns the writes made so
 * far with complete false.
 */
#include "boardquote.h"

#include "htmlvalue.h"
#include "netsites.h"
#include "pagelabels.h"
#include "quotesource.h"
#include "vbruntime.h"

#include <cmath>
#include <limits>

namespace {

using namespace BoardQuote;

QString value(const QString &page, Label label)
{
    return Get_HtmlValue(page, PageLabels::get(label));
}

bool isBlank(const QString &text)
{
    return Vb::Trim(text).isEmpty();
}

// The whole number of a caption that passes the number test; nothing for a
// caption that does not, or one beyond 32 bits.
std::optional<qint32> whole(const QString &caption)
{
    if (!Vb::IsNumeric(caption))
        return std::nullopt;
    return Vb::CLng(caption);
}

Currency currencyOf(double v)
{
    // A value that is not finite, or whose magnitude times Currency::Scale reaches 9.2e18, becomes
    // an empty Currency instead of being converted.
    if (!std::isfinite(v) || std::fabs(v) * double(Currency::Scale) >= 9.2e18)
        return Currency();
    return Currency::fromDouble(v);
}

void write(Writes &writes, const char *box, const QString &caption, std::optional<quint32> colour = std::nullopt)
{
    writes.append(Write{QString::fromLatin1(box), caption, colour});
}

// The conversions of the fundamentals: each stores the figure (nothing when
// the text is no number) into its member and returns what the box shows.
double storeCurrency(Currency &member, std::optional<double> n)
{
    member = n ? currencyOf(*n) : Currency();
    return member.toDouble();
}

double storeSingle(float &member, std::optional<double> n)
{
    member = n ? Vb::CSng(*n).value_or(0.0f) : 0.0f;
    return member;
}

double storeDouble(double &member, std::optional<double> n)
{
    member = n.value_or(0);
    return member;
}

double storeLong(qint32 &member, std::optional<double> n)
{
    member = n ? Vb::CLng(*n).value_or(0) : 0;
    return member;
}

// A record in which no fundamental could be read (a changed or cut page that
// still shows the price) holds every number 0: stored, it would wipe the
// stock's fundamentals.
bool nothingRead(const ShihyouValue &v)
{
    // Currency members are compared with an empty Currency, the float and double ones with 0. Any
    // one figure read, even a negative one, keeps the record.
    return v.STOCKS == Currency() && v.TOTAL_PRICE == Currency() && v.HPY == 0 && v.HPP == 0 && v.PER == 0
           && v.EPS == 0 && v.PBR == 0 && v.BPS == 0 && v.YRO == 0 && v.ROE == 0 && v.ROA == 0 && v.AEPS == 0
           && v.SEPS == Currency() && v.HAI == 0 && v.GAK == 0;
}

// One fundamentals entry of the default portal's page.
struct Entry
{
    Label label;
    int cut;                // characters of the unit as an EUC-JP page shows it
    const char *unitOnPage; // the unit as a Shift-JIS page shows it ("" for none)
    double (*store)(ShihyouValue &, std::optional<double>);
    const char *box;
    int decimals;
    bool grouped;
    const char *unit; // shown after the figure
};

} // namespace

QString BoardQuote::formatNumber(double v, int decimals, bool grouped)
{
    if (!std::isfinite(v))
        v = 0;
    // Rounding works on the magnitude, and the sign is put back last. For example, -1234.5 at 0
    // places rounds 1234.5 to 1235, groups as "1,235" and shows "-1,235".
    const double scale = std::pow(10.0, decimals);
    double rounded = std::round(std::fabs(v) * scale) / scale;
    QString digits = QString::number(rounded, 'f', decimals);
    if (grouped) {
        const qsizetype point = digits.indexOf(QLatin1Char('.'));
        qsizetype end = point < 0 ? digits.size() : point;
        // Commas go in from the right, three digits left of the point each time, so earlier
        // positions stay valid. The i > 0 test keeps a comma off the front.
        for (qsizetype i = end - 3; i > 0; i -= 3)
            digits.insert(i, QLatin1Char(','));
    }
    if (v < 0 && rounded != 0)
        digits.prepend(QLatin1Char('-'));
    return digits;
}

std::optional<QuoteChange> BoardQuote::boardChange(qint32 price, qint32 prevClose)
{
    if (prevClose == 0 && price != 0)
        return std::nullopt;
    return Calc_Change(price, prevClose);
}

std::optional<QString> BoardQuote::specialQuote(const QString &v)
{
    const QString tail = PageLabels::specialQuoteImageTail();
    if (!v.endsWith(tail))
        return v;
    if (v.size() == tail.size())
        return std::nullopt;
    // Six characters are cut from the end and the special mark is put in their place.
    return v.left(v.size() - 6) + PageLabels::specialQuoteMark();
}

qint32 BoardQuote::wholeOrZero(const QString &caption)
{
    return whole(caption).value_or(0);
}

BoardQuote::Shihyou BoardQuote::Get_Shihyou(const QString &page, const QString &code, const QString &priceCaption)
{
    Shihyou s;
    if (isBlank(page))
        return s;
    ShihyouValue &r = s.value;
    r.SCODE = code;

    // Entry 0 must stay the shares issued. The market value below is computed from STOCKS after
    // that entry fills it, and its write goes between the first entry's write and the rest.
    static const Entry entries[] = {
        {Label::SharesIssued, 0, "", [](ShihyouValue &v, std::optional<double> n) { return storeCurrency(v.STOCKS, n); },
         "lblSTOCKS", 0, true, "株"},
        {Label::DividendYield, 1, "%", [](ShihyouValue &v, std::optional<double> n) { return storeSingle(v.HPP, n); },
         "lblHPP", 2, false, "%"},
        {Label::DividendPerShare, 0, "", [](ShihyouValue &v, std::optional<double> n) { return storeSingle(v.HAI, n); },
         "lblHAI", 2, true, "円"},
        {Label::Per, 0, "", [](ShihyouValue &v, std::optional<double> n) { return storeSingle(v.PER, n); }, "lblPER",
         2, true, "倍"},
        {Label::Eps, 0, "", [](ShihyouValue &v, std::optional<double> n) { return storeSingle(v.EPS, n); }, "lblEPS",
         2, true, "円"},
        {Label::Pbr, 0, "", [](ShihyouValue &v, std::optional<double> n) { return storeSingle(v.PBR, n); }, "lblPBR",
         2, false, "倍"},
        {Label::Bps, 0, "", [](ShihyouValue &v, std::optional<double> n) { return storeDouble(v.BPS, n); }, "lblBPS",
         2, true, "円"},
        {Label::EquityRatio, 1, "%", [](ShihyouValue &v, std::optional<double> n) { return storeSingle(v.YRO, n); },
         "lblYRO", 2, true, "%"},
        {Label::Roe, 1, "%", [](ShihyouValue &v, std::optional<double> n) { return storeSingle(v.ROE, n); }, "lblROE",
         2, true, "%"},
        {Label::Roa, 1, "%", [](ShihyouValue &v, std::optional<double> n) { return storeSingle(v.ROA, n); }, "lblROA",
         2, true, "%"},
        {Label::AdjustedEps, 2, "円", [](ShihyouValue &v, std::optional<double> n) { return storeDouble(v.AEPS, n); },
         "lblAEPS", 0, true, "円"},
        {Label::SplitSource, 5, "百万円",
         [](ShihyouValue &v, std::optional<double> n) { return storeCurrency(v.SEPS, n); }, "lblSEPS", 0, true,
         "百万円"},
        {Label::ParValue, 2, "円", [](ShihyouValue &v, std::optional<double> n) { return storeLong(v.GAK, n); },
         "lblGAK", 0, true, "円"},
    };

    auto fill = [&](const Entry &e) {
        QString v = value(page, e.label);
        // An entry with cut > 0 has a unit after its figure, so "12.3%" loses "%" and leaves
        // "12.3". A value no longer than cut becomes empty and so reads as no number.
        if (e.cut > 0) {
            // A Shift-JIS page shows the unit as itself, an EUC-JP page as its
            // image, which has its own length.
            const QString plain = QString::fromUtf8(e.unitOnPage);
            if (!plain.isEmpty() && v.endsWith(plain))
                v.chop(plain.size());
            else
                v = v.size() > e.cut ? v.left(v.size() - e.cut) : QString();
        }
        // Text that fails IsNumeric stores 0 and shows 0 in the entry's format, such as "0.00%".
        // The box shows the stored member, so a figure narrowed to float shows as the float holds
        // it.
        const double shown = e.store(r, Vb::IsNumeric(v) ? Vb::toNumber(v) : std::nullopt);
        s.writes.append(Write{QString::fromLatin1(e.box),
                              formatNumber(shown, e.decimals, e.grouped) + QString::fromUtf8(e.unit), std::nullopt});
    };

    fill(entries[0]);
    // The market value, in millions of yen, from the price the board shows.
    const std::optional<double> price = Vb::IsNumeric(priceCaption) ? Vb::toNumber(priceCaption) : std::nullopt;
    // The market value is price times shares, in millions. A price of 1500 and 2,000,000 shares
    // give 3000, shown as "3,000百万円". A price caption that is no number gives 0.
    r.TOTAL_PRICE = price ? currencyOf(*price / 1000000.0 * r.STOCKS.toDouble()) : Currency();
    s.writes.append(Write{QStringLiteral("lblTOTAL_PRICE"),
                          formatNumber(r.TOTAL_PRICE.toDouble(), 0, true) + QStringLiteral("百万円"), std::nullopt});
    for (size_t i = 1; i < std::size(entries); ++i)
        fill(entries[i]);
    return s;
}

BoardQuote::Fill BoardQuote::Get_StockValues(const QString &page, const QString &code)
{
    Fill f;
    const QString gen = value(page, Label::Price);
    write(f.writes, "lblGen", gen);
    qint32 p = 0;
    // The price box is already written when a caption that is not blank, yet not a whole number,
    // stops the fill. A blank price counts as 0.
    if (!isBlank(gen)) {
        const std::optional<qint32> n = whole(gen);
        if (!n)
            return f;
        p = *n;
    }
    write(f.writes, "lblDek", value(page, Label::Volume));
    const QString yes = value(page, Label::PreviousClose);
    write(f.writes, "lblYes", yes);
    // A previous close that is no whole number falls back to the price, so the change is taken
    // against the price itself.
    const qint32 q = whole(yes).value_or(p);
    const std::optional<QuoteChange> change = boardChange(p, q);
    // The fill stops after the previous close's box when that close is 0 and the price is not.
    if (!change)
        return f;
    write(f.writes, "lblPluMai", change->caption, change->colour);
    write(f.writes, "lblStt", value(page, Label::Open));
    write(f.writes, "lblHig", value(page, Label::High));
    write(f.writes, "lblLow", value(page, Label::Low));
    write(f.writes, "lblEnd", QString());
    // Bid is written before ask. A bid that is the image tail alone stops the fill with ask
    // unwritten.
    for (auto [label, box] : {std::pair{Label::Bid, "lblKai"}, std::pair{Label::Ask, "lblYari"}}) {
        const std::optional<QString> v = specialQuote(value(page, label));
        if (!v)
            return f;
        write(f.writes, box, *v);
    }
    // The fundamentals take the price caption as read, and their writes come last. complete is set
    // only once all are queued.
    f.writes += Get_Shihyou(page, code, gen).writes;
    f.complete = true;
    return f;
}

BoardQuote::Fill BoardQuote::Get_StockValues_Excite(QuoteSource &source, const QString &page)
{
    Fill f;
    QString text = page;
    // A page the class cannot read returns with no writes.
    if (!source.GetAllValue(text))
        return f;
    write(f.writes, "lblGen", source.ePrice);
    qint32 p = 0;
    if (!isBlank(source.ePrice)) {
        const std::optional<qint32> n = whole(source.ePrice);
        if (!n)
            return f;
        p = *n;
    }
    // These figures come from the class's numeric fields as plain decimal text. This fill writes
    // no bid, ask, close box or fundamentals.
    const QString yes = QString::number(source.eYesPrice);
    write(f.writes, "lblDek", QString::number(source.eStock));
    write(f.writes, "lblYes", yes);
    const qint32 q = whole(yes).value_or(p);
    const std::optional<QuoteChange> change = boardChange(p, q);
    if (!change)
        return f;
    write(f.writes, "lblPluMai", change->caption, change->colour);
    write(f.writes, "lblStt", QString::number(source.eStt));
    write(f.writes, "lblHig", QString::number(source.eHi));
    write(f.writes, "lblLow", QString::number(source.eLow));
    f.complete = true;
    return f;
}

BoardQuote::Refresh BoardQuote::Update_PriceBord(const BoardState &board, const QString &page, QuoteSource *source)
{
    Refresh r;
    Snapshot &s = r.snapshot;
    s.code = board.code;
    if (source) {
        source->eSCode = s.code;
        QString text = page;
        // A page the class cannot read shows and stores nothing: its members
        // would be another stock's or empty.
        if (!source->GetAllValue(text))
            return r;
    }
    // The price before this refresh comes from the board's own box. When that box reads 0 or no
    // number, the new price stands in, so a first refresh stores prevPrice equal to price.
    qint32 prev = wholeOrZero(board.lblGen);
    const QString gen = source ? source->ePrice : value(page, Label::Price);
    write(r.writes, "lblGen", gen);
    if (prev == 0)
        prev = wholeOrZero(gen);
    const qint32 p = wholeOrZero(gen);

    // A level counts only when its up/down box is not blank and its check caption is numeric. The
    // threshold is read past the caption's first character, and 0 turns the level off. Level 0
    // fires at or above the threshold, level 1 at or below, so a threshold of 1500 and a price of
    // 1500 set HighAlert.
    if (Vb::IsNumeric(gen) && !isBlank(gen)) {
        for (int level = 0; level < 2; ++level) {
            const QString &check = board.lblCheck[level];
            if (isBlank(board.lblUpDown[level]) || !Vb::IsNumeric(check))
                continue;
            const qint32 t = wholeOrZero(check.mid(1));
            if (t == 0)
                continue;
            if (level == 0 ? p >= t : p <= t)
                r.alerts |= level == 0 ? HighAlert : LowAlert;
        }
    }

    const QString dek = source ? QString::number(source->eStock) : value(page, Label::Volume);
    const QString yes = source ? QString::number(source->eYesPrice) : value(page, Label::PreviousClose);
    write(r.writes, "lblDek", dek);
    write(r.writes, "lblYes", yes);
    const qint32 q = whole(yes).value_or(whole(gen).value_or(0));
    const std::optional<QuoteChange> change = boardChange(p, q);
    // A stop here leaves complete false, so nothing is stored, though the three boxes above are
    // already written.
    if (!change)
        return r;
    write(r.writes, "lblPluMai", change->caption, change->colour);

    const QString stt = source ? QString::number(source->eStt) : value(page, Label::Open);
    const QString hig = source ? QString::number(source->eHi) : value(page, Label::High);
    const QString low = source ? QString::number(source->eLow) : value(page, Label::Low);
    write(r.writes, "lblStt", stt);
    write(r.writes, "lblHig", hig);
    write(r.writes, "lblLow", low);
    write(r.writes, "lblEnd", QString());

    // With a source, bid and ask are neither read nor written. They keep the board's captions,
    // which go into the snapshot.
    QString kai = board.lblKai, yari = board.lblYari;
    if (!source) {
        // A bid or ask that is the special mark alone is shown as read.
        const QString rawKai = value(page, Label::Bid), rawYari = value(page, Label::Ask);
        kai = specialQuote(rawKai).value_or(rawKai);
        yari = specialQuote(rawYari).value_or(rawYari);
        write(r.writes, "lblKai", kai);
        write(r.writes, "lblYari", yari);
        Shihyou sh = Get_Shihyou(page, board.code, gen);
        r.writes += sh.writes;
        // A page without a body, or without any fundamental that could be
        // read, has none to store: the stored ones stay.
        if (!isBlank(page) && !nothingRead(sh.value))
            s.fundamentals = sh.value;
    }

    s.prevPrice = prev;
    s.price = p;
    // Stored figures go through wholeOrZero, so an unreadable previous close is stored as 0 even
    // when q fell back to the price.
    s.prevClose = wholeOrZero(yes);
    s.volume = wholeOrZero(dek);
    s.open = wholeOrZero(stt);
    s.high = wholeOrZero(hig);
    s.low = wholeOrZero(low);
    s.bid = kai;
    s.ask = yari;
    s.changePercent = change->signedPercent;
    r.complete = true;
    return r;
}

QVector<BoardQuote::GradientLine> BoardQuote::alertGradient(double height, bool highLevel)
{
    QVector<GradientLine> lines;
    // The height is rounded to whole twips. A height of 0 or less, or one CLng gives nothing for,
    // yields no lines.
    const qint32 h = Vb::CLng(height).value_or(0);
    if (h <= 0)
        return lines;
    lines.reserve(h + 1);
    qint32 red = highLevel ? 255 : 0, blue = highLevel ? 0 : 255;
    for (qint32 i = 0; i <= h; ++i) {
        // y grows as i²/h, so lines crowd toward the top: h = 4 gives y of 0, 0.25, 1, 2.25 and 4.
        const float y = float(i) * (float(i) / float(h));
        // Red sits in the low byte and blue 16 bits up, as &HBBGGRR. Each line takes the colour
        // computed after the line before, so line i shows the mix for (i-1)/h. For h = 4 at the
        // high level, red runs 255, 255, 191, 128, 64, with nearbyint rounding 127.5 to the even
        // 128.
        lines.append(GradientLine{y, quint32(red) | (quint32(blue) << 16)});
        const double f = double(i) / double(h);
        red = qint32(std::nearbyint(highLevel ? 255 - f * 255 : f * 255));
        blue = qint32(std::nearbyint(highLevel ? f * 255 : 255 - f * 255));
    }
    return lines;
}

QString BoardQuote::chartImageAddress(const QString &code, const QString &plase, const QString &market)
{
    QString suffix;
    // The market number is tested first: market 4 takes ".q.gif" whatever the exchange, and
    // exchange 2 takes ".j.gif" only with market 3. Any other pair falls back to ".t.gif".
    if (market == QLatin1String("4"))
        suffix = QStringLiteral(".q.gif");
    else if (plase == QLatin1String("1"))
        suffix = QStringLiteral(".t.gif");
    else if (plase == QLatin1String("2") && market == QLatin1String("3"))
        suffix = QStringLiteral(".j.gif");
    else if (plase == QLatin1String("2"))
        suffix = QStringLiteral(".o.gif");
    else if (plase == QLatin1String("3"))
        suffix = QStringLiteral(".n.gif");
    else if (plase == QLatin1String("8"))
        suffix = QStringLiteral(".f.gif");
    else
        suffix = QStringLiteral(".t.gif");
    // Code "1234" on exchange 1 gives the path "/chart/3m/1/1234.t.gif", with the code's first
    // character naming the folder.
    return NetSites::address(NetSite::ChartImage,
                             QStringLiteral("/chart/3m/") + code.left(1) + QLatin1Char('/') + code + suffix);
}
