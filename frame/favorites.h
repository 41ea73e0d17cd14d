#pragma once
#include <QString>
#include <QStringList>

// Reading the user's Favorites folder: folder listings and Internet-shortcut files.
namespace Favorites {

// At most this many names of one listing are kept (slots 1 to 999 of the
// window's name lists); the count still counts every name.
constexpr int maxNames = 999;

struct NameList
{
    int count = 0;       // every name the listing met
    QStringList names;   // the first maxNames of them, in listing order
};

// The folder's plain files (hidden ones left out), by name.
NameList Get_FileList(const QString &folder);
// The folder's subfolders (hidden ones left out), by name.
NameList Get_DirList(const QString &folder);

// The address line of a shortcut file ("URL=..."), trimmed: the line after the
// last "[InternetShortcut]" marker, whole even where it holds a comma; "" when
// the file has no marker or cannot be read.
QString Read_Shortcut(const QString &path);

// The address an address line opens: the line without its first four
// characters (the word URL and the equals sign).
QString addressOf(const QString &addressLine);

} // namespace Favorites
