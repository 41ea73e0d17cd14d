#include "framesettings.h"

#include "vbruntime.h"

#include <QSettings>
#include <QUrl>

namespace {

QString read(const QString &section, const QString &key, const QString &def)
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kabrelo"),
                QStringLiteral("Kabrelo"));
    return s.value(section + QLatin1Char('/') + key, def).toString();
}

void write(const QString &section, const QString &key, const QString &value)
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kabrelo"),
                QStringLiteral("Kabrelo"));
    s.setValue(section + QLatin1Char('/') + key, value);
}

void readLong(const QString &section, const QString &key, qint32 *value)
{
    const QString text = read(section, key, QString::number(*value));
    if (const auto n = Vb::CLng(text))
        *value = *n;
}

// The built-in addresses move to the local test server when KABRELO_NET_BASE
// is set: its scheme, host and port replace the address's own.
QString withNetBase(const QString &address)
{
    const QString base = qEnvironmentVariable("KABRELO_NET_BASE");
    if (base.isEmpty())
        return address;
    const QUrl b(base);
    QUrl u(address);
    u.setScheme(b.scheme());
    u.setHost(b.host());
    u.setPort(b.port());
    return u.toString();
}

} // namespace

FrameSettings::Placement FrameSettings::loadPlacement(const QString &section, qint32 screenWidth,
                                                      qint32 screenHeight)
{
    Placement p;
    p.width = screenWidth;
    p.height = screenHeight;
    qint32 state = p.windowState;
    readLong(section, QStringLiteral("WindowState"), &state);
    if (state >= 0 && state <= 255)
        p.windowState = quint8(state);
    readLong(section, QStringLiteral("Left"), &p.left);
    readLong(section, QStringLiteral("Top"), &p.top);
    readLong(section, QStringLiteral("Width"), &p.width);
    readLong(section, QStringLiteral("Height"), &p.height);
    return p;
}

void FrameSettings::savePlacement(const QString &section, const Placement &placement)
{
    if (placement.windowState == 1)
        return;
    write(section, QStringLiteral("WindowState"), QString::number(placement.windowState));
    if (placement.windowState != 0)
        return;
    write(section, QStringLiteral("Left"), QString::number(placement.left));
    write(section, QStringLiteral("Top"), QString::number(placement.top));
    write(section, QStringLiteral("Width"), QString::number(placement.width));
    write(section, QStringLiteral("Height"), QString::number(placement.height));
}

QString FrameSettings::defaultHomeAddress()
{
    return withNetBase(QStringLiteral("https://finance.yahoo.co.jp/"));
}

QString FrameSettings::homePage(QString *name)
{
    const QString address = read(QStringLiteral("Home"), QStringLiteral("Home"), defaultHomeAddress());
    if (name)
        *name = read(QStringLiteral("Home"), QStringLiteral("Name"), QStringLiteral("Yahooファイナンス"));
    return address;
}

QString FrameSettings::openValue(const QString &key)
{
    return read(QStringLiteral("Open"), key, QStringLiteral("0"));
}

bool FrameSettings::truthValue(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (const auto n = Vb::toNumber(t))
        return *n != 0;
    return false;
}

QString FrameSettings::profileName()
{
    return read(QStringLiteral("Profile"), QStringLiteral("Default"), QStringLiteral("Default"));
}

void FrameSettings::saveProfileName(const QString &name)
{
    write(QStringLiteral("Profile"), QStringLiteral("Default"), name);
}

QSize FrameSettings::boardSize()
{
    const auto preset = Vb::CLng(read(QStringLiteral("Option"), QStringLiteral("BordSize"), QStringLiteral("0")));
    switch (preset.value_or(-1)) {
    case 0: return QSize(2745, 2000);
    case 1: return QSize(1720, 2000);
    case 2: return QSize(2745, 740);
    case 3: return QSize(1720, 740);
    default: return QSize(0, 0);
    }
}
