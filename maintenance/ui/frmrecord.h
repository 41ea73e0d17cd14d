#pragma once
#include "pricetables.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QGroupBox;
class QWidget;

namespace Vesslor {

// The record editor: one row of a price table, named by table, date and
// stock code. The date, code and name are shown locked; the prices, volume,
// rights mark and year high and low are edited and written back on "更新(&U)".
// It never writes a row it did not load.
class frmRecord : public QDialog
{
    Q_OBJECT
public:
    explicit frmRecord(QWidget *parent = nullptr);
    ~frmRecord() override;

    void setTable(const QString &table) { m_table = table; }
    void setYMD(const QString &ymd) { m_ymd = ymd; }
    void setSCode(const QString &code) { m_scode = code; }

    // Fills the boxes from the row; with no row found (or a failure) the
    // boxes stay empty and "更新(&U)" is off.
    void ShowRecord();
    void cmdUpdate_Click();
    void cmdCancel_Click();

    QWidget *Picture1 = nullptr;
    QLineEdit *txtYMD = nullptr, *txtSCode = nullptr, *txtName = nullptr;
    QLineEdit *txtStt = nullptr, *txtHi = nullptr, *txtLow = nullptr, *txtEnd = nullptr, *txtStock = nullptr;
    QLineEdit *txtKenri = nullptr, *txtYhmd = nullptr, *txtYhi = nullptr, *txtYlmd = nullptr, *txtYli = nullptr;
    QPushButton *cmdUpdate = nullptr, *cmdCancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_table, m_ymd, m_scode;
    PriceTables::Record m_loaded;
};

} // namespace Vesslor
