#pragma once
#include "database.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

// The program-wide open database and its workspace (transaction scope).
QSqlDatabase KabuDB();
bool KabuDBIsOpen();

class Workspace
{
public:
    bool BeginTrans();
    bool CommitTrans();
    void Rollback();
};
Workspace &KabuWS();

namespace KabuDatabase {
// Connection name of KabuDB.
QString connectionName();
// kabu.mdb in the program folder.
QString path();
// Opens the file as KabuDB; false (file untouched) when it is missing, locked,
// unreadable or not a database. *failure, when asked for, gets the engine's
// refusal (Database::openExisting).
bool open(const QString &file, QString *error, Database::Failure *failure = nullptr);
// Closes KabuDB for good (Database::close): false, with the engine's words,
// when something still held the file.
bool close(QString *error = nullptr);
// The start-up upkeep on an open database: the program's tables created where
// missing (an outdated ZARABA renewed), intraday rows of other days removed,
// the three stored queries written afresh. One unit: stored whole, or, at the
// first failure, not at all. *missingTable, when asked for, gets the table of
// the stock master that a stored query needs and the file lacks.
bool upkeep(const QSqlDatabase &db, const QDate &today, QString *error, QString *missingTable = nullptr);
// The stored queries' statements, in SQLite's dialect.
QString vewDataSql();
QString dayTradeSql();
QString zarabaNowSql();
}

// Creates a yearly price table with its key and two indexes. Each step is
// tried even when an earlier one failed; nothing is reported. Only names of
// the form PRICE_LIST + four digits are accepted. *failure, when asked for,
// gets the engine's failure that kept the table from being made (the other
// program holding the database, a full disk), or none.
void Create_PriceList(const QSqlDatabase &db, const QString &tableName, Database::Failure *failure = nullptr);
