#include "stockmenu.h"

#include "baspublic.h"
#include "database.h"
#include "frmmystock.h"
#include "kabudb.h"
#include "mdikabrelo.h"
#include "statuspanels.h"
#include "stocklookup.h"
#include "usermsgbox.h"
#include "vbruntime.h"
#include "windowopeners.h"
#include "windowslots.h"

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
