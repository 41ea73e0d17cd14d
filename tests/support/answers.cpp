#include "answers.h"

#include "modalanswer.h"

#include <QPointer>
#include <QWidget>

namespace {
void next(QStringList buttons, std::shared_ptr<QStringList> seen, std::shared_ptr<QPointer<QWidget>> last)
{
    if (buttons.isEmpty())
        return;
    ModalAnswer::act([buttons, seen, last](QWidget *w) {
        // The box just answered may still be closing: wait for the next one.
        if (*last && (*last)->isVisible()) {
            next(buttons, seen, last);
            return;
        }
        *last = w;
        *seen << ModalAnswer::textOf(w);
        ModalAnswer::click(w, buttons.first());
        next(buttons.mid(1), seen, last);
    });
}
}

void answerInTurn(const QStringList &buttons, std::shared_ptr<QStringList> seen)
{
    next(buttons, seen, std::make_shared<QPointer<QWidget>>());
}
