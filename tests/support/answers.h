#pragma once
#include <QStringList>
#include <functional>
#include <memory>

// Answers the next modal boxes one after the other as a user would, clicking
// `buttons` in turn; each box's text is kept in `seen`.
void answerInTurn(const QStringList &buttons, std::shared_ptr<QStringList> seen);

// Runs `run` and answers every modal box it shows, as a user would: はい to a
// question, OK to any other; the windows named in `own` (the dialog that
// runs) are left alone. Returns the boxes' texts in order. However many boxes
// come (a box for every row, say), the run ends. `seeing`, when given, is
// handed each box's text before it is answered: what the user could do
// meanwhile.
QStringList answerEveryBox(const std::function<void()> &run, const QStringList &own = {},
                           const std::function<void(const QString &)> &seeing = {});
