/*
 * Routes each open request to the stored opener when one is set, otherwise to QDesktopServices.
 */
#include "shellopen.h"

#include <QDesktopServices>

namespace {
std::function<bool(const QUrl &)> &opener()
{
    static std::function<bool(const QUrl &)> o;
    return o;
}
}

bool ShellOpen::open(const QUrl &url)
{
    // An empty function counts as unset, so the desktop takes the request again.
    return opener() ? opener()(url) : QDesktopServices::openUrl(url);
}

void ShellOpen::setOpener(std::function<bool(const QUrl &)> o)
{
    opener() = std::move(o);
}
