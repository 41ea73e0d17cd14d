#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

// The personal-data file (".kbr"): every trade of MYSTOCK and every tracked
// stock with its high and low targets, as INI text in code page 932:
//   [MY_STOCK]
//   REC1=<the 21 columns of a trade, each followed by ",">
//   [CHASE]
//   REC1=<code>,<high>,<low>
// A section without entries is left out; a Null is written as nothing.
//
// Loading replaces the trades and the tracked stocks with the file's. The
// whole file is read and checked first (every value of every column, every
// tracked code registered); only then does the database change, in one
// transaction. A file that is missing or fails a check changes nothing.
class clsProfile
{
public:
    // What the class asks and reports through the windows of the program.
    struct Dialogs
    {
        // An existing file is about to be replaced: true to go on.
        std::function<bool(const QString &path)> confirmOverwrite;
        // A failure of the procedure named (the runtime's "System Error" box).
        std::function<void(const QString &procedure)> systemError;
        // A file that cannot be loaded, with what is wrong with it.
        std::function<void(const QString &message)> refuse;
    };
    static void setDialogs(const Dialogs &dialogs);

    // Writes the file at rPath. The data is built first: a save that is
    // refused (a value the file cannot carry) is reported without asking;
    // only a save that can go ahead asks first when a file is there already.
    // False when the user keeps the file or the save failed or was refused
    // (reported; a refused save writes nothing, a failed write leaves the
    // file that was there as it was and says which file and why).
    bool SavePrivateProfile(QString &rPath);
    // Replaces the trades and tracked stocks with the file's; false (nothing
    // changed, reported) when the file is missing, malformed or cannot be stored.
    bool LoadPrivateProfile(QString &rPath);
};

namespace PersonalData {

// One value of the file converted to its column's type. A text is a view
// into the decoded text of the Contents that hold it.
struct Value
{
    enum class Type : quint8 { Null, Whole, Fraction, Text };
    Type type = Type::Null;
    qint64 whole = 0;
    double fraction = 0;
    QStringView text;
};

// One tracked stock of the file.
struct Tracked
{
    QStringView scode;
    Value height; // Null or a whole number
    Value low;
};

// A file's contents, checked: every value converts to its column's type.
struct Contents
{
    QString text;              // the file decoded, which the views below look into
    QList<QStringView> trades; // each trade's 21 MYSTOCK values in column order, as the file gives them
    QList<Tracked> tracked;
};

// The file's bytes for what the database holds now; nothing after a failed
// read (*error gets the driver's text) or when a value holds "," or a line
// break, or a character that code page 932 has no code for, which the file
// cannot carry, or when the load, reading the value as written, would refuse
// it or give back another value (a text or a fraction in a whole-number
// column, a code that starts with blanks): *problem names the trade or the
// tracked stock, and the field, quoting a bounded excerpt of the value.
std::optional<QByteArray> build(QString *problem = nullptr, QString *error = nullptr);
// Writes bytes to path whole or not at all (WholeFile): on a failure the
// file there stays as it was and *error says which file and why, in Japanese.
bool writeFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Reads a file's bytes; nothing when a line or a value is malformed, or the
// last line has no line end, the mark of a file cut short (*problem says
// where and what, in the user's terms).
std::optional<Contents> parse(const QByteArray &bytes, QString *problem = nullptr);
// Checks that every tracked code is registered, then replaces the trades and
// the tracked stocks in one transaction. *problem: a check that failed;
// *error: the driver's text of a failed statement (everything rolled back).
bool apply(const Contents &contents, QString *problem = nullptr, QString *error = nullptr);

// Start anew: no trade, no stock tracked, every target 0, in one transaction.
bool startAnew(QString *error = nullptr);

// A column's value as the file carries it: Null as nothing, whole numbers in
// decimal, fractions with "." in 15 significant digits, or in the 16 or 17
// that the value needs to read back as itself.
QString valueText(const QVariant &value);
// The text of a fraction column as the load reads it: what valueText writes
// reads back as the same value (a negative zero, the tiniest fractions, the
// infinities and NaN included); the 15-digit rounding of the largest double
// that older files carry reads as the largest double. Nothing for a text
// that is no number.
std::optional<double> fractionValue(QStringView text);

// The chosen name with ".kbr" appended unless it ends in ".kbr" in any case.
QString withExtension(const QString &name);

} // namespace PersonalData
