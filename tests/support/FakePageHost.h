/*
 * Stands in for the application's page host for as long as the object lives, and puts the previous
 * host back at its end. Tests register pages, let the code under test call the host, then read the
 * public fields to see what was asked and in which order. Step-button and menu requests only leave
 * a name in the call list.
 */
#pragma once
// A page host for page tests: records switches and step-button calls; pages it knows are shown by
// SwitchFormView after their PrepareForSwitch, as the application does.
#include <map>
#include <string>
#include <vector>

#include "shell/FormPage.h"
#include "shell/PageHost.h"

namespace torva {

class FakePageHost : public IPageHost {
public:
    // m_previous is declared last, so the maps and lists already exist when this object becomes
    // the host. Nested fakes must end in reverse order to restore the right one.
    FakePageHost() : m_previous(SetPageHost(this)) {}
    ~FakePageHost() override { SetPageHost(m_previous); }

    // Keeps the bare pointer without owning it; a second page with the same id replaces the first.
    void AddPage(CFormPage* page) { pages[page->PageId()] = page; }

    CFormPage* SwitchFormView(int pageId) override
    {
        // Recorded before the page is looked up, so refused and unknown ids appear too.
        switches.push_back(pageId);
        CFormPage* target = Page(pageId);
        if (target && !target->PrepareForSwitch())
            return nullptr;
        CFormPage* before = current;
        if (target)
            current = target;
        // Returns the page that was left, or the new one on the first switch. From page A to B it
        // gives A; an unknown id leaves the current page in place and returns it.
        return before ? before : target;
    }
    CFormPage* Page(int pageId) override
    {
        auto it = pages.find(pageId);
        return it == pages.end() ? nullptr : it->second;
    }
    bool IsOnline() const override { return online; }
    void ResetFaultPages() override { calls.push_back("ResetFaultPages"); }
    void SetSkipFlowConfirm(bool skip) override { skipFlowConfirm = skip; }
    void EnableStepButtons() override { calls.push_back("EnableStepButtons"); }
    void DisableStepButtons() override { calls.push_back("DisableStepButtons"); }
    void EnableNearSiteStep(bool enable) override { calls.push_back(enable ? "EnableNearSite" : "DisableNearSite"); }
    void EnableFaultStep(bool enable) override { calls.push_back(enable ? "EnableFault" : "DisableFault"); }
    void ResetStepHighlight() override { calls.push_back("ResetStepHighlight"); }
    void OnFileNew() override { calls.push_back("OnFileNew"); }
    void OnFileOpen() override { calls.push_back("OnFileOpen"); }
    void OnSettingFaultApi() override { calls.push_back("OnSettingFaultApi"); }
    void OnSettingWaveAdjust() override { calls.push_back("OnSettingWaveAdjust"); }

    bool online = true;
    bool skipFlowConfirm = false;
    CFormPage* current = nullptr;
    std::map<int, CFormPage*> pages;
    std::vector<int> switches;
    std::vector<std::string> calls;

private:
    IPageHost* m_previous;
};

}  // namespace torva
