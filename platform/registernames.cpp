#include "registernames.h"

#include "database.h"
#include "itemreader.h"
#include "stockcode.h"
#include "stockname.h"
#include "vbruntime.h"

#include <algorithm>
#include <array>

namespace {

bool beyondAscii(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x80; });
}

// The item `index` of a line of records (counted from 0), as the item
// reader gives it: blanks before it skipped, between its double quotes when
// it begins with one (what follows the closing quote dropped), else up to
// the next comma with blanks after it cut. Empty, with *found false, where
// the line holds fewer items. Only the items up to it are looked at.
QStringView itemOf(QStringView line, int index, bool *found)
{
    const qsizetype n = line.size();
    qsizetype i = 0;
    for (int k = 0;; ++k) {
        while (i < n && (line.at(i) == u' ' || line.at(i) == u'\t'))
            ++i;
        qsizetype start = i, end = i;
        if (i < n && line.at(i) == u'"') {
            start = ++i;
            while (i < n && line.at(i) != u'"')
                ++i;
            end = i;
            while (i < n && line.at(i) != u',')
                ++i;
        } else {
            while (i < n && line.at(i) != u',')
                ++i;
            end = i;
            while (end > start && (line.at(end - 1) == u' ' || line.at(end - 1) == u'\t'))
                --end;
        }
        if (k == index) {
            *found = true;
            return line.sliced(start, end - start);
        }
        if (i >= n) {
            *found = false;
            return {};
        }
        ++i; // the comma
    }
}

// The full-width form of a half-width katakana or sign U+FF61-U+FF9F, as
// Unicode's compatibility mapping gives it (ﾞ as the combining voiced mark).
QChar fullWidth(char16_t halfWidth)
{
    static const std::array<QChar, 0x3F> forms = [] {
        std::array<QChar, 0x3F> out;
        for (char16_t c = 0xFF61; c <= 0xFF9F; ++c) {
            const QString wide = QChar(c).decomposition();
            out[c - 0xFF61] = wide.size() == 1 ? wide.at(0) : QChar(c);
        }
        return out;
    }();
    return forms[halfWidth - 0xFF61];
}

// A code of ASCII of one to eight characters as a number, a byte a
// character; 0 for any other code. Looked up once a line, it hashes in no
// time.
quint64 packed(QStringView code)
{
    if (code.isEmpty() || code.size() > 8)
        return 0;
    quint64 key = 0;
    for (const QChar c : code) {
        if (c.unicode() == 0 || c.unicode() >= 0x80)
            return 0;
        key = (key << 8) | c.unicode();
    }
    return key;
}

} // namespace

RegisterNames::RegisterNames(const QHash<QString, QString> &registered)
{
    m_byCode.reserve(registered.size());
    m_asWritten.reserve(registered.size());
    for (auto it = registered.cbegin(); it != registered.cend(); ++it) {
        if (const quint64 key = packed(it.key()))
            m_asWritten.insert(key, StockName::stored(it.value()));
        const QString name = compared(it.value());
        m_byCode[Vb::Trim(it.key())].append(name);
        const QString key = StockCode::sameStockKey(it.key());
        if (!key.isEmpty())
            m_byKey[key].append(name);
    }
}

QString RegisterNames::compared(QStringView name)
{
    // In any width: full-width ASCII as ASCII, half-width katakana as
    // full-width (a voiced mark joined to its kana), the ideographic space as
    // a blank; then as stored, which drops the blanks around it.
    const QString stored = StockName::stored(name); // the forms an input method types as the files' (〜 as ～)
    QString out;
    out.reserve(stored.size());
    bool marks = false;
    for (const QChar c : stored) {
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E) {
            out += QChar(char16_t(u - 0xFEE0));
        } else if (u == 0x3000) {
            out += u' ';
        } else if (u >= 0xFF61 && u <= 0xFF9F) {
            out += fullWidth(u);
            marks = marks || u == 0xFF9E || u == 0xFF9F;
        } else {
            out += c;
        }
    }
    if (marks)
        out = out.normalized(QString::NormalizationForm_C);
    return StockName::stored(out);
}

bool RegisterNames::agrees(QStringView code, QStringView name) const
{
    if (!beyondAscii(name))
        return false;
    // Our writers write the code and the name as the register holds them.
    const auto written = m_asWritten.constFind(packed(code));
    if (written != m_asWritten.cend() && *written == name)
        return true;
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
    bool code = false, name = false;
    const QStringView codeItem = itemOf(line, items.code, &code);
    const QStringView nameItem = itemOf(line, items.name, &name);
    return code && name && agrees(codeItem, nameItem);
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

PriceRowNames::PriceRowNames(QSqlDatabase db, QStringList tables)
    : m_db(std::move(db))
    , m_tables(std::move(tables))
{
}

PriceRowNames::~PriceRowNames() = default;

QStringList PriceRowNames::of(const QString &code)
{
    if (const auto it = m_byCode.constFind(code); it != m_byCode.cend())
        return *it;
    // Each table's statement is prepared once and asked by the code's index:
    // a file's question costs the codes asked, never a table's rows. The
    // names are told apart here, not by the engine: a code no row holds (a
    // new stock, the most asked) then costs the index's look alone.
    if (m_statements.empty()) {
        for (const QString &table : std::as_const(m_tables))
            m_statements.push_back(std::make_unique<Database::Statement>(
                m_db, QStringLiteral("SELECT Name FROM %1 WHERE Scode = ?").arg(Database::quoteName(table))));
    }
    QStringList names;
    for (const std::unique_ptr<Database::Statement> &statement : m_statements) {
        if (!statement->isValid())
            continue;
        statement->reset();
        statement->bind(1, code);
        while (statement->next())
            if (const QString name = statement->text(0); !names.contains(name))
                names << name;
        statement->reset();
    }
    return *m_byCode.insert(code, names);
}
