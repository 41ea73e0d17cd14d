#pragma once
#include <QString>

class TestEnv;

// A copy of the delivered database with the tables Vesslor works on: the
// price tables of 2002 and 2003, the weekly bars (never listed) and the
// import log, filled with a few known rows.
//
// 2003: 2003-01-06: 1301 極洋 (market 1), 1332 日本水産 (market 3, no rate,
//       no year high or low), 1377 ｻｶﾀ (market 12, no opening price);
//       2003-01-07: 1301, 1332.
// 2002: 2002-12-30: 1301.
// IMPORT_YMD: 2003-01-06 and 2003-01-07.
namespace VesslorFixture {
QString install(const TestEnv &env);
// The price table layout, as Kabrelo makes it.
bool createPriceList(const QString &connection, const QString &name);
}
