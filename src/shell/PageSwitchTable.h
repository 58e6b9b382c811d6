#pragma once
// The page switch's table: which page an id shows and what runs before.
#include "shell/PageIds.h"

namespace torva {

enum class SwitchPreparation {
    None,     // nothing runs before the switch
    Guard,    // PrepareForSwitch runs; false refuses the switch
    Ignored,  // PrepareForSwitch runs; its result is ignored
};

// The page shown for the id: 0 for a refused id. FlowCheck shows Flowchart3 once the path is confirmed.
inline int SwitchTargetPage(int pageId, bool pathConfirmed)
{
    if (pageId == PageId::FlowCheck)
        return pathConfirmed ? PageId::Flowchart3 : PageId::FlowCheck;
    if (pageId == PageId::Flowchart3 || pageId < PageId::Field || pageId > PageId::RespVisualization)
        return 0;
    return pageId;
}

inline SwitchPreparation SwitchPreparationOf(int targetPage)
{
    switch (targetPage) {
    case PageId::DamsiteWave:
    case PageId::MakeSeismicWave1:
    case PageId::MakeSeismicWave2:
    case PageId::AdjustSeismicWave:
    case PageId::Visualization:
    case PageId::RespVisualization: return SwitchPreparation::Guard;
    case PageId::BaseSpectrum:
    case PageId::RespAdjustSpectrum: return SwitchPreparation::Ignored;
    default: return SwitchPreparation::None;
    }
}

}  // namespace torva
