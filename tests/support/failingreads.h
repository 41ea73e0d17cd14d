#pragma once
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

// A disk that can no longer read one file: while a FailingReads lives, every
// read of that file by this process fails with EIO, whoever reads it (the
// program's own check of the file or the database engine). The file itself
// stays sound. CutWhileRead instead cuts the file short at its first read,
// as another program rewriting it would; RewriteWhileRead writes other bytes
// of the same size over it and puts its write time back, as a copy that
// keeps times does. Include this header in one source
// file of a test only: it puts the process's read functions in front of the
// system's.
namespace FailingReadsDetail {

// Set before `active` is raised and left alone while it is: other threads
// of the process read files too.
inline char failingPath[4096];
inline ssize_t failingSize = 0;
inline std::atomic<bool> active{false};
// Whether the file's reads fail, or the file is cut short (to cutSize bytes)
// at the first read and read so, as another program rewriting it would.
enum class Mode { Fail, Cut, Cutting, WasCut };
inline std::atomic<Mode> mode{Mode::Fail};
inline off_t cutSize = 0;
// Bytes written over the file instead of cutting it, when not empty.
inline char rewrite[65536];
inline size_t rewriteSize = 0;

inline bool fails(int fd)
{
    if (!active.load(std::memory_order_acquire))
        return false;
    char link[64];
    char target[sizeof failingPath];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, target, sizeof target);
    return n == failingSize && memcmp(target, failingPath, size_t(n)) == 0;
}

template<typename F>
F next(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// The system's read, unless the file behind fd is the failing one.
template<typename Read, typename... Args>
ssize_t readOrFail(Read system, int fd, Args... args)
{
    if (fails(fd)) {
        Mode cut = Mode::Cut;
        if (mode.compare_exchange_strong(cut, Mode::Cutting)) {
            char path[sizeof failingPath + 1];
            memcpy(path, failingPath, size_t(failingSize));
            path[failingSize] = 0;
            const int cutFd = ::open(path, O_WRONLY | O_CLOEXEC);
            if (cutFd >= 0) {
                if (rewriteSize > 0) {
                    struct stat st{};
                    ::fstat(cutFd, &st);
                    if (::pwrite(cutFd, rewrite, rewriteSize, 0) != ssize_t(rewriteSize)) {}
                    const struct timespec times[2] = {st.st_atim, st.st_mtim};
                    ::futimens(cutFd, times);
                } else if (::ftruncate(cutFd, cutSize) != 0) {
                }
                ::close(cutFd);
            }
            mode.store(Mode::WasCut);
        }
        if (mode.load() == Mode::Fail) {
            errno = EIO;
            return -1;
        }
    }
    return system(fd, args...);
}

} // namespace FailingReadsDetail

extern "C" ssize_t read(int fd, void *buf, size_t count)
{
    static const auto system = FailingReadsDetail::next<ssize_t (*)(int, void *, size_t)>("read");
    return FailingReadsDetail::readOrFail(system, fd, buf, count);
}

extern "C" ssize_t pread(int fd, void *buf, size_t count, off_t offset)
{
    static const auto system = FailingReadsDetail::next<ssize_t (*)(int, void *, size_t, off_t)>("pread");
    return FailingReadsDetail::readOrFail(system, fd, buf, count, offset);
}

extern "C" ssize_t pread64(int fd, void *buf, size_t count, off64_t offset)
{
    static const auto system = FailingReadsDetail::next<ssize_t (*)(int, void *, size_t, off64_t)>("pread64");
    return FailingReadsDetail::readOrFail(system, fd, buf, count, offset);
}

class FailingReads
{
public:
    explicit FailingReads(const QString &path, FailingReadsDetail::Mode mode = FailingReadsDetail::Mode::Fail,
                          off_t cutSize = 0)
    {
        FailingReadsDetail::mode.store(mode);
        FailingReadsDetail::cutSize = cutSize;
        const QByteArray name = QFile::encodeName(QFileInfo(path).canonicalFilePath());
        const size_t n = std::min(size_t(name.size()), sizeof FailingReadsDetail::failingPath);
        memcpy(FailingReadsDetail::failingPath, name.constData(), n);
        FailingReadsDetail::failingSize = ssize_t(n);
        FailingReadsDetail::active.store(true, std::memory_order_release);
    }
    ~FailingReads()
    {
        FailingReadsDetail::active.store(false, std::memory_order_release);
        FailingReadsDetail::mode.store(FailingReadsDetail::Mode::Fail);
        FailingReadsDetail::rewriteSize = 0;
    }
    FailingReads(const FailingReads &) = delete;
    FailingReads &operator=(const FailingReads &) = delete;
};

// A file that another program cuts short to `size` bytes (at a line end, say)
// after this process opened it and before its first read of it: the read
// goes on, and meets the file's new end.
class CutWhileRead : public FailingReads
{
public:
    CutWhileRead(const QString &path, off_t size) : FailingReads(path, FailingReadsDetail::Mode::Cut, size) {}
    bool cut() const { return FailingReadsDetail::mode.load() == FailingReadsDetail::Mode::WasCut; }
};

// A file that another program rewrites with other bytes of the same size
// after this process opened it and before its first read, putting its write
// time back: the read goes on over the new bytes.
class RewriteWhileRead : public CutWhileRead
{
public:
    RewriteWhileRead(const QString &path, const QByteArray &bytes) : CutWhileRead(path, 0)
    {
        FailingReadsDetail::rewriteSize = std::min(size_t(bytes.size()), sizeof FailingReadsDetail::rewrite);
        memcpy(FailingReadsDetail::rewrite, bytes.constData(), FailingReadsDetail::rewriteSize);
    }
};
