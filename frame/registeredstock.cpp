#include "registeredstock.h"

#include "database.h"
#include "kabudb.h"
#include "stockcode.h"

#include <QSqlQuery>

namespace {

// The first row of VewData with exactly this code; nothing when it has none
// (*failed when the read fails).
std::optional<RegisteredStock::Stock> rowOf(const QString &code, bool *failed)
{
    QSqlQuery q(KabuDB());
    if (!Database::exec(q, QStringLiteral("SELECT SCODE, NAME FROM VewData WHERE SCODE=?"), {code})) {
        *failed = true;
        return std::nullopt;
    }
    if (!q.next())
        return std::nullopt;
    return RegisteredStock::Stock{q.value(0).toString(), q.value(1).toString()};
}

} // namespace

std::optional<RegisteredStock::Stock> RegisteredStock::byCode(const QString &code, bool *failed)
{
    bool readFailed = false;
    std::optional<Stock> stock = rowOf(code, &readFailed);
    if (!stock && !readFailed) {
        // A code typed in another case or width is the stock the register
        // holds under it (130a, １３３２, ９９９９０ for an older 99990).
        const std::optional<QString> held = StockCode::registeredCode(KabuDB(), code);
        if (!held)
            readFailed = true;
        else if (!held->isEmpty() && *held != code)
            stock = rowOf(*held, &readFailed);
    }
    if (failed)
        *failed = readFailed;
    return stock;
}
