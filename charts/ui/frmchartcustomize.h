#pragma once
#include <QDialog>
#include <QMap>

class QLineEdit;
class QPushButton;
class QStackedWidget;
class TabStrip;

// "各種チャートの詳細設定": the sixteen indicator periods on seven pages. OK
// saves every page in order and closes; 更新 saves the page shown; キャンセル
// closes. Each page's saver refuses the page at its first box that holds no
// period, with that box's message.
class frmChartCustomize : public QDialog
{
    Q_OBJECT
public:
    explicit frmChartCustomize(QWidget *parent = nullptr);

    TabStrip *TabStrip1 = nullptr;
    QStackedWidget *pages = nullptr;
    QWidget *picTab[7] = {};
    QPushButton *cmdUpdate = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    // The sixteen boxes by name ("txtIdou_Tan" ...).
    QMap<QString, QLineEdit *> boxes;

    bool Save_Idou() { return savePage(0); }
    bool Save_STC() { return savePage(1); }
    bool Save_RSI() { return savePage(2); }
    bool Save_Saikoro() { return savePage(3); }
    bool Save_RCI() { return savePage(4); }
    bool Save_Polynger() { return savePage(5); }
    bool Save_PolyngerK() { return savePage(6); }

    void cmdOK_Click();
    void cmdUpdate_Click();
    void cmdCancel_Click();
    // Brings the page of the selected tab to the front.
    void showSelectedPage();

    // Shows a fresh dialog modally (the frame's menu and the options dialog).
    static void showModal(QWidget *parent);

private:
    bool savePage(int index);
    void Form_Load();
};
