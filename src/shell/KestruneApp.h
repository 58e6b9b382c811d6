#pragma once
// The application object: one running program per user, the start-up sequence (splash, update
// checker, connectivity test, shipped tables, top screen, document, pages, main window), the sixteen
// work-step pages and the page switch, the file commands with the save prompt, the caption, the
// recent files, the cache and help commands. It is the document's host and the pages' host.
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "document/DataTables.h"
#include "document/DocumentHost.h"
#include "document/KestruneDoc.h"
#include "geodata/JshisClient.h"
#include "shell/InstanceLock.h"
#include "shell/OnlineState.h"
#include "shell/PageHost.h"

class CFormPage;
class CMainFrame;
class CPaneFlow;
class QWidget;

namespace torva {
// Creates the page of an id (the page table of the pages library, handed in by the program's main).
using PageFactory = std::function<CFormPage*(int pageId, CKestruneDoc& doc, QWidget* parent)>;
}  // namespace torva

struct KestruneAppOptions {
    torva::PageFactory pageFactory;  // empty: blank pages
    QStringList arguments;           // the program's arguments after Qt's own; the first is the program
    QString programFolder;           // empty: the executable's folder (ends in "/" when given or found)
    QString writableFolder;          // empty: GetWritableProgramFolder()
    QString lockFolder;              // empty: the user's runtime folder
    std::function<void()> splash;                        // empty: CDlgSplash
    std::function<TopScreenResult(QWidget*)> topScreen;  // empty: RunTopScreen
    std::optional<torva::JshisTransferLimits> connectivityLimits;  // empty: the connectivity test's own
};

class CKestruneApp : public IDocumentHost, public torva::IPageHost {
public:
    explicit CKestruneApp(KestruneAppOptions options);
    ~CKestruneApp() override;
    CKestruneApp(const CKestruneApp&) = delete;
    CKestruneApp& operator=(const CKestruneApp&) = delete;

    // The start-up sequence; nullopt when the main window is shown, otherwise the exit code.
    std::optional<int> InitInstance();
    // Releases the single-instance lock; returns the exit code.
    int ExitInstance(int exitCode);
    // InitInstance, the main loop, ExitInstance.
    int Run();

    CKestruneDoc& Document() { return m_doc; }
    CMainFrame* MainFrame() const { return m_pFrame.get(); }
    CPaneFlow* GetFlowPane() const;
    CFormPage* ActivePage() const { return m_pActive; }
    bool IsSkipFlowConfirm() const { return m_bSkipFlowConfirm; }
    QString ProgramFolder() const { return m_strExeFolder; }
    QString WritableFolder() const;
    // The map tile cache (GetMapCacheFolder, or the writable folder of the options + "_cache").
    QString MapCacheFolder() const;

    // ---- page switch ----
    // Stores the input pending on the page shown before it is left or the project is saved, as if
    // the focus had left the field (CFormPage::CommitPendingEdits). False when a value was refused:
    // the page has shown its message and keeps the focus, and the caller abandons its command.
    bool CommitPendingEdits();
    CFormPage* SwitchFormView(int pageId) override;
    CFormPage* Page(int pageId) override;
    void ShowModeFlow() override;
    void RefreshModePages() override;
    void ResetFaultPages() override;
    void SetSkipFlowConfirm(bool skip) override { m_bSkipFlowConfirm = skip; }

    // ---- online ----
    bool IsOnline() const override { return m_bOnline; }
    // Sets the flag and announces it, so that the pages follow at once.
    void SetOnline(bool online)
    {
        m_bOnline = online;
        torva::AnnounceOnlineState(online);
    }
    // The connectivity test with its warnings against the servers of the settings.
    bool CheckOnline();
    // Starts the update checker (0 started, 1 not).
    int RunVersionCheck(bool fromUser);

    // ---- file commands ----
    // The framework's New: the save prompt, then the document's New.
    void OnFileNew() override;
    // The Open dialog, then the save prompt and the open.
    void OnFileOpen() override;
    // The menu's and the keys' New and Open: on the clickable flowchart in progress they ask first.
    void OnFileNewCommand();
    void OnFileOpenCommand();
    enum class OpenResult { Opened, Abandoned, Failed };
    // The save prompt, then the file into the document; the caption and recent files follow.
    OpenResult OpenDocumentFile(const QString& path);
    bool OnFileSave();
    bool OnFileSaveAs();
    // The save prompt for a modified document (Yes / No / Cancel); false abandons the command.
    bool SaveModified();
    // Opens recent entry `index` (0 the newest); an entry that fails to open is removed.
    void OnOpenRecentFile(int index);
    // Caption from the document's path (Open, recent file) or its title (drop, online toggle).
    void UpdateCaptionFromDocument();
    void UpdateCaptionFromTitle();

    // ---- settings and help ----
    void OnSettingFaultApi() override;
    void OnSettingWaveAdjust() override;
    // The handlers of the two settings dialogs (installed by their owners).
    void SetSettingsCommands(std::function<void()> faultApi, std::function<void()> waveAdjust);
    void OnClearMapCache();
    void OnHelpManual();
    void OnCheckUpdate() { RunVersionCheck(true); }
    void OnAppAbout();
    // The edit commands of the page shown.
    void OnEditCommand(int commandId);

    // ---- step buttons ----
    void EnableStepButtons() override;
    void DisableStepButtons() override;
    void EnableNearSiteStep(bool enable) override;
    void EnableFaultStep(bool enable) override;
    void ResetStepHighlight() override;
    void DisableNearSiteStep() override { EnableNearSiteStep(false); }
    void EnableNearSiteStep() override { EnableNearSiteStep(true); }
    void DisableFaultStep() override { EnableFaultStep(false); }
    void EnableFaultStep() override { EnableFaultStep(true); }

    // ---- the document's host ----
    bool IsStartingUp() const override { return m_bStartingUp; }
    TopScreenResult ShowTopScreen() override;
    void SetMainCaption(const std::u16string& caption) override;
    bool AskSavePath(std::u16string& name, bool replace) override;
    void AddToRecentFiles(const std::u16string& path) override;
    bool CheckDamCoefFiles(std::vector<std::u16string>& paths) override;
    bool CheckSystemDataFiles(std::vector<std::u16string>& paths) override;
    bool CheckLowSpecFiles(std::vector<std::u16string>& paths) override;

private:
    bool AskLeaveFlow();
    bool AskFlowInProgress();
    bool AskBeforeFileCommand();
    CFormPage* Activate(CFormPage* target);
    void CreatePages();
    void ApplyStepButtonsFromDocument();
    void PlaceMainWindow();
    bool CheckTables();
    std::u16string ProgramFolder16() const;

    KestruneAppOptions m_options;
    CInstanceLock m_lock;
    torva::ShippedTableLoader m_tableLoader;
    CKestruneDoc m_doc;
    std::unique_ptr<CMainFrame> m_pFrame;
    CFormPage* m_pView = nullptr;
    CFormPage* m_pActive = nullptr;
    std::map<int, CFormPage*> m_pages;
    bool m_bStartingUp = false;
    QString m_strExeFolder;
    bool m_bSkipFlowConfirm = false;
    bool m_bOnline = false;
    torva::IPageHost* m_pPreviousPageHost = nullptr;
    std::function<void()> m_faultApiCommand;
    std::function<void()> m_waveAdjustCommand;
};
