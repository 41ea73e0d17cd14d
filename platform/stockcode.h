#pragma once
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The one rule for a stock code, for every road in and every reader.
//
// A new stock gets a code of four characters in the exchange's forms: four
// digits (1332), or digits and capital letters that begin with a digit
// (130A, 285A). What a user types is read as meant: blanks around the code
// are no part of it, full-width digits and letters are their ASCII twins and
// a lower-case letter is its capital ("１３０ａ" is 130A).
//
// A reader (a price file, a stock-addition file, a file name) takes a code
// of at most five characters (the code column's width) of ASCII letters and
// digits that begins with a digit, a lower-case letter as its capital; it
// also takes any code the register already holds, as the register holds it,
// so that a database from before keeps working. Text that merely reads as a
// number ("1,332", "+1332", "1.3E3", "&H534") is no code.
namespace StockCode {

// The code as stored for a new stock, or "" when text is no such code.
QString newCode(QStringView text);
// Why text is no new code, as the end of a sentence that quotes it.
QString newCodeRefusal();

// The code as a reader stores it (blanks dropped, capitals), or "" when the
// text is no code of the readers' form.
QString readerCode(QStringView text);
bool readable(QStringView text);

// The codes the register holds that the readers' form alone would not take
// as they stand (N225, ABCD, "13 0", a lower-case 130a): a reader takes them
// as the register holds them. heldCodes() keeps those of a register's codes.
QSet<QString> heldCodes(const QStringList &registered);
// The codes of the register's stock master (COMPANY) as it holds them, read
// once per file walk; nothing when the read fails (*error says why).
std::optional<QStringList> companyCodes(const QSqlDatabase &db, QString *error = nullptr);
// The same stocks with their names (code → name), for reading the names of
// stock-year files (StockFileNames).
std::optional<QHash<QString, QString>> companyNames(const QSqlDatabase &db, QString *error = nullptr);
// The held ones of those.
std::optional<QSet<QString>> heldCodes(const QSqlDatabase &db, QString *error = nullptr);
// The code a reader stores for an item (blanks around it dropped): the text
// as the register holds it (as written, or in capitals: n225 is a held
// N225), else its reader's code; "" when it is neither and the item is
// refused.
QString readerCode(QStringView text, const QSet<QString> &held);
// The code a stock-year file's name ("1332ニッスイ_2026年.csv") bears when
// it begins with no registered code (StockFileNames): its first four
// characters, when they are a code of the readers' form; "" otherwise.
QString fileNameCode(QStringView fileName);
// What the readers make of a code a writer would write, given readerCode()
// of it when that is not the code itself: the close of the writer's refusal.
QString readBackText(const QString &readBack);
// Why a text is no code, as the end of a refusal that names the item and
// quotes its value.
QString refusal();

// The stock a code means in a register that may hold it in another form: a
// register from before may hold 130a as it was typed, or a code in
// full-width forms, and 130a, 130A and "１３０Ａ" are one stock on every road.
// Two codes are one stock when they agree with the blanks around them
// dropped, the full-width forms as their ASCII twins and the letters as
// capitals (sameStockKey).
QString sameStockKey(QStringView text);
// The same without dropping the blanks: one character for one, so a prefix
// of a text (a file name) compares as a prefix.
QString sameStockForm(QStringView text);

// The register's codes (COMPANY's and URL's), read once, for many lookups
// (a whole file of records).
class RegisteredCodes
{
public:
    RegisteredCodes() = default;
    explicit RegisteredCodes(const QStringList &codes);
    // The code as the register holds it for `text`: the text itself
    // (trimmed) when the register holds that; else the stock of the same
    // key, the code in the exchange's form (130A) first when the register
    // holds that too; "" when the register holds no such stock.
    QString find(QStringView text) const;
    // Counts a code added since the read as held.
    void add(const QString &code);

private:
    QSet<QString> m_codes;
    QHash<QString, QString> m_byKey; // one code of each key, as find() prefers it
};

// The register's codes of COMPANY and URL; nothing when they cannot be read
// (*error says why).
std::optional<RegisteredCodes> registeredCodes(const QSqlDatabase &db, QString *error = nullptr);
// One lookup: the code the register holds for `text` (RegisteredCodes::find),
// "" when it holds none; nothing when the register cannot be read.
std::optional<QString> registeredCode(const QSqlDatabase &db, QStringView text, QString *error = nullptr);

// Which stock a price row's code is, for every road that reads or writes
// the price tables (the import, Vesslor's list, windows, outputs and
// deletes). An older register may hold a code with blanks around it
// ("4321 "), and rows stored under it keep them, while the readers store
// every code without its blanks. A code held with blanks is the stock of its
// code without them wherever no other stock the register or the table holds
// claims that code:
//   - a code the register holds is its registered stock's; where the
//     register holds that code in one form, that stock is the code's without
//     blanks too; in two forms ("1234 " beside 1234) they are two stocks,
//     each by its code as it stands;
//   - a code only the rows hold with blanks ("5001 " of a stock no longer
//     registered) is the stock of the code without them, unless the
//     register holds two stocks of that code or the rows hold it with other
//     blanks too (" 5001"): then it is no one stock's, and every road
//     refuses it, naming the stocks that claim it (claimedText).
class RowStocks
{
public:
    RowStocks() = default;
    // `registered`: the register's stocks (code as it holds it → name);
    // `blankHeld`: the codes a table's rows hold with blanks around them,
    // exactly as stored (→ a name the rows give it).
    RowStocks(const QHash<QString, QString> &registered, const QHash<QString, QString> &blankHeld);

    // The code a stock's rows are one stock by: the code without its blanks,
    // or the code as it stands where the register holds it as a stock apart;
    // "" when two stocks claim it.
    QString stockOf(const QString &code) const;
    bool claimed(const QString &code) const { return stockOf(code).isEmpty(); }
    // The codes the register or the table holds that are that stock's, the
    // stock's own first, then in code order (a code whose rows the table
    // holds under another form: look them up by each).
    QStringList formsOf(const QString &stock) const;
    // What the user is told of a code two stocks claim: the code, and the
    // stocks that claim it, as the register or the rows name them
    // ("銘柄コード「4321 」（テスト）の株価は、…「4321」（テスト）と「 4321」（別）のどちらの株価か決まりません").
    QString claimedText(const QString &code) const;
    // The same without the code: "空白を除くと同じコードになる…決まりません".
    QString claimantsText(const QString &code) const;
    // The codes the table holds with blanks around `code` that two stocks
    // claim (the rows of either may be `code`'s stock's).
    QStringList claims(const QString &code) const;
    // The name the register gives a code as it holds it, else one the rows give it.
    QString name(const QString &code) const;
    bool registered(const QString &code) const { return m_registered.contains(code); }
    // The codes a reader takes as the register holds them (heldCodes).
    const QSet<QString> &held() const { return m_held; }

private:
    // 「code」（name）, as the messages name a stock.
    QString shownCode(const QString &code) const;
    QHash<QString, QString> m_registered;
    QHash<QString, QString> m_blankHeld;
    QSet<QString> m_held;
    // Every code held with blanks (register and table) and every registered
    // code, by the code without blanks.
    QHash<QString, QStringList> m_byTrimmed;
};
// The codes of a price table (PRICE_LIST and four digits, checked) that its
// rows hold with blanks around them, with a name the rows give each: one
// pass over the table; nothing when the read fails (*error says why).
std::optional<QHash<QString, QString>> blankHeldCodes(const QSqlDatabase &db, const QString &table,
                                                      QString *error = nullptr);
// The rule for a table, from the register and the table's rows.
std::optional<RowStocks> rowStocks(const QSqlDatabase &db, const QString &table, QString *error = nullptr);

} // namespace StockCode
