/*
 * Finds text in the cells of the price list's grid, one hit per search, going on from the row
 * after the last hit. The dialog is either a single modeless window under the frame, kept in
 * g_search and released when closed, or a modal one made on the stack for one session. Each search
 * takes the open price list, or opens one. It reads cells through the grid's TextMatrix, compares
 * them with Find_String and moves the grid's current cell. m_lastRow carries the place from one
 * search to the next.
 */
#include "frmpsearch.h"

#include "baspublic.h"
#include "codepage932.h"
#include "forms.h"
#include "frmpricelist.h"
#include "mdiworkspace.h"
#include "pricegrid.h"
#include "titlebar.h"
#include "twips.h"
#include "usermsgbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

// Becomes null once the modeless dialog is deleted on close, so showFromFrame then builds a fresh
// one.
QPointer<frmPSearch> g_search;

QRect twips(int left, int top, int width, int height)
{
    return QRect(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width), Twips::toPixels(height));
}

} // namespace

frmPSearch::frmPSearch(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPSearch"));
    Forms::load(this);
    setWindowTitle(QStringLiteral("検索"));
    TitleBar::design(this, TitleBar::closeOnly);
    setFixedSize(Twips::toPixels(6555), Twips::toPixels(1485));

    Label1 = new QLabel(QStringLiteral("検索する文字列(&F)"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twips(180, 240, 1455, 195));
    txtFindString = new QLineEdit(this);
    txtFindString->setObjectName(QStringLiteral("txtFindString"));
    txtFindString->setGeometry(twips(1800, 180, 3195, 270));
    txtFindString->installEventFilter(this);
    Label1->setBuddy(txtFindString);
    chkNowCol = new QCheckBox(QStringLiteral("現在の列のみ検索する(&C)"), this);
    chkNowCol->setObjectName(QStringLiteral("chkNowCol"));
    chkNowCol->setGeometry(twips(1860, 660, 3015, 255));
    chkColumn = new QCheckBox(QStringLiteral("完全に一致するカラムのみ検索(&O)"), this);
    chkColumn->setObjectName(QStringLiteral("chkColumn"));
    chkColumn->setGeometry(twips(1860, 1020, 3015, 255));
    cmdSearch = new QPushButton(QStringLiteral("検索(&N)"), this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setGeometry(twips(5220, 180, 1155, 315));
    cmdSearch->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(twips(5220, 600, 1155, 315));
    cmdCancel->setAutoDefault(false);

    connect(cmdSearch, &QPushButton::clicked, this, &frmPSearch::cmdSearch_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

frmPSearch::~frmPSearch()
{
    Forms::unload(this);
}

frmPSearch *frmPSearch::showFromFrame()
{
    if (!g_search) {
        g_search = new frmPSearch(MdiWorkspace::existing());
        // Closing it releases it: the next opening starts at the first row.
        g_search->setAttribute(Qt::WA_DeleteOnClose);
        g_search->setModal(false);
    }
    g_search->show();
    g_search->raise();
    g_search->activateWindow();
    return g_search;
}

void frmPSearch::showModal(QWidget *owner)
{
    // A stack dialog, so its m_lastRow starts anew at each call; exec blocks until it closes.
    frmPSearch dialog(owner ? owner->window() : nullptr);
    dialog.exec();
}

bool frmPSearch::Find_String(const QString &cellText) const
{
    // Exact comparison: case, width and blanks all count. Only the two forms
    // of the seven code page 932 characters (～ and 〜, － and −, …) are one,
    // so a name is found whichever of them it holds or the user types.
    const QString find = CodePage932::folded(txtFindString->text());
    const QString cell = CodePage932::folded(cellText);
    // With chkColumn the whole folded cell must equal the folded text; otherwise any occurrence
    // counts, so "株" finds a cell holding "株式".
    if (chkColumn->isChecked())
        return cell == find;
    return cell.contains(find, Qt::CaseSensitive);
}

void frmPSearch::cmdSearch_Click()
{
    if (IsSpace(txtFindString->text())) {
        userMsgBox(QStringLiteral("検索する文字列を入力してください。"), 16);
        return;
    }
    // The list may have closed since the last search: it opens again.
    frmPriceList *list = frmPriceList::existing();
    if (!list)
        list = frmPriceList::open();
    if (!list)
        return;
    QPointer<PriceGrid> grid = list->fgrPriceList;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    grid->setRedraw(false);
    const int rows = grid->Rows();
    const int cols = grid->Cols();
    // The list may now hold fewer rows than at the last search; the scan then starts again at row
    // 1.
    if (m_lastRow > rows - 1)
        m_lastRow = 0;
    bool found = false;
    int hitCol = 0;
    int examinedCol = grid->Col();
    if (!chkNowCol->isChecked()) {
        // The search starts at the row after the last hit. Columns of that row after the hit
        // column are not looked at again.
        for (int r = m_lastRow + 1; r <= rows - 1 && !found; ++r) {
            for (int c = 0; c <= cols - 1; ++c) {
                m_lastRow = r;
                examinedCol = c;
                if (Find_String(grid->TextMatrix(r, c))) {
                    found = true;
                    hitCol = c;
                    break;
                }
            }
        }
    } else {
        const int c = grid->Col();
        examinedCol = c;
        for (int r = m_lastRow + 1; r <= rows - 1; ++r) {
            m_lastRow = r;
            if (Find_String(grid->TextMatrix(r, c))) {
                found = true;
                hitCol = c;
                break;
            }
        }
    }
    if (found) {
        // Scrolls so the found row is the first one shown.
        grid->setTopRow(m_lastRow);
        grid->setCell(m_lastRow, hitCol);
    } else if (rows > 1) {
        // The current cell stays on the last cell examined.
        grid->setCell(m_lastRow, examinedCol);
    }
    grid->setRedraw(true);
    QApplication::restoreOverrideCursor();
    // Example: with rows 5 and the last hit on row 4, the next search examines nothing, m_lastRow
    // becomes 5, and the search after that resets it to 0 and begins at row 1.
    if (!found) {
        userMsgBox(QStringLiteral("検索文字列は見つかりませんでした。"), 64);
        // Past the last row, so the next search starts at row 1 again.
        ++m_lastRow;
    }
}

bool frmPSearch::eventFilter(QObject *watched, QEvent *event)
{
    // The selection is made after the focus event is handled, so the focus change does not clear
    // it straight away.
    if (watched == txtFindString && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtFindString, &QLineEdit::selectAll);
    return QDialog::eventFilter(watched, event);
}

void frmPSearch::keyPressEvent(QKeyEvent *event)
{
    // Escape goes through close(), so the modeless dialog is released as if closed from its title
    // bar.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}
