/*
 * Sets the shared form font, then the application icon from picture 0.
 */
#include "programlook.h"

#include "msgboxpictures.h"
#include "vbfont.h"

#include <QApplication>
#include <QIcon>

void useProgramLook()
{
    VbFont::useFormFont();
    QApplication::setWindowIcon(QIcon(msgBoxPicture(0)));
}
