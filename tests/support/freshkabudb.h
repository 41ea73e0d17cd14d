#pragma once
#include "kabudb.h"
#include "testenv.h"

#include <QDate>
#include <QString>

// A fresh copy of the delivered kabu.mdb in the test's program folder, opened
// as KabuDB and kept up as at a start-up on `today`. Empty when it worked,
// else what went wrong.
inline QString openFreshKabuDB(const TestEnv &env, const QDate &today)
{
    QString error;
    if (!KabuDatabase::open(env.installDeliveredDb(), &error) || !KabuDatabase::upkeep(KabuDB(), today, &error))
        return error.isEmpty() ? QStringLiteral("kabu.mdb would not open") : error;
    return QString();
}
