/*
 * Checks and normalizes stock codes and matches codes written in different forms to the register's
 * stocks. codeForm is the shared rule: ASCII letters and digits, starting with a digit, in
 * capitals. newCode and readerCode apply it with lengths of four and up to five, and heldForm
 * keeps codes the register holds in another form as written. RegisteredCodes finds a register code
 * by its exact text, else by sameStockKey, which folds width and letter case. RowStocks places the
 * price rows of blank-padded codes with a stock, and words the message when it cannot.
 */
#include "stockcode.h"

#include "database.h"
#include "quotedexcerpt.h"
#include "vbruntime.h"
#include "widthnote.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace {

bool asciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool asciiLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Letters and digits beginning with a digit, with the letters as capitals;
// "" when the text is anything else or longer than `most`.
QString codeForm(const QString &code, qsizetype most)
{
    // Examples with most 5: "130a" gives "130A" and "1332" stays, while "N225", "13-2" and
    // "123456" give "".
    if (code.isEmpty() || code.size() > most || !asciiDigit(code.front())
        || !std::all_of(code.begin(), code.end(), [](QChar c) { return asciiDigit(c) || asciiLetter(c); }))
        return QString();
    return code.toUpper();
}

} // namespace

QString StockCode::newCode(QStringView text)
{
    const QString code = Vb::Trim(halfWidthForms(text));
    // Only exactly four characters pass, so "130A" is accepted while "13" and "12345" are refused.
    return code.size() == 4 ? codeForm(code, 4) : QString();
}

QString StockCode::newCodeRefusal()
{
    return QStringLiteral("銘柄コードにできません（銘柄コードは4文字の、数字か数字で始まる英数字です。例：1332、130A）。");
}

QString StockCode::readerCode(QStringView text)
{
    // The code column holds five characters: a longer code would be passed
    // over by the table, not stored.
    return codeForm(Vb::Trim(text.toString()), 5);
}

bool StockCode::readable(QStringView text)
{
    return !readerCode(text).isEmpty();
}

QSet<QString> StockCode::heldCodes(const QStringList &registered)
{
    QSet<QString> held;
    // A register code is held when the reader would store it differently: "130a" (read as 130A),
    // "N225" (read as nothing) or a code with blanks around it.
    for (const QString &code : registered)
        if (readerCode(code) != code)
            held.insert(code);
    return held;
}

namespace {

// A code the register holds in a form of its own is read as it is held, so
// its rows stay with its stock: as written (130a, N225), or in capitals when
// the register holds those (n225 is N225).
QString heldForm(const QString &code, const QSet<QString> &held)
{
    // Example with held {N225}: "N225" stays, "n225" becomes N225, and "1332" gives "", so
    // readerCode falls back to the plain rule.
    if (held.isEmpty())
        return QString();
    if (held.contains(code))
        return code;
    const QString upper = code.toUpper();
    return upper != code && held.contains(upper) ? upper : QString();
}

} // namespace

QString StockCode::readerCode(QStringView text, const QSet<QString> &held)
{
    const QString code = Vb::Trim(text.toString());
    const QString kept = heldForm(code, held);
    return kept.isEmpty() ? codeForm(code, 5) : kept;
}

QString StockCode::fileNameCode(QStringView fileName)
{
    // The writers put a new stock's code of four characters straight before
    // the name, so the first four characters are the code whatever the name
    // holds.
    const QStringView head = fileName.left(4);
    return head.size() == 4 ? codeForm(head.toString(), 4) : QString();
}

QString StockCode::readBackText(const QString &readBack)
{
    // An empty read-back means the reader keeps no code, so the whole file would be refused.
    if (readBack.isEmpty())
        return QStringLiteral("登録されていない銘柄のコードで、数字で始まる5文字以内の英数字でもないため、"
                              "取り込むとファイル全体が拒まれます");
    return QStringLiteral("取り込むと銘柄コード「%1」の株価になります").arg(readBack);
}

QString StockCode::refusal()
{
    return QStringLiteral("銘柄コードとして読めません（銘柄コードは5文字以内の、数字か数字で始まる英数字です）。");
}

std::optional<QStringList> StockCode::companyCodes(const QSqlDatabase &db, QString *error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!Database::exec(q, QStringLiteral("SELECT SCODE FROM Company"), {}, error))
        return std::nullopt;
    QStringList codes;
    while (q.next())
        codes << q.value(0).toString();
    return codes;
}

std::optional<QHash<QString, QString>> StockCode::companyNames(const QSqlDatabase &db, QString *error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!Database::exec(q, QStringLiteral("SELECT SCODE, NAME FROM Company"), {}, error))
        return std::nullopt;
    QHash<QString, QString> names;
    while (q.next())
        names.insert(q.value(0).toString(), q.value(1).toString());
    return names;
}

std::optional<QSet<QString>> StockCode::heldCodes(const QSqlDatabase &db, QString *error)
{
    const std::optional<QStringList> codes = companyCodes(db, error);
    if (!codes)
        return std::nullopt;
    return heldCodes(*codes);
}

QString StockCode::sameStockKey(QStringView text)
{
    return sameStockForm(Vb::Trim(text.toString()));
}

QString StockCode::sameStockForm(QStringView text)
{
    QString form = halfWidthForms(text);
    // Only ASCII a-z are raised, after halfWidthForms, so "130a" and the sameStockKey of " 130a "
    // both give "130A".
    for (QChar &c : form)
        if (c >= u'a' && c <= u'z')
            c = QChar(char16_t(c.unicode() - (u'a' - u'A')));
    return form;
}

StockCode::RegisteredCodes::RegisteredCodes(const QStringList &codes)
{
    for (const QString &code : codes)
        add(code);
}

void StockCode::RegisteredCodes::add(const QString &code)
{
    m_codes.insert(code);
    const QString key = sameStockKey(code);
    if (key.isEmpty())
        return;
    // The exchange's own form of a code wins over another form of it the
    // register also holds; among other forms, the first in code order, so
    // a lookup does not depend on the order of the rows.
    auto it = m_byKey.find(key);
    if (it == m_byKey.end())
        m_byKey.insert(key, code);
    else if (it.value() != key && (code == key || code < it.value()))
        it.value() = code;
}

QString StockCode::RegisteredCodes::find(QStringView text) const
{
    const QString code = Vb::Trim(text.toString());
    if (m_codes.contains(code))
        return code;
    return m_byKey.value(sameStockKey(code));
}

std::optional<StockCode::RegisteredCodes> StockCode::registeredCodes(const QSqlDatabase &db, QString *error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // UNION ALL can repeat a code found in both tables, but RegisteredCodes keeps codes as a set
    // and one code per key, so a repeat changes nothing.
    if (!Database::exec(q, QStringLiteral("SELECT SCODE FROM COMPANY UNION ALL SELECT SCODE FROM URL"), {}, error))
        return std::nullopt;
    QStringList codes;
    while (q.next())
        if (!q.value(0).isNull())
            codes << q.value(0).toString();
    return RegisteredCodes(codes);
}

std::optional<QString> StockCode::registeredCode(const QSqlDatabase &db, QStringView text, QString *error)
{
    // The code as typed is the common case: one lookup by equality, and the
    // whole register only when it holds no such code.
    const QString code = Vb::Trim(text.toString());
    const QVariant known = Database::scalar(
        db, QStringLiteral("SELECT (SELECT COUNT(*) FROM COMPANY WHERE SCODE=?) + (SELECT COUNT(*) FROM URL WHERE SCODE=?)"),
        {code, code}, error);
    // An invalid result means the count query failed, which gives nullopt rather than an unknown
    // code.
    if (!known.isValid())
        return std::nullopt;
    if (known.toLongLong() != 0)
        return code;
    const std::optional<RegisteredCodes> codes = registeredCodes(db, error);
    if (!codes)
        return std::nullopt;
    // The result is an empty string, not nullopt, when no form of the code is registered.
    return codes->find(code);
}

StockCode::RowStocks::RowStocks(const QHash<QString, QString> &registered, const QHash<QString, QString> &blankHeld)
    : m_registered(registered)
    , m_held(heldCodes(registered.keys()))
{
    for (auto it = registered.cbegin(); it != registered.cend(); ++it)
        m_byTrimmed[Vb::Trim(it.key())] << it.key();
    for (auto it = blankHeld.cbegin(); it != blankHeld.cend(); ++it) {
        // A blank-held code that the register already has, or that has no surrounding blanks, adds
        // nothing.
        if (registered.contains(it.key()) || Vb::Trim(it.key()) == it.key())
            continue;
        m_blankHeld.insert(it.key(), it.value());
        m_byTrimmed[Vb::Trim(it.key())] << it.key();
    }
    // Sorting keeps formsOf, claims and the message texts in a fixed order whatever the hash
    // order.
    for (QStringList &codes : m_byTrimmed)
        codes.sort();
}

QString StockCode::RowStocks::stockOf(const QString &code) const
{
    const QString trimmed = Vb::Trim(code);
    if (trimmed == code)
        return code;
    const QStringList codes = m_byTrimmed.value(trimmed);
    const qsizetype stocks = std::count_if(codes.begin(), codes.end(), [this](const QString &c) { return registered(c); });
    // Example: with register codes " 1332" and "1332", " 1332" counts two registered forms and
    // stays its own stock. With only " 1332" registered, it is stored as 1332.
    if (registered(code))
        return stocks > 1 ? code : trimmed;
    // A code held only by the rows whose trimmed form matches two or more registered forms cannot
    // be placed, so it gets no stock.
    if (stocks > 1)
        return QString();
    // Another form of the code only the rows hold: a stock of its own, maybe.
    const bool other = std::any_of(codes.begin(), codes.end(),
                                   [this, &code](const QString &c) { return c != code && !registered(c); });
    // Example: the register holds 1332 and the rows hold " 1332" alone, so it joins 1332. If the
    // rows also hold "1332 ", both codes give "".
    return other ? QString() : trimmed;
}

QStringList StockCode::RowStocks::formsOf(const QString &stock) const
{
    QStringList forms{stock};
    // Keeps the codes sharing the stock's trimmed form that stockOf maps back to it, with the
    // stock itself first even when it has no other form.
    for (const QString &code : m_byTrimmed.value(Vb::Trim(stock)))
        if (code != stock && stockOf(code) == stock)
            forms << code;
    return forms;
}

QStringList StockCode::RowStocks::claims(const QString &code) const
{
    QStringList out;
    for (const QString &c : m_byTrimmed.value(Vb::Trim(code)))
        if (claimed(c))
            out << c;
    return out;
}

QString StockCode::RowStocks::name(const QString &code) const
{
    const auto it = m_registered.constFind(code);
    // A register name wins; otherwise the name is the price rows' MAX(NAME) for that code, or "".
    return it != m_registered.constEnd() ? *it : m_blankHeld.value(code);
}

QString StockCode::RowStocks::claimedText(const QString &code) const
{
    return QStringLiteral("銘柄コード%1の株価は、").arg(shownCode(code)) + claimantsText(code);
}

QString StockCode::RowStocks::shownCode(const QString &code) const
{
    const QString n = name(code);
    return QStringLiteral("「%1」").arg(quotedExcerpt(code)) + (n.isEmpty() ? QString() : QStringLiteral("（%1）").arg(quotedExcerpt(n)));
}

QString StockCode::RowStocks::claimantsText(const QString &code) const
{
    const QString trimmed = Vb::Trim(code);
    const QStringList codes = m_byTrimmed.value(trimmed);
    // The register's stocks of the code, else the stock the readers store
    // it as; and each other form only the rows hold.
    QStringList claims;
    for (const QString &c : codes)
        if (registered(c))
            claims << c;
    // When no form is registered, the trimmed code is named as the stock the readers would store.
    if (claims.isEmpty())
        claims << trimmed;
    for (const QString &c : codes)
        if (c != code && !registered(c))
            claims << c;
    QStringList named;
    for (const QString &c : claims)
        named << shownCode(c);
    QString which;
    // The wording follows the count: one claimant asks whether the prices are its own or another
    // stock's, two are joined with と, and three or more list all but the last with 、 before と.
    if (named.size() == 1)
        which = named.first() + QStringLiteral("の株価か、別の銘柄の株価か");
    else if (named.size() == 2)
        which = named.join(QStringLiteral("と")) + QStringLiteral("のどちらの株価か");
    else
        which = QStringList(named.mid(0, named.size() - 1)).join(QStringLiteral("、")) + QStringLiteral("と")
                + named.last() + QStringLiteral("のどの銘柄の株価か");
    return QStringLiteral("空白を除くと同じコードになる%1決まりません").arg(which);
}

std::optional<QHash<QString, QString>> StockCode::blankHeldCodes(const QSqlDatabase &db, const QString &table,
                                                                 QString *error)
{
    static const QRegularExpression priceTable(QStringLiteral("^PRICE_LIST[0-9]{4}$"),
                                               QRegularExpression::CaseInsensitiveOption);
    // The table name is spliced into the SQL, so only PRICE_LIST followed by four digits, in any
    // case, is let through.
    if (!priceTable.match(table).hasMatch()) {
        if (error)
            *error = QStringLiteral("株価テーブル「%1」はありません。").arg(quotedExcerpt(table));
        return std::nullopt;
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Returns only codes that differ from their SQLite TRIM, which strips spaces, with one row per
    // code carrying the greatest name.
    if (!Database::exec(q,
                        QStringLiteral("SELECT SCODE, MAX(NAME) FROM %1 WHERE SCODE <> TRIM(SCODE) GROUP BY SCODE")
                            .arg(Database::quoteName(table)),
                        {}, error))
        return std::nullopt;
    QHash<QString, QString> codes;
    while (q.next())
        codes.insert(q.value(0).toString(), q.value(1).toString());
    return codes;
}

std::optional<StockCode::RowStocks> StockCode::rowStocks(const QSqlDatabase &db, const QString &table, QString *error)
{
    const std::optional<QHash<QString, QString>> registered = companyNames(db, error);
    if (!registered)
        return std::nullopt;
    const std::optional<QHash<QString, QString>> blankHeld = blankHeldCodes(db, table, error);
    if (!blankHeld)
        return std::nullopt;
    return RowStocks(*registered, *blankHeld);
}
