#pragma once
// A fault record for the tests, made as the fault retrieval leaves it: the name, the segment count,
// per segment the earthquake type "A" and the display choices (colour 0, shown, used, not selected,
// area 0, shown on the adjustment page). The test then sets what it needs, list by list, from a
// function of the segment index, so that every per-segment list holds one entry per segment.
//
//   const CFaultRecord f = testsupport::FaultBuilder(u"断層A", 2)
//                              .Text(&CFaultRecord::m_strMagnitude, u"7.0")
//                              .Each(&CFaultRecord::m_vecShortestDistances, [](int j) { return 10.0 + j; })
//                              .Build();
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "document/FaultRecord.h"

namespace testsupport {

class FaultBuilder {
public:
    struct CornerPoint {
        double lon = 0.0, lat = 0.0, depth = 0.0;
    };

    FaultBuilder(const std::u16string& name, int segments) : m_segments(segments)
    {
        m_fault.m_strName = name;
        m_fault.m_nSegmentCount = segments;
        Same(&CFaultRecord::m_vecEarthquakeTypes, std::u16string(u"A"));
        for (auto colours : {&CFaultRecord::m_vecAttenuationColors, &CFaultRecord::m_vecShortestColors,
                             &CFaultRecord::m_vecEquivalentColors})
            Same(colours, COLORREF{0});
        for (auto flags : {&CFaultRecord::m_vecAttenuationShown, &CFaultRecord::m_vecAttenuationUsed,
                           &CFaultRecord::m_vecShortestShown, &CFaultRecord::m_vecEquivalentShown,
                           &CFaultRecord::m_vecShortestShownOnAdjust, &CFaultRecord::m_vecEquivalentShownOnAdjust})
            Same(flags, true);
        Same(&CFaultRecord::m_vecShortestSelected, false);
        Same(&CFaultRecord::m_vecEquivalentSelected, false);
        Same(&CFaultRecord::m_vecShortestAreas, 0.0);
        Same(&CFaultRecord::m_vecEquivalentAreas, 0.0);
    }

    FaultBuilder& Text(std::u16string CFaultRecord::*text, const std::u16string& value)
    {
        m_fault.*text = value;
        return *this;
    }

    // The list takes value(j) for every segment j.
    template <class T, class Value>
    FaultBuilder& Each(std::vector<T> CFaultRecord::*list, Value value)
    {
        std::vector<T>& l = m_fault.*list;
        l.clear();
        for (int j = 0; j < m_segments; ++j)
            l.push_back(static_cast<T>(value(j)));
        return *this;
    }

    // The list takes the same value for every segment.
    template <class T>
    FaultBuilder& Same(std::vector<T> CFaultRecord::*list, const T& value)
    {
        return Each(list, [&](int) { return value; });
    }

    // The list as given, also of another length than the segment count (a damaged record).
    template <class T>
    FaultBuilder& List(std::vector<T> CFaultRecord::*list, std::vector<T> values)
    {
        m_fault.*list = std::move(values);
        return *this;
    }

    // The four corner lists of segment j take corner(j, k) for corner k (0..3).
    FaultBuilder& Corners(const std::function<CornerPoint(int j, int k)>& corner)
    {
        for (int k = 0; k < 4; ++k) {
            m_fault.m_vecCornerLon[k].clear();
            m_fault.m_vecCornerLat[k].clear();
            m_fault.m_vecCornerDepth[k].clear();
            for (int j = 0; j < m_segments; ++j) {
                const CornerPoint p = corner(j, k);
                m_fault.m_vecCornerLon[k].push_back(p.lon);
                m_fault.m_vecCornerLat[k].push_back(p.lat);
                m_fault.m_vecCornerDepth[k].push_back(p.depth);
            }
        }
        return *this;
    }

    // The four attenuation spectrum lists, one empty spectrum per segment (their place before the
    // attenuation is computed).
    FaultBuilder& EmptySpectra()
    {
        for (auto list : {&CFaultRecord::m_vecShortestPeriods, &CFaultRecord::m_vecShortestValues,
                          &CFaultRecord::m_vecEquivalentPeriods, &CFaultRecord::m_vecEquivalentValues})
            Same(list, std::vector<double>{});
        return *this;
    }

    CFaultRecord Build() const { return m_fault; }

private:
    int m_segments;
    CFaultRecord m_fault;
};

}  // namespace testsupport
