#pragma once
#include <QObject>
#include <QPoint>
#include <array>

class frmDayTrade2;
class QTreeWidget;

// The monitor's two grids and three ranking lists lend the frame's stock
// commands: while one of them has the focus the frame's commands for a chosen
// stock are on and its browser commands off; the right button or the
// context-menu key opens the frame's menu "ﾃﾞｲﾄﾚｰﾄﾞ"; a click on a list's
// column header sorts the list by that column's text, descending first,
// then ascending, each column alternating on its own.
class MonitorFocus : public QObject
{
    Q_OBJECT
public:
    explicit MonitorFocus(frmDayTrade2 *monitor);

    // One flag per column position (1 to 13) of vewUp, vewDown and vewStock:
    // true sorts the next click ascending.
    std::array<bool, 14> UpSortFlags{};
    std::array<bool, 14> DownSortFlags{};
    std::array<bool, 14> StockSortFlags{};

    void focusOn();
    void focusOff();
    void popUpMenu(const QPoint &globalPos);
    void ColumnClick(QTreeWidget *list, int section);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    frmDayTrade2 *m_monitor;
};
