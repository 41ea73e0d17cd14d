#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

// Which stock a stock-year file's name ("1332ニッスイ_2026年.csv") is of. Its
// lines carry no code, so the name is all there is: its writer puts the code
// straight before the stock's name, and an older register holds codes of
// other lengths (12, 99990) beside those of four characters. The code is the
// registered code the name begins with, as the register holds it; a code the
// register holds in another case or width is that stock (130a held, the
// name begins 130A or １３０Ａ). When two registered codes fit (12 and 1234
// for "1234テスト_2026年.csv", 9999 and 99990 for "99990…") the file could
// be either stock's, and is no stock's. Only when none fits is the code the
// name's first four characters read as a code, which then names a stock the
// register lacks.
//
// Made once from the register's codes for a walk over many names: a name is
// read with one look-up per length of a registered code.
class StockFileNames
{
public:
    StockFileNames() = default;
    explicit StockFileNames(const QStringList &registered);

    struct Reading
    {
        // The stock's code: the registered one that fits, or the first four
        // characters read as a code when none fits; "" when the name begins
        // with no code or with more than one.
        QString code;
        // The registered codes the name begins with, shortest first.
        QStringList fits;
        bool registered() const { return fits.size() == 1; }
        bool ambiguous() const { return fits.size() > 1; }
    };
    Reading read(QStringView fileName) const;

    // Why a name fits more than one registered code, as the end of a
    // sentence: 「12」と「1234」のどちらでも始まる.
    static QString ambiguityText(const QStringList &fits);

private:
    // The registered codes by the form they are compared in (ASCII twins of
    // full-width forms, capitals); more than one when the register holds a
    // code in two cases (130a and 130A).
    QHash<QString, QStringList> m_byForm;
    qsizetype m_longest = 0;
};
