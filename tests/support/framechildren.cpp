/*
 * Makes a bare named widget, applies the form loader, then titles, sizes and shows it in the
 * frame.
 */
#include "framechildren.h"

#include "forms.h"
#include "mdikabrelo.h"

#include <QWidget>

QWidget *plainChild(mdiKabrelo *frame, const QString &name, const QString &caption)
{
    auto *w = new QWidget;
    w->setObjectName(name);
    Forms::load(w);
    w->setWindowTitle(caption);
    w->resize(120, 80);
    frame->showChild(w);
    return w;
}
