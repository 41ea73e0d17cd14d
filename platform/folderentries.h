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
// too, so no name can look like another's bytes or note. So are names that
// read alike only on the screen: a format character (a zero-width space) is
// shown by its value, and a name written otherwise than the same text in its
// one composed form (a Mac's copy, its voiced kana as a kana and a combining
// mark) carries a note beside that name.
namespace FolderEntries {

// What tells one state of a file from another without reading it: the file
// (its device and number), its size, and the times of its last write and of
// its last change of any kind (the status-change time, which a program that
// puts the write time back cannot put back: a rewrite, a copy over it, a
// rename all move it).
struct Stamp
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modifiedSec = 0, modifiedNsec = 0;
    qint64 changedSec = 0, changedNsec = 0;

    bool valid() const { return size >= 0; }
    // The file's identity, "device:inode".
    QString file() const;
    // Its state, for comparing with a later one: the size and both times.
    QString state() const;
    bool operator==(const Stamp &) const = default;
};

struct Entry
{
    QByteArray bytes; // the name as the disk holds it
    QString name;     // as read; null when neither form reads it
    bool folder = false;
    // What tells the entry apart from another of its folder that reads as
    // the same name (readsAs()): "" for the UTF-8 name written as it reads,
    // "シフトJIS" for a copy named in code page 932, "結合文字" for one
    // written with combining marks (a Mac's copy: テ and U+3099 for デ),
    // "互換文字" for one written with other characters that compose to the
    // same text; numbered when a note is given more than once ("シフトJIS 2").
    // Set by list().
    QString twinNote;
    // The stamp of what the entry leads to, as listed.
    Stamp stamp;
    // The system's error number when the kind of the entry could not be told
    // (a link that leads nowhere, into a folder the user may not enter, or
    // round in a circle; an entry the user may not look at): 0 when it was.
    // Such an entry is listed, neither a folder nor a file one can read.
    int untold = 0;
    // Whether the entry is a link (told of an untold one).
    bool link = false;

    bool read() const { return !name.isNull(); }
    // The name as a list or a message shows it: as read, with its control
    // and format characters by value and its twin's note, else shownBytes().
    QString shown() const;
    // The text the name reads as on the screen: in its composed form
    // (Unicode NFC), without format characters. Two entries of a folder
    // whose readsAs() are the same are twins (shown apart by twinNote or by
    // a format character's value). Null when the name does not read.
    QString readsAs() const;
};

// A name's bytes read as UTF-8, else as code page 932 when they are its
// (CodePage932::wellFormed); a null string when neither form reads them.
QString readName(const QByteArray &bytes);
// A name that reads, shown on one line and apart: every control character
// (a line break, a tab), line or paragraph separator and format character (a
// direction mark, a zero-width space) by its value ("<0A>", "<U+2028>",
// "<U+200B>"); and a "<" that would begin a value or a note by its own ("<3C>").
QString shownName(const QString &name);
// Bytes that neither form reads, shown safely: what reads as UTF-8 as its
// characters (as shownName shows them), every other byte as its value in
// hexadecimal between angle brackets ("5800<FF><FE><80>_2026年.csv").
QString shownBytes(const QByteArray &bytes);

// The ordinary files of `folder`, and its folders too when `withFolders`
// (those first), in the order of the names they read as (readsAs(), as
// shown; as QDir::Name sorts), so that of twins the UTF-8 one written as it
// reads comes first. Hidden names (beginning with ".") and the system's own
// entries (a device, a pipe) are not listed. An entry whose kind cannot be
// told (Entry::untold: a link that leads nowhere or where the user may not
// go) is listed among the files, so that it is never passed over in silence.
// `folder` may name folders as the list shows them (diskPath).
// *error is 0 when the folder was listed whole, else the system's error
// number of what failed (EACCES when the folder may not be listed, EIO when
// the disk fails partway): the entries then are those read before it, never
// the whole folder. Empty when the folder cannot be opened.
QList<Entry> list(const QString &folder, bool withFolders, int *error = nullptr);
// The same of a folder by its path as the disk holds it.
QList<Entry> listAt(const QByteArray &diskFolder, bool withFolders, int *error = nullptr);

// The path as the disk holds it of a folder or file named as the programs
// show it. Each part of the path is the entry of its folder that shows as it
// where one does (a name read as code page 932, shown from its bytes, with a
// value or a note): a shown text names one entry only, also beside an entry
// whose name is that text itself (「F<FF>」 is the folder named F and the
// byte FF, the one named so is shown 「F<3C>FF>」). Else the part is taken as
// its UTF-8 bytes where the disk holds that name, else as the one entry
// whose name Qt's reading gives (U+FFFD for what it cannot read). The UTF-8
// bytes of `path` when nothing on the disk answers.
QByteArray diskPath(const QString &path);
// A path of the disk, as the programs show it: each part as its entry shows
// it in its folder where that is not the name itself. diskPath() takes it back.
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
// A file's size, its write time and its status-change time are compared, so
// that a rewrite of the same size whose write time was put back is told too.
// *stamp, when given, gets the stamp of what was read.
int readFile(const QByteArray &path, QByteArray *bytes, Stamp *stamp = nullptr);
// readFile()'s answer for a file another program changed while it was read;
// no error number of the system's.
constexpr int ChangedWhileRead = -1;

} // namespace FolderEntries
