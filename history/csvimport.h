#pragma once
#include "importlog.h"
#include "pricestore.h"
#include "registernames.h"
#include "stockcode.h"
#include "stockfilenames.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// The walk of the CSV import over one folder: every ordinary file once,
// recognised by its name alone.
//   - a day file ("2001年03月15日.csv", 14 items, or "20010315.csv", 9 items)
//     goes into the table of its year, made when missing; rows whose key the
//     table already holds are refused by it, so a day once stored in part
//     is completed;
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
// A file imported whole under the same name with the same bytes (a digest
// of them, ImportLog: whatever its rights, links, folder or disk), whose
// every day the import log and the table held when the run began, is passed
// over unread: a run costs what its new files cost, and rows the user
// deleted by stock or by row stay deleted. A day the log lost (a date
// deleted in Vesslor) or the table holds no row of is read again from every
// file recorded with it, in this run or, for a file this run did not read,
// the next that does.
// An entry of the folder whose kind cannot be told (a link that leads
// nowhere or where the user may not go) is named with why, as a file the
// disk would not give.
// A folder the disk would not list whole stops the walk before any file.
// A name is read as UTF-8, else as code page 932 (FolderEntries). A name
// that neither form reads, of a CSV file, may be of either kind: the walk
// goes on with the others and names it at its end, whatever ends it. So
// does a file the disk would not give (no right to read it, gone since the
// folder was listed, a disk that fails to read): its rows are neither stored
// nor passed over in silence, and the run again stores them once it can.
// The run is done only when the table holds every row of every file it
// read, stored now or there before under the same day and code (a code held
// with blanks, "4321 ", is the stock StockCode::RowStocks says it is: 4321's
// where no other stock claims 4321; a file with a row a code two stocks
// claim may hold stops the walk there, naming both), with the file's
// figures (figures there before the file's rows went in, that no file of the
// folder holds, are the day's). That is told from the table after the files
// are stored, whatever path the walk took and whatever the table did with
// the rows (a trigger that deletes or changes them, a key that replaces
// another's): a file of which a row is not there, or is there with other
// figures, is named, with the table's refusal, and one whose rows the table
// holds with another file's figures, after the files of the folder whose
// figures they are.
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
                    // form reads, files it could not read, rows the table did
                    // not take, or a file's rows that another file's kept out,
                    // or the record of the files imported could not be saved
                    // (reported, naming them)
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
    // (FolderEntries::path); `shown` its name as the user sees it, which the
    // run's messages name it by.
    std::optional<int> ImportDayFile(const QByteArray &path, const QDate &day, bool fourteenItems, const QString &table,
                                     const QString &shown);
    std::optional<int> ImportStockFile(const QByteArray &path, const QString &stockCode, const QString &stockName,
                                       const QString &marketText, const QString &table, int year,
                                       const QString &shown);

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
    // ... of the files whose rows were not stored because the table holds
    // another file's rows of the same days and codes, each as twinItem()
    // gives it, with the files whose rows those are.
    static QString twinMessage(const QStringList &items);
    static QString twinItem(const QString &shownName, const QStringList &holders);
    // ... of the files of which the table took fewer rows than they hold,
    // each as refusedItem() gives it: the file, its rows, those the table
    // does not hold, and the table's refusal (ignoredReason() when it let
    // them pass without a word, as a trigger may).
    static QString refusedMessage(const QStringList &items);
    static QString refusedItem(const QString &shownName, int rows, int missing, const QString &reason);
    static QString ignoredReason(const QString &table);
    // ... when the table holds the file's day and code with other figures,
    // and no file of the folder has them (a trigger changed the rows, or
    // they were there before with other figures).
    static QString otherFiguresReason(const QString &table);
    // ... when the record of the files imported whole could not be saved:
    // the next run reads the folder's files again.
    static QString logMessage(const QString &reason);
    // Why an entry whose kind could not be told was not imported
    // (FolderEntries::Entry::untold), from the system's error number.
    static QString untoldCause(int error, bool link);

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
    QStringList m_twins;      // the files whose rows another's kept out (twinItem)
    QStringList m_refused;    // the files of which the table did not take rows (refusedItem)
    int m_readError = 0;
    // A file the walk read and stored: what it holds, as read, and what the
    // table made of its rows. Its text is kept only until its rows are
    // looked at in the table (at once where the table keeps what it takes,
    // else after the walk), so a run holds a few files' text at a time; a
    // file asked of again (for another's figures) is read from the disk.
    struct FileRead
    {
        enum class Kind { Day, Day9, StockYear };
        Kind kind = Kind::Day;
        QString shown;
        QDate day; // a day file's
        QString table;
        QString code, name, market; // a stock-year file's stock
        QString text;
        QSet<QDate> only; // the days read again of a file recorded whole; empty: all
        QSet<QDate> days; // the days of its rows
        FolderEntries::Stamp stamp; // the file as it was read
        QByteArray path;            // as the disk holds it
        QByteArray nameBytes;       // its name as the disk holds it
        QByteArray digest;          // of its bytes (ImportLog::digestOf)
        qint64 readAt = 0;          // when its read began (ImportLog::now)
        QSet<QString> before; // the table's rows of its days or stock before it was stored, "YYYY-MM-DD|code"
        int offered = 0; // rows the table was asked to take
        int stored = 0;  // rows it took
        int present = 0; // rows there under the code held with blanks, not offered
        Database::Failure refusal; // the table's last refusal of a row other than by its key
        // What the table holds of its rows, once looked at (checkRows).
        bool checked = false;
        bool readFailed = false;
        int rows = 0;    // its rows of the days it was read for
        int missing = 0; // of those, not in the table
        struct Differing
        {
            PriceRow row;  // the file's
            PriceRow held; // the table's, with other figures
            bool before = false; // held so before the file's rows went in
        };
        QList<Differing> differing;
    };
    QList<FileRead> m_read;
    bool m_judged = false;
    ImportLog m_log;
    // The days a stock-year file is read again for (ImportLog::daysToRead);
    // empty: all its rows.
    QSet<QDate> m_only;
    // A file passed over unread: read only when a row of a file of the run
    // is held with other figures, to name the file whose figures they are.
    struct Passed
    {
        FolderEntries::Entry entry;
        QByteArray path;
        FileRead file; // told by describePassed()
        bool loaded = false;
    };
    QList<Passed> m_passed;
    QString m_logFailure; // why the record of the files imported could not be saved
    // The days a file's rows are of (a day file's day).
    QSet<QDate> daysOf(const FileRead &file) const;
    // What a day file's name says: its day, and whether it is of the
    // program's own naming (14 items) or the outside source's eight digits
    // (9 items); an invalid day when it is no day file's name.
    struct DayName
    {
        QDate day;
        bool fourteenItems = true;
    };
    static DayName dayFileName(const QString &name);
    // A file stored: looked at in the table now where the table keeps what
    // it takes, its text then let go; else kept for judge().
    void settle(FileRead &file);
    bool keeps(const QString &table);
    QHash<QString, bool> m_keeps; // by table, upper case
    // Looks the file's rows up in the table as it stands (FileRead::checked).
    void checkRows(FileRead &file);
    // The verdict on file i of the run: done, or named with why, and told
    // to the record of the files imported.
    void tellVerdict(qsizetype i);
    // The files of the run, read and passed over, that may hold a row of a
    // day and stock, numbered as the run's files and then those passed over;
    // their rows by day and code, read when asked.
    const FileRead &fileAt(qsizetype j) const;
    QList<qsizetype> filesThatMayHold(const PriceRow &row);
    const QMultiHash<QString, PriceRow> &rowsOfFile(qsizetype j);
    static QString keyOf(const PriceRow &row);
    QHash<QDate, QList<qsizetype>> m_byDay;
    QHash<QString, QList<qsizetype>> m_byStock;
    bool m_indexed = false;
    QHash<qsizetype, QMultiHash<QString, PriceRow>> m_rowsByKey;
    // A file's text read again from the disk, when its bytes are still
    // those it was read with; false when they are not or cannot be read.
    bool reload(FileRead &file);
    bool takeText(FileRead &file, const QByteArray &bytes);
    // What a passed-over file is, by its name, as the walk would have told it.
    void describePassed(Passed &passed);
    // A passed-over file's rows, read for comparing; false when it could not be read.
    bool loadPassed(Passed &passed);
    // The register, read once a walk: its stocks by code, the codes of a form
    // of their own (StockCode::heldCodes) and the codes the stock-year files'
    // names begin with; null when the read failed (m_reason says why). The
    // names' index is made from the stocks on the first name that may be a
    // stock-year file's: a walk over day files needs none.
    struct Register
    {
        QHash<QString, PriceStore::Stock> stocks;
        QHash<QString, QString> names; // code → name
        QSet<QString> held;
        StockFileNames fileNames;
        bool fileNamesBuilt = false;
    };
    std::optional<Register> m_register;
    const Register *registered();
    // Which stock each code's rows are in a table (StockCode::RowStocks),
    // from the register and the codes the table holds with blanks, by table,
    // read once a run: the rows this run stores go in under codes without
    // blanks, which change no stock's forms. Null when the database failed
    // the read.
    QHash<QString, StockCode::RowStocks> m_tableStocks;
    const StockCode::RowStocks *stocksIn(PriceStore::StoredRows &stored);
    // What the names the database holds say of a file whose bytes read both
    // ways: the register's lookup, made once a run, and the names a table's
    // rows hold for a code, read once a run for each code asked of (by
    // table, then code).
    std::optional<RegisterNames> m_names;
    QHash<QString, std::shared_ptr<PriceRowNames>> m_rowNames;
    const RegisterNames &heldNames(const Register &reg, const QString &table);
    QStringList rowNames(const QString &table, const QString &code);
    // What the names held say of a day file's lines; the register's lookup
    // is made only when a file's bytes read both ways, which most never do.
    FileText::NamesHeld dayNamesHeld(const Register &reg, const QString &table, bool fourteenItems);
    // What the names held for a stock-year file's stock say of its lines.
    FileText::NamesHeld stockNamesHeld(const QString &table, const QString &code, const QString &name);
    // The stock a file's name is of, once registered() has read the register.
    StockFileNames::Reading readStockFileName(QStringView name);
    Result stop(const QString &fileName, const QString &reason);
    // What the walk did not import, for the box that ends it; "" when nothing.
    QString notImported(bool walkedWhole);
    // Compares each file read with the table as it stands, naming the files
    // of which a row is not there or is another file's (m_refused, m_twins).
    void judge();
    // The rows of a file read: of the days it was read for, unless `all`.
    QList<PriceRow> rowsOf(const FileRead &file, bool all = false) const;
};
