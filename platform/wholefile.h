#pragma once
#include <QByteArray>
#include <QString>

// A file written whole or not at all. The bytes go into a new file beside
// the target, in the same folder, so the last step is a rename on the same
// disk; every write, the flush to the disk and the close are checked (a
// write that stops short, a full disk, a size limit, an I/O error), and only
// a file that is complete on the disk takes the target's place; the folder
// is flushed after the rename, so that a power cut soon after a save finds
// the old file or the new one, never an empty or cut one. On any failure
// before the rename the file that was there stays as it was, byte for byte,
// and the new one is removed: no cut or empty file is left.
//
// QSaveFile alone is not enough: on Qt 6.4 its commit() reports success
// after a buffered write failed on a full disk, and puts the empty file in
// the old one's place.
class WholeFile
{
public:
    explicit WholeFile(const QString &path);
    // A file never committed is removed; the target stays as it was.
    ~WholeFile();
    WholeFile(const WholeFile &) = delete;
    WholeFile &operator=(const WholeFile &) = delete;

    // Makes the new file beside the target. A replaced file keeps its
    // permissions; a link is followed, and the file it leads to is replaced.
    bool open();
    // Appends bytes; false once any write has failed (nothing more is written).
    bool write(const char *data, qsizetype size);
    bool write(const QByteArray &bytes) { return write(bytes.constData(), bytes.size()); }
    // Flushes the new file to the disk, closes it and puts it in the
    // target's place, then flushes the folder so that the replacement is on
    // the disk too. A failure before the rename leaves the target as it was;
    // a failure to flush the folder after it is reported as well (the new
    // file is then in place, but may not stay there after a power cut).
    bool commit();
    // Removes the new file; the target stays as it was.
    void discard();

    // Why the file could not be written, in Japanese, naming the file: for
    // instance 「/home/u/20031215_COMPANY.BAK」に書き込めません。ディスクの空き
    // 容量が足りません。元のファイルはそのままです。
    QString errorText() const;
    // The same reason alone, without the file: "ディスクの空き容量が足りません。".
    QString reasonText() const;
    // After a failed commit: the new file did take the target's place, whole,
    // but the folder could not be flushed after it.
    bool replaced() const { return m_replaced; }
    // After a failure before the target's place was taken: the place the file
    // goes to failed, not this file, so that any file written there meets the
    // same (a full disk, a disk that fails to write or may only be read, a
    // folder that is not there or may not be written).
    bool placeFault() const;
    // That failure said of the folder, not of the file:
    // 「/home/u」に書き込めません。ディスクの空き容量が足りません。
    QString placeErrorText() const;

    // The whole sequence for bytes already at hand; *error gets errorText().
    static bool save(const QString &path, const QByteArray &bytes, QString *error = nullptr);
    // A file refused before anything was written, in the same words:
    // 「path」に書けません。<why>ファイルには何も書いていません。
    static QString refusal(const QString &path, const QString &why);

private:
    bool fail(int error);
    // fsync, again when a signal cut it short; its result, errno set.
    static int syncDescriptor(int fd);
    // Flushes a folder's entries; the errno of a failure, else 0.
    static int syncFolder(const QString &folder);

    QString m_path;   // the target, its link followed
    QString m_temp;   // the new file while it is written
    int m_fd = -1;
    int m_error = 0;  // errno of the first failure
    bool m_targetExisted = false;
    bool m_replaced = false; // the new file took the target's place before the failure
    bool m_folderRefused = false; // the folder refused the new file
};
