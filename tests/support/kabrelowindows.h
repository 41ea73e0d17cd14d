#pragma once

class mdiKabrelo;
class QString;
class PortalServer;
class QWidget;
class TestEnv;

// Kabrelo as the tests that open every window find it: the clock at
// 2003-03-14 18:00, the settings as the start-up loads them, the delivered
// database kept up in a program folder of its own, a portal serving the home
// page and トヨタ自動車's (7203) quote page, the stock's URL1 on that page, and
// PRICE_LIST2003 made, empty for the test's own rows.
class KabreloWindows
{
public:
    // Fails the running test when a step does not take.
    void start();
    // Closes the frame and takes the portal and the folders away.
    void finish();
    // Every child window goes, before the next test's.
    static void closeChildren();
    // The frame, active, with its timers stopped: nothing fetches or
    // refreshes behind the test's back.
    static mdiKabrelo *frame();
    static QWidget *activeChild();
    // The window of that Name loaded last; null when none is loaded.
    static QWidget *lastLoaded(const QString &name);

private:
    TestEnv *m_env = nullptr;
    PortalServer *m_server = nullptr;
};
