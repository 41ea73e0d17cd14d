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

void Check_Database()
{
    QString error;
    bool ok = KabuDatabase::open(KabuDatabase::path(), &error);
    if (ok)
        ok = KabuDatabase::upkeep(KabuDB(), Clock::today(), &error);
    if (ok)
        return;
    qWarning().noquote() << "kabu.mdb:" << error;
    KabuDatabase::close();
    userMsgBox(QStringLiteral("Kabreloデータベースが見つかりません。"), 16, QString(), 0, 0);
    terminateProgram(1);
}
