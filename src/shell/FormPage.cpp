/*
 * Binds a page to its document and id at fixed size.
 */
#include "shell/FormPage.h"

CFormPage::CFormPage(CKestruneDoc& doc, int pageId, QWidget* parent)
    : QWidget(parent), m_pDoc(&doc), m_nPageId(pageId)
{
    setFixedSize(kPageWidth, kPageHeight);
}
