#pragma once
#include <QByteArray>
#include <QString>

// A file written whole or not at all. The bytes go into a new file beside
// the target, in the same folder, so the last step is a rename on the same
// disk; every write and the close are checked (a write that stops short, a
// full disk, a size limit), and only a file that is complete takes the
// target's place. On any failure the file that was there stays as it was,
// byte for byte, and the new one is removed: no cut or empty file is left.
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
    // Closes the new file and puts it in the target's place.
    bool commit();
    // Removes the new file; the target stays as it was.
    void discard();

    // Why the file could not be written, in Japanese, naming the file: for
    // instance 「/home/u/20031215_COMPANY.BAK」に書き込めません。ディスクの空き
    // 容量が足りません。元のファイルはそのままです。
    QString errorText() const;

    // The whole sequence for bytes already at hand; *error gets errorText().
    static bool save(const QString &path, const QByteArray &bytes, QString *error = nullptr);
    // A file refused before anything was written, in the same words:
    // 「path」に書けません。<why>ファイルには何も書いていません。
    static QString refusal(const QString &path, const QString &why);

private:
    bool fail(int error);

    QString m_path;   // the target, its link followed
    QString m_temp;   // the new file while it is written
    int m_fd = -1;
    int m_error = 0;  // errno of the first failure
    bool m_targetExisted = false;
};
