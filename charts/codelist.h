#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QVector>
#include <optional>

// The list of all registered stocks in code order that a chart window steps
// through, and the tracked flag of a stock.
struct CodeListRow
{
    QString code;     // column 1
    QString name;     // column 2
    QString market;   // column 3
    QString industry; // column 4: "不明" when the stock has none
    QString chace;    // column 5: "True" or "False"
};

namespace CodeList {

// The market text of the first true flag: "1部", "2部/ﾏｻﾞｰｽ", "ﾅｽﾀﾞｯｸ", "店頭",
// else empty.
QString marketText(bool one, bool two, bool newTwo, bool tento);

// Reads every stock of VEWDATA in code order. False when the statement fails
// or a stock has no code or name; `rows` then holds the stocks read so far.
bool read(const QSqlDatabase &db, QVector<CodeListRow> &rows, QString *error = nullptr);

// First row whose code is `code`; -1 when none.
int indexOf(const QVector<CodeListRow> &rows, const QString &code);

// The row after (next) or before the current one; it stays at either end
// and does not wrap. From -1, "next" gives 0 and "previous" -2 (no row).
int step(int index, int count, bool next);

// The stock's tracked flag as stored now; nothing when it cannot be read.
std::optional<bool> readChace(const QSqlDatabase &db, const QString &code, QString *error = nullptr);
// Stores the tracked flag of the stock.
bool writeChace(const QSqlDatabase &db, const QString &code, bool tracked, QString *error = nullptr);

}
