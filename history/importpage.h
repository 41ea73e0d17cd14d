#pragma once
#include <QString>

class NetFetch;

// The pages of the closing-price import: fetched with the request time-out of
// the settings ("Timeout"), decoded as code page 932 and read back item by
// item, the items joined with nothing between them, so commas, line ends and
// enclosing quotes of the page never reach the parsers (a volume written
// 1,234 arrives as 1234). Any failure gives the empty text.
namespace ImportPage {
QString read(NetFetch &fetch, const QString &address, bool *ok = nullptr);
}
