#include "registeredstock.h"

#include "database.h"
#include "kabudb.h"
#include "stockcode.h"

#include <QSqlQuery>

std::optional<RegisteredStock::Stock> RegisteredStock::byCode(const QString &code, bool *failed)
{
    if (failed)
        *failed = false;
    QSqlQuery q(KabuDB());
    if (!Database::exec(q, QStringLiteral("SELECT SCODE, NAME FROM VewData WHERE SCODE=?"), {code})) {
        if (failed)
            *failed = true;
        return std::nullopt;
    }
    if (!q.next()) {
        // A code typed in lower case or full-width forms is the code the
        // user meant (130a, １３３２).
        const QString meant = StockCode::newCode(code);
        if (!meant.isEmpty() && meant != code)
            return byCode(meant, failed);
        return std::nullopt;
    }
    return Stock{q.value(0).toString(), q.value(1).toString()};
}
