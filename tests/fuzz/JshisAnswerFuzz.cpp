// Fuzzes the readers of the two J-SHIS answers: the first byte chooses the answer ("S" the fault
// search, anything else the fault geometry), the rest is the answer's text. No input may crash a
// reader, and whatever a reader stores is consistent: a geometry read whole has one entry per
// segment in every per-segment list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "document/FaultRecord.h"
#include "document/MessageHooks.h"
#include "geodata/JshisQuery.h"

namespace {

void CheckGeometry(const CFaultRecord& f)
{
    const auto n = static_cast<std::size_t>(f.m_nSegmentCount);
    if (f.m_nSegmentCount < 0)
        std::abort();
    for (const auto* list : {&f.m_vecEarthquakeTypes, &f.m_vecOriginLongitudes, &f.m_vecOriginLatitudes,
                             &f.m_vecTopDepths, &f.m_vecLengths, &f.m_vecWidths, &f.m_vecStrikes, &f.m_vecDips})
        if (list->size() != n)
            std::abort();
    for (const auto* corners : {&f.m_vecCornerLon, &f.m_vecCornerLat, &f.m_vecCornerDepth})
        for (const auto& list : *corners)
            if (list.size() != n)
                std::abort();
    if (f.m_vecShortestSelected.size() != n || f.m_vecEquivalentColors.size() != n)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        torva::SetMessageSink([](const torva::MessageRequest&) { return torva::MessageAnswer::Ok; });
        return true;
    }();
    (void)quiet;
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] == 'S') {
        std::vector<CFaultRecord> faults;
        torva::ReadFaultSearchAnswer(text, true, faults);
        for (const CFaultRecord& f : faults)
            if (f.m_strName.empty() || f.m_strCode.empty() || f.m_nSegmentCount != 0)
                std::abort();
        return 0;
    }
    CFaultRecord fault;
    bool keep = true;
    const bool ok = torva::ReadFaultGeometryAnswer(text, u"fuzz", fault, &keep);
    if (!ok && fault != CFaultRecord{})
        std::abort();  // nothing is written unless the whole answer is usable
    if (ok && !keep)
        std::abort();
    CheckGeometry(fault);
    return 0;
}
