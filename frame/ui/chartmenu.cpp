/*
 * Handles the chart menu as free functions taking the frame, and connect wires each named menu
 * action to its handler. Dialogs run modally on the stack. Price-list commands go to the active
 * price list. Chart commands are invoked by member name on the active chart window. The day-trade
 * entries re-run other menu entries. The active child is looked up at click time, so a command
 * given while another kind of window is active does nothing.
 */
#include "chartmenu.h"

#include "baspublic.h"
#include "frmchartcustomize.h"
#include "frmichiran.h"
#include "frmcreateweek.h"
#include "frmimport.h"
#include "frmimportselect.h"
#include "frmkabrelo.h"
#include "frmpricelist.h"
#include "frmpsearch.h"
#include "baspublic.h"
#include "database.h"
#include "kabudb.h"
#include "mdikabrelo.h"
#include "netsites.h"
#include "registeredstock.h"
#include "registervalues.h"
#include "statusnote.h"
#include "usermsgbox.h"
#include "vbruntime.h"
#include "windowopeners.h"
#include "windowslots.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QInputDialog>

namespace {

// The price list when it is the frame's active child window.
frmPriceList *activePriceList(mdiKabrelo *frame)
{
    // qobject_cast yields null for any other window type, so the sort and export handlers then do
    // nothing.
    return frame ? qobject_cast<frmPriceList *>(frame->activeChild()) : nullptr;
}

// The active child window when it is a chart window.
QWidget *activeChart(mdiKabrelo *frame)
{
    QWidget *w = frame ? frame->activeChild() : nullptr;
    // A chart window is recognized by its objectName, not by its type.
    return w && w->objectName() == QLatin1String("frmChart") ? w : nullptr;
}

// Calls a member of a window by its name; a window without it, or a failing
// call, changes nothing.
template <typename... Args>
void callByName(QWidget *window, const char *member, Args... args)
{
    // invokeMethod returns false when no matching invokable member exists, and that result is
    // ignored. DirectConnection runs the member before this returns, so successive calls run in
    // order.
    if (window)
        QMetaObject::invokeMethod(window, member, Qt::DirectConnection, args...);
}

// The program file's name, the title of the frame's own messages.
QString programFileName()
{
    // completeBaseName drops only the last suffix, so "app.exe" gives "app".
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

// Runs the command of another menu entry, whatever that entry's state.
void runEntry(mdiKabrelo *frame, const char *name)
{
    // Emitting triggered directly runs the entry's command even while the entry is disabled or
    // hidden. A name with no entry does nothing.
    if (QAction *entry = frame->menuEntry(QString::fromLatin1(name)))
        emit entry->triggered(false);
}

} // namespace

void ChartMenu::mnuCImport_Click(mdiKabrelo *frame)
{
    // exec blocks until the dialog closes, and the dialog is destroyed when the handler returns.
    frmImport dialog(frame);
    dialog.exec();
}

void ChartMenu::mnuCList_Click(mdiKabrelo *)
{
    // Override cursors stack, so this one set is paired with exactly one restore.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    frmPriceList::open();
    QApplication::restoreOverrideCursor();
}

void ChartMenu::mnuCFind_Click(mdiKabrelo *)
{
    frmPSearch::showFromFrame();
}

void ChartMenu::mnuCCreateWeek_Click(mdiKabrelo *frame)
{
    frmCreateWeek dialog(frame);
    dialog.exec();
}

void ChartMenu::mnuCSortScode_Click(mdiKabrelo *frame)
{
    if (frmPriceList *list = activePriceList(frame))
        list->SortSCode();
}

void ChartMenu::mnuCSortName_Click(mdiKabrelo *frame)
{
    if (frmPriceList *list = activePriceList(frame))
        list->SortName();
}

void ChartMenu::mnuCSortStock_Click(mdiKabrelo *frame)
{
    if (frmPriceList *list = activePriceList(frame))
        list->SortStock();
}

void ChartMenu::mnuCSortRitu_Click(mdiKabrelo *frame)
{
    if (frmPriceList *list = activePriceList(frame))
        list->SortRitu();
}

void ChartMenu::mnuCExcel_Click(mdiKabrelo *frame)
{
    if (frmPriceList *list = activePriceList(frame))
        list->Output_Excel();
}

void ChartMenu::mnuCSave_Click(mdiKabrelo *frame)
{
    if (frmPriceList *list = activePriceList(frame))
        list->OpenSaveData();
}

void ChartMenu::mnuCInport_Click(mdiKabrelo *frame)
{
    frmImportSelect dialog(frame);
    dialog.exec();
}

void ChartMenu::mnuCOld_Click(mdiKabrelo *frame)
{
    StatusNote note(frame, QStringLiteral("株価情報ページを開いています。"));
    // The counter grows even when the table has no slot left; then no window opens.
    ++BrowserCount;
    if (WindowSlots::inRange(BrowserCount)) {
        if (frmKabrelo *window = frame->newBrowserWindow()) {
            frame->BrowserWindows.set(BrowserCount, window);
            window->Navigate(NetSites::priceArchivePage());
            window->setWindowTitle(QStringLiteral("株価情報ダウンロード"));
            // The tag holds the slot number as text, for example "3" for the third window.
            window->setTag(QString::number(BrowserCount));
        }
    }
}

void ChartMenu::mnuCCScode_Click(mdiKabrelo *frame)
{
    QInputDialog box(frame);
    box.setObjectName(QStringLiteral("InputBox"));
    box.setWindowTitle(QStringLiteral("銘柄コード入力"));
    box.setLabelText(QStringLiteral("銘柄コード４桁を入力してください。"));
    box.setTextValue(QString());
    // A cancelled box answers nothing.
    const QString answer = box.exec() == QDialog::Accepted ? box.textValue() : QString();
    // A cancelled box yields empty text, which is tested here before any lookup.
    if (IsSpace(answer))
        return;
    bool failed = false;
    // `failed` separates a failed read, which returns silently, from a code that is not
    // registered, which gets a message.
    const auto stock = RegisteredStock::byCode(Vb::Trim(answer), &failed);
    if (failed)
        return;
    if (!stock) {
        userMsgBox(QStringLiteral("入力コードは登録されていません。"), 16, programFileName());
        return;
    }
    // The chart gets the registered code and name, not the text as typed.
    Show_Chart(stock->scode, stock->name);
}

void ChartMenu::mnuCCSelect_Click(mdiKabrelo *)
{
    // Closing the picker with Esc or its close box chooses nothing.
    SelURL.clear();
    frmIchiran::showModal();
    // The picker leaves no address when it was cancelled or closed with nothing chosen.
    if (SelURL.isEmpty())
        return;
    // The chart opens on the code and name held in the shared selection.
    Show_Chart(SelSCode, SelName);
}

void ChartMenu::mnuCp_stock_Click(mdiKabrelo *frame)
{
    callByName(activeChart(frame), "ShowPriceStock");
}

void ChartMenu::mnuCwatch_Click(mdiKabrelo *frame)
{
    QWidget *chart = activeChart(frame);
    // The watch values are calculated before they are drawn.
    callByName(chart, "CalcG_Watch");
    callByName(chart, "DrawG_Watch");
}

void ChartMenu::mnuCPrint_Click(mdiKabrelo *frame)
{
    // The entry is on only while a chart is active; the call asks no more.
    callByName(frame->activeChild(), "PrintChart", Q_ARG(bool, true));
}

void ChartMenu::mnuCShihyou_Click(mdiKabrelo *frame)
{
    // The member is called with the argument false.
    callByName(activeChart(frame), "ShowShihyou", Q_ARG(bool, false));
}

void ChartMenu::mnuCcustomize_Click(mdiKabrelo *frame)
{
    frmChartCustomize::showModal(frame);
}

void ChartMenu::mnuDayPage_Click(mdiKabrelo *frame)
{
    runEntry(frame, "mnuMPage");
}

void ChartMenu::mnuDayChart_Click(mdiKabrelo *frame)
{
    runEntry(frame, "mnuMchart");
}

void ChartMenu::mnuDayZaraba_Click(mdiKabrelo *frame)
{
    runEntry(frame, "mnuMzaraba");
}

void ChartMenu::mnuDaySave_Click(mdiKabrelo *frame)
{
    runEntry(frame, "mnuMsave");
}

void ChartMenu::connect(mdiKabrelo *frame)
{
    // Each menu entry's object name is paired with its handler.
    const struct
    {
        const char *entry;
        void (*command)(mdiKabrelo *);
    } commands[] = {
        {"mnuCInport", &mnuCInport_Click},     {"mnuCOld", &mnuCOld_Click},
        {"mnuCList", &mnuCList_Click},         {"mnuCSortScode", &mnuCSortScode_Click},
        {"mnuCSortName", &mnuCSortName_Click}, {"mnuCSortStock", &mnuCSortStock_Click},
        {"mnuCSortRitu", &mnuCSortRitu_Click}, {"mnuCExcel", &mnuCExcel_Click},
        {"mnuCImport", &mnuCImport_Click},     {"mnuCSave", &mnuCSave_Click},
        {"mnuCFind", &mnuCFind_Click},         {"mnuCCScode", &mnuCCScode_Click},
        {"mnuCCSelect", &mnuCCSelect_Click},   {"mnuCp_stock", &mnuCp_stock_Click},
        {"mnuCwatch", &mnuCwatch_Click},       {"mnuCPrint", &mnuCPrint_Click},
        {"mnuCShihyou", &mnuCShihyou_Click},   {"mnuCCreateWeek", &mnuCCreateWeek_Click},
        {"mnuCcustomize", &mnuCcustomize_Click}, {"mnuDayPage", &mnuDayPage_Click},
        {"mnuDayChart", &mnuDayChart_Click},   {"mnuDayZaraba", &mnuDayZaraba_Click},
        {"mnuDaySave", &mnuDaySave_Click},
    };
    // Names that menuEntry cannot find are skipped. Each lambda captures the frame and one
    // handler, and the frame is the connection's context, so the connection ends with the frame.
    for (const auto &c : commands)
        if (QAction *entry = frame->menuEntry(QString::fromLatin1(c.entry)))
            QObject::connect(entry, &QAction::triggered, frame, [frame, command = c.command] { command(frame); });
}
