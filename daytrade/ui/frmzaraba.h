#pragma once
#include "zarabachart.h"

#include <QImage>
#include <QLabel>
#include <QWidget>

// The chart area of the intraday chart: keeps what is drawn on it, in chart
// units (x hundredths of an hour from 900 to 1600, y the price upside down).
class ZarabaCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit ZarabaCanvas(QWidget *parent = nullptr);

    // The scale: left and width in x, top and height in y.
    void setScale(double left, double width, double top, double height);
    bool hasScale() const { return m_scaled; }
    double scaleLeft() const { return m_left; }
    // A filled box, outline included, between two corners in chart units.
    void box(double x1, double y1, double x2, double y2, const QColor &colour);
    // A position in pixels as chart x.
    double chartX(double pixelX) const;
    const QImage &picture() const { return m_image; }

signals:
    void mouseMovedTo(double chartX);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    int px(double x) const;
    int py(double y) const;

    QImage m_image;
    bool m_scaled = false;
    double m_left = 0, m_width = 1, m_top = 0, m_height = 1;
};

// The intraday chart ("ザラバチャート") of one stock: each of the day's
// snapshots as a box from the price before the fetch to the price at it, at
// the fetch time; the mouse reads a time slot's prices and fetch time back.
// Drawn once, as the window loads.
class frmZaraba : public QWidget
{
    Q_OBJECT
public:
    explicit frmZaraba(QWidget *parent = nullptr);
    ~frmZaraba() override;

    // Set before the window is shown; showing it loads it.
    void setSCODE(const QString &code) { m_code = code; }
    void setSName(const QString &name) { m_name = name; }

    QWidget *Picture2 = nullptr;
    ZarabaCanvas *picChart = nullptr;
    QLabel *lblInfo = nullptr;
    QLabel *lblMax = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *lblMin = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label1 = nullptr;
    QWidget *Picture1 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *lblHi = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *lblLow = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *lblTime = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *lblWtime = nullptr;
    QLabel *Label8 = nullptr;
    QLabel *Label9 = nullptr;

    // The read-out table: per slot, the previous price, the price, the fetch
    // time and the trade time.
    QList<QStringList> SlotTable;

    static qint32 TimeToScale(const QString &time) { return ZarabaChart::TimeToScale(time); }
    void Draw_Zaraba();
    // The read-out at chart position x.
    void readOut(double chartX);

public slots:
    void Form_Activate();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();

    QString m_code;
    QString m_name;
    bool m_loaded = false;
};
