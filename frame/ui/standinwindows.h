#pragma once
#include <QString>
#include <QWidget>

class QLabel;

// The technical chart and the intraday chart as the frame's openers make
// them. Until the chart window is part of the program, it is a plain child
// window that names its stock; the openers reach both windows only through
// the two functions below and by control name, so the real chart takes its
// place there.
namespace StandIn {

class frmChart : public QWidget
{
    Q_OBJECT
public:
    explicit frmChart(QWidget *parent = nullptr);
    ~frmChart() override;
    void setSCODE(const QString &code);
    void setSName(const QString &name);
    QLabel *lblGyou = nullptr;
    QLabel *lblMarket = nullptr;

private:
    QLabel *m_stock = nullptr;
    QString m_code, m_name;
};

} // namespace StandIn

// A new chart window (named "frmChart") for the stock, its code and name
// handed over before anything else touches it. Not yet shown.
QWidget *newChartWindow(const QString &code, const QString &name);
// A new intraday chart window (frmZaraba) for the stock. Not yet shown:
// showing it loads it, which draws the chart.
QWidget *newZarabaWindow(const QString &code, const QString &name);
