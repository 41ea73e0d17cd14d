#pragma once
#include <QString>

class mdiKabrelo;
class QWidget;

// The frame, made the active window as a user's click makes it.
mdiKabrelo *activeFrame();

// Opens kabu.mdb at its place unless it is open already (a test that closed
// or replaced it leaves it closed). False with the reason in *error.
bool openKabuDbIfClosed(QString *error);

// A fresh start for a frame test: settings with the home page `home` named
// "テストホーム", no command line, no box seen yet, and the database open.
// False with the reason in *error when the database does not open.
bool freshFrameStart(const QString &home, QString *error);

// A stand-in for a child window of another kind (a price board, a chart), as
// the frame tells kinds apart: by Name. Loaded and shown in the frame.
QWidget *plainChild(mdiKabrelo *frame, const QString &name, const QString &caption);
