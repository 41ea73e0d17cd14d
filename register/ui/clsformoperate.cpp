/*
 * Fills an industry combo box from the stock master and clears its selection.
 */
#include "clsformoperate.h"

#include "kabudb.h"
#include "stockmaster.h"

#include <QComboBox>

void clsFormOperate::Set_Gyou(QComboBox *combo)
{
    if (!combo)
        return;
    combo->addItems(StockMaster::industries(KabuDB()));
    combo->setCurrentIndex(-1);
}
