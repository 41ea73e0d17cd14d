#pragma once
#include <QDialog>
#include <QUrl>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The About box: the program's title and version, the notice, the contact
// mail link and the system-information button. Shown modally; built afresh
// for each showing.
class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);
    ~frmAbout() override;

    QLabel *picIcon = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblDisclaimer = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *Text1 = nullptr; // the mail link
    QLabel *lblContact = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdSysInfo = nullptr;

    // The contact address behind the mail link.
    static QString contactAddress();
    // "Version " major "." minor in two digits "." revision.
    static QString versionText(int major, int minor, int revision);


protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openMail();
    void cmdSysInfo_Click();
};
