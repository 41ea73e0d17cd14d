/*
 * Turns DayTrade rows and fresh quotes into the texts and colours of the monitor's grids and
 * ranking lists, and builds the statements that pick those rows. fromRecord, fromQuote and rituRow
 * share one sign step: a change is computed only when price and previous price are both non-zero,
 * a rise gets "+" on both change and rate, and signColour gives the colour. loadRanking runs
 * rankingSql as a prepared statement and keeps at most a limit of rows, passing over rows that
 * lack the ranked value. listingSql maps a market key through markets() to its flag column for the
 * tree's listing.
 */
#include "monitorrows.h"

#include "database.h"
#include "storagetypes.h"
#include "vbruntime.h"

#include <QSqlField>
#include <QSqlQuery>

#include <charconv>
#include <cmath>

namespace MonitorRows {

namespace {

// The text shown for every missing value, and for any zero value that the code treats as missing.
const QString kDash = QStringLiteral("--");

QVariant field(const QSqlRecord &r, const char *name)
{
    const int i = r.indexOf(QLatin1String(name));
    // A column the record lacks reads as a null QVariant, so it shows as a dash just like a null
    // value.
    return i < 0 ? QVariant() : r.value(i);
}

QString wholeText(const QVariant &v)
{
    // Goes through toLongLong, so a text that does not read as a number gives "0".
    return QString::number(v.toLongLong());
}

QString orDash(const QVariant &v)
{
    return v.isNull() ? kDash : wholeText(v);
}

QString bidAsk(const QString &value, const QString &mark, bool isNull)
{
    // Null, "---", "0" and empty all show as a dash; any other value gets its mark appended, e.g.
    // "512" with ｶｲ gives "512ｶｲ".
    if (isNull || value == QLatin1String("---") || value == QLatin1String("0") || value.isEmpty())
        return kDash;
    return value + mark;
}

// The sign step: colour, and "+" before change and rate of a rise.
qint32 applySign(QString &change, QString &rate)
{
    // A dash change has sign 0, so it stays green and gets no "+".
    const int sign = changeSign(change);
    // Only a rise gets "+"; a fall already has its "-" from the number text.
    if (sign > 0) {
        change = QLatin1Char('+') + change;
        rate = QLatin1Char('+') + rate;
    }
    return signColour(sign);
}

} // namespace

qint32 signColour(int sign)
{
    return sign > 0 ? kRed : sign < 0 ? kBlue : kGreen;
}

int changeSign(const QString &change)
{
    // A text that does not read as a number, such as the dash, counts as no change.
    const auto n = Vb::toNumber(change);
    if (!n)
        return 0;
    // Rounded to a whole number first, so 0.4 gives 0 (green) and -0.6 gives -1 (blue).
    const double whole = std::nearbyint(*n);
    return whole > 0 ? 1 : whole < 0 ? -1 : 0;
}

QString singleText(float value)
{
    char buf[32];
    // to_chars without a format gives the shortest text that reads back as the same float, e.g.
    // 0.1f gives "0.1" rather than "0.100000001"; 32 chars hold any float.
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    QString text = QString::fromLatin1(buf, r.ptr - buf);
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

QString currencyText(double value)
{
    // Four decimals, then trailing zeros and a bare dot are cut: 1234.5 gives "1234.5000" then
    // "1234.5", and 1200 gives "1200". The dot check keeps the zeros of a text that has no decimal
    // point.
    QString text = QString::number(value, 'f', 4);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

qint32 rowBackColour(int n, qint32 dayTail)
{
    // n counts from 1: row 1 is white, row 2 takes dayTail, row 3 is white again.
    return n % 2 == 1 ? kWhite : dayTail;
}

GridRow fromRecord(const QSqlRecord &r, bool trackedForm)
{
    GridRow row;
    const QVariant price = field(r, "E_PRICE"), yes = field(r, "YES"), ritu = field(r, "RITU");
    const QVariant kai = field(r, "KAI"), yari = field(r, "YARI"), stock = field(r, "STOCK");
    QString change = kDash;
    // E_PRICE 520 and YES 500 give "20", which applySign turns into "+20" and red.
    if (!price.isNull() && !yes.isNull() && price.toLongLong() != 0 && yes.toLongLong() != 0)
        change = QString::number(price.toLongLong() - yes.toLongLong());
    QString rate = ritu.isNull() ? kDash : singleText(ritu.toFloat());
    row.changeColour = applySign(change, rate);
    // Columns in order: code, name, price, change, rate, bid, ask, STT, HI, low, volume, time.
    row.texts << field(r, "SCODE").toString() << field(r, "NAME").toString() << orDash(price) << change << rate
              << bidAsk(kai.toString(), QStringLiteral("ｶｲ"), kai.isNull())
              << bidAsk(yari.toString(), QStringLiteral("ﾔﾘ"), yari.isNull()) << orDash(field(r, "STT"))
              << orDash(field(r, "HI")) << orDash(field(r, "ZARABA_NEW.LOW"))
              << (stock.isNull() ? kDash : currencyText(Storage::toCurrency(stock).toDouble()))
              << (field(r, "WEB_TIME").isNull() ? kDash : field(r, "WEB_TIME").toString());
    // The tracked form appends the two target columns, "0" when null; the other form marks a
    // tracked stock by a purple code colour instead.
    if (trackedForm) {
        const QVariant high = field(r, "HEIGHT"), low = field(r, "TARGET.LOW");
        row.texts << (high.isNull() ? QStringLiteral("0") : wholeText(high))
                  << (low.isNull() ? QStringLiteral("0") : wholeText(low));
    } else if (Storage::toBool(field(r, "CHACE"))) {
        row.codeColour = kPurple;
    }
    return row;
}

QuoteRow fromQuote(const StockValue &e)
{
    QuoteRow row;
    // Zero shows as a dash.
    const auto zeroDash = [](qint32 v) { return v == 0 ? kDash : QString::number(v); };
    QString change = kDash;
    if (e.Price != 0 && e.YesPrice != 0)
        change = QString::number(qint64(e.Price) - e.YesPrice);
    QString rate = singleText(e.Ritu);
    row.changeColour = applySign(change, rate);
    row.texts << zeroDash(e.Price) << change << rate << bidAsk(e.Kai, QStringLiteral("ｶｲ"), false)
              << bidAsk(e.Yari, QStringLiteral("ﾔﾘ"), false) << zeroDash(e.Stt) << zeroDash(e.Hi) << zeroDash(e.Low)
              << (Vb::IsNumeric(e.Stock) ? e.Stock : kDash) << e.WebTime;
    // The low test runs after the high test, so when both targets are reached the blue mark wins.
    if (e.THeight != 0 && e.Hi >= e.THeight)
        row.mark = kRed;
    if (e.TLow != 0 && e.Low != 0 && e.Low <= e.TLow)
        row.mark = kBlue;
    return row;
}

QString rankingSql(Ranking which, const QString &marketWhere)
{
    // Rows with an empty code are left out; marketWhere is appended as given.
    QString sql = QStringLiteral("SELECT * FROM DAYTRADE WHERE SCODE<>''") + marketWhere;
    switch (which) {
    case Ranking::Volume:
        return sql + QStringLiteral(" ORDER BY STOCK DESC");
    case Ranking::Rise:
        return sql + QStringLiteral(" ORDER BY RITU DESC");
    case Ranking::Fall:
        return sql + QStringLiteral(" ORDER BY RITU ASC");
    }
    return sql;
}

bool rituRow(const RankingFields &r, qint32 listed, RankingRow *row)
{
    if (r.ritu.isNull())
        return false;
    // The rank is listed+1 padded to at least three digits: listed 0 gives "001", listed 999 gives
    // "1000".
    row->rank = QStringLiteral("%1").arg(listed + 1, 3, 10, QLatin1Char('0'));
    row->code = r.code.toString();
    row->name = r.name.toString();
    QString change = kDash;
    if (!r.price.isNull() && !r.yes.isNull() && r.price.toLongLong() != 0 && r.yes.toLongLong() != 0)
        change = QString::number(r.price.toLongLong() - r.yes.toLongLong());
    QString rate = singleText(r.ritu.toFloat());
    row->valueColour = applySign(change, rate);
    row->values = {orDash(r.price), change, rate};
    row->tracked = Storage::toBool(r.chace);
    return true;
}

bool loadRanking(const QSqlDatabase &db, Ranking which, const QString &marketWhere, qint32 limit,
                 QList<RankingRow> *rows)
{
    // Cleared first, so a statement that cannot be prepared leaves no rows.
    rows->clear();
    // Read straight from the engine: only the columns shown are taken from
    // each row, the view's others are passed over.
    Database::Statement q;
    if (!q.prepare(db, rankingSql(which, marketWhere)))
        return false;
    // Each column index is looked up once; a missing column gives -1, which the lambda reads as
    // null.
    const int code = q.columnIndex("SCODE"), name = q.columnIndex("NAME"), price = q.columnIndex("E_PRICE"),
              yes = q.columnIndex("YES"), ritu = q.columnIndex("RITU"), stock = q.columnIndex("STOCK"),
              chace = q.columnIndex("CHACE");
    const auto value = [&](int c) { return c < 0 ? QVariant() : q.value(c); };
    // A statement that fails at its first row fails as a whole; rows read
    // before a later failure are kept.
    bool has = q.next();
    if (!has && !q.done())
        return false;
    qint32 count = 0;
    // A continue jumps to the increment, which calls next only while count+1 <= limit. count grows
    // only for kept rows, so skipped rows do not use up the limit; with limit 20 no row is read
    // after the twentieth row is kept. A limit of 0 or less gives no rows. A failure of next after
    // the first row simply ends the loop, and the call still returns true.
    for (; has && count + 1 <= limit; has = count + 1 <= limit && q.next()) {
        RankingRow row;
        if (which == Ranking::Volume) {
            const QVariant volume = value(stock);
            if (volume.isNull())
                continue;
            // The volume rank comes from the count of rows kept so far, like rituRow's.
            row.rank = QStringLiteral("%1").arg(count + 1, 3, 10, QLatin1Char('0'));
            row.code = value(code).toString();
            row.name = value(name).toString();
            row.values = {currencyText(Storage::toCurrency(volume).toDouble())};
            row.tracked = Storage::toBool(value(chace));
        } else if (!rituRow({value(code), value(name), value(price), value(yes), value(ritu), value(chace)}, count,
                            &row)) {
            continue;
        }
        *rows << row;
        ++count;
    }
    return true;
}

const QList<Market> &markets()
{
    static const QList<Market> list = {
        {"1部", 'A', "ONE"}, {"2部/ﾏｻﾞｰｽ", 'B', "TWO"}, {"ﾅｽﾀﾞｯｸ", 'C', "NEWTWO"}, {"店頭", 'D', "TENTO"}};
    return list;
}

QList<QPair<qint32, QString>> industries(const QSqlDatabase &db, bool *ok)
{
    QList<QPair<qint32, QString>> out;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // ok reports whether the statement ran; when it did not, the list is empty.
    const bool ran = Database::exec(q, QStringLiteral("SELECT GYOUID, GYOUNAM FROM Gyousyu ORDER BY GYOUID"));
    if (ok)
        *ok = ran;
    if (ran)
        while (q.next())
            out << qMakePair(qint32(q.value(0).toInt()), q.value(1).toString());
    return out;
}

QString listingSql(char marketKey, bool withIndustry)
{
    QString flag;
    // Only a flag from the fixed market table is put into the statement, and an unknown key
    // returns an empty string. The industry id is bound through '?' and never spliced into the
    // text.
    for (const Market &m : markets())
        if (m.key == marketKey)
            flag = QLatin1String(m.flag);
    if (flag.isEmpty())
        return QString();
    QString sql = QStringLiteral("SELECT DayTrade.* FROM DayTrade INNER JOIN COMPANY ON DayTrade.SCODE = Company.SCODE"
                                 " WHERE DayTrade.")
                  + flag + QStringLiteral("=1");
    if (withIndustry)
        sql += QStringLiteral(" AND DayTrade.GYOUID=?");
    return sql + QStringLiteral(" AND (TOKYO=1 OR OSAKA=1 OR NAGOYA=1"
                                " OR SAPPORO=1 OR NIIGATA=1 OR KYOTO=1"
                                " OR HIROSHIMA=1 OR FUKUOKA=1)"
                                " ORDER BY DayTrade.SCODE");
}

} // namespace MonitorRows
