/*
 * Loads every stock of VEWDATA in code order into rows for a chart window, with a market text
 * chosen from four flags. It finds a code among those rows, steps back and forth through them, and
 * reads or stores a stock's CHACE tracked flag. writeChace reads the flag back after its update,
 * because an update that matches no row reports no error.
 */
#include "codelist.h"

#include "database.h"
#include "storagetypes.h"

#include <QSqlQuery>

QString CodeList::marketText(bool one, bool two, bool newTwo, bool tento)
{
    // Flags are tested in this order, so a stock flagged both ONE and TWO reads "1部".
    if (one)
        return QStringLiteral("1部");
    if (two)
        return QStringLiteral("2部/ﾏｻﾞｰｽ");
    if (newTwo)
        return QStringLiteral("ﾅｽﾀﾞｯｸ");
    if (tento)
        return QStringLiteral("店頭");
    return QString();
}

bool CodeList::read(const QSqlDatabase &db, QVector<CodeListRow> &rows, QString *error)
{
    rows.clear();
    QSqlQuery q(db);
    // Forward-only is enough, because the rows are read once, in order.
    q.setForwardOnly(true);
    if (!Database::exec(q, QStringLiteral("SELECT SCODE, NAME, GYOUNAM, ONE, TWO, NEWTWO, TENTO, CHACE "
                                          "FROM VEWDATA ORDER BY SCODE"),
                        {}, error))
        return false;
    while (q.next()) {
        // A row with a null code or name stops the read with false and sets no error text; rows
        // keeps the stocks appended before it.
        if (q.value(0).isNull() || q.value(1).isNull())
            return false;
        CodeListRow r;
        r.market = marketText(Storage::toBool(q.value(3)), Storage::toBool(q.value(4)), Storage::toBool(q.value(5)),
                              Storage::toBool(q.value(6)));
        r.industry = q.value(2).isNull() ? QStringLiteral("不明") : q.value(2).toString();
        r.code = q.value(0).toString();
        r.name = q.value(1).toString();
        // A stock without an address row has no flag: it is not tracked.
        r.chace = Storage::toBool(q.value(7)) ? QStringLiteral("True") : QStringLiteral("False");
        rows.append(r);
    }
    return true;
}

int CodeList::indexOf(const QVector<CodeListRow> &rows, const QString &code)
{
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].code == code)
            return i;
    return -1;
}

// Example with count 5: next from 4 stays at 4, previous from 0 stays at 0, and next from 2 gives
// 3.
int CodeList::step(int index, int count, bool next)
{
    if (next)
        return index == count - 1 ? index : index + 1;
    return index == 0 ? 0 : index - 1;
}

std::optional<bool> CodeList::readChace(const QSqlDatabase &db, const QString &code, QString *error)
{
    QSqlQuery q(db);
    // Both a failed statement and a code with no row give nullopt.
    if (!Database::exec(q, QStringLiteral("SELECT CHACE FROM VEWDATA WHERE SCODE=?"), {code}, error) || !q.next())
        return std::nullopt;
    return Storage::toBool(q.value(0));
}

bool CodeList::writeChace(const QSqlDatabase &db, const QString &code, bool tracked, QString *error)
{
    if (!Database::exec(db, QStringLiteral("UPDATE VEWDATA SET CHACE=? WHERE SCODE=?"),
                        {Storage::fromBool(tracked), code}, error))
        return false;
    // The flag lives in the stock's address row; a stock without one keeps
    // no flag, and the update changes nothing.
    if (readChace(db, code, error) != tracked) {
        // An empty optional never equals tracked, so a stock without a row fails here. The code is
        // named in the error only when the statement itself left no message.
        if (error && error->isEmpty())
            *error = QStringLiteral("SCODE=") + code;
        return false;
    }
    return true;
}
