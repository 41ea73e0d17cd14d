#pragma once
#include <QWidget>
#include <array>

class QLabel;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QAction;

// The favorites browser: the folders under the user's Favorites folder as a
// tree on the left, the selected folder's shortcut files with their address
// lines on the right. One instance; opened from the view menu and the toolbar.
class frmIEmark : public QWidget
{
    Q_OBJECT
public:
    // The open window, brought to the front, or a new one loaded and shown in the frame.
    static frmIEmark *showWindow();
    static frmIEmark *existing();

    explicit frmIEmark(QWidget *parent = nullptr);
    ~frmIEmark() override;

    QToolBar *Toolbar1 = nullptr;
    QAction *btnHP = nullptr;
    QAction *btnNN = nullptr;
    QWidget *picTree = nullptr;
    QLabel *lblTree = nullptr;
    QTreeWidget *TreeView1 = nullptr;
    QWidget *picDet = nullptr;
    QLabel *lblDet = nullptr;
    QTreeWidget *vewDet = nullptr;
    QWidget *imgSep = nullptr;
    QWidget *picSep = nullptr;

    // NodeInfo(n, column): 0 the node's index, 1 its path segment, 2 its
    // parent's index, 3 the filled mark.
    static constexpr int maxNodes = 1000;
    QString NodeInfo(int node, int column) const;
    qint16 SelectedNode = 0;

    QString Get_NodePath(int node) const;
    void Set_ListView(int node, const QString &folder);
    void Add_SubFolders(int node, const QString &folder);
    // The tree item of a node index (nothing when there is none).
    QTreeWidgetItem *node(int index) const;

    // The toolbar's and the list's commands.
    void Toolbar1_ButtonClick(const QString &key);
    void vewDet_DblClick();
    void vewDet_ColumnClick(int column);

public slots:
    void Form_Activate();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void Form_Resize();
    void TreeView1_Expand(QTreeWidgetItem *item);
    void TreeView1_NodeClick(QTreeWidgetItem *item);
    int addNode(int parent, const QString &text, const QString &picture, const QString &segment);
    void setPicture(QTreeWidgetItem *item, const QString &picture);
    void openSelected(bool outside);
    bool listHasFocus() const;
    void placeSplitter(int leftTwips);

    std::array<std::array<QString, 4>, maxNodes> m_nodeInfo;
    QList<QTreeWidgetItem *> m_nodes; // index n at position n (0 unused)
    std::array<bool, 4> m_sortAscending{};
    int m_sortColumn = -1;
    bool m_sortAscendingNow = false;
    qint32 m_oldWidth = 0;
    qint32 m_oldHeight = 0;
    bool m_lastFocusList = false;
};
