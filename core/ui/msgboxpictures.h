#pragma once
#include <QPixmap>

// The nine 32 x 32 pictures of the message box, by the icon digit of the
// style: 0 the program's emblem (a bus seen from the front), 1 critical,
// 2 question, 3 exclamation, 4 information, 5 waste basket, 6 floppy disk,
// 7 and 8 the bus in two more liveries. A null pixmap outside 0 to 8.
QPixmap msgBoxPicture(int index);
