// Commission and taxes, the entry and exit totals, the profit simulation and
// the trade table, without a screen.
#include "clock.h"
#include "commission.h"
#include "database.h"
#include "holdingserror.h"
#include "holdingslist.h"
#include "kabudb.h"
#include "mystockquote.h"
#include "mystockstore.h"
#include "pagelabels.h"
#include "simulation.h"
#include "testenv.h"
#include "tradetotals.h"

#include <QtTest>

namespace {
// Scales whole yen by Currency::Scale, so yen(1000) is fromScaled(1000 * Scale). Every price below
// passes through it; fees and counts stay plain integers.
Currency yen(qint64 v)
{
    return Currency::fromScaled(v * Currency::Scale);
}
} // namespace

// Data-driven QtTest cases for the commission and tax routines, entry and exit totals, the profit
// simulation, holdings valuation, quote page parsing and the trade table. m_reports collects the
// names HoldingsError hands to its reporter, so a case can check which routine reported a fault.
class TestHoldingsCalc : public QObject
{
    Q_OBJECT
    QStringList m_reports;

private slots:
    void initTestCase()
    {
        // Installed once for the whole run. The lambda captures this and appends to the member
        // list that init empties before every case.
        HoldingsError::setReporter([this](const QString &p) { m_reports << p; });
    }
    void init()
    {
        m_reports.clear();
    }

    void commission_data()
    {
        // The row names give the trade value, price times shares. For example, 100 x 1,000 =
        // 100,000 takes the 2,500 minimum, and 2,500 x 1.05 = 2,625.
        QTest::addColumn<qint64>("price");
        QTest::addColumn<qint32>("shares");
        QTest::addColumn<qint64>("expected");
        // Worked by hand: base by bracket (rounded half to even), at least
        // 2,500 unless 0, times 1.05 truncated.
        QTest::newRow("minimum 2,500") << qint64(100) << 1000 << qint64(2625);
        QTest::newRow("500,000: 6,037.5 truncated") << qint64(500) << 1000 << qint64(6037);
        QTest::newRow("1,000,000 lower bracket") << qint64(1000) << 1000 << qint64(12075);
        QTest::newRow("1,000,001 next bracket, same base") << qint64(1000001) << 1 << qint64(12075);
        QTest::newRow("2,000,000") << qint64(2000) << 1000 << qint64(21525);
        QTest::newRow("5,000,000 lower bracket") << qint64(5000) << 1000 << qint64(49875);
        QTest::newRow("5,000,001 next bracket") << qint64(5000001) << 1 << qint64(49875);
        QTest::newRow("10,000,000") << qint64(10000) << 1000 << qint64(86625);
        QTest::newRow("30,000,000") << qint64(30000) << 1000 << qint64(207375);
        QTest::newRow("50,000,000 still charged") << qint64(50000) << 1000 << qint64(286125);
        // Above 50,000,000 the expected commission drops to 0, while exactly 50,000,000 is still
        // charged 286,125.
        QTest::newRow("50,000,001 nothing") << qint64(50000001) << 1 << qint64(0);
        QTest::newRow("50,001,000 nothing") << qint64(50001) << 1000 << qint64(0);
        QTest::newRow("217,391 rounds to 2,500") << qint64(217391) << 1 << qint64(2625);
        // A base of 2,501 gives 2,501 x 1.05 = 2,626.05, truncated to 2,626, one yen above the
        // minimum.
        QTest::newRow("217,435 rounds to 2,501") << qint64(217435) << 1 << qint64(2626);
        // 11,504 x 1.05 = 12,079.2, truncated to 12,079.
        QTest::newRow("tie 11,504.5 goes to even 11,504") << qint64(1000500) << 1 << qint64(12079);
        QTest::newRow("zero shares") << qint64(1000) << 0 << qint64(0);
        QTest::newRow("zero price") << qint64(0) << 1000 << qint64(0);
        // A negative trade value is not treated like zero: the expected figure is the 2,625
        // minimum.
        QTest::newRow("negative price takes the minimum") << qint64(-100) << 1000 << qint64(2625);
    }
    void commission()
    {
        QFETCH(qint64, price);
        QFETCH(qint32, shares);
        QFETCH(qint64, expected);
        // Compares truncated whole yen and requires an empty report list, so none of these inputs
        // counts as a fault.
        QCOMPARE(GetTesuryou(yen(price), shares).truncated(), expected);
        QVERIFY(m_reports.isEmpty());
    }

    void capitalGainsTax_data()
    {
        QTest::addColumn<qint64>("exitPrice");
        QTest::addColumn<qint32>("shares");
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("position");
        QTest::addColumn<qint64>("entryPrice");
        QTest::addColumn<qint32>("entryFee");
        QTest::addColumn<qint32>("exitFee");
        QTest::addColumn<qint64>("expected");
        // Method 0 takes 1.05% of the sale alone: 1,234,000 gives 12,957. The entry price plays no
        // part, so the loss row still gives 500,000 x 1.05% = 5,250.
        QTest::newRow("withholding on the sale") << qint64(1234) << 1000 << 0 << 0 << qint64(1000) << 0 << 0
                                                 << qint64(12957);
        QTest::newRow("withholding ignores a loss") << qint64(500) << 1000 << 0 << 0 << qint64(1000) << 0 << 0
                                                    << qint64(5250);
        // Method 1 takes 26% of the gain: 100,000 x 0.26 = 26,000. With 1,000 yen fees on each
        // side the gain is 98,000, giving 25,480.
        QTest::newRow("declared long gain") << qint64(1100) << 1000 << 1 << 0 << qint64(1000) << 0 << 0
                                            << qint64(26000);
        QTest::newRow("declared long gain less fees") << qint64(1100) << 1000 << 1 << 0 << qint64(1000) << 1000
                                                      << 1000 << qint64(25480);
        QTest::newRow("declared long loss is negative") << qint64(900) << 1000 << 1 << 0 << qint64(1000) << 0 << 0
                                                        << qint64(-26000);
        // Position 1 reverses the difference: entry 1,100 over exit 1,000 is a 100,000 gain, less
        // 2,000 in fees, again 25,480.
        QTest::newRow("declared short gain") << qint64(1000) << 1000 << 1 << 1 << qint64(1100) << 1000 << 1000
                                             << qint64(25480);
        // A position other than 0 or 1 under method 1 taxes the whole sale of 100 x 1,000 =
        // 100,000, not the 10,000 difference.
        QTest::newRow("declared other position taxes the sale") << qint64(1000) << 100 << 1 << 5 << qint64(900)
                                                                << 0 << 0 << qint64(26000);
        QTest::newRow("unknown method") << qint64(1000) << 1000 << 2 << 0 << qint64(900) << 0 << 0 << qint64(0);
        // 1 yen x 0.26 = 0.26 gives 0, and -5 x 0.26 = -1.3 gives -1, so truncation goes toward
        // zero on both signs.
        QTest::newRow("truncated toward zero") << qint64(1001) << 1 << 1 << 0 << qint64(1000) << 0 << 0
                                               << qint64(0);
        QTest::newRow("negative truncated toward zero") << qint64(999) << 5 << 1 << 0 << qint64(1000) << 0 << 0
                                                        << qint64(-1);
    }
    void capitalGainsTax()
    {
        QFETCH(qint64, exitPrice);
        QFETCH(qint32, shares);
        QFETCH(int, method);
        QFETCH(int, position);
        QFETCH(qint64, entryPrice);
        QFETCH(qint32, entryFee);
        QFETCH(qint32, exitFee);
        QFETCH(qint64, expected);
        // Fees go in as plain qint32 yen while prices go through yen(). The method is narrowed to
        // qint16.
        QCOMPARE(GetStockTax(yen(exitPrice), shares, qint16(method), position, yen(entryPrice), entryFee, exitFee)
                     .truncated(),
                 expected);
    }

    void transactionTaxRule()
    {
        QCOMPARE(transactionTax(1234, 1000), 1234);
        QCOMPARE(transactionTax(555, 100), 55);
        QCOMPARE(transactionTax(999, 1), 0);
        QCOMPARE(transactionTax(2.5, 1000), 2);   // 2.5 rounds to 2
        QCOMPARE(transactionTax(3.5, 1000), 4);   // 3.5 rounds to 4
        // Here the test expects HoldingsError::Fault to be thrown, not a reported zero. The
        // product 100,000 x 30,000 = 3,000,000,000 lies beyond the signed 32-bit range.
        QVERIFY_THROWS_EXCEPTION(HoldingsError::Fault, transactionTax(100000, 30000));
    }

    // A currency amount out of range is the function's own fault: reported, 0.
    void faultsAreReportedAndGiveZero()
    {
        // A scaled amount of 1 shifted left by 60 makes GetTesuryou report its own name and return
        // 0 instead of throwing.
        QCOMPARE(GetTesuryou(Currency::fromScaled(qint64(1) << 60), 100000).truncated(), 0);
        QCOMPARE(m_reports, QStringList{"GetTesuryou"});
        // Clearing between the two calls keeps the second comparison to the single name
        // GetStockTax.
        m_reports.clear();
        QCOMPARE(GetStockTax(Currency::fromScaled(qint64(1) << 60), 100000, 0, 0, yen(1), 0, 0).truncated(), 0);
        QCOMPARE(m_reports, QStringList{"GetStockTax"});
    }

    void entryTotals()
    {
        // EntrySide carries price, shares and commission as text. The total is 1,000 x 1,000 +
        // 12,075 = 1,012,075, and bunki divides it by the shares, giving 1012.075.
        EntryTotals t = CalcTotal(EntrySide{"1000", "1000", "12075"});
        QCOMPARE(*t.totaltate, QString("1012075"));
        QCOMPARE(*t.bunki, QString("1012.075"));
        t = CalcTotal(EntrySide{"1000", "", "12075"});
        QCOMPARE(*t.totaltate, QString("12075"));
        QCOMPARE(*t.bunki, QString("12075")); // no shares: the whole total
        // Zero shares behave like blank ones: bunki is the whole 500 rather than a division by
        // zero.
        t = CalcTotal(EntrySide{"1000", "0", "500"});
        QCOMPARE(*t.bunki, QString("500"));
        // 3,000,000 shares at 1,000 yen leave the 32-bit range: no figure at all.
        t = CalcTotal(EntrySide{"1000", "3000000", ""});
        QVERIFY(t.failed);
        // On failure both optional figures stay empty, so a caller has no half-worked value to
        // show.
        QVERIFY(!t.totaltate && !t.bunki);
        t = CalcTotal(EntrySide{"abc", "10", ""});
        QVERIFY(t.failed);
    }

    void exitTotals()
    {
        ExitSide in;
        in.position = 0;
        in.kai = "1000";
        in.maisuu = "1000";
        in.ktesu = "12075";
        in.uri = "1100";
        in.utesu = "13020";
        in.taxYuuka = "11550";
        in.taxTorihiki = "0";
        in.totaltate = "1012075";
        // 2001/02/03 to 2002/02/03 is 365 days, which makes the annual yield equal the profit
        // rate.
        in.kyy = "2001";
        in.kmm = "02";
        in.kdd = "03";
        in.uyy = "2002";
        in.umm = "02";
        in.udd = "03";
        // ukewatashi = 1,100 x 1,000 - 13,020 - 11,550 - 0 = 1,075,430. soneki = 1,075,430 -
        // 1,012,075 = 63,355. riekiritsu = 63,355 / 1,012,075 x 100 = 6.2599.
        ExitTotals t = CalcUriTotal(in);
        QVERIFY(!t.failed);
        QCOMPARE(*t.ukewatashi, QString("1075430"));
        QCOMPARE(*t.soneki, QString("63355"));
        QCOMPARE(*t.riekiritsu, QString("6.2599"));
        QCOMPARE(*t.nenri, QString("6.2599"));
        in.uyy = "2001";
        in.udd = "04";
        // One day held: the 6.2599... rate times 365 gives 2284.8677.
        QCOMPARE(*CalcUriTotal(in).nenri, QString("2284.8677"));
        in.udd = "03"; // the same day counts as one
        QCOMPARE(*CalcUriTotal(in).nenri, QString("2284.8677"));
        in.kdd = "04"; // exit before entry: the opposite sign
        in.udd = "03";
        // A span of minus one day gives the one-day figure with its sign turned.
        QCOMPARE(*CalcUriTotal(in).nenri, QString("-2284.8677"));

        // No position: the profit keeps its text, the rest is worked out.
        in.position = -1;
        // With position -1 the typed profit 100 is not rewritten, so soneki stays empty. It still
        // drives the rate: 100 / 1,012,075 x 100 = 0.0099.
        in.soneki = "100";
        t = CalcUriTotal(in);
        QVERIFY(!t.soneki);
        QCOMPARE(*t.ukewatashi, QString("1075430"));
        QCOMPARE(*t.riekiritsu, QString("0.0099"));

        // Without valid dates the yield is left alone.
        in.position = 0;
        // February 30 is no valid date, so nenri stays empty.
        in.kdd = "30";
        in.kmm = "02";
        QVERIFY(!CalcUriTotal(in).nenri);

        // A 32-bit overflow stops the routine: the settlement is not written.
        in.maisuu = "3000000";
        // 3,000,000 x 1,100 is past 2^31 - 1.
        t = CalcUriTotal(in);
        QVERIFY(t.failed);
        QVERIFY(!t.ukewatashi);
    }

    // A short position's yield follows its profit, not settlement minus cost.
    void shortYieldFollowsProfit()
    {
        ExitSide in;
        in.position = 1;
        in.kai = "1100";
        in.maisuu = "1000";
        in.ktesu = "13020";
        in.uri = "1000";
        in.utesu = "12075";
        in.taxYuuka = "10500";
        in.taxTorihiki = "0";
        in.totaltate = "1113020";
        in.kyy = "2001";
        in.kmm = "01";
        in.kdd = "01";
        in.uyy = "2002";
        in.umm = "01";
        in.udd = "01";
        const ExitTotals t = CalcUriTotal(in);
        // 1,000 x 1,000 - 12,075 - 10,500 = 977,425. The rate is the profit over the entry total:
        // 64,405 / 1,113,020 x 100 = 5.7865.
        QCOMPARE(*t.ukewatashi, QString("977425"));
        QCOMPARE(*t.soneki, QString("64405")); // 1,100,000 - 1,000,000 - 35,595
        QCOMPARE(*t.riekiritsu, QString("5.7865"));
        QCOMPARE(*t.nenri, QString("5.7865")); // held 365 days: the yield is the profit rate
    }

    void simulationOfALongTrade()
    {
        SonekiSimulation sim;
        SonekiSimulation::Inputs in;
        in.entryPrice = 1000;
        in.shares = 1000;
        // Only price and shares are set; the other inputs keep their defaults. fill returns true
        // here, and the overflow case below shows it returning false.
        QVERIFY(sim.fill(in));
        // Rows step by baseStep(1000) = 10 from 500, so row n exits at 500 + 10n and row 50 sits
        // on the entry price.
        QCOMPARE(sim.row(0).exitPrice.truncated(), 500);
        QCOMPARE(sim.row(50).exitPrice.truncated(), 1000);
        QCOMPARE(sim.row(100).exitPrice.truncated(), 1500);
        const SonekiRow &r53 = sim.row(53);
        QCOMPARE(r53.entryCommission, 12075);
        // Row 53 exits at 1,030. On 1,030,000 the commission is 12,358 and the 1.05% tax 10,815,
        // so the settlement is 1,006,827. The profit is 1,006,827 - 1,012,075 = -5,248, a rate of
        // -0.5185.
        QCOMPARE(r53.exitCommission, 12358);
        QCOMPARE(r53.capitalTax, 10815);
        QCOMPARE(r53.entryTotal, 1012075);
        QCOMPARE(r53.settlement, 1030000 - 12358 - 10815);
        QCOMPARE(r53.profit, -5248);
        QCOMPARE(r53.profitRate, -0.5185);
        // Row 54 at 1,040 is the first row shown with a positive profit, and findBreakEven settles
        // on it.
        QCOMPARE(sim.row(54).profit, 4552);
        sim.findBreakEven();
        QVERIFY(sim.breakEvenFound());
        QCOMPARE(sim.BunkiIndex(), 54);
        QCOMPARE(sim.row(54).exitPrice.truncated(), 1040);
    }

    void shortTradeHasNoBreakEven()
    {
        SonekiSimulation sim;
        SonekiSimulation::Inputs in;
        in.entryPrice = 1000;
        in.shares = 1000;
        in.position = 1;
        QVERIFY(sim.fill(in));
        // The short gains 40 yen a share. 11,592 is the commission on 960,000 and 10,080 its 1.05%
        // tax, besides the 12,075 paid on entry.
        QCOMPARE(sim.row(46).profit, 40000 - 12075 - 11592 - 10080); // bought back at 960
        sim.findBreakEven();
        // For position 1 the test expects no break-even row at all.
        QVERIFY(!sim.breakEvenFound());
    }

    void baseStep()
    {
        // The step grows tenfold at 1,000, 10,000 and 100,000, starting from 1 below 1,000.
        QCOMPARE(SonekiSimulation::baseStep(999), 1);
        QCOMPARE(SonekiSimulation::baseStep(1000), 10);
        QCOMPARE(SonekiSimulation::baseStep(9999), 10);
        QCOMPARE(SonekiSimulation::baseStep(10000), 100);
        QCOMPARE(SonekiSimulation::baseStep(99999), 100);
        QCOMPARE(SonekiSimulation::baseStep(100000), 1000);
    }

    void exitsAtZeroAndBelow()
    {
        SonekiSimulation sim;
        SonekiSimulation::Inputs in;
        in.entryPrice = 400;
        in.shares = 1000;
        // scale multiplies the step: baseStep(400) = 1 times 10 makes 10 yen a row, so row 0 is
        // 400 - 50 x 10 = -100.
        in.scale = 10;
        QVERIFY(sim.fill(in));
        QCOMPARE(sim.row(0).exitPrice.truncated(), -100);
        // A negative exit still takes the 2,625 minimum commission. The tax is 1.05% of -100,000,
        // i.e. -1,050. At exactly 0 the commission is 0.
        QCOMPARE(sim.row(0).exitCommission, 2625);
        QCOMPARE(sim.row(0).capitalTax, -1050);
        QCOMPARE(sim.row(10).exitPrice.truncated(), 0);
        QCOMPARE(sim.row(10).exitCommission, 0);
    }

    // An overflow ends the run at its row: earlier rows new, later rows old.
    void simulationOverflowStopsAtItsRow()
    {
        SonekiSimulation sim;
        SonekiSimulation::Inputs in;
        in.entryPrice = 1000;
        // A first run with 10 shares fills every row, so rows past a later overflow can be seen
        // keeping these values.
        in.shares = 10;
        QVERIFY(sim.fill(in));
        in.shares = 2000000; // exit prices above 1,073 leave the 32-bit range
        QVERIFY(!sim.fill(in));
        // 1,070 x 2,000,000 = 2,140,000,000 is still below 2^31 - 1, so row 57 holds the new
        // shares. Row 58 at 1,080 overflows and the run stops there, leaving row 59 from the first
        // fill.
        QCOMPARE(sim.row(57).shares, 2000000);
        QCOMPARE(sim.row(57).exitPrice.truncated(), 1070);
        QCOMPARE(sim.row(59).shares, 10);
    }

    void manualCommissionsAndTransactionTax()
    {
        SonekiSimulation sim;
        SonekiSimulation::Inputs in;
        in.entryPrice = 1000;
        in.shares = 1000;
        // Given commissions replace the computed ones in the rows. With transactionTax set, row 60
        // at 1,100 adds 1,100 on 1,100,000.
        in.entryCommission = 500;
        in.exitCommission = 700;
        in.transactionTax = true;
        QVERIFY(sim.fill(in));
        QCOMPARE(sim.row(60).entryCommission, 500);
        QCOMPARE(sim.row(60).exitCommission, 700);
        QCOMPARE(sim.row(60).transactionTax, 1100);
        // The 100,000 gain, less both commissions, the 11,550 tax (1.05% of 1,100,000) and the
        // transaction tax.
        QCOMPARE(sim.row(60).profit, 100000 - 500 - 700 - 11550 - 1100);
    }

    void scaleClicks()
    {
        SonekiSimulation sim;
        QList<int> seen;
        // On a fresh simulation nextScale yields 2 through 10, then wraps to 1.
        for (int i = 0; i < 11; ++i)
            seen << sim.nextScale();
        QCOMPARE(seen, (QList<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2}));
    }

    void markToMarket()
    {
        // One HoldingsPanels gathers the current, past and total tallies over successive
        // valueTrade calls, so every later check depends on the trades valued before it.
        HoldingsPanels p;
        // Open long trade, price up: commission computed at both prices.
        HoldingTrade open{1000, 1000, 0, 0, "//", {0, 0, 0, 0}};
        // The 100,000 gain, less 12,075 commission on 1,000,000, 13,020 on 1,100,000 and 11,550,
        // which is 1.05% of 1,100,000.
        QCOMPARE(valueTrade(open, 1100, p), std::optional<qint64>(100000 - 12075 - 13020 - 11550));
        // Open short trade whose price fell: a gainer.
        HoldingTrade shortOpen{1000, 1100, 0, 0, "//", {1, 13020, 0, 1}};
        const qint64 g = valueTrade(shortOpen, 1000, p).value();
        // From this short trade's net of 74,905, 26% is taken off, truncated toward zero by the
        // qint64 cast.
        QCOMPARE(g, 100000 - 13020 - 12075 - qint64((100000 - 13020 - 12075) * 0.26));
        // Closed trade with a stored profit of 0, sold at its entry price.
        HoldingTrade closed{100, 500, 500, 0, "2001/02/03", {-1, 0, 0, 0}};
        valueTrade(closed, 400, p);
        // Of the two open trades one rose and one fell against entry, yet both count as gainers.
        // Their value is shares times today's price: 1,000 x 1,100 plus 1,000 x 1,000.
        QCOMPARE(p.current.count, 2);
        QCOMPARE(p.current.up, 1);
        QCOMPARE(p.current.down, 1);
        QCOMPARE(p.current.gainers, 2);
        QCOMPARE(p.current.value, 1100000 + 1000000);
        QCOMPARE(p.past.count, 1);
        QCOMPARE(p.past.up, 1);      // sold at its entry price
        QCOMPARE(p.past.gainers, 0); // a profit of 0 is no gain
        QCOMPARE(p.past.value, 40000); // today's price, not the exit price
        QCOMPARE(p.total.count, 3);
        QCOMPARE(p.total.value, 2140000);

        // Without a price on the day: a closed trade counts with its realised
        // profit, by its exit price against its entry price, and adds no
        // market value; an open trade is left out.
        HoldingTrade closedGain{100, 700, 1147, 44690, "2004/02/10", {0, 0, 0, 0}};
        HoldingTrade closedLoss{200, 900, 850, -12000, "2004/02/12", {0, 0, 0, 1}};
        HoldingTrade openUnpriced{100, 700, 0, 0, "//", {0, 0, 0, 0}};
        // Without a price each call returns nullopt, yet closed trades still update the tallies.
        QCOMPARE(valueTrade(closedGain, std::nullopt, p), std::nullopt);
        QCOMPARE(valueTrade(closedLoss, std::nullopt, p), std::nullopt);
        QCOMPARE(valueTrade(openUnpriced, std::nullopt, p), std::nullopt);
        QCOMPARE(p.past.count, 3);
        QCOMPARE(p.past.up, 2);
        QCOMPARE(p.past.down, 1);
        QCOMPARE(p.past.gainers, 1);
        // closedGain exited at 1,147 over 700, so it counts up and as a gainer. closedLoss exited
        // at 850 under 900, so it counts down. Their stored profits add 32,690 to the result, and
        // the value stays 40,000.
        QCOMPARE(p.past.result, 44690 - 12000);
        QCOMPARE(p.past.value, 40000);
        QCOMPARE(p.current.count, 2);
        QCOMPARE(p.current.value, 2100000);
        QCOMPARE(p.total.count, 5);
        QCOMPARE(p.total.up, 3);
        QCOMPARE(p.total.down, 2);
        QCOMPARE(p.total.gainers, 3);
        QCOMPARE(p.total.result, p.current.result + 44690 - 12000);
        QCOMPARE(p.total.value, 2140000);

        // Zero is written with a plus sign.
        QCOMPARE(profitText(0), QString("+0"));
        QCOMPARE(profitText(-5), QString("-5"));
    }

    void quotePageExtractor_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("label");
        QTest::addColumn<QString>("expected");
        // An empty value is expected when a closing cell follows the label first. A closing header
        // cell does not end it.
        QTest::newRow("price after </TD> is cut off")
            << "<td>取引値</td><td><b>1,000</b></td>" << int(Label::Price) << "";
        QTest::newRow("closing header cell is no end") << "<th>取引値</th><td><b>1,000</b></td>"
                                                       << int(Label::Price) << "1,000";
        // The price starts at the bold tag after a <br>. The volume starts one character past the
        // <br>, so the newline is dropped.
        QTest::newRow("price does not open at <BR>") << "取引値<br>15:00 <b>980</b>" << int(Label::Price) << "980";
        QTest::newRow("volume opens one past <BR>") << "<td>出来高<br>\n52,000</td>" << int(Label::Volume)
                                                    << "52,000";
        QTest::newRow("first occurrence only") << "始値<b>1</b> 始値<b>2</b>" << int(Label::Open) << "1";
        QTest::newRow("tags are case-blind") << "高値<B>77</b>" << int(Label::High) << "77";
        QTest::newRow("no label") << "<b>5</b>" << int(Label::Low) << "";
        // An end tag more than 100 characters away yields nothing.
        QTest::newRow("end beyond 100 characters") << "安値<b>" + QString(120, 'x') + "</b>" << int(Label::Low)
                                                   << "";
    }
    void quotePageExtractor()
    {
        QFETCH(QString, page);
        QFETCH(int, label);
        QFETCH(QString, expected);
        const PageLabel &l = PageLabels::get(Label(label));
        // Get_HtmlValue receives the label text, its length, the image marker and its length from
        // PageLabels.
        QCOMPARE(MyStockQuote::Get_HtmlValue(page, l.label, l.labelLength, l.image, l.imageLength), expected);
    }

    void quoteChangeAndSpecialQuote()
    {
        // Pins caption and colour for a fall of 12 on 1,012 (-1.19%, shown as -1.2%), for no
        // change, and for a previous value of 0.
        QCOMPARE(MyStockQuote::change(1000, 1012)->caption, QString("-12(-1.2%)"));
        QCOMPARE(MyStockQuote::change(1000, 1012)->colour, 0xFF8080);
        QCOMPARE(MyStockQuote::change(1000, 1000)->caption, QString("0(0.0%)"));
        QCOMPARE(MyStockQuote::change(1000, 1000)->colour, 0xC000);
        QCOMPARE(MyStockQuote::change(5, 0)->caption, QString("5(+500.0%)"));
        QCOMPARE(MyStockQuote::change(5, 0)->colour, 0xFF);
        const QString tail = PageLabels::specialQuoteImageTail();
        // A marker tail after "(" is replaced by the special-quote text, and a value without it
        // passes unchanged. The bare tail alone gives no value.
        QCOMPARE(*MyStockQuote::specialQuote("1,230(" + tail), QString("1,230(特別)"));
        QCOMPARE(*MyStockQuote::specialQuote("1,230"), QString("1,230"));
        QVERIFY(!MyStockQuote::specialQuote(tail)); // shorter than the marker
    }

    // The trade table: explicit columns in binding order, numbering over all
    // stocks, blank rules of insert and update, delete.
    void tradeTable()
    {
        // TestEnv supplies a copy of the delivered database. The fixed clock makes upkeep and
        // dates repeatable until Clock::reset at the end.
        TestEnv env;
        const QString db = env.installDeliveredDb();
        Clock::setFixed(QDateTime(QDate(2004, 3, 10), QTime(10, 0)));
        QString error;
        QVERIFY2(KabuDatabase::open(db, &error), qPrintable(error));
        QVERIFY2(KabuDatabase::upkeep(KabuDB(), Clock::today(), &error), qPrintable(error));

        MyStockTexts f;
        f.scode = "7203";
        f.kymd = "2004/01/05";
        f.uymd = "//";
        f.urikai = 0;
        f.kaine = "3450";
        f.many = "  "; // blank: 0 in a new row
        f.nenri = "6.2599";
        QList<qint32> shown;
        const auto show = [&shown](qint32 n) { shown << n; };
        // An empty number means insert. The show callback receives the new row's number, counted
        // over all stocks, so 6758 gets 2 after 7203's 1.
        QCOMPARE(MyStockStore::save(f, "", show), MyStockStore::Saved::Inserted);
        QCOMPARE(shown, QList<qint32>{1});
        f.scode = "6758";
        QCOMPARE(MyStockStore::save(f, "", show), MyStockStore::Saved::Inserted);
        QCOMPARE(shown.last(), 2);

        const auto row = MyStockStore::load("7203", 1);
        QVERIFY(row);
        QCOMPARE(row->value("KYMD").toString(), QString("2004/01/05"));
        QCOMPARE(row->value("UYMD").toString(), QString("//"));
        // A blank MANY is stored as 0. ORDER and TAXSELECT, never set on f, come back as -1.
        QCOMPARE(row->value("MANY").toInt(), 0);
        QCOMPARE(row->value("ORDER").toInt(), -1);
        QCOMPARE(row->value("TAXSELECT").toInt(), -1);
        QCOMPARE(row->value("NENRI").toDouble(), 6.2599);
        // The columns stand in the delivered table's order.
        QCOMPARE(Database::fields(KabuDB(), "MYSTOCK"), MyStockStore::columns());

        // An update: spaces are no number there.
        f.scode = "7203";
        // The same "  " MANY fails when saving under number "1".
        QCOMPARE(MyStockStore::save(f, "1", show), MyStockStore::Saved::Failed);
        f.many = "";
        f.kaine = "3500";
        QCOMPARE(MyStockStore::save(f, "1", show), MyStockStore::Saved::Updated);
        QCOMPARE(MyStockStore::load("7203", 1)->value("KAINE").toInt(), 3500);
        // A changed code under the same number adds a trade.
        f.scode = "9984";
        // Saving 9984 under number 1 leaves 7203's row in place and inserts a new one numbered 3.
        QCOMPARE(MyStockStore::save(f, "1", show), MyStockStore::Saved::Inserted);
        QCOMPARE(shown.last(), 3);
        // Deleting the largest number gives it out again.
        QVERIFY(MyStockStore::remove("9984", 3));
        // Once number 3 is removed, the largest left is 2, so nextOrderCount offers 3 again.
        QCOMPARE(*MyStockStore::nextOrderCount(), 3);
        // A code holding a quote is a value, never part of the statement.
        f.scode = "1'; DROP TABLE MYSTOCK; --";
        f.kaine = "1";
        // The result is ignored; the check is only that MYSTOCK still exists after a code
        // containing a quote and SQL text.
        MyStockStore::save(f, "", show);
        QVERIFY(Database::hasTable(KabuDB(), "MYSTOCK"));

        // Closing before resetting the clock leaves later cases with no open database and no fixed
        // date.
        KabuDatabase::close();
        Clock::reset();
    }
};

// QTEST_MAIN runs initTestCase first, then each private slot in declaration order with init before
// it.
QTEST_MAIN(TestHoldingsCalc)
#include "test_holdingscalc.moc"
