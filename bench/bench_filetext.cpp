// Times how a file without a mark is told: day files of 4,000 rows whose
// bytes read both as code page 932 and as UTF-8, so that both readings are
// weighed whole. One in Shift-JIS with half-width names that also read as
// UTF-8 (NTTﾃｸHD), one in UTF-8 with Latin, Polish and Japanese names. The
// floor decodes the same bytes both ways and no more: the ratio is what the
// weighing adds, and a ratio that does not grow from 1,000 to 4,000 rows
// shows it linear in the file.
// Then the same decode with the register consulted (a register of the
// file's 4,000 stocks, its lookup made once, as an import run makes it),
// beside the decode without it: files of 10 to 4,000 rows of registered
// stocks, and a Shift-JIS file of names the weighing alone reads as UTF-8
// (NTTﾄｽ), which every line's name held settles. Its target is 1.5. The
// same where the register does not hold the file's stocks (a file of new
// stocks, each line weighing against the reading the names held could
// give). And through the price rows' names, as an import asks them: a price
// table of a million rows, files of 70 and of 1,000 new stocks whose bytes
// read both ways, beside the decode without names (target 1.5); and the
// price rows' names of 70 and of 1,000 codes asked, beside the least
// SQLite work that gives them (one indexed query a code), target 1.5.
#include "benchratio.h"
#include "codepage932.h"
#include "database.h"
#include "filetext.h"
#include "registernames.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <cstdio>
#include <memory>

using namespace BenchRatio;

namespace {

enum class Names { Utf8, ShiftJis, ShiftJisReadAsUtf8 };

QStringList namesOf(Names kind)
{
    switch (kind) {
    case Names::Utf8:
        return {QStringLiteral("Nestlé"), QStringLiteral("Żabka"), QStringLiteral("三菱食品"), QStringLiteral("Grupa Kęty"),
                QStringLiteral("日本ハム")};
    case Names::ShiftJis:
        return {QStringLiteral("NTTﾃｸHD"), QStringLiteral("eﾃｸ"), QStringLiteral("ﾐｽﾞｷ"), QStringLiteral("ABCﾐｽﾃｨHD"),
                QStringLiteral("ﾃｸNET")};
    case Names::ShiftJisReadAsUtf8:
        break;
    }
    return {QStringLiteral("NTTﾄｽ"), QStringLiteral("JRﾅｰ"), QStringLiteral("TDKﾇｷ"), QStringLiteral("IHIﾌｰ")};
}

QByteArray dayFile(int rows, bool utf8, Names kind = Names::ShiftJis)
{
    const QStringList names = namesOf(utf8 ? Names::Utf8 : kind);
    QString text;
    for (int i = 0; i < rows; ++i)
        text += QStringLiteral("\"%1\",\"%2\",300,310,295,305,\"+5\",1.66,1234000,400,\"01/06\",250,\"02/28\",\"1\"\r\n")
                    .arg(QString::number(10000 + i), names.at(i % names.size()));
    return utf8 ? text.toUtf8() : CodePage932::encode(text);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (const bool utf8 : {false, true}) {
        for (const int rows : {1000, 4000}) {
            const QByteArray bytes = dayFile(rows, utf8);
            const bool refused = !FileText::decode(bytes).refusal.isEmpty();
            if (!bytes.isValidUtf8() || refused != utf8) {
                std::fprintf(stderr, "the file of %d rows is not told as %s\n", rows, utf8 ? "UTF-8" : "Shift-JIS");
                return 1;
            }
            const QByteArray path = QStringLiteral("tell a day file of %1 rows, %2")
                                        .arg(rows)
                                        .arg(utf8 ? QStringLiteral("UTF-8 without a mark") : QStringLiteral("Shift-JIS that reads as UTF-8"))
                                        .toUtf8();
            compare(
                path.constData(),
                [&] {
                    return timeNs([&] {
                        for (int k = 0; k < 10; ++k)
                            FileText::decode(bytes);
                    });
                },
                [&] {
                    return timeNs([&] {
                        for (int k = 0; k < 10; ++k) {
                            CodePage932::decode(bytes);
                            QString::fromUtf8(bytes);
                        }
                    });
                },
                16.0);
        }
    }
    const auto kindText = [](Names kind) {
        return kind == Names::Utf8       ? QStringLiteral("UTF-8 without a mark")
               : kind == Names::ShiftJis ? QStringLiteral("Shift-JIS that reads as UTF-8")
                                         : QStringLiteral("Shift-JIS the weighing reads as UTF-8");
    };
    // The decode with the names held beside the decode without them.
    const auto withAndWithout = [](const QString &path, const QByteArray &bytes, const FileText::NamesHeld &lines,
                                   int times) {
        compare(
            path.toUtf8().constData(),
            [&] {
                return timeNs([&] {
                    for (int k = 0; k < times; ++k)
                        FileText::decode(bytes, lines);
                });
            },
            [&] {
                return timeNs([&] {
                    for (int k = 0; k < times; ++k)
                        FileText::decode(bytes);
                });
            },
            1.5);
    };
    // The register consulted: its lookup made once, as a run makes it.
    for (const Names kind : {Names::ShiftJis, Names::Utf8, Names::ShiftJisReadAsUtf8}) {
        const QStringList names = namesOf(kind);
        QHash<QString, QString> registered;
        for (int i = 0; i < 4000; ++i)
            registered.insert(QString::number(10000 + i), names.at(i % names.size()));
        const RegisterNames held(registered);
        const FileText::NamesHeld lines = held.namesHeld({14, 0, 1});
        for (const int rows : {10, 100, 1000, 4000}) {
            const QByteArray bytes = dayFile(rows, kind == Names::Utf8, kind);
            const bool refused = !FileText::decode(bytes, lines).refusal.isEmpty();
            if (!bytes.isValidUtf8() || refused != (kind == Names::Utf8)) {
                std::fprintf(stderr, "the file of %d registered rows is not told as written\n", rows);
                return 1;
            }
            withAndWithout(QStringLiteral("tell a day file of %1 registered rows, %2, the register consulted")
                               .arg(rows)
                               .arg(kindText(kind)),
                           bytes, lines, 40000 / rows);
        }
    }
    // The register holds none of the file's stocks: new stocks, and no
    // price rows' names.
    for (const Names kind : {Names::ShiftJis, Names::Utf8, Names::ShiftJisReadAsUtf8}) {
        QHash<QString, QString> registered;
        for (int i = 0; i < 4000; ++i)
            registered.insert(QString::number(20000 + i), QStringLiteral("ﾃｽﾄ"));
        RegisterNames held(registered);
        held.setMoreNames([](const QString &) { return QStringList(); });
        const FileText::NamesHeld lines = held.namesHeld({14, 0, 1});
        for (const int rows : {10, 1000, 4000})
            withAndWithout(QStringLiteral("tell a day file of %1 new stocks, %2, the register consulted")
                               .arg(rows)
                               .arg(kindText(kind)),
                           dayFile(rows, kind == Names::Utf8, kind), lines, 40000 / rows);
    }
    // A price table of a million rows: 4,000 stocks over 250 days.
    QTemporaryDir dir;
    {
        // Made on a plain connection, then opened as the program opens its
        // database (its journal, its settings).
        QSqlDatabase made = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("made"));
        made.setDatabaseName(dir.filePath(QStringLiteral("million.db")));
        if (!made.open())
            return 1;
        sqlite3 *h = handle(made);
        exec(h, "CREATE TABLE PRICE_LIST2003 (YMD TEXT, SCODE TEXT, NAME TEXT, STT REAL)");
        exec(h, "BEGIN");
        {
            Stmt insert(h, "INSERT INTO PRICE_LIST2003 VALUES (?, ?, ?, 300)");
            for (int day = 0; day < 250; ++day) {
                const QByteArray ymd = QDate(2003, 1, 6).addDays(day).toString(Qt::ISODate).toUtf8();
                for (int stock = 0; stock < 4000; ++stock) {
                    const QByteArray code = QByteArray::number(10000 + stock);
                    const QByteArray name = QStringLiteral("ﾃｽﾄ%1").arg(stock).toUtf8();
                    sqlite3_bind_text(insert, 1, ymd.constData(), int(ymd.size()), SQLITE_TRANSIENT);
                    sqlite3_bind_text(insert, 2, code.constData(), int(code.size()), SQLITE_TRANSIENT);
                    sqlite3_bind_text(insert, 3, name.constData(), int(name.size()), SQLITE_TRANSIENT);
                    sqlite3_step(insert);
                    sqlite3_reset(insert);
                }
            }
        }
        exec(h, "CREATE INDEX IDX_SCODE_PRICE_LIST2003 ON PRICE_LIST2003 (SCODE)");
        exec(h, "COMMIT");
        made.close();
        made = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("made"));
        QString error;
        if (!Database::openExisting(QStringLiteral("million"), dir.filePath(QStringLiteral("million.db")), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("million"), false);
        h = handle(db);
        QHash<QString, QString> registered;
        for (int stock = 0; stock < 4000; ++stock)
            registered.insert(QString::number(10000 + stock), QStringLiteral("ﾃｽﾄ%1").arg(stock));
        const RegisterNames reg(registered);
        for (const int rows : {70, 1000}) {
            // New stocks, codes the table does not hold, in each form.
            for (const Names kind : {Names::ShiftJis, Names::Utf8, Names::ShiftJisReadAsUtf8}) {
                const QStringList names = namesOf(kind);
                const int times = 20000 / rows;
                // Files of a run, each of its own new stocks (a code asked once
                // a run is not asked again).
                QList<QByteArray> files;
                for (int k = 0; k < times; ++k) {
                    QString text;
                    for (int i = 0; i < rows; ++i)
                        text += QStringLiteral("\"%1\",\"%2\",300,310,295,305,\"+5\",1.66,1234000,400,\"01/06\",250,\"02/28\",\"1\"\r\n")
                                    .arg(QString::number(100000 + k * rows + i), names.at(i % names.size()));
                    files << (kind == Names::Utf8 ? text.toUtf8() : CodePage932::encode(text));
                }
                const QByteArray path = QStringLiteral("tell a day file of %1 new stocks, %2, the register and a million price rows consulted")
                                            .arg(rows)
                                            .arg(kind == Names::Utf8       ? QStringLiteral("UTF-8 without a mark")
                                                 : kind == Names::ShiftJis ? QStringLiteral("Shift-JIS that reads as UTF-8")
                                                                           : QStringLiteral("Shift-JIS the weighing reads as UTF-8"))
                                            .toUtf8();
                compare(
                    path.constData(),
                    [&] {
                        // A run's names, as an import makes them for its files.
                        auto rowNames = std::make_shared<PriceRowNames>(db, QStringList{QStringLiteral("PRICE_LIST2003")});
                        RegisterNames held = reg;
                        held.setMoreNames([rowNames](const QString &code) { return rowNames->of(code); });
                        const FileText::NamesHeld lines = held.namesHeld({14, 0, 1});
                        return timeNs([&] {
                            for (const QByteArray &bytes : std::as_const(files))
                                FileText::decode(bytes, lines);
                        });
                    },
                    [&] {
                        return timeNs([&] {
                            for (const QByteArray &bytes : std::as_const(files))
                                FileText::decode(bytes);
                        });
                    },
                    1.5);
            }
            // The names of codes asked: half held, half new.
            QStringList codes;
            for (int i = 0; i < rows; ++i)
                codes << QString::number(i % 2 ? 10000 + i * 3 : 50000 + i);
            const QByteArray path = QStringLiteral("the price rows' names of %1 codes asked, of a million rows").arg(rows).toUtf8();
            compare(
                path.constData(),
                [&] {
                    return timeNs([&] {
                        PriceRowNames names(db, {QStringLiteral("PRICE_LIST2003")});
                        for (const QString &code : codes)
                            names.of(code);
                    });
                },
                [&] {
                    return timeNs([&] {
                        Stmt q(h, "SELECT DISTINCT NAME FROM PRICE_LIST2003 WHERE SCODE = ?");
                        for (const QString &code : codes) {
                            const QByteArray c = code.toUtf8();
                            sqlite3_bind_text(q, 1, c.constData(), int(c.size()), SQLITE_TRANSIENT);
                            while (sqlite3_step(q) == SQLITE_ROW)
                                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(q, 0)));
                            sqlite3_reset(q);
                        }
                    });
                },
                1.5);
        }
        db = QSqlDatabase();
        Database::close(QStringLiteral("million"));
    }
    return 0;
}
