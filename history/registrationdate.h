#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// The registration date of a closing-price import: the trading day whose
// closing prices a run stores. Every row of the run carries it in YMD.
namespace RegistrationDate {

// A date as a user types it: year, month and day with "/", "-" or "." between
// them (a two-digit year is 19xx from 30 on, else 20xx), or month and day of
// the current year. Nothing when the text is no valid date.
std::optional<QDate> parse(const QString &text, const QDate &today);

// The date of the index page's latest quote: the current year joined to the
// block's time ("12/10"). A time that is not a month and day gives today. A
// date after today belongs to the year before (a December quote read in January).
QDate fromIndexTime(const QString &webTime, const QDate &today);

// The clock's rule when the index page tells nothing: on a weekday today, but
// before 08:30 the day before; nothing on Saturday and Sunday (the user is asked).
std::optional<QDate> fromClock(const QDateTime &now);

// "yyyy/mm/dd", how the dialog shows the date.
QString text(const QDate &date);
}
