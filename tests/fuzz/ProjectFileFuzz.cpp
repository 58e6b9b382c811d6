// libFuzzer entry: any bytes go through the project-file reader into a fresh document. A file
// that reads completely is written again and read back, and must give the same bytes; every
// other input must end in a clean archive failure (or the refusal of a waveform over the limit).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "document/Archive.h"
#include "document/KestruneDoc.h"
#include "document/ProjectFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    CKestruneDoc doc;  // no host and no table loader: the reset stays in memory
    const torva::ProjectFileResult read = torva::LoadProject(bytes, doc);
    if (!read) {
        if (read.status != torva::ProjectFileStatus::Damaged && read.status != torva::ProjectFileStatus::WaveTooLong)
            std::abort();
        return 0;
    }
    const std::vector<std::uint8_t> written = torva::StoreProject(doc);
    CKestruneDoc again;
    if (!torva::LoadProject(written, again)) std::abort();
    if (torva::StoreProject(again) != written) std::abort();
    return 0;
}
