/*
 * Both functions only read the document: one loads its J-SHIS parameters into a temporary query to
 * turn them into labels, the other scans the selection flags of its fault records.
 */
#include "geodata/SettingsQuestions.h"

#include <algorithm>

#include "document/KestruneDoc.h"
#include "geodata/JshisQuery.h"

namespace torva {

std::u16string FaultApiQuestion(const CKestruneDoc& doc)
{
    CJshisQuery query;
    query.SetParametersFrom(doc);
    return std::u16string(u"既に断層データを取得済みですがよろしいですか？\n\n取得済みの断層データはクリアされます。") +
           u"\n\n現在以下のパラメータが設定されています。" + u"\n超過確率しきい値：" + query.GetThresholdLabel() +
           u"\n評価パラメータ(カタストロフ重視度)：" + query.GetParamText() + u"\n想定地震コード：" +
           query.GetScenarioLabel() + u"\n地図バージョン(被害地検索)：" + query.GetDamageMapVersionLabel() +
           u"\n地図バージョン(地震活動モデル)：" + query.GetActivityMapVersionLabel() + u"\n確率ケース：" +
           query.GetCaseLabel() + u"\n発生確率評価期間：" + query.GetPeriodLabel();
}

bool AnyFaultSegmentIsReference(const CKestruneDoc& doc)
{
    // A single set flag in either of a fault's two lists is enough; empty lists, or a document
    // without faults, give false.
    const auto marked = [](const std::vector<bool>& bits) { return std::find(bits.begin(), bits.end(), true) != bits.end(); };
    return std::any_of(doc.m_vecFaults.begin(), doc.m_vecFaults.end(), [&](const CFaultRecord& fault) {
        return marked(fault.m_vecShortestSelected) || marked(fault.m_vecEquivalentSelected);
    });
}

}  // namespace torva
