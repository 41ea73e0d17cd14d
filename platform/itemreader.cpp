/*
 * Splits decoded text into items separated by a comma or a line end. A quoted item runs to the
 * next double quote, and whatever follows that quote up to the separator is dropped. A single
 * cursor, m_pos, moves forward through advance(), which next(), nextRecord(), items() and the
 * static finders all build on. advance() resets the per-item state (quoted, closed, tail span, end
 * kind) that callers read straight after it. findNul and findCut each run a private reader over
 * the whole text, and findCut reports the first record fault as a Cut that describe() phrases in
 * Japanese. joined() repeats the same item rules in place without a reader, and the scanning loops
 * report the characters they pass to ScanWork::add.
 */
#include "itemreader.h"

#include "quotedexcerpt.h"
#include "scanwork.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
// Only space and tab count as blanks; any other whitespace is item text.
bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
bool isLineEnd(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }
bool isSeparator(QChar c) { return c == QLatin1Char(',') || isLineEnd(c); }
} // namespace

ItemReader::ItemReader(const QString &text) : m_text(text) {}

bool ItemReader::atEnd() const
{
    return m_pos >= m_text.size();
}

void ItemReader::skipBlanks()
{
    const qsizetype from = m_pos;
    while (m_pos < m_text.size() && isBlank(m_text.at(m_pos)))
        ++m_pos;
    // Adds the blanks passed plus one, so a call that passes none still adds 1.
    ScanWork::add(m_pos - from + 1);
}

// One separator: a comma, or a line end (CR LF counts once).
void ItemReader::skipSeparator()
{
    // At the end of the text nothing is consumed, and the item counts as ended by the text itself.
    if (m_pos >= m_text.size()) {
        m_lastEnd = End::Text;
        return;
    }
    // Whatever character stands here is taken as the separator. Every caller has first moved m_pos
    // onto a comma, a line end or the end of the text.
    const QChar c = m_text.at(m_pos++);
    m_lastEnd = c == QLatin1Char(',') ? End::Comma : End::Line;
    if (c == QLatin1Char('\r') && m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('\n'))
        ++m_pos;
}

bool ItemReader::next(QString &item)
{
    qsizetype start = 0, end = 0;
    if (!advance(start, end)) {
        item.clear();
        return false;
    }
    // Without this empty check, the copy would hold a stale item on failure.
    item = m_text.mid(start, end - start);
    ScanWork::add(item.size());
    return true;
}

bool ItemReader::advance(qsizetype &start, qsizetype &end)
{
    // These are reset before the end test, so after a false return the reader reports an unquoted
    // item ended by the text.
    m_lastQuoted = false;
    m_lastClosed = false;
    m_tailStart = m_tailEnd = 0;
    m_lastEnd = End::Text;
    // The end test comes before the blanks are skipped. "a," yields one item, but "a,  " yields a
    // second, empty item, because blanks after the comma still leave text to read.
    if (atEnd())
        return false;
    skipBlanks();
    const qsizetype size = m_text.size();
    if (m_pos < size && m_text.at(m_pos) == QLatin1Char('"')) {
        m_lastQuoted = true;
        start = m_pos + 1;
        // A doubled quote is not an escape. For "a""b" the item is a, and the remaining "b"
        // becomes dropped tail.
        qsizetype close = m_text.indexOf(QLatin1Char('"'), start);
        m_lastClosed = close >= 0;
        // An unclosed quote takes everything up to the end of the text, commas and line ends
        // included.
        if (close < 0)
            close = size;
        end = close;
        m_pos = close < size ? close + 1 : size;
        // The search for the closing quote, the rest dropped.
        ScanWork::add(close - start + 1);
        const qsizetype dropped = m_pos;
        while (m_pos < size && !isSeparator(m_text.at(m_pos)))
            ++m_pos;
        // The tail skips its leading blanks, so blanks between the closing quote and the separator
        // leave it empty. findCut treats only a non-empty tail as TextAfterQuote.
        m_tailStart = dropped;
        m_tailEnd = m_pos;
        while (m_tailStart < m_tailEnd && isBlank(m_text.at(m_tailStart)))
            ++m_tailStart;
        ScanWork::add(2 * (m_pos - dropped));
    } else {
        start = m_pos;
        while (m_pos < size && !isSeparator(m_text.at(m_pos)))
            ++m_pos;
        end = m_pos;
        // Leading blanks were skipped already; here trailing blanks are cut, and the separator
        // stays consumed.
        while (end > start && isBlank(m_text.at(end - 1)))
            --end;
        // The walk to the separator, the blanks cut back.
        ScanWork::add((m_pos - start) + (m_pos - end) + 1);
    }
    skipSeparator();
    return true;
}

QString ItemReader::restOfLine()
{
    const qsizetype start = m_pos;
    // The scan stops only at a line end, so commas and quotes on the line stay in the result.
    while (m_pos < m_text.size() && !isLineEnd(m_text.at(m_pos)))
        ++m_pos;
    const QString line = m_text.mid(start, m_pos - start);
    ScanWork::add(2 * (m_pos - start) + 1);
    skipSeparator();
    return line;
}

bool ItemReader::nextRecord(int n, QStringList &record)
{
    // On failure the items read so far stay in record.
    record.clear();
    QString item;
    for (int i = 0; i < n; ++i) {
        if (!next(item))
            return false;
        record.append(item);
    }
    return true;
}

void ItemReader::skipBlankLines()
{
    const qsizetype size = m_text.size();
    // After a comma, blanks up to the line end are an empty item, no blank line.
    if (m_pos > 0 && !isLineEnd(m_text.at(m_pos - 1)))
        return;
    const qsizetype from = m_pos;
    qsizetype p = m_pos;
    // Each pass eats one line that holds only blanks. m_pos moves only once a line proves blank,
    // so for "  \n  x" it stops at the start of the x line and leaves those blanks to skipBlanks.
    for (;;) {
        while (p < size && isBlank(m_text.at(p)))
            ++p;
        if (p < size && !isLineEnd(m_text.at(p)))
            break;
        // A line of blanks, or blanks that end the text.
        m_pos = p;
        skipSeparator();
        p = m_pos;
        if (p >= size)
            break;
    }
    ScanWork::add(p - from + 1);
}

qsizetype ItemReader::lineOf(const QString &text, qsizetype pos)
{
    qsizetype line = 1;
    const qsizetype size = text.size();
    // LF and lone CR each count; in CR LF only the LF counts. pos is bounded by size.
    for (qsizetype i = 0; i < pos && i < size; ++i)
        if (text.at(i) == QLatin1Char('\n')
            || (text.at(i) == QLatin1Char('\r') && (i + 1 >= size || text.at(i + 1) != QLatin1Char('\n'))))
            ++line;
    ScanWork::add(pos + 1);
    return line;
}

std::optional<ItemReader::Found> ItemReader::findNul(const QString &text, int itemsPerRecord)
{
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul < 0)
        return std::nullopt;
    Found found;
    ItemReader reader(text);
    QString item;
    qsizetype start = 0;
    // The item whose text, its separator included, reaches past the NUL.
    for (;;) {
        // With records, the blank lines before each record are passed over as nextRecord's callers
        // do, and start moves to the record's first item.
        if (itemsPerRecord > 0 && found.item % itemsPerRecord == 0) {
            reader.skipBlankLines();
            start = reader.position();
        }
        // The loop stops at the first item whose reading, separator included, moves past the NUL.
        // found.item then counts the items before it.
        if (!reader.next(item) || reader.position() > nul)
            break;
        ++found.item;
        start = reader.position();
    }
    // If the NUL is not in the item as read, it lies in the dropped tail after a closing quote.
    if (item.contains(QChar(0))) {
        found.text = item;
    } else {
        // The NUL stands after a closing quote: the item as written, without
        // the separator that ends it (CR LF is one).
        qsizetype end = reader.position();
        // For "a"b, then NUL, then a comma, the NUL is at 4 and the position at 6. Since end 6 > 5
        // and position 5 holds a comma, end becomes 5 and the text shown is "a"b with its NUL,
        // quotes included.
        if (end > nul + 1 && isSeparator(text.at(end - 1)))
            end -= text.at(end - 1) == QLatin1Char('\n') && text.at(end - 2) == QLatin1Char('\r') && end - 2 > nul ? 2 : 1;
        found.text = text.mid(start, end - start);
    }
    found.line = lineOf(text, nul);
    return found;
}

std::optional<ItemReader::Cut> ItemReader::findCut(const QString &text, int itemsPerRecord, const RecordCheck &check)
{
    // No record size means there are no records to check.
    if (itemsPerRecord <= 0)
        return std::nullopt;
    ItemReader reader(text);
    const QStringView all(text);
    const qsizetype last = text.size() - 1;
    // The views point into text and are overwritten for each record.
    std::vector<ItemView> record(static_cast<size_t>(itemsPerRecord));
    for (qsizetype index = 0;; ++index) {
        reader.skipBlankLines();
        // A text that is empty or blank after its last record has no fault.
        if (reader.atEnd())
            return std::nullopt;
        const qsizetype recordStart = reader.position();
        // Line numbers are counted only when a fault is returned, so lineOf's full scan runs just
        // once per call.
        const auto cut = [&](Cut::Kind kind, qsizetype at, int item, qsizetype from = 0, qsizetype to = 0) {
            Cut c;
            c.kind = kind;
            c.recordLine = lineOf(text, recordStart);
            c.line = lineOf(text, at);
            c.item = item;
            c.text = text.mid(from, to - from);
            return c;
        };
        const auto objection = [&]() -> std::optional<Objection> {
            return check ? check(index, std::span<const ItemView>(record.data(), record.size())) : std::nullopt;
        };
        qsizetype start = 0, end = 0;
        for (int k = 0; k < itemsPerRecord; ++k) {
            const bool lastItem = k == itemsPerRecord - 1;
            // Nothing after the previous item's separator: the text ended there.
            if (!reader.advance(start, end))
                return cut(Cut::TextEndsInsideRecord, last, k);
            if (reader.lastQuoted() && !reader.lastClosed())
                return cut(Cut::QuoteRunsToEnd, start - 1, k, start, end);
            if (reader.lastQuoted() && reader.m_tailStart < reader.m_tailEnd) {
                // Named at the line its quote opens on: a quote that closes
                // on a later line has already run over records of that line.
                Cut c = cut(Cut::TextAfterQuote, start - 1, k, start, end);
                c.tail = text.mid(reader.m_tailStart, reader.m_tailEnd - reader.m_tailStart);
                return c;
            }
            // The item is stored before the end checks, so objection() sees the whole record when
            // the last item ends the text.
            record[size_t(k)] = {all.mid(start, end - start), reader.lastQuoted(), start};
            if (reader.lastEnd() == End::Text) {
                if (!lastItem)
                    return cut(Cut::TextEndsInsideRecord, last, k + 1);
                // A last value of blanks only is no value: the line lacks it, not its end alone.
                if (!reader.lastQuoted() && start == end)
                    return cut(Cut::TextEndsInsideRecord, last, k);
                Cut c = cut(Cut::NoLastLineEnd, last, k, start, end);
                // Adding a line end is advised only when no check refuses the record.
                c.wholeWithLineEnd = !objection();
                return c;
            }
            // A line end after an earlier item is allowed, because records may span lines. A comma
            // after the last item is not.
            if (lastItem && reader.lastEnd() == End::Comma)
                return cut(Cut::EndsInsideLine, reader.position() - 1, k, start, end);
        }
        if (const std::optional<Objection> o = objection()) {
            // The clamp keeps an out-of-range item from a check inside record. c.item still
            // carries the check's own number.
            const ItemView &v = record[size_t(std::clamp(o->item, 0, itemsPerRecord - 1))];
            Cut c = cut(Cut::Refused, v.start, o->item, v.start, v.start + v.text.size());
            c.why = o->why;
            return c;
        }
    }
}

QString ItemReader::shownValue(QStringView value)
{
    const QString shown = QStringLiteral("「%1」").arg(quotedExcerpt(value));
    // U+FF10 to U+FF19 are the full-width digits zero to nine.
    const bool fullWidthDigit =
        std::any_of(value.begin(), value.end(), [](QChar c) { return c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19; });
    return fullWidthDigit ? shown + QStringLiteral("（全角の数字を含みます）") : shown;
}

QString ItemReader::unquotable(QStringView text)
{
    // A quote is tested first, so a text holding both a quote and a NUL gives only the quote
    // reason.
    if (text.contains(QLatin1Char('"')))
        return QStringLiteral("「\"」を含むため");
    if (text.contains(QChar(0)))
        return QStringLiteral(" NUL 文字を含むため");
    return QString();
}

QString ItemReader::Cut::describe(const QStringList &names, const QString &noun) const
{
    const QString number = QString::number(item + 1);
    // QStringList::value gives an empty name when names is shorter than the record.
    const QString name = names.value(item);
    const QString value = shownValue(text);
    const QString at = QString::number(line), from = QString::number(recordLine);
    switch (kind) {
    case EndsInsideLine:
        // If the record began on the line of the fault, one line is named; otherwise both lines
        // are, since items went missing or extra in between.
        if (recordLine == line)
            return QStringLiteral("%1行目は、%2番目の%3（%4）%5の後にも%3が続いています。"
                                  "1件は%6個の%3で、その後で改行するはずです。")
                .arg(at, number, noun, name, value, QString::number(names.size()));
        return QStringLiteral("%1行目から始まる1件が、%2行目の%3番目の%4（%5）%6で行の途中で終わっています。"
                              "%1行目から%2行目までに、%4の欠けた行か多すぎる行があります。")
            .arg(from, at, number, noun, name, value);
    case TextEndsInsideRecord:
        return QStringLiteral("%1行目でファイルが終わり、%2行目から始まる1件の%3番目の%4（%5）から後がありません。")
            .arg(at, from, number, noun, name);
    case NoLastLineEnd:
        return QStringLiteral("最後の%1行目が、%2番目の%3（%4）%5の後に改行のないまま終わっています。"
                              "ファイルが途中で切れている可能性があります%6。")
            .arg(at, number, noun, name, value,
                 wholeWithLineEnd ? QStringLiteral("（手で作ったファイルなら、最後の行の後に改行を加えてください）")
                                  : QString());
    case TextAfterQuote:
        return QStringLiteral("%1行目の%2番目の%3（%4）は、「\"」で囲んだ%5の後に%6が続いています。"
                              "%3の中に「\"」は書けません。")
            .arg(at, number, noun, name, value, shownValue(tail));
    case QuoteRunsToEnd:
        return QStringLiteral("%1行目の%2番目の%3（%4）は「\"」で始まりますが、閉じる「\"」がないまま"
                              "ファイルの終わりまで続いています。")
            .arg(at, number, noun, name);
    case Refused:
        return QStringLiteral("%1行目の%2番目の%3（%4）%5は").arg(at, number, noun, name, value) + why;
    }
    return QString();
}

QStringList ItemReader::items(const QString &text)
{
    QStringList out;
    ItemReader reader(text);
    QString item;
    while (reader.next(item))
        out.append(item);
    return out;
}

QString ItemReader::joined(QString text)
{
    // The items as next() reads them, each moved down over what was dropped
    // before it: the text is never longer than what has been read, so a page
    // (tens of kilobytes) is joined where it stands.
    QChar *const data = text.data();
    const qsizetype size = text.size();
    qsizetype pos = 0, out = 0;
    // keep() moves each kept run down to out. out never exceeds start, so memmove copes with
    // overlapping ranges.
    const auto keep = [&](qsizetype start, qsizetype length) {
        if (out != start)
            std::memmove(static_cast<void *>(data + out), data + start, size_t(length) * sizeof(QChar));
        out += length;
    };
    while (pos < size) {
        const qsizetype from = pos;
        while (pos < size && isBlank(data[pos]))
            ++pos;
        ScanWork::add(pos - from + 1);
        // This follows the quoted branch of advance(), but the tail after the closing quote is
        // skipped without being recorded.
        if (pos < size && data[pos] == QLatin1Char('"')) {
            const qsizetype start = pos + 1;
            qsizetype close = text.indexOf(QLatin1Char('"'), start);
            if (close < 0)
                close = size;
            keep(start, close - start);
            pos = close < size ? close + 1 : size;
            const qsizetype dropped = pos;
            while (pos < size && !isSeparator(data[pos]))
                ++pos;
            ScanWork::add(2 * (close - start) + 1 + (pos - dropped));
        } else {
            const qsizetype start = pos;
            // Every separator stands at or below ",": most characters are passed on one comparison.
            while (pos < size && (data[pos].unicode() > u',' || !isSeparator(data[pos])))
                ++pos;
            qsizetype end = pos;
            while (end > start && isBlank(data[end - 1]))
                --end;
            keep(start, end - start);
            ScanWork::add((pos - start) + (pos - end) + (end - start) + 1);
        }
        // One separator: a comma, or a line end (CR LF counts once).
        if (pos < size) {
            const QChar c = data[pos++];
            if (c == QLatin1Char('\r') && pos < size && data[pos] == QLatin1Char('\n'))
                ++pos;
        }
    }
    // Only the joined characters, out of them, remain.
    text.truncate(out);
    return text;
}
