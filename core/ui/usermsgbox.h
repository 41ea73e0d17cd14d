#pragma once
#include <QString>

// The program's own modal message box. Answers with the runtime's numbers
// (1 OK, 2 キャンセル, 4 再試行, 5 無視, 6 はい, 7 いいえ).
qint16 userMsgBox(const QString &text, qint32 style = 0, const QString &caption = QString(),
                  qint32 left = 0, qint32 top = 0);
