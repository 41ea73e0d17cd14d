#include "pricecsv.h"

#include "codepage932.h"
#include "filetext.h"
#include "itemreader.h"
#include "quotedexcerpt.h"
#include "stockcode.h"
#include "vbruntime.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <vector>

namespace {

const QString kNull = QStringLiteral("#NULL#");
const QString kCrLf = QStringLiteral("\r\n");

QVariant trimmedText(const PriceCsv::Item &item)
{
    if (item.isNull())
        return QVariant();
    return Vb::Trim(item.text);
}

// The year-high and year-low dates of #NULL#: the empty text, which the
// tables keep apart from Null (a null QString would be stored as Null).
QVariant emptyText()
{
    return QVariant(QString(QLatin1String("")));
}

QVariant unchangedText(const PriceCsv::Item &item)
{
    if (item.isNull())
        return QVariant();
    return item.text;
}

// Ritu, Stock, Yhi and Yli of a day file: #NULL# counts as 0, anything else
// goes through the column's own conversion.
QVariant zeroWhenNull(const PriceCsv::Item &item)
{
    return item.isNull() ? QVariant(0) : PriceCsv::toLong(item);
}

// The rate is a Single: a figure beyond its range is as unreadable as one
// that is no number, and leaves the column empty.
QVariant rate(const PriceCsv::Item &item)
{
    if (item.isNull())
        return QVariant(0.0);
    const auto v = Vb::CSng(item.text);
    if (!v)
        return QVariant();
    return double(*v);
}

// The code a record is stored under; "" when its item is no code.
QString codeOf(const PriceCsv::Item &item, const QSet<QString> &held)
{
    return item.isNull() ? QString() : StockCode::readerCode(item.text, held);
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString textItem(const QVariant &v)
{
    return v.isNull() ? kNull : quoted(v.toString());
}

QString numberItem(const QVariant &v)
{
    if (v.isNull())
        return kNull;
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (ok && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float)
        return QString::number(n);
    const double d = v.toDouble();
    if (d == std::trunc(d) && std::fabs(d) < 1e15)
        return QString::number(qlonglong(d));
    return QString::number(d, 'f', 4);
}

// The rate of change as the shortest plain decimal that reads back as the
// same stored value.
QString rateItem(const QVariant &v)
{
    if (v.isNull())
        return kNull;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, float(v.toDouble()), std::chars_format::fixed);
    return QString::fromLatin1(buf, int(res.ptr - buf));
}

QString off()
{
    return QStringLiteral("\"\"");
}

} // namespace

void PriceCsv::forEachRecord(const QByteArray &bytes, int itemsPerRecord, const std::function<void(Record)> &take)
{
    forEachRecord(CodePage932::decode(bytes), itemsPerRecord, take);
}

void PriceCsv::forEachRecord(const QString &text, int itemsPerRecord, const std::function<void(Record)> &take)
{
    if (itemsPerRecord <= 0)
        return;
    // One record's worth of items, filled again for each record.
    std::vector<Item> record(static_cast<size_t>(itemsPerRecord));
    ItemReader reader(text);
    for (;;) {
        reader.skipBlankLines();
        if (reader.atEnd())
            return;
        for (Item &item : record) {
            if (!reader.next(item.text))
                return;
            item.quoted = reader.lastQuoted();
        }
        take(Record(record.data(), record.size()));
    }
}

QDate PriceCsv::parseDate(const QString &text)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{4})\\s*(?:[/\\-.]|年)\\s*(\\d{1,2})\\s*(?:[/\\-.]|月)\\s*(\\d{1,2})\\s*日?\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return QDate();
    const QString sep = text.trimmed();
    // "年" goes with "月" and "日"; a slash or dash date does not end in "日".
    const bool kanji = sep.contains(QStringLiteral("年"));
    if (kanji != sep.contains(QStringLiteral("月")))
        return QDate();
    if (!kanji && sep.endsWith(QStringLiteral("日")))
        return QDate();
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

QVariant PriceCsv::toLong(const Item &item)
{
    if (item.isNull())
        return QVariant();
    const auto v = Vb::CLng(Vb::Trim(item.text));
    return v ? QVariant(*v) : QVariant();
}

std::optional<PriceRow> PriceCsv::dayRow(const Record r, const QDate &day, const QSet<QString> &held)
{
    QString code = codeOf(r[0], held);
    if (code.isEmpty())
        return std::nullopt;
    PriceRow row;
    row.ymd = day;
    row.scode = std::move(code);
    row.name = trimmedText(r[1]);
    row.stt = toLong(r[2]);
    row.hi = toLong(r[3]);
    row.low = toLong(r[4]);
    row.end = toLong(r[5]);
    row.yes = unchangedText(r[6]);
    row.ritu = rate(r[7]);
    row.stock = zeroWhenNull(r[8]);
    row.yhi = zeroWhenNull(r[9]);
    row.yhmd = r[10].isNull() ? emptyText() : QVariant(r[10].text);
    row.yli = zeroWhenNull(r[11]);
    row.ylmd = r[12].isNull() ? emptyText() : QVariant(r[12].text);
    row.market = trimmedText(r[13]);
    return row;
}

QList<PriceRow> PriceCsv::dayRows(const QByteArray &bytes, const QDate &day, const QSet<QString> &held)
{
    return dayRows(CodePage932::decode(bytes), day, held);
}

QList<PriceRow> PriceCsv::dayRows(const QString &text, const QDate &day, const QSet<QString> &held)
{
    QList<PriceRow> out;
    out.reserve(text.count(QLatin1Char('\n')) + 1); // a record a line
    forEachRecord(text, 14, [&](const Record r) {
        if (std::optional<PriceRow> row = dayRow(r, day, held))
            out.append(std::move(*row));
    });
    return out;
}

QList<PriceRow> PriceCsv::day9Rows(const QByteArray &bytes, const QSet<QString> &held)
{
    return day9Rows(CodePage932::decode(bytes), held);
}

QList<PriceRow> PriceCsv::day9Rows(const QString &text, const QSet<QString> &held)
{
    QList<PriceRow> out;
    forEachRecord(text, 9, [&](const Record r) {
        QString code = codeOf(r[1], held);
        if (code.isEmpty())
            return;
        PriceRow row;
        row.ymd = r[0].isNull() ? QDate() : parseDate(r[0].text);
        row.scode = std::move(code);
        row.name = trimmedText(r[2]);
        row.stt = toLong(r[3]);
        row.hi = toLong(r[4]);
        row.low = toLong(r[5]);
        row.end = toLong(r[6]);
        row.yes = QStringLiteral("0");
        row.stock = toLong(r[7]);
        const QVariant market = trimmedText(r[8]);
        const QString m = market.toString();
        if (m == QLatin1String("1") || m == QLatin1String("2"))
            row.market = m;
        else if (m == QLatin1String("3"))
            row.market = QStringLiteral("4");
        out.append(std::move(row));
    });
    return out;
}

QList<PriceRow> PriceCsv::stockYearRows(const QByteArray &bytes, const QString &scode, const QString &name,
                                        const QString &market)
{
    return stockYearRows(CodePage932::decode(bytes), scode, name, market);
}

QList<PriceRow> PriceCsv::stockYearRows(const QString &text, const QString &scode, const QString &name,
                                        const QString &market)
{
    QList<PriceRow> out;
    forEachRecord(text, 7, [&](const Record r) {
        PriceRow row;
        row.ymd = r[0].isNull() ? QDate() : parseDate(r[0].text);
        row.scode = Vb::Trim(scode);
        row.name = Vb::Trim(name);
        row.market = market;
        row.stt = toLong(r[1]);
        row.hi = toLong(r[2]);
        row.low = toLong(r[3]);
        row.end = toLong(r[4]);
        row.yes = unchangedText(r[5]);
        row.stock = toLong(r[6]);
        out.append(std::move(row));
    });
    return out;
}

QString PriceCsv::dayLine(const PriceRow &row, const DayColumns &c)
{
    QStringList items;
    items << quoted(row.scode);
    items << (c.name ? textItem(row.name) : off());
    items << (c.stt ? numberItem(row.stt) : off());
    items << (c.hi ? numberItem(row.hi) : off());
    items << (c.low ? numberItem(row.low) : off());
    items << (c.end ? numberItem(row.end) : off());
    items << (c.yes ? textItem(row.yes) : off());
    items << (c.ritu ? rateItem(row.ritu) : off());
    items << (c.stock ? numberItem(row.stock) : off());
    items << (c.yhi ? numberItem(row.yhi) : off());
    items << (c.yhmd ? textItem(row.yhmd) : off());
    items << (c.yli ? numberItem(row.yli) : off());
    items << (c.ylmd ? textItem(row.ylmd) : off());
    items << (c.market ? textItem(row.market) : off());
    return items.join(QLatin1Char(',')) + kCrLf;
}

QString PriceCsv::day9Line(const PriceRow &row)
{
    // The outside source's market numbers: first section 1, second 2, over the counter 3.
    QVariant market = row.market;
    if (market.toString() == QLatin1String("4"))
        market = QStringLiteral("3");
    QStringList items;
    items << quoted(row.ymd.toString(QStringLiteral("yyyy/MM/dd"))) << quoted(row.scode) << textItem(row.name)
          << numberItem(row.stt) << numberItem(row.hi) << numberItem(row.low) << numberItem(row.end)
          << numberItem(row.stock) << textItem(market);
    return items.join(QLatin1Char(',')) + kCrLf;
}

QString PriceCsv::stockYearLine(const PriceRow &row, const StockYearColumns &c)
{
    QStringList items;
    items << quoted(row.ymd.toString(QStringLiteral("yyyy/MM/dd")));
    items << (c.stt ? numberItem(row.stt) : off());
    items << (c.hi ? numberItem(row.hi) : off());
    items << (c.low ? numberItem(row.low) : off());
    items << (c.end ? numberItem(row.end) : off());
    items << (c.yes ? textItem(row.yes) : off());
    items << (c.stock ? numberItem(row.stock) : off());
    return items.join(QLatin1Char(',')) + kCrLf;
}

QByteArray PriceCsv::dayFile(const QList<PriceRow> &rows, const DayColumns &columns)
{
    QString text;
    for (const PriceRow &r : rows)
        text += dayLine(r, columns);
    return CodePage932::encode(text);
}

QByteArray PriceCsv::day9File(const QList<PriceRow> &rows)
{
    QString text;
    for (const PriceRow &r : rows)
        text += day9Line(r);
    return CodePage932::encode(text);
}

QByteArray PriceCsv::stockYearFile(const QList<PriceRow> &rows, const StockYearColumns &columns)
{
    QString text;
    for (const PriceRow &r : rows)
        text += stockYearLine(r, columns);
    return CodePage932::encode(text);
}

QStringList PriceCsv::dayItems()
{
    return {QStringLiteral("銘柄コード"), QStringLiteral("銘柄名"),     QStringLiteral("始値"),
            QStringLiteral("高値"),       QStringLiteral("安値"),       QStringLiteral("終値"),
            QStringLiteral("前日比"),     QStringLiteral("値上がり率"), QStringLiteral("出来高"),
            QStringLiteral("年初来高値"), QStringLiteral("年初来高値月日"), QStringLiteral("年初来安値"),
            QStringLiteral("年初来安値月日"), QStringLiteral("市場")};
}

QStringList PriceCsv::day9Items()
{
    return {QStringLiteral("日付"), QStringLiteral("銘柄コード"), QStringLiteral("銘柄名"),
            QStringLiteral("始値"), QStringLiteral("高値"),       QStringLiteral("安値"),
            QStringLiteral("終値"), QStringLiteral("出来高"),     QStringLiteral("市場")};
}

QStringList PriceCsv::stockYearItems()
{
    return {QStringLiteral("日付"), QStringLiteral("始値"),   QStringLiteral("高値"),  QStringLiteral("安値"),
            QStringLiteral("終値"), QStringLiteral("前日比"), QStringLiteral("出来高")};
}

namespace {

bool isCodeText(const ItemReader::ItemView &item, const QSet<QString> &held)
{
    // Most codes are digits alone: told at once, without the general test.
    if (!item.text.isEmpty() && item.text.size() <= 5
        && std::all_of(item.text.begin(), item.text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return true;
    return (item.quoted || item.text != QLatin1String("#NULL#"))
           && !StockCode::readerCode(item.text, held).isEmpty();
}

QDate dateOf(const ItemReader::ItemView &item)
{
    if (!item.quoted && item.text == QLatin1String("#NULL#"))
        return QDate();
    return PriceCsv::parseDate(item.text.toString());
}

// A heading: the file's first record, whose code and figures are all words
// (a record of figures whose code alone is no number is a stock's record
// that cannot be stored).
bool isHeading(qsizetype index, std::span<const ItemReader::ItemView> r, int code, std::initializer_list<int> figures,
               const QSet<QString> &held)
{
    return index == 0 && !isCodeText(r[size_t(code)], held)
           && std::none_of(figures.begin(), figures.end(),
                           [&r](int k) { return Vb::IsNumeric(r[size_t(k)].text.toString()); });
}

const QString kNoCode = StockCode::refusal();
const QString kNoDate = QStringLiteral("日付として読めません。");

// The records that could not be stored where their figures belong: a code
// that is no number, a date of another day or year. A heading may stand
// first, and is passed over as the import passes it over.
ItemReader::RecordCheck recordCheck(PriceCsv::Layout layout, const QDate &day, const QSet<QString> &held)
{
    using Objection = std::optional<ItemReader::Objection>;
    switch (layout) {
    case PriceCsv::Layout::Day:
        return [&held](qsizetype index, std::span<const ItemReader::ItemView> r) -> Objection {
            if (isCodeText(r[0], held) || isHeading(index, r, 0, {2, 3, 4, 5, 8}, held))
                return std::nullopt;
            return ItemReader::Objection{0, kNoCode};
        };
    case PriceCsv::Layout::Day9:
        return [day, &held](qsizetype index, std::span<const ItemReader::ItemView> r) -> Objection {
            if (isHeading(index, r, 1, {3, 4, 5, 6, 7}, held))
                return std::nullopt;
            if (!isCodeText(r[1], held))
                return ItemReader::Objection{1, kNoCode};
            const QDate date = dateOf(r[0]);
            if (!date.isValid())
                return ItemReader::Objection{0, kNoDate};
            if (date != day)
                return ItemReader::Objection{
                    0, QStringLiteral("ファイル名の日（%1）の日付ではありません。1件の日付はファイル名の日と同じはずです。")
                           .arg(day.toString(QStringLiteral("yyyy/MM/dd")))};
            return std::nullopt;
        };
    case PriceCsv::Layout::StockYear:
        return [day](qsizetype index, std::span<const ItemReader::ItemView> r) -> Objection {
            const QDate date = dateOf(r[0]);
            if (!date.isValid() && std::none_of(r.begin() + 1, r.begin() + 5, [](const ItemReader::ItemView &v) {
                    return Vb::IsNumeric(v.text.toString());
                }) && index == 0)
                return std::nullopt; // a heading
            if (!date.isValid())
                return ItemReader::Objection{0, kNoDate};
            if (date.year() != day.year())
                return ItemReader::Objection{
                    0, QStringLiteral("ファイル名の年（%1年）の日付ではありません。").arg(day.year(), 4, 10, QLatin1Char('0'))};
            return std::nullopt;
        };
    }
    return {};
}

} // namespace

namespace {

// The line of the character at pos, from 1 (CR LF, CR and LF end a line).
qsizetype lineAt(const QString &text, qsizetype pos)
{
    qsizetype line = 1;
    for (qsizetype i = 0; i < pos && i < text.size(); ++i)
        if (text.at(i) == u'\n' || (text.at(i) == u'\r' && (i + 1 >= text.size() || text.at(i + 1) != u'\n')))
            ++line;
    return line;
}

// A file holding one day and code twice with other figures: the table would
// keep one and the other file's row would be told another's. `repeats` are
// the records (by where they begin) whose keys as written (a code, a date)
// meet an earlier record's; only those are converted and compared. Named by
// the lines of the first two such records; nothing when there are none.
QString repeatedRow(const QString &text, PriceCsv::Layout layout, const QDate &day, const QSet<QString> &held,
                    const QList<std::pair<qsizetype, qsizetype>> &repeats)
{
    using PriceCsv::Layout;
    const int n = layout == Layout::Day ? 14 : layout == Layout::Day9 ? 9 : 7;
    // The record that begins at `start`, as the import converts it.
    const auto rowAt = [&](qsizetype start) -> std::optional<PriceRow> {
        const QString rest = text.mid(start);
        ItemReader reader(rest);
        std::vector<PriceCsv::Item> record(static_cast<size_t>(n));
        for (PriceCsv::Item &item : record) {
            if (!reader.next(item.text))
                return std::nullopt;
            item.quoted = reader.lastQuoted();
        }
        if (layout == Layout::Day)
            return PriceCsv::dayRow(PriceCsv::Record(record.data(), record.size()), day, held);
        const QString own = rest.left(reader.position());
        const QList<PriceRow> rows = layout == Layout::Day9
                                         ? PriceCsv::day9Rows(own, held)
                                         : PriceCsv::stockYearRows(own, QStringLiteral("0"), QString(), QString());
        if (rows.isEmpty())
            return std::nullopt;
        return rows.first();
    };
    const auto figures = [](const PriceRow &r) {
        QStringList out;
        for (const QVariant &v : {r.stt, r.hi, r.low, r.end, r.yes, r.stock})
            out << (v.isNull() ? QStringLiteral("#NULL#") : v.toString());
        return out;
    };
    for (const auto &[earlier, later] : repeats) {
        const std::optional<PriceRow> first = rowAt(earlier);
        const std::optional<PriceRow> second = rowAt(later);
        if (first && second && first->ymd.isValid() && first->ymd == second->ymd
            && Vb::Trim(first->scode) == Vb::Trim(second->scode) && figures(*first) != figures(*second))
            return QStringLiteral("ファイルが壊れています。%1行目と%2行目は、日付と銘柄コードが同じで、株価が違います。")
                .arg(lineAt(text, earlier))
                .arg(lineAt(text, later));
    }
    return QString();
}

} // namespace

QString PriceCsv::refusal(const QString &text, Layout layout, const QDate &day, const QSet<QString> &held)
{
    const QStringList items = layout == Layout::Day    ? dayItems()
                              : layout == Layout::Day9 ? day9Items()
                                                       : stockYearItems();
    const qsizetype nul = text.indexOf(QChar(0));
    // Each record's key as written (the code of a day file, the date and
    // code of a day file of 9, the date of a stock-year file), taken on the
    // same walk: a record whose key meets an earlier one's is compared after.
    const ItemReader::RecordCheck check = recordCheck(layout, day, held);
    // Views into the text, compared without a copy; a key in lower case
    // (a code such as 130a) is compared in capitals, kept aside.
    using Key = std::pair<QStringView, QStringView>;
    QHash<Key, qsizetype> keys;
    keys.reserve(text.size() / 64 + 1);
    QList<QString> capitals;
    QList<std::pair<qsizetype, qsizetype>> repeats;
    const auto folded = [&capitals](QStringView v) {
        v = v.trimmed();
        if (std::none_of(v.begin(), v.end(), [](QChar c) { return c.isLower(); }))
            return v;
        capitals.append(v.toString().toUpper());
        return QStringView(capitals.last());
    };
    const ItemReader::RecordCheck keyed = [&](qsizetype index, std::span<const ItemReader::ItemView> r) {
        std::optional<ItemReader::Objection> objection = check(index, r);
        if (!objection) {
            const Key key{folded(r[0].text), layout == Layout::Day9 ? folded(r[1].text) : QStringView()};
            qsizetype start = r[0].start;
            while (start > 0 && text.at(start - 1) != u'\n' && text.at(start - 1) != u'\r')
                --start;
            const auto earlier = keys.constFind(key);
            if (earlier == keys.constEnd())
                keys.insert(key, start);
            else
                repeats.append({*earlier, start});
        }
        return objection;
    };
    if (std::optional<ItemReader::Cut> cut = ItemReader::findCut(text, int(items.size()), keyed)) {
        // A NUL is a fault of its own that a line end does not mend.
        if (nul >= 0)
            cut->wholeWithLineEnd = false;
        const bool damaged = cut->kind != ItemReader::Cut::Refused;
        return (damaged ? QStringLiteral("ファイルが壊れています。") : QString()) + cut->describe(items, QStringLiteral("項目"));
    }
    if (nul < 0)
        return repeatedRow(text, layout, day, held, repeats);
    const std::optional<ItemReader::Found> found = ItemReader::findNul(text, int(items.size()));
    if (!found)
        return QString();
    const qsizetype item = found->item % items.size();
    return QStringLiteral("%1行目の%2番目の項目（%3）の値%4は NUL 文字を含むため使えません。")
        .arg(QString::number(found->line), QString::number(item + 1), items.at(item), ItemReader::shownValue(found->text));
}

QString PriceCsv::refusal(const QByteArray &bytes, Layout layout, const QDate &day, const QSet<QString> &held)
{
    const FileText::Read read = FileText::decode(bytes);
    return read.refusal.isEmpty() ? refusal(read.text, layout, day, held) : read.refusal;
}

QString PriceCsv::dayLineRefusal(const PriceRow &row, const DayColumns &c, const QSet<QString> &held)
{
    const QString readBack = StockCode::readerCode(row.scode, held);
    if (readBack != row.scode)
        return QStringLiteral("銘柄コード「%1」は、CSVファイルに書けません（%2）。")
            .arg(quotedExcerpt(row.scode), StockCode::readBackText(readBack));
    const QStringList names = dayItems();
    // The items the line writes between quotes, by their place in the record.
    const struct
    {
        int item;
        bool on;
        QVariant value;
    } texts[] = {{0, true, row.scode}, {1, c.name, row.name},  {6, c.yes, row.yes},
                 {10, c.yhmd, row.yhmd}, {12, c.ylmd, row.ylmd}, {13, c.market, row.market}};
    for (const auto &t : texts) {
        if (!t.on || t.value.isNull())
            continue;
        const QString v = t.value.toString();
        const QString why = ItemReader::unquotable(v);
        if (!why.isEmpty())
            return QStringLiteral("銘柄コード「%1」の%2「%3」は%4、CSVファイルに書けません（取り込むと別の値になります）。")
                .arg(quotedExcerpt(row.scode), names.at(t.item), quotedExcerpt(v), why);
    }
    return QString();
}

QString PriceCsv::dayFileName(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy年MM月dd日")) + QStringLiteral(".csv");
}

QString PriceCsv::day9FileName(const QDate &day)
{
    return day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".csv");
}

QString PriceCsv::stockYearFileName(const QString &scode, const QString &name, int year)
{
    return scode + name + QLatin1Char('_') + QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'))
           + QStringLiteral("年.csv");
}
