#pragma once
// How often a file without a mark is read in the wrong form: the words of
// Japanese dictionaries in code page 932 and of word lists in UTF-8, each in
// the forms names take, through FileText::decode. test_filetext measures a
// fixed sample with these; bench/measure_filetext every list there is.
#include "codepage932.h"
#include "csvoutput.h"
#include "filetext.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace ReadingMeasure {

// A word of the dictionary (EUC-JP) as code page 932 bytes, with the
// arithmetic of the two JIS encodings, whatever converters the system has.
// Empty for a word of characters code page 932 lacks (JIS X 0212).
inline QByteArray shiftJisOfEucJp(QByteArrayView euc)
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

// Names decided wrongly among those measured, by the length of the whole
// name: names of one or two characters apart from longer ones, which can
// read alike both ways. Of the longer ones, those whose own word is of one
// or two characters beside letters (NTTﾄｽ, 茉莉JAPAN) are counted apart too:
// their word's bytes are those of one or two letters of the other form.
struct Tally
{
    qint64 names[2] = {0, 0}; // names of one or two characters, of three or more
    qint64 wrong[2] = {0, 0};
    qint64 shortWordNames = 0, shortWordWrong = 0; // of three or more, with a word of one or two
    QStringList seen[2];      // the first few decided wrongly

    void count(const QString &name, qsizetype size, bool isWrong, qsizetype wordSize = -1)
    {
        const int longer = size >= 3 ? 1 : 0;
        const bool shortWord = longer && wordSize >= 0 && wordSize < 3;
        ++names[longer];
        shortWordNames += shortWord ? 1 : 0;
        if (isWrong) {
            ++wrong[longer];
            shortWordWrong += shortWord ? 1 : 0;
            if (seen[longer].size() < 8)
                seen[longer] << name;
        }
    }
    // Per `per` names of three characters or more.
    double share(qint64 per) const { return names[1] ? double(per) * double(wrong[1]) / double(names[1]) : 0.0; }
    QString figures(const char *direction, qint64 per) const
    {
        const auto share = [per](qint64 part, qint64 whole) { return whole ? double(per) * double(part) / double(whole) : 0.0; };
        return QStringLiteral("%1: 3 or more characters %2 of %3 (%4 in %5; %6), of them with a word of 1-2 characters "
                              "%11 of %12, 1-2 characters %7 of %8 (%9 in %5; %10)")
            .arg(QLatin1String(direction))
            .arg(wrong[1]).arg(names[1]).arg(share(wrong[1], names[1]), 0, 'f', 2).arg(QLocale::c().toString(per))
            .arg(seen[1].join(u' '))
            .arg(wrong[0]).arg(names[0]).arg(share(wrong[0], names[0]), 0, 'f', 2).arg(seen[0].join(u' '))
            .arg(shortWordWrong).arg(shortWordNames);
    }
    // At most one in `per` names of three characters or more.
    bool withinBounds(qint64 per) const { return wrong[1] * per <= names[1]; }
    // At most `bound` in `per` of all names, of any length.
    bool withinShare(qint64 per, double bound) const
    {
        return double(wrong[0] + wrong[1]) * double(per) <= bound * double(names[0] + names[1]);
    }
    // At most `all` in 10,000 of all names, and `longer` in 10,000 of the
    // names of three characters or more whose own word is too.
    bool withinShares(double all, double longer) const
    {
        return double(wrong[0] + wrong[1]) * 10000 <= all * double(names[0] + names[1])
               && double(wrong[1] - shortWordWrong) * 10000 <= longer * double(names[1] - shortWordNames);
    }
    // At most one in `per` names whose word is of three characters or more,
    // and, with the names of a shorter word, 20 in 10,000 of all (unless
    // `overall` is false).
    bool withinWordBounds(qint64 per, bool overall = true) const
    {
        return (wrong[1] - shortWordWrong) * per <= names[1] - shortWordNames
               && (!overall || (wrong[0] + wrong[1]) * 10000 <= 20 * (names[0] + names[1]));
    }
};

// The names the delivered database at `path` holds: its stocks', its
// sites' and its industries'.
inline QStringList deliveredNames(const QString &path)
{
    QStringList names;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("delivered"));
        db.setDatabaseName(path);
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

// The name in a one-stock line of the stock-addition file or of a day file of 9.
inline QByteArray oneStockLine(const QByteArray &name, bool dayFile)
{
    return dayFile ? "\"2003/03/10\",\"1332\",\"" + name + "\",300,310,295,305,1500,\"3\"\r\n"
                   : "9003," + name + ",1,0,0,0,0,0,0,0,1,0,0,0,7,0,0,0,http://x/9003,,0\r\n";
}

// Vesslor's day file of one stock of that name, as its writer writes it.
inline QByteArray vesslorDayFile(const QString &name)
{
    PriceTables::CsvRow row;
    row.scode = QStringLiteral("1332");
    row.name = name;
    row.stt = 300;
    row.hi = 310;
    row.low = 295;
    row.end = 305;
    row.yes = QStringLiteral("+5");
    row.ritu = 1.66;
    row.stock = 1234000;
    row.market = QStringLiteral("1");
    return CsvOutput::dayFile({row}, {}, {}).value_or(QByteArray());
}

inline bool readAsShiftJis(const QByteArray &bytes)
{
    return FileText::decode(bytes).refusal.isEmpty();
}

// The word with its ending (and what stands before it) in both forms, each in
// a one-stock line, tallied where it is decided wrongly. ASCII alone is alike
// in both forms and tells nothing. `wordSize`: how long the name counts as
// (its whole length unless told: NTTﾄｽ is a name of five characters).
inline void measure(const QString &word, const QString &ending, bool dayFile, Tally &utf8, Tally &shiftJis,
                    const QString &before = QString(), qsizetype wordSize = -1)
{
    const QString name = before + word + ending;
    const QByteArray inUtf8 = name.toUtf8();
    const QByteArray inShiftJis = CodePage932::encode(name);
    const bool writable = CodePage932::unwritableAt(name) < 0;
    if (writable && inUtf8 == inShiftJis)
        return;
    const qsizetype size = wordSize < 0 ? name.size() : wordSize;
    const qsizetype own = wordSize < 0 ? word.size() : wordSize;
    utf8.count(name, size, readAsShiftJis(oneStockLine(inUtf8, dayFile)), own);
    if (writable)
        shiftJis.count(name, size, !readAsShiftJis(oneStockLine(inShiftJis, dayFile)), own);
}

// The text with its katakana in the half-width forms, voiced ones as two
// (ガ as ｶﾞ), and ヶ ヵ ヰ ヱ ヮ, which have none, as the files write them
// (霞ｹ関); "" when the text holds no katakana.
inline QString halfWidthKatakana(const QString &text)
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

inline bool holdsKanji(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) || (c.unicode() >= 0xF900 && c.unicode() <= 0xFAFF);
    });
}

inline bool isKatakana(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() >= 0x30A1 && c.unicode() <= 0x30FC;
    });
}

// A dictionary's headwords and their readings in katakana, in EUC-JP, or
// readings given as text (katakana).
struct Dictionary
{
    QSet<QByteArray> words;
    QSet<QByteArray> readings;
    QSet<QString> readingTexts;
};

// Hands each line of the file at `path` to `take`; none when it cannot be opened.
template<typename Take>
void eachLine(const QString &path, Take take)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    while (!f.atEnd())
        take(f.readLine());
}

// The readings of unidic (its lex.csv, UTF-8): the reading of the lexeme
// and the kana of the written form, the 11th and 25th items of a line.
inline Dictionary unidicReadings(const QString &path)
{
    Dictionary out;
    eachLine(path, [&out](const QByteArray &line) {
        const QList<QByteArray> items = line.split(',');
        for (const int at : {10, 24})
            if (items.size() > at && items.at(at) != "*")
                out.readingTexts.insert(QString::fromUtf8(items.at(at)));
    });
    return out;
}

// The readings of SKK's dictionary (EUC-JP): the keys of its entries
// without a conjugated ending, in hiragana, as katakana.
inline Dictionary skkReadings(const QString &path)
{
    Dictionary out;
    eachLine(path, [&out](const QByteArray &line) {
        const qsizetype blank = line.indexOf(' ');
        if (line.startsWith(';') || blank <= 0)
            return;
        const QByteArray key = shiftJisOfEucJp(line.first(blank));
        if (key.isEmpty())
            return;
        QString reading = CodePage932::decode(key);
        bool kana = true;
        for (QChar &c : reading) {
            if (c.unicode() >= 0x3041 && c.unicode() <= 0x3096)
                c = QChar(c.unicode() + 0x60);
            else if (c.unicode() != 0x30FC)
                kana = false;
        }
        if (kana)
            out.readingTexts.insert(reading);
    });
    return out;
}

// The words of mecab-ipadic: the first item of each line of its files; the
// reading is the twelfth.
inline Dictionary ipadicWords(const QString &folder)
{
    Dictionary out;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name)) {
        QFile f(QDir(folder).filePath(name));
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
inline Dictionary naistJdicWords(const QString &path)
{
    QFile f(path);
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

// Every `step`-th item of the list, from the first: a sample spread evenly.
template<typename T>
QList<T> everyNth(const QList<T> &list, qsizetype step)
{
    if (step <= 1)
        return list;
    QList<T> out;
    for (qsizetype i = 0; i < list.size(); i += step)
        out << list.at(i);
    return out;
}

// The words of a word list, one a line in UTF-8, of three characters or
// more: every one up to `most`, else evenly picked through the list.
inline QStringList listedWords(const QString &path, qsizetype most)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList all;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n'))
        if (const QString word = line.trimmed(); word.size() >= 3 && !word.startsWith(u'#'))
            all << word;
    if (all.size() <= most)
        return all;
    QStringList picked;
    for (qsizetype i = 0; i < most; ++i)
        picked << all.at(i * all.size() / most);
    return picked;
}

// One form of name measured both ways; `per`: the bound's base for the
// direction the form is made for (1,000 for words of UTF-8 word lists,
// 10,000 for Japanese names in code page 932).
struct Form
{
    QString name;
    Tally utf8, shiftJis;
    bool utf8Bounded = true, shiftJisBounded = true;
};

// The dictionary's names in code page 932 in every form a name takes, each
// form apart: the headwords alone and with the endings listed names carry,
// those holding a kanji with their katakana half-width (駒ｹ林), the readings
// in half-width katakana alone and beside letters (iﾓｰﾄﾞ, ﾃｸnet, NTTﾃｸHD,
// NTT ﾏｧ, e-ﾏｰﾄ, ﾏｰﾄ.jp), the two-character readings apart (also before a
// blank and capitals: ﾎｻ HD), and each reading
// in Vesslor's own day file of one stock. Every `step`-th headword and
// reading, in sorted order.
inline std::vector<Form> dictionaryForms(const Dictionary &eucJp, qsizetype step, qsizetype *wordCount = nullptr,
                                         qsizetype *readingCount = nullptr)
{
    QSet<QByteArray> words; // as code page 932
    for (const QByteArray &euc : eucJp.words) {
        const QByteArray word = shiftJisOfEucJp(euc);
        if (!word.isEmpty() && CodePage932::wellFormed(word))
            words.insert(word);
    }
    QSet<QString> readings;
    for (const QString &text : eucJp.readingTexts)
        if (const QString half = halfWidthKatakana(text); !half.isEmpty() && isKatakana(text))
            readings.insert(half);
    for (const QByteArray &euc : eucJp.readings) {
        const QByteArray reading = shiftJisOfEucJp(euc);
        if (!reading.isEmpty())
            if (const QString half = halfWidthKatakana(CodePage932::decode(reading)); !half.isEmpty())
                readings.insert(half);
    }
    if (wordCount)
        *wordCount = words.size();
    if (readingCount)
        *readingCount = readings.size();
    std::vector<Form> forms;
    const auto form = [&forms](const QString &name) -> Form & {
        for (Form &f : forms)
            if (f.name == name)
                return f;
        forms.push_back(Form{name, {}, {}});
        return forms.back();
    };
    // Each ending apart: a weight that helps one ending may cost another.
    const QStringList endings = {QString(), QStringLiteral("JAPAN"), QStringLiteral("HD"), QStringLiteral("G"),
                                 QStringLiteral("AG"), QStringLiteral("é"), QStringLiteral("®"),
                                 QStringLiteral("(株)"), QStringLiteral("ﾎｰﾙﾃﾞｨﾝｸﾞｽ"), QStringLiteral("×")};
    QSet<QString> halfWidth, katakanaWords;
    qint64 n = 0;
    for (const QByteArray &word : everyNth(inOrder(words), step)) {
        const QString text = CodePage932::decode(word);
        for (const QString &ending : endings) {
            Form &f = form(ending.isEmpty() ? QStringLiteral("headword") : QStringLiteral("headword, then ") + ending);
            measure(text, ending, n++ % 2 != 0, f.utf8, f.shiftJis);
        }
        if (const QString half = halfWidthKatakana(text); !half.isEmpty()) {
            if (holdsKanji(text))
                halfWidth.insert(half);
            else if (isKatakana(text))
                katakanaWords.insert(half);
        }
    }
    for (const QString &name : inOrder(halfWidth)) {
        Form &f = form(QStringLiteral("kanji with half-width katakana"));
        measure(name, QString(), n++ % 2 != 0, f.utf8, f.shiftJis);
    }
    // The readings in half-width katakana, as names write a Japanese word
    // beside a brand's letters. Their bytes often read as UTF-8 too (ﾃｸ as
    // ø): the letters beside them must not tip them over.
    const QStringList lower = {QStringLiteral("i"), QStringLiteral("e"), QStringLiteral("my"), QStringLiteral("au"),
                               QStringLiteral("web")};
    const QStringList lowerAfter = {QStringLiteral("net"), QStringLiteral("s"), QStringLiteral("web"), QStringLiteral("pro")};
    const std::pair<QString, QString> capitals[] = {{QStringLiteral("NTT"), QStringLiteral("HD")},
                                                    {QStringLiteral("ABC"), QStringLiteral("HD")},
                                                    {QStringLiteral("J"), QStringLiteral("G")},
                                                    {QStringLiteral("KDDI"), QStringLiteral("S")}};
    const QStringList prefixes = {QStringLiteral("e-"), QStringLiteral("neo"), QStringLiteral("i-"), QStringLiteral("x")};
    const QStringList suffixes = {QStringLiteral(".jp"), QStringLiteral("bank"), QStringLiteral("ai"), QStringLiteral("x")};
    // Vesslor's own day file of one stock of each name of the readings' forms,
    // read back by the import. Only a file whose bytes read as UTF-8 can be
    // refused; the rest are counted as read.
    Tally vesslor;
    const auto measure = [&vesslor](const QString &word, const QString &ending, bool dayFile, Tally &utf8,
                                    Tally &shiftJis, const QString &before = QString(), qsizetype wordSize = -1) {
        ReadingMeasure::measure(word, ending, dayFile, utf8, shiftJis, before, wordSize);
        const QString name = before + word + ending;
        const qsizetype size = wordSize < 0 ? name.size() : wordSize;
        vesslor.count(name, size, CodePage932::encode(name).isValidUtf8() && !readAsShiftJis(vesslorDayFile(name)),
                      wordSize < 0 ? word.size() : wordSize);
    };
    // Every two-character reading, however few are sampled else, counted as
    // a name of its own: a two-kana name (ﾃｶ) is a name. And glued after the
    // capitals of a company's initials (NTTﾄｽ, JRﾅｰ), alone and before HD.
    const QStringList initials = {QStringLiteral("NTT"), QStringLiteral("IHI"), QStringLiteral("KDDI"), QStringLiteral("JR"),
                                  QStringLiteral("TDK"), QStringLiteral("NEC"), QStringLiteral("SBI")};
    qint64 r = 0;
    for (const QString &reading : inOrder(readings)) {
        if (reading.size() == 2) {
            const bool day = r % 2 != 0;
            Form &two = form(QStringLiteral("two-character reading alone"));
            measure(reading, QString(), day, two.utf8, two.shiftJis, QString(), 3);
            const QString &first = initials.at(r % initials.size());
            Form &glued = form(QStringLiteral("capitals, then a two-character reading"));
            measure(reading, QString(), day, glued.utf8, glued.shiftJis, first);
            Form &held = form(QStringLiteral("capitals, a two-character reading, HD"));
            measure(reading, QStringLiteral("HD"), day, held.utf8, held.shiftJis, first);
            // A name's first word before a word of capitals (ﾎｻ HD, ﾚｺ TV).
            const QString words[] = {QStringLiteral(" HD"), QStringLiteral(" TV"), QStringLiteral(" IHI")};
            Form &blank = form(QStringLiteral("a two-character reading, a blank, capitals"));
            measure(reading, words[r % 3], day, blank.utf8, blank.shiftJis);
            ++r;
        }
    }
    for (const QString &reading : everyNth(inOrder(readings), step)) {
        const bool day = r % 2 != 0;
        Form &alone = form(QStringLiteral("reading alone"));
        measure(reading, QString(), day, alone.utf8, alone.shiftJis);
        Form &l = form(QStringLiteral("a lower-case word, then the reading"));
        measure(reading, QString(), day, l.utf8, l.shiftJis, lower.at(r % lower.size()));
        Form &a = form(QStringLiteral("the reading, then a lower-case word"));
        measure(reading, lowerAfter.at(r % lowerAfter.size()), day, a.utf8, a.shiftJis);
        const auto &[first, last] = capitals[r % std::size(capitals)];
        Form &c = form(QStringLiteral("capitals, the reading, capitals"));
        measure(reading, last, day, c.utf8, c.shiftJis, first);
        Form &b = form(QStringLiteral("capitals, a blank, the reading"));
        measure(reading, QString(), day, b.utf8, b.shiftJis, first + QLatin1Char(' '));
        // Glued after capitals (NTTﾅｸﾅｻ, KDDIﾆｼﾅｶ), and before HD or G (ﾆｼﾅｶHD).
        Form &g = form(QStringLiteral("capitals, then the reading"));
        measure(reading, QString(), day, g.utf8, g.shiftJis, initials.at(r % initials.size()));
        Form &h = form(QStringLiteral("the reading, then HD or G"));
        measure(reading, r % 2 ? QStringLiteral("HD") : QStringLiteral("G"), day, h.utf8, h.shiftJis);
        for (const QString &prefix : prefixes) {
            Form &p = form(QStringLiteral("%1, then the reading").arg(prefix));
            measure(reading, QString(), day, p.utf8, p.shiftJis, prefix);
        }
        for (const QString &suffix : suffixes) {
            Form &s = form(QStringLiteral("the reading, then %1").arg(suffix));
            measure(reading, suffix, day, s.utf8, s.shiftJis);
        }
        ++r;
    }
    for (const QString &word : everyNth(inOrder(katakanaWords), step)) {
        Form &w = form(QStringLiteral("a lower-case word, then a katakana word half-width"));
        measure(word, QString(), r % 2 != 0, w.utf8, w.shiftJis, lower.at(r % lower.size()));
        // After capitals (ABCﾃﾚﾋﾞ), and a small letter glued after it (ﾓｰﾄﾞi).
        Form &c = form(QStringLiteral("capitals, then a katakana word half-width"));
        measure(word, QString(), r % 2 != 0, c.utf8, c.shiftJis, capitals[r % std::size(capitals)].first);
        Form &a = form(QStringLiteral("a katakana word half-width, then a lower-case letter"));
        measure(word, QStringLiteral("iex").mid(int(r % 3), 1), r % 2 != 0, a.utf8, a.shiftJis);
        ++r;
    }
    forms.push_back(Form{QStringLiteral("Vesslor's day file of each name of the readings' forms"), {}, vesslor});
    return forms;
}

// The listed words in UTF-8, each form apart: alone, capitalised, in capitals, after
// カフェ or 日本, before ジャパン, HD or " HD"; a file of 50 ASCII rows with the
// word in one; a file of a Japanese name beside the word, in both orders.
// `japanese`: names to put beside the words.
inline std::vector<Form> listForms(const QStringList &words, const QStringList &japanese)
{
    std::vector<Form> forms;
    const std::pair<QString, QString> around[] = {{QString(), QString()},
                                                  {QString(), QString()}, // capitalised
                                                  {QStringLiteral("カフェ"), QString()},
                                                  {QStringLiteral("日本"), QString()},
                                                  {QString(), QStringLiteral("ジャパン")},
                                                  {QString(), QStringLiteral("HD")},
                                                  {QString(), QStringLiteral(" HD")},
                                                  {QString(), QStringLiteral("’s")}}; // capitalised, as McDonald’s
    const QString names[] = {QStringLiteral("alone"),      QStringLiteral("capitalised"), QStringLiteral("after カフェ"),
                             QStringLiteral("after 日本"), QStringLiteral("before ジャパン"), QStringLiteral("before HD"),
                             QStringLiteral("before \" HD\""), QStringLiteral("capitalised, before ’s")};
    for (const QString &name : names)
        forms.push_back(Form{name, {}, {}, true, false});
    forms.push_back(Form{QStringLiteral("one row of 50 ASCII rows"), {}, {}, true, false});
    forms.push_back(Form{QStringLiteral("beside a Japanese name"), {}, {}, true, false});
    forms.push_back(Form{QStringLiteral("in capitals"), {}, {}, true, false});
    // The forms the weighing of single letters and signs decides: a name of
    // its first one or two letters beyond Latin, alone or before HD or " HD"
    // (Яо, ፔሩ HD, 현HD), the
    // word after a capital and an apostrophe typed with another key
    // (O´Leary, dʼOceania), after an ordinal (1º de, Adv.ª), with a word of
    // one letter between two (Bosna û Hersek), after ʻ (ʻAmelika), in
    // capitals with ʼ inside (MECʼHIKO), capitals then a middle dot (XYZ·),
    // and an apostrophe typed with another key at its end (Metaʼ, Tigil´).
    const QString more[] = {QStringLiteral("its first letters beyond Latin, alone or before HD"), QStringLiteral("after a capital and an apostrophe"),
                            QStringLiteral("after an ordinal"), QStringLiteral("with a word of one letter"),
                            QStringLiteral("after ʻ"), QStringLiteral("in capitals, ʼ inside"),
                            QStringLiteral("capitals, then a middle dot"), QStringLiteral("its first letters beyond Latin, then G"),
                            QStringLiteral("an apostrophe typed as ʼ, ´ or ʻ at its end")};
    const qsizetype firstMore = qsizetype(forms.size());
    for (const QString &name : more)
        forms.push_back(Form{name, {}, {}, true, false});
    QList<QByteArray> ascii;
    for (int i = 0; i < 49; ++i)
        ascii << oneStockLine(QByteArray("Stock ") + QByteArray::number(i), true);
    qint64 n = 0;
    for (const QString &listed : words) {
        for (size_t f = 0; f < std::size(around); ++f) {
            const QString word = f == 1 || f == 7 ? listed.first(1).toUpper() + listed.sliced(1) : listed;
            measure(word, around[f].second, n++ % 2 != 0, forms[f].utf8, forms[f].shiftJis, around[f].first);
        }
        measure(listed.toUpper(), QString(), n % 2 != 0, forms[10].utf8, forms[10].shiftJis);
        {
            const bool day = n % 2 != 0;
            const QString capital = listed.first(1).toUpper() + listed.sliced(1);
            Form *f = &forms[size_t(firstMore)];
            // Letters of a script beyond Latin: a name of the word's first
            // one or two (Яо, ፔሩ HD, 현HD).
            if (const QChar::Script script = capital.at(0).script(); script != QChar::Script_Latin && capital.at(0).isLetter()) {
                const QString letters = capital.first(n % 2 && capital.size() > 1 && capital.at(1).script() == script ? 2 : 1);
                const QString endings[] = {QString(), QStringLiteral(" HD"), QStringLiteral("HD")};
                measure(letters, endings[n % 3], day, f[0].utf8, f[0].shiftJis);
                // Before G, one letter and two (ᲘG, ইG, ХвG).
                measure(capital.first(1), QStringLiteral("G"), day, f[7].utf8, f[7].shiftJis);
                if (capital.size() > 1 && capital.at(1).script() == script)
                    measure(capital.first(2), QStringLiteral("G"), day, f[7].utf8, f[7].shiftJis);
            }
            const QString apostrophes[] = {QStringLiteral("O´"), QStringLiteral("D´"), QStringLiteral("dʼ"), QStringLiteral("lʼ")};
            measure(capital, QString(), day, f[1].utf8, f[1].shiftJis, apostrophes[n % 4]);
            const QString ordinals[] = {QStringLiteral("1º "), QStringLiteral("2ª "), QStringLiteral("Adv.ª "), QStringLiteral("Eng.º ")};
            measure(capital, QString(), day, f[2].utf8, f[2].shiftJis, ordinals[n % 4]);
            const QString singles[] = {QStringLiteral(" û "), QStringLiteral(" é "), QStringLiteral(" ó "), QStringLiteral(" à ")};
            measure(capital, singles[n % 4] + capital, day, f[3].utf8, f[3].shiftJis);
            measure(capital, QString(), day, f[4].utf8, f[4].shiftJis, QStringLiteral("ʻ"));
            const QString upper = listed.toUpper();
            qsizetype inside = 1; // between two letters, from the third on where the word has one
            for (qsizetype k = std::min<qsizetype>(3, upper.size() - 1); k < upper.size() && inside == 1; ++k)
                if (upper.at(k - 1).isLetter() && upper.at(k).isLetter())
                    inside = k;
            if (upper.at(inside - 1).isLetter() && upper.at(inside).isLetter())
                measure(upper.first(inside) + QStringLiteral("ʼ") + upper.sliced(inside), QString(), day, f[5].utf8, f[5].shiftJis);
            measure(upper, QStringLiteral("·"), day, f[6].utf8, f[6].shiftJis);
            // An apostrophe typed with another key at a word's end (Metaʼ,
            // Tigil´): its bytes are two kana glued to the word (Metaﾊｼ).
            const QString ends[] = {QStringLiteral("ʼ"), QStringLiteral("´"), QStringLiteral("ʻ")};
            measure(capital, ends[n % 3], day, f[8].utf8, f[8].shiftJis);
        }
        const QByteArray bytes = listed.toUtf8();
        if (bytes.size() == listed.size())
            continue; // ASCII alone is alike in both forms
        const QByteArray row = oneStockLine(bytes, true);
        const qsizetype at = (n / 8) % 50;
        QByteArray fifty;
        for (qsizetype i = 0; i < 50; ++i)
            fifty += i == at ? row : ascii.at(i < at ? i : i - 1);
        forms[8].utf8.count(listed, listed.size(), readAsShiftJis(fifty), listed.size());
        if (!japanese.isEmpty()) {
            const QByteArray name = oneStockLine(japanese.at((n / 8) % japanese.size()).toUtf8(), n % 2 == 0);
            const QByteArray foreign = oneStockLine(bytes, n % 2 == 0);
            forms[9].utf8.count(listed, listed.size(), readAsShiftJis(name + foreign) || readAsShiftJis(foreign + name),
                                listed.size());
        }
    }
    return forms;
}

} // namespace ReadingMeasure
