#include "monitorfocus.h"

#include "frmdaytrade2.h"
#include "mdiworkspace.h"
#include "menuenabled.h"
#include "pricegrid.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolBar>
#include <QTreeWidget>

MonitorFocus::MonitorFocus(frmDayTrade2 *monitor)
    : QObject(monitor)
    , m_monitor(monitor)
{
    setObjectName(QStringLiteral("MonitorFocus"));
    const QList<QAbstractItemView *> controls = {monitor->fgrChace, monitor->fgrPrice, monitor->vewUp,
                                                 monitor->vewDown, monitor->vewStock};
    for (QAbstractItemView *c : controls) {
        c->installEventFilter(this);
        // The mouse reaches a list or grid through its viewport.
        c->viewport()->installEventFilter(this);
        // The menu comes from the button's release, not from Qt's own request.
        c->setContextMenuPolicy(Qt::PreventContextMenu);
    }
    for (QTreeWidget *list : {monitor->vewUp, monitor->vewDown, monitor->vewStock}) {
        list->header()->setSectionsClickable(true);
        connect(list->header(), &QHeaderView::sectionClicked, this,
                [this, list](int section) { ColumnClick(list, section); });
    }
}

void MonitorFocus::focusOn()
{
    Set_MenuEnabled(true, 2);
    Set_MenuEnabled(false, 3);
    Set_MenuEnabled(false, 0);
    // The page, intraday-chart and chart buttons stay on; the refresh button goes off.
    if (MdiWorkspace *frame = MdiWorkspace::existing())
        if (frame->Toolbar2)
            for (QAction *a : frame->Toolbar2->actions())
                if (a->objectName() == QLatin1String("Update"))
                    a->setEnabled(false);
}

void MonitorFocus::focusOff()
{
    Set_MenuEnabled(false, 2);
    Set_MenuEnabled(true, 3);
    Set_MenuEnabled(true, 0);
}

void MonitorFocus::popUpMenu(const QPoint &globalPos)
{
    MdiWorkspace *frame = MdiWorkspace::existing();
    if (!frame)
        return;
    if (QAction *chart = frame->menuEntry(QStringLiteral("mnuDayChart")))
        chart->setEnabled(true);
    if (QMenu *menu = frame->menu(QStringLiteral("mnuDayTrade")))
        menu->popup(globalPos);
}

void MonitorFocus::ColumnClick(QTreeWidget *list, int section)
{
    std::array<bool, 14> &flags = list == m_monitor->vewUp     ? UpSortFlags
                                  : list == m_monitor->vewDown ? DownSortFlags
                                                               : StockSortFlags;
    const int position = list->header()->visualIndex(section) + 1;
    if (position < 1 || position >= int(flags.size()))
        return;
    const Qt::SortOrder order = flags[size_t(position)] ? Qt::AscendingOrder : Qt::DescendingOrder;
    // Sorting stays on: rows that later refreshes add take their places in this order.
    list->setSortingEnabled(true);
    list->header()->setSortIndicator(section, order);
    list->sortItems(section, order);
    flags[size_t(position)] = !flags[size_t(position)];
}

bool MonitorFocus::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        focusOn();
        break;
    case QEvent::FocusOut:
        // The focus lent to the monitor's own pop-up menu comes back to the
        // same control: the frame's commands stay as they are meanwhile.
        if (static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
            focusOff();
        break;
    case QEvent::KeyRelease:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Menu)
            popUpMenu(QCursor::pos());
        break;
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton)
            popUpMenu(mouse->globalPosition().toPoint());
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
