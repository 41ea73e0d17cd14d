#include "stockaddfile.h"

#include "baspublic.h"
#include "codepage932.h"
#include "database.h"
#include "databasecause.h"
#include "filetext.h"
#include "itemreader.h"
#include "kabudb.h"
#include "quotedexcerpt.h"
#include "registernames.h"
#include "stockcode.h"
#include "stockname.h"
#include "storagetypes.h"
#include "tables.h"
#include "vbruntime.h"
#include "widthnote.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

// The names the price tables' rows hold for a code: a stock deleted from the
// register keeps its rows, and so does a renamed one its old name.
RegisterNames::MoreNames priceRowNames(const QSqlDatabase &db)
{
    QStringList tables;
    for (const QString &table : db.tables())
        if (Tables::isPriceListName(table))
            tables << table;
    auto names = std::make_shared<PriceRowNames>(db, tables);
    return [names](const QString &code) { return names->of(code); };
}

constexpr int kValues = 21;

const char *const kCompanyFlags[] = {"TOKYO", "OSAKA", "NAGOYA", "SAPPORO", "NIIGATA", "KYOTO", "HIROSHIMA",
                                     "FUKUOKA", "ONE", "TWO", "NEWTWO", "TENTO"};
const char *const kIndexFlags[] = {"DOW225", "DOW300", "DOW500"};
// Each value of a record as the user knows its field: the captions of the
// record editor and the registration wizard.
const char *const kFields[kValues] = {
    "銘柄コード",         "会社名",           "上場取引所：東京",   "上場取引所：大阪",   "上場取引所：名古屋",
    "上場取引所：札幌",   "上場取引所：新潟", "上場取引所：京都",   "上場取引所：広島",   "上場取引所：福岡",
    "市場：1部",          "市場：2部/マザース", "市場：ナスダック", "市場：店頭",         "業種",
    "日経指標採用：日経225", "日経指標採用：日経300", "日経指標採用：日経500", "URL", "2つ目のURL", "追跡銘柄"};

// The code a record adds its stock under: a new code of the exchange's
// forms ("１３０ａ" as 130A), or nothing when the value is none.
std::optional<QString> codeOf(const QStringList &record)
{
    const QString code = StockCode::newCode(record.value(0));
    if (code.isEmpty())
        return std::nullopt;
    return code;
}

// The industry number as the field takes it.
std::optional<qint32> industryOf(const QString &text)
{
    return Vb::CLng(halfWidthForms(text));
}

// The register's codes for the file's check, read once, when a record's
// code is first no new code: a code the register holds (also in an older
// form, 99990) is skipped, not refused.
class CheckedCodes
{
public:
    explicit CheckedCodes(const QSqlDatabase &db) : m_db(db) {}
    // Whether the register holds the stock of `text`; nothing when it could
    // not be read.
    std::optional<bool> holds(const QString &text)
    {
        if (!m_read) {
            m_read = true;
            m_codes = StockCode::registeredCodes(m_db);
        }
        if (!m_codes)
            return std::nullopt;
        return !m_codes->find(text).isEmpty();
    }

private:
    const QSqlDatabase &m_db;
    bool m_read = false;
    std::optional<StockCode::RegisteredCodes> m_codes;
};

// Why the field of value `k` (from 0) cannot take `text`, as the end of a
// sentence that names the value and quotes it; nothing when it can. A code
// the register holds (also one of an older form, 99990) is skipped later,
// not refused; any other must be a new code of the exchange's forms.
std::optional<QString> refusalOf(CheckedCodes &registered, int k, QStringView text)
{
    if (k == 0)
        // A register that cannot be read now refuses the store that follows,
        // which names the cause.
        return StockCode::newCode(text).isEmpty() && !registered.holds(text.toString()).value_or(true)
                   ? std::optional<QString>(StockCode::newCodeRefusal())
                   : std::nullopt;
    if (k == 1 && !Storage::textFits(Vb::Trim(text.toString()), 50))
        return QStringLiteral("長すぎます（50文字まで）。");
    if (k == 1)
        if (const QString why = StockName::refusal(StockName::stored(text)); !why.isEmpty())
            return why;
    if ((k == 18 || k == 19) && !Storage::textFits(text.toString(), 255))
        return QStringLiteral("長すぎます（255文字まで）。");
    if (k == 14 && !industryOf(text.toString()))
        return QStringLiteral("業種の番号として読めません。");
    if (((k >= 2 && k <= 13) || (k >= 15 && k <= 17) || k == 20) && !StockAddFile::yesNo(text))
        return QStringLiteral("「はい」「いいえ」の値（1か0、TrueかFalse）として読めません。");
    return std::nullopt;
}

} // namespace

QString StockAddFile::find(const QString &folder)
{
    const QDir dir(folder);
    if (dir.exists(fileName) && QFileInfo(dir.filePath(fileName)).isFile())
        return dir.filePath(fileName);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : names)
        if (name.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return {};
}

std::optional<int> StockAddFile::yesNo(QStringView text)
{
    // A file's flags are nearly all written 0 or 1: read at once, for the
    // many thousands of them in a large file.
    if (text.size() == 1 && (text.front() == u'0' || text.front() == u'1'))
        return text.front() == u'1' ? 1 : 0;
    const QString t = halfWidthForms(text).trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return 1;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return 0;
    const auto v = Vb::toNumber(t);
    if (!v)
        return std::nullopt;
    return *v != 0 ? 1 : 0;
}

StockAddFile::Inserts::Inserts(const QSqlDatabase &db)
{
    QStringList names{QStringLiteral("SCODE"), QStringLiteral("NAME")};
    for (const char *flag : kCompanyFlags)
        names << QString::fromLatin1(flag);
    names << QStringLiteral("GYOUID");
    for (const char *flag : kIndexFlags)
        names << QString::fromLatin1(flag);
    company.prepare(db, QStringLiteral("INSERT INTO COMPANY (%1) VALUES (?%2)")
                            .arg(names.join(QLatin1Char(',')), QStringLiteral(",?").repeated(names.size() - 1)));
    url.prepare(db, QStringLiteral("INSERT INTO URL (SCODE,NAME,URL1,URL2,CHACE) VALUES (?,?,?,?,?)"));
}

bool StockAddFile::Add_Company(Inserts &inserts, const QString &code, const QStringList &record)
{
    if (record.size() < 18)
        return false;
    Database::Statement &s = inserts.company;
    s.bind(1, code);
    s.bind(2, StockName::stored(record.at(1)));
    for (int i = 0; i < 12; ++i) {
        const auto flag = yesNo(record.at(2 + i));
        if (!flag)
            return false;
        s.bind(3 + i, qint64(*flag));
    }
    const auto industry = industryOf(record.at(14));
    if (!industry)
        return false;
    s.bind(15, qint64(*industry));
    for (int i = 0; i < 3; ++i) {
        const auto flag = yesNo(record.at(15 + i));
        if (!flag)
            return false;
        s.bind(16 + i, qint64(*flag));
    }
    return s.run();
}

bool StockAddFile::Add_URL(Inserts &inserts, const QString &code, const QStringList &record)
{
    if (record.size() < kValues)
        return false;
    const auto chace = yesNo(record.at(20));
    if (!chace)
        return false;
    Database::Statement &s = inserts.url;
    s.bind(1, code);
    s.bind(2, StockName::stored(record.at(1)));
    s.bind(3, record.at(18));
    s.bind(4, IsSpace(record.at(19)) ? QStringLiteral(" ") : record.at(19));
    s.bind(5, qint64(*chace));
    return s.run();
}

StockAddFile::Added StockAddFile::addRecord(Inserts &inserts, const QStringList &record,
                                            StockCode::RegisteredCodes &registered, QString *error)
{
    const auto code = codeOf(record);
    if (!code || !registered.find(record.value(0)).isEmpty())
        return Added::Skipped;
    if (!Add_Company(inserts, *code, record) || !Add_URL(inserts, *code, record)) {
        if (error)
            *error = inserts.company.errorText();
        return Added::Failed;
    }
    // A later record of the same stock (the code again, or 130a after 130A)
    // is skipped as registered.
    registered.add(*code);
    return Added::Added;
}

StockAddFile::Result StockAddFile::import(const QString &path)
{
    Result result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return result;
    file.close();
    const QString shownName = quotedExcerpt(QFileInfo(path).fileName());
    const QString nothingAdded = QStringLiteral("このファイルの銘柄は追加していません。");
    // A byte-order mark says how the rest is written; text that is no code
    // page 932 is refused, not added garbled.
    // Where the bytes read both ways, a record of a stock the register holds
    // under the same name tells which reading is the text; the new stocks'
    // names are left to the weighing.
    std::optional<RegisterNames> held;
    const FileText::Read read = FileText::decode(bytes, [&held](QStringView line, FileText::Form reading) {
        if (!held) {
            const std::optional<QHash<QString, QString>> names = StockCode::companyNames(KabuDB());
            held.emplace(names.value_or(QHash<QString, QString>()));
            held->setMoreNames(priceRowNames(KabuDB()));
        }
        return held->lineAgrees(line, {kValues, 0, 1});
    });
    if (!read.refusal.isEmpty()) {
        result.refusal = QStringLiteral("「%1」を読めません。").arg(shownName) + read.refusal + nothingAdded;
        return result;
    }
    const QString &text = read.text;
    QStringList fields;
    for (const char *field : kFields)
        fields << QString::fromUtf8(field);
    // A record whose values its fields cannot take would be skipped without
    // a word, and the file said to be added: only a heading line may stand
    // first (words where the code and the industry number stand). Values
    // typed in full-width digits are read as meant.
    const QSqlDatabase db = KabuDB();
    CheckedCodes checked(db);
    const ItemReader::RecordCheck codes = [&checked](qsizetype index, std::span<const ItemReader::ItemView> r)
        -> std::optional<ItemReader::Objection> {
        if (index == 0 && StockCode::newCode(r[0].text).isEmpty() && !industryOf(r[14].text.toString()))
            return std::nullopt;
        for (int k = 0; k < kValues; ++k)
            if (std::optional<QString> why = refusalOf(checked, k, r[size_t(k)].text))
                return ItemReader::Objection{k, *why};
        return std::nullopt;
    };
    // A record that ends inside a line shifts every later record by the values
    // it lost or took, and a file that ends inside a record has lost its end:
    // nothing of it is added, not even the records before the damage.
    const bool holdsNul = text.contains(QChar(0));
    if (std::optional<ItemReader::Cut> cut = ItemReader::findCut(text, kValues, codes)) {
        if (holdsNul)
            cut->wholeWithLineEnd = false;
        result.refusal = (cut->kind == ItemReader::Cut::Refused ? QStringLiteral("「%1」の")
                                                                 : QStringLiteral("「%1」は壊れています。"))
                             .arg(shownName)
                         + cut->describe(fields, QStringLiteral("値")) + nothingAdded;
        return result;
    }
    if (const std::optional<ItemReader::Found> nul = holdsNul ? ItemReader::findNul(text, kValues) : std::nullopt) {
        const qsizetype value = nul->item % kValues;
        result.refusal = QStringLiteral("「%1」の%2行目の%3番目の値（%4）%5は NUL 文字を含むため使えません。")
                             .arg(shownName, QString::number(nul->line), QString::number(value + 1), fields.at(value),
                                  ItemReader::shownValue(nul->text))
                         + nothingAdded;
        return result;
    }
    // The file is added whole or not at all: a record the database does not
    // take (the other program holds it past the wait, the disk is full)
    // takes back the records before it, and the user is told why.
    const auto failed = [&](const QString &what) {
        Database::Failure why = Database::lastFailure(db);
        QString cause = DatabaseCause::text(DatabaseCause::fileOf(db), why);
        if (cause.isEmpty())
            cause = Database::failureText(why);
        result.refusal = what + cause + nothingAdded;
        return result;
    };
    Database::clearFailure(db);
    Database::Transaction tx(db);
    if (!tx.active())
        return failed(QStringLiteral("「%1」の銘柄を追加できませんでした。").arg(shownName));
    // The register's codes are read once, under the write lock, and every
    // record looked up in memory: a lookup in the database per record would
    // keep the other program waiting well past its busy wait on a large file.
    std::optional<StockCode::RegisteredCodes> registered = StockCode::registeredCodes(db);
    Inserts inserts(db);
    if (!registered || !inserts.company.isValid() || !inserts.url.isValid()) {
        tx.rollback();
        return failed(QStringLiteral("「%1」の銘柄を追加できませんでした。").arg(shownName));
    }
    ItemReader reader(text);
    QStringList record;
    for (;;) {
        reader.skipBlankLines();
        if (reader.atEnd())
            break;
        if (!reader.nextRecord(kValues, record))
            return result;
        switch (addRecord(inserts, record, *registered)) {
        case Added::Added:
            ++result.added;
            break;
        case Added::Skipped:
            ++result.skipped;
            break;
        case Added::Failed:
            tx.rollback();
            return failed(QStringLiteral("「%1」の銘柄コード「%2」の銘柄を追加できませんでした。")
                              .arg(shownName, quotedExcerpt(Vb::Trim(record.value(0)))));
        }
    }
    if (!tx.commit())
        return failed(QStringLiteral("「%1」の銘柄を追加できませんでした。").arg(shownName));
    result.ok = true;
    return result;
}
