#include "stockaddfile.h"

#include "baspublic.h"
#include "codepage932.h"
#include "database.h"
#include "databasecause.h"
#include "filetext.h"
#include "itemreader.h"
#include "kabudb.h"
#include "quotedexcerpt.h"
#include "stockcode.h"
#include "stockname.h"
#include "storagetypes.h"
#include "vbruntime.h"
#include "widthnote.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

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

// Whether the register holds `text` (trimmed) as a code as it stands, in
// half-width forms, or as the new code it reads as ("130a" as 130A): such a
// record is skipped, whatever its code's form, as every lookup expects one
// row per code in each table. Nothing when the register could not be read.
std::optional<bool> registered(const QSqlDatabase &db, const QString &text)
{
    const QVariantList forms{Vb::Trim(text), Vb::Trim(halfWidthForms(text)), StockCode::newCode(text)};
    const QVariant known = Database::scalar(
        db,
        QStringLiteral("SELECT (SELECT COUNT(*) FROM COMPANY WHERE SCODE IN (?, ?, ?)) "
                       "+ (SELECT COUNT(*) FROM URL WHERE SCODE IN (?, ?, ?))"),
        forms + forms);
    if (!known.isValid())
        return std::nullopt;
    return known.toLongLong() != 0;
}

// Why the field of value `k` (from 0) cannot take `text`, as the end of a
// sentence that names the value and quotes it; nothing when it can. A code
// the register holds (also one of an older form, 99990) is skipped later,
// not refused; any other must be a new code of the exchange's forms.
std::optional<QString> refusalOf(const QSqlDatabase &db, int k, const QString &text)
{
    if (k == 0)
        // A register that cannot be read now refuses the store that follows,
        // which names the cause.
        return StockCode::newCode(text).isEmpty() && !registered(db, text).value_or(true)
                   ? std::optional<QString>(StockCode::newCodeRefusal())
                   : std::nullopt;
    if (k == 1 && !Storage::textFits(Vb::Trim(text), 50))
        return QStringLiteral("長すぎます（50文字まで）。");
    if (k == 1)
        if (const QString why = StockName::refusal(StockName::stored(text)); !why.isEmpty())
            return why;
    if ((k == 18 || k == 19) && !Storage::textFits(text, 255))
        return QStringLiteral("長すぎます（255文字まで）。");
    if (k == 14 && !industryOf(text))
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

std::optional<int> StockAddFile::yesNo(const QString &text)
{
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

bool StockAddFile::Add_Company(const QSqlDatabase &db, const QStringList &record, QString *error)
{
    const auto code = codeOf(record);
    if (!code || record.size() < 18)
        return false;
    QStringList names{QStringLiteral("SCODE"), QStringLiteral("NAME")};
    QVariantList values{*code, StockName::stored(record.at(1))};
    for (int i = 0; i < 12; ++i) {
        const auto flag = yesNo(record.at(2 + i));
        if (!flag)
            return false;
        names << QString::fromLatin1(kCompanyFlags[i]);
        values << *flag;
    }
    const auto industry = industryOf(record.at(14));
    if (!industry)
        return false;
    names << QStringLiteral("GYOUID");
    values << *industry;
    for (int i = 0; i < 3; ++i) {
        const auto flag = yesNo(record.at(15 + i));
        if (!flag)
            return false;
        names << QString::fromLatin1(kIndexFlags[i]);
        values << *flag;
    }
    QStringList marks;
    for (qsizetype i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    return Database::exec(db,
                          QStringLiteral("INSERT INTO COMPANY (%1) VALUES (%2)")
                              .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                          values, error);
}

bool StockAddFile::Add_URL(const QSqlDatabase &db, const QStringList &record, QString *error)
{
    const auto code = codeOf(record);
    if (!code || record.size() < kValues)
        return false;
    const auto chace = yesNo(record.at(20));
    if (!chace)
        return false;
    const QString url2 = IsSpace(record.at(19)) ? QStringLiteral(" ") : record.at(19);
    return Database::exec(db, QStringLiteral("INSERT INTO URL (SCODE,NAME,URL1,URL2,CHACE) VALUES (?,?,?,?,?)"),
                          {*code, StockName::stored(record.at(1)), record.at(18), url2, *chace}, error);
}

StockAddFile::Added StockAddFile::addRecord(const QSqlDatabase &db, const QStringList &record, QString *error)
{
    const std::optional<bool> known = registered(db, record.value(0));
    if (!known) {
        if (error)
            *error = QStringLiteral("the register could not be read");
        return Added::Failed;
    }
    const auto code = codeOf(record);
    if (*known || !code)
        return Added::Skipped;
    Database::Transaction tx(db);
    if (!tx.active())
        return Added::Failed;
    if (!Add_Company(db, record, error) || !Add_URL(db, record, error))
        return Added::Failed; // rolled back with the transaction
    return tx.commit(error) ? Added::Added : Added::Failed;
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
    const FileText::Read read = FileText::decode(bytes);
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
    const ItemReader::RecordCheck codes = [&db](qsizetype index, std::span<const ItemReader::ItemView> r)
        -> std::optional<ItemReader::Objection> {
        if (index == 0 && StockCode::newCode(r[0].text).isEmpty() && !industryOf(r[14].text.toString()))
            return std::nullopt;
        for (int k = 0; k < kValues; ++k)
            if (std::optional<QString> why = refusalOf(db, k, r[size_t(k)].text.toString()))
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
    ItemReader reader(text);
    QStringList record;
    for (;;) {
        reader.skipBlankLines();
        if (reader.atEnd())
            break;
        if (!reader.nextRecord(kValues, record))
            return result;
        switch (addRecord(db, record)) {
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
