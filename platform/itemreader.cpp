#include "itemreader.h"

#include "scanwork.h"

#include <cstring>

namespace {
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
    ScanWork::add(m_pos - from + 1);
}

// One separator: a comma, or a line end (CR LF counts once).
void ItemReader::skipSeparator()
{
    if (m_pos >= m_text.size())
        return;
    const QChar c = m_text.at(m_pos++);
    if (c == QLatin1Char('\r') && m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('\n'))
        ++m_pos;
}

bool ItemReader::next(QString &item)
{
    item.clear();
    m_lastQuoted = false;
    if (atEnd())
        return false;
    skipBlanks();
    const qsizetype size = m_text.size();
    if (m_pos < size && m_text.at(m_pos) == QLatin1Char('"')) {
        m_lastQuoted = true;
        const qsizetype start = m_pos + 1;
        qsizetype close = m_text.indexOf(QLatin1Char('"'), start);
        if (close < 0)
            close = size;
        item = m_text.mid(start, close - start);
        m_pos = close < size ? close + 1 : size;
        // The search for the closing quote, the copy, the rest dropped.
        ScanWork::add(2 * (close - start) + 1);
        const qsizetype dropped = m_pos;
        while (m_pos < size && !isSeparator(m_text.at(m_pos)))
            ++m_pos;
        ScanWork::add(m_pos - dropped);
    } else {
        const qsizetype start = m_pos;
        while (m_pos < size && !isSeparator(m_text.at(m_pos)))
            ++m_pos;
        qsizetype end = m_pos;
        while (end > start && isBlank(m_text.at(end - 1)))
            --end;
        item = m_text.mid(start, end - start);
        // The walk to the separator, the blanks cut back, the copy.
        ScanWork::add((m_pos - start) + (m_pos - end) + item.size() + 1);
    }
    skipSeparator();
    return true;
}

QString ItemReader::restOfLine()
{
    const qsizetype start = m_pos;
    while (m_pos < m_text.size() && !isLineEnd(m_text.at(m_pos)))
        ++m_pos;
    const QString line = m_text.mid(start, m_pos - start);
    ScanWork::add(2 * (m_pos - start) + 1);
    skipSeparator();
    return line;
}

bool ItemReader::nextRecord(int n, QStringList &record)
{
    record.clear();
    QString item;
    for (int i = 0; i < n; ++i) {
        if (!next(item))
            return false;
        record.append(item);
    }
    return true;
}

std::optional<ItemReader::Found> ItemReader::findNul(const QString &text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul < 0)
        return std::nullopt;
    Found found;
    ItemReader reader(text);
    QString item;
    qsizetype start = 0;
    // The item whose text, its separator included, reaches past the NUL.
    while (reader.next(item) && reader.position() <= nul) {
        ++found.item;
        start = reader.position();
    }
    if (item.contains(QChar(0))) {
        found.text = item;
    } else {
        // The NUL stands after a closing quote: the item as written, without
        // the separator that ends it (CR LF is one).
        qsizetype end = reader.position();
        if (end > nul + 1 && isSeparator(text.at(end - 1)))
            end -= text.at(end - 1) == QLatin1Char('\n') && text.at(end - 2) == QLatin1Char('\r') && end - 2 > nul ? 2 : 1;
        found.text = text.mid(start, end - start);
    }
    // A line ends at CR LF, CR or LF.
    found.line = 1;
    for (qsizetype i = 0; i < nul; ++i)
        if (text.at(i) == QLatin1Char('\n') || (text.at(i) == QLatin1Char('\r') && text.at(i + 1) != QLatin1Char('\n')))
            ++found.line;
    return found;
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
    text.truncate(out);
    return text;
}
