#include "checkdatabase.h"

#include "clock.h"
#include "kabudb.h"
#include "quotedexcerpt.h"
#include "usermsgbox.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::function<void(int)> g_terminate;

// Whether this program may do `mode` to `path` as it stands now, with the
// rights it runs with.
bool allowed(const QString &path, int mode)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), mode, AT_EACCESS) == 0;
}

// No file of that name, as against one that cannot be looked at (a folder
// on its way that may not be searched).
bool missing(const QString &path)
{
    struct stat st{};
    return ::stat(QFile::encodeName(path).constData(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}
} // namespace

void setProgramTerminator(std::function<void(int)> terminate)
{
    g_terminate = std::move(terminate);
}

void terminateProgram(int code)
{
    if (g_terminate) {
        g_terminate(code);
        return;
    }
    // Ends at once: no window gets its unload handling.
    std::fflush(nullptr);
    std::_Exit(code);
}

QString startFailureText(const QString &file, const Database::Failure &failure, const QString &missingTable)
{
    // Only a database that is not there is called missing: told so, a user
    // might copy a fresh one over the data that a full disk, a held file or
    // a damaged page kept the program from.
    if (missing(file))
        return QStringLiteral("Kabreloデータベースが見つかりません。");
    if (failure.held() || failure.full())
        return Database::failureText(failure);
    if (failure.readOnly() || !failure.any()) {
        if (!allowed(file, R_OK))
            return QStringLiteral("Kabreloデータベースのファイルを読み込む権限がないため、開けません。");
        if (!allowed(file, W_OK))
            return QStringLiteral("Kabreloデータベースのファイルが読み取り専用のため、書き込めません。");
        // The engine keeps its log and shared-memory files beside the database.
        if (!allowed(QFileInfo(file).absolutePath(), W_OK | X_OK))
            return QStringLiteral("Kabreloデータベースのあるフォルダーに書き込めないため、データベースを使えません。");
    }
    if (failure.damaged())
        return QStringLiteral("Kabreloデータベースのファイルが壊れているか、データベースのファイルではありません。");
    if (failure.diskError())
        return QStringLiteral("ディスクの読み書きに失敗したため、Kabreloデータベースを使えません。");
    if (!missingTable.isEmpty())
        return QStringLiteral("Kabreloデータベースにテーブル「%1」がないため、起動できません。").arg(missingTable);
    if (!failure.text.isEmpty())
        return QStringLiteral("Kabreloデータベースの準備に失敗しました（%1）。").arg(quotedExcerpt(failure.text, 200));
    return QStringLiteral("Kabreloデータベースの準備に失敗しました。");
}

void Check_Database()
{
    const QString file = KabuDatabase::path();
    QString error, missingTable;
    Database::Failure why;
    bool ok = KabuDatabase::open(file, &error, &why);
    if (ok) {
        Database::clearFailure(KabuDB());
        ok = KabuDatabase::upkeep(KabuDB(), Clock::today(), &error, &missingTable);
        if (!ok)
            why = Database::lastFailure(KabuDB());
    }
    if (ok)
        return;
    qWarning().noquote() << "kabu.mdb:" << error;
    KabuDatabase::close();
    userMsgBox(startFailureText(file, why, missingTable), 16, QString(), 0, 0);
    terminateProgram(1);
}
