/*
 * Checks the texts a window shows. It gathers the window and all its children and keeps each one
 * that is visible in the window, has a size, sits outside any item view and shows text. Exempt
 * names are skipped. It reports each text whose point size is below VbFont's smallest, and each
 * that VbFont::textFits rejects. A separate helper decides whether a caption holds an English
 * word.
 */
#include "textwalk.h"

#include "vbfont.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>

namespace {

// The text the control shows; empty for a control that shows none of its own.
QString shownText(const QWidget *w)
{
    // A label that shows a picture has no text of its own to check.
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->pixmap().isNull() ? l->text() : QString();
    // This is tested before the QAbstractButton case, which would otherwise give back the
    // icon-only button's hidden text.
    if (auto *t = qobject_cast<const QToolButton *>(w); t && t->toolButtonStyle() == Qt::ToolButtonIconOnly)
        return {}; // a picture; its text is the tool tip
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    if (auto *g = qobject_cast<const QGroupBox *>(w))
        return g->title();
    // All the captions are joined into one entry per tab bar; tabs "Pages" and "Print" give
    // "Pages|Print".
    if (auto *t = qobject_cast<const QTabBar *>(w)) {
        QStringList captions;
        for (int i = 0; i < t->count(); ++i)
            captions << t->tabText(i);
        return captions.join(QLatin1Char('|'));
    }
    return {};
}

// Inside a list or grid: its cells and editors are the grid's own business.
bool inItemView(const QWidget *w, const QWidget *window)
{
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(p))
            return true;
    return false;
}

} // namespace

QStringList textFaults(const QWidget *window, const QHash<QString, QString> &exempt)
{
    QStringList faults;
    const QString windowName = window->objectName();
    QList<const QWidget *> widgets{window};
    for (const QWidget *w : window->findChildren<QWidget *>())
        widgets << w;
    for (const QWidget *w : widgets) {
        // The window itself is always checked; a child is checked only when it is visible relative
        // to the window, so a hidden parent hides its whole subtree.
        if (w != window && !w->isVisibleTo(window))
            continue;
        if (w->width() <= 0 || w->height() <= 0 || inItemView(w, window))
            continue;
        const QString text = shownText(w);
        if (text.trimmed().isEmpty())
            continue;
        const QString name = w->objectName();
        if (exempt.contains(name) || exempt.contains(windowName + QLatin1Char('/') + name))
            continue;
        const QString where = QStringLiteral("%1/%2 (%3) \"%4\"")
                                  .arg(windowName, name.isEmpty() ? QStringLiteral("?") : name,
                                       QString::fromLatin1(w->metaObject()->className()), text.left(40));
        // The size asked for: the face may draw it on the nearest whole pixel.
        const QFont font = w->font();
        // A font set in pixels reports a pointSizeF of -1, so the point size that the font
        // resolves to is asked for instead.
        const double points = font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
        // The 0.01 margin keeps a size that is stored as, say, 7.999 from counting as smaller than
        // the minimum.
        if (points < VbFont::smallestPoints - 0.01)
            faults << where + QStringLiteral(": set at %1 pt").arg(points);
        if (!VbFont::textFits(w))
            faults << where + QStringLiteral(": needs more room than %1 x %2").arg(w->width()).arg(w->height());
    }
    return faults;
}

bool readsAsEnglish(QString caption)
{
    // The lookahead needs a small letter inside the word: "Save" matches, while "PDF" and a lone
    // "a" do not.
    static const QRegularExpression word(QStringLiteral("\\b(?=[A-Za-z]*[a-z])[A-Za-z]{2,}\\b"));
    return caption.remove(QLatin1Char('&')).contains(word);
}
