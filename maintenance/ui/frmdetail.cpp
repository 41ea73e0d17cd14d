/*
 * Shows price rows in a read-only grid of nine fixed columns with single-row selection, in a
 * window that is deleted when it closes. The caller picks a date or a stock's year with
 * setDateWindow or setStockWindow, which set the caption and the table tag, and then fills the
 * grid with setRows. A double-click opens frmRecord on the current row, using the date and code
 * read back from the grid's first two cells.
 */
#include "frmdetail.h"

#include "basmaster.h"
#include "forms.h"
#include "frmrecord.h"
#include "msgbox.h"
#include "twips.h"
#include "vbruntime.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace Vesslor {

namespace {
// Headers and widths run in step, index for index, and both must stay nine long to match the grid
// and the loops over c < 9.
const char *const kHeaders[] = {"年月日", "コード", "銘柄名", "始値", "高値", "安値", "終値", "前日比", "出来高"};
// Each column about as wide as its header with the spaces of the design.
const int kWidths[] = {1000, 640, 2000, 900, 900, 900, 900, 800, 1300};
}

frmDetail::frmDetail(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmDetail"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Kabrelo"));
    resize(Twips::toPixels(8355), Twips::toPixels(4845));
    Forms::load(this);

    fgrDetail = new QTableWidget(0, 9, this);
    fgrDetail->setObjectName(QStringLiteral("fgrDetail"));
    QStringList headers;
    for (const char *h : kHeaders)
        headers << QString::fromUtf8(h);
    fgrDetail->setHorizontalHeaderLabels(headers);
    for (int c = 0; c < 9; ++c)
        fgrDetail->setColumnWidth(c, Twips::toPixels(kWidths[c]));
    fgrDetail->verticalHeader()->setDefaultSectionSize(Twips::toPixels(255));
    fgrDetail->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fgrDetail->setSelectionBehavior(QAbstractItemView::SelectRows);
    fgrDetail->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(fgrDetail, &QTableWidget::cellDoubleClicked, this, [this](int, int) { fgrDetail_DblClick(); });

    // The grid fills the window whatever its size.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fgrDetail);
}

frmDetail::~frmDetail()
{
    Forms::unload(this);
}

void frmDetail::closeEvent(QCloseEvent *event)
{
    Forms::unload(this);
    QWidget::closeEvent(event);
}

void frmDetail::setDateWindow(const QString &table, const QDate &day)
{
    m_table = table;
    m_day = day;
    // Clearing the codes drops any stock from an earlier call; the valid day is what isDateWindow
    // tests.
    m_codes.clear();
    setWindowTitle(dateCaption(day));
    Forms::setTag(this, table);
}

void frmDetail::setStockWindow(const QString &table, const QStringList &codes, const QString &name,
                               const QString &year)
{
    m_table = table;
    // An invalid day marks this as a stock window for isDateWindow.
    m_day = QDate();
    // The rows are the stock's as they hold its code, with the blanks an
    // older register's rows may hold ("4321 ") or without them; the caption,
    // which names the output's file, bears it without them.
    m_codes = codes;
    // Only the first code goes into the caption: codes {"4321 ", "4321"}, name "ABC" and year
    // "2020" give "4321ABC_2020年".
    setWindowTitle(Vb::Trim(codes.value(0)) + Vb::Trim(name) + QLatin1Char('_') + Vb::Trim(year) + QStringLiteral("年"));
    Forms::setTag(this, table);
}

void frmDetail::setRows(const QList<PriceTables::GridRow> &rows)
{
    // Updates stay off while every cell is replaced. The row count is set first, so that each
    // setItem lands in a row that exists.
    fgrDetail->setUpdatesEnabled(false);
    fgrDetail->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < 9; ++c) {
            auto *item = new QTableWidgetItem(rows.at(r).value(c));
            // Columns 3 to 8 hold figures and are right-aligned, except column 7, the day's change
            // (前日比), which stays left-aligned.
            if (c >= 3 && c != 7)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            fgrDetail->setItem(r, c, item);
        }
    }
    // The last row becomes current, so an immediate double-click or a call to currentDataRow sees
    // it.
    if (!rows.isEmpty())
        fgrDetail->setCurrentCell(int(rows.size()) - 1, 0);
    // A column is widened to its longest text, never narrowed.
    for (int c = 0; c < 9; ++c) {
        // sizeHintForColumn is called through the QAbstractItemView base, where it is public.
        const int want = static_cast<QAbstractItemView *>(fgrDetail)->sizeHintForColumn(c);
        if (want > fgrDetail->columnWidth(c))
            fgrDetail->setColumnWidth(c, want);
    }
    fgrDetail->setUpdatesEnabled(true);
}

int frmDetail::currentDataRow() const
{
    const int r = fgrDetail->currentRow();
    return (r >= 0 && r < fgrDetail->rowCount()) ? r : -1;
}

void frmDetail::fgrDetail_DblClick()
{
    const int r = currentDataRow();
    if (r < 0)
        return;
    const auto cell = [this, r](int c) {
        const QTableWidgetItem *it = fgrDetail->item(r, c);
        return it ? it->text() : QString();
    };
    // The editor runs modally and blocks here. This method does not refill the grid afterwards, so
    // an update shows only when the rows are set again.
    frmRecord editor(this);
    editor.setTable(Forms::tag(this));
    editor.setYMD(cell(0));
    editor.setSCode(cell(1));
    editor.ShowRecord();
    editor.exec();
}

} // namespace Vesslor
