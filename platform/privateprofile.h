#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// An INI text read and written by the rules of the Windows private-profile
// calls (WritePrivateProfileString, GetPrivateProfileSection), in code page
// 932 with CR LF line ends:
// - a line "[name]" opens a section; lines before the first section belong
//   to an unnamed one; blanks around names and values are dropped;
// - section and key names match without regard to case;
// - writing a key that exists replaces its value in place; a new key goes to
//   the end of its section, a new section to the end of the text, with no
//   blank line before it; leading blanks of a value are dropped;
// - reading a section gives its lines in file order as "key=value" (a line
//   without "=" as it stands), skipping blank lines and ";" comments; only the
//   first section of a name is read.
// Values are kept as they are: nothing is quoted, nothing sorted, and there is
// no limit on the size of a section. Every step is linear in the text.
class PrivateProfile
{
public:
    PrivateProfile() = default;

    static PrivateProfile fromText(const QString &text);
    // The non-blank lines of a text as the reader takes them, trimmed, each
    // with its number in the text (from 1, CR LF, CR or LF ending a line) and,
    // for a line that opens a section, the section's name.
    struct TextLine
    {
        int number;
        QStringView text;
        std::optional<QStringView> heading;
    };
    static QList<TextLine> textLines(QStringView text);
    // A name or value without the blanks the calls drop around it.
    static QStringView trimmed(QStringView s);
    // The profile of a text already split by textLines (which it refers to).
    static PrivateProfile fromLines(const QList<TextLine> &lines);
    static PrivateProfile fromBytes(const QByteArray &bytes); // code page 932

    // The whole text as the calls write it.
    QString toText() const;
    QByteArray toBytes() const; // code page 932

    // WritePrivateProfileString(section, key, value).
    void writeString(const QString &section, const QString &key, const QString &value);
    // GetPrivateProfileSection(section): nothing when the text has no such
    // section; an empty list for a section without lines.
    std::optional<QStringList> section(const QString &name) const;

    bool isEmpty() const;

private:
    struct Line
    {
        QString name;
        std::optional<QString> value; // none: a line without "="
    };
    struct Section
    {
        QString name; // empty: the lines before the first section
        QList<Line> lines;
        QHash<QString, qsizetype> keys; // case-folded key -> its first line, built on first write
    };
    Section *findSection(const QString &name);
    const Section *findSection(const QString &name) const;

    QList<Section> m_sections;
};
