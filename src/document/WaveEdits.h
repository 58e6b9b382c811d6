#pragma once
// Decisions about editing the registered waveforms, shared by the two waveform pages: which
// questions an edit asks and what a Yes clears, renaming, deleting and naming imported waveforms,
// and the seed waveform of the response-spectrum path.
#include <functional>
#include <string>
#include <vector>

#include "document/ReferenceGuard.h"

class CKestruneDoc;

namespace torva {

// The question asked before a guarded edit of an adjusted waveform.
inline constexpr char16_t kAdjustedWaveWarning[] =
    u"振幅調整がされていますがよろしいですか？\n\n時間間隔を変更した場合、原種波形の選択、振幅調整が再度必要となります。";
// The second question when the reference waveform is also adjusted.
inline constexpr char16_t kAdjustedReferenceWarning[] = u"振幅調整がされていますがよろしいですか？";
inline constexpr char16_t kTakenWaveName[] = u"既に登録されている地震波形名です。";
inline constexpr char16_t kTimeStepError[] = u"時間間隔の入力エラーです。";
// Name and time step of the response-spectrum path's first seed waveform.
inline constexpr char16_t kResponseSeedName[] = u"地震波形";
inline constexpr double kNewWaveTimeStep = 0.01;

// The guard of every edit of a registered waveform's time step or samples. The reference waveform
// asks the reference warning (and, when adjusted, the adjusted question); Yes clears the reference
// choice with the adoption and every adjustment. An adjusted waveform asks the adjusted question;
// Yes clears every adjustment. Other waveforms ask nothing. False: the edit is refused and nothing
// has changed.
bool ConfirmWaveEdit(CKestruneDoc& doc, const std::u16string& name, const YesNoQuestion& ask);

// The order of every guarded edit: the value is checked before anything is asked. A value that will
// be refused (`refusal` is its reason, empty for a value that will be taken) is told as a warning
// and goes no further: no question is asked and nothing is cleared or changed for it. Only a value
// that will be taken reaches the questions (`confirm`, which clears what its Yes clears). True: the
// edit goes ahead.
bool CheckThenConfirm(const std::u16string& refusal, const std::function<bool()>& confirm);

// Why a time step will be refused (kTimeStepError), empty when it will be taken. An empty field
// reads as kNoValue and is refused like every step that is not finite and above 0.
std::u16string TimeStepRefusal(double timeStep);

// The name itself when no registered waveform bears it, else the first of name_1, name_2, ...
// that none bears.
std::u16string FreeWaveName(const std::vector<std::u16string>& taken, const std::u16string& name);

enum class RenameResult {
    Unchanged,  // the same name
    Empty,      // refused: no name
    Taken,      // refused: another registered waveform bears the name
    Renamed,
};
// Renames the registered waveform at the index. When the waveform is the chosen reference (its
// record bears the reference mark), the reference-spectrum and adoption names that named it follow
// it, so the guards keep protecting it; a reference of another kind that bears the same text keeps it.
RenameResult RenameRegisteredWave(CKestruneDoc& doc, int index, const std::u16string& newName);

// Deletes the registered waveform after its questions: the reference warning (askWarning with its
// text) first when it is the reference, then the delete question (askDelete with the name). Only a waveform actually deleted clears what hangs on it:
// the reference choice with every adjustment when it was the reference, the adoption when no
// waveform stays adopted. True when the waveform was deleted.
bool DeleteRegisteredWave(CKestruneDoc& doc, const std::u16string& name, const YesNoQuestion& askWarning,
                          const YesNoQuestion& askDelete);

// Registers a new waveform (its name borne by no registered waveform: the caller has seen to that),
// with its time step and samples, and makes it the current one; marks the document modified.
void AddRegisteredWave(CKestruneDoc& doc, const std::u16string& name, double timeStep, std::vector<double> samples);

// A time step the computations can use: finite and above 0.
bool IsUsableTimeStep(double timeStep);

// Gives the response-spectrum path its seed waveform when the list is empty: "地震波形", 0.01 s, one
// sample 0.0; each of these marks the document modified. True when the waveform was created.
bool EnsureResponseSeed(CKestruneDoc& doc);

}  // namespace torva
