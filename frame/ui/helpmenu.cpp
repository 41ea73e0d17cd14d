/*
 * The wizard and help menu commands, each a free function that acts on the frame it is given. They
 * start an outside tool, open the help page in a new browser window, hand the online help address
 * to the desktop, or compact or repair the database after asking. connect looks up each menu entry
 * by object name on the frame and binds its trigger to the command with that frame.
 */
#include "helpmenu.h"

#include "databasecare.h"
#include "frmkabrelo.h"
#include "mdikabrelo.h"
#include "netsites.h"
#include "programfolder.h"
#include "usermsgbox.h"
#include "waitcursor.h"
#include "windowslots.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

void HelpMenu::mnuGVesslor_Click(mdiKabrelo *)
{
    const QFileInfo tool(ProgramFolder::file(QStringLiteral("Vesslor")));
    // Started afresh each time, with no arguments; the tool finds the database itself.
    if (tool.isFile() && tool.isExecutable() && QProcess::startDetached(tool.absoluteFilePath(), {}, tool.absolutePath()))
        return;
    userMsgBox(QStringLiteral("Vesslorが見つかりません。"), 16, QString());
}

void HelpMenu::mnuHHelp_Click(mdiKabrelo *frame)
{
    // Without a help page there is nothing to show, and nothing is said.
    const QFileInfo page(frame->HelpPath);
    if (!page.isFile() || !page.isReadable())
        return;
    // The help window takes the next slot after the browser count; an out-of-range slot opens
    // nothing and leaves the count as it was.
    const qint32 slot = BrowserCount + 1;
    if (!WindowSlots::inRange(slot))
        return;
    BrowserCount = slot;
    frmKabrelo *browser = frame->newBrowserWindow();
    if (!browser)
        return;
    frame->BrowserWindows.set(slot, browser);
    // The browser sits in a sub-window, so maximising that parent maximises the help page in the
    // frame.
    if (QWidget *sub = browser->parentWidget())
        sub->setWindowState(Qt::WindowMaximized);
    browser->setWindowTitle(QStringLiteral("Kabrelo ﾍﾙﾌﾟ"));
    browser->Navigate(QUrl::fromLocalFile(page.absoluteFilePath()).toString());
}

void HelpMenu::mnuHonhelp_Click(mdiKabrelo *)
{
    const QString address = NetSites::address(NetSite::OnlineHelp, QStringLiteral("/"));
    // An empty address from NetSites opens nothing.
    if (!address.isEmpty())
        QDesktopServices::openUrl(QUrl(address));
}

void HelpMenu::mnuHmini_Click(mdiKabrelo *)
{
    if (userMsgBox(QStringLiteral("データベースを最適化しますか？"), 36, QString()) != 6)
        return;
    WaitCursor wait;
    const DatabaseCare::Outcome out = DatabaseCare::compact();
    // The wait cursor ends before either result box comes up.
    wait.release();
    if (!out.ok)
        userMsgBox(QStringLiteral("データベースを最適化できませんでした。データベースは元のままです。\n") + out.error, 48,
                   QStringLiteral("エラー"));
}

void HelpMenu::mnuHrepare_Click(mdiKabrelo *)
{
    if (userMsgBox(QStringLiteral("データベースを修復しますか？"), 36, QString()) != 6)
        return;
    WaitCursor wait;
    const DatabaseCare::Outcome out = DatabaseCare::repair();
    wait.release();
    // Repair counts as done only when the database has also been reopened; otherwise the failure
    // box shows the error text.
    if (out.ok && out.reopened)
        userMsgBox(QStringLiteral("修復完了しました。"), 64, QString());
    else
        userMsgBox(QStringLiteral("データベースの修復に失敗しました。\n") + out.error, 48, QStringLiteral("エラー"));
}

void HelpMenu::connect(mdiKabrelo *frame)
{
    const struct
    {
        const char *entry;
        void (*command)(mdiKabrelo *);
    } commands[] = {
        {"mnuGVesslor", &mnuGVesslor_Click}, {"mnuHHelp", &mnuHHelp_Click}, {"mnuHonhelp", &mnuHonhelp_Click},
        {"mnuHmini", &mnuHmini_Click},       {"mnuHrepare", &mnuHrepare_Click},
    };
    // An entry the frame lacks is skipped, and its command stays unwired.
    for (const auto &c : commands)
        if (QAction *entry = frame->menuEntry(QString::fromLatin1(c.entry)))
            QObject::connect(entry, &QAction::triggered, frame, [frame, command = c.command] { command(frame); });
}
