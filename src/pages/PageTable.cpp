/*
 * Maps a page id to a newly constructed form page through one switch, the place that ties the ids
 * to the concrete page classes. Callers see only CFormPage, so a new page needs its include and
 * its case here and nothing else in this function.
 */
#include "pages/PageTable.h"

#include "pages/site_faults/FrmField.h"
#include "pages/site_faults/FrmFlowCheck.h"
#include "pages/site_faults/FrmFlowchart1.h"
#include "pages/site_faults/FrmFlowchart2.h"
#include "pages/site_faults/FrmFlowchart3.h"
#include "pages/site_faults/FrmMakeSeismicWave1.h"
#include "pages/site_faults/FrmMakeSeismicWave2.h"
#include "pages/waves_spectra/FrmAdjustSeismicWave.h"
#include "pages/waves_spectra/FrmBaseSpectrum.h"
#include "pages/waves_spectra/FrmDamsiteWave.h"
#include "pages/waves_spectra/FrmLowerSpectrum.h"
#include "pages/waves_spectra/FrmOrigSeismicWave.h"
#include "pages/waves_spectra/FrmRespAdjustSpectrum.h"
#include "pages/waves_spectra/FrmRespOrigSeismicWave.h"
#include "pages/waves_spectra/FrmRespVisualization.h"
#include "pages/waves_spectra/FrmVisualization.h"
#include "shell/FormPage.h"
#include "shell/PageIds.h"

namespace torva {

// Nothing is cached: a second call with the same id builds a second page. The page receives the
// document by reference, so the document has to outlive it, and `parent` is the widget it is
// created under.
CFormPage* CreatePage(int pageId, CKestruneDoc& doc, QWidget* parent)
{
    CFormPage* page = nullptr;
    switch (pageId) {
    case PageId::Field: page = new CFrmField(doc, parent); break;
    case PageId::FlowCheck: page = new CFrmFlowCheck(doc, parent); break;
    case PageId::Flowchart1: page = new CFrmFlowchart1(doc, parent); break;
    case PageId::Flowchart2: page = new CFrmFlowchart2(doc, parent); break;
    case PageId::Flowchart3: page = new CFrmFlowchart3(doc, parent); break;
    case PageId::MakeSeismicWave1: page = new CFrmMakeSeismicWave1(doc, parent); break;
    case PageId::MakeSeismicWave2: page = new CFrmMakeSeismicWave2(doc, parent); break;
    case PageId::OrigSeismicWave: page = new CFrmOrigSeismicWave(doc, parent); break;
    case PageId::RespOrigSeismicWave: page = new CFrmRespOrigSeismicWave(doc, parent); break;
    case PageId::RespAdjustSpectrum: page = new CFrmRespAdjustSpectrum(doc, parent); break;
    case PageId::RespVisualization: page = new CFrmRespVisualization(doc, parent); break;
    case PageId::DamsiteWave: page = new CFrmDamsiteWave(doc, parent); break;
    case PageId::LowerSpectrum: page = new CFrmLowerSpectrum(doc, parent); break;
    case PageId::BaseSpectrum: page = new CFrmBaseSpectrum(doc, parent); break;
    case PageId::AdjustSeismicWave: page = new CFrmAdjustSeismicWave(doc, parent); break;
    case PageId::Visualization: page = new CFrmVisualization(doc, parent); break;
    default: break;
    }
    // An unknown id leaves the pointer null and is passed back as such. The explicit hide matters
    // because Qt shows child widgets together with their parent unless they were hidden
    // explicitly; without it, pages could all appear when the parent is shown.
    if (page)
        page->hide();
    return page;
}

}  // namespace torva
