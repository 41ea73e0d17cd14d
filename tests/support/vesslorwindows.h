#pragma once
#include <QString>

namespace Vesslor {
class frmDetail;
class mdiMaster;
}

// Vesslor's frame, made, shown and loaded as the program starts it. Fails
// the running test when it does not show.
void showVesslorFrame(Vesslor::mdiMaster *&frame);

// Picks `year` in the frame's year list and its day `date` in the day list,
// and opens the day with the menu, as a user does; *detail is the day's
// window. Fails the running test when the year, the day or the window is
// missing.
void openVesslorDay(Vesslor::mdiMaster *frame, const QString &year, const QString &date, Vesslor::frmDetail *&detail);
