#include "savezaraba.h"

#include "clock.h"
#include "database.h"
#include "vbruntime.h"

#include <QSqlQuery>

namespace {

const QString kColumns = QStringLiteral(
    "SCODE, \"TIME\", WEB_TIME, S_PRICE, E_PRICE, MAKE_STOCK, \"DATE\", YES, STOCK, STT, HI, LOW, KAI, YARI, RITU");

QString timeOfDay()
{
    return Clock::now().toString(QStringLiteral("HH:mm"));
}

} // namespace

bool Save_Zaraba(const QSqlDatabase &db, const QString &code, const QString &webTime, qint32 prevPrice,
                 qint32 price, qint32 prevClose, qint32 volume, qint32 open, qint32 high, qint32 low,
                 const QString &bid, const QString &ask, float changePercent,
                 const std::optional<ShihyouValue> &fundamentals, int daySite)
{
    if (prevPrice == 0 || price == 0)
        return true;
    if (!db.isOpen())
        return false;

    const QString trimmedTime = Vb::Trim(webTime);
    const QVariant noStock = Storage::fromCurrency(Currency());
    const QVariant stock = Storage::fromCurrency(Currency::fromDouble(volume));
    const QVariant ritu = Storage::fromSingle(changePercent);

    // The day's snapshot row.
    QSqlQuery q(db);
    if (!Database::exec(q, QStringLiteral("INSERT INTO ZARABA (%1) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)").arg(kColumns),
                        {code, timeOfDay(), trimmedTime, prevPrice, price, noStock, Storage::fromDate(Clock::today()),
                         prevClose, stock, open, high, low, bid, ask, ritu}))
        return false;

    // The stock's latest quote: its one row is overwritten, or added.
    const QVariantList latest{timeOfDay(), trimmedTime, prevPrice, price, noStock, Storage::fromDate(Clock::today()),
                              prevClose, stock, open, high, low, bid, ask, ritu};
    QVariantList update = latest;
    update << code;
    if (!Database::exec(q,
                        QStringLiteral("UPDATE ZARABA_NEW SET \"TIME\"=?, WEB_TIME=?, S_PRICE=?, E_PRICE=?, "
                                       "MAKE_STOCK=?, \"DATE\"=?, YES=?, STOCK=?, STT=?, HI=?, LOW=?, KAI=?, "
                                       "YARI=?, RITU=? WHERE rowid = "
                                       "(SELECT rowid FROM ZARABA_NEW WHERE SCODE=? ORDER BY rowid LIMIT 1)"),
                        update))
        return false;
    if (q.numRowsAffected() < 1) {
        QVariantList insert{code};
        insert << latest;
        if (!Database::exec(q, QStringLiteral("INSERT INTO ZARABA_NEW (%1) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
                                   .arg(kColumns),
                            insert))
            return false;
    }

    if (daySite != 0 || !fundamentals)
        return true;

    // The stock's fundamentals, under the code argument (not the record's own code).
    const ShihyouValue &f = *fundamentals;
    const QVariantList values{f.AEPS,
                              f.BPS,
                              Storage::fromSingle(f.EPS),
                              f.GAK,
                              Storage::fromSingle(f.HAI),
                              Storage::fromSingle(f.HPP),
                              f.HPY,
                              Storage::fromSingle(f.PBR),
                              Storage::fromSingle(f.PER),
                              Storage::fromSingle(f.ROA),
                              Storage::fromSingle(f.ROE),
                              Storage::fromCurrency(f.SEPS),
                              Storage::fromCurrency(f.STOCKS),
                              Storage::fromCurrency(f.TOTAL_PRICE),
                              Storage::fromSingle(f.YRO),
                              Storage::fromDate(Clock::today())};
    QVariantList update2 = values;
    update2 << code;
    if (!Database::exec(q,
                        QStringLiteral("UPDATE SHIHYOU SET AEPS=?, BPS=?, EPS=?, GAK=?, HAI=?, HPP=?, HPY=?, PBR=?, "
                                       "PER=?, ROA=?, ROE=?, SEPS=?, STOCKS=?, TOTAL_PRICE=?, YRO=?, \"UPDATE\"=? "
                                       "WHERE SCODE=?"),
                        update2))
        return false;
    if (q.numRowsAffected() < 1) {
        QVariantList insert{code};
        insert << values;
        if (!Database::exec(q,
                            QStringLiteral("INSERT INTO SHIHYOU (SCODE, AEPS, BPS, EPS, GAK, HAI, HPP, HPY, PBR, PER, "
                                           "ROA, ROE, SEPS, STOCKS, TOTAL_PRICE, YRO, \"UPDATE\") "
                                           "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                            insert))
            return false;
    }
    return true;
}
