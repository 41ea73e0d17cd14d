#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The CSV import dialog ("ｴｸｾﾙ(CSV)ﾃﾞｰﾀ取込"): reads every price CSV file of
// one folder into the yearly price tables. The folder is remembered per user
// ("ImportDir" of section "Dir") when it is picked through "参照"; a path typed
// into the box is used by the run but not saved. Below the buttons the
// folder's files are listed.
class frmImport : public QDialog
{
    Q_OBJECT
public:
    explicit frmImport(QWidget *parent = nullptr);
    ~frmImport() override;

    QLabel *Image1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *txtDir = nullptr;
    QPushButton *cmdRef = nullptr;
    QPushButton *cmdImport = nullptr;
    QPushButton *cmdCancel = nullptr;
    QListWidget *webDir = nullptr;

    // The folder to start with: the setting, or the documents folder when it is blank.
    QString GetImportDir();

    void cmdRef_Click();
    void cmdImport_Click();

private:
    void showFolder(const QString &folder);
};
