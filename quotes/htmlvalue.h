#pragma once
#include "pagelabels.h"

#include <QString>

// Get_HtmlValue: finds a label on a page (as itself or as its EUC image) and
// returns the raw text between an opening and a closing marker that both begin
// within the 101 characters from the label's first character. Only the first
// occurrence of the label is examined. Positions count from 1.
//
// Modes: 1 opens at ": " and closes at ") <SMALL>"; 2 opens one character past
// "<BR>" and closes at "<B>"; 3 opens at "<B>" (or one past "<BR>") and closes
// at a unit cell end (株, 円 or 倍 followed by "</td>" on an EUC-JP page); any
// other mode opens like 3 and closes at "</B>" or "</TD>". The price labels
// (取引値 and Last Trade) open only at "<B>": a time stands before the price
// behind "<BR>". Markers in upper case are compared without regard to case.

// The whole-page form: searches from the start; modes 3 and generic only.
QString Get_HtmlValue(const QString &page, const QString &label, int labelLength, const QString &image,
                      int imageLength, int mode);
QString Get_HtmlValue(const QString &page, const PageLabel &label);

// The positioned form, for pages of many stock blocks. `position` is the first
// character examined; on success it moves to the closing marker (mode 2: to 49
// characters before it). On failure the result is empty and `position` is
// unchanged. `end`, when above 0, is the first position that does not belong to
// the text examined (the next stock's block): nothing at or after it is read.
QString Get_HtmlValue(const QString &page, const QString &label, int labelLength, const QString &image,
                      int imageLength, qint32 &position, int mode, qint32 end = 0);
QString Get_HtmlValue(const QString &page, const PageLabel &label, qint32 &position, int mode, qint32 end = 0);
