#pragma once
#include "batchupdate.h"
#include "waiting.h"

#include <QPair>
#include <QPointer>
#include <QSqlRecord>
#include <QStringList>
#include <QWidget>

class NetFetch;
class PriceGrid;
class QComboBox;
class QLabel;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

// The day-trade monitor ("デイトレード"): fetches the latest quote of every
// listed stock in batches, keeps the tracked stocks' rows fresh, ranks the
// day's rises, falls and volumes, and lists a market's or an industry's
// stocks from the tree. One monitor at a time, a child window of the frame;
// manual mode when it opens, automatic mode on the minute timer inside the
// trading hours.
class frmDayTrade2 : public QWidget
{
    Q_OBJECT
public:
    // Shows the monitor in the frame (a new one, loaded), or brings the open one forward.
    static frmDayTrade2 *open();
    static frmDayTrade2 *existing();
    ~frmDayTrade2() override;

    QToolBar *Toolbar1 = nullptr;
    QWidget *Picture1 = nullptr;
    QLabel *Label5 = nullptr;
    QComboBox *cmbMarket = nullptr;
    QComboBox *cmbGyou = nullptr;
    QTimer *Timer1 = nullptr;
    NetFetch *IntStock = nullptr;

    QWidget *picChace = nullptr;
    QWidget *picChaceIn = nullptr;
    QLabel *lblChace = nullptr;
    PriceGrid *fgrChace = nullptr;
    QWidget *picMarket = nullptr;
    QWidget *picMarketIn = nullptr;
    QLabel *lblMarket = nullptr;
    QTreeWidget *treeMarket = nullptr;
    QWidget *picPrice = nullptr;
    QWidget *picPriceIn = nullptr;
    QLabel *lblPrice = nullptr;
    PriceGrid *fgrPrice = nullptr;
    QWidget *picSort = nullptr;
    QWidget *picUp = nullptr;
    QLabel *Label4 = nullptr;
    QTreeWidget *vewUp = nullptr;
    QWidget *picDown = nullptr;    // picDown(0)
    QLabel *lblDown = nullptr;
    QTreeWidget *vewDown = nullptr;
    QWidget *picStockIn = nullptr; // picStockIn(1)
    QLabel *Label6 = nullptr;
    QTreeWidget *vewStock = nullptr;

    bool AutoMode = false;
    qint16 MinuteCount = 0;
    bool LoadingFlag = false;
    qint32 LastWidth = 0;
    qint32 LastHeight = 0;
    // The batch walk: stock list, position, previous prices, flags, parser.
    DayTradeBatch Batch;
    // Node index (from 1) to (parent index as text, key); entry 0 unused.
    QList<QPair<QString, QString>> NodeTable;

    void Timer1_Timer();
    void Toolbar1_ButtonClick(const QString &key);
    void UpdateAll();
    void ShowChace();
    void SetGridRow(const QSqlRecord &record, PriceGrid *grid, bool trackedForm, qint32 backColour);
    void UpdateChaceRow(qint32 position);
    qint32 faIndex(qint32 row, qint32 col) const;
    void ShowRitu(bool up);
    void ShowStock();
    void SetMarketTree();
    void SetGyouNode(const QString &parent);
    void treeMarket_NodeClick(QTreeWidgetItem *node);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    explicit frmDayTrade2(QWidget *parent = nullptr);
    void Form_Load();
    void Form_Unload();
    void buildToolbar();
    void buildPanes();
    void setFrameBoardCommands(bool enabled);
    void setStatus(const QString &text);
    DayTradeBatch::Page fetch(const QString &address);
    // Whether the frame asks every long command to stop; the request stays
    // for the run to take.
    static bool frameAsksToStop();
    void addTreeNode(QTreeWidgetItem *parent, const QString &text, const QString &picture, const QString &parentIndex,
                     const QString &key);

    bool m_closeAfterRun = false;
    bool m_unloaded = false;
    // The minute timer's run: never started inside a wait.
    Waiting::TimerRun m_tick;
    // A run's failure box is up: no other run starts under it.
    bool m_telling = false;
};
