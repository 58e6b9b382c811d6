#pragma once
// The base of the sixteen work-step pages. A page is a form over the project document: it reads the
// document before it is shown and writes it through the document's members. The application creates
// every page once, hidden, and shows one at a time through its page switch (PageHost.h).
#include <QWidget>

#include <functional>

class CKestruneDoc;

// Makes a control that stores its text when it loses the focus (an editable combo box, a plain text
// field) do so through `store`, both when the focus really leaves it for another control of its
// window (its own drop-down list, a menu, a message box or another window is no leave) and when its
// page commits its pending edits while the control holds the focus (CFormPage::CommitPendingEdits).
// `store` returns false when it refused the text: it has said why, put the stored text back and
// given the control the focus. The hook is a child of the control and goes with it.
class CFocusOutStore : public QObject {
    Q_OBJECT
public:
    CFocusOutStore(QWidget* control, std::function<bool()> store);

    // True when `focus` is the control or inside it (the line edit of a combo box).
    bool Holds(const QWidget* focus) const;
    // Runs the store (not again from within itself, when its message takes the focus).
    bool Store();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_control;
    std::function<bool()> m_store;
    bool m_bStoring = false;
};

class CFormPage : public QWidget {
    Q_OBJECT
public:
    // The client area of the main frame that a page fills (the frame is 1200 x 800 with the flow pane
    // docked at its left).
    static constexpr int kPageWidth = 1000;
    static constexpr int kPageHeight = 720;

    CFormPage(CKestruneDoc& doc, int pageId, QWidget* parent = nullptr);

    int PageId() const { return m_nPageId; }
    CKestruneDoc& GetDocument() const { return *m_pDoc; }

    // Set-up once after all pages exist (the page's InitForm).
    virtual void InitForm() {}
    // Runs before the page switch shows this page: the page's preparation or guard. False refuses
    // the switch (the page has shown its own message); the current page stays.
    virtual bool PrepareForSwitch() { return true; }
    // Loads the page from the document after New and Open (the application's RefreshModePages).
    virtual void RefreshFromDocument() {}

    // Stores what the user has typed on the page and not yet stored, exactly as if the focus had
    // left it: the focused validating edit, and one whose check waits for the focus to settle, runs
    // its own check and its owner's; the focused control with a CFocusOutStore stores its text;
    // every open grid editor hands its text to its cell. Runs before
    // the page is left and before a page command reads a field's value. False when a value was
    // refused: its message has been shown and the field has the focus again, so the caller abandons
    // what it was about to do.
    bool CommitPendingEdits();

    // Hooks of the fault pages (called by the application after the fault data were cleared).
    virtual void RefreshFaultGrids() {}
    virtual void ClearFaultGrids() {}
    // True while the clickable flowchart is shown and its path not confirmed.
    virtual bool IsFlowInProgress() const { return false; }

    // The 編集 menu's commands, sent to the page shown.
    virtual void OnEditUndo() {}
    virtual void OnEditCut() {}
    virtual void OnEditCopy() {}
    virtual void OnEditPaste() {}

private:
    CKestruneDoc* m_pDoc;
    int m_nPageId;
};
