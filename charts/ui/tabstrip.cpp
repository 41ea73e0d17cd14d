/*
 * Keeps the tabs as checkable tool buttons in one exclusive button group, each button's id equal
 * to its position and its Tag held at the same index in m_tags. Every change to the tab count or
 * row count rebuilds the row layouts in relayout, which regroups the same buttons into rows of
 * equal count. The strip filters every button's events itself, so the arrow keys move the checked
 * tab and releases pass on as signals.
 */
#include "tabstrip.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QKeyEvent>
#include <QToolButton>

TabStrip::TabStrip(QWidget *parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this))
    , m_rowsLayout(new QVBoxLayout(this))
{
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    // Exclusive, so checking one tab unchecks the rest and checkedId names the one current tab.
    m_group->setExclusive(true);
}

int TabStrip::addTab(const QString &caption, const QString &tag)
{
    auto *b = new QToolButton(this);
    b->setText(caption);
    b->setCheckable(true);
    b->setAutoRaise(false);
    b->setFocusPolicy(Qt::StrongFocus);
    // Ignored across lets the stretch factors set in relayout share out each row's width, rather
    // than the captions' own size hints.
    b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    // The strip sees the button's mouse and key events in eventFilter before the button does.
    b->installEventFilter(this);
    // The id is the count before the append, so button ids and m_tags indexes stay equal and
    // tab(i) and tabTag(i) name the same tab.
    const int index = m_tags.size();
    m_group->addButton(b, index);
    m_tags << tag;
    // The first tab starts checked, so currentIndex is 0 rather than -1 once any tab exists.
    if (index == 0)
        b->setChecked(true);
    relayout();
    return index;
}

void TabStrip::setRows(int rows)
{
    // A row count below 1 becomes 1, which keeps the divisions in relayout and fitCaptions off
    // zero.
    m_rows = std::max(1, rows);
    relayout();
}

void TabStrip::relayout()
{
    // Only the layout items are deleted: the buttons stay children of the strip and are added
    // again below.
    while (QLayoutItem *item = m_rowsLayout->takeAt(0)) {
        if (QLayout *row = item->layout()) {
            while (QLayoutItem *inner = row->takeAt(0))
                delete inner;
        }
        delete item;
    }
    const int n = m_tags.size();
    // Tabs per row, rounded up: 7 tabs in 3 rows gives rows of 3, 3 and 1, while 4 tabs in 3 rows
    // gives two rows of 2.
    const int perRow = std::max(1, (n + m_rows - 1) / m_rows);
    QHBoxLayout *row = nullptr;
    for (int i = 0; i < n; ++i) {
        if (i % perRow == 0) {
            row = new QHBoxLayout;
            row->setSpacing(0);
            m_rowsLayout->addLayout(row);
        }
        QAbstractButton *b = m_group->button(i);
        // Each tab takes a share of its row after the length of its caption.
        row->addWidget(b, std::max(1, b->sizeHint().width()));
    }
}

// Steps down by half a point while any row's summed hint widths exceed the strip's width, never
// going under `smallest`: from 9 with smallest 8 it tries 8.5 and 8, then stops, since 7.5 is
// under 8.
void TabStrip::fitCaptions(double smallest)
{
    const int n = m_tags.size();
    const int perRow = std::max(1, (n + m_rows - 1) / m_rows);
    auto fits = [&] {
        for (int first = 0; first < n; first += perRow) {
            int w = 0;
            for (int i = first; i < std::min(n, first + perRow); ++i)
                w += m_group->button(i)->sizeHint().width();
            if (w > width())
                return false;
        }
        return true;
    };
    QFont f = font();
    while (!fits() && f.pointSizeF() - 0.5 >= smallest) {
        f.setPointSizeF(f.pointSizeF() - 0.5);
        // The buttons take the strip's font, so their size hints shrink with it and the next
        // fits() check sees the new widths.
        setFont(f);
    }
    // Rebuilt so the stretch factors follow the new hints.
    relayout();
}

int TabStrip::count() const
{
    return m_tags.size();
}

int TabStrip::currentIndex() const
{
    // -1 while there are no tabs.
    return m_group->checkedId();
}

void TabStrip::setCurrentIndex(int index)
{
    if (QAbstractButton *b = m_group->button(index)) {
        b->setChecked(true);
        // Focus moves along, so the next arrow key arrives at the new button and passes through
        // this filter again.
        b->setFocus();
    }
}

QString TabStrip::tabTag(int index) const
{
    // An index out of range gives an empty string.
    return m_tags.value(index);
}

QString TabStrip::tabText(int index) const
{
    QAbstractButton *b = m_group->button(index);
    return b ? b->text() : QString();
}

QAbstractButton *TabStrip::tab(int index) const
{
    return m_group->button(index);
}

bool TabStrip::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        const bool handled = QWidget::eventFilter(watched, event);
        // The click selects the tab first; the page follows the release.
        if (auto *b = qobject_cast<QAbstractButton *>(watched))
            b->setChecked(true);
        // Emitted after the check, so an owner that reads currentIndex sees the released tab.
        emit released();
        return handled;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            // From tab 0, Left gives -1, which is out of range: nothing changes, yet the key is
            // still consumed.
            const int next = currentIndex() + (key == Qt::Key_Left ? -1 : 1);
            if (next >= 0 && next < count())
                setCurrentIndex(next);
            return true;
        }
        break;
    }
    case QEvent::KeyRelease:
        // Passed on without being consumed.
        emit keyReleased(static_cast<QKeyEvent *>(event)->key());
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
