/*
 * Gives the program's database a fixed connection name and opens it with the messages the user
 * sees, and holds the small helpers the tool shares: the numeric key filter, the Excel settings,
 * file deletion, and the date and value texts. KabuDB() and KabuDBIsOpen() only look up the
 * registered connection, so openKabuDB() must have succeeded for either to report an open
 * database. After it succeeds but the file cannot be written, it closes the connection again, so a
 * false return leaves nothing open.
 */
#include "basmaster.h"

#include "database.h"
#include "databasecause.h"
#include "settingsstore.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QStringList>
#include <charconv>
#include <cmath>

namespace Vesslor {

QString programName()
{
    return QStringLiteral("Vesslor");
}

QString connectionName()
{
    return QStringLiteral("VesslorKabuDB");
}

QSqlDatabase KabuDB()
{
    // With no connection registered yet, an invalid handle comes back; passing false keeps the
    // lookup from opening the connection itself.
    if (!QSqlDatabase::contains(connectionName()))
        return QSqlDatabase();
    return QSqlDatabase::database(connectionName(), false);
}

bool KabuDBIsOpen()
{
    return KabuDB().isOpen();
}

QString findDatabaseFile(const QString &folder)
{
    QDir dir(folder);
    const QString exact = dir.filePath(QStringLiteral("kabu.mdb"));
    // The exact name is tried first, so the folder is listed only when that lookup misses.
    if (QFile::exists(exact))
        return exact;
    // The file keeps whatever letter case it was copied with ("Kabu.mdb", "KABU.MDB").
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &e : entries)
        if (e.compare(QStringLiteral("kabu.mdb"), Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    return QString();
}

bool openKabuDB(const QString &folder, QString *error, QString *told)
{
    // A folder that may not be searched hides the file: it is looked at
    // under its plain name then.
    QString file = findDatabaseFile(folder);
    if (file.isEmpty())
        file = QDir(folder).filePath(QStringLiteral("kabu.mdb"));
    // Always yields false. The missing-file message wins over whatever the engine reported, and
    // *told is filled only when the caller asked for it.
    const auto refuse = [&](const Database::Failure &failure) {
        if (!told)
            return false;
        if (DatabaseCause::missing(file)) {
            *told = QStringLiteral("Kabreloのデータベースが見つかりません。Kabreloと同じフォルダに配置してください。");
            return false;
        }
        *told = DatabaseCause::text(file, failure);
        // The engine's own words are English: the caller's log keeps them.
        if (told->isEmpty())
            *told = failure.any()
                        ? QStringLiteral("Kabreloデータベースを開けません（%1）。").arg(DatabaseCause::unnamed(failure))
                        : QStringLiteral("Kabreloデータベースを開けません。");
        return false;
    };
    Database::Failure failure;
    if (!Database::openExisting(connectionName(), file, error, &failure))
        return refuse(failure);
    // The engine opens a file it may not write for reading only, and its
    // log and shared-memory files need the folder: every command of the tool
    // that changes the database would fail, so it is not taken as opened.
    if (const QString cause = DatabaseCause::text(file, Database::Failure()); !cause.isEmpty()) {
        // The connection is closed before returning, so a refused file leaves no open connection
        // behind.
        closeKabuDB();
        if (error)
            *error = cause;
        if (told)
            *told = cause;
        return false;
    }
    return true;
}

void closeKabuDB()
{
    Database::close(connectionName());
}

int Check_NumKey(int keyAscii)
{
    // 48 to 57 are the digit codes; for example a letter key such as 97 comes back as 0, which
    // swallows the key.
    if ((keyAscii >= 48 && keyAscii <= 57) || keyAscii == 8 || keyAscii == 9 || keyAscii == 10 || keyAscii == 13)
        return keyAscii;
    return 0;
}

QString Get_Excel(const QString &key)
{
    return SettingsStore::GetSetting(programName(), QStringLiteral("Excel"), key, QStringLiteral("1"));
}

void KillFile(const QString &path)
{
    QFile::remove(path);
}

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy/MM/dd"));
}

QString dateCaption(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy年MM月dd日"));
}

QDate parseDateText(const QString &text)
{
    // The two separators may be mixed. A month or day out of range matches the pattern but gives
    // an invalid QDate.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{4})[/-](\\d{1,2})[/-](\\d{1,2})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return QDate();
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

QDate parseDateCaption(const QString &caption)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{4})年(\\d{1,2})月(\\d{1,2})日$"));
    const auto m = re.match(caption);
    if (!m.hasMatch())
        return QDate();
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

QString storedDateText(const QVariant &stored)
{
    if (stored.isNull())
        return QString();
    const QString s = stored.toString();
    // Only the first ten characters are read as the date. With a time after them, the rest,
    // including its leading space, is kept after the reformatted date.
    const QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        return s;
    if (s.size() > 10)
        return dateText(d) + s.mid(10);
    return dateText(d);
}

QString valueText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double v = value.toDouble();
        // Whole numbers are written without a decimal part, so 3.0 becomes "3". The 1e15 bound
        // keeps the conversion to qint64 in range.
        if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
            return QString::number(qint64(v));
        // A Single is stored through float: shown in its float's shortest form
        // (1.4, not 1.399999976158142).
        const float f = float(v);
        // A value that no float holds exactly, such as 0.1 as a double, fails this test and falls
        // through to the double's shortest form.
        if (double(f) == v) {
            char buf[32];
            const auto res = std::to_chars(buf, buf + sizeof buf, f);
            return QString::fromLatin1(buf, int(res.ptr - buf));
        }
        return QString::number(v, 'g', QLocale::FloatingPointShortest);
    }
    default:
        return value.toString();
    }
}

bool isBusyError(const QString &error)
{
    // Matches either word anywhere in the message, in any letter case.
    return error.contains(QStringLiteral("locked"), Qt::CaseInsensitive)
        || error.contains(QStringLiteral("busy"), Qt::CaseInsensitive);
}

} // namespace Vesslor
