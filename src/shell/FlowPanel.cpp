/*
 * Builds a panel of toggle buttons from a table of ids, captions and dialog-unit rectangles and
 * keeps one index as the current step. A click reaches the derived panel through OnStep, which can
 * call SwitchThenMark: the page host is asked first, and the mark moves only when it agrees. The
 * stored index is the source of the marking and the buttons' m_bChecked flags are copied from it,
 * so a new index shows only after UpdateButtonSelection has run.
 */
#include "shell/FlowPanel.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPalette>

#include "shell/DialogUnits.h"
#include "shell/ExpButton.h"
#include "shell/PageHost.h"
#include "shell/UiServices.h"

namespace {

void StyleStepButton(CExpButton& button)
{
    button.m_nStyle = 3;
    button.m_bToggle = true;
    button.m_crText = 0x00A00000;
    button.m_crFace = 0x00FFBCA3;
    button.m_crOutline = 0x00A00000;
    button.m_crCheckedFace = 0x00EFE2FF;
    button.m_crHoverFace = 0x00EFE2B7;
    button.m_crHighlight = 0x00D0D0D0;  // disabled face
    button.m_crLight = 0x00FFFFFF;
    button.m_crShadow = 0x00B4A791;
    button.m_crDarkShadow = 0x00808080;  // disabled outline
    button.setCursor(Qt::PointingHandCursor);
    // Tab can reach the button but a mouse click does not focus it, so clicking a step leaves the
    // focus in the field being edited.
    button.setFocusPolicy(Qt::TabFocus);
}

bool IsEnterOrEscape(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape; }

}  // namespace

CFlowPanel::CFlowPanel(const std::vector<StepButton>& buttons, int widthDlu, int heightDlu, QWidget* parent)
    : QWidget(parent)
{
    resize(torva::DluX(widthDlu), torva::DluY(heightDlu));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, torva::ToQColor(kBackground));
    setPalette(pal);
    for (const StepButton& spec : buttons) {
        auto* button = new CExpButton(QString::fromUtf16(spec.caption), this);
        StyleStepButton(*button);
        button->setGeometry(torva::DluRect(spec.x, spec.y, spec.width, spec.height));
        torva::SetControlId(button, spec.controlId);
        button->installEventFilter(this);
        // Taken before the push_back, so the size is the index this button is about to get; the
        // lambda keeps its own copy.
        const int index = static_cast<int>(m_buttons.size());
        connect(button, &QPushButton::clicked, this, [this, index] { OnStep(index); });
        m_buttons.push_back(button);
    }
}

CExpButton* CFlowPanel::Button(int index) const
{
    return index >= 0 && index < ButtonCount() ? m_buttons[static_cast<std::size_t>(index)] : nullptr;
}

void CFlowPanel::UpdateButtonSelection()
{
    for (int i = 0; i < ButtonCount(); ++i) {
        m_buttons[static_cast<std::size_t>(i)]->m_bChecked = i == m_nSelectedStep;
        m_buttons[static_cast<std::size_t>(i)]->update();
    }
}

void CFlowPanel::Mark(int index)
{
    m_nSelectedStep = index;
    UpdateButtonSelection();
}

void CFlowPanel::SwitchThenMark(int index, int pageId)
{
    // The mark follows the page that is shown: it moves once the switch is done, so that neither a
    // refusal's message nor a question of the switch shows another step marked.
    if (Switch(pageId))
        Mark(index);
}

bool CFlowPanel::Switch(int pageId)
{
    // Having no page host counts as a refusal, so the mark stays where it was.
    return torva::PageHost() && torva::PageHost()->SwitchFormView(pageId);
}

// Passing nullptr clears the hover everywhere. Only buttons whose state changes are repainted.
void CFlowPanel::SetHover(CExpButton* under)
{
    for (CExpButton* button : m_buttons) {
        const bool hover = button == under;
        if (button->m_bHover != hover) {
            button->m_bHover = hover;
            button->update();
        }
    }
}

bool CFlowPanel::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<CExpButton*>(watched);
    if (button) {
        switch (event->type()) {
        case QEvent::Enter: SetHover(button); break;
        case QEvent::Leave: SetHover(nullptr); break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // Press and release are both swallowed before the button sees them; Space still works
            // it.
            if (IsEnterOrEscape(static_cast<QKeyEvent*>(event)->key()))
                return true;
            break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CFlowPanel::keyPressEvent(QKeyEvent* event)
{
    if (IsEnterOrEscape(event->key())) {
        // The base class would ignore the key and so hand it to the parent widget; returning with
        // it accepted ends it here.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
