#include "registeropeners.h"

#include "forms.h"
#include "frmkabrelo.h"
#include "kabudb.h"
#include "mdikabrelo.h"
#include "windowslots.h"

namespace RegisterOpeners {

std::function<void(qint32, const QString &, const QString &, const QString &)> homePage =
    [](qint32 slot, const QString &name, const QString &code, const QString &address) {
        mdiKabrelo *frame = mdiKabrelo::existing();
        if (!frame || !WindowSlots::inRange(slot))
            return;
        frmKabrelo *browser = frame->newBrowserWindow();
        frame->BrowserWindows.set(slot, browser);
        browser->setWindowTitle(code + name);
        browser->setTag(QString::number(slot));
        browser->Navigate(address);
    };

std::function<void(qint32, const QString &, const QString &, const QString &, qint32, qint32, qint16, qint16)> priceBoard =
    [](qint32, const QString &, const QString &, const QString &, qint32, qint32, qint16, qint16) {};

std::function<void(const QString &, const QString &)> zaraba = [](const QString &, const QString &) {};

std::function<void(const QString &, const QString &)> chart = [](const QString &, const QString &) {};

} // namespace RegisterOpeners
