/*
 * Gives each opener a default that forwards its arguments unchanged to the matching Show_ method
 * of the workspace frame, and does nothing when no frame exists.
 */
#include "registeropeners.h"

#include "mdiworkspace.h"

namespace RegisterOpeners {

std::function<void(qint32, const QString &, const QString &, const QString &)> homePage =
    [](qint32 slot, const QString &name, const QString &code, const QString &address) {
        QString url = address;
        // With no workspace frame the call is dropped without any message, so these defaults open
        // windows only inside the running program.
        if (MdiWorkspace *frame = MdiWorkspace::existing())
            frame->Show_HomePage(slot, name, code, url);
    };

std::function<void(qint32, const QString &, const QString &, const QString &, qint32, qint32, qint16, qint16)> priceBoard =
    [](qint32 slot, const QString &name, const QString &code, const QString &address, qint32 height, qint32 low,
       qint16 plase, qint16 market) {
        if (MdiWorkspace *frame = MdiWorkspace::existing())
            frame->Show_PriceBord(slot, name, code, address, height, low, plase, market);
    };

std::function<void(const QString &, const QString &)> zaraba = [](const QString &code, const QString &name) {
    if (MdiWorkspace *frame = MdiWorkspace::existing())
        frame->Show_Zaraba(code, name);
};

std::function<void(const QString &, const QString &)> chart = [](const QString &code, const QString &name) {
    if (MdiWorkspace *frame = MdiWorkspace::existing())
        frame->Show_Chart(code, name);
};

} // namespace RegisterOpeners
