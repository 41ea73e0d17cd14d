#include "stockwindowmenu.h"

#include "baspublic.h"
#include "formclose.h"
#include "frmichiran.h"
#include "kabudb.h"
#include "mdikabrelo.h"
#include "registervalues.h"
#include "statusnote.h"
#include "stocklookup.h"
#include "stockrows.h"
#include "usermsgbox.h"
#include "windowopeners.h"
#include "windowslots.h"

#include <QAction>
#include <QCoreApplication>
#include <QInputDialog>
#include <QPointer>
#include <QSqlRecord>

namespace {

enum class Kind { Page, Board, Zaraba };

StockRows::Source sourceOf(Kind kind)
{
    return kind == Kind::Board ? StockRows::Source::VewData : StockRows::Source::Url;
}

// Opens the window of one stock row. The slot is counted first; a row whose
// name or address is Null opens nothing and its slot stays empty.
void openRow(mdiKabrelo *frame, Kind kind, const QSqlRecord &row)
{
    const QString code = row.value(QStringLiteral("SCODE")).toString();
    const QVariant name = row.value(QStringLiteral("NAME"));
    const QVariant address = row.value(QStringLiteral("URL1"));
    switch (kind) {
    case Kind::Page: {
        StatusNote note(frame, code + name.toString() + QStringLiteral("を開いています。"));
        const qint32 slot = ++BrowserCount;
        if (name.isNull() || address.isNull())
            return;
        QString url = address.toString();
        Show_HomePage(slot, name.toString(), code, url);
        return;
    }
    case Kind::Board: {
        StatusNote note(frame, code + name.toString() + QStringLiteral("を読み込んでいます"));
        const qint32 slot = ++FormCount;
        if (name.isNull() || address.isNull())
            return;
        QString exchange;
        const qint16 plase = GetPlase(row, exchange);
        Show_PriceBord(slot, name.toString(), code, address.toString(), StockRows::yen(row, QStringLiteral("HEIGHT")),
                       StockRows::yen(row, QStringLiteral("LOW")), plase, GetMarket(row));
        return;
    }
    case Kind::Zaraba:
        if (!name.isNull())
            Show_Zaraba(code, name.toString());
        return;
    }
}

// The input box: the typed text, or empty after Cancel.
QString askCode(mdiKabrelo *frame)
{
    bool ok = false;
    const QString answer =
        QInputDialog::getText(frame, QStringLiteral("銘柄コード入力"), QStringLiteral("銘柄コード４桁を入力してください。"),
                              QLineEdit::Normal, QString(), &ok);
    return ok ? answer : QString();
}

void byCode(mdiKabrelo *frame, Kind kind)
{
    const QString answer = askCode(frame);
    if (IsSpace(answer))
        return;
    QSqlRecord row;
    switch (StockRows::byCode(KabuDB(), sourceOf(kind), answer, &row)) {
    case StockRows::Lookup::Failed:
        return;
    case StockRows::Lookup::NotRegistered:
        userMsgBox(QStringLiteral("入力コードは登録されていません。"), 16, QCoreApplication::applicationName(), 0, 0);
        return;
    case StockRows::Lookup::Found:
        break;
    }
    if (frame)
        openRow(frame, kind, row);
}

void byList(mdiKabrelo *frame, Kind kind)
{
    // Closing the picker with Esc or its close box chooses nothing: no
    // earlier choice may stand in for it.
    SelURL.clear();
    frmIchiran::showModal();
    if (SelURL.isEmpty() || !frame)
        return;
    switch (kind) {
    case Kind::Page: {
        QString url = SelURL;
        Show_HomePage(++BrowserCount, SelName, SelSCode, url);
        return;
    }
    case Kind::Board: {
        StatusNote note(frame, SelSCode + SelName + QStringLiteral("を読み込んでいます"));
        ++FormCount;
        Show_PriceBord(FormCount, SelName, SelSCode, SelURL, SelHeight, SelLow, SelPlase, SelMarket);
        return;
    }
    case Kind::Zaraba:
        Show_Zaraba(SelSCode, SelName);
        return;
    }
}

// Every tracked (or registered) stock in code order, after every other
// window of the program has closed. The event pump runs after each stock; a
// stop request ends the command there. Boards are arranged at the end.
void byGroup(mdiKabrelo *frame, Kind kind, bool trackedOnly)
{
    if (trackedOnly)
        frame->AbortFlag = false;
    // Without the browser's engine a run of pages would open nothing: the
    // user is told once, and the open windows stay.
    if (kind == Kind::Page && !frame->browserAvailable())
        return;
    FormClose::unloadAllBut(frame);
    (kind == Kind::Board ? FormCount : BrowserCount) = 0;

    // The rows are read before the first window opens: what runs in the gaps
    // between two stocks (the compaction, the tracked-stock editor) finds no
    // statement of this command open.
    bool read = false;
    const QList<QSqlRecord> rows = StockRows::group(KabuDB(), sourceOf(kind), trackedOnly, &read);
    if (!read)
        return;
    {
        // A close of the frame confirmed in a gap sets AbortFlag; the frame
        // and its database stay until this loop has returned.
        mdiKabrelo::RunningLoop loop(frame);
        for (const QSqlRecord &row : rows) {
            openRow(frame, kind, row);
            QCoreApplication::processEvents();
            if (frame->AbortFlag) {
                frame->AbortFlag = false;
                return;
            }
        }
    }
    if (kind == Kind::Board)
        frame->mnuWSei_Click();
}

} // namespace

void StockWindowMenu::mnuVnewLoad_Click(mdiKabrelo *frame) { byCode(frame, Kind::Page); }
void StockWindowMenu::mnuVnewNew_Click(mdiKabrelo *frame) { byList(frame, Kind::Page); }
void StockWindowMenu::mnuVIChace_Click(mdiKabrelo *frame) { byGroup(frame, Kind::Page, true); }
void StockWindowMenu::mnuVIchiran_Click(mdiKabrelo *frame) { byGroup(frame, Kind::Page, false); }
void StockWindowMenu::mnuVPCode_Click(mdiKabrelo *frame) { byCode(frame, Kind::Board); }
void StockWindowMenu::mnuVPList_Click(mdiKabrelo *frame) { byList(frame, Kind::Board); }
void StockWindowMenu::mnuVPChace_Click(mdiKabrelo *frame) { byGroup(frame, Kind::Board, true); }
void StockWindowMenu::mnuVPrice_Click(mdiKabrelo *frame) { byGroup(frame, Kind::Board, false); }
void StockWindowMenu::mnuVZcode_Click(mdiKabrelo *frame) { byCode(frame, Kind::Zaraba); }
void StockWindowMenu::mnuVZlist_Click(mdiKabrelo *frame) { byList(frame, Kind::Zaraba); }

void StockWindowMenu::connect(mdiKabrelo *frame)
{
    const struct
    {
        const char *entry;
        void (*command)(mdiKabrelo *);
    } commands[] = {
        {"mnuVnewLoad", &mnuVnewLoad_Click}, {"mnuVnewNew", &mnuVnewNew_Click},
        {"mnuVIChace", &mnuVIChace_Click},   {"mnuVIchiran", &mnuVIchiran_Click},
        {"mnuVPCode", &mnuVPCode_Click},     {"mnuVPList", &mnuVPList_Click},
        {"mnuVPChace", &mnuVPChace_Click},   {"mnuVPrice", &mnuVPrice_Click},
        {"mnuVZcode", &mnuVZcode_Click},     {"mnuVZlist", &mnuVZlist_Click},
    };
    for (const auto &c : commands)
        if (QAction *entry = frame->menuEntry(QString::fromLatin1(c.entry)))
            QObject::connect(entry, &QAction::triggered, frame, [frame, command = c.command] { command(frame); });
}
