#include "stockfilenames.h"

#include "codepage932.h"
#include "quotedexcerpt.h"
#include "stockcode.h"
#include "vbruntime.h"

#include <algorithm>

namespace {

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
        // A code an older register holds with blanks around it ("1234 ") is
        // written without them, and read so.
        const QString written = Vb::Trim(code);
        if (written.isEmpty())
            continue;
        const QString name = Vb::Trim(it.value());
        m_byWhole[wholeForm(written + name)] << Stock{code, written, name, CodePage932::folded(name)};
        m_byForm[StockCode::sameStockForm(written)] << code;
        m_byWritten[written] << code;
        m_names.insert(code, name);
        m_longest = std::max(m_longest, written.size());
    }
    // A tie is told the same way whatever order the register gave its rows
    // (a hash's order changes from run to run).
    for (QList<Stock> &stocks : m_byWhole)
        if (stocks.size() > 1)
            std::sort(stocks.begin(), stocks.end(),
                      [](const Stock &a, const Stock &b) { return shorterFirst(a.code, b.code); });
    for (auto *byCode : {&m_byForm, &m_byWritten})
        for (QStringList &codes : *byCode)
            if (codes.size() > 1)
                std::sort(codes.begin(), codes.end(), shorterFirst);
}

void StockFileNames::fitAlike(Reading &reading, const QStringList &codes) const
{
    reading.code.clear();
    reading.fits = codes;
    reading.names.clear();
    for (const QString &code : codes)
        reading.names << m_names.value(code);
}

StockFileNames::Reading StockFileNames::read(QStringView fileName) const
{
    Reading reading;
    const QStringView stem = writtenStem(fileName);
    const auto whole = stem.isEmpty() ? m_byWhole.constEnd() : m_byWhole.constFind(wholeForm(stem));
    if (whole != m_byWhole.constEnd()) {
        // The stocks whose code and name the text is with the code folded:
        // the name must be the one its writer wrote (34abc is no stock named
        // 34ＡＢＣ), and a stock whose code the text bears exactly as written
        // outranks those it fits only once folded. Those are no stock of the
        // file when the register holds the code as the text bears it: that
        // stock is the writer's, renamed since (130a renamed, beside 130A
        // named as 130a's file).
        QList<const Stock *> exact, folded;
        for (const Stock &s : *whole) {
            const QStringView code = stem.left(s.written.size());
            if (CodePage932::folded(stem.mid(s.written.size())) != s.given)
                continue;
            if (code == s.written)
                exact << &s;
            else if (!m_byWritten.contains(code.toString()))
                folded << &s;
        }
        const QList<const Stock *> &fit = exact.isEmpty() ? folded : exact;
        if (fit.size() == 1) {
            const Stock &s = *fit.first();
            // "1234 " beside 1234: its rows would go in under 1234, the
            // other stock as it is held.
            const QStringList &alike = m_byWritten.value(s.written);
            if (s.code != s.written && alike.size() > 1) {
                fitAlike(reading, alike);
                return reading;
            }
            reading.whole = true;
            reading.code = s.code;
            reading.fits << reading.code;
            return reading;
        }
        if (fit.size() > 1) {
            reading.whole = true;
            for (const Stock *s : fit) {
                reading.fits << s->code;
                reading.names << s->name;
            }
            return reading;
        }
    }

    const QStringView head = fileName.left(m_longest);
    const QString form = StockCode::sameStockForm(head);
    bool alike = false;
    for (qsizetype length = 1; length <= form.size(); ++length) {
        const auto it = m_byForm.constFind(form.left(length));
        if (it == m_byForm.constEnd())
            continue;
        // The register holds the code in two cases (130a and 130A): the one
        // the name bears as it stands is the stock its writer wrote. Held
        // with blanks beside it without ("1234 " and 1234), the name bears
        // both alike.
        const QStringList &codes = *it;
        const auto exact = m_byWritten.constFind(head.left(length).toString());
        if (codes.size() > 1 && exact != m_byWritten.constEnd()) {
            reading.fits << *exact;
            alike = alike || exact->size() > 1;
        } else {
            reading.fits << codes;
        }
    }
    if (alike) {
        fitAlike(reading, reading.fits);
        return reading;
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
        if (i < reading.names.size())
            stock += QStringLiteral("（%1）").arg(quotedExcerpt(reading.names.at(i)));
        quoted << stock;
    }
    const QString which = quoted.size() == 2 ? QStringLiteral("%1と%2のどちら").arg(quoted.at(0), quoted.at(1))
                                             : quoted.join(QString()) + QStringLiteral("のどれ");
    if (reading.whole)
        return QStringLiteral("の「_」より前が、登録されている銘柄%1のコードと銘柄名を並べたものでもある").arg(which);
    return QStringLiteral("が、登録されている銘柄コード%1でも始まる").arg(which);
}
