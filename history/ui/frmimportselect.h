#pragma once
#include "pricelistupdate.h"

#include <QDate>
#include <QDialog>
#include <QList>

class NetFetch;
class QFrame;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

// The closing-price import: the day's prices of whole markets into the
// current year's price table, from a portal's batch quote pages (Yahoo
// ファイナンス or Infoseek) or from the publisher's market list pages. Modal;
// it stays open after a run until the user closes it.
class frmImportSelect : public QDialog
{
    Q_OBJECT
public:
    explicit frmImportSelect(QWidget *parent = nullptr);
    ~frmImportSelect() override;

    // optSite(0) Yahoo, optSite(1) the publisher, optSite(2) Infoseek.
    QRadioButton *optSite[3] = {};
    QGroupBox *Frame1 = nullptr;
    QFrame *Picture1[3] = {};
    QPushButton *cmdImport = nullptr;
    QPushButton *cmdCancel = nullptr;
    QFrame *picPrg = nullptr;
    QProgressBar *prgImport = nullptr;
    // The transfer control that carries every download of the dialog.
    NetFetch *IntStock = nullptr;

    // The registration date of the run, "" when the user gave none.
    QString GetTourokuYMD();
    // The page at an address read back item by item; "" on any failure, and
    // *ok false then.
    QString GetHtmlText(const QString &address, bool *ok = nullptr);

    // The date the last GetTourokuYMD fixed, whatever form it was typed in.
    QDate registrationDate() const { return m_ymd; }
    bool running() const { return m_running; }

public slots:
    void cmdImport_Click();
    void cmdCancel_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void buildPanel(int index, int top, const QString &option, const QStringList &values);
    void setStatus(const QString &text);
    void runPortal();
    bool runPublisher();

    PriceListUpdate::PortalImport m_import; // the stock table, count, cancel flag and date
    QDate m_ymd;
    bool m_running = false;
    bool m_closePending = false;
};
