// The three price CSV layouts: what each reader makes of quoted texts, bare
// numbers, #NULL#, switched-off columns, records broken over lines and
// heading lines, and what the writers put out.
#include "codepage932.h"
#include "csvoutput.h"
#include "database.h"
#include "pricecsv.h"
#include "stockcode.h"
#include "stockfilenames.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Tests the three price CSV readers and writers in PriceCsv, their refusal check, and the
// StockCode and StockFileNames helpers that decide which registered code a record item or a file
// name stands for. Test input is written as QString text and encoded to code page 932 by sjis, so
// the readers get the bytes a file would hold. fullRow gives one fully filled record that several
// tests write out and read back. Each table-driven case pairs a _data slot that builds named
// columns with a slot that fetches them row by row. The last case also fills a throwaway SQLite
// file, so the database read of the register is checked against the in-memory one.
QByteArray sjis(const QString &text)
{
    // Most tests hand the readers bytes made this way, so the Japanese names and headings go
    // through the same decoding as a real file.
    return CodePage932::encode(text);
}

// Every field is set, and the date matches the fileDay the refusal checks use, so the writers'
// output can be read back and compared field by field.
PriceRow fullRow()
{
    PriceRow r;
    r.ymd = QDate(2003, 3, 14);
    r.scode = QStringLiteral("1332");
    // The comma inside the name makes the writers quote it. If the quoting is wrong, the record
    // would split into fifteen items.
    r.name = QStringLiteral("ニッスイ,水産");
    r.market = QStringLiteral("12");
    r.stt = 300;
    r.hi = 310;
    r.low = 295;
    r.end = 305;
    // The change is a text, not a number: the writers quote it, as the expected line in
    // switchedOffColumnsKeepFourteenItems shows ("+5").
    r.yes = QStringLiteral("+5");
    // 1.66 has no exact binary form, so the tests compare it after narrowing to float rather than
    // as a double.
    r.ritu = 1.66;
    r.stock = 1234000;
    r.yhi = 400;
    r.yhmd = QStringLiteral("01/06");
    r.yli = 250;
    r.ylmd = QStringLiteral("02/28");
    return r;
}

} // namespace

// Each private slot is one QtTest case. A slot ending in _data supplies the rows for the slot of
// the same name without the suffix.
class TestPriceCsv : public QObject
{
    Q_OBJECT
private slots:
    void dayFileRecord();
    void nullWordIsNoValueInEveryItem();
    void switchedOffColumnsKeepFourteenItems();
    void recordsBrokenOverLines();
    void headingAndMalformedRecordsDropped();
    void day9Record_data();
    void day9Record();
    void stockYearRecord();
    void writersRoundTrip();
    void fileNames();
    void filesOfTheMaintenanceTool();
    void dateTexts_data();
    void dateTexts();
    void codesAsTheReadersReadThem_data();
    void codesAsTheReadersReadThem();
    void theCodeOfAStockYearFileName_data();
    void theCodeOfAStockYearFileName();
    void theStockARegisterHoldsForACode_data();
    void theStockARegisterHoldsForACode();
};

// Item order of the 14-item day layout: code, name, open, high, low, close, change, rate, volume,
// year high and its day, year low and its day, market.
void TestPriceCsv::dayFileRecord()
{
    const QByteArray file = sjis(QStringLiteral(
        "\"1332\",\"ニッスイ,水産\",300,310,295,305,\"+5\",1.66,1234000,400,\"01/06\",250,\"02/28\",\"12\"\r\n"));
    // Confirms that the record really ends in CR LF after encoding, so the reader is tested on the
    // line end the day files carry.
    QCOMPARE(file.right(2), QByteArray("\r\n"));
    // The day layout has no date item: every row takes the date passed here. The empty third
    // argument is an empty register, which still accepts a plain four-digit code.
    const QList<PriceRow> rows = PriceCsv::dayRows(file, QDate(2003, 3, 14), {});
    QCOMPARE(rows.size(), 1);
    const PriceRow &r = rows.first();
    QCOMPARE(r.ymd, QDate(2003, 3, 14));
    QCOMPARE(r.scode, QStringLiteral("1332"));
    QCOMPARE(r.name.toString(), QStringLiteral("ニッスイ,水産"));
    QCOMPARE(r.stt.toInt(), 300);
    QCOMPARE(r.end.toInt(), 305);
    QCOMPARE(r.yes.toString(), QStringLiteral("+5"));
    // Narrowing both sides to float keeps this comparison from depending on how 1.66 round-trips
    // through text.
    QCOMPARE(float(r.ritu.toDouble()), 1.66f);
    QCOMPARE(r.stock.toInt(), 1234000);
    QCOMPARE(r.yhmd.toString(), QStringLiteral("01/06"));
    QCOMPARE(r.ylmd.toString(), QStringLiteral("02/28"));
    QCOMPARE(r.market.toString(), QStringLiteral("12"));
}

// The unquoted null word is read per column. The name, change, market and prices become null. The
// rate, volume and year columns become 0, or an empty but non-null text.
void TestPriceCsv::nullWordIsNoValueInEveryItem()
{
    // The first record has #NULL# in every item except the code and three prices. The second
    // record quotes it, to show that quoting changes the meaning.
    const QByteArray file = sjis(QStringLiteral(
        "\"1332\",#NULL#,#NULL#,310,295,305,#NULL#,#NULL#,#NULL#,#NULL#,#NULL#,#NULL#,#NULL#,#NULL#\r\n"
        // A quoted "#NULL#" is a text like any other.
        "\"1333\",\"#NULL#\",1,1,1,1,\"0\",0,5,0,\"\",0,\"\",\"1\"\r\n"));
    const QList<PriceRow> rows = PriceCsv::dayRows(file, QDate(2003, 3, 14), {});
    QCOMPARE(rows.size(), 2);
    const PriceRow &r = rows.first();
    QVERIFY(r.name.isNull());
    QVERIFY(r.yes.isNull());
    QVERIFY(r.market.isNull());
    QVERIFY(r.stt.isNull());
    QCOMPARE(r.hi.toInt(), 310);
    // The year's values and volume: 0 and empty texts, as the list shows them.
    QCOMPARE(r.ritu.toDouble(), 0.0);
    QCOMPARE(r.stock.toInt(), 0);
    QCOMPARE(r.yhi.toInt(), 0);
    QCOMPARE(r.yli.toInt(), 0);
    QCOMPARE(r.yhmd.toString(), QString());
    // The day text is empty but not null. This separates "no value shown" from the null that the
    // name and price columns get.
    QVERIFY(!r.yhmd.isNull());
    QCOMPARE(rows.at(1).name.toString(), QStringLiteral("#NULL#"));
}

// With a column switched off, the day writer still writes its item as a quoted empty text, so each
// record keeps all fourteen positions and later items stay in place.
void TestPriceCsv::switchedOffColumnsKeepFourteenItems()
{
    PriceCsv::DayColumns off;
    // The chained assignment switches off the name and the four price columns. The other flags
    // keep their defaults.
    off.name = off.stt = off.hi = off.low = off.end = false;
    const QString line = PriceCsv::dayLine(fullRow(), off);
    // The change and all the columns after it are written exactly as fullRow holds them. Only the
    // five switched-off items are blank.
    QCOMPARE(line, QStringLiteral("\"1332\",\"\",\"\",\"\",\"\",\"\",\"+5\",1.66,1234000,400,\"01/06\",250,\"02/28\",\"12\"\r\n"));
    const QList<PriceRow> rows = PriceCsv::dayRows(sjis(line), QDate(2003, 3, 14), {});
    QCOMPARE(rows.size(), 1);
    // An empty text is no number: the price columns stay empty.
    QVERIFY(rows.first().stt.isNull());
    QVERIFY(rows.first().end.isNull());
    QCOMPARE(rows.first().name.toString(), QString());
    QCOMPARE(rows.first().stock.toInt(), 1234000);
}

// A record may go on past a line end. Here each record is split after its seventh item, and its
// last seven items on the next line still make one row of fourteen.
void TestPriceCsv::recordsBrokenOverLines()
{
    const QByteArray broken = sjis(QStringLiteral("\"1332\",\"ニッスイ\",300,310,295,305,\"+5\"\r\n"
                                                  "1.5,100,400,\"01/06\",250,\"02/28\",\"1\"\r\n"
                                                  "\"1334\",\"マルハ\",1,2,3,4,\"-1\"\r\n"
                                                  "-0.5,200,10,\"01/07\",1,\"03/01\",\"2\"\r\n"));
    const QList<PriceRow> rows = PriceCsv::dayRows(broken, QDate(2003, 3, 14), {});
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(1).scode, QStringLiteral("1334"));
    // A leading minus sign on the rate continues to parse after the line break.
    QCOMPARE(rows.at(1).ritu.toDouble(), -0.5);
    QCOMPARE(rows.at(1).market.toString(), QStringLiteral("2"));
}

// A heading line, a record with a code the reader refuses, and a cut-short last record all yield
// no row. Bad numbers inside an otherwise good record only empty their own columns.
void TestPriceCsv::headingAndMalformedRecordsDropped()
{
    const QByteArray file = sjis(QStringLiteral(
        "\"コード\",\"銘柄名\",\"始値\",\"高値\",\"安値\",\"終値\",\"前日比\",\"率\",\"出来高\",\"高\",\"日\",\"安\",\"日\",\"市場\"\r\n"
        "\"abcd\",\"x\",1,1,1,1,\"0\",0,0,0,\"\",0,\"\",\"1\"\r\n"
        "\"1332\",\"ニッスイ\",300,x10,295,305,\"+5\",abc,1e,400,\"01/06\",250,\"02/28\",\"1\"\r\n"
        // A last record cut short is no record.
        "\"1333\",\"y\",1,2\r\n"));
    const QList<PriceRow> rows = PriceCsv::dayRows(file, QDate(2003, 3, 14), {});
    // Only the 1332 record of the four lines above survives.
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().scode, QStringLiteral("1332"));
    // Values that are no number leave only their own column empty.
    QVERIFY(rows.first().hi.isNull());
    QVERIFY(rows.first().ritu.isNull());
    QVERIFY(rows.first().stock.isNull());
    QCOMPARE(rows.first().low.toInt(), 295);
}

// The market item of the 9-item layout is mapped on reading: 1 and 2 stay the same, 3 is stored as
// 4, and any other value or the null word is stored as null.
void TestPriceCsv::day9Record_data()
{
    QTest::addColumn<QString>("market");
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("first section") << "1" << QVariant(QStringLiteral("1"));
    QTest::newRow("second section") << "2" << QVariant(QStringLiteral("2"));
    QTest::newRow("over the counter") << "3" << QVariant(QStringLiteral("4"));
    QTest::newRow("other") << "7" << QVariant();
    QTest::newRow("null word") << "#NULL#" << QVariant();
}

void TestPriceCsv::day9Record()
{
    QFETCH(QString, market);
    QFETCH(QVariant, stored);
    // The null word is left unquoted so that the reader sees it as no value. Every other market
    // value is quoted, as the layout writes texts.
    const QString m = market == QLatin1String("#NULL#") ? market : QLatin1Char('"') + market + QLatin1Char('"');
    const QByteArray file =
        sjis(QStringLiteral("\"2003/03/13\",\"1332\",\"ニッスイ\",300,310,295,305.5,1500,") + m + QStringLiteral("\r\n"));
    // day9Rows takes no date argument, unlike dayRows: each row's date comes from its own first
    // item.
    const QList<PriceRow> rows = PriceCsv::day9Rows(file, {});
    QCOMPARE(rows.size(), 1);
    const PriceRow &r = rows.first();
    // Each record keeps its own date.
    QCOMPARE(r.ymd, QDate(2003, 3, 13));
    // The 9-item layout has no change column. The reader fills the change with the text "0" rather
    // than leaving it null.
    QCOMPARE(r.yes.toString(), QStringLiteral("0"));
    // Halves round to even.
    QCOMPARE(r.end.toInt(), 306);
    QCOMPARE(r.stock.toInt(), 1500);
    // There is no rate item in this layout, so the rate stays null rather than 0.
    QVERIFY(r.ritu.isNull());
    QCOMPARE(r.market, stored);
}

// The stock-year layout carries only the date, four prices, change and volume. The code, name and
// market come from the arguments and are copied into every row.
void TestPriceCsv::stockYearRecord()
{
    const QByteArray file = sjis(QStringLiteral("\"2003/01/06\",300,310,295,305,\"+5\",1000\r\n"
                                                "\"2003/01/07\",#NULL#,311,296,306,#NULL#,2000\r\n"));
    const QList<PriceRow> rows = PriceCsv::stockYearRows(file, QStringLiteral("1332"), QStringLiteral(" ニッスイ "),
                                                         QStringLiteral("1"));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).ymd, QDate(2003, 1, 6));
    QCOMPARE(rows.at(0).name.toString(), QStringLiteral("ニッスイ"));
    QCOMPARE(rows.at(0).market.toString(), QStringLiteral("1"));
    QCOMPARE(rows.at(0).yes.toString(), QStringLiteral("+5"));
    // In this layout #NULL# in a price or the change column gives null, while the volume on the
    // same line is still read.
    QVERIFY(rows.at(1).stt.isNull());
    QVERIFY(rows.at(1).yes.isNull());
    QCOMPARE(rows.at(1).stock.toInt(), 2000);
}

// Each writer's output goes back through its own reader and through refusal. This ties the
// writers' item order, quoting and line ends to what the readers expect.
void TestPriceCsv::writersRoundTrip()
{
    // withNulls clears the rate and all four year values, to show how the day writer puts out
    // missing values.
    PriceRow withNulls = fullRow();
    withNulls.scode = QStringLiteral("1334");
    withNulls.ritu = QVariant();
    withNulls.yhi = QVariant();
    withNulls.yhmd = QVariant();
    withNulls.yli = QVariant();
    withNulls.ylmd = QVariant();
    const QByteArray day = PriceCsv::dayFile({fullRow(), withNulls});
    QVERIFY(day.endsWith("\r\n"));
    // Two records give exactly two CR LF pairs: the comma in the quoted name does not break a
    // record across lines.
    QCOMPARE(day.count("\r\n"), 2);
    // The rate, volume and four year columns appear in order. Each null is written as the unquoted
    // null word, which the reader turns back into 0 or an empty text.
    QVERIFY(CodePage932::decode(day).contains(QStringLiteral(",#NULL#,1234000,#NULL#,#NULL#,#NULL#,#NULL#,")));
    const QList<PriceRow> back = PriceCsv::dayRows(day, QDate(2003, 3, 14), {});
    QCOMPARE(back.size(), 2);
    QCOMPARE(back.at(0).name, fullRow().name);
    QCOMPARE(back.at(0).hi.toInt(), 310);
    QCOMPARE(float(back.at(0).ritu.toDouble()), 1.66f);

    const QByteArray nine = PriceCsv::day9File({fullRow()});
    // The 9-item writer writes each row's own date, so the date comes back without being passed to
    // the reader.
    QCOMPARE(PriceCsv::day9Rows(nine, {}).first().ymd, QDate(2003, 3, 14));

    const QByteArray year = PriceCsv::stockYearFile({fullRow()});
    // The stock-year writer leaves out the code, name and market: those live in the file name and
    // the reader's arguments.
    QCOMPARE(CodePage932::decode(year), QStringLiteral("\"2003/03/14\",300,310,295,305,\"+5\",1234000\r\n"));

    // Every record of the writers ends with its line: the import finds no damage.
    const PriceCsv::DayColumns nameOff{.name = false};
    const QDate fileDay(2003, 3, 14);
    // refusal returns an empty QString when it finds nothing to object to. Each layout's writer
    // output must pass its own layout's check.
    QCOMPARE(PriceCsv::refusal(day, PriceCsv::Layout::Day, fileDay, {}), QString());
    QCOMPARE(PriceCsv::refusal(PriceCsv::dayFile({fullRow()}, nameOff), PriceCsv::Layout::Day, fileDay, {}), QString());
    QCOMPARE(PriceCsv::refusal(nine, PriceCsv::Layout::Day9, fileDay, {}), QString());
    QCOMPARE(PriceCsv::refusal(year, PriceCsv::Layout::StockYear, fileDay, {}), QString());
}

// File names: the day file spells the date with year, month and day marks and zero-padded parts.
// The 9-item file uses eight digits. A stock-year file is code, name, "_", year, then 年.csv.
void TestPriceCsv::fileNames()
{
    QCOMPARE(PriceCsv::dayFileName(QDate(2001, 3, 15)), QStringLiteral("2001年03月15日.csv"));
    QCOMPARE(PriceCsv::day9FileName(QDate(2001, 3, 15)), QStringLiteral("20010315.csv"));
    QCOMPARE(PriceCsv::stockYearFileName(QStringLiteral("1332"), QStringLiteral("ニッスイ"), 2001),
             QStringLiteral("1332ニッスイ_2001年.csv"));
}

// Files written by CsvOutput, another writer of both layouts, must pass refusal and read back with
// the same values as PriceCsv's own files.
void TestPriceCsv::filesOfTheMaintenanceTool()
{
    // Vesslor writes both layouts for this import: what it writes reads back.
    PriceTables::CsvRow row;
    row.ymd = QStringLiteral("2003-03-14");
    row.scode = QStringLiteral("1332");
    row.name = QStringLiteral("ニッスイ,水産");
    row.stt = 300;
    row.hi = 310;
    row.low = 295;
    row.end = 305;
    row.yes = QStringLiteral("-5");
    row.ritu = -1.5;
    row.stock = 1234000;
    row.market = QStringLiteral("12");
    // value_or turns a failed write into empty bytes. Those would then fail the size checks below
    // rather than crash the test.
    const QByteArray dayFile = CsvOutput::dayFile({row}, {}, {}).value_or("");
    const QByteArray yearFile = CsvOutput::stockFile({row}, {}).value_or("");
    QCOMPARE(PriceCsv::refusal(dayFile, PriceCsv::Layout::Day, QDate(2003, 3, 14), {}), QString());
    QCOMPARE(PriceCsv::refusal(yearFile, PriceCsv::Layout::StockYear, QDate(2003, 3, 14), {}), QString());
    const QList<PriceRow> day = PriceCsv::dayRows(dayFile, QDate(2003, 3, 14), {});
    QCOMPARE(day.size(), 1);
    QCOMPARE(day.first().scode, QStringLiteral("1332"));
    QCOMPARE(day.first().name.toString(), QStringLiteral("ニッスイ,水産"));
    QCOMPARE(day.first().end.toInt(), 305);
    QCOMPARE(day.first().yes.toString(), QStringLiteral("-5"));
    QCOMPARE(day.first().ritu.toDouble(), -1.5);
    QCOMPARE(day.first().stock.toInt(), 1234000);
    // No year values: 0 and empty texts.
    QCOMPARE(day.first().yhi.toInt(), 0);
    QCOMPARE(day.first().yhmd.toString(), QString());

    const QList<PriceRow> year = PriceCsv::stockYearRows(yearFile, QStringLiteral("1332"),
                                                         QStringLiteral("ニッスイ"), QStringLiteral("1"));
    QCOMPARE(year.size(), 1);
    QCOMPARE(year.first().ymd, QDate(2003, 3, 14));
    QCOMPARE(year.first().stt.toInt(), 300);
    QCOMPARE(year.first().yes.toString(), QStringLiteral("-5"));
    QCOMPARE(year.first().stock.toInt(), 1234000);
}

// parseDate accepts the day-file stem and slash or dash dates, with or without zero padding. It
// returns an invalid QDate for eight bare digits, a day that does not exist, a stock-year stem and
// mixed separators.
void TestPriceCsv::dateTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::newRow("day file name") << "2001年03月15日" << QDate(2001, 3, 15);
    QTest::newRow("slashes") << "2001/3/5" << QDate(2001, 3, 5);
    QTest::newRow("dashes") << "2001-03-05" << QDate(2001, 3, 5);
    // Eight bare digits, the stem day9FileName writes, are not read as a date by parseDate.
    QTest::newRow("eight digits") << "20010315" << QDate();
    // 30 February is not a real day, so the text is rejected rather than rolled into March.
    QTest::newRow("no such day") << "2001年02月30日" << QDate();
    QTest::newRow("stock file stem") << "1332ニッスイ_2001年" << QDate();
    QTest::newRow("mixed") << "2001/03/15日" << QDate();
}

void TestPriceCsv::dateTexts()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    // The rows that are not dates expect a default QDate, which is invalid. Comparing with it
    // checks that parseDate returns that invalid date rather than a guess.
    QCOMPARE(PriceCsv::parseDate(text), date);
}

// A code item as both day files' readers store it, with the codes an earlier
// register holds in forms of their own; "" is a code refused by its line
// and item.
void TestPriceCsv::codesAsTheReadersReadThem_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("registered");
    QTest::addColumn<QString>("stored");
    // An empty register: only codes the reader accepts on their own form get in.
    const QStringList none;
    // An earlier register holding codes in irregular forms: lower case, a blank inside, and codes
    // of letters only.
    const QStringList earlier{"1332", "N225", "13 0", "130a", "ABCD"};
    QTest::newRow("four digits") << "1332" << none << "1332";
    QTest::newRow("blanks around") << " 1332 " << none << "1332";
    QTest::newRow("digits and a capital") << "130A" << none << "130A";
    QTest::newRow("a lower-case letter is its capital") << "130a" << none << "130A";
    QTest::newRow("five characters") << "99990" << none << "99990";
    QTest::newRow("five letters and digits") << "1A2B3" << none << "1A2B3";
    QTest::newRow("two digits") << "12" << none << "12";
    QTest::newRow("a lower-case code the register holds") << "130a" << earlier << "130a";
    QTest::newRow("N225 the register holds") << "N225" << earlier << "N225";
    QTest::newRow("n225 when the register holds N225") << "n225" << earlier << "N225";
    // The leading blank is trimmed and the inner one kept, because the register holds "13 0" with
    // its blank.
    QTest::newRow("a code with a blank the register holds") << " 13 0" << earlier << "13 0";
    QTest::newRow("letters the register holds") << "ABCD" << earlier << "ABCD";
    // In these rows, codes beginning with a letter (ABCD, N225) go in only when the register holds
    // them in some case.
    QTest::newRow("letters the register lacks") << "ABCD" << none << "";
    QTest::newRow("N225 the register lacks") << "N225" << QStringList{"N226"} << "";
    QTest::newRow("a thousands separator") << "1,332" << earlier << "";
    QTest::newRow("a sign") << "+1332" << earlier << "";
    QTest::newRow("a minus") << "-1" << earlier << "";
    QTest::newRow("an exponent") << "1.3E3" << earlier << "";
    QTest::newRow("hexadecimal") << "&H534" << earlier << "";
    QTest::newRow("a tab inside") << "13\t32" << earlier << "";
    // Full-width digits are refused by the readers, while StockFileNames and RegisteredCodes::find
    // map full width onto registered codes.
    QTest::newRow("full-width digits") << "１３０１" << earlier << "";
    // Five characters is the longest code accepted in these rows: six digits are refused even with
    // a register.
    QTest::newRow("six digits") << "130100" << earlier << "";
    QTest::newRow("a blank inside the register lacks") << "13 0" << none << "";
}

void TestPriceCsv::codesAsTheReadersReadThem()
{
    QFETCH(QString, item);
    QFETCH(QStringList, registered);
    QFETCH(QString, stored);
    // heldCodes turns the register list into the set that readerCode and both readers consult.
    const QSet<QString> held = StockCode::heldCodes(registered);
    QCOMPARE(StockCode::readerCode(item, held), stored);
    // The same through both day files' readers and their refusal.
    const QString day14 =
        QStringLiteral("\"%1\",\"x\",300,310,295,305,\"+5\",1.66,1234000,400,\"01/06\",250,\"02/28\",\"1\"\r\n").arg(item);
    const QString day9 = QStringLiteral("\"2003/03/14\",\"%1\",\"x\",300,310,295,305,1500,\"1\"\r\n").arg(item);
    const QDate day(2003, 3, 14);
    const QList<PriceRow> rows14 = PriceCsv::dayRows(day14, day, held);
    const QList<PriceRow> rows9 = PriceCsv::day9Rows(day9, held);
    const QString refused14 = PriceCsv::refusal(day14, PriceCsv::Layout::Day, day, held);
    const QString refused9 = PriceCsv::refusal(day9, PriceCsv::Layout::Day9, day, held);
    if (stored.isEmpty()) {
        QVERIFY(rows14.isEmpty() && rows9.isEmpty());
        QVERIFY2(refused14.startsWith(QStringLiteral("1行目の1番目の項目（銘柄コード）")), qPrintable(refused14));
        QVERIFY2(refused9.startsWith(QStringLiteral("1行目の2番目の項目（銘柄コード）")), qPrintable(refused9));
        // The day refusal ends with StockCode's shared text, so both places use one wording for a
        // code that is not accepted.
        QVERIFY(refused14.endsWith(StockCode::refusal()));
    } else {
        QCOMPARE(refused14, QString());
        QCOMPARE(refused9, QString());
        QCOMPARE(rows14.size(), 1);
        QCOMPARE(rows14.first().scode, stored);
        QCOMPARE(rows9.size(), 1);
        QCOMPARE(rows9.first().scode, stored);
    }
}

// A stock-year file is the stock its writer named it after: code, name, "_",
// year, "年.csv". The registered stock whose code and name are the whole text
// before "_" (in whatever case or width the name bears them, a name held with
// 〜 as one with ～) is the file's, even where another registered code begins
// the name too (12 named 34テスト beside 1234 named テスト四); two stocks
// whose code and name give one text tell no stock. Only when no stock's code
// and name are the whole text is the code the registered one the name begins
// with (more than one tells no stock), else its first four characters.
void TestPriceCsv::theCodeOfAStockYearFileName_data()
{
    // Each row gives a file name, a flat register, the expected code and the list of codes that
    // fit. An empty code with several fits means the name points to no one stock.
    QTest::addColumn<QString>("name");
    // Entries alternate between code and name. theCodeOfAStockYearFileName pairs them up before
    // building StockFileNames.
    QTest::addColumn<QStringList>("registered"); // code, name, code, name, ...
    QTest::addColumn<QString>("code");
    // The fits lists are written in ascending text order, because QCOMPARE on QStringList checks
    // order as well as contents.
    QTest::addColumn<QStringList>("fits");
    const QStringList none;
    QTest::newRow("four digits") << "1332ニッスイ_2026年.csv" << none << "1332" << none;
    QTest::newRow("four digits registered") << "1332ニッスイ_2026年.csv"
                                            << QStringList{"1332", "ニッスイ", "1301", "極洋"} << "1332"
                                            << QStringList{"1332"};
    QTest::newRow("digits and a capital") << "130Aヴェリタス_2026年.csv" << none << "130A" << none;
    // With no register the lower-case letter folds to its capital, as the readers store it.
    QTest::newRow("a lower-case letter") << "130aヴェリタス_2026年.csv" << none << "130A" << none;
    QTest::newRow("a lower-case code the register holds")
        << "130aヴェリタス_2026年.csv" << QStringList{"130a", "ヴェリタス"} << "130a" << QStringList{"130a"};
    QTest::newRow("capitals of a lower-case code the register holds")
        << "130Aヴェリタス_2026年.csv" << QStringList{"130a", "ヴェリタス"} << "130a" << QStringList{"130a"};
    QTest::newRow("full width of a registered code")
        << "１３０ａヴェリタス_2026年.csv" << QStringList{"130A", "ヴェリタス"} << "130A" << QStringList{"130A"};
    QTest::newRow("130a beside 130A, as written")
        << "130aヴェリタス_2026年.csv" << QStringList{"130A", "ヴェリタス", "130a", "ヴェリタス"} << "130a"
        << QStringList{"130a"};
    QTest::newRow("130a beside 130A, in full width")
        << "１３０ａヴェリタス_2026年.csv" << QStringList{"130A", "ヴェリタス", "130a", "ヴェリタス"} << ""
        << QStringList{"130A", "130a"};
    QTest::newRow("130a beside 130A, renamed")
        << "130aメモ_2026年.csv" << QStringList{"130A", "ヴェリタス", "130a", "小文字"} << "130a"
        << QStringList{"130a"};
    // A stock renamed since its file was written, beside the code in another
    // case or width whose name the file bears: the code as written is the
    // writer's stock, never the other one it fits only once folded.
    QTest::newRow("130a renamed beside 130A")
        << "130aヴェリタス_2026年.csv" << QStringList{"130a", "新ヴェリタス", "130A", "ヴェリタス"} << "130a"
        << QStringList{"130a"};
    QTest::newRow("130A renamed beside 130a")
        << "130Aヴェリタス_2026年.csv" << QStringList{"130A", "新ヴェリタス", "130a", "ヴェリタス"} << "130A"
        << QStringList{"130A"};
    QTest::newRow("a full-width code renamed beside its half width")
        << "１３０１極洋_2026年.csv" << QStringList{"１３０１", "新極洋", "1301", "極洋"} << "１３０１"
        << QStringList{"１３０１"};
    QTest::newRow("a half-width code renamed beside its full width")
        << "1301極洋_2026年.csv" << QStringList{"1301", "新極洋", "１３０１", "極洋"} << "1301" << QStringList{"1301"};
    QTest::newRow("N225 the register holds") << "N225日経_2026年.csv" << QStringList{"N225", "日経平均"} << "N225"
                                             << QStringList{"N225"};
    QTest::newRow("a blank inside, held") << "13 0テスト_2026年.csv" << QStringList{"13 0", "テスト"} << "13 0"
                                          << QStringList{"13 0"};
    QTest::newRow("a blank inside, not held") << "13 0テスト_2026年.csv" << none << "" << none;
    QTest::newRow("five digits held") << "88880五桁8_2003年.csv" << QStringList{"88880", "五桁8"} << "88880"
                                      << QStringList{"88880"};
    // Worked case: 88880五桁8 matches no registered stock, and no registered code begins the name,
    // so the code is the first four characters, 8888.
    QTest::newRow("five digits not held") << "88880五桁8_2003年.csv" << none << "8888" << none;
    QTest::newRow("five digits beside four")
        << "99990五桁_2003年.csv" << QStringList{"99990", "五桁", "9999", "四桁"} << "99990" << QStringList{"99990"};
    // Neither stock's code and name make up the whole stem. Both 9999 and 99990 begin it, so it
    // tells no stock.
    QTest::newRow("five digits beside four, renamed")
        << "99990旧名_2003年.csv" << QStringList{"99990", "五桁", "9999", "四桁"} << ""
        << QStringList{"9999", "99990"};
    QTest::newRow("four digits beside five")
        << "9999四桁_2003年.csv" << QStringList{"99990", "五桁", "9999", "四桁"} << "9999" << QStringList{"9999"};
    QTest::newRow("two digits before a name of digits")
        << "1234テスト_2026年.csv" << QStringList{"12", "34テスト"} << "12" << QStringList{"12"};
    const QStringList twelve{"1234", "テスト四", "12", "34テスト", "1332", "ニッスイ"};
    // The whole stem 1234テスト is 12 plus its name 34テスト, so 12 wins, although the registered 1234
    // also begins the name.
    QTest::newRow("12's file beside 1234") << "1234テスト_2026年.csv" << twelve << "12" << QStringList{"12"};
    QTest::newRow("1234's file beside 12") << "1234テスト四_2026年.csv" << twelve << "1234" << QStringList{"1234"};
    // After a rename neither stock fits the whole stem, and both 12 and 1234 begin it, so the file
    // is no one stock's.
    QTest::newRow("1234's file, renamed") << "1234旧名_2026年.csv" << twelve << "" << QStringList{"12", "1234"};
    QTest::newRow("1234's file without its year")
        << "1234テスト四.csv" << twelve << "" << QStringList{"12", "1234"};
    QTest::newRow("1234's file in capitals and full width")
        << "１２３４テスト四_2026年.CSV" << twelve << "1234" << QStringList{"1234"};
    // The name is compared as written: 34abc is no name of 12's (34ＡＢＣ).
    const QStringList abc{"12", "34ＡＢＣ", "1234", "エービーシー"};
    QTest::newRow("12 named 34ＡＢＣ beside 1234 renamed from abc")
        << "1234abc_2026年.csv" << abc << "" << QStringList{"12", "1234"};
    QTest::newRow("12 named 34ＡＢＣ, its own file") << "1234ＡＢＣ_2026年.csv" << abc << "12" << QStringList{"12"};
    // A code an older register holds with a blank after it: the writer puts
    // it without the blank, and so does the reader.
    QTest::newRow("a code held with a blank after it")
        << "1234テスト四_2026年.csv" << QStringList{"1234 ", "テスト四", "12", "34テスト"} << "1234 "
        << QStringList{"1234 "};
    QTest::newRow("a code held with a blank after it, renamed")
        << "1234旧名_2026年.csv" << QStringList{"1234 ", "新名"} << "1234 " << QStringList{"1234 "};
    // Beside the same code held without the blank: the readers store a code
    // without its blanks, so the file of either goes in under 1234 as both
    // bear it, and it is no one stock's, whatever name it carries.
    const QStringList twins{"1234 ", "テスト", "1234", "別"};
    // Both 1234 and 1234 with a blank give the same stem, so both fit and the code is empty,
    // whichever name the file carries.
    QTest::newRow("held with a blank beside it without, the blank one's file")
        << "1234テスト_2026年.csv" << twins << "" << QStringList{"1234", "1234 "};
    QTest::newRow("held with a blank beside it without, renamed")
        << "1234テスト_2026年.csv" << QStringList{"1234 ", "テスト二", "1234", "別"} << ""
        << QStringList{"1234", "1234 "};
    QTest::newRow("held with a blank beside it without, both of one name")
        << "1234テスト_2026年.csv" << QStringList{"1234 ", "テスト", "1234", "テスト"} << ""
        << QStringList{"1234", "1234 "};
    QTest::newRow("held without a blank beside it with, its own file")
        << "1234別_2026年.csv" << twins << "1234" << QStringList{"1234"};
    QTest::newRow("a name held with 〜, the file with ～")
        << "1234波～_2026年.csv" << QStringList{"1234", "波〜", "12", "34波"} << "1234" << QStringList{"1234"};
    QTest::newRow("a name held with ～, the file with 〜")
        << "1234波〜_2026年.csv" << QStringList{"1234", "波～", "12", "34波"} << "1234" << QStringList{"1234"};
    QTest::newRow("a name held with blanks around it")
        << "1234テスト四_2026年.csv" << QStringList{"1234", " テスト四 ", "12", "34テスト"} << "1234"
        << QStringList{"1234"};
    QTest::newRow("two stocks of one text")
        << "5678同名_2026年.csv" << QStringList{"56", "78同名", "5678", "同名"} << "" << QStringList{"56", "5678"};
    QTest::newRow("three codes") << "1234テスト_2026年.csv" << QStringList{"1234", "四", "12", "三", "123", "二"} << ""
                                 << QStringList{"12", "123", "1234"};
    QTest::newRow("three digits before a name") << "123龜田_2026年.csv" << QStringList{"123", "龜田"} << "123"
                                                << QStringList{"123"};
    // With no register, the first four characters of 12ABC give 12AB.
    QTest::newRow("five letters and digits") << "12ABC_2026年.csv" << none << "12AB" << none;
    // The first four characters include a kanji, so no code is read from this name.
    QTest::newRow("a digit and a kanji") << "1月分メモ.csv" << none << "" << none;
    QTest::newRow("a digit, a letter, kana") << "3Dデータ.csv" << none << "" << none;
    QTest::newRow("a sign") << "+133_2026年.csv" << none << "" << none;
    QTest::newRow("shorter than four") << "12.c" << none << "" << none;
    // A name shorter than every registered code and than four characters yields no code and no
    // fits.
    QTest::newRow("shorter than a registered code") << "12" << QStringList{"123", "龜田"} << "" << none;
}

void TestPriceCsv::theCodeOfAStockYearFileName()
{
    QFETCH(QString, name);
    QFETCH(QStringList, registered);
    QFETCH(QString, code);
    QFETCH(QStringList, fits);
    QHash<QString, QString> stocks;
    // The loop takes the list two entries at a time. An odd last entry is ignored, and a repeated
    // code keeps its last name, because QHash::insert replaces it.
    for (qsizetype i = 0; i + 1 < registered.size(); i += 2)
        stocks.insert(registered.at(i), registered.at(i + 1));
    // read gives both the chosen code and every registered code that fit. The test checks both, so
    // ambiguity shows as several fits with an empty code.
    const StockFileNames::Reading reading = StockFileNames(stocks).read(name);
    QCOMPARE(reading.code, code);
    QCOMPARE(reading.fits, fits);
}

// The stock a typed or read code means in a register that holds codes in
// forms of their own: one stock for every case and width of a code.
void TestPriceCsv::theStockARegisterHoldsForACode_data()
{
    // find maps any case, width or surrounding blanks of a code onto the one form the register
    // holds. It returns an empty text when nothing matches.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("registered");
    QTest::addColumn<QString>("held");
    const QStringList older{"1332", "130a", "99990", "9999", "N225", "１３０１"};
    QTest::newRow("as held") << "1332" << older << "1332";
    QTest::newRow("blanks around") << " 1332 " << older << "1332";
    // The typed capital and the full-width form both fold onto the held lower-case 130a.
    QTest::newRow("a capital for a held lower-case letter") << "130A" << older << "130a";
    QTest::newRow("full-width for a held lower-case letter") << "１３０Ａ" << older << "130a";
    QTest::newRow("five digits, full-width") << "９９９９０" << older << "99990";
    // 9999 is held on its own, so it is not taken as part of 99990.
    QTest::newRow("four of a held five") << "9999" << older << "9999";
    QTest::newRow("lower case of held letters") << "n225" << older << "N225";
    QTest::newRow("half-width for a held full-width code") << "1301" << older << "１３０１";
    QTest::newRow("not held") << "7203" << older << "";
    QTest::newRow("a blank inside is another code") << "13 32" << older << "";
    // When both cases are held, a code typed exactly as held wins over the folded match.
    QTest::newRow("both forms held: as typed") << "130a" << QStringList{"130A", "130a"} << "130a";
    // A full-width text matches neither held form exactly, so the half-width capital 130A is
    // chosen.
    QTest::newRow("both forms held: the exchange's form") << "１３０ａ" << QStringList{"130a", "130A"} << "130A";
    QTest::newRow("empty") << "" << older << "";
}

void TestPriceCsv::theStockARegisterHoldsForACode()
{
    QFETCH(QString, text);
    QFETCH(QStringList, registered);
    QFETCH(QString, held);
    QCOMPARE(StockCode::RegisteredCodes(registered).find(text), held);
    // The same read of the register the roads in make, from a real file.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    {
        // A named connection keeps this test off Qt's default connection. The inner block ends so
        // that db is destroyed before removeDatabase below, as Qt expects.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("held"));
        db.setDatabaseName(dir.filePath(QStringLiteral("kabu.mdb")));
        QVERIFY(db.open());
        // The register is spread over two tables with one SCODE column each. registeredCode must
        // read both to match find.
        QVERIFY(Database::exec(db, QStringLiteral("CREATE TABLE COMPANY (SCODE TEXT)")));
        QVERIFY(Database::exec(db, QStringLiteral("CREATE TABLE URL (SCODE TEXT)")));
        for (qsizetype i = 0; i < registered.size(); ++i)
            QVERIFY(Database::exec(db, QStringLiteral("INSERT INTO %1 (SCODE) VALUES (?)").arg(i % 2 ? "URL" : "COMPANY"),
                                   {registered.at(i)}));
        // A failed read returns no value. value_or then turns it into "(failed)", which can never
        // equal an expected code, including the empty one.
        QCOMPARE(StockCode::registeredCode(db, text).value_or(QStringLiteral("(failed)")), held);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("held"));
}

// The tests need no GUI, so a core application is enough to run them.
QTEST_GUILESS_MAIN(TestPriceCsv)
#include "test_pricecsv.moc"
