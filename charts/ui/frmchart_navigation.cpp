// Stepping a chart window through all registered stocks in code order, and
// the tracked-stock check box of the stock shown.
#include "frmchart.h"

#include "clock.h"
#include "kabudb.h"
#include "settingsvalues.h"
#include "usermsgbox.h"

#include <QCheckBox>
#include <QLabel>

void frmChart::GoSCode(bool rNext)
{
    if (CodeIndex == -1) {
        // Read once per window; a list that could not be read whole is read
        // again from the start at the next step.
        QVector<CodeListRow> rows;
        const bool complete = CodeList::read(KabuDB(), rows);
        CodeList = rows;
        if (!complete)
            return;
        CodeIndex = qint16(CodeList::indexOf(CodeList, lblSCode->text()));
    }
    const int next = CodeList::step(CodeIndex, int(CodeList.size()), rNext);
    if (next < 0 || next >= CodeList.size())
        return; // no stock there: the chart stays as it is
    CodeIndex = qint16(next);
    const CodeListRow row = CodeList[CodeIndex];

    SCODE = row.code;
    SName = row.name;
    setWindowTitle(SCODE + SName);
    lblMarket->setText(row.market);
    lblGyou->setText(row.industry);
    lblSCode->setText(row.code);
    lblName->setText(row.name);
    // Another name may need the hint's strip higher or lower.
    layoutPanes();
    // The flag as stored now: another window or the tracked-stock editor may
    // have changed it since the list was read.
    showStoredChase();
    CodeList[CodeIndex].chace = chkChase->isChecked() ? QStringLiteral("True") : QStringLiteral("False");

    Chart.AddAvgList.clear();
    Chart.AddAvgList.resize(1);
    Chart.AddAvgList[0].Values.resize(1);

    Chart.chartData.erase();
    Chart.LoadPrice(KabuDB(), SCODE, kindIndex(), DayYear, Clock::today());
    CalcKind();
    cmbKikan_Click();
    if (ShihyouVisible)
        ShowShihyou(true);
}

void frmChart::showStoredChase()
{
    const auto stored = CodeList::readChace(KabuDB(), lblSCode->text());
    bool ticked = stored.value_or(false);
    if (!stored && CodeIndex >= 0 && CodeIndex < CodeList.size())
        ticked = CodeList[CodeIndex].chace.toUpper() == QLatin1String("TRUE");
    chkChase->setChecked(ticked);
}

void frmChart::chkChase_Click()
{
    const bool ticked = chkChase->isChecked();
    QString error;
    if (!CodeList::writeChace(KabuDB(), lblSCode->text(), ticked, &error)) {
        // Nothing was stored: the box goes back to the stock's flag.
        chkChase->setChecked(!ticked);
        userMsgBox(QStringLiteral("追跡銘柄の設定を保存できませんでした。\n") + error, 16, QString(), 0, 0);
        return;
    }
    if (CodeIndex >= 0 && CodeIndex < CodeList.size())
        CodeList[CodeIndex].chace = ticked ? QStringLiteral("True") : QStringLiteral("False");
}
