#include "stockmenu.h"

#include "frmmystock.h"

void mnuMmystock_Click()
{
    frmMyStock::showWindow();
}
