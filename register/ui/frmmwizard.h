#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The registration wizard: one new stock in six pages (code and industry,
// name and address, exchanges, market, Nikkei indices, targets and tracking),
// each page checked before the next; the last page saves the whole window
// through SaveStock. Its controls carry the record editor's names.
class frmMwizard : public QDialog
{
    Q_OBJECT
public:
    explicit frmMwizard(QWidget *parent = nullptr);
    ~frmMwizard() override;

    static void showModal();

    QLabel *Image1, *Image2;
    QLabel *Label14[4];
    QPushButton *cmdTest, *cmdNext, *cmdCancel;
    QFrame *picInput[6];
    // page 0
    QLabel *Label7, *Label6, *Label8;
    QLineEdit *txtSCode;
    QComboBox *comGyou;
    // page 1
    QLabel *Label2, *Label3, *Label1, *Label4;
    QLineEdit *txtName, *txtURL;
    // page 2
    QGroupBox *Frame1;
    QCheckBox *chkToukyo, *chkOsaka, *chkNagoya, *chkSapporo, *chkNiigata, *chkKyoto, *chkHiroshima, *chkFukuoka;
    QLabel *Label9;
    // page 3
    QGroupBox *fraShizyou;
    QRadioButton *Option1[4];
    QLabel *Label10;
    // page 4
    QGroupBox *Frame2;
    QCheckBox *chkDow225, *chkDow300, *chkDow500;
    QLabel *Label11;
    // page 5
    QGroupBox *Frame3;
    QLabel *Label5[3];
    QLineEdit *txtTarget[2];
    QLabel *Label12, *Label13;
    QCheckBox *chkChace;

    int page() const { return m_page; }
    void cmdNext_Click();
    void cmdTest_Click();
    QString Get_QuoteURL() const;

private:
    bool Check_Code();
    bool Check_Name();
    bool Check_Plase();
    bool Check_Market();
    void showPage(int page);

    int m_page = 0;
};
