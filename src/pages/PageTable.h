#pragma once
// The page table: creates the work-step page of an id. The application creates every page once
// through this, in PageId::kCreationOrder.
class CFormPage;
class CKestruneDoc;
class QWidget;

namespace torva {

// The page of the id, created hidden as a child of `parent`; nullptr for an id that is no page.
CFormPage* CreatePage(int pageId, CKestruneDoc& doc, QWidget* parent);

}  // namespace torva
