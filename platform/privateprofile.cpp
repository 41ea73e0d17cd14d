/*
 * Reads an INI text into sections of lines, writes keys into it and reads sections back, then
 * writes the text out again. textLines splits the text and trims each line; fromLines groups the
 * lines under an unnamed leading section and one Section per heading. Every line is kept, comments
 * included, so toText gives them back in order. writeString builds a case-folded key index for a
 * section on its first write there and keeps it current as it appends. ScanWork::add is fed the
 * characters handled while splitting and reading sections.
 */
#include "privateprofile.h"

#include "codepage932.h"
#include "scanwork.h"

namespace {

// The blanks the calls drop around names and values (^Z included).
bool isProfileSpace(QChar c)
{
    const ushort u = c.unicode();
    // Tab through CR, ^Z and space.
    return (u >= 0x09 && u <= 0x0d) || u == 0x1a || u == 0x20;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QStringView PrivateProfile::trimmed(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isProfileSpace(s.at(b)))
        ++b;
    while (e > b && isProfileSpace(s.at(e - 1)))
        --e;
    return s.mid(b, e - b);
}

QList<PrivateProfile::TextLine> PrivateProfile::textLines(QStringView all)
{
    QList<TextLine> out;
    qsizetype pos = 0;
    const qsizetype size = all.size();
    // Blank lines are counted too, so numbers match the text: "a\r\n\r\nb" gives "a" as 1 and "b"
    // as 3.
    int number = 0;
    while (pos < size) {
        ++number;
        const qsizetype start = pos;
        while (pos < size && all.at(pos) != QLatin1Char('\n') && all.at(pos) != QLatin1Char('\r'))
            ++pos;
        const QStringView line = trimmed(all.mid(start, pos - start));
        // CR, then an optional LF, ends the line, so CR LF counts as one end and a lone CR or LF
        // as one too.
        if (pos < size && all.at(pos) == QLatin1Char('\r'))
            ++pos;
        if (pos < size && all.at(pos) == QLatin1Char('\n'))
            ++pos;
        // The walk over the line and its end, the search for "=", the copies.
        ScanWork::add(pos - start + 2 * line.size());
        if (line.isEmpty())
            continue;
        TextLine entry{number, line, std::nullopt};
        if (line.at(0) == QLatin1Char('[')) {
            // The last "]" closes the name, so "[a]b]" is section "a]b". A "[" line with no "]"
            // after it stays a plain line.
            const qsizetype close = line.lastIndexOf(QLatin1Char(']'));
            if (close > 0)
                entry.heading = trimmed(line.mid(1, close - 1));
        }
        out.append(entry);
    }
    return out;
}

PrivateProfile PrivateProfile::fromText(const QString &text)
{
    return fromLines(textLines(text));
}

PrivateProfile PrivateProfile::fromLines(const QList<TextLine> &lines)
{
    PrivateProfile profile;
    // The unnamed section always comes first, so lines before any heading have a place; toText
    // writes no heading for it.
    profile.m_sections.append(Section{});
    for (const TextLine &l : lines) {
        if (l.heading) {
            // A repeated heading opens another Section; findSection returns the first, so later
            // ones are kept but never read or written.
            profile.m_sections.append(Section{l.heading->toString(), {}, {}});
            continue;
        }
        const QStringView line = l.text;
        Line entry;
        // The first "=" splits: "a=b=c" is name "a", value "b=c". Without "=" the whole line is
        // the name with no value, written back without "=".
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0) {
            entry.name = trimmed(line.left(eq)).toString();
            entry.value = trimmed(line.mid(eq + 1)).toString();
        } else {
            entry.name = line.toString();
        }
        profile.m_sections.last().lines.append(entry);
    }
    return profile;
}

PrivateProfile PrivateProfile::fromBytes(const QByteArray &bytes)
{
    return fromText(CodePage932::decode(bytes));
}

QString PrivateProfile::toText() const
{
    QString out;
    for (const Section &s : m_sections) {
        if (!s.name.isEmpty())
            out += QLatin1Char('[') + s.name + QLatin1String("]\r\n");
        for (const Line &l : s.lines) {
            out += l.name;
            // An empty value that is present still writes "key=".
            if (l.value)
                out += QLatin1Char('=') + *l.value;
            out += QLatin1String("\r\n");
        }
    }
    return out;
}

QByteArray PrivateProfile::toBytes() const
{
    return CodePage932::encode(toText());
}

PrivateProfile::Section *PrivateProfile::findSection(const QString &name)
{
    for (Section &s : m_sections)
        if (!s.name.isEmpty() && sameName(s.name, name))
            return &s;
    return nullptr;
}

const PrivateProfile::Section *PrivateProfile::findSection(const QString &name) const
{
    for (const Section &s : m_sections)
        if (!s.name.isEmpty() && sameName(s.name, name))
            return &s;
    return nullptr;
}

void PrivateProfile::writeString(const QString &sectionName, const QString &key, const QString &value)
{
    const QString sectionTrimmed = trimmed(sectionName).toString();
    const QString keyTrimmed = trimmed(key).toString();
    QStringView v(value);
    // Only leading blanks go; trailing blanks of a value are kept.
    while (!v.isEmpty() && isProfileSpace(v.at(0)))
        v = v.mid(1);
    Section *s = findSection(sectionTrimmed);
    if (!s) {
        m_sections.append(Section{sectionTrimmed, {}, {}});
        s = &m_sections.last();
    }
    // Only the first line of each folded name enters the index, so a duplicate key updates its
    // first occurrence.
    if (s->keys.isEmpty())
        for (qsizetype i = 0; i < s->lines.size(); ++i) {
            const QString k = s->lines.at(i).name.toCaseFolded();
            if (!s->keys.contains(k))
                s->keys.insert(k, i);
        }
    const QString folded = keyTrimmed.toCaseFolded();
    const auto found = s->keys.constFind(folded);
    if (found != s->keys.constEnd()) {
        // The name keeps the case it was first written with.
        s->lines[*found].value = v.toString();
        return;
    }
    // The new line's index is the size before the append.
    s->keys.insert(folded, s->lines.size());
    s->lines.append(Line{keyTrimmed, v.toString()});
}

std::optional<QStringList> PrivateProfile::section(const QString &name) const
{
    const Section *s = findSection(trimmed(name).toString());
    if (!s)
        return std::nullopt;
    QStringList lines;
    for (const Line &l : s->lines) {
        // A line like "=x" has an empty name but a value and is kept.
        if (l.name.isEmpty() && !l.value)
            continue;
        if (l.name.startsWith(QLatin1Char(';')))
            continue;
        lines << (l.value ? l.name + QLatin1Char('=') + *l.value : l.name);
        ScanWork::add(lines.last().size() + 1);
    }
    return lines;
}

bool PrivateProfile::isEmpty() const
{
    // Empty means no named section and no lines in the unnamed one.
    for (const Section &s : m_sections)
        if (!s.name.isEmpty() || !s.lines.isEmpty())
            return false;
    return true;
}
