#include "registernames.h"

#include "itemreader.h"
#include "stockcode.h"
#include "stockname.h"
#include "vbruntime.h"

#include <algorithm>

namespace {

bool beyondAscii(QStringView text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return true;
    return false;
}

} // namespace

RegisterNames::RegisterNames(const QHash<QString, QString> &registered)
{
    m_byCode.reserve(registered.size());
    for (auto it = registered.cbegin(); it != registered.cend(); ++it) {
        const QString name = StockName::stored(it.value());
        m_byCode.insert(Vb::Trim(it.key()), name);
        const QString key = StockCode::sameStockKey(it.key());
        if (!key.isEmpty())
            m_byKey[key].append(name);
    }
}

bool RegisterNames::agrees(QStringView code, QStringView name) const
{
    const QString given = StockName::stored(name);
    if (given.isEmpty())
        return false;
    const QString held = Vb::Trim(code.toString());
    const auto exact = m_byCode.constFind(held);
    if (exact != m_byCode.cend() && *exact == given)
        return true;
    // 130a in the file is the register's 130A: a stock of the same code
    // once case and width are folded.
    const auto same = m_byKey.constFind(StockCode::sameStockKey(held));
    return same != m_byKey.cend() && same->contains(given);
}

qsizetype RegisterNames::agreements(const QString &text, const Items &items) const
{
    qsizetype agreed = 0;
    if (items.perRecord <= std::max(items.code, items.name))
        return agreed;
    ItemReader reader(text);
    QStringList record;
    for (;;) {
        reader.skipBlankLines();
        if (reader.atEnd() || !reader.nextRecord(items.perRecord, record))
            break;
        const QString &name = record.at(items.name);
        if (beyondAscii(name) && agrees(record.at(items.code), name))
            ++agreed;
    }
    return agreed;
}

FileText::Evidence RegisterNames::evidence(const QString &codePage932, const QString &utf8, const Items &items) const
{
    return verdict(agreements(codePage932, items), agreements(utf8, items));
}

qsizetype RegisterNames::itemsNamed(const QString &text, int perRecord, const QString &name)
{
    const QString held = StockName::stored(name);
    qsizetype agreed = 0;
    if (perRecord <= 0 || !beyondAscii(held))
        return agreed;
    ItemReader reader(text);
    QStringList record;
    for (;;) {
        reader.skipBlankLines();
        if (reader.atEnd() || !reader.nextRecord(perRecord, record))
            break;
        for (const QString &item : std::as_const(record))
            if (StockName::stored(item) == held)
                ++agreed;
    }
    return agreed;
}

FileText::Evidence RegisterNames::stockEvidence(const QString &codePage932, const QString &utf8, int perRecord,
                                                const QString &name)
{
    return verdict(itemsNamed(codePage932, perRecord, name), itemsNamed(utf8, perRecord, name));
}

FileText::Evidence RegisterNames::verdict(qsizetype codePage932, qsizetype utf8)
{
    if (codePage932 > 2 * utf8)
        return FileText::Evidence::CodePage932;
    if (utf8 > 2 * codePage932)
        return FileText::Evidence::Utf8;
    return FileText::Evidence::None;
}
