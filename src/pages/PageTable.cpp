#include "pages/PageTable.h"

#include "pages/site_faults/FrmMakeSeismicWave1.h"
#include "shell/FormPage.h"
#include "shell/PageIds.h"

namespace torva {

CFormPage* CreatePage(int pageId, CKestruneDoc& doc, QWidget* parent)
{
    CFormPage* page = nullptr;
    switch (pageId) {
    // Each built page replaces its placeholder here: case PageId::X: page = new CFrmX(doc, parent); break;
    case PageId::MakeSeismicWave1: page = new CFrmMakeSeismicWave1(doc, parent); break;
    default:
        if (pageId >= PageId::Field && pageId <= PageId::RespVisualization)
            page = new CFormPage(doc, pageId, parent);  // placeholder of a page not built yet
        break;
    }
    if (page)
        page->hide();
    return page;
}

}  // namespace torva
