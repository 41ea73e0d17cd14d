#pragma once
#include "weekbuilder.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QWidget;

// The weekly-bar builder ("週足データ作成"): the user gives a first and a last
// day and the builder makes, keeps or remakes the bars of every stock's weeks
// in that span. The input panel and the progress panel lie on top of each other.
class frmCreateWeek : public QDialog
{
    Q_OBJECT
public:
    explicit frmCreateWeek(QWidget *parent = nullptr);
    ~frmCreateWeek() override;

    QStackedWidget *panels = nullptr;
    QWidget *pctInfo = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *lblKikan = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *txtFrom = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *txtTo = nullptr;
    QLabel *Label4 = nullptr;
    QWidget *pctPrg = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *lblInfo = nullptr;
    QProgressBar *prgSCode = nullptr;
    QPushButton *cmdCreate = nullptr;
    QPushButton *Command1 = nullptr;

    void cmdCreate_Click();

    // The label of the span already built, from the latest first day and the
    // earliest last day as stored.
    static QString kikanText(const QString &maxYmdFrom, const QString &minYmdTo);

private:
    WeekBuilder m_builder;
};
