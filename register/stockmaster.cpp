/*
 * Reads and writes the stock register across the URL, COMPANY, TARGET and Gyousyu tables and the
 * VEWDATA view. Each lookup of a typed code goes through keptCode first, so rows are read and
 * written under the code the register already holds for that stock. save and deleteStock run all
 * their statements in one Database::Transaction and roll back on the first failure. The readers
 * return empty or nothing when a query fails. Failure texts reach callers through an optional
 * error pointer that fail fills.
 */
#include "stockmaster.h"

#include "baspublic.h"
#include "codepage932.h"
#include "database.h"
#include "stockcode.h"
#include "stocklookup.h"
#include "vbruntime.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const QString unknown = QStringLiteral("不明");

// Null is false, and any nonzero number is true.
bool truthOf(const QVariant &v)
{
    return !v.isNull() && v.toLongLong() != 0;
}

// Null reads as 0, and a number is cut to 32 bits.
qint32 wholeOr0(const QVariant &v)
{
    return v.isNull() ? 0 : qint32(v.toLongLong());
}

// A target box's text as stored: blank is 0, otherwise a whole number.
std::optional<qint32> targetValue(const QVariant &box)
{
    if (IsSpace(box))
        return 0;
    // An empty result here makes save fail before the transaction opens.
    return Vb::CLng(box.toString());
}

// Returns false so callers can write "return fail(...)", and a null error pointer is skipped.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

// The order matches StockRecord::exchanges and the exchange table of the lookup, so index i is
// exchange number i + 1.
const QStringList &StockMaster::exchangeFields()
{
    static const QStringList f = {QStringLiteral("TOKYO"),   QStringLiteral("OSAKA"),  QStringLiteral("NAGOYA"),
                                  QStringLiteral("SAPPORO"), QStringLiteral("NIIGATA"), QStringLiteral("KYOTO"),
                                  QStringLiteral("HIROSHIMA"), QStringLiteral("FUKUOKA")};
    return f;
}

// "不明" is placed ninth, so exchange number n (1 to 9) names itself at index n - 1.
const QStringList &StockMaster::exchangeNames()
{
    static const QStringList n = {QStringLiteral("東京"), QStringLiteral("大阪"), QStringLiteral("名古屋"),
                                  QStringLiteral("札幌"), QStringLiteral("新潟"), QStringLiteral("京都"),
                                  QStringLiteral("広島"), QStringLiteral("福岡"), unknown};
    return n;
}

const QStringList &StockMaster::marketFields()
{
    static const QStringList f = {QStringLiteral("ONE"), QStringLiteral("TWO"), QStringLiteral("NEWTWO"),
                                  QStringLiteral("TENTO")};
    return f;
}

// Wraps GetPlase so that the name is optional; a record without the flag fields gives 0 and an
// empty name.
qint16 StockMaster::plaseOf(const QSqlRecord &record, QString *name)
{
    QString n;
    const qint16 plase = GetPlase(record, n);
    if (name)
        *name = n;
    return plase;
}

qint16 StockMaster::marketOf(const QSqlRecord &record)
{
    return GetMarket(record);
}

// Ordered by GYOUID, so a list position matches gyouIndex, which save stores as GYOUID gyouIndex +
// 1. A failed query returns an empty list.
QStringList StockMaster::industries(const QSqlDatabase &db)
{
    QStringList names;
    QSqlQuery q(db);
    if (!Database::exec(q, QStringLiteral("SELECT GYOUNAM FROM Gyousyu ORDER BY GYOUID")))
        return names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// A read failure of the register gives nothing. An empty held code means the register has no such
// stock, and then the typed code, trimmed, is used.
std::optional<QString> StockMaster::keptCode(const QSqlDatabase &db, const QString &code, QString *error)
{
    const std::optional<QString> held = StockCode::registeredCode(db, code, error);
    if (!held)
        return std::nullopt;
    return held->isEmpty() ? Vb::Trim(code) : *held;
}

QString StockMaster::codeToSave(const QSqlDatabase &db, const QString &typed)
{
    // A register that cannot be read now fails the save that follows, which
    // says so; the code is then the one typed.
    const QString held = StockCode::registeredCode(db, typed).value_or(QString());
    return held.isEmpty() ? StockCode::newCode(typed) : held;
}

// A register that cannot be read also counts as not registered.
bool StockMaster::isRegistered(const QSqlDatabase &db, const QString &code)
{
    const std::optional<QString> kept = keptCode(db, code);
    return kept && Database::scalar(db, QStringLiteral("SELECT COUNT(*) FROM URL WHERE SCODE=?"), {*kept}).toInt() > 0;
}

StockMaster::SaveResult StockMaster::save(const QSqlDatabase &db, const StockRecord &r, bool overwrite, QString *error)
{
    // Every check comes before the first row, and every row goes in one
    // transaction: a stock is never left half written.
    const std::optional<qint32> high = targetValue(r.targetHigh);
    const std::optional<qint32> low = targetValue(r.targetLow);
    // Both targets are checked before the transaction opens, so a bad target touches no table.
    if (!high || !low) {
        fail(error, QStringLiteral("target is not a whole number"));
        return SaveResult::Failed;
    }
    Database::Transaction t(db);
    if (!t.active()) {
        fail(error, db.lastError().text());
        return SaveResult::Failed;
    }
    QString e;
    // Every row of the stock goes under the one code the register keeps it
    // under: a code it holds in another case is that stock, not a second one.
    const std::optional<QString> kept = keptCode(db, r.code, &e);
    if (!kept) {
        fail(error, e);
        return SaveResult::Failed;
    }
    const QString &code = *kept;
    // A non-empty e after the count is taken as a read failure.
    const bool registered =
        Database::scalar(db, QStringLiteral("SELECT COUNT(*) FROM URL WHERE SCODE=?"), {code}, &e).toInt() > 0;
    if (!e.isEmpty()) {
        fail(error, e);
        return SaveResult::Failed;
    }
    // Values follow companyFields: NAME, GYOUID, the eight exchange flags, four one-hot market
    // flags (market -1 gives all 0), and three dow flags, 17 in all, matching the 17 placeholders
    // of the insert.
    QVariantList company = {r.name, r.gyouIndex + 1};
    for (bool f : r.exchanges)
        company << int(f);
    for (int i = 0; i < 4; ++i)
        company << int(r.market == i);
    for (bool f : r.dow)
        company << int(f);
    const QString companyFields = QStringLiteral(
        "NAME, GYOUID, TOKYO, OSAKA, NAGOYA, SAPPORO, NIIGATA, KYOTO, HIROSHIMA, FUKUOKA, "
        "ONE, TWO, NEWTWO, TENTO, DOW225, DOW300, DOW500");

    bool ok = true;
    SaveResult result = SaveResult::Saved;
    if (!registered) {
        ok = Database::exec(db, QStringLiteral("INSERT INTO URL (SCODE, NAME, URL1, CHACE) VALUES (?, ?, ?, ?)"),
                            {code, r.name, r.url, int(r.chace)}, &e)
             && Database::exec(db,
                               QStringLiteral("INSERT INTO COMPANY (SCODE, %1) VALUES (?%2)")
                                   .arg(companyFields, QStringLiteral(", ?").repeated(17)),
                               QVariantList{code} + company, &e);
    } else if (overwrite) {
        ok = Database::exec(db, QStringLiteral("UPDATE URL SET NAME=?, URL1=?, CHACE=? WHERE SCODE=?"),
                            {r.name, r.url, int(r.chace), code}, &e);
        if (ok) {
            QSqlQuery q(db);
            // "NAME, GYOUID, …, DOW500" becomes "NAME=?, GYOUID=?, …, DOW500=?", which keeps the
            // placeholders in the order of company.
            QString sets = companyFields;
            sets.replace(QStringLiteral(","), QStringLiteral("=?,"));
            sets += QStringLiteral("=?");
            ok = Database::exec(q, QStringLiteral("UPDATE COMPANY SET %1 WHERE SCODE=?").arg(sets),
                                company + QVariantList{code}, &e);
            // A registered stock must have its COMPANY row to rewrite.
            if (ok && q.numRowsAffected() < 1) {
                ok = false;
                e = QStringLiteral("no COMPANY row for %1").arg(code);
            }
        }
    } else {
        // A registered stock the user chose not to overwrite keeps its URL and COMPANY rows but
        // still falls through to the target write below.
        result = SaveResult::Declined;
    }
    // Upserts the target row by counting it first; a count that sets e fails the save.
    if (ok) {
        const bool hasTarget =
            Database::scalar(db, QStringLiteral("SELECT COUNT(*) FROM TARGET WHERE SCODE=?"), {code}, &e).toInt() > 0;
        ok = e.isEmpty()
             && (hasTarget ? Database::exec(db, QStringLiteral("UPDATE TARGET SET HEIGHT=?, LOW=? WHERE SCODE=?"),
                                            {*high, *low, code}, &e)
                           : Database::exec(db, QStringLiteral("INSERT INTO TARGET (SCODE, HEIGHT, LOW) VALUES (?, ?, ?)"),
                                            {code, *high, *low}, &e));
    }
    // Any failed step or a failed commit rolls back everything, so a Declined save that fails here
    // reports Failed.
    if (!ok || !t.commit(&e)) {
        t.rollback();
        fail(error, e);
        return SaveResult::Failed;
    }
    return result;
}

// complete starts true. If the register cannot be read, the trimmed code is used as the key.
std::optional<StockRecord> StockMaster::load(const QSqlDatabase &db, const QString &code, bool *complete)
{
    if (complete)
        *complete = true;
    const QString key = keptCode(db, code).value_or(Vb::Trim(code));
    QSqlQuery url(db);
    // No URL row, or a failed query, gives nothing.
    if (!Database::exec(url, QStringLiteral("SELECT * FROM URL WHERE SCODE=?"), {key}) || !url.next())
        return std::nullopt;
    StockRecord r;
    r.code = url.value(QStringLiteral("SCODE")).toString();
    r.name = url.value(QStringLiteral("NAME")).toString();
    r.url = url.value(QStringLiteral("URL1")).toString();
    r.chace = truthOf(url.value(QStringLiteral("CHACE")));
    QSqlQuery company(db);
    // Returns the URL fields with the other members at their defaults.
    if (!Database::exec(company, QStringLiteral("SELECT * FROM COMPANY WHERE SCODE=?"), {key}) || !company.next()) {
        if (complete)
            *complete = false;
        return r;
    }
    const QSqlRecord c = company.record();
    // Turns GYOUID back into the combo position; Null gives -1.
    r.gyouIndex = c.value(QStringLiteral("GYOUID")).isNull() ? -1 : c.value(QStringLiteral("GYOUID")).toInt() - 1;
    for (int i = 0; i < 8; ++i)
        r.exchanges[i] = truthOf(c.value(exchangeFields().at(i)));
    // Scans downward so that the lowest set index is kept last. With ONE and TENTO set, market
    // ends at 0, which agrees with the first-wins rule of GetMarket.
    for (int i = 3; i >= 0; --i)
        if (truthOf(c.value(marketFields().at(i))))
            r.market = i;
    static const char *const dows[] = {"DOW225", "DOW300", "DOW500"};
    for (int i = 0; i < 3; ++i)
        r.dow[i] = truthOf(c.value(QLatin1String(dows[i])));
    QSqlQuery target(db);
    // A missing target row leaves both boxes as a Null QVariant.
    if (Database::exec(target, QStringLiteral("SELECT HEIGHT, LOW FROM TARGET WHERE SCODE=?"), {key}) && target.next()) {
        // Numbers become the text a box holds; Null becomes an empty string.
        auto text = [](const QVariant &v) { return v.isNull() ? QVariant(QString()) : QVariant(QString::number(v.toLongLong())); };
        r.targetHigh = text(target.value(0));
        r.targetLow = text(target.value(1));
    }
    return r;
}

namespace {
// Builds a pick from a VEWDATA row. Null HEIGHT or LOW becomes 0, and a row without the flag
// fields gets plase and market 0.
StockPick pickOf(const QSqlRecord &rec)
{
    StockPick p;
    p.code = rec.value(QStringLiteral("SCODE")).toString();
    p.name = rec.value(QStringLiteral("NAME"));
    p.url = rec.value(QStringLiteral("URL1"));
    p.height = wholeOr0(rec.value(QStringLiteral("HEIGHT")));
    p.low = wholeOr0(rec.value(QStringLiteral("LOW")));
    p.plase = StockMaster::plaseOf(rec);
    p.market = StockMaster::marketOf(rec);
    return p;
}
} // namespace

// A gyouId of 0 or below lists every stock. A failed query returns an empty list.
QVector<StockPick> StockMaster::listStocks(const QSqlDatabase &db, int gyouId)
{
    QVector<StockPick> picks;
    QSqlQuery q(db);
    const bool ok = gyouId > 0
                        ? Database::exec(q, QStringLiteral("SELECT * FROM VEWDATA WHERE GYOUID=? ORDER BY SCODE"), {gyouId})
                        : Database::exec(q, QStringLiteral("SELECT * FROM VEWDATA ORDER BY SCODE"));
    if (!ok)
        return picks;
    while (q.next())
        picks << pickOf(q.record());
    return picks;
}

std::optional<StockPick> StockMaster::pickStock(const QSqlDatabase &db, const QString &code)
{
    QSqlQuery q(db);
    if (!Database::exec(q, QStringLiteral("SELECT * FROM VEWDATA WHERE SCODE=?"), {code}) || !q.next())
        return std::nullopt;
    return pickOf(q.record());
}

// Example: a*b_? becomes a%b\__, where the user's "_" is escaped and "?" turns into the
// one-character wildcard.
QString StockMaster::likePattern(const QString &userPattern)
{
    QString p;
    p.reserve(userPattern.size() + 4);
    for (const QChar c : userPattern) {
        if (c == QLatin1Char('*'))
            p += QLatin1Char('%');
        else if (c == QLatin1Char('?'))
            p += QLatin1Char('_');
        else if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            p += QLatin1Char('\\') + c;
        else
            p += c;
    }
    return p;
}

bool StockMaster::search(const QSqlDatabase &db, int gyouId, const QString &name, const QString &codePrefix,
                         QVector<StockPick> *hits, QString *error)
{
    // In SQL, NOT URL1='' is also not true when URL1 is Null, so stocks without an address are
    // left out as well.
    QString sql = QStringLiteral("SELECT * FROM VEWDATA WHERE NOT URL1=''");
    // Values are appended in the same order as their placeholders are added to sql.
    QVariantList values;
    if (gyouId > 0) {
        sql += QStringLiteral(" AND GYOUID=?");
        values << gyouId;
    }
    if (!IsSpace(name)) {
        // A name may hold ～ or 〜 (and their kin) whichever the user types:
        // the stored name and the typed text are compared folded alike.
        sql += QStringLiteral(" AND %1 LIKE ? ESCAPE '\\'").arg(CodePage932::foldedSql(QStringLiteral("NAME")));
        // The name is wrapped in % on both sides, so it matches anywhere in NAME.
        values << QStringLiteral("%") + likePattern(CodePage932::folded(name)) + QStringLiteral("%");
    }
    if (!IsSpace(codePrefix)) {
        sql += QStringLiteral(" AND SCODE LIKE ? ESCAPE '\\'");
        values << likePattern(codePrefix) + QStringLiteral("%");
    }
    sql += QStringLiteral(" ORDER BY SCODE");
    QSqlQuery q(db);
    if (!Database::exec(q, sql, values, error))
        return false;
    // *hits is replaced only after a successful query; on failure it is left untouched. hits must
    // not be null.
    QVector<StockPick> found;
    while (q.next())
        found << pickOf(q.record());
    *hits = found;
    return true;
}

bool StockMaster::trackedRows(const QSqlDatabase &db, const QString &condition, int order, QVector<TrackedRow> *rows,
                              QString *error)
{
    // condition is appended verbatim after NAME<>'', so a non-empty fragment must begin with its
    // own space and AND. Any order other than 0, 1 or 2 adds no ORDER BY.
    QString sql = QStringLiteral("SELECT * FROM VEWDATA WHERE NAME<>''") + condition;
    if (order == 0)
        sql += QStringLiteral(" ORDER BY ") + CodePage932::foldedSql(QStringLiteral("NAME"));
    else if (order == 1)
        sql += QStringLiteral(" ORDER BY SCODE");
    else if (order == 2)
        sql += QStringLiteral(" ORDER BY URL1");
    QSqlQuery q(db);
    if (!Database::exec(q, sql, {}, error))
        return false;
    // Rows are appended to *rows, which is not cleared first.
    while (q.next()) {
        const QSqlRecord rec = q.record();
        TrackedRow r;
        r.name = rec.value(QStringLiteral("NAME")).toString();
        r.code = rec.value(QStringLiteral("SCODE")).toString();
        const QVariant url = rec.value(QStringLiteral("URL1"));
        r.url = url.isNull() ? unknown : url.toString();
        // Only the exchange name is kept; the number is dropped.
        plaseOf(rec, &r.plaseName);
        const QVariant gyou = rec.value(QStringLiteral("GYOUNAM"));
        r.gyouName = gyou.isNull() ? unknown : gyou.toString();
        r.height = QString::number(wholeOr0(rec.value(QStringLiteral("HEIGHT"))));
        r.low = QString::number(wholeOr0(rec.value(QStringLiteral("LOW"))));
        r.gyouId = rec.value(QStringLiteral("GYOUID"));
        r.chace = truthOf(rec.value(QStringLiteral("CHACE")));
        r.two = truthOf(rec.value(QStringLiteral("TWO")));
        r.newTwo = truthOf(rec.value(QStringLiteral("NEWTWO")));
        r.tento = truthOf(rec.value(QStringLiteral("TENTO")));
        *rows << r;
    }
    return true;
}

bool StockMaster::setTracked(const QSqlDatabase &db, const QString &code, bool tracked, QString *error)
{
    return Database::exec(db, QStringLiteral("UPDATE URL SET CHACE=? WHERE SCODE=?"), {int(tracked), code}, error);
}

// Deleting a code that has no rows still succeeds. The first failed delete rolls back the earlier
// ones.
bool StockMaster::deleteStock(const QSqlDatabase &db, const QString &code, QString *error)
{
    Database::Transaction t(db);
    if (!t.active())
        return fail(error, db.lastError().text());
    for (const char *table : {"COMPANY", "URL", "TARGET"})
        if (!Database::exec(db, QStringLiteral("DELETE FROM %1 WHERE SCODE=?").arg(QLatin1String(table)), {code}, error)) {
            t.rollback();
            return false;
        }
    return t.commit(error);
}
