#pragma once
#include "stockvalue.h"

#include <QList>
#include <QSqlDatabase>

// Every stock listed on an exchange, in code order, with its industry, tracked
// flag and targets, after an empty slot 0 (the batch routines count from 1).
// On failure `stocks` holds only that slot and the answer is false.
bool Load_ListedStocks(const QSqlDatabase &db, QList<StockValue> &stocks);
