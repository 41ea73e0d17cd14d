/*
 * Names the menu entries of each numbered command group, and enables or disables a group by
 * looking each name up among the frame's descendant objects.
 */
#include "menugroups.h"

#include <QAction>
#include <QWidget>

QStringList MenuGroups::members(int group)
{
    switch (group) {
    case 0: return {QStringLiteral("mnuFSave")};
    case 1: return {QStringLiteral("mnuECopy"), QStringLiteral("mnuECut"), QStringLiteral("mnuEDelete")};
    case 2:
        return {QStringLiteral("mnuMOnChace"), QStringLiteral("mnuMOffChace"), QStringLiteral("mnuMPage"),
                QStringLiteral("mnuMzaraba"), QStringLiteral("mnuMchart"), QStringLiteral("mnuMsave"),
                QStringLiteral("mnuMUpdate")};
    case 3: return {QStringLiteral("mnuVModoru"), QStringLiteral("mnuVSusumu")};
    // Other group numbers give an empty list, so switching them changes nothing.
    default: return {};
    }
}

void MenuGroups::switchGroup(QWidget *frame, bool enabled, int group)
{
    if (!frame)
        return;
    // findChild searches recursively; a name with no match is skipped.
    for (const QString &name : members(group))
        if (QAction *a = frame->findChild<QAction *>(name))
            a->setEnabled(enabled);
}
