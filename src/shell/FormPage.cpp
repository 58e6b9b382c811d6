#include "shell/FormPage.h"

#include <QApplication>
#include <QFocusEvent>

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
    for (CFocusOutStore* store : findChildren<CFocusOutStore*>())
        if (store->Holds(focus) && !store->Store())
            return false;
    for (CSpread7* grid : findChildren<CSpread7*>()) {
        if (!grid->CommitEditor()) {  // the grid has said why; its cell shows the stored text again
            grid->setFocus();
            return false;
        }
    }
    return true;
}

CFocusOutStore::CFocusOutStore(QWidget* control, std::function<bool()> store)
    : QObject(control), m_control(control), m_store(std::move(store))
{
    control->installEventFilter(this);
    // An editable combo box has the focus in its line edit.
    for (QWidget* inner : control->findChildren<QWidget*>())
        if (inner->focusPolicy() != Qt::NoFocus)
            inner->installEventFilter(this);
}

bool CFocusOutStore::Holds(const QWidget* focus) const
{
    return focus && (focus == m_control || m_control->isAncestorOf(focus));
}

bool CFocusOutStore::Store()
{
    if (m_bStoring)
        return true;  // the message of this store took the focus
    m_bStoring = true;
    const bool stored = m_store();
    m_bStoring = false;
    return stored;
}

bool CFocusOutStore::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Its own drop-down list, a menu, a message box or another window takes the focus for a
        // moment; a move inside the control is no leave either.
        // A control that is being hidden (its page, its window: the switch and the file commands
        // have stored first) or destroyed stores nothing.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
            !Holds(QApplication::focusWidget()) && m_control->isVisible())
            Store();
    }
    return QObject::eventFilter(watched, event);
}
