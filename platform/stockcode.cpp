#include "stockcode.h"

#include "database.h"
#include "vbruntime.h"
#include "widthnote.h"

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
    if (code.isEmpty() || code.size() > most || !asciiDigit(code.front())
        || !std::all_of(code.begin(), code.end(), [](QChar c) { return asciiDigit(c) || asciiLetter(c); }))
        return QString();
    return code.toUpper();
}

} // namespace

QString StockCode::newCode(QStringView text)
{
    const QString code = Vb::Trim(halfWidthForms(text));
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
    if (!known.isValid())
        return std::nullopt;
    if (known.toLongLong() != 0)
        return code;
    const std::optional<RegisteredCodes> codes = registeredCodes(db, error);
    if (!codes)
        return std::nullopt;
    return codes->find(code);
}
