/*
 * Sends a routine's fault report to the reporter the window installed, or to a warning log line
 * while none is set.
 */
#include "holdingserror.h"

#include <QDebug>

namespace {
std::function<void(const QString &)> &reporter()
{
    // One reporter, shared by every caller.
    static std::function<void(const QString &)> r;
    return r;
}
}

void HoldingsError::setReporter(std::function<void(const QString &procedure)> r)
{
    reporter() = std::move(r);
}

void HoldingsError::report(const QString &procedure)
{
    if (reporter())
        reporter()(procedure);
    else
        qWarning().noquote() << "System Error:" << procedure;
}
