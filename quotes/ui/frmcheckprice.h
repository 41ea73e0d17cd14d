#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The price-watch dialog "株価監視設定": a board's high and low alert levels,
// each with its condition, stored in the stock's TARGET row unless the
// levels are kept for this run only. The board reads the results after the
// dialog has closed.
class frmCheckPrice : public QDialog
{
    Q_OBJECT
public:
    explicit frmCheckPrice(QWidget *parent = nullptr);
    ~frmCheckPrice() override;

    // The stock whose levels OK stores, as the board carries it: lblName
    // shows the code and name for the user, and a code cut back out of it
    // would store an older register's 99990 under 9999.
    QString SCODE;
    QLabel *lblName = nullptr;
    QLabel *Label1[2] = {};
    QLineEdit *txtPrice[2] = {};
    QComboBox *comUuDown[2] = {};
    QCheckBox *chkRun = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    bool m_answered = false;
};

// The dialog's results: (0) the high level and (1) the low level as typed,
// empty for no change; their conditions, 0 "以上" and 1 "以下".
extern QString TargetPrice[2];
extern qint16 TargetUpDown[2];
