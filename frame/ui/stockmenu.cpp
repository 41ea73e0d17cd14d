#include "stockmenu.h"

#include "frmchace.h"
#include "frmichiran.h"
#include "frmmsearch.h"
#include "frmmystock.h"
#include "mdikabrelo.h"
#include "registeropeners.h"
#include "registervalues.h"
#include "statuspanels.h"
#include "windowslots.h"

#include <QAction>

void mnuMmystock_Click()
{
    frmMyStock::showWindow();
}

void mnuMChaceEdit_Click()
{
    frmChace::showWindow();
}

void mnuMFind_Click()
{
    frmMSearch::showModal();
}

void mnuVPList_Click()
{
    frmIchiran::showModal();
    if (SelURL.isEmpty())
        return;
    mdiKabrelo *frame = mdiKabrelo::existing();
    const QString kept = frame ? frame->Status->panelText(3) : QString();
    if (frame)
        frame->Status->setPanelText(3, SelSCode + SelName + QStringLiteral("を読み込んでいます"));
    FormCount += 1;
    RegisterOpeners::priceBoard(FormCount, SelName, SelSCode, SelURL, SelHeight, SelLow, SelPlase, SelMarket);
    if (frame)
        frame->Status->setPanelText(3, kept);
}

void StockMenu::connectRegister(mdiKabrelo *frame)
{
    QObject::connect(frame->menuEntry(QStringLiteral("mnuMChaceEdit")), &QAction::triggered, frame,
                     [] { mnuMChaceEdit_Click(); });
    QObject::connect(frame->menuEntry(QStringLiteral("mnuMFind")), &QAction::triggered, frame, [] { mnuMFind_Click(); });
    QObject::connect(frame->menuEntry(QStringLiteral("mnuVPList")), &QAction::triggered, frame, [] { mnuVPList_Click(); });
}
