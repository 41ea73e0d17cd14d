/*
 * Lists a folder's plain files or subfolders through one helper that keeps the full count but at
 * most maxNames names, and reads a shortcut file's address line after decoding its first mebibyte
 * as code page 932.
 */
#include "favorites.h"

#include "codepage932.h"
#include "itemreader.h"
#include "vbruntime.h"

#include <QDir>
#include <QFile>

namespace {

Favorites::NameList listing(const QString &folder, QDir::Filters kind)
{
    Favorites::NameList out;
    if (folder.isEmpty())
        return out;
    // Without QDir::Hidden the listing leaves hidden entries out, and QDir::Name sorts it by name.
    const QStringList names = QDir(folder).entryList(kind | QDir::NoDotAndDotDot, QDir::Name);
    // The count is taken before the cut, so a folder of 1200 files gives count 1200 with 999
    // names.
    out.count = int(names.size());
    out.names = names.mid(0, Favorites::maxNames);
    return out;
}

} // namespace

Favorites::NameList Favorites::Get_FileList(const QString &folder)
{
    return listing(folder, QDir::Files);
}

Favorites::NameList Favorites::Get_DirList(const QString &folder)
{
    return listing(folder, QDir::Dirs);
}

QString Favorites::Read_Shortcut(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A shortcut is a few lines; anything far larger is no shortcut.
    const QByteArray bytes = file.read(1 << 20);
    ItemReader reader(CodePage932::decode(bytes));
    QString result;
    QString item;
    // A later marker overwrites the result, so the last marker's line wins.
    while (reader.next(item)) {
        if (item == QLatin1String("[InternetShortcut]"))
            result = Vb::Trim(reader.restOfLine());
    }
    return result;
}

QString Favorites::addressOf(const QString &addressLine)
{
    return addressLine.mid(4);
}
