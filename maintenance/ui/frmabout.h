#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

namespace Vesslor {

// Vesslor's About box: title, version, a line on what the tool is, "OK" and
// the system-information button.
class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);
    ~frmAbout() override;

    // "ﾊﾞｰｼﾞｮﾝ " major "." minor "." revision, no leading zeros.
    static QString versionText(int major, int minor, int revision);

    QLabel *picIcon = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblDescription = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdSysInfo = nullptr;

    void cmdSysInfo_Click();
};

} // namespace Vesslor
