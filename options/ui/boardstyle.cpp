#include "boardstyle.h"

#include "forms.h"
#include "settingsvalues.h"
#include "twips.h"
#include "vbcolor.h"
#include "vbcolorui.h"

#include <QLabel>
#include <QMdiSubWindow>

namespace {

void colour(QWidget *w, QPalette::ColorRole role, qint32 value)
{
    QPalette p = w->palette();
    p.setColor(role, VbColor::toQColor(value));
    w->setPalette(p);
}

} // namespace

void applyBoardStyle(QWidget *board)
{
    board->setAutoFillBackground(true);
    colour(board, QPalette::Window, BColorSet[0]);
    colour(board, QPalette::WindowText, BColorSet[1]);
    for (QLabel *label : board->findChildren<QLabel *>()) {
        if (label->objectName() == QLatin1String("lblCheck") || label->objectName().startsWith(QLatin1String("lblCheck_")))
            continue;
        if (label->frameShape() != QFrame::NoFrame) {
            label->setAutoFillBackground(true);
            colour(label, QPalette::WindowText, BordColorSet[1]);
            colour(label, QPalette::Window, BordColorSet[0]);
        } else {
            colour(label, QPalette::WindowText, BColorSet[1]);
        }
    }
    // The board's outer size: a child window's frame is its sub-window.
    QWidget *outer = board;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(board->parentWidget()))
        outer = sub;
    outer->resize(Twips::toPixels(BordWidth), Twips::toPixels(BordHeight));
}

void restyleOpenBoards()
{
    for (QWidget *w : Forms::all())
        if (Forms::name(w) == QLatin1String("frmPrice"))
            applyBoardStyle(w);
}
