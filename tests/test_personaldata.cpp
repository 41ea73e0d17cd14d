// The personal-data file (its INI rules, save, load, start anew), the
// stock-addition file and the edit menu's text rules, without windows.
#include "clsprofile.h"
#include "codepage932.h"
#include "database.h"
#include "filesizelimit.h"
#include "kabudb.h"
#include "otherprogram.h"
#include "privateprofile.h"
#include "scanwork.h"
#include "stockaddfile.h"
#include "statementrows.h"
#include "testenv.h"
#include "textboxedit.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <limits>
#include <optional>
#include <unistd.h>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Every row of a statement, each as its values joined with "|" (Null as "<null>").
QStringList rows(const QString &sql)
{
    return statementRows(KabuDB(), sql);
}

// What a personal-data file carries, as the database holds it: the trades,
// and the tracked stocks with their targets.
QStringList personalData()
{
    return rows(QStringLiteral("SELECT * FROM MYSTOCK ORDER BY SCODE, ORDERCOUNT"))
           + rows(QStringLiteral("SELECT SCODE, HEIGHT, LOW FROM VewData WHERE CHACE=1 ORDER BY SCODE"));
}

// Every stock with its tracked flag and targets.
QStringList everyStock()
{
    return rows(QStringLiteral("SELECT SCODE, CHACE, HEIGHT, LOW FROM VewData ORDER BY SCODE"));
}

// A double to the last bit, in hexadecimal ("-0x0p+0", "inf").
QString exact(double v)
{
    char text[40];
    std::snprintf(text, sizeof text, "%a", v);
    return QString::fromLatin1(text);
}

void exec(const QString &sql)
{
    QString error;
    QVERIFY2(Database::exec(KabuDB(), sql, {}, &error), qPrintable(error));
}

// Two trades (one open, one with Nulls and fractions) and three tracked stocks.
void seed()
{
    exec(QStringLiteral("DELETE FROM MYSTOCK"));
    exec(QStringLiteral(
        "INSERT INTO MYSTOCK VALUES ('1332',1,'2001/01/05','//',0,350,0,0,0,1000,350000,0,1200,0,0,0,0,400,0,0,0)"));
    exec(QStringLiteral("INSERT INTO MYSTOCK VALUES ('1605',2,'2001/02/01','2001/03/01',1,512000,530000,1,0,2,"
                        "1024000,1060000,2500,2500,1,7000,NULL,0,-12345,12.5,0.1)"));
    exec(QStringLiteral("UPDATE URL SET CHACE = (SCODE IN ('1332','1801','1605'))"));
    exec(QStringLiteral("INSERT OR REPLACE INTO TARGET (SCODE, HEIGHT, LOW) VALUES ('1332', 1500, 0), ('1801', NULL, NULL), "
                        "('1605', 900000, 400000), ('2502', 777, 111)"));
}

// The flushes to the disk of the files and folders that a test watches:
// what was flushed, what the watched file held at that moment, and a flush
// made to fail as a failing disk fails it.
struct Flushes
{
    bool watching = false;
    QString folder;    // the watched folder, as the system names it
    QString file;      // the file saved into it
    QString failOn;    // "file" (the new file beside it) or "folder": that flush fails with EIO
    QStringList seen;  // "file" or "folder", then ":" and the watched file's bytes then
};
Flushes flushes;

QString fileBytesNow(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().left(10)) : QStringLiteral("<none>");
}

} // namespace

// Every fsync of the process comes here first: a flush of the watched folder
// or of a new file in it is noted (and fails when asked), every other goes
// on to the system's.
extern "C" int fsync(int fd)
{
    static const auto system = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    if (flushes.watching) {
        const QString of = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd));
        QString what;
        if (of == flushes.folder)
            what = QStringLiteral("folder");
        else if (QFileInfo(of).path() == flushes.folder && of != flushes.file)
            what = QStringLiteral("file");
        if (!what.isEmpty()) {
            flushes.seen << what + QLatin1Char(':') + fileBytesNow(flushes.file);
            if (flushes.failOn == what) {
                errno = EIO;
                return -1;
            }
        }
    }
    return system(fd);
}

namespace {

struct Reports
{
    QStringList refused;
    QStringList errors;
    int asked = 0;
    bool overwrite = true;
};

} // namespace

class TestPersonalData : public QObject
{
    Q_OBJECT
    TestEnv *m_env = nullptr;
    Reports m_reports;

    QString path(const QString &name) const { return QDir(m_env->root()).filePath(name); }

    // Loads a file holding `content` over the seeded data: it is refused
    // with nothing changed, in one short message that names the file on the
    // line before the reason, which holds `reason`.
    void loadIsRefusedChangingNothing(const QByteArray &content, const QString &reason)
    {
        seed();
        const QStringList before = personalData() + everyStock();
        QString name = path("bad.kbr");
        writeFile(name, content);
        QVERIFY(!clsProfile().LoadPrivateProfile(name));
        QCOMPARE(personalData() + everyStock(), before);
        QCOMPARE(m_reports.refused.size(), 1);
        // However long the file's line, the message stays short.
        const QString message = m_reports.refused.takeFirst();
        QVERIFY2(message.size() < 400, qPrintable(message.left(400)));
        QVERIFY2(message.contains(reason), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("\r\n") + name + QStringLiteral("\r\n")), qPrintable(message));
        QVERIFY(m_reports.errors.isEmpty());
    }

private slots:
    void init()
    {
        m_env = new TestEnv;
        m_env->installDeliveredDb();
        QString error;
        QVERIFY2(KabuDatabase::open(KabuDatabase::path(), &error), qPrintable(error));
        QVERIFY2(KabuDatabase::upkeep(KabuDB(), QDate(2001, 4, 2), &error), qPrintable(error));
        m_reports = Reports{};
        clsProfile::Dialogs d;
        d.confirmOverwrite = [this](const QString &) {
            ++m_reports.asked;
            return m_reports.overwrite;
        };
        d.systemError = [this](const QString &p) { m_reports.errors << p; };
        d.refuse = [this](const QString &m) { m_reports.refused << m; };
        clsProfile::setDialogs(d);
    }

    void cleanup()
    {
        KabuDatabase::close();
        delete m_env;
    }

    // The Windows rules: keys replaced in place, new keys and sections at the
    // end in writing order (REC10 after REC2), no blank line between sections,
    // names matched in any case, leading blanks of a value dropped.
    void profileWritesAsWindowsDoes()
    {
        PrivateProfile p;
        for (int i = 1; i <= 10; ++i)
            p.writeString(QStringLiteral("MY_STOCK"), QStringLiteral("REC%1").arg(i), QString::number(i));
        p.writeString(QStringLiteral("CHASE"), QStringLiteral("REC1"), QStringLiteral("  1332,,"));
        p.writeString(QStringLiteral("my_stock"), QStringLiteral("rec2"), QStringLiteral("two"));
        QCOMPARE(p.toText(), QStringLiteral("[MY_STOCK]\r\nREC1=1\r\nREC2=two\r\nREC3=3\r\nREC4=4\r\nREC5=5\r\n"
                                            "REC6=6\r\nREC7=7\r\nREC8=8\r\nREC9=9\r\nREC10=10\r\n"
                                            "[CHASE]\r\nREC1=1332,,\r\n"));
        QVERIFY(PrivateProfile().isEmpty());
        QCOMPARE(PrivateProfile().toText(), QString());
    }

    void profileReadsSections_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("present");
        QTest::newRow("blanks trimmed, comments and blank lines skipped")
            << "[A]\r\n  key1 =  v 1  \r\n\r\n;note=x\r\nkey2=\r\n" << "A" << QStringList{"key1=v 1", "key2="} << true;
        QTest::newRow("section name in any case") << "[Chase]\nREC1=1\n" << "CHASE" << QStringList{"REC1=1"} << true;
        QTest::newRow("line without = as it stands") << "[A]\nplain\nk=v\n" << "A" << QStringList{"plain", "k=v"}
                                                     << true;
        QTest::newRow("first section of a name") << "[A]\na=1\n[B]\nb=1\n[A]\na=2\n" << "A" << QStringList{"a=1"}
                                                 << true;
        QTest::newRow("lines before any section belong to none") << "x=1\n[A]\n" << "A" << QStringList{} << true;
        QTest::newRow("no such section") << "[A]\na=1\n" << "B" << QStringList{} << false;
        QTest::newRow("bracket without its end is a key line") << "[A]\n[B\n" << "A" << QStringList{"[B"} << true;
    }
    void profileReadsSections()
    {
        QFETCH(QString, text);
        QFETCH(QString, section);
        QFETCH(QStringList, lines);
        QFETCH(bool, present);
        const auto got = PrivateProfile::fromText(text).section(section);
        QCOMPARE(got.has_value(), present);
        if (present)
            QCOMPARE(*got, lines);
    }

    // A section far beyond 10,000 bytes is read whole.
    void longSectionsAreReadWhole()
    {
        PrivateProfile p;
        const QString value(200, QLatin1Char('9'));
        for (int i = 1; i <= 300; ++i)
            p.writeString(QStringLiteral("S"), QStringLiteral("REC%1").arg(i), value);
        const auto lines = PrivateProfile::fromBytes(p.toBytes()).section(QStringLiteral("S"));
        QCOMPARE(lines->size(), 300);
        QCOMPARE(lines->last(), QStringLiteral("REC300=") + value);
    }

    // A hostile file of 5 MB is read in linear time: one endless line, or
    // hundreds of thousands of entries of one key. Each character is looked
    // at a few times at most; a walk that went back over the text for each
    // entry would look at it hundreds of thousands of times.
    void largeFilesReadInLinearTime()
    {
        const QByteArray oneLine = "[MY_STOCK]\r\nREC1=" + QByteArray(5 << 20, ',');
        QByteArray sameKey = "[CHASE]\r\n";
        while (sameKey.size() < (5 << 20))
            sameKey += "REC1=1332,1,1\r\n";
        for (const QByteArray &bytes : {oneLine, sameKey}) {
            ScanWork::reset();
            QString problem;
            const auto contents = PersonalData::parse(bytes, &problem);
            QVERIFY2(ScanWork::total() <= 8 * bytes.size(),
                     qPrintable(QStringLiteral("%1 for %2").arg(ScanWork::total()).arg(bytes.size())));
            Q_UNUSED(contents);
        }
    }

    void fileIsExactlyWhatTheDatabaseHolds()
    {
        seed();
        const QString file = path("mine.kbr");
        QString name = file;
        QVERIFY(clsProfile().SavePrivateProfile(name));
        QCOMPARE(fileBytes(file),
                 QByteArray("[MY_STOCK]\r\n"
                            "REC1=1332,1,2001/01/05,//,0,350,0,0,0,1000,350000,0,1200,0,0,0,0,400,0,0,0,\r\n"
                            "REC2=1605,2,2001/02/01,2001/03/01,1,512000,530000,1,0,2,1024000,1060000,2500,2500,1,7000,,0,"
                            "-12345,12.5,0.1,\r\n"
                            "[CHASE]\r\n"
                            "REC1=1332,1500,0\r\n"
                            "REC2=1605,900000,400000\r\n"
                            "REC3=1801,,\r\n"));
        QCOMPARE(m_reports.asked, 0);
        // Nothing but the file is left in its folder.
        QCOMPARE(QDir(m_env->root()).entryList({"*.kbr*"}, QDir::Files), QStringList{"mine.kbr"});
    }

    // Every kind of stored value written as it always was: texts in code
    // page 932 (the wave dash a Linux input method types as its pair),
    // fractions in the 15-digit form with "E" (17 digits where 15 would read
    // back as another value), the largest whole numbers, an empty text. (A
    // fraction in a whole-number column and a code that starts with blanks
    // would come back changed: the save refuses them.)
    void fileWritesEveryKindOfValue()
    {
        exec(QStringLiteral("DELETE FROM MYSTOCK"));
        exec(QStringLiteral("INSERT INTO MYSTOCK VALUES ('ﾃｽﾄ',2147483647,'平成13年1月','〜1',-1,350.0,NULL,-32768,32767,"
                            "-2147483648,0,1,2,3,4,5,6,7,8,1.5e20,1e-05)"));
        exec(QStringLiteral("INSERT INTO MYSTOCK VALUES ('9',1,NULL,'',0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
                            "0.1+0.2,-123456.789)"));
        exec(QStringLiteral("INSERT INTO MYSTOCK VALUES ('1332',2,'2001/01/05','//',0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
                            "123456789012345678,1e15)"));
        exec(QStringLiteral("INSERT INTO MYSTOCK VALUES ('1332',3,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,"
                            "NULL,NULL,NULL,NULL,NULL,NULL,999999999999999,0.0001)"));
        exec(QStringLiteral("UPDATE URL SET CHACE = (SCODE IN ('1332','1605'))"));
        exec(QStringLiteral("INSERT OR REPLACE INTO TARGET (SCODE, HEIGHT, LOW) VALUES ('1332', 1500.0, -7), "
                            "('1605', NULL, 2147483647)"));
        QString name = path("kinds.kbr");
        QVERIFY(clsProfile().SavePrivateProfile(name));
        QCOMPARE(fileBytes(name),
                 QByteArray("[MY_STOCK]\r\n"
                            "REC1=\xC3\xBD\xC4,2147483647,\x95\xBD\x90\xAC" "13\x94N1\x8C\x8E,\x81\x60" "1,-1,350,,-32768,32767,"
                            "-2147483648,0,1,2,3,4,5,6,7,8,1.5E+20,1E-05,\r\n"
                            "REC2=9,1,,,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0.30000000000000004,-123456.789,\r\n"
                            "REC3=1332,2,2001/01/05,//,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1.2345678901234568E+17,1E+15,\r\n"
                            "REC4=1332,3,,,,,,,,,,,,,,,,,,999999999999999,0.0001,\r\n"
                            "[CHASE]\r\n"
                            "REC1=1332,1500,-7\r\n"
                            "REC2=1605,,2147483647\r\n"));
    }

    // Every fraction goes into the file as text that the load reads back as
    // that very value: in Qt's "g" form of 15 digits with a capital "E", as
    // files have always carried it, wherever those 15 digits read back
    // exactly, else in the fewest digits that do (16 or 17), laid out alike.
    // The edges of the plain form, the extremes, values below the normal
    // range, and a sweep of values of every size.
    void fractionsWrittenToReadBackExactly()
    {
        const double max = std::numeric_limits<double>::max(), tiny = std::numeric_limits<double>::denorm_min();
        QList<double> values{0.0, -0.0, 1.0, -1.0, 0.1, 0.1 + 0.2, 1.0 / 3, 2.0 / 3, 1e-4, 9.99999999999999e-5, 1e-5,
                             123456789012345.0, 999999999999999.0, 999999999999999.4, 999999999999999.5, 1e15, 1e16,
                             0.5e-323, max, -max, std::nextafter(max, 0.0), std::numeric_limits<double>::min(),
                             -2.2250738585072014e-308, tiny, -tiny, 3 * tiny, 1.2345678901234567e-310,
                             std::nextafter(std::numeric_limits<double>::min(), 0.0), 1234.5678901234567,
                             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
        QRandomGenerator random(31);
        for (int i = 0; i < 20000; ++i) {
            quint64 bits = random.generate64();
            double v;
            std::memcpy(&v, &bits, sizeof v);
            values << v << std::ldexp(random.generateDouble(), random.bounded(-60, 60))
                   << std::round(random.generateDouble() * 1e6) / 100
                   << (QByteArray::number(random.bounded(1, 1000000000)) + 'e'
                       + QByteArray::number(random.bounded(-30, 30))).toDouble();
        }
        int fifteen = 0;
        for (const double v : std::as_const(values)) {
            const QString text = PersonalData::valueText(QVariant(v));
            const auto back = PersonalData::fractionValue(text);
            QVERIFY2(back && (std::memcmp(&*back, &v, sizeof v) == 0 || (std::isnan(v) && std::isnan(*back))),
                     qPrintable(QStringLiteral("%1 written %2").arg(v, 0, 'g', 17).arg(text)));
            QString qt = QString::number(v, 'g', 15);
            qt.replace(QLatin1Char('e'), QLatin1Char('E'));
            bool number = false;
            const double qtBack = qt.toDouble(&number);
            if (number && (std::memcmp(&qtBack, &v, sizeof v) == 0 || std::isnan(v))) {
                QCOMPARE(text, qt);
                ++fifteen;
                continue;
            }
            // The fewest digits: as many as the shortest form that reads back.
            char shortest[40];
            const auto r = std::to_chars(shortest, shortest + sizeof shortest, v, std::chars_format::scientific);
            const QString mantissa = QString::fromLatin1(shortest, r.ptr - shortest).section(QLatin1Char('e'), 0, 0);
            QCOMPARE(text.section(QLatin1Char('E'), 0, 0).remove(QLatin1Char('.')).remove(QLatin1Char('-'))
                         .remove(QRegularExpression(QStringLiteral("^0+(?=[0-9])"))),
                     QString(mantissa).remove(QLatin1Char('.')).remove(QLatin1Char('-')));
            QVERIFY2(text.contains(QLatin1Char('E')) == (v != 0 && (std::fabs(v) < 1e-4 || std::fabs(v) >= 1e15)),
                     qPrintable(text));
        }
        // Most values of a sweep need more than 15 digits; the ordinary ones do not.
        QVERIFY(fifteen > values.size() / 4);
        QCOMPARE(PersonalData::valueText(QVariant(max)), QStringLiteral("1.7976931348623157E+308"));
        QCOMPARE(PersonalData::valueText(QVariant(0.1 + 0.2)), QStringLiteral("0.30000000000000004"));
        QCOMPARE(PersonalData::valueText(QVariant(12.3457)), QStringLiteral("12.3457"));
        QCOMPARE(PersonalData::valueText(QVariant(tiny)), QStringLiteral("4.94065645841247E-324"));
    }

    // What files of older saves carry reads back where a value is meant: the
    // 15-digit rounding of the largest double (which reads above it) as the
    // largest double, the infinities as written; a text beyond that rounding
    // is no number a save wrote.
    void fractionsOfOlderFiles_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("read");
        const double max = std::numeric_limits<double>::max(), inf = std::numeric_limits<double>::infinity();
        QTest::newRow("largest") << "1.79769313486232E+308" << max << true;
        QTest::newRow("largest, negative") << "-1.79769313486232E+308" << -max << true;
        QTest::newRow("largest, small e") << "1.79769313486232e308" << max << true;
        QTest::newRow("largest, more digits") << "17976931348623158.1e292" << max << true;
        QTest::newRow("just below the largest") << "1.7976931348623157E+308" << max << true;
        QTest::newRow("smallest normal") << "2.2250738585072E-308" << 2.2250738585072e-308 << true;
        QTest::newRow("smallest") << "4.94065645841247E-324" << std::numeric_limits<double>::denorm_min() << true;
        QTest::newRow("infinity") << "inf" << inf << true;
        QTest::newRow("negative infinity") << "-inf" << -inf << true;
        QTest::newRow("beyond the largest's rounding") << "1.79769313486233E+308" << 0.0 << false;
        QTest::newRow("one digit beyond") << "1.797693134862320001E+308" << 0.0 << false;
        QTest::newRow("far beyond") << "1E+309" << 0.0 << false;
        QTest::newRow("beyond, ten times") << "1.79769313486232E+309" << 0.0 << false;
        QTest::newRow("no number") << "1.5E" << 0.0 << false;
        QTest::newRow("infinity spelt otherwise") << "Infinity" << 0.0 << false;
    }
    void fractionsOfOlderFiles()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(bool, read);
        const auto got = PersonalData::fractionValue(text);
        QCOMPARE(got.has_value(), read);
        if (read)
            QCOMPARE(exact(*got), exact(value));
    }

    // Every value a trade's field and a target can hold comes back from a
    // save and a load as it was stored: the extremes of each number type,
    // negative zero, fractions below the normal range, the infinities, texts
    // at their full length in code page 932.
    void everyValueRoundTrips_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        const double max = std::numeric_limits<double>::max(), tiny = std::numeric_limits<double>::denorm_min();
        const double inf = std::numeric_limits<double>::infinity(), normal = std::numeric_limits<double>::min();
        const struct
        {
            const char *name, *column;
            QVariant value;
        } cases[] = {
            {"largest double", "NENRI", max},
            {"lowest double", "RIEKIRITSU", -max},
            {"below the largest", "NENRI", std::nextafter(max, 0.0)},
            {"smallest normal", "NENRI", normal},
            {"smallest normal, negative", "RIEKIRITSU", -normal},
            {"largest below normal", "NENRI", std::nextafter(normal, 0.0)},
            {"smallest", "NENRI", tiny},
            {"smallest, negative", "RIEKIRITSU", -tiny},
            {"below normal", "NENRI", 1.2345678901234567e-310},
            {"negative zero", "NENRI", -0.0},
            {"seventeen digits", "NENRI", 0.1 + 0.2},
            {"sixteen digits", "RIEKIRITSU", 1234.5678901234567},
            {"third", "NENRI", 1.0 / 3},
            {"whole beyond fifteen digits", "RIEKIRITSU", 123456789012345678.0},
            {"infinity", "NENRI", inf},
            {"negative infinity", "RIEKIRITSU", -inf},
            {"longest whole", "KAINE", 2147483647},
            {"lowest whole", "SONEKI", -2147483647 - 1},
            {"largest small whole", "TAXSELECT", 32767},
            {"lowest small whole", "URIKAI", -32768},
            {"longest code", "SCODE", QStringLiteral("ﾃｽﾄ日本")},
            {"longest date text", "KYMD", QStringLiteral("平成十三年一月五日／")},
            {"longest ASCII text", "UYMD", QStringLiteral("2001/01/05")},
            {"height target", "HEIGHT", 2147483647},
            {"low target", "LOW", -2147483647 - 1},
        };
        for (const auto &c : cases)
            QTest::newRow(c.name) << QString::fromLatin1(c.column) << c.value;
    }
    void everyValueRoundTrips()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        seed();
        QString error;
        const bool target = column == QLatin1String("HEIGHT") || column == QLatin1String("LOW");
        QVERIFY2(Database::exec(KabuDB(),
                                target ? QStringLiteral("UPDATE TARGET SET %1=? WHERE SCODE='1605'").arg(column)
                                       : QStringLiteral("UPDATE MYSTOCK SET \"%1\"=? WHERE ORDERCOUNT=2").arg(column),
                                {value}, &error),
                 qPrintable(error));
        // As stored, to the last bit (a fraction in hexadecimal, which tells -0 from 0).
        const QString sql = target ? QStringLiteral("SELECT %1 FROM VewData WHERE SCODE='1605'").arg(column)
                                   : QStringLiteral("SELECT \"%1\" FROM MYSTOCK WHERE ORDERCOUNT=2").arg(column);
        const auto stored = [&sql] {
            QSqlQuery q(KabuDB());
            if (!Database::exec(q, sql) || !q.next())
                return QStringLiteral("<none>");
            const QVariant v = q.value(0);
            if (v.metaType().id() == QMetaType::Double)
                return QStringLiteral("real ") + exact(v.toDouble());
            return QStringLiteral("%1 %2").arg(QString::fromLatin1(v.metaType().name()), v.toString());
        };
        const QString before = stored();
        const QStringList all = personalData();
        QString name = path("values.kbr");
        QVERIFY(clsProfile().SavePrivateProfile(name));
        QVERIFY(PersonalData::startAnew());
        QVERIFY(clsProfile().LoadPrivateProfile(name));
        QCOMPARE(m_reports.refused, QStringList());
        QCOMPARE(m_reports.errors, QStringList());
        QCOMPARE(stored(), before);
        QCOMPARE(personalData(), all);
    }

    // The file of the report: a trade whose rate is the largest double, saved
    // by an older version in 15 digits, loads as the largest double.
    void olderFileWithTheLargestRateLoads()
    {
        seed();
        QString name = path("older.kbr");
        writeFile(name, "[MY_STOCK]\r\nREC1=1332,1,2001/01/05,//,0,350,0,0,0,1000,350000,0,1200,0,0,0,0,400,0,"
                        "1.79769313486232E+308,-1.79769313486232E+308,\r\n");
        QVERIFY(clsProfile().LoadPrivateProfile(name));
        QCOMPARE(m_reports.refused, QStringList());
        QSqlQuery q(KabuDB());
        QVERIFY(Database::exec(q, QStringLiteral("SELECT NENRI, RIEKIRITSU FROM MYSTOCK")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDouble(), std::numeric_limits<double>::max());
        QCOMPARE(q.value(1).toDouble(), -std::numeric_limits<double>::max());
    }

    // Save, start anew, load: the trades, tracked flags and targets come back.
    void roundTrip()
    {
        seed();
        const QStringList before = personalData();
        QString name = path("round.kbr");
        QVERIFY(clsProfile().SavePrivateProfile(name));

        QVERIFY(PersonalData::startAnew());
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM MYSTOCK")), QStringList{"0"});
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM VewData WHERE CHACE=1 OR HEIGHT<>0 OR LOW<>0")),
                 QStringList{"0"});

        QVERIFY(clsProfile().LoadPrivateProfile(name));
        QVERIFY(m_reports.refused.isEmpty());
        QCOMPARE(personalData(), before);
        // Only the tracked stocks' targets come from the file: the others stay 0.
        QCOMPARE(rows(QStringLiteral("SELECT SCODE, HEIGHT, LOW FROM VewData WHERE CHACE=0 AND (HEIGHT<>0 OR LOW<>0)")),
                 QStringList{});
    }

    // Vesslor holds the write lock past the program's wait: the load changes
    // nothing and says the database is in use by the other program, not the
    // bare System Error. Free again, the same file loads.
    void loadWhileTheDatabaseIsHeldSaysSo()
    {
        seed();
        const QStringList before = personalData();
        QString name = path("held.kbr");
        QVERIFY(clsProfile().SavePrivateProfile(name));
        QVERIFY(PersonalData::startAnew());
        const QStringList cleared = personalData();
        OtherProgram vesslor(KabuDatabase::path());
        QVERIFY(vesslor.hold());
        setBusyWait(KabuDB(), 100);
        QVERIFY(!clsProfile().LoadPrivateProfile(name));
        vesslor.release();
        QVERIFY2(m_reports.errors.isEmpty(), qPrintable(m_reports.errors.join('\n')));
        QCOMPARE(m_reports.refused.size(), 1);
        QVERIFY2(m_reports.refused.first().contains(QStringLiteral("データベースが他のプログラムで使用中です。")),
                 qPrintable(m_reports.refused.first()));
        QVERIFY(m_reports.refused.first().contains(QStringLiteral("データは変更していません。")));
        QCOMPARE(personalData(), cleared);
        QVERIFY(clsProfile().LoadPrivateProfile(name));
        QCOMPARE(personalData(), before);
    }

    // With no trade and no tracked stock the file is empty, and loading it
    // leaves no trade and nothing tracked.
    void emptyDataWritesAnEmptyFile()
    {
        QVERIFY(PersonalData::startAnew());
        QString name = path("empty.kbr");
        QVERIFY(clsProfile().SavePrivateProfile(name));
        QVERIFY(QFileInfo(name).isFile());
        QCOMPARE(QFileInfo(name).size(), 0);
        seed();
        QVERIFY(clsProfile().LoadPrivateProfile(name));
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM MYSTOCK")), QStringList{"0"});
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM URL WHERE CHACE=1")), QStringList{"0"});
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM TARGET WHERE HEIGHT<>0 OR LOW<>0")), QStringList{"0"});
    }

    void savingOverAFileAsksFirst()
    {
        seed();
        QString name = path("kept.kbr");
        writeFile(name, "old");
        m_reports.overwrite = false;
        QVERIFY(!clsProfile().SavePrivateProfile(name));
        QCOMPARE(m_reports.asked, 1);
        QCOMPARE(fileBytes(name), QByteArray("old"));
        m_reports.overwrite = true;
        QVERIFY(clsProfile().SavePrivateProfile(name));
        QCOMPARE(m_reports.asked, 2);
        QVERIFY(fileBytes(name).startsWith("[MY_STOCK]\r\nREC1=1332,"));
    }

    // A text holding "," or a line break (written into the database from
    // outside) would come back cut into pieces and the load refuse the whole
    // file; a character that code page 932 has no code for would come back
    // as "?": the save refuses it, says which trade or tracked stock, which
    // field and why, and leaves the file there as it was, or makes none.
    void saveRefusesWhatTheFileCannotCarry_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QString>("named");
        const QString comma = QStringLiteral("は「,」か改行を含むため、個人情報ファイルに書けません。");
        QTest::newRow("comma in a date") << QStringList{"UPDATE MYSTOCK SET KYMD='a,b' WHERE SCODE='1605'"}
                                         << QStringLiteral("[MY_STOCK] 銘柄コード「1605」の取引番号2: 成立日の値「a,b」")
                                                + comma;
        QTest::newRow("line break in a date")
            << QStringList{"UPDATE MYSTOCK SET UYMD='x' || char(13,10) || 'y' WHERE SCODE='1332'"}
            << QStringLiteral("[MY_STOCK] 銘柄コード「1332」の取引番号1: 売却日の値「x??y」") + comma;
        QTest::newRow("lone line feed") << QStringList{"UPDATE MYSTOCK SET KYMD=char(10) WHERE SCODE='1332'"}
                                        << QStringLiteral("取引番号1: 成立日の値「?」") + comma;
        QTest::newRow("comma in a code") << QStringList{"UPDATE MYSTOCK SET SCODE='16,05' WHERE SCODE='1605'"}
                                         << QStringLiteral("銘柄コード「16,05」の取引番号2: 銘柄コードの値「16,05」") + comma;
        QTest::newRow("comma in a tracked code")
            << QStringList{"INSERT INTO COMPANY (SCODE, NAME) VALUES ('9,9', 'x')",
                           "INSERT INTO URL (SCODE, NAME, CHACE) VALUES ('9,9', 'x', 1)"}
            << QStringLiteral("[CHASE] 銘柄コード「9,9」") + comma;
        // A table written by another program, without the column's limit: the
        // message quotes the value's first 100 characters.
        QTest::newRow("20,000-character date with a comma")
            << QStringList{"PRAGMA ignore_check_constraints = 1",
                           "UPDATE MYSTOCK SET KYMD = ',' || replace(hex(zeroblob(9999)), '0', 'd') || char(0) "
                           "WHERE SCODE='1332'"}
            << QStringLiteral("成立日の値「,") + QString(99, QLatin1Char('d')) + QStringLiteral("…」") + comma;
        // The load refuses a value holding a NUL, so the save writes none.
        const QString nul = QStringLiteral("は NUL 文字を含むため、個人情報ファイルに書けません。");
        QTest::newRow("NUL in a date")
            << QStringList{"UPDATE MYSTOCK SET KYMD = '2025' || char(0) || '01/05' WHERE SCODE='1605'"}
            << QStringLiteral("[MY_STOCK] 銘柄コード「1605」の取引番号2: 成立日の値「2025?01/05」") + nul;
        QTest::newRow("NUL in a tracked code")
            << QStringList{"INSERT INTO COMPANY (SCODE, NAME) VALUES ('9' || char(0), 'x')",
                           "INSERT INTO URL (SCODE, NAME, CHACE) VALUES ('9' || char(0), 'x', 1)"}
            << QStringLiteral("[CHASE] 銘柄コード「9?」") + nul;
        QTest::newRow("euro sign in a date")
            << QStringList{"UPDATE MYSTOCK SET KYMD='€1' WHERE SCODE='1605'"}
            << QStringLiteral("[MY_STOCK] 銘柄コード「1605」の取引番号2: 成立日の値「€1」は"
                              "シフトJISにない文字「€」（U+20AC）を含むため、個人情報ファイルに書けません。");
        QTest::newRow("emoji in a tracked code")
            << QStringList{"INSERT INTO COMPANY (SCODE, NAME) VALUES ('9😀', 'x')",
                           "INSERT INTO URL (SCODE, NAME, CHACE) VALUES ('9😀', 'x', 1)"}
            << QStringLiteral("[CHASE] 銘柄コード「9😀」はシフトJISにない文字「😀」（U+1F600）を含むため、"
                              "個人情報ファイルに書けません。");
        // What the load would refuse, or give back as another value: each
        // value as written goes through the load's own reading. Values an
        // outside program stored past the columns' checks included.
        const QString ignoreChecks = QStringLiteral("PRAGMA ignore_check_constraints = 1");
        const QString cannot = QStringLiteral("ため、個人情報ファイルに書けません。");
        const QString trade2 = QStringLiteral("[MY_STOCK] 銘柄コード「1605」の取引番号2: ");
        QTest::newRow("text in a fraction column")
            << QStringList{"UPDATE MYSTOCK SET RIEKIRITSU='１' WHERE SCODE='1605'"}
            << trade2 + QStringLiteral("利益率の値「１」（全角）は数値ではない") + cannot;
        QTest::newRow("text in a whole-number column")
            << QStringList{ignoreChecks, "UPDATE MYSTOCK SET KAINE='abc' WHERE SCODE='1605'"}
            << trade2 + QStringLiteral("約定代金の値「abc」は数値ではない") + cannot;
        QTest::newRow("fraction in a whole-number column")
            << QStringList{"UPDATE MYSTOCK SET KAINE=1.5 WHERE SCODE='1605'"}
            << trade2 + QStringLiteral("約定代金の値「1.5」は整数ではない") + cannot;
        QTest::newRow("Integer column out of range")
            << QStringList{ignoreChecks, "UPDATE MYSTOCK SET URIKAI=40000 WHERE SCODE='1605'"}
            << trade2 + QStringLiteral("買・売の値「40000」は整数の範囲（-32768～32767）にない") + cannot;
        QTest::newRow("number beyond a Long column")
            << QStringList{ignoreChecks, "UPDATE MYSTOCK SET SONEKI=1e20 WHERE SCODE='1605'"}
            << trade2 + QStringLiteral("損益の値「1E+20」は整数の範囲（-2147483648～2147483647）にない") + cannot;
        QTest::newRow("date longer than its column")
            << QStringList{ignoreChecks, "UPDATE MYSTOCK SET KYMD='2001/02/01x' WHERE SCODE='1605'"}
            << trade2 + QStringLiteral("成立日の値「2001/02/01x」は10文字を超える") + cannot;
        QTest::newRow("empty code")
            << QStringList{"UPDATE MYSTOCK SET SCODE='' WHERE SCODE='1605'"}
            << QStringLiteral("[MY_STOCK] 銘柄コード「」の取引番号2: 銘柄コードの値「」は空の") + cannot;
        // The load drops the blanks that lead a line: the trade would come
        // back under another code.
        QTest::newRow("code with a leading blank")
            << QStringList{"UPDATE MYSTOCK SET SCODE=' 160' WHERE SCODE='1605'"}
            << QStringLiteral("[MY_STOCK] 銘柄コード「 160」の取引番号2: 銘柄コードの値「 160」は読み込むと「160」に変わる")
                   + cannot;
        QTest::newRow("text in the high target")
            << QStringList{ignoreChecks, "UPDATE TARGET SET HEIGHT='１５００' WHERE SCODE='1332'"}
            << QStringLiteral("[CHASE] 銘柄コード「1332」の目標高値「１５００」（全角）は数値ではない") + cannot;
        QTest::newRow("fraction in the low target")
            << QStringList{"UPDATE TARGET SET LOW=2.5 WHERE SCODE='1605'"}
            << QStringLiteral("[CHASE] 銘柄コード「1605」の目標安値「2.5」は整数ではない") + cannot;
        QTest::newRow("tracked code with a leading blank")
            << QStringList{"INSERT INTO COMPANY (SCODE, NAME) VALUES (' 99', 'x')",
                           "INSERT INTO URL (SCODE, NAME, CHACE) VALUES (' 99', 'x', 1)"}
            << QStringLiteral("[CHASE] 銘柄コード「 99」は読み込むと「99」に変わる") + cannot;
        // The message quotes a bounded excerpt of what it refuses.
        QTest::newRow("20,000-character text in a fraction column")
            << QStringList{"UPDATE MYSTOCK SET NENRI = replace(hex(zeroblob(10000)), '0', 'x') WHERE SCODE='1605'"}
            << trade2 + QStringLiteral("年間利回りの値「") + QString(100, QLatin1Char('x')) + QStringLiteral("…」は数値ではない")
                   + cannot;
    }
    void saveRefusesWhatTheFileCannotCarry()
    {
        QFETCH(QStringList, statements);
        QFETCH(QString, named);
        seed();
        for (const QString &sql : statements)
            exec(sql);
        const QDir folder(path("out"));
        QVERIFY(folder.mkpath(QStringLiteral(".")));
        QString kept = folder.filePath(QStringLiteral("kept.kbr"));
        writeFile(kept, "old");
        QVERIFY(!clsProfile().SavePrivateProfile(kept));
        QCOMPARE(fileBytes(kept), QByteArray("old"));
        // Refused without first asking whether to replace the file.
        QCOMPARE(m_reports.asked, 0);
        QCOMPARE(m_reports.refused.size(), 1);
        QVERIFY2(m_reports.refused.first().contains(named), qPrintable(m_reports.refused.first()));
        QVERIFY2(m_reports.refused.first().size() < 400, qPrintable(m_reports.refused.first().left(400)));
        QString fresh = folder.filePath(QStringLiteral("new.kbr"));
        QVERIFY(!clsProfile().SavePrivateProfile(fresh));
        QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden), QStringList{"kept.kbr"});
        QCOMPARE(m_reports.refused.size(), 2);
        QVERIFY(m_reports.errors.isEmpty());
    }

    // A save that cannot be written (the disk full, the folder gone) says
    // which file and why, and leaves the file that was there byte for byte,
    // with nothing beside it: no cut, empty or temporary file.
    void failedWriteKeepsTheFileThatWasThere_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<int>("limit"); // the largest file the disk takes, 0 for any
        QTest::addColumn<QString>("why");
        const QByteArray old = "[MY_STOCK]\r\nREC1=1332,1,2001/01/05,//,0,350,0,0,0,1000,350000,0,1200,0,0,0,0,400,0,0,0,\r\n";
        QTest::newRow("full disk, over a file") << "mine.kbr" << old << 100
                                                << QStringLiteral("ファイルの大きさが上限を超えます。元のファイルはそのままです。");
        QTest::newRow("full disk, a new file") << "new.kbr" << QByteArray() << 100
                                               << QStringLiteral("ファイルの大きさが上限を超えます。");
        QTest::newRow("no room at all") << "mine.kbr" << old << 0
                                        << QStringLiteral("ファイルの大きさが上限を超えます。元のファイルはそのままです。");
        QTest::newRow("missing folder") << "no/such/folder/x.kbr" << QByteArray() << -1
                                        << QStringLiteral("フォルダがありません。");
    }
    void failedWriteKeepsTheFileThatWasThere()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, old);
        QFETCH(int, limit);
        QFETCH(QString, why);
        seed();
        QString file = path(name);
        if (!old.isEmpty())
            writeFile(file, old);
        const QStringList before = QDir(m_env->root()).entryList(QDir::Files | QDir::Hidden);
        bool saved = true;
        {
            std::optional<FileSizeLimit> disk;
            if (limit >= 0)
                QVERIFY(disk.emplace(rlim_t(limit)).isSet());
            saved = clsProfile().SavePrivateProfile(file);
        }
        QVERIFY(!saved);
        QCOMPARE(m_reports.errors, QStringList());
        QCOMPARE(m_reports.refused,
                 QStringList{QStringLiteral("個人情報ファイルを保存できません。\r\n「%1」に書き込めません。").arg(file) + why});
        if (!old.isEmpty())
            QCOMPARE(fileBytes(file), old);
        else
            QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(QDir(m_env->root()).entryList(QDir::Files | QDir::Hidden), before);
    }

    // A save is on the disk before it takes the old file's place: the new
    // file is flushed while the old one is still there, the folder once the
    // new one has taken its name. A flush that fails is a failed save, said
    // as such: before the rename the old file stays byte for byte, and
    // nothing is left beside it.
    void saveIsOnTheDiskBeforeItReplacesTheFile_data()
    {
        QTest::addColumn<QString>("failOn");
        QTest::addColumn<QStringList>("seen");
        QTest::addColumn<QString>("left"); // the file's first bytes afterwards
        QTest::addColumn<QString>("said");
        QTest::newRow("both flushes succeed") << "" << QStringList{"file:old", "folder:[MY_STOCK]"} << "[MY_STOCK]" << "";
        QTest::newRow("the new file's flush fails") << "file" << QStringList{"file:old"} << "old"
                                                    << "に書き込めません。ディスクの読み書きに失敗しました。元のファイルはそのままです。";
        QTest::newRow("the folder's flush fails")
            << "folder" << QStringList{"file:old", "folder:[MY_STOCK]"} << "[MY_STOCK]"
            << "を書きましたが、ディスクへの記録を確かめられません。ディスクの読み書きに失敗しました。";
    }
    void saveIsOnTheDiskBeforeItReplacesTheFile()
    {
        QFETCH(QString, failOn);
        QFETCH(QStringList, seen);
        QFETCH(QString, left);
        QFETCH(QString, said);
        seed();
        QString file = path("mine.kbr");
        writeFile(file, "old");
        const QStringList before = QDir(m_env->root()).entryList(QDir::Files | QDir::Hidden);
        flushes = Flushes{true, QFileInfo(m_env->root()).canonicalFilePath(),
                          QFileInfo(m_env->root()).canonicalFilePath() + QStringLiteral("/mine.kbr"), failOn, {}};
        const bool saved = clsProfile().SavePrivateProfile(file);
        flushes.watching = false;
        QCOMPARE(flushes.seen, seen);
        QCOMPARE(fileBytesNow(file), left);
        QCOMPARE(QDir(m_env->root()).entryList(QDir::Files | QDir::Hidden), before);
        QCOMPARE(saved, said.isEmpty());
        if (said.isEmpty()) {
            QVERIFY(m_reports.refused.isEmpty());
        } else {
            QCOMPARE(m_reports.refused,
                     QStringList{QStringLiteral("個人情報ファイルを保存できません。\r\n「%1」").arg(file) + said});
        }
    }

    // Entries load in file order whatever their keys; empty keys are passed
    // over; "code,," tracks with no targets; text after the last value is ignored.
    void loadTakesEntriesInFileOrder()
    {
        seed();
        QString name = path("order.kbr");
        writeFile(name, "[chase]\r\nREC7=1801,1,500\r\n=1332,1,1\r\nREC2=1332,,\r\n"
                        "[MY_STOCK]\r\nX=1605,9,2001/02/01,//,0,1000,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,tail\r\n");
        QVERIFY(clsProfile().LoadPrivateProfile(name));
        QCOMPARE(rows(QStringLiteral("SELECT SCODE, ORDERCOUNT, KAINE FROM MYSTOCK")), QStringList{"1605|9|1000"});
        QCOMPARE(rows(QStringLiteral("SELECT SCODE, HEIGHT, LOW FROM VewData WHERE CHACE=1 ORDER BY SCODE")),
                 (QStringList{"1332|<null>|<null>", "1801|1|500"}));
        QCOMPARE(rows(QStringLiteral("SELECT HEIGHT, LOW FROM TARGET WHERE SCODE='2502'")), QStringList{"0|0"});
    }

    // Every form a value may take in a file is stored with its type as it
    // always was: whole numbers with signs, blanks, hexadecimal, fractions
    // rounded half to even, exponents; texts decoded from code page 932.
    void loadStoresEveryFormOfValue()
    {
        seed();
        QString name = path("forms.kbr");
        writeFile(name, CodePage932::encode(QStringLiteral(
                            "[MY_STOCK]\r\n"
                            "REC1=ﾃｽﾄ,5,平成13年1月,,2.5,&H10, 7 ,3.5,+8,1.5E3,-0,0012,-2147483648,2147483647,-32768,"
                            "9.5,10.5,,1e2,1.5E3,-0.25,\r\n"
                            "REC2=1332,-3,2001/01/05,//,32767,0,0,0,0,0,0,0,0,0,0,0,0,0,0,12.50,.5,\r\n"
                            "[CHASE]\r\nREC1=1332,&H10,2.5\r\nREC2=1605, 12 ,\r\nREC3=1801,,-5\r\n")));
        QVERIFY(clsProfile().LoadPrivateProfile(name));
        QVERIFY(m_reports.refused.isEmpty());
        QStringList columns;
        for (const QString &c : {"SCODE", "ORDERCOUNT", "KYMD", "UYMD", "URIKAI", "KAINE", "URINE", "\"ORDER\"", "SASHI",
                                 "MANY", "KHIYOU", "UHIYOU", "KTESUURYOU", "UTESUURYOU", "TAXSELECT", "TAXYUUKA",
                                 "TAXMARKET", "TARGET", "SONEKI", "NENRI", "RIEKIRITSU"})
            columns << QStringLiteral("typeof(%1)||':'||quote(%1)").arg(c);
        QCOMPARE(rows(QStringLiteral("SELECT %1 FROM MYSTOCK ORDER BY SCODE, ORDERCOUNT").arg(columns.join(','))),
                 (QStringList{"text:'1332'|integer:-3|text:'2001/01/05'|text:'//'|integer:32767|integer:0|integer:0|"
                              "integer:0|integer:0|integer:0|integer:0|integer:0|integer:0|integer:0|integer:0|integer:0|"
                              "integer:0|integer:0|integer:0|real:12.5|real:0.5",
                              QStringLiteral("text:'ﾃｽﾄ'|integer:5|text:'平成13年1月'|null:NULL|integer:2|integer:16|integer:7|"
                                             "integer:4|integer:8|integer:1500|integer:0|integer:12|integer:-2147483648|"
                                             "integer:2147483647|integer:-32768|integer:10|integer:10|null:NULL|integer:100|"
                                             "real:1500.0|real:-0.25")}));
        QCOMPARE(rows(QStringLiteral("SELECT SCODE, typeof(HEIGHT)||':'||quote(HEIGHT), typeof(LOW)||':'||quote(LOW) "
                                     "FROM VewData WHERE CHACE=1 ORDER BY SCODE")),
                 (QStringList{"1332|integer:16|integer:2", "1605|integer:12|null:NULL", "1801|null:NULL|integer:-5"}));
    }

    // Trades one after another store each their own values, where a value
    // repeats the trade before's, changes, empties and comes back.
    void consecutiveTradesKeepTheirOwnValues()
    {
        seed();
        struct Trade
        {
            const char *kymd, *urikai, *nenri; // as the file gives them
            const char *stored;                 // KYMD, URIKAI and NENRI as stored
        };
        const Trade trades[] = {
            {"A", "0", "0.5", "text:'A'|integer:0|real:0.5"},
            {"A", "0", "0.5", "text:'A'|integer:0|real:0.5"},
            {"", "", "", "null:NULL|null:NULL|null:NULL"},
            {"A", "0", "-0.5", "text:'A'|integer:0|real:-0.5"},
            {"B", "1", "-0.5", "text:'B'|integer:1|real:-0.5"},
            {"", "1", "0.5", "null:NULL|integer:1|real:0.5"},
            {"B", "", "0.5", "text:'B'|null:NULL|real:0.5"},
        };
        QByteArray file = "[MY_STOCK]\r\n";
        QStringList expected;
        int number = 0;
        for (const Trade &t : trades) {
            ++number;
            file += QStringLiteral("REC%1=1332,%1,%2,,%3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,%4,0,\r\n")
                        .arg(number)
                        .arg(QLatin1String(t.kymd), QLatin1String(t.urikai), QLatin1String(t.nenri))
                        .toLatin1();
            expected << QStringLiteral("%1|%2").arg(number).arg(QLatin1String(t.stored));
        }
        QString name = path("consecutive.kbr");
        writeFile(name, file);
        QVERIFY(clsProfile().LoadPrivateProfile(name));
        QCOMPARE(rows(QStringLiteral("SELECT ORDERCOUNT, typeof(KYMD)||':'||quote(KYMD), typeof(URIKAI)||':'||quote(URIKAI), "
                                     "typeof(NENRI)||':'||quote(NENRI) FROM MYSTOCK ORDER BY ORDERCOUNT")),
                 expected);
    }

    // A fraction in the file is stored as the nearest double to its digits,
    // however many digits it has and wherever its point stands.
    void fractionsLoadAsTheirNearestDouble()
    {
        QRandomGenerator random(32);
        QStringList texts{"0", "-0", "12.", ".5", "0.1", "9007199254740993", "123456789012345", "1234567890123456",
                          "0.000000000000000000000123", "99999999999999.95", "4.35", "-1.15"};
        while (texts.size() < 3000) {
            QString digits = QString::number(random.bounded(1, 1 << 30)) + QString::number(random.bounded(1 << 30));
            digits.truncate(random.bounded(1, 19));
            const qsizetype point = random.bounded(digits.size() + 1);
            texts << (random.bounded(2) ? "-" : "") + digits.left(point) + "." + digits.mid(point);
        }
        QByteArray file = "[MY_STOCK]\r\n";
        for (qsizetype i = 0; i < texts.size(); ++i)
            file += QStringLiteral("REC%1=1332,%1,,,,,,,,,,,,,,,,,,%2,,\r\n").arg(i + 1).arg(texts.at(i)).toLatin1();
        QString name = path("fractions.kbr");
        writeFile(name, file);
        QVERIFY(clsProfile().LoadPrivateProfile(name));
        QSqlQuery q(KabuDB());
        QVERIFY(Database::exec(q, QStringLiteral("SELECT ORDERCOUNT, NENRI FROM MYSTOCK ORDER BY ORDERCOUNT")));
        int count = 0;
        while (q.next()) {
            const QString &text = texts.at(q.value(0).toInt() - 1);
            const double stored = q.value(1).toDouble(), nearest = text.toDouble();
            QVERIFY2(std::memcmp(&stored, &nearest, sizeof stored) == 0 || (stored == 0 && nearest == 0),
                     qPrintable(QStringLiteral("%1: %2").arg(text).arg(stored, 0, 'g', 17)));
            ++count;
        }
        QCOMPARE(count, texts.size());
    }

    // Tracked codes are looked up as the file spells them, whatever their
    // characters; the first code in the file's order that is not registered
    // is the one reported.
    void trackedCodesOfAnyCharacter()
    {
        seed();
        const QStringList odd{QStringLiteral("ﾃｽﾄ"), QStringLiteral("A\"B"), QStringLiteral("C\\D"),
                              QStringLiteral("E\tF"), QStringLiteral("日本")};
        for (const QString &code : odd) {
            QString error;
            QVERIFY2(Database::exec(KabuDB(), QStringLiteral("INSERT INTO COMPANY (SCODE, NAME) VALUES (?, 'x')"), {code},
                                    &error)
                         && Database::exec(KabuDB(), QStringLiteral("INSERT INTO URL (SCODE, NAME, CHACE) VALUES (?, 'x', 0)"),
                                           {code}, &error),
                     qPrintable(error));
        }
        QString name = path("odd.kbr");
        QString chase = QStringLiteral("[CHASE]\r\n");
        for (qsizetype i = 0; i < odd.size(); ++i)
            chase += QStringLiteral("REC%1=%2,%3,\r\n").arg(i + 1).arg(odd.at(i)).arg(i + 1);
        writeFile(name, CodePage932::encode(chase));
        QVERIFY(clsProfile().LoadPrivateProfile(name));
        QVERIFY(m_reports.refused.isEmpty());
        QCOMPARE(rows(QStringLiteral("SELECT SCODE, HEIGHT FROM VewData WHERE CHACE=1 ORDER BY HEIGHT")),
                 (QStringList{QStringLiteral("ﾃｽﾄ|1"), "A\"B|2", "C\\D|3", "E\tF|4", QStringLiteral("日本|5")}));

        const QStringList before = personalData() + everyStock();
        writeFile(name, CodePage932::encode(chase + QStringLiteral("REC8=1332,,\r\nREC9=Z\"9,,\r\nREC10=日,,\r\n")));
        QVERIFY(!clsProfile().LoadPrivateProfile(name));
        QCOMPARE(personalData() + everyStock(), before);
        QCOMPARE(m_reports.refused.size(), 1);
        QVERIFY2(m_reports.refused.first().endsWith(QStringLiteral("銘柄コード「Z\"9」は登録されていません。")),
                 qPrintable(m_reports.refused.first()));
    }

    // A bad file changes nothing and says where it went wrong.
    void malformedFileChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("where");
        QByteArray trade = "REC1=1332,5,2001/01/05,//,0,350,0,0,0,1000,0,0,0,0,0,0,0,0,0,0,0,\r\n";
        QTest::newRow("line without =") << QByteArray("[MY_STOCK]\r\n") + trade + "REC2\r\n" << "[MY_STOCK]";
        QTest::newRow("too few values")
            << QByteArray("[MY_STOCK]\r\nREC1=1332,5,2001/01/05,//,0,350,0\r\n") << "[MY_STOCK] REC1";
        QTest::newRow("no comma after the last value")
            << QByteArray("[MY_STOCK]\r\nREC1=1332,5,2001/01/05,//,0,350,0,0,0,1000,0,0,0,0,0,0,0,0,0,0,0\r\n")
            << "[MY_STOCK] REC1";
        QTest::newRow("text in a number column")
            << QByteArray("[MY_STOCK]\r\nREC1=1332,5,2001/01/05,//,0,abc,0,0,0,1000,0,0,0,0,0,0,0,0,0,0,0,\r\n")
            << QStringLiteral("約定代金の値「abc」は使えません。");
        QTest::newRow("Integer column out of range")
            << QByteArray("[MY_STOCK]\r\nREC1=1332,5,2001/01/05,//,40000,1,0,0,0,1000,0,0,0,0,0,0,0,0,0,0,0,\r\n")
            << QStringLiteral("買・売の値「40000」は使えません。");
        QTest::newRow("code longer than the column")
            << QByteArray("[MY_STOCK]\r\nREC1=133200,5,2001/01/05,//,0,1,0,0,0,1000,0,0,0,0,0,0,0,0,0,0,0,\r\n")
            << QStringLiteral("銘柄コードの値「133200」は使えません。");
        QTest::newRow("trade without its number")
            << QByteArray("[MY_STOCK]\r\nREC1=1332,,2001/01/05,//,0,1,0,0,0,1000,0,0,0,0,0,0,0,0,0,0,0,\r\n")
            << QStringLiteral("[MY_STOCK] REC1: 取引ナンバーの値がありません。");
        QTest::newRow("same trade twice") << QByteArray("[MY_STOCK]\r\n") + trade + QByteArray(trade).replace("REC1", "REC2")
                                          << "[MY_STOCK] REC2";
        QTest::newRow("tracked code not registered")
            << QByteArray("[MY_STOCK]\r\n") + trade + "[CHASE]\r\nREC1=1332,1,1\r\nREC2=9999,1,1\r\n" << "9999";
        QTest::newRow("tracked value with one comma") << QByteArray("[CHASE]\r\nREC1=1332,1500\r\n") << "[CHASE] REC1";
        QTest::newRow("tracked target no number")
            << QByteArray("[CHASE]\r\nREC1=1332,high,0\r\n") << QStringLiteral("[CHASE] REC1: 目標高値「high」は使えません。");
        // A full-width digit reads as a digit in a message: it is said to be one.
        QTest::newRow("full-width digit in a rate")
            << QByteArray("[MY_STOCK]\r\nREC1=1332,5,2001/01/05,//,0,350,0,0,0,1000,0,0,0,0,0,0,0,0,0,0,")
                   + CodePage932::encode(QStringLiteral("１,\r\n"))
            << QStringLiteral("[MY_STOCK] REC1: 利益率の値「１」（全角）は使えません。");
        QTest::newRow("full-width digit among digits in a target")
            << QByteArray("[CHASE]\r\nREC1=1332,0,") + CodePage932::encode(QStringLiteral("1２\r\n"))
            << QStringLiteral("[CHASE] REC1: 目標安値「1２」（全角の「２」を含む）は使えません。");
        QTest::newRow("not a personal-data file") << QByteArray("1332,ABC,100\r\n1605,DEF,200\r\n") << "[MY_STOCK]";
        QTest::newRow("other sections only") << QByteArray("[OTHER]\r\nREC1=1\r\n") << "[CHASE]";
        // Every line must belong to one of the two sections, or the trades
        // under a damaged heading would be dropped and the table emptied.
        const QByteArray chase = "[CHASE]\r\nREC1=1332,1,1\r\n";
        QTest::newRow("damaged trades heading")
            << QByteArray("[MY_STOCX]\r\n") + trade + chase << QStringLiteral("1行目「[MY_STOCX]」");
        QTest::newRow("damaged tracked heading")
            << QByteArray("[MY_STOCK]\r\n") + trade + "\r\n[CHASX]\r\nREC1=1332,1,1\r\n"
            << QStringLiteral("4行目「[CHASX]」");
        QTest::newRow("NUL before the heading")
            << QByteArray("\0[MY_STOCK]\r\n", 13) + trade + chase << QStringLiteral("1行目「?[MY_STOCK]」");
        QTest::newRow("line before the first heading")
            << QByteArray("REC0=x\r\n[MY_STOCK]\r\n") + trade + chase << QStringLiteral("1行目「REC0=x」");
        QTest::newRow("section given twice")
            << QByteArray("[MY_STOCK]\r\n") + trade + chase + "[my_stock]\r\n" + QByteArray(trade).replace("1332,5", "1332,6")
            << QStringLiteral("5行目「[my_stock]」");
        // A damaged or hostile file with a line or a value of millions of
        // characters: the message quotes the first 100 characters and "…",
        // control characters as "?".
        const QByteArray tradeHead = "[MY_STOCK]\r\nREC1=1332,5,";
        const QByteArray tradeTail = ",//,0,350,0,0,0,1000,0,0,0,0,0,0,0,0,0,0,0,\r\n";
        const QString x100 = QString(100, QLatin1Char('x'));
        const QString ellipsis = QStringLiteral("…");
        QTest::newRow("20,000-character line before the heading")
            << QByteArray(20000, 'x') + "\r\n" + tradeHead + "2001/01/05" + tradeTail
            << QStringLiteral("1行目「") + x100 + ellipsis + QStringLiteral("」: ");
        QTest::newRow("5,000,000-character line without =")
            << tradeHead + "2001/01/05" + tradeTail + QByteArray(5000000, 'x') + "\r\n"
            << QStringLiteral("[MY_STOCK] 「") + x100 + ellipsis + QStringLiteral("」: 「=」のない行");
        QTest::newRow("5,000,000-character key")
            << "[MY_STOCK]\r\n" + QByteArray(5000000, 'x') + "=1332,5\r\n"
            << QStringLiteral("[MY_STOCK] ") + x100 + ellipsis + QStringLiteral(": 値が21個に足りません");
        QTest::newRow("5,000,000-character value in a trade")
            << tradeHead + QByteArray(5000000, 'x') + tradeTail
            << QStringLiteral("成立日の値「") + x100 + ellipsis + QStringLiteral("」は使えません。");
        QTest::newRow("5,000,000-character tracked code")
            << "[CHASE]\r\nREC1=" + QByteArray(5000000, 'x') + ",1,1\r\n"
            << QStringLiteral("銘柄コード「") + x100 + ellipsis + QStringLiteral("」は登録されていません。");
        QTest::newRow("5,000,000-character target")
            << "[CHASE]\r\nREC1=1332,1," + QByteArray(5000000, 'x') + "\r\n"
            << QStringLiteral("目標安値「") + x100 + ellipsis + QStringLiteral("」は使えません。");
        QTest::newRow("control characters in a value")
            << tradeHead + "2001/01/05,//,0," + QByteArray("a\0b\x11" "c\x7f", 6) + ",0,0,0,1000,0,0,0,0,0,0,0,0,0,0,0,\r\n"
            << QStringLiteral("約定代金の値「a?b?c?」は NUL 文字を含むため使えません。");
        // A NUL fits a text column's length, but no column keeps it: refused
        // by line, entry and field, as the other values that cannot be stored.
        QTest::newRow("NUL in a trade date")
            << tradeHead + QByteArray("2025\0" "01/05", 10) + tradeTail
            << QStringLiteral("2行目 [MY_STOCK] REC1: 成立日の値「2025?01/05」は NUL 文字を含むため使えません。");
        QTest::newRow("NUL in a tracked code")
            << "[MY_STOCK]\r\n[CHASE]\r\nREC1=1332,1,1\r\nREC2=" + QByteArray("13\0" "2", 4) + ",1,1\r\n"
            << QStringLiteral("4行目 [CHASE] REC2: 銘柄コード「13?2」は NUL 文字を含むため使えません。");
        QTest::newRow("NUL in the high target")
            << "[CHASE]\r\nREC1=1332," + QByteArray("5\0", 2) + ",1\r\n"
            << QStringLiteral("2行目 [CHASE] REC1: 目標高値「5?」は NUL 文字を含むため使えません。");
        QTest::newRow("NUL in the low target")
            << "[CHASE]\r\nREC1=1332,1," + QByteArray("5\0", 2) + "\r\n"
            << QStringLiteral("2行目 [CHASE] REC1: 目標安値「5?」は NUL 文字を含むため使えません。");
        QTest::newRow("a stray byte 0x80 in a value")
            << tradeHead + "2001/01/05,//,0," + QByteArray("a\x80" "b") + ",0,0,0,1000,0,0,0,0,0,0,0,0,0,0,0,\r\n"
            << QStringLiteral("約定代金の値「a?b」は使えません。");
        QTest::newRow("control characters in a line without =")
            << tradeHead + "2001/01/05" + tradeTail + QByteArray("a\0b\x11" "c\x7f\r\n", 8)
            << QStringLiteral("「a?b?c?」: 「=」のない行");
    }
    void malformedFileChangesNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, where);
        loadIsRefusedChangingNothing(content, where);
    }

    // The save ends every line with CR LF: a file whose last line has none
    // was cut short, most likely inside its last value ("250" of a low target
    // of 2500), with every line after the cut lost. It is refused by file,
    // line and field, with nothing changed. The advice to add the line end is
    // given only where that alone makes the file one that loads; so made
    // whole, such a file loads as any other.
    void fileCutInItsLastLineChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("content"); // without its last line end
        QTest::addColumn<QString>("named");
        QTest::addColumn<QStringList>("tracked"); // made whole, the file loads these; {"<refused>"} if it does not
        const QByteArray trade = "[MY_STOCK]\r\nREC1=1332,5,2001/01/05,//,0,350,0,0,0,1000,0,0,0,0,0,0,0,0,0,0,0,";
        const QByteArray chase = trade + "\r\n[CHASE]\r\nREC1=1332,1500,0\r\n";
        const QString cut = QStringLiteral("ファイルが途中で切れている可能性があります");
        const QString advice = QStringLiteral("（手で作ったファイルなら、最後の行の後に改行を加えてください）。");
        const QStringList refused{QStringLiteral("<refused>")};
        QTest::newRow("in the low target")
            << chase + "REC2=1605,0,250"
            << QStringLiteral("5行目 [CHASE] REC2: 最後の行に改行がなく、目標安値「250」で終わっています。") + cut + advice
            << QStringList{"1332|1500|0", "1605|0|250"};
        QTest::newRow("right after the high target")
            << chase + "REC2=1605,0,"
            << QStringLiteral("5行目 [CHASE] REC2: 最後の行に改行がなく、目標安値がないまま終わっています。") + cut
                   + QStringLiteral("。")
            << QStringList{"1332|1500|0", "1605|0|<null>"};
        QTest::newRow("in the high target")
            << chase + "REC2=1605,90"
            << QStringLiteral("5行目 [CHASE] REC2: 最後の行に改行がなく、目標高値「90」で終わっています。"
                              "「銘柄コード,高値,安値」の形ではありません。")
                   + cut + QStringLiteral("。")
            << refused;
        QTest::newRow("in a code")
            << chase + "REC2=16"
            << QStringLiteral("5行目 [CHASE] REC2: 最後の行に改行がなく、銘柄コード「16」で終わっています。") << refused;
        QTest::newRow("in a trade")
            << QByteArray("[MY_STOCK]\r\nREC1=1332,5,2001/01/05,//,0,35")
            << QStringLiteral("2行目 [MY_STOCK] REC1: 最後の行に改行がなく、約定代金の値「35」で終わっています。"
                              "値が21個に足りません。")
                   + cut + QStringLiteral("。")
            << refused;
        QTest::newRow("right after a trade's value")
            << QByteArray("[MY_STOCK]\r\nREC1=1332,5,2001/01/05,")
            << QStringLiteral("2行目 [MY_STOCK] REC1: 最後の行に改行がなく、売却日の値がないまま終わっています。") << refused;
        QTest::newRow("after a trade's every value")
            << trade << QStringLiteral("2行目 [MY_STOCK] REC1: 最後の行に改行がありません。") + cut + advice << QStringList{};
        QTest::newRow("in a heading")
            << trade + "\r\n[CHA" << QStringLiteral("3行目「[CHA」: 最後の行に改行がありません。") + cut + QStringLiteral("。")
            << refused;
        QTest::newRow("after a heading")
            << trade + "\r\n[CHASE]" << QStringLiteral("3行目「[CHASE]」: 最後の行に改行がありません。") + cut + advice
            << QStringList{};
        // Blank lines before the cut count in the line's number.
        QTest::newRow("after blank lines") << chase + "\r\n\r\nREC2=1605,0,250" << QStringLiteral("7行目 [CHASE] REC2: ")
                                           << QStringList{"1332|1500|0", "1605|0|250"};
        QTest::newRow("blanks after the cut value")
            << chase + "REC2=1605,0,250 \t" << QStringLiteral("目標安値「250」で終わっています。")
            << QStringList{"1332|1500|0", "1605|0|250"};
        QTest::newRow("5,000,000-character last value")
            << chase + "REC2=1605,0," + QByteArray(5000000, '9')
            << QStringLiteral("目標安値「") + QString(100, QLatin1Char('9')) + QStringLiteral("…」で終わっています。") << refused;
    }
    void fileCutInItsLastLineChangesNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, named);
        QFETCH(QStringList, tracked);
        loadIsRefusedChangingNothing(content, named);
        if (QTest::currentTestFailed())
            return;

        // Made whole with its line end, or with blanks after it.
        QString name = path("bad.kbr");
        // The end-of-file mark that older tools write after the last line end
        // is the end of the file.
        for (const QByteArray &end : {QByteArray("\r\n"), QByteArray("\n"), QByteArray("\r\n\x1a"), QByteArray("\r\n \t\x1a")}) {
            writeFile(name, content + end);
            const bool loaded = clsProfile().LoadPrivateProfile(name);
            QCOMPARE(loaded, tracked != QStringList{QStringLiteral("<refused>")});
            if (loaded) {
                QCOMPARE(m_reports.refused, QStringList());
                QCOMPARE(rows(QStringLiteral("SELECT SCODE, HEIGHT, LOW FROM VewData WHERE CHACE=1 ORDER BY SCODE")), tracked);
                QCOMPARE(rows(QStringLiteral("SELECT SCODE, ORDERCOUNT, KAINE FROM MYSTOCK")), QStringList{"1332|5|350"});
            } else {
                QCOMPARE(m_reports.refused.size(), 1);
                QVERIFY2(!m_reports.refused.first().contains(QStringLiteral("改行")), qPrintable(m_reports.refused.first()));
                m_reports.refused.clear();
            }
        }
        QVERIFY(m_reports.errors.isEmpty());
    }

    void missingFileChangesNothing()
    {
        seed();
        const QStringList before = personalData() + everyStock();
        QString name = path("nothing-here.kbr");
        QVERIFY(!clsProfile().LoadPrivateProfile(name));
        QCOMPARE(personalData() + everyStock(), before);
        QVERIFY(m_reports.refused.value(0).startsWith(QStringLiteral("個人情報ファイルが見つかりません。")));
    }

    void extensionAppended_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("used");
        QTest::newRow("none") << "abc" << "abc.kbr";
        QTest::newRow("upper case kept") << "ABC.KBR" << "ABC.KBR";
        QTest::newRow("another extension") << "abc.txt" << "abc.txt.kbr";
        QTest::newRow("preset name") << "/home/u/Default" << "/home/u/Default.kbr";
    }
    void extensionAppended()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, used);
        QCOMPARE(PersonalData::withExtension(chosen), used);
    }

    // The stock-addition file: records of 21 values on however many lines,
    // quoted names, flags as the engine takes them; a registered
    // code is skipped. A flag the field cannot take refuses the file by its
    // line and value, nothing of it added.
    void stockAdditionAddsNewStocks()
    {
        const QString header = "SCODE,NAME,TOKYO,OSAKA,NAGOYA,SAPPORO,NIIGATA,KYOTO,HIROSHIMA,FUKUOKA,ONE,TWO,"
                               "NEWTWO,TENTO,GYOUID,DOW225,DOW300,DOW500,URL1,URL2,CHACE\r\n";
        const QString text = header
                             + "9001 ,\"東武 鉄道\",-1,0,0,0,0,0,0,0,1,0,0,0,23,1,0,0,http://x/9001,,0\r\n"
                               "9002,新規,1,1,0,0,0,0,0,0\r\n0,1,0,0,5,0,0,0,http://x/9002,http://y/9002,-1\r\n"
                               "1332,重複,1,0,0,0,0,0,0,0,1,0,0,0,1,0,0,0,http://dup,,1\r\n";
        const QString file = QDir(m_env->programFolder()).filePath(QStringLiteral("追加銘柄ファイル.csv"));
        QCOMPARE(StockAddFile::find(m_env->programFolder()), QString());
        const QString badFlags[] = {"9003,旗が変,yes,0,0,0,0,0,0,0,1,0,0,0,1,0,0,0,http://x/9003,,0\r\n",
                                    "9004,URLの旗が変,1,0,0,0,0,0,0,0,1,0,0,0,1,0,0,0,http://x/9004,,maybe\r\n"};
        const QString refused[] = {
            QStringLiteral("「追加銘柄ファイル.csv」の6行目の3番目の値（上場取引所：東京）「yes」は"),
            QStringLiteral("「追加銘柄ファイル.csv」の6行目の21番目の値（追跡銘柄）「maybe」は")};
        for (int i = 0; i < 2; ++i) {
            writeFile(file, CodePage932::encode(text + badFlags[i]));
            const StockAddFile::Result bad = StockAddFile::import(file);
            QVERIFY(!bad.ok);
            QCOMPARE(bad.added, 0);
            QVERIFY2(bad.refusal.startsWith(refused[i]), qPrintable(bad.refusal));
            QVERIFY2(bad.refusal.endsWith(QStringLiteral("このファイルの銘柄は追加していません。")), qPrintable(bad.refusal));
            QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM COMPANY WHERE SCODE IN ('9001','9002','9003','9004')")),
                     QStringList{"0"});
        }
        writeFile(file, CodePage932::encode(text));
        QCOMPARE(StockAddFile::find(m_env->programFolder()), file);

        const StockAddFile::Result r = StockAddFile::import(file);
        QVERIFY(r.ok);
        QCOMPARE(r.added, 2);
        QCOMPARE(r.skipped, 2); // the heading, the registered code
        QCOMPARE(rows(QStringLiteral("SELECT SCODE,NAME,TOKYO,OSAKA,ONE,TWO,GYOUID,DOW225 FROM COMPANY "
                                     "WHERE SCODE IN ('9001','9002','9003','9004') ORDER BY SCODE")),
                 (QStringList{QStringLiteral("9001|東武 鉄道|1|0|1|0|23|1"), QStringLiteral("9002|新規|1|1|0|1|5|0")}));
        QCOMPARE(rows(QStringLiteral("SELECT SCODE,NAME,URL1,URL2,CHACE FROM URL "
                                     "WHERE SCODE IN ('9001','9002','9003','9004') ORDER BY SCODE")),
                 (QStringList{QStringLiteral("9001|東武 鉄道|http://x/9001| |0"),
                              QStringLiteral("9002|新規|http://x/9002|http://y/9002|1")}));
        // The registered stock keeps its own rows.
        QCOMPARE(rows(QStringLiteral("SELECT NAME, CHACE FROM URL WHERE SCODE='1332'")),
                 QStringList{QStringLiteral("ニッスイ|0")});
    }

    // A registered code is skipped also in a database whose tables carry no keys.
    void stockAdditionSkipsRegisteredCodesWithoutKeys()
    {
        exec(QStringLiteral("DROP INDEX COMPANY_PK"));
        exec(QStringLiteral("DROP INDEX URL_PK"));
        const QString file = QDir(m_env->programFolder()).filePath(QStringLiteral("追加銘柄ファイル.CSV"));
        writeFile(file, CodePage932::encode(QStringLiteral(
                            "7203,二重,1,0,0,0,0,0,0,0,1,0,0,0,16,1,0,0,http://dup,,0\r\n")));
        const StockAddFile::Result r = StockAddFile::import(file);
        QVERIFY(r.ok);
        QCOMPARE(r.added, 0);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM COMPANY WHERE SCODE='7203'")), QStringList{"1"});
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM URL WHERE SCODE='7203'")), QStringList{"1"});
    }

    // A stock the file lists twice, its code in whatever case or width, is
    // added once, as its first record gives it; the later record is skipped.
    void stockAdditionAddsAStockOnce()
    {
        const QString file = QDir(m_env->programFolder()).filePath(QStringLiteral("追加銘柄ファイル.CSV"));
        const auto record = [](const QString &code, const QString &name) {
            return code + QLatin1Char(',') + name + QStringLiteral(",1,0,0,0,0,0,0,0,1,0,0,0,7,0,0,0,http://x/") + name
                   + QStringLiteral(",,0\r\n");
        };
        writeFile(file, CodePage932::encode(record("131A", "一度目") + record("131a", "二度目") + record("９７４１", "全角")
                                            + record(" 9741", "半角")));
        const StockAddFile::Result r = StockAddFile::import(file);
        QVERIFY(r.ok);
        QCOMPARE(r.added, 2);
        QCOMPARE(r.skipped, 2);
        for (const char *table : {"COMPANY", "URL"})
            QCOMPARE(rows(QStringLiteral("SELECT SCODE, NAME FROM %1 WHERE SCODE IN ('131A', '131a', '9741') ORDER BY SCODE")
                              .arg(QLatin1String(table))),
                     (QStringList{QStringLiteral("131A|一度目"), QStringLiteral("9741|全角")}));
    }

    void stockAdditionCutShortFails()
    {
        const QString file = QDir(m_env->programFolder()).filePath(QStringLiteral("追加銘柄ファイル.CSV"));
        writeFile(file, CodePage932::encode(QStringLiteral(
                            "9601,先頭,1,0,0,0,0,0,0,0,1,0,0,0,1,0,0,0,http://x/9601,,0\r\n9602,途中,1,0,0\r\n")));
        const StockAddFile::Result r = StockAddFile::import(file);
        // A file cut short is refused whole: not even the whole record before the cut is added.
        QVERIFY(!r.ok);
        QCOMPARE(rows(QStringLiteral("SELECT SCODE FROM COMPANY WHERE SCODE IN ('9601','9602')")), QStringList{});
        QCOMPARE(rows(QStringLiteral("SELECT SCODE FROM URL WHERE SCODE IN ('9601','9602')")), QStringList{});
        QVERIFY(r.refusal.contains(QStringLiteral("2行目")));

        writeFile(file, QByteArray());
        const StockAddFile::Result empty = StockAddFile::import(file);
        QVERIFY(empty.ok);
        QCOMPARE(empty.added, 0);
        QVERIFY(StockAddFile::find(QDir(m_env->root()).filePath("config")).isEmpty());
    }

    // A value holding a NUL, which no writer of the file writes, refuses the
    // whole file before anything is stored, naming the file, the line, the
    // value and its field.
    void stockAdditionRefusesAFileWithANul()
    {
        const QString file = QDir(m_env->programFolder()).filePath(QStringLiteral("追加銘柄ファイル.csv"));
        writeFile(file, CodePage932::encode(QStringLiteral("9801,先頭,1,0,0,0,0,0,0,0,1,0,0,0,1,0,0,0,http://x/9801,,0\r\n"
                                                           "9802,新") + QChar(0)
                                            + QStringLiteral("規,1,0,0,0,0,0,0,0,1,0,0,0,1,0,0,0,http://x/9802,,0\r\n")));
        const StockAddFile::Result r = StockAddFile::import(file);
        QVERIFY(!r.ok);
        QCOMPARE(r.added, 0);
        QCOMPARE(r.refusal, QStringLiteral("「追加銘柄ファイル.csv」の2行目の2番目の値（会社名）「新?規」は NUL 文字を含むため使えません。"
                                           "このファイルの銘柄は追加していません。"));
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM COMPANY WHERE SCODE IN ('9801','9802')")), QStringList{"0"});
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM URL WHERE SCODE IN ('9801','9802')")), QStringList{"0"});
    }

    void flagsAsTheEngineTakesThem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("flag"); // -1: refused
        QTest::newRow("1") << "1" << 1;
        QTest::newRow("-1") << "-1" << 1;
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("True") << "True" << 1;
        QTest::newRow("false") << "false" << 0;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("word") << "yes" << -1;
        QTest::newRow("full-width 1") << "１" << 1;
        QTest::newRow("full-width 0 between blanks") << "\u3000０ " << 0;
        QTest::newRow("full-width minus 1") << "－１" << 1;
        QTest::newRow("full-width True") << "Ｔｒｕｅ" << 1;
    }
    void flagsAsTheEngineTakesThem()
    {
        QFETCH(QString, text);
        QFETCH(int, flag);
        const auto got = StockAddFile::yesNo(text);
        QCOMPARE(got ? *got : -1, flag);
    }

    void editCommandsOnText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("without");
        QTest::addColumn<QString>("pasted"); // with "XY" on the clipboard
        QTest::newRow("middle selection") << "abcdef" << 2 << 2 << "cd" << "abef" << "abXYcdef";
        QTest::newRow("no selection") << "abcdef" << 3 << 0 << "" << "abcdef" << "abcXYdef";
        QTest::newRow("empty box") << "" << 0 << 0 << "" << "" << "XY";
        QTest::newRow("whole text") << "漢字かな" << 0 << 4 << "漢字かな" << "" << "XY漢字かな";
        QTest::newRow("selection beyond the end") << "abc" << 2 << 9 << "c" << "ab" << "abXYc";
    }
    void editCommandsOnText()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, selected);
        QFETCH(QString, without);
        QFETCH(QString, pasted);
        const TextBoxEdit::Box box{text, start, length};
        QCOMPARE(TextBoxEdit::selected(box), selected);
        QCOMPARE(TextBoxEdit::withoutSelection(box), without);
        QCOMPARE(TextBoxEdit::pasted(box, QStringLiteral("XY")), pasted);
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Kabrelo"));
    TestPersonalData test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_personaldata.moc"
