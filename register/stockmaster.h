#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

class QSqlRecord;

// One whole stock record as the record editor and the registration wizard
// hold it: the boxes' texts and the state of their buttons.
struct StockRecord
{
    QString code;        // as typed; stored trimmed
    QString name;
    QString url;
    bool chace = false;
    int gyouIndex = -1;  // position in the industry list (industry gyouIndex + 1)
    bool exchanges[8] = {}; // TOKYO, OSAKA, NAGOYA, SAPPORO, NIIGATA, KYOTO, HIROSHIMA, FUKUOKA
    int market = -1;     // 0 ONE, 1 TWO, 2 NEWTWO, 3 TENTO, -1 none
    bool dow[3] = {};    // DOW225, DOW300, DOW500
    QVariant targetHigh; // box texts; Null or blank stores 0
    QVariant targetLow;
};

// A stock as the pickers and the search hand it on.
struct StockPick
{
    QString code;
    QVariant name;  // Null when the stock has no name
    QVariant url;   // Null when the stock has no address
    qint32 height = 0;
    qint32 low = 0;
    qint16 plase = 9;
    qint16 market = 5;
};

// A row of the tracked-stock editor's lists.
struct TrackedRow
{
    QString name;
    QString code;
    QString url;     // "不明" when there is none
    QString plaseName;
    QString gyouName; // "不明" when there is none
    QString height;
    QString low;
    QVariant gyouId;
    bool chace = false;
    bool two = false;
    bool newTwo = false;
    bool tento = false;
};

// The stock master (COMPANY, URL, TARGET, Gyousyu) and its one writer.
namespace StockMaster {

// The exchange and market field names in the order of their numbers.
const QStringList &exchangeFields();
const QStringList &exchangeNames(); // "東京" … "福岡", then "不明"
const QStringList &marketFields();

// The exchange number of a record (1 to 8 by the first exchange flag set,
// 9 "不明" without one) and its name.
qint16 plaseOf(const QSqlRecord &record, QString *name = nullptr);
// The market number: 1 ONE, 2 TWO, 3 NEWTWO, 4 TENTO, 5 none.
qint16 marketOf(const QSqlRecord &record);

// The industry names in industry order; empty when Gyousyu cannot be read.
QStringList industries(const QSqlDatabase &db);

// The code a typed code is kept under: the register's own code of that
// stock when it holds the code in another case or width (a register from
// before may hold 130a; 130A and "１３０Ａ" are that stock), else the code
// trimmed. Nothing when the register cannot be read.
std::optional<QString> keptCode(const QSqlDatabase &db, const QString &code, QString *error = nullptr);
// The code the editors save a typed code under: the register's code of its
// stock when it holds one (keptCode), else the new code it reads as
// (StockCode::newCode, "１３０ａ" as 130A); "" when it is neither.
QString codeToSave(const QSqlDatabase &db, const QString &typed);

// True when the stock of the code (keptCode) has a URL row.
bool isRegistered(const QSqlDatabase &db, const QString &code);

enum class SaveResult { Saved, Declined, Failed };
// Writes the record in one transaction, under the code the register keeps
// the stock under (keptCode). A stock that is already registered
// is rewritten only when `overwrite` says so; declined, only its targets are
// written. A failure (a target that is no whole number, a refused row) writes
// nothing and gives the driver's or the check's text in *error.
SaveResult save(const QSqlDatabase &db, const StockRecord &record, bool overwrite, QString *error = nullptr);

// The stored record of a code's stock (keptCode); nothing when it has no URL row.
// `complete` turns false when the COMPANY row is missing.
std::optional<StockRecord> load(const QSqlDatabase &db, const QString &code, bool *complete = nullptr);

// The stocks of VewData in code order, of one industry (gyouId > 0) or all.
QVector<StockPick> listStocks(const QSqlDatabase &db, int gyouId);
// One stock of VewData by its code.
std::optional<StockPick> pickStock(const QSqlDatabase &db, const QString &code);

// A user's pattern with "*" and "?" as wildcards, turned into a LIKE pattern
// with "\" as escape: the user's own "%", "_" and "\" match only themselves.
QString likePattern(const QString &userPattern);
// The search: stocks with an address, of industry gyouId (0: all), whose
// name contains `name` and whose code starts with `codePrefix` (each skipped
// when blank), in code order. The name matches whichever of the two forms
// of the seven code page 932 characters (～ or 〜, － or −, …) it or `name`
// holds. False with the driver's text on failure.
bool search(const QSqlDatabase &db, int gyouId, const QString &name, const QString &codePrefix,
            QVector<StockPick> *hits, QString *error = nullptr);

// The rows of both tracked-stock lists: named stocks under the editor's
// market/industry condition (a fragment of Make_MarketWhere), ordered by
// 0 NAME (the two forms of the seven characters alike), 1 SCODE, 2 URL1. False on failure, with the rows read so far.
bool trackedRows(const QSqlDatabase &db, const QString &condition, int order, QVector<TrackedRow> *rows,
                 QString *error = nullptr);
// Sets or clears the tracked flag of one stock.
bool setTracked(const QSqlDatabase &db, const QString &code, bool tracked, QString *error = nullptr);
// Removes a stock from COMPANY, URL and TARGET together.
bool deleteStock(const QSqlDatabase &db, const QString &code, QString *error = nullptr);

} // namespace StockMaster
