/*
 * Tests the settings layer: the per-program INI store behind the Get_ and Save_ helpers, the
 * read-only registry file read by GetKeyValue, loading stored text into the program-wide setting
 * variables, and turning colour numbers into screen colours. Each test gets a fresh TestEnv and
 * reset settings. Tests that need stored values write raw INI text with writeIni, load both halves
 * with loadAll and read the result as text through valueOf. The parsing rules covered include &H
 * hexadecimal, thousands separators, half-to-even rounding, presets, and fallback to a key's
 * default when its text is unusable. Reading and loading, as tested here, leave no file behind.
 */
#include "basreg.h"
#include "registry.h"
#include "settingsstore.h"
#include "settingsvalues.h"
#include "testenv.h"
#include "vbcolor.h"
#include "vbcolorui.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// Path of the settings file for the program name "Kabrelo"; storeLivesInTheProgramsIniFile checks
// that the Get_ and Save_ helpers use this same file.
QString iniPath()
{
    return SettingsStore::filePath(QStringLiteral("Kabrelo"));
}

// Creates the folder if needed and replaces the whole file with text, so a test controls the exact
// bytes the loader reads, including quotes and &H forms. A failed QVERIFY here returns from this
// helper only; the failure is still recorded.
void writeIni(const QByteArray &text)
{
    QDir().mkpath(QFileInfo(iniPath()).absolutePath());
    QFile f(iniPath());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// Writes the registry file for "Kabrelo" from raw text. An earlier call leaves the file read-only,
// so it is removed before being written again.
void writeRegistry(const QByteArray &text)
{
    const QString path = Registry::filePath(QStringLiteral("Kabrelo"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    // The program only ever reads the registry.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
}

// Clears every setting variable first so values from an earlier load do not linger, then reads the
// first half and the second half in that order.
void loadAll()
{
    resetSettingsValues();
    loadSettingsFirstHalf();
    loadSettingsSecondHalf();
}

// Formats a value as VB-style hexadecimal of its unsigned 32 bits, without leading zeros. For
// example, 0 gives "&H0", 0xC0E0FF gives "&HC0E0FF", and 0x80000010, negative as a qint32, gives
// "&H80000010".
QString hex(qint32 v)
{
    return QStringLiteral("&H") + QString::number(quint32(v), 16).toUpper();
}

// The loaded value of a setting as text, by its program-wide name.
QString valueOf(const QString &name)
{
    // Each entry is a lambda that reads its variable when called, so the map, built only once,
    // reports the values of the latest load. Colour sets print index 1 before index 0, as "fore on
    // back" in the test rows, and Board joins width, height and preset.
    static const QMap<QString, std::function<QString()>> values{
        {"PriceTime", [] { return QString::number(PriceTime); }},
        {"DowTime", [] { return QString::number(DowTime); }},
        {"MaxChace", [] { return QString::number(MaxChace); }},
        {"Board", [] { return QStringLiteral("%1x%2 preset %3").arg(BordWidth).arg(BordHeight).arg(BordSize); }},
        {"BordColorSet", [] { return hex(BordColorSet[1]) + QStringLiteral(" on ") + hex(BordColorSet[0]); }},
        {"BColorSet", [] { return hex(BColorSet[1]) + QStringLiteral(" on ") + hex(BColorSet[0]); }},
        {"ImportURL", [] { return QString::number(ImportURL); }},
        {"Timeout", [] { return QString::number(Timeout); }},
        {"DBuff", [] { return QString::number(DBuff); }},
        {"DayTail", [] { return hex(DayTail); }},
        {"Idou_Tan", [] { return QString::number(Idou_Tan); }},
        {"Polynger_KD", [] { return QString::number(Polynger_KD); }},
        {"Cfont", [] { return hex(ChartSetting.Cfont); }},
        {"Caves", [] { return hex(ChartSetting.Caves); }},
        {"Directory", [] { return ExcelSetting.Directory; }},
        {"Market", [] { return QString::number(ExcelSetting.Market); }},
        {"UpdStt", [] { return UpdStt; }},
    };
    // An unknown name yields "?", which matches no expected text, so a misspelt row fails.
    return values.value(name, [] { return QStringLiteral("?"); })();
}

}

// The slots cover the INI store, the home and home-trade pages, registry lookups, loading into
// setting variables and colour mapping. init and cleanup give each slot its own environment.
class TestSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void storeLivesInTheProgramsIniFile();
    void readingCreatesNothing();
    void textsComeBackAsWritten_data();
    void textsComeBackAsWritten();
    void unwritableStoreIsReported();
    void homePage();
    void homeTradePages_data();
    void homeTradePages();
    void saveHomeTradeRetitlesTheFrame();
    void registryValues_data();
    void registryValues();

    void emptyStoreGivesEveryDefault();
    void storedTextBecomesValue_data();
    void storedTextBecomesValue();
    void customColoursAndHalves();
    void coloursOnScreen_data();
    void coloursOnScreen();

private:
    // Created in init and deleted in cleanup; its configHome is where the settings file is
    // expected.
    TestEnv *m_env = nullptr;
};

void TestSettings::initTestCase()
{
    // Sets the application name once for the whole run, matching the "Kabrelo" name the path
    // helpers above use.
    QCoreApplication::setApplicationName(QStringLiteral("Kabrelo"));
}

void TestSettings::init()
{
    m_env = new TestEnv;
    // Setting variables are reset and any titler callback is removed.
    // saveHomeTradeRetitlesTheFrame installs one that captures a local list by reference, and that
    // callback must not outlive its test.
    resetSettingsValues();
    setHomeTradeTitler({});
}

void TestSettings::cleanup()
{
    delete m_env;
    m_env = nullptr;
}

void TestSettings::storeLivesInTheProgramsIniFile()
{
    // Each Save_ helper writes its own section of the one file ([Option], [Excel], [Open]), with
    // the key on the line right after the section header.
    QCOMPARE(iniPath(), m_env->configHome() + QStringLiteral("/Kabrelo/Kabrelo.ini"));
    QVERIFY(Save_Option(QStringLiteral("PriceTime"), QStringLiteral("7")));
    QVERIFY(Save_Excel(QStringLiteral("Directory"), QStringLiteral("/home/user/csv")));
    QVERIFY(Save_Open(QStringLiteral("StartInfo"), QStringLiteral("1")));
    const QString ini = QString::fromUtf8(fileBytes(iniPath()));
    QVERIFY2(ini.contains(QStringLiteral("[Option]\nPriceTime=7")), qPrintable(ini));
    QVERIFY2(ini.contains(QStringLiteral("[Excel]\nDirectory=/home/user/csv")), qPrintable(ini));
    QVERIFY2(ini.contains(QStringLiteral("[Open]\nStartInfo=1")), qPrintable(ini));

    // Values come back through the matching Get_ helpers.
    QCOMPARE(Get_Option(QStringLiteral("PriceTime"), QString()), QStringLiteral("7"));
    QCOMPARE(Get_Open(QStringLiteral("StartInfo")), QStringLiteral("1"));
    // Another program keeps its own file and never sees these.
    QCOMPARE(SettingsStore::GetSetting(QStringLiteral("Vesslor"), QStringLiteral("Excel"),
                                       QStringLiteral("Directory"), QStringLiteral("1")),
             QStringLiteral("1"));
}

void TestSettings::readingCreatesNothing()
{
    // Some keys have defaults of their own. PriceTime gives "0" even though the passed default is
    // empty; Timeout gives "60", the Excel column flag "1" and StartInfo "0".
    QCOMPARE(Get_Option(QStringLiteral("PriceTime"), QString()), QStringLiteral("0"));
    QCOMPARE(Get_Option(QStringLiteral("UpdStt"), QStringLiteral("09:00")), QStringLiteral("09:00"));
    QCOMPARE(Get_Timeout(), QStringLiteral("60"));
    QCOMPARE(Get_Excel(QStringLiteral("Stt")), QStringLiteral("1"));
    QCOMPARE(Get_Open(QStringLiteral("StartInfo")), QStringLiteral("0"));
    // These reads create neither the file nor its folder.
    QVERIFY(!QFileInfo::exists(iniPath()));
    QVERIFY(!QFileInfo::exists(QFileInfo(iniPath()).absolutePath()));

    // An absent key in an existing section gives the default too.
    QVERIFY(Save_Option(QStringLiteral("DUp"), QStringLiteral("50")));
    QCOMPARE(Get_Option(QStringLiteral("DDown"), QStringLiteral("100")), QStringLiteral("100"));
}

void TestSettings::textsComeBackAsWritten_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("japanese name") << QStringLiteral("ﾎｰﾑﾄﾚｰﾄﾞ 松井");
    QTest::newRow("colour") << QStringLiteral("&H80000010");
    QTest::newRow("comma") << QStringLiteral("1,234");
    QTest::newRow("address with query") << QStringLiteral("http://example.jp/q?s=7203&d=t;x");
    QTest::newRow("blank around") << QStringLiteral("  15 ");
    QTest::newRow("empty") << QString();
    QTest::newRow("at sign and quote") << QStringLiteral("@\"a\\b\"");
}

void TestSettings::textsComeBackAsWritten()
{
    QFETCH(QString, value);
    QVERIFY(Save_Option(QStringLiteral("Key"), value));
    // An empty stored value comes back empty, not as the passed default.
    QCOMPARE(Get_Option(QStringLiteral("Key"), QStringLiteral("default")), value);
}

void TestSettings::unwritableStoreIsReported()
{
    // A folder where the settings file should be: nothing can be written.
    QVERIFY(QDir().mkpath(iniPath()));
    // Both Save_ helpers report false, and Get_Timeout still gives its own default.
    QVERIFY(!Save_Option(QStringLiteral("PriceTime"), QStringLiteral("3")));
    QVERIFY(!Save_Timeout(QStringLiteral("30")));
    QCOMPARE(Get_Timeout(), QStringLiteral("60"));
}

void TestSettings::homePage()
{
    // name starts as "old" to show that Get_Home overwrites it even when nothing is stored.
    QString name = QStringLiteral("old");
    QCOMPARE(Get_Home(name), defaultPortalTop());
    QCOMPARE(name, QStringLiteral("Yahooファイナンス"));

    // A saved address and name replace the default portal and its name.
    QVERIFY(Save_Home(QStringLiteral("http://127.0.0.1:9/top"), QStringLiteral("わたしのページ")));
    QCOMPARE(Get_Home(name), QStringLiteral("http://127.0.0.1:9/top"));
    QCOMPARE(name, QStringLiteral("わたしのページ"));

    // KABRELO_NET_BASE changes the host that defaultPortalTop builds on. It is unset at once, so
    // later tests see the usual default.
    qputenv("KABRELO_NET_BASE", "http://127.0.0.1:8765");
    const QString local = defaultPortalTop();
    qunsetenv("KABRELO_NET_BASE");
    QVERIFY2(local.startsWith(QStringLiteral("http://127.0.0.1:8765/")), qPrintable(local));
}

void TestSettings::homeTradePages_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QStringList>("addresses");
    QTest::addColumn<QStringList>("names");
    const QString top = defaultPortalTop();
    const QString ht = QStringLiteral("ﾎｰﾑﾄﾚｰﾄﾞ");
    QTest::newRow("empty store") << QByteArray() << QStringList{top, top, top} << QStringList{ht, ht, ht};
    QTest::newRow("only the unnumbered name")
        << QByteArray("[Home]\nHTName=My broker\n") << QStringList{top, top, top}
        << QStringList{"My broker", "My broker", "My broker"};
    QTest::newRow("unnumbered keys under numbered ones")
        << QByteArray("[Home]\nHTHome=http://a/\nHTHome2=http://b/\nHTName3=Three\n")
        << QStringList{"http://a/", "http://b/", "http://a/"} << QStringList{ht, ht, "Three"};
}

void TestSettings::homeTradePages()
{
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, addresses);
    QFETCH(QStringList, names);
    // An empty row writes no file, which tests the empty-store defaults.
    if (!ini.isEmpty())
        writeIni(ini);
    HomeTradeTexts a;
    HomeTradeTexts n;
    // Get_HomeTrade returns slot 1's address and fills slots 1 to 3 of both arrays.
    QCOMPARE(Get_HomeTrade(a, n), addresses.at(0));
    QCOMPARE(QStringList({a[1], a[2], a[3]}), addresses);
    QCOMPARE(QStringList({n[1], n[2], n[3]}), names);
}

void TestSettings::saveHomeTradeRetitlesTheFrame()
{
    // The titler is called once per slot with the slot number, the menu text and the drop-down
    // text. Menu texts get the accelerators &A, &B and &C by slot, while every drop-down text ends
    // in &A.
    QStringList calls;
    setHomeTradeTitler([&](int k, const QString &menu, const QString &dropDown) {
        calls << QStringLiteral("%1|%2|%3").arg(k).arg(menu, dropDown);
    });
    // Index 0 is left empty; comparing the whole arrays below shows it also comes back empty.
    const HomeTradeTexts addresses{QString(), "http://one/", "http://two/", "http://three/"};
    const HomeTradeTexts names{QString(), "一", "二", "三"};
    QVERIFY(Save_HomeTrade(addresses, names));
    QCOMPARE(calls, QStringList({"1|一(&A)|一(&A)", "2|二(&B)|二(&A)", "3|三(&C)|三(&A)"}));

    HomeTradeTexts a;
    HomeTradeTexts n;
    QCOMPARE(Get_HomeTrade(a, n), QStringLiteral("http://one/"));
    QCOMPARE(a, addresses);
    QCOMPARE(n, names);
    // The unnumbered keys are never written.
    QVERIFY(!fileBytes(iniPath()).contains("HTName="));
}

void TestSettings::registryValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("keyVal");
    const QString nn = QStringLiteral("SOFTWARE\\Netscape\\Netscape Navigator");
    QTest::newRow("text") << nn << "CurrentVersion" << true << "4.7 (ja)";
    QTest::newRow("key and value names in any case") << nn.toLower() << "currentversion" << true << "4.7 (ja)";
    QTest::newRow("text with escapes") << nn + "\\4.7 (ja)\\Main" << "Install Directory" << true
                                       << "C:\\Program Files\\Netscape \"Nav\"";
    QTest::newRow("unquoted text") << nn + "\\4.7 (ja)\\Main" << "Plain" << true << "/opt/netscape";
    QTest::newRow("text ends at its NUL") << nn << "Nul" << true << "abc";
    QTest::newRow("number") << nn << "Flags" << true << "31";
    QTest::newRow("bytes leave KeyVal as passed") << nn << "Blob" << true << "as passed";
    QTest::newRow("missing value") << nn << "Nothing" << false << "";
    QTest::newRow("missing key") << "SOFTWARE\\Nobody" << "CurrentVersion" << false << "";
    QTest::newRow("parent key holds no values of its child") << "SOFTWARE\\Netscape" << "CurrentVersion" << false
                                                              << "";
}

void TestSettings::registryValues()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(bool, found);
    QFETCH(QString, keyVal);
    writeRegistry("; read only\n"
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Netscape\\Netscape Navigator]\n"
                  "\"CurrentVersion\"=\"4.7 (ja)\"\r\n"
                  "\"Flags\"=dword:0000001f\n"
                  "\"Blob\"=hex:01,02\n"
                  "\"Nul\"=\"abc\\u0000def\"\n"
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Netscape\\Netscape Navigator\\4.7 (ja)\\Main]\n"
                  "\"Install Directory\"=\"C:\\\\Program Files\\\\Netscape \\\"Nav\\\"\"\n"
                  "Plain=/opt/netscape\n"
                  "[HKEY_CURRENT_USER\\SOFTWARE\\Nobody]\n"
                  "\"CurrentVersion\"=\"user's\"\n");
    // A NUL inside a text value, as the registry can hold one.
    {
        QFile f(Registry::filePath(QStringLiteral("Kabrelo")));
        // writeRegistry leaves the file read-only, so it is made writable for the swap and set
        // read-only again afterwards.
        QFile::setPermissions(f.fileName(), QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        f.close();
        // The placeholder becomes a real zero byte, which the text literal above could not carry,
        // because it is read only up to its first zero byte.
        bytes.replace("\\u0000", QByteArray(1, '\0'));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        QFile::setPermissions(f.fileName(), QFile::ReadOwner);
    }
    // out starts as "as passed" to show whether GetKeyValue writes to it.
    QString out = QStringLiteral("as passed");
    QCOMPARE(GetKeyValue(Registry::HKEY_LOCAL_MACHINE, key, value, out), found);
    QCOMPARE(out, keyVal);
}

void TestSettings::emptyStoreGivesEveryDefault()
{
    // With no settings file, every variable takes its default.
    loadAll();
    QCOMPARE(BordColor, 0);
    QCOMPARE(BordColorSet[1], 0x80FF);
    QCOMPARE(BordColorSet[0], 0);
    QCOMPARE(BColorSet[1], 0xFFFFFF);
    // BColorSet[0] defaults to a system colour (high bit set), so it is compared unsigned.
    QCOMPARE(quint32(BColorSet[0]), 0x80000010u);
    QCOMPARE(BordWidth, 2745);
    QCOMPARE(BordHeight, 2000);
    QCOMPARE(UpdStt, QStringLiteral("09:00"));
    QCOMPARE(UpdEnd, QStringLiteral("15:40"));
    QCOMPARE(ImportURL, qint16(0));
    QCOMPARE(PriceUpdate, 0);
    QCOMPARE(PriceTime, 5);
    QCOMPARE(DowUpdate, 0);
    QCOMPARE(DowTime, 1);
    QCOMPARE(MaxChace, 40);
    QCOMPARE(Timeout, 60);
    QCOMPARE(PriceList, qint16(0));

    QCOMPARE(ExcelSetting.Directory, QString());
    for (const QString &flag : {ExcelSetting.SCode, ExcelSetting.Stt, ExcelSetting.Hi, ExcelSetting.Low,
                                ExcelSetting.End, ExcelSetting.Yes, ExcelSetting.Ritu, ExcelSetting.Stock,
                                ExcelSetting.Yhi, ExcelSetting.Yhmd, ExcelSetting.Yli, ExcelSetting.Ylmd})
        QCOMPARE(flag, QStringLiteral("1"));
    QCOMPARE(ExcelSetting.Market, qint16(1));
    QCOMPARE(ExcelSetting.Shell, qint16(1));

    const ChartSettingType &c = ChartSetting;
    const QList<quint32> chart{quint32(c.Cstyle), quint32(c.Cfont), quint32(c.Cinsen), quint32(c.Cyousen),
                               quint32(c.Cstock), quint32(c.Csub), quint32(c.Caves), quint32(c.Cavel),
                               quint32(c.Cback), quint32(c.Cscale), quint32(c.initKikan), quint32(c.initSub),
                               quint32(c.Kakakutai), quint32(c.Ktenkan), quint32(c.Kkizyun),
                               quint32(c.Ksenkou1), quint32(c.Ksenkou2), quint32(c.KsenkouIn1),
                               quint32(c.KsenkouIn2), quint32(c.Kchikou)};
    // These are the defaults of the twenty chart settings in the order listed above; Cfont's
    // 0x80000006 is a system colour.
    QCOMPARE(chart, QList<quint32>({0, 0x80000006u, 0xC00000, 0xFF, 0x808080, 0x808080, 0xC000, 0xC000C0,
                                    0xC0FFFF, 0x808080, 0, 0, 0xC000C0, 0xC000, 0xC000C0, 0x8080FF, 0xFF8080,
                                    0xFFC0C0, 0xC0C0FF, 0x808080}));

    QCOMPARE(DayYear, qint16(0));
    QCOMPARE(DaySite, qint16(0));
    QCOMPARE(DayTail, 0xC0E0FF);
    QCOMPARE(QList<qint16>({DBuff, DUp, DDown, DStock}), QList<qint16>({30, 100, 100, 100}));
    QCOMPARE(QList<qint16>({Idou_Tan, Idou_Cyou, Idou_WTan, Idou_WCyou, RSI_Tan, RSI_Cyou, Saikoro_D, STC_K,
                            STC_D, STC_WK, STC_WD, RCI_Tan, RCI_Cyou, Polynger_D, Polynger_KD, Polynger_KDAve}),
             QList<qint16>({25, 75, 13, 26, 10, 42, 25, 12, 3, 13, 3, 8, 12, 20, 120, 20}));

    // Loading reads; it writes nothing back.
    QVERIFY(!QFileInfo::exists(iniPath()));
}

void TestSettings::storedTextBecomesValue_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("PriceTime 0 means 5") << QByteArray("[Option]\nPriceTime=0\n") << "PriceTime" << "5";
    QTest::newRow("PriceTime as stored") << QByteArray("[Option]\nPriceTime=12\n") << "PriceTime" << "12";
    QTest::newRow("PriceTime unread while refresh is off")
        << QByteArray("[Option]\nPriceUpdate=1\nPriceTime=9\n") << "PriceTime" << "0";
    QTest::newRow("DowTime 0 means 1") << QByteArray("[Option]\nDowTime=0\n") << "DowTime" << "1";
    QTest::newRow("DowTime unread while off") << QByteArray("[Option]\nDowUpdate=1\nDowTime=3\n") << "DowTime"
                                              << "0";
    QTest::newRow("MaxChace 0 means 40") << QByteArray("[Option]\nMaxChace=0\n") << "MaxChace" << "40";
    QTest::newRow("MaxChace as stored") << QByteArray("[Option]\nMaxChace=15\n") << "MaxChace" << "15";
    QTest::newRow("MaxChace in hexadecimal") << QByteArray("[Option]\nMaxChace=&H10\n") << "MaxChace" << "16";
    QTest::newRow("fraction rounds half to even") << QByteArray("[Option]\nIdou_Tan=12.5\n") << "Idou_Tan"
                                                  << "12";
    QTest::newRow("fraction rounds half to even up") << QByteArray("[Option]\nIdou_Tan=13.5\n") << "Idou_Tan"
                                                     << "14";
    QTest::newRow("thousands separator") << QByteArray("[Option]\nPolynger_KD=\"1,200\"\n") << "Polynger_KD"
                                         << "1200";
    // BordSize 1 to 3 pick a width and height. Any other value, negative ones included, falls back
    // to preset 0 at 2745x2000.
    QTest::newRow("board preset 1") << QByteArray("[Option]\nBordSize=1\n") << "Board" << "1720x2000 preset 1";
    QTest::newRow("board preset 2") << QByteArray("[Option]\nBordSize=2\n") << "Board" << "2745x740 preset 2";
    QTest::newRow("board preset 3") << QByteArray("[Option]\nBordSize=3\n") << "Board" << "1720x740 preset 3";
    // Colour presets pick both fore and back colours; the stored user colours count only when the
    // preset is 3.
    QTest::newRow("value box preset 1") << QByteArray("[Option]\nBordColor=1\n") << "BordColorSet"
                                        << "&H0 on &HC0FFC0";
    QTest::newRow("value box preset 2") << QByteArray("[Option]\nBordColor=2\n") << "BordColorSet"
                                        << "&H0 on &HFFFFC0";
    QTest::newRow("board preset concrete") << QByteArray("[Option]\nBColor=1\n") << "BColorSet" << "&H0 on &HC0FFFF";
    QTest::newRow("board preset tiles") << QByteArray("[Option]\nBColor=2\n") << "BColorSet" << "&H0 on &HFFFFFF";
    QTest::newRow("user value boxes, red on black")
        << QByteArray("[Option]\nBordColor=3\nBordForeColor=255\nBordBackColor=0\n") << "BordColorSet"
        << "&HFF on &H0";
    QTest::newRow("user colours only with preset 3")
        << QByteArray("[Option]\nBordColor=0\nBordForeColor=255\nBordBackColor=255\n") << "BordColorSet"
        << "&H80FF on &H0";
    QTest::newRow("user board colours as &H and system colour")
        << QByteArray("[Option]\nBColor=3\nBForeColor=&HC000\nBBackColor=&H8000000F\n") << "BColorSet"
        << "&HC000 on &H8000000F";
    QTest::newRow("chart system colour") << QByteArray("[Option]\nCfont=&H80000012\n") << "Cfont" << "&H80000012";
    // A decimal colour works too: 32768 is 0x8000.
    QTest::newRow("chart colour in decimal") << QByteArray("[Option]\nCaves=32768\n") << "Caves" << "&H8000";
    QTest::newRow("day-trade colour") << QByteArray("[Option]\nDayTail=&HFFFFFF\n") << "DayTail" << "&HFFFFFF";
    QTest::newRow("time-out in hexadecimal") << QByteArray("[Option]\nTimeout=&H1E\n") << "Timeout" << "30";
    QTest::newRow("hours as text") << QByteArray("[Option]\nUpdStt=08:30\n") << "UpdStt" << "08:30";
    QTest::newRow("folder 1 means none") << QByteArray("[Excel]\nDirectory=1\n") << "Directory" << "";
    QTest::newRow("empty folder stays") << QByteArray("[Excel]\nDirectory=\n") << "Directory" << "";
    QTest::newRow("folder as stored") << QByteArray("[Excel]\nDirectory=/home/u/csv\n") << "Directory"
                                      << "/home/u/csv";
    QTest::newRow("market column off") << QByteArray("[Excel]\nMarket=0\n") << "Market" << "0";
    // Numbers the program cannot use count as the key's default.
    QTest::newRow("bad PriceTime") << QByteArray("[Option]\nPriceTime=abc\n") << "PriceTime" << "5";
    QTest::newRow("empty MaxChace") << QByteArray("[Option]\nMaxChace=\n") << "MaxChace" << "40";
    // 99999 does not fit a 16-bit variable, and nine hexadecimal digits do not fit in 32 bits, so
    // both give the default.
    QTest::newRow("too large for 16 bits") << QByteArray("[Option]\nDBuff=99999\n") << "DBuff" << "30";
    QTest::newRow("hexadecimal too long") << QByteArray("[Option]\nDayTail=&H123456789\n") << "DayTail"
                                          << "&HC0E0FF";
    QTest::newRow("bad ImportURL") << QByteArray("[Option]\nImportURL=x1\n") << "ImportURL" << "0";
    QTest::newRow("board preset outside its table") << QByteArray("[Option]\nBordSize=7\n") << "Board"
                                                    << "2745x2000 preset 0";
    QTest::newRow("negative board preset") << QByteArray("[Option]\nBordSize=-1\n") << "Board"
                                           << "2745x2000 preset 0";
    QTest::newRow("colour preset outside its table") << QByteArray("[Option]\nBColor=9\n") << "BColorSet"
                                                     << "&HFFFFFF on &H80000010";
    // An unreadable fore colour reads as 0, and the absent back colour also reads as 0.
    QTest::newRow("bad user colour") << QByteArray("[Option]\nBordColor=3\nBordForeColor=red\n") << "BordColorSet"
                                     << "&H0 on &H0";
}

void TestSettings::storedTextBecomesValue()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    // Only the row's text is stored, so every other key is absent and takes its default.
    writeIni(ini);
    loadAll();
    QCOMPARE(valueOf(value), expected);
}

void TestSettings::customColoursAndHalves()
{
    // BordColor 3 with a decimal fore colour (16711680 is 0xFF0000) and an &H back colour.
    writeIni("[Option]\nBordColor=3\nBordForeColor=16711680\nBordBackColor=&HC0C0C0\nTimeout=30\n"
             "MaxChace=25\nDUp=50\n");
    resetSettingsValues();
    loadSettingsFirstHalf();
    // The first half leaves the second half's values untouched.
    QCOMPARE(BordColorSet[1], 0xFF0000);
    QCOMPARE(BordColorSet[0], 0xC0C0C0);
    QCOMPARE(MaxChace, 25);
    // Timeout, DUp and Cfont still hold the reset value 0 until the second half is loaded.
    QCOMPARE(Timeout, 0);
    QCOMPARE(DUp, qint16(0));
    QCOMPARE(ChartSetting.Cfont, 0);
    loadSettingsSecondHalf();
    QCOMPARE(Timeout, 30);
    QCOMPARE(DUp, qint16(50));
    QCOMPARE(quint32(ChartSetting.Cfont), 0x80000006u);

    // Every chart key and period is read under the name it is written under.
    int count = 0;
    // chartSettingKeys gives each chart key name with a pointer to its ChartSetting member, and
    // periodKeys gives each period key with a pointer to its variable. count receives the length
    // of each table.
    const ChartSettingKey *keys = chartSettingKeys(&count);
    for (int i = 0; i < count; ++i)
        QVERIFY(Save_Option(QLatin1String(keys[i].key), QString::number(1000 + i)));
    const PeriodKey *periods = periodKeys(&count);
    for (int i = 0; i < count; ++i)
        QVERIFY(Save_Option(QLatin1String(periods[i].key), QString::number(200 + i)));
    // Only the second half is loaded again, and it reads all these keys.
    loadSettingsSecondHalf();
    keys = chartSettingKeys(&count);
    for (int i = 0; i < count; ++i)
        QCOMPARE(ChartSetting.*keys[i].member, 1000 + i);
    periods = periodKeys(&count);
    for (int i = 0; i < count; ++i)
        QCOMPARE(int(*periods[i].value), 200 + i);
}

void TestSettings::coloursOnScreen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("role");  // -1: a plain colour
    QTest::addColumn<int>("group");
    QTest::addColumn<QColor>("plain");
    // Colour text follows VB's &HBBGGRR, where the low byte is red and the high one blue, so
    // &H00C00000 is blue 0xC0.
    QTest::newRow("pure red") << "&H000000FF" << -1 << 0 << QColor(255, 0, 0);
    QTest::newRow("blue in the high byte") << "&H00C00000" << -1 << 0 << QColor(0, 0, 0xC0);
    QTest::newRow("green, short text") << "&HC000" << -1 << 0 << QColor(0, 0xC0, 0);
    // Values with the high bit set name a system colour, which is taken from the given palette
    // role and group; grey text uses the disabled window text.
    QTest::newRow("window frame") << "&H80000006" << int(QPalette::Shadow) << int(QPalette::Active) << QColor();
    QTest::newRow("button shadow") << "&H80000010" << int(QPalette::Dark) << int(QPalette::Active) << QColor();
    QTest::newRow("application workspace") << "&H8000000C" << int(QPalette::Dark) << int(QPalette::Active)
                                           << QColor();
    QTest::newRow("button face") << "&H8000000F" << int(QPalette::Button) << int(QPalette::Active) << QColor();
    QTest::newRow("window") << "&H80000005" << int(QPalette::Base) << int(QPalette::Active) << QColor();
    QTest::newRow("grey text") << "&H80000011" << int(QPalette::WindowText) << int(QPalette::Disabled)
                               << QColor();
    // 0x63 names no system colour: it shows as black, yet it still counts as a system colour.
    QTest::newRow("no such system colour") << "&H80000063" << -1 << 0 << QColor(0, 0, 0);
}

void TestSettings::coloursOnScreen()
{
    QFETCH(QString, text);
    QFETCH(int, role);
    QFETCH(int, group);
    QFETCH(QColor, plain);
    // A palette whose every role has a colour of its own shows which one was taken.
    QPalette pal;
    // Role r in group g gets red 10 + 5r and green 20 + 50g, so each group and role pair has its
    // own colour. g runs over the first three groups: Active, Disabled and Inactive.
    for (int g = 0; g < 3; ++g)
        for (int r = 0; r < QPalette::NColorRoles; ++r)
            pal.setColor(QPalette::ColorGroup(g), QPalette::ColorRole(r), QColor(10 + r * 5, 20 + g * 50, 99));
    // The text is parsed as a stored setting would be, and it must give a number.
    const auto value = settingToInt32(text);
    QVERIFY(value);
    const QColor shown = VbColor::toQColor(*value, pal);
    if (role < 0)
        QCOMPARE(shown, plain);
    else
        QCOMPARE(shown, pal.color(QPalette::ColorGroup(group), QPalette::ColorRole(role)));
    // In these rows each high-bit value, 0x80000063 included, counts as a system colour, and the
    // plain colours do not.
    QCOMPARE(VbColor::isSystemColor(*value), role >= 0 || text == QLatin1String("&H80000063"));
}

QTEST_MAIN(TestSettings)
#include "test_settings.moc"
