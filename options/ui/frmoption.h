#pragma once
#include "basreg.h"

#include <QDialog>
#include <QString>
#include <array>
#include <optional>

class QCheckBox;
class QColorDialog;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabBar;
class QWebEngineView;
class QWidget;
class ChartPreview;

// The options dialog: eight pages behind a tab strip, each editing one group
// of the settings; OK saves every page, 更新 the page in front, キャンセル
// and the close box nothing. Built and filled afresh on every opening.
class frmOption : public QDialog
{
    Q_OBJECT
public:
    explicit frmOption(QWidget *parent = nullptr);
    ~frmOption() override;

    // The page the user was looking at when the dialog was opened, taken by
    // the home page's "現在のページを設定".
    QString SelURL;
    QString SelName;

    // The pages' savers: true when the page was written. A refusing saver has
    // shown its message and put the focus on the box at fault.
    bool Save_BoardStyle();
    bool Save_UpdateTime();
    bool Save_PriceList();
    bool Save_ChartStyle();
    bool Save_ChartInit();
    bool Save_DayTrade();

    void Set_PriceSample(qint32 foreColor, qint32 backColor, bool enabled);
    void Set_BoardSample(qint32 foreColor, qint32 backColor, bool enabled);
    void Set_ChartSample();

    // The page in front (1 to 8).
    int frontPage() const;

    // A colour box's colour (page 6's seventeen boxes, picDayTail).
    static qint32 boxColour(const QWidget *box);

    // Frame and buttons.
    QTabBar *TabStrip1 = nullptr;
    std::array<QWidget *, 9> picStock{}; // 1 to 8
    QPushButton *cmdUpdate = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    QColorDialog *DlgColor = nullptr;
    HomeTradeTexts HomeTradeURLs;
    HomeTradeTexts HomeTradeNames;

    // Page 1: home.
    QWebEngineView *WebHome = nullptr;
    QLineEdit *txtHome = nullptr;
    QLineEdit *txtName = nullptr;
    QPushButton *cmdNow = nullptr;
    QPushButton *cmdFind = nullptr;

    // Page 2: board style.
    QFrame *picBord = nullptr;
    std::array<QLabel *, 5> Label1{};
    std::array<QLabel *, 9> lblPrice{};
    std::array<QRadioButton *, 4> optColor{};
    std::array<QRadioButton *, 4> optBColor{};
    std::array<QRadioButton *, 4> optSize{};
    QLineEdit *txtForeColor = nullptr;
    QLineEdit *txtBackColor = nullptr;
    QLineEdit *txtBForeColor = nullptr;
    QLineEdit *txtBBackColor = nullptr;
    QPushButton *cmdSanFore = nullptr;
    QPushButton *cmdSanBack = nullptr;
    QPushButton *cmdSanBFore = nullptr;
    QPushButton *cmdSanBBack = nullptr;

    // Page 3: update times, quote source, tracked maximum.
    QComboBox *cmbURL = nullptr;
    QLineEdit *txtTimeout = nullptr;
    QLineEdit *txtUpdSttHH = nullptr;
    QLineEdit *txtUpdSttMM = nullptr;
    QLineEdit *txtUpdEndHH = nullptr;
    QLineEdit *txtUpdEndMM = nullptr;
    std::array<QRadioButton *, 2> optPriceUpdate{};
    std::array<QRadioButton *, 2> optPriceDow{};
    QLineEdit *txtPriceTime = nullptr;
    QLineEdit *txtDowTime = nullptr;
    QLineEdit *txtMaxChace = nullptr;

    // Page 4: home trade.
    QComboBox *cmbHome = nullptr;
    QWebEngineView *webHomeTrade = nullptr;
    QLineEdit *txtHTurl = nullptr;
    QLineEdit *txtHTname = nullptr;
    QPushButton *cmdHTnow = nullptr;
    QPushButton *cmdHTlook = nullptr;

    // Page 5: price list and CSV output.
    QComboBox *cmbMarket = nullptr;
    QLineEdit *txtExcelDir = nullptr;
    QPushButton *cmdExcelDir = nullptr;
    std::array<QCheckBox *, 13> chkItem{};
    QCheckBox *chkShellExcel = nullptr;

    // Page 6: chart colours, in the order of kChartColourKeys.
    std::array<QRadioButton *, 5> optKitei{};
    QGroupBox *fraUser = nullptr;
    std::array<QFrame *, 17> chartBox{};
    std::array<QPushButton *, 17> chartButton{};
    ChartPreview *pctChart = nullptr;

    // Page 7: chart start values.
    std::array<QRadioButton *, 2> optDayYear{};
    QComboBox *cmbKikan = nullptr;
    QComboBox *cmbTec = nullptr;
    QPushButton *cmdChartCustomize = nullptr;

    // Page 8: day trading.
    QComboBox *cmbDaySite = nullptr;
    QLineEdit *txtDbaff = nullptr;
    QLineEdit *txtDup = nullptr;
    QLineEdit *txtDdown = nullptr;
    QLineEdit *txtDstock = nullptr;
    QFrame *picDayTail = nullptr;
    QPushButton *cmdDayTail = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildFrame();
    void buildHomePage(QWidget *page);
    void buildBoardPage(QWidget *page);
    void buildUpdatePage(QWidget *page);
    void buildHomeTradePage(QWidget *page);
    void buildPriceListPage(QWidget *page);
    void buildChartStylePage(QWidget *page);
    void buildChartInitPage(QWidget *page);
    void buildDayTradePage(QWidget *page);
    void Form_Load();

    void showPage(int page);
    void cmdOK_Click();
    void cmdUpdate_Click();

    void optColor_Click(int index);
    void optBColor_Click(int index);
    void optSize_Click(int index);
    void colourBoxLeft(QLineEdit *box);
    void referColour(QLineEdit *chosen);
    void optPriceUpdate_Click(int index);
    void optPriceDow_Click(int index);
    void intervalLeft(QLineEdit *box);
    void cmdNow_Click();
    void cmdFind_Click();
    void txtHome_Enter();
    void cmbHome_Click();
    void cmdExcelDir_Click();
    void optKitei_Click(int index);
    void Select_ChartColor(QFrame *box);
    void cmdDayTail_Click();

    // The shared colour dialog with the cancel reported (chart, tile
    // colour): the chosen colour, or nothing on cancel.
    std::optional<qint32> chooseColour();
    // The same without the cancel reported (board page): a cancel gives the
    // colour the dialog held before it opened.
    qint32 referColourDialog();
    // Shows a page's refusal and puts the focus on its box.
    void refuse(const QString &field, const QString &message);
    void navigate(QWebEngineView *view, const QString &address);

    bool m_loading = false;
};
