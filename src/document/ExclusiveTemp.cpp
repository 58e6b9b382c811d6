/*
 * Creates files under random names, fills them and renames them into place, and opens or creates
 * paths without following links. An open descriptor marks ownership of a temporary file: while it
 * is held, destruction or Discard removes the file, and CommitTo or Keep ends that. The usual
 * order is Create, WriteAll, Sync, CommitTo, since a rename alone does not flush the contents.
 * Errors are kept as errno values, in the object or in the return value.
 */
#include "document/ExclusiveTemp.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

namespace torva {

namespace {

// Fills the buffer from the kernel's random source; /dev/urandom where getrandom is missing.
void FillRandom(std::uint8_t* data, std::size_t size)
{
    // getrandom may deliver fewer bytes than asked or be interrupted, so the loop goes on from
    // `done`. Any other error leaves for the fallback, which keeps the bytes already filled.
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::getrandom(data + done, size - done, 0);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;
    }
    if (done == size) return;
    const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    while (fd >= 0 && done < size) {
        const ssize_t n = ::read(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    if (fd >= 0) ::close(fd);
    // Without any random source the exclusive creation still refuses every name that exists.
}

// The longest file name (bytes) of the usual file systems.
constexpr std::size_t kNameLimit = 255;

// The start of a file name, cut at a character boundary so that prefix and random part stay
// within the file system's name limit.
std::string NamePart(const std::string& name, std::size_t maxBytes)
{
    // The byte at `end` is the first one dropped. If it is a UTF-8 continuation byte, the cut
    // moves back to the start of that character: "abcdé" takes 6 bytes, and a limit of 5 gives
    // "abcd".
    if (name.size() <= maxBytes) return name;
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    return name.substr(0, end);
}

}  // namespace

std::string RandomHex(std::size_t count)
{
    std::vector<std::uint8_t> bytes(count);
    FillRandom(bytes.data(), bytes.size());
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * count);
    for (std::uint8_t b : bytes) {
        // The high half of the byte goes first, so 0xA7 becomes "a7".
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0F];
    }
    return text;
}

ExclusiveTempFile ExclusiveTempFile::Create(const std::filesystem::path& folder, std::string_view prefix,
                                            std::string_view suffix, unsigned mode)
{
    ExclusiveTempFile file;
    const std::filesystem::path base = folder.empty() ? std::filesystem::path(".") : folder;
    // Leaves room for the 16 digits and the suffix: with ".tmp" the prefix may take 255 - 16 - 4 =
    // 235 bytes. The inner minimum keeps the unsigned subtraction from wrapping when the suffix is
    // very long.
    const std::string start = NamePart(std::string(prefix), kNameLimit - 16 - std::min(suffix.size(), kNameLimit - 16));
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path name = base / (start + RandomHex(8) + std::string(suffix));
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              static_cast<mode_t>(mode));
        if (fd >= 0) {
            file.m_fd = fd;
            file.m_error = 0;
            file.m_path = std::move(name);
            return file;
        }
        file.m_error = errno;
        // A taken name or an interrupted call is worth another random name; other errors, such as
        // a missing folder, would recur, so the loop ends with that errno kept.
        if (errno != EEXIST && errno != EINTR) break;
    }
    return file;
}

// The source gives up its descriptor and becomes -1, so its destructor does not remove the file
// that now belongs to this object.
ExclusiveTempFile::ExclusiveTempFile(ExclusiveTempFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_error(other.m_error), m_path(std::move(other.m_path))
{
}

ExclusiveTempFile& ExclusiveTempFile::operator=(ExclusiveTempFile&& other) noexcept
{
    if (this != &other) {
        // The file held so far is closed and removed before the new one is taken; the
        // self-assignment test keeps this from deleting the object's own file.
        Discard();
        m_fd = std::exchange(other.m_fd, -1);
        m_error = other.m_error;
        m_path = std::move(other.m_path);
    }
    return *this;
}

ExclusiveTempFile::~ExclusiveTempFile() { Discard(); }

bool ExclusiveTempFile::WriteAll(std::span<const std::uint8_t> bytes)
{
    if (m_fd < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may accept only part of the data, so each round continues behind the bytes already
        // written.
        const ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            m_error = errno;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool ExclusiveTempFile::Sync()
{
    if (m_fd < 0) return false;
    if (::fsync(m_fd) == 0) return true;
    m_error = errno;
    return false;
}

bool ExclusiveTempFile::CommitTo(const std::filesystem::path& target, bool syncFolder)
{
    if (m_fd < 0) return false;
    // The rename happens while the descriptor is still held, so on failure Discard can remove the
    // file; Discard leaves m_error alone, and the reason survives.
    if (::rename(m_path.c_str(), target.c_str()) != 0) {
        m_error = errno;
        Discard();
        return false;
    }
    const int fd = std::exchange(m_fd, -1);
    m_path.clear();
    if (::close(fd) != 0) m_error = errno;  // the contents were synced or the caller chose not to
    // A bare file name has an empty parent path, which SyncFolder takes as the current folder.
    if (syncFolder) SyncFolder(target.parent_path());
    return true;
}

void ExclusiveTempFile::Keep()
{
    if (m_fd < 0) return;
    ::close(std::exchange(m_fd, -1));
    m_path.clear();
}

void ExclusiveTempFile::Discard()
{
    if (m_fd < 0) return;
    ::close(std::exchange(m_fd, -1));
    ::unlink(m_path.c_str());
    m_path.clear();
}

int OpenRegularFileNoFollow(const std::filesystem::path& file, int& error)
{
    // Not blocking, so that a named pipe planted at the name is refused instead of waited on.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    struct stat st {};
    // Asks about the opened descriptor rather than the name, so the answer holds for the file that
    // will be read even if the name changes meanwhile.
    if (::fstat(fd, &st) != 0) {
        error = errno;
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        error = EINVAL;
        ::close(fd);
        return -1;
    }
    return fd;
}

int ReadScratchFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes)
{
    int error = 0;
    const int fd = OpenRegularFileNoFollow(file, error);
    if (fd < 0) return error;
    std::string content;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0) break;
        // `content` does not grow past maxBytes, so the subtraction cannot wrap. With a limit of
        // 100000, a first chunk of 65536 leaves 34464, and a larger second chunk gives EFBIG.
        if (static_cast<std::size_t>(n) > maxBytes - content.size()) {
            error = EFBIG;
            break;
        }
        content.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (error == 0) bytes = std::move(content);
    return error;
}

int CreateFoldersNoFollow(const std::filesystem::path& root, const std::filesystem::path& below)
{
    std::filesystem::path folder = root;
    for (const std::filesystem::path& part : below) {
        // "." and ".." are refused because they would not name a new level below the folder
        // reached so far. A trailing slash yields an empty part and is refused too.
        if (part.empty() || part == "." || part == "..") return EINVAL;
        folder /= part;
        if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) return errno;
        struct stat st {};
        // EEXIST from mkdir does not tell what stands there. lstat looks at the entry itself, so a
        // link to a folder gives ENOTDIR.
        if (::lstat(folder.c_str(), &st) != 0) return errno;
        if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    }
    return 0;
}

void SyncFolder(const std::filesystem::path& folder)
{
    const std::string name = folder.empty() ? std::string(".") : folder.string();
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace torva
