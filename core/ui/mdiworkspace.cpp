/*
 * Holds the registered workspace in a guarded pointer that existing() reads.
 */
#include "mdiworkspace.h"

#include <QPointer>

namespace {

QPointer<MdiWorkspace> g_workspace;

} // namespace

MdiWorkspace *MdiWorkspace::existing()
{
    return g_workspace;
}

void MdiWorkspace::registerWorkspace(MdiWorkspace *workspace)
{
    g_workspace = workspace;
}

MdiWorkspace::MdiWorkspace(QWidget *parent)
    : QMainWindow(parent)
{
}

MdiWorkspace::~MdiWorkspace()
{
    // Cleared now, before the base destructors delete the child windows that look it up; a
    // different registered workspace stays.
    if (g_workspace == this)
        g_workspace = nullptr;
}

MdiWorkspace::RunningLoop::RunningLoop(MdiWorkspace *) {}
