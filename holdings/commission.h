#pragma once
#include "storagetypes.h"

#include <QtGlobal>

// Brokerage commission of one side, capital-gains tax and securities
// transaction tax of the exit side, all whole yen.
//
// Tax method: 0 "源泉分離" (a rate on the sale amount), 1 "申告分離" (a rate on
// the gain). Position: 0 "買建" (long), 1 "売建" (short).

// The commission of one side: price x shares by brackets, at least 2,500 before
// the 5 % consumption tax, 0 for a zero amount and above 50,000,000 yen.
// A fault (the amount beyond the currency range) is reported as "GetTesuryou"
// and gives 0.
Currency GetTesuryou(Currency price, qint32 shares);

// The capital-gains tax; negative for a loss under method 1. A fault is
// reported as "GetStockTax" and gives 0.
Currency GetStockTax(Currency exitPrice, qint32 shares, qint16 taxMethod, qint32 position, Currency entryPrice,
                     qint32 entryCommission, qint32 exitCommission);

// The securities transaction tax: the exit price rounded to whole yen times the
// shares as a 32-bit product (throws HoldingsError::Fault when it overflows),
// a thousandth of it truncated toward zero.
qint32 transactionTax(double exitPrice, qint32 shares);

namespace Commission {
// The same two amounts without the report: nothing on a fault.
std::optional<qint64> tesuryou(Currency price, qint32 shares);
std::optional<qint64> stockTax(Currency exitPrice, qint32 shares, qint16 taxMethod, qint32 position,
                               Currency entryPrice, qint32 entryCommission, qint32 exitCommission);
}
