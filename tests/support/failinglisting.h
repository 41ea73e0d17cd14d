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
#include <dirent.h>
#include <dlfcn.h>
#include <map>
#include <mutex>
#include <unistd.h>

// A disk that fails partway through one folder's list: while a
// FailingListing lives, each listing of that folder by this process gives
// its first `given` entries ("." and ".." count), then fails with EIO
// instead of the next entry or the end. The folder itself stays sound.
// Include this header in one source file of a test only: it puts the
// process's folder-reading functions in front of the system's.
namespace FailingListingDetail {

// Set before `active` is raised and left alone while it is.
inline char failingPath[4096];
inline ssize_t failingSize = 0;
inline int given = 0;
inline std::atomic<bool> active{false};
// The entries each open listing of the folder has given.
inline std::mutex lock;
inline std::map<DIR *, int> listed;

inline bool fails(DIR *dir)
{
    char link[64];
    char target[sizeof failingPath];
    snprintf(link, sizeof link, "/proc/self/fd/%d", ::dirfd(dir));
    const ssize_t n = ::readlink(link, target, sizeof target);
    return n == failingSize && memcmp(target, failingPath, size_t(n)) == 0;
}

template<typename F>
F next(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// The system's next entry, unless the listing has given its share.
template<typename Entry>
Entry *readOrFail(Entry *(*system)(DIR *), DIR *dir)
{
    if (active.load(std::memory_order_acquire) && fails(dir)) {
        const std::lock_guard<std::mutex> hold(lock);
        int &n = listed[dir];
        if (n >= given) {
            errno = EIO;
            return nullptr;
        }
        ++n;
    }
    return system(dir);
}

} // namespace FailingListingDetail

extern "C" struct dirent *readdir(DIR *dir)
{
    static const auto system = FailingListingDetail::next<struct dirent *(*)(DIR *)>("readdir");
    return FailingListingDetail::readOrFail(system, dir);
}

extern "C" struct dirent64 *readdir64(DIR *dir)
{
    static const auto system = FailingListingDetail::next<struct dirent64 *(*)(DIR *)>("readdir64");
    return FailingListingDetail::readOrFail(system, dir);
}

extern "C" int closedir(DIR *dir)
{
    static const auto system = FailingListingDetail::next<int (*)(DIR *)>("closedir");
    if (FailingListingDetail::active.load(std::memory_order_acquire)) {
        const std::lock_guard<std::mutex> hold(FailingListingDetail::lock);
        FailingListingDetail::listed.erase(dir);
    }
    return system(dir);
}

class FailingListing
{
public:
    FailingListing(const QString &folder, int given)
    {
        const QByteArray name = QFile::encodeName(QFileInfo(folder).canonicalFilePath());
        const size_t n = std::min(size_t(name.size()), sizeof FailingListingDetail::failingPath);
        memcpy(FailingListingDetail::failingPath, name.constData(), n);
        FailingListingDetail::failingSize = ssize_t(n);
        FailingListingDetail::given = given;
        FailingListingDetail::active.store(true, std::memory_order_release);
    }
    ~FailingListing()
    {
        FailingListingDetail::active.store(false, std::memory_order_release);
        const std::lock_guard<std::mutex> hold(FailingListingDetail::lock);
        FailingListingDetail::listed.clear();
    }
    FailingListing(const FailingListing &) = delete;
    FailingListing &operator=(const FailingListing &) = delete;
};
