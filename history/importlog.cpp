#include "importlog.h"

#include "database.h"
#include "schema.h"
#include "storagetypes.h"
#include "tables.h"

#include <QSqlQuery>

namespace {

TableDef fileTableDef()
{
    return TableDef{ImportLog::fileTable(),
                    {FieldDef{QStringLiteral("FILE_ID"), JetType::Text, 50, false},
                     FieldDef{QStringLiteral("STATE"), JetType::Text, 100, false},
                     FieldDef{QStringLiteral("YEAR"), JetType::Long},
                     FieldDef{QStringLiteral("DAYS"), JetType::Text, 92, true}},
                    QStringLiteral("IMPORT_FILE_PK"),
                    {QStringLiteral("FILE_ID")}};
}

// A year's days as a text: one bit a day of the year, in hexadecimal.
QString daysText(const QSet<QDate> &days)
{
    QByteArray bits(46, '\0');
    for (const QDate &d : days) {
        const int i = d.dayOfYear() - 1;
        bits[i / 8] = char(uchar(bits.at(i / 8)) | (1u << (i % 8)));
    }
    return QString::fromLatin1(bits.toHex());
}

QSet<QDate> daysOf(int year, const QString &text)
{
    QSet<QDate> days;
    const QByteArray bits = QByteArray::fromHex(text.toLatin1());
    for (int i = 0; i < bits.size() * 8; ++i)
        if (uchar(bits.at(i / 8)) & (1u << (i % 8))) {
            const QDate d = QDate(year, 1, 1).addDays(i);
            if (d.year() == year)
                days.insert(d);
        }
    return days;
}

} // namespace

ImportLog::ImportLog(QSqlDatabase db) : m_db(std::move(db)) {}

void ImportLog::load()
{
    m_records.clear();
    m_logged.clear();
    m_held.clear();
    m_tables.clear();
    m_changes.clear();
    if (!Database::hasTable(m_db, fileTable()) || !Database::hasTable(m_db, QStringLiteral("IMPORT_YMD")))
        return;
    QHash<QString, Record> records;
    {
        Database::Statement q(m_db, QStringLiteral("SELECT FILE_ID, STATE, YEAR, DAYS FROM IMPORT_FILE"));
        while (q.isValid() && q.next())
            records.insert(q.text(0), Record{q.text(1), daysOf(int(q.int64(2)), q.text(3))});
        if (!q.isValid() || !q.done())
            return;
    }
    QSet<QDate> logged;
    {
        Database::Statement q(m_db, QStringLiteral("SELECT DISTINCT YMD FROM IMPORT_YMD"));
        while (q.isValid() && q.next())
            logged.insert(Storage::toDate(q.value(0)));
        if (!q.isValid() || !q.done())
            return;
    }
    m_records = std::move(records);
    m_logged = std::move(logged);
}

bool ImportLog::heldByTable(const QDate &day)
{
    const auto known = m_held.constFind(day);
    if (known != m_held.constEnd())
        return *known;
    auto table = m_tables.find(day.year());
    if (table == m_tables.end()) {
        QString name;
        for (const QString &t : Database::tables(m_db))
            if (t.compare(Tables::priceListName(day.year()), Qt::CaseInsensitive) == 0)
                name = t;
        table = m_tables.insert(day.year(), name);
    }
    bool held = false;
    if (!table->isEmpty()) {
        Database::Statement q(m_db, QStringLiteral("SELECT 1 FROM %1 WHERE YMD = ? LIMIT 1").arg(Database::quoteName(*table)));
        q.bind(1, Storage::fromDate(day));
        held = q.isValid() && q.next();
    }
    m_held.insert(day, held);
    return held;
}

std::optional<QSet<QDate>> ImportLog::daysToRead(const FolderEntries::Stamp &stamp)
{
    if (!stamp.valid())
        return std::nullopt;
    const auto record = m_records.constFind(stamp.file());
    if (record == m_records.constEnd() || record->state != stamp.state() || record->days.isEmpty())
        return std::nullopt;
    QSet<QDate> lost;
    for (const QDate &day : record->days)
        if (!m_logged.contains(day) || !heldByTable(day))
            lost.insert(day);
    return lost;
}

void ImportLog::imported(const FolderEntries::Stamp &stamp, const QSet<QDate> &days)
{
    if (!stamp.valid() || days.isEmpty())
        return notImported(stamp);
    // A file's rows are of one year: a day file's day, a stock-year file's year.
    const int year = days.begin()->year();
    for (const QDate &d : days)
        if (d.year() != year)
            return notImported(stamp);
    m_changes << Change{stamp.file(), Record{stamp.state(), days}};
}

void ImportLog::notImported(const FolderEntries::Stamp &stamp)
{
    if (stamp.valid() && m_records.contains(stamp.file()))
        m_changes << Change{stamp.file(), std::nullopt};
}

bool ImportLog::save(QString *error)
{
    if (m_changes.isEmpty())
        return true;
    if (!Database::hasTable(m_db, fileTable()) && !Schema::createTable(m_db, fileTableDef(), error))
        return false;
    if (!Database::hasTable(m_db, QStringLiteral("IMPORT_YMD")) && !Schema::createTable(m_db, Tables::importYmd(), error))
        return false;
    Database::Transaction tx(m_db);
    if (!tx.active()) {
        if (error)
            *error = Database::failureText(Database::lastFailure(m_db));
        return false;
    }
    for (const Change &change : std::as_const(m_changes)) {
        if (!Database::exec(m_db, QStringLiteral("DELETE FROM IMPORT_FILE WHERE FILE_ID = ?"), {change.file}, error))
            return false;
        if (!change.record)
            continue;
        const Record &r = *change.record;
        if (!Database::exec(m_db, QStringLiteral("INSERT INTO IMPORT_FILE (FILE_ID, STATE, YEAR, DAYS) VALUES (?, ?, ?, ?)"),
                            {change.file, r.state, r.days.begin()->year(), daysText(r.days)}, error))
            return false;
        // The log holds each day once: a day the log lost is completed again.
        for (const QDate &day : r.days) {
            if (m_logged.contains(day))
                continue;
            if (!Database::exec(m_db, QStringLiteral("INSERT INTO IMPORT_YMD (YMD, MARKET, SUCCESS) VALUES (?, '0', 1)"),
                                {Storage::fromDate(day)}, error))
                return false;
            m_logged.insert(day);
        }
    }
    if (!tx.commit(error))
        return false;
    for (const Change &change : std::as_const(m_changes)) {
        if (change.record)
            m_records.insert(change.file, *change.record);
        else
            m_records.remove(change.file);
    }
    m_changes.clear();
    return true;
}
