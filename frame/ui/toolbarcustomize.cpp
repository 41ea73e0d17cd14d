/*
 * Lets the user reorder and hide the buttons of one toolbar through a checkable list whose items
 * each carry their QAction. The constructor records the toolbar's first-seen action order as a
 * property on the toolbar itself, so every later dialog on that toolbar shares it. fillList copies
 * the toolbar into the list, and applyToToolbar writes the list back, order and visibility, after
 * each check change or move. reset restores the recorded order with every action shown and refills
 * the list.
 */
#include "toolbarcustomize.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Role under which each list item keeps its action as a QObject pointer.
constexpr int kActionRole = Qt::UserRole;

// The static cast relies on the item having been built by fillList, which stores its action under
// kActionRole.
QAction *actionOf(const QListWidgetItem *item)
{
    return static_cast<QAction *>(item->data(kActionRole).value<QObject *>());
}
} // namespace

frmToolbarCustomize::frmToolbarCustomize(QToolBar *toolbar, QWidget *parent)
    : QDialog(parent), m_toolbar(toolbar)
{
    // The first opening notes the toolbar as the program built it; later
    // openings find it changed, and "リセット" must still go back to the start.
    const char *builtOrder = "builtOrder";
    // The property sits on the toolbar, not the dialog, so only the first dialog ever opened on
    // this toolbar records it.
    if (!toolbar->property(builtOrder).isValid()) {
        QVariantList built;
        for (QAction *a : toolbar->actions())
            built << QVariant::fromValue<QObject *>(a);
        toolbar->setProperty(builtOrder, built);
    }
    // Entries that do not cast to QAction are skipped, so m_original holds only actions.
    for (const QVariant &v : toolbar->property(builtOrder).toList())
        if (auto *a = qobject_cast<QAction *>(v.value<QObject *>()))
            m_original << a;
    setObjectName(QStringLiteral("frmToolbarCustomize"));
    setWindowTitle(QStringLiteral("ツールバーのカスタマイズ"));
    lstButtons = new QListWidget;
    lstButtons->setObjectName(QStringLiteral("lstButtons"));
    lstButtons->setMinimumSize(260, 220);
    auto *up = new QPushButton(QStringLiteral("上へ(&U)"));
    up->setObjectName(QStringLiteral("cmdUp"));
    auto *down = new QPushButton(QStringLiteral("下へ(&D)"));
    down->setObjectName(QStringLiteral("cmdDown"));
    auto *resetButton = new QPushButton(QStringLiteral("リセット(&R)"));
    resetButton->setObjectName(QStringLiteral("cmdReset"));
    auto *close = new QPushButton(QStringLiteral("閉じる(&C)"));
    close->setObjectName(QStringLiteral("cmdClose"));
    connect(up, &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveSelected(1); });
    connect(resetButton, &QPushButton::clicked, this, &frmToolbarCustomize::reset);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // A check toggle fires itemChanged; fillList and moveSelected block it so their own edits do
    // not reapply a half-built list.
    connect(lstButtons, &QListWidget::itemChanged, this, [this] { applyToToolbar(); });

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(up);
    buttons->addWidget(down);
    buttons->addStretch();
    buttons->addWidget(resetButton);
    buttons->addWidget(close);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(lstButtons, 1);
    layout->addLayout(buttons);
    fillList();
}

void frmToolbarCustomize::fillList()
{
    // Without the blocker, each setCheckState below would call applyToToolbar on a partly filled
    // list; with two of five items listed, those two would be moved to the toolbar's end.
    const QSignalBlocker block(lstButtons);
    lstButtons->clear();
    for (QAction *a : m_toolbar->actions()) {
        // A separator is listed as 区切り and can be hidden or moved like a button; an empty
        // description falls back to the tooltip.
        QString text = a->isSeparator() ? QStringLiteral("区切り") : a->property("description").toString();
        if (text.isEmpty())
            text = a->toolTip();
        auto *item = new QListWidgetItem(a->icon(), text, lstButtons);
        item->setData(kActionRole, QVariant::fromValue<QObject *>(a));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(a->isVisible() ? Qt::Checked : Qt::Unchecked);
    }
}

void frmToolbarCustomize::applyToToolbar()
{
    QList<QAction *> order;
    for (int i = 0; i < lstButtons->count(); ++i) {
        QListWidgetItem *item = lstButtons->item(i);
        QAction *a = actionOf(item);
        a->setVisible(item->checkState() == Qt::Checked);
        order.append(a);
    }
    // Taking out every listed action and adding them all back in list order rebuilds the toolbar
    // in that order; hidden ones keep their place for a later re-check.
    for (QAction *a : order)
        m_toolbar->removeAction(a);
    m_toolbar->addActions(order);
}

void frmToolbarCustomize::moveSelected(int step)
{
    const int row = lstButtons->currentRow();
    const int to = row + step;
    // No selection gives row -1; the top row going up (0 to -1) or the bottom row going down also
    // does nothing.
    if (row < 0 || to < 0 || to >= lstButtons->count())
        return;
    {
        // The take and insert run silently, and the toolbar is rebuilt once afterwards.
        const QSignalBlocker block(lstButtons);
        QListWidgetItem *item = lstButtons->takeItem(row);
        lstButtons->insertItem(to, item);
        lstButtons->setCurrentRow(to);
    }
    applyToToolbar();
}

void frmToolbarCustomize::reset()
{
    // Every current action goes, including any added after the order was recorded; such an action
    // does not come back.
    for (QAction *a : m_toolbar->actions())
        m_toolbar->removeAction(a);
    for (QAction *a : m_original) {
        // Each recorded action returns visible, whatever its earlier check state.
        a->setVisible(true);
        m_toolbar->addAction(a);
    }
    fillList();
}
