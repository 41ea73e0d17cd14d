/*
 * Answers modal boxes during tests. answerInTurn queues one button for each expected box through
 * ModalAnswer::act and records each box's text. answerEveryBox polls the active modal widget every
 * 20 ms while run executes, and clicks a fixed answer on each new box.
 */
#include "answers.h"

#include "modalanswer.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {
// A box is answered before the handler for the next one is armed, so the list is used one box at a
// time. seen and last are shared pointers because they must outlive this call for the queued
// handlers.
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

QStringList answerEveryBox(const std::function<void()> &run, const QStringList &own,
                           const std::function<void(const QString &)> &seeing)
{
    QStringList seen;
    QPointer<QWidget> last;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget *w = QApplication::activeModalWidget();
        // The box just answered, a box not yet visible, and any box whose object name is in own
        // are skipped. Questions containing しますか？ get はい; every other box gets OK.
        if (!w || !w->isVisible() || w == last || own.contains(w->objectName()))
            return;
        last = w;
        const QString text = ModalAnswer::textOf(w);
        seen << text;
        if (seeing)
            seeing(text);
        ModalAnswer::click(w, text.contains(QStringLiteral("しますか？")) ? QStringLiteral("はい") : QStringLiteral("OK"));
    });
    timer.start();
    // The timer fires only while run spins an event loop, such as a modal exec, and it stops when
    // it leaves scope on return.
    run();
    return seen;
}
