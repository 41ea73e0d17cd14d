#include "chartmenu.h"

#include "frmimportselect.h"
#include "mdikabrelo.h"

void ChartMenu::mnuCInport_Click(mdiKabrelo *frame)
{
    frmImportSelect dialog(frame);
    dialog.exec();
}
