#pragma once
#include <QString>
#include <QStringView>

// What a message adds after a value it quotes when the value holds
// full-width letters, digits or signs: "１" in a message reads as 1, and the
// user would not see why a number was refused. "（全角）" when every
// character of the value is one, "（全角の「２」を含む）" naming the first when
// only some are; "" when none is. Only the first `limit` characters are
// looked at, as a message quotes no more.
QString widthNote(QStringView text, qsizetype limit = 100);

// The text with those full-width forms as their ASCII twins ("１" as 1, the
// full-width space as a blank): a value as the user meant it when a Japanese
// input method typed it.
QString halfWidthForms(QStringView text);
