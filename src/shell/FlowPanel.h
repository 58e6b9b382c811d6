#pragma once
// The common part of the two step panels of the work-flow pane: a light-green panel of step buttons
// (CExpButton style 3), one of them marked as the current step, the hand cursor and the hover face
// over a button, Enter and Escape ignored.
#include <QWidget>

#include <vector>

class CExpButton;

class CFlowPanel : public QWidget {
    Q_OBJECT
public:
    // One step button: its control id, caption and place (dialog units).
    struct StepButton {
        int controlId;
        const char16_t* caption;
        int x, y, width, height;
    };

    static constexpr unsigned kBackground = 0x00EAFFEA;

    int SelectedStep() const { return m_nSelectedStep; }
    CExpButton* Button(int index) const;
    int ButtonCount() const { return static_cast<int>(m_buttons.size()); }
    // Every button checked exactly when its index is the selected step.
    void UpdateButtonSelection();
    // The selected step and its marking.
    void Mark(int index);
    // The selected step alone; the marking follows at the next update.
    void Select(int index) { m_nSelectedStep = index; }

protected:
    CFlowPanel(const std::vector<StepButton>& buttons, int widthDlu, int heightDlu, QWidget* parent);
    // A click on the step button with the index.
    virtual void OnStep(int index) = 0;
    // Switch, and mark only when the switch was done; a refused switch changes neither the mark
    // nor the selected step.
    void SwitchThenMark(int index, int pageId);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The page switch to the page; false when it was refused.
    static bool Switch(int pageId);
    void SetHover(CExpButton* under);

    std::vector<CExpButton*> m_buttons;
    int m_nSelectedStep = 0;
};
