#pragma once
#include <QString>
#include <array>
#include <optional>

// The options dialog's pages as values: what each page holds, the checks that
// refuse a page, and the writers that put a page into the settings store and
// the program-wide values. The dialog reads its controls into these records,
// checks, and only then writes, so a refused page writes nothing.

// Why a page was refused: its message and the box that gets the focus
// (the box's objectName).
struct OptionRefusal
{
    QString field;
    QString message;
};

// ---- Board style ("株価ﾎﾞｰﾄﾞ") ----

// A colour box's text as a colour: decimal or "&H" text. Nothing when it is
// not numeric, lies above 50300000, or is no 32-bit value.
std::optional<qint32> boardColourFromText(const QString &text);
inline const char *const kBadColourMessage = "色設定が不正です。";

struct BoardStyleChoice
{
    int color = -1;      // selected value-box style 0 to 3, -1 none
    QString foreText;    // txtForeColor, txtBackColor
    QString backText;
    int bColor = -1;     // selected board style 0 to 3, -1 none
    QString bForeText;   // txtBForeColor, txtBBackColor
    QString bBackText;
    int size = -1;       // selected size 0 to 3, -1 none
};
// Writes the choice and sets BordColor, BordColorSet, BColor, BColorSet,
// BordSize, BordWidth and BordHeight. A group with nothing selected is left
// as it was; a colour text that is no number is stored, but leaves the
// program-wide colour as it was.
void saveBoardStyle(const BoardStyleChoice &choice);

// The sample board's size in twips for size 0 to 3.
struct SampleSize
{
    int width;
    int height;
};
SampleSize boardSampleSize(int size);

// ---- Update times, quote source, tracked maximum ("更新設定") ----

struct UpdateTimeChoice
{
    QString sttHH, sttMM, endHH, endMM; // txtUpdSttHH ... txtUpdEndMM
    int priceUpdate = -1;               // optPriceUpdate: 0 on, 1 off, -1 none
    QString priceTime;                  // txtPriceTime
    int dowUpdate = -1;                 // optPriceDow
    QString dowTime;                    // txtDowTime
    QString maxChace;                   // txtMaxChace
    QString timeout;                    // txtTimeout
    int importURL = -1;                 // cmbURL's index
};
inline const char *const kBadNumberMessage = "入力した数値が不正です。数字を入力してください。";

// "hh:mm" from an hour and a minute box: both whole numbers, hour 0 to 23,
// minute 0 to 59, written with two digits each. Nothing otherwise.
std::optional<QString> updateTimeText(const QString &hour, const QString &minute);
// The interval box on leaving it: the whole number at or below the value,
// as plain decimal text; nothing when the text is not numeric.
std::optional<QString> floorIntervalText(const QString &text);
// The page's checks, in the order of its boxes.
std::optional<OptionRefusal> checkUpdateTime(const UpdateTimeChoice &choice);
// Writes a checked page: UpdStt, UpdEnd and Timeout reach only the store;
// PriceUpdate/PriceTime, DowUpdate/DowTime, MaxChace and ImportURL are set
// at once too.
void saveUpdateTime(const UpdateTimeChoice &choice);

// ---- Price list and CSV output ("株価一覧/ｴｸｾﾙ") ----

// The Excel keys of chkItem(0) to chkItem(12), in box order.
inline constexpr std::array<const char *, 13> kExcelItemKeys = {
    "SCode", "Stt", "Hi", "Low", "End", "Yes", "Ritu", "Stock", "Yhi", "Yhmd", "Yli", "Ylmd", "Market"};

struct PriceListChoice
{
    int market = 0;             // cmbMarket's index
    QString directory;          // txtExcelDir
    std::array<int, 13> items{}; // chkItem(0) to chkItem(12): 1 on, 0 off
    int shell = 0;              // chkShellExcel
};
// The switches of ExcelSetting in box order.
std::array<int, 13> excelItemsInForce();
std::optional<OptionRefusal> checkPriceList(const PriceListChoice &choice);
void savePriceList(const PriceListChoice &choice);

// ---- Chart colours and start values ("チャート1", "チャート2") ----

inline constexpr int kChartColourCount = 17;
// The seventeen colour keys in the order they are saved.
inline constexpr std::array<const char *, kChartColourCount> kChartColourKeys = {
    "Cfont", "Cinsen", "Cyousen", "Cstock", "Csub", "Caves", "Cavel", "Cback", "Cscale",
    "Kakakutai", "Ktenkan", "Kkizyun", "Ksenkou1", "Ksenkou2", "KsenkouIn1", "KsenkouIn2", "Kchikou"};
using ChartColours = std::array<qint32, kChartColourCount>;
// The colours of style 0, 1, 2 or 4; style 3 (the user's own) is the
// colours in force in ChartSetting.
ChartColours chartStyleColours(int style);
// Style -1 (none selected) leaves "Cstyle" as it was; the colours are
// written whatever the style.
void saveChartStyle(int style, const ChartColours &colours);
// The twelve start periods of a new chart, in days.
inline constexpr std::array<int, 12> kChartPeriods = {30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 400, 500};
void saveChartInit(int dayYear, int kikan, int sub);

// ---- Day trading ("ﾃﾞｲﾄﾚｰﾃﾞｨﾝｸﾞ") ----

struct DayTradeChoice
{
    int daySite = 0;  // cmbDaySite's index
    qint32 dayTail = 0;
    QString dBuff;    // txtDbaff
    QString dUp;      // txtDup
    QString dDown;    // txtDdown
    QString dStock;   // txtDstock
};
std::optional<OptionRefusal> checkDayTrade(const DayTradeChoice &choice);
void saveDayTrade(const DayTradeChoice &choice);
