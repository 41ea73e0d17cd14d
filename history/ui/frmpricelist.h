#pragma once
#include "pricelistdata.h"

#include <QFont>
#include <QHash>
#include <QWidget>
#include <functional>

class PriceGrid;
class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QToolBar;

// The one-day price list ("株価一覧"): the closing prices of one trading day of
// this year's price table (on the first days of January, before the new
// year's first close, of last year's), one row per stock, by market group, sort item and
// direction, with rises, falls, rise-rate bands and the year's highs and lows
// marked. One list exists at a time; it writes the same selection as a day
// file and opens the find dialog.
class frmPriceList : public QWidget
{
    Q_OBJECT
public:
    // Shows the list (a new one, filled as it loads), in the frame when there is one.
    static frmPriceList *open();
    // The open list, or nothing.
    static frmPriceList *existing();

    ~frmPriceList() override;

    QToolBar *Toolbar1 = nullptr;
    QWidget *Picture1 = nullptr;
    QComboBox *cmbYMD = nullptr;
    QComboBox *cmbMarket = nullptr;
    QComboBox *cmbItem = nullptr;
    QComboBox *cmbSort = nullptr;
    QPushButton *cmdRefresh = nullptr;
    QWidget *Picture2 = nullptr;
    QLabel *lblGyou = nullptr;
    PriceGrid *fgrPriceList = nullptr;

    // The frame's chart menu and the toolbar.
    void OpenSaveData();
    void Output_Excel();
    void SortSCode();
    void SortName();
    void SortStock();
    void SortRitu();
    // The toolbar's change sort: no pointer, no captions.
    void SortYes();

    QString CreateSQL() const;
    PriceListData::Selection selection() const;
    void SetComboList();
    void SetPriceList();
    static void KillFile(const QString &path);

    // The record editor of a stock code (the stock register's window); while
    // it is not set, OpenSaveData only selects the code.
    static inline std::function<void(const QString &code)> recordEditor;
    // The code OpenSaveData handed over last.
    QString EditSCode;

public slots:
    void Form_Activate();
    void Form_Deactivate();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void placeToolbarPanels();

private:
    explicit frmPriceList(QWidget *parent = nullptr);
    void Form_Load();
    void toolbarClick(const QString &key);
    void sortBy(int item, int &toggle, bool flipFirst, const char *entry, const QString &key,
                const QString &captionNowOne, const QString &captionNowZero, bool captions);
    void setCaptions(const char *entry, const QString &key, const QString &caption);
    void showContextMenu();

    int m_sortSCode = 0;
    int m_sortName = 0;
    int m_sortStock = 0;
    int m_sortRitu = 0;
    int m_sortYes = 0;
    // The year of the table whose days the date box lists, found with the
    // latest registered day as the list loads.
    int m_year = 0;
    qint32 m_lastWidth = 0;
    qint32 m_lastHeight = 0;
    // The rows listed, from which the grid's cells are made as they are shown.
    QList<PriceRow> m_rows;
    // The widths of the cell texts laid out so far, in the font they were laid out in.
    QHash<QString, int> m_laidOut;
    QFont m_laidOutFont;
};
