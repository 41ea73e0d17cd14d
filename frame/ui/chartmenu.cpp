#include "chartmenu.h"

#include "frmcreateweek.h"
#include "frmimport.h"
#include "frmimportselect.h"
#include "frmpricelist.h"
#include "frmpsearch.h"
#include "mdikabrelo.h"

namespace {

// The price list when it is the frame's active child window.
frmPriceList *activePriceList(mdiKabrelo *frame)
{
    return frame ? qobject_cast<frmPriceList *>(frame->activeChild()) : nullptr;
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
