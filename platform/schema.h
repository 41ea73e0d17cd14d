#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Table layouts in the engine's own type codes, and how each becomes an
// SQLite column: the checks stand in for the engine's sizes, ranges and
// "empty not allowed".
enum class JetType {
    Boolean = 1,
    Integer = 3,  // 16-bit
    Long = 4,     // 32-bit
    Currency = 5, // scaled by 10000
    Single = 6,
    Double = 7,
    Date = 8,
    Text = 10,
};

struct FieldDef
{
    QString name;
    JetType type;
    int size = 0;                // text only, in characters
    bool allowZeroLength = true; // text only
};

struct TableDef
{
    QString name;
    QList<FieldDef> fields;
    QString keyName;     // empty: no key
    QStringList keyFields;
};

namespace Schema {
// The column's SQLite definition, checks included.
QString columnDefinition(const FieldDef &field);
// CREATE TABLE with every column and, when there is one, the key as a named
// unique index made right after it (see createTable).
QString createTableSql(const TableDef &table);
// Creates the table and its key index. Fails when the table exists.
bool createTable(const QSqlDatabase &db, const TableDef &table, QString *error = nullptr);
// Adds to an existing table those of `fields` it lacks (any letter case),
// each allowing Null, so rows an older writer adds without them still go in.
bool addMissingFields(const QSqlDatabase &db, const QString &table, const QList<FieldDef> &fields,
                      QString *error = nullptr);
}
