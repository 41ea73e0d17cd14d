#include "chartmenu.h"

#include "frmchartcustomize.h"
#include "frmcreateweek.h"
#include "frmimport.h"
#include "frmimportselect.h"
#include "frmpricelist.h"
#include "frmpsearch.h"
#include "baspublic.h"
#include "database.h"
#include "kabudb.h"
#include "mdikabrelo.h"
#include "usermsgbox.h"
#include "vbruntime.h"
#include "windowopeners.h"

#include <QInputDialog>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The price list when it is the frame's active child window.
frmPriceList *activePriceList(mdiKabrelo *frame)
{
    return frame ? qobject_cast<frmPriceList *>(frame->activeChild()) : nullptr;
}

// The active child window when it is a chart window.
QObject *activeChart(mdiKabrelo *frame)
{
    QWidget *child = frame ? frame->activeChild() : nullptr;
    return child && child->objectName() == QLatin1String("frmChart") ? child : nullptr;
}

} // namespace

void ChartMenu::mnuCImport_Click(mdiKabrelo *frame)
{
    frmImport dialog(frame);
    dialog.exec();
}

void ChartMenu::mnuCList_Click(mdiKabrelo *)
{
    frmPriceList::open();
}

void ChartMenu::mnuCFind_Click(mdiKabrelo *)
{
    frmPSearch::showFromFrame();
}

void ChartMenu::mnuCCreateWeek_Click(mdiKabrelo *frame)
{
    frmCreateWeek dialog(frame);
    dialog.exec();
}

void ChartMenu::mnuCSortScode_Click(mdiKabrelo *frame)
{
    if (frmPriceList *list = activePriceList(frame))
        list->SortSCode();
}

void ChartMenu::mnuCSortName_Click(mdiKabrelo *frame)
{
    if (frmPriceList *list = activePriceList(frame))
        list->SortName();
}

void ChartMenu::mnuCSortStock_Click(mdiKabrelo *frame)
{
    if (frmPriceList *list = activePriceList(frame))
        list->SortStock();
}

void ChartMenu::mnuCSortRitu_Click(mdiKabrelo *frame)
{
    if (frmPriceList *list = activePriceList(frame))
        list->SortRitu();
}

void ChartMenu::mnuCExcel_Click(mdiKabrelo *frame)
{
    if (frmPriceList *list = activePriceList(frame))
        list->Output_Excel();
}

void ChartMenu::mnuCSave_Click(mdiKabrelo *frame)
{
    if (frmPriceList *list = activePriceList(frame))
        list->OpenSaveData();
}

void ChartMenu::mnuCInport_Click(mdiKabrelo *frame)
{
    frmImportSelect dialog(frame);
    dialog.exec();
}

void ChartMenu::mnuCPrint_Click(mdiKabrelo *frame)
{
    if (QWidget *child = frame ? frame->activeChild() : nullptr)
        QMetaObject::invokeMethod(child, "PrintChart", Q_ARG(bool, true));
}

void ChartMenu::mnuCShihyou_Click(mdiKabrelo *frame)
{
    if (QObject *chart = activeChart(frame))
        QMetaObject::invokeMethod(chart, "ShowShihyou", Q_ARG(bool, false));
}

void ChartMenu::mnuCwatch_Click(mdiKabrelo *frame)
{
    if (QObject *chart = activeChart(frame)) {
        QMetaObject::invokeMethod(chart, "CalcG_Watch");
        QMetaObject::invokeMethod(chart, "DrawG_Watch");
    }
}

void ChartMenu::mnuCp_stock_Click(mdiKabrelo *frame)
{
    // The chart window offers volume by price under this name too, so the
    // entry does what the toolbar's button does.
    if (QObject *chart = activeChart(frame))
        QMetaObject::invokeMethod(chart, "ShowPriceStock");
}

void ChartMenu::mnuCcustomize_Click(mdiKabrelo *frame)
{
    frmChartCustomize::showModal(frame);
}

void ChartMenu::mnuCCScode_Click(mdiKabrelo *frame)
{
    bool ok = false;
    QString answer = QInputDialog::getText(frame, QStringLiteral("銘柄コード入力"),
                                           QStringLiteral("銘柄コード４桁を入力してください。"), QLineEdit::Normal,
                                           QString(), &ok);
    if (!ok)
        answer.clear();
    if (IsSpace(answer))
        return;
    QSqlQuery q(KabuDB());
    if (!Database::exec(q, QStringLiteral("SELECT * FROM VEWDATA WHERE SCODE = ?"), {Vb::Trim(answer)}))
        return;
    if (!q.next()) {
        userMsgBox(QStringLiteral("入力コードは登録されていません。"), 16);
        return;
    }
    Show_Chart(q.value(QStringLiteral("SCODE")).toString(), q.value(QStringLiteral("NAME")).toString());
}
