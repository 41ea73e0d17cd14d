#pragma once
#include <QByteArray>
#include <QString>

// Text as the portals' pages carry it, for the fixture pages that tests and
// benchmarks build.

// The text in EUC-JP; empty when the converter is missing or a character has
// no EUC-JP form.
QByteArray eucJp(const QString &text);
// A whole number with thousands separators, as the pages show it ("-1,234").
QString withSeparators(qint64 v);
// One stock's block of the default portal's batch quote page, with the
// price at the given time and made-up fundamentals, for benchmark pages.
QString yahooBatchBlock(const QString &code, const QString &time, int price);
