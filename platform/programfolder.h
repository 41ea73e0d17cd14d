#pragma once
#include <QString>

// The folder that holds the program, its database and its help pages.
namespace ProgramFolder {
// The program's own folder, or the folder set by setPath() (tests).
QString path();
void setPath(const QString &folder);
// folder + "/" + name
QString file(const QString &name);
}
