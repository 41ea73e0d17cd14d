#pragma once
#include "chartmodel.h"
#include "codelist.h"

#include <QStringList>
#include <QWidget>

class PictureBox;
class QCheckBox;
class QComboBox;
class QLabel;
class QToolBar;

// The technical-chart window ("frmChart"): one stock's price pane with its
// overlay, the volume pane and one technical sub-chart, with the toolbar's
// three lists (kind, period, sub-chart) and its buttons. One window per stock
// the user opens; the window owns its chart table, overlays and stock list.
//
// The opener creates the window, sets SCODE and SName and the labels lblGyou
// and lblMarket, and shows it; the window's load runs at its first showing
// (or when the opener calls Form_Load itself).
class frmChart : public QWidget
{
    Q_OBJECT
public:
    explicit frmChart(QWidget *parent = nullptr);
    ~frmChart() override;

    // --- Public members --------------------------------------------------
    QString SCODE; // the stock code, as the opener gave it
    QString SName; // the stock name
    void setSCODE(const QString &code) { SCODE = code; }
    void setSName(const QString &name) { SName = name; }

    // --- Controls (objectName = member name) -----------------------------
    QToolBar *Toolbar1 = nullptr;
    QWidget *Picture2 = nullptr;
    QCheckBox *chkChase = nullptr;
    QComboBox *cmbKind = nullptr;
    QComboBox *cmbKikan = nullptr;
    QComboBox *cmbTec = nullptr;
    QWidget *Picture1 = nullptr;
    QLabel *lblMarket = nullptr;
    QLabel *lblGyou = nullptr;
    QLabel *lblSCode = nullptr;
    QLabel *lblName = nullptr;
    QLabel *lblFrom = nullptr;
    QLabel *lblTo = nullptr;
    QLabel *lblHint = nullptr;
    PictureBox *pctMainChart = nullptr;
    PictureBox *pctMainChartScale = nullptr;
    PictureBox *picData = nullptr;  // the read-out panel, inside pctMainChart
    QWidget *picScale = nullptr;    // the cursor line, inside pctMainChart
    PictureBox *pctMade = nullptr;
    PictureBox *pctMadeScale = nullptr;
    PictureBox *pctSubChart = nullptr;
    PictureBox *pctSubChartScale = nullptr;
    PictureBox *picShihyou = nullptr;  // fundamentals side panel, hidden at first
    PictureBox *picG_Watch = nullptr;  // inverse watch curve, inside picShihyou

    // --- Form-level state ------------------------------------------------
    // Chart table, overlays, visible window and ranges, ScalePrice,
    // PriceStockData, AddAvgList: see ChartModel.
    ChartModel Chart;
    qint32 MainScaleWidth = 0;
    bool ChartReady = false;
    bool Resizing = false;
    qint32 LastWidth = 8475;
    qint32 LastHeight = 7015;
    QVector<CodeListRow> CodeList; // stock list for navigation
    qint16 CodeIndex = -1;
    bool ShihyouVisible = false;
    bool WatchVisible = false;
    bool KikanClickSeen = false;
    bool KindClickSeen = false;
    bool TecClickSeen = false;
    double DragStartX = 0;
    double DragStartY = 0;
    qint16 SavedScaleMode = 0;
    bool Loaded = false;

    // The selected kind index (-1: none) and the selected period's text.
    int kindIndex() const;
    QString periodText() const;

    // --- Load, activation, keys, resize, unload --------------------------
    void Form_Load();
    void Form_Resize();
    void Form_Unload();
    void Form_KeyDown(int keyCode, int shift);
    void Toolbar1_ButtonClick(const QString &key);

    // --- Lists and the redraw chain -------------------------------------
    void InitChart(qint16 fillPeriods);
    void SetTecList(qint16 list);
    void CalcKind();
    void CalcIdou(qint16 shortDays, qint16 longDays, qint16 deviationDays);
    void SetIdou();
    void DrawSubChart();
    void cmbKikan_Click();
    void cmbKind_Click();
    void cmbTec_Click();
    // Clears the panes of a chart without rows.
    void clearPanes(bool watchToo);

    // --- Price and volume panes -----------------------------------------
    bool DrawCandleScale();
    qint32 DrawCandle(bool rFull, bool rAverage);
    void DrawKinkouhyou();
    void DrawPolynger(bool rSigma3);
    bool DrawStockScale();
    bool DrawStock();
    void CalcPriceStock(qint16 rBands);
    void DrawPriceStock(qint16 rBands);

    // The darkened copy of the price pane under the read-out panel.
    void CrystalPicture();

    // --- Sub-charts (frmchart_subcharts.cpp) -----------------------------
    bool DrawKairi(int column);
    bool DrawStokyas(int column);
    bool DrawRSI(int shortColumn, int longColumn);
    bool DrawSaikoro(int column);
    bool DrawOBV();
    bool DrawRCI(int shortColumn, int longColumn);
    bool DrawRatio();

    // --- Read-out panel and cursor lines (frmchart_guid.cpp) ------------
    void Set_Guid();
    void Show_Guid(int row);

    // --- The printed page (frmchart_print.cpp) ---------------------------
    // Each prints on the program's printer in the page units PrintChart set.
    void PrintCandle(qint32 n, qint32 p, qint16 s, qint16 v, qint32 g, bool rAverage);
    void PrintKinkouhyou(qint32 n, qint32 p, qint16 s, qint16 v, qint32 g);
    void PrintPolynger(bool rSigma3, qint32 n, qint32 p, qint16 s, qint16 v, qint32 g);
    void PrintHiLow(qint32 i, qint32 b, qint32 o, qint32 g);
    void PrintStockScale(qint32 p, qint32 t);
    void PrintStock(qint32 p, qint32 t);
    void PrintStokyas(qint32 c, qint32 p, qint32 t);
    void PrintRSI(qint32 c, qint32 p, qint32 t);
    void PrintShihyou(const QString &code);

    // Builds what the later parts add to the window (overlays, mouse
    // handling); runs at the end of the constructor.
    void setupLater();

    // --- Read-out panel, cursor lines and dragging (frmchart_guid.cpp) ---
    QWidget *linScale[3] = {nullptr, nullptr, nullptr}; // 1: volume pane, 2: sub-chart pane
    QWidget *shpMove = nullptr;  // the drag outline, inside pctMainChart
    QWidget *Image1 = nullptr;   // the read-out panel's drag handle
    // The label of the read-out panel or the fundamentals panel named `name`.
    QLabel *panelLabel(const QString &name) const;
    void ShowScaleLine(int button, double x, double y);
    void MoveScaleLine(int button, double x, double y);
    void HideScaleLine(int button, double x, double y);
    void Image1_MouseDown(int button, double x, double y);
    void Image1_MouseMove(int button, double x, double y);
    void Image1_MouseUp(int button, double x, double y);

    // --- Navigation (frmchart_navigation.cpp) ----------------------------
    void chkChase_Click();
    // The check box shows the stock's tracked flag as stored, without writing it.
    void showStoredChase();

    // --- Fundamentals panel and watch curve (frmchart_shihyou.cpp) -------
    QWidget *Picture3 = nullptr;
    QLabel *lblMaxP = nullptr, *lblMinP = nullptr, *lblMinS = nullptr, *lblMaxS = nullptr;
    // Room the open fundamentals panel takes from the panes' width (twips).
    qint32 ShihyouRoom = 0;
    void picG_Watch_DblClick();
    // The panel's labels and the watch curve's box.
    void buildShihyouPanel();

public slots:
    void Form_Activate();
    void Form_Deactivate();

    // Public members the frame and the dialogs call by name.
    void DrawAddAvg();
    void ShowShihyou(bool toggle);
    void GoSCode(bool rNext);
    void CalcG_Watch();
    void DrawG_Watch();
    void PrintChart(bool rDialog);
    // The frame's "価格帯別出来高の表示" entry: volume by price, as the toolbar's key.
    void ShowPriceStock();

signals:
    // A full redraw has run: for tests and for the parts that follow one.
    void redrawn();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void layoutPanes();
    void fitReadOutPanel();
    void fitTexts();
    void fitList(QComboBox *list);
    bool m_unloaded = false;
};
