/*
 * Carries out the view menu's commands against the frame and whichever MDI child is active,
 * choosing the target by the child's object name. Back, Forward and Stop act on an active browser
 * window. Stop and Reload also handle a price board, and Reload handles the tracked-stock editor.
 * Home and the home-trade pages open a new browser window in the frame's slot table when no
 * browser is active. connect binds each named menu entry to its command and skips entries the
 * frame does not have.
 */
#include "viewmenu.h"

#include "basfunctionui.h"
#include "basreg.h"
#include "framehooks.h"
#include "frmchace.h"
#include "frmiemark.h"
#include "frmkabrelo.h"
#include "mdikabrelo.h"
#include "openoption.h"
#include "registervalues.h"
#include "statusnote.h"
#include "statuspanels.h"
#include "windowslots.h"

#include <QAction>
#include <QToolBar>

namespace {

QWidget *activeChildNamed(mdiKabrelo *frame, const char *name)
{
    // Null when there is no frame, no active child, or an active child of another name.
    QWidget *child = frame ? frame->activeChild() : nullptr;
    return child && child->objectName() == QLatin1String(name) ? child : nullptr;
}

frmKabrelo *activeBrowser(mdiKabrelo *frame)
{
    // Both the object name and the class must match.
    return qobject_cast<frmKabrelo *>(activeChildNamed(frame, "frmKabrelo"));
}

// A new browser window in the next slot of the frame's table, on `address`
// and titled `caption`; nothing once the slots are used up.
void openInNewBrowser(mdiKabrelo *frame, const QString &address, const QString &caption)
{
    // The counter goes up even when the slot is out of range or no window is made, so that number
    // is used up.
    const qint32 slot = ++BrowserCount;
    if (!WindowSlots::inRange(slot))
        return;
    frmKabrelo *browser = frame->newBrowserWindow();
    if (!browser)
        return;
    // The window is recorded in its slot before it navigates; its tag holds the slot number as
    // text.
    frame->BrowserWindows.set(slot, browser);
    browser->Navigate(address);
    browser->setWindowTitle(caption);
    browser->setTag(QString::number(slot));
}

// The check mark of a switch follows the state it stands for, never the click
// itself (a checkable entry ticks itself on every click).
void setCheck(mdiKabrelo *frame, const char *entry, bool on)
{
    if (QAction *a = frame->menuEntry(QString::fromLatin1(entry)))
        a->setChecked(on);
}

} // namespace

void ViewMenu::mnuVToll_Click(mdiKabrelo *frame)
{
    // The four toolbars sit in the one tool area: they go and come together.
    frame->CoolBar1->setVisible(frame->ToolbarVisible);
    // The flag holds the state the next click produces: the bar and the check mark take it, then
    // the flag flips. Example: with the flag false the tool area hides, the mark clears, and the
    // flag becomes true.
    setCheck(frame, "mnuVToll", frame->ToolbarVisible);
    frame->ToolbarVisible = !frame->ToolbarVisible;
}

void ViewMenu::mnuVStatus_Click(mdiKabrelo *frame)
{
    // The same inverted-flag toggle as mnuVToll, applied to the status bar.
    frame->Status->setVisible(frame->StatusVisible);
    setCheck(frame, "mnuVStatus", frame->StatusVisible);
    frame->StatusVisible = !frame->StatusVisible;
}

void ViewMenu::mnuVHome_Click(mdiKabrelo *frame)
{
    QString name;
    const QString address = Get_Home(name);
    // Get_Home fills name. An active browser goes home in place; otherwise a new window opens.
    if (frmKabrelo *browser = activeBrowser(frame)) {
        browser->Navigate(address);
        browser->setWindowTitle(name);
        return;
    }
    StatusNote note(frame, QStringLiteral("ホームを開いています。"));
    openInNewBrowser(frame, address, name);
}

void ViewMenu::Show_HomeTrade(mdiKabrelo *frame, int n)
{
    // n outside 1 to 3 does nothing. The text tables are indexed by n directly, so index 0 goes
    // unused here.
    if (n < 1 || n > 3)
        return;
    StatusNote note(frame, QStringLiteral("ホームトレードを開いています。"));
    HomeTradeTexts addresses, names;
    Get_HomeTrade(addresses, names);
    openInNewBrowser(frame, addresses[size_t(n)], names[size_t(n)]);
}

void ViewMenu::mnuVModoru_Click(mdiKabrelo *frame)
{
    if (frmKabrelo *browser = activeBrowser(frame)) {
        StatusNote note(frame, QStringLiteral("前のﾍﾟｰｼﾞを表示しています。"));
        browser->GoBack();
    }
}

void ViewMenu::mnuVSusumu_Click(mdiKabrelo *frame)
{
    if (frmKabrelo *browser = activeBrowser(frame)) {
        StatusNote note(frame, QStringLiteral("次のﾍﾟｰｼﾞを表示しています。"));
        browser->GoForward();
    }
}

void ViewMenu::mnuVCyuusi_Click(mdiKabrelo *frame)
{
    if (frmKabrelo *browser = activeBrowser(frame)) {
        browser->Stop();
        // The group-opening loops of the stock window menu check AbortFlag after each stock and
        // clear it when they stop.
        frame->AbortFlag = true;
    } else if (activeChildNamed(frame, "frmPrice")) {
        frame->AbortFlag = true;
    }
}

void ViewMenu::mnuVKousin_Click(mdiKabrelo *frame)
{
    // The editor takes Reload for itself and shows no status note.
    if (QWidget *editor = activeChildNamed(frame, "frmChace")) {
        if (auto *chace = qobject_cast<frmChace *>(editor))
            chace->mnuFUpdate_Click();
        return;
    }
    StatusNote note(frame, QStringLiteral("ﾍﾟｰｼﾞを更新しています。"));
    if (frmKabrelo *browser = activeBrowser(frame)) {
        browser->Refresh();
    } else if (activeChildNamed(frame, "frmPrice")) {
        // A negative index or an unset hook skips the update.
        const qint32 index = Find_Form(1);
        if (index >= 0 && FrameHooks::updatePriceBoard)
            FrameHooks::updatePriceBoard(index);
    }
}

void ViewMenu::mnuVIEmark_Click(mdiKabrelo *)
{
    frmIEmark::showWindow();
}

void ViewMenu::mnuVOption_Click(mdiKabrelo *frame)
{
    QString address, name;
    if (frmKabrelo *browser = activeBrowser(frame)) {
        // The active page's address and title go to the dialog; without an active browser the home
        // page's go instead.
        address = browser->LocationURL();
        name = browser->LocationName();
    } else {
        address = Get_Home(name);
    }
    // The selection values carry the page to the dialog.
    SelURL = address;
    SelName = name;
    showOptionDialog(frame, SelURL, SelName);
}

void ViewMenu::connect(mdiKabrelo *frame)
{
    const struct
    {
        const char *entry;
        void (*command)(mdiKabrelo *);
    } commands[] = {
        {"mnuVToll", &mnuVToll_Click},
        {"mnuVStatus", &mnuVStatus_Click},
        {"mnuVHome", &mnuVHome_Click},
        {"mnuVModoru", &mnuVModoru_Click},
        {"mnuVSusumu", &mnuVSusumu_Click},
        {"mnuVCyuusi", &mnuVCyuusi_Click},
        {"mnuVKousin", &mnuVKousin_Click},
        {"mnuVIEmark", &mnuVIEmark_Click},
        {"mnuVHomeTrade1", [](mdiKabrelo *f) { Show_HomeTrade(f, 1); }},
        {"mnuVHomeTrade2", [](mdiKabrelo *f) { Show_HomeTrade(f, 2); }},
        {"mnuVHomeTrade3", [](mdiKabrelo *f) { Show_HomeTrade(f, 3); }},
        {"mnuVOption", &mnuVOption_Click},
    };
    // Entries the frame lacks are skipped. The home-trade lambdas capture nothing, so they convert
    // to the plain function pointer the table holds.
    for (const auto &c : commands)
        if (QAction *entry = frame->menuEntry(QString::fromLatin1(c.entry)))
            QObject::connect(entry, &QAction::triggered, frame, [frame, command = c.command] { command(frame); });
}
