#pragma once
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
std::optional<QStringList> registeredCodes(const QSqlDatabase &db, QString *error = nullptr);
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

} // namespace StockCode
