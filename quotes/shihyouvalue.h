#pragma once
#include "storagetypes.h"

#include <QString>

// One stock's fundamentals, one member per field of SHIHYOU but UPDATE. A
// record that no parser touched holds every number 0; it is never stored over
// a stock's fundamentals.
struct ShihyouValue
{
    QString SCODE;        // set by the filler; Save_Zaraba stores under its own code argument
    Currency STOCKS;      // shares issued
    Currency TOTAL_PRICE; // market value, millions of yen
    qint32 HPY = 0;       // no page carries it
    float HPP = 0;        // dividend yield, %
    float PER = 0;
    float EPS = 0;
    float PBR = 0;
    double BPS = 0;
    float YRO = 0;        // equity ratio, %
    float ROE = 0;
    float ROA = 0;
    double AEPS = 0;      // adjusted earnings per share
    Currency SEPS;        // the page's split-source figure, millions of yen
    float HAI = 0;        // dividend per share
    qint32 GAK = 0;       // par value
};
