#include "registernames.h"

#include "itemreader.h"
#include "stockcode.h"
#include "stockname.h"
#include "vbruntime.h"

#include <algorithm>

namespace {

bool beyondAscii(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x80; });
}

// The items of one line.
QStringList itemsOf(QStringView line, int perRecord)
{
    QStringList record;
    ItemReader reader(line.toString());
    if (!reader.nextRecord(perRecord, record))
        record.clear();
    return record;
}

} // namespace

RegisterNames::RegisterNames(const QHash<QString, QString> &registered)
{
    m_byCode.reserve(registered.size());
    for (auto it = registered.cbegin(); it != registered.cend(); ++it) {
        const QString name = compared(it.value());
        m_byCode[Vb::Trim(it.key())].append(name);
        const QString key = StockCode::sameStockKey(it.key());
        if (!key.isEmpty())
            m_byKey[key].append(name);
    }
}

QString RegisterNames::compared(QStringView name)
{
    // The width-folded form: half-width kana as full-width ones (their voiced
    // marks joined), full-width ASCII as ASCII, the ideographic space as a blank.
    return StockName::stored(StockName::stored(name).normalized(QString::NormalizationForm_KC));
}

bool RegisterNames::agrees(QStringView code, QStringView name) const
{
    if (!beyondAscii(name))
        return false;
    const QString given = compared(name);
    if (given.isEmpty())
        return false;
    const QString held = Vb::Trim(code.toString());
    if (m_byCode.value(held).contains(given))
        return true;
    // 130a in the file is the register's 130A: a stock of the same code
    // once case and width are folded.
    const auto same = m_byKey.constFind(StockCode::sameStockKey(held));
    if (same != m_byKey.cend() && same->contains(given))
        return true;
    if (!m_more)
        return false;
    const QStringList more = m_more(held);
    return std::any_of(more.cbegin(), more.cend(), [&given](const QString &n) { return compared(n) == given; });
}

bool RegisterNames::lineAgrees(QStringView line, const Items &items) const
{
    if (items.perRecord <= std::max(items.code, items.name))
        return false;
    const QStringList record = itemsOf(line, items.perRecord);
    return !record.isEmpty() && agrees(record.at(items.code), record.at(items.name));
}

FileText::NamesHeld RegisterNames::namesHeld(const Items &items) const
{
    return [this, items](QStringView line, FileText::Form) { return lineAgrees(line, items); };
}

FileText::NamesHeld RegisterNames::stockNamesHeld(const QStringList &names)
{
    QStringList held;
    for (const QString &name : names)
        held << compared(name);
    return [held](QStringView line, FileText::Form) {
        if (held.isEmpty())
            return false;
        const QStringList record = ItemReader::items(line.toString());
        return std::any_of(record.cbegin(), record.cend(),
                           [&held](const QString &item) { return beyondAscii(item) && held.contains(compared(item)); });
    };
}
