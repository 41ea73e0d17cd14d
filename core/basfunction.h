#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

// Key filter of the numeric text boxes: the key code itself for backspace (8),
// tab (9), enter (13) and the digits 48 to 57; 0 (the key is swallowed) for
// every other key, the decimal point and the minus sign included.
qint16 Check_NumKey(qint32 keyAscii);

// The latest registered day: the latest date in this year's price table (the
// year from the program's clock), or, while that holds none yet (the first
// days of January, before the new year's first close is imported), in the
// newest earlier year's table that holds one. *tableYear, when asked for,
// gets the year of the table that holds it (this year when none does).
// 9999-12-31 when this year's table is there and no table up to it holds a
// date; the runtime's zero date 1899-12-30 when a table cannot be read, or
// none holds a date and this year's table is missing.
QDate Get_MaxPriceDate(int *tableYear = nullptr);
QDate zeroDate();
QDate noPriceDate();

// The market and industry condition that the tracked-stock editor and the
// day-trade monitor append to their WHERE clause. marketIndex: 0 all, 1 ONE,
// 2 TWO, 3 NEWTWO, 4 TENTO; industryIndex: the selected line of an industry list
// of industryCount lines whose last line stands for all industries (-1: none
// selected, which matches no industry). The fragment holds only these fixed
// column names, "=1" and the industry number; a prefix other than a plain
// table name is left out.
QString Make_MarketWhere(qint32 marketIndex, qint32 industryIndex, qint32 industryCount,
                         const QString &prefix = QString());

// The folder path with the folder separator at its end ("/" here); an empty
// path becomes the root.
QString Add_BackSlash(const QString &path);

// The nine sub-chart entries of the daily chart, in the order of their
// numbers, for short and long moving-average periods in days.
QStringList subChartEntries(qint32 idouTan, qint32 idouCyou);
