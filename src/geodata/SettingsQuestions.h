#pragma once
// What the settings commands of the 設定 menu decide before they clear results: the question before
// the retrieved faults are discarded, with the J-SHIS parameters in force, and whether a fault
// segment carries the reference mark.
#include <string>

class CKestruneDoc;

namespace torva {

// "既に断層データを取得済みですがよろしいですか？..." followed by the labels of the document's seven
// J-SHIS parameters.
std::u16string FaultApiQuestion(const CKestruneDoc& doc);

// True when a segment of a fault is marked as reference spectrum (either distance kind).
bool AnyFaultSegmentIsReference(const CKestruneDoc& doc);

}  // namespace torva
