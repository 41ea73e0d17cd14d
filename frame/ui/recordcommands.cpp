/*
 * Provides the frame's commands that open the stock record editor and the list picker, and the
 * handler that wires them up. Saving starts from the active browser window: a code cut from the
 * page title and the page URL are placed in the editor. When the editor has no code to save, the
 * user is asked before it opens. Loading and the price list's hook both pass a code through the
 * shared `EditSCode` before the editor is shown.
 */
#include "recordcommands.h"

#include "frmichiran.h"
#include "frmkabrelo.h"
#include "frmmwizard.h"
#include "frmpricelist.h"
#include "frmsaveurl.h"
#include "mdikabrelo.h"
#include "registervalues.h"
#include "usermsgbox.h"
#include "vbruntime.h"

#include <QAction>
#include <QLineEdit>

bool RecordCommands::codeFromTitle(const QString &title, QString *code)
{
    if (title.size() < 6)
        return false;
    *code = title.mid(title.size() - 6, 4);
    return true;
}

void RecordCommands::mnuFSave_Click(mdiKabrelo *frame)
{
    // The editor loads first (from EditSCode); the page then fills its boxes.
    frmSaveURL editor(frame);
    // Only a frmKabrelo child counts; any other active window leaves the editor as it loaded.
    auto *browser = frame ? qobject_cast<frmKabrelo *>(frame->activeChild()) : nullptr;
    if (browser) {
        QString code;
        if (!codeFromTitle(browser->LocationName(), &code)) {
            // A title too short to hold a code opens the editor at once, without the question
            // below.
            editor.exec();
            return;
        }
        editor.txtSCode->setText(code);
        editor.txtName->clear();
        editor.txtURL->setText(browser->LocationURL());
        // Moving the cursor to 0 keeps the start of a long URL in view.
        editor.txtURL->setCursorPosition(0);
    }
    // A stock's page gives its code, of digits or with a letter (130A): a
    // code the editor saves under.
    if (editor.codeToSave().isEmpty()) {
        const QString question = QStringLiteral("保存を実行するホームページは\r\n"
                                                "Yahooファイナンスの銘柄ページではありません。\r\n"
                                                "現在のページを保存した場合、\r\n"
                                                "株価ボードが正常に表示できなくなる可能性があります。\r\n"
                                                "保存作業を続けますか ？");
        // An answer of 7 leaves without opening the editor.
        if (userMsgBox(question, 308, QString()) == 7)
            return;
    }
    editor.exec();
}

void RecordCommands::mnuFLoad_Click()
{
    // Closing the picker with Esc or its close box chooses nothing.
    SelSCode.clear();
    frmIchiran::showModal();
    if (SelSCode.isEmpty())
        return;
    EditSCode = SelSCode;
    frmSaveURL::showModal();
}

void RecordCommands::mnuGstock_Click()
{
    frmMwizard::showModal();
}

void RecordCommands::connect(mdiKabrelo *frame)
{
    QObject::connect(frame->menuEntry(QStringLiteral("mnuFSave")), &QAction::triggered, frame,
                     [frame] { mnuFSave_Click(frame); });
    QObject::connect(frame->menuEntry(QStringLiteral("mnuFLoad")), &QAction::triggered, frame, [] { mnuFLoad_Click(); });
    QObject::connect(frame->menuEntry(QStringLiteral("mnuGstock")), &QAction::triggered, frame, [] { mnuGstock_Click(); });
    // The price list gets its record command through this hook; it passes the code in EditSCode,
    // as loading does.
    frmPriceList::recordEditor = [](const QString &code) {
        EditSCode = code;
        frmSaveURL::showModal();
    };
}
