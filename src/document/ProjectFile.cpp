#include "document/ProjectFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "document/Archive.h"
#include "document/DocumentSerialize.h"
#include "document/ExclusiveTemp.h"
#include "document/KestruneDoc.h"
#include "document/MessageHooks.h"
#include "document/SaveTemporaries.h"
#include "document/WaveSampleLimit.h"

namespace torva {

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }
    // Closes now and reports the result (a failed close can mean lost data).
    bool Close()
    {
        const int fd = std::exchange(m_fd, -1);
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

ProjectFileResult Failure(ProjectFileStatus status, int error = 0)
{
    ProjectFileResult r;
    r.status = status;
    r.systemError = error;
    return r;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::u16string Quoted(const std::u16string& name)
{
    return u"「" + name + u"」";
}

}  // namespace

ProjectFileResult ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes,
                                std::size_t maxBytes)
{
    // Not blocking, so that a named pipe is refused below instead of waiting for a writer; reads of
    // a regular file are not affected.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) return Failure(ProjectFileStatus::CannotOpen, errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return Failure(ProjectFileStatus::CannotOpen, errno);
    if (!S_ISREG(st.st_mode)) return Failure(ProjectFileStatus::CannotOpen, EISDIR);
    // A file larger than any real one is refused before a byte of it is read.
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return Failure(ProjectFileStatus::Damaged, EFBIG);

    std::vector<std::uint8_t> data;
    try {
        data.reserve(static_cast<std::size_t>(st.st_size));
        std::uint8_t chunk[65536];
        for (;;) {
            const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
            if (n < 0) {
                if (errno == EINTR) continue;
                return Failure(ProjectFileStatus::CannotOpen, errno);
            }
            if (n == 0) break;
            // The file may grow while it is read.
            if (static_cast<std::size_t>(n) > maxBytes - data.size())
                return Failure(ProjectFileStatus::Damaged, EFBIG);
            data.insert(data.end(), chunk, chunk + n);
        }
    } catch (const std::bad_alloc&) {
        return Failure(ProjectFileStatus::Failed, ENOMEM);
    }
    bytes = std::move(data);
    return {};
}

namespace {

// The file a chain of symbolic links ends at, also when that file does not exist yet (a dangling
// link then gets the file and stays a link). False for a loop of links.
bool FollowLinks(const std::filesystem::path& target, std::filesystem::path& out)
{
    std::filesystem::path path = target;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            out = path;
            return true;
        }
        std::error_code ec;
        const std::filesystem::path next = std::filesystem::read_symlink(path, ec);
        if (ec) return false;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return false;
}

// Writes the bytes over the file's own contents: from its start, cut to their length, flushed.
bool OverwriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, int& error)
{
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    bool ok = fd.get() >= 0 && WriteAll(fd.get(), bytes) &&
              ::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd.get()) == 0;
    if (!ok) error = errno;
    if (!fd.Close() && ok) {
        ok = false;
        error = errno;
    }
    return ok;
}

// A copy of the old contents beside the file, created exclusively, written whole and on disk
// together with its name; not ok() when the folder takes no new file or the copy cannot be
// written whole.
ExclusiveTempFile WriteBackupCopy(const std::filesystem::path& path, std::span<const std::uint8_t> old)
{
    ExclusiveTempFile backup = ExclusiveTempFile::Create(path.parent_path(), path.stem().string() + ".backup-",
                                                         path.extension().string(), 0600);
    if (!backup.ok()) return backup;
    if (!backup.WriteAll(old) || !backup.Sync()) {
        backup.Discard();
        return backup;
    }
    SyncFolder(path.parent_path());
    return backup;
}

// Replaces the contents in place, for a target that cannot be replaced by a new file (its folder
// is not writable, or it has further hard links that must see the new contents). The old bytes
// are kept in memory and written back when the write fails. Where the folder takes a new file they
// are also kept in a backup copy beside the target until the new contents are on disk, so a save
// killed half-way leaves the old project recoverable; in a folder that cannot be written a kill
// can leave the file damaged.
ProjectFileResult ReplaceInPlace(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    std::vector<std::uint8_t> old;
    const ProjectFileResult read = ReadWholeFile(path, old, SIZE_MAX);
    if (!read) return Failure(ProjectFileStatus::CannotWrite, read.systemError);
    ExclusiveTempFile backup = WriteBackupCopy(path, old);
    int error = 0;
    if (OverwriteFile(path, bytes, error)) return {};  // the backup goes with its destructor
    int restoreError = 0;
    // The backup stays when the old bytes could not be put back.
    if (!OverwriteFile(path, old, restoreError)) backup.Keep();
    return Failure(ProjectFileStatus::CannotWrite, error);
}

}  // namespace

StagedFile::StagedFile(StagedFile&& other) noexcept
    : m_target(std::move(other.m_target)),
      m_temp(std::exchange(other.m_temp, {})),
      m_fd(std::exchange(other.m_fd, -1)),
      m_needsInPlace(other.m_needsInPlace)
{
}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept
{
    if (this != &other) {
        Discard();
        m_target = std::move(other.m_target);
        m_temp = std::exchange(other.m_temp, {});
        m_fd = std::exchange(other.m_fd, -1);
        m_needsInPlace = other.m_needsInPlace;
    }
    return *this;
}

void StagedFile::Discard()
{
    if (!m_temp.empty()) ::unlink(m_temp.c_str());
    m_temp.clear();
    if (m_fd >= 0) ::close(std::exchange(m_fd, -1));
}

ProjectFileResult StagedFile::PutInPlace()
{
    if (m_temp.empty()) return Failure(ProjectFileStatus::CannotWrite, EINVAL);
    if (::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        const int error = errno;
        Discard();
        return Failure(ProjectFileStatus::CannotWrite, error);
    }
    m_temp.clear();
    // The contents are on disk (flushed when staged); closing ends the lock.
    ::close(std::exchange(m_fd, -1));
    SyncFolder(m_target.parent_path());
    return {};
}

namespace {

// Creates a temporary file beside the target that no other process can have made or linked;
// -1 with errno set when none can be made.
int CreateTemporaryBeside(const std::filesystem::path& path, bool exists, std::filesystem::path& temp)
{
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        temp = TemporarySaveName(path, attempt);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, exists ? 0600 : 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

ProjectFileResult StageFileContents(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                                    StagedFile& staged)
{
    staged.Discard();
    staged.m_needsInPlace = false;
    // A link is followed, so that the file it names gets the new contents and the link stays.
    std::filesystem::path path;
    if (!FollowLinks(target, path)) return Failure(ProjectFileStatus::CannotWrite, ELOOP);

    // An existing target passes its permission bits on to the new file.
    mode_t mode = 0;
    bool exists = false;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return Failure(ProjectFileStatus::CannotWrite, EISDIR);
        // A named pipe, a device or a socket is not replaced by a regular file.
        if (!S_ISREG(st.st_mode)) return Failure(ProjectFileStatus::CannotWrite, EINVAL);
        // A read-only file stays as it is: the rename would otherwise replace it. A read-only
        // file system is named as such.
        if ((st.st_mode & 0222) == 0) return Failure(ProjectFileStatus::CannotWrite, EACCES);
        if (::access(path.c_str(), W_OK) != 0) return Failure(ProjectFileStatus::CannotWrite, errno);
        mode = st.st_mode & 07777;
        exists = true;
        // A rename would split the file from its other names.
        if (st.st_nlink > 1) {
            staged.m_needsInPlace = true;
            return Failure(ProjectFileStatus::CannotWrite, EMLINK);
        }
    }

    std::filesystem::path temp;
    const int fdValue = CreateTemporaryBeside(path, exists, temp);
    if (fdValue < 0) {
        const int error = errno;
        staged.m_needsInPlace = exists && error != EEXIST;
        return Failure(ProjectFileStatus::CannotWrite, error);
    }
    staged.m_target = path;
    staged.m_temp = temp;
    staged.m_fd = fdValue;
    // Held until the file has its place, so that the next save does not take it for one that a
    // killed save left behind (RemoveStaleSaveTemporaries).
    ::flock(fdValue, LOCK_EX | LOCK_NB);
    int error = 0;
    bool ok = WriteAll(fdValue, bytes);
    if (!ok) error = errno;
    if (ok && exists && ::fchmod(fdValue, mode) != 0) {
        ok = false;
        error = errno;
    }
    if (ok && ::fsync(fdValue) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        staged.Discard();
        return Failure(ProjectFileStatus::CannotWrite, error);
    }
    return {};
}

ProjectFileResult ReplaceFileContents(const std::filesystem::path& target, std::span<const std::uint8_t> bytes)
{
    StagedFile staged;
    const ProjectFileResult r = StageFileContents(target, bytes, staged);
    if (!r) {
        if (!staged.NeedsInPlaceWrite()) return r;
        std::filesystem::path path;
        FollowLinks(target, path);
        return ReplaceInPlace(path, bytes);
    }
    return staged.PutInPlace();
}

std::vector<std::uint8_t> StoreProject(CKestruneDoc& doc)
{
    CArchive ar;
    doc.Serialize(ar);
    return ar.TakeBuffer();
}

ProjectFileResult LoadProject(std::span<const std::uint8_t> bytes, CKestruneDoc& doc)
{
    // A file of nothing but zero bytes (a block of a disk that was never written) is no project:
    // it would read as one with empty texts and lists and zero settings.
    if (!bytes.empty() && std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; })) {
        ProjectFileResult r = Failure(ProjectFileStatus::Damaged);
        r.archiveCause = CArchiveException::badSchema;
        return r;
    }
    try {
        CArchive ar(bytes);
        if (!ReadProjectInto(ar, doc)) return Failure(ProjectFileStatus::TablesFailed);
    } catch (const WaveTooLongException&) {
        return Failure(ProjectFileStatus::WaveTooLong);
    } catch (const CArchiveException& e) {
        ProjectFileResult r = Failure(ProjectFileStatus::Damaged);
        r.archiveCause = e.m_cause;
        return r;
    } catch (const std::bad_alloc&) {
        return Failure(ProjectFileStatus::Failed, ENOMEM);
    }
    return {};
}

ProjectFileResult OpenProjectFile(CKestruneDoc& doc, const std::filesystem::path& path)
{
    std::vector<std::uint8_t> bytes;
    ProjectFileResult r = ReadWholeFile(path, bytes);
    if (!r) return r;
    std::unique_ptr<CKestruneDoc> fresh;
    try {
        fresh = std::make_unique<CKestruneDoc>(doc.GetHost(), doc.GetTableLoader());
    } catch (const std::bad_alloc&) {
        return Failure(ProjectFileStatus::Failed, ENOMEM);
    }
    r = LoadProject(bytes, *fresh);
    if (!r) return r;
    TakeOverProject(doc, *fresh);
    doc.SetModifiedFlag(false);
    RefreshAfterOpen(doc);
    return {};
}

ProjectFileResult SaveProjectFile(CKestruneDoc& doc, const std::filesystem::path& path)
{
    std::vector<std::uint8_t> bytes;
    try {
        bytes = StoreProject(doc);
    } catch (const CArchiveException& e) {
        ProjectFileResult r = Failure(ProjectFileStatus::Failed);
        r.archiveCause = e.m_cause;
        return r;
    } catch (const std::bad_alloc&) {
        return Failure(ProjectFileStatus::Failed, ENOMEM);
    }
    ProjectFileResult r = ReplaceFileContents(path, bytes);
    if (!r) return r;
    doc.SetModifiedFlag(false);
    // Temporary files of saves that were killed before they finished go with the next save; they
    // lie beside the file a link names.
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::weakly_canonical(path, ec);
    RemoveStaleSaveTemporaries(ec ? path.parent_path() : real.parent_path());
    return r;
}

std::u16string FileWriteFailureReason(int systemError)
{
    switch (systemError) {
    case 0: return {};
    case ENOSPC:
    case EDQUOT: return u"ディスクの空き容量が不足しています。";
    case EACCES:
    case EPERM: return u"保存先に書き込む権限がありません。";
    case EROFS: return u"保存先は読み取り専用です。";
    case ENOENT:
    case ENOTDIR: return u"保存先のフォルダがありません。";
    case EISDIR: return u"同じ名前のフォルダがあります。";
    case EINVAL: return u"同じ名前の、通常のファイルでないものがあります。";
    case ELOOP: return u"シンボリックリンクが循環しています。";
    case ENAMETOOLONG: return u"ファイル名が長すぎます。";
    case EMLINK: return u"ほかの名前（ハードリンク）を持つファイルです。";
    case EFBIG: return u"ファイルが大きすぎます。";
    case ENOMEM: return u"メモリが不足しています。";
    case EIO: return u"ディスクの読み書きでエラーが発生しました。";
    default: break;
    }
    const std::string number = std::to_string(systemError);
    return u"（システムのエラー番号 " + std::u16string(number.begin(), number.end()) + u"）";
}

std::u16string ProjectFileErrorText(const ProjectFileResult& result, bool opening, const std::u16string& displayName)
{
    if (result.status == ProjectFileStatus::TablesFailed) return {};
    if (!opening) {
        const std::u16string reason = FileWriteFailureReason(result.systemError);
        return u"ファイル" + Quoted(displayName) + u"を保存できませんでした。" + (reason.empty() ? u"" : u"\n" + reason);
    }
    if (result.status == ProjectFileStatus::WaveTooLong)
        return u"ファイル" + Quoted(displayName) + u"を読み込めませんでした。波形の" + WaveSampleLimitReason() + u"。";
    if (result.status == ProjectFileStatus::Damaged)
        return u"ファイル" + Quoted(displayName) +
               u"を読み込めませんでした。ファイルが壊れているか、プロジェクトファイルではありません。";
    return u"ファイル" + Quoted(displayName) + u"を開けませんでした。";
}

void ReportProjectFileError(const ProjectFileResult& result, bool opening, const std::u16string& displayName)
{
    const std::u16string text = ProjectFileErrorText(result, opening, displayName);
    if (!text.empty()) ShowMessage(text, MessageIcon::Error);
}

}  // namespace torva
