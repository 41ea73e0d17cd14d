#pragma once
#include "database.h"

#include <QString>
#include <functional>

// Opens kabu.mdb beside the program into KabuDB and runs the start-up upkeep.
// On any failure it shows one message and ends the program; it does not
// return then. The message is "Kabreloデータベースが見つかりません。" only when
// there is no file; every other failure is named: the other program holding
// the database past the wait, a full disk, a disk error, a read-only file or
// folder, a damaged file, a table of the stock master missing.
void Check_Database();
// The start-up's message for the failure that stopped it on `file`.
QString startFailureText(const QString &file, const Database::Failure &failure,
                         const QString &missingTable = QString());

// How the program ends after the database message (tests replace it).
void setProgramTerminator(std::function<void(int)> terminate);
void terminateProgram(int code);
