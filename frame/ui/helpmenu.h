#pragma once

class mdiKabrelo;

// The commands of the wizard and help menus that look after the program:
// starting Vesslor, the help page, the online help page, and compaction and
// repair of the database.
namespace HelpMenu {
void mnuGVesslor_Click(mdiKabrelo *frame);
void mnuHHelp_Click(mdiKabrelo *frame);
void mnuHonhelp_Click(mdiKabrelo *frame);
void mnuHmini_Click(mdiKabrelo *frame);
void mnuHrepare_Click(mdiKabrelo *frame);
// Wires the entries above to their commands.
void connect(mdiKabrelo *frame);
}
