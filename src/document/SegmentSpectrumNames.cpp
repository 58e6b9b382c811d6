/*
 * Composes the names and legends of a segment's two spectra by joining a distance prefix, an
 * optional segment number and the fault name. Names are built from the result of
 * SegmentDisplayName, so the number follows the prefix; legends take the raw fault name and put
 * the number in front.
 */
#include "document/SegmentSpectrumNames.h"

namespace {

std::u16string Numbered(int j)
{
    const std::string digits = std::to_string(j + 1);
    return u"(" + std::u16string(digits.begin(), digits.end()) + u")";
}

std::u16string Legend(const std::u16string& prefix, const std::u16string& faultName, int segmentCount, int j)
{
    // A count of 0 is treated like 1 and gets no number.
    if (segmentCount <= 1) {
        return prefix + faultName;
    }
    return Numbered(j) + prefix + faultName;
}

}  // namespace

namespace torva {

std::u16string SegmentDisplayName(const std::u16string& faultName, int segmentCount, int j)
{
    return segmentCount <= 1 ? faultName : Numbered(j) + faultName;
}

std::u16string ShortestSpectrumName(const std::u16string& displayName) { return kShortestPrefix + displayName; }

std::u16string EquivalentSpectrumName(const std::u16string& displayName)
{
    return kEquivalentPrefix + displayName;
}

std::u16string ShortestSpectrumLegend(const std::u16string& faultName, int segmentCount, int j)
{
    return Legend(kShortestPrefix, faultName, segmentCount, j);
}

std::u16string EquivalentSpectrumLegend(const std::u16string& faultName, int segmentCount, int j)
{
    return Legend(kEquivalentPrefix, faultName, segmentCount, j);
}

}  // namespace torva
