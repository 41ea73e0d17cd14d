#pragma once
#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

// The list picker "一覧": one registered stock picked from a list, optionally
// of one industry. OK puts the stock into the selection values (SelSCode …
// SelMarket); Cancel empties SelSCode and SelURL; closing the window any other
// way leaves them as they were.
class frmIchiran : public QDialog
{
    Q_OBJECT
public:
    explicit frmIchiran(QWidget *parent = nullptr);
    ~frmIchiran() override;

    // A fresh picker shown modally; the caller reads the selection values.
    static void showModal();

    QLabel *Label1;
    QComboBox *comGyou;
    QListWidget *lstIchiran;
    QPushButton *cmdOK, *cmdCancel;

    void cmdOK_Click();
    void cmdCancel_Click();

private:
    void Set_GyouList();
    void Set_List(int industryIndex);
    void Set_Select();
};
