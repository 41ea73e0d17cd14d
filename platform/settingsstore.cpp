/*
 * Maps a program name to its settings folder and INI file under the user's config location. It
 * reads or writes single text values there through QSettings, addressing each as section/key so
 * that QSettings puts the key in an INI section of that name.
 */
#include "settingsstore.h"

#include <QCoreApplication>

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

QString configHome()
{
    // GenericConfigLocation follows $XDG_CONFIG_HOME and falls back to ~/.config.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString entry(const QString &section, const QString &key)
{
    return section + QLatin1Char('/') + key;
}

}

QString SettingsStore::folder(const QString &program)
{
    return QDir(configHome()).filePath(program);
}

QString SettingsStore::filePath(const QString &program)
{
    return QDir(folder(program)).filePath(program + QStringLiteral(".ini"));
}

QString SettingsStore::GetSetting(const QString &program, const QString &section, const QString &key,
                                  const QString &defaultText)
{
    const QString path = filePath(program);
    // A missing file gives the default without a QSettings object being made.
    if (!QFileInfo::exists(path))
        return defaultText;
    QSettings ini(path, QSettings::IniFormat);
    const QVariant v = ini.value(entry(section, key));
    if (!v.isValid())
        return defaultText;
    // A text with a comma comes back as a list from the INI reader; it was one text.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

bool SettingsStore::SaveSetting(const QString &program, const QString &section, const QString &key,
                                const QString &value)
{
    // mkpath also succeeds when the folder already exists; the file cannot be written into a
    // folder that is not there.
    if (!QDir().mkpath(folder(program)))
        return false;
    QSettings ini(filePath(program), QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        return false;
    ini.setValue(entry(section, key), value);
    // sync writes the file now and updates status, so a failed write shows in the return value.
    ini.sync();
    return ini.status() == QSettings::NoError;
}

QString SettingsStore::currentProgram()
{
    return QCoreApplication::applicationName();
}
