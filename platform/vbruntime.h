#pragma once
#include <QString>
#include <optional>

// The conversions of the runtime the programs were written for, where they
// differ from Qt's: whole numbers round halves to even, Int floors, Fix
// truncates, the number test takes signs, "," separators and a decimal point,
// and "&H" text is an unsigned 32-bit hexadecimal.
namespace Vb {

// Whole-number conversions; nothing when out of range (the runtime's overflow).
std::optional<qint16> CInt(double v);
std::optional<qint32> CLng(double v);
std::optional<qint16> CInt(const QString &text);
std::optional<qint32> CLng(const QString &text);
// Single conversion: nothing for a value beyond a Single's range (one that
// would round to an infinity), as for a text that is no number; a value that
// rounds to the largest Single is still one.
std::optional<float> CSng(double v);
std::optional<float> CSng(const QString &text);

double Int(double v); // toward minus infinity
double Fix(double v); // toward zero

// The runtime's number test on text.
bool IsNumeric(const QString &text);
// The value of a text that passes IsNumeric.
std::optional<double> toNumber(const QString &text);
// Val: the leading number of a text, blanks ignored, 0 when there is none.
double Val(const QString &text);

// Trim, LTrim, RTrim remove half-width blanks only.
QString Trim(const QString &s);
QString LTrim(const QString &s);
QString RTrim(const QString &s);

// Command: the text after the program's name on its command line, the
// arguments joined again by single blanks (a path with blanks arrives whole).
QString Command();
// Stands in another command line (a test starts the frame as if from one).
void setCommand(const QString &text);

} // namespace Vb
