#pragma once
#include <QStringList>
#include <memory>

// Answers the next modal boxes one after the other as a user would, clicking
// `buttons` in turn; each box's text is kept in `seen`.
void answerInTurn(const QStringList &buttons, std::shared_ptr<QStringList> seen);
