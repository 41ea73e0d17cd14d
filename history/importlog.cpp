#include "importlog.h"

#include "database.h"
#include "schema.h"
#include "storagetypes.h"
#include "tables.h"

#include <QCryptographicHash>
#include <ctime>
#include <sys/stat.h>
#include <sys/vfs.h>

namespace {

// A year's days as a text: one bit a day of the year, in hexadecimal.
QString daysText(const QSet<QDate> &days)
{
    if (days.isEmpty())
        return QString();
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

// Whether the disk under `folder` keeps a status-change time that moves with
// every write and that no program can set back. FAT and exFAT keep none (they
// give the write time for it, which a program sets back), nor do disks
// reached through a user-space driver or over the network, whose times are
// what the driver or the server says.
bool stampsMoveWithBytes(const QByteArray &folder)
{
    struct statfs fs{};
    if (::statfs(folder.constData(), &fs) != 0)
        return false;
    switch (quint32(fs.f_type)) {
    case 0xEF53u:     // ext2, ext3, ext4
    case 0x58465342u: // XFS
    case 0x9123683Eu: // Btrfs
    case 0x01021994u: // tmpfs
    case 0xF2F52010u: // F2FS
    case 0x794C7630u: // overlay
    case 0x2FC12FC1u: // ZFS
    case 0xCA451A4Eu: // bcachefs
        return true;
    default:
        return false;
    }
}

constexpr qint64 kNano = 1000000000;
// How close to a file's last change a stamp taken vouches for nothing: a
// change within the disk's granularity after it keeps the same stamp.
constexpr qint64 kRacy = 2 * kNano;

} // namespace

ImportLog::ImportLog(QSqlDatabase db) : m_db(std::move(db)) {}

QByteArray ImportLog::digestOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

qint64 ImportLog::now()
{
    struct timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return qint64(ts.tv_sec) * kNano + ts.tv_nsec;
}

// A file's record is found by its name as the disk holds it, whatever its
// length: "N" and a digest of the name, which no older record's
// "device:inode" can be.
QString ImportLog::keyOf(const QByteArray &name)
{
    return QStringLiteral("N") + QString::fromLatin1(QCryptographicHash::hash(name, QCryptographicHash::Sha1).toHex());
}

QString ImportLog::seenText(const FolderEntries::Stamp &stamp, qint64 readAt)
{
    return QStringLiteral("%1:%2").arg(stamp.file()).arg(readAt);
}

void ImportLog::load(const QByteArray &diskFolder)
{
    m_records.clear();
    m_olderRows = false;
    m_logged.clear();
    m_lost.clear();
    m_changes.clear();
    // A file reached through a link may be on another disk: the folder's
    // disk vouches for its own files only.
    struct stat folder{};
    m_stampsMove = stampsMoveWithBytes(diskFolder) && ::stat(diskFolder.constData(), &folder) == 0;
    m_folderDevice = m_stampsMove ? quint64(folder.st_dev) : 0;
    if (!Database::hasTable(m_db, fileTable()) || !Database::hasTable(m_db, QStringLiteral("IMPORT_YMD")))
        return;
    const QStringList fields = Database::fields(m_db, fileTable());
    for (const FieldDef &f : Tables::importFileLaterFields())
        if (!fields.contains(f.name, Qt::CaseInsensitive))
            return;
    QHash<QString, Record> records;
    bool olderRows = false;
    {
        Database::Statement q(m_db, QStringLiteral("SELECT FILE_ID, STATE, YEAR, DAYS, DIGEST, SEEN, OWED FROM IMPORT_FILE"));
        while (q.isValid() && q.next()) {
            const QString key = q.text(0);
            if (!key.startsWith(u'N') || q.isNull(4) || q.isNull(5)) {
                olderRows = true;
                continue;
            }
            const int year = int(q.int64(2));
            records.insert(key, Record{q.text(1), q.text(5), q.text(4).toLatin1(), daysOf(year, q.text(3)),
                                       daysOf(year, q.text(6))});
        }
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
    m_olderRows = olderRows;
    m_logged = std::move(logged);
    decideLostDays();
}

// Which recorded days the log or the table lost, asked once before any file
// of the run is read: what one file stores of a day then never makes the day
// look whole to the others, whatever order the folder lists them in.
void ImportLog::decideLostDays()
{
    QHash<int, QSet<QDate>> byYear; // the logged days recorded, by year
    for (const Record &r : std::as_const(m_records))
        for (const QDate &day : r.days) {
            if (m_logged.contains(day))
                byYear[day.year()].insert(day);
            else
                m_lost.insert(day);
        }
    const QStringList tables = Database::tables(m_db);
    for (auto it = byYear.cbegin(); it != byYear.cend(); ++it) {
        QString table;
        for (const QString &t : tables)
            if (t.compare(Tables::priceListName(it.key()), Qt::CaseInsensitive) == 0)
                table = t;
        if (table.isEmpty()) {
            m_lost.unite(*it);
            continue;
        }
        Database::Statement q(m_db, QStringLiteral("SELECT 1 FROM %1 WHERE YMD = ? LIMIT 1").arg(Database::quoteName(table)));
        for (const QDate &day : *it) {
            q.reset();
            q.bind(1, Storage::fromDate(day));
            if (!q.isValid() || !q.next())
                m_lost.insert(day);
        }
    }
}

// The stamp vouches for the bytes recorded only when it is the one recorded,
// on the same device and file, on a disk whose stamps move with the bytes,
// taken well after the file's last change, and finer than whole seconds.
bool ImportLog::stampVouches(const Record &record, const FolderEntries::Stamp &stamp) const
{
    if (!m_stampsMove || !stamp.valid() || stamp.device != m_folderDevice || record.state != stamp.state())
        return false;
    const qsizetype at = record.seen.lastIndexOf(u':');
    if (at < 0 || QStringView(record.seen).left(at) != stamp.file())
        return false;
    if (stamp.modifiedNsec == 0 || stamp.changedNsec == 0)
        return false;
    bool ok = false;
    const qint64 taken = QStringView(record.seen).mid(at + 1).toLongLong(&ok);
    const qint64 changed = std::max(stamp.modifiedSec * kNano + stamp.modifiedNsec, stamp.changedSec * kNano + stamp.changedNsec);
    return ok && taken - changed >= kRacy;
}

std::optional<QSet<QDate>> ImportLog::daysToRead(const QByteArray &name, const FolderEntries::Stamp &stamp,
                                                 const std::function<QByteArray()> &readDigest)
{
    const auto record = m_records.constFind(keyOf(name));
    if (record == m_records.constEnd() || record->days.isEmpty())
        return std::nullopt;
    if (!stampVouches(*record, stamp)) {
        const qint64 readAt = now();
        const QByteArray digest = readDigest();
        if (digest.isEmpty() || digest != record->digest)
            return std::nullopt;
        // The same bytes: the stamp they have now is kept, so that the next
        // run need not read them while it stays.
        Record same = *record;
        same.state = stamp.state();
        same.seen = seenText(stamp, readAt);
        const QSet<QDate> again = (record->days & m_lost) | record->owed;
        if (again.isEmpty())
            note(record.key(), same);
        return again;
    }
    return (record->days & m_lost) | record->owed;
}

void ImportLog::imported(const QByteArray &name, const FolderEntries::Stamp &stamp, const QByteArray &digest,
                         qint64 readAt, const QSet<QDate> &days)
{
    if (!stamp.valid() || days.isEmpty() || digest.isEmpty())
        return notImported(name);
    // A file's rows are of one year: a day file's day, a stock-year file's year.
    const int year = days.begin()->year();
    for (const QDate &d : days)
        if (d.year() != year)
            return notImported(name);
    note(keyOf(name), Record{stamp.state(), seenText(stamp, readAt), digest, days, {}});
}

void ImportLog::notImported(const QByteArray &name)
{
    const QString key = keyOf(name);
    if (m_records.contains(key) || m_changes.contains(key))
        note(key, std::nullopt);
}

void ImportLog::note(const QString &key, std::optional<Record> record)
{
    m_changes.insert(key, Change{key, std::move(record)});
}

bool ImportLog::writeRecord(const QString &key, const Record &r, QString *error)
{
    if (!Database::exec(m_db, QStringLiteral("DELETE FROM IMPORT_FILE WHERE FILE_ID = ?"), {key}, error))
        return false;
    const QDate first = r.days.isEmpty() ? QDate() : *std::min_element(r.days.begin(), r.days.end());
    const QString owed = daysText(r.owed);
    return Database::exec(m_db,
                          QStringLiteral("INSERT INTO IMPORT_FILE (FILE_ID, STATE, YEAR, DAYS, DIGEST, SEEN, OWED) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                          {key, r.state, first.year(), daysText(r.days), QString::fromLatin1(r.digest), r.seen,
                           owed.isEmpty() ? QVariant() : QVariant(owed)},
                          error);
}

bool ImportLog::save(QString *error)
{
    // The lost days a run completes from some files stay owed by the
    // recorded files of those days it did not read.
    QHash<QString, Record> owing;
    for (auto it = m_records.cbegin(); it != m_records.cend(); ++it) {
        if (m_changes.contains(it.key()))
            continue;
        const QSet<QDate> lost = it->days & m_lost;
        if (lost.isEmpty() || it->owed.contains(lost))
            continue;
        Record r = *it;
        r.owed |= lost;
        owing.insert(it.key(), r);
    }
    if (m_changes.isEmpty() && owing.isEmpty() && !m_olderRows)
        return true;
    if (!Database::hasTable(m_db, fileTable()) && !Schema::createTable(m_db, Tables::importFile(), error))
        return false;
    if (!Schema::addMissingFields(m_db, fileTable(), Tables::importFileLaterFields(), error))
        return false;
    if (!Database::hasTable(m_db, QStringLiteral("IMPORT_YMD")) && !Schema::createTable(m_db, Tables::importYmd(), error))
        return false;
    Database::Transaction tx(m_db);
    if (!tx.active()) {
        if (error)
            *error = Database::failureText(Database::lastFailure(m_db));
        return false;
    }
    // Rows of an older copy vouch by the file's device and number, which a
    // disk may not keep: they are no record of this form.
    if (m_olderRows
        && !Database::exec(m_db, QStringLiteral("DELETE FROM IMPORT_FILE WHERE FILE_ID NOT LIKE 'N%' OR DIGEST IS NULL OR SEEN IS NULL"),
                           {}, error))
        return false;
    QSet<QDate> logged = m_logged;
    for (const Change &change : std::as_const(m_changes)) {
        if (!change.record) {
            if (!Database::exec(m_db, QStringLiteral("DELETE FROM IMPORT_FILE WHERE FILE_ID = ?"), {change.key}, error))
                return false;
            continue;
        }
        const Record &r = *change.record;
        if (!writeRecord(change.key, r, error))
            return false;
        // The log holds each day once: a day the log lost is completed again.
        for (const QDate &day : r.days) {
            if (logged.contains(day))
                continue;
            if (!Database::exec(m_db, QStringLiteral("INSERT INTO IMPORT_YMD (YMD, MARKET, SUCCESS) VALUES (?, '0', 1)"),
                                {Storage::fromDate(day)}, error))
                return false;
            logged.insert(day);
        }
    }
    for (auto it = owing.cbegin(); it != owing.cend(); ++it)
        if (!writeRecord(it.key(), *it, error))
            return false;
    if (!tx.commit(error))
        return false;
    m_logged = std::move(logged);
    m_olderRows = false;
    for (auto it = owing.cbegin(); it != owing.cend(); ++it)
        m_records.insert(it.key(), *it);
    for (const Change &change : std::as_const(m_changes)) {
        if (change.record)
            m_records.insert(change.key, *change.record);
        else
            m_records.remove(change.key);
    }
    m_changes.clear();
    return true;
}
