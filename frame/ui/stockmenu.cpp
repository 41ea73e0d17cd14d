/*
 * Carries out the commands of the frame's stock menu. selectedStock reads the active child window
 * by its object name to find the chosen stock and records where it came from: a price board's
 * labels, the tracked-stock editor, the focused grid or ranking list of the day-trade monitor, or
 * the price list's grid. The page, intraday-chart, chart and record commands branch on that
 * source; for the editor they hand over to the editor's own commands. The tracking commands need
 * an active board whose code has a URL row, and turning tracking on also checks the live count
 * against MaxChace. connect wires a table of entry names to these functions.
 */
#include "stockmenu.h"

#include "basfunctionui.h"
#include "baspublic.h"
#include "daytradestart.h"
#include "formclose.h"
#include "forms.h"
#include "framehooks.h"
#include "frmchace.h"
#include "frmmsearch.h"
#include "frmmystock.h"
#include "frmpricelist.h"
#include "frmsaveurl.h"
#include "kabudb.h"
#include "mdikabrelo.h"
#include "pricegrid.h"
#include "registervalues.h"
#include "settingsvalues.h"
#include "statusnote.h"
#include "stockrows.h"
#include "usermsgbox.h"
#include "viewmenu.h"
#include "windowopeners.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QToolBar>

namespace {

// The program file's name, the title of the tracking commands' messages.
QString programFileName()
{
    // completeBaseName drops only the last suffix of the file name.
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QWidget *activeBoard(mdiKabrelo *frame)
{
    QWidget *child = frame ? frame->activeChild() : nullptr;
    // A window counts as a board only by its object name.
    return child && child->objectName() == QLatin1String("frmPrice") ? child : nullptr;
}

QString labelText(QWidget *window, const char *name)
{
    // findChild searches all descendants. A missing label gives an empty string, which then
    // matches no stock.
    const auto *label = window->findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QString();
}

// The registered stock a board shows, by the code in its lblCod: any code
// the register holds, digits alone or digits and a letter (130A). Nothing
// when the stock has no URL row or the row cannot be read (*failed then).
std::optional<QString> registeredCode(QWidget *board, bool *failed)
{
    QSqlRecord row;
    const StockRows::Lookup found =
        StockRows::byCode(KabuDB(), StockRows::Source::Url, labelText(board, "lblCod"), &row);
    *failed = found == StockRows::Lookup::Failed;
    if (found != StockRows::Lookup::Found)
        return std::nullopt;
    // The code returned is the register's SCODE value, not the label text itself.
    return row.value(QStringLiteral("SCODE")).toString();
}

// Where the selected-stock commands find their stock.
enum class Holder { None, Board, Editor, Grid };

struct Selected
{
    // With None, every command does nothing.
    Holder holder = Holder::None;
    QWidget *window = nullptr;
    QString code;
    QString name;
};

// The first selected row of a list, walking from the first row to the last; -1 when none is.
int firstSelectedRow(const QAbstractItemView *view)
{
    const QAbstractItemModel *model = view->model();
    const QItemSelectionModel *selection = view->selectionModel();
    if (!model || !selection)
        return -1;
    // Rows are scanned from the top, so when several rows are selected the topmost one wins, not
    // the current row.
    for (int r = 0; r < model->rowCount(); ++r)
        if (selection->rowIntersectsSelection(r, QModelIndex()))
            return r;
    return -1;
}

QString cellText(const QAbstractItemView *view, int row, int column)
{
    return view->model()->index(row, column).data().toString();
}

// A grid's current row in columns 0 and 1; nothing on the heading row or
// with a blank code (nameToo false: column 0 alone).
bool readGridRow(QAbstractItemView *view, bool nameToo, Selected &s)
{
    if (auto *grid = qobject_cast<PriceGrid *>(view)) {
        // Row 0 is the heading row.
        if (grid->Row() == 0)
            return false;
        // setCol moves the grid's current column, and Text reads the cell at the current row. The
        // grid is left on column 0 or 1 afterwards.
        grid->setCol(0);
        s.code = grid->Text();
        if (IsSpace(s.code))
            return false;
        if (nameToo) {
            grid->setCol(1);
            s.name = grid->Text();
        }
        return true;
    }
    // Other views use their current index, not their selection.
    const QModelIndex current = view->currentIndex();
    if (!current.isValid())
        return false;
    s.code = cellText(view, current.row(), 0);
    if (IsSpace(s.code))
        return false;
    if (nameToo)
        s.name = cellText(view, current.row(), 1);
    return true;
}

// The control that has the focus in the monitor, when it is one of its two
// grids or three rankings (the focus may sit in a view's viewport).
QAbstractItemView *monitorFocus(QWidget *monitor, bool &isGrid)
{
    static const QStringList grids = {QStringLiteral("fgrChace"), QStringLiteral("fgrPrice")};
    static const QStringList lists = {QStringLiteral("vewUp"), QStringLiteral("vewDown"), QStringLiteral("vewStock")};
    // The walk goes up from the focus widget to the monitor, so focus inside a viewport reaches
    // its view. The first named view found wins.
    for (QWidget *w = monitor->focusWidget(); w && w != monitor; w = w->parentWidget()) {
        auto *view = qobject_cast<QAbstractItemView *>(w);
        if (!view)
            continue;
        if (grids.contains(view->objectName())) {
            isGrid = true;
            return view;
        }
        if (lists.contains(view->objectName())) {
            isGrid = false;
            return view;
        }
    }
    return nullptr;
}

Selected selectedStock(mdiKabrelo *frame, bool nameToo)
{
    Selected s;
    QWidget *child = frame ? frame->activeChild() : nullptr;
    if (!child)
        return s;
    const QString kind = child->objectName();
    s.window = child;
    if (kind == QLatin1String("frmPrice")) {
        s.holder = Holder::Board;
        s.code = labelText(child, "lblCod");
        s.name = labelText(child, "lblName");
    } else if (kind == QLatin1String("frmChace")) {
        // The holder is set only when the window is a frmChace. Another widget with that name
        // leaves None.
        if (qobject_cast<frmChace *>(child))
            s.holder = Holder::Editor;
    } else if (kind == QLatin1String("frmDayTrade2")) {
        bool isGrid = false;
        QAbstractItemView *view = monitorFocus(child, isGrid);
        if (!view)
            return s;
        if (isGrid) {
            if (readGridRow(view, nameToo, s))
                s.holder = Holder::Grid;
        } else {
            // Rankings keep the code in column 1 and the name in column 2, one column to the right
            // of the grids.
            const int row = firstSelectedRow(view);
            if (row < 0)
                return s;
            s.code = cellText(view, row, 1);
            s.name = cellText(view, row, 2);
            s.holder = Holder::Grid;
        }
    } else if (auto *list = qobject_cast<frmPriceList *>(child)) {
        PriceGrid *grid = list->fgrPriceList;
        // Row 0 is the heading and a negative row means none is current; both give no stock.
        if (!grid || grid->Row() < 1)
            return s;
        grid->setCol(0);
        s.code = grid->Text();
        if (nameToo) {
            grid->setCol(1);
            s.name = grid->Text();
        }
        s.holder = Holder::Grid;
    }
    return s;
}

} // namespace

void StockMenu::mnuMPage_Click(mdiKabrelo *frame)
{
    const Selected s = selectedStock(frame, true);
    switch (s.holder) {
    case Holder::None:
        return;
    case Holder::Editor:
        // The editor's command finds its own selection.
        static_cast<frmChace *>(s.window)->mnuPHP_Click();
        return;
    case Holder::Board: {
        // The note shows while the page opens and puts back the panel's earlier text when this
        // block ends.
        StatusNote note(frame, s.code + s.name + QStringLiteral("を開いています。"));
        QString address = labelText(s.window, "lblURL");
        // BrowserCount is raised before the call, so each page gets a new number. A board passes
        // its lblURL address, while a grid passes an empty one.
        Show_HomePage(++BrowserCount, s.name, s.code, address);
        return;
    }
    case Holder::Grid: {
        QString address;
        Show_HomePage(++BrowserCount, s.name, s.code, address);
        return;
    }
    }
}

void StockMenu::mnuMzaraba_Click(mdiKabrelo *frame)
{
    const Selected s = selectedStock(frame, true);
    if (s.holder == Holder::Editor)
        static_cast<frmChace *>(s.window)->mnuPzaraba_Click();
    else if (s.holder != Holder::None)
        Show_Zaraba(s.code, s.name);
}

void StockMenu::mnuMchart_Click(mdiKabrelo *frame)
{
    const Selected s = selectedStock(frame, true);
    if (s.holder == Holder::Editor)
        static_cast<frmChace *>(s.window)->mnuVChart_Click();
    else if (s.holder != Holder::None)
        Show_Chart(s.code, s.name);
}

void StockMenu::mnuMsave_Click(mdiKabrelo *frame)
{
    // The name is not read, because the record editor needs only the code.
    const Selected s = selectedStock(frame, false);
    if (s.holder == Holder::Editor) {
        static_cast<frmChace *>(s.window)->mnuPload_Click();
    } else if (s.holder != Holder::None) {
        EditSCode = s.code;
        frmSaveURL::showModal();
    }
}

void StockMenu::mnuMDow_Click(mdiKabrelo *frame)
{
    frame->DowTitle = !frame->DowTitle;
    if (QAction *entry = frame->menuEntry(QStringLiteral("mnuMDow")))
        entry->setChecked(frame->DowTitle);
    // The toolbar button Dow225 and the menu check both follow the flag.
    QAction *button = frame->Toolbar1 ? frame->Toolbar1->findChild<QAction *>(QStringLiteral("Dow225")) : nullptr;
    if (frame->DowTitle) {
        // When no hook is set, the title shows the label with an empty average.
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
    // When Find_Form finds a frmPrice, the user is asked first. An answer of 7 leaves the boards
    // open and the monitor closed; any other answer closes every board and then opens the monitor.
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
    bool failed = false;
    const std::optional<QString> code = registeredCode(board, &failed);
    // A failed read ends the command without a message.
    if (failed)
        return;
    if (!code) {
        userMsgBox(QStringLiteral("URLの登録を実行してから設定してください。"), 16, programFileName());
        return;
    }
    // The count is read afresh each time: the tracked-stock editor and the
    // personal-data file change it too. A count that cannot be read refuses.
    const std::optional<qint32> count = StockRows::trackedCount(KabuDB());
    // With a limit of 30 the command is refused when 30 stocks are tracked and allowed at 29,
    // which brings the count to 30.
    if (!count || *count >= MaxChace) {
        userMsgBox(QStringLiteral("追跡銘柄は最大") + QString::number(MaxChace) + QStringLiteral("までしか登録できません。")
                       + QStringLiteral("最大銘柄数を変更する場合は、ﾒﾆｭｰ【表示】→【ｵﾌﾟｼｮﾝ】で変更します。"),
                   16, programFileName());
        return;
    }
    // Tracking is set on the register's code, not on the label text.
    StockRows::setTracked(KabuDB(), *code, true);
}

void StockMenu::mnuMOffChace_Click(mdiKabrelo *frame)
{
    QWidget *board = activeBoard(frame);
    if (!board) {
        userMsgBox(QStringLiteral("株価ボードが表示されていません。"), 16, programFileName());
        return;
    }
    bool failed = false;
    const std::optional<QString> code = registeredCode(board, &failed);
    if (failed)
        return;
    if (!code) {
        // A board stock with no URL row is reported as not tracked. Turning tracking off skips the
        // count check.
        userMsgBox(QStringLiteral("追跡銘柄ではありません。"), 16, programFileName());
        return;
    }
    StockRows::setTracked(KabuDB(), *code, false);
}

void StockMenu::mnuMmystock_Click(mdiKabrelo *)
{
    frmMyStock::showWindow();
}

void StockMenu::mnuMChaceEdit_Click(mdiKabrelo *)
{
    frmChace::showWindow();
}

void StockMenu::mnuMFind_Click(mdiKabrelo *)
{
    frmMSearch::showModal();
}

void StockMenu::mnuMPriceAllUpdate_Click(mdiKabrelo *frame)
{
    // The stop flag is cleared first, so an earlier stop request does not end this walk at once.
    frame->AbortFlag = false;
    // The board timer's walk, without its settings and hours.
    frame->refreshPriceBoards();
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
        {"mnuMChaceEdit", &mnuMChaceEdit_Click},
        {"mnuMmystock", &mnuMmystock_Click},
        {"mnuMFind", &mnuMFind_Click},
        {"mnuMPriceAllUpdate", &mnuMPriceAllUpdate_Click},
        {"mnuMUpdate", &mnuMUpdate_Click},
        {"mnuMPage", &mnuMPage_Click},
        {"mnuMzaraba", &mnuMzaraba_Click},
        {"mnuMchart", &mnuMchart_Click},
        {"mnuMsave", &mnuMsave_Click},
    };
    // An entry the menu lacks is skipped. Each connection uses the frame as its context and
    // captures the frame and the function.
    for (const auto &c : commands)
        if (QAction *entry = frame->menuEntry(QString::fromLatin1(c.entry)))
            QObject::connect(entry, &QAction::triggered, frame, [frame, command = c.command] { command(frame); });
}
