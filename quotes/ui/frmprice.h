#pragma once
#include <QHash>
#include <QPixmap>
#include <QWidget>

#include <optional>

class NetFetch;
class QLabel;
class QMdiSubWindow;
class QWebEngineView;

// The price board: one stock's latest quote as a grid of value boxes. Its
// opener sets its identity, the quote fillers and the refresh write its boxes
// by name. The maximise button switches the large view (all fundamentals and
// the three-month chart picture) on and off; the window is never left
// maximised. Double-clicking an alert level opens the price-watch dialog.
class frmPrice : public QWidget
{
    Q_OBJECT
public:
    explicit frmPrice(QWidget *parent = nullptr);
    ~frmPrice() override;

    // Value boxes.
    QLabel *lblGen = nullptr, *lblPluMai = nullptr, *lblStt = nullptr, *lblDek = nullptr, *lblHig = nullptr,
           *lblKai = nullptr, *lblLow = nullptr, *lblYari = nullptr, *lblYes = nullptr;
    QLabel *lblSTOCKS = nullptr, *lblTOTAL_PRICE = nullptr, *lblHAI = nullptr, *lblHPP = nullptr, *lblEPS = nullptr,
           *lblPER = nullptr, *lblBPS = nullptr, *lblPBR = nullptr, *lblYRO = nullptr, *lblROE = nullptr,
           *lblGAK = nullptr, *lblSEPS = nullptr, *lblAEPS = nullptr, *lblROA = nullptr;
    QLabel *lblCheck[2] = {};
    QLabel *Label1[19] = {};
    // Hidden.
    QLabel *lblCod = nullptr, *lblName = nullptr, *lblURL = nullptr, *lblEnd = nullptr;
    QLabel *lblUpDown[2] = {};
    // The board's own transfer control.
    NetFetch *IntStock = nullptr;

    // The chart picture's browser; made when the large view first shows.
    QWebEngineView *webChart() const { return m_webChart; }

    // The slot number in the frame's board table, as text.
    QString Tag() const;
    void setTag(const QString &tag);

    // A label of the board by its name ("lblGen", "lblCheck_0"); nothing for another name.
    QLabel *box(const QString &name) const;

    // The board style of the settings: colours of boxes, captions and window, and the size.
    void applyLook();
    // The window's outer size in twips (with its title bar and border).
    QSize outerSizeTwips() const;
    void setOuterSizeTwips(int width, int height);
    bool largeView() const { return m_largeView; }

    // The drawing surface behind the boxes, which keeps what is drawn on it.
    void paintAlertGradient(bool highLevel);
    void clearSurface();
    const QPixmap &surface() const { return m_surface; }

    // Sets a box's caption, the text set smaller where it does not fit.
    static void setCaption(QLabel *label, const QString &caption);

    // The alert labels' click and double click.
    void lblCheck_Click();
    void lblCheck_DblClick();

public slots:
    void Form_Activate();
    void Form_Deactivate();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *valueBox(const char *name, int left, int top, int width, int height, bool bold = false);
    void followSubWindow();
    void Form_Resize();
    void popUpStockMenu();

    QMdiSubWindow *m_sub = nullptr;
    QWebEngineView *m_webChart = nullptr;
    mutable QHash<QString, QLabel *> m_boxes;
    QPixmap m_surface;
    // The gradient the surface holds as last painted, and the sizes it was
    // painted for; nothing once anything else has changed the surface.
    struct Painted
    {
        bool highLevel;
        QSize outer;
        QSize surface;
    };
    std::optional<Painted> m_painted;
    QString m_tag;
    bool m_largeView = false;
    bool m_alertFront = false;
    bool m_switching = false;
};
