#pragma once
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// The file rights as an ordinary user meets them: while one of these lives,
// this thread (the one that runs the start-up) no longer passes over a
// file's or a folder's permissions as root does.
class OrdinaryRights
{
public:
    OrdinaryRights()
    {
        __user_cap_header_struct head{_LINUX_CAPABILITY_VERSION_3, 0};
        if (syscall(SYS_capget, &head, m_old) != 0)
            return;
        __user_cap_data_struct fewer[2] = {m_old[0], m_old[1]};
        fewer[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        m_set = syscall(SYS_capset, &head, fewer) == 0;
    }
    ~OrdinaryRights()
    {
        __user_cap_header_struct head{_LINUX_CAPABILITY_VERSION_3, 0};
        if (m_set)
            syscall(SYS_capset, &head, m_old);
    }
    OrdinaryRights(const OrdinaryRights &) = delete;
    OrdinaryRights &operator=(const OrdinaryRights &) = delete;

private:
    __user_cap_data_struct m_old[2]{};
    bool m_set = false;
};
