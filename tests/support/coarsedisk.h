/*
 * Each stat-family function below takes the C symbol name of the system's own through an asm
 * label, so this process's calls reach it first. It finds the real function with dlsym(RTLD_NEXT),
 * calls it, and changes the result only when the call succeeded and the file lies in the folder.
 * CoarseDisk only copies that folder's canonical path into shared buffers and raises or drops an
 * atomic flag. Every check reads that flag first, so with no CoarseDisk alive each call passes
 * straight through.
 */
#pragma once
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

// A folder as a FAT or exFAT disk (a USB stick) shows its files: while a
// CoarseDisk lives, every stamp this process reads of a file in that folder
// has its write time in whole two seconds and gives that time for the
// status-change time too, as those disks keep no other, and the disk says it
// is FAT. Include this header in one source file of a test only: it puts the
// process's stat functions in front of the system's.
namespace CoarseDiskDetail {

inline char folder[4096];
inline size_t folderSize = 0;
inline std::atomic<bool> active{false};

// This is a byte-exact prefix match that also needs a slash or the end of the path right after the
// prefix. With folder /tmp/a, both /tmp/a and /tmp/a/x match, but /tmp/ab does not. Paths are
// compared as given, so a relative path, or one through a symlink, never matches.
inline bool inFolder(const char *path, size_t n)
{
    return active.load(std::memory_order_acquire) && n >= folderSize && memcmp(path, folder, folderSize) == 0
           && (n == folderSize || path[folderSize] == '/');
}

// The descriptor is turned into its file's path through the /proc/self/fd link. A failed readlink
// counts as outside the folder. The length is passed on because readlink writes no terminating
// zero.
inline bool fdInFolder(int fd)
{
    if (!active.load(std::memory_order_acquire))
        return false;
    char link[64];
    char target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, target, sizeof target);
    return n > 0 && inFolder(target, size_t(n));
}

// An absolute name is checked on its own. A relative name is judged only by the folder its
// descriptor points to. A name relative to the working directory is never counted.
inline bool atInFolder(int dirfd, const char *name)
{
    if (!active.load(std::memory_order_acquire))
        return false;
    if (name[0] == '/')
        return inFolder(name, strlen(name));
    if (dirfd == AT_FDCWD)
        return false;
    return fdInFolder(dirfd);
}

// The nanoseconds and the low bit of the seconds are cleared, so 1003.7 s becomes 1002 s and
// 1002.2 s stays 1002 s. The status-change time then copies that value.
template<typename Stat>
void coarsen(Stat *st)
{
    st->st_mtim.tv_nsec = 0;
    st->st_mtim.tv_sec &= ~time_t(1);
    st->st_ctim = st->st_mtim;
}

template<typename F>
F next(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace CoarseDiskDetail

class CoarseDisk
{
public:
    // The path is written before the flag is raised, so the release store publishes it to readers
    // that load the flag with acquire.
    explicit CoarseDisk(const QString &path)
    {
        const QByteArray name = QFile::encodeName(QFileInfo(path).canonicalFilePath());
        const size_t n = std::min(size_t(name.size()), sizeof CoarseDiskDetail::folder);
        memcpy(CoarseDiskDetail::folder, name.constData(), n);
        CoarseDiskDetail::folderSize = n;
        CoarseDiskDetail::active.store(true, std::memory_order_release);
    }
    ~CoarseDisk() { CoarseDiskDetail::active.store(false, std::memory_order_release); }
    CoarseDisk(const CoarseDisk &) = delete;
    CoarseDisk &operator=(const CoarseDisk &) = delete;
};

int coarseDiskFstat(int fd, struct stat *st) __asm__("fstat");
int coarseDiskFstat(int fd, struct stat *st)
{
    // The static resolves the system's function once, on the first call.
    static const auto system = CoarseDiskDetail::next<int (*)(int, struct stat *)>("fstat");
    const int r = system(fd, st);
    if (r == 0 && CoarseDiskDetail::fdInFolder(fd))
        CoarseDiskDetail::coarsen(st);
    return r;
}

int coarseDiskFstat64(int fd, struct stat64 *st) __asm__("fstat64");
int coarseDiskFstat64(int fd, struct stat64 *st)
{
    static const auto system = CoarseDiskDetail::next<int (*)(int, struct stat64 *)>("fstat64");
    const int r = system(fd, st);
    if (r == 0 && CoarseDiskDetail::fdInFolder(fd))
        CoarseDiskDetail::coarsen(st);
    return r;
}

int coarseDiskFstatat(int dirfd, const char *name, struct stat *st, int flags) __asm__("fstatat");
int coarseDiskFstatat(int dirfd, const char *name, struct stat *st, int flags)
{
    static const auto system = CoarseDiskDetail::next<int (*)(int, const char *, struct stat *, int)>("fstatat");
    const int r = system(dirfd, name, st, flags);
    if (r == 0 && CoarseDiskDetail::atInFolder(dirfd, name))
        CoarseDiskDetail::coarsen(st);
    return r;
}

int coarseDiskFstatat64(int dirfd, const char *name, struct stat64 *st, int flags) __asm__("fstatat64");
int coarseDiskFstatat64(int dirfd, const char *name, struct stat64 *st, int flags)
{
    static const auto system = CoarseDiskDetail::next<int (*)(int, const char *, struct stat64 *, int)>("fstatat64");
    const int r = system(dirfd, name, st, flags);
    if (r == 0 && CoarseDiskDetail::atInFolder(dirfd, name))
        CoarseDiskDetail::coarsen(st);
    return r;
}

int coarseDiskStatfs(const char *path, struct statfs *fs) __asm__("statfs");
int coarseDiskStatfs(const char *path, struct statfs *fs)
{
    static const auto system = CoarseDiskDetail::next<int (*)(const char *, struct statfs *)>("statfs");
    const int r = system(path, fs);
    if (r == 0 && CoarseDiskDetail::inFolder(path, strlen(path)))
        fs->f_type = 0x4d44; // FAT
    return r;
}

int coarseDiskStatfs64(const char *path, struct statfs64 *fs) __asm__("statfs64");
int coarseDiskStatfs64(const char *path, struct statfs64 *fs)
{
    static const auto system = CoarseDiskDetail::next<int (*)(const char *, struct statfs64 *)>("statfs64");
    const int r = system(path, fs);
    if (r == 0 && CoarseDiskDetail::inFolder(path, strlen(path)))
        fs->f_type = 0x4d44;
    return r;
}
