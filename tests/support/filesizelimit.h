#pragma once
#include <csignal>
#include <sys/resource.h>

// A full disk without a mount: while one of these lives, no write of this
// process takes a file beyond `bytes` (the write stops short there, and the
// next fails with EFBIG, as writes fail on a full disk with ENOSPC). The
// signal such a write raises is ignored, and the limit and the signal's
// handling are restored at the end, so the rest of the test writes freely.
// Files the test reads, or writes within their size, are not touched.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limited = m_old;
        limited.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    // False when the system refused the limit (the test cannot go on).
    bool isSet() const { return m_set; }

private:
    rlimit m_old{};
    void (*m_signal)(int) = SIG_DFL;
    bool m_set = false;
};
