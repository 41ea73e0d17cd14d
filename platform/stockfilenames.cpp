#include "stockfilenames.h"

#include "codepage932.h"
#include "quotedexcerpt.h"
#include "stockcode.h"
#include "vbruntime.h"

#include <algorithm>

namespace {

// The text a stock's writer puts before "_" and the year: its code and its
// name, each without the blanks around it.
QString writtenText(const QString &code, const QString &name)
{
    return Vb::Trim(code) + name;
}

// The form two such texts are compared in: as codes are (case and width as
// one), and with the forms a name stored by an older version may hold (〜)
// as the files give them back (～).
QString wholeForm(QStringView text)
{
    return StockCode::sameStockForm(CodePage932::folded(text));
}

// The text before "_", the four-digit year, "年" and the extension, as the
// writer ends every stock-year file's name; empty when the name ends
// otherwise.
QStringView writtenStem(QStringView fileName)
{
    const qsizetype n = fileName.size();
    if (n <= 10 || fileName.at(n - 10) != u'_' || fileName.at(n - 5) != u'年')
        return {};
    return fileName.left(n - 10);
}

bool shorterFirst(const QString &a, const QString &b)
{
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

} // namespace

StockFileNames::StockFileNames(const QHash<QString, QString> &registered)
{
    for (auto it = registered.cbegin(); it != registered.cend(); ++it) {
        const QString &code = it.key();
        if (code.isEmpty())
            continue;
        const QString name = Vb::Trim(it.value());
        m_byWhole[wholeForm(writtenText(code, name))] << Stock{code, name};
        m_byForm[StockCode::sameStockForm(code)] << code;
        m_longest = std::max(m_longest, code.size());
    }
    // A tie is told the same way whatever order the register gave its rows
    // (a hash's order changes from run to run).
    for (QList<Stock> &stocks : m_byWhole)
        if (stocks.size() > 1)
            std::sort(stocks.begin(), stocks.end(),
                      [](const Stock &a, const Stock &b) { return shorterFirst(a.code, b.code); });
    for (QStringList &codes : m_byForm)
        if (codes.size() > 1)
            std::sort(codes.begin(), codes.end(), shorterFirst);
}

StockFileNames::Reading StockFileNames::read(QStringView fileName) const
{
    Reading reading;
    const QStringView stem = writtenStem(fileName);
    const auto whole = stem.isEmpty() ? m_byWhole.constEnd() : m_byWhole.constFind(wholeForm(stem));
    if (whole != m_byWhole.constEnd()) {
        reading.whole = true;
        const QList<Stock> &stocks = *whole;
        // Two stocks of one text: the one whose code and name the name bears
        // exactly as written (130a beside 130A) is the one its writer wrote.
        const Stock *chosen = stocks.size() == 1 ? &stocks.first() : nullptr;
        if (!chosen) {
            const QString written = CodePage932::folded(stem);
            for (const Stock &s : stocks) {
                if (CodePage932::folded(writtenText(s.code, s.name)) != written)
                    continue;
                if (chosen) {
                    chosen = nullptr;
                    break;
                }
                chosen = &s;
            }
        }
        if (chosen) {
            reading.code = chosen->code;
            reading.fits << chosen->code;
        } else {
            for (const Stock &s : stocks) {
                reading.fits << s.code;
                reading.names << s.name;
            }
        }
        return reading;
    }

    const QStringView head = fileName.left(m_longest);
    const QString form = StockCode::sameStockForm(head);
    for (qsizetype length = 1; length <= form.size(); ++length) {
        const auto it = m_byForm.constFind(form.left(length));
        if (it == m_byForm.constEnd())
            continue;
        // The register holds the code in two cases (130a and 130A): the one
        // the name bears as it stands is the stock its writer wrote.
        const QStringList &codes = *it;
        const QStringView written = head.left(length);
        const auto exact = std::find(codes.begin(), codes.end(), written);
        if (codes.size() > 1 && exact != codes.end())
            reading.fits << *exact;
        else
            reading.fits << codes;
    }
    if (reading.registered())
        reading.code = reading.fits.first();
    else if (reading.fits.isEmpty())
        reading.code = StockCode::fileNameCode(fileName);
    return reading;
}

QString StockFileNames::ambiguityText(const Reading &reading)
{
    QStringList quoted;
    for (qsizetype i = 0; i < reading.fits.size(); ++i) {
        QString stock = QStringLiteral("「%1」").arg(quotedExcerpt(reading.fits.at(i)));
        if (reading.whole && i < reading.names.size())
            stock += QStringLiteral("（%1）").arg(quotedExcerpt(reading.names.at(i)));
        quoted << stock;
    }
    const QString which = quoted.size() == 2 ? QStringLiteral("%1と%2のどちら").arg(quoted.at(0), quoted.at(1))
                                             : quoted.join(QString()) + QStringLiteral("のどれ");
    if (reading.whole)
        return QStringLiteral("の「_」より前が、登録されている銘柄%1のコードと銘柄名を並べたものでもある").arg(which);
    return QStringLiteral("が、登録されている銘柄コード%1でも始まる").arg(which);
}
