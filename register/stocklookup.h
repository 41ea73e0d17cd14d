#pragma once
#include <QSqlRecord>
#include <QString>
#include <QtGlobal>

// The exchange and market numbers of a stock's register row, as the window
// openers take them. The row is a record of COMPANY or VEWDATA (any record
// that carries the flag fields); a flag counts only when it is true, so a
// Null flag is no flag.

// The exchange number `PlaseNo`: the first of TOKYO, OSAKA, NAGOYA, SAPPORO,
// NIIGATA, KYOTO, HIROSHIMA, FUKUOKA that is set gives 1 to 8 and its name
// ("東京" ... "福岡") in rName; none set gives 9 and "不明". A record without
// these fields is no register row: 0, and rName empty.
qint16 GetPlase(const QSqlRecord &rRecordset, QString &rName);

// The market number `MarketNo`: 1 for ONE, 2 for TWO, 3 for NEWTWO, 4 for
// TENTO, the first set winning, else 5. A record without these fields: 0.
qint16 GetMarket(const QSqlRecord &rRecordset);
// The same from the four flags already read, in that order (a reader of the
// whole register takes them straight from its columns).
qint16 GetMarket(bool one, bool two, bool newTwo, bool tento);

// The market text that the chart window shows for a market number:
// "1部", "2部/ﾏｻﾞｰｽ", "ﾅｽﾀﾞｯｸ", "店頭"; empty for 5 (none) or anything else.
QString marketText(qint16 marketNo);
