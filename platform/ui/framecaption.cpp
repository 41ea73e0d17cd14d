/*
 * Restyles a group box so that its top margin puts the border line through the caption's middle.
 */
#include "framecaption.h"

#include <QGroupBox>

void putCaptionOnLine(QGroupBox *frame)
{
    frame->setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 7px; }"
                                        "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 2px; }"));
}
