#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The price list's find dialog ("検索"): each search looks from the row after
// the last hit downwards, in every column or only the grid's current column,
// for whole cells or any part of a cell; a miss is reported and the next
// search starts again at the first row. Opened from the frame it does not
// block and outlives the list: it keeps no hold on the list's grid, and a
// search with no list open opens the list again and searches it.
class frmPSearch : public QDialog
{
    Q_OBJECT
public:
    explicit frmPSearch(QWidget *parent = nullptr);
    ~frmPSearch() override;

    // The frame's entry: without blocking, one dialog at a time.
    static frmPSearch *showFromFrame();
    // The price list's toolbar key: modal.
    static void showModal(QWidget *owner);

    QLabel *Label1 = nullptr;
    QLineEdit *txtFindString = nullptr;
    QCheckBox *chkNowCol = nullptr;
    QCheckBox *chkColumn = nullptr;
    QPushButton *cmdSearch = nullptr;
    QPushButton *cmdCancel = nullptr;

    bool Find_String(const QString &cellText) const;
    void cmdSearch_Click();

    // The grid row of the last hit, or the last row a search examined.
    qint32 lastRow() const { return m_lastRow; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    qint32 m_lastRow = 0;
};
