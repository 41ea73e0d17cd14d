#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Which stock a stock-year file's name ("1332ニッスイ_2026年.csv") is of. Its
// lines carry no code, so the name is all there is: its writer puts the
// stock's code and its registered name together before "_", the year and
// "年.csv". An older register holds codes of other lengths (12, 99990)
// beside those of four characters, so a code alone can begin another
// stock's name ("1234テスト四_2026年.csv" begins with 12 as well as 1234);
// the whole of the text before "_" tells the stock: 1234 + テスト四 is 1234's
// file, 12 + 34テスト is 12's.
//
// The file is the registered stock whose code and name, put together as the
// writer puts them, are that whole text: the code compared as codes are
// compared (case and width as one, the blanks an older register holds around
// it dropped), the name as the writer writes it (exactly, but for the forms
// the files give back: a name the register holds with 〜 is one with ～).
// Among the stocks that fit, one whose code the text bears exactly as written
// outranks one it fits only once the code is folded, and a stock it fits only
// so is never the file's when the register holds the code as the text bears
// it: 130a renamed beside 130A named as 130a's file was keeps its file, which
// then goes by the code it begins with. When two stocks fit alike (56 named
// 78同名 beside 5678 named 同名) the file could be either's and is no stock's.
//
// Blanks are no folding: the readers store a code without the blanks an
// older register holds around it, so "1234 " beside 1234 are one code to
// them, and a file that goes by either goes in under 1234 as both bear it.
// Such a file is no one stock's, whichever of the two its name gives
// ("1234テスト_2026年.csv" of "1234 " named テスト beside 1234 named 別):
// only 1234's own file, which its rows go in under as it is held, stays its.
//
// Only when no stock's code and name are the whole text so (a stock renamed
// since its file was written, a name typed by hand) is the code the
// registered code the name begins with; when two fit (12 and 1234) the file
// is no stock's, and when none fits the code is the name's first four
// characters read as a code, which then names a stock the register lacks.
//
// Made once from the register for a walk over many names: a name is read
// with one look-up of its whole text, and only when that finds no stock one
// look-up per length of a registered code.
class StockFileNames
{
public:
    StockFileNames() = default;
    // The register's stocks: each code as the register holds it, with its name.
    explicit StockFileNames(const QHash<QString, QString> &registered);

    struct Reading
    {
        // The stock's code as the register holds it, or the first four
        // characters read as a code when no registered code fits; "" when
        // the name tells no code or more than one stock.
        QString code;
        // The registered codes that fit: the stocks whose code and name are
        // the whole text (whole), else the registered codes the name begins
        // with, shortest first.
        QStringList fits;
        bool whole = false;
        // With more than one fit, when whole or when the fits are one code
        // once their blanks are dropped ("1234" and "1234 "): each fit's
        // registered name, which tells those apart.
        QStringList names;
        bool registered() const { return fits.size() == 1; }
        bool ambiguous() const { return fits.size() > 1; }
    };
    Reading read(QStringView fileName) const;

    // Why an ambiguous reading tells no one stock, as the end of a sentence
    // that begins 「ファイル名」: が、登録されている銘柄コード「12」と「1234」の
    // どちらでも始まる, or, for two stocks whose code and name are the same
    // text, の「_」より前が、登録されている銘柄「56」（78同名）と「5678」（同名）の
    // どちらのコードと銘柄名を並べたものでもある.
    static QString ambiguityText(const Reading &reading);

    // Whether the register holds the code exactly so (blanks and all).
    bool holds(const QString &code) const { return m_names.contains(code); }

private:
    // The reading of codes that are one once their blanks are dropped: no
    // one stock's, each named.
    void fitAlike(Reading &reading, const QStringList &codes) const;

    struct Stock
    {
        QString code;    // as the register holds it
        QString written; // as the writer puts it before the name: trimmed
        QString name;    // trimmed, as the register holds it
        QString given;   // the same as the files give it back (〜 as ～)
    };
    // The stocks by the form their code and name are compared in; more than
    // one when two give the same text.
    QHash<QString, QList<Stock>> m_byWhole;
    // The registered codes by the form they are compared in (trimmed, ASCII
    // twins of full-width forms, capitals); more than one when the register
    // holds a code in two cases (130a and 130A).
    QHash<QString, QStringList> m_byForm;
    // The registered codes by the form the writer puts them in (trimmed),
    // as the register holds them; more than one when an older register holds
    // one with blanks beside it without ("1234 " and 1234).
    QHash<QString, QStringList> m_byWritten;
    // The registered names (trimmed) by the code as the register holds it.
    QHash<QString, QString> m_names;
    qsizetype m_longest = 0;
};
