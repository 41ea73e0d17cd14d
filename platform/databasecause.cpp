#include "databasecause.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether this program may do `mode` to `path` as it stands now, with the
// rights it runs with.
bool allowed(const QString &path, int mode)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), mode, AT_EACCESS) == 0;
}

QString readOnlyDisk()
{
    return QStringLiteral("Kabreloデータベースのあるディスクが読み取り専用のため、書き込めません。");
}

} // namespace

bool DatabaseCause::missing(const QString &file)
{
    struct stat st{};
    return ::stat(QFile::encodeName(file).constData(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

QString DatabaseCause::text(const QString &file, const Database::Failure &failure)
{
    if (failure.held() || failure.full())
        return Database::failureText(failure);
    if (failure.readOnly() || !failure.any()) {
        if (!allowed(file, R_OK))
            return QStringLiteral("Kabreloデータベースのファイルを読み込む権限がないため、開けません。");
        // A disk mounted read-only refuses every write, whatever the file's
        // and the folder's own rights say.
        if (!allowed(file, W_OK))
            return errno == EROFS ? readOnlyDisk()
                                  : QStringLiteral("Kabreloデータベースのファイルが読み取り専用のため、書き込めません。");
        // The engine keeps its log and shared-memory files beside the database.
        if (!allowed(QFileInfo(file).absolutePath(), W_OK | X_OK))
            return errno == EROFS ? readOnlyDisk()
                                  : QStringLiteral("Kabreloデータベースのあるフォルダに書き込めないため、データベースを使えません。");
        // Those a start of another user's left, with rights that keep this
        // program from writing them (its own get their rights back as it opens).
        QStringList sides;
        for (const char *suffix : {"-shm", "-wal"}) {
            const QString side = file + QLatin1String(suffix);
            if (QFileInfo::exists(side) && !allowed(side, R_OK | W_OK))
                sides << QStringLiteral("「%1」").arg(QFileInfo(side).fileName());
        }
        if (!sides.isEmpty())
            return QStringLiteral("Kabreloデータベースの作業用ファイル%1に書き込めないため、データベースを使えません。")
                .arg(sides.join(QStringLiteral("と")));
        if (failure.code == SQLITE_READONLY || failure.code == SQLITE_PERM)
            return QStringLiteral("Kabreloデータベースに書き込めないため、データベースを使えません。");
    }
    if (failure.damaged())
        return QStringLiteral("Kabreloデータベースのファイルが壊れているか、データベースのファイルではありません。");
    if (failure.diskError())
        return QStringLiteral("ディスクの読み書きに失敗したため、Kabreloデータベースを使えません。");
    return QString();
}

QString DatabaseCause::unnamed(const Database::Failure &failure)
{
    switch (failure.code) {
    case SQLITE_NOMEM:
        return QStringLiteral("メモリが足りません");
    case SQLITE_ERROR:
    case SQLITE_SCHEMA:
        return QStringLiteral("テーブルの形がこのプログラムの使う形と違います");
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
    case SQLITE_TOOBIG:
        return QStringLiteral("テーブルの値がこのプログラムの使う形と違います");
    case SQLITE_CANTOPEN:
        return QStringLiteral("ファイルを開けません");
    case SQLITE_INTERRUPT:
    case SQLITE_ABORT:
        return QStringLiteral("処理が途中で止められました");
    default:
        return QStringLiteral("データベースエンジンのエラー番号 %1").arg(failure.code);
    }
}

QString DatabaseCause::fileOf(const QSqlDatabase &db)
{
    sqlite3 *const h = Database::handle(db);
    const char *const name = h ? sqlite3_db_filename(h, "main") : nullptr;
    return name ? QFile::decodeName(name) : QString();
}
