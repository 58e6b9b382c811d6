/*
 * Selects the columns of one equation from the loaded sets, one output per distance type. Both
 * outputs are emptied before the walk, so columns from an earlier call cannot survive when no set
 * matches; that case still returns true.
 */
#include "document/DamCoefficientSet.h"

#include "document/MessageHooks.h"

namespace torva {

namespace {

constexpr char16_t kCoefficientError[] = u"ダム距離減衰式の係数取得においてエラーが発生しました。";

}  // namespace

bool GetDamCoefficients(const std::vector<CDamCoefficientSet>& sets, const std::u16string& equation,
                        DamCoefficientColumns& shortest, DamCoefficientColumns& equivalent)
{
    for (auto& column : shortest) {
        column.clear();
    }
    for (auto& column : equivalent) {
        column.clear();
    }
    for (const auto& set : sets) {
        if (set.GetEquationName() != equation) {
            continue;
        }
        switch (set.GetDistanceType()) {
        case CDamCoefficientSet::kShortestDistance:
            shortest = set.m_vecColumns;
            break;
        case CDamCoefficientSet::kEquivalentDistance:
            equivalent = set.m_vecColumns;
            break;
        default:
            ShowMessage(kCoefficientError, MessageIcon::None, MessageButtons::Ok);
            RequestProgramExit(1);
            // Columns copied from earlier sets stay in the outputs, so they are usable only after
            // a true result.
            return false;
        }
    }
    return true;
}

}  // namespace torva
