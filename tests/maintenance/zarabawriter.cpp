// Kabrelo's side of the two-programs test: opens kabu.mdb as Kabrelo does
// (start-up upkeep included), says "ready", then stores `count` quotes one
// after another and reports how many writes failed.
#include "clock.h"
#include "kabudb.h"
#include "savezaraba.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[1]);
    const int count = QString::fromLatin1(argv[2]).toInt();
    QString error;
    if (!KabuDatabase::open(file, &error) || !KabuDatabase::upkeep(KabuDB(), Clock::today(), &error)) {
        std::fprintf(stdout, "failed %s\n", qPrintable(error));
        return 3;
    }
    std::fprintf(stdout, "ready\n");
    std::fflush(stdout);
    int failures = 0;
    for (int i = 0; i < count; ++i) {
        const QString code = QString::number(1301 + i % 7);
        const QString time = QStringLiteral("09:%1").arg(i % 60, 2, 10, QLatin1Char('0'));
        if (!Save_Zaraba(KabuDB(), code, time, 215, 216 + i % 5, 214, 1000 + i, 215, 221, 213, QStringLiteral("216"),
                         QStringLiteral("217"), 0.5f, std::nullopt, 1))
            ++failures;
        QThread::msleep(2);
    }
    KabuDatabase::close();
    std::fprintf(stdout, "done %d\n", failures);
    std::fflush(stdout);
    return failures == 0 ? 0 : 1;
}
