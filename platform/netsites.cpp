/*
 * Looks up each site's built-in base in one table and builds page addresses from it, with the
 * override variable able to replace scheme, host and port. builtInBase() is a linear search of the
 * table and gives an empty string for a site not in it. base() parses the override strictly. An
 * override that is not a valid http or https address with a host gives an empty base, and
 * address() passes that emptiness on rather than falling back to the real server.
 */
#include "netsites.h"

#include <QUrl>

namespace {

struct SiteEntry
{
    NetSite site;
    const char *base;
};

// The one table of the program's built-in web addresses.
constexpr SiteEntry kSites[] = {
    {NetSite::DefaultPortal, "http://quote.yahoo.co.jp"},
    {NetSite::EnglishPortal, "http://finance.yahoo.com"},
    {NetSite::Excite, "http://www.excite.co.jp"},
    {NetSite::Infoseek, "http://money.www.infoseek.co.jp"},
    {NetSite::Lycos, "http://www.lycos.co.jp"},
    {NetSite::Publisher, "http://markets.nikkei.co.jp"},
    {NetSite::OnlineHelp, "https://www.kabrelo.jp"},
    {NetSite::ChartImage, "http://chart.yahoo.co.jp"},
    {NetSite::SearchPage, "http://search.yahoo.co.jp"},
    {NetSite::PriceArchive, "https://www.kabrelo.jp"},
};

} // namespace

QString NetSites::builtInBase(NetSite site)
{
    for (const SiteEntry &e : kSites)
        if (e.site == site)
            return QString::fromLatin1(e.base);
    return {};
}

QString NetSites::base(NetSite site)
{
    const QString builtIn = builtInBase(site);
    const QString override = qEnvironmentVariable("KABRELO_NET_BASE").trimmed();
    if (override.isEmpty())
        return builtIn;
    // StrictMode makes malformed input invalid instead of being patched up, so the check below
    // rejects it.
    const QUrl over(override, QUrl::StrictMode);
    const QString scheme = over.scheme().toLower();
    if (!over.isValid() || over.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    QUrl url(builtIn);
    url.setScheme(scheme);
    url.setHost(over.host());
    // port() is -1 when the override names none, which clears any port of the built-in address.
    url.setPort(over.port());
    return url.toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::StripTrailingSlash);
}

QString NetSites::address(NetSite site, const QString &pathAndQuery)
{
    const QString b = base(site);
    if (b.isEmpty())
        return {};
    // No slash is added: the base ends without one, so pathAndQuery must begin with "/".
    return b + pathAndQuery;
}

QString NetSites::searchPage()
{
    return address(NetSite::SearchPage, QStringLiteral("/"));
}

QString NetSites::priceArchivePage()
{
    return address(NetSite::PriceArchive, QStringLiteral("/download/pricedata.html"));
}
