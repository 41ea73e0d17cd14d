// The buttons in the title bar of every Kabrelo window, as each window was
// designed: the dialogs offer their close box only, the weekly-bar builder no
// button at all, the price board a maximise button (its large view) beside
// its close box, the intraday chart its close box only, and the frame and the
// sizable child windows all three. A child window's buttons are those of the
// child frame the workspace draws around it; a top-level window's are those
// the window manager is asked for. A fixed border is a fixed size, so that a
// window manager offers no sizing and no maximising either.
#include "clock.h"
#include "database.h"
#include "forms.h"
#include "framesupport.h"
#include "frmabout.h"
#include "frmaddavg.h"
#include "frmchace.h"
#include "frmchartcustomize.h"
#include "frmcheckprice.h"
#include "frmcreateweek.h"
#include "frmdaytrade2.h"
#include "frmichiran.h"
#include "frmiemark.h"
#include "frmimport.h"
#include "frmimportselect.h"
#include "frminfo.h"
#include "frmkabrelo.h"
#include "frmmsearch.h"
#include "frmmwizard.h"
#include "frmmystock.h"
#include "frmoption.h"
#include "frmprice.h"
#include "frmpricelist.h"
#include "frmsaveurl.h"
#include "frmsplash.h"
#include "kabrelowindows.h"
#include "kabudb.h"
#include "mdikabrelo.h"
#include "modalanswer.h"
#include "portalserver.h"
#include "registervalues.h"
#include "settingsvalues.h"
#include "tables.h"
#include "testenv.h"
#include "titlebar.h"
#include "toolbarcustomize.h"
#include "usermsgbox.h"
#include "windowopeners.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

namespace {

QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

struct Design
{
    TitleButtons buttons;
    bool fixedBorder;
};

constexpr TitleButtons none = TitleBar::noControlBox;
constexpr TitleButtons closeBox = TitleBar::closeOnly;
constexpr TitleButtons all = TitleBar::all;

// Every window by its Name: its title-bar buttons and whether its border is fixed.
const QHash<QString, Design> &designs()
{
    static const QHash<QString, Design> table = {
        {"mdiKabrelo", {all, false}},
        {"frmSplash", {none, false}},         // no border, no title bar
        {"frmMsgBox", {none, false}},         // no border, no title bar
        {"frmAbout", {closeBox, true}},
        {"frmInfo", {closeBox, true}},
        {"frmKabrelo", {all, false}},         // browser window
        {"frmIEmark", {all, false}},          // favourites
        {"frmToolbarCustomize", {closeBox, false}},
        {"frmPrice", {TitleBar::maximiseAndClose, false}},
        {"frmCheckPrice", {closeBox, true}},
        {"frmSaveURL", {closeBox, true}},
        {"frmMwizard", {closeBox, true}},
        {"frmIchiran", {closeBox, true}},
        {"frmMSearch", {closeBox, true}},
        {"frmChace", {all, false}},           // tracked-stock editor
        {"frmImport", {closeBox, true}},
        {"frmImportSelect", {closeBox, true}},
        {"frmCreateWeek", {none, true}},      // no control box, yet a title bar
        {"frmPriceList", {all, false}},
        {"frmPSearch", {closeBox, true}},
        {"frmChart", {all, false}},
        {"frmChartCustomize", {closeBox, true}},
        {"frmAddAvg", {closeBox, true}},
        {"frmDayTrade2", {all, false}},
        {"frmZaraba", {closeBox, true}},
        {"frmMyStock", {closeBox, true}},
        {"frmOption", {closeBox, true}},
    };
    return table;
}

QString describe(TitleButtons b)
{
    QStringList parts;
    if (b.minimise)
        parts << QStringLiteral("minimise");
    if (b.maximise)
        parts << QStringLiteral("maximise");
    if (b.close)
        parts << QStringLiteral("close");
    return parts.isEmpty() ? QStringLiteral("no button") : parts.join(QLatin1Char('+'));
}

} // namespace

class TestWindowFlags : public QObject
{
    Q_OBJECT
    KabreloWindows m_windows;
    QStringList m_faults;
    QSet<QString> m_seen;

    // Compares the window's title bar, as it stands, with its design.
    void look(QWidget *window)
    {
        const QString name = window->objectName();
        m_seen << name;
        auto it = designs().constFind(name);
        if (it == designs().constEnd()) {
            m_faults << name + QStringLiteral(": no design in the table");
            return;
        }
        // A child window's title bar is the child frame's around it.
        auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget());
        const QWidget *titled = frame ? static_cast<QWidget *>(frame) : window;
        const TitleButtons shown = TitleBar::shown(titled->windowFlags());
        if (!(shown == it->buttons))
            m_faults << QStringLiteral("%1: shows %2, designed with %3")
                            .arg(name, describe(shown), describe(it->buttons));
        if (!frame && window->isWindow() && it->fixedBorder && window->minimumSize() != window->maximumSize())
            m_faults << name + QStringLiteral(": a fixed border, yet the window can be sized");
        if (name == QLatin1String("frmCreateWeek") && !(titled->windowFlags() & Qt::CustomizeWindowHint))
            m_faults << name + QStringLiteral(": no title bar of its own");
    }

    // Looks at a dialog opened modally by `open`, then answers it with
    // `button` (or closes it).
    void lookModal(const std::function<void()> &open, const QString &button = QString())
    {
        ModalAnswer::lookAndAnswer(open, [this](QWidget *w) { look(w); }, button);
    }

    void verifyAsDesigned()
    {
        const QStringList faults = std::exchange(m_faults, {});
        QVERIFY2(faults.isEmpty(), qPrintable(QLatin1Char('\n') + faults.join(QLatin1Char('\n'))));
    }

private slots:
    void initTestCase()
    {
        m_windows.start();
        if (QTest::currentTestFailed())
            return;
        // A week of prices for the chart and the price list.
        const QString insert = u("INSERT INTO PRICE_LIST2003 (YMD, Scode, Name, Market, Stt, Hi, Low, \"End\", Yes, "
                                 "Ritu, Stock, Yhi, Yhmd, Yli, Ylmd, GyouID, Gakumen, Kenri) "
                                 "VALUES (?, '7203', 'トヨタ自動車', '1', 3500, 3550, 3450, 3520, '+20', 0.57, 123456, "
                                 "3990, '01/06', 2805, '03/14', '16', '50', '')");
        QString error;
        for (QDate d(2003, 3, 10); d <= QDate(2003, 3, 14); d = d.addDays(1))
            QVERIFY2(Database::exec(KabuDB(), insert, {d.toString(Qt::ISODate)}, &error), qPrintable(error));
        QVERIFY(m_windows.frame());
    }

    void cleanupTestCase() { m_windows.finish(); }

    void cleanup() { KabreloWindows::closeChildren(); }

    void frameAndItsBoxes()
    {
        mdiKabrelo *f = m_windows.frame();
        look(f);
        {
            frmSplash splash;
            look(&splash);
        }
        lookModal([] { userMsgBox(u("データベースを最適化しますか？"), 36, QString()); }, u("いいえ"));
        lookModal([f] { frmToolbarCustomize(f->findChild<QToolBar *>(), f).exec(); });
        {
            frmAbout about;
            look(&about);
        }
        {
            frmInfo tips;
            look(&tips);
        }
        verifyAsDesigned();
    }

    void childWindows()
    {
        frmKabrelo *browser = m_windows.frame()->newBrowserWindow();
        QVERIFY(browser);
        look(browser);
        frmIEmark *marks = frmIEmark::showWindow();
        QVERIFY(marks);
        look(marks);
        frmChace *tracked = frmChace::showWindow();
        QVERIFY(tracked);
        look(tracked);
        m_windows.frame()->menuEntry(QStringLiteral("mnuCList"))->trigger();
        QVERIFY(frmPriceList::existing());
        look(frmPriceList::existing());
        // The list's find dialog, opened while the list is the active window.
        m_windows.frame()->menuEntry(QStringLiteral("mnuCFind"))->trigger();
        QWidget *find = KabreloWindows::lastLoaded(QStringLiteral("frmPSearch"));
        QVERIFY(find);
        look(find);
        find->close();
        m_windows.frame()->menuEntry(QStringLiteral("mnuMTrade"))->trigger();
        QVERIFY(frmDayTrade2::existing());
        look(frmDayTrade2::existing());
        frmDayTrade2::existing()->close();
        QTRY_VERIFY(!frmDayTrade2::existing());
        Show_Chart(QStringLiteral("7203"), QString());
        QWidget *chart = m_windows.activeChild();
        QVERIFY(chart && chart->objectName() == QLatin1String("frmChart"));
        look(chart);
        verifyAsDesigned();
    }

    void boardAndIntradayChart()
    {
        ModalAnswer::act([](QWidget *w) {
            w->findChild<QLineEdit *>()->setText(QStringLiteral("7203"));
            ModalAnswer::click(w, QStringLiteral("OK"));
        });
        m_windows.frame()->menuEntry(QStringLiteral("mnuVPCode"))->trigger();
        auto *board = qobject_cast<frmPrice *>(m_windows.activeChild());
        QVERIFY(board);
        look(board);
        // The large view and back: the board keeps its buttons.
        auto *sub = qobject_cast<QMdiSubWindow *>(board->parentWidget());
        sub->showMaximized();
        QApplication::processEvents();
        look(board);
        Show_Zaraba(QStringLiteral("7203"), u("トヨタ自動車"));
        QWidget *intraday = m_windows.activeChild();
        QVERIFY(intraday && intraday->objectName() == QLatin1String("frmZaraba"));
        look(intraday);
        verifyAsDesigned();
    }

    void dialogs()
    {
        frmCheckPrice watch;
        look(&watch);
        EditSCode = QStringLiteral("7203");
        {
            frmSaveURL editor;
            look(&editor);
        }
        EditSCode.clear();
        {
            frmMwizard wizard;
            look(&wizard);
        }
        {
            frmIchiran picker;
            look(&picker);
        }
        {
            frmMSearch search;
            look(&search);
        }
        {
            frmImport csv;
            look(&csv);
        }
        {
            frmImportSelect closing;
            look(&closing);
        }
        {
            frmCreateWeek week;
            look(&week);
        }
        {
            frmChartCustomize settings;
            look(&settings);
        }
        {
            frmAddAvg average;
            look(&average);
        }
        {
            frmOption options;
            look(&options);
        }
        frmMyStock *holdings = frmMyStock::showWindow();
        QVERIFY(holdings);
        look(holdings);
        holdings->close();
        verifyAsDesigned();
    }

    // Without a control box the weekly-bar builder still closes through its
    // own button and through Escape, as it always did.
    void weeklyBuilderClosesWithoutControlBox()
    {
        for (const bool escape : {false, true}) {
            frmCreateWeek week;
            ModalAnswer::act([escape](QWidget *w) {
                if (escape)
                    QTest::keyClick(w, Qt::Key_Escape);
                else
                    ModalAnswer::click(w, u("ｷｬﾝｾﾙ"));
            });
            week.exec();
            QVERIFY(!week.isVisible());
        }
    }

    // A window manager may draw every button whatever the window asks for.
    // A minimise or maximise the design offers no button for is taken back;
    // one it offers stays, and a dialog minimised with its owner stays down
    // with it.
    void statesOutsideTheDesignTakenBack()
    {
        mdiKabrelo *f = m_windows.frame();
        const Qt::WindowStates frameState = f->windowState();
        {
            frmAbout about(f);
            about.show();
            for (const Qt::WindowState state : {Qt::WindowMinimized, Qt::WindowMaximized}) {
                about.setWindowState(state); // as the window manager's button does
                QTRY_COMPARE(about.windowState(), Qt::WindowStates(Qt::WindowNoState));
                QVERIFY(about.isVisible());
            }
        }
        {
            frmMyStock *holdings = frmMyStock::showWindow();
            QVERIFY(holdings);
            holdings->setWindowState(Qt::WindowMinimized);
            QTRY_COMPARE(holdings->windowState(), Qt::WindowStates(Qt::WindowNoState));
            holdings->close();
        }
        {
            frmCheckPrice watch(f);
            watch.show();
            f->setWindowState(Qt::WindowMinimized);
            watch.setWindowState(Qt::WindowMinimized);
            // Whatever was to follow the change has run once a later turn has.
            bool turned = false;
            QTimer::singleShot(0, this, [&turned] { turned = true; });
            QTRY_VERIFY(turned);
            QVERIFY(f->isMinimized());
            QVERIFY(watch.isMinimized());
        }
        f->setWindowState(frameState);
        QTRY_VERIFY(!f->isMinimized());
    }

    // Every window of the table was looked at, and no window went unseen.
    void everyDesignLookedAt()
    {
        QStringList missing;
        for (auto it = designs().cbegin(); it != designs().cend(); ++it)
            if (!m_seen.contains(it.key()))
                missing << it.key();
        missing.sort();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
    }
};

QTEST_MAIN(TestWindowFlags)
#include "test_windowflags.moc"
