#pragma once
#include <QString>
#include <QStringView>

// What the programs take for a stock code where they read one from a file:
// a code as the register holds it, of at most five characters (the code
// column's width). The exchange's codes are four digits, and since 2024 also
// digits with letters (130A, 285A): letters and digits that begin with a
// digit. A text that reads as a number is a code too, as it always was.
// Blanks around it are no part of it.
namespace StockCode {

bool readable(QStringView text);
// Why a text is no code, as the end of a refusal that names the item and
// quotes its value.
QString refusal();

} // namespace StockCode
