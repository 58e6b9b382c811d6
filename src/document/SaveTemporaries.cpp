#include "document/SaveTemporaries.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <string>
#include <system_error>

#include "document/ExclusiveTemp.h"

namespace torva {

namespace {

constexpr std::string_view kPrefix = ".torv-";
constexpr std::string_view kSuffix = ".tmp";

bool IsDigits(std::string_view s)
{
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Whether the file was last written at least minAge ago.
bool OldEnough(const struct stat& st, std::chrono::seconds minAge)
{
    const std::time_t now = std::time(nullptr);
    return now - st.st_mtime >= minAge.count();
}

// Removes the file when it is a stale temporary file (see the header); true when removed.
bool RemoveIfStale(const std::filesystem::path& file, std::chrono::seconds minAge)
{
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return false;
    if (!OldEnough(st, minAge)) return false;
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    bool removed = false;
    // A save in progress holds the lock; so does another cleaner that is about to remove it.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        struct stat now {};
        // Still the same file under that name (not replaced meanwhile).
        if (::fstat(fd, &now) == 0 && ::lstat(file.c_str(), &st) == 0 && now.st_ino == st.st_ino &&
            now.st_dev == st.st_dev)
            removed = ::unlink(file.c_str()) == 0;
    }
    ::close(fd);
    return removed;
}

}  // namespace

std::filesystem::path TemporarySaveName(const std::filesystem::path& target, unsigned attempt)
{
    static std::atomic<unsigned> serial{0};
    // A random part, so that nobody can tell the name in advance.
    const unsigned long long random = std::stoull(RandomHex(6), nullptr, 16);
    const std::string name = std::string(kPrefix) + std::to_string(::getpid()) + "-" + std::to_string(serial++) + "-" +
                             std::to_string(random) + "-" + std::to_string(attempt) + std::string(kSuffix);
    return target.parent_path() / name;
}

bool IsTemporarySaveName(std::string_view name)
{
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return false;
    name.remove_prefix(kPrefix.size());
    name.remove_suffix(kSuffix.size());
    // Four numbers joined by dashes.
    int numbers = 0;
    for (std::size_t start = 0;; ++numbers) {
        const std::size_t dash = name.find('-', start);
        if (!IsDigits(name.substr(start, dash == std::string_view::npos ? std::string_view::npos : dash - start)))
            return false;
        if (dash == std::string_view::npos) return numbers + 1 == 4;
        start = dash + 1;
    }
}

int RemoveStaleSaveTemporaries(const std::filesystem::path& folder, std::chrono::seconds minAge)
{
    int removed = 0;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder.empty() ? std::filesystem::path(".") : folder, ec);
    for (const std::filesystem::directory_iterator end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& file = it->path();
        if (IsTemporarySaveName(file.filename().string()) && RemoveIfStale(file, minAge)) ++removed;
    }
    return removed;
}

}  // namespace torva
