#pragma once
// A file-size limit for the time of a scope, the stand-in of a disk that fills up: a write beyond
// it fails with EFBIG (SIGXFSZ is ignored meanwhile).
#include <sys/resource.h>

#include <csignal>
#include <cstddef>

namespace torva::test {

class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(std::size_t bytes)
    {
        m_set = ::getrlimit(RLIMIT_FSIZE, &m_saved) == 0;
        m_previous = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = m_saved;
        small.rlim_cur = static_cast<rlim_t>(bytes);
        m_set = m_set && ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~ScopedFileSizeLimit()
    {
        if (m_set) ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_previous);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;
    // Whether the limit is in force.
    bool Active() const { return m_set; }

private:
    struct rlimit m_saved {};
    void (*m_previous)(int) = SIG_DFL;
    bool m_set = false;
};

}  // namespace torva::test
