#pragma once
#include <QPointer>
#include <QStandardItemModel>
#include <QStackedWidget>
#include <QWidget>
#include <functional>

class QAbstractItemView;
class QAction;
class QComboBox;
class QLabel;
class QListView;
class QMenu;
class QToolBar;
class QTreeView;
class QItemSelectionModel;

// One of the editor's two stock lists: one model of seven columns shown as
// large icons, small icons or a list (a QListView) or as a report with
// headings (a QTreeView). The list is known by its name, vewNoChace or
// vewChace; a drag from it carries that name.
class ChaceList : public QStackedWidget
{
    Q_OBJECT
public:
    enum View { BigIcon, SmallIcon, List, Report };
    static const char *const mimeType;

    ChaceList(const QString &name, QWidget *parent);

    QStandardItemModel *model() const { return m_model; }
    QItemSelectionModel *selection() const;
    QListView *iconView() const { return m_icons; }
    QTreeView *reportView() const { return m_report; }
    QAbstractItemView *shownView() const;
    void setView(View view);
    View view() const { return m_view; }
    bool isRowSelected(int row) const;
    // Sorts by the column and keeps that order for rows added later.
    void sortBy(int column, Qt::SortOrder order);
    // Puts rows added since into the kept order, if the list is sorted.
    void keepSorted();
    // Whether the widget with the focus is this list.
    bool hasListFocus(const QWidget *focus) const;

signals:
    // A drag from the named list was dropped here.
    void droppedFrom(const QString &sourceName);
    void popupRequested(const QPoint &globalPos);
    void columnClicked(int column);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStandardItemModel *m_model;
    QListView *m_icons;
    QTreeView *m_report;
    View m_view = Report;
    QPoint m_dragFrom = QPoint(-1, -1);
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

// The tracked-stock editor "追跡銘柄設定": every registered stock in one of two
// lists, untracked (vewNoChace) and tracked (vewChace); moving a stock across
// sets or clears its tracked flag at once, up to MaxChace. It also deletes
// stocks and opens their pages, boards, charts and records. While it is the
// frame's active child, the frame shows its menus in place of its own.
class frmChace : public QWidget
{
    Q_OBJECT
public:
    // Shows the editor in the frame and brings it to the front; one at a time.
    static frmChace *showWindow();
    static frmChace *existing();
    ~frmChace() override;

    QToolBar *Toolbar1;
    QWidget *picCombo;
    QLabel *lblMarket, *lblGyou;
    QComboBox *cmbMarket, *cmbGyou;
    QWidget *picNoChace, *picChace;
    QLabel *lblNoChace, *lblChace;
    ChaceList *vewNoChace, *vewChace;
    QWidget *imgSep, *picSep;

    // The editor's menus, shown in the frame's menu bar while it is active.
    QMenu *mnuF, *mnuE, *mnuPopup, *mnuW;

    qint16 ChaceCount = 0;
    qint32 LastWidth = 0;
    qint32 LastHeight = 0;
    bool ChaceSortDesc[8] = {};
    bool NoChaceSortDesc[8] = {};

    qint16 Set_ListViews(int which, int order);
    void Set_Chace();
    void Set_NoChace();
    void Delete_Code();
    void Get_PlaseMarket(const ChaceList *list, int row, qint16 &plase, qint16 &market) const;

    // What the frame calls while the editor is its active child.
    void mnuFUpdate_Click();
    void mnuPHP_Click();
    void mnuPload_Click();
    void mnuPzaraba_Click();
    void mnuVChart_Click();

    void mnuPPrice_Click();
    void mnuVNnavigator_Click();
    void ColumnClick(ChaceList *list, int column);
    void setViews(ChaceList::View view);
    // A toolbar button by its key.
    QAction *button(const QString &key) const;
    // The list that has the focus in this window, or nothing.
    ChaceList *focusedList() const;

public slots:
    void Form_Activate();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit frmChace(QWidget *parent = nullptr);
    void Form_Load();
    void buildMenus();
    void buildToolbar();
    void layoutPanes(bool atLoad);
    void moveRows(ChaceList *from, ChaceList *to, bool tracking);
    void fillWindowList();
    // The selected rows of the focused list, top to bottom.
    QList<int> selectedRows(const ChaceList *list) const;
    QString cell(const ChaceList *list, int row, int column) const;
    void withStatus(const QString &code, const QString &name, const std::function<void()> &act);

    QWidget *m_menuHolder = nullptr;
    QList<QAction *> m_windowEntries;
    bool m_sepDragging = false;
};
