/*
 * Presents the segments of all faults as one table with rows counted from 1, and turns them into
 * the curves of the attenuation graph. Rows run fault by fault and segment by segment, and the
 * functions that map rows all take the segment count from ListedSegmentCount, so they agree on the
 * numbering. The per-segment lists of a fault may differ in length: readers fill gaps with a
 * fallback value, and setters lengthen the list they change. Other functions decide whether a
 * change needs a question first because it touches the reference spectrum; they only answer, and
 * the caller has to ask before it stores.
 */
#include "document/AttenuationSegments.h"

#include <algorithm>
#include <cmath>

#include "document/CommonUtils.h"
#include "document/KestruneDoc.h"
#include "document/ReferenceNames.h"

// The match is exact. Empty or unknown text gives 0, the same as the first letter, so callers
// cannot tell the two apart.
int TypeIndexFromLetter(const std::u16string& text)
{
    for (int i = 0; i < 4; ++i) {
        if (text == torva::kEarthquakeTypeLetters[i]) {
            return i;
        }
    }
    return 0;
}

namespace torva {

namespace {

// Stands for the longest per-segment list the page reads.
struct LongestList {
    std::size_t length;
    std::size_t size() const { return length; }
};

template <class List>
auto ValueAt(const List& list, int j, typename List::value_type fallback)
{
    // The result is a copy, so it stays valid when the list changes later.
    return InRange(list, j) ? list[static_cast<std::size_t>(j)] : fallback;
}

// A distance that is no number (from a damaged file) shows as a missing one.
double FiniteOrMissing(double value) { return std::isfinite(value) ? value : kNoValue; }

std::u16string NumberText(int n)
{
    // The characters from to_string are plain ASCII, so widening them one by one gives correct
    // UTF-16.
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

// The pointer goes into doc.m_vecFaults and holds only until that vector changes. A fault index
// out of range gives null.
const CFaultRecord* FaultOf(const CKestruneDoc& doc, SegmentRef ref)
{
    return InRange(doc.m_vecFaults, ref.fault) ? &doc.m_vecFaults[static_cast<std::size_t>(ref.fault)] : nullptr;
}

bool AnyFlag(const CFaultRecord& fault, const std::vector<bool>& flags)
{
    // Flags beyond the count that UsableSegments returns for this list are ignored.
    const int n = fault.UsableSegments(flags);
    return std::any_of(flags.begin(), flags.begin() + n, [](bool b) { return b; });
}

template <class T>
void SetGrowing(std::vector<T>& list, int j, T value, T fill)
{
    if (j < 0) {
        return;
    }
    if (list.size() <= static_cast<std::size_t>(j)) {
        // Skipped entries get the fill value: setting j = 4 in a list of 2 also creates entries 2
        // and 3. The callers pass the same fill that the readers use as fallback, so segments
        // without a stored value look the same before and after the growth.
        list.resize(static_cast<std::size_t>(j) + 1, fill);
    }
    list[static_cast<std::size_t>(j)] = value;
}

CFaultRecord* MutableFault(CKestruneDoc& doc, SegmentRef ref)
{
    // An unknown fault counts as having 0 segments, so the one test below refuses both a bad fault
    // and a bad segment. It also bounds how far SetGrowing can lengthen a list.
    const int count = InRange(doc.m_vecFaults, ref.fault)
                          ? ListedSegmentCount(doc.m_vecFaults[static_cast<std::size_t>(ref.fault)])
                          : 0;
    if (ref.segment < 0 || ref.segment >= count) {
        return nullptr;
    }
    return &doc.m_vecFaults[static_cast<std::size_t>(ref.fault)];
}

}  // namespace

int ListedSegmentCount(const CFaultRecord& f)
{
    // The longest list decides, so a segment is listed even if some lists stop short of it. With 3
    // types and 5 colours, UsableSegments is asked about a length of 5. The two selection lists
    // have no say in this.
    return f.UsableSegments(LongestList{std::max(
        {f.m_vecEarthquakeTypes.size(), f.m_vecShortestDistances.size(), f.m_vecEquivalentDistances.size(),
         f.m_vecCenterDepths.size(), f.m_vecOriginLatitudes.size(), f.m_vecOriginLongitudes.size(),
         f.m_vecAttenuationColors.size(), f.m_vecAttenuationShown.size(), f.m_vecAttenuationUsed.size()})});
}

// The entry at index r belongs to table row r + 1.
std::vector<SegmentRef> ListSegments(const CKestruneDoc& doc)
{
    std::vector<SegmentRef> refs;
    for (int i = 0; i < doc.GetFaultCount(); ++i) {
        const int n = ListedSegmentCount(doc.m_vecFaults[static_cast<std::size_t>(i)]);
        for (int j = 0; j < n; ++j) {
            refs.push_back({i, j});
        }
    }
    return refs;
}

std::optional<SegmentRef> SegmentOfRow(const CKestruneDoc& doc, int row)
{
    if (row < 1) {
        return std::nullopt;
    }
    int remaining = row;
    for (int i = 0; i < doc.GetFaultCount(); ++i) {
        const int n = ListedSegmentCount(doc.m_vecFaults[static_cast<std::size_t>(i)]);
        // With faults of 2, 0 and 3 segments, row 4 leaves 2 after the first fault, still 2 after
        // the empty one, and ends at fault 2, segment 1. The remainder stays at least 1, so an
        // empty fault is never chosen.
        if (remaining <= n) {
            return SegmentRef{i, remaining - 1};
        }
        remaining -= n;
    }
    return std::nullopt;
}

std::u16string SegmentName(const CKestruneDoc& doc, SegmentRef ref)
{
    const CFaultRecord* f = FaultOf(doc, ref);
    if (!f) {
        return {};
    }
    // The reference name without its distance label, so that the column and the names agree.
    const std::u16string name =
        SegmentSpectrumName(DistanceKind::Shortest, f->m_strName, ref.segment, f->m_nSegmentCount);
    // An empty fault name with a single segment should yield the label alone, and its length is
    // cut from the front. This relies on SegmentSpectrumName putting the label first and adding
    // nothing else in that case.
    return name.substr(SegmentSpectrumName(DistanceKind::Shortest, u"", 0, 1).size());
}

SegmentRowContent RowContent(const CKestruneDoc& doc, SegmentRef ref, int row)
{
    SegmentRowContent c;
    const CFaultRecord* f = FaultOf(doc, ref);
    if (!f) {
        return c;
    }
    const int j = ref.segment;
    const bool ranking = IsRankingMode(doc.m_nFaultMode);
    // In a ranking mode all segments of a fault show the fault's own number; otherwise each row
    // shows its position in the table.
    c.rank = ranking ? f->m_strNumber : NumberText(row);
    c.name = SegmentName(doc, ref);
    c.type = ValueAt(f->m_vecEarthquakeTypes, j, std::u16string());
    c.magnitude = f->m_strMagnitude;
    c.intensity = ranking ? f->m_strIntensity : std::u16string(u"-");
    // A list that is too short and a stored NaN or infinity both end up as kNoValue.
    c.shortest = FiniteOrMissing(ValueAt(f->m_vecShortestDistances, j, kNoValue));
    c.equivalent = FiniteOrMissing(ValueAt(f->m_vecEquivalentDistances, j, kNoValue));
    c.colour = ValueAt(f->m_vecAttenuationColors, j, COLORREF{0});
    // Without a stored flag a segment counts as shown and used.
    c.shown = ValueAt(f->m_vecAttenuationShown, j, true);
    c.used = ValueAt(f->m_vecAttenuationUsed, j, true);
    return c;
}

bool IsAnySegmentReferenced(const CKestruneDoc& doc)
{
    return std::any_of(doc.m_vecFaults.begin(), doc.m_vecFaults.end(), [](const CFaultRecord& f) {
        return AnyFlag(f, f.m_vecShortestSelected) || AnyFlag(f, f.m_vecEquivalentSelected);
    });
}

bool SegmentConcernsReference(const CKestruneDoc& doc, SegmentRef ref)
{
    const CFaultRecord* f = FaultOf(doc, ref);
    if (!f) {
        return false;
    }
    // The reference is known by its name and not by an index, so both distance names of the
    // segment are compared. Faults that share a name and a segment count all match.
    const std::u16string reference = doc.GetBaseSpectrumName();
    return reference == SegmentSpectrumName(DistanceKind::Shortest, f->m_strName, ref.segment, f->m_nSegmentCount) ||
           reference == SegmentSpectrumName(DistanceKind::Equivalent, f->m_strName, ref.segment, f->m_nSegmentCount);
}

EquationClick DecideEquationClick(const CKestruneDoc& doc, const std::u16string& clickedEquation)
{
    return DecideChoiceClick(IsAnySegmentReferenced(doc), clickedEquation == doc.m_strAttenuationEquation);
}

bool UseUncheckNeedsAsking(const CKestruneDoc& doc, SegmentRef ref, bool checked)
{
    // Only clearing the check can need a question; setting it never does.
    return !checked && TypeChangeNeedsAsking(doc, ref);
}

// No single segment is given here, so one selected segment anywhere in the document is enough to
// ask.
bool UseNoneNeedsAsking(const CKestruneDoc& doc) { return IsAnySegmentReferenced(doc); }

bool TypeChangeNeedsAsking(const CKestruneDoc& doc, SegmentRef ref)
{
    // Both parts are needed: a matching name alone does not count while no segment is selected.
    return IsAnySegmentReferenced(doc) && SegmentConcernsReference(doc, ref);
}

std::vector<int> ChangedTypeRows(const CKestruneDoc& doc, const std::vector<std::u16string>& rowTypes)
{
    std::vector<int> rows;
    const std::vector<SegmentRef> refs = ListSegments(doc);
    // The loop ends with the shorter of the two lists, so rows without a counterpart are not
    // reported.
    for (std::size_t r = 0; r < refs.size() && r < rowTypes.size(); ++r) {
        const CFaultRecord& f = doc.m_vecFaults[static_cast<std::size_t>(refs[r].fault)];
        const std::u16string stored = ValueAt(f.m_vecEarthquakeTypes, refs[r].segment, std::u16string());
        // The stored text goes through TypeIndexFromLetter first, so a missing or unknown type
        // compares as the first letter. A row holding that letter is then not reported as changed.
        if (kEarthquakeTypeLetters[TypeIndexFromLetter(stored)] != rowTypes[r]) {
            rows.push_back(static_cast<int>(r) + 1);
        }
    }
    return rows;
}

void StoreEarthquakeTypes(CKestruneDoc& doc, const std::vector<std::u16string>& rowTypes)
{
    // The row counter runs on across faults. With 2 segments in the first fault, the second one
    // starts at rowTypes[2].
    std::size_t row = 0;
    for (int i = 0; i < doc.GetFaultCount(); ++i) {
        const CFaultRecord& f = doc.m_vecFaults[static_cast<std::size_t>(i)];
        const int n = ListedSegmentCount(f);
        std::vector<std::u16string> types;
        for (int j = 0; j < n; ++j, ++row) {
            // Rows beyond the end of rowTypes keep their stored type, or get an empty one if none
            // is stored.
            types.push_back(row < rowTypes.size() ? rowTypes[row] : ValueAt(f.m_vecEarthquakeTypes, j, std::u16string()));
        }
        if (n > 0) {
            doc.SetFaultEarthquakeTypes(i, types);
        }
    }
}

void SetSegmentShown(CKestruneDoc& doc, SegmentRef ref, bool shown)
{
    // A reference that is not in the table changes nothing and leaves the modified flag alone. A
    // valid one sets the flag even when the value stays the same. The next two setters work alike.
    if (CFaultRecord* f = MutableFault(doc, ref)) {
        SetGrowing(f->m_vecAttenuationShown, ref.segment, shown, true);
        doc.SetModifiedFlag(true);
    }
}

void SetSegmentUsed(CKestruneDoc& doc, SegmentRef ref, bool used)
{
    if (CFaultRecord* f = MutableFault(doc, ref)) {
        SetGrowing(f->m_vecAttenuationUsed, ref.segment, used, true);
        doc.SetModifiedFlag(true);
    }
}

void SetSegmentColour(CKestruneDoc& doc, SegmentRef ref, COLORREF colour)
{
    if (CFaultRecord* f = MutableFault(doc, ref)) {
        SetGrowing(f->m_vecAttenuationColors, ref.segment, colour, COLORREF{0});
        doc.SetModifiedFlag(true);
    }
}

// Each shown segment adds two neighbouring curves, shortest distance first and then equivalent
// distance. Whether the segment is used plays no part here.
std::vector<AttenuationCurve> BuildAttenuationCurves(const CKestruneDoc& doc)
{
    std::vector<AttenuationCurve> curves;
    for (const SegmentRef& ref : ListSegments(doc)) {
        const CFaultRecord& f = doc.m_vecFaults[static_cast<std::size_t>(ref.fault)];
        const int j = ref.segment;
        if (!ValueAt(f.m_vecAttenuationShown, j, true)) {
            continue;
        }
        AttenuationCurve shortest;
        shortest.colour = ValueAt(f.m_vecAttenuationColors, j, COLORREF{0});
        // The copy is taken while only the colour is set, so both curves of a segment share it;
        // the pen style set below tells them apart.
        AttenuationCurve equivalent = shortest;
        shortest.legend = SegmentSpectrumLegend(DistanceKind::Shortest, f.m_strName, j, f.m_nSegmentCount);
        shortest.periods = f.GetShortestPeriods(j);
        shortest.values = f.GetShortestValues(j);
        equivalent.legend = SegmentSpectrumLegend(DistanceKind::Equivalent, f.m_strName, j, f.m_nSegmentCount);
        equivalent.penStyle = 2;
        equivalent.periods = f.GetEquivalentPeriods(j);
        equivalent.values = f.GetEquivalentValues(j);
        curves.push_back(std::move(shortest));
        curves.push_back(std::move(equivalent));
    }
    // The result is never empty: with no segment shown, it holds one curve with the single point
    // (0, 1000) and no legend set.
    if (curves.empty()) {
        AttenuationCurve placeholder;
        placeholder.periods = {0.0};
        placeholder.values = {1000.0};
        curves.push_back(std::move(placeholder));
    }
    return curves;
}

}  // namespace torva
