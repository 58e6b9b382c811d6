#pragma once
// The temporary files of a save: ".torv-<process>-<serial>-<random>-<attempt>.tmp" beside the
// target, created exclusively (O_EXCL, never through a link). The save holds an exclusive lock (flock) on its temporary file from its creation until
// it has been renamed into place, so a temporary file that nobody holds locked was left by a save
// that never finished (the program was killed or the machine stopped).
#include <chrono>
#include <filesystem>
#include <string_view>

namespace torva {

// A short name in the target's folder that no other save uses at the same time (short, so that a
// long target name cannot push it over the file system's name limit).
std::filesystem::path TemporarySaveName(const std::filesystem::path& target, unsigned attempt);

// The name has exactly the form of TemporarySaveName's names.
bool IsTemporarySaveName(std::string_view fileName);

// Removes the temporary files in the folder that saves left behind: files of this user whose
// name has the form above, that nobody holds locked and that were last written at least
// `minAge` ago. Anything else (another process's save in progress, a file of another user, a
// link) stays. Gives the number removed; failures are ignored.
int RemoveStaleSaveTemporaries(const std::filesystem::path& folder,
                               std::chrono::seconds minAge = std::chrono::seconds(10));

}  // namespace torva
