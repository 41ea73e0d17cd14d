#include "codepage932.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <cerrno>

// The system's converters are out of reach in this test (every converter
// refuses to open): the table has to come with the program.
extern "C" void *iconv_open(const char *, const char *)
{
    errno = EINVAL;
    return reinterpret_cast<void *>(-1);
}

namespace {
QString units(std::initializer_list<char16_t> list)
{
    QString s;
    for (char16_t u : list)
        s += QChar(u);
    return s;
}
}

class TestCodePage932 : public QObject
{
    Q_OBJECT
private slots:
    void decode_data();
    void decode();
    void encode_data();
    void encode();
    void everyDefinedPairRoundTrips();
    void unwritableCharactersAreNamed_data();
    void unwritableCharactersAreNamed();
    void itemsJoinedAfterDecoding();
    void bothFormsOfTheSevenPairsComeBackStored();
    void foldMakesTheTwoFormsOne();
};

void TestCodePage932::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QByteArray("a<B>\r\n") << QStringLiteral("a<B>\r\n");
    QTest::newRow("backslash and tilde stay ascii") << QByteArray("\\~") << QStringLiteral("\\~");
    QTest::newRow("half-width katakana") << QByteArray("\xA1\xB1\xDF") << units({0xFF61, 0xFF71, 0xFF9F});
    QTest::newRow("kanji") << QByteArray("\x8A\x94\x89\xBF") << QString::fromUtf8("株価");
    QTest::newRow("NEC special row") << QByteArray("\x87\x40") << QString::fromUtf8("①");
    QTest::newRow("IBM extension") << QByteArray("\xFA\x40") << units({0x2170});
    QTest::newRow("user-defined area first") << QByteArray("\xF0\x40") << units({0xE000});
    QTest::newRow("user-defined area last") << QByteArray("\xF9\xFC") << units({0xE757});
    QTest::newRow("undefined pair eats the tag's <") << QByteArray("\x88\x3C/td>") << QString::fromUtf8("・/td>");
    QTest::newRow("undefined pair eats a line break") << QByteArray("\x85\x0Ax") << QString::fromUtf8("・x");
    QTest::newRow("undefined pair in the lead range") << QByteArray("\x85\x40") << QString::fromUtf8("・");
    QTest::newRow("trail 0x7F is undefined") << QByteArray("\x88\x7F!") << QString::fromUtf8("・!");
    QTest::newRow("lead byte at the very end") << QByteArray("ab\x88") << QString::fromUtf8("ab・");
    QTest::newRow("single bytes outside the table")
        << QByteArray("\x80\xA0\xFD\xFE\xFF") << units({0x0080, 0xF8F0, 0xF8F1, 0xF8F2, 0xF8F3});
    // 取引値 in EUC-JP followed by a tag reads as its image, the "<" kept.
    QTest::newRow("EUC-JP 取引値<") << QByteArray("\xBC\xE8\xB0\xFA\xC3\xCD<")
                                    << units({0xFF7C, 0x96B9, 0x6111, 0xFF8D, u'<'});
    // 株 in EUC-JP: its second byte is a lead byte and swallows the "<".
    QTest::newRow("EUC-JP 株</td>") << QByteArray("\xB3\xF4</td>") << QString::fromUtf8("ｳ・/td>");
    // The seven pairs read as the forms that stored data holds (Windows'
    // full-width and compatibility forms), not as the JIS forms.
    QTest::newRow("the seven pairs of two forms")
        << QByteArray("\x81\x60\x81\x5C\x81\x7C\x81\x61\x81\x91\x81\x92\x81\xCA")
        << units({0xFF5E, 0x2015, 0xFF0D, 0x2225, 0xFFE0, 0xFFE1, 0xFFE2});
    QTest::newRow("the IBM copies of not sign read alike") << QByteArray("\xEE\xF9\xFA\x54")
                                                            << units({0xFFE2, 0xFFE2});
}

void TestCodePage932::decode()
{
    QVERIFY(CodePage932::available());
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(CodePage932::decode(bytes), text);
}

void TestCodePage932::encode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii and katakana") << QString::fromUtf8("A,ｱ\r\n") << QByteArray("A,\xB1\r\n");
    QTest::newRow("kanji") << QString::fromUtf8("日経平均") << QByteArray("\x93\xFA\x8C\x6F\x95\xBD\x8B\xCF");
    QTest::newRow("not sign: the JIS row, not the IBM copies") << units({0xFFE2}) << QByteArray("\x81\xCA");
    QTest::newRow("because: the JIS row") << units({0x2235}) << QByteArray("\x81\xE6");
    QTest::newRow("roman numeral: the NEC row") << units({0x2160}) << QByteArray("\x87\x54");
    QTest::newRow("IBM kanji: not the NEC-selected copy") << units({0x7E8A}) << QByteArray("\xFA\x5C");
    QTest::newRow("user-defined area") << units({0xE000}) << QByteArray("\xF0\x40");
    QTest::newRow("no code") << QString::fromUtf8("€") << QByteArray("?");
    QTest::newRow("the JIS forms") << units({0x301C, 0x2014, 0x2212, 0x2016, 0x00A2, 0x00A3, 0x00AC})
                                   << QByteArray("\x81\x60\x81\x5C\x81\x7C\x81\x61\x81\x91\x81\x92\x81\xCA");
    QTest::newRow("the Windows forms: the same pairs as always")
        << units({0xFF5E, 0x2015, 0xFF0D, 0x2225, 0xFFE0, 0xFFE1, 0xFFE2})
        << QByteArray("\x81\x60\x81\x5C\x81\x7C\x81\x61\x81\x91\x81\x92\x81\xCA");
}

void TestCodePage932::encode()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(CodePage932::encode(text), bytes);
}

void TestCodePage932::everyDefinedPairRoundTrips()
{
    // Every character that decodes from a pair encodes to a pair that decodes back to it.
    int defined = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead >= 0xA0 && lead <= 0xDF)
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            QByteArray pair;
            pair.append(char(lead)).append(char(trail));
            const QString ch = CodePage932::decode(pair);
            QCOMPARE(ch.size(), 1);
            if (ch == QString::fromUtf8("・") && pair != QByteArray("\x81\x45"))
                continue;
            ++defined;
            QCOMPARE(CodePage932::decode(CodePage932::encode(ch)), ch);
        }
    }
    // JIS X 0208 with the NEC and IBM extensions and the 1880 user-defined codes.
    QCOMPARE(defined, 9604);
}

// A writer finds the first character without a code and names it; a line
// that holds one adds nothing to the file.
void TestCodePage932::unwritableCharactersAreNamed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("at");
    QTest::addColumn<QString>("name");
    QTest::newRow("every character has a code") << QString::fromUtf8("ﾄﾖﾀ自動車〜—−‖¢£¬～\u0080") << -1 << QString();
    QTest::newRow("euro sign") << QString::fromUtf8("€1") << 0 << QString::fromUtf8("シフトJISにない文字「€」（U+20AC）");
    QTest::newRow("emoji: both halves") << QString::fromUtf8("トヨタ😀😀") << 3
                                        << QString::fromUtf8("シフトJISにない文字「😀」（U+1F600）");
    QTest::newRow("accented letter") << QString::fromUtf8("Café") << 3 << QString::fromUtf8("シフトJISにない文字「é」（U+00E9）");
}

void TestCodePage932::unwritableCharactersAreNamed()
{
    QFETCH(QString, text);
    QFETCH(int, at);
    QFETCH(QString, name);
    QCOMPARE(CodePage932::unwritableAt(text), at);
    QCOMPARE(CodePage932::unwritableName(text, at), name);
    QByteArray file("first\r\n");
    QString refusal;
    QCOMPARE(CodePage932::appendLine(file, text + QStringLiteral("\r\n"), 2, &refusal), at < 0);
    if (at < 0) {
        QCOMPARE(file, "first\r\n" + CodePage932::encode(text) + "\r\n");
        QVERIFY(!file.contains('?'));
    } else {
        QCOMPARE(file, QByteArray("first\r\n"));
        QCOMPARE(refusal, QStringLiteral("2行目「%1」は%2を含みます。").arg(text, name));
    }
}

void TestCodePage932::itemsJoinedAfterDecoding()
{
    // Separators and line breaks go; a comma that is the second byte of a pair
    // went into its "・" before that.
    QCOMPARE(CodePage932::decodeItems(QByteArray("<b>1,234,000</b>\r\n<td>\x8A\x94,\x88,x\n")),
             QString::fromUtf8("<b>1234000</b><td>株・x"));
}


// Whichever form was written, the pair reads back as the stored form: a
// file written from a name the user typed with 〜 restores it as ～.
void TestCodePage932::bothFormsOfTheSevenPairsComeBackStored()
{
    const QString stored = units({0xFF5E, 0x2015, 0xFF0D, 0x2225, 0xFFE0, 0xFFE1, 0xFFE2});
    const QString typed = units({0x301C, 0x2014, 0x2212, 0x2016, 0x00A2, 0x00A3, 0x00AC});
    const QByteArray pairs("\x81\x60\x81\x5C\x81\x7C\x81\x61\x81\x91\x81\x92\x81\xCA");
    for (int i = 0; i < 7; ++i) {
        const QByteArray pair = pairs.mid(2 * i, 2);
        QCOMPARE(CodePage932::decode(pair), stored.mid(i, 1));
        QCOMPARE(CodePage932::encode(stored.mid(i, 1)), pair);
        QCOMPARE(CodePage932::encode(typed.mid(i, 1)), pair);
        QCOMPARE(CodePage932::unwritableAt(typed.mid(i, 1)), -1);
    }
    QCOMPARE(CodePage932::decode(CodePage932::encode(QString::fromUtf8("ＡＢＣ−ＤＥ〜"))),
             QString::fromUtf8("ＡＢＣ－ＤＥ～"));
}

// The fold turns each JIS form into its stored form and leaves every other
// character (the ASCII tilde and hyphen, the long vowel mark, LIKE's own
// signs) alone; the SQL fold gives the same text on the engine.
void TestCodePage932::foldMakesTheTwoFormsOne()
{
    const QString typed = QString::fromUtf8("ＡＢＣ−ＤＥ〜1—‖¢£¬~-ー%_\\ｱ");
    const QString stored = QString::fromUtf8("ＡＢＣ－ＤＥ～1―∥￠￡￢~-ー%_\\ｱ");
    QCOMPARE(CodePage932::folded(typed), stored);
    QCOMPARE(CodePage932::folded(stored), stored);
    QCOMPARE(CodePage932::folded(QString()), QString());

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fold"));
    db.setDatabaseName(QStringLiteral(":memory:"));
    QVERIFY(db.open());
    {
        QSqlQuery q(db);
        QVERIFY(q.prepare(QStringLiteral("SELECT %1, %2").arg(CodePage932::foldedSql(QStringLiteral("?")),
                                                                CodePage932::foldedSql(QStringLiteral("?")))));
        q.addBindValue(typed);
        q.addBindValue(QVariant(QMetaType(QMetaType::QString)));
        QVERIFY2(q.exec() && q.next(), qPrintable(q.lastError().text()));
        QCOMPARE(q.value(0).toString(), stored);
        QVERIFY(q.value(1).isNull());
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("fold"));
}

QTEST_GUILESS_MAIN(TestCodePage932)
#include "test_codepage932.moc"
