#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// The runtime's sequential item reader (what a file opened for input hands out
// item by item). The text is decoded first (code page 932 for every file and
// page the programs read), so a comma or line break that is the second byte
// of a pair stays inside its character.
//
// - Items are separated by a comma or a line end (CR LF, CR or LF); a record is
//   simply the next n items, on whatever lines they stand.
// - Blanks (spaces, tabs) before an item are skipped.
// - An item that begins with a double quote is the text up to the next double
//   quote; commas and line ends between the quotes belong to it. Whatever stands
//   after the closing quote up to the next separator is dropped.
// - Any other item is its text up to the next separator, trailing blanks cut.
// - Reading past the last item fails (the runtime's "input past end of file").
// Every step is linear in the text: each character is looked at once.
class ItemReader
{
public:
    explicit ItemReader(const QString &text);

    // True once every item has been read (the runtime's EOF).
    bool atEnd() const;
    // The next item; false, and item left empty, when the text has none left.
    bool next(QString &item);
    // The next n items as one record; false when the text ends before the
    // record is complete (the items read so far are in record).
    bool nextRecord(int n, QStringList &record);
    // Whether the item last read was written between double quotes.
    bool lastQuoted() const { return m_lastQuoted; }
    // Characters consumed so far.
    qsizetype position() const { return m_pos; }
    // The rest of the current line (from the position up to its line end, not
    // included), consumed together with that line end.
    QString restOfLine();

    // Where the first NUL of a text stands, as the items are read: the item
    // that holds it (counted from 0 over the whole text; text after a
    // closing quote belongs to its item), the line it stands on (from 1),
    // and that item as it stands in the text. Nothing when the text holds
    // none.
    struct Found
    {
        qsizetype item = 0;
        qsizetype line = 0;
        QString text;
    };
    static std::optional<Found> findNul(const QString &text);

    // Every item of a text, in order.
    static QStringList items(const QString &text);
    // Every item of a text joined with nothing between them: how a page is read
    // back, so its commas, line ends and enclosing quotes drop out. A text
    // handed over (a page just decoded) is joined in its own memory.
    static QString joined(QString text);

private:
    void skipBlanks();
    void skipSeparator();

    const QString m_text;
    qsizetype m_pos = 0;
    bool m_lastQuoted = false;
};
