/*
 * IsSpace judges a QVariant blank or not, and sends any value without text to one process-wide
 * reporter, falling back to the warning log while none is set.
 */
#include "baspublic.h"

#include <QDebug>

namespace {
std::function<void(const QString &)> &reporter()
{
    // A function-local static, so the reporter exists at its first use whatever the order of
    // start-up.
    static std::function<void(const QString &)> r;
    return r;
}

bool isBlank(QChar c)
{
    // 0x3000 is the ideographic (full-width) space.
    return c == QLatin1Char(' ') || c == QChar(0x3000);
}

bool hasText(const QVariant &value)
{
    switch (value.typeId()) {
    // Container types count as having no text, whatever canConvert would say of them.
    case QMetaType::QVariantList:
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
    case QMetaType::QStringList:
    case QMetaType::QByteArrayList:
        return false;
    default:
        return value.canConvert<QString>();
    }
}
}

void setIsSpaceReporter(std::function<void(const QString &)> r)
{
    reporter() = std::move(r);
}

bool IsSpace(const QVariant &value)
{
    if (value.isNull())
        return true;
    if (!hasText(value)) {
        const QString report = QStringLiteral("プログラムに異常が発見されました。\r\n\r\n"
                                              "モジュール  ：Module1\r\nプロシージャ：IsSpace");
        if (reporter())
            reporter()(report);
        else
            qWarning().noquote() << report;
        return true;
    }
    const QString text = value.toString();
    for (QChar c : text)
        if (!isBlank(c))
            return false;
    return true;
}
