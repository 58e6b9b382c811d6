/*
 * Keeps waveforms and spectra as an ordered vector of records and gives access to their fields by
 * name, by index or by the active flag. Names are not forced to be unique: the setters built on
 * SetEvery write to all records of a name, while lookups read the first in list order. The field
 * accessors hand a pointer to a record member to the small templates at the top, which hold the
 * search and the fallback for a missing record. Pointers handed out refer into the vector, so they
 * must not be kept across adding, removing or clearing.
 */
#include "document/WaveList.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "document/CommonUtils.h"

namespace {

using torva::InRange;
using torva::LargestOrZero;
using Records = std::vector<CWaveRecord>;

// Compares the text exactly, including case. Callers must handle the null returned for an unknown
// name.
const CWaveRecord* FindFirst(const Records& records, const std::u16string& name)
{
    for (const CWaveRecord& r : records)
        if (r.m_strName == name)
            return &r;
    return nullptr;
}

// SetActive can leave several records active; list order then decides which one is read.
const CWaveRecord* FindFirstActive(const Records& records)
{
    for (const CWaveRecord& r : records)
        if (r.m_bActive)
            return &r;
    return nullptr;
}

// f may change the record it is given but must not add or remove records, which would break the
// running loop.
template <class F>
void ForEachNamed(Records& records, const std::u16string& name, F f)
{
    for (CWaveRecord& r : records)
        if (r.m_strName == name)
            f(r);
}

template <class F>
void ForEachActive(Records& records, F f)
{
    for (CWaveRecord& r : records)
        if (r.m_bActive)
            f(r);
}

// The value is copied into each match, since two records of the same name each need their own
// vector; that is why the setters do not move their argument in. An unknown name changes nothing
// and is not reported.
template <class T>
void SetEvery(Records& records, const std::u16string& name, T CWaveRecord::*member, const T& value)
{
    ForEachNamed(records, name, [&](CWaveRecord& r) { r.*member = value; });
}

// Returns a copy, so later changes to the record do not reach the caller. Without a given fallback
// a missing name yields false, 0 or an empty text or vector, which cannot be told from a stored
// value of that kind.
template <class T>
T GetFirst(const Records& records, const std::u16string& name, T CWaveRecord::*member, T fallback = T())
{
    const CWaveRecord* r = FindFirst(records, name);
    return r ? r->*member : fallback;
}

// Writes to all active records, whereas GetFirstActive reads only the first of them.
template <class T>
void SetEveryActive(Records& records, T CWaveRecord::*member, const T& value)
{
    ForEachActive(records, [&](CWaveRecord& r) { r.*member = value; });
}

template <class T>
T GetFirstActive(const Records& records, T CWaveRecord::*member, T fallback = T())
{
    const CWaveRecord* r = FindFirstActive(records);
    return r ? r->*member : fallback;
}

// Never lengthens a vector. With two records "A" of 3 and 5 elements, index 4 changes only the
// second and still gives true; false means that no record was changed.
bool SetElement(Records& records, const std::u16string& name, std::vector<double> CWaveRecord::*member, int index,
                double value)
{
    bool changed = false;
    ForEachNamed(records, name, [&](CWaveRecord& r) {
        std::vector<double>& v = r.*member;
        // The range test has to precede the cast, which would turn a negative index into a huge
        // one.
        if (InRange(v, index)) {
            v[static_cast<std::size_t>(index)] = value;
            changed = true;
        }
    });
    return changed;
}

}  // namespace

void CWaveList::Clear() { m_records.clear(); }

// Appends even when the name is already present, and leaves the other fields at the record's
// defaults. Callers wanting unique names check first, as FreeWaveName does for a new name.
void CWaveList::Add(const std::u16string& name)
{
    CWaveRecord record;
    record.m_strName = name;
    m_records.push_back(std::move(record));
}

// The two vectors are moved in as given, without comparing their lengths.
void CWaveList::AddSpectrum(const std::u16string& name, std::vector<double> periods, std::vector<double> values)
{
    CWaveRecord record;
    record.m_strName = name;
    record.m_vecSpectrumPeriods = std::move(periods);
    record.m_vecSpectrumValues = std::move(values);
    m_records.push_back(std::move(record));
}

void CWaveList::Remove(const std::u16string& name)
{
    // A copy: the name may be a record's own, which the erase moves over.
    const std::u16string key = name;
    // Removes all records of the name. Those behind move forward, so indices held elsewhere shift:
    // after record 1 of four is removed, the former record 2 is found at 1.
    std::erase_if(m_records, [&](const CWaveRecord& r) { return r.m_strName == key; });
}

// The position in the result equals the index that GetNameAt and GetRecordAt take.
std::vector<std::u16string> CWaveList::GetNames() const
{
    std::vector<std::u16string> names;
    names.reserve(m_records.size());
    for (const CWaveRecord& r : m_records)
        names.push_back(r.m_strName);
    return names;
}

// An index out of range gives an empty text, the same as a record without a name.
std::u16string CWaveList::GetNameAt(int index) const
{
    return InRange(m_records, index) ? m_records[static_cast<std::size_t>(index)].m_strName : std::u16string();
}

// An unknown name gives the number of records, not -1: with three records the answer is 3.
// GetRecordAt turns that into null, which the graph setters below rely on; other callers must
// compare it with the count before subscripting.
int CWaveList::IndexOf(const std::u16string& name) const
{
    int index = 0;
    for (const CWaveRecord& r : m_records) {
        if (r.m_strName == name)
            break;
        ++index;
    }
    return index;
}

std::vector<double> CWaveList::GetSpectrumPeriodsAt(int index) const
{
    return InRange(m_records, index) ? m_records[static_cast<std::size_t>(index)].m_vecSpectrumPeriods
                                     : std::vector<double>();
}

std::vector<double> CWaveList::GetSpectrumValuesAt(int index) const
{
    return InRange(m_records, index) ? m_records[static_cast<std::size_t>(index)].m_vecSpectrumValues
                                     : std::vector<double>();
}

// Only stores the flag. SetSamples and the spectrum setters leave it alone, so whoever changes
// that data must also reset it.
void CWaveList::SetSpectrumComputed(const std::u16string& name, bool computed)
{
    SetEvery(m_records, name, &CWaveRecord::m_bSpectrumComputed, computed);
}

bool CWaveList::IsSpectrumComputed(const std::u16string& name) const
{
    return GetFirst(m_records, name, &CWaveRecord::m_bSpectrumComputed);
}

// Takes any number; the check for a finite step above 0 is IsUsableTimeStep, which the caller runs
// beforehand.
void CWaveList::SetTimeStep(const std::u16string& name, double timeStep)
{
    SetEvery(m_records, name, &CWaveRecord::m_dTimeStep, timeStep);
}

// An unknown name gives 0.0, which IsUsableTimeStep refuses.
double CWaveList::GetTimeStep(const std::u16string& name) const
{
    return GetFirst(m_records, name, &CWaveRecord::m_dTimeStep);
}

// Replaces the samples alone: spectrum, adjusted data and their flags stay as they were.
void CWaveList::SetSamples(const std::u16string& name, std::vector<double> samples)
{
    SetEvery(m_records, name, &CWaveRecord::m_vecSamples, samples);
}

std::vector<double> CWaveList::GetSamples(const std::u16string& name) const
{
    return GetFirst(m_records, name, &CWaveRecord::m_vecSamples);
}

bool CWaveList::SetSample(const std::u16string& name, int index, double value)
{
    return SetElement(m_records, name, &CWaveRecord::m_vecSamples, index, value);
}

void CWaveList::GetMaxSample(const std::u16string& name, double& value, double& time) const
{
    if (const CWaveRecord* r = FindFirst(m_records, name)) {
        r->GetMaxSample(value, time);
    } else {
        // NaN marks the unknown name, because 0.0 could be a real extreme. It has to be tested
        // with isnan, as NaN equals nothing, not even itself.
        value = std::numeric_limits<double>::quiet_NaN();
        time = 0.0;
    }
}

void CWaveList::GetMinSample(const std::u16string& name, double& value, double& time) const
{
    if (const CWaveRecord* r = FindFirst(m_records, name)) {
        r->GetMinSample(value, time);
    } else {
        value = std::numeric_limits<double>::quiet_NaN();
        time = 0.0;
    }
}

// Sets and clears in one pass, so the former current record loses its flag. An unknown name leaves
// no record current.
void CWaveList::SetCurrent(const std::u16string& name)
{
    for (CWaveRecord& r : m_records)
        r.m_bCurrent = r.m_strName == name;
}

// Unlike SetCurrent this leaves other names untouched, so several records can be current at once;
// GetCurrentName then gives the first.
void CWaveList::SetCurrentFlag(const std::u16string& name, bool current)
{
    SetEvery(m_records, name, &CWaveRecord::m_bCurrent, current);
}

bool CWaveList::IsCurrent(const std::u16string& name) const { return GetFirst(m_records, name, &CWaveRecord::m_bCurrent); }

std::u16string CWaveList::GetCurrentName() const
{
    for (const CWaveRecord& r : m_records)
        if (r.m_bCurrent)
            return r.m_strName;
    return {};
}

// Reaches only the first record of the name, and does nothing for an unknown one because IndexOf
// then points past the end.
void CWaveList::ResetGraphSettings(const std::u16string& name)
{
    if (CWaveRecord* r = GetRecordAt(IndexOf(name)))
        r->SetDefaultGraphSettings();
}

// Puts back the three curve colours only; all other graph settings are kept.
void CWaveList::ResetGraphColors(const std::u16string& name)
{
    if (CWaveRecord* r = GetRecordAt(IndexOf(name))) {
        r->m_graphSettings.m_clrTimeCurve = kDefaultCurveColor;
        r->m_graphSettings.m_clrSpecCurve = kDefaultCurveColor;
        r->m_graphSettings.m_clrFourierCurve = kDefaultCurveColor;
    }
}

// Writes to the first record of the name, the one GetGraphSettings reads, whereas
// SetGraphSettings2 writes to all of them.
void CWaveList::SetGraphSettings(const std::u16string& name, const GraphSettings& settings)
{
    if (CWaveRecord* r = GetRecordAt(IndexOf(name)))
        r->m_graphSettings = settings;
}

GraphSettings CWaveList::GetGraphSettings(const std::u16string& name) const
{
    return GetFirst(m_records, name, &CWaveRecord::m_graphSettings);
}

void CWaveList::SetGraphSettings2(const std::u16string& name, const GraphSettings& settings)
{
    SetEvery(m_records, name, &CWaveRecord::m_graphSettings2, settings);
}

GraphSettings CWaveList::GetGraphSettings2(const std::u16string& name) const
{
    // A missing name gives the defaults made for this second set, not a plain GraphSettings. They
    // are built on each call, even when the record is found.
    return GetFirst(m_records, name, &CWaveRecord::m_graphSettings2, MakeDefaultGraphSettings2());
}

void CWaveList::SetDamsiteShown(const std::u16string& name, bool shown)
{
    SetEvery(m_records, name, &CWaveRecord::m_bDamsiteShown, shown);
}

bool CWaveList::IsDamsiteShown(const std::u16string& name) const
{
    return GetFirst(m_records, name, &CWaveRecord::m_bDamsiteShown);
}

// Independent of the shown flag: setting one does not touch the other.
void CWaveList::SetDamsiteUsed(const std::u16string& name, bool used)
{
    SetEvery(m_records, name, &CWaveRecord::m_bDamsiteUsed, used);
}

bool CWaveList::IsDamsiteUsed(const std::u16string& name) const
{
    return GetFirst(m_records, name, &CWaveRecord::m_bDamsiteUsed);
}

void CWaveList::SetDamsiteColor(const std::u16string& name, COLORREF color)
{
    SetEvery(m_records, name, &CWaveRecord::m_clrDamsite, color);
}

// An unknown name gives 0, which is black in the COLORREF layout.
COLORREF CWaveList::GetDamsiteColor(const std::u16string& name) const
{
    return GetFirst(m_records, name, &CWaveRecord::m_clrDamsite);
}

// Periods and values are set by separate calls that do not check each other, so a caller changing
// the number of points must set both.
void CWaveList::SetSpectrumPeriods(const std::u16string& name, std::vector<double> periods)
{
    SetEvery(m_records, name, &CWaveRecord::m_vecSpectrumPeriods, periods);
}

std::vector<double> CWaveList::GetSpectrumPeriods(const std::u16string& name) const
{
    return GetFirst(m_records, name, &CWaveRecord::m_vecSpectrumPeriods);
}

bool CWaveList::SetSpectrumPeriod(const std::u16string& name, int index, double period)
{
    return SetElement(m_records, name, &CWaveRecord::m_vecSpectrumPeriods, index, period);
}

void CWaveList::SetSpectrumValues(const std::u16string& name, std::vector<double> values)
{
    SetEvery(m_records, name, &CWaveRecord::m_vecSpectrumValues, values);
}

std::vector<double> CWaveList::GetSpectrumValues(const std::u16string& name) const
{
    return GetFirst(m_records, name, &CWaveRecord::m_vecSpectrumValues);
}

// An index past the stored values is refused with false; SetSpectrumValues is the way to change
// their number.
bool CWaveList::SetSpectrumValue(const std::u16string& name, int index, double value)
{
    return SetElement(m_records, name, &CWaveRecord::m_vecSpectrumValues, index, value);
}

// Does not clear the flag on other names. To switch from one record to another, the former must be
// set to false, or the active setters write to both and the active getters read whichever stands
// first.
void CWaveList::SetActive(const std::u16string& name, bool active)
{
    SetEvery(m_records, name, &CWaveRecord::m_bActive, active);
}

// Picks its record by the same search as GetActiveValues and GetActiveName, so the three agree as
// long as no flag or record changes between the calls.
std::vector<double> CWaveList::GetActivePeriods() const
{
    return GetFirstActive(m_records, &CWaveRecord::m_vecSpectrumPeriods);
}

std::vector<double> CWaveList::GetActiveValues() const
{
    return GetFirstActive(m_records, &CWaveRecord::m_vecSpectrumValues);
}

std::u16string CWaveList::GetActiveName() const { return GetFirstActive(m_records, &CWaveRecord::m_strName); }

void CWaveList::SetBaseShown(const std::u16string& name, bool shown)
{
    SetEvery(m_records, name, &CWaveRecord::m_bBaseShown, shown);
}

bool CWaveList::IsBaseShown(const std::u16string& name) const
{
    return GetFirst(m_records, name, &CWaveRecord::m_bBaseShown);
}

void CWaveList::SetActiveBaseShown(bool shown) { SetEveryActive(m_records, &CWaveRecord::m_bBaseShown, shown); }

bool CWaveList::IsActiveBaseShown() const { return GetFirstActive(m_records, &CWaveRecord::m_bBaseShown); }

// Several records can bear this mark, as setting it clears no other; call ClearBaseSelected first
// when one choice is to replace another. RenameRegisteredWave reads the mark to decide whether the
// reference name follows a rename.
void CWaveList::SetBaseSelected(const std::u16string& name, bool selected)
{
    SetEvery(m_records, name, &CWaveRecord::m_bBaseSelected, selected);
}

bool CWaveList::IsBaseSelected(const std::u16string& name) const
{
    return GetFirst(m_records, name, &CWaveRecord::m_bBaseSelected);
}

// Can only set the mark; it is taken back by name or with ClearBaseSelected.
void CWaveList::SetActiveBaseSelected() { SetEveryActive(m_records, &CWaveRecord::m_bBaseSelected, true); }

bool CWaveList::IsActiveBaseSelected() const { return GetFirstActive(m_records, &CWaveRecord::m_bBaseSelected); }

// Covers the whole list, whatever the name or active flag.
void CWaveList::ClearBaseSelected()
{
    for (CWaveRecord& r : m_records)
        r.m_bBaseSelected = false;
}

void CWaveList::SetBaseColor(const std::u16string& name, COLORREF color)
{
    SetEvery(m_records, name, &CWaveRecord::m_clrBase, color);
}

COLORREF CWaveList::GetBaseColor(const std::u16string& name) const
{
    return GetFirst(m_records, name, &CWaveRecord::m_clrBase);
}

void CWaveList::SetActiveBaseColor(COLORREF color) { SetEveryActive(m_records, &CWaveRecord::m_clrBase, color); }

COLORREF CWaveList::GetActiveBaseColor() const { return GetFirstActive(m_records, &CWaveRecord::m_clrBase); }

// The area is stored as given and is not recomputed when periods or values change.
void CWaveList::SetSpectrumArea(const std::u16string& name, double area)
{
    SetEvery(m_records, name, &CWaveRecord::m_dSpectrumArea, area);
}

double CWaveList::GetSpectrumArea(const std::u16string& name) const
{
    return GetFirst(m_records, name, &CWaveRecord::m_dSpectrumArea);
}

void CWaveList::SetActiveSpectrumArea(double area) { SetEveryActive(m_records, &CWaveRecord::m_dSpectrumArea, area); }

// The peak is taken from m_vecSpectrumValues, not from m_vecSamples. An unknown name gives 0.0,
// where GetMaxSample gives NaN.
double CWaveList::GetPeakSample(const std::u16string& name) const
{
    const CWaveRecord* r = FindFirst(m_records, name);
    return r ? LargestOrZero(r->m_vecSpectrumValues) : 0.0;
}

// Looks at the spectrum values of the first active record; 0.0 when none is active.
double CWaveList::GetActivePeakSample() const
{
    const CWaveRecord* r = FindFirstActive(m_records);
    return r ? LargestOrZero(r->m_vecSpectrumValues) : 0.0;
}

// A flag of its own, separate from the one SetBaseShown writes, so the two can differ for the same
// record.
void CWaveList::SetBaseShownOnAdjust(const std::u16string& name, bool shown)
{
    SetEvery(m_records, name, &CWaveRecord::m_bBaseShownOnAdjust, shown);
}

bool CWaveList::IsBaseShownOnAdjust(const std::u16string& name) const
{
    return GetFirst(m_records, name, &CWaveRecord::m_bBaseShownOnAdjust);
}

void CWaveList::SetActiveBaseShownOnAdjust(bool shown)
{
    SetEveryActive(m_records, &CWaveRecord::m_bBaseShownOnAdjust, shown);
}

bool CWaveList::IsActiveBaseShownOnAdjust() const
{
    return GetFirstActive(m_records, &CWaveRecord::m_bBaseShownOnAdjust);
}

void CWaveList::SetShownOnAdjust(const std::u16string& name, bool shown)
{
    SetEvery(m_records, name, &CWaveRecord::m_bShownOnAdjust, shown);
}

bool CWaveList::IsShownOnAdjust(const std::u16string& name) const
{
    return GetFirst(m_records, name, &CWaveRecord::m_bShownOnAdjust);
}

// Adopting one name leaves others adopted; the caller clears the former first if only one is to
// remain.
void CWaveList::SetAdopted(const std::u16string& name, bool adopted)
{
    SetEvery(m_records, name, &CWaveRecord::m_bAdopted, adopted);
}

bool CWaveList::IsAdopted(const std::u16string& name) const { return GetFirst(m_records, name, &CWaveRecord::m_bAdopted); }

// Gives the first adopted record in list order. DeleteRegisteredWave takes null as the sign to
// drop the document's adoption state.
const CWaveRecord* CWaveList::GetAdopted() const
{
    for (const CWaveRecord& r : m_records)
        if (r.m_bAdopted)
            return &r;
    return nullptr;
}

void CWaveList::SetAdjustChecked(const std::u16string& name, bool checked)
{
    SetEvery(m_records, name, &CWaveRecord::m_bAdjustChecked, checked);
}

bool CWaveList::IsAdjustChecked(const std::u16string& name) const
{
    return GetFirst(m_records, name, &CWaveRecord::m_bAdjustChecked);
}

void CWaveList::SetAdjustColor(const std::u16string& name, COLORREF color)
{
    SetEvery(m_records, name, &CWaveRecord::m_clrAdjust, color);
}

COLORREF CWaveList::GetAdjustColor(const std::u16string& name) const
{
    return GetFirst(m_records, name, &CWaveRecord::m_clrAdjust);
}

// Stored beside m_vecSamples, which keeps its content. m_bAdjusted is not set here and needs its
// own SetAdjusted call.
void CWaveList::SetAdjustedSamples(const std::u16string& name, std::vector<double> samples)
{
    SetEvery(m_records, name, &CWaveRecord::m_vecAdjustedSamples, samples);
}

std::vector<double> CWaveList::GetAdjustedSamples(const std::u16string& name) const
{
    return GetFirst(m_records, name, &CWaveRecord::m_vecAdjustedSamples);
}

void CWaveList::ClearAdjustedSamples(const std::u16string& name)
{
    SetEvery(m_records, name, &CWaveRecord::m_vecAdjustedSamples, std::vector<double>());
}

void CWaveList::SetAdjustedPeriods(const std::u16string& name, std::vector<double> periods)
{
    SetEvery(m_records, name, &CWaveRecord::m_vecAdjustedPeriods, periods);
}

std::vector<double> CWaveList::GetAdjustedPeriods(const std::u16string& name) const
{
    return GetFirst(m_records, name, &CWaveRecord::m_vecAdjustedPeriods);
}

void CWaveList::ClearAdjustedPeriods(const std::u16string& name)
{
    SetEvery(m_records, name, &CWaveRecord::m_vecAdjustedPeriods, std::vector<double>());
}

void CWaveList::SetAdjustedValues(const std::u16string& name, std::vector<double> values)
{
    SetEvery(m_records, name, &CWaveRecord::m_vecAdjustedValues, values);
}

std::vector<double> CWaveList::GetAdjustedValues(const std::u16string& name) const
{
    return GetFirst(m_records, name, &CWaveRecord::m_vecAdjustedValues);
}

void CWaveList::ClearAdjustedValues(const std::u16string& name)
{
    SetEvery(m_records, name, &CWaveRecord::m_vecAdjustedValues, std::vector<double>());
}

// Reads the adjusted spectrum values, not the adjusted samples, and gives 0.0 for an unknown name.
double CWaveList::GetPeakAdjustedSample(const std::u16string& name) const
{
    const CWaveRecord* r = FindFirst(m_records, name);
    return r ? LargestOrZero(r->m_vecAdjustedValues) : 0.0;
}

// This flag, not the presence of adjusted data, decides whether ConfirmWaveEdit asks its adjusted
// question, so it must be kept in step with the three adjusted vectors.
void CWaveList::SetAdjusted(const std::u16string& name, bool adjusted)
{
    SetEvery(m_records, name, &CWaveRecord::m_bAdjusted, adjusted);
}

bool CWaveList::IsAdjusted(const std::u16string& name) const { return GetFirst(m_records, name, &CWaveRecord::m_bAdjusted); }

// Resets the check mark, the three adjusted vectors and the adjusted flag together, so that no
// flag outlives its data. The adjust colour, the shown-on-adjust flag, the adoption and the
// samples themselves are kept.
void CWaveList::ClearAdjustment(const std::u16string& name)
{
    SetAdjustChecked(name, false);
    ClearAdjustedSamples(name);
    ClearAdjustedPeriods(name);
    ClearAdjustedValues(name);
    SetAdjusted(name, false);
}

const CWaveRecord* CWaveList::GetRecordAt(int index) const
{
    return InRange(m_records, index) ? &m_records[static_cast<std::size_t>(index)] : nullptr;
}

// Gives write access to the whole record, the name included, without any check. Null for an index
// out of range.
CWaveRecord* CWaveList::GetRecordAt(int index)
{
    return InRange(m_records, index) ? &m_records[static_cast<std::size_t>(index)] : nullptr;
}

// Renames one record only, even if others bear the same old name. Empty or taken names are not
// refused here; RenameRegisteredWave tests for them before it renames.
bool CWaveList::SetNameAt(int index, const std::u16string& name)
{
    CWaveRecord* r = GetRecordAt(index);
    if (!r)
        return false;
    r->m_strName = name;
    return true;
}
