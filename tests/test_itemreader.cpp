#include "codepage932.h"
#include "itemreader.h"
#include "scanwork.h"

#include <QtTest>

class TestItemReader : public QObject
{
    Q_OBJECT
private slots:
    void items_data();
    void items();
    void recordsSpanLines();
    void aCheckRefusesARecordByItsItem();
    void pageJoinedWithoutSeparators();
    void hostileInputIsLinear();
    void nulFoundByItemAndLine_data();
    void nulFoundByItemAndLine();
    void nulCountedOverRecords();
    void cutFoundByRecordLineAndItem_data();
    void cutFoundByRecordLineAndItem();
    void blankLinesBetweenRecordsHoldNoItem();
};

void TestItemReader::items_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("quoted and bare") << "\"7203\",\"トヨタ\",1234,-5\r\n" << QStringList{"7203", "トヨタ", "1234", "-5"};
    QTest::newRow("comma inside quotes") << "\"a,b\",c\r\n" << QStringList{"a,b", "c"};
    QTest::newRow("line end inside quotes") << "\"a\r\nb\",c" << QStringList{"a\r\nb", "c"};
    QTest::newRow("blanks around bare items") << "  12 ,\t x y \r\n" << QStringList{"12", "x y"};
    QTest::newRow("null word stays text") << "#NULL#,\"\",1\r\n" << QStringList{"#NULL#", "", "1"};
    QTest::newRow("text after closing quote dropped") << "\"ab\"cd,e" << QStringList{"ab", "e"};
    QTest::newRow("unclosed quote runs to the end") << "\"ab,c" << QStringList{"ab,c"};
    QTest::newRow("lone CR and LF separate") << "a\rb\nc" << QStringList{"a", "b", "c"};
    QTest::newRow("empty line is an empty item") << "a\r\n\r\nb\r\n" << QStringList{"a", "", "b"};
    QTest::newRow("no final line end") << "a,b" << QStringList{"a", "b"};
    QTest::newRow("empty text has no item") << "" << QStringList{};
}

void TestItemReader::items()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QCOMPARE(ItemReader::items(text), expected);
    // A page read back is the same items with nothing between them; the
    // caller's text stays as it was.
    const QString before(text.constData(), text.size());
    QCOMPARE(ItemReader::joined(text), expected.join(QString()));
    QCOMPARE(text, before);
}

// The NUL (written "@" here) is found in the item that holds it, counted over
// the whole text, on the line where it stands; the item is quoted as it
// stands, without its separator.
void TestItemReader::nulFoundByItemAndLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("item"); // -1: none
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("quoted");
    QTest::newRow("none") << "a,b\r\nc" << -1 << 0 << "";
    QTest::newRow("first item") << "@a,b" << 0 << 1 << "@a";
    QTest::newRow("bare, later line") << "a,b\r\nc,d@e\r\nf" << 3 << 2 << "d@e";
    QTest::newRow("last, no line end") << "a\nb@" << 1 << 2 << "b@";
    QTest::newRow("lone CR and LF count as lines") << "a\rb\nc\r\n,@" << 4 << 4 << "@";
    QTest::newRow("quoted over lines") << "x,\"a\r\nb@\",y" << 1 << 2 << "a\r\nb@";
    QTest::newRow("after the closing quote") << "x,\"ab\"@\r\ny" << 1 << 1 << "\"ab\"@";
    QTest::newRow("empty item before") << "a,,@" << 2 << 1 << "@";
}

void TestItemReader::nulFoundByItemAndLine()
{
    QFETCH(QString, text);
    QFETCH(int, item);
    QFETCH(int, line);
    QFETCH(QString, quoted);
    text.replace(QLatin1Char('@'), QChar(0));
    const auto found = ItemReader::findNul(text);
    QCOMPARE(found.has_value(), item >= 0);
    if (!found)
        return;
    QCOMPARE(found->item, qsizetype(item));
    QCOMPARE(found->line, qsizetype(line));
    QCOMPARE(found->text, quoted.replace(QLatin1Char('@'), QChar(0)));
}

// Blank lines where a record begins hold none of its items, so the NUL's
// place in its record does not move with them.
void TestItemReader::nulCountedOverRecords()
{
    const QString text = QStringLiteral("a,b,c\r\n\r\n  \r\nd,e") + QChar(0) + QStringLiteral(",f\r\n");
    const auto found = ItemReader::findNul(text, 3);
    QVERIFY(found);
    QCOMPARE(found->item % 3, qsizetype(1));
    QCOMPARE(found->line, qsizetype(4));
    // Counted over the whole text, each blank line is an item.
    QCOMPARE(ItemReader::findNul(text)->item, qsizetype(6));
}

// Records of three items. A record may stand on several lines, but its last
// item ends its line, and the text ends with a line end: a record cut short
// that keeps its line end makes the next one end inside a line.
void TestItemReader::cutFoundByRecordLineAndItem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind"); // -1: whole
    QTest::addColumn<int>("recordLine");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("value");
    const int inside = ItemReader::Cut::EndsInsideLine, ends = ItemReader::Cut::TextEndsInsideRecord,
              noEnd = ItemReader::Cut::NoLastLineEnd;
    QTest::newRow("whole") << "a,b,c\r\nd,e,f\r\n" << -1 << 0 << 0 << 0 << "";
    QTest::newRow("records over lines") << "a\r\nb,c\r\nd,e\nf\r" << -1 << 0 << 0 << 0 << "";
    QTest::newRow("quoted comma and line end") << "\"a,\r\nx\",b,c\r\n" << -1 << 0 << 0 << 0 << "";
    QTest::newRow("blank lines between records") << "\r\na,b,c\r\n \t\r\n\r\nd,e,f\r\n\r\n  " << -1 << 0 << 0 << 0 << "";
    QTest::newRow("empty text") << "" << -1 << 0 << 0 << 0 << "";
    QTest::newRow("a record cut short keeps its line end")
        << "a,b,c\r\nd,e\r\nf,g,h\r\n" << inside << 2 << 3 << 2 << "f";
    QTest::newRow("a line of too many items") << "a,b,c,x\r\nd,e,f\r\n" << inside << 1 << 1 << 2 << "c";
    QTest::newRow("an empty item after the last") << "a,b,\"c\",\r\n" << inside << 1 << 1 << 2 << "c";
    QTest::newRow("lines counted inside quotes")
        << "\"a\r\nb\",c,d\r\ne,f,g,h\r\n" << inside << 3 << 3 << 2 << "g";
    QTest::newRow("a blank line inside a record is an item") << "a\r\n\r\nb,c\r\n" << inside << 1 << 3 << 2 << "b";
    QTest::newRow("the text ends inside a record") << "a,b,c\r\nd,e\r\n" << ends << 2 << 2 << 2 << "";
    QTest::newRow("the text ends after a comma") << "a,b,c\r\nd," << ends << 2 << 2 << 1 << "";
    QTest::newRow("the text ends inside an item") << "a,b,c\r\nd,e" << ends << 2 << 2 << 2 << "";
    QTest::newRow("no last line end") << "a,b,c\r\nd,e,f" << noEnd << 2 << 2 << 2 << "f";
    QTest::newRow("a blank last item without its line end") << "a,b,c\r\nd,e, " << ends << 2 << 2 << 2 << "";
    QTest::newRow("an unclosed quote runs to the end")
        << "a,b,c\r\nd,\"e,f\r\ng,h,i\r\n" << int(ItemReader::Cut::QuoteRunsToEnd) << 2 << 2 << 1 << "e,f\r\ng,h,i\r\n";
    QTest::newRow("a quote inside a quoted item")
        << "a,b,c\r\n\"d \"x\" y\",e,f\r\n" << int(ItemReader::Cut::TextAfterQuote) << 2 << 2 << 0 << "d ";
    QTest::newRow("a quote that closes on a later line, text after it")
        << "a,\"b,c\r\nd\"x,e,f\r\n" << int(ItemReader::Cut::TextAfterQuote) << 1 << 1 << 1 << "b,c\r\nd";
    QTest::newRow("blanks after a closing quote") << "\"a\" ,b,\"c\"\t\r\n" << -1 << 0 << 0 << 0 << "";
}

void TestItemReader::cutFoundByRecordLineAndItem()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(int, recordLine);
    QFETCH(int, line);
    QFETCH(int, item);
    QFETCH(QString, value);
    const auto cut = ItemReader::findCut(text, 3);
    QCOMPARE(cut.has_value(), kind >= 0);
    if (!cut)
        return;
    QCOMPARE(int(cut->kind), kind);
    QCOMPARE(cut->recordLine, qsizetype(recordLine));
    QCOMPARE(cut->line, qsizetype(line));
    QCOMPARE(cut->item, item);
    QCOMPARE(cut->text, value);
}

void TestItemReader::blankLinesBetweenRecordsHoldNoItem()
{
    ItemReader reader(QStringLiteral("\r\n1,2\r\n  \r\n\r\n3,\r\n4"));
    QStringList rec;
    reader.skipBlankLines();
    QVERIFY(reader.nextRecord(2, rec));
    QCOMPARE(rec, (QStringList{"1", "2"}));
    reader.skipBlankLines();
    QVERIFY(reader.nextRecord(1, rec));
    QCOMPARE(rec, QStringList{"3"});
    // Inside a line a blank and a line end are an item: nothing is passed over.
    reader.skipBlankLines();
    QVERIFY(reader.nextRecord(2, rec));
    QCOMPARE(rec, (QStringList{"", "4"}));
}

void TestItemReader::recordsSpanLines()
{
    ItemReader reader(QStringLiteral("1,2\r\n3\r\n4,5,6\r\n7,8"));
    QStringList rec;
    QVERIFY(reader.nextRecord(3, rec));
    QCOMPARE(rec, (QStringList{"1", "2", "3"}));
    QVERIFY(reader.nextRecord(3, rec));
    QCOMPARE(rec, (QStringList{"4", "5", "6"}));
    QVERIFY(!reader.atEnd());
    QVERIFY(!reader.nextRecord(3, rec)); // cut off: two of three items
    QCOMPARE(rec, (QStringList{"7", "8"}));
    QVERIFY(reader.atEnd());
    QString item;
    QVERIFY(!reader.next(item));
}

void TestItemReader::pageJoinedWithoutSeparators()
{
    // A second byte 0x2C (",") of a pair stays inside its character.
    const QString page = CodePage932::decode(QByteArray("<td>1,234,000</td>\r\n<a href=\"x\">\x88\x2C</a>\r\n\"q\"\r\n"));
    QCOMPARE(ItemReader::joined(page), QString::fromUtf8("<td>1234000</td><a href=\"x\">") + page.mid(page.indexOf("\">") + 2, 1) + "</a>q");
}

// A record the reader's own check refuses is named by the line of the item
// refused, the record over two lines; records before it are put to the check
// in order, and a record cut short is found first when it comes first.
void TestItemReader::aCheckRefusesARecordByItsItem()
{
    QList<qsizetype> checked;
    const ItemReader::RecordCheck check = [&checked](qsizetype index, std::span<const ItemReader::ItemView> r)
        -> std::optional<ItemReader::Objection> {
        checked << index;
        if (r[1].text == u"bad")
            return ItemReader::Objection{1, QStringLiteral("使えません。")};
        return std::nullopt;
    };
    const auto cut = ItemReader::findCut(QStringLiteral("a,b,c\r\nd\r\n\"bad\",f\r\ng,h,i\r\n"), 3, check);
    QVERIFY(cut);
    QCOMPARE(int(cut->kind), int(ItemReader::Cut::Refused));
    QCOMPARE(cut->recordLine, qsizetype(2));
    QCOMPARE(cut->line, qsizetype(3));
    QCOMPARE(cut->item, 1);
    QCOMPARE(checked, (QList<qsizetype>{0, 1}));
    QCOMPARE(cut->describe({QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")}, QStringLiteral("項目")),
             QStringLiteral("3行目の2番目の項目（二）「bad」は使えません。"));
    // The last record without its line end: the advice only when the check takes it.
    const auto last = ItemReader::findCut(QStringLiteral("a,b,c\r\nd,bad,f"), 3, check);
    QVERIFY(last && last->kind == ItemReader::Cut::NoLastLineEnd && !last->wholeWithLineEnd);
    const auto good = ItemReader::findCut(QStringLiteral("a,b,c\r\nd,e,\"f\""), 3, check);
    QVERIFY(good && good->kind == ItemReader::Cut::NoLastLineEnd && good->wholeWithLineEnd);
    // What a writer may put between quotes.
    QCOMPARE(ItemReader::unquotable(u"ABC \"Japan\", Ltd"), QStringLiteral("「\"」を含むため"));
    QCOMPARE(ItemReader::unquotable(u"新規,一号"), QString());
}

void TestItemReader::hostileInputIsLinear()
{
    // Each character of a hostile 5 MB text is looked at a few times at
    // most, however the items fall: a walk that went back over the text for
    // each item would look at it millions of times.
    const qsizetype size = 5 * 1024 * 1024;
    const QString quotes(size, QLatin1Char('"')), commas(size, QLatin1Char(',')), blanks(size, QLatin1Char(' '));
    const QString open = QLatin1Char('"') + QString(size, QLatin1Char('x'));
    for (const QString *text : {&quotes, &commas, &blanks, &open}) {
        ScanWork::reset();
        const QStringList items = ItemReader::items(*text);
        QVERIFY(!items.isEmpty());
        QVERIFY2(ScanWork::total() <= 4 * size, qPrintable(QString::number(ScanWork::total())));
        ScanWork::reset();
        ItemReader::findCut(*text, 14);
        QVERIFY2(ScanWork::total() <= 4 * size, qPrintable(QString::number(ScanWork::total())));
    }
    QCOMPARE(ItemReader::items(commas).size(), commas.size());
    const QString twoLines = QString(size, QLatin1Char('x')) + QStringLiteral("\r\n") + QString(size, QLatin1Char('y'));
    ScanWork::reset();
    ItemReader lines(twoLines);
    while (!lines.atEnd())
        lines.restOfLine();
    QVERIFY2(ScanWork::total() <= 4 * twoLines.size(), qPrintable(QString::number(ScanWork::total())));
}

QTEST_GUILESS_MAIN(TestItemReader)
#include "test_itemreader.moc"
