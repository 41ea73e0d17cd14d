#pragma once
#include "simulation.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

class DrawingBox;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The holdings and profit window: a top-level window of its own beside the
// frame. The user records a trade (entry side "成立日", exit side "損益詳細"),
// lets commissions and taxes be worked out, sees the profit simulated over 101
// exit prices, stores the trade, and sees every stored trade valued at the
// latest closing price.
class frmMyStock : public QWidget
{
    Q_OBJECT
public:
    // Shows the window, building it when none is open; an open one only comes to the front.
    static frmMyStock *showWindow();
    // The open window, or nothing.
    static frmMyStock *existing();
    ~frmMyStock() override;

    // Entry side.
    QGroupBox *fraEntry = nullptr;
    QLineEdit *txtSCode = nullptr;
    QLabel *lblKname = nullptr;
    QComboBox *cmbSB = nullptr;
    QLineEdit *txtKai = nullptr;
    QComboBox *cmbSashi = nullptr;
    QLineEdit *txtCommand = nullptr;
    QLineEdit *txtMaisuu = nullptr;
    QLineEdit *txtKyy = nullptr;
    QLineEdit *txtKmm = nullptr;
    QLineEdit *txtKdd = nullptr;
    QLineEdit *txtKtesu = nullptr;
    QCheckBox *chkKTesu = nullptr;
    QLabel *lblTorihikino = nullptr;
    QLabel *lblTotaltate = nullptr;
    QPushButton *cmdAuto = nullptr;
    QPushButton *cmdKadd = nullptr;
    QPushButton *cmdDelete = nullptr;
    QPushButton *cmdClear = nullptr;

    // Quote panel.
    QWidget *Picture3 = nullptr;
    QLabel *lblGen = nullptr;
    QLabel *lblPluMai = nullptr;
    QLabel *lblStt = nullptr;
    QLabel *lblDek = nullptr;
    QLabel *lblHig = nullptr;
    QLabel *lblKai = nullptr;
    QLabel *lblLow = nullptr;
    QLabel *lblYari = nullptr;
    QLabel *lblYes = nullptr;
    QLabel *lblURL = nullptr;
    QLabel *lblEnd = nullptr;
    QPushButton *cmdKabuka = nullptr;

    // Exit side.
    QGroupBox *fraExit = nullptr;
    DrawingBox *picSoneki = nullptr;
    DrawingBox *picSonekiIn = nullptr;
    QLabel *lblBunki = nullptr;
    QLineEdit *txtUri = nullptr;
    QLineEdit *txtTarget = nullptr;
    QLineEdit *txtUyy = nullptr;
    QLineEdit *txtUmm = nullptr;
    QLineEdit *txtUdd = nullptr;
    QGroupBox *fraTax = nullptr;
    QComboBox *cmbTax = nullptr;
    QLineEdit *txtUtesu = nullptr;
    QLineEdit *txtTaxYuuka = nullptr;
    QLineEdit *txtTaxTorihiki = nullptr;
    QCheckBox *chkUTesu = nullptr;
    QCheckBox *chkCapital = nullptr;
    QCheckBox *chkKabu = nullptr;
    QLabel *lblUkewatashi = nullptr;
    QWidget *Picture2 = nullptr;
    QLineEdit *txtSoneki = nullptr;
    QLineEdit *txtNenri = nullptr;
    QLineEdit *txtRiekiritsu = nullptr;
    QPushButton *cmdAutoUri = nullptr;
    QPushButton *cmdUadd = nullptr;
    QPushButton *cmdKakunin = nullptr;

    // Summary panels and the holdings grid.
    QWidget *Picture1 = nullptr;
    QWidget *Picture4 = nullptr;
    QWidget *Picture5 = nullptr;
    QLabel *lblOwn_N = nullptr, *lblUp_N = nullptr, *lblDown_N = nullptr, *lblRieki_N = nullptr,
           *lblSyushi_N = nullptr, *lblZika_N = nullptr;
    QLabel *lblOwn_H = nullptr, *lblUp_H = nullptr, *lblDown_H = nullptr, *lblRieki_H = nullptr,
           *lblSyushi_H = nullptr, *lblZika_H = nullptr;
    QLabel *lblOwn_T = nullptr, *lblUp_T = nullptr, *lblDown_T = nullptr, *lblRieki_T = nullptr,
           *lblSyushi_T = nullptr, *lblZika_T = nullptr;
    QLabel *lblDataDate = nullptr;
    QTableWidget *fgrDetail = nullptr;

    // The simulation behind the chart.
    const SonekiSimulation &simulation() const { return m_sim; }

    // The grid as the program addresses it: row 0 is the heading, data rows from 1.
    qint32 gridRows() const;            // heading included
    QString gridText(int row, int col) const;
    qint32 gridRow() const;             // the current row
    void setGridRow(int row);

    // Commands, as the buttons, the grid and the chart run them.
    void cmdAuto_Click();
    void cmdAutoUri_Click();
    void cmdKadd_Click();
    void cmdUadd_Click();
    void cmdDelete_Click();
    void cmdClear_Click();
    void cmdKakunin_Click();
    void cmdKabuka_Click();
    void fgrDetail_DblClick();
    void picSoneki_Click();
    void picSonekiIn_MouseMove(int button, int shift, double x, double y);

    void SetCombo();
    void SetList();
    void SetNowPrice();
    void CalcTotal();
    void CalcUriTotal();
    QWidget *CheckInput1();
    QWidget *CheckInput2();
    void SetSoneki(qint32 entryPrice, qint32 shares, qint16 taxMethod, qint32 position, qint32 scale);
    void SetBunkiIndex();
    void DrawGRAH(qint32 scale, qint32 baseStep);
    void SaveMystock();
    void DeleteMystock();
    void SetDetail();
    void txtSCode_LostFocus();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    explicit frmMyStock(QWidget *parent = nullptr);
    void buildEntrySide();
    void buildQuotePanel();
    void buildExitSide();
    void buildPanels();
    void buildGrid();
    void connectHandlers();
    void Form_Load();

    void cmbSashi_Click();
    void yearMonthLostFocus(QLineEdit *box, int digits);
    void dayLostFocus(QLineEdit *year, QLineEdit *month, QLineEdit *day);
    void highlight(QLineEdit *box);
    // A change handler that runs only when the box's text really changed.
    void onRealChange(QLineEdit *box, std::function<void()> handler);
    QString Get_HtmlValue(const QString &text, const QString &label, int labelLength, const QString &image,
                          int imageLength) const;
    void setPanels(const struct HoldingsPanels *panels);
    void widenColumns();

    SonekiSimulation m_sim;
    // TAXSELECT, KTESUURYOU, UTESUURYOU, URIKAI of each grid row (index = grid row).
    std::vector<std::array<qint32, 4>> DetailRowData;
    bool m_fetching = false;
    bool m_closePending = false;
};
