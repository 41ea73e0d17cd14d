#include "stockmenu.h"

#include "baspublic.h"
#include "database.h"
#include "frmchace.h"
#include "frmichiran.h"
#include "frmmsearch.h"
#include "frmmystock.h"
#include "kabudb.h"
#include "mdikabrelo.h"
#include "registeropeners.h"
#include "registervalues.h"
#include "statuspanels.h"
#include "stocklookup.h"
#include "usermsgbox.h"
#include "vbruntime.h"
#include "windowopeners.h"
#include "windowslots.h"

#include <QAction>
#include <QInputDialog>
#include <QSqlQuery>
#include <QSqlRecord>

void mnuMmystock_Click()
{
    frmMyStock::showWindow();
}

void mnuVPCode_Click()
{
    mdiKabrelo *frame = mdiKabrelo::existing();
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
    const QSqlRecord row = q.record();
    const QString code = row.value(QStringLiteral("SCODE")).toString();
    const QString name = row.value(QStringLiteral("NAME")).toString();
    const QString kept = frame ? frame->Status->panelText(3) : QString();
    if (frame)
        frame->Status->setPanelText(3, code + name + QStringLiteral("を読み込んでいます"));
    QString exchange;
    const qint16 plase = GetPlase(row, exchange);
    const qint16 market = GetMarket(row);
    ++FormCount;
    Show_PriceBord(FormCount, name, code, row.value(QStringLiteral("URL1")).toString(),
                   row.value(QStringLiteral("HEIGHT")).toInt(), row.value(QStringLiteral("LOW")).toInt(), plase,
                   market);
    if ((frame = mdiKabrelo::existing()))
        frame->Status->setPanelText(3, kept);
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
    // While the tracked-stock editor is the active child, the frame's
    // commands for the selected stock are its own.
    const struct
    {
        const char *entry;
        void (frmChace::*handler)();
    } forwarded[] = {{"mnuVKousin", &frmChace::mnuFUpdate_Click},
                     {"mnuMPage", &frmChace::mnuPHP_Click},
                     {"mnuMsave", &frmChace::mnuPload_Click},
                     {"mnuMzaraba", &frmChace::mnuPzaraba_Click},
                     {"mnuMchart", &frmChace::mnuVChart_Click}};
    for (const auto &f : forwarded) {
        QAction *entry = frame->menuEntry(QLatin1String(f.entry));
        if (!entry)
            continue;
        QObject::connect(entry, &QAction::triggered, frame, [frame, handler = f.handler] {
            if (auto *editor = qobject_cast<frmChace *>(frame->activeChild()))
                (editor->*handler)();
        });
    }
}
