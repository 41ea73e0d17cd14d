/*
 * Reads and writes the profile name under the current program's settings and turns stored switch
 * text into a truth value.
 */
#include "framesettings.h"

#include "settingsstore.h"
#include "vbruntime.h"

#include <QCoreApplication>

QString FrameSettings::profileName()
{
    return SettingsStore::GetSetting(SettingsStore::currentProgram(), QStringLiteral("Profile"), QStringLiteral("Default"),
                                     QStringLiteral("Default"));
}

void FrameSettings::saveProfileName(const QString &name)
{
    SettingsStore::SaveSetting(SettingsStore::currentProgram(), QStringLiteral("Profile"), QStringLiteral("Default"), name);
}

bool FrameSettings::truthValue(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    // Any number but 0 is true, so "-1" and " 2 " give true.
    if (const auto n = Vb::toNumber(t))
        return *n != 0;
    return false;
}
