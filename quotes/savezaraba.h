#pragma once
#include "database.h"
#include "shihyouvalue.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <optional>

// Stores one quote: a new snapshot row in ZARABA, the stock's latest row in
// ZARABA_NEW updated (or added), and, while the day-trade quote source
// `daySite` is 0, the stock's SHIHYOU row from the fundamentals. Nothing is
// stored when the previous price or the price is 0. The three writes are
// separate; the first that fails ends the call and what was written before it
// stays. They reach the file in one commit (inside the caller's transaction,
// when one is open). Every value is a bound parameter, so a bid, ask or time holding a
// quote mark is stored as it is.
//
// `fundamentals` is empty when the quote came without them (a portal class or
// the Infoseek batch): the stock's stored fundamentals are then left alone.
// `daySite` is the portal whose page the quote came from, as the "DaySite"
// setting numbers them (0 the default portal, 1 Infoseek); a caller that
// follows the setting reads it when it asks for the page. No caller changes
// the setting for a run of its own: other windows read it meanwhile.
//
// Returns false when a write failed; callers go on either way.
bool Save_Zaraba(const QSqlDatabase &db, const QString &code, const QString &webTime, qint32 prevPrice,
                 qint32 price, qint32 prevClose, qint32 volume, qint32 open, qint32 high, qint32 low,
                 const QString &bid, const QString &ask, float changePercent,
                 const std::optional<ShihyouValue> &fundamentals, int daySite);

// The stocks whose quote a run could not store, as a message names them: in
// code order, the first ten, then how many more.
QString unsavedCodesText(QStringList codes);

// The same store for a run of many quotes (a batch page, a whole market): the
// statements are prepared once for the writer's life. Closing the database
// (a compaction during a run) finalizes them: the writer then stores nothing
// until reconnect() takes up the connection opened again under the same name.
class ZarabaWriter
{
public:
    explicit ZarabaWriter(const QSqlDatabase &db);

    // The connection it stores on.
    const QSqlDatabase &database() const { return m_db; }
    // When its connection has been closed, takes the one open now under the
    // same name; its statements are prepared there on first use.
    void reconnect();

    bool Save_Zaraba(const QString &code, const QString &webTime, qint32 prevPrice, qint32 price,
                     qint32 prevClose, qint32 volume, qint32 open, qint32 high, qint32 low, const QString &bid,
                     const QString &ask, float changePercent, const std::optional<ShihyouValue> &fundamentals,
                     int daySite);

    ZarabaWriter(const ZarabaWriter &) = delete;
    ZarabaWriter &operator=(const ZarabaWriter &) = delete;

private:
    enum Statement {
        InsertSnapshot,
        FindLatest,
        UpdateLatest,
        InsertLatest,
        FindFundamentals,
        UpdateFundamentals,
        InsertFundamentals,
        Count
    };
    // The statement, prepared on first use; null when it does not prepare.
    Database::Statement *statement(Statement which);
    // Whether the stock has a row (*rowid its first for FindLatest); *failed
    // when the lookup itself failed.
    bool find(Statement which, const QString &code, qint64 *rowid, bool *failed);

    QSqlDatabase m_db;
    QString m_connection;
    // Bound straight into the engine: a batch stores thousands of quotes.
    Database::Statement m_queries[Count];
};
