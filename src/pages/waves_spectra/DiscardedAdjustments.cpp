#include "pages/waves_spectra/DiscardedAdjustments.h"

#include "pages/waves_spectra/FrmAdjustSeismicWave.h"
#include "pages/waves_spectra/FrmRespVisualization.h"
#include "shell/PageHost.h"
#include "shell/PageIds.h"

namespace torva {

void ShowDiscardedAdjustments(IPageHost& host)
{
    // A page that is not shown rebuilds itself from the document when it is shown next.
    for (int id : {PageId::Visualization, PageId::RespVisualization}) {
        auto* page = dynamic_cast<CFrmRespVisualization*>(host.Page(id));
        if (page && page->isVisible())
            page->OnAdjustmentsDiscarded();
    }
    auto* adjust = dynamic_cast<CFrmAdjustSeismicWave*>(host.Page(PageId::AdjustSeismicWave));
    if (adjust && adjust->isVisible())
        adjust->OnAdjustmentsDiscarded();
}

}  // namespace torva
