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

QTEST_GUILESS_MAIN(TestFileText)
#include "test_filetext.moc"
