#pragma once
#include <QString>

class mdiKabrelo;
class QWidget;

// A stand-in for a child window of another kind (a price board, a chart), as
// the frame tells kinds apart: by Name. Loaded and shown in the frame.
QWidget *plainChild(mdiKabrelo *frame, const QString &name, const QString &caption);
