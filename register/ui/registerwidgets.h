#pragma once
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// Controls of the register's windows, named and placed in twips. A size of 0
// lets the control take the size its text needs (an auto-sized label);
// texts that do not fit are set a little smaller.
namespace RegisterWidgets {
QLabel *label(QWidget *parent, const char *name, const QString &text, int left, int top, int width = 0, int height = 0);
QLineEdit *edit(QWidget *parent, const char *name, int left, int top, int width, int height, int maxLength = 0);
QCheckBox *check(QWidget *parent, const char *name, const QString &text, int left, int top, int width = 0, int height = 255);
QRadioButton *option(QWidget *parent, const char *name, int index, const QString &text, int left, int top,
                     int width = 0, int height = 255);
// A frame with its caption on the top border line, as the windows were drawn.
QGroupBox *frame(QWidget *parent, const char *name, const QString &title, int left, int top, int width, int height);
QComboBox *dropDown(QWidget *parent, const char *name, int left, int top, int width, int height = 300);
QPushButton *button(QWidget *parent, const char *name, const QString &text, int left, int top, int width, int height);
// A background colour &HBBGGRR on a box.
void setBack(QWidget *w, qint32 colour);
}
