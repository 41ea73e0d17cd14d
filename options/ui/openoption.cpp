/*
 * Builds a fresh options dialog, gives it the viewed page, then runs it modally.
 */
#include "openoption.h"

#include "frmoption.h"

void showOptionDialog(QWidget *owner, const QString &selURL, const QString &selName)
{
    frmOption dialog(owner);
    dialog.SelURL = selURL;
    dialog.SelName = selName;
    dialog.exec();
}
