#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <span>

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
    // What ended the item last read: a comma, a line end, or the end of the text.
    enum class End { Comma, Line, Text };
    End lastEnd() const { return m_lastEnd; }
    // From the start of a line, passes over the lines that hold nothing but
    // blanks: where a record begins, such a line holds no item of it and
    // stores nothing.
    void skipBlankLines();
    // Characters consumed so far.
    qsizetype position() const { return m_pos; }
    // The rest of the current line (from the position up to its line end, not
    // included), consumed together with that line end.
    QString restOfLine();
    // Whether the item last read was quoted and its quote closed (one that
    // never closes runs to the end of the text).
    bool lastClosed() const { return m_lastClosed; }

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
    // With `itemsPerRecord`, items are counted over records as nextRecord
    // reads them, the blank lines where a record begins passed over.
    static std::optional<Found> findNul(const QString &text, int itemsPerRecord = 0);

    // One item of a record as findCut hands it to a check: its text as read
    // (a view into the text), whether it stood between quotes, and where it
    // begins in the text.
    struct ItemView
    {
        QStringView text;
        bool quoted = false;
        qsizetype start = 0;
    };
    // What a check says against a record: the item it refuses (counted in
    // the record from 0) and why, in Japanese, as the end of a sentence that
    // names the item and quotes its value ("は数字ではありません。").
    struct Objection
    {
        int item = 0;
        QString why;
    };
    // A check of each whole record, in order (`index` counts the records from
    // 0); nothing when the record may be read.
    using RecordCheck = std::function<std::optional<Objection>(qsizetype index, std::span<const ItemView> record)>;

    // Where a text of records of n items stops being whole records, each
    // ending with its line. A line end separates items as a comma does, so a
    // record may stand on several lines; but a record whose last item is
    // followed by more of its line ends inside that line, and every later
    // record read from there would be shifted by the items it lost or took.
    // An item that opens with a quote ends at its closing quote: text after
    // that quote within the item (a quote inside a text, which no layout can
    // hold) or a quote that never closes would shift or swallow what follows.
    // A text that ends before a record is complete, or without a line end
    // after its last item, has lost its end. Blank lines where a record
    // begins are passed over. With `check`, each whole record is also put to
    // it. Nothing when every record is whole and taken; else the first fault
    // in the text's order.
    struct Cut
    {
        enum Kind {
            EndsInsideLine,       // the record's last item is followed by a comma
            TextEndsInsideRecord, // the text ends before the record's last item (or with it blank)
            NoLastLineEnd,        // the last record is whole but its line has no end
            TextAfterQuote,       // a quoted item's closing quote is followed by more of the item
            QuoteRunsToEnd,       // a quoted item's quote never closes: it runs to the end of the text
            Refused,              // the check refused the item
        };
        Kind kind = EndsInsideLine;
        qsizetype recordLine = 0; // the line on which the record begins, from 1
        qsizetype line = 0;       // the line of the item named (the text's last line when it ended;
                                  // the line of its opening or closing quote for the quote faults)
        int item = 0;             // the item named, counted in its record from 0: the last one
                                  // read, or for TextEndsInsideRecord the first one missing
        QString text;             // that item as read; empty for a missing one
        QString tail;             // TextAfterQuote: what follows the closing quote
        QString why;              // Refused: the check's reason
        // NoLastLineEnd: the file is whole once a line end follows its last
        // item (that item is there, and the check takes the record). Only then
        // is adding the line end advised; a reader with checks of its own
        // after findCut clears it when they refuse the text.
        bool wholeWithLineEnd = false;
        // The cut in plain Japanese, for a refusal: the lines, the item by its
        // number and name (`names`, one for each item of a record) and its
        // value as read; `noun` is what the file's items are called ("項目", "値").
        QString describe(const QStringList &names, const QString &noun) const;
    };
    static std::optional<Cut> findCut(const QString &text, int itemsPerRecord, const RecordCheck &check = {});

    // A value as a refusal quotes it: an excerpt, and a note when it holds a
    // full-width digit, which reads as its half-width twin ("１" as 1).
    static QString shownValue(QStringView value);

    // Why a text written between quotes would not read back as itself ("" when
    // it would): a double quote in it ends the item there, and a NUL is
    // refused by every reader. For the writers of quoted texts.
    static QString unquotable(QStringView text);

    // Every item of a text, in order.
    static QStringList items(const QString &text);
    // Every item of a text joined with nothing between them: how a page is read
    // back, so its commas, line ends and enclosing quotes drop out. A text
    // handed over (a page just decoded) is joined in its own memory.
    static QString joined(QString text);

private:
    void skipBlanks();
    void skipSeparator();
    // The next item's place in the text, [start, end), without copying it;
    // false when the text has none left.
    bool advance(qsizetype &start, qsizetype &end);
    // The line of the character at pos, from 1 (CR LF, CR and LF end a line).
    static qsizetype lineOf(const QString &text, qsizetype pos);

    const QString m_text;
    qsizetype m_pos = 0;
    bool m_lastQuoted = false;
    bool m_lastClosed = false;
    // What stands after the last item's closing quote up to its separator,
    // leading blanks passed over: [m_tailStart, m_tailEnd).
    qsizetype m_tailStart = 0, m_tailEnd = 0;
    End m_lastEnd = End::Text;
};
