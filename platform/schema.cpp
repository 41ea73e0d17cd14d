/*
 * Turns table layouts into SQLite statements and runs them. columnDefinition maps each engine type
 * to a column with CHECK clauses for range, text length and non-empty text. createTableSql joins
 * these columns and adds NOT NULL to key fields. createTable runs the table and its unique key
 * index in one transaction, and addMissingFields appends the columns an existing table lacks.
 */
#include "schema.h"

#include "database.h"

QString Schema::columnDefinition(const FieldDef &f)
{
    const QString col = Database::quoteName(f.name);
    QString def = col + QLatin1Char(' ');
    switch (f.type) {
    // In SQLite a CHECK whose expression is NULL passes, so these checks limit the values but
    // still allow Null unless NOT NULL is added, as createTableSql does for key fields.
    case JetType::Boolean:
        def += QStringLiteral("INTEGER CHECK (%1 IN (0, 1))").arg(col);
        break;
    case JetType::Integer:
        def += QStringLiteral("INTEGER CHECK (%1 BETWEEN -32768 AND 32767)").arg(col);
        break;
    case JetType::Long:
        def += QStringLiteral("INTEGER CHECK (%1 BETWEEN -2147483648 AND 2147483647)").arg(col);
        break;
    case JetType::Currency:
    case JetType::Single:
    case JetType::Double:
        def += QStringLiteral("REAL");
        break;
    case JetType::Date:
        def += QStringLiteral("TEXT");
        break;
    case JetType::Text:
        // Example: a Text field of size 20 with allowZeroLength false gets both the length check
        // and the <> '' check.
        def += QStringLiteral("TEXT CHECK (length(%1) <= %2)").arg(col).arg(f.size);
        if (!f.allowZeroLength)
            def += QStringLiteral(" CHECK (%1 <> '')").arg(col);
        break;
    }
    return def;
}

QString Schema::createTableSql(const TableDef &t)
{
    QStringList cols;
    for (const FieldDef &f : t.fields) {
        // A key's fields refuse Null, as the engine's primary keys do.
        QString def = columnDefinition(f);
        if (t.keyFields.contains(f.name, Qt::CaseInsensitive))
            def += QStringLiteral(" NOT NULL");
        cols << def;
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(Database::quoteName(t.name), cols.join(QStringLiteral(", ")));
}

bool Schema::createTable(const QSqlDatabase &db, const TableDef &t, QString *error)
{
    Database::Transaction tx(db);
    if (!tx.active()) {
        if (error)
            *error = Database::lastFailure(db).text;
        return false;
    }
    if (!Database::exec(db, createTableSql(t), {}, error))
        return false;
    // The index is made inside the same transaction, and a failure here returns before commit is
    // reached.
    if (!t.keyName.isEmpty()) {
        QStringList keyCols;
        for (const QString &k : t.keyFields)
            keyCols << Database::quoteName(k);
        const QString sql = QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
                                .arg(Database::quoteName(t.keyName), Database::quoteName(t.name),
                                     keyCols.join(QStringLiteral(", ")));
        if (!Database::exec(db, sql, {}, error))
            return false;
    }
    return tx.commit(error);
}

bool Schema::addMissingFields(const QSqlDatabase &db, const QString &table, const QList<FieldDef> &fields, QString *error)
{
    const QStringList held = Database::fields(db, table);
    for (const FieldDef &f : fields) {
        // Names compare in any letter case, as SQLite's column names do; the added column gets no
        // NOT NULL, so rows written without it are still accepted.
        if (held.contains(f.name, Qt::CaseInsensitive))
            continue;
        if (!Database::exec(db,
                            QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(Database::quoteName(table), columnDefinition(f)),
                            {}, error))
            return false;
    }
    return true;
}
