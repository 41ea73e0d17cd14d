#pragma once
#include <QString>
#include <QStringList>
#include "waitlimit.h"
#include <functional>

class QWidget;

// Answers the next modal window as a user would: a timer waits for
// QApplication::activeModalWidget() and hands it to `act`, which clicks or
// types. The text of every answered window is kept for the test to read.
class ModalAnswer
{
public:
    // Clicks the button whose text (without "&") is `buttonText`, or else the
    // shown label with that text (the captions of the program's message box).
    static void clickButton(const QString &buttonText, int timeoutMs = WaitLimit::ms);
    // The same click on a window already in hand.
    static bool click(QWidget *w, const QString &buttonText);
    static void act(std::function<void(QWidget *)> act, int timeoutMs = WaitLimit::ms);
    // Opens a modal window with `open`, hands it to `look` as it stands, then
    // answers it with `button` (or closes it). Fails the running test when no
    // modal window opened.
    static void lookAndAnswer(const std::function<void()> &open, const std::function<void(QWidget *)> &look,
                              const QString &button = QString());
    // Texts of the windows answered so far (labels joined by "\n"), then cleared.
    static QStringList takeSeen();
    // The texts of a window's shown labels, in widget order.
    static QString textOf(QWidget *w);
};
