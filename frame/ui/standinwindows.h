#pragma once
#include <QString>
#include <QWidget>

class QLabel;

// The windows the frame's chart openers make. The intraday chart is, until
// it is part of the program, a plain child window that names its stock; the
// openers reach both windows only through the two functions below and by
// control name, so the real windows take their place there.
namespace StandIn {

class frmZaraba : public QWidget
{
    Q_OBJECT
public:
    explicit frmZaraba(QWidget *parent = nullptr);
    ~frmZaraba() override;
    void setSCODE(const QString &code);
    void setSName(const QString &name);

private:
    QLabel *m_stock = nullptr;
    QString m_code, m_name;
};

} // namespace StandIn

// A new technical-chart window (frmChart) for the stock, its code and name
// handed over before anything else touches it. Not yet shown: it loads and
// draws as it is first shown.
QWidget *newChartWindow(const QString &code, const QString &name);
// A new intraday chart window (named "frmZaraba") for the stock. Not yet shown.
QWidget *newZarabaWindow(const QString &code, const QString &name);
