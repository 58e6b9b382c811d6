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

bool GuardReferenceChange(CKestruneDoc& doc, bool touchesReference, const YesNoQuestion& ask)
{
    const ReferenceConsent consent = AskReferenceChange(doc, touchesReference, ask);
    ApplyReferenceConsent(doc, consent);
    return consent != ReferenceConsent::Refused;
}

}  // namespace torva
