/*
 * Parented to the window and filtering its events. On each paint that comes once answered holds
 * text and while no frmMsgBox form is open, it appends the probe's value to notes.
 */
#include "paintwitness.h"

#include "forms.h"

#include <QEvent>
#include <QWidget>

PaintWitness::PaintWitness(QWidget *window, std::shared_ptr<QStringList> answered, std::function<qint64()> probe)
    : QObject(window)
    , m_answered(std::move(answered))
    , m_probe(std::move(probe))
{
    window->installEventFilter(this);
}

bool PaintWitness::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && !m_answered->isEmpty()) {
        bool boxOpen = false;
        for (QWidget *w : Forms::all())
            boxOpen = boxOpen || Forms::name(w) == QLatin1String("frmMsgBox");
        if (!boxOpen)
            notes << m_probe();
    }
    // Returns the base result, so the paint itself always goes through.
    return QObject::eventFilter(watched, event);
}
