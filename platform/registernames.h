#pragma once
#include "database.h"
#include "filetext.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <memory>
#include <vector>

// What the names the database holds say of a file without a mark whose
// bytes read both as code page 932 and as UTF-8 (FileText::NamesHeld). The
// files users import are mostly of stocks the database holds: a line whose
// name is one the database holds for its code is evidence that the line is
// read right, for that line alone.
//
// - A line agrees when its name holds a character beyond ASCII (a name of
//   ASCII reads alike both ways and tells nothing) and is a name held for
//   the stock its code means: the code as the register holds it (blanks
//   around it dropped), else a stock of the same code once case and width
//   are folded (130a, "１３０Ａ" for 130A). The names held are the
//   register's, and those the caller's MoreNames gives for the code (the
//   names its price rows hold: a renamed stock's old name, a stock deleted
//   from the register since), asked only where the register's do not agree.
// - Names compare in any width and as the files give them back: blanks
//   around them dropped (the ideographic space too), half-width and
//   full-width forms as one (ﾅｶﾆｼﾅｶ and ナカニシナカ, NTTﾄｽ and ＮＴＴﾄｽ), and
//   the forms a Linux input method types as the files' (〜 and ～).
// - A stock-year file's lines carry no code and no name: its stock is the
//   one its file name gives, and a line with an item that is a name held for
//   that stock (in a heading, where a hand-made file puts it) agrees.
//
// The register's lookup is built once (a run of many files asks it again);
// a line is looked up with one hash lookup.
class RegisterNames
{
public:
    RegisterNames() = default;
    // The register's stocks: each code as the register holds it, with its name.
    explicit RegisterNames(const QHash<QString, QString> &registered);

    // The names the database holds for a code (as the line gives it) besides
    // the register's.
    using MoreNames = std::function<QStringList(const QString &code)>;
    void setMoreNames(MoreNames more) { m_more = std::move(more); }

    // Where a record's code and name stand: the items a record has, and the
    // code's and the name's places among them, counted from 0.
    struct Items
    {
        int perRecord = 0;
        int code = 0;
        int name = 1;
    };

    // Whether `name` is a name held for the stock `code` means.
    bool agrees(QStringView code, QStringView name) const;
    // Whether a line of records laid out as `items` agrees.
    bool lineAgrees(QStringView line, const Items &items) const;
    // What the names say of a file laid out as `items`, for FileText::decode.
    // It refers to this object, which must outlive the decoding.
    FileText::NamesHeld namesHeld(const Items &items) const;

    // What the names held for a stock-year file's stock say of its lines.
    static FileText::NamesHeld stockNamesHeld(const QStringList &names);

    // A name as names compare: in any width, blanks around it dropped.
    static QString compared(QStringView name);

private:
    QHash<quint64, QString> m_asWritten;  // the code as held, packed → the name as stored: what our writers write
    QHash<QString, QStringList> m_byCode; // the code as held (trimmed) → the names of its stocks, as compared
    QHash<QString, QStringList> m_byKey;  // the code folded → the names of its stocks, as compared
    MoreNames m_more;
};

// The names price tables' rows hold for a code (RegisterNames::MoreNames):
// a renamed stock's old name, a stock deleted from the register since. A
// code is read when asked, by the tables' index of codes, with one statement
// a table prepared once: asking costs the codes asked, however large the
// tables. A table the database would not read holds no evidence.
class PriceRowNames
{
public:
    // `tables`: the price tables to read, their names checked by the caller.
    PriceRowNames(QSqlDatabase db, QStringList tables);
    ~PriceRowNames();
    QStringList of(const QString &code);

    PriceRowNames(const PriceRowNames &) = delete;
    PriceRowNames &operator=(const PriceRowNames &) = delete;

private:
    QSqlDatabase m_db;
    QStringList m_tables;
    std::vector<std::unique_ptr<Database::Statement>> m_statements;
    QHash<QString, QStringList> m_byCode;
};
