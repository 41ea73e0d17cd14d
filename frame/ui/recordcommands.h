#pragma once

#include <QString>

class mdiKabrelo;

// The frame's commands that open the stock register's record editor and
// registration wizard.
namespace RecordCommands {
// "銘柄URLの保存": the page of the active browser window as a stock record.
void mnuFSave_Click(mdiKabrelo *frame);
// "銘柄URLの読込": the record of a stock picked in the list picker.
void mnuFLoad_Click();
// "銘柄登録ｳｲｻﾞｰﾄﾞ(&M)": the registration wizard, modal.
void mnuGstock_Click();
// The code a registered stock's title ends in: of a title of n characters,
// characters n - 5 to n - 2 ("… 1234.t" gives "1234"); nothing when the
// title is shorter than six characters.
bool codeFromTitle(const QString &title, QString *code);
// Wires the entries, and the price list's record command.
void connect(mdiKabrelo *frame);
}
