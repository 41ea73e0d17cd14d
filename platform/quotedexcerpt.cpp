#include "quotedexcerpt.h"

#include <algorithm>

QString quotedExcerpt(QStringView text, qsizetype limit)
{
    qsizetype shown = std::min(text.size(), limit);
    // A character beyond the plane of the common characters takes two
    // places: the cut keeps both or neither.
    if (shown < text.size() && shown > 0 && text.at(shown - 1).isHighSurrogate())
        --shown;
    QString out;
    out.reserve(shown + 1);
    for (qsizetype i = 0; i < shown; ++i) {
        const QChar c = text.at(i);
        out += (c.unicode() < 0x20 || c.unicode() == 0x7f) ? QLatin1Char('?') : c;
    }
    if (shown < text.size())
        out += QChar(0x2026);
    return out;
}
