#pragma once
#include <QString>

// The program's own modal message box (see clsMsgBox): answers with the
// runtime's numbers (1 OK, 2 キャンセル, 4 再試行, 5 無視, 6 はい, 7 いいえ), 0 at
// once while another of these boxes is open. left and top are in twips, 0
// centres on the screen.
qint16 userMsgBox(const QString &text, qint32 style = 0, const QString &caption = QString(),
                  qint32 left = 0, qint32 top = 0);
