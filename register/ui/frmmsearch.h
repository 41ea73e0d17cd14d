#pragma once
#include "stockmaster.h"

#include <QDialog>
#include <QVector>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The stock search "銘柄の検索": registered stocks with an address narrowed by
// industry, a keyword of the name and the first digits of the code ("*" and
// "?" act as wildcards); the chosen hit's board, page or chart opens and the
// dialog closes.
class frmMSearch : public QDialog
{
    Q_OBJECT
public:
    explicit frmMSearch(QWidget *parent = nullptr);
    ~frmMSearch() override;

    static void showModal();

    QLabel *Label2, *Label3, *Label5;
    QComboBox *comGyou;
    QLineEdit *txtName, *txtSCode;
    QPushButton *cmdSearch;
    QListWidget *lstDetail;
    QPushButton *cmdBord, *cmdPage, *Command1, *cmdCancel;

    void Run_Search();
    void cmdBord_Click();
    void cmdPage_Click();
    void Command1_Click();

private:
    void Set_Gyou();
    // The selected line's hit; nothing (after the message) when none is selected.
    std::optional<StockPick> selected(const QString &message);

    QVector<StockPick> m_hits; // the address, targets, exchange and market of each line
};
