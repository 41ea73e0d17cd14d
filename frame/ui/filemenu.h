#pragma once
#include <QString>

class mdiKabrelo;

// The frame's file menu ("ﾌｧｲﾙ(&F)"): the personal-data file (start anew,
// save, load; hidden entries), the stock-addition import, closing every child
// window and ending the program.
namespace FileMenu {
void mnuPNew_Click(mdiKabrelo *frame);
void mnuPSave_Click(mdiKabrelo *frame);
void mnuPLoad_Click(mdiKabrelo *frame);
void mnuFstock_file_Click(mdiKabrelo *frame);
void mnuFChild_Click(mdiKabrelo *frame);
void mnuFEnd_Click(mdiKabrelo *frame);

// The personal-data file named on the command line, loaded as the frame
// loads; true when it was loaded.
bool loadAtStart(const QString &path);

// Wires the entries above to their commands and gives the personal-data
// file its questions and reports.
void connect(mdiKabrelo *frame);
}
