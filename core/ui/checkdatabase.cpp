#include "checkdatabase.h"

#include "clock.h"
#include "databasecause.h"
#include "kabudb.h"
#include "quotedexcerpt.h"
#include "usermsgbox.h"

#include <QDebug>
#include <cstdio>
#include <cstdlib>

namespace {
std::function<void(int)> g_terminate;

// The stock master's tables by what the user knows them as; the table's own
// name stays beside it, as the backups of it are named.
QString tableShown(const QString &table)
{
    static const struct
    {
        const char *table;
        const char *shown;
    } kStockMaster[] = {{"COMPANY", "銘柄の一覧"},
                        {"URL", "銘柄のURLと追跡"},
                        {"Gyousyu", "業種の一覧"},
                        {"TARGET", "目標高値と目標安値"}};
    for (const auto &m : kStockMaster)
        if (table.compare(QLatin1String(m.table), Qt::CaseInsensitive) == 0)
            return QStringLiteral("銘柄マスタ（%1、テーブル「%2」）").arg(QString::fromUtf8(m.shown), table);
    return QStringLiteral("テーブル「%1」").arg(quotedExcerpt(table));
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
    // Only a database that is not there is called missing.
    if (DatabaseCause::missing(file))
        return QStringLiteral("Kabreloデータベースが見つかりません。");
    if (const QString cause = DatabaseCause::text(file, failure); !cause.isEmpty())
        return cause;
    if (!missingTable.isEmpty())
        return QStringLiteral("Kabreloデータベースに%1がないため、起動できません。").arg(tableShown(missingTable));
    // The engine's own words are English: the log keeps them.
    if (failure.any())
        return QStringLiteral("Kabreloデータベースの準備に失敗しました（%1）。").arg(DatabaseCause::unnamed(failure));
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
