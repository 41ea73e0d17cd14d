#include "registerwidgets.h"

#include "controlarray.h"
#include "forms.h"
#include "twips.h"
#include "vbcolorui.h"
#include "vbfont.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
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
        VbFont::fitText(w);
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
    auto *o = placed(new QRadioButton(text, parent), name, left, top, width, height);
    ControlArray::setIndex(o, index);
    return o;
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
    b->setAutoDefault(false);
    return b;
}

void RegisterWidgets::setBack(QWidget *w, qint32 colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, VbColor::toQColor(colour, p));
    p.setColor(QPalette::Window, VbColor::toQColor(colour, p));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void RegisterWidgets::setUpDialog(QDialog *dialog, const char *name, const QString &caption, int width, int height)
{
    dialog->setObjectName(QLatin1String(name));
    dialog->setFont(VbFont::font(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    Forms::load(dialog);
    dialog->setWindowTitle(caption);
    dialog->setFixedSize(Twips::toPixels(width), Twips::toPixels(height));
}
