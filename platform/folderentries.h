#pragma once
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

// The entries of a folder with their names as the disk holds them. Qt reads
// every name as UTF-8 and puts U+FFFD where it cannot, so a file named in
// code page 932 (a folder copied from an older Windows archive, where the
// programs' own files were named so) could be neither named nor opened by
// the name Qt gives. Here a name is read as UTF-8, the system's own form;
// one that is not UTF-8 but is code page 932 is read as that; one that
// neither form reads keeps only its bytes, and the file is still opened by
// them.
namespace FolderEntries {

struct Entry
{
    QByteArray bytes; // the name as the disk holds it
    QString name;     // as read; null when neither form reads it
    bool folder = false;

    bool read() const { return !name.isNull(); }
    // The name as a list or a message shows it: as read, else shownBytes().
    QString shown() const;
};

// A name's bytes read as UTF-8, else as code page 932 when they are its
// (CodePage932::wellFormed); a null string when neither form reads them.
QString readName(const QByteArray &bytes);
// Bytes that neither form reads, shown safely: what reads as UTF-8 as its
// characters, every other byte and every control character as its value in
// hexadecimal between angle brackets ("5800<FF><FE><80>_2026年.csv").
QString shownBytes(const QByteArray &bytes);

// The ordinary files of `folder`, and its folders too when `withFolders`
// (those first), in the order of their names as shown (as QDir::Name sorts).
// Hidden names (beginning with ".") and the system's own entries (a device,
// a pipe, a link that leads nowhere) are not listed. Empty when the folder
// cannot be listed.
QList<Entry> list(const QString &folder, bool withFolders);

// An entry's path as the disk holds it, for openForReading().
QByteArray path(const QString &folder, const Entry &entry);
// Opens `file` for reading by a path as the disk holds it.
bool openForReading(QFile &file, const QByteArray &path);

} // namespace FolderEntries
