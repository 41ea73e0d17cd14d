#pragma once
#include <QImage>
#include <QRect>
#include <QString>

class QWidget;
class frmMsgBox;

// The answer of the open message box: kMsgBoxUnanswered while it waits, then
// the number of the clicked caption.
constexpr qint32 kMsgBoxUnanswered = 9999;
extern qint32 MsgBoxResult;

// The program's own message box service; MsgBoxObj() is the one instance.
class clsMsgBox
{
public:
    // Shows the box modally and returns the clicked caption's number with the
    // runtime box's numbers (1 OK, 2 キャンセル, 4 再試行, 5 無視, 6 はい, 7 いいえ).
    // style: last hexadecimal digit the caption strip (0 to 5), the digit
    // before it the picture (0 to 8; styles 16 to 4095 only). caption: the
    // window's title, the program's title when empty. twipLeft, twipTop: the
    // box's screen position in twips, 0 centres along that axis.
    // Returns 0 at once, showing nothing, while another of these boxes is open.
    // A style without a strip or picture shows the runtime's box instead, with
    // the strip number as its style, and returns its answer.
    qint32 userMsgBox(const QString &message, qint32 style, const QString &caption, qint32 twipLeft,
                      qint32 twipTop);

    // The darkened see-through background of the box, copied from the screen
    // under the window (or, where the window system lends no screen copy,
    // from the program's own windows under it).
    void CrystalForm(frmMsgBox *form);

    // The same see-through look for a picture lying inside another: `picture`
    // gets the darkened copy of what `under` shows beneath it.
    static void CrystalPicture(QWidget *under, QWidget *picture);

    // Where the window system lends no screen copy: the program's own shown
    // windows in `area` (global pixels), the active one on top, over black.
    static QImage programWindowsUnder(const QRect &area, const QWidget *except);
};

clsMsgBox &MsgBoxObj();

// Puts this box behind IsSpace's fault report; the program does it as it starts.
void installIsSpaceReporter();
