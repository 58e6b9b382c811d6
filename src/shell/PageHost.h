#pragma once
// What the pages ask of the application: the page switch, the online flag, the step buttons and the
// commands that pages start. The application object implements it; page tests install a fake.
#include <QString>

class CFormPage;

namespace torva {

class IPageHost {
public:
    virtual ~IPageHost() = default;

    // Shows the page with the id (PageIds.h) after its preparation or guard. Returns the page shown
    // before, the target itself when it was shown already, or nullptr when the switch was declined.
    virtual CFormPage* SwitchFormView(int pageId) = 0;
    // The page with the id, or nullptr.
    virtual CFormPage* Page(int pageId) = 0;
    // The online flag of the connectivity test and the 設定 menu.
    virtual bool IsOnline() const = 0;
    // Refreshes the fault-data page's grids and clears the attenuation page's (after the fault data
    // were cleared from another page).
    virtual void ResetFaultPages() = 0;
    // The next switch asks nothing about the clickable flowchart in progress (its own New and Open
    // have asked already).
    virtual void SetSkipFlowConfirm(bool skip) = 0;

    // Step buttons of the main path's flow panel.
    virtual void EnableStepButtons() = 0;   // steps 2, 5, 6, 7, 8, 9
    virtual void DisableStepButtons() = 0;  // steps 2 to 9
    virtual void EnableNearSiteStep(bool enable) = 0;  // step 3
    virtual void EnableFaultStep(bool enable) = 0;     // step 4
    virtual void ResetStepHighlight() = 0;

    // Commands that pages start: the file commands (the clickable flowchart's own New and Open) and
    // the settings commands (the fault-data page's parameters button).
    virtual void OnFileNew() = 0;
    virtual void OnFileOpen() = 0;
    virtual void OnSettingFaultApi() = 0;
    virtual void OnSettingWaveAdjust() = 0;
};

// The host in force; nullptr until the application (or a test) installs one.
IPageHost* PageHost();
// Installs the host; returns the previous one.
IPageHost* SetPageHost(IPageHost* host);

}  // namespace torva
