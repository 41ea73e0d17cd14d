#pragma once
#include <QString>
#include <functional>

// The frame's window openers as the register's windows call them. Each is a
// replaceable function so that a window can be driven without the windows it
// opens; the program keeps the frame's own.
namespace RegisterOpeners {
// A browser window in slot `slot` on the stock's page.
extern std::function<void(qint32 slot, const QString &name, const QString &code, const QString &address)> homePage;
// A price board in slot `slot`.
extern std::function<void(qint32 slot, const QString &name, const QString &code, const QString &address, qint32 height,
                          qint32 low, qint16 plase, qint16 market)>
    priceBoard;
// The stock's intraday chart.
extern std::function<void(const QString &code, const QString &name)> zaraba;
// The stock's technical chart.
extern std::function<void(const QString &code, const QString &name)> chart;
}
