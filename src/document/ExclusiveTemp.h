#pragma once
// Temporary and scratch files that nobody else can slip a file or a link under: each is created
// new (O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC) under a name with a random part drawn from the
// system's random source, so a link or a file planted in a folder that others can write is never
// opened, and it gets its place by a rename, which replaces whatever stood at the final name (a
// planted link among them) instead of writing through it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace torva {

// `count` random bytes written as lower-case hexadecimal digits (2 * count of them), from
// getrandom(2).
std::string RandomHex(std::size_t count);

// A file created exclusively in a folder; removed again unless it was renamed into place.
class ExclusiveTempFile {
public:
    // Creates "<folder>/<prefix><16 random hex digits><suffix>" with the permission bits `mode`
    // (less the umask), opened for reading and writing; a prefix that would make the name longer
    // than the file system takes is cut short; a name that exists already is followed by
    // another (at most 100 attempts). On failure ok() is false and error() the errno.
    static ExclusiveTempFile Create(const std::filesystem::path& folder, std::string_view prefix,
                                    std::string_view suffix, unsigned mode = 0600);

    ExclusiveTempFile() = default;
    ExclusiveTempFile(ExclusiveTempFile&& other) noexcept;
    ExclusiveTempFile& operator=(ExclusiveTempFile&& other) noexcept;
    ExclusiveTempFile(const ExclusiveTempFile&) = delete;
    ExclusiveTempFile& operator=(const ExclusiveTempFile&) = delete;
    // Closes the file and removes it when it has not been committed.
    ~ExclusiveTempFile();

    bool ok() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    int error() const { return m_error; }
    const std::filesystem::path& path() const { return m_path; }

    // Writes all the bytes at the current position; false (error() set) on failure.
    bool WriteAll(std::span<const std::uint8_t> bytes);
    // Flushes the contents to disk (fsync); false (error() set) on failure.
    bool Sync();
    // Renames the file over `target` (a link at `target` is replaced, not followed), closes it and,
    // when `syncFolder`, flushes the target's folder. On failure the file is removed and error()
    // tells why; the target is as it was.
    bool CommitTo(const std::filesystem::path& target, bool syncFolder = true);
    // Closes and removes the file now.
    void Discard();
    // Closes the file and leaves it where it is.
    void Keep();

private:
    int m_fd = -1;
    int m_error = 0;
    std::filesystem::path m_path;
};

// Opens an existing regular file for reading without following a link at its name (O_NOFOLLOW,
// then a check that it is a regular file). Gives the descriptor, or -1 with `error` set (ELOOP for
// a link, EINVAL for anything that is no regular file).
int OpenRegularFileNoFollow(const std::filesystem::path& file, int& error);

// Reads the whole of a scratch file that a folder others can write may hold (OpenRegularFileNoFollow):
// gives 0, or the errno (EFBIG when it holds more than maxBytes; `bytes` is then left as it was).
int ReadScratchFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes);

// Creates the folders of `below` (a relative path) under `root` one by one, each only as a real
// folder: a link or a file planted at one of their names is neither followed nor replaced. Gives 0,
// or the errno (ENOTDIR when something other than a folder stands at one of the names).
int CreateFoldersNoFollow(const std::filesystem::path& root, const std::filesystem::path& below);

// Flushes a folder's entries to disk (after a rename into it); failures are ignored.
void SyncFolder(const std::filesystem::path& folder);

}  // namespace torva
