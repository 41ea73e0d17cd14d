/*
 * Helpers that bring a frame test to a known start: the frame active, settings reset with a named
 * home page, no command line, no box text held, and the stock database open. They also add and
 * remove a fixed set of extra stock codes through SQL, and queue the answer for the next list
 * picker.
 */
#include "framesupport.h"

#include "database.h"
#include "forms.h"
#include "kabudb.h"
#include "mdikabrelo.h"
#include "modalanswer.h"
#include "testenv.h"
#include "vbruntime.h"

#include <QApplication>
#include <QListWidget>
#include <QtTest>
#include <QWidget>

mdiKabrelo *activeFrame()
{
    mdiKabrelo *frame = mdiKabrelo::instance();
    QApplication::setActiveWindow(frame);
    return frame;
}

bool openKabuDbIfClosed(QString *error)
{
    return KabuDBIsOpen() || KabuDatabase::open(KabuDatabase::path(), error);
}

bool freshFrameStart(const QString &home, QString *error)
{
    freshSettings(home);
    QSettings s = kabreloSettings();
    s.setValue("Home/Name", QStringLiteral("テストホーム"));
    s.sync();
    Vb::setCommand(QString());
    // This call leaves no box text from an earlier test. The database is opened last, after the
    // settings are in place.
    ModalAnswer::takeSeen();
    return openKabuDbIfClosed(error);
}

QWidget *plainChild(mdiKabrelo *frame, const QString &name, const QString &caption)
{
    auto *w = new QWidget;
    w->setObjectName(name);
    Forms::load(w);
    w->setWindowTitle(caption);
    w->resize(120, 80);
    frame->showChild(w);
    return w;
}

const QStringList olderCodes{QStringLiteral("130A"), QStringLiteral("9999"), QStringLiteral("99990")};

bool registerOlderCodes(const QString &pages)
{
    const QStringList names{QStringLiteral("新規上場"), QStringLiteral("四桁銘柄"), QStringLiteral("五桁旧銘柄")};
    // olderCodes and names are matched by index. The first failing insert ends the loop, and rows
    // written before it stay in place.
    for (int i = 0; i < olderCodes.size(); ++i) {
        const QString &code = olderCodes.at(i);
        if (!Database::exec(KabuDB(),
                            QStringLiteral("INSERT INTO COMPANY (SCODE, NAME, GYOUID, TOKYO, ONE) VALUES (?, ?, 1, 1, 1)"),
                            {code, names.at(i)})
            || !Database::exec(KabuDB(),
                               QStringLiteral("INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES (?, ?, ?, ' ', 0)"),
                               {code, names.at(i), pages + code}))
            return false;
    }
    return true;
}

void removeOlderCodes()
{
    // Every result is ignored, so a code that is missing from a table does not count as a failure.
    for (const char *table : {"COMPANY", "URL", "TARGET"})
        for (const QString &code : olderCodes)
            Database::exec(KabuDB(), QStringLiteral("DELETE FROM %1 WHERE SCODE=?").arg(QLatin1String(table)), {code});
}

void pickLine(const QString &line, const std::function<void()> &beforeOk)
{
    ModalAnswer::act([line, beforeOk](QWidget *w) {
        auto *list = w->findChild<QListWidget *>(QStringLiteral("lstIchiran"));
        // On failure, QVERIFY and QCOMPARE return from this lambda, so no OK is clicked in that
        // case.
        QVERIFY(list);
        const QList<QListWidgetItem *> found = list->findItems(line, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        list->setCurrentItem(found.first());
        if (beforeOk)
            beforeOk();
        ModalAnswer::click(w, QStringLiteral("OK"));
    });
}
