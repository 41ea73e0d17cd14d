/*
 * Defines the shared editor code and picker selection, initially empty or zero.
 */
#include "registervalues.h"

QString EditSCode;
QString SelSCode;
QString SelURL;
QString SelName;
qint32 SelHeight = 0;
qint32 SelLow = 0;
qint16 SelPlase = 0;
qint16 SelMarket = 0;
