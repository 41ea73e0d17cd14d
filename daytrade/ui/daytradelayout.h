#pragma once
#include <QObject>
#include <QSize>

class frmDayTrade2;
class QWidget;

// The monitor's layout: a change of the window's size is shared out as a
// difference from the size of the last layout (the market column and the
// ranking row take the height, the tracked pane, the price pane and the
// volume ranking the width), the window never gets smaller than its ranking
// row needs, and five splitters move the borders between the panes. Nothing
// is saved: every new monitor starts from the same layout.
class DayTradeLayout : public QObject
{
    Q_OBJECT
public:
    explicit DayTradeLayout(frmDayTrade2 *monitor);

    // A splitter: its handle (an invisible grip with a pointer of its own)
    // and its drag bar, shown only while the left button drags.
    struct Splitter
    {
        QWidget *handle = nullptr;
        QWidget *bar = nullptr;
        bool vertical = true; // moves left and right
    };
    Splitter LF1, LF2, LF3, UD1, UD2;

    // Lays the panes out for the window's present size.
    void Form_Resize();
    // The window's outer size (a child window's frame included), in twips.
    QSize outerSizeTwips() const;
    // The smallest outer size the panes allow, in twips.
    QSize minimumSizeTwips() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *outer() const;
    Splitter *splitterOf(QObject *handle);
    void release(Splitter &s);

    frmDayTrade2 *m_monitor;
    bool m_laying = false;
};
