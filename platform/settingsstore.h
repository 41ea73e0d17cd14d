#pragma once
#include <QString>

// The runtime's per-user settings store: text values addressed by program
// name, section and key. Each program keeps one INI file,
// $XDG_CONFIG_HOME/<program>/<program>.ini, one INI section per settings
// section, every value as the text that the program wrote.
namespace SettingsStore {

// The running program's name (Kabrelo, Vesslor), under which its own settings live.
QString currentProgram();

// The folder that holds the program's settings file (and the registry stand-in).
QString folder(const QString &program);
// $XDG_CONFIG_HOME/<program>/<program>.ini
QString filePath(const QString &program);

// The text under section/key, or `defaultText` when the key or its section is
// absent. Reading never creates anything.
QString GetSetting(const QString &program, const QString &section, const QString &key,
                   const QString &defaultText = QString());
// Writes the text, creating the file, the section and the key as needed.
// False when the file could not be written.
bool SaveSetting(const QString &program, const QString &section, const QString &key,
                 const QString &value);

}
