// Which form a file without a mark is read in, measured over the words of
// two Japanese dictionaries (mecab-ipadic, and naist-jdic as
// tools/testdata.sh unpacks it) and the endings listed names carry, and over
// their words holding a kanji with their katakana half-width (駒ｹ林, as older
// brokers' files write names): each name, in a line of the stock-addition
// file or of a day file of 9 items, goes through FileText::decode once in
// UTF-8 and once in code page 932. A UTF-8 file read as code page 932 would
// store its names garbled; a code page 932 file refused as UTF-8 is a file
// of our own writers refused. Words of one or two characters can read alike
// both ways, whatever ending follows them (茉莉JAPAN, 狒狒HD); from three
// characters on, hardly any may go the wrong way, with every ending apart.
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
    // At most 1 in 10,000 names of three characters or more, 20 of all.
    bool withinBounds() const
    {
        return wrong[1] * 10000 <= names[1] && (wrong[0] + wrong[1]) * 10000 <= 20 * (names[0] + names[1]);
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

// The word with its ending in both forms, each in a one-stock line, tallied
// where it is decided wrongly. ASCII alone is alike in both forms and tells
// nothing.
void measure(const QString &word, const QString &ending, bool dayFile, Tally &utf8, Tally &shiftJis)
{
    const QString name = word + ending;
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

// The words of mecab-ipadic: the first item of each line of its files.
QSet<QByteArray> ipadicWords()
{
    QSet<QByteArray> words;
    for (const QString &name : QDir(kIpadic).entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name)) {
        QFile f(QDir(kIpadic).filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QByteArray all = f.readAll();
        for (qsizetype at = 0; at < all.size();) {
            qsizetype end = all.indexOf('\n', at);
            if (end < 0)
                end = all.size();
            const QByteArrayView line(all.constData() + at, end - at);
            at = end + 1;
            const qsizetype comma = line.indexOf(',');
            if (comma > 0)
                words.insert(line.first(comma).toByteArray());
        }
    }
    return words;
}

// The words of naist-jdic: the headword of each entry, as its dictionary for
// ChaSen writes it: (見出し語 (仕舞い 3999)).
QSet<QByteArray> naistJdicWords()
{
    QFile f(kNaistJdic);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = f.readAll();
    const QByteArray headword = "(\xB8\xAB\xBD\xD0\xA4\xB7\xB8\xEC ("; // "(見出し語 (" in EUC-JP
    QSet<QByteArray> words;
    for (qsizetype at = all.indexOf(headword); at >= 0; at = all.indexOf(headword, at)) {
        at += headword.size();
        const qsizetype end = all.indexOf(' ', at);
        if (end < 0)
            break;
        words.insert(all.mid(at, end - at));
    }
    return words;
}

} // namespace

class TestFileText : public QObject
{
    Q_OBJECT
private slots:
    void dictionaryNamesAreReadInTheirOwnForm_data();
    void dictionaryNamesAreReadInTheirOwnForm();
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
    const QSet<QByteArray> eucJp = dictionary == QLatin1String("naist-jdic") ? naistJdicWords() : ipadicWords();
    QVERIFY2(!eucJp.isEmpty(), qPrintable(QStringLiteral("the dictionary of %1 is missing: run %2")
                                .arg(dictionary, dictionary == QLatin1String("naist-jdic") ? QStringLiteral("tools/testdata.sh")
                                                                                             : QStringLiteral("tools/deps.sh"))));
    QSet<QByteArray> words; // as code page 932
    for (const QByteArray &euc : eucJp) {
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
    qint64 n = 0;
    for (const QByteArray &word : std::as_const(words)) {
        const QString text = CodePage932::decode(word);
        for (qsizetype e = 0; e < endings.size(); ++e)
            measure(text, endings.at(e), n++ % 2 != 0, utf8[size_t(e)], shiftJis[size_t(e)]);
        if (holdsKanji(text))
            if (const QString half = halfWidthKatakana(text); !half.isEmpty())
                halfWidth.insert(half);
    }
    for (const QString &name : std::as_const(halfWidth))
        measure(name, QString(), n++ % 2 != 0, halfUtf8, halfShiftJis);
    qInfo().noquote() << dictionary << words.size() << "words," << n << "names";
    QStringList outside;
    const auto check = [&outside](const QString &form, const Tally &tally, const char *direction) {
        const QString figures = form + QLatin1Char(' ') + tally.figures(direction);
        qInfo().noquote() << figures;
        if (!tally.withinBounds())
            outside << figures;
    };
    for (qsizetype e = 0; e < endings.size(); ++e) {
        const QString form = endings.at(e).isEmpty() ? QStringLiteral("plain") : QStringLiteral("ending ") + endings.at(e);
        check(form, utf8[size_t(e)], "UTF-8 read as code page 932");
        check(form, shiftJis[size_t(e)], "code page 932 refused as UTF-8");
    }
    // 三ｯ嶽 in UTF-8 read as code page 932 is 荳会ｽｯ蠍ｽ: the wedged kana of
    // either reading must not weigh alike.
    QVERIFY2(halfWidth.size() > 10000, qPrintable(QString::number(halfWidth.size())));
    check(QStringLiteral("half-width katakana"), halfUtf8, "UTF-8 read as code page 932");
    check(QStringLiteral("half-width katakana"), halfShiftJis, "code page 932 refused as UTF-8");
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join(u'\n')));
}

void TestFileText::deliveredNamesAreReadAsShiftJis()
{
    QStringList names;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("delivered"));
        db.setDatabaseName(TestEnv::deliveredDb());
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        QSqlQuery q(db);
        QVERIFY2(q.exec(QStringLiteral("SELECT NAME FROM COMPANY UNION SELECT NAME FROM URL UNION SELECT GyouNam FROM Gyousyu")),
                 qPrintable(q.lastError().text()));
        while (q.next())
            names << q.value(0).toString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("delivered"));
    QVERIFY(names.size() > 50);
    QByteArray together;
    for (const QString &name : std::as_const(names)) {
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
