#pragma once

class QWidget;

// The one writer of a whole stock record (URL, COMPANY, TARGET). It reads the
// calling window's controls by name, so the record editor and the
// registration wizard carry controls of the same names and kinds:
// txtSCode, txtName, txtURL, chkChace, comGyou, the eight exchange check boxes
// chkToukyo … chkFukuoka, Option1(0 to 3), chkDow225/300/500, txtTarget(0, 1).
class clsDatabase
{
public:
    // True when the record was written; false when the stock was registered
    // and the user declined to overwrite it (its targets are still written),
    // and false after a failure, which writes nothing and is reported in the
    // "SaveStock" box.
    bool SaveStock(QWidget *window);
};
