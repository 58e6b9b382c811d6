#pragma once
// The guard of every change that touches the chosen reference spectrum: the reference warning is
// asked first; No refuses the change, Yes clears the reference choice with the seed adoption and
// every adjustment that hang on it. Pages pass the question (a message box) and what the change
// touches; the rule itself lives here.
#include <functional>
#include <string>

class CKestruneDoc;

namespace torva {

// A Yes/No question with a warning icon; true for Yes.
using YesNoQuestion = std::function<bool(const std::u16string& text)>;

// What the engineer's answer allows.
enum class ReferenceConsent {
    Refused,           // No: the change must not happen
    Untouched,         // the change does not touch the reference: nothing was asked
    ClearAfterChange,  // Yes: the change may go ahead, and the reference is to be cleared with it
};

// Asks the reference warning (the document's text) when touchesReference; changes nothing. For a
// change that may still fail after the answer: clear with ApplyReferenceConsent once it succeeded.
ReferenceConsent AskReferenceChange(const CKestruneDoc& doc, bool touchesReference, const YesNoQuestion& ask);

// Clears the reference choice (ClearBaseSpectrum) when the consent is ClearAfterChange.
void ApplyReferenceConsent(CKestruneDoc& doc, ReferenceConsent consent);

// A click on the check of a one-of-a-kind choice (the attenuation equation, the lower-limit
// spectrum) that the reference spectrum may hang on.
enum class ChoiceClick {
    Select,       // the reference does not hang on the choice: take the clicked one
    KeepCurrent,  // the clicked one is what the reference hangs on: its check stays on
    AskFirst,     // another one while the reference hangs on the choice: ask; Yes clears it first
};
ChoiceClick DecideChoiceClick(bool referenceHangsOnChoice, bool clickedIsReferenced);

// A click on lower-limit record `index`: the reference hangs on the choice when it is a
// lower-limit spectrum (a record bears its name).
ChoiceClick DecideLowerSpectrumClick(const CKestruneDoc& doc, int index);

// Asks and clears at once: false when the engineer refused (nothing has changed); true when the
// change may go ahead, the reference already cleared when it touched it.
bool GuardReferenceChange(CKestruneDoc& doc, bool touchesReference, const YesNoQuestion& ask);

}  // namespace torva
