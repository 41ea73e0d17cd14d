#pragma once
#include <QString>

class QWidget;

namespace FormClose {
// Unloads a loaded window: a child window closes with its child frame, any
// other window by itself; each runs its own unload handling.
void unload(QWidget *form);
// Walks the loaded windows from the last to the first and unloads every one
// named `name`.
void unloadNamed(const QString &name);
// Walks the loaded windows from the last to the first and unloads every one
// but `keep`.
void unloadAllBut(const QWidget *keep);
}
