/*
 * Finds the frame among the loaded windows by name, then switches each named entry of the chosen
 * group under it and, for group 2 only, four Toolbar2 buttons found by key or else by position.
 */
#include "menuenabled.h"

#include "forms.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QWidget>

namespace {

// Returns the first window named mdiKabrelo in Forms::all() order, or nothing when the frame is
// not loaded.
QWidget *frame()
{
    for (QWidget *w : Forms::all())
        if (Forms::name(w) == QLatin1String("mdiKabrelo"))
            return w;
    return nullptr;
}

// Toolbar2: separator, "MWizard", separator, then the four buttons that act on
// the selected window at positions 4 to 7.
constexpr int kFirstSwitchedButton = 4;

// Matches the key against objectName first, then a "Key" property. The position is 1-based, so
// position 4 reads list index 3, and a separator there gives nothing rather than a wrong button.
QAction *toolbarButton(QToolBar *bar, const QString &key, int position)
{
    const QList<QAction *> actions = bar->actions();
    for (QAction *a : actions)
        if (a->objectName() == key || a->property("Key").toString() == key)
            return a;
    QAction *byPosition = actions.value(position - 1, nullptr);
    return (byPosition && !byPosition->isSeparator()) ? byPosition : nullptr;
}

} // namespace

QStringList menuGroupEntries(qint32 group)
{
    switch (group) {
    case 0: return {QStringLiteral("mnuFSave")};
    case 1: return {QStringLiteral("mnuECopy"), QStringLiteral("mnuECut"), QStringLiteral("mnuEDelete")};
    case 2:
        return {QStringLiteral("mnuMOnChace"), QStringLiteral("mnuMOffChace"), QStringLiteral("mnuMPage"),
                QStringLiteral("mnuMzaraba"),  QStringLiteral("mnuMchart"),    QStringLiteral("mnuMsave"),
                QStringLiteral("mnuMUpdate")};
    case 3: return {QStringLiteral("mnuVModoru"), QStringLiteral("mnuVSusumu")};
    default: return {};
    }
}

QStringList menuGroupButtons(qint32 group)
{
    if (group != 2)
        return {};
    return {QStringLiteral("Update"), QStringLiteral("HomePage"), QStringLiteral("Zaraba"), QStringLiteral("CChart")};
}

void Set_MenuEnabled(bool enabled, qint32 group)
{
    QWidget *mdi = frame();
    if (!mdi)
        return;
    for (const QString &entry : menuGroupEntries(group)) {
        // findChildren searches recursively and returns every action with that objectName, so
        // duplicates are all switched.
        const QList<QAction *> actions = mdi->findChildren<QAction *>(entry);
        for (QAction *a : actions)
            a->setEnabled(enabled);
        // An entry that is a submenu has no QAction of that name, only a QMenu, whose menuAction
        // carries the enabled state.
        if (actions.isEmpty())
            for (QMenu *m : mdi->findChildren<QMenu *>(entry))
                m->menuAction()->setEnabled(enabled);
    }
    const QStringList buttons = menuGroupButtons(group);
    if (buttons.isEmpty())
        return;
    QToolBar *bar = mdi->findChild<QToolBar *>(QStringLiteral("Toolbar2"));
    if (!bar)
        return;
    // Example: the third key, "Zaraba", falls back to position 4 + 2 = 6.
    for (int i = 0; i < buttons.size(); ++i)
        if (QAction *a = toolbarButton(bar, buttons.at(i), kFirstSwitchedButton + i))
            a->setEnabled(enabled);
}
