#include "csvoutput.h"

#include "basmaster.h"
#include "codepage932.h"
#include "vbruntime.h"
#include "wholefile.h"

#include <QDir>
#include <QFileInfo>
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

template<typename Line>
std::optional<QByteArray> fileOf(const QList<PriceTables::CsvRow> &rows, QString *problem, Line line)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (!CodePage932::appendLine(bytes, line(rows.at(i)), i + 1, problem))
            return std::nullopt;
    return bytes;
}

} // namespace

std::optional<QByteArray> dayFile(const QList<PriceTables::CsvRow> &rows, const ColumnFlags &flags, QString *problem)
{
    return fileOf(rows, problem, [&flags](const PriceTables::CsvRow &r) { return dayLine(r, flags); });
}

std::optional<QByteArray> stockFile(const QList<PriceTables::CsvRow> &rows, const ColumnFlags &flags, QString *problem)
{
    return fileOf(rows, problem, [&flags](const PriceTables::CsvRow &r) { return stockLine(r, flags); });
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
