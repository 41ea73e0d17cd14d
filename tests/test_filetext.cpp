// Which form a file without a mark is read in, measured over the words of
// two Japanese dictionaries (mecab-ipadic, and naist-jdic as
// tools/testdata.sh unpacks it) and the endings listed names carry, over
// their words holding a kanji with their katakana half-width (駒ｹ林, as older
// brokers' files write names), over their readings in half-width katakana
// beside lower-case words and capitals (iﾓｰﾄﾞ, ﾃｸnet, NTTﾃｸHD), and over the
// word lists of five languages alone and beside Japanese (Żabka, カフェBéla,
// Dębica HD): each name, in a line of the stock-addition file or of a day
// file of 9 items, goes through FileText::decode once in UTF-8 and once in
// code page 932. A UTF-8 file read as code page 932 would store its names
// garbled; a code page 932 file refused as UTF-8 is a file of our own
// writers refused. Words of one or two characters can read alike both ways,
// whatever ending follows them (茉莉JAPAN, 狒狒HD); from three characters
// on, hardly any may go the wrong way, with every form apart.
// The delivered names are read as code page 932 whatever stands beside them.
#include "codepage932.h"
#include "filetext.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {

const QString kIpadic = QStringLiteral("/usr/share/mecab/dic/ipadic");
const QString kNaistJdic = QStringLiteral(KABRELO_NAIST_JDIC);
const QString kWordLists = QStringLiteral(KABRELO_WORD_LISTS);

// A word of the dictionary (EUC-JP) as code page 932 bytes, with the
// arithmetic of the two JIS encodings, whatever converters the system has.
// Empty for a word of characters code page 932 lacks (JIS X 0212).
QByteArray shiftJisOfEucJp(QByteArrayView euc)
{
    QByteArray out;
    for (qsizetype i = 0; i < euc.size(); ++i) {
        const unsigned b = uchar(euc.at(i));
        if (b < 0x80) {
            out += char(b);
        } else if (b == 0x8E && i + 1 < euc.size()) { // a half-width katakana
            out += euc.at(++i);
        } else if (b >= 0xA1 && b <= 0xFE && i + 1 < euc.size()) {
            const unsigned row = b - 0x80, cell = uchar(euc.at(++i)) - 0x80;
            out += char(((row + 1) >> 1) + (row <= 0x5E ? 0x70 : 0xB0));
            out += char(cell + ((row & 1) ? (cell >= 0x60 ? 0x20 : 0x1F) : 0x7E));
        } else {
            return {};
        }
    }
    return out;
}

struct Tally
{
    qint64 names[2] = {0, 0}; // words of one or two characters, of three or more
    qint64 wrong[2] = {0, 0};
    QStringList seen[2];      // the first few decided wrongly

    Tally &operator+=(const Tally &other)
    {
        for (int k = 0; k < 2; ++k) {
            names[k] += other.names[k];
            wrong[k] += other.wrong[k];
            seen[k] += other.seen[k].mid(0, 8 - seen[k].size());
        }
        return *this;
    }
    void count(const QString &name, qsizetype wordSize, bool isWrong)
    {
        const int longer = wordSize >= 3 ? 1 : 0;
        ++names[longer];
        if (isWrong) {
            ++wrong[longer];
            if (seen[longer].size() < 8)
                seen[longer] << name;
        }
    }
    QString figures(const char *direction) const
    {
        const auto share = [](qint64 part, qint64 whole) { return whole ? 10000.0 * double(part) / double(whole) : 0.0; };
        return QStringLiteral("%1: words of 1-2 characters %2 of %3 (%4 in 10,000; %5), 3 or more %6 of %7 (%8 in 10,000; %9), "
                              "all %10 in 10,000")
            .arg(QLatin1String(direction))
            .arg(wrong[0]).arg(names[0]).arg(share(wrong[0], names[0]), 0, 'f', 2).arg(seen[0].join(u' '))
            .arg(wrong[1]).arg(names[1]).arg(share(wrong[1], names[1]), 0, 'f', 2).arg(seen[1].join(u' '))
            .arg(share(wrong[0] + wrong[1], names[0] + names[1]), 0, 'f', 2);
    }
    // At most one in `per` names of three characters or more (1 in 10,000
    // unless told), 20 in 10,000 of all.
    bool withinBounds(qint64 per = 10000) const
    {
        return wrong[1] * per <= names[1] && (wrong[0] + wrong[1]) * 10000 <= 20 * (names[0] + names[1]);
    }
};

// The name in a one-stock line of the stock-addition file or of a day file of 9.
QByteArray oneStockLine(const QByteArray &name, bool dayFile)
{
    return dayFile ? "\"2003/03/10\",\"1332\",\"" + name + "\",300,310,295,305,1500,\"3\"\r\n"
                   : "9003," + name + ",1,0,0,0,0,0,0,0,1,0,0,0,7,0,0,0,http://x/9003,,0\r\n";
}

bool readAsShiftJis(const QByteArray &bytes)
{
    return FileText::decode(bytes).refusal.isEmpty();
}

// The word with its ending (and what stands before it) in both forms, each in
// a one-stock line, tallied where it is decided wrongly. ASCII alone is alike
// in both forms and tells nothing.
void measure(const QString &word, const QString &ending, bool dayFile, Tally &utf8, Tally &shiftJis,
             const QString &before = QString())
{
    const QString name = before + word + ending;
    const QByteArray inUtf8 = name.toUtf8();
    const QByteArray inShiftJis = CodePage932::encode(name);
    const bool writable = CodePage932::unwritableAt(name) < 0;
    if (writable && inUtf8 == inShiftJis)
        return;
    utf8.count(name, word.size(), readAsShiftJis(oneStockLine(inUtf8, dayFile)));
    if (writable)
        shiftJis.count(name, word.size(), !readAsShiftJis(oneStockLine(inShiftJis, dayFile)));
}

// The text with its katakana in the half-width forms, voiced ones as two
// (ガ as ｶﾞ), and ヶ ヵ ヰ ヱ ヮ, which have none, as the files write them
// (霞ｹ関); "" when the text holds no katakana.
QString halfWidthKatakana(const QString &text)
{
    static const QHash<char16_t, QString> forms = [] {
        QHash<char16_t, QString> out;
        for (char16_t c = 0xFF65; c <= 0xFF9D; ++c) // ･ ｦ-ｯ ｰ ｱ-ﾝ
            out.insert(QString(QChar(c)).normalized(QString::NormalizationForm_KC).at(0).unicode(), QString(QChar(c)));
        for (char16_t c = 0x30A1; c <= 0x30FA; ++c) {
            const QString parts = QString(QChar(c)).normalized(QString::NormalizationForm_D);
            if (parts.size() == 2 && out.contains(parts.at(0).unicode()))
                out.insert(c, out.value(parts.at(0).unicode()) + QChar(parts.at(1) == QChar(0x3099) ? 0xFF9E : 0xFF9F));
        }
        const std::pair<char16_t, char16_t> unpaired[] = {{u'ヶ', u'ｹ'}, {u'ヵ', u'ｶ'}, {u'ヰ', u'ｲ'}, {u'ヱ', u'ｴ'}, {u'ヮ', u'ﾜ'}};
        for (const auto &[full, half] : unpaired)
            out.insert(full, QString(QChar(half)));
        return out;
    }();
    QString out;
    bool any = false;
    for (const QChar c : text) {
        const auto half = forms.constFind(c.unicode());
        any = any || half != forms.constEnd();
        out += half != forms.constEnd() ? *half : QString(c);
    }
    return any ? out : QString();
}

bool holdsKanji(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) || (c.unicode() >= 0xF900 && c.unicode() <= 0xFAFF);
    });
}

// A dictionary's headwords and their readings in katakana, in EUC-JP.
struct Dictionary
{
    QSet<QByteArray> words;
    QSet<QByteArray> readings;
};

// The words of mecab-ipadic: the first item of each line of its files; the
// reading is the twelfth.
Dictionary ipadicWords()
{
    Dictionary out;
    for (const QString &name : QDir(kIpadic).entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name)) {
        QFile f(QDir(kIpadic).filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QByteArray all = f.readAll();
        for (qsizetype at = 0; at < all.size();) {
            qsizetype end = all.indexOf('\n', at);
            if (end < 0)
                end = all.size();
            const QList<QByteArray> items = all.mid(at, end - at).split(',');
            at = end + 1;
            if (items.size() > 11 && !items.at(0).isEmpty()) {
                out.words.insert(items.at(0));
                out.readings.insert(items.at(11));
            }
        }
    }
    return out;
}

// The words of naist-jdic: the headword of each entry and its reading, as
// its dictionary for ChaSen writes them: (見出し語 (仕舞い 3999)) (読み シマイ).
Dictionary naistJdicWords()
{
    QFile f(kNaistJdic);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = f.readAll();
    const auto each = [&all](const QByteArray &label, char endsWith, QSet<QByteArray> &into) {
        for (qsizetype at = all.indexOf(label); at >= 0; at = all.indexOf(label, at)) {
            at += label.size();
            const qsizetype end = all.indexOf(endsWith, at);
            if (end < 0)
                break;
            into.insert(all.mid(at, end - at));
        }
    };
    Dictionary out;
    each("(\xB8\xAB\xBD\xD0\xA4\xB7\xB8\xEC (", ' ', out.words); // "(見出し語 (" in EUC-JP
    each("(\xC6\xC9\xA4\xDF ", ')', out.readings);                    // "(読み " in EUC-JP
    return out;
}

// The set's items sorted: every run pairs each word with the same
// neighbours and the same form of line.
template<typename T>
QList<T> inOrder(const QSet<T> &set)
{
    QList<T> list(set.cbegin(), set.cend());
    std::sort(list.begin(), list.end());
    return list;
}

bool isKatakana(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() >= 0x30A1 && c.unicode() <= 0x30FC;
    });
}

// The words of a word list, one a line in UTF-8, of three characters or more:
// every one up to `most`, else evenly picked through the list.
QStringList listedWords(const QString &path, qsizetype most)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList all;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n'))
        if (line.trimmed().size() >= 3)
            all << line.trimmed();
    if (all.size() <= most)
        return all;
    QStringList picked;
    for (qsizetype i = 0; i < most; ++i)
        picked << all.at(i * all.size() / most);
    return picked;
}

QStringList deliveredNames()
{
    QStringList names;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("delivered"));
        db.setDatabaseName(TestEnv::deliveredDb());
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            return {};
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT NAME FROM COMPANY UNION SELECT NAME FROM URL UNION SELECT GyouNam FROM Gyousyu")))
            return {};
        while (q.next())
            names << q.value(0).toString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("delivered"));
    return names;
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
    void deliveredNamesAreReadAsShiftJis();
};

void TestFileText::dictionaryNamesAreReadInTheirOwnForm_data()
{
    QTest::addColumn<QString>("dictionary");
    QTest::newRow("mecab-ipadic") << QStringLiteral("mecab-ipadic");
    QTest::newRow("naist-jdic") << QStringLiteral("naist-jdic");
}

void TestFileText::dictionaryNamesAreReadInTheirOwnForm()
{
    QFETCH(QString, dictionary);
    const Dictionary eucJp = dictionary == QLatin1String("naist-jdic") ? naistJdicWords() : ipadicWords();
    QVERIFY2(!eucJp.words.isEmpty(), qPrintable(QStringLiteral("the dictionary of %1 is missing: run %2")
                                      .arg(dictionary, dictionary == QLatin1String("naist-jdic") ? QStringLiteral("tools/testdata.sh")
                                                                                                   : QStringLiteral("tools/deps.sh"))));
    QSet<QByteArray> words; // as code page 932
    for (const QByteArray &euc : eucJp.words) {
        const QByteArray word = shiftJisOfEucJp(euc);
        if (!word.isEmpty() && CodePage932::wellFormed(word))
            words.insert(word);
    }
    QVERIFY2(words.size() > 200000, qPrintable(QString::number(words.size())));

    // Each ending apart: a weight that helps one ending may cost another.
    const QStringList endings = {QString(), QStringLiteral("JAPAN"), QStringLiteral("HD"), QStringLiteral("G"),
                                 QStringLiteral("AG"), QStringLiteral("é"), QStringLiteral("®"),
                                 QStringLiteral("(株)"), QStringLiteral("ﾎｰﾙﾃﾞｨﾝｸﾞｽ"), QStringLiteral("×")};
    std::vector<Tally> utf8(endings.size()), shiftJis(endings.size()); // by ending
    Tally halfUtf8, halfShiftJis;
    QSet<QString> halfWidth;
    QSet<QString> katakanaWords; // half-width
    qint64 n = 0;
    for (const QByteArray &word : inOrder(words)) {
        const QString text = CodePage932::decode(word);
        for (qsizetype e = 0; e < endings.size(); ++e)
            measure(text, endings.at(e), n++ % 2 != 0, utf8[size_t(e)], shiftJis[size_t(e)]);
        if (const QString half = halfWidthKatakana(text); !half.isEmpty()) {
            if (holdsKanji(text))
                halfWidth.insert(half);
            else if (isKatakana(text))
                katakanaWords.insert(half);
        }
    }
    for (const QString &name : inOrder(halfWidth))
        measure(name, QString(), n++ % 2 != 0, halfUtf8, halfShiftJis);

    // The readings in half-width katakana, as names write a Japanese word
    // beside a brand's letters: a lower-case word before (iﾓｰﾄﾞ) or after
    // (ﾃｸnet), capitals on both sides (NTTﾃｸHD). Their bytes often read as
    // UTF-8 too (ﾃｸ as ø): the letters beside them must not tip them over.
    QSet<QString> readings;
    for (const QByteArray &euc : eucJp.readings) {
        const QByteArray reading = shiftJisOfEucJp(euc);
        if (!reading.isEmpty())
            if (const QString half = halfWidthKatakana(CodePage932::decode(reading)); !half.isEmpty())
                readings.insert(half);
    }
    QVERIFY2(readings.size() > 100000, qPrintable(QString::number(readings.size())));
    const QStringList lower = {QStringLiteral("i"), QStringLiteral("e"), QStringLiteral("my"), QStringLiteral("au"),
                               QStringLiteral("web")};
    const QStringList lowerAfter = {QStringLiteral("net"), QStringLiteral("s"), QStringLiteral("web"), QStringLiteral("pro")};
    const std::pair<QString, QString> capitals[] = {{QStringLiteral("NTT"), QStringLiteral("HD")},
                                                    {QStringLiteral("ABC"), QStringLiteral("HD")},
                                                    {QStringLiteral("J"), QStringLiteral("G")},
                                                    {QStringLiteral("KDDI"), QStringLiteral("S")}};
    Tally lowerUtf8, lowerShiftJis, afterUtf8, afterShiftJis, capitalsUtf8, capitalsShiftJis, wordsUtf8, wordsShiftJis;
    qint64 r = 0;
    for (const QString &reading : inOrder(readings)) {
        measure(reading, QString(), r % 2 != 0, lowerUtf8, lowerShiftJis, lower.at(r % lower.size()));
        measure(reading, lowerAfter.at(r % lowerAfter.size()), r % 2 != 0, afterUtf8, afterShiftJis);
        const auto &[first, last] = capitals[r % std::size(capitals)];
        measure(reading, last, r % 2 != 0, capitalsUtf8, capitalsShiftJis, first);
        ++r;
    }
    QVERIFY2(katakanaWords.size() > 10000, qPrintable(QString::number(katakanaWords.size())));
    for (const QString &word : inOrder(katakanaWords)) {
        measure(word, QString(), r % 2 != 0, wordsUtf8, wordsShiftJis, lower.at(r % lower.size()));
        ++r;
    }
    qInfo().noquote() << dictionary << words.size() << "words," << n << "names," << readings.size() << "readings";
    QStringList outside;
    const auto check = [&outside](const QString &form, const Tally &tally, const char *direction) {
        const QString figures = form + QLatin1Char(' ') + tally.figures(direction);
        qInfo().noquote() << figures;
        if (!tally.withinBounds())
            outside << figures;
    };
    const auto checkBoth = [&check](const QString &form, const Tally &inUtf8, const Tally &inShiftJis) {
        check(form, inUtf8, "UTF-8 read as code page 932");
        check(form, inShiftJis, "code page 932 refused as UTF-8");
    };
    for (qsizetype e = 0; e < endings.size(); ++e)
        checkBoth(endings.at(e).isEmpty() ? QStringLiteral("plain") : QStringLiteral("ending ") + endings.at(e),
                  utf8[size_t(e)], shiftJis[size_t(e)]);
    // 三ｯ嶽 in UTF-8 read as code page 932 is 荳会ｽｯ蠍ｽ: the wedged kana of
    // either reading must not weigh alike.
    QVERIFY2(halfWidth.size() > 10000, qPrintable(QString::number(halfWidth.size())));
    checkBoth(QStringLiteral("half-width katakana"), halfUtf8, halfShiftJis);
    checkBoth(QStringLiteral("a lower-case word, then a half-width reading"), lowerUtf8, lowerShiftJis);
    checkBoth(QStringLiteral("a half-width reading, then a lower-case word"), afterUtf8, afterShiftJis);
    checkBoth(QStringLiteral("capitals, a half-width reading, capitals"), capitalsUtf8, capitalsShiftJis);
    checkBoth(QStringLiteral("a lower-case word, then a katakana word half-width"), wordsUtf8, wordsShiftJis);
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join(u'\n')));
}

void TestFileText::listedWordsInUtf8AreNotReadAsShiftJis_data()
{
    QTest::addColumn<QString>("list");
    for (const char *list : {"french", "ngerman", "spanish", "polish", "bulgarian"})
        QTest::newRow(list) << QString::fromLatin1(list);
}

// A foreign word in UTF-8, alone or beside Japanese, is no code page 932:
// at most 1 in 1,000 of each form may go that way. Cyrillic written in
// Shift-JIS, which holds it, stays Shift-JIS. And a file is decoded whole:
// a Japanese name in UTF-8 beside a foreign word is never read as code page
// 932, whichever line comes first.
void TestFileText::listedWordsInUtf8AreNotReadAsShiftJis()
{
    QFETCH(QString, list);
    const QStringList words = listedWords(QDir(kWordLists).filePath(list), 150000);
    QVERIFY2(words.size() > 50000, qPrintable(QStringLiteral("the word list %1 is missing: run tools/testdata.sh").arg(list)));
    const std::pair<QString, QString> forms[] = {{QString(), QString()},
                                                 {QString(), QString()}, // capitalised
                                                 {QStringLiteral("カフェ"), QString()},
                                                 {QStringLiteral("日本"), QString()},
                                                 {QString(), QStringLiteral("ジャパン")},
                                                 {QString(), QStringLiteral("HD")},
                                                 {QString(), QStringLiteral(" HD")}};
    const QStringList names = deliveredNames();
    QVERIFY(names.size() > 50);
    std::vector<Tally> utf8(std::size(forms)), shiftJis(std::size(forms));
    QStringList garbled; // the files of two lines read as code page 932
    qint64 n = 0;
    for (const QString &listed : words) {
        for (size_t f = 0; f < std::size(forms); ++f) {
            const QString word = f == 1 ? listed.first(1).toUpper() + listed.sliced(1) : listed;
            measure(word, forms[f].second, n++ % 2 != 0, utf8[f], shiftJis[f], forms[f].first);
        }
        if (n % 10 == 0) {
            const QByteArray name = oneStockLine(names.at((n / 10) % names.size()).toUtf8(), n % 20 == 0);
            const QByteArray foreign = oneStockLine(listed.toUtf8(), n % 20 == 0);
            for (const QByteArray &file : {name + foreign, foreign + name})
                if (readAsShiftJis(file) && garbled.size() < 8)
                    garbled << QString::fromUtf8(file);
        }
    }
    QStringList outside;
    const QString formNames[] = {QStringLiteral("alone"),      QStringLiteral("capitalised"), QStringLiteral("after カフェ"),
                                 QStringLiteral("after 日本"), QStringLiteral("before ジャパン"), QStringLiteral("before HD"),
                                 QStringLiteral("before \" HD\"")};
    for (size_t f = 0; f < std::size(forms); ++f) {
        for (const auto &[tally, direction, per] : {std::tuple{&utf8[f], "UTF-8 read as code page 932", 1000},
                                                    std::tuple{&shiftJis[f], "code page 932 refused as UTF-8", 10000}}) {
            const QString figures = formNames[f] + QLatin1Char(' ') + tally->figures(direction);
            qInfo().noquote() << figures;
            if (!tally->withinBounds(per))
                outside << figures;
        }
    }
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join(u'\n')));
    QVERIFY2(garbled.isEmpty(), qPrintable(garbled.join(u'\n')));
}

void TestFileText::deliveredNamesAreReadAsShiftJis()
{
    const QStringList names = deliveredNames();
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
