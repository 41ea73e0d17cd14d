#pragma once
#include "holdingserror.h"

#include <QDate>
#include <QString>
#include <QtGlobal>

// The number rules of the holdings window: yen amounts are 32-bit whole
// numbers whose sums and products fail when they leave the range (never wrap
// into a wrong figure), rates are written "0.0000", and a blank box reads as 0.
namespace HoldingsValues {

// 32-bit arithmetic that throws HoldingsError::Fault on overflow.
qint32 toLong(qint64 v);
qint32 add(qint32 a, qint32 b);
qint32 sub(qint32 a, qint32 b);
qint32 mul(qint32 a, qint32 b);

// A box's text as a whole number: blank (IsSpace) is 0; otherwise the number
// rounded half to even; a text that is no number, or one out of the 32-bit
// range, throws HoldingsError::Fault.
qint32 readLong(const QString &text);
// The same, as a number with a fraction.
double readDouble(const QString &text);

// The default number-to-text conversion: up to 15 significant digits, no
// trailing zeros ("1012.075", "-3", "0.5").
QString numberText(double v);
// Format "0.0000": four decimals, halves away from zero.
QString format4(double v);
// Format "#,##0".
QString thousands(qint64 v);

// year "/" month "/" day as the runtime's date test reads it: whole numbers,
// a year of one or two digits taken in 1930 to 2029; invalid for anything else.
QDate dateOf(const QString &year, const QString &month, const QString &day);
QDate dateOf(const QString &joined); // "yyyy/mm/dd"

}
