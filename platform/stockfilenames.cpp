#include "stockfilenames.h"

#include "quotedexcerpt.h"
#include "stockcode.h"

#include <algorithm>

StockFileNames::StockFileNames(const QStringList &registered)
{
    for (const QString &code : registered) {
        if (code.isEmpty())
            continue;
        m_byForm[StockCode::sameStockForm(code)] << code;
        m_longest = std::max(m_longest, code.size());
    }
}

StockFileNames::Reading StockFileNames::read(QStringView fileName) const
{
    Reading reading;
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

QString StockFileNames::ambiguityText(const QStringList &fits)
{
    QStringList quoted;
    for (const QString &code : fits)
        quoted << QStringLiteral("「%1」").arg(quotedExcerpt(code));
    if (quoted.size() == 2)
        return QStringLiteral("%1と%2のどちらでも始まる").arg(quoted.at(0), quoted.at(1));
    return quoted.join(QString()) + QStringLiteral("のどれでも始まる");
}
