/*
 * Whole-yen fees and taxes for one trade, worked out on the currency type so that any overflow
 * becomes an empty result rather than a wrong figure. tesuryou and stockTax do the arithmetic and
 * give nothing on a fault. GetTesuryou and GetStockTax report such a fault through HoldingsError
 * by the routine's name and return 0. transactionTax instead works in 32-bit values and throws
 * HoldingsError::Fault.
 */
#include "commission.h"

#include "holdingserror.h"
#include "holdingsvalues.h"
#include "vbruntime.h"

#include <cmath>
#include <limits>
#include <optional>

namespace {

// Currency arithmetic in its own range: a value beyond it is the runtime's overflow.
std::optional<Currency> times(Currency price, qint32 shares)
{
    // The product is formed in 128 bits so it cannot wrap before it is compared with the signed
    // 64-bit range of the scaled value.
    const __int128 p = __int128(price.scaled()) * shares;
    if (p > std::numeric_limits<qint64>::max() || p < std::numeric_limits<qint64>::min())
        return std::nullopt;
    return Currency::fromScaled(qint64(p));
}

std::optional<Currency> minus(std::optional<Currency> a, Currency b)
{
    // An empty operand passes straight through, so a chain of minus calls stays empty after its
    // first fault.
    if (!a)
        return std::nullopt;
    qint64 r = 0;
    if (__builtin_sub_overflow(a->scaled(), b.scaled(), &r))
        return std::nullopt;
    return Currency::fromScaled(r);
}

Currency yen(qint64 v)
{
    return Currency::fromScaled(v * Currency::Scale);
}

// A double turned into the currency type: rounded to four decimals, halves to even.
std::optional<Currency> toCurrency(double v)
{
    const double scaled = v * Currency::Scale;
    // The scaled value must lie inside the signed 64-bit range before Currency::fromDouble sees
    // it; NaN and infinities fail here too.
    if (!std::isfinite(scaled) || std::abs(scaled) >= 9.2233720368547758e18)
        return std::nullopt;
    return Currency::fromDouble(v);
}

} // namespace

std::optional<qint64> Commission::tesuryou(Currency price, qint32 shares)
{
    const auto amount = times(price, shares);
    if (!amount)
        return std::nullopt;
    const double a = amount->toDouble();
    const Currency A = *amount;
    double base;
    // Example: 500 yen x 1,000 shares is 500,000 yen, in the first bracket. That gives 5,750,
    // which stays above the minimum; times 1.05 it is 6,037.5, and Fix makes it 6,037. An amount
    // of 100,000 gives 1,150, raised to 2,500, so the fee is 2,625.
    if (A <= yen(1000000))
        base = a * 0.0115;
    else if (A <= yen(5000000))
        base = a * 0.009 + 2500;
    else if (A <= yen(10000000))
        base = a * 0.007 + 12500;
    else if (A <= yen(30000000))
        base = a * 0.00575 + 25000;
    else if (A <= yen(50000000))
        base = a * 0.00375 + 85000;
    else
        base = 0;
    // With the default rounding mode, nearbyint takes halves to even.
    base = std::nearbyint(base);
    // The minimum applies to every amount that is not 0, a negative one too.
    if (base != 0 && base <= 2500)
        base = 2500;
    // Vb::Fix drops the fraction of the fee once the 5 % consumption tax is added.
    const double fee = Vb::Fix(base * 1.05);
    if (!std::isfinite(fee))
        return std::nullopt;
    return qint64(fee);
}

std::optional<qint64> Commission::stockTax(Currency exitPrice, qint32 shares, qint16 taxMethod, qint32 position,
                                           Currency entryPrice, qint32 entryCommission, qint32 exitCommission)
{
    const auto sale = times(exitPrice, shares);
    if (!sale)
        return std::nullopt;
    double tax = 0;
    switch (taxMethod) {
    case 0:
        tax = sale->toDouble() * 0.0105;
        break;
    // For position 0 the gain is the sale less the entry amount; for position 1 it is the entry
    // amount less the sale; both commissions come off either way. Any other position taxes the
    // whole sale amount with no commission taken off. Example: exit 600, entry 500, 1,000 shares
    // and 2,625 commission each way give 94,750, so the tax is 24,635.
    case 1: {
        std::optional<Currency> gain = sale;
        if (position == 0 || position == 1) {
            const auto entry = times(entryPrice, shares);
            if (!entry)
                return std::nullopt;
            gain = position == 0 ? minus(sale, *entry) : minus(entry, *sale);
            gain = minus(minus(gain, yen(entryCommission)), yen(exitCommission));
        }
        if (!gain)
            return std::nullopt;
        tax = gain->toDouble() * 0.26;
        break;
    }
    // An unknown tax method is no fault: it gives 0 tax.
    default:
        return 0;
    }
    // toCurrency rounds to four decimals, then truncated() drops the fraction.
    const auto t = toCurrency(tax);
    if (!t)
        return std::nullopt;
    return t->truncated();
}

Currency GetTesuryou(Currency price, qint32 shares)
{
    const auto fee = Commission::tesuryou(price, shares);
    if (!fee) {
        HoldingsError::report(QStringLiteral("GetTesuryou"));
        return {};
    }
    return yen(*fee);
}

Currency GetStockTax(Currency exitPrice, qint32 shares, qint16 taxMethod, qint32 position, Currency entryPrice,
                     qint32 entryCommission, qint32 exitCommission)
{
    const auto tax =
        Commission::stockTax(exitPrice, shares, taxMethod, position, entryPrice, entryCommission, exitCommission);
    if (!tax) {
        HoldingsError::report(QStringLiteral("GetStockTax"));
        return {};
    }
    return yen(*tax);
}

qint32 transactionTax(double exitPrice, qint32 shares)
{
    // Both the price conversion and the 32-bit product throw rather than yield a wrong amount.
    const auto price = Vb::CLng(exitPrice);
    if (!price)
        throw HoldingsError::Fault{};
    const qint32 amount = HoldingsValues::mul(*price, shares);
    return qint32(Vb::Fix(amount * 0.001));
}
