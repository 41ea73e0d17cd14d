// The day-trade monitor's periphery as a user meets it: the frame's commands
// follow the focus of its grids and lists, the right button and the menu key
// open the frame's pop-up menu, a list's column header sorts it and the
// sorting stays on, the window's size is shared out among the panes and never
// falls below the minimum, and five splitters move the borders within their
// limits.
#include "daytradelayout.h"
#include "forms.h"
#include "frmdaytrade2.h"
#include "kabudb.h"
#include "mdikabrelo.h"
#include "monitorfocus.h"
#include "opendaytrade.h"
#include "pricegrid.h"
#include "settingsstore.h"
#include "settingsvalues.h"
#include "testenv.h"
#include "twips.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QSettings>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

namespace {

int px(int twips)
{
    return Twips::toPixels(twips);
}

// A drag on a splitter's handle: press at its top left corner, move by
// `dx`/`dy` pixels inside it, release there.
void drag(QWidget *handle, int dx, int dy, Qt::MouseButton button = Qt::LeftButton)
{
    const QPointF start(0, 0);
    const QPointF end = start + QPointF(dx, dy);
    QMouseEvent press(QEvent::MouseButtonPress, start, handle->mapToGlobal(start), button, button, Qt::NoModifier);
    QApplication::sendEvent(handle, &press);
    QMouseEvent move(QEvent::MouseMove, end, handle->mapToGlobal(end), Qt::NoButton, button, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, end, handle->mapToGlobal(end), button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(handle, &release);
}

QStringList column(QTreeWidget *list, int col)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(col);
    return out;
}

void clickHeader(QTreeWidget *list, int section)
{
    QHeaderView *h = list->header();
    const QPoint at(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

class TestDayTradeLayout : public QObject
{
    Q_OBJECT
    TestEnv *m_env = nullptr;
    QPointer<frmDayTrade2> m_monitor;

    frmDayTrade2 *open()
    {
        mdiKabrelo *frame = mdiKabrelo::instance();
        frame->showNormal();
        frame->resize(1400, 1000);
        m_monitor = qobject_cast<frmDayTrade2 *>(Open_DayTrade(frame));
        QApplication::setActiveWindow(frame);
        return m_monitor;
    }

    QMdiSubWindow *sub() { return qobject_cast<QMdiSubWindow *>(m_monitor->parentWidget()); }
    DayTradeLayout *layout() { return m_monitor->findChild<DayTradeLayout *>(); }
    MonitorFocus *focus() { return m_monitor->findChild<MonitorFocus *>(); }
    QAction *entry(const char *name) { return mdiKabrelo::existing()->menuEntry(QLatin1String(name)); }

    // The outer size in twips, set as a user drags the window's border.
    void resizeOuter(int widthTwips, int heightTwips) { sub()->resize(px(widthTwips), px(heightTwips)); }

private slots:
    void initTestCase()
    {
        m_env = new TestEnv;
        QSettings s(SettingsStore::filePath(QStringLiteral("Kabrelo")), QSettings::IniFormat);
        s.setValue(QStringLiteral("Open/StartInfo"), QStringLiteral("1"));
        s.setValue(QStringLiteral("Home/Home"), QStringLiteral("about:blank"));
        s.sync();
        QString error;
        QVERIFY2(KabuDatabase::open(m_env->installDeliveredDb(), &error), qPrintable(error));
        QVERIFY2(KabuDatabase::upkeep(KabuDB(), QDate::currentDate(), &error), qPrintable(error));
        loadSettingsFirstHalf();
        loadSettingsSecondHalf();
    }

    void cleanup()
    {
        if (m_monitor) {
            sub()->close();
            QTRY_VERIFY(m_monitor.isNull());
        }
    }

    void cleanupTestCase()
    {
        delete mdiKabrelo::existing();
        KabuDatabase::close();
        delete m_env;
    }

    // ---- layout ----

    // A bigger window gives its height to the market column and the ranking
    // row, its width to the tracked pane, the price pane and the volume
    // ranking; the others keep their sizes.
    void resizeSharesTheDifference()
    {
        frmDayTrade2 *m = open();
        QCOMPARE(layout()->outerSizeTwips(), QSize(11010, 7875));
        const QRect market = m->picMarket->geometry(), chace = m->picChace->geometry(), price = m->picPrice->geometry();
        const QRect up = m->vewUp->geometry(), stock = m->vewStock->geometry(), sort = m->picSort->geometry();
        resizeOuter(11010 + 1500, 7875 + 750);
        QCOMPARE(m->picMarket->height(), market.height() + 50);
        QCOMPARE(m->picMarket->width(), market.width());
        QCOMPARE(m->picSort->height(), sort.height() + 50);
        QCOMPARE(m->vewUp->size(), up.size() + QSize(0, 50));
        QCOMPARE(m->vewStock->size(), stock.size() + QSize(100, 50));
        QCOMPARE(m->picChace->size(), chace.size() + QSize(100, 0));
        QCOMPARE(m->picPrice->size(), price.size() + QSize(100, 0));
        QCOMPARE(m->LastWidth, 12510);
        QCOMPARE(m->LastHeight, 8625);
    }

    // Below the minimum the window is set back to it; at the starting layout
    // that is 8550 twips wide and 5740 high (on whole pixels 5745), where the
    // volume ranking is 315 twips wide.
    void minimumSize()
    {
        frmDayTrade2 *m = open();
        const QSize least = layout()->minimumSizeTwips();
        QCOMPARE(least.width(), 8550);
        QCOMPARE(least.height(), 5740);
        resizeOuter(6000, 4000);
        QCOMPARE(layout()->outerSizeTwips(), QSize(8550, 5745));
        QCOMPARE(m->vewStock->width(), px(315));
        QCOMPARE(m->vewUp->width(), px(2775));
        QVERIFY(m->vewUp->height() < px(100));
        // Growing again brings the panes back to their sizes.
        resizeOuter(11010, 7875);
        QCOMPARE(m->vewStock->width(), px(2775));
        QCOMPARE(m->vewUp->height(), px(2175));
    }

    // A maximised monitor in a frame too small for it goes back to normal
    // and is held at the minimum size.
    void maximisedInASmallFrame()
    {
        open();
        mdiKabrelo::existing()->resize(500, 400);
        sub()->showMaximized();
        QTRY_VERIFY(!sub()->isMaximized());
        const QSize least = layout()->minimumSizeTwips();
        QVERIFY(layout()->outerSizeTwips().width() >= least.width());
        QVERIFY(layout()->outerSizeTwips().height() >= least.height());
    }

    // While the monitor is minimised, sizes change nothing; on restore the
    // difference is taken against the size before.
    void minimisedChangesNothing()
    {
        frmDayTrade2 *m = open();
        const QRect market = m->picMarket->geometry();
        sub()->showMinimized();
        QCOMPARE(m->LastHeight, 7875);
        sub()->showNormal();
        resizeOuter(11010, 7875);
        QCOMPARE(m->picMarket->geometry(), market);
    }

    // ---- splitters ----

    void splitterLimits_data()
    {
        QTest::addColumn<QString>("splitter");
        QTest::addColumn<int>("offset");       // pixels the pointer moves
        QTest::addColumn<QString>("expected");  // where the handle ends, as a rule
        QTest::newRow("LF1 far right") << "LF1" << 2000 << "market+volume";
        QTest::newRow("LF1 far left") << "LF1" << -2000 << "30";
        QTest::newRow("LF2 far left") << "LF2" << -2000 << "50";
        QTest::newRow("LF2 far right") << "LF2" << 2000 << "up+down-100";
        QTest::newRow("LF3 far left") << "LF3" << -2000 << "up+100";
        QTest::newRow("LF3 far right") << "LF3" << 2000 << "all-100";
        QTest::newRow("UD1 far up") << "UD1" << -2000 << "chace+300";
        QTest::newRow("UD1 far down") << "UD1" << 2000 << "sort-460";
        QTest::newRow("UD2 far up") << "UD2" << -2000 << "price+250";
        QTest::newRow("UD2 far down") << "UD2" << 2000 << "sortbottom-350";
    }

    void splitterLimits()
    {
        QFETCH(QString, splitter);
        QFETCH(int, offset);
        QFETCH(QString, expected);
        frmDayTrade2 *m = open();
        DayTradeLayout *l = layout();
        DayTradeLayout::Splitter *s = splitter == "LF1"   ? &l->LF1
                                      : splitter == "LF2" ? &l->LF2
                                      : splitter == "LF3" ? &l->LF3
                                      : splitter == "UD1" ? &l->UD1
                                                          : &l->UD2;
        // The limits as they stand before the drag.
        const QMap<QString, int> limits = {
            {"market+volume", m->picMarket->width() + m->picStockIn->width()},
            {"30", px(30)},
            {"50", px(50)},
            {"up+down-100", m->vewUp->width() + m->vewDown->width() - px(100)},
            {"up+100", m->vewUp->width() + px(100)},
            {"all-100", m->vewUp->width() + m->vewDown->width() + m->vewStock->width() - px(100)},
            {"chace+300", m->picChace->y() + px(300)},
            {"sort-460", m->picSort->y() - px(460)},
            {"price+250", m->picPrice->y() + px(250)},
            {"sortbottom-350", m->picSort->y() + m->picSort->height() - px(350)},
        };
        s->vertical ? drag(s->handle, offset, 0) : drag(s->handle, 0, offset);
        QVERIFY(!s->bar->isVisible());
        QCOMPARE(s->vertical ? s->handle->x() : s->handle->y(), limits.value(expected));
        QCOMPARE(s->vertical ? s->bar->x() : s->bar->y(), limits.value(expected));
    }

    // LF1 500 twips to the right widens the market column by that much; the
    // price pane and the ranking row move right and narrow, and inside the
    // row only the volume ranking narrows. A later resize keeps it.
    void splitterMovesPanes()
    {
        frmDayTrade2 *m = open();
        const int d = px(495);
        const QRect market = m->picMarket->geometry(), price = m->picPrice->geometry(), sort = m->picSort->geometry();
        const int up = m->vewUp->width(), stock = m->vewStock->width();
        drag(layout()->LF1.handle, d, 0);
        QCOMPARE(m->picMarket->width(), market.width() + d);
        QCOMPARE(m->treeMarket->width(), market.width() + d);
        QCOMPARE(m->picPrice->geometry(), price.adjusted(d, 0, 0, 0));
        QCOMPARE(m->picSort->geometry(), sort.adjusted(d, 0, 0, 0));
        QCOMPARE(m->vewUp->width(), up);
        QCOMPARE(m->vewStock->width(), stock - d);
        QCOMPARE(layout()->UD2.handle->x(), sort.x() + d);

        // UD2 up by 20 pixels: the price pane gives its height to the ranking row.
        const int priceHeight = m->picPrice->height(), sortTop = m->picSort->y();
        drag(layout()->UD2.handle, 0, -20);
        QCOMPARE(m->picPrice->height(), priceHeight - 20);
        QCOMPARE(m->picSort->y(), sortTop - 20);

        resizeOuter(11010 + 300, 7875);
        QCOMPARE(m->picMarket->width(), market.width() + d);
        QCOMPARE(m->vewStock->width(), stock - d + 20);
    }

    // Only the left button drags.
    void rightButtonDoesNothing()
    {
        frmDayTrade2 *m = open();
        const QRect market = m->picMarket->geometry();
        drag(layout()->LF1.handle, 100, 0, Qt::RightButton);
        QCOMPARE(m->picMarket->geometry(), market);
        QVERIFY(!layout()->LF1.bar->isVisible());
    }

    // ---- market tree ----

    // With a market opened, the tree's vertical scroll bar shows; every name
    // still shows whole ("石油・石炭製品", "ガラス・土石製品"), and what is
    // wider than the tree scrolls sideways.
    void marketTreeShowsWholeNames()
    {
        frmDayTrade2 *m = open();
        QTreeWidget *tree = m->treeMarket;
        QVERIFY(tree->topLevelItemCount() > 0);
        tree->topLevelItem(0)->setExpanded(true);
        QTRY_VERIFY(tree->verticalScrollBar()->isVisible());
        QVERIFY(tree->topLevelItem(0)->childCount() >= 30);
        // The widest row, its picture, indentation and whole text, against the column.
        const int needed = static_cast<QAbstractItemView *>(tree)->sizeHintForColumn(0);
        QVERIFY2(tree->columnWidth(0) >= needed,
                 qPrintable(QStringLiteral("column %1, widest row %2").arg(tree->columnWidth(0)).arg(needed)));
        QCOMPARE(tree->horizontalScrollBar()->maximum(), qMax(0, tree->columnWidth(0) - tree->viewport()->width()));
    }

    // ---- focus, pop-up menu, sorting ----

    // A grid or list with the focus switches the stock commands on and the
    // browser commands off; the tree takes them back.
    void focusSwitchesTheFrameCommands()
    {
        frmDayTrade2 *m = open();
        QToolBar *bar = mdiKabrelo::existing()->Toolbar2;
        QAction *update = bar->findChild<QAction *>(QStringLiteral("Update"));
        for (QWidget *control : {static_cast<QWidget *>(m->vewUp), static_cast<QWidget *>(m->fgrChace)}) {
            control->setFocus();
            QTRY_VERIFY(entry("mnuMPage")->isEnabled());
            QVERIFY(entry("mnuMsave")->isEnabled());
            QVERIFY(!entry("mnuVModoru")->isEnabled());
            QVERIFY(!entry("mnuFSave")->isEnabled());
            QVERIFY(!update->isEnabled());
            QVERIFY(bar->findChild<QAction *>(QStringLiteral("Zaraba"))->isEnabled());
            m->treeMarket->setFocus();
            QTRY_VERIFY(!entry("mnuMPage")->isEnabled());
            QVERIFY(entry("mnuVModoru")->isEnabled());
            QVERIFY(entry("mnuFSave")->isEnabled());
        }
    }

    // The right button and the menu key open the frame's "ﾃﾞｲﾄﾚｰﾄﾞ" menu; the
    // focus lent to it keeps the commands on, and the grid stays the control
    // the frame reads.
    void popUpMenuOnTheFocusedGrid()
    {
        frmDayTrade2 *m = open();
        QMenu *menu = mdiKabrelo::existing()->menu(QStringLiteral("mnuDayTrade"));
        QVERIFY(menu);
        entry("mnuDayChart")->setEnabled(false);
        m->fgrPrice->setFocus();
        QTRY_VERIFY(entry("mnuMPage")->isEnabled());
        QTest::mouseClick(m->fgrPrice->viewport(), Qt::RightButton, {}, QPoint(20, 10));
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(entry("mnuDayChart")->isEnabled());
        QVERIFY(entry("mnuMPage")->isEnabled());
        menu->close();
        QTRY_VERIFY(!menu->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m->fgrPrice));
        QVERIFY(entry("mnuMPage")->isEnabled());

        m->vewDown->setFocus();
        QTest::keyRelease(m->vewDown, Qt::Key_Menu);
        QTRY_VERIFY(menu->isVisible());
        menu->close();
        // Other keys and buttons do nothing.
        QTRY_VERIFY(!menu->isVisible());
        QTest::keyRelease(m->vewDown, Qt::Key_A);
        QTest::mouseClick(m->vewDown->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
        QVERIFY(!menu->isVisible());
    }

    // A header click sorts by the column's text, descending first, then
    // ascending; each column keeps its own alternation, and rows added
    // later take their places in the chosen order.
    void sortingPersists()
    {
        frmDayTrade2 *m = open();
        QTreeWidget *list = m->vewStock;
        list->clear();
        for (const auto &row : {QStringList{"001", "1001", "A", "1000"}, QStringList{"002", "1002", "B", "900"},
                                QStringList{"003", "1003", "C", "50"}})
            new QTreeWidgetItem(list, row);
        clickHeader(list, 3);
        QCOMPARE(column(list, 3), (QStringList{"900", "50", "1000"}));
        clickHeader(list, 3);
        QCOMPARE(column(list, 3), (QStringList{"1000", "50", "900"}));
        QCOMPARE(focus()->StockSortFlags[4], false);

        // A refresh's new rows fall into place.
        new QTreeWidgetItem(list, QStringList{"004", "1004", "D", "70"});
        QCOMPARE(column(list, 3), (QStringList{"1000", "50", "70", "900"}));

        // The rank column starts its own alternation, descending.
        clickHeader(list, 0);
        QCOMPARE(column(list, 0), (QStringList{"004", "003", "002", "001"}));
        clickHeader(list, 0);
        QCOMPARE(column(list, 0), (QStringList{"001", "002", "003", "004"}));
        // The other lists keep their own flags.
        QCOMPARE(focus()->UpSortFlags[1], false);
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qputenv("KABRELO_NET_BASE", "http://127.0.0.1:9");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kabrelo"));
    TestDayTradeLayout test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_daytradelayout.moc"
