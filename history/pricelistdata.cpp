#include "pricelistdata.h"

#include "basgetdirectory.h"
#include "codepage932.h"
#include "pricestore.h"
#include "baspublic.h"
#include "database.h"
#include "settingsvalues.h"
#include "stockcode.h"
#include "storagetypes.h"
#include "tables.h"
#include "vbruntime.h"
#include "wholefile.h"

#include <QDir>
#include <QHash>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr qint32 kPink = 0xC0C0FF;      // 255,192,192
constexpr qint32 kPaleBlue = 0xFFFFC0;  // 192,255,255
constexpr qint32 kWhite = 0xFFFFFF;

// A number as the list shows it, into buf (32 bytes): whole numbers plain,
// others as the shortest text of their single value.
int numberChars(const QVariant &v, char *buf)
{
    if (v.isNull()) {
        buf[0] = '0';
        return 1;
    }
    const double d = v.toDouble();
    const auto res = d == std::trunc(d) && std::fabs(d) < 1e15 ? std::to_chars(buf, buf + 32, qlonglong(d))
                                                               : std::to_chars(buf, buf + 32, float(d));
    return int(res.ptr - buf);
}

QString numberText(const QVariant &v)
{
    char buf[32];
    return QString::fromLatin1(buf, numberChars(v, buf));
}

QString storedText(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("0") : v.toString();
}

// Whether the engine's UTF-8 text reads as `held` (a null text never
// matches). Plain ASCII, as codes and short marks are, is compared in place.
bool sameText(const char *p, int n, const QString &held)
{
    if (held.isNull())
        return false;
    for (int i = 0; i < n; ++i)
        if (uchar(p[i]) >= 0x80)
            return QAnyStringView::equal(QUtf8StringView(p, n), held);
    if (held.size() != n)
        return false;
    const QChar *u = held.constData();
    for (int i = 0; i < n; ++i)
        if (u[i].unicode() != uchar(p[i]))
            return false;
    return true;
}

// The short texts of a day's rows (market codes, changes, dates of the
// year's high and low) repeat from row to row: each is decoded once and
// shared by every row that holds it.
class SharedTexts
{
public:
    // Into `held`, which is left as it is when it holds the same text.
    void read(const Database::Statement::Column &v, QVariant &held)
    {
        if (v.type != Database::Statement::Type::Text) {
            held = Database::Statement::value(v);
            return;
        }
        if (held.typeId() == QMetaType::QString
            && sameText(v.utf8, v.bytes, *static_cast<const QString *>(held.constData())))
            return;
        held = value(v.utf8, v.bytes);
    }

private:
    QVariant value(const char *p, int n)
    {
        if (n > 7)
            return QVariant(QString::fromUtf8(p, n));
        quint64 key = quint64(n) << 56;
        std::memcpy(&key, p, size_t(n));
        auto it = m_texts.constFind(key);
        if (it == m_texts.constEnd())
            it = m_texts.insert(key, QVariant(QString::fromUtf8(p, n)));
        return *it;
    }

    QHash<quint64, QVariant> m_texts;
};

// A number column into `held`, in place where it holds a number of the same
// kind already (a day's rows are read into the rows of the day before).
void readNumber(const Database::Statement::Column &v, QVariant &held)
{
    switch (v.type) {
    case Database::Statement::Type::Integer:
        held.setValue(qlonglong(v.integer));
        return;
    case Database::Statement::Type::Real:
        held.setValue(v.real);
        return;
    default:
        held = Database::Statement::value(v);
        return;
    }
}

// Fills a row in place, at the end of the list or one read before (a row is
// 14 values: moving one in costs as much as reading it).
void readRow(const Database::Statement &q, SharedTexts &shared, const QDate &day, PriceRow &r)
{
    // Every row is of the day asked for: the statement picks the rows whose
    // stored day is that day's text, so its column need not be read back.
    r.ymd = day;
    // The next day lists the same stocks in the same order: a row filled
    // again keeps its code and name where they read the same.
    auto same = [](const Database::Statement::Column &v, const QString &held) {
        return v.type == Database::Statement::Type::Text && sameText(v.utf8, v.bytes, held);
    };
    if (const auto v = q.column(1); !same(v, r.scode))
        r.scode = v.type == Database::Statement::Type::Text ? QString::fromUtf8(v.utf8, v.bytes) : q.text(1);
    if (const auto v = q.column(2);
        r.name.typeId() != QMetaType::QString || !same(v, *static_cast<const QString *>(r.name.constData())))
        r.name = Database::Statement::value(v);
    shared.read(q.column(3), r.market);
    readNumber(q.column(4), r.stt);
    readNumber(q.column(5), r.hi);
    readNumber(q.column(6), r.low);
    readNumber(q.column(7), r.end);
    shared.read(q.column(8), r.yes);
    readNumber(q.column(9), r.ritu);
    readNumber(q.column(10), r.stock);
    readNumber(q.column(11), r.yhi);
    shared.read(q.column(12), r.yhmd);
    readNumber(q.column(13), r.yli);
    shared.read(q.column(14), r.ylmd);
}

bool flagOn(const QString &text)
{
    const auto v = Vb::toNumber(text);
    return v && *v == 1;
}

} // namespace

QString PriceListData::statement(const Selection &s)
{
    const QString table = PriceStore::tableOfYear(s.year);
    if (table.isEmpty())
        return QString();
    QString sql = QStringLiteral("SELECT YMD, Scode, Name, Market, Stt, Hi, Low, \"End\", Yes, Ritu, Stock, Yhi, Yhmd, "
                                 "Yli, Ylmd FROM %1 WHERE YMD = ?")
                      .arg(Database::quoteName(table));
    switch (s.market) {
    case 1:
        sql += QStringLiteral(" AND (MARKET='1' OR MARKET='12' OR MARKET='13')");
        break;
    case 2:
        sql += QStringLiteral(" AND (MARKET='2' OR MARKET='22' OR MARKET='23')");
        break;
    case 3:
        sql += QStringLiteral(" AND (MARKET='3' OR MARKET='32')");
        break;
    case 4:
        sql += QStringLiteral(" AND MARKET='4'");
        break;
    default:
        break;
    }
    static const char *const orders[] = {"SCODE", "NAME", "STT", "HI", "LOW", "\"END\"", "CAST(YES AS REAL)", "RITU",
                                         "CAST(STOCK AS REAL)"};
    const int item = s.item >= 0 && s.item <= 8 ? s.item : 0;
    // Names sort with the two forms of the seven code page 932 characters
    // (～ and 〜, － and −, …) as one, as a day's rows may hold either.
    sql += QStringLiteral(" ORDER BY ")
           + (item == 1 ? CodePage932::foldedSql(QStringLiteral("NAME")) : QString::fromLatin1(orders[item]));
    sql += s.direction == 1 ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    return sql;
}

QList<QDate> PriceListData::days(const QSqlDatabase &db, int year)
{
    QList<QDate> out;
    const QString table = PriceStore::tableOfYear(year);
    if (table.isEmpty())
        return out;
    // The newest day, then each time the newest before it: the day index is
    // stepped through once a day instead of read whole (a year holds a
    // million rows and some 250 days).
    const QString t = Database::quoteName(table);
    Database::Statement newest(db, QStringLiteral("SELECT max(YMD) FROM %1").arg(t));
    Database::Statement before(db, QStringLiteral("SELECT max(YMD) FROM %1 WHERE YMD < ?").arg(t));
    if (!newest.isValid() || !before.isValid() || !newest.next())
        return out;
    QVariant day = newest.value(0);
    while (!day.isNull()) {
        const QDate d = Storage::toDate(day);
        if (d.isValid())
            out << d;
        before.reset();
        before.bind(1, day);
        day = before.next() ? before.value(0) : QVariant();
    }
    return out;
}

std::optional<QList<PriceRow>> PriceListData::rows(const QSqlDatabase &db, const Selection &s, QString *error)
{
    QList<PriceRow> out;
    if (!readRows(db, s, out, error))
        return std::nullopt;
    return out;
}

bool PriceListData::readRows(const QSqlDatabase &db, const Selection &s, QList<PriceRow> &out, QString *error)
{
    const QString sql = statement(s);
    if (sql.isEmpty() || !s.day.isValid()) {
        out.clear();
        if (error)
            *error = QStringLiteral("no day selected");
        return false;
    }
    // Read through the engine directly: thousands of rows of 15 values each.
    Database::Statement q(db, sql);
    if (!q.isValid()) {
        out.clear();
        if (error)
            *error = q.errorText();
        return false;
    }
    q.bind(1, Storage::fromDate(s.day));
    SharedTexts shared;
    // The rows already in `out` are filled again before new ones are added.
    qsizetype n = 0;
    while (q.next()) {
        readRow(q, shared, s.day, n < out.size() ? out[n] : out.emplaceBack());
        ++n;
    }
    out.resize(n);
    if (!q.done()) {
        if (error)
            *error = q.errorText();
        return false;
    }
    return true;
}

QStringList PriceListData::headerCaptions()
{
    return {QStringLiteral("銘柄ｺｰﾄﾞ"), QStringLiteral("会社名"),     QStringLiteral("市場"),
            QStringLiteral("始値"),     QStringLiteral("高値"),       QStringLiteral("安値"),
            QStringLiteral("終値"),     QStringLiteral("前日比"),     QStringLiteral("値上がり率"),
            QStringLiteral("出来高"),   QStringLiteral("年初来高値"), QStringLiteral("日付"),
            QStringLiteral("年初来安値"), QStringLiteral("日付")};
}

QString PriceListData::headerText()
{
    const QString ideo(QChar(0x3000));
    auto sp = [](int n) { return QString(n, QLatin1Char(' ')); };
    const QStringList c = headerCaptions();
    const QStringList cells = {c[0] + sp(1),  c[1] + ideo + sp(3) + QString(5, QChar(0x3000)),
                               c[2] + sp(1),  c[3] + sp(5),
                               c[4] + ideo + sp(4), c[5] + sp(5),
                               c[6] + sp(5),  c[7] + sp(5),
                               c[8],          c[9] + sp(5),
                               c[10],         c[11] + sp(7),
                               c[12],         c[13] + sp(6)};
    return cells.join(QLatin1Char('|'));
}

QString PriceListData::marketLabel(const QString &code)
{
    static const QHash<QString, QString> labels = {
        {QStringLiteral("1"), QStringLiteral("東1")},  {QStringLiteral("2"), QStringLiteral("東2")},
        {QStringLiteral("12"), QStringLiteral("大1")}, {QStringLiteral("22"), QStringLiteral("大2")},
        {QStringLiteral("13"), QStringLiteral("名1")}, {QStringLiteral("23"), QStringLiteral("名2")},
        {QStringLiteral("32"), QStringLiteral("ﾅｽﾀﾞｯｸ")}, {QStringLiteral("4"), QStringLiteral("店頭")}};
    return labels.value(code);
}

QString PriceListData::cellText(const PriceRow &r, int col)
{
    switch (col) {
    case 0:
        return r.scode;
    case 1:
        return r.name.toString();
    case 2:
        return marketLabel(r.market.toString());
    case 7:
        return r.yes.toString();
    case 11:
        return storedText(r.yhmd);
    case 13:
        return storedText(r.ylmd);
    default:
        break;
    }
    char buf[32];
    const int n = numberCell(r, col, buf);
    return n < 0 ? QString() : QString::fromLatin1(buf, n);
}

int PriceListData::numberCell(const PriceRow &r, int col, char *buf)
{
    // Prices and volume show nothing where they have no value; the rate and
    // the year's high and low show 0.
    auto plain = [buf](const QVariant &v) { return v.isNull() ? 0 : numberChars(v, buf); };
    switch (col) {
    case 3:
        return plain(r.stt);
    case 4:
        return plain(r.hi);
    case 5:
        return plain(r.low);
    case 6:
        return plain(r.end);
    case 8:
        return numberChars(r.ritu, buf);
    case 9:
        return plain(r.stock);
    case 10:
        return numberChars(r.yhi, buf);
    case 12:
        return numberChars(r.yli, buf);
    default:
        return -1;
    }
}

PriceListData::Mark PriceListData::priceMark(const QVariant &price, const QVariant &yhi, const QVariant &yli)
{
    if (price.isNull() || yhi.isNull() || yhi.toDouble() == 0)
        return {};
    const double p = price.toDouble();
    if (p == yhi.toDouble())
        return {kPink, -1};
    if (!yli.isNull() && p == yli.toDouble())
        return {kPaleBlue, -1};
    return {};
}

PriceListData::Mark PriceListData::changeMark(const QVariant &yes)
{
    const QString s = yes.toString();
    if (s.startsWith(QLatin1Char('-')) && Vb::Trim(s).size() > 1)
        return {kPaleBlue, -1};
    if (s.startsWith(QLatin1Char('+')))
        return {kPink, -1};
    return {};
}

PriceListData::Mark PriceListData::rateMark(const QVariant &ritu)
{
    if (ritu.isNull())
        return {};
    const double r = ritu.toDouble();
    if (r >= 40)
        return {0x000080, kWhite};
    if (r >= 30)
        return {0x0000C0, kWhite};
    if (r >= 20)
        return {0x0000FF, kWhite};
    if (r >= 10)
        return {0x8080FF, -1};
    if (r > 0)
        return {kPink, -1};
    if (r <= -40)
        return {0x800000, kWhite};
    if (r <= -30)
        return {0xC00000, kWhite};
    if (r <= -20)
        return {0xFF0000, kWhite};
    if (r <= -10)
        return {0xFF8080, -1};
    if (r < 0)
        return {kPaleBlue, -1};
    return {};
}

PriceListData::Mark PriceListData::mark(const PriceRow &r, int col)
{
    switch (col) {
    case 3:
        return priceMark(r.stt, r.yhi, r.yli);
    case 4:
        return priceMark(r.hi, r.yhi, r.yli);
    case 5:
        return priceMark(r.low, r.yhi, r.yli);
    case 6:
        return priceMark(r.end, r.yhi, r.yli);
    case 7:
        return changeMark(r.yes);
    case 8:
        return rateMark(r.ritu);
    default:
        return {};
    }
}

PriceCsv::DayColumns PriceListData::outputColumns()
{
    const ExcelSettingType &e = ExcelSetting;
    PriceCsv::DayColumns c;
    // The name's switch is the member after the folder.
    c.name = flagOn(e.SCode);
    c.stt = flagOn(e.Stt);
    c.hi = flagOn(e.Hi);
    c.low = flagOn(e.Low);
    c.end = flagOn(e.End);
    c.yes = flagOn(e.Yes);
    c.ritu = flagOn(e.Ritu);
    c.stock = flagOn(e.Stock);
    c.yhi = flagOn(e.Yhi);
    c.yhmd = flagOn(e.Yhmd);
    c.yli = flagOn(e.Yli);
    c.ylmd = flagOn(e.Ylmd);
    c.market = e.Market == 1;
    return c;
}

QString PriceListData::outputFolder()
{
    if (!IsSpace(ExcelSetting.Directory))
        return ExcelSetting.Directory;
    const QString documents = Get_SpecialFolder(5);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

QString PriceListData::outputPath(const QDate &day)
{
    QString folder = outputFolder();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + PriceCsv::dayFileName(day);
}

bool PriceListData::writeDayFile(const QSqlDatabase &db, const Selection &s, const QString &path, QString *error,
                                 QString *fileError)
{
    const auto list = rows(db, s, error);
    if (!list)
        return false;
    const PriceCsv::DayColumns columns = outputColumns();
    // The codes the import takes as the register holds them.
    const std::optional<QSet<QString>> held = StockCode::heldCodes(db, error);
    if (!held)
        return false;
    QByteArray bytes;
    for (qsizetype i = 0; i < list->size(); ++i) {
        // A row the import would not read back as it is stored goes nowhere:
        // the file would be refused, or stored changed, by its own import.
        QString why = PriceCsv::dayLineRefusal(list->at(i), columns, *held);
        if (!why.isEmpty() || !CodePage932::appendLine(bytes, PriceCsv::dayLine(list->at(i), columns), i + 1, &why)) {
            if (fileError)
                *fileError = WholeFile::refusal(path, why);
            return false;
        }
    }
    // The file of an earlier output stays until the new one is whole.
    return WholeFile::save(path, bytes, fileError);
}
