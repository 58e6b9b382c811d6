/*
 * Runs the document's New and Save commands and builds the caption and file name they show.
 * Windows are reached only through the host: without one, New ends after the reset and a save
 * needs its path from the caller. DoSave changes the document's own path and title only once the
 * file has been written.
 */
#include "document/DocumentLifecycle.h"

#include "document/DocumentHost.h"
#include "document/KestruneDoc.h"
#include "document/MessageHooks.h"
#include "document/ProgramInfo.h"
#include "document/ProjectFile.h"
#include "document/TextConversion.h"

namespace torva {

std::u16string OnlineSuffix(bool online) { return online ? u" " : u"\u3000(オフライン)"; }

std::u16string MainCaption(const std::u16string& name, bool online)
{
    return name + u" - " + GetAppCaption() + OnlineSuffix(online);
}

std::u16string ProposedSaveName(const std::u16string& title)
{
    // With none of the three characters present the search gives npos and the whole title is kept;
    // "Dam A/B" becomes "Dam A", and "/B" becomes an empty name.
    std::u16string name = title.substr(0, title.find_first_of(u":/\\"));
    if (name.size() > 256)
        name.resize(256);
    return name;
}

}  // namespace torva

bool CKestruneDoc::OnNewDocument()
{
    if (!ResetToDefaults())
        return false;
    IDocumentHost* host = m_pHost;
    if (!host)
        return true;
    host->SetMainCaption(torva::MainCaption(torva::kUntitledTitle, host->IsOnline()));
    host->DisableStepButtons();
    host->ResetStepHighlight();
    // During startup New stops here, so m_bDesignMode keeps the value from the reset and no top
    // screen appears.
    if (host->IsStartingUp())
        return true;
    switch (host->ShowTopScreen()) {
    case TopScreenResult::Failed:
        torva::ShowMessage(u"トップ画面を表示させることができませんでした。");
        return false;
    case TopScreenResult::Cancelled:
        torva::RequestProgramExit(0);
        return false;
    case TopScreenResult::MainPath:
        m_bDesignMode = true;
        break;
    case TopScreenResult::ResponsePath:
        m_bDesignMode = false;
        break;
    }
    host->ShowModeFlow();
    host->RefreshModePages();
    return true;
}

bool CKestruneDoc::DoSave(const std::u16string& path, bool replace)
{
    std::u16string name = path;
    const bool askPath = name.empty();
    if (askPath) {
        name = m_strPathName;
        // Only Save and Save As fall back to the title; a copy of a document without a file offers
        // an empty name.
        if (replace && name.empty())
            name = torva::ProposedSaveName(m_strTitle);
        if (!m_pHost || !m_pHost->AskSavePath(name, replace))
            return false;
    }
    const torva::ProjectFileResult result = torva::SaveProjectFile(*this, torva::ToFsPath(name));
    if (!result) {
        // The save is atomic: an existing file of that name is still intact, so it stays.
        torva::ReportProjectFileError(result, false, GetFileNameFromPath(name));
        return false;
    }
    if (askPath && m_pHost)
        m_pHost->SetMainCaption(torva::MainCaption(GetFileNameFromPath(name), m_pHost->IsOnline()));
    if (replace) {
        m_strPathName = name;
        m_strTitle = GetFileNameFromPath(name);
        if (m_pHost)
            m_pHost->AddToRecentFiles(name);
    }
    return true;
}
