#pragma once
#include <QString>
#include <Qt>

class QCheckBox;
class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// Controls of the register's windows, named and placed in twips. A size of 0
// lets the control take the size its text needs (an auto-sized label).
namespace RegisterWidgets {
// A register dialog's start: its name, the Japanese system font it was laid
// out in, its place among the loaded windows, its caption, its title bar
// (the close box only) and its fixed size in twips.
void setUpDialog(QDialog *dialog, const char *name, const QString &caption, int width, int height);
QLabel *label(QWidget *parent, const char *name, const QString &text, int left, int top, int width = 0, int height = 0);
QLineEdit *edit(QWidget *parent, const char *name, int left, int top, int width, int height, int maxLength = 0);
QCheckBox *check(QWidget *parent, const char *name, const QString &text, int left, int top, int width = 0, int height = 255);
QRadioButton *option(QWidget *parent, const char *name, int index, const QString &text, int left, int top,
                     int width = 0, int height = 255);
// A frame with its caption on the top border line, as the windows were drawn.
QGroupBox *frame(QWidget *parent, const char *name, const QString &title, int left, int top, int width, int height);
QComboBox *dropDown(QWidget *parent, const char *name, int left, int top, int width, int height = 300);
QPushButton *button(QWidget *parent, const char *name, const QString &text, int left, int top, int width, int height);
}
