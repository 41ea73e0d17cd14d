#pragma once
#include "database.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

// Every row of a statement, each as its values joined with "|" (Null as
// "<null>"); one "<failed>" when the statement fails.
inline QStringList statementRows(const QSqlDatabase &db, const QString &sql)
{
    QStringList out;
    QSqlQuery q(db);
    if (!Database::exec(q, sql))
        return {QStringLiteral("<failed>")};
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < q.record().count(); ++i)
            values << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        out << values.join(QLatin1Char('|'));
    }
    return out;
}
