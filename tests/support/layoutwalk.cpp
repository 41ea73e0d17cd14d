#include "layoutwalk.h"

#include "titlebar.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QWidget>

namespace {

QString nameOf(const QWidget *w)
{
    const QString name = w->objectName();
    return QStringLiteral("%1 (%2)").arg(name.isEmpty() ? QStringLiteral("?") : name,
                                         QString::fromLatin1(w->metaObject()->className()));
}

QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Inside a list or grid, or the scrolled contents of a scroll area: such a
// control moves under its viewport by design.
bool scrolled(const QWidget *w, const QWidget *window)
{
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractItemView *>(p))
            return true;
        if (auto *area = qobject_cast<const QAbstractScrollArea *>(p->parentWidget()); area && area->viewport() == p
            && !qobject_cast<const QMdiArea *>(area))
            return true;
    }
    return false;
}

// The text a control draws, empty for one that draws none.
QString drawnText(const QWidget *w)
{
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->pixmap().isNull() ? l->text() : QString();
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    if (auto *g = qobject_cast<const QGroupBox *>(w))
        return g->title();
    return {};
}

// Where the control's text stands, in the control's own coordinates: a frame
// draws its caption where the style puts it; a label
// lays its text out by its alignment and cuts it at its edges; an option's or
// a button's caption is one line high across the control, centred down it.
QRect textRect(const QWidget *w)
{
    if (auto *g = qobject_cast<const QGroupBox *>(w)) {
        QStyleOptionGroupBox option;
        option.initFrom(g);
        option.text = g->title();
        option.textAlignment = g->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        return g->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, g).intersected(g->rect());
    }
    const QFontMetrics fm(w->font());
    if (auto *l = qobject_cast<const QLabel *>(w)) {
        const QRect area = l->contentsRect();
        const int flags = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0) | Qt::TextShowMnemonic;
        QRect text = fm.boundingRect(area, flags, l->text());
        // One line's ink starts and ends within its glyphs' bearings.
        if (!l->wordWrap() && !l->text().contains(QLatin1Char('\n')) && !l->text().isEmpty()) {
            text.setLeft(text.left() + std::max(0, fm.leftBearing(l->text().front())));
            text.setRight(text.right() - std::max(0, fm.rightBearing(l->text().back())));
        }
        return text.intersected(l->rect());
    }
    const int h = std::min(fm.height(), w->height());
    return QRect(0, (w->height() - h) / 2, w->width(), h);
}

// The room inside a frame's lines, in the frame's coordinates: where the
// style puts the frame's contents (the frame's own drawing of its lines
// follows the same measures, its caption above them or on the top one).
QRect insideLines(const QGroupBox *box)
{
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = box->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box->isCheckable())
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (box->isFlat())
        option.features |= QStyleOptionFrame::Flat;
    return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, box);
}

// Whether the widget paints its whole area: a label or a bare container
// without a background of its own lets what lies behind it show through.
bool opaque(const QWidget *w)
{
    if (w->autoFillBackground() || w->testAttribute(Qt::WA_OpaquePaintEvent)
        || w->styleSheet().contains(QLatin1String("background")))
        return true;
    return !qobject_cast<const QLabel *>(w) && !qobject_cast<const QGroupBox *>(w)
           && QLatin1String(w->metaObject()->className()) != QLatin1String("QWidget")
           && QLatin1String(w->metaObject()->className()) != QLatin1String("QFrame");
}

// The part of `w` that shows: its rectangle, or its mask where it has one,
// in window coordinates.
QRegion shownRegion(const QWidget *w, const QWidget *window)
{
    const QRegion own = w->mask().isEmpty() ? QRegion(w->rect()) : w->mask();
    return own.translated(w->mapTo(window, QPoint(0, 0)));
}

} // namespace

QStringList layoutFaults(const QWidget *window, const QHash<QString, QString> &exempt)
{
    QStringList faults;
    const QString windowName = window->objectName();
    auto skipped = [&](const QWidget *w) {
        return exempt.contains(w->objectName()) || exempt.contains(windowName + QLatin1Char('/') + w->objectName());
    };
    auto fault = [&](const QWidget *w, const QString &what) {
        faults << QStringLiteral("%1/%2: %3").arg(windowName, nameOf(w), what);
    };

    // A window with a title bar shows its title whole.
    if (window->isWindow() && !(window->windowFlags() & Qt::FramelessWindowHint)
        && !window->windowTitle().isEmpty() && !skipped(window)) {
        const int needed = TitleBar::widthFor(window->windowTitle());
        if (window->width() < needed)
            fault(window, QStringLiteral("%1 px wide, its title \"%2\" needs %3")
                              .arg(window->width())
                              .arg(window->windowTitle())
                              .arg(needed));
    }

    const QList<QWidget *> all = window->findChildren<QWidget *>();
    for (const QWidget *w : all) {
        if (w->isWindow() || !w->isVisibleTo(window) || skipped(w))
            continue;
        const QWidget *parent = w->parentWidget();

        // A child window opens and stays inside the workspace.
        if (auto *sub = qobject_cast<const QMdiSubWindow *>(w)) {
            if (sub->isMinimized())
                continue;
            const QWidget *area = sub->mdiArea() ? sub->mdiArea()->viewport() : parent;
            if (!area->rect().contains(sub->geometry()))
                fault(w, QStringLiteral("lies at %1, beyond the workspace's %2 x %3")
                             .arg(rectText(sub->geometry()))
                             .arg(area->width())
                             .arg(area->height()));
            continue;
        }
        if (scrolled(w, window) || w->width() <= 0 || w->height() <= 0)
            continue;

        // Every control inside its parent, not cut by its edge. A control
        // wholly beyond the edge is not shown at all (a small view of a larger
        // design, a panel parked aside); a bare label is as large as its text.
        auto *bareLabel = qobject_cast<const QLabel *>(w);
        if (bareLabel && (bareLabel->frameShape() != QFrame::NoFrame || opaque(bareLabel)))
            bareLabel = nullptr;
        const QRect placed = bareLabel ? textRect(w).translated(w->pos()) : w->geometry();
        if (parent->rect().intersects(placed) && !parent->rect().contains(placed))
            fault(w, QStringLiteral("at %1 is cut by the edge of its parent %2 of %3 x %4")
                         .arg(rectText(placed), nameOf(parent))
                         .arg(parent->width())
                         .arg(parent->height()));

        const QString text = drawnText(w);
        if (text.trimmed().isEmpty())
            continue;
        const QRect textHere = textRect(w);
        if (textHere.isEmpty())
            continue;

        // A text in a frame stays clear of the frame's lines.
        if (auto *box = qobject_cast<const QGroupBox *>(parent)) {
            const QRect inside = insideLines(box);
            const QRect text = textHere.translated(w->pos());
            if (!inside.contains(text))
                fault(w, QStringLiteral("text at %1 runs over the lines of frame %2 (inside them: %3)")
                             .arg(rectText(text), nameOf(box), rectText(inside)));
        }

        // A text is either shown or wholly covered by what stands in front of
        // it. What its containers cut away (their edges, their masks) is not
        // shown in the first place.
        QRegion textInWindow = QRegion(textHere.translated(w->mapTo(window, QPoint(0, 0))));
        for (const QWidget *a = parent; a && a != window; a = a->parentWidget())
            textInWindow &= shownRegion(a, window);
        if (textInWindow.isEmpty())
            continue;
        QRegion cover;
        QStringList covering;
        for (const QWidget *c = w; c && c != window; c = c->parentWidget()) {
            const QWidget *holder = c->parentWidget();
            if (!holder)
                break;
            const QObjectList &siblings = holder->children();
            for (qsizetype i = siblings.indexOf(c) + 1; i < siblings.size(); ++i) {
                auto *front = qobject_cast<const QWidget *>(siblings.at(i));
                if (!front || front->isWindow() || !front->isVisibleTo(window) || !opaque(front))
                    continue;
                const QRegion shown = shownRegion(front, window);
                if (shown.intersects(textInWindow)) {
                    cover += shown;
                    covering << nameOf(front);
                }
            }
        }
        const QRegion covered = textInWindow.intersected(cover);
        if (!covered.isEmpty() && !textInWindow.subtracted(cover).isEmpty())
            fault(w, QStringLiteral("text \"%1\" shows partly beside %2 in front of it")
                         .arg(text.left(30), covering.join(QStringLiteral(", "))));
    }
    return faults;
}
