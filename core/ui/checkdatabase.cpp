#include "checkdatabase.h"

#include "clock.h"
#include "kabudb.h"
#include "usermsgbox.h"

#include <QDebug>
#include <cstdio>
#include <cstdlib>

namespace {
std::function<void(int)> g_terminate;
}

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

QString startFailureText(const Database::Failure &failure)
{
    // The database held by the other program past the wait, or a full disk,
    // is named as such: told the file is missing, a user might copy a fresh
    // one over their data.
    if (failure.held() || failure.full())
        return Database::failureText(failure);
    return QStringLiteral("Kabreloデータベースが見つかりません。");
}

void Check_Database()
{
    QString error;
    Database::Failure why;
    bool ok = KabuDatabase::open(KabuDatabase::path(), &error, &why);
    if (ok) {
        Database::clearFailure(KabuDB());
        ok = KabuDatabase::upkeep(KabuDB(), Clock::today(), &error);
        if (!ok)
            why = Database::lastFailure(KabuDB());
    }
    if (ok)
        return;
    qWarning().noquote() << "kabu.mdb:" << error;
    KabuDatabase::close();
    userMsgBox(startFailureText(why), 16, QString(), 0, 0);
    terminateProgram(1);
}
