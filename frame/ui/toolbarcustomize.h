#pragma once
#include <QDialog>

class QListWidget;
class QToolBar;

// The browsing toolbar's customise dialog: which of its buttons show, and in
// what order. Changes take effect on the toolbar at once; "リセット" puts the
// toolbar back as the program built it.
class frmToolbarCustomize : public QDialog
{
    Q_OBJECT
public:
    explicit frmToolbarCustomize(QToolBar *toolbar, QWidget *parent = nullptr);

    QListWidget *lstButtons = nullptr;

    void moveSelected(int step);
    void reset();

private:
    void fillList();
    void applyToToolbar();

    QToolBar *m_toolbar;
    QList<QAction *> m_original;
};
