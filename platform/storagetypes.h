#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

// How the engine's value types are kept in SQLite, in one place for both
// programs: Yes/No as 1/0, Currency as a four-decimal fixed point, Single
// through float, dates as "YYYY-MM-DD[ HH:MM:SS]" text.
class Currency
{
public:
    static constexpr qint64 Scale = 10000;
    Currency() = default;
    static Currency fromScaled(qint64 scaled) { Currency c; c.m_scaled = scaled; return c; }
    // Rounded to four decimals, halves to even as the engine does.
    static Currency fromDouble(double value);
    qint64 scaled() const { return m_scaled; }
    double toDouble() const { return double(m_scaled) / Scale; }
    // Toward zero, as the program truncates commission and tax.
    qint64 truncated() const { return m_scaled / Scale; }
    friend bool operator==(Currency a, Currency b) { return a.m_scaled == b.m_scaled; }
    friend auto operator<=>(Currency a, Currency b) { return a.m_scaled <=> b.m_scaled; }
    Currency operator+(Currency o) const { return fromScaled(m_scaled + o.m_scaled); }
    Currency operator-(Currency o) const { return fromScaled(m_scaled - o.m_scaled); }

private:
    qint64 m_scaled = 0;
};

namespace Storage {
QVariant fromBool(bool v);                 // 1 or 0
bool toBool(const QVariant &v);            // Null and 0 are false
QVariant fromCurrency(Currency c);
Currency toCurrency(const QVariant &v);    // Null is 0
QVariant fromSingle(double v);             // through float first; Null for NaN or beyond a Single's range
QVariant fromDate(const QDate &d);         // "YYYY-MM-DD", Null for an invalid date
// The same text as ten bytes into `out`; false (nothing written) for an
// invalid date or a year outside 1000 to 9999.
bool dateChars(const QDate &d, char *out);
QVariant fromDateTime(const QDateTime &t); // "YYYY-MM-DD HH:MM:SS"
QDate toDate(const QVariant &v);           // either stored form; invalid for Null or junk
QDate toDate(const char *utf8, int bytes); // the same, off the engine's text
QDateTime toDateTime(const QVariant &v);
// Range checks on the way in.
bool fitsInteger(qint64 v); // 16-bit
bool fitsLong(qint64 v);    // 32-bit
// Text(size): at most `size` characters; with allowEmpty false the empty text is refused.
bool textFits(const QString &v, int size, bool allowEmpty = true);
}
