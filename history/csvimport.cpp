#include "csvimport.h"

#include "database.h"
#include "databasecause.h"
#include "filetext.h"
#include "folderentries.h"
#include "kabudb.h"
#include "pricecsv.h"
#include "pricestore.h"
#include "quotedexcerpt.h"
#include "registernames.h"
#include "stockcode.h"
#include "vbruntime.h"

#include <QFile>
#include <cerrno>
#include <memory>

namespace {

// A failure of the database as the import tells it: `what` (a sentence
// without its stop, "PRICE_LIST2003 に書き込めませんでした") and the cause
// both programs name (the other program holding it, a full disk, a damaged
// file, a disk that fails), else what kind of failure it is: the engine's
// own words are English and never reach the user.
QString databaseFailure(const QSqlDatabase &db, const QString &what, const Database::Failure &why)
{
    const QString cause = DatabaseCause::text(DatabaseCause::fileOf(db), why);
    if (cause.isEmpty())
        return QStringLiteral("%1（%2）。").arg(what, DatabaseCause::unnamed(why));
    return what + QStringLiteral("。") + cause;
}

// A read that the database failed: `what` could not be read, and why.
QString readFailure(const QSqlDatabase &db, const QString &what)
{
    return databaseFailure(db, QStringLiteral("%1を読み込めませんでした").arg(what), Database::lastFailure(db));
}

// Rows the database would not take: told by the cause alone when it has one,
// as the user meets it in either program.
QString storeFailure(const QSqlDatabase &db, const QString &table)
{
    const Database::Failure why = Database::lastFailure(db);
    const QString cause = DatabaseCause::text(DatabaseCause::fileOf(db), why);
    return cause.isEmpty() ? databaseFailure(db, QStringLiteral("%1 に書き込めませんでした").arg(table), why) : cause;
}

// Where a day file's record holds its code and name (RegisterNames): first,
// in a day file of 9 after its date.
RegisterNames::Items dayItems(bool fourteenItems)
{
    return fourteenItems ? RegisterNames::Items{14, 0, 1} : RegisterNames::Items{9, 1, 2};
}

// Why a file is not stored whose rows may be those a code two stocks claim
// holds ("4321 " beside 4321 and " 4321"): stored, a row could be there twice
// or go in under the other stock.
QString claimedReason(const StockCode::RowStocks &stocks, const QString &code)
{
    return stocks.claimedText(code)
           + QStringLiteral("。取り込むと、同じ日の株価が二重に保存されるか、別の銘柄の株価になります。"
                            "Vesslorでその行を確かめ、要らない行を削除してから、もう一度インポートしてください。");
}

} // namespace

CsvImport::CsvImport(QSqlDatabase db, std::function<void(const QString &, int)> report)
    : m_db(std::move(db))
    , m_report(std::move(report))
    , m_log(m_db)
{
}

CsvImport::Result CsvImport::ImportFolder(const QString &folder)
{
    m_stored = 0;
    m_register.reset();
    m_tableStocks.clear();
    m_names.reset();
    m_rowNames.clear();
    m_unread.clear();
    m_unreadable.clear();
    m_twins.clear();
    m_refused.clear();
    m_read.clear();
    m_passed.clear();
    m_keeps.clear();
    m_byDay.clear();
    m_byStock.clear();
    m_indexed = false;
    m_rowsByKey.clear();
    m_only.clear();
    m_logFailure.clear();
    m_judged = false;
    auto failed = [this] {
        if (m_report) {
            const QString notes = notImported(false);
            m_report(badFolderMessage() + (notes.isEmpty() ? QString() : QStringLiteral("\r\n") + notes), 16);
        }
        return Result::Failed;
    };

    if (folder.trimmed().isEmpty() || !FolderEntries::isFolder(folder))
        return Result::NoFiles;
    // Ordinary files only: folders, hidden files and the system's own are not
    // listed. A name is read as the programs write it, UTF-8 or code page 932.
    const QByteArray diskFolder = FolderEntries::diskPath(folder);
    int listError = 0;
    const QList<FolderEntries::Entry> entries = FolderEntries::list(folder, false, &listError);
    // A folder the disk would not list whole (no right to list it, a disk
    // that fails partway) is not imported in part: the files it did not
    // list would be neither stored nor named.
    if (listError != 0) {
        if (m_report)
            m_report(listStopMessage(folder, listError), 16);
        return Result::Stopped;
    }
    if (entries.isEmpty())
        return Result::NoFiles;
    // A name that neither form reads may be a price file all the same: the
    // rest goes in, and the run names it at its end, however it ends.
    for (const FolderEntries::Entry &entry : entries)
        if (!entry.read() && entry.bytes.right(3).toUpper() == "CSV")
            m_unread << quotedExcerpt(entry.shown());
    // A file the disk would not give: named at the end, the walk goes on.
    const auto unreadable = [this](const FolderEntries::Entry &entry) {
        m_unreadable << readItem(entry.shown(), m_readError);
    };
    // So is an entry whose kind cannot be told: it may be a price file.
    for (const FolderEntries::Entry &entry : entries)
        if (entry.untold != 0)
            m_unreadable << quotedExcerpt(entry.shown()) + QStringLiteral("：") + untoldCause(entry.untold, entry.link);

    // The register, read once for the walk. A read the database fails is
    // told by the database's cause, not as a bad folder: nothing is stored,
    // and the run again on a sound database stores the folder whole.
    const Register *reg = registered();
    if (!reg) {
        if (m_report) {
            const QString notes = notImported(false);
            m_report(registerStopMessage(m_reason) + (notes.isEmpty() ? QString() : QStringLiteral("\r\n") + notes), 16);
        }
        return Result::Stopped;
    }
    // What earlier runs imported whole: those files are passed over unread.
    m_log.load(diskFolder);

    for (const FolderEntries::Entry &entry : entries) {
        if (!entry.read() || entry.untold != 0)
            continue;
        // A file imported whole under this name with these bytes, whose
        // every day the log and the table held when the run began and that
        // owes no day, is passed over before its name is even read: rows the
        // user deleted stay deleted. A stock-year file whose days the log or
        // the table lost is read again for those days only.
        const std::optional<QSet<QDate>> again = m_log.daysToRead(entry.bytes, entry.stamp, [&diskFolder, &entry] {
            QByteArray bytes;
            return FolderEntries::readFile(FolderEntries::path(diskFolder, entry), &bytes) == 0
                       ? ImportLog::digestOf(bytes)
                       : QByteArray();
        });
        if (again && again->isEmpty()) {
            Passed passed;
            passed.entry = entry;
            passed.path = FolderEntries::path(diskFolder, entry);
            m_passed << passed;
            continue;
        }
        const QString &name = entry.name;
        // The name as the user sees it in the list, in every message.
        const QString shown = entry.shown();
        const QByteArray path = FolderEntries::path(diskFolder, entry);
        const QString head = name.left(4);
        // A day file's name begins with its year; a stock-year file's is the
        // stock's code and name, and the code may hold letters (130A), be
        // one the register holds in a form of its own (N225), or be of
        // another length (12, 99990) and begin another stock's code. A day
        // file's rows carry their own codes, so a name that begins with a
        // number is read for its stock only once it is no day file's.
        const bool numeric = Vb::IsNumeric(head);
        std::optional<StockFileNames::Reading> stockName;
        if (!numeric) {
            stockName = readStockFileName(name);
            if (stockName->code.isEmpty() && !stockName->ambiguous())
                continue;
        }
        // A name that reads as a number yet is shorter than a year is no file
        // of this folder's kind.
        if (numeric && name.size() < 4)
            return failed();

        const DayName dayName = dayFileName(name);
        const QDate &day = dayName.day;
        const QString year = day.isValid() && dayName.fourteenItems
                                 ? QStringLiteral("%1").arg(day.year(), 4, 10, QLatin1Char('0'))
                                 : head;
        const bool csv = name.right(3).toUpper() == QLatin1String("CSV");

        if (day.isValid()) {
            if (!csv)
                continue;
            const QString table = PriceStore::tableOfYear(year);
            if (table.isEmpty())
                continue;
            // A year's table in another letter case (price_list2026) is that
            // year's table, as it is to the engine and to every reader.
            if (!Database::hasTable(m_db, table)) {
                Database::Failure why;
                Create_PriceList(m_db, table, &why);
                // The year's table could not be made: the database says why
                // (the other program holds it, the disk is full), not the file.
                if (why.any() && !Database::hasTable(m_db, table))
                    return stop(shown, databaseFailure(m_db, QStringLiteral("%1 を作成できませんでした").arg(table), why));
            }
            // A day already there is no reason to pass over the file: the
            // rows it lacks go in (a run that could not read the file once),
            // and the table's key refuses the rest. A table that cannot be
            // read stops the run at the file, before any of its rows is stored.
            if (!ImportDayFile(path, day, dayName.fourteenItems, table, shown)) {
                if (m_readError == 0)
                    return stop(shown, m_reason);
                unreadable(entry);
            }
            continue;
        }

        if (!stockName)
            stockName = readStockFileName(name);
        const QString &code = stockName->code;
        if (!csv || (code.isEmpty() && !stockName->ambiguous()))
            continue;
        // A stock-year file: the code begins the name, the year is the four
        // characters before "年" and the extension. A name without a year
        // there (130Aメモ.csv) is no stock-year file, whatever it begins with.
        const QString yearText = name.right(9).left(4);
        const QString table = PriceStore::tableOfYear(yearText);
        if (table.isEmpty())
            continue;
        // The file could be either stock's: none of it goes in under a guess.
        if (stockName->ambiguous())
            return stop(shown, ambiguousMessage(*stockName));
        const auto stock = reg->stocks.constFind(code);
        if (stock == reg->stocks.constEnd()) {
            if (m_report)
                m_report(unregisteredMessage() + quotedExcerpt(code), 16);
            continue;
        }
        if (!Database::hasTable(m_db, table))
            return failed();
        m_only = again.value_or(QSet<QDate>());
        const std::optional<int> stockStored =
            ImportStockFile(path, code, stock->name, QString::number(stock->marketNo), table, yearText.toInt(), shown);
        m_only.clear();
        if (!stockStored) {
            if (m_readError == 0)
                return stop(shown, m_reason);
            unreadable(entry);
        }
    }
    const QString notes = notImported(true);
    if (!notes.isEmpty()) {
        if (m_report)
            m_report(notes, 48);
        return Result::Incomplete;
    }
    return Result::Done;
}

QString CsvImport::notImported(bool walkedWhole)
{
    judge();
    QStringList parts;
    if (!m_unreadable.isEmpty())
        parts << unreadableMessage(m_unreadable, walkedWhole);
    if (!m_refused.isEmpty())
        parts << refusedMessage(m_refused);
    if (!m_twins.isEmpty())
        parts << twinMessage(m_twins);
    if (!m_unread.isEmpty())
        parts << unreadMessage(m_unread, walkedWhole);
    if (!m_logFailure.isEmpty())
        parts << logMessage(m_logFailure);
    return parts.join(QStringLiteral("\r\n"));
}

QString CsvImport::ambiguousMessage(const StockFileNames::Reading &reading)
{
    return QStringLiteral("ファイル名%1ため、どの銘柄の株価か決まりません。").arg(StockFileNames::ambiguityText(reading));
}

QString CsvImport::stopMessage(const QString &fileName, const QString &reason)
{
    return QStringLiteral("インポートを中止しました。「%1」の株価は保存されていません"
                          "（これより後のファイルも取り込んでいません）。\r\n")
               .arg(quotedExcerpt(fileName))
           + reason;
}

QString CsvImport::registerStopMessage(const QString &reason)
{
    return QStringLiteral("インポートを中止しました。株価は保存されていません。\r\n") + reason;
}

QString CsvImport::listStopMessage(const QString &folder, int error)
{
    return registerStopMessage(QStringLiteral("フォルダ「%1」のファイルの一覧を読み込めませんでした（%2）。"
                                              "読み込めるようにしてから、もう一度インポートしてください。")
                                   .arg(quotedPath(folder), listCause(error)));
}

QString CsvImport::listCause(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("フォルダがありません（削除されたか移されました）");
    case EACCES:
    case EPERM:
    case EIO:
        return readCause(error);
    default:
        return QStringLiteral("システムのエラー番号 %1").arg(error);
    }
}

QString CsvImport::unreadMessage(const QStringList &names, bool restImported)
{
    return QStringLiteral("次のファイルは名前を読めないため、インポートしていません%1。"
                          "シフトJISかUTF-8の名前を付け直してから、もう一度インポートしてください。\r\n")
               .arg(restImported ? QStringLiteral("（ほかのファイルはインポートしました）") : QString())
           + names.join(QLatin1Char('\n'));
}

QString CsvImport::unreadableMessage(const QStringList &items, bool restImported)
{
    return QStringLiteral("次のファイルは読み込めなかったため、インポートしていません%1。"
                          "読み込めるようにしてから、もう一度インポートしてください。\r\n")
               .arg(restImported ? QStringLiteral("（ほかのファイルはインポートしました）") : QString())
           + items.join(QLatin1Char('\n'));
}

QString CsvImport::readItem(const QString &shownName, int error)
{
    return quotedExcerpt(shownName) + QStringLiteral("：") + readCause(error);
}

QString CsvImport::readCause(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("読み込む権限がありません");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("ファイルがありません（フォルダを読んだ後に、削除されたか移されました）");
    case EIO:
        return QStringLiteral("ディスクの読み込みに失敗しました");
    case EISDIR:
        return QStringLiteral("ファイルのあった所にフォルダがあります");
    case ENODEV:
        return QStringLiteral("ファイルのあった所にファイルでないものがあります");
    case FolderEntries::ChangedWhileRead:
        return QStringLiteral("読み込む間にファイルが書き換えられました（ほかのプログラムが書き込んでいます）");
    default:
        return QStringLiteral("ファイルを読み込めません（システムのエラー番号 %1）").arg(error);
    }
}

QString CsvImport::twinMessage(const QStringList &items)
{
    return QStringLiteral("次のファイルは、日付と銘柄コードが同じ株価を別のファイルから保存してあるため、"
                          "その株価を保存していません（かっこ内は、株価を保存してあるファイル）。\r\n")
           + items.join(QLatin1Char('\n'));
}

QString CsvImport::twinItem(const QString &shownName, const QStringList &holders)
{
    QStringList quoted;
    for (const QString &holder : holders)
        quoted << quotedExcerpt(holder);
    return QStringLiteral("%1（%2）").arg(quotedExcerpt(shownName), quoted.join(QStringLiteral("、")));
}

QString CsvImport::refusedMessage(const QStringList &items)
{
    return QStringLiteral("次のファイルの株価は、データベースが受け付けなかったため保存されていません"
                          "（かっこ内は、ファイルの行のうち保存されていない行の数）。\r\n")
           + items.join(QLatin1Char('\n'));
}

QString CsvImport::refusedItem(const QString &shownName, int rows, int missing, const QString &reason)
{
    return QStringLiteral("%1（%2行のうち%3行）：%4").arg(quotedExcerpt(shownName)).arg(rows).arg(missing).arg(reason);
}

QString CsvImport::ignoredReason(const QString &table)
{
    return QStringLiteral("%1 に書き込めませんでした（テーブルが株価を受け付けませんでした）。").arg(table);
}

QString CsvImport::otherFiguresReason(const QString &table)
{
    return QStringLiteral("%1 には、同じ日付と銘柄コードで、ファイルと違う株価があります。").arg(table);
}

QString CsvImport::logMessage(const QString &reason)
{
    return QStringLiteral("インポートしたファイルの記録をデータベースに保存できませんでした。"
                          "次のインポートでは、フォルダのファイルをすべて読み直します。\r\n")
           + reason;
}

QString CsvImport::untoldCause(int error, bool link)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("リンク先がありません");
    case ELOOP:
        return QStringLiteral("リンクが循環していて、リンク先をたどれません");
    case EACCES:
    case EPERM:
        return link ? QStringLiteral("リンク先のフォルダに入る権限がありません")
                    : QStringLiteral("ファイルの種類を調べる権限がありません");
    default:
        return QStringLiteral("ファイルの種類を調べられません（システムのエラー番号 %1）").arg(error);
    }
}

QList<PriceRow> CsvImport::rowsOf(const FileRead &file, bool all) const
{
    QList<PriceRow> rows;
    switch (file.kind) {
    case FileRead::Kind::Day:
        rows = PriceCsv::dayRows(file.text, file.day, m_register->held);
        break;
    case FileRead::Kind::Day9:
        rows = PriceCsv::day9Rows(file.text, m_register->held);
        break;
    case FileRead::Kind::StockYear:
        rows = PriceCsv::stockYearRows(file.text, file.code, file.name, file.market);
        break;
    }
    rows.removeIf([&file, all](const PriceRow &r) {
        return !PriceStore::storable(r) || (!all && !file.only.isEmpty() && !file.only.contains(r.ymd));
    });
    return rows;
}

bool CsvImport::keeps(const QString &table)
{
    const QString key = table.toUpper();
    auto it = m_keeps.constFind(key);
    if (it == m_keeps.constEnd())
        it = m_keeps.insert(key, PriceStore::keepsWhatItTakes(m_db, table));
    return *it;
}

QString CsvImport::keyOf(const PriceRow &row)
{
    return row.ymd.toString(Qt::ISODate) + u'|' + Vb::Trim(row.scode);
}

void CsvImport::settle(FileRead &file)
{
    file.days = daysOf(file);
    // A table that keeps what it takes (its key refuses a second row, no
    // trigger acts on it) holds the file's rows after the walk as it holds
    // them now: they are looked at now, and the text let go.
    if (!keeps(file.table))
        return;
    checkRows(file);
    file.text = QString();
    file.before.clear();
}

void CsvImport::checkRows(FileRead &file)
{
    file.checked = true;
    // A table that keeps what it takes holds every row the engine took with
    // the figures given, so a file of which it took every row offered, none
    // there before, is whole without looking; any other file is looked at
    // row by row.
    if (keeps(file.table) && file.offered > 0 && file.stored >= file.offered && file.present == 0)
        return;
    PriceStore::StoredRows stored(m_db, file.table);
    const QList<PriceRow> rows = rowsOf(file);
    file.rows = int(rows.size());
    // The table's rows that may be the file's, read at once: of the day
    // file's day, of the stock-year file's stock under each form of its code.
    // The same stock under its code held with blanks ("4321 " of an older
    // register): which stock a code is (StockCode::RowStocks), asked of the
    // whole table for a stock-year file, and for a day file only when the
    // day holds a code with blanks.
    QHash<QString, PriceRow> inTable;
    bool blanks = false;
    const auto take = [&](const std::optional<QList<PriceRow>> &read) {
        if (!read)
            return false;
        for (const PriceRow &r : *read) {
            inTable.insert(r.ymd.toString(Qt::ISODate) + u'|' + r.scode, r);
            blanks = blanks || Vb::Trim(r.scode) != r.scode;
        }
        return true;
    };
    const StockCode::RowStocks *stocks = nullptr;
    bool readFailed = false;
    if (file.kind == FileRead::Kind::StockYear) {
        stocks = stocksIn(stored);
        readFailed = !stocks;
        QStringList codes = stocks ? stocks->formsOf(stocks->stockOf(Vb::Trim(file.code))) : QStringList();
        if (!codes.contains(Vb::Trim(file.code)))
            codes << Vb::Trim(file.code);
        for (const QString &code : codes)
            readFailed = readFailed || !take(stored.ofCode(code));
    } else {
        readFailed = !take(stored.ofDay(file.day));
        if (!readFailed && blanks) {
            stocks = stocksIn(stored);
            readFailed = !stocks;
        }
    }
    if (readFailed) {
        file.readFailed = true;
        file.missing = file.rows;
        return;
    }
    const auto heldRow = [&](const PriceRow &row) -> std::optional<PriceRow> {
        const QString day = row.ymd.toString(Qt::ISODate) + u'|';
        if (const auto it = inTable.constFind(day + row.scode); it != inTable.constEnd())
            return *it;
        if (!stocks)
            return std::nullopt;
        for (const QString &form : stocks->formsOf(stocks->stockOf(row.scode)))
            if (const auto it = inTable.constFind(day + form); it != inTable.constEnd())
                return *it;
        return std::nullopt;
    };
    for (const PriceRow &row : rows) {
        const std::optional<PriceRow> held = heldRow(row);
        if (!held)
            ++file.missing;
        else if (!PriceStore::sameFigures(*held, row))
            file.differing << FileRead::Differing{row, *held,
                                                  file.before.contains(held->ymd.toString(Qt::ISODate) + u'|' + held->scode)};
    }
}

const CsvImport::FileRead &CsvImport::fileAt(qsizetype j) const
{
    return j < m_read.size() ? m_read.at(j) : m_passed.at(j - m_read.size()).file;
}

QList<qsizetype> CsvImport::filesThatMayHold(const PriceRow &row)
{
    if (!m_indexed) {
        // The files passed over are told by their names only when a row asks.
        for (Passed &passed : m_passed)
            describePassed(passed);
        for (qsizetype j = 0; j < m_read.size() + m_passed.size(); ++j) {
            const FileRead &f = fileAt(j);
            if (f.kind == FileRead::Kind::StockYear)
                m_byStock[Vb::Trim(f.code)] << j;
            else
                m_byDay[f.day] << j;
        }
        m_indexed = true;
    }
    return m_byDay.value(row.ymd) + m_byStock.value(Vb::Trim(row.scode));
}

const QMultiHash<QString, PriceRow> &CsvImport::rowsOfFile(qsizetype j)
{
    auto it = m_rowsByKey.find(j);
    if (it != m_rowsByKey.end())
        return *it;
    QMultiHash<QString, PriceRow> byKey;
    FileRead *file = j < m_read.size() ? &m_read[j] : nullptr;
    const bool loaded = file ? (!file->text.isNull() || reload(*file)) : loadPassed(m_passed[j - m_read.size()]);
    if (loaded) {
        const FileRead &f = fileAt(j);
        for (const PriceRow &r : rowsOf(f, true))
            byKey.insert(keyOf(r), r);
    }
    // What was read again for this is not kept.
    if (file && file->checked)
        file->text = QString();
    else if (!file)
        m_passed[j - m_read.size()].file.text = QString();
    return *m_rowsByKey.insert(j, byKey);
}

bool CsvImport::reload(FileRead &file)
{
    QByteArray bytes;
    if (FolderEntries::readFile(file.path, &bytes) != 0 || ImportLog::digestOf(bytes) != file.digest)
        return false;
    return takeText(file, bytes);
}

bool CsvImport::takeText(FileRead &file, const QByteArray &bytes)
{
    // The file's text as its first reading took it: by the names held for
    // its stock or its day's stocks.
    const FileText::Read read = file.kind == FileRead::Kind::StockYear
                                    ? FileText::decode(bytes, stockNamesHeld(file.table, file.code, file.name))
                                    : FileText::decode(bytes, dayNamesHeld(*m_register, file.table,
                                                                           file.kind == FileRead::Kind::Day));
    if (!read.refusal.isEmpty())
        return false;
    file.text = read.text.isNull() ? QStringLiteral("") : read.text;
    return true;
}

void CsvImport::tellVerdict(qsizetype i)
{
    FileRead &file = m_read[i];
    int other = 0;
    QStringList holders;
    // Another figure under the key: named after the files of the folder
    // whose row it is, else as the table's. Figures there before the file's
    // rows went in, that no file of the folder holds, are the day's; figures
    // the run put there are the file's.
    for (const FileRead::Differing &d : std::as_const(file.differing)) {
        bool found = false;
        for (qsizetype j : filesThatMayHold(d.row)) {
            if (j == i || fileAt(j).table.compare(file.table, Qt::CaseInsensitive) != 0)
                continue;
            const QList<PriceRow> same = rowsOfFile(j).values(keyOf(d.row));
            if (std::none_of(same.cbegin(), same.cend(), [&d](const PriceRow &r) { return PriceStore::sameFigures(d.held, r); }))
                continue;
            found = true;
            if (!holders.contains(fileAt(j).shown))
                holders << fileAt(j).shown;
        }
        if (!found && !d.before)
            ++other;
    }
    if (file.missing + other > 0) {
        QString reason;
        if (file.readFailed)
            reason = readFailure(m_db, file.table + QLatin1Char(' '));
        else if (file.refusal.any())
            reason = databaseFailure(m_db, QStringLiteral("%1 に書き込めませんでした").arg(file.table), file.refusal);
        else if (file.missing > 0)
            reason = ignoredReason(file.table);
        else
            reason = otherFiguresReason(file.table);
        m_refused << refusedItem(file.shown, file.rows, file.missing + other, reason);
    }
    if (!holders.isEmpty())
        m_twins << twinItem(file.shown, holders);
    // A file whose every row the table holds with its figures is imported
    // whole: the next run passes it over while it stays so.
    if (file.missing + other == 0 && holders.isEmpty())
        m_log.imported(file.nameBytes, file.stamp, file.digest, file.readAt, file.days);
    else
        m_log.notImported(file.nameBytes);
}

void CsvImport::judge()
{
    if (m_judged)
        return;
    m_judged = true;
    // Every file read is judged by the table as it holds it after the run: a
    // row the engine took may have gone since (a trigger that deletes it,
    // another file's row replacing it) or been changed, where the table does
    // not keep what it takes.
    for (FileRead &file : m_read)
        if (!file.checked)
            checkRows(file);
    for (qsizetype i = 0; i < m_read.size(); ++i)
        tellVerdict(i);
    m_rowsByKey.clear();
    QString why;
    Database::clearFailure(m_db);
    if (!m_log.save(&why))
        m_logFailure = why.isEmpty() ? Database::failureText(Database::lastFailure(m_db)) : why;
}

QSet<QDate> CsvImport::daysOf(const FileRead &file) const
{
    if (file.kind != FileRead::Kind::StockYear)
        return {file.day};
    QSet<QDate> days;
    for (const PriceRow &row : rowsOf(file, true))
        days.insert(row.ymd);
    return days;
}

CsvImport::DayName CsvImport::dayFileName(const QString &name)
{
    // The day file's own naming reads as a date ("2001年03月15日.csv");
    // otherwise the eight digits the outside source names it by ("20010315.csv").
    const QDate stemDate = PriceCsv::parseDate(name.left(name.size() - 4));
    if (stemDate.isValid())
        return DayName{stemDate, true};
    if (name.size() >= 8 && name.left(8).toLatin1().size() == 8
        && std::all_of(name.begin(), name.begin() + 8, [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return DayName{QDate(name.left(4).toInt(), name.mid(4, 2).toInt(), name.mid(6, 2).toInt()), false};
    return DayName{};
}

void CsvImport::describePassed(Passed &passed)
{
    // As the walk reads a name: a day file's day, else a registered stock's
    // year file; anything else (a stock no longer registered) holds no row
    // another file can be compared with.
    FileRead &file = passed.file;
    const QString &name = passed.entry.name;
    file.shown = passed.entry.shown();
    file.path = passed.path;
    const DayName day = dayFileName(name);
    if (day.day.isValid()) {
        file.kind = day.fourteenItems ? FileRead::Kind::Day : FileRead::Kind::Day9;
        file.day = day.day;
        file.table = PriceStore::tableOfYear(file.day.year());
        return;
    }
    file.kind = FileRead::Kind::StockYear;
    const StockFileNames::Reading reading = readStockFileName(name);
    const auto stock = m_register->stocks.constFind(reading.code);
    if (reading.ambiguous() || stock == m_register->stocks.constEnd())
        return;
    file.table = PriceStore::tableOfYear(name.right(9).left(4));
    file.code = reading.code;
    file.name = stock->name;
    file.market = QString::number(stock->marketNo);
}

bool CsvImport::loadPassed(Passed &passed)
{
    if (passed.loaded)
        return false;
    if (passed.file.table.isEmpty())
        return false;
    passed.loaded = true;
    QByteArray bytes;
    if (FolderEntries::readFile(passed.path, &bytes) != 0)
        return false;
    return takeText(passed.file, bytes);
}

CsvImport::Result CsvImport::stop(const QString &fileName, const QString &reason)
{
    if (m_report) {
        QString text = stopMessage(fileName, reason);
        // What the walk passed over is told with it.
        const QString notes = notImported(false);
        if (!notes.isEmpty())
            text += QStringLiteral("\r\n") + notes;
        m_report(text, 16);
    }
    return Result::Stopped;
}

std::optional<int> CsvImport::ImportDayFile(const QByteArray &path, const QDate &day, bool fourteenItems,
                                            const QString &table, const QString &shown)
{
    QByteArray bytes;
    FolderEntries::Stamp stamp;
    const qint64 readAt = ImportLog::now();
    m_readError = FolderEntries::readFile(path, &bytes, &stamp);
    if (m_readError != 0) {
        m_reason = readCause(m_readError);
        return std::nullopt;
    }
    const Register *reg = registered();
    if (!reg)
        return std::nullopt;
    const QSet<QString> &codes = reg->held;
    const FileText::Read read = FileText::decode(bytes, dayNamesHeld(*reg, table, fourteenItems));
    m_reason = read.refusal.isEmpty()
                   ? PriceCsv::refusal(read.text, fourteenItems ? PriceCsv::Layout::Day : PriceCsv::Layout::Day9, day,
                                       codes)
                   : read.refusal;
    if (!m_reason.isEmpty())
        return std::nullopt;
    FileRead file;
    file.kind = fourteenItems ? FileRead::Kind::Day : FileRead::Kind::Day9;
    file.shown = shown;
    file.day = day;
    file.table = table;
    file.text = read.text;
    file.stamp = stamp;
    file.path = path;
    file.nameBytes = path.mid(path.lastIndexOf('/') + 1);
    file.digest = ImportLog::digestOf(bytes);
    file.readAt = readAt;
    // A stock's row of the day may be there under its code held with blanks
    // ("4321 " of an older register, registered or not): the file's row of
    // it is there. A row there under a code two stocks claim may be the
    // file's row of either: which one, only the user can tell.
    QSet<QString> present;
    {
        PriceStore::StoredRows stored(m_db, table);
        Database::clearFailure(m_db);
        const std::optional<QSet<QString>> held = stored.codesOf(day);
        // Which stock a code is, asked of the whole table only when the day
        // holds a code with blanks.
        const bool blanks = held && std::any_of(held->begin(), held->end(),
                                                [](const QString &code) { return Vb::Trim(code) != code; });
        const StockCode::RowStocks *stocks = blanks ? stocksIn(stored) : nullptr;
        if (!held || (blanks && !stocks)) {
            m_reason = readFailure(m_db, table + QLatin1Char(' '));
            return std::nullopt;
        }
        for (const QString &code : *held)
            file.before.insert(day.toString(Qt::ISODate) + u'|' + code);
        QHash<QString, QString> claimed; // by the code without blanks
        for (const QString &code : *held) {
            const QString trimmed = Vb::Trim(code);
            if (trimmed == code)
                continue;
            const QString stock = stocks->stockOf(code);
            if (stock == trimmed)
                present.insert(trimmed);
            else if (stock.isEmpty() && (!claimed.contains(trimmed) || code < claimed.value(trimmed)))
                claimed.insert(trimmed, code);
        }
        if (!claimed.isEmpty()) {
            const QList<PriceRow> rows = fourteenItems ? PriceCsv::dayRows(read.text, day, codes)
                                                       : PriceCsv::day9Rows(read.text, codes);
            for (const PriceRow &row : rows)
                if (const auto it = claimed.constFind(Vb::Trim(row.scode)); it != claimed.constEnd()) {
                    m_reason = claimedReason(*stocks, *it);
                    return std::nullopt;
                }
        }
    }
    // A failure of the database is told by its cause: none from before is taken for it.
    Database::clearFailure(m_db);
    std::optional<int> stored;
    PriceStore::Offered offered;
    const auto missing = [&present, &file](QList<PriceRow> rows) {
        if (!present.isEmpty())
            file.present += int(rows.removeIf([&present](const PriceRow &r) { return present.contains(Vb::Trim(r.scode)); }));
        return rows;
    };
    if (!fourteenItems)
        stored = PriceStore::appendRows(m_db, table, missing(PriceCsv::day9Rows(read.text, codes)), false, &m_reason,
                                        &offered);
    else if (read.form == FileText::Form::CodePage932 && present.isEmpty())
        // The bytes as the program writes them are stored straight from the bytes.
        stored = PriceStore::appendDayFile(m_db, table, bytes.chopped(FileText::endMarkSize(bytes)), day, codes,
                                           &m_reason, &offered);
    else
        stored = PriceStore::appendRows(m_db, table, missing(PriceCsv::dayRows(read.text, day, codes)), true, &m_reason,
                                        &offered);
    if (!stored)
        m_reason = storeFailure(m_db, table);
    m_stored += stored.value_or(0);
    if (stored) {
        file.offered = offered.rows;
        file.stored = *stored;
        file.refusal = offered.refusal;
        settle(file);
        m_read << file;
    }
    return stored;
}

std::optional<int> CsvImport::ImportStockFile(const QByteArray &path, const QString &stockCode,
                                              const QString &stockName, const QString &marketText,
                                              const QString &table, int year, const QString &shown)
{
    QByteArray bytes;
    FolderEntries::Stamp stamp;
    const qint64 readAt = ImportLog::now();
    m_readError = FolderEntries::readFile(path, &bytes, &stamp);
    if (m_readError != 0) {
        m_reason = readCause(m_readError);
        return std::nullopt;
    }
    const FileText::Read read = FileText::decode(bytes, stockNamesHeld(table, stockCode, stockName));
    m_reason = read.refusal.isEmpty()
                   ? PriceCsv::refusal(read.text, PriceCsv::Layout::StockYear, QDate(year, 1, 1), {})
                   : read.refusal;
    if (!m_reason.isEmpty())
        return std::nullopt;
    const Register *reg = registered();
    if (!reg)
        return std::nullopt;
    FileRead file;
    file.kind = FileRead::Kind::StockYear;
    file.shown = shown;
    file.table = table;
    file.text = read.text;
    file.code = stockCode;
    file.name = stockName;
    file.market = marketText;
    file.stamp = stamp;
    file.path = path;
    file.nameBytes = path.mid(path.lastIndexOf('/') + 1);
    file.digest = ImportLog::digestOf(bytes);
    file.readAt = readAt;
    // A file recorded whole is read again for the days lost only: its rows
    // of the others that the user deleted stay deleted.
    file.only = m_only;
    QList<PriceRow> rows = PriceCsv::stockYearRows(read.text, stockCode, stockName, marketText);
    if (!m_only.isEmpty())
        rows.removeIf([this](const PriceRow &r) { return !m_only.contains(r.ymd); });
    // The rows go in under the code without its blanks; where an older
    // register holds it with them ("4321 "), the days the table holds under
    // that form are the stock's days already there.
    PriceStore::StoredRows held(m_db, table);
    Database::clearFailure(m_db);
    const StockCode::RowStocks *stocks = stocksIn(held);
    if (!stocks) {
        m_reason = readFailure(m_db, table + QLatin1Char(' '));
        return std::nullopt;
    }
    // A code two stocks claim whose rows hold a day of the file: the row
    // there may be the file's row of the day, or another stock's.
    const QString bare = Vb::Trim(stockCode);
    const QStringList claims = stocks->claims(bare);
    for (const QString &code : claims) {
        Database::clearFailure(m_db);
        const std::optional<QSet<QDate>> days = held.daysOf(code);
        if (!days) {
            m_reason = readFailure(m_db, table + QLatin1Char(' '));
            return std::nullopt;
        }
        if (std::any_of(rows.begin(), rows.end(), [&days](const PriceRow &r) { return days->contains(r.ymd); })) {
            m_reason = claimedReason(*stocks, code);
            return std::nullopt;
        }
    }
    const QStringList forms = stocks->formsOf(stocks->stockOf(stockCode));
    // The stock's rows there before the file's, under any form of its code.
    for (const QString &form : forms.contains(bare) ? forms : forms + QStringList{bare}) {
        Database::clearFailure(m_db);
        const std::optional<QSet<QDate>> days = held.daysOf(form);
        if (!days) {
            m_reason = readFailure(m_db, table + QLatin1Char(' '));
            return std::nullopt;
        }
        for (const QDate &d : *days)
            file.before.insert(d.toString(Qt::ISODate) + u'|' + form);
    }
    if (forms.size() > 1) {
        QSet<QDate> present;
        for (const QString &form : forms) {
            if (form == bare)
                continue;
            Database::clearFailure(m_db);
            const std::optional<QSet<QDate>> days = held.daysOf(form);
            if (!days) {
                m_reason = readFailure(m_db, table + QLatin1Char(' '));
                return std::nullopt;
            }
            present.unite(*days);
        }
        file.present = int(rows.removeIf([&present](const PriceRow &r) { return present.contains(r.ymd); }));
    }
    Database::clearFailure(m_db);
    PriceStore::Offered offered;
    const std::optional<int> stored = PriceStore::appendRows(m_db, table, rows, false, &m_reason, &offered);
    if (!stored)
        m_reason = storeFailure(m_db, table);
    m_stored += stored.value_or(0);
    if (stored) {
        file.offered = offered.rows;
        file.stored = *stored;
        file.refusal = offered.refusal;
        settle(file);
        m_read << file;
    }
    return stored;
}

const CsvImport::Register *CsvImport::registered()
{
    if (!m_register) {
        Database::clearFailure(m_db);
        std::optional<QHash<QString, PriceStore::Stock>> stocks = PriceStore::registeredStocks(m_db);
        if (!stocks) {
            m_reason = readFailure(m_db, QStringLiteral("登録銘柄"));
            return nullptr;
        }
        QHash<QString, QString> names;
        names.reserve(stocks->size());
        for (auto it = stocks->cbegin(); it != stocks->cend(); ++it)
            names.insert(it.key(), it->name);
        const QSet<QString> held = StockCode::heldCodes(stocks->keys());
        m_register = Register{std::move(*stocks), std::move(names), held, {}, false};
    }
    return &*m_register;
}

const StockCode::RowStocks *CsvImport::stocksIn(PriceStore::StoredRows &stored)
{
    const QString key = stored.table().toUpper();
    auto it = m_tableStocks.constFind(key);
    if (it != m_tableStocks.constEnd())
        return &*it;
    const std::optional<QHash<QString, QString>> blankHeld = StockCode::blankHeldCodes(m_db, stored.table());
    if (!blankHeld)
        return nullptr;
    return &*m_tableStocks.insert(key, StockCode::RowStocks(m_register->names, *blankHeld));
}

StockFileNames::Reading CsvImport::readStockFileName(QStringView name)
{
    if (!m_register->fileNamesBuilt) {
        // The writer names a stock's file by its code and name together.
        m_register->fileNames = StockFileNames(m_register->names);
        m_register->fileNamesBuilt = true;
    }
    return m_register->fileNames.read(name);
}

const RegisterNames &CsvImport::heldNames(const Register &reg, const QString &table)
{
    if (!m_names)
        m_names.emplace(reg.names);
    // A renamed stock's rows keep its old name, and a stock deleted from the
    // register since keeps its rows: the names its day's rows hold count.
    m_names->setMoreNames([this, table](const QString &code) { return rowNames(table, code); });
    return *m_names;
}

QStringList CsvImport::rowNames(const QString &table, const QString &code)
{
    auto it = m_rowNames.find(table);
    if (it == m_rowNames.end())
        it = m_rowNames.insert(table, std::make_shared<PriceRowNames>(m_db, QStringList{table}));
    const QStringList names = (*it)->of(code);
    // A table the database would not read holds no evidence: the weighing
    // decides, and the import tells the read's failure where it reads the rows.
    Database::clearFailure(m_db);
    return names;
}

FileText::NamesHeld CsvImport::dayNamesHeld(const Register &reg, const QString &table, bool fourteenItems)
{
    auto held = std::make_shared<std::optional<FileText::NamesHeld>>();
    return [this, &reg, held, table, fourteenItems](QStringView line, FileText::Form reading) {
        if (!*held)
            *held = heldNames(reg, table).namesHeld(dayItems(fourteenItems));
        return (**held)(line, reading);
    };
}

FileText::NamesHeld CsvImport::stockNamesHeld(const QString &table, const QString &code, const QString &name)
{
    // The names held for the stock: the register's, and those the year's
    // rows hold for its code, read only where the bytes read both ways.
    auto held = std::make_shared<std::optional<FileText::NamesHeld>>();
    return [this, held, table, code, name](QStringView line, FileText::Form reading) {
        if (!*held)
            *held = RegisterNames::stockNamesHeld(rowNames(table, code) << name);
        return (**held)(line, reading);
    };
}
