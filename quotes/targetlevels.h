#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

// A stock's alert levels in TARGET: the high level HEIGHT and the low level
// LOW, each Null or 0 for none.
namespace TargetLevels {

struct Levels
{
    QVariant height; // Null when not set
    QVariant low;
};

// The stock's row; nothing when it has none (or the lookup failed).
std::optional<Levels> read(const QSqlDatabase &db, const QString &code);

// How a board's alert label shows a stored level: "+" or "-" followed by the
// level, empty for a Null level (0 shows as +0 or -0).
QString checkCaption(const QVariant &level, bool high);

// Stores both levels for the stock: its row is updated, or added when it has
// none. A blank text stores 0 (no level); a text that is no whole number is
// refused. False with the driver's text (or the refusal) in *error.
bool save(const QSqlDatabase &db, const QString &code, const QString &height, const QString &low,
          QString *error = nullptr);

} // namespace TargetLevels
