/*
 * Places the monitor's grips and drag bars from twips positions and keeps the panes in step with
 * the window size and five splitters. The constructor makes each splitter's grip and hidden drag
 * bar, then filters events on every grip and on the monitor. A Resize of the monitor runs
 * Form_Resize, which spreads the size change since LastHeight and LastWidth over the panes. A left
 * press, drag and release on a grip shows the bar, moves it and then applies it through release.
 * Both paths change geometry only by differences, so the result depends on each widget's current
 * place and size.
 */
#include "daytradelayout.h"

#include "frmdaytrade2.h"
#include "mdiworkspace.h"
#include "pricegrid.h"
#include "twips.h"
#include "vbcolorui.h"

#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QToolBar>
#include <QTreeWidget>

namespace {

// Twips to pixels, for limits and differences given in twips.
int px(int twips)
{
    return Twips::toPixels(twips);
}

// Sizes and places change by a difference; a size that would go below 0
// leaves that one control as it was.
void addWidth(QWidget *w, int d)
{
    // When the new width would be negative, only this widget keeps its size; the others in the
    // same call still change.
    if (w && w->width() + d >= 0)
        w->resize(w->width() + d, w->height());
}

void addHeight(QWidget *w, int d)
{
    if (w && w->height() + d >= 0)
        w->resize(w->width(), w->height() + d);
}

// A null widget is skipped, as it is in the other three helpers.
void addLeft(QWidget *w, int d)
{
    if (w)
        w->move(w->x() + d, w->y());
}

void addTop(QWidget *w, int d)
{
    if (w)
        w->move(w->x(), w->y() + d);
}

// The grip has no fill, so it is invisible, and only its split cursor shows it. It is raised above
// the panes so that it gets the mouse; a vertical grip moves left and right.
QWidget *grip(QWidget *parent, const char *name, const QRect &twips, bool vertical)
{
    auto *w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(TwipsRect::toPixels(twips));
    w->setCursor(vertical ? Qt::SplitHCursor : Qt::SplitVCursor);
    w->show();
    w->raise();
    return w;
}

// The bar is filled with the application workspace colour and stays hidden until a left press on
// its grip.
QWidget *dragBar(QWidget *parent, const char *name, const QRect &twips)
{
    auto *w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(TwipsRect::toPixels(twips));
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, VbColor::toQColor(qint32(0x8000000Cu))); // application workspace
    w->setPalette(p);
    w->hide();
    return w;
}

} // namespace

DayTradeLayout::DayTradeLayout(frmDayTrade2 *m)
    : QObject(m)
    , m_monitor(m)
{
    setObjectName(QStringLiteral("DayTradeLayout"));
    // LF1, UD1 and UD2 sit on the monitor. LF2 and LF3 sit inside picSort, so their coordinates
    // are relative to the ranking row.
    LF1 = {grip(m, "imgSepLF1", {2385, 1920, 75, 5535}, true), dragBar(m, "picSepLF1", {2380, 1920, 75, 5535}), true};
    LF2 = {grip(m->picSort, "imgSepLF2", {2760, 60, 75, 2235}, true),
           dragBar(m->picSort, "picSepLF2", {2760, 0, 75, 2415}), true};
    LF3 = {grip(m->picSort, "imgSepLF3", {5580, 0, 75, 2355}, true),
           dragBar(m->picSort, "picSepLF3", {5580, 0, 75, 2415}), true};
    UD1 = {grip(m, "imgSepUD1", {0, 1815, 10875, 75}, false), dragBar(m, "picSepUD1", {0, 1815, 10875, 75}), false};
    UD2 = {grip(m, "imgSepUD2", {2460, 4935, 8415, 75}, false), dragBar(m, "picSepUD2", {2460, 4935, 8415, 75}),
           false};
    // The grip filters take the mouse for the splitters; the filter on the monitor takes its
    // Resize events.
    for (Splitter *s : {&LF1, &LF2, &LF3, &UD1, &UD2})
        s->handle->installEventFilter(this);
    m->installEventFilter(this);
}

QWidget *DayTradeLayout::outer() const
{
    // Inside the MDI area, the sub-window frame is the outer widget whose size is checked, changed
    // and recorded.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(m_monitor->parentWidget()))
        return sub;
    return m_monitor;
}

QSize DayTradeLayout::outerSizeTwips() const
{
    const QWidget *o = outer();
    return QSize(Twips::fromPixels(o->width()), Twips::fromPixels(o->height()));
}

QSize DayTradeLayout::minimumSizeTwips() const
{
    const frmDayTrade2 *m = m_monitor;
    // Width: picSort's left edge plus picStockIn's left edge inside picSort, plus 450 twips, so
    // that part of the volume list stays in view. Height: picSort's top plus 700 twips.
    return QSize(Twips::fromPixels(m->picSort->x() + m->picStockIn->x()) + 450,
                 Twips::fromPixels(m->picSort->y()) + 700);
}

void DayTradeLayout::Form_Resize()
{
    frmDayTrade2 *m = m_monitor;
    // While loading, no run happens; Form_Load records LastHeight and LastWidth itself.
    if (m->LoadingFlag)
        return;
    QWidget *o = outer();
    MdiWorkspace *frame = MdiWorkspace::existing();
    // A minimised window is skipped, so its tiny size is never taken as a difference.
    if ((frame && frame->isMinimized()) || o->isMinimized())
        return;

    // Too small for the ranking row: a maximised window goes back to normal,
    // a normal one back to the smallest size. Each change lays out again
    // before this run goes on, which then finds no difference left.
    const QSize least = TwipsRect::toPixels(minimumSizeTwips());
    if (o->isMaximized() && (least.height() > o->height() || least.width() > o->width()))
        o->showNormal();
    if (least.height() > o->height())
        o->resize(o->width(), least.height());
    if (least.width() > o->width())
        o->resize(least.width(), o->height());

    const QSize now = outerSizeTwips();
    // LastHeight is in twips. A window 300 twips taller adds px(300) to the height of the left
    // column, the ranking row and the three vertical splitters.
    const int dH = px(now.height() - m->LastHeight);
    if (dH != 0)
        for (QWidget *w : {m->picMarket, static_cast<QWidget *>(m->treeMarket), m->picSort,
                           static_cast<QWidget *>(m->vewUp), static_cast<QWidget *>(m->vewDown),
                           static_cast<QWidget *>(m->vewStock), LF2.handle, LF2.bar, LF3.handle, LF3.bar, LF1.handle,
                           LF1.bar})
            addHeight(w, dH);
    const int dW = px(now.width() - m->LastWidth);
    if (dW != 0) {
        for (QWidget *w : {m->picChace, m->picChaceIn, static_cast<QWidget *>(m->fgrChace), m->picPrice, m->picPriceIn,
                           static_cast<QWidget *>(m->fgrPrice), m->picSort, m->picStockIn,
                           static_cast<QWidget *>(m->vewStock), UD1.handle, UD2.handle, UD1.bar, UD2.bar})
            addWidth(w, dW);
        // The toolbar is docked across the top.
        addWidth(m->Toolbar1, dW);
    }
    // Recorded after applying, so the next run sees only the newer change.
    m->LastHeight = now.height();
    m->LastWidth = now.width();
}

DayTradeLayout::Splitter *DayTradeLayout::splitterOf(QObject *handle)
{
    for (Splitter *s : {&LF1, &LF2, &LF3, &UD1, &UD2})
        if (s->handle == handle)
            return s;
    return nullptr;
}

void DayTradeLayout::release(Splitter &s)
{
    frmDayTrade2 *m = m_monitor;
    // The bar stands where the drag left it; for a vertical splitter its x is the candidate
    // position.
    int at = s.vertical ? s.bar->x() : s.bar->y();
    // The two limits in their order: past one, the bar is set onto it; when
    // they cross, the second wins.
    auto atMost = [&at](int limit) { at = qMin(at, limit); };
    auto atLeast = [&at](int limit) { at = qMax(at, limit); };
    // For LF1 the upper limit comes before the lower one, so when they cross the 30-twip minimum
    // wins.
    if (&s == &LF1) {
        atMost(m->picMarket->width() + m->picStockIn->width());
        atLeast(px(30));
    } else if (&s == &LF2) {
        atLeast(px(50));
        atMost(m->vewUp->width() + m->vewDown->width() - px(100));
    } else if (&s == &LF3) {
        atLeast(m->vewUp->width() + px(100));
        atMost(m->vewUp->width() + m->vewDown->width() + m->vewStock->width() - px(100));
    } else if (&s == &UD1) {
        atMost(m->picSort->y() - px(460));
        atLeast(m->picChace->y() + px(300));
    } else {
        atMost(m->picSort->y() + m->picSort->height() - px(350));
        atLeast(m->picPrice->y() + px(250));
    }
    if (s.vertical)
        s.bar->move(at, s.bar->y());
    else
        s.bar->move(s.bar->x(), at);
    s.bar->hide();

    // d is the new position minus the grip's old one. Moving LF1's grip 200 px right widens the
    // market column by 200 px, and narrows the price and ranking panes by 200 px while shifting
    // them 200 px right.
    const int d = at - (s.vertical ? s.handle->x() : s.handle->y());
    auto grow = [d](std::initializer_list<QWidget *> ws, bool width) {
        for (QWidget *w : ws)
            width ? addWidth(w, d) : addHeight(w, d);
    };
    auto shrink = [d](std::initializer_list<QWidget *> ws, bool width) {
        for (QWidget *w : ws)
            width ? addWidth(w, -d) : addHeight(w, -d);
    };
    auto moveBy = [d](std::initializer_list<QWidget *> ws, bool left) {
        for (QWidget *w : ws)
            left ? addLeft(w, d) : addTop(w, d);
    };
    if (&s == &LF1) {
        grow({m->picMarket, m->picMarketIn, m->treeMarket}, true);
        shrink({m->picPrice, m->fgrPrice, m->picPriceIn, m->picSort, m->vewStock, m->picStockIn, UD2.handle, UD2.bar},
               true);
        moveBy({m->picPrice, m->picSort, UD2.handle, UD2.bar}, true);
    } else if (&s == &LF2) {
        grow({m->vewUp, m->picUp}, true);
        shrink({m->vewDown, m->picDown}, true);
        moveBy({m->vewDown, m->picDown}, true);
    } else if (&s == &LF3) {
        grow({m->vewDown, m->picDown}, true);
        shrink({m->vewStock, m->picStockIn}, true);
        moveBy({m->vewStock, m->picStockIn}, true);
    } else if (&s == &UD1) {
        grow({m->picChace, m->fgrChace}, false);
        shrink({m->picMarket, m->treeMarket, m->picPrice, m->fgrPrice, LF1.handle, LF1.bar}, false);
        moveBy({m->picMarket, m->picPrice, LF1.handle, LF1.bar}, false);
    } else {
        grow({m->picPrice, m->fgrPrice}, false);
        shrink({m->picSort, m->vewUp, m->vewDown, m->vewStock, LF2.handle, LF2.bar, LF3.handle, LF3.bar}, false);
        moveBy({m->picSort}, false);
    }
    // The grip moves only after d has been applied, since d was measured from its old place.
    if (s.vertical)
        s.handle->move(at, s.handle->y());
    else
        s.handle->move(s.handle->x(), at);
    // The grips lie over the panes' edges.
    for (Splitter *each : {&LF1, &LF2, &LF3, &UD1, &UD2})
        each->handle->raise();
}

bool DayTradeLayout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_monitor) {
        // m_laying stops Form_Resize from running again for the Resize events caused by its own
        // resizes of the window.
        if (event->type() == QEvent::Resize && !m_laying) {
            m_laying = true;
            Form_Resize();
            m_laying = false;
        }
        // The Resize is passed on, not consumed, so the monitor still handles it.
        return QObject::eventFilter(watched, event);
    }
    Splitter *s = splitterOf(watched);
    if (!s)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Any press on a grip is consumed, but only the left button shows the bar.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            s->bar->show();
            s->bar->raise();
        }
        return true;
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->buttons() & Qt::LeftButton) {
            // The position is relative to the grip, so adding the grip's place puts the bar under
            // the pointer in the parent's coordinates.
            const QPoint offset = mouse->position().toPoint();
            if (s->vertical)
                s->bar->move(s->handle->x() + offset.x(), s->bar->y());
            else
                s->bar->move(s->bar->x(), s->handle->y() + offset.y());
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        // The bar is visible only after a left press, so a release without one changes nothing.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && s->bar->isVisible())
            release(*s);
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}
