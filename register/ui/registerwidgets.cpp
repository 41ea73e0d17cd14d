/*
 * Builds the register windows' controls from twip coordinates: each factory creates the widget
 * under its parent, sets its object name and converts the rectangle to pixels. label, edit, check
 * and button go through placed(), which sizes the control to its text when the width is zero.
 * option repeats that rule and also records a control-array index. frame and dropDown always take
 * the given rectangle.
 */
#include "registerwidgets.h"

#include "controlarray.h"
#include "forms.h"
#include "titlebar.h"
#include "twips.h"
#include "vbfont.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

template<typename T>
T *placed(T *w, const char *name, int left, int top, int width, int height)
{
    w->setObjectName(QLatin1String(name));
    if (width > 0) {
        w->setGeometry(TwipsRect::toPixels(left, top, width, height));
    } else {
        w->adjustSize();
        w->move(Twips::toPixels(left), Twips::toPixels(top));
    }
    return w;
}

} // namespace

QLabel *RegisterWidgets::label(QWidget *parent, const char *name, const QString &text, int left, int top, int width,
                               int height)
{
    return placed(new QLabel(text, parent), name, left, top, width, height);
}

QLineEdit *RegisterWidgets::edit(QWidget *parent, const char *name, int left, int top, int width, int height,
                                 int maxLength)
{
    auto *e = placed(new QLineEdit(parent), name, left, top, width, height);
    // A maxLength of 0 or less keeps QLineEdit's own limit.
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QCheckBox *RegisterWidgets::check(QWidget *parent, const char *name, const QString &text, int left, int top, int width,
                                  int height)
{
    return placed(new QCheckBox(text, parent), name, left, top, width, height);
}

QRadioButton *RegisterWidgets::option(QWidget *parent, const char *name, int index, const QString &text, int left,
                                      int top, int width, int height)
{
    auto *o = new QRadioButton(text, parent);
    o->setObjectName(QLatin1String(name));
    if (width > 0) {
        o->setGeometry(TwipsRect::toPixels(left, top, width, height));
    } else {
        o->adjustSize();
        o->move(Twips::toPixels(left), Twips::toPixels(top));
    }
    // The index lets several options share one name, as Option1 0 to 3 do in the record editor.
    ControlArray::setIndex(o, index);
    return o;
}

QGroupBox *RegisterWidgets::frame(QWidget *parent, const char *name, const QString &title, int left, int top, int width,
                                  int height)
{
    auto *g = new QGroupBox(title, parent);
    g->setObjectName(QLatin1String(name));
    // The caption sits on the top border line, so a frame's controls have
    // room under it even in the low frames of the record editor.
    g->setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 7px; }"
                                    "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 2px; }"));
    g->setGeometry(TwipsRect::toPixels(left, top, width, height));
    return g;
}

QComboBox *RegisterWidgets::dropDown(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setGeometry(TwipsRect::toPixels(left, top, width, height));
    return c;
}

QPushButton *RegisterWidgets::button(QWidget *parent, const char *name, const QString &text, int left, int top,
                                     int width, int height)
{
    auto *b = placed(new QPushButton(text, parent), name, left, top, width, height);
    // With autoDefault off, a button answers Enter only when it is made default explicitly, as
    // cmdOK is.
    b->setAutoDefault(false);
    return b;
}

void RegisterWidgets::setUpDialog(QDialog *dialog, const char *name, const QString &caption, int width, int height)
{
    dialog->setObjectName(QLatin1String(name));
    dialog->setFont(VbFont::font(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    Forms::load(dialog);
    dialog->setWindowTitle(caption);
    TitleBar::design(dialog, TitleBar::closeOnly);
    // The fixed size stops resizing, so the twip layout of the controls stays in place.
    dialog->setFixedSize(Twips::toPixels(width), Twips::toPixels(height));
}
