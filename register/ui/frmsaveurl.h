#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The stock record editor "登録データ": one stock's code, name, quote-page
// address, industry, exchanges, market, index membership, targets and tracked
// flag. It opens the record of EditSCode (a new one when it is empty), checks
// what the user entered and saves the whole window through SaveStock.
class frmSaveURL : public QDialog
{
    Q_OBJECT
public:
    explicit frmSaveURL(QWidget *parent = nullptr);
    ~frmSaveURL() override;

    // A fresh editor, loaded from EditSCode, shown modally.
    static void showModal();

    QLabel *Label1, *Label2, *Label3, *Label4;
    QLineEdit *txtSCode, *txtName, *txtURL;
    QComboBox *comGyou;
    QGroupBox *Frame1, *fraShizyou, *Frame2, *Frame3;
    QCheckBox *chkToukyo, *chkOsaka, *chkNagoya, *chkSapporo, *chkNiigata, *chkKyoto, *chkHiroshima, *chkFukuoka;
    QRadioButton *Option1[4];
    QCheckBox *chkDow225, *chkDow300, *chkDow500;
    QLabel *Label5[2];
    QLineEdit *txtTarget[2];
    QCheckBox *chkChace;
    QPushButton *cmdOK, *cmdCancel;

    void cmdOK_Click();
    // The code the record would be saved under, "" when the code box holds
    // none the editor takes: the code of the record it opened exactly as
    // the register holds it (a code of an older database, 99990 or N225,
    // is never cut or changed into another stock's), else the register's
    // code of the stock typed in any case or width (130a for 130A when it
    // holds 130a), else a new code (StockCode::newCode: "１３０ａ" is 130A).
    QString codeToSave() const;

private:
    void Form_Load();
    void Show_Data();

    QString m_openedCode; // the code of the record Show_Data filled in, as stored
};
