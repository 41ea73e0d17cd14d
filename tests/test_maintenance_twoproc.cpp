// Kabrelo and Vesslor on one database at once: a Kabrelo process stores
// intraday snapshots while Vesslor deletes dates and stocks, backs up and
// restores a price table. Both must come through with every write done and
// the file intact.
#include "basmaster.h"
#include "database.h"
#include "pricetables.h"
#include "tablebackup.h"
#include "testenv.h"
#include "vesslorfixture.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

class TestMaintenanceTwoProc : public QObject
{
    Q_OBJECT
private slots:
    void vesslorDeletesWhileKabreloWritesSnapshots();
};

void TestMaintenanceTwoProc::vesslorDeletesWhileKabreloWritesSnapshots()
{
    TestEnv env;
    const QString file = VesslorFixture::install(env);
    const int snapshots = 400;

    QProcess kabrelo;
    kabrelo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    kabrelo.start(QStringLiteral(ZARABA_WRITER), {file, QString::number(snapshots)});
    QVERIFY(kabrelo.waitForStarted(10000));
    // Until its first line; a writer that never answers ends the wait.
    while (!kabrelo.canReadLine() && kabrelo.waitForReadyRead(60000)) {
    }
    QCOMPARE(kabrelo.readLine().trimmed(), QByteArray("ready"));

    QString error;
    QVERIFY2(Vesslor::openKabuDB(env.programFolder(), &error), qPrintable(error));
    const QSqlDatabase db = Vesslor::KabuDB();
    const QString backups = QDir(env.root()).filePath(QStringLiteral("bak"));
    QDir().mkpath(backups);
    const QDate day(2003, 12, 15);
    QVERIFY(TableBackup::saveTable(db, QStringLiteral("PRICE_LIST2003"), backups, day, &error));

    // Vesslor works the table over and over while the other process writes
    // its snapshots, until it ends.
    int rounds = 0;
    QStringList failures;
    while (kabrelo.state() != QProcess::NotRunning) {
        ++rounds;
        if (PriceTables::deleteDate(db, QStringLiteral("PRICE_LIST2003"), QDate(2003, 1, 6), &error) < 0)
            failures << QStringLiteral("date: ") + error;
        if (PriceTables::deleteStock(db, QStringLiteral("PRICE_LIST2003"), QStringList{QStringLiteral("1301")}, &error) < 0)
            failures << QStringLiteral("stock: ") + error;
        if (!TableBackup::saveTable(db, QStringLiteral("ZARABA"), backups, day, &error))
            failures << QStringLiteral("backup: ") + error;
        int line = 0;
        if (!TableBackup::restoreTable(db, backups, QStringLiteral("20031215_PRICE_LIST2003.BAK"), &line, &error))
            failures << QStringLiteral("restore: ") + error;
        kabrelo.waitForFinished(5);
    }
    QCOMPARE(kabrelo.exitStatus(), QProcess::NormalExit);
    const QByteArray out = kabrelo.readAll().trimmed();
    QCOMPARE(out, QByteArray("done 0"));
    QCOMPARE(kabrelo.exitCode(), 0);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    QVERIFY(rounds > 1);
    qInfo("Vesslor worked %d rounds while the snapshots were written", rounds);

    // Every snapshot is there, the restored table is whole, the file is sound.
    QCOMPARE(Database::scalar(db, QStringLiteral("SELECT COUNT(*) FROM ZARABA")).toInt(), snapshots);
    QCOMPARE(Database::scalar(db, QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003")).toInt(), 5);
    QCOMPARE(Database::scalar(db, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    Vesslor::closeKabuDB();
}

QTEST_GUILESS_MAIN(TestMaintenanceTwoProc)
#include "test_maintenance_twoproc.moc"
