#include "shell/FormPage.h"

#include <QApplication>

#include "shell/ExpEdit.h"
#include "shell/Spread7.h"

CFormPage::CFormPage(CKestruneDoc& doc, int pageId, QWidget* parent)
    : QWidget(parent), m_pDoc(&doc), m_nPageId(pageId)
{
    setFixedSize(kPageWidth, kPageHeight);
}

bool CFormPage::CommitPendingEdits()
{
    // The focus may rest in the page while its window is not the active one (a menu, a dialog).
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !isAncestorOf(focus))
        focus = window()->focusWidget();
    for (CExpEdit* edit : findChildren<CExpEdit*>()) {
        const bool focused = edit == focus;
        if ((focused && edit->HasPendingInput()) || (!focused && edit->HasPendingCheck()))
            if (!edit->CommitPending())
                return false;
    }
    for (CSpread7* grid : findChildren<CSpread7*>()) {
        if (!grid->CommitEditor()) {  // the grid has said why; its cell shows the stored text again
            grid->setFocus();
            return false;
        }
    }
    return true;
}
