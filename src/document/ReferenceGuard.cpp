/*
 * Puts one yes/no question in front of changes to the chosen reference spectrum; asking and
 * clearing are separate steps, which GuardReferenceChange joins for a change that cannot fail
 * after the answer.
 */
#include "document/ReferenceGuard.h"

#include "document/KestruneDoc.h"

namespace torva {

ReferenceConsent AskReferenceChange(const CKestruneDoc& doc, bool touchesReference, const YesNoQuestion& ask)
{
    if (!touchesReference)
        return ReferenceConsent::Untouched;
    return ask(doc.GetBaseSpectrumWarning()) ? ReferenceConsent::ClearAfterChange : ReferenceConsent::Refused;
}

void ApplyReferenceConsent(CKestruneDoc& doc, ReferenceConsent consent)
{
    if (consent == ReferenceConsent::ClearAfterChange)
        doc.ClearBaseSpectrum();
}

ChoiceClick DecideChoiceClick(bool referenceHangsOnChoice, bool clickedIsReferenced)
{
    if (!referenceHangsOnChoice)
        return ChoiceClick::Select;
    return clickedIsReferenced ? ChoiceClick::KeepCurrent : ChoiceClick::AskFirst;
}

ChoiceClick DecideLowerSpectrumClick(const CKestruneDoc& doc, int index)
{
    const std::u16string& reference = doc.GetBaseSpectrumName();
    const CWaveList& list = doc.m_listLowerSpectrum;
    // IndexOf yields a position below the count only for a listed name; an empty reference is
    // ruled out first, so it cannot match an unnamed record. With record 2 as the reference, a
    // click on 2 gives KeepCurrent and a click on 0 gives AskFirst.
    const bool listed = !reference.empty() && list.IndexOf(reference) < list.GetCount();
    return DecideChoiceClick(listed, list.GetNameAt(index) == reference);
}

bool GuardReferenceChange(CKestruneDoc& doc, bool touchesReference, const YesNoQuestion& ask)
{
    const ReferenceConsent consent = AskReferenceChange(doc, touchesReference, ask);
    ApplyReferenceConsent(doc, consent);
    return consent != ReferenceConsent::Refused;
}

}  // namespace torva
