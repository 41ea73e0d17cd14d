#pragma once
#include "storagetypes.h"

#include <QString>
#include <array>
#include <optional>

// One simulated exit of the profit simulation.
struct SonekiRow
{
    Currency entryPrice;
    Currency exitPrice;
    qint32 shares = 0;
    qint32 entryCommission = 0;
    qint32 exitCommission = 0;
    qint16 taxMethod = 0;
    qint32 capitalTax = 0;
    qint32 transactionTax = 0;
    qint32 entryTotal = 0;
    qint32 settlement = 0;
    qint32 profit = 0;
    double profitRate = 0;
};

// The 101 exits around the entry price, row 50 at the entry price itself,
// each row (i - 50) price steps away; the step is the scale (1 to 10) times a
// base step that grows with the entry price.
class SonekiSimulation
{
public:
    static constexpr int Rows = 101;

    struct Inputs
    {
        qint32 entryPrice = 0;
        qint32 shares = 0;
        qint16 taxMethod = 0;
        qint32 position = 0;
        qint32 scale = 1;
        // A commission typed by hand; nothing: computed for each row.
        std::optional<qint32> entryCommission;
        std::optional<qint32> exitCommission;
        bool transactionTax = false; // chkKabu
    };

    // 1 below 1,000 yen, 10 to 9,999, 100 to 99,999, 1,000 from 100,000.
    static qint32 baseStep(qint32 entryPrice);

    // Fills every row. On a fault (a 32-bit amount out of range) the run ends at
    // that row: earlier rows hold the new values, later ones the old; false.
    bool fill(const Inputs &in);

    // The break-even search: the first row from 50 up whose profit is above 0.
    // Without one no break-even is shown (found() is false).
    void findBreakEven();
    bool breakEvenFound() const { return m_found; }
    int BunkiIndex() const { return m_bunkiIndex; }

    // The price that the chart's band reaches at scales other than 1: the
    // break-even of the last scale-1 drawing (nothing when none was shown).
    std::optional<qint64> savedBreakEven() const { return m_saved; }
    void setSavedBreakEven(std::optional<qint64> price) { m_saved = price; }

    // The chart frame's click counter: 0 -> 2, 10 -> 1, else one more.
    qint32 nextScale();
    qint32 clickCounter() const { return m_counter; }

    const SonekiRow &row(int i) const { return m_rows[size_t(i)]; }
    void clear();

private:
    std::array<SonekiRow, Rows> m_rows{};
    int m_bunkiIndex = 0;
    bool m_found = false;
    std::optional<qint64> m_saved;
    qint32 m_counter = 0;
};
