/*
 * Checks the runtime helpers that carry over Visual Basic conversions and storage rules: rounding
 * to whole numbers, reading numbers from text, trimming, the Currency fixed point, narrowing to
 * Single, dates and ranges as stored, an injectable clock, and the excerpts that messages quote.
 * Each _data function fills a table whose rows QtTest runs, one at a time, through the test
 * function of the same name. The clock is shared static state, so its test puts it back on the
 * system's clock before it ends.
 */
#include "clock.h"
#include "quotedexcerpt.h"
#include "storagetypes.h"
#include "vbruntime.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <optional>

class TestRuntime : public QObject
{
    Q_OBJECT
private slots:
    void wholeNumbers_data();
    void wholeNumbers();
    void numberTest_data();
    void numberTest();
    void valReadsLeadingNumber_data();
    void valReadsLeadingNumber();
    void trimOnlyHalfWidthBlanks();
    void currencyFixedPoint();
    void singleGoesThroughFloat();
    void dates_data();
    void dates();
    void ranges();
    void clockIsInjectable();
    void quotedExcerptShowsWhatDraws_data();
    void quotedExcerptShowsWhatDraws();
    void listExcerptCountsTheRest();
};

void TestRuntime::wholeNumbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("cint");   // -99999 = overflow
    QTest::addColumn<double>("intv");
    QTest::addColumn<double>("fixv");
    // A worked row: 2.5 rounds half to even to 2 under CInt, Int floors it to 2, and Fix drops the
    // fraction to 2.
    QTest::newRow("half to even down") << 2.5 << 2 << 2.0 << 2.0;
    QTest::newRow("half to even up") << 3.5 << 4 << 3.0 << 3.0;
    // Here the three part: CInt gives -2, the even neighbour; Int floors to -3; Fix cuts toward
    // zero to -2.
    QTest::newRow("negative half") << -2.5 << -2 << -3.0 << -2.0;
    QTest::newRow("negative fraction") << -1.2 << -1 << -2.0 << -1.0;
    QTest::newRow("just above half") << 0.51 << 1 << 0.0 << 0.0;
    QTest::newRow("16-bit top") << 32767.4 << 32767 << 32767.0 << 32767.0;
    // 32767.5 rounds half to even to 32768, one past the 16-bit top, so CInt gives no value, while
    // Int and Fix keep no range and give 32767.
    QTest::newRow("16-bit overflow") << 32767.5 << -99999 << 32767.0 << 32767.0;
}

void TestRuntime::wholeNumbers()
{
    QFETCH(double, value);
    QFETCH(int, cint);
    QFETCH(double, intv);
    QFETCH(double, fixv);
    // CInt answers with an optional; an empty one means the rounded value left the 16-bit range.
    const auto r = Vb::CInt(value);
    if (cint == -99999)
        QVERIFY(!r.has_value());
    else
        QCOMPARE(int(*r), cint);
    QCOMPARE(Vb::Int(value), intv);
    QCOMPARE(Vb::Fix(value), fixv);
    // 2147483647.5 rounds to the even 2147483648, past the 32-bit top, so CLng gives nothing; the
    // check is the same for every row.
    QCOMPARE(Vb::CLng(2147483647.5).has_value(), false);
    // CLng also reads text, taking thousands separators, and 1234.5 rounds half to even to 1234.
    QCOMPARE(*Vb::CLng(QStringLiteral("1,234.5")), 1234);
}

void TestRuntime::numberTest_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numeric");
    QTest::addColumn<double>("value");
    QTest::newRow("plain") << "123" << true << 123.0;
    QTest::newRow("signed") << "-45" << true << -45.0;
    QTest::newRow("plus") << "+7" << true << 7.0;
    QTest::newRow("thousands") << "1,234,567" << true << 1234567.0;
    QTest::newRow("decimal") << "12.75" << true << 12.75;
    QTest::newRow("leading point") << ".5" << true << 0.5;
    QTest::newRow("blanks around") << "  42 " << true << 42.0;
    // Hex text reads as a number: 0x80FF is 33023.
    QTest::newRow("hex") << "&H80FF" << true << 33023.0;
    // A set top bit still reads as unsigned, 2147483653, not as a negative Long.
    QTest::newRow("hex top bit unsigned") << "&H80000005" << true << 2147483653.0;
    QTest::newRow("hex lower") << "&hff" << true << 255.0;
    QTest::newRow("exponent") << "1E3" << true << 1000.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("blank") << "   " << false << 0.0;
    QTest::newRow("letters") << "12a" << false << 0.0;
    QTest::newRow("dash only") << "-" << false << 0.0;
    QTest::newRow("leading comma") << ",12" << false << 0.0;
    QTest::newRow("two points") << "1.2.3" << false << 0.0;
    // Only half-width digits count as numeric.
    QTest::newRow("full-width digits") << "１２" << false << 0.0;
    // Nine hex digits need more than 32 bits, so the text is not numeric.
    QTest::newRow("hex too long") << "&H123456789" << false << 0.0;
    QTest::newRow("hex bad digit") << "&HG1" << false << 0.0;
}

void TestRuntime::numberTest()
{
    QFETCH(QString, text);
    QFETCH(bool, numeric);
    QFETCH(double, value);
    QCOMPARE(Vb::IsNumeric(text), numeric);
    // The value column only matters for numeric rows; the 0 in the others is never read.
    if (numeric)
        QCOMPARE(*Vb::toNumber(text), value);
}

void TestRuntime::valReadsLeadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("trailing text") << "123abc" << 123.0;
    // Val skips blanks inside the digits, so " 1 2 3" reads as 123.
    QTest::newRow("blanks inside") << " 1 2 3" << 123.0;
    QTest::newRow("nothing") << "abc" << 0.0;
    QTest::newRow("decimal") << "-3.25x" << -3.25;
    // Unlike IsNumeric, Val stops at a comma and keeps only the 1.
    QTest::newRow("comma stops") << "1,234" << 1.0;
    QTest::newRow("hex") << "&H10" << 16.0;
    QTest::newRow("exponent") << "1.5E3" << 1500.0;
    // Blanks are skipped here too, d serves as the exponent letter, and -2 is its exponent: 2 ×
    // 10^-2 is 0.02.
    QTest::newRow("exponent with blanks and sign") << "2 d -2x" << 0.02;
    // An exponent letter with no digits after it adds nothing.
    QTest::newRow("bare exponent letter") << "12E" << 12.0;
    QTest::newRow("exponent letter then text") << "7ex" << 7.0;
}

void TestRuntime::valReadsLeadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(Vb::Val(text), value);
}

void TestRuntime::trimOnlyHalfWidthBlanks()
{
    QCOMPARE(Vb::Trim(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    // The ideographic space U+3000 is not a half-width blank and stays.
    QCOMPARE(Vb::Trim(QStringLiteral("\u3000a\u3000")), QStringLiteral("\u3000a\u3000"));
    QCOMPARE(Vb::LTrim(QStringLiteral("  a ")), QStringLiteral("a "));
    QCOMPARE(Vb::RTrim(QStringLiteral("  a ")), QStringLiteral("  a"));
}

void TestRuntime::currencyFixedPoint()
{
    // scaled() is the amount times 10000 as an integer: 1.23455 gives 12345.5, which goes to
    // 12346.
    QCOMPARE(Currency::fromDouble(1.23455).scaled(), 12346); // nearest, four decimals
    QCOMPARE(Currency::fromDouble(0.00005).scaled(), 0);     // half to even
    // -12.99999 scales to -129999.9, the nearest being -130000.
    QCOMPARE(Currency::fromDouble(-12.99999).scaled(), -130000);
    // truncated() drops the fraction toward zero, so -1234.5678 gives -1234, not -1235.
    QCOMPARE(Currency::fromDouble(1234.5678).truncated(), 1234);
    QCOMPARE(Currency::fromDouble(-1234.5678).truncated(), -1234);
    // A round trip through storage keeps the scaled integer unchanged.
    QCOMPARE(Storage::toCurrency(Storage::fromCurrency(Currency::fromScaled(123456789))).scaled(), 123456789);
    // A Null stored value reads back as zero.
    QCOMPARE(Storage::toCurrency(QVariant()).scaled(), 0);
}

void TestRuntime::singleGoesThroughFloat()
{
    // fromSingle narrows to float first, so what comes back is float 0.1 widened, which differs
    // from double 0.1.
    QCOMPARE(Storage::fromSingle(0.1).toDouble(), double(0.1f));
    QVERIFY(Storage::fromSingle(0.1).toDouble() != 0.1);
    // A value beyond a Single's range is none, never an infinity: the
    // conversion gives nothing, and what is stored is Null.
    using F = std::numeric_limits<float>;
    const double largest = double(F::max());
    struct Case { double in; std::optional<float> out; };
    // 3.4028236e38 lies just past the float maximum and gives none, while 3.4028235e38 rounds to
    // the maximum itself; 1e-50 underflows to 0, a value rather than none.
    const Case cases[] = {{1e39, std::nullopt},           {-1e39, std::nullopt},
                          {3.4028236e38, std::nullopt},   {std::numeric_limits<double>::infinity(), std::nullopt},
                          {std::nan(""), std::nullopt},   {3.4028235e38, F::max()},
                          {-largest, -F::max()},          {1e-50, 0.0f},
                          {1.66, 1.66f}};
    for (const Case &c : cases) {
        // Comparing optionals checks presence and, when present, the value.
        QVERIFY(Vb::CSng(c.in) == c.out);
        QCOMPARE(Storage::fromSingle(c.in).isNull(), !c.out.has_value());
        if (c.out)
            QCOMPARE(Storage::fromSingle(c.in).toDouble(), double(*c.out));
    }
    // Text goes through the same rule: out of range or not a number gives nothing.
    QVERIFY(!Vb::CSng(QStringLiteral("1e39")));
    QVERIFY(Vb::CSng(QStringLiteral("3.4028235e38")) == F::max());
    QVERIFY(!Vb::CSng(QStringLiteral("abc")));
}

void TestRuntime::dates_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QDate>("date");
    // Stored dates are ISO text; with a time the date part is kept, and Null or unreadable text
    // gives an invalid QDate.
    QTest::newRow("date") << QVariant("2003-03-05") << QDate(2003, 3, 5);
    QTest::newRow("date and time") << QVariant("2003-03-05 14:30:00") << QDate(2003, 3, 5);
    QTest::newRow("null") << QVariant() << QDate();
    QTest::newRow("junk") << QVariant("yesterday") << QDate();
}

void TestRuntime::dates()
{
    QFETCH(QVariant, stored);
    QFETCH(QDate, date);
    QCOMPARE(Storage::toDate(stored), date);
    // The round trip is only tried for valid dates, since an invalid one stores Null.
    if (date.isValid())
        QCOMPARE(Storage::toDate(Storage::fromDate(date)), date);
    // The stored forms are checked on every row, whatever the row holds.
    QCOMPARE(Storage::fromDate(QDate(2003, 3, 5)).toString(), QStringLiteral("2003-03-05"));
    QCOMPARE(Storage::fromDateTime(QDateTime(QDate(2003, 3, 5), QTime(9, 5, 7))).toString(),
             QStringLiteral("2003-03-05 09:05:07"));
    QVERIFY(Storage::fromDate(QDate()).isNull());
}

void TestRuntime::ranges()
{
    // Integer is the signed 16-bit range, Long the signed 32-bit one.
    QVERIFY(Storage::fitsInteger(-32768) && Storage::fitsInteger(32767));
    QVERIFY(!Storage::fitsInteger(32768));
    QVERIFY(Storage::fitsLong(2147483647) && !Storage::fitsLong(2147483648LL));
    QVERIFY(Storage::textFits(QStringLiteral("12345"), 5));
    QVERIFY(!Storage::textFits(QStringLiteral("123456"), 5));
    // The third argument decides whether empty text is allowed.
    QVERIFY(Storage::textFits(QString(), 5, true));
    QVERIFY(!Storage::textFits(QString(), 5, false));
    // Non-zero is true; zero and Null are false.
    QVERIFY(Storage::toBool(1) && !Storage::toBool(0) && !Storage::toBool(QVariant()));
    QCOMPARE(Storage::fromBool(true).toInt(), 1);
}

void TestRuntime::clockIsInjectable()
{
    // A fixed clock gives the same time until advanced: 4000 here gives 09:00:04, four seconds
    // later.
    Clock::setFixed(QDateTime(QDate(2003, 3, 5), QTime(9, 0)));
    QCOMPARE(Clock::today(), QDate(2003, 3, 5));
    Clock::advance(4000);
    QCOMPARE(Clock::now().time(), QTime(9, 0, 4));
    // Resetting puts the clock back on the system's time, which the next lines check and the other
    // tests rely on.
    Clock::reset();
    // Back on the system's clock: "now" lies between two readings of it.
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = Clock::now();
    const QDateTime after = QDateTime::currentDateTime();
    QVERIFY(before <= now && now <= after);
}

// What a message quotes of a text: every character that would not draw as
// itself shows as "?", and the cut at the limit never splits a character.
void TestRuntime::quotedExcerptShowsWhatDraws_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("shown");
    // The literals are UTF-16, so a character beyond the common plane becomes two code units,
    // which the limit counts.
    const auto u = [](const char16_t *s) { return QString::fromUtf16(s); };
    const QString ellipsis = u(u"…");
    QTest::newRow("plain, whole") << u(u"トヨタ自動車") << 100 << u(u"トヨタ自動車");
    // 150 sevens are cut to the first 100 and an ellipsis.
    QTest::newRow("cut at the limit") << QString(150, QLatin1Char('7')) << 100 << QString(100, QLatin1Char('7')) + ellipsis;
    QTest::newRow("controls below 0x20 and 0x7F") << u(u"a\u0001b\tc\u007f") << 100 << u(u"a?b?c?");
    QTest::newRow("U+0080 to U+009F, a stray byte 0x80")
        << u(u"a\u0080b\u0085c\u009f") << 100 << u(u"a?b?c?");
    QTest::newRow("right-to-left override") << u(u"1301\u202e日本水産") << 100 << u(u"1301?日本水産");
    QTest::newRow("direction marks, embeddings and isolates")
        << u(u"\u200e\u200f\u202a\u202b\u202c\u202d\u2066\u2067\u2068\u2069x") << 100 << u(u"??????????x");
    QTest::newRow("zero-width space and byte-order mark") << u(u"a\u200bb\ufeffc") << 100 << u(u"a?b?c");
    QTest::newRow("line and paragraph separators") << u(u"a\u2028b\u2029c") << 100 << u(u"a?b?c");
    QTest::newRow("format character beyond the common plane") << u(u"a\U000E0001b") << 100 << u(u"a?b");
    QTest::newRow("half a pair alone") << QStringLiteral("a") + QChar(0xd800) + QStringLiteral("b") + QChar(0xdc00) + QStringLiteral("c") << 100 << u(u"a?b?c");
    QTest::newRow("emoji whole") << u(u"ab\U0001F600") << 100 << u(u"ab\U0001F600");
    // The emoji takes two units; "ab" plus it would be 4, over the limit 3, so the cut falls
    // before it.
    QTest::newRow("cut before an emoji, not inside it") << u(u"ab\U0001F600cd") << 3 << u(u"ab…");
    QTest::newRow("cut after an emoji") << u(u"ab\U0001F600cd") << 4 << u(u"ab\U0001F600…");
    // e and its mark form one character; with the limit 4 they would take units 4 and 5, so both
    // go.
    QTest::newRow("cut before a letter with its combining mark") << u(u"abce\u0301f") << 4 << u(u"abc…");
    // a, b, e and two marks fill exactly 5 units and stay whole.
    QTest::newRow("cut after a letter with two marks") << u(u"abe\u0301\u0308f") << 5 << u(u"abe\u0301\u0308…");
    // U+1D165 is a combining mark of two units; c with it would end at unit 5, so c goes too.
    QTest::newRow("cut before a combining mark beyond the common plane")
        << u(u"abc\U0001D165d") << 4 << u(u"ab…");
    // The skin tone joins the thumb into one four-unit character, which does not fit after "ab".
    QTest::newRow("cut before a skin tone") << u(u"ab\U0001F44D\U0001F3FBc") << 4 << u(u"ab…");
    // A single character longer than the limit leaves only the ellipsis.
    QTest::newRow("one letter with more marks than the limit") << u(u"e") + QString(200, QChar(0x301)) << 100 << ellipsis;
}

void TestRuntime::quotedExcerptShowsWhatDraws()
{
    QFETCH(QString, text);
    QFETCH(int, limit);
    QFETCH(QString, shown);
    QCOMPARE(quotedExcerpt(text, limit), shown);
}

// A list too long for its box shows its first items and says how many more there are.
void TestRuntime::listExcerptCountsTheRest()
{
    QStringList files;
    for (int i = 1; i <= 25; ++i)
        files << QStringLiteral("20031215_TABLE%1.BAK").arg(i);
    // Three items fit and show joined by newlines, with no tally.
    QCOMPARE(listExcerpt(files.mid(0, 3)), files.mid(0, 3).join(QLatin1Char('\n')));
    // By default the first ten show and the tally counts the other 15.
    QCOMPARE(listExcerpt(files), (files.mid(0, 10) + QStringList{QStringLiteral("…ほか15件")}).join(QLatin1Char('\n')));
    // With 30 and 45 passed, only two items show and the tally is 25 - 2 = 23.
    QCOMPARE(listExcerpt(files, 30, 45), (files.mid(0, 2) + QStringList{QStringLiteral("…ほか23件")}).join(QLatin1Char('\n')));
    // One item longer than the room still shows, whole: the room only decides how many follow it.
    const QStringList long2{QString(500, QLatin1Char('a')), QStringLiteral("b")};
    // The 500-character item shows whole and the tally counts the one that follows.
    QCOMPARE(listExcerpt(long2), long2.first() + QStringLiteral("\n…ほか1件"));
}

// No widgets are made, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(TestRuntime)
#include "test_runtime.moc"
