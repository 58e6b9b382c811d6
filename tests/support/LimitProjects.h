#pragma once
// Faults and projects at the limits the program holds (document/FaultLimits.h,
// document/WaveSampleLimit.h), for the tests of the project-file reader: the largest projects a
// retrieval can leave, and files just beyond them.
#include <cstdint>
#include <string>
#include <vector>

#include "document/FaultLimits.h"
#include "document/FaultRecord.h"
#include "document/KestruneDoc.h"
#include "support/FaultBuilder.h"

namespace limitprojects {

inline constexpr int kMostSegments = static_cast<int>(torva::kMaxFaultSegments);

// A fault of n segments as a retrieval leaves it, every per-segment list full; `text` is every
// per-segment text (an empty one makes the dearest file per byte).
inline CFaultRecord FullFault(int n, const std::u16string& text = u"137.5")
{
    return testsupport::FaultBuilder(u"断層", n)
        .Same(&CFaultRecord::m_vecEarthquakeTypes, text)
        .Same(&CFaultRecord::m_vecOriginLongitudes, text)
        .Same(&CFaultRecord::m_vecOriginLatitudes, text)
        .Same(&CFaultRecord::m_vecTopDepths, text)
        .Same(&CFaultRecord::m_vecLengths, text)
        .Same(&CFaultRecord::m_vecWidths, text)
        .Same(&CFaultRecord::m_vecStrikes, text)
        .Same(&CFaultRecord::m_vecDips, text)
        .Corners([](int j, int k) { return testsupport::FaultBuilder::CornerPoint{137.0 + j, 38.0 + k, 1.0}; })
        .Each(&CFaultRecord::m_vecCenterDepths, [](int j) { return 5.0 + j; })
        .Each(&CFaultRecord::m_vecShortestDistances, [](int j) { return 10.0 + j; })
        .Each(&CFaultRecord::m_vecEquivalentDistances, [](int j) { return 12.0 + j; })
        .EmptySpectra()
        .Build();
}

// The faults of the largest retrieval: as many faults as a search gives, the first ones with the
// most segments a fault may have until the total is reached, the others without geometry.
inline std::vector<CFaultRecord> LargestRetrieval(const std::u16string& text = u"137.5")
{
    std::vector<CFaultRecord> faults(torva::kMaxSearchFaults);
    for (int i = 0; i < torva::kMaxRetrievalSegments / kMostSegments; ++i)
        faults[static_cast<std::size_t>(i)] = FullFault(kMostSegments, text);
    return faults;
}

}  // namespace limitprojects
