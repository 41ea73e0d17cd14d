#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <array>
#include <functional>
#include <optional>

// The trade table MYSTOCK: one row per trade, addressed by its code and its
// trade number together. The window hands its boxes over as text; the rules
// for blank boxes are those of saving (a new row: blank or spaces read as 0;
// an existing row: only an exactly empty box reads as 0).

// The window's fields of one trade, in the table's column order.
struct MyStockTexts
{
    QString scode;      // txtSCode
    QString kymd;       // txtKyy "/" txtKmm "/" txtKdd
    QString uymd;       // txtUyy "/" txtUmm "/" txtUdd
    qint32 urikai = -1; // cmbSB
    QString kaine;      // txtKai
    QString urine;      // txtUri
    qint32 order = -1;  // cmbSashi
    QString sashi;      // txtCommand
    QString many;       // txtMaisuu
    QString khiyou;     // lblTotaltate
    QString uhiyou;     // lblUkewatashi
    QString ktesuuryou; // txtKtesu
    QString utesuuryou; // txtUtesu
    qint32 taxselect = -1; // cmbTax
    QString taxyuuka;   // txtTaxYuuka
    QString taxmarket;  // txtTaxTorihiki
    QString target;     // txtTarget
    QString soneki;     // txtSoneki
    QString nenri;      // txtNenri
    QString riekiritsu; // txtRiekiritsu
};

// One line of the holdings list: a trade joined with its stock's name.
struct MyStockListRow
{
    QString scode;
    qint32 orderCount = 0;
    QString name;
    QVariant kymd, uymd;
    QVariant urikai, kaine, urine, soneki, many, ktesuuryou, utesuuryou, taxselect;
};

namespace MyStockStore {

// The column names in their binding order.
const QStringList &columns();

enum class Saved { Updated, Inserted, Failed };
// SaveMystock's storage: updates the trade (code, number) when exactly one
// row has it, else inserts the trade under one more than the largest number
// (1 for an empty table). `numberText` is the trade-number label (blank: 0).
// `showNumber` gets the new number before the row is written.
Saved save(const MyStockTexts &fields, const QString &numberText, const std::function<void(qint32)> &showNumber,
           QString *error = nullptr);

// The trade number that a new trade takes.
std::optional<qint32> nextOrderCount(QString *error = nullptr);
bool remove(const QString &scode, qint32 orderCount, QString *error = nullptr);
// Every column of the trade by name; nothing when it is not stored. *failed
// tells a failed read from a missing trade.
std::optional<QVariantMap> load(const QString &scode, qint32 orderCount, bool *failed = nullptr);
// Every trade whose stock is registered, by trade number.
QList<MyStockListRow> list(bool *ok = nullptr);

// The closing price (End) of the stock on the date in the price table of the
// given year; nothing when there is no such row. *failed on a read failure.
std::optional<qint32> closingPrice(int year, const QDate &date, const QString &scode, bool *failed = nullptr);

// NAME and URL1 of a registered stock (VewData); nothing when the code is not registered.
struct StockLookup
{
    QString name;
    QVariant url1;
};
std::optional<StockLookup> lookupStock(const QString &scode);

}
