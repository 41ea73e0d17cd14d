/*
 * Checks and saves the choices of the option pages: board colours and size, the refresh window and
 * intervals, the price-list export, chart colours and initial view, and day trading. Each check
 * function returns the first bad box as an OptionRefusal (the box's name and a message), or
 * nothing when every box passes. Each save function writes the value through Save_Option,
 * Save_Excel or Save_Timeout and copies it into the matching global, so the running program sees
 * it at once. A choice index outside its range is skipped, so the stored value and the global both
 * stay as they were.
 */
#include "optionpages.h"

#include "basreg.h"
#include "baspublic.h"
#include "settingsvalues.h"
#include "vbruntime.h"

#include <cmath>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

QString number(qint64 v)
{
    return QString::number(v);
}

// A whole number typed into a box: numeric, rounded half to even.
std::optional<qint32> wholeNumber(const QString &text)
{
    if (!Vb::IsNumeric(text))
        return std::nullopt;
    return Vb::CLng(text);
}

// The colour pair of a style: the preset's colours, or for the user's own
// style the two boxes (a box that is no number keeps the value in force).
void setColourPair(qint32 (&set)[2], const QString &foreText, const QString &backText)
{
    if (const auto fore = settingToInt32(foreText))
        set[1] = *fore;
    if (const auto back = settingToInt32(backText))
        set[0] = *back;
}

} // namespace

// A value above 50300000 is refused before settingToInt32 ever sees it.
std::optional<qint32> boardColourFromText(const QString &text)
{
    const auto v = Vb::toNumber(text);
    if (!v || *v > 50300000.0)
        return std::nullopt;
    return settingToInt32(text);
}

// Sizes 1 and 3 are narrower (1720 against 2745), and sizes 2 and 3 are lower (400 against 1635).
// Any other value, 0 included, gives the widest and tallest sample.
SampleSize boardSampleSize(int size)
{
    switch (size) {
    case 1: return {1720, 1635};
    case 2: return {2745, 400};
    case 3: return {1720, 400};
    default: return {2745, 1635};
    }
}

// The three parts are saved independently: an out-of-range colour index does not stop the size
// from being saved.
void saveBoardStyle(const BoardStyleChoice &c)
{
    if (c.color >= 0 && c.color <= 3) {
        Save_Option(s("BordColor"), number(c.color));
        BordColor = c.color;
        // Only style 3, the user's own colours, stores the two boxes' texts. The presets keep
        // whatever texts were stored before.
        if (c.color == 3) {
            Save_Option(s("BordForeColor"), Vb::Trim(c.foreText));
            Save_Option(s("BordBackColor"), Vb::Trim(c.backText));
        }
    }
    // The boxes always show the colours of the style chosen.
    setColourPair(BordColorSet, c.foreText, c.backText);

    if (c.bColor >= 0 && c.bColor <= 3) {
        Save_Option(s("BColor"), number(c.bColor));
        BColor = c.bColor;
        if (c.bColor == 3) {
            Save_Option(s("BForeColor"), Vb::Trim(c.bForeText));
            Save_Option(s("BBackColor"), Vb::Trim(c.bBackText));
        }
    }
    setColourPair(BColorSet, c.bForeText, c.bBackText);

    // The width and height globals come from boardSizePreset, not from the box, so they always
    // match the saved index.
    if (c.size >= 0 && c.size <= 3) {
        Save_Option(s("BordSize"), number(c.size));
        BordSize = c.size;
        const BoardSize size = boardSizePreset(c.size);
        BordWidth = size.width;
        BordHeight = size.height;
    }
}

// Each part must be one or two digits after trimming and no larger than its limit. For example "
// 9" and "5" give "09:05", while "24", "+5" or "123" give nothing.
std::optional<QString> updateTimeText(const QString &hour, const QString &minute)
{
    // Whole numbers only: "9.5" is no hour.
    auto part = [](const QString &text, int most) -> std::optional<int> {
        const QString t = text.trimmed();
        if (t.isEmpty() || t.size() > 2)
            return std::nullopt;
        for (QChar ch : t)
            if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
                return std::nullopt;
        const int v = t.toInt();
        if (v > most)
            return std::nullopt;
        return v;
    };
    const auto h = part(hour, 23);
    const auto m = part(minute, 59);
    if (!h || !m)
        return std::nullopt;
    return QStringLiteral("%1:%2").arg(*h, 2, 10, QLatin1Char('0')).arg(*m, 2, 10, QLatin1Char('0'));
}

// Rounds down, not toward zero: "2.7" gives "2" and "-0.5" gives "-1".
std::optional<QString> floorIntervalText(const QString &text)
{
    const auto v = Vb::toNumber(text);
    if (!v)
        return std::nullopt;
    return QString::number(qint64(std::floor(*v)));
}

// Each box is checked on its own, paired with "0" for the other half, so a refusal names the exact
// box at fault. The first failure wins, in the order the boxes are written here.
std::optional<OptionRefusal> checkUpdateTime(const UpdateTimeChoice &c)
{
    const QString bad = s(kBadNumberMessage);
    // The window's times: a time that is no "hh:mm" would sort after every
    // quote time, and the automatic refresh would never start.
    if (!updateTimeText(c.sttHH, QStringLiteral("0")))
        return OptionRefusal{s("txtUpdSttHH"), bad};
    if (!updateTimeText(QStringLiteral("0"), c.sttMM))
        return OptionRefusal{s("txtUpdSttMM"), bad};
    if (!updateTimeText(c.endHH, QStringLiteral("0")))
        return OptionRefusal{s("txtUpdEndHH"), bad};
    if (!updateTimeText(QStringLiteral("0"), c.endMM))
        return OptionRefusal{s("txtUpdEndMM"), bad};
    // Intervals: 0 stays (the next start makes it 5 and 1), below 0 is refused.
    if (c.priceUpdate == 0) {
        const auto v = wholeNumber(Vb::Trim(c.priceTime));
        if (!v || *v < 0)
            return OptionRefusal{s("txtPriceTime"), bad};
    }
    if (c.dowUpdate == 0) {
        const auto v = wholeNumber(Vb::Trim(c.dowTime));
        if (!v || *v < 0)
            return OptionRefusal{s("txtDowTime"), bad};
    }
    {
        const auto v = wholeNumber(Vb::Trim(c.maxChace));
        if (!v || *v < 0)
            return OptionRefusal{s("txtMaxChace"), bad};
    }
    {
        // A time-out of 0 seconds would fail every fetch.
        const auto v = wholeNumber(c.timeout);
        if (!v || *v < 1)
            return OptionRefusal{s("txtTimeout"), bad};
    }
    return std::nullopt;
}

// A time whose parts do not pass updateTimeText is simply not written, so the stored time stays.
void saveUpdateTime(const UpdateTimeChoice &c)
{
    // The update window reaches only the store: it takes effect at the next start.
    if (const auto t = updateTimeText(c.sttHH, c.sttMM))
        Save_Option(s("UpdStt"), *t);
    if (const auto t = updateTimeText(c.endHH, c.endMM))
        Save_Option(s("UpdEnd"), *t);

    if (c.priceUpdate == 0) {
        Save_Option(s("PriceUpdate"), s("0"));
        PriceUpdate = 0;
        // The trimmed text is stored even when it is no whole number. The global changes only when
        // wholeNumber succeeds.
        const QString t = Vb::Trim(c.priceTime);
        Save_Option(s("PriceTime"), t);
        if (const auto v = wholeNumber(t))
            PriceTime = *v;
    } else if (c.priceUpdate == 1) {
        Save_Option(s("PriceUpdate"), s("1"));
        PriceUpdate = 1;
    }
    if (c.dowUpdate == 0) {
        Save_Option(s("DowUpdate"), s("0"));
        DowUpdate = 0;
        const QString t = Vb::Trim(c.dowTime);
        Save_Option(s("DowTime"), t);
        if (const auto v = wholeNumber(t))
            DowTime = *v;
    } else if (c.dowUpdate == 1) {
        Save_Option(s("DowUpdate"), s("1"));
        DowUpdate = 1;
    }

    const QString max = Vb::Trim(c.maxChace);
    Save_Option(s("MaxChace"), max);
    if (const auto v = wholeNumber(max))
        MaxChace = *v;

    // The time-out too changes only at the next start.
    Save_Timeout(c.timeout);

    // A negative index means no choice, and leaves ImportURL untouched.
    if (c.importURL >= 0) {
        Save_Option(s("ImportURL"), number(c.importURL));
        ImportURL = qint16(c.importURL);
    }
}

// The twelve text items count as on only when Val gives exactly 1, so "1" gives 1 and "0" gives 0.
// Slot 12 is the market flag, read from the integer field. This order has to match savePriceList
// and kExcelItemKeys.
std::array<int, 13> excelItemsInForce()
{
    const ExcelSettingType &e = ExcelSetting;
    const QString texts[12] = {e.SCode, e.Stt, e.Hi, e.Low, e.End, e.Yes, e.Ritu, e.Stock, e.Yhi, e.Yhmd, e.Yli, e.Ylmd};
    std::array<int, 13> out{};
    for (int i = 0; i < 12; ++i)
        out[i] = Vb::Val(texts[i]) == 1.0 ? 1 : 0;
    out[12] = e.Market == 1 ? 1 : 0;
    return out;
}

std::optional<OptionRefusal> checkPriceList(const PriceListChoice &c)
{
    // IsSpace refuses a directory that is blank, so nothing is saved without a place to write.
    if (IsSpace(c.directory))
        return OptionRefusal{s("txtExcelDir"), s("エクセルの保存ディレクトリが設定されていません。")};
    return std::nullopt;
}

void savePriceList(const PriceListChoice &c)
{
    Save_Option(s("PriceList"), number(c.market));
    PriceList = qint16(c.market);
    Save_Excel(s("Directory"), c.directory);
    ExcelSetting.Directory = c.directory;
    // These member pointers follow the same order as excelItemsInForce's texts. Index i of items,
    // members and kExcelItemKeys must name the same field.
    QString *members[12] = {&ExcelSetting.SCode, &ExcelSetting.Stt,  &ExcelSetting.Hi,   &ExcelSetting.Low,
                            &ExcelSetting.End,   &ExcelSetting.Yes,  &ExcelSetting.Ritu, &ExcelSetting.Stock,
                            &ExcelSetting.Yhi,   &ExcelSetting.Yhmd, &ExcelSetting.Yli,  &ExcelSetting.Ylmd};
    // The loop goes to 13 because the last item, the market flag, has no text member and goes into
    // ExcelSetting.Market instead.
    for (int i = 0; i < 13; ++i) {
        const QString value = number(c.items[i]);
        Save_Excel(s(kExcelItemKeys[i]), value);
        if (i < 12)
            *members[i] = value;
        else
            ExcelSetting.Market = qint16(c.items[i]);
    }
    Save_Excel(s("Shell"), number(c.shell));
    ExcelSetting.Shell = qint16(c.shell);
}

namespace {

// Maps a colour slot (0 up to kChartColourCount - 1) to its ChartSetting field. The order must
// match the entries of the ChartColours lists below and kChartColourKeys; an index outside that
// range is not checked.
qint32 ChartSettingType::*chartMember(int i)
{
    static qint32 ChartSettingType::*const members[kChartColourCount] = {
        &ChartSettingType::Cfont,      &ChartSettingType::Cinsen,     &ChartSettingType::Cyousen,
        &ChartSettingType::Cstock,     &ChartSettingType::Csub,       &ChartSettingType::Caves,
        &ChartSettingType::Cavel,      &ChartSettingType::Cback,      &ChartSettingType::Cscale,
        &ChartSettingType::Kakakutai,  &ChartSettingType::Ktenkan,    &ChartSettingType::Kkizyun,
        &ChartSettingType::Ksenkou1,   &ChartSettingType::Ksenkou2,   &ChartSettingType::KsenkouIn1,
        &ChartSettingType::KsenkouIn2, &ChartSettingType::Kchikou};
    return members[i];
}

constexpr qint32 kFrame = qint32(0x80000006u); // the system colour of window frames

} // namespace

// Styles 0, 1, 2 and 4 are fixed presets. Style 3, or any other value, returns the colours now in
// ChartSetting, so the user's own colours show unchanged.
ChartColours chartStyleColours(int style)
{
    switch (style) {
    case 0:
        return {kFrame, 0xC00000, 0xFF, 0x808080, 0x808080, 0xC000, 0xC000C0, 0xC0FFFF, 0x808080,
                0xFF8000, 0xC000, 0xC000C0, 0x8080FF, 0xFF8080, 0xFFC0C0, 0xC0C0FF, 0xFF8000};
    case 1:
        return {0xFFFFFF, 0xC0FFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xC000, 0xC0C0FF, 0x800000, 0x808080,
                0xFF, 0xC000, 0xC000C0, 0x8080FF, 0xFF8080, 0xFFC0C0, 0xC0C0FF, 0xFF8000};
    case 2:
        return {kFrame, kFrame, kFrame, kFrame, kFrame, kFrame, kFrame, 0xFFFFFF, 0xC0C0C0,
                kFrame, kFrame, kFrame, kFrame, kFrame, 0x808080, 0x808080, kFrame};
    case 4:
        return {0xFFFFFF, 0xC0FFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xC000, 0xC0C0FF, 0x808000, 0x808080,
                0xFF, 0xC000, 0xC000C0, 0x8080FF, 0xFF8080, 0xFFC0C0, 0xC0C0FF, 0xFFFF80};
    default: {
        ChartColours out{};
        for (int i = 0; i < kChartColourCount; ++i)
            out[i] = ChartSetting.*chartMember(i);
        return out;
    }
    }
}

void saveChartStyle(int style, const ChartColours &colours)
{
    if (style >= 0 && style <= 4) {
        Save_Option(s("Cstyle"), number(style));
        ChartSetting.Cstyle = style;
    }
    // All seventeen colours are written even when the style index is out of range, so the stored
    // colours always match what the page showed.
    for (int i = 0; i < kChartColourCount; ++i) {
        Save_Option(s(kChartColourKeys[i]), number(colours[i]));
        ChartSetting.*chartMember(i) = colours[i];
    }
}

void saveChartInit(int dayYear, int kikan, int sub)
{
    // Any nonzero choice is stored as 1; for example 2 becomes 1.
    const int years = dayYear == 0 ? 0 : 1;
    Save_Option(s("DayYear"), number(years));
    DayYear = qint16(years);
    Save_Option(s("initKikan"), number(kikan));
    ChartSetting.initKikan = kikan;
    Save_Option(s("initSub"), number(sub));
    ChartSetting.initSub = sub;
}

std::optional<OptionRefusal> checkDayTrade(const DayTradeChoice &c)
{
    // A batch carries DBuff + 1 codes: below 0 no batch would advance.
    const auto buff = Vb::IsNumeric(c.dBuff) ? Vb::CInt(c.dBuff) : std::nullopt;
    // The buffer box must be numeric and between 0 and 50.
    if (!buff || *buff > 50 || *buff < 0)
        return OptionRefusal{s("txtDbaff"), s("デイトレーディングの読込み銘柄数バッファが不正です。")};
    // The struct holds references into c, which outlives the loop.
    const struct
    {
        const QString &text;
        const char *field;
        const char *message;
    } counts[] = {
        {c.dUp, "txtDup", "値上がり率設定数が不正です。"},
        {c.dDown, "txtDdown", "値下がり率設定数が不正です。"},
        {c.dStock, "txtDstock", "出来高設定数が不正です。"},
    };
    // The three count boxes need only be numeric and convertible by CInt. Unlike the buffer, they
    // have no range bound here.
    for (const auto &k : counts)
        if (!Vb::IsNumeric(k.text) || !Vb::CInt(k.text))
            return OptionRefusal{s(k.field), s(k.message)};
    return std::nullopt;
}

// The site and tail are always stored. A count box that CInt cannot convert is skipped, and keeps
// its earlier stored and global value. The 0 to 50 bound on DBuff is enforced only in
// checkDayTrade.
void saveDayTrade(const DayTradeChoice &c)
{
    Save_Option(s("DaySite"), number(c.daySite));
    DaySite = qint16(c.daySite);
    Save_Option(s("DayTail"), number(c.dayTail));
    DayTail = c.dayTail;
    const struct
    {
        const QString &text;
        const char *key;
        qint16 *value;
    } values[] = {{c.dBuff, "DBuff", &DBuff}, {c.dUp, "DUp", &DUp}, {c.dDown, "DDown", &DDown}, {c.dStock, "DStock", &DStock}};
    for (const auto &v : values) {
        if (const auto n = Vb::CInt(v.text)) {
            Save_Option(s(v.key), number(*n));
            *v.value = *n;
        }
    }
}
