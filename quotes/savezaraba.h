#pragma once
#include "shihyouvalue.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

// Stores one quote: a new snapshot row in ZARABA, the stock's latest row in
// ZARABA_NEW updated (or added), and, while the day-trade quote source
// `daySite` is 0, the stock's SHIHYOU row from the fundamentals. Nothing is
// stored when the previous price or the price is 0. The three writes are
// separate; the first that fails ends the call and what was written before it
// stays. Every value is a bound parameter, so a bid, ask or time holding a
// quote mark is stored as it is.
//
// `fundamentals` is empty when the quote came without them (a portal class or
// the Infoseek batch): the stock's stored fundamentals are then left alone.
// `daySite` is the program-wide "DaySite" setting (section "Option"), read by
// the caller at every call.
//
// Returns false when a write failed; callers go on either way.
bool Save_Zaraba(const QSqlDatabase &db, const QString &code, const QString &webTime, qint32 prevPrice,
                 qint32 price, qint32 prevClose, qint32 volume, qint32 open, qint32 high, qint32 low,
                 const QString &bid, const QString &ask, float changePercent,
                 const std::optional<ShihyouValue> &fundamentals, int daySite);
