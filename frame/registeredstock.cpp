#include "registeredstock.h"

#include "database.h"
#include "kabudb.h"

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
    if (!q.next())
        return std::nullopt;
    return Stock{q.value(0).toString(), q.value(1).toString()};
}
