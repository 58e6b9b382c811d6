// libFuzzer entry: any bytes go through the project-file reader into a fresh document. A file
// that reads completely holds no more faults and segments than a retrieval leaves, and is written
// again and read back, and must give the same bytes; every other input must end in a clean archive
// failure (or the refusal of a waveform over the limit).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "document/Archive.h"
#include "document/FaultLimits.h"
#include "document/KestruneDoc.h"
#include "document/ProjectFile.h"

namespace {

// Within the limits of a retrieval, every list of a fault no longer than its segment count.
bool WithinRetrievalLimits(const CKestruneDoc& doc)
{
    if (doc.m_vecFaults.size() > torva::kMaxSearchFaults) return false;
    std::size_t total = 0;
    for (const CFaultRecord& f : doc.m_vecFaults) {
        if (f.m_nSegmentCount < 0 || static_cast<std::size_t>(f.m_nSegmentCount) > torva::kMaxFaultSegments)
            return false;
        const auto n = static_cast<std::size_t>(f.m_nSegmentCount);
        total += n;
        if (f.m_vecEarthquakeTypes.size() > n || f.m_vecDips.size() > n || f.m_vecCornerDepth[3].size() > n ||
            f.m_vecEquivalentValues.size() > n || f.m_vecEquivalentShownOnAdjust.size() > n)
            return false;
    }
    return total <= static_cast<std::size_t>(torva::kMaxRetrievalSegments);
}

}  // namespace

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
    if (!WithinRetrievalLimits(doc)) std::abort();
    const std::vector<std::uint8_t> written = torva::StoreProject(doc);
    CKestruneDoc again;
    if (!torva::LoadProject(written, again)) std::abort();
    if (torva::StoreProject(again) != written) std::abort();
    return 0;
}
