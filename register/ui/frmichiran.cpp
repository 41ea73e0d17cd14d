/*
 * Builds the list picker dialog, fills its industry drop-down and stock list from the register,
 * and on OK copies the chosen stock into the shared selection values. The constructor fills the
 * drop-down and the list once, then connects the drop-down so that each later change refills the
 * list. OK reads the stock back from the register by the code kept on the chosen line.
 */
#include "frmichiran.h"

#include "forms.h"
#include "kabudb.h"
#include "mdiworkspace.h"
#include "registervalues.h"
#include "registerwidgets.h"
#include "stockmaster.h"
#include "twips.h"
#include "vbfont.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace RegisterWidgets;

frmIchiran::frmIchiran(QWidget *parent)
    : QDialog(parent)
{
    setUpDialog(this, "frmIchiran", QStringLiteral("一覧"), 5490, 3720);

    Label1 = label(this, "Label1", QStringLiteral("業種"), 60, 60, 375, 255);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    comGyou = dropDown(this, "comGyou", 600, 0, 4875, 300);
    lstIchiran = new QListWidget(this);
    lstIchiran->setObjectName(QStringLiteral("lstIchiran"));
    lstIchiran->setGeometry(TwipsRect::toPixels(0, 300, 5475, 2940));
    cmdOK = button(this, "cmdOK", QStringLiteral("OK"), 2820, 3300, 1215, 375);
    cmdOK->setDefault(true);
    cmdCancel = button(this, "cmdCancel", QStringLiteral("キャンセル"), 4200, 3300, 1215, 375);

    connect(cmdOK, &QPushButton::clicked, this, &frmIchiran::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmIchiran::cmdCancel_Click);

    // The first fill runs under a wait cursor and before the drop-down is connected, so
    // Set_GyouList's move to the last entry does not fill the list a second time.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Set_GyouList();
    // The last entry is the empty one Set_GyouList appends, so the list opens with every industry.
    Set_List(comGyou->count() - 1);
    QApplication::restoreOverrideCursor();
    connect(comGyou, &QComboBox::currentIndexChanged, this, &frmIchiran::Set_List);
}

frmIchiran::~frmIchiran()
{
    Forms::unload(this);
}

void frmIchiran::showModal()
{
    // The picker lives on the stack under the workspace. exec blocks until OK or Cancel, and
    // leaving this function destroys the picker, which runs Forms::unload.
    frmIchiran picker(MdiWorkspace::existing());
    picker.exec();
}

void frmIchiran::Set_GyouList()
{
    comGyou->addItems(StockMaster::industries(KabuDB()));
    // An empty entry is appended last and made current; Set_List reads that last index as every
    // industry.
    comGyou->addItem(QString());
    comGyou->setCurrentIndex(comGyou->count() - 1);
}

void frmIchiran::Set_List(int industryIndex)
{
    // The last entry stands for every industry.
    const int gyouId = industryIndex == comGyou->count() - 1 ? 0 : industryIndex + 1;
    // With three industries the drop-down has four entries: index 3 gives id 0, index 0 gives id 1
    // and index 2 gives id 3.
    lstIchiran->clear();
    // Painting is held off until every line has been added.
    lstIchiran->setUpdatesEnabled(false);
    for (const StockPick &p : StockMaster::listStocks(KabuDB(), gyouId < 0 ? 0 : gyouId)) {
        // The line keeps the code as the register holds it, whatever its
        // length (an older register's 99990 beside 9999): the pick reads it
        // from there, never back out of the line's text.
        auto *line = new QListWidgetItem(p.code + QStringLiteral("   ") + p.name.toString(), lstIchiran);
        line->setData(Qt::UserRole, p.code);
    }
    lstIchiran->setUpdatesEnabled(true);
}

void frmIchiran::Set_Select()
{
    QListWidgetItem *line = lstIchiran->currentItem();
    // With no selected current line only the address is emptied, so the openers see no choice;
    // SelSCode and the other values keep what they held.
    if (!line || !line->isSelected()) {
        SelURL.clear();
        return;
    }
    const std::optional<StockPick> p = StockMaster::pickStock(KabuDB(), line->data(Qt::UserRole).toString());
    // A code the register no longer yields leaves every selection value as it was.
    if (!p)
        return;
    SelSCode = p->code;
    // A stock without an address clears the address: the openers then take
    // nothing as chosen, rather than another stock's address under this code.
    SelURL = p->url.isNull() ? QString() : p->url.toString();
    // A stock without a name keeps the SelName held before.
    if (!p->name.isNull())
        SelName = p->name.toString();
    SelHeight = p->height;
    SelLow = p->low;
    SelPlase = p->plase;
    SelMarket = p->market;
}

void frmIchiran::cmdOK_Click()
{
    Set_Select();
    accept();
}

void frmIchiran::cmdCancel_Click()
{
    SelURL.clear();
    SelSCode.clear();
    reject();
}
