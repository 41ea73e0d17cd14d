#include "databasecare.h"

#include "database.h"
#include "kabudb.h"
#include "quotedexcerpt.h"

#include <QSqlQuery>

namespace {

// The file the program has open, found in any letter case.
QString databaseFile()
{
    return KabuDatabase::path();
}

bool reopen(DatabaseCare::Outcome &out)
{
    QString error;
    out.reopened = KabuDatabase::open(databaseFile(), &error);
    if (!out.reopened && out.error.isEmpty())
        out.error = error;
    return out.reopened;
}

QStringList integrityProblems(const QSqlDatabase &db, QString *error)
{
    QSqlQuery q(db);
    if (!Database::exec(q, QStringLiteral("PRAGMA integrity_check"), {}, error))
        return {QStringLiteral("integrity check could not run")};
    QStringList problems;
    while (q.next()) {
        const QString line = q.value(0).toString();
        if (line != QLatin1String("ok"))
            problems.append(line);
    }
    return problems;
}

} // namespace

DatabaseCare::Outcome DatabaseCare::compact()
{
    Outcome out;
    // No statement of the program may stay open on the file while it is
    // rebuilt: the close ends them all, and says so when the file stayed held.
    QString error;
    const bool closed = KabuDatabase::close(&error);
    if (!reopen(out) || !closed) {
        if (out.error.isEmpty())
            out.error = error;
        return out;
    }
    out.ok = Database::exec(KabuDB(), QStringLiteral("VACUUM"), {}, &error);
    if (!out.ok) {
        out.error = error;
        return out;
    }
    // Under a write-ahead log the rebuilt pages sit in the log: fold them back
    // so the file itself shrinks. A reader still holding its snapshot only
    // delays that; the compaction itself is complete.
    Database::exec(KabuDB(), QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), {}, &error);
    return out;
}

DatabaseCare::Outcome DatabaseCare::repair()
{
    Outcome out;
    QString error;
    const bool closed = KabuDatabase::close(&error);
    if (!reopen(out) || !closed) {
        if (out.error.isEmpty())
            out.error = error;
        return out;
    }
    out.problems = integrityProblems(KabuDB(), &error);
    if (!out.problems.isEmpty()) {
        // Faulty indexes are rebuilt from their tables; what remains after
        // that is damage to the tables themselves.
        Database::exec(KabuDB(), QStringLiteral("REINDEX"), {}, &error);
        out.problems = integrityProblems(KabuDB(), &error);
    }
    out.ok = out.problems.isEmpty();
    if (!out.ok && out.error.isEmpty())
        out.error = listExcerpt(out.problems, 5);
    return out;
}
