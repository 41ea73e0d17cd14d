#pragma once
#include <functional>

// Opens kabu.mdb beside the program into KabuDB and runs the start-up upkeep.
// On any failure it shows "Kabreloデータベースが見つかりません。" and ends the
// program; it does not return then.
void Check_Database();

// How the program ends after the database message (tests replace it).
void setProgramTerminator(std::function<void(int)> terminate);
void terminateProgram(int code);
