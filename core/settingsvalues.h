#pragma once
#include <QString>
#include <optional>

// The program-wide values of the settings, each named after its key, and the
// values derived from them. Every value is 0 or empty until the start-up
// loads it; the start-up loads section "Option" and "Excel" in two halves
// around the frame's load. A dialog that saves a setting also sets its value,
// except UpdStt, UpdEnd and Timeout, which change at the next start.
//
// Colours are runtime colour values (see VbColor): &HBBGGRR, or a system
// colour when the top bit is set.

// Section "Option", first half.
extern qint32 BordColor;      // preset of the board's value boxes, 0 to 3
extern qint32 BordColorSet[2]; // value boxes: 0 back, 1 fore
extern qint32 BColor;         // preset of the board window, 0 to 3
extern qint32 BColorSet[2];   // board window: 0 back, 1 fore
extern qint32 BordSize;       // preset of the board size, 0 to 3
extern qint32 BordWidth;      // board size in twips
extern qint32 BordHeight;
extern QString UpdStt;        // "hh:mm": refreshes run from here...
extern QString UpdEnd;        // ...to here
extern qint16 ImportURL;      // quote source: 0 default portal, 1 to 3 the portal classes
extern qint32 PriceUpdate;    // 0 boards refresh themselves, 1 not
extern qint32 PriceTime;      // minutes between board refreshes (0 while PriceUpdate is 1)
extern qint32 DowUpdate;      // 0 the Nikkei average is refreshed, 1 not
extern qint32 DowTime;        // minutes between Nikkei refreshes (0 while DowUpdate is 1)
extern qint32 MaxChace;       // most stocks that can be tracked

// Section "Option", second half.
extern qint32 Timeout;        // seconds a page fetch may take
extern qint16 PriceList;      // market of the price list: 0 all, 1 to 4

struct ExcelSettingType
{
    QString Directory; // output folder, empty: none chosen
    QString SCode;     // column flags: "1" written, "0" left empty
    QString Stt;
    QString Hi;
    QString Low;
    QString End;
    QString Yes;
    QString Ritu;
    QString Stock;
    QString Yhi;
    QString Yhmd;
    QString Yli;
    QString Ylmd;
    qint16 Shell = 0;
    qint16 Market = 0;
};
extern ExcelSettingType ExcelSetting;

struct ChartSettingType
{
    qint32 Cstyle = 0;
    qint32 Cfont = 0;
    qint32 Cinsen = 0;
    qint32 Cyousen = 0;
    qint32 Cstock = 0;
    qint32 Csub = 0;
    qint32 Caves = 0;
    qint32 Cavel = 0;
    qint32 Cback = 0;
    qint32 Cscale = 0;
    qint32 initKikan = 0;
    qint32 initSub = 0;
    qint32 Ktenkan = 0;
    qint32 Kkizyun = 0;
    qint32 Ksenkou1 = 0;
    qint32 Ksenkou2 = 0;
    qint32 KsenkouIn1 = 0;
    qint32 KsenkouIn2 = 0;
    qint32 Kchikou = 0;
    qint32 Kakakutai = 0;
};
extern ChartSettingType ChartSetting;

extern qint16 DayYear;  // 0 two years of daily prices in a chart, 1 three
extern qint16 DaySite;  // quote source of the day-trade monitor; fundamentals kept while 0
extern qint32 DayTail;  // back colour of every second grid row of the monitor
extern qint16 DBuff;    // stocks per batch request
extern qint16 DUp;      // rows of the rise ranking
extern qint16 DDown;    // rows of the fall ranking
extern qint16 DStock;   // rows of the volume ranking

// Indicator periods.
extern qint16 Idou_Tan;
extern qint16 Idou_Cyou;
extern qint16 Idou_WTan;
extern qint16 Idou_WCyou;
extern qint16 RSI_Tan;
extern qint16 RSI_Cyou;
extern qint16 Saikoro_D;
extern qint16 STC_K;
extern qint16 STC_D;
extern qint16 STC_WK;
extern qint16 STC_WD;
extern qint16 RCI_Tan;
extern qint16 RCI_Cyou;
extern qint16 Polynger_D;
extern qint16 Polynger_KD;
extern qint16 Polynger_KDAve;

// The full path of an installed Netscape program, or empty.
extern QString NetscapePath;

// One key of the chart settings and where its value goes.
struct ChartSettingKey
{
    const char *key;
    const char *defaultText;
    qint32 ChartSettingType::*member;
};
// The chart keys in the order they are loaded.
const ChartSettingKey *chartSettingKeys(int *count);

// One indicator period.
struct PeriodKey
{
    const char *key;
    const char *defaultText;
    qint16 *value;
};
const PeriodKey *periodKeys(int *count);

// The colours of a preset of BordColorSet or BColorSet (0 to 2; 3 is the
// user's own) and the size of a BordSize preset (0 to 3).
struct ColorPreset
{
    qint32 back;
    qint32 fore;
};
ColorPreset bordColorPreset(int preset);
ColorPreset bColorPreset(int preset);
struct BoardSize
{
    qint32 width;
    qint32 height;
};
BoardSize boardSizePreset(int preset);

// A setting's text as a number. Decimal text (sign, "," separators, a
// fraction rounded half to even) or "&H" and up to eight hexadecimal digits,
// taken as the 32-bit pattern it spells (so "&H80000006" is a system colour).
// Nothing when the text is empty, not a number or too large for the type.
std::optional<qint32> settingToInt32(const QString &text);
std::optional<qint16> settingToInt16(const QString &text);

// Loads the settings that must be in place before the frame exists: board
// style and size, update window, quote source, automatic updates, tracked
// maximum.
void loadSettingsFirstHalf();
// Loads the rest: time-out, price list, output columns, chart colours and
// start values, day-trade values, indicator periods.
void loadSettingsSecondHalf();
// Every value back to 0 or empty, as before the start-up.
void resetSettingsValues();
