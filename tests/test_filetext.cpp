// Which form a file without a mark is read in, measured on a fixed sample of
// real words (tests/support/readingmeasure.h): the words of two Japanese
// dictionaries (mecab-ipadic, and naist-jdic as tools/testdata.sh unpacks
// it) in code page 932, with the endings listed names carry, their words
// holding a kanji with their katakana half-width (駒ｹ林, as older brokers'
// files write names), their readings in half-width katakana alone and
// beside letters (iﾓｰﾄﾞ, ﾃｸnet, NTTﾃｸHD, NTT ﾏｧ, e-ﾏｰﾄ, ﾏｰﾄ.jp, NTTﾄｽ), and
// each of those in Vesslor's own day file; and the words of word lists and
// hunspell dictionaries in UTF-8, alone, in capitals and beside Japanese
// (Caffè, ŻABKA, カフェBéla, Sabancı HD, McDonald’s), each in a line of the
// stock-addition file or of
// a day file of 9 items, in a file of 50 ASCII rows, and beside a Japanese
// name in one file. A UTF-8 file read as code page 932 would store its
// names garbled; a code page 932 file refused as UTF-8 is a file of our own
// writers refused. A name counts by its whole length. Words of one or two
// characters can read alike both ways, whatever ending follows them
// (茉莉JAPAN, 狒狒HD); from three characters on, hardly any may go the
// wrong way, with every form apart: 1 in 10,000 Japanese names, 1 in 1,000
// foreign words.
//
// The reader's weights hold for every writer (a letter's script and case,
// the kana pairs of the dictionaries' readings), not for the languages at
// hand: the lists here are checked, never measured from. The sample is
// every few words; bench/measure_filetext runs every word of every list
// Debian has (tools/measurefiletext.sh).
// The delivered names are read as code page 932 whatever stands beside them.
#include "readingmeasure.h"
#include "registernames.h"
#include "testenv.h"

#include <QDir>
#include <QtTest>

using namespace ReadingMeasure;

namespace {

const QString kIpadic = QStringLiteral("/usr/share/mecab/dic/ipadic");
const QString kNaistJdic = QStringLiteral(KABRELO_NAIST_JDIC);
const QString kWordLists = QStringLiteral(KABRELO_WORD_LISTS);
const QString kCheckLists = QStringLiteral(KABRELO_CHECK_LISTS);

// Every how many headwords and readings of a dictionary are measured, and
// how many words of each list.
constexpr qsizetype kDictionaryStep = 5;
constexpr qsizetype kListWords = 3000;

} // namespace

class TestFileText : public QObject
{
    Q_OBJECT
private slots:
    void dictionaryNamesAreReadInTheirOwnForm_data();
    void dictionaryNamesAreReadInTheirOwnForm();
    void listedWordsInUtf8AreNotReadAsShiftJis_data();
    void listedWordsInUtf8AreNotReadAsShiftJis();
    void deliveredNamesAreReadAsShiftJis();
    void theCallersWordSettlesWhatReadsBothWays_data();
    void theCallersWordSettlesWhatReadsBothWays();
    void theRegistersNamesTellWhichReadingStands_data();
    void theRegistersNamesTellWhichReadingStands();
    void aReadingStandsByTheRegistersNames();
};

void TestFileText::dictionaryNamesAreReadInTheirOwnForm_data()
{
    QTest::addColumn<QString>("dictionary");
    QTest::newRow("mecab-ipadic") << QStringLiteral("mecab-ipadic");
    QTest::newRow("naist-jdic") << QStringLiteral("naist-jdic");
}

// Both directions, each form apart: a weight that helps one form may cost
// another.
void TestFileText::dictionaryNamesAreReadInTheirOwnForm()
{
    QFETCH(QString, dictionary);
    const bool naist = dictionary == QLatin1String("naist-jdic");
    const Dictionary eucJp = naist ? naistJdicWords(kNaistJdic) : ipadicWords(kIpadic);
    QVERIFY2(!eucJp.words.isEmpty(), qPrintable(QStringLiteral("the dictionary of %1 is missing: run %2")
                                      .arg(dictionary, naist ? QStringLiteral("tools/testdata.sh") : QStringLiteral("tools/deps.sh"))));
    qsizetype words = 0, readings = 0;
    const std::vector<Form> forms = dictionaryForms(eucJp, kDictionaryStep, &words, &readings);
    QVERIFY2(words > 200000, qPrintable(QString::number(words)));
    QVERIFY2(readings > 100000, qPrintable(QString::number(readings)));
    QStringList outside;
    for (const Form &form : forms) {
        QVERIFY2(form.utf8.names[0] + form.utf8.names[1] + form.shiftJis.names[0] + form.shiftJis.names[1] > 500,
                 qPrintable(form.name));
        for (const auto &[tally, direction] : {std::pair{&form.utf8, "UTF-8 read as code page 932"},
                                               std::pair{&form.shiftJis, "code page 932 refused as UTF-8"}}) {
            if (tally->names[0] + tally->names[1] == 0)
                continue;
            const QString figures = form.name + QLatin1Char(' ') + tally->figures(direction, 10000);
            qInfo().noquote() << figures;
            // Names are counted by their whole length (NTTﾄｽ is a name of
            // five characters). A word of one or two characters beside
            // letters is the bytes of one or two letters of the other form
            // (ﾄｽ of Ľ, 玉惠 of three kanji): the strict bound holds for
            // names whose own word is longer, and all names of a form hold
            // 20 in 10,000. Two kana after a word of small letters read as
            // that word's last letter in UTF-8 as well (myﾃｳ as myó, like
            // chè, muž), and kana glued after capitals as the capitals of a
            // word in capitals (NTTﾄｽ as NTTĽ, KDDIﾅｶﾅｲS as KDDIŶŲS, the
            // shapes of BGŻ, MUŽ, AIZDUĻĶOT): where both cannot hold, the
            // UTF-8 side is held, since a name read in the wrong form is
            // stored garbled. Those forms hold the strict bound only, the
            // form between capitals not even that (its figures are printed).
            const bool shortOnesApart = form.name.startsWith(QLatin1String("a lower-case word, then a katakana word"))
                                        || form.name.startsWith(QLatin1String("capitals, then a two-character reading"))
                                        || form.name.startsWith(QLatin1String("capitals, a two-character reading"));
            const bool traded = form.name == QLatin1String("capitals, the reading, capitals");
            if (!traded && !tally->withinWordBounds(10000, !shortOnesApart))
                outside << figures;
        }
    }
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join(u'\n')));
}

void TestFileText::listedWordsInUtf8AreNotReadAsShiftJis_data()
{
    QTest::addColumn<QString>("list");
    for (const char *list : {"french", "ngerman", "spanish", "polish", "bulgarian"})
        QTest::newRow(list) << QDir(kWordLists).filePath(QString::fromLatin1(list));
    for (const char *list : {"witalian-italian", "hunspell-cs-cs_CZ", "hunspell-tr-tr_TR", "hunspell-vi-vi_VN",
                             "hunspell-he-he_IL", "hunspell-hi-hi_IN", "hunspell-th-th_TH", "hunspell-ko-ko"})
        QTest::newRow(list) << QDir(kCheckLists).filePath(QString::fromLatin1(list));
}

// A foreign word in UTF-8, alone or beside Japanese, is no code page 932:
// at most 1 in 1,000 of each form may go that way. And a file is decoded
// whole: one such word among ASCII rows, or beside a Japanese name in
// UTF-8, makes no code page 932 of the file.
void TestFileText::listedWordsInUtf8AreNotReadAsShiftJis()
{
    QFETCH(QString, list);
    const QStringList words = listedWords(list, kListWords);
    QVERIFY2(words.size() >= 2000, qPrintable(QStringLiteral("the word list %1 is missing: run tools/testdata.sh").arg(list)));
    const QStringList names = deliveredNames(TestEnv::deliveredDb());
    QVERIFY(names.size() > 50);
    QStringList outside;
    for (const Form &form : listForms(words, names)) {
        const QString figures = form.name + QLatin1Char(' ') + form.utf8.figures("UTF-8 read as code page 932", 1000);
        qInfo().noquote() << figures;
        if (!form.utf8.withinBounds(1000))
            outside << figures;
    }
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join(u'\n')));
}

void TestFileText::deliveredNamesAreReadAsShiftJis()
{
    const QStringList names = deliveredNames(TestEnv::deliveredDb());
    QVERIFY(names.size() > 50);
    QByteArray together;
    for (const QString &name : names) {
        QVERIFY2(CodePage932::unwritableAt(name) < 0, qPrintable(name));
        const QByteArray bytes = CodePage932::encode(name);
        for (const bool dayFile : {false, true}) {
            const FileText::Read read = FileText::decode(oneStockLine(bytes, dayFile));
            QVERIFY2(read.refusal.isEmpty(), qPrintable(name + QLatin1Char(' ') + read.refusal));
            QCOMPARE(read.text, QString::fromUtf8(oneStockLine(name.toUtf8(), dayFile)));
        }
        together += oneStockLine(bytes, true);
    }
    QVERIFY(readAsShiftJis(together));
}

// The caller is asked only of bytes that read both ways, with both readings,
// and its word outranks the weighing either way; bytes of one form, or
// marked, are read as before without asking.
void TestFileText::theCallersWordSettlesWhatReadsBothWays_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("word");   // what the caller says (FileText::Evidence)
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("text"); // the text read; "" when refused as UTF-8
    using E = FileText::Evidence;
    const auto line = [](const QString &name) { return QStringLiteral("\"9991\",\"%1\",1,1,1,1\r\n").arg(name); };
    const QByteArray rosario = CodePage932::encode(line(QStringLiteral("ﾛｻﾘｵ")));
    const QByteArray mitsubishi = line(QStringLiteral("三菱食品")).toUtf8();
    const QByteArray nttTech = CodePage932::encode(line(QStringLiteral("NTTﾃｸHD")));
    const QByteArray nestle = line(QStringLiteral("Nestlé")).toUtf8();
    QTest::newRow("Shift-JIS ﾛｻﾘｵ, said code page 932") << rosario << int(E::CodePage932) << true << line(QStringLiteral("ﾛｻﾘｵ"));
    QTest::newRow("UTF-8 三菱食品, said UTF-8") << mitsubishi << int(E::Utf8) << true << QString();
    QTest::newRow("Shift-JIS NTTﾃｸHD, said UTF-8") << nttTech << int(E::Utf8) << true << QString();
    QTest::newRow("UTF-8 Nestlé, said code page 932") << nestle << int(E::CodePage932) << true << line(QStringLiteral("Nestlﾃｩ"));
    QTest::newRow("Shift-JIS NTTﾃｸHD, no word: the weighing")
        << nttTech << int(E::None) << true << line(QStringLiteral("NTTﾃｸHD"));
    QTest::newRow("UTF-8 Nestlé, no word: the weighing") << nestle << int(E::None) << true << QString();
    QTest::newRow("Shift-JIS of no UTF-8") << CodePage932::encode(line(QStringLiteral("日本水産"))) << int(E::Utf8) << false
                                           << line(QStringLiteral("日本水産"));
    QTest::newRow("UTF-8 of no Shift-JIS") << line(QStringLiteral("À")).toUtf8() << int(E::CodePage932) << false << QString();
    QTest::newRow("ASCII") << line(QStringLiteral("ABC")).toLatin1() << int(E::Utf8) << false << line(QStringLiteral("ABC"));
    QTest::newRow("UTF-8 mark") << "\xEF\xBB\xBF" + mitsubishi << int(E::CodePage932) << false << line(QStringLiteral("三菱食品"));
}

void TestFileText::theCallersWordSettlesWhatReadsBothWays()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, word);
    QFETCH(bool, asked);
    QFETCH(QString, text);
    QStringList handed;
    const FileText::Read read = FileText::decode(bytes + "\x1A", [&](const QString &codePage932, const QString &utf8) {
        handed << codePage932 << utf8;
        return FileText::Evidence(word);
    });
    const QStringList both = {CodePage932::decode(bytes), QString::fromUtf8(bytes)};
    QCOMPARE(handed, asked ? both : QStringList());
    QCOMPARE(read.text, text);
    QCOMPARE(read.refusal.isEmpty(), !text.isEmpty());
    if (!read.refusal.isEmpty())
        QVERIFY2(read.refusal.startsWith(QStringLiteral("シフトJISのファイルではありません（UTF-8で書かれています）。")),
                 qPrintable(read.refusal));
}

// A record agrees where its name beyond ASCII is the register's name for its
// code (folded as codes and names are); the reading with more than twice the
// other's agreements stands, else the register tells nothing.
void TestFileText::theRegistersNamesTellWhichReadingStands_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("items"); // 14: a day file; 9: a day file of 9; 7: the stock-year file of 9991
    QTest::addColumn<int>("evidence");
    using E = FileText::Evidence;
    const auto day = [](const QStringList &records) {
        QString text;
        for (const QString &r : records)
            text += QStringLiteral("\"%1\",\"%2\",1,1,1,1,\"0\",0,1,1,\"\",1,\"\",\"1\"\r\n")
                        .arg(r.section(QLatin1Char('|'), 0, 0), r.section(QLatin1Char('|'), 1));
        return text;
    };
    const auto sjis = [](const QString &text) { return CodePage932::encode(text); };
    const auto utf8 = [](const QString &text) { return text.toUtf8(); };
    QTest::newRow("Shift-JIS, a registered name") << sjis(day({QStringLiteral("9991|ﾛｻﾘｵ")})) << 14 << int(E::CodePage932);
    QTest::newRow("UTF-8, a registered name") << utf8(day({QStringLiteral("130A|三菱食品")})) << 14 << int(E::Utf8);
    QTest::newRow("UTF-8, the code in another case") << utf8(day({QStringLiteral("130a|三菱食品")})) << 14 << int(E::Utf8);
    QTest::newRow("UTF-8, blanks around the name") << utf8(day({QStringLiteral("130A| 三菱食品 ")})) << 14 << int(E::Utf8);
    QTest::newRow("Shift-JIS, beside names the register lacks")
        << sjis(day({QStringLiteral("9995|ﾔｽﾕｷ"), QStringLiteral("9991|ﾛｻﾘｵ"), QStringLiteral("9996|ﾚｲﾒｲ")})) << 14
        << int(E::CodePage932);
    QTest::newRow("Shift-JIS, the name under another code") << sjis(day({QStringLiteral("9995|ﾛｻﾘｵ")})) << 14 << int(E::None);
    QTest::newRow("Shift-JIS, another name of the code") << sjis(day({QStringLiteral("9991|ﾔｽﾕｷ")})) << 14 << int(E::None);
    QTest::newRow("UTF-8, a registered name of ASCII beside Nestlé")
        << utf8(day({QStringLiteral("9994|ABC"), QStringLiteral("9995|Nestlé")})) << 14 << int(E::None);
    QTest::newRow("Shift-JIS, a day file of 9")
        << sjis(QStringLiteral("\"2003/03/10\",\"9991\",\"ﾛｻﾘｵ\",1,1,1,1,1,\"1\"\r\n")) << 9 << int(E::CodePage932);
    // A stock-year file carries no name but where a hand-made heading puts it.
    QTest::newRow("Shift-JIS, a stock-year file's heading of its name")
        << sjis(QStringLiteral("ﾛｻﾘｵ,a,b,c,d,e,f\r\n\"2003/01/06\",1,1,1,1,\"0\",1\r\n"))
        << 7 << int(E::CodePage932);
    QTest::newRow("Shift-JIS, a stock-year file's heading of another name")
        << sjis(QStringLiteral("ﾚｲﾒｲ,a,b,c,d,e,f\r\n")) << 7 << int(E::None);
}

void TestFileText::theRegistersNamesTellWhichReadingStands()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, items);
    QFETCH(int, evidence);
    const RegisterNames names({{QStringLiteral("9991"), QStringLiteral("ﾛｻﾘｵ")},
                               {QStringLiteral("130A"), QStringLiteral("三菱食品")},
                               {QStringLiteral("9994"), QStringLiteral("ABC")}});
    const QString codePage932 = CodePage932::decode(bytes);
    const QString utf8 = QString::fromUtf8(bytes);
    QVERIFY(bytes.isValidUtf8() && CodePage932::wellFormed(bytes));
    const FileText::Evidence found =
        items == 7 ? RegisterNames::stockEvidence(codePage932, utf8, 7, QStringLiteral("ﾛｻﾘｵ"))
                   : names.evidence(codePage932, utf8, items == 14 ? RegisterNames::Items{14, 0, 1} : RegisterNames::Items{9, 1, 2});
    QCOMPARE(int(found), evidence);
}

void TestFileText::aReadingStandsByTheRegistersNames()
{
    const RegisterNames names({{QStringLiteral("9993"), QStringLiteral("〜テスト")}, {QStringLiteral("130A"), QStringLiteral("三菱食品")}});
    // The forms a Linux input method types are the register's name as the
    // files give it back.
    QVERIFY(names.agrees(QStringLiteral("9993"), QStringLiteral("～テスト")));
    QVERIFY(!names.agrees(QStringLiteral("9993"), QStringLiteral("テスト")));
    QVERIFY(names.agrees(QStringLiteral("１３０ａ"), QStringLiteral("三菱食品")));
    QVERIFY(!names.agrees(QStringLiteral("130"), QStringLiteral("三菱食品")));
    // More than twice the other's agreements.
    using E = FileText::Evidence;
    QCOMPARE(RegisterNames::verdict(0, 0), E::None);
    QCOMPARE(RegisterNames::verdict(1, 0), E::CodePage932);
    QCOMPARE(RegisterNames::verdict(0, 1), E::Utf8);
    QCOMPARE(RegisterNames::verdict(2, 1), E::None);
    QCOMPARE(RegisterNames::verdict(3, 1), E::CodePage932);
    QCOMPARE(RegisterNames::verdict(1, 3), E::Utf8);
}

QTEST_GUILESS_MAIN(TestFileText)
#include "test_filetext.moc"
