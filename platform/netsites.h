#pragma once
#include <QString>

// The web servers the program reads from. Their addresses are kept here and
// nowhere else. When the environment variable KABRELO_NET_BASE is set (for
// example "http://127.0.0.1:8765"), it replaces the scheme, host and port of
// every one of them; addresses stored per stock are never rewritten.
enum class NetSite {
    DefaultPortal, // one-stock pages, batch quote pages
    EnglishPortal, // the Nikkei 225 quote page
    Excite,
    Infoseek,
    Lycos,
    Publisher,     // the financial publisher's market list pages
    OnlineHelp,    // the program's own online help pages
    ChartImage,    // the chart service's three-month chart pictures
    SearchPage,    // the browser's search page
    PriceArchive,  // the page for downloading old price data
};

namespace NetSites {
// "scheme://host[:port]" of the site, with KABRELO_NET_BASE applied. When the
// variable is set but is not an http or https address, the result is empty, so
// that a fetch fails instead of reaching the real server.
QString base(NetSite site);
// base(site) followed by a path and query that start with "/".
QString address(NetSite site, const QString &pathAndQuery);
// The built-in base, without the environment's override.
QString builtInBase(NetSite site);
// The fixed pages on those sites.
QString searchPage();       // the search page the browser windows open
QString priceArchivePage(); // the page for downloading old price data
}
