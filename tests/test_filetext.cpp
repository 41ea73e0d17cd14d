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
#include "database.h"
#include "itemreader.h"
#include "registernames.h"
#include "testenv.h"

#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>
#include <QtTest>
#include <tuple>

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

// How many in 10,000 names of a form may go the wrong way: of all its names,
// and of those of three characters or more whose own word is too.
struct Bound
{
    double all = 20;
    double longer = 1;
};

// The bound of a form of the dictionaries' names, in one direction (`utf8`:
// UTF-8 read as code page 932). Most forms hold the general bound; those
// that trade one direction for the other are held at their measured
// figures on both dictionaries, rounded up.
Bound boundOf(const QString &form, bool utf8)
{
    struct Measured
    {
        const char *form;
        Bound shiftJis, utf8;
    };
    static const Measured measured[] = {
        // NTTﾄｽ, JRﾅｰ: 284 to 299 in 10,000 refused (their word is the
        // reading of two kana, so all of them count).
        {"capitals, then a two-character reading", {290, 290}, {1, 1}},
        {"capitals, a two-character reading, HD", {300, 300}, {1, 1}},
        // KDDIﾅｶﾅｲS, NTTﾅｸﾅｻHD: 3.5 and 4.3 in 10,000, 1.5 and 1.6 with a
        // longer word. Glued after capitals or before HD or G, the longer
        // readings hold the general bound; JRﾂｷ, NECﾆｬ, ﾆｬG, ﾄｿHD make 1.7
        // to 2.8 in 10,000 of all.
        {"capitals, the reading, capitals", {4.5, 1.75}, {1, 1}},
        {"capitals, then the reading", {2.25, 1}, {1, 1}},
        // auﾂｲ, webﾅｩ, ﾂｳweb: two kana whose bytes are one Latin letter of
        // the small word beside them, 6.0 and 3.7 in 10,000 of all.
        {"a lower-case word, then the reading", {6, 1}, {1, 1}},
        {"the reading, then a lower-case word", {4, 1}, {1, 1}},
        {"the reading, then HD or G", {3.5, 1}, {1, 1}},
        // ﾃｪ IHI, ﾅｦ TV, ﾇｳ IHI: two kana of a pair few readings have, as a
        // name's first word before a word of capitals, 78 and 60 in 10,000
        // (ﾎｻ HD, ﾚｺ TV and ﾃｳ HD weigh as λ HD, ں TV and ó HD do, and go
        // to Shift-JIS).
        {"a two-character reading, a blank, capitals", {80, 1}, {1, 1}},
        // auﾔｦ, NTTﾄｰﾆｬ, ﾃｳi: one of 683 and one of 824.
        {"a lower-case word, then a katakana word half-width", {16, 16}, {1, 1}},
        {"capitals, then a katakana word half-width", {16, 16}, {1, 1}},
        {"a katakana word half-width, then a lower-case letter", {16, 16}, {1, 1}},
    };
    for (const Measured &m : measured)
        if (form == QLatin1String(m.form))
            return utf8 ? m.utf8 : m.shiftJis;
    return Bound{};
}

// How many in 1,000 listed words of three characters or more a form may
// read as code page 932: one, but where a form's measured figure is more.
double listBoundOf(const QString &form, const QString &list)
{
    // An apostrophe typed as ʼ, ´ or ʻ at a word's end (Metaʼ, Tigil´,
    // Cinaʻ): its bytes are the word with two kana glued to it (Metaﾊｼ),
    // which Japanese names write (myﾊｼ): a true tie, read as code page 932,
    // the programs' own form. Stored garbled at each list's measured figure
    // in 1,000 (more where the list's words end in a vowel), none where the
    // word is of another script.
    if (form == QStringLiteral("an apostrophe typed as ʼ, ´ or ʻ at its end")) {
        static const std::pair<const char *, double> measured[] = {
            {"french", 577},           {"ngerman", 777},           {"spanish", 790},
            {"polish", 504},           {"witalian-italian", 972},  {"hunspell-cs-cs_CZ", 298},
            {"hunspell-tr-tr_TR", 220}, {"hunspell-vi-vi_VN", 115}};
        for (const auto &[name, figure] : measured)
            if (QFileInfo(list).fileName() == QLatin1String(name))
                return figure;
        return 1;
    }
    // A letter of another script alone is the bytes of a name of two kana
    // (Х as ﾐ･, ש as ﾗｩ), which the Japanese side holds: 13 in 1,000 of
    // the form's names, ЮHD and Ю HD among them.
    if (form == QStringLiteral("its first letters beyond Latin, alone or before HD"))
        return 15;
    // ʻŻelkoty (ʻ before a capital beyond ASCII: its bytes are a reading of
    // two kana before kana), BƯʼA.
    if (form == QStringLiteral("after ʻ"))
        return 2.5;
    if (form == QStringLiteral("in capitals, ʼ inside"))
        return 3.5;
    // One or two letters before G: those of three bytes (ᲘG, इG, กG) are
    // kanji in Shift-JIS and read as UTF-8, 0 in 1,000; those of two (ХG,
    // ХвG, שG) are the bytes of two kana and G, which the Japanese side
    // holds: 168 in 1,000 of the Bulgarian list's, 19 of the Hebrew's.
    if (form == QStringLiteral("its first letters beyond Latin, then G"))
        return 170;
    return 1;
}

} // namespace

class TestFileText : public QObject
{
    Q_OBJECT
private slots:
    void dictionaryNamesAreReadInTheirOwnForm_data();
    void dictionaryNamesAreReadInTheirOwnForm();
    void listedWordsInUtf8AreNotReadAsShiftJis_data();
    void listedWordsInUtf8AreNotReadAsShiftJis();
    void shortWordsOfTheListsAreMeasured_data();
    void shortWordsOfTheListsAreMeasured();
    void deliveredNamesAreReadAsShiftJis();
    void namesHeldOnlyEverHelp();
    void theNamesHeldSettleTheirOwnLines_data();
    void theNamesHeldSettleTheirOwnLines();
    void aLineAgreesWithANameHeldForItsCode_data();
    void aLineAgreesWithANameHeldForItsCode();
    void aStockYearLineAgreesWithItsStocksNames();
    void aRefusalQuotesTheLineAsTheFileHoldsIt_data();
    void aRefusalQuotesTheLineAsTheFileHoldsIt();
    void thePriceRowsNamesOfEveryCodeAskedOf();
    void askingThePriceRowsNamesCostsTheCodesAsked_data();
    void askingThePriceRowsNamesCostsTheCodesAsked();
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
            // 20 in 10,000. Kana glued after capitals read as the capitals
            // of a word in capitals as well (NTTﾄｽ as NTTĽ, KDDIﾅｶﾅｲS as
            // KDDIŶŲS, the shapes of BGŻ, MUŽ, AIZDUĻĶOT), and a katakana
            // word after a word of small letters as that word's letters
            // (auﾔｦ): where both cannot hold, the UTF-8 side is held, since
            // a name read in the wrong form is stored garbled, and the
            // names the database holds read our own files of such names.
            // Those forms are held at their measured figures instead, of
            // all their names and of those whose own word is longer.
            const Bound bound = boundOf(form.name, tally == &form.utf8);
            if (!tally->withinShares(bound.all, bound.longer))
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
        if (!form.utf8.withinShare(1000, listBoundOf(form.name, list)))
            outside << figures;
    }
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join(u'\n')));
}

void TestFileText::shortWordsOfTheListsAreMeasured_data()
{
    listedWordsInUtf8AreNotReadAsShiftJis_data();
}

// The lists' words of one or two letters beyond ASCII (и, ко, à, né), which
// the forms above leave out: alone, as a whole name, their bytes are often
// a name of two or four kana (и as ﾐｸ, ко as ﾐｺﾐｾ), and a word of one
// letter between two words of the list (Bosna и Hersek). Stored garbled at
// each list's measured figure in 1,000 at most.
void TestFileText::shortWordsOfTheListsAreMeasured()
{
    QFETCH(QString, list);
    QFile f(list);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(QStringLiteral("the word list %1 is missing: run tools/testdata.sh").arg(list)));
    QStringList shortWords, words;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        const QString word = line.trimmed();
        if (word.size() >= 3 && !word.startsWith(u'#'))
            words << word;
        else if (!word.isEmpty() && word.at(0).isLetter() && word.toUtf8().size() > word.size())
            shortWords << word;
    }
    shortWords.removeDuplicates();
    QVERIFY(words.size() >= 2000);
    qint64 alone = 0, aloneWrong = 0, between = 0, betweenWrong = 0;
    QStringList seen;
    for (qsizetype i = 0; i < shortWords.size(); ++i) {
        const QString &word = shortWords.at(i);
        ++alone;
        if (readAsShiftJis(oneStockLine(word.toUtf8(), i % 2 != 0))) {
            ++aloneWrong;
            if (seen.size() < 8)
                seen << word;
        }
        if (word.size() != 1)
            continue;
        for (qsizetype k = 0; k < 20; ++k) {
            const QString name = words.at((i * 20 + k) * 7 % words.size()) + u' ' + word + u' '
                                 + words.at((i * 20 + k) * 13 % words.size());
            ++between;
            if (readAsShiftJis(oneStockLine(name.toUtf8(), k % 2 != 0))) {
                ++betweenWrong;
                if (seen.size() < 16)
                    seen << name;
            }
        }
    }
    const auto share = [](qint64 part, qint64 whole) { return whole ? 1000.0 * double(part) / double(whole) : 0.0; };
    const QString figures = QStringLiteral("alone %1 of %2 (%3 in 1,000), one letter between two words %4 of %5 (%6 in 1,000); %7")
                                .arg(aloneWrong).arg(alone).arg(share(aloneWrong, alone), 0, 'f', 1)
                                .arg(betweenWrong).arg(between).arg(share(betweenWrong, between), 0, 'f', 1)
                                .arg(seen.join(u' '));
    qInfo().noquote() << figures;
    // The measured counts, each list's: alone, and between two words.
    static const std::tuple<const char *, qint64, qint64> measured[] = {
        {"french", 4, 0},           {"ngerman", 2, 0},           {"spanish", 4, 0},
        {"polish", 9, 0},           {"bulgarian", 38, 0},        {"witalian-italian", 1, 0},
        {"hunspell-cs-cs_CZ", 12, 0}, {"hunspell-tr-tr_TR", 18, 0}, {"hunspell-vi-vi_VN", 73, 2},
        {"hunspell-he-he_IL", 2, 0}, {"hunspell-hi-hi_IN", 0, 0}, {"hunspell-th-th_TH", 0, 0},
        {"hunspell-ko-ko", 0, 0}};
    for (const auto &[name, aloneBound, betweenBound] : measured) {
        if (QFileInfo(list).fileName() == QLatin1String(name)) {
            QVERIFY2(aloneWrong <= aloneBound && betweenWrong <= betweenBound, qPrintable(figures));
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no figures for %1").arg(list)));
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

namespace {

// Names of the stock-addition file's line whose bytes read both as code page
// 932 and as UTF-8 beyond ASCII, in `utf8` or in code page 932.
bool readsBothWays(const QString &name, bool utf8)
{
    if (CodePage932::unwritableAt(name) >= 0 && !utf8)
        return false;
    const QByteArray bytes = utf8 ? name.toUtf8() : CodePage932::encode(name);
    return std::any_of(bytes.cbegin(), bytes.cend(), [](char b) { return uchar(b) >= 0x80; }) && bytes.isValidUtf8()
           && CodePage932::wellFormed(bytes);
}

// The names of the word lists in UTF-8 in the forms the two-line files hold:
// alone, capitalised before " HD", in capitals, the first one or two letters
// before G (ᲘG), the apostrophe typed as ´ (Tigil´).
QStringList twoLineUtf8Names(const QStringList &words)
{
    QStringList out;
    qsizetype n = 0;
    for (const QString &word : words) {
        const QString capital = word.first(1).toUpper() + word.sliced(1);
        const QString forms[] = {word, capital + QStringLiteral(" HD"), word.toUpper(),
                                 word.first(n % 2 && word.size() > 1 && word.at(1).isLetter() ? 2 : 1) + QStringLiteral("G"),
                                 capital + QStringLiteral("´")};
        const QString &name = forms[n++ % std::size(forms)];
        if (readsBothWays(name, true))
            out << name;
    }
    return out;
}

// Names of two half-width kana in code page 932 glued after a company's
// initials, before HD, both, before " HD", alone, beside a small word
// (NECﾜｷHD, KDDIﾇｴ, ﾎｻ HD, myﾊｼ).
QStringList twoLineShiftJisNames()
{
    const QStringList initials = {QStringLiteral("NTT"), QStringLiteral("NEC"), QStringLiteral("KDDI"), QStringLiteral("TDK"),
                                  QStringLiteral("IHI"), QStringLiteral("JR")};
    QStringList out;
    qsizetype n = 0;
    for (char16_t a = 0xFF71; a <= 0xFF9D; ++a) {
        for (char16_t b = 0xFF71; b <= 0xFF9D; ++b) {
            const QString kana = QString(QChar(a)) + QChar(b);
            const QString &first = initials.at(n % initials.size());
            const QString forms[] = {first + kana, first + kana + QStringLiteral("HD"), kana + QStringLiteral("HD"),
                                     kana + QStringLiteral(" HD"), kana, QStringLiteral("my") + kana, kana + QStringLiteral("net")};
            ++n;
            for (const QString &name : forms)
                if (readsBothWays(name, false))
                    out << name;
        }
    }
    return out;
}

} // namespace

// Evidence only ever helps: two-line files of names whose bytes read both
// ways, the first held (as written, or garbled as an older import stored it:
// its bytes' other reading), the second new. Where the reader without names
// reads the file as written, it reads it so with them; where it refuses it,
// it refuses or reads as written, never garbles.
void TestFileText::namesHeldOnlyEverHelp()
{
    const auto line = [](qsizetype code, const QString &name) {
        return QStringLiteral("%1,%2,1,0,0,0,0,0,0,0,1,0,0,0,7,0,0,0,http://x/,,0\r\n").arg(code).arg(name);
    };
    struct Measure
    {
        QString name;
        qint64 files = 0, worse = 0;
        QStringList seen;
    };
    Measure measures[2][2] = {{{QStringLiteral("Shift-JIS, the first held as written")},
                               {QStringLiteral("Shift-JIS, the first held garbled")}},
                              {{QStringLiteral("UTF-8, the first held as written")}, {QStringLiteral("UTF-8, the first held garbled")}}};
    const auto measure = [&](const QStringList &names, bool utf8) {
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString &first = names.at(i), &second = names.at((i + names.size() / 2 + 1) % names.size());
            const QString text = line(9001, first) + line(9002, second);
            const QByteArray bytes = utf8 ? text.toUtf8() : CodePage932::encode(text);
            const QByteArray firstBytes = utf8 ? first.toUtf8() : CodePage932::encode(first);
            const FileText::Read alone = FileText::decode(bytes);
            // As written: Shift-JIS read as it is, UTF-8 refused.
            const auto asWritten = [&](const FileText::Read &r) { return utf8 ? !r.refusal.isEmpty() : r.text == text; };
            const auto garbled = [&](const FileText::Read &r) { return r.refusal.isEmpty() && r.text != text; };
            for (const bool heldGarbled : {false, true}) {
                const QString held = heldGarbled ? (utf8 ? CodePage932::decode(firstBytes) : QString::fromUtf8(firstBytes)) : first;
                const FileText::Read withNames = FileText::decode(bytes, [&held](QStringView l, FileText::Form) {
                    const QStringList items = ItemReader::items(l.toString());
                    return items.size() > 1 && items.at(0) == QLatin1String("9001") && items.at(1) == held;
                });
                Measure &m = measures[utf8][heldGarbled];
                ++m.files;
                if ((asWritten(alone) && !asWritten(withNames)) || (garbled(withNames) && !garbled(alone))) {
                    ++m.worse;
                    if (m.seen.size() < 6)
                        m.seen << first + QStringLiteral(" / ") + second;
                }
            }
        }
    };
    measure(twoLineShiftJisNames(), false);
    QStringList words;
    for (const char *list : {"french", "ngerman", "spanish", "polish", "bulgarian"})
        words << listedWords(QDir(kWordLists).filePath(QString::fromLatin1(list)), kListWords);
    for (const char *list : {"witalian-italian", "hunspell-cs-cs_CZ", "hunspell-tr-tr_TR", "hunspell-vi-vi_VN",
                             "hunspell-he-he_IL", "hunspell-hi-hi_IN", "hunspell-th-th_TH", "hunspell-ko-ko"})
        words << listedWords(QDir(kCheckLists).filePath(QString::fromLatin1(list)), kListWords);
    QVERIFY2(words.size() > 30000, "the word lists are missing: run tools/testdata.sh");
    measure(twoLineUtf8Names(words), true);
    QStringList outside;
    for (const auto &pair : measures) {
        for (const Measure &m : pair) {
            const QString figures = QStringLiteral("%1, the second new: %2 of %3 read worse than without the names (%4)")
                                        .arg(m.name).arg(m.worse).arg(m.files).arg(m.seen.join(QStringLiteral(", ")));
            qInfo().noquote() << figures;
            QVERIFY2(m.files > 2000, qPrintable(figures));
            if (m.worse > 0)
                outside << figures;
        }
    }
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join(u'\n')));
}

// The names held are evidence for the lines that carry them and no other:
// the weighing of the whole decides, as without them, unless every line
// beyond ASCII carries a name held in the other reading; where the weighing
// refuses the file as UTF-8 and some lines carry a name held in Shift-JIS
// but another does not, the file is refused naming a line of each. Bytes of
// one form, or marked, are read as before without asking.
void TestFileText::theNamesHeldSettleTheirOwnLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("held"); // the names held, as each reading gives them
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("read"); // the text read, "utf8" when refused as UTF-8, else the start of the refusal
    const auto line = [](const QString &name) { return QStringLiteral("\"9991\",\"%1\",1,1,1,1\r\n").arg(name); };
    const auto sjis = [&](const QStringList &names) {
        QByteArray out;
        for (const QString &n : names)
            out += CodePage932::encode(line(n));
        return out;
    };
    const auto utf8 = [&](const QStringList &names) {
        QByteArray out;
        for (const QString &n : names)
            out += line(n).toUtf8();
        return out;
    };
    const auto text = [&](const QStringList &names) {
        QString out;
        for (const QString &n : names)
            out += line(n);
        return out;
    };
    const QString inUtf8 = QStringLiteral("utf8");
    const QString neither = QStringLiteral("シフトJISかUTF-8か決められません（");
    const QString rosario = QStringLiteral("ﾛｻﾘｵ"), nttTos = QStringLiteral("NTTﾄｽ");
    const QString zabka = QStringLiteral("ŻABKA"), zabkaGarbled = QStringLiteral("ﾅｻABKA");
    const QString mitsubishi = QStringLiteral("三菱食品"), stroz = QStringLiteral("Stróż Polska");
    QTest::newRow("Shift-JIS ﾛｻﾘｵ held") << sjis({rosario}) << QStringList{rosario} << true << text({rosario});
    // A line without a name held is the weighing's: the whole of NTTﾄｽ and
    // ﾔｽﾕｷ weighs as UTF-8 (NTTĽ, Խշ), refused naming a line of each.
    QTest::newRow("Shift-JIS NTTﾄｽ held, beside ﾔｽﾕｷ not")
        << sjis({nttTos, QStringLiteral("ﾔｽﾕｷ")}) << QStringList{nttTos} << true
        << neither + QStringLiteral("2行目「\"9991\",\"Խշ\",1,1,1,1」はUTF-8として、1行目「\"9991\",\"NTTﾄｽ\",1,1,1,1」はシフトJISとして読めます）。");
    QTest::newRow("Shift-JIS NTTﾄｽ and ﾔｽﾕｷ held")
        << sjis({nttTos, QStringLiteral("ﾔｽﾕｷ")}) << QStringList{nttTos, QStringLiteral("ﾔｽﾕｷ")} << true
        << text({nttTos, QStringLiteral("ﾔｽﾕｷ")});
    QTest::newRow("UTF-8 三菱食品 held") << utf8({mitsubishi}) << QStringList{mitsubishi} << true << inUtf8;
    // A name an older import stored garbled is evidence for its own line
    // only: the lines without one are the weighing's, which refuses the
    // file; refused naming a line of each. The same where the line beside
    // would weigh as Shift-JIS alone (毕果 HD as 豈墓棡 HD).
    const QString zabkaLine = QStringLiteral("1行目「\"9991\",\"ﾅｻABKA\",1,1,1,1」はシフトJISとして読めます）。");
    QTest::newRow("UTF-8 ŻABKA held garbled, beside 三菱食品 and Stróż Polska")
        << utf8({zabka, mitsubishi, stroz}) << QStringList{zabkaGarbled} << true
        << neither + QStringLiteral("2行目「\"9991\",\"三菱食品\",1,1,1,1」はUTF-8として、") + zabkaLine;
    QTest::newRow("UTF-8 ŻABKA held garbled, beside 三菱食品") << utf8({zabka, mitsubishi}) << QStringList{zabkaGarbled}
                                                              << true << neither;
    QTest::newRow("UTF-8 ŻABKA held garbled, beside 毕果 HD")
        << utf8({zabka, QStringLiteral("毕果 HD")}) << QStringList{zabkaGarbled} << true
        << neither + QStringLiteral("2行目「\"9991\",\"毕果 HD\",1,1,1,1」はUTF-8として、") + zabkaLine;
    QTest::newRow("UTF-8 ŻABKA beside 毕果 HD, nothing held")
        << utf8({zabka, QStringLiteral("毕果 HD")}) << QStringList{} << true << inUtf8;
    // Alone, the held name fits the bytes as well as the weighing's
    // reading: the held one stands (Vesslor's day file of that stock).
    QTest::newRow("ﾅｻABKA held, alone") << utf8({zabka}) << QStringList{zabkaGarbled} << true << text({zabkaGarbled});
    QTest::newRow("Shift-JIS NTTﾄｽ not held: the weighing") << sjis({nttTos}) << QStringList{} << true << inUtf8;
    QTest::newRow("Shift-JIS NTTﾃｸHD not held: the weighing")
        << sjis({QStringLiteral("NTTﾃｸHD")}) << QStringList{} << true << text({QStringLiteral("NTTﾃｸHD")});
    QTest::newRow("UTF-8 Nestlé not held: the weighing") << utf8({QStringLiteral("Nestlé")}) << QStringList{} << true << inUtf8;
    // Two kana glued after capitals whose bytes are a letter no listed word
    // writes (Ƽ) or a square after no metre's unit (NTT²): a Japanese
    // reading, read as written. The same beside a small word: an
    // apostrophe typed with another key at a word's end or before a small
    // word's start (myʼ, ´plus), a square after no unit (i²), capitals
    // beyond ASCII glued to a small letter (iŶƼŶ). A unit's square and the
    // letters and apostrophes words in capitals hold stay UTF-8's.
    // Two kana as a name's first word before a word of capitals weigh as the
    // one letter their bytes are in UTF-8 before it (ﾎｻ HD as λ HD): a
    // true tie, read as Shift-JIS.
    for (const char *name : {"IHIﾆｼ", "JRﾆｼHD", "NTTﾂｲ", "myﾊｼ", "webﾂｴ", "ﾊｼnet", "ﾂｴplus", "iﾂｲ", "iﾅｶﾆｼﾅｶ", "iﾊｼﾆｼ",
                             "ﾎｻ HD", "ﾚｺ TV", "ﾆｽ IHI", "ﾃｳ HD"})
        QTest::addRow("Shift-JIS %s not held: the weighing", name)
            << sjis({QString::fromUtf8(name)}) << QStringList{} << true << text({QString::fromUtf8(name)});
    // A first word of two letters, a capital and one beyond ASCII, before
    // another word (Võ Xu: its bytes are Vﾃｵ Xu) is a Vietnamese name.
    // One letter of three bytes glued to a G that ends the name (ᲘG: 盍賂
    // in Shift-JIS, two kanji out of nowhere).
    for (const char *name : {"KM²", "10 m² Homes", "kg/m²", "m/s²", "BGŻ", "L´EI", "Kʼicheʼ", "MECʼHIKO", "Hawaiʻi Electric",
                             "Võ Xu", "Gò Quao", "ᲘG", "ইG", "ຄG"})
        QTest::addRow("UTF-8 %s not held: the weighing", name) << utf8({QString::fromUtf8(name)}) << QStringList{} << true << inUtf8;
    // A name held in the weighing's reading settles nothing more.
    QTest::newRow("UTF-8 三菱食品 held, beside Shift-JIS NTTﾃｸHD not")
        << utf8({mitsubishi}) + sjis({QStringLiteral("NTTﾃｸHD")}) << QStringList{mitsubishi} << true << inUtf8;
    QTest::newRow("Shift-JIS of no UTF-8") << sjis({QStringLiteral("日本水産")}) << QStringList{} << false
                                           << text({QStringLiteral("日本水産")});
    QTest::newRow("UTF-8 of no Shift-JIS") << utf8({QStringLiteral("À")}) << QStringList{QStringLiteral("À")} << false << inUtf8;
    QTest::newRow("ASCII") << utf8({QStringLiteral("ABC")}) << QStringList{QStringLiteral("ABC")} << false << text({QStringLiteral("ABC")});
    QTest::newRow("UTF-8 mark") << "\xEF\xBB\xBF" + utf8({mitsubishi}) << QStringList{} << false << text({mitsubishi});
}

void TestFileText::theNamesHeldSettleTheirOwnLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, held);
    QFETCH(bool, asked);
    QFETCH(QString, read);
    bool wasAsked = false;
    const FileText::Read got = FileText::decode(bytes + "\x1A", [&](QStringView line, FileText::Form) {
        wasAsked = true;
        const QStringList items = ItemReader::items(line.toString());
        return items.size() > 1 && held.contains(items.at(1));
    });
    QCOMPARE(wasAsked, asked);
    if (read == QLatin1String("utf8")) {
        QVERIFY2(got.refusal.startsWith(QStringLiteral("シフトJISのファイルではありません（UTF-8で書かれています）。")),
                 qPrintable(got.text + got.refusal));
    } else if (read.startsWith(QStringLiteral("シフトJISかUTF-8か"))) {
        QVERIFY(got.text.isEmpty());
        QVERIFY2(got.refusal.startsWith(read), qPrintable(got.refusal));
    } else {
        QVERIFY2(got.refusal.isEmpty(), qPrintable(got.refusal));
        QCOMPARE(got.text, read);
    }
}

// A line agrees where its name beyond ASCII is a name held for its code: the
// register's, in any width and as the files give it back, or one the price
// rows hold for the code (asked only where the register's do not agree).
void TestFileText::aLineAgreesWithANameHeldForItsCode_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("agrees");
    const auto day = [](const QString &code, const QString &name) {
        return QStringLiteral("\"%1\",\"%2\",1,1,1,1,\"0\",0,1,1,\"\",1,\"\",\"1\"").arg(code, name);
    };
    QTest::newRow("the register's name") << day(QStringLiteral("9991"), QStringLiteral("ﾛｻﾘｵ")) << true;
    QTest::newRow("the code in another case and width") << day(QStringLiteral("１３０ａ"), QStringLiteral("三菱食品")) << true;
    QTest::newRow("blanks around the name") << day(QStringLiteral("130A"), QStringLiteral(" 三菱食品 ")) << true;
    QTest::newRow("the forms an input method types") << day(QStringLiteral("9993"), QStringLiteral("～テスト")) << true;
    QTest::newRow("half-width, held full-width") << day(QStringLiteral("9994"), QStringLiteral("ﾅｶﾆｼﾅｶ")) << true;
    QTest::newRow("half-width with its voiced mark, held full-width")
        << day(QStringLiteral("9996"), QStringLiteral("ﾈｺﾃﾞﾝHD")) << true;
    QTest::newRow("NTTﾄｽ, held as ＮＴＴﾄｽ") << day(QStringLiteral("9995"), QStringLiteral("NTTﾄｽ")) << true;
    QTest::newRow("held with a trailing ideographic space") << day(QStringLiteral("9997"), QStringLiteral("ﾔｽﾕｷ")) << true;
    QTest::newRow("the price rows' old name") << day(QStringLiteral("9991"), QStringLiteral("ﾚｲﾒｲ")) << true;
    QTest::newRow("a deleted stock's name in the price rows") << day(QStringLiteral("9998"), QStringLiteral("ﾐｽﾞｷ")) << true;
    QTest::newRow("the name under another code") << day(QStringLiteral("9995"), QStringLiteral("ﾛｻﾘｵ")) << false;
    QTest::newRow("another name of the code") << day(QStringLiteral("9991"), QStringLiteral("ﾔｽﾕｷ")) << false;
    QTest::newRow("a name of ASCII") << day(QStringLiteral("9999"), QStringLiteral("ABC")) << false;
}

void TestFileText::aLineAgreesWithANameHeldForItsCode()
{
    QFETCH(QString, line);
    QFETCH(bool, agrees);
    RegisterNames names({{QStringLiteral("9991"), QStringLiteral("ﾛｻﾘｵ")},
                         {QStringLiteral("130A"), QStringLiteral("三菱食品")},
                         {QStringLiteral("9993"), QStringLiteral("〜テスト")},
                         {QStringLiteral("9994"), QStringLiteral("ナカニシナカ")},
                         {QStringLiteral("9995"), QStringLiteral("ＮＴＴﾄｽ")},
                         {QStringLiteral("9996"), QStringLiteral("ネコデンHD")},
                         {QStringLiteral("9997"), QStringLiteral("ﾔｽﾕｷ　")},
                         {QStringLiteral("9999"), QStringLiteral("ABC")}});
    names.setMoreNames([](const QString &code) {
        return code == QLatin1String("9991")   ? QStringList{QStringLiteral("ﾚｲﾒｲ")}
               : code == QLatin1String("9998") ? QStringList{QStringLiteral("ﾐｽﾞｷ")}
                                               : QStringList();
    });
    QCOMPARE(names.lineAgrees(line, {14, 0, 1}), agrees);
}

// A stock-year file's line agrees where one of its items is a name held for
// the stock, in any width.
void TestFileText::aRefusalQuotesTheLineAsTheFileHoldsIt_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("quoted"); // the line as the refusal quotes it
    // Two kana of a pair few readings have before a word of capitals weigh
    // as the Latin letter their bytes are (ﾃｪ IHI as ê IHI): the weighing
    // refuses the Shift-JIS file, naming ê, and quotes the line as the
    // user's file shows it, ﾃｪ IHI, too.
    const QString kana = QStringLiteral("9003,ﾃｪ IHI,1,0,0");
    QTest::newRow("Shift-JIS refused, ﾃｪ IHI") << CodePage932::encode(kana + QStringLiteral("\r\n"))
                                               << QStringLiteral("1行目「9003,ê IHI,1,0,0」、シフトJISとして読めば「%1」").arg(kana);
    // UTF-8 whose bytes read as code page 932 too: both readings of the line.
    QTest::newRow("UTF-8, Nestlé on the second line")
        << QStringLiteral("9002,ABC,1,0,0\r\n9003,Nestlé,1,0,0\r\n").toUtf8()
        << QStringLiteral("2行目「9003,Nestlé,1,0,0」、シフトJISとして読めば「9003,Nestlﾃｩ,1,0,0」");
}

// A refusal that names a letter Shift-JIS lacks quotes the line holding it
// as the file holds it: where the bytes read as code page 932 as well, in
// that reading too, so a user whose editor shows the file as Shift-JIS
// finds the line.
void TestFileText::aRefusalQuotesTheLineAsTheFileHoldsIt()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, quoted);
    const FileText::Read read = FileText::decode(bytes);
    QVERIFY2(read.refusal.contains(quoted), qPrintable(read.refusal));
}

void TestFileText::aStockYearLineAgreesWithItsStocksNames()
{
    const FileText::NamesHeld held =
        RegisterNames::stockNamesHeld({QStringLiteral("ナカニシナカ"), QStringLiteral("ﾈｺHD")});
    QVERIFY(held(QStringLiteral("ﾅｶﾆｼﾅｶ,Open,High,Low,Close,Change,Volume"), FileText::Form::CodePage932));
    QVERIFY(held(QStringLiteral("\"ﾈｺHD\""), FileText::Form::CodePage932));
    QVERIFY(!held(QStringLiteral("ﾚｲﾒｲ,Open,High,Low,Close,Change,Volume"), FileText::Form::CodePage932));
    QVERIFY(!held(QStringLiteral("\"2003/01/06\",1,1,1,1,\"0\",1"), FileText::Form::CodePage932));
}

// The names the price rows hold for each code asked of, from every table.
void TestFileText::thePriceRowsNamesOfEveryCodeAskedOf()
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rownames"));
    db.setDatabaseName(QStringLiteral(":memory:"));
    QVERIFY(db.open());
    for (const char *table : {"PRICE_LIST2003", "PRICE_LIST2004"})
        QVERIFY(Database::exec(db, QStringLiteral("CREATE TABLE %1 (YMD TEXT, Scode TEXT, Name TEXT)").arg(QLatin1String(table))));
    for (int code = 1000; code < 1200; ++code) {
        QVERIFY(Database::exec(db, QStringLiteral("INSERT INTO PRICE_LIST2003 VALUES ('2003-01-06', ?, ?), ('2003-01-07', ?, ?)"),
                               {QString::number(code), QStringLiteral("ﾃｽﾄ%1").arg(code), QString::number(code),
                                QStringLiteral("ﾃｽﾄ%1").arg(code)}));
        if (code % 2)
            QVERIFY(Database::exec(db, QStringLiteral("INSERT INTO PRICE_LIST2004 VALUES ('2004-01-06', ?, ?)"),
                                   {QString::number(code), QStringLiteral("新%1").arg(code)}));
    }
    {
        PriceRowNames names(db, {QStringLiteral("PRICE_LIST2003"), QStringLiteral("PRICE_LIST2004")});
        for (int code = 1000; code < 1201; ++code) {
            QStringList expected;
            if (code < 1200)
                expected << QStringLiteral("ﾃｽﾄ%1").arg(code);
            if (code % 2 && code < 1200)
                expected << QStringLiteral("新%1").arg(code);
            QStringList got = names.of(QString::number(code));
            got.sort();
            expected.sort();
            QCOMPARE(got, expected);
        }
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("rownames"));
}

// Asking the price rows' names costs the codes asked, never a table's rows,
// however many codes a run asks: counted in the engine's steps on a table of
// 200,000 rows, for files of 70 and 1,000 new stocks whose bytes read both
// ways, told with the register and the price rows consulted, and for as many
// codes asked straight.
void TestFileText::askingThePriceRowsNamesCostsTheCodesAsked_data()
{
    QTest::addColumn<int>("stocks");
    QTest::addColumn<bool>("file"); // a file told, else the codes asked straight
    for (const int stocks : {70, 1000})
        for (const bool file : {true, false})
            QTest::addRow("%d new stocks, %s", stocks, file ? "a file told" : "asked straight") << stocks << file;
}

void TestFileText::askingThePriceRowsNamesCostsTheCodesAsked()
{
    QFETCH(int, stocks);
    QFETCH(bool, file);
    constexpr int kCodes = 4000, kDays = 50;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("manyrows"));
    db.setDatabaseName(QStringLiteral(":memory:"));
    QVERIFY(db.open());
    QVERIFY(Database::exec(db, QStringLiteral("CREATE TABLE PRICE_LIST2003 (YMD TEXT, Scode TEXT, Name TEXT)")));
    QVERIFY(Database::exec(db, QStringLiteral("CREATE INDEX IDX_SCODE_PRICE_LIST2003 ON PRICE_LIST2003 (Scode)")));
    QVERIFY(Database::exec(db, QStringLiteral("BEGIN")));
    {
        Database::Statement insert(db, QStringLiteral("INSERT INTO PRICE_LIST2003 VALUES (?, ?, ?)"));
        QVERIFY(insert.isValid());
        for (int day = 0; day < kDays; ++day) {
            for (int code = 0; code < kCodes; ++code) {
                insert.bind(1, QStringLiteral("2003-02-%1").arg(day % 28 + 1));
                insert.bind(2, QString::number(10000 + code));
                insert.bind(3, QStringLiteral("ﾃｽﾄ%1").arg(code));
                QVERIFY(insert.run());
            }
        }
    }
    QVERIFY(Database::exec(db, QStringLiteral("COMMIT")));
    qint64 steps = 0;
    sqlite3_progress_handler(
        Database::handle(db), 100,
        [](void *count) {
            ++*static_cast<qint64 *>(count);
            return 0;
        },
        &steps);
    {
        PriceRowNames rowNames(db, {QStringLiteral("PRICE_LIST2003")});
        if (file) {
            QHash<QString, QString> registered;
            for (int code = 0; code < kCodes; ++code)
                registered.insert(QString::number(10000 + code), QStringLiteral("ﾃｽﾄ%1").arg(code));
            RegisterNames held(registered);
            held.setMoreNames([&rowNames](const QString &code) { return rowNames.of(code); });
            const QStringList names = {QStringLiteral("NTTﾄｽ"), QStringLiteral("JRﾅｰ"), QStringLiteral("NTTﾃｸHD"), QStringLiteral("ﾐｽﾞｷ")};
            // Names whose lines weigh as Shift-JIS, and those beside names
            // whose lines weigh as UTF-8 (NTTĽ for NTTﾄｽ).
            for (const bool mixed : {false, true}) {
                QString text;
                for (int i = 0; i < stocks; ++i)
                    text += QStringLiteral("\"%1\",\"%2\",300,310,295,305,\"+5\",1.66,1234000,400,\"01/06\",250,\"02/28\",\"1\"\r\n")
                                .arg(QString::number(50000 + i), names.at(mixed ? i % 4 : 2 + i % 2));
                const QByteArray bytes = CodePage932::encode(text);
                QVERIFY(bytes.isValidUtf8());
                QCOMPARE(FileText::decode(bytes, held.namesHeld({14, 0, 1})).refusal.isEmpty(),
                         FileText::decode(bytes).refusal.isEmpty());
            }
        } else {
            for (int i = 0; i < stocks; ++i)
                QCOMPARE(rowNames.of(QString::number(50000 + i)), QStringList());
        }
    }
    sqlite3_progress_handler(Database::handle(db), 0, nullptr, nullptr);
    // A row of the table read costs some steps; a code looked up by the
    // index a few dozen.
    const qint64 engineSteps = steps * 100;
    QVERIFY2(engineSteps <= 100 * qint64(stocks) + 1000, qPrintable(QString::number(engineSteps)));
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("manyrows"));
}

QTEST_GUILESS_MAIN(TestFileText)
#include "test_filetext.moc"
