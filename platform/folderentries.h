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
//
// Every name is shown apart from every other: what the program adds to a
// name stands between "<" and ">" (a byte's or a character's value, a note),
// and a "<" of the name itself that would read as such is shown by its value
// too, so no name can look like another's bytes or note.
namespace FolderEntries {

struct Entry
{
    QByteArray bytes; // the name as the disk holds it
    QString name;     // as read; null when neither form reads it
    bool folder = false;
    // What tells the entry apart from another of its folder that reads as
    // the same name (a copy named in code page 932 beside the UTF-8 one):
    // "" for the UTF-8 name, "シフトJIS" (numbered when there are more) for
    // the others. Set by list().
    QString twinNote;

    bool read() const { return !name.isNull(); }
    // The name as a list or a message shows it: as read, with its control
    // characters by value and its twin's note, else shownBytes().
    QString shown() const;
};

// A name's bytes read as UTF-8, else as code page 932 when they are its
// (CodePage932::wellFormed); a null string when neither form reads them.
QString readName(const QByteArray &bytes);
// A name that reads, shown on one line: every control character (a line
// break, a tab), line or paragraph separator and direction mark by its value
// ("<0A>", "<U+2028>"); and a "<" that would begin a value or a note by its
// own ("<3C>").
QString shownName(const QString &name);
// Bytes that neither form reads, shown safely: what reads as UTF-8 as its
// characters (as shownName shows them), every other byte as its value in
// hexadecimal between angle brackets ("5800<FF><FE><80>_2026年.csv").
QString shownBytes(const QByteArray &bytes);

// The ordinary files of `folder`, and its folders too when `withFolders`
// (those first), in the order of their names as shown (as QDir::Name sorts),
// so that of two entries that read alike the UTF-8 one comes first.
// Hidden names (beginning with ".") and the system's own entries (a device,
// a pipe, a link that leads nowhere) are not listed. Empty when the folder
// cannot be listed. `folder` may name folders as the list shows them (diskPath).
QList<Entry> list(const QString &folder, bool withFolders);

// The path as the disk holds it of a folder or file named as the programs
// show it: each part of the path is taken as its UTF-8 bytes where the disk
// holds that name, else as the entry of its folder that shows as it (a name
// read as code page 932, shown from its bytes or with its twin's note), else
// as the one entry whose name Qt's reading gives (U+FFFD for what it cannot
// read). The UTF-8 bytes of `path` when nothing on the disk answers.
QByteArray diskPath(const QString &path);
// A path of the disk, as the programs show it: each part that is no UTF-8
// as its entry shows it in its folder. diskPath() takes it back.
QString shownPath(const QByteArray &path);
// Whether `path` (as diskPath() takes it) is a folder.
bool isFolder(const QString &path);

// An entry's path as the disk holds it, for readFile(), in the folder whose
// path the disk holds (diskPath).
QByteArray path(const QByteArray &diskFolder, const Entry &entry);
// Reads the whole of an ordinary file by a path as the disk holds it into
// *bytes; 0, or the system's error number when the file could not be opened
// or read (EACCES, ENOENT, EIO...): EISDIR when a folder stands in its place,
// ENODEV when something else does (a pipe, a device), which is never waited on;
// ChangedWhileRead when the file's size or time changed between the open and
// the end of the read (another program writing it), and nothing of it is kept.
int readFile(const QByteArray &path, QByteArray *bytes);
// readFile()'s answer for a file another program changed while it was read;
// no error number of the system's.
constexpr int ChangedWhileRead = -1;

} // namespace FolderEntries
