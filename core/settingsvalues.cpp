/*
 * Holds the program-wide settings as globals, filled from the settings store in two load steps and
 * zeroed by resetSettingsValues. Numbers go through settingToInt32 and settingToInt16, which read
 * "&H" hexadecimal or hand other text to Vb::CLng; unusable text falls back to the key's default.
 * Small preset numbers map to fixed colour pairs and board sizes. The chart and period key tables
 * drive loading, while resetSettingsValues walks the period table and clears ChartSetting
 * directly.
 */
#include "settingsvalues.h"

#include "basreg.h"
#include "vbruntime.h"

// Preset number 0 to 3, where 3 means the user's own colour keys.
qint32 BordColor = 0;
// Index 0 is the back colour and index 1 the fore colour.
qint32 BordColorSet[2] = {0, 0};
qint32 BColor = 0;
qint32 BColorSet[2] = {0, 0};
qint32 BordSize = 0;
// Width and height come from boardSizePreset(BordSize) and are never read from the store.
qint32 BordWidth = 0;
qint32 BordHeight = 0;
QString UpdStt;
QString UpdEnd;
qint16 ImportURL = 0;
qint32 PriceUpdate = 0;
// Read only while PriceUpdate is 0; otherwise it keeps its earlier value. DowTime is handled the
// same way with DowUpdate.
qint32 PriceTime = 0;
qint32 DowUpdate = 0;
qint32 DowTime = 0;
qint32 MaxChace = 0;

qint32 Timeout = 0;
qint16 PriceList = 0;
ExcelSettingType ExcelSetting;
ChartSettingType ChartSetting;
qint16 DayYear = 0;
qint16 DaySite = 0;
qint32 DayTail = 0;
qint16 DBuff = 0;
qint16 DUp = 0;
qint16 DDown = 0;
qint16 DStock = 0;

qint16 Idou_Tan = 0;
qint16 Idou_Cyou = 0;
qint16 Idou_WTan = 0;
qint16 Idou_WCyou = 0;
qint16 RSI_Tan = 0;
qint16 RSI_Cyou = 0;
qint16 Saikoro_D = 0;
qint16 STC_K = 0;
qint16 STC_D = 0;
qint16 STC_WK = 0;
qint16 STC_WD = 0;
qint16 RCI_Tan = 0;
qint16 RCI_Cyou = 0;
qint16 Polynger_D = 0;
qint16 Polynger_KD = 0;
qint16 Polynger_KDAve = 0;

QString NetscapePath;

namespace {

// Each row gives the stored key, its default text and the ChartSettingType member it fills.
// loadSettingsSecondHalf assigns through the member pointer, so a new chart field needs only a row
// here.
const ChartSettingKey kChartKeys[] = {
    {"Cstyle", "0", &ChartSettingType::Cstyle},
    {"Cfont", "&H80000006", &ChartSettingType::Cfont},
    {"Cinsen", "&H00C00000", &ChartSettingType::Cinsen},
    {"Cyousen", "&H000000FF", &ChartSettingType::Cyousen},
    {"Cstock", "&H00808080", &ChartSettingType::Cstock},
    {"Csub", "&H00808080", &ChartSettingType::Csub},
    {"Caves", "&HC000", &ChartSettingType::Caves},
    {"Cavel", "&H00C000C0", &ChartSettingType::Cavel},
    {"Cback", "&H00C0FFFF", &ChartSettingType::Cback},
    {"Cscale", "&H00808080", &ChartSettingType::Cscale},
    {"initKikan", "0", &ChartSettingType::initKikan},
    {"initSub", "0", &ChartSettingType::initSub},
    {"Kakakutai", "&H00C000C0", &ChartSettingType::Kakakutai},
    {"Ktenkan", "&HC000", &ChartSettingType::Ktenkan},
    {"Kkizyun", "&H00C000C0", &ChartSettingType::Kkizyun},
    {"Ksenkou1", "&H008080FF", &ChartSettingType::Ksenkou1},
    {"Ksenkou2", "&H00FF8080", &ChartSettingType::Ksenkou2},
    {"KsenkouIn1", "&H00FFC0C0", &ChartSettingType::KsenkouIn1},
    {"KsenkouIn2", "&H00C0C0FF", &ChartSettingType::KsenkouIn2},
    {"Kchikou", "&H808080", &ChartSettingType::Kchikou},
};

// These rows point straight at the period globals. Loading and resetting both walk this table, so
// a row added here is loaded and zeroed with no other change.
const PeriodKey kPeriodKeys[] = {
    {"Idou_Tan", "25", &Idou_Tan},
    {"Idou_Cyou", "75", &Idou_Cyou},
    {"Idou_WTan", "13", &Idou_WTan},
    {"Idou_WCyou", "26", &Idou_WCyou},
    {"RSI_Tan", "10", &RSI_Tan},
    {"RSI_Cyou", "42", &RSI_Cyou},
    {"Saikoro_D", "25", &Saikoro_D},
    {"STC_K", "12", &STC_K},
    {"STC_D", "3", &STC_D},
    {"STC_WK", "13", &STC_WK},
    {"STC_WD", "3", &STC_WD},
    {"RCI_Tan", "8", &RCI_Tan},
    {"RCI_Cyou", "12", &RCI_Cyou},
    {"Polynger_D", "20", &Polynger_D},
    {"Polynger_KD", "120", &Polynger_KD},
    {"Polynger_KDAve", "20", &Polynger_KDAve},
};

QString text(const char *s)
{
    return QString::fromLatin1(s);
}

// A stored number that the program cannot use (empty, not a number, too large
// for its value) counts as the key's default, so that a damaged settings file
// gives the values of a fresh start rather than nonsense or a halted start-up.
qint32 toInt32Or(const QString &stored, const QString &defaultText)
{
    // Example: stored "abc" with default "25" gives 25. If the default itself cannot be read, the
    // result is 0.
    if (const auto v = settingToInt32(stored))
        return *v;
    return settingToInt32(defaultText).value_or(0);
}

qint16 toInt16Or(const QString &stored, const QString &defaultText)
{
    if (const auto v = settingToInt16(stored))
        return *v;
    return settingToInt16(defaultText).value_or(0);
}

QString effectiveDefault(const char *defaultText)
{
    // Get_Option still receives the empty default as given; only the fallback conversion uses "0".
    return *defaultText ? text(defaultText) : QStringLiteral("0");
}

qint32 optionInt32(const char *key, const char *defaultText = "")
{
    return toInt32Or(Get_Option(text(key), text(defaultText)), effectiveDefault(defaultText));
}

qint16 optionInt16(const char *key, const char *defaultText = "")
{
    return toInt16Or(Get_Option(text(key), text(defaultText)), effectiveDefault(defaultText));
}

// A preset number outside its table counts as the default preset 0: a board
// of no size must never reach the arrangement of the boards.
qint32 presetNumber(const char *key)
{
    const qint32 v = optionInt32(key);
    // Example: a stored 4 or -1 becomes preset 0.
    return (v >= 0 && v <= 3) ? v : 0;
}

}

std::optional<qint32> settingToInt32(const QString &textIn)
{
    const QString t = textIn.trimmed();
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        const QString digits = t.mid(2);
        // Accepts one to eight digits. "&HC000" gives 49152, and nine digits give nullopt.
        if (digits.isEmpty() || digits.size() > 8)
            return std::nullopt;
        bool ok = false;
        const quint32 pattern = digits.toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        // Eight digits are taken as a raw 32-bit pattern, so "&HFFFFFFFF" gives -1.
        return qint32(pattern);
    }
    // Any text without the prefix is left wholly to Vb::CLng.
    return Vb::CLng(t);
}

std::optional<qint16> settingToInt16(const QString &textIn)
{
    const auto v = settingToInt32(textIn);
    if (!v)
        return std::nullopt;
    // Narrowing to 16 bits is left to Vb::CInt, whose result is returned as it is.
    return Vb::CInt(double(*v));
}

const ChartSettingKey *chartSettingKeys(int *count)
{
    *count = int(std::size(kChartKeys));
    return kChartKeys;
}

const PeriodKey *periodKeys(int *count)
{
    *count = int(std::size(kPeriodKeys));
    return kPeriodKeys;
}

ColorPreset bordColorPreset(int preset)
{
    switch (preset) {
    case 1: return {0xC0FFC0, 0};
    case 2: return {0xFFFFC0, 0};
    // Preset 0 and every number other than 1 and 2 fall here.
    default: return {0, 0x80FF};
    }
}

ColorPreset bColorPreset(int preset)
{
    switch (preset) {
    case 1: return {0xC0FFFF, 0};
    case 2: return {0xFFFFFF, 0};
    // The back is the system colour of button shadows.
    default: return {qint32(0x80000010u), 0xFFFFFF};
    }
}

BoardSize boardSizePreset(int preset)
{
    switch (preset) {
    case 1: return {1720, 2000};
    case 2: return {2745, 740};
    case 3: return {1720, 740};
    // Preset 0 and every number other than 1, 2 and 3 fall here.
    default: return {2745, 2000};
    }
}

namespace {
// A colour pair (0 back, 1 fore): preset 3 is the user's own two keys.
void loadColourPair(qint32 (&set)[2], int preset, ColorPreset (*presetOf)(int), const char *foreKey,
                    const char *backKey)
{
    // Preset 3 reads the two user keys with default 0, and presetOf is never called for it.
    if (preset == 3) {
        set[1] = optionInt32(foreKey);
        set[0] = optionInt32(backKey);
    } else {
        const ColorPreset p = presetOf(preset);
        set[0] = p.back;
        set[1] = p.fore;
    }
}
}

void loadSettingsFirstHalf()
{
    // Each preset number is read before loadColourPair uses it to choose between the fixed pair
    // and the user's keys.
    BordColor = presetNumber("BordColor");
    loadColourPair(BordColorSet, BordColor, bordColorPreset, "BordForeColor", "BordBackColor");
    BColor = presetNumber("BColor");
    loadColourPair(BColorSet, BColor, bColorPreset, "BForeColor", "BBackColor");

    BordSize = presetNumber("BordSize");
    const BoardSize size = boardSizePreset(BordSize);
    BordWidth = size.width;
    BordHeight = size.height;

    // Kept as text; MinuteTimers parses these and uses its own defaults when the text is no time.
    UpdStt = Get_Option(QStringLiteral("UpdStt"), QStringLiteral("09:00"));
    UpdEnd = Get_Option(QStringLiteral("UpdEnd"), QStringLiteral("15:40"));
    ImportURL = optionInt16("ImportURL");

    // The interval is read only while the refresh is on; 0 minutes means 5.
    PriceUpdate = optionInt32("PriceUpdate");
    // Example: refresh on (0) with a stored PriceTime of 0 gives 5 minutes.
    if (PriceUpdate == 0) {
        PriceTime = optionInt32("PriceTime");
        if (PriceTime == 0)
            PriceTime = 5;
    }
    DowUpdate = optionInt32("DowUpdate");
    if (DowUpdate == 0) {
        DowTime = optionInt32("DowTime");
        if (DowTime == 0)
            DowTime = 1;
    }

    MaxChace = optionInt32("MaxChace");
    // A stored 0, like unusable text (which reads as 0), becomes 40.
    if (MaxChace == 0)
        MaxChace = 40;
}

void loadSettingsSecondHalf()
{
    // Takes the text from Get_Timeout; unusable text gives 60.
    Timeout = toInt32Or(Get_Timeout(), QStringLiteral("60"));
    PriceList = optionInt16("PriceList");

    // Output columns of the price list, in the order they are read.
    const QString directory = Get_Excel(QStringLiteral("Directory"));
    // "1" is the store's default for every Excel key: here it means no folder yet.
    ExcelSetting.Directory = directory == QLatin1String("1") ? QString() : directory;
    // The other Excel columns keep their raw text, including "1".
    ExcelSetting.End = Get_Excel(QStringLiteral("End"));
    ExcelSetting.Hi = Get_Excel(QStringLiteral("Hi"));
    ExcelSetting.Low = Get_Excel(QStringLiteral("Low"));
    ExcelSetting.Ritu = Get_Excel(QStringLiteral("Ritu"));
    ExcelSetting.SCode = Get_Excel(QStringLiteral("SCode"));
    ExcelSetting.Stock = Get_Excel(QStringLiteral("Stock"));
    ExcelSetting.Stt = Get_Excel(QStringLiteral("Stt"));
    ExcelSetting.Yes = Get_Excel(QStringLiteral("Yes"));
    ExcelSetting.Yhi = Get_Excel(QStringLiteral("Yhi"));
    ExcelSetting.Yhmd = Get_Excel(QStringLiteral("Yhmd"));
    ExcelSetting.Yli = Get_Excel(QStringLiteral("Yli"));
    ExcelSetting.Ylmd = Get_Excel(QStringLiteral("Ylmd"));
    // Market and Shell fall back to 1 when their text is unusable.
    ExcelSetting.Market = toInt16Or(Get_Excel(QStringLiteral("Market")), QStringLiteral("1"));
    ExcelSetting.Shell = toInt16Or(Get_Excel(QStringLiteral("Shell")), QStringLiteral("1"));

    for (const ChartSettingKey &k : kChartKeys)
        ChartSetting.*k.member = optionInt32(k.key, k.defaultText);

    DayYear = optionInt16("DayYear");
    DaySite = optionInt16("DaySite");
    // The default is hexadecimal text and goes through the "&H" branch of settingToInt32.
    DayTail = optionInt32("DayTail", "&HC0E0FF");
    DBuff = optionInt16("DBuff", "30");
    DUp = optionInt16("DUp", "100");
    DDown = optionInt16("DDown", "100");
    DStock = optionInt16("DStock", "100");

    for (const PeriodKey &k : kPeriodKeys)
        *k.value = optionInt16(k.key, k.defaultText);
}

void resetSettingsValues()
{
    // Zeroes the derived values too, such as BordWidth and the colour pairs. NetscapePath, which
    // neither load step sets, is cleared as well.
    BordColor = BColor = BordSize = 0;
    BordColorSet[0] = BordColorSet[1] = 0;
    BColorSet[0] = BColorSet[1] = 0;
    BordWidth = BordHeight = 0;
    UpdStt.clear();
    UpdEnd.clear();
    ImportURL = 0;
    PriceUpdate = PriceTime = DowUpdate = DowTime = MaxChace = 0;
    Timeout = 0;
    PriceList = 0;
    ExcelSetting = {};
    ChartSetting = {};
    DayYear = DaySite = 0;
    DayTail = 0;
    DBuff = DUp = DDown = DStock = 0;
    // Walks the same table as loading, so every period global is zeroed without being listed here.
    for (const PeriodKey &k : kPeriodKeys)
        *k.value = 0;
    NetscapePath.clear();
}
