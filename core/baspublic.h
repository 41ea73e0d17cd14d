#pragma once
#include <QString>
#include <QVariant>
#include <functional>

// The blank test of every input and value check: true for Null and for a value
// whose text is empty once blanks are trimmed from both ends. Half-width and
// full-width (ideographic) blanks both count: a user typing in a Japanese
// input method gets the one as easily as the other.
// A value that has no text (a list, a map) is reported as a program fault and
// counts as blank.
bool IsSpace(const QVariant &value);

// Who shows IsSpace's fault report (the windows library puts the program's
// message box here); the text holds the four report lines joined by CR LF.
void setIsSpaceReporter(std::function<void(const QString &report)> reporter);
