#include "usermsgbox.h"

#include "clsmsgbox.h"

qint32 userMsgBox(const QString &text, qint32 style, const QString &caption, qint32 left, qint32 top)
{
    return MsgBoxObj().userMsgBox(text, style, caption, left, top);
}
