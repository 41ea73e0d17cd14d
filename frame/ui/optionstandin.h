#pragma once
#include "basreg.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QWebEngineView;
class mdiKabrelo;

// The options dialog in its first form: the home page and the three
// home-trade pages. "現在のページを設定" takes the page the frame handed over
// (the active browser window's, or the saved home page); OK saves the home
// page and the home-trade pages, and the frame's home-trade entries take the
// new names at once.
class frmOptionStandIn : public QDialog
{
    Q_OBJECT
public:
    frmOptionStandIn(const QString &currentURL, const QString &currentName, QWidget *parent = nullptr);

    QLineEdit *txtHome = nullptr;
    QLineEdit *txtName = nullptr;
    QPushButton *cmdNow = nullptr;
    QWebEngineView *WebHome = nullptr;
    QComboBox *cmbHome = nullptr;
    QLineEdit *txtHTurl = nullptr;
    QLineEdit *txtHTname = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    HomeTradeTexts HomeTradeURLs;
    HomeTradeTexts HomeTradeNames;

    void cmdNow_Click();
    void cmdOK_Click();

private:
    void cmbHome_Click();
    void navigatePreview(const QString &address);

    QString m_currentURL;
    QString m_currentName;
    bool m_filling = false;
};

// Shows the options dialog modally over the frame; `currentURL` and
// `currentName` are the page "現在のページを設定" takes.
void showOptionsDialog(mdiKabrelo *frame, const QString &currentURL, const QString &currentName);
