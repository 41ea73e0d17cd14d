#pragma once
#include <QString>

// One stock of a batch quote. A batch loop fills SCode, GyouID, Chace, THeight
// and TLow from the stock master; the batch page parser (or the Infoseek class)
// fills the quote members.
struct StockValue
{
    QString SCode;      // four digits
    QString WebTime;    // quote time as the page shows it
    qint32 Price = 0;
    QString Yes;        // change against the previous close, signed yen, as text
    qint32 YesPrice = 0; // previous close
    QString Stock;      // volume as the page shows it
    qint32 Stt = 0;     // open
    qint32 Hi = 0;
    qint32 Low = 0;
    QString Kai;        // bid; a special quote ends in "(特別)"
    QString Yari;       // ask, same rule
    qint16 GyouID = 0;
    float Ritu = 0;     // change in percent, one decimal, negative for a fall
    bool Chace = false; // tracked
    qint32 THeight = 0; // high target, 0 = none
    qint32 TLow = 0;    // low target, 0 = none
};
