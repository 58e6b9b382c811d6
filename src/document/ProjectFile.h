#pragma once
// Opening and saving "*.torv" project files without risk to the open project or to the file on
// disk:
//  - opening reads the whole file into a fresh document and hands it over only when every field
//    was read; a file that fails leaves the open project exactly as it was;
//  - saving writes the bytes to a temporary file in the target's folder, flushes it and renames
//    it over the target; a save that fails leaves the target byte for byte as it was.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

class CKestruneDoc;

namespace torva {

enum class ProjectFileStatus {
    Ok,
    CannotOpen,    // the file could not be opened or read from disk, or it is not a regular file
    Damaged,       // the bytes are not a complete project (the archive cause tells why: also
                   // counts beyond the program's limits and values dearer than the memory budget
                   // of Archive.h), or the file is larger than the reader takes
    CannotWrite,   // the temporary file could not be created, written or renamed
    Failed,        // anything else (out of memory, a failed reset)
    WaveTooLong,   // a waveform of the file holds more than kMaxWaveSamples samples
    TablesFailed,  // the reset could not load the shipped tables: their reader has shown its
                   // message and asked for the program's end; nothing more is reported
};

struct ProjectFileResult {
    ProjectFileStatus status = ProjectFileStatus::Ok;
    int archiveCause = 0;  // CArchiveException cause when Damaged
    int systemError = 0;   // errno of the failed file operation, when known

    explicit operator bool() const { return status == ProjectFileStatus::Ok; }
};

// The largest project file opened: 512 MiB, many times a project of the longest waveforms.
inline constexpr std::size_t kMaxProjectFileBytes = std::size_t{512} << 20;

// ---- files as bytes ----
// Reads the whole of a regular file (a named pipe or a device is CannotOpen). A file larger than
// maxBytes is Damaged and not read at all.
ProjectFileResult ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes,
                                std::size_t maxBytes = kMaxProjectFileBytes);
// Replaces the file's contents with the bytes: a temporary file beside it (SaveTemporaries.h,
// locked while it is written), flushed to disk and renamed over the target (which keeps its
// permission bits). A symbolic link is followed (also a
// dangling one) and stays; a target that exists and is not a regular file is refused. When no
// temporary file can be made beside an existing target, or the target has further hard links, the
// contents are replaced in place and the old bytes, kept in memory, are written back when that
// fails; where the folder takes a new file they are first copied, synced, to
// "<stem>.backup-<random><extension>" beside the target, which is removed once the new contents
// are on disk (a save killed half-way leaves it behind). On failure the temporary file is removed
// and the target is as it was.
ProjectFileResult ReplaceFileContents(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// New contents of a file, written and flushed to a temporary file beside it but not yet in its
// place: the first half of ReplaceFileContents, for a caller that puts several files in place
// together or none of them. The temporary file is created exclusively (never through a link) and
// stays locked until it is in place; one that is not put in place is removed when its StagedFile
// ends.
class StagedFile {
public:
    StagedFile() = default;
    ~StagedFile() { Discard(); }
    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&& other) noexcept;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // The temporary file takes the target's place (a rename); the folder is flushed.
    ProjectFileResult PutInPlace();
    // Removes the temporary file now.
    void Discard();
    bool IsStaged() const { return !m_temp.empty(); }
    // The file the temporary file will replace (the target after its links).
    const std::filesystem::path& Target() const { return m_target; }
    // The target cannot be replaced by a new file: it has further hard links, or no file can be
    // made in its folder although the target itself is writable. Only an in-place write reaches it.
    bool NeedsInPlaceWrite() const { return m_needsInPlace; }

private:
    friend ProjectFileResult StageFileContents(const std::filesystem::path&, std::span<const std::uint8_t>,
                                               StagedFile&);
    std::filesystem::path m_target;  // after the links
    std::filesystem::path m_temp;
    int m_fd = -1;
    bool m_needsInPlace = false;
};

// Checks the target as ReplaceFileContents does (a folder, a device, a read-only file, a loop of
// links are refused) and writes the bytes to a staged temporary file. On failure nothing is left
// on disk; a target that only an in-place write could reach is a failure with NeedsInPlaceWrite
// set (EMLINK for further hard links).
ProjectFileResult StageFileContents(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                                    StagedFile& staged);

// The cause of a failed write in words, from the system's error number, as the project save
// names it ("保存先は読み取り専用です。"); empty for 0.
std::u16string FileWriteFailureReason(int systemError);

// ---- documents as bytes ----
// The project file of the document.
std::vector<std::uint8_t> StoreProject(CKestruneDoc& doc);
// ReadProjectInto over the bytes, with the failures as a result. No refresh.
ProjectFileResult LoadProject(std::span<const std::uint8_t> bytes, CKestruneDoc& doc);

// ---- the two operations of the program ----
// Opens the file: reads it into a fresh document (with doc's host and table loader) and only when
// every field was read moves the project into doc, clears its modified state and runs the refresh
// after an open. On failure doc is untouched. Path, title and the recent-file list are the
// caller's.
ProjectFileResult OpenProjectFile(CKestruneDoc& doc, const std::filesystem::path& path);
// Writes the document to the path safely (see ReplaceFileContents) and clears its modified state
// on success; on failure the file on disk and the document's state are as they were. A successful
// save removes the temporary files that earlier saves into that folder left behind when they were
// killed (RemoveStaleSaveTemporaries).
ProjectFileResult SaveProjectFile(CKestruneDoc& doc, const std::filesystem::path& path);

// The message for a failed open or save; displayName is the file as the user knows it. A failed
// save says why, as far as the system told (no space left, not writable, ...). Empty for
// TablesFailed, whose message has been shown.
std::u16string ProjectFileErrorText(const ProjectFileResult& result, bool opening, const std::u16string& displayName);
// Shows that message (error icon) through the message hook; nothing when it is empty.
void ReportProjectFileError(const ProjectFileResult& result, bool opening, const std::u16string& displayName);

}  // namespace torva
