#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class QScrollArea;

// The end of a CSV import that names more files than a message box can
// show: the whole text in a box that scrolls, every file on its line, so the
// user can read each one however many there are (and select and copy them).
// Kept within the screen.
class ImportReportBox : public QDialog
{
    Q_OBJECT
public:
    // style: the message box's (16 critical, 48 warning, 64 information).
    ImportReportBox(const QString &text, int style, QWidget *parent = nullptr);

    // Whether a text has more lines than the message box shows whole.
    static bool needed(const QString &text);
    // Shows the text modally: in this box when needed(), else in the
    // program's message box.
    static void tell(const QString &text, int style, QWidget *parent);

    QLabel *lblText = nullptr;
    QScrollArea *scrText = nullptr;
    QPushButton *cmdOK = nullptr;
};
