#pragma once
#include "pricestore.h"
#include "stockfilenames.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The walk of the CSV import over one folder: every ordinary file once,
// recognised by its name alone.
//   - a day file ("2001年03月15日.csv", 14 items, or "20010315.csv", 9 items)
//     goes into the table of its year, made when missing, unless that table
//     already holds a row of the file's day;
//   - a stock-year file ("1332ニッスイ_2001年.csv": the registered stock
//     whose code and name make the whole text before "_" and the year, else
//     the registered code the name begins with, else its first four
//     characters, StockFileNames) of a registered stock goes into the
//     existing table of the year in its name; rows already there are refused
//     by the table's key. A name that tells no one stock (two stocks' code
//     and name give the same text, or none's do and it begins with two
//     registered codes) is no stock's: the walk stops there, storing none of
//     it. A name that begins with no code, or carries no four-digit year
//     before "年.csv", is passed over;
//   - anything else is passed over.
// A folder the disk would not list whole stops the walk before any file.
// A name is read as UTF-8, else as code page 932 (FolderEntries). A name
// that neither form reads, of a CSV file, may be of either kind: the walk
// goes on with the others and names it at its end, whatever ends it. So
// does a file the disk would not give (no right to read it, gone since the
// folder was listed, a disk that fails to read): its rows are neither stored
// nor passed over in silence, and the run again stores them once it can.
// Of two files that read as the same name (a copy named in code page 932
// beside the UTF-8 one), the UTF-8 one goes first; the other is named when
// rows of its days were not stored because the first holds those days.
class CsvImport
{
public:
    enum class Result {
        Done,    // the walk reached its end
        NoFiles, // the folder holds no file
        Failed,  // an unusable file ended the walk (reported)
        Stopped, // a file's rows could not be stored (the database would not take them, or
                 // the file is damaged or holds a NUL), or the register could not be
                 // read: the walk ended there (reported)
        Incomplete, // the walk reached its end, past CSV files whose names neither
                    // form reads, files it could not read, or a file's rows
                    // that its twin's kept out (reported, naming them)
    };

    // `report` shows a message with the message box style (16 critical).
    CsvImport(QSqlDatabase db, std::function<void(const QString &text, int style)> report);

    Result ImportFolder(const QString &folder);

    // Readers of one file into one table; rows refused by the table are passed
    // over silently. Return the number of rows stored, or nothing when the
    // database would not take them (held by the other program, a full disk)
    // or the file is refused (PriceCsv::refusal: a damaged file, a record of
    // another day or year or without a code, a NUL; FileText: a form the
    // program does not read), or could not be read (readError()): then none
    // of the file's rows is stored, and the reason is kept for stopMessage().
    // `day` is the day of the file's name; `year` the year of the stock
    // file's name. `path` is the file's path as the disk holds it
    // (FolderEntries::path).
    std::optional<int> ImportDayFile(const QByteArray &path, const QDate &day, bool fourteenItems, const QString &table);
    std::optional<int> ImportStockFile(const QByteArray &path, const QString &stockCode, const QString &stockName,
                                       const QString &marketText, const QString &table, int year);

    // Rows stored by the last walk.
    int storedRows() const { return m_stored; }
    // The system's error number when the last reader could not read its
    // file (FolderEntries::readFile); 0 when it read it.
    int readError() const { return m_readError; }

    // What the user is told when the database stopped the walk at a file.
    static QString stopMessage(const QString &fileName, const QString &reason);
    // What the user is told when the register could not be read, before any file.
    static QString registerStopMessage(const QString &reason);
    // ... when the folder could not be listed whole, before any file: the
    // folder as given and why (listCause), from the system's error number.
    static QString listStopMessage(const QString &folder, int error);
    static QString listCause(int error);
    // What the user is told of the CSV files whose names neither form reads
    // (their names as shown, FolderEntries::Entry::shown); `restImported`
    // when the walk reached its end.
    static QString unreadMessage(const QStringList &names, bool restImported = true);
    // ... of the files the walk could not read, each "name：cause" (readItem).
    static QString unreadableMessage(const QStringList &items, bool restImported = true);
    static QString readItem(const QString &shownName, int error);
    // Why a file could not be read, from the system's error number.
    static QString readCause(int error);
    // ... of the files whose rows were not stored because a file of the same
    // name read before them holds their days, each as twinItem() gives it.
    static QString twinMessage(const QStringList &items);
    static QString twinItem(const QString &shownName, const QString &firstShown);

    // Why a stock-year file whose name tells no one stock stopped the walk.
    static QString ambiguousMessage(const StockFileNames::Reading &reading);
    static QString unregisteredMessage() { return QStringLiteral("インポート銘柄が登録されていません。銘柄コード："); }
    static QString badFolderMessage() { return QStringLiteral("インポートフォルダに不正なファイルが存在します。"); }

private:
    QSqlDatabase m_db;
    std::function<void(const QString &, int)> m_report;
    int m_stored = 0;
    QString m_reason; // why the last file was not stored
    QStringList m_unread; // the CSV files of the walk whose names neither form reads
    QStringList m_unreadable; // the files it could not read, with why (readItem)
    QStringList m_twins;      // the files whose rows a twin kept out (twinItem)
    int m_readError = 0;
    int m_passedOver = 0; // rows of the last stock-year file that the table refused
    // The register, read once a walk: its stocks by code, the codes of a form
    // of their own (StockCode::heldCodes) and the codes the stock-year files'
    // names begin with; null when the read failed (m_reason says why). The
    // names' index is made from the stocks on the first name that may be a
    // stock-year file's: a walk over day files needs none.
    struct Register
    {
        QHash<QString, PriceStore::Stock> stocks;
        QSet<QString> held;
        StockFileNames fileNames;
        bool fileNamesBuilt = false;
    };
    std::optional<Register> m_register;
    const Register *registered();
    // The stock a file's name is of, once registered() has read the register.
    StockFileNames::Reading readStockFileName(QStringView name);
    Result stop(const QString &fileName, const QString &reason);
    // What the walk did not import, for the box that ends it; "" when nothing.
    QString notImported(bool walkedWhole) const;
};
