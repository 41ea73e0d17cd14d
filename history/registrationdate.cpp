/*
 * Derives the registration date of an import from typed text, from an index page's month/day time
 * or from the clock, and formats it as yyyy/MM/dd; each function takes today's date or the current
 * time from its caller.
 */
#include "registrationdate.h"

#include <QRegularExpression>

std::optional<QDate> RegistrationDate::parse(const QString &text, const QDate &today)
{
    // The backreference \2 needs both separators to be alike, so "2024/01-05" matches neither
    // pattern and gives nothing.
    static const QRegularExpression full(QStringLiteral("^\\s*(\\d{1,4})([/\\-.])(\\d{1,2})\\2(\\d{1,2})\\s*$"));
    static const QRegularExpression monthDay(QStringLiteral("^\\s*(\\d{1,2})([/\\-])(\\d{1,2})\\s*$"));
    QDate d;
    if (const auto m = full.match(text); m.hasMatch()) {
        int year = m.captured(1).toInt();
        // With one or two digits, "29" gives 2029 and "30" gives 1930; three digits are refused,
        // and four are taken as they stand.
        if (m.captured(1).size() <= 2)
            year += year >= 30 ? 1900 : 2000;
        else if (m.captured(1).size() == 3)
            return std::nullopt;
        d = QDate(year, m.captured(3).toInt(), m.captured(4).toInt());
    } else if (const auto m = monthDay.match(text); m.hasMatch()) {
        d = QDate(today.year(), m.captured(1).toInt(), m.captured(3).toInt());
    }
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QDate RegistrationDate::fromIndexTime(const QString &webTime, const QDate &today)
{
    static const QRegularExpression monthDay(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})\\s*$"));
    const auto m = monthDay.match(webTime);
    if (!m.hasMatch())
        return today;
    const int month = m.captured(1).toInt(), day = m.captured(2).toInt();
    QDate d(today.year(), month, day);
    if (!d.isValid())
        return today;
    // Read on 2025-01-05, "12/30" would be 2025-12-30, so 2024-12-30 is returned.
    if (d > today) {
        const QDate before(today.year() - 1, month, day);
        return before.isValid() ? before : today;
    }
    return d;
}

std::optional<QDate> RegistrationDate::fromClock(const QDateTime &now)
{
    const QDate today = now.date();
    if (today.dayOfWeek() >= 6)
        return std::nullopt;
    // Zero-padded "HH:mm" texts sort in time order, so "08:29" gives the day before.
    if (now.time().toString(QStringLiteral("HH:mm")) < QLatin1String("08:30"))
        return today.addDays(-1);
    return today;
}

QString RegistrationDate::text(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy/MM/dd"));
}
