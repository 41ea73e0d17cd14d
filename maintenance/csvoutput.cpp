#include "csvoutput.h"

#include "basmaster.h"
#include "codepage932.h"
#include "itemreader.h"
#include "quotedexcerpt.h"
#include "stockcode.h"
#include "vbruntime.h"
#include "wholefile.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <cmath>

namespace CsvOutput {

namespace {

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

const QString kEmpty = QStringLiteral("\"\"");
const QString kNull = QStringLiteral("#NULL#");

// A stored value as the write statement puts it: text quoted, numbers bare.
QString item(const QVariant &v)
{
    if (v.isNull())
        return kNull;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return Vesslor::valueText(v);
    default:
        return quoted(v.toString());
    }
}

// A value written as it is, or as an empty text when it has none.
QString itemOrEmpty(const QVariant &v)
{
    return v.isNull() ? kEmpty : item(v);
}

bool switchOn(const QString &key)
{
    const auto v = Vb::toNumber(Vesslor::Get_Excel(key));
    return v && *v == 1;
}

std::optional<bool> wholeSwitch(const QString &key)
{
    const auto v = Vb::toNumber(Vesslor::Get_Excel(key));
    if (!v)
        return std::nullopt;
    return *v == 1;
}

} // namespace

bool readFlags(ColumnFlags &f)
{
    f.name = switchOn(QStringLiteral("SCode"));
    f.stt = switchOn(QStringLiteral("Stt"));
    f.hi = switchOn(QStringLiteral("Hi"));
    f.low = switchOn(QStringLiteral("Low"));
    f.end = switchOn(QStringLiteral("End"));
    f.yes = switchOn(QStringLiteral("Yes"));
    f.ritu = switchOn(QStringLiteral("Ritu"));
    f.stock = switchOn(QStringLiteral("Stock"));
    f.yhi = switchOn(QStringLiteral("Yhi"));
    f.yhmd = switchOn(QStringLiteral("Yhmd"));
    f.yli = switchOn(QStringLiteral("Yli"));
    f.ylmd = switchOn(QStringLiteral("Ylmd"));
    const auto market = wholeSwitch(QStringLiteral("Market"));
    const auto shell = wholeSwitch(QStringLiteral("Shell"));
    if (!market || !shell)
        return false;
    f.market = *market;
    f.shell = *shell;
    return true;
}

QVariant mappedMarket(const QVariant &stored)
{
    if (stored.isNull())
        return QVariant();
    const QString m = stored.toString();
    if (m == QLatin1String("1") || m == QLatin1String("2") || m == QLatin1String("4"))
        return m;
    if (m == QLatin1String("3"))
        return QStringLiteral("2");
    return QVariant();
}

QString dayLine(const PriceTables::CsvRow &r, const ColumnFlags &f)
{
    QStringList items;
    items << item(r.scode.isNull() ? QVariant() : QVariant(r.scode.toString()));
    items << (f.name ? item(r.name) : kEmpty);
    items << (f.stt ? item(r.stt) : kEmpty);
    items << (f.hi ? item(r.hi) : kEmpty);
    items << (f.low ? item(r.low) : kEmpty);
    items << (f.end ? item(r.end) : kEmpty);
    items << (f.yes ? item(r.yes) : kEmpty);
    items << (f.ritu ? itemOrEmpty(r.ritu) : kEmpty);
    items << (f.stock ? item(r.stock) : kEmpty);
    items << (f.yhi ? itemOrEmpty(r.yhi) : kEmpty);
    items << (f.yhmd ? itemOrEmpty(r.yhmd) : kEmpty);
    items << (f.yli ? itemOrEmpty(r.yli) : kEmpty);
    items << (f.ylmd ? itemOrEmpty(r.ylmd) : kEmpty);
    items << (f.market ? item(mappedMarket(r.market)) : kEmpty);
    return items.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

QString stockLine(const PriceTables::CsvRow &r, const ColumnFlags &f)
{
    QStringList items;
    // The date goes out as text in the tool's date form.
    const QString ymd = Vesslor::storedDateText(r.ymd);
    items << quoted(ymd);
    items << (f.stt ? item(r.stt) : kEmpty);
    items << (f.hi ? item(r.hi) : kEmpty);
    items << (f.low ? item(r.low) : kEmpty);
    items << (f.end ? item(r.end) : kEmpty);
    items << (f.yes ? item(r.yes) : kEmpty);
    items << (f.stock ? item(r.stock) : kEmpty);
    return items.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

namespace {

// A value the line writes between quotes (as item() writes text) that the
// import would read back otherwise: a double quote ends the item there, and
// the layout has no escape for it.
QString unquotable(const QVariant &v)
{
    const QString text = item(v);
    if (!text.startsWith(QLatin1Char('"')))
        return QString();
    return ItemReader::unquotable(QStringView(text).mid(1, text.size() - 2));
}

struct Field
{
    const char *name; // as the user knows the column (the price list's headings)
    bool on;
    QVariant value;
};

// Why row `number` of a file cannot be written: names the row by `who` (its
// stock in a day's file, its day in a stock's), the column and the value;
// "" when every value reads back.
QString refusal(const QString &who, qsizetype number, std::initializer_list<Field> fields)
{
    for (const Field &f : fields) {
        if (!f.on)
            continue;
        const QString why = unquotable(f.value);
        if (why.isEmpty())
            continue;
        return QStringLiteral("%1行目（%2）の%3「%4」は%5、CSVファイルに書けません（取り込むと別の値になります）。")
            .arg(QString::number(number), who, QString::fromUtf8(f.name),
                 quotedExcerpt(f.value.toString()), why);
    }
    return QString();
}

// Why two rows of one stock and one day, which the file can hold only one
// line of, cannot both go out: they hold other values.
QString twinRefusal(const PriceTables::CsvRow &first, const PriceTables::CsvRow &second)
{
    return QStringLiteral("日付「%1」の株価は、同じ銘柄の銘柄コード「%2」の行と「%3」の行で値が違うため、"
                          "CSVファイルに書けません（どちらか一方しか書けません）。")
        .arg(quotedExcerpt(Vesslor::storedDateText(first.ymd)), quotedExcerpt(first.scode.toString()),
             quotedExcerpt(second.scode.toString()));
}

// The file of the rows, each checked first. `key` tells a row's line apart
// (its day, its code as written): a stock whose rows hold its code both ways
// may hold a day twice, which goes out once when the two lines are the same
// and is refused when they are not.
template<typename Line, typename Check, typename Key>
std::optional<QByteArray> fileOf(const QList<PriceTables::CsvRow> &rows, QString *problem, Line line, Check check,
                                 Key key)
{
    // An empty file would go into the import as done, storing nothing.
    if (rows.isEmpty()) {
        if (problem)
            *problem = QStringLiteral("該当するデータがありません。");
        return std::nullopt;
    }
    QByteArray bytes;
    qsizetype lines = 0;
    struct Written
    {
        qsizetype row;
        QString text;
    };
    QHash<QString, Written> written;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const PriceTables::CsvRow &row = rows.at(i);
        const QString why = check(row, lines + 1);
        if (!why.isEmpty()) {
            if (problem)
                *problem = why;
            return std::nullopt;
        }
        const QString text = line(row);
        const QString k = key(row);
        if (!k.isNull()) {
            const auto first = written.constFind(k);
            if (first != written.constEnd()) {
                if (first->text == text)
                    continue;
                if (problem)
                    *problem = twinRefusal(rows.at(first->row), row);
                return std::nullopt;
            }
            written.insert(k, {i, text});
        }
        if (!CodePage932::appendLine(bytes, text, ++lines, problem))
            return std::nullopt;
    }
    return bytes;
}

} // namespace

std::optional<QByteArray> dayFile(const QList<PriceTables::CsvRow> &rows, const ColumnFlags &flags,
                                  const StockCode::RowStocks &stocks, QString *problem)
{
    // A stock's code as the line writes it: without the blanks an older
    // register's rows may hold around it, where they are the stock of the
    // code without them, as the import stores it.
    const auto written = [&stocks](const PriceTables::CsvRow &r) {
        if (r.scode.isNull())
            return QVariant();
        const QString stock = stocks.stockOf(r.scode.toString());
        return QVariant(stock.isEmpty() ? r.scode.toString() : stock);
    };
    return fileOf(
        rows, problem,
        [&flags, &written](const PriceTables::CsvRow &r) {
            PriceTables::CsvRow out = r;
            out.scode = written(r);
            return dayLine(out, flags);
        },
        [&flags, &stocks, &written](const PriceTables::CsvRow &r, qsizetype n) {
            const QString who = QStringLiteral("銘柄コード「%1」").arg(quotedExcerpt(r.scode.toString()));
            if (!r.scode.isNull() && stocks.claimed(r.scode.toString()))
                return QStringLiteral("%1行目の%2は、CSVファイルに書けません（%3）。")
                    .arg(QString::number(n), who, stocks.claimantsText(r.scode.toString()));
            const QString code = written(r).toString();
            const QString readBack = StockCode::readerCode(code, stocks.held());
            if (!r.scode.isNull() && readBack != code) {
                // Two registered stocks whose codes look the same ("1234 " and
                // 1234) are told apart by their names.
                const auto registeredName = [&stocks](const QString &c) {
                    return stocks.registered(c) ? stocks.name(c) : QString();
                };
                const QString mine = registeredName(r.scode.toString()), other = registeredName(readBack);
                if (!mine.isEmpty() && !other.isEmpty())
                    return QStringLiteral("%1行目の%2（%3）は、CSVファイルに書けません"
                                          "（取り込むと銘柄コード「%4」（%5）の株価になります）。")
                        .arg(QString::number(n), who, quotedExcerpt(mine), quotedExcerpt(readBack),
                             quotedExcerpt(other));
                // A registered code held with blanks, written without them,
                // that the import reads as no code: it is registered all the same.
                if (readBack.isEmpty() && code != r.scode.toString() && stocks.registered(r.scode.toString()))
                    return QStringLiteral("%1行目の%2は、CSVファイルに書けません（登録銘柄のコードですが、取り込みは"
                                          "コードの前後の空白を除いた「%3」を読み、それは登録銘柄のコードでも、"
                                          "数字で始まる5文字以内の英数字でもないため、取り込むとファイル全体が拒まれます）。")
                        .arg(QString::number(n), who, quotedExcerpt(code));
                return QStringLiteral("%1行目の%2は、CSVファイルに書けません（%3）。")
                    .arg(QString::number(n), who, StockCode::readBackText(readBack));
            }
            return refusal(who, n,
                           {{"銘柄コード", true, written(r)},
                            {"銘柄名", flags.name, r.name},
                            {"始値", flags.stt, r.stt},
                            {"高値", flags.hi, r.hi},
                            {"安値", flags.low, r.low},
                            {"終値", flags.end, r.end},
                            {"前日比", flags.yes, r.yes},
                            {"値上がり率", flags.ritu, r.ritu},
                            {"出来高", flags.stock, r.stock},
                            {"年初来高値", flags.yhi, r.yhi},
                            {"年初来高値月日", flags.yhmd, r.yhmd},
                            {"年初来安値", flags.yli, r.yli},
                            {"年初来安値月日", flags.ylmd, r.ylmd},
                            {"市場", flags.market, mappedMarket(r.market)}});
        },
        [&written](const PriceTables::CsvRow &r) { return written(r).toString(); });
}

std::optional<QByteArray> stockFile(const QList<PriceTables::CsvRow> &rows, const ColumnFlags &flags, QString *problem,
                                    int year)
{
    return fileOf(
        rows, problem, [&flags](const PriceTables::CsvRow &r) { return stockLine(r, flags); },
        [&flags, year](const PriceTables::CsvRow &r, qsizetype n) {
            const QString shown = quotedExcerpt(Vesslor::storedDateText(r.ymd));
            if (year > 0 && QDate::fromString(r.ymd.toString().left(10), QStringLiteral("yyyy-MM-dd")).year() != year)
                return QStringLiteral("%1行目の日付「%2」は%3年の日付ではないため、%3年のCSVファイルに書けません"
                                      "（取り込むとファイル全体が拒まれます）。")
                    .arg(QString::number(n), shown, QString::number(year));
            const QString who = QStringLiteral("日付「%1」").arg(shown);
            return refusal(who, n,
                           {{"始値", flags.stt, r.stt},
                            {"高値", flags.hi, r.hi},
                            {"安値", flags.low, r.low},
                            {"終値", flags.end, r.end},
                            {"前日比", flags.yes, r.yes},
                            {"出来高", flags.stock, r.stock}});
        },
        [](const PriceTables::CsvRow &r) { return r.ymd.isNull() ? QString() : Vesslor::storedDateText(r.ymd); });
}

QString stockFileNameRefusal(const QString &fileName, const QString &code, const StockFileNames &names)
{
    const StockFileNames::Reading readBack = names.read(fileName);
    // The rows' code with blanks around it or without ("1234 ", 1234) is the
    // stock the register holds in the other form, unless the register holds
    // the rows' code as it stands: that stock is theirs.
    const bool same = readBack.code == code || (!names.holds(code) && Vb::Trim(readBack.code) == Vb::Trim(code));
    if (!readBack.ambiguous() && same)
        return QString();
    const QString what = QStringLiteral("銘柄コード「%1」の株価は、").arg(quotedExcerpt(code));
    const QString rule = QStringLiteral("（銘柄のCSVファイルは、「_」より前が登録銘柄のコードと銘柄名を並べたものならその銘柄の、"
                                        "そうでなければファイル名の初めにある登録銘柄のコードの株価として取り込まれ、"
                                        "登録銘柄のコードで始まらないときは初めの4文字が銘柄コードになります）。");
    if (readBack.ambiguous())
        return what
               + QStringLiteral("ファイル名%1ため、どの銘柄の株価か決まらず、取り込まれません")
                     .arg(StockFileNames::ambiguityText(readBack))
               + rule;
    if (readBack.code.isEmpty())
        return what
               + QStringLiteral("ファイル名の初めの4文字「%1」が銘柄コードとして読めないため、取り込まれません")
                     .arg(quotedExcerpt(fileName.left(4)))
               + rule;
    return what + QStringLiteral("取り込むと銘柄コード「%1」の株価になります").arg(quotedExcerpt(readBack.code)) + rule;
}

QString outputPath(const QString &folder, const QString &caption)
{
    if (caption.isEmpty() || caption.contains(QLatin1Char('/')) || caption.contains(QChar(0)))
        return QString();
    const QString name = caption + QStringLiteral(".csv");
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return QDir(folder).filePath(name);
}

bool writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("ファイル名がありません。");
        return false;
    }
    // The file there is replaced only by a whole new one: it stays until then.
    return WholeFile::save(path, bytes, error);
}

} // namespace CsvOutput
