#include "stockmenu.h"

#include "basfunctionui.h"
#include "daytradestart.h"
#include "formclose.h"
#include "forms.h"
#include "framehooks.h"
#include "frmmystock.h"
#include "kabudb.h"
#include "mdikabrelo.h"
#include "settingsvalues.h"
#include "stockrows.h"
#include "usermsgbox.h"
#include "vbruntime.h"
#include "viewmenu.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QToolBar>

namespace {

// The program file's name, the title of the tracking commands' messages.
QString programFileName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QWidget *activeBoard(mdiKabrelo *frame)
{
    QWidget *child = frame ? frame->activeChild() : nullptr;
    return child && child->objectName() == QLatin1String("frmPrice") ? child : nullptr;
}

QString labelText(QWidget *window, const char *name)
{
    const auto *label = window->findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QString();
}

// A board's caption is its code followed by its name: a registered stock's
// caption starts with four digits.
bool captionStartsWithCode(QWidget *board)
{
    return Vb::IsNumeric(board->windowTitle().left(4));
}

} // namespace

void StockMenu::mnuMDow_Click(mdiKabrelo *frame)
{
    frame->DowTitle = !frame->DowTitle;
    if (QAction *entry = frame->menuEntry(QStringLiteral("mnuMDow")))
        entry->setChecked(frame->DowTitle);
    QAction *button = frame->Toolbar1 ? frame->Toolbar1->findChild<QAction *>(QStringLiteral("Dow225")) : nullptr;
    if (frame->DowTitle) {
        const QString average = FrameHooks::getDow225 ? FrameHooks::getDow225() : QString();
        frame->setWindowTitle(QStringLiteral("日経平均 ") + average);
    } else {
        frame->setWindowTitle(QStringLiteral("Kabrelo"));
    }
    if (button)
        button->setChecked(frame->DowTitle);
}

void StockMenu::mnuMTrade_Click(mdiKabrelo *frame)
{
    if (Find_Form(2, QStringLiteral("frmPrice")) >= 0) {
        const qint32 answer = userMsgBox(QStringLiteral("デイトレーディングと株価ボートの同時使用はできません。\r\nよろしいですか？"),
                                         36, QString());
        if (answer == 7)
            return;
        FormClose::unloadNamed(QStringLiteral("frmPrice"));
    }
    openDayTradeMonitor(frame);
}

void StockMenu::mnuMOnChace_Click(mdiKabrelo *frame)
{
    QWidget *board = activeBoard(frame);
    if (!board) {
        userMsgBox(QStringLiteral("株価ボードが表示されていません。"), 16, programFileName());
        return;
    }
    if (!captionStartsWithCode(board)) {
        userMsgBox(QStringLiteral("URLの登録を実行してから設定してください。"), 16, programFileName());
        return;
    }
    // The count is read afresh each time: the tracked-stock editor and the
    // personal-data file change it too. A count that cannot be read refuses.
    const std::optional<qint32> count = StockRows::trackedCount(KabuDB());
    if (!count || *count >= MaxChace) {
        userMsgBox(QStringLiteral("追跡銘柄は最大") + QString::number(MaxChace) + QStringLiteral("までしか登録できません。")
                       + QStringLiteral("最大銘柄数を変更する場合は、ﾒﾆｭｰ【表示】→【ｵﾌﾟｼｮﾝ】で変更します。"),
                   16, programFileName());
        return;
    }
    StockRows::setTracked(KabuDB(), labelText(board, "lblCod"), true);
}

void StockMenu::mnuMOffChace_Click(mdiKabrelo *frame)
{
    QWidget *board = activeBoard(frame);
    if (!board) {
        userMsgBox(QStringLiteral("株価ボードが表示されていません。"), 16, programFileName());
        return;
    }
    if (!captionStartsWithCode(board)) {
        userMsgBox(QStringLiteral("追跡銘柄ではありません。"), 16, programFileName());
        return;
    }
    StockRows::setTracked(KabuDB(), labelText(board, "lblCod"), false);
}

void StockMenu::mnuMmystock_Click(mdiKabrelo *)
{
    frmMyStock::showWindow();
}

void StockMenu::mnuMPriceAllUpdate_Click(mdiKabrelo *frame)
{
    frame->AbortFlag = false;
    // The walk goes by position: a window that closes meanwhile moves the
    // ones behind it down, and a position past the end finds nothing.
    mdiKabrelo::RunningLoop loop(frame);
    const int count = Forms::count();
    for (int i = 0; i < count; ++i) {
        QWidget *form = Forms::at(i);
        if (form && Forms::name(form) == QLatin1String("frmPrice") && FrameHooks::updatePriceBoard)
            FrameHooks::updatePriceBoard(i);
        QCoreApplication::processEvents();
        if (frame->AbortFlag) {
            frame->AbortFlag = false;
            break;
        }
    }
}

void StockMenu::mnuMUpdate_Click(mdiKabrelo *frame)
{
    ViewMenu::mnuVKousin_Click(frame);
}

void StockMenu::connect(mdiKabrelo *frame)
{
    const struct
    {
        const char *entry;
        void (*command)(mdiKabrelo *);
    } commands[] = {
        {"mnuMDow", &mnuMDow_Click},
        {"mnuMTrade", &mnuMTrade_Click},
        {"mnuMOnChace", &mnuMOnChace_Click},
        {"mnuMOffChace", &mnuMOffChace_Click},
        {"mnuMmystock", &mnuMmystock_Click},
        {"mnuMPriceAllUpdate", &mnuMPriceAllUpdate_Click},
        {"mnuMUpdate", &mnuMUpdate_Click},
    };
    for (const auto &c : commands)
        if (QAction *entry = frame->menuEntry(QString::fromLatin1(c.entry)))
            QObject::connect(entry, &QAction::triggered, frame, [frame, command = c.command] { command(frame); });
}
