/*
 * Reads, captions and stores a stock's high and low target levels in the TARGET table. read gives
 * the row's two values, or nothing when the query fails or the stock has no row. checkCaption
 * turns a level into a signed caption. save checks both texts before it opens a transaction, then
 * updates the row or else inserts it.
 */
#include "targetlevels.h"

#include "database.h"
#include "vbruntime.h"

#include <QSqlQuery>

std::optional<TargetLevels::Levels> TargetLevels::read(const QSqlDatabase &db, const QString &code)
{
    QSqlQuery q(db);
    if (!Database::exec(q, QStringLiteral("SELECT HEIGHT, LOW FROM TARGET WHERE SCODE = ?"), {code}) || !q.next())
        return std::nullopt;
    return Levels{q.value(0), q.value(1)};
}

QString TargetLevels::checkCaption(const QVariant &level, bool high)
{
    if (level.isNull() || !level.isValid())
        return QString();
    return (high ? QStringLiteral("+") : QStringLiteral("-")) + QString::number(level.toLongLong());
}

bool TargetLevels::save(const QSqlDatabase &db, const QString &code, const QString &height, const QString &low,
                        QString *error)
{
    QVariantList levels;
    for (const QString &text : {height, low}) {
        if (Vb::Trim(text).isEmpty()) {
            // A blank text stores 0, never Null.
            levels << 0;
            continue;
        }
        const std::optional<qint32> n = Vb::IsNumeric(text) ? Vb::CLng(text) : std::nullopt;
        if (!n) {
            if (error)
                *error = QStringLiteral("'%1' is no whole number").arg(text);
            return false;
        }
        levels << *n;
    }
    Database::Transaction tx(db);
    if (!tx.active()) {
        if (error)
            *error = Database::lastFailure(db).text;
        return false;
    }
    QSqlQuery q(db);
    if (!Database::exec(q, QStringLiteral("UPDATE TARGET SET HEIGHT = ?, LOW = ? WHERE SCODE = ?"),
                        {levels[0], levels[1], code}, error))
        return false;
    // No row updated means the stock has none yet, so it is inserted in the same transaction; a
    // failure returns before the commit.
    if (q.numRowsAffected() == 0
        && !Database::exec(db, QStringLiteral("INSERT INTO TARGET (SCODE, HEIGHT, LOW) VALUES (?, ?, ?)"),
                           {code, levels[0], levels[1]}, error))
        return false;
    return tx.commit(error);
}
