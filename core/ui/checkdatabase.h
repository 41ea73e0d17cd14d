#pragma once
#include "database.h"

#include <QString>
#include <functional>

// Opens kabu.mdb beside the program into KabuDB and runs the start-up upkeep.
// On any failure it shows one message and ends the program; it does not
// return then. The message is "Kabreloデータベースが見つかりません。" for a file
// missing, unreadable or refused by the engine, and names the cause when the
// other program held the database past the wait or the disk is full.
void Check_Database();
// The start-up's message for the failure that stopped it.
QString startFailureText(const Database::Failure &failure);

// How the program ends after the database message (tests replace it).
void setProgramTerminator(std::function<void(int)> terminate);
void terminateProgram(int code);
