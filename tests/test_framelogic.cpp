// The frame's rules that need no window: window arrangements, the message
// panel's width, the browser window's layout, slot tables and the frame's
// own settings.
#include "framegeometry.h"
#include "framesettings.h"
#include "minutetimers.h"
#include "settingsstore.h"
#include "stocklookup.h"
#include "testenv.h"
#include "windowarrangement.h"
#include "windowslots.h"

#include <QSqlField>
#include <QSqlRecord>
#include <QtTest>

using Cells = QVector<std::optional<QRect>>;
// Registers the vector of optional rectangles with the meta-type system, which QTest::addColumn
// and QFETCH need to carry it through a data row; an empty optional marks a window that gets no
// cell.
Q_DECLARE_METATYPE(Cells)

class TestFrameLogic : public QObject
{
    Q_OBJECT
    TestEnv *m_env = nullptr;

private slots:
    // The application name set here is the same one profileNameDefaults passes as the first
    // argument to SettingsStore::GetSetting.
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("Kabrelo")); }
    // Each test starts with a new TestEnv, which cleanup deletes again; profileNameDefaults
    // expects to find the default profile name when it starts.
    void init() { m_env = new TestEnv; }
    void cleanup() { delete m_env; }

    void boardCells_data()
    {
        // One flag per window: true takes a cell, while false, a minimised window, yields an empty
        // optional and uses up no cell.
        QTest::addColumn<QVector<bool>>("takes");
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("bordWidth");
        QTest::addColumn<int>("bordHeight");
        QTest::addColumn<Cells>("cells");
        // a and b are the first two cells of a row of 1720 x 740 boards.
        const QRect a(0, 0, 1720, 740), b(1720, 0, 1720, 740);
        QTest::newRow("no window") << QVector<bool>{} << 15360 << 1720 << 740 << Cells{};
        // 3500 / 1720 = 2.03 gives two columns, so the third window wraps to x 0 one board height
        // down, at y 740.
        QTest::newRow("rows fill left to right") << QVector<bool>{true, true, true} << 3500 << 1720 << 740
                                                 << Cells{a, b, QRect(0, 740, 1720, 740)};
        // The minimised second window leaves the position where it was, so the third window lands
        // in cell b.
        QTest::newRow("minimised window takes no cell")
            << QVector<bool>{true, false, true} << 15360 << 1720 << 740 << Cells{a, std::nullopt, b};
        QTest::newRow("only minimised windows") << QVector<bool>{false, false} << 15360 << 1720 << 740
                                                << Cells{std::nullopt, std::nullopt};
        // The whole screen counts: 15360 / 2745 = 5.6, five columns.
        QTest::newRow("full-size boards on a 1024 pixel screen")
            << QVector<bool>(6, true) << 15360 << 2745 << 2000
            << Cells{QRect(0, 0, 2745, 2000), QRect(2745, 0, 2745, 2000), QRect(5490, 0, 2745, 2000),
                     QRect(8235, 0, 2745, 2000), QRect(10980, 0, 2745, 2000), QRect(0, 2000, 2745, 2000)};
        // Here 3000 / 2745 = 1.09 gives one column, so the second full-size board goes below the
        // first, at y 2000.
        QTest::newRow("board width 0 arranges full-size boards")
            << QVector<bool>{true, true} << 3000 << 0 << 0
            << Cells{QRect(0, 0, 2745, 2000), QRect(0, 2000, 2745, 2000)};
        // Although 1000 / 1720 rounds down to 0, one column is still used, so the windows stack at
        // y 0 and 740.
        QTest::newRow("screen narrower than a board: one column")
            << QVector<bool>{true, true} << 1000 << 1720 << 740 << Cells{a, QRect(0, 740, 1720, 740)};
    }
    void boardCells()
    {
        QFETCH(QVector<bool>, takes);
        QFETCH(int, screen);
        QFETCH(int, bordWidth);
        QFETCH(int, bordHeight);
        QFETCH(Cells, cells);
        // The whole vector is compared, so the result must hold exactly one entry per flag in
        // takes, in the same order.
        QCOMPARE(WindowArrangement::boardCells(takes, screen, bordWidth, bordHeight), cells);
    }

    void tiled_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVector<QRect>>("rects");
        // The Tile kind travels through the data table as an int and is cast back in tiled().
        const int above = int(WindowArrangement::Tile::OneAboveOther);
        const int side = int(WindowArrangement::Tile::SideBySide);
        QTest::newRow("none") << 0 << side << QVector<QRect>{};
        QTest::newRow("one fills the area") << 1 << side << QVector<QRect>{QRect(0, 0, 600, 400)};
        // Every row uses the 600 x 400 area set in tiled(); side by side halves the width to 300
        // per column at the full height of 400.
        QTest::newRow("two side by side") << 2 << side
                                          << QVector<QRect>{QRect(0, 0, 300, 400), QRect(300, 0, 300, 400)};
        QTest::newRow("two one above the other")
            << 2 << above << QVector<QRect>{QRect(0, 0, 600, 200), QRect(0, 200, 600, 200)};
        // Five side by side: two columns, the last one takes the remaining three.
        QTest::newRow("five side by side")
            << 5 << side
            << QVector<QRect>{QRect(0, 0, 300, 200), QRect(0, 200, 300, 200), QRect(300, 0, 300, 133),
                              QRect(300, 133, 300, 133), QRect(300, 266, 300, 133)};
        // One above the other fills rows first, the last row taking the remaining three.
        QTest::newRow("five one above the other")
            << 5 << above
            << QVector<QRect>{QRect(0, 0, 300, 200), QRect(300, 0, 300, 200), QRect(0, 200, 200, 200),
                              QRect(200, 200, 200, 200), QRect(400, 200, 200, 200)};
        // Both kinds make a 2 x 2 grid of 300 x 200 cells for four windows and differ only in
        // order: one above the other fills the top row first, and side by side fills the left
        // column first.
        QTest::newRow("four one above the other: rows first")
            << 4 << above
            << QVector<QRect>{QRect(0, 0, 300, 200), QRect(300, 0, 300, 200), QRect(0, 200, 300, 200),
                              QRect(300, 200, 300, 200)};
        QTest::newRow("four side by side: columns first")
            << 4 << side
            << QVector<QRect>{QRect(0, 0, 300, 200), QRect(0, 200, 300, 200), QRect(300, 0, 300, 200),
                              QRect(300, 200, 300, 200)};
        // 400 / 3 = 133 after rounding down, so the three rows end at y 399 and one pixel row
        // stays uncovered; the five-window rows use the same 133.
        QTest::newRow("three one above the other")
            << 3 << above
            << QVector<QRect>{QRect(0, 0, 600, 133), QRect(0, 133, 600, 133), QRect(0, 266, 600, 133)};
    }
    void tiled()
    {
        QFETCH(int, count);
        QFETCH(int, kind);
        QFETCH(QVector<QRect>, rects);
        QCOMPARE(WindowArrangement::tiled(QSize(600, 400), count, WindowArrangement::Tile(kind)), rects);
    }

    void newWindowsOpenCascadedInsideTheArea_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("index");
        QTest::addColumn<QPoint>("spot");
        // An area 1000 x 600 with a step of 25: at most 600 / 75 = 8 steps down.
        QTest::newRow("first at the top left") << QSize(300, 200) << 0 << QPoint(0, 0);
        // Each index moves the spot one step of 25 right and down, so index 2 gives 50, 50.
        QTest::newRow("third two steps in") << QSize(300, 200) << 2 << QPoint(50, 50);
        // Index 9 lies past the last step down the 600-high area, so the cascade starts again at
        // the top left.
        QTest::newRow("after the last step, the top left again") << QSize(300, 200) << 9 << QPoint(0, 0);
        // 900 wide: only four steps before its right edge would pass the area's.
        QTest::newRow("wide window: fourth step") << QSize(900, 200) << 4 << QPoint(100, 100);
        // A 900-wide window has 1000 - 900 = 100 pixels of room, which is four steps of 25, so
        // index 4 still fits at 100 and index 5 wraps to 0.
        QTest::newRow("wide window: back at the left") << QSize(900, 200) << 5 << QPoint(0, 0);
        // 600 - 575 = 25 leaves room for one step, so index 2 is already back at the top.
        QTest::newRow("tall window: one step") << QSize(300, 575) << 1 << QPoint(25, 25);
        QTest::newRow("tall window: back at the top") << QSize(300, 575) << 2 << QPoint(0, 0);
        // A window larger than the area has room for no step, so even index 3 places it at the top
        // left.
        QTest::newRow("larger than the area") << QSize(1200, 700) << 3 << QPoint(0, 0);
    }
    void newWindowsOpenCascadedInsideTheArea()
    {
        QFETCH(QSize, window);
        QFETCH(int, index);
        QFETCH(QPoint, spot);
        QCOMPARE(WindowArrangement::newWindowSpot(QSize(1000, 600), window, index, 25), spot);
    }

    void iconsLineUpAlongTheBottom()
    {
        // Icons are 160 x 30 in a 350 x 400 area. The first row sits at 400 - 30 = 370, and since
        // 350 / 160 = 2 icons fit across, the third starts a new row 30 higher, at 0, 340.
        const QVector<QPoint> p = WindowArrangement::iconPositions(
            QSize(350, 400), {QSize(160, 30), QSize(160, 30), QSize(160, 30)});
        QCOMPARE(p, (QVector<QPoint>{QPoint(0, 370), QPoint(160, 370), QPoint(0, 340)}));
    }

    void messagePanelFollowsTheFrame_data()
    {
        // running is the panel width carried from one resize to the next; last and present are the
        // frame widths before and after the resize.
        QTest::addColumn<int>("running");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("present");
        QTest::addColumn<int>("newRunning");
        QTest::addColumn<int>("applied"); // -1: not applied
        // The change in frame width is added to the running width: 8555 + (15000 - 11310) = 12245,
        // which is also applied.
        QTest::newRow("wider") << 8555 << 11310 << 15000 << 12245 << 12245;
        QTest::newRow("narrower") << 8555 << 11310 << 9000 << 6245 << 6245;
        // 8555 + (2000 - 11310) = -755. The running width keeps this negative value, but nothing
        // is applied.
        QTest::newRow("narrowed past the panel's width") << 8555 << 11310 << 2000 << -755 << -1;
        // Widening by 500 from -755 gives -255, which is still below 0, so nothing is applied.
        // Because the negative total is kept rather than clamped, the next row reaches exactly
        // 245.
        QTest::newRow("widened, still below 0") << -755 << 2000 << 2500 << -255 << -1;
        QTest::newRow("widened back to 0 or more") << -255 << 2500 << 3000 << 245 << 245;
    }
    void messagePanelFollowsTheFrame()
    {
        QFETCH(int, running);
        QFETCH(int, last);
        QFETCH(int, present);
        QFETCH(int, newRunning);
        QFETCH(int, applied);
        // applied is an optional that stays empty when no width is to be set; value_or(-1) maps
        // that onto the -1 in the table.
        const auto r = FrameGeometry::followWidth(running, last, present);
        QCOMPARE(r.runningWidth, newRunning);
        QCOMPARE(r.applied.value_or(-1), applied);
    }

    void placementComesOntoTheScreen_data()
    {
        QTest::addColumn<QRect>("placement");
        QTest::addColumn<QRect>("placed");
        // A work area of 1600 x 970 under a 30-pixel panel at the top.
        QTest::newRow("inside stays") << QRect(100, 100, 800, 600) << QRect(100, 100, 800, 600);
        QTest::newRow("whole area stays") << QRect(0, 30, 1600, 970) << QRect(0, 30, 1600, 970);
        // The rectangle is moved back rather than shrunk: x becomes 1600 - 902 = 698, and y
        // becomes the area's bottom of 1000 minus 725, which is 275.
        QTest::newRow("past the right and bottom") << QRect(1300, 500, 902, 725) << QRect(698, 275, 902, 725);
        // The left and top edges are pulled in to the area's 0 and 30, and the size is kept.
        QTest::newRow("left of and above the area") << QRect(-200, 0, 800, 600) << QRect(0, 30, 800, 600);
        // A rectangle wholly off the screen is moved until its right and bottom edges meet the
        // area's: 1600 - 800 = 800 and 1000 - 600 = 400.
        QTest::newRow("wholly off the screen") << QRect(3000, 2000, 800, 600) << QRect(800, 400, 800, 600);
        // Too large both ways: the size is cut to the area's 1600 x 970 and the rectangle is set
        // at the area's top left.
        QTest::newRow("larger than the area") << QRect(0, 0, 1602, 1025) << QRect(0, 30, 1600, 970);
        // Only the width exceeds 1600, so it is cut and x is moved to 0; y stays at 100 because
        // 100 + 500 fits under 1000.
        QTest::newRow("wider, off to the left") << QRect(-50, 100, 2000, 500) << QRect(0, 100, 1600, 500);
    }
    void placementComesOntoTheScreen()
    {
        QFETCH(QRect, placement);
        QFETCH(QRect, placed);
        // The work area starts at y 30 and ends at 30 + 970 = 1000.
        QCOMPARE(FrameGeometry::onScreen(placement, QRect(0, 30, 1600, 970)), placed);
    }

    void browserLayout()
    {
        // By the expected values, the page is 120 narrower than 8730 and 680 shorter than 4125
        // (4125 - 680 = 3445), and the address line starts 20 below it, at 3465.
        auto l = BrowserLayout::compute(8730, 4125);
        QCOMPARE(l.page, QRect(0, 0, 8610, 3445));
        // The address line gets the width left after 1695, 255 and 125 are taken away: 8730 - 2075
        // = 6655, at a height of 255.
        QCOMPARE(l.address, QRect(0, 3465, 8730 - 1695 - 255 - 125, 255));
        QCOMPARE(l.cover.left(), l.address.width());
        QCOMPARE(l.sign.left(), l.address.width());
        // The cover and the sign both start where the address line ends; the progress bar starts
        // 255 further right, at the same top as the address line.
        QCOMPARE(l.progress.left(), l.address.width() + 255);
        QCOMPARE(l.progress.top(), 3465);
        // Shrunk to 680 twips or less: the page is 1 twip high, the address line just below.
        l = BrowserLayout::compute(3000, 600);
        // 600 - 680 would be negative, so the page keeps a height of 1 and the address line
        // follows 20 below it, at 21.
        QCOMPARE(l.page.height(), 1);
        QCOMPARE(l.address.top(), 21);
    }

    void slotsHoldZeroTo999()
    {
        // A fixed table of slots 0 to 999: set returns false for an index outside that range, and
        // at returns nullptr for one.
        WindowSlots table;
        QObject a, b;
        QVERIFY(table.set(0, &a));
        QVERIFY(table.set(999, &b));
        QVERIFY(!table.set(1000, &a));
        QVERIFY(!table.set(-1, &a));
        QCOMPARE(table.at(999), &b);
        QCOMPARE(table.at(1000), nullptr);
        // A slot used again drops the earlier reference; a closed window reads as empty.
        QVERIFY(table.set(0, &b));
        QCOMPARE(table.at(0), &b);
        {
            QObject gone;
            // gone is destroyed at the end of this block while slot 5 still holds it, and the slot
            // then reads as nullptr rather than the destroyed object.
            table.set(5, &gone);
        }
        QCOMPARE(table.at(5), nullptr);

        // The growing table has no fixed range: append returns the new slot's index, counting from
        // 0.
        GrowingWindowSlots charts;
        QCOMPARE(charts.append(&a), 0);
        QCOMPARE(charts.append(&b), 1);
        QCOMPARE(charts.count(), 2);
    }

    void boardsAreDueEveryPriceTimeInsideTheHours_data()
    {
        // With priceUpdate 0 boards refresh, and with 1 they do not, as the last row shows; 5 is
        // the interval passed to boardsDue.
        QTest::addColumn<int>("priceUpdate");
        QTest::addColumn<QString>("now");
        // Twelve ticks cover two intervals of 5, so inside the hours only ticks 5 and 10 are due.
        QTest::addColumn<QList<int>>("dueTicks"); // of ticks 1 to 12
        QTest::newRow("every fifth minute") << 0 << "10:00" << QList<int>{5, 10};
        QTest::newRow("at the opening") << 0 << "09:00" << QList<int>{5, 10};
        // 15:40 is the closing time itself and still counts as inside; 15:41 does not.
        QTest::newRow("at the close") << 0 << "15:40" << QList<int>{5, 10};
        QTest::newRow("before the opening") << 0 << "08:59" << QList<int>{};
        QTest::newRow("after the close") << 0 << "15:41" << QList<int>{};
        QTest::newRow("refresh switched off") << 1 << "10:00" << QList<int>{};
    }
    void boardsAreDueEveryPriceTimeInsideTheHours()
    {
        QFETCH(int, priceUpdate);
        QFETCH(QString, now);
        QFETCH(QList<int>, dueTicks);
        // The same counter is passed by reference to every call, so it alone carries the count
        // from tick to tick; now stays the same for all twelve calls.
        qint16 minutes = 0;
        QList<int> due;
        for (int tick = 1; tick <= 12; ++tick)
            if (MinuteTimers::boardsDue(minutes, priceUpdate, 5, now, "09:00", "15:40"))
                due << tick;
        QCOMPARE(due, dueTicks);
    }

    void tradingHoursAreTimes_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("inside");
        // Start and end are read as times, not compared as text: "9:00" works as 09:00 and "9:5"
        // as 09:05.
        QTest::newRow("one-digit hour") << "10:00" << "9:00" << "15:40" << true;
        QTest::newRow("one-digit hour, before") << "08:59" << "9:00" << "15:40" << false;
        QTest::newRow("one-digit hour, at start") << "09:00" << "9:00" << "15:40" << true;
        QTest::newRow("one-digit minute") << "09:05" << "9:5" << "15:40" << true;
        // Seconds are accepted in both bounds, and 15:40 lies before 15:40:30.
        QTest::newRow("seconds") << "15:40" << "09:00:00" << "15:40:30" << true;
        QTest::newRow("after end") << "15:41" << "09:00" << "15:40" << false;
        // A start that cannot be read falls back to a default which, by these two rows, lies after
        // 08:30 and at or before 09:30.
        QTest::newRow("no time: default start") << "08:30" << "abc" << "15:40" << false;
        QTest::newRow("no time: default start, inside") << "09:30" << "" << "15:40" << true;
        // An end that cannot be read, such as 25:00 or x, falls back to a default at or after
        // 15:00 and before 15:45.
        QTest::newRow("no time: default end") << "15:45" << "09:00" << "25:00" << false;
        QTest::newRow("no time: default end, inside") << "15:00" << "09:00" << "x" << true;
    }
    void tradingHoursAreTimes()
    {
        QFETCH(QString, now);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, inside);
        QCOMPARE(MinuteTimers::insideHours(now, start, end), inside);
    }

    void nikkeiCountsOnWhileItIsNotShown()
    {
        qint16 minutes = 0;
        // While the window is not shown (third argument false), nothing is due, but the counter
        // still rises once per call, here to 3, past the interval of 2.
        for (int tick = 1; tick <= 3; ++tick)
            QVERIFY(!MinuteTimers::nikkeiDue(minutes, 0, false, 2, "10:00", "09:00", "15:40"));
        QCOMPARE(minutes, qint16(3));
        // Shown again: the next tick acts at once.
        QVERIFY(MinuteTimers::nikkeiDue(minutes, 0, true, 2, "10:00", "09:00", "15:40"));
        // Acting resets the counter to 0.
        QCOMPARE(minutes, qint16(0));
        // The qint16 counter is at its maximum. With the second argument 1 nothing is due, and the
        // counter stays at 32767 instead of wrapping.
        minutes = 32767;
        QVERIFY(!MinuteTimers::nikkeiDue(minutes, 1, true, 2, "10:00", "09:00", "15:40"));
        QCOMPARE(minutes, qint16(32767));
    }

    // A register row with these flags set (1), cleared (0) or Null (absent from the list).
    static QSqlRecord registerRow(const QStringList &fields, const QStringList &set, const QStringList &nulls = {})
    {
        QSqlRecord r;
        for (const QString &f : fields) {
            // Field names are stored in lower case, so GetPlase and GetMarket must find their
            // flags under the lower-case form of the names in the lists.
            QSqlField field(f.toLower(), QMetaType(QMetaType::Int));
            // A name listed in nulls gets no value and stays Null, even if it is also listed in
            // set.
            if (!nulls.contains(f))
                field.setValue(set.contains(f) ? 1 : 0);
            r.append(field);
        }
        return r;
    }

    void exchangeAndMarketNumbers_data()
    {
        QTest::addColumn<QStringList>("set");
        QTest::addColumn<QStringList>("nulls");
        QTest::addColumn<int>("plase");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("market");
        // With no flag set, the place number is 9, name receives this row's text and the market is
        // 5.
        QTest::newRow("none") << QStringList{} << QStringList{} << 9 << "不明" << 5;
        // With several flags set at once, TOKYO wins over OSAKA and ONE wins over TWO, which gives
        // 1 and 1.
        QTest::newRow("Tokyo, first section") << QStringList{"TOKYO", "OSAKA", "ONE", "TWO"} << QStringList{} << 1
                                             << "東京" << 1;
        // OSAKA wins over NAGOYA, and NEWTWO on its own gives market 3.
        QTest::newRow("Osaka and Nagoya") << QStringList{"OSAKA", "NAGOYA", "NEWTWO"} << QStringList{} << 2 << "大阪"
                                          << 3;
        // The Null TOKYO, OSAKA, ONE and TWO read as not set, so FUKUOKA gives 8 and TENTO gives
        // market 4.
        QTest::newRow("Null flags count as not set") << QStringList{"FUKUOKA", "TENTO"}
                                                     << QStringList{"TOKYO", "OSAKA", "ONE", "TWO"} << 8 << "福岡" << 4;
        QTest::newRow("Hiroshima, second section") << QStringList{"HIROSHIMA", "TWO"} << QStringList{} << 7 << "広島"
                                                   << 2;
    }

    void exchangeAndMarketNumbers()
    {
        QFETCH(QStringList, set);
        QFETCH(QStringList, nulls);
        // Every row builds a record with these same thirteen fields; only their values differ.
        const QStringList fields{"SCODE", "TOKYO", "OSAKA", "NAGOYA", "SAPPORO", "NIIGATA", "KYOTO", "HIROSHIMA",
                                 "FUKUOKA", "ONE", "TWO", "NEWTWO", "TENTO"};
        const QSqlRecord row = registerRow(fields, set, nulls);
        // name starts as "old", so each row shows that GetPlase overwrites it.
        QString name = QStringLiteral("old");
        // QTEST compares against the column of that name in the current row, so plase, name and
        // market need no QFETCH.
        QTEST(int(GetPlase(row, name)), "plase");
        QTEST(name, "name");
        QTEST(int(GetMarket(row)), "market");
    }

    void recordWithoutFlagsIsNoRegisterRow()
    {
        // A record with none of the flag fields makes both lookups return 0 and clears name to an
        // empty string instead of leaving it as "old".
        const QSqlRecord row = registerRow({"SCODE", "NAME"}, {});
        QString name = QStringLiteral("old");
        QCOMPARE(GetPlase(row, name), qint16(0));
        QCOMPARE(name, QString());
        QCOMPARE(GetMarket(row), qint16(0));
    }

    void truthValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("value");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("0") << "0" << false;
        // -1 counts as true, just as 1 does.
        QTest::newRow("-1") << "-1" << true;
        QTest::newRow("True") << "True" << true;
        QTest::newRow("false") << "false" << false;
        // Text that is neither a number nor a truth word, such as yes or the empty string, reads
        // as false.
        QTest::newRow("no truth value") << "yes" << false;
        QTest::newRow("empty") << "" << false;
    }
    void truthValues()
    {
        QFETCH(QString, text);
        QFETCH(bool, value);
        QCOMPARE(FrameSettings::truthValue(text), value);
    }

    void profileNameDefaults()
    {
        QCOMPARE(FrameSettings::profileName(), QStringLiteral("Default"));
        // An empty name is stored as it is: it reads back empty rather than falling back to
        // Default.
        FrameSettings::saveProfileName(QString());
        QCOMPARE(FrameSettings::profileName(), QString());
        FrameSettings::saveProfileName(QStringLiteral("個人.kbr"));
        // saveProfileName writes under Kabrelo and Profile in SettingsStore, where GetSetting
        // finds the value, using Default only as its fallback.
        QCOMPARE(SettingsStore::GetSetting("Kabrelo", "Profile", "Default"), QStringLiteral("個人.kbr"));
    }
};

// Runs the tests on a QCoreApplication without a GUI; the .moc include below is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestFrameLogic)
#include "test_framelogic.moc"
