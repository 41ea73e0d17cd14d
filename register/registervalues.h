#pragma once
#include <QString>
#include <QtGlobal>

// The code whose record the record editor opens when it loads; empty opens a
// new record. Openers set it just before they show the editor; the editor
// never changes it.
extern QString EditSCode;

// The list picker's selection, read by its openers after it has closed. An
// empty SelURL means nothing was chosen.
extern QString SelSCode;
extern QString SelURL;
extern QString SelName;
extern qint32 SelHeight;
extern qint32 SelLow;
extern qint16 SelPlase;
extern qint16 SelMarket;
