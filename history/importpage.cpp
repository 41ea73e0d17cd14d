/*
 * Fetches one import page and turns its body into joined item text, reporting success through the
 * optional flag.
 */
#include "importpage.h"

#include "codepage932.h"
#include "itemreader.h"
#include "netfetch.h"
#include "settingsvalues.h"

QString ImportPage::read(NetFetch &fetch, const QString &address, bool *ok)
{
    // A negative Timeout is raised to 0 before it becomes the request time-out.
    fetch.setRequestTimeout(qMax<qint32>(0, Timeout));
    const NetFetch::Result r = fetch.get(address);
    if (ok)
        *ok = r.ok();
    // On a failed fetch the body is not decoded, and the empty text is returned.
    if (!r.ok())
        return QString();
    return ItemReader::joined(CodePage932::decode(r.body));
}
