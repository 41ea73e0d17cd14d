#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

// A small disk of its own under a folder (a tmpfs of `kilobytes`), mounted
// where only this test's thread sees it and gone with the object. A full
// disk is then a real one: the engine meets it in its log and in its
// shared-memory file as it would on the user's disk.
class SmallDisk
{
public:
    SmallDisk(const QString &folder, int kilobytes) : m_folder(folder)
    {
        static const bool ownMounts = ::unshare(CLONE_NEWNS) == 0
                                      && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        const QByteArray size = "size=" + QByteArray::number(kilobytes) + "k";
        m_mounted = ownMounts
                    && ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, size.constData()) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    qint64 freeBytes() const
    {
        struct statvfs fs{};
        return ::statvfs(QFile::encodeName(m_folder).constData(), &fs) == 0 ? qint64(fs.f_bavail) * fs.f_frsize : -1;
    }
    // Takes all the room but `bytes` with a file of its own.
    bool leave(qint64 bytes)
    {
        QFile filler(fillerPath());
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
        const qint64 take = freeBytes() - bytes;
        if (take > 0 && (filler.write(QByteArray(take, 'x')) != take || !filler.flush()))
            return false;
        filler.close();
        return freeBytes() == bytes;
    }
    bool makeRoom() { return QFile::remove(fillerPath()); }
    // The disk mounted again for reading only, or for writing again.
    bool setReadOnly(bool readOnly)
    {
        const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
        return m_mounted && ::mount(nullptr, QFile::encodeName(m_folder).constData(), nullptr, flags, nullptr) == 0;
    }

    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

private:
    QString fillerPath() const { return QDir(m_folder).filePath(QStringLiteral("filler")); }
    QString m_folder;
    bool m_mounted = false;
};
