/*
 * Every reader and writer goes through get and save, which address SettingsStore under the current
 * program's name, so only the section, key and default differ between them. Saving the home-trade
 * names also retitles the frame's entries through g_titler, a callback the frame registers; while
 * it is empty, no captions are set. GetKeyValue reads the machine registry instead, through
 * Registry, with its own size and type rules.
 */
#include "basreg.h"

#include "netsites.h"
#include "registry.h"
#include "settingsstore.h"

#include <QCoreApplication>

namespace {

const QString kOption = QStringLiteral("Option");
const QString kHome = QStringLiteral("Home");
const QString kExcel = QStringLiteral("Excel");
const QString kOpen = QStringLiteral("Open");

// Empty until setHomeTradeTitler; every call site tests it first.
HomeTradeTitler g_titler;

// Data longer than this many bytes makes GetKeyValue fail.
constexpr int kKeyValueBuffer = 1024;

QString get(const QString &section, const QString &key, const QString &defaultText)
{
    return SettingsStore::GetSetting(SettingsStore::currentProgram(), section, key, defaultText);
}

bool save(const QString &section, const QString &key, const QString &value)
{
    return SettingsStore::SaveSetting(SettingsStore::currentProgram(), section, key, value);
}

}

QString defaultPortalTop()
{
    // The portal's address comes from the program's one table of web
    // addresses, so that a test's local server replaces it like every other.
    return NetSites::address(NetSite::DefaultPortal, QStringLiteral("/"));
}

QString Get_Option(const QString &key, const QString &defaultText)
{
    // A missing key read with an empty default gives "0", not an empty text.
    return get(kOption, key, defaultText.isEmpty() ? QStringLiteral("0") : defaultText);
}

bool Save_Option(const QString &key, const QString &value)
{
    return save(kOption, key, value);
}

QString Get_Timeout()
{
    return get(kOption, QStringLiteral("Timeout"), QStringLiteral("60"));
}

bool Save_Timeout(const QString &value)
{
    return save(kOption, QStringLiteral("Timeout"), value);
}

QString Get_Excel(const QString &key)
{
    return get(kExcel, key, QStringLiteral("1"));
}

bool Save_Excel(const QString &key, const QString &value)
{
    return save(kExcel, key, value);
}

QString Get_Open(const QString &key)
{
    return get(kOpen, key, QStringLiteral("0"));
}

bool Save_Open(const QString &key, const QString &value)
{
    return save(kOpen, key, value);
}

QString Get_Home(QString &name)
{
    // The default address is looked up afresh on every read.
    const QString address = get(kHome, QStringLiteral("Home"), defaultPortalTop());
    name = get(kHome, QStringLiteral("Name"), QString::fromUtf8(kDefaultHomeName));
    return address;
}

bool Save_Home(const QString &address, const QString &name)
{
    const bool ok = save(kHome, QStringLiteral("Home"), address);
    // The name is written even when the address write failed; the result is false if either
    // failed.
    return save(kHome, QStringLiteral("Name"), name) && ok;
}

QString Get_HomeTrade(HomeTradeTexts &addresses, HomeTradeTexts &names)
{
    // The unnumbered keys are written by nothing; when present they give the
    // numbered keys their default.
    const QString address = get(kHome, QStringLiteral("HTHome"), defaultPortalTop());
    // Two levels of fallback: a missing HTHome2 takes HTHome, and a missing HTHome takes the
    // portal's top page.
    for (int k = 1; k <= 3; ++k)
        addresses[k] = get(kHome, QStringLiteral("HTHome%1").arg(k), address);
    const QString name = get(kHome, QStringLiteral("HTName"), QString::fromUtf8(kDefaultHomeTradeName));
    for (int k = 1; k <= 3; ++k)
        names[k] = get(kHome, QStringLiteral("HTName%1").arg(k), name);
    return addresses[1];
}

bool Save_HomeTrade(const HomeTradeTexts &addresses, const HomeTradeTexts &names)
{
    bool ok = true;
    for (int k = 1; k <= 3; ++k)
        ok = save(kHome, QStringLiteral("HTHome%1").arg(k), addresses[k]) && ok;
    for (int k = 1; k <= 3; ++k) {
        ok = save(kHome, QStringLiteral("HTName%1").arg(k), names[k]) && ok;
        // Each entry is retitled whether or not its name was stored.
        if (g_titler)
            g_titler(k, homeTradeMenuCaption(k, names[k]), homeTradeDropDownText(k, names[k]));
    }
    return ok;
}

QString homeTradeMenuCaption(int k, const QString &name)
{
    static const char *const keys[] = {"", "(&A)", "(&B)", "(&C)"};
    // A k outside 1 to 3 takes "(&A)".
    return name + QLatin1String(keys[(k >= 1 && k <= 3) ? k : 1]);
}

QString homeTradeDropDownText(int, const QString &name)
{
    // k is unused: every drop-down entry gets the same access key.
    return name + QStringLiteral("(&A)");
}

void setHomeTradeTitler(HomeTradeTitler titler)
{
    g_titler = std::move(titler);
}

void titleHomeTradeEntries(const HomeTradeTexts &names)
{
    if (!g_titler)
        return;
    for (int k = 1; k <= 3; ++k)
        g_titler(k, homeTradeMenuCaption(k, names[k]), homeTradeDropDownText(k, names[k]));
}

bool GetKeyValue(quint32 root, const QString &keyPath, const QString &valueName, QString &KeyVal)
{
    const auto value = Registry::queryValue(SettingsStore::currentProgram(), root, keyPath, valueName);
    // The value is read into a buffer of 1024 bytes: longer data fails the read.
    if (!value || value->dataSize > kKeyValueBuffer) {
        KeyVal.clear();
        return false;
    }
    switch (value->type) {
    case Registry::REG_SZ:
        // The text ends at its first NUL, as the registry hands it over.
        KeyVal = value->text.section(QChar(0), 0, 0);
        break;
    case Registry::REG_DWORD:
        KeyVal = QString::number(value->dword);
        break;
    default:
        // Any other type keeps KeyVal as passed yet still returns true.
        break;
    }
    return true;
}
