/*
 * Changes the registered waveforms while keeping the document's reference name, adoption and
 * adjustments in step with its waveform list. Questions come in as callbacks, and whatever a Yes
 * clears is cleared only after the last question of that edit has been answered. The document
 * passed in is the only state, and its list is reached by name, so a record has to be added before
 * its fields can be set.
 */
#include "document/WaveEdits.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "document/KestruneDoc.h"
#include "document/MessageHooks.h"

namespace torva {

namespace {

bool IsTaken(const std::vector<std::u16string>& taken, const std::u16string& name)
{
    return std::find(taken.begin(), taken.end(), name) != taken.end();
}

std::u16string Decimal(std::size_t n)
{
    const std::string digits = std::to_string(n);
    // Decimal digits are ASCII, so widening each char gives the right UTF-16 unit.
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

bool ConfirmWaveEdit(CKestruneDoc& doc, const std::u16string& name, const YesNoQuestion& ask)
{
    const bool adjusted = doc.m_listWaves.IsAdjusted(name);
    if (name == doc.GetBaseSpectrumName()) {
        const ReferenceConsent consent = AskReferenceChange(doc, true, ask);
        if (consent == ReferenceConsent::Refused) return false;
        if (adjusted && !ask(kAdjustedReferenceWarning)) return false;
        // Applied only after the second question, so a No there leaves the reference and the
        // adjustments as they were.
        ApplyReferenceConsent(doc, consent);
        return true;
    }
    if (adjusted) {
        if (!ask(kAdjustedWaveWarning)) return false;
        doc.ClearSeedAdjustments();
        doc.SetModifiedFlag(true);
    }
    return true;
}

bool CheckThenConfirm(const std::u16string& refusal, const std::function<bool()>& confirm)
{
    if (!refusal.empty()) {
        ShowMessage(refusal, MessageIcon::Warning);
        return false;
    }
    return confirm();
}

std::u16string TimeStepRefusal(double timeStep)
{
    return IsUsableTimeStep(timeStep) ? std::u16string() : std::u16string(kTimeStepError);
}

std::u16string FreeWaveName(const std::vector<std::u16string>& taken, const std::u16string& name)
{
    if (!IsTaken(taken, name)) return name;
    // Among taken.size() + 1 candidates one is always free.
    for (std::size_t k = 1;; ++k) {
        // With "A" and "A_1" taken, "A" tries "A_1", then returns "A_2".
        std::u16string candidate = name + u"_" + Decimal(k);
        if (!IsTaken(taken, candidate)) return candidate;
    }
}

RenameResult RenameRegisteredWave(CKestruneDoc& doc, int index, const std::u16string& newName)
{
    const std::u16string oldName = doc.GetWaveName(index);
    // Must come before the Taken test, which would find the waveform's own name in the list.
    if (newName == oldName) return RenameResult::Unchanged;
    if (newName.empty()) return RenameResult::Empty;
    if (IsTaken(doc.GetSeedWaveNames(), newName)) return RenameResult::Taken;
    // The reference is this waveform only when its record carries the reference mark; a fault or
    // lower-limit reference may bear the same text and keeps it.
    const std::vector<CWaveRecord>& records = doc.m_listWaves.GetRecords();
    // The mark is read before the rename, and the index is tested before it is used as a
    // subscript.
    const bool reference = index >= 0 && static_cast<std::size_t>(index) < records.size() &&
                           records[static_cast<std::size_t>(index)].m_bBaseSelected;
    doc.RenameWave(newName, index);
    // oldName is a copy, so it still holds the former text after the rename. The two fields are
    // compared separately because either may name something else.
    if (reference && doc.m_strBaseSpectrumName == oldName) doc.m_strBaseSpectrumName = newName;
    if (reference && doc.m_strAdoptionBaseSpectrum == oldName) doc.m_strAdoptionBaseSpectrum = newName;
    doc.SetModifiedFlag(true);
    return RenameResult::Renamed;
}

bool DeleteRegisteredWave(CKestruneDoc& doc, const std::u16string& name, const YesNoQuestion& askWarning,
                          const YesNoQuestion& askDelete)
{
    const ReferenceConsent consent = AskReferenceChange(doc, name == doc.GetBaseSpectrumName(), askWarning);
    if (consent == ReferenceConsent::Refused) return false;
    if (!askDelete(name)) return false;
    // Both questions are behind us, so a refusal of either has changed nothing.
    ApplyReferenceConsent(doc, consent);
    doc.m_listWaves.Remove(name);
    // Must follow the removal: only then does a null result mean that no remaining waveform is
    // adopted.
    if (!doc.m_listWaves.GetAdopted()) {
        doc.m_bSeedAdopted = false;
        doc.m_strAdoptionBaseSpectrum.clear();
    }
    doc.SetModifiedFlag(true);
    return true;
}

void AddRegisteredWave(CKestruneDoc& doc, const std::u16string& name, double timeStep, std::vector<double> samples)
{
    // Add comes first because the setters do nothing for an unknown name. They also write to every
    // record of that name, so a name already in use would have its existing samples overwritten.
    doc.m_listWaves.Add(name);
    doc.m_listWaves.SetTimeStep(name, timeStep);
    doc.m_listWaves.SetSamples(name, std::move(samples));
    doc.m_listWaves.SetCurrent(name);
    doc.SetModifiedFlag(true);
}

bool IsUsableTimeStep(double timeStep)
{
    // kNoValue (-9e32) fails the second test, infinity the first, NaN both.
    return std::isfinite(timeStep) && timeStep > 0.0;
}

bool EnsureResponseSeed(CKestruneDoc& doc)
{
    // Any waveform in the list, whatever its name, means that no seed is made.
    if (doc.m_listWaves.GetCount() > 0) return false;
    doc.m_listWaves.Add(kResponseSeedName);
    doc.SetModifiedFlag(true);
    doc.m_listWaves.SetTimeStep(kResponseSeedName, kNewWaveTimeStep);
    doc.SetModifiedFlag(true);
    doc.SetWaveSamples(kResponseSeedName, {0.0});
    return true;
}

}  // namespace torva
