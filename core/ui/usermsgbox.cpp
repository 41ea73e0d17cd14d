/*
 * Forwards to the object MsgBoxObj() returns and narrows its answer to 16 bits.
 */
#include "usermsgbox.h"

#include "clsmsgbox.h"

qint16 userMsgBox(const QString &text, qint32 style, const QString &caption, qint32 left, qint32 top)
{
    return qint16(MsgBoxObj().userMsgBox(text, style, caption, left, top));
}
