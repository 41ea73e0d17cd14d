/*
 * Tells each loaded window named frmPrice that really is a frmPrice to reapply its look.
 */
#include "boardstyle.h"

#include "forms.h"
#include "frmprice.h"

void restyleOpenBoards()
{
    for (QWidget *w : Forms::all())
        if (Forms::name(w) == QLatin1String("frmPrice"))
            if (auto *board = qobject_cast<frmPrice *>(w))
                board->applyLook();
}
