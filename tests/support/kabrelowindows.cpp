/*
 * Sets up and tears down the program for tests that open its windows. start fixes the clock and
 * loads the settings before anything else reads them, installs the database, starts a local portal
 * server and publishes its base through an environment variable, then starts the frame and
 * prepares the database for stock 7203. finish deletes what start made, frame first. The static
 * helpers close child windows, hand out the frame with its timers stopped, and find the form of a
 * given name loaded last.
 */
#include "kabrelowindows.h"

#include "clock.h"
#include "database.h"
#include "forms.h"
#include "framesupport.h"
#include "kabudb.h"
#include "mdikabrelo.h"
#include "portalserver.h"
#include "settingsvalues.h"
#include "tables.h"
#include "testenv.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QtTest>

void KabreloWindows::start()
{
    QCoreApplication::setApplicationName(QStringLiteral("Kabrelo"));
    // Fixed before upkeep reads Clock::today(), so the day the database is kept up to and the year
    // of the price list agree.
    Clock::setFixed(QDateTime(QDate(2003, 3, 14), QTime(18, 0)));
    // The settings as the start-up loads them: the boards' colours among them.
    resetSettingsValues();
    loadSettingsFirstHalf();
    loadSettingsSecondHalf();
    m_env = new TestEnv;
    m_env->installDeliveredDb();
    m_server = new PortalServer;
    // Set before freshFrameStart runs, so anything the start-up reads from it already sees the
    // local server.
    qputenv("KABRELO_NET_BASE", m_server->baseUrl().toUtf8());
    m_server->serve("/home.html", "<html><body>home</body></html>");
    m_server->serveFile("/sjis/7203", TestEnv::fixture(QStringLiteral("quotes/stock_sjis.html")));
    QString error;
    QVERIFY2(freshFrameStart(m_server->url("/home.html"), &error), qPrintable(error));
    // Each QVERIFY2 returns from start on failure, so the steps after it are left undone.
    QVERIFY2(KabuDatabase::upkeep(KabuDB(), Clock::today(), &error), qPrintable(error));
    QVERIFY(Database::exec(KabuDB(), QStringLiteral("UPDATE URL SET URL1 = ? WHERE SCODE = '7203'"),
                           {m_server->url("/sjis/7203")}, &error));
    Create_PriceList(KabuDB(), Tables::priceListName(2003));
}

void KabreloWindows::finish()
{
    // The frame goes first, while the server and the database folder it may still use exist.
    delete mdiKabrelo::existing();
    delete m_server;
    m_server = nullptr;
    delete m_env;
    m_env = nullptr;
}

void KabreloWindows::closeChildren()
{
    if (mdiKabrelo *f = mdiKabrelo::existing())
        for (QMdiSubWindow *sub : f->findChild<QMdiArea *>()->subWindowList())
            delete sub;
    // Lets the events the deletions queued run before the next test starts.
    QApplication::processEvents();
}

mdiKabrelo *KabreloWindows::frame()
{
    mdiKabrelo *f = activeFrame();
    // Stopped on every call, since the frame handed out may be a different one each time.
    f->Timer1->stop();
    f->Timer2->stop();
    return f;
}

QWidget *KabreloWindows::activeChild()
{
    return frame()->activeChild();
}

QWidget *KabreloWindows::lastLoaded(const QString &name)
{
    QWidget *found = nullptr;
    for (QWidget *w : Forms::all())
        if (Forms::name(w) == name)
            found = w;
    return found;
}
