#include "usermsgbox.h"

#include "msgbox.h"

qint16 userMsgBox(const QString &text, qint32 style, const QString &caption, qint32, qint32)
{
    return qint16(Vb::MsgBox(text, style, caption));
}
