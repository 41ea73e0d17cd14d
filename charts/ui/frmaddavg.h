#pragma once
#include <QColor>
#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class frmChart;

// "移動平均線追加": the day count and colour of one more moving average on
// the price pane of the chart window that opened it.
class frmAddAvg : public QDialog
{
    Q_OBJECT
public:
    explicit frmAddAvg(QWidget *parent = nullptr);

    void setOwnerForm(QWidget *owner) { m_owner = owner; }
    QWidget *OwnerForm() const { return m_owner; }

    QLabel *Label1 = nullptr;
    QLineEdit *txtDays = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *picColor = nullptr;
    QPushButton *cmdAddColor = nullptr;
    QPushButton *cmdAdd = nullptr;
    QPushButton *cmdCancel = nullptr;

    // The day count as a 16-bit whole number (halves to even), the colour of picColor.
    qint16 days() const;
    qint32 color() const { return m_color; }
    void setColor(qint32 color);

    void cmdAddColor_Click();
    void cmdAdd_Click();
    void cmdCancel_Click();

    // The colour chooser; a test may answer in its place (nothing: cancelled).
    static inline std::function<std::optional<QColor>(const QColor &initial, QWidget *parent)> chooseColor;

private:
    QWidget *m_owner = nullptr;
    qint32 m_color = 0;
};
