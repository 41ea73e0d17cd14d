#include "kabudb.h"

#include "database.h"
#include "programfolder.h"
#include "schema.h"
#include "storagetypes.h"
#include "tables.h"

#include <QDir>
#include <QFileInfo>

QSqlDatabase KabuDB()
{
    return QSqlDatabase::database(KabuDatabase::connectionName(), false);
}

bool KabuDBIsOpen()
{
    return QSqlDatabase::contains(KabuDatabase::connectionName()) && KabuDB().isOpen();
}

bool Workspace::BeginTrans()
{
    return KabuDBIsOpen() && Database::begin(KabuDB());
}

bool Workspace::CommitTrans()
{
    return KabuDBIsOpen() && Database::commit(KabuDB());
}

void Workspace::Rollback()
{
    if (KabuDBIsOpen())
        Database::rollback(KabuDB());
}

Workspace &KabuWS()
{
    static Workspace ws;
    return ws;
}

QString KabuDatabase::connectionName()
{
    return QStringLiteral("KabuDB");
}

QString KabuDatabase::path()
{
    // The file name is matched without regard to case: "KABU.MDB" and
    // "Kabu.mdb" are the same database.
    const QString name = QStringLiteral("kabu.mdb");
    const QString exact = ProgramFolder::file(name);
    if (QFileInfo::exists(exact))
        return exact;
    const QDir folder(ProgramFolder::path());
    const QStringList found = folder.entryList({name}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    return found.isEmpty() ? exact : folder.filePath(found.first());
}

bool KabuDatabase::open(const QString &file, QString *error, Database::Failure *failure)
{
    return Database::openExisting(connectionName(), file, error, failure);
}

bool KabuDatabase::close(QString *error)
{
    return Database::close(connectionName(), error);
}

QString KabuDatabase::vewDataSql()
{
    // Gyousyu RIGHT JOIN (Company LEFT JOIN URL) is written as the same join from Company's side.
    return QStringLiteral(
        "CREATE VIEW VewData AS SELECT Company.SCODE AS SCODE, Company.Name AS NAME, Company.GyouID AS GYOUID, "
        "URL.URL1 AS URL1, Gyousyu.GyouNam AS GYOUNAM, URL.CHACE AS CHACE, TARGET.HEIGHT AS HEIGHT, "
        "TARGET.LOW AS LOW, Company.TOKYO AS TOKYO, Company.OSAKA AS OSAKA, Company.NAGOYA AS NAGOYA, "
        "Company.SAPPORO AS SAPPORO, Company.NIIGATA AS NIIGATA, Company.KYOTO AS KYOTO, "
        "Company.HIROSHIMA AS HIROSHIMA, Company.FUKUOKA AS FUKUOKA, TARGET.LOW AS LOW_2, "
        "Company.One AS ONE, Company.Two AS TWO, Company.NewTwo AS NEWTWO, Company.Tento AS TENTO "
        "FROM ((Company LEFT JOIN URL ON Company.SCODE = URL.SCode) "
        "LEFT JOIN Gyousyu ON Gyousyu.GyouID = Company.GyouID) "
        "LEFT JOIN TARGET ON Company.SCODE = TARGET.SCODE");
}

QString KabuDatabase::dayTradeSql()
{
    // Both LOW columns keep their table's name, as the readers ask for them.
    return QStringLiteral(
        "CREATE VIEW DayTrade AS SELECT Company.SCODE AS SCODE, Company.Name AS NAME, Company.GyouID AS GYOUID, "
        "URL.URL1 AS URL1, URL.CHACE AS CHACE, TARGET.HEIGHT AS HEIGHT, TARGET.LOW AS \"TARGET.LOW\", "
        "Company.One AS ONE, Company.Two AS TWO, Company.NewTwo AS NEWTWO, Company.Tento AS TENTO, "
        "ZARABA_NEW.TIME AS TIME, ZARABA_NEW.WEB_TIME AS WEB_TIME, ZARABA_NEW.S_PRICE AS S_PRICE, "
        "ZARABA_NEW.E_PRICE AS E_PRICE, ZARABA_NEW.MAKE_STOCK AS MAKE_STOCK, ZARABA_NEW.DATE AS DATE, "
        "ZARABA_NEW.YES AS YES, ZARABA_NEW.STOCK AS STOCK, ZARABA_NEW.STT AS STT, ZARABA_NEW.HI AS HI, "
        "ZARABA_NEW.LOW AS \"ZARABA_NEW.LOW\", ZARABA_NEW.KAI AS KAI, ZARABA_NEW.YARI AS YARI, "
        "ZARABA_NEW.RITU AS RITU "
        "FROM ((Company LEFT JOIN URL ON Company.SCODE = URL.SCode) "
        "LEFT JOIN TARGET ON Company.SCODE = TARGET.SCODE) "
        "LEFT JOIN ZARABA_NEW ON Company.SCODE = ZARABA_NEW.SCODE");
}

QString KabuDatabase::zarabaNowSql()
{
    return QStringLiteral(
        "CREATE VIEW ZARABA_NOW AS SELECT ZARABA_NEW.SCODE AS SCODE, ZARABA_NEW.TIME AS TIME, "
        "ZARABA_NEW.WEB_TIME AS WEB_TIME, ZARABA_NEW.S_PRICE AS S_PRICE, ZARABA_NEW.E_PRICE AS E_PRICE, "
        "ZARABA_NEW.MAKE_STOCK AS MAKE_STOCK, ZARABA_NEW.DATE AS DATE, ZARABA_NEW.YES AS YES, "
        "ZARABA_NEW.STOCK AS STOCK, ZARABA_NEW.STT AS STT, ZARABA_NEW.HI AS HI, ZARABA_NEW.LOW AS LOW, "
        "ZARABA_NEW.KAI AS KAI, ZARABA_NEW.YARI AS YARI, ZARABA_NEW.RITU AS RITU, SHIHYOU.STOCKS AS STOCKS, "
        "SHIHYOU.TOTAL_PRICE AS TOTAL_PRICE, SHIHYOU.HPY AS HPY, SHIHYOU.HPP AS HPP, SHIHYOU.PER AS PER, "
        "SHIHYOU.EPS AS EPS, SHIHYOU.PBR AS PBR, SHIHYOU.BPS AS BPS, SHIHYOU.YRO AS YRO, SHIHYOU.ROE AS ROE, "
        "SHIHYOU.ROA AS ROA, SHIHYOU.AEPS AS AEPS, SHIHYOU.SEPS AS SEPS, SHIHYOU.GAK AS GAK, "
        "SHIHYOU.HAI AS HAI, SHIHYOU.SCODE AS \"SHIHYOU.SCODE\" "
        "FROM SHIHYOU INNER JOIN ZARABA_NEW ON SHIHYOU.SCODE = ZARABA_NEW.SCODE");
}

namespace {

// VewData is written through: the tracked flag and page address land in URL,
// the targets in TARGET (a stock without a TARGET row gets one).
const char *const kVewDataTrigger =
    "CREATE TRIGGER VewData_Update INSTEAD OF UPDATE ON VewData BEGIN "
    "UPDATE URL SET URL1 = NEW.URL1, CHACE = NEW.CHACE WHERE SCODE = OLD.SCODE; "
    "INSERT INTO TARGET (SCODE, HEIGHT, LOW) SELECT OLD.SCODE, NEW.HEIGHT, NEW.LOW "
    "WHERE (NEW.HEIGHT IS NOT OLD.HEIGHT OR NEW.LOW IS NOT OLD.LOW) "
    "AND NOT EXISTS (SELECT 1 FROM TARGET WHERE SCODE = OLD.SCODE); "
    "UPDATE TARGET SET HEIGHT = NEW.HEIGHT, LOW = NEW.LOW WHERE SCODE = OLD.SCODE "
    "AND (NEW.HEIGHT IS NOT OLD.HEIGHT OR NEW.LOW IS NOT OLD.LOW); "
    "END";

// Writes one stored query afresh: the old one goes only when it is there. The
// query must name tables that exist (the first one missing goes to
// *missingTable); a field that a table lacks (an old ZARABA_NEW without STT)
// does not stop the start, only the readers of that query.
bool rewriteView(const QSqlDatabase &db, const QString &name, const QString &sql, const QStringList &tables,
                 QString *error, QString *missingTable)
{
    if (!Database::exec(db, QStringLiteral("DROP VIEW IF EXISTS %1").arg(Database::quoteName(name)), {}, error))
        return false;
    for (const QString &t : tables)
        if (!Database::hasTable(db, t)) {
            // A table missing from the file is no refusal of the engine's:
            // a failure kept from an earlier step must not be taken for it.
            Database::clearFailure(db);
            if (error)
                *error = QStringLiteral("%1: no table %2").arg(name, t);
            if (missingTable)
                *missingTable = t;
            return false;
        }
    return Database::exec(db, sql, {}, error);
}

bool createTableWithIndexes(const QSqlDatabase &db, const TableDef &t, const QStringList &indexSql, QString *error)
{
    if (!Schema::createTable(db, t, error))
        return false;
    for (const QString &sql : indexSql)
        if (!Database::exec(db, sql, {}, error))
            return false;
    return true;
}

bool upkeepSteps(const QSqlDatabase &db, const QDate &today, QString *error, QString *missingTable)
{
    const QString yearTable = Tables::priceListName(today.year());
    bool zaraba = false, zarabaNew = false, importYmd = false, importFile = false, priceList = false, week = false,
         shihyou = false, brainKind = false, brainData = false;

    const QStringList tables = Database::tables(db);
    for (const QString &name : tables) {
        const QString upper = name.toUpper();
        if (upper == QLatin1String("ZARABA")) {
            if (Database::fields(db, name).contains(QStringLiteral("STT"), Qt::CaseInsensitive))
                zaraba = true;
            else if (!Database::exec(db, QStringLiteral("DROP TABLE %1").arg(Database::quoteName(name)), {}, error))
                return false;
        } else if (upper == QLatin1String("ZARABA_NEW")) {
            zarabaNew = true;
        } else if (upper == QLatin1String("IMPORT_YMD")) {
            importYmd = true;
        } else if (upper == QLatin1String("IMPORT_FILE")) {
            importFile = true;
        } else if (upper == yearTable) {
            priceList = true;
        } else if (upper == QLatin1String("PRICE_LIST_WEEK")) {
            week = true;
        } else if (upper == QLatin1String("SHIHYOU")) {
            shihyou = true;
        } else if (upper == QLatin1String("BRAIN_KIND")) {
            brainKind = true;
        } else if (upper == QLatin1String("BRAIN_DATA")) {
            brainData = true;
        }
    }

    if (!zaraba && !Schema::createTable(db, Tables::zaraba(), error))
        return false;
    if (!zarabaNew && !Schema::createTable(db, Tables::zaraba(QStringLiteral("ZARABA_NEW")), error))
        return false;
    // Every stored quote looks up its stock's latest row: without an index on
    // the code, a whole-market import rereads the table once per stock. The
    // index only speeds that up, so the start-up goes on without it.
    Database::exec(db, QStringLiteral("CREATE INDEX IF NOT EXISTS IDX_SCODE_ZARABA_NEW ON ZARABA_NEW (SCODE)"));
    if (!importYmd && !Schema::createTable(db, Tables::importYmd(), error))
        return false;
    if (!priceList) {
        // Its own refusals pass in silence, but not the disk's: the year's
        // table would be missing from a start that says nothing.
        Database::Failure made;
        Create_PriceList(db, yearTable, &made);
        if (made.full() || made.diskError()) {
            if (error)
                *error = made.text;
            return false;
        }
    }
    if (!week && !createTableWithIndexes(db, Tables::priceListWeek(), Tables::priceListWeekIndexSql(), error))
        return false;
    if (!shihyou && !Schema::createTable(db, Tables::shihyou(), error))
        return false;
    if (!brainKind && !Schema::createTable(db, Tables::brainKind(), error))
        return false;
    if (!brainData && !Schema::createTable(db, Tables::brainData(), error))
        return false;
    // The import's record of its files stands beside its log wherever the
    // log does, so that a backup of the two restores into any started
    // database; one made before its later fields gets them.
    if (!importFile && !Schema::createTable(db, Tables::importFile(), error))
        return false;
    if (importFile && !Schema::addMissingFields(db, QStringLiteral("IMPORT_FILE"), Tables::importFileLaterFields(), error))
        return false;

    // Intraday rows of any other day go; today's stay, and so do rows without a date.
    const QVariant day = Storage::fromDate(today);
    for (const char *table : {"ZARABA", "ZARABA_NEW"})
        if (!Database::exec(db, QStringLiteral("DELETE FROM %1 WHERE NOT \"DATE\" = ?").arg(QLatin1String(table)),
                            {day}, error))
            return false;

    // The stored queries are written afresh at every start.
    const QString company = QStringLiteral("COMPANY"), url = QStringLiteral("URL"),
                  target = QStringLiteral("TARGET"), zarabaNewTable = QStringLiteral("ZARABA_NEW");
    if (!rewriteView(db, QStringLiteral("VewData"), KabuDatabase::vewDataSql(),
                     {company, url, QStringLiteral("Gyousyu"), target}, error, missingTable)
        || !Database::exec(db, QString::fromLatin1(kVewDataTrigger), {}, error))
        return false;
    if (!rewriteView(db, QStringLiteral("DayTrade"), KabuDatabase::dayTradeSql(),
                     {company, url, target, zarabaNewTable}, error, missingTable))
        return false;
    if (!rewriteView(db, QStringLiteral("ZARABA_NOW"), KabuDatabase::zarabaNowSql(),
                     {QStringLiteral("SHIHYOU"), zarabaNewTable}, error, missingTable))
        return false;
    return true;
}

} // namespace

bool KabuDatabase::upkeep(const QSqlDatabase &db, const QDate &today, QString *error, QString *missingTable)
{
    // One unit, begun before the first look at the tables: a start stopped
    // anywhere (a full disk half-way, a table missing) stores none of it, so
    // no stored query is left without its trigger and the next start finds
    // the file as it was.
    Database::Transaction unit(db);
    if (!unit.active()) {
        if (error)
            *error = Database::lastFailure(db).text;
        return false;
    }
    return upkeepSteps(db, today, error, missingTable) && unit.commit(error);
}

void Create_PriceList(const QSqlDatabase &db, const QString &tableName, Database::Failure *failure)
{
    if (!db.isOpen() || !Tables::isPriceListName(tableName))
        return;
    // The table and its indexes go in together, after one wait for the
    // other program; without the write lock no step could be made.
    Database::clearFailure(db);
    Database::Transaction tx(db);
    if (!tx.active()) {
        if (failure)
            *failure = Database::lastFailure(db);
        return;
    }
    // A table that is there already refuses its definition: its indexes are
    // still made where missing.
    Database::Failure made;
    if (!Schema::createTable(db, Tables::priceList(tableName)))
        made = Database::lastFailure(db);
    for (const QString &sql : Tables::priceListIndexSql(tableName))
        Database::exec(db, sql);
    if (!tx.commit() && !made.any())
        made = Database::lastFailure(db);
    if (failure)
        *failure = made;
}
