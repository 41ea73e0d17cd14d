#pragma once
#include <QString>

// What the frame itself keeps in the per-user settings store: the name of the
// personal-data file in use ("Profile"/"Default"), and how it reads a stored
// switch.
namespace FrameSettings {

// The personal-data file's name shown in status panel 4 (default "Default").
QString profileName();
void saveProfileName(const QString &name);

// A stored switch read as a truth value: a number other than 0, or "True",
// is true; "False", 0 and any other text are false.
bool truthValue(const QString &text);

} // namespace FrameSettings
