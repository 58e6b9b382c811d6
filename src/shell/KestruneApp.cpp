/*
 * Takes the program from the single-instance lock through start-up and the main loop to the
 * cleanup, and switches between the work-step pages. Start-up either ends early with an exit code
 * or leaves a main window whose page stack holds the view and the pages. The document and the
 * pages reach the window through this object, which passes their requests on to the frame and its
 * flow pane. m_pActive names the page shown, and a map finds the others by id.
 */
#include "shell/KestruneApp.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStackedWidget>
#include <QUrl>

#include "document/DocumentLifecycle.h"
#include "document/FolderDeletion.h"
#include "document/MessageHooks.h"
#include "document/ProgramInfo.h"
#include "document/ProjectFile.h"
#include "document/TextConversion.h"
#include "shell/AboutDlg.h"
#include "shell/AppSettings.h"
#include "shell/ConnectivityCheck.h"
#include "shell/DlgSplash.h"
#include "shell/DlgTop.h"
#include "shell/FormPage.h"
#include "shell/KestruneView.h"
#include "shell/MainFrame.h"
#include "shell/MainFrameFit.h"
#include "shell/PageIds.h"
#include "shell/PageSwitchTable.h"
#include "shell/PaneFlow.h"
#include "shell/ServerSettings.h"
#include "shell/UiServices.h"
#include "shell/UpdateChecker.h"

using torva::MessageAnswer;
using torva::MessageButtons;
using torva::MessageIcon;
using torva::ToQString;
using torva::ToU16;
namespace PageId = torva::PageId;

namespace {

// An empty folder stays empty, so that start-up can still tell that none was found; a slash added
// to it would name the root folder.
QString WithSlash(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}


}  // namespace

// The members rely on the order of their declaration: the lock reads its folder from the options
// already moved in, and the document is handed the table loader, which must be built before it and
// outlive it.
CKestruneApp::CKestruneApp(KestruneAppOptions options)
    : m_options(std::move(options)), m_lock(m_options.lockFolder), m_doc(this, &m_tableLoader)
{
    m_pPreviousPageHost = torva::SetPageHost(this);
}

CKestruneApp::~CKestruneApp()
{
    // The map holds plain pointers to widgets that the frame's page stack owns, so it is emptied
    // before the frame deletes them. The previous page host returns last, so this object is still
    // the host while the pages are destroyed.
    m_pages.clear();
    m_pFrame.reset();
    m_lock.Unlock();
    torva::SetPageHost(m_pPreviousPageHost);
}

std::u16string CKestruneApp::ProgramFolder16() const { return ToU16(m_strExeFolder); }

QString CKestruneApp::WritableFolder() const
{
    if (!m_options.writableFolder.isEmpty())
        return WithSlash(m_options.writableFolder);
    return ToQString(GetWritableProgramFolder());
}

QString CKestruneApp::MapCacheFolder() const
{
    if (!m_options.writableFolder.isEmpty())
        return WithSlash(m_options.writableFolder) + QStringLiteral("_cache");
    return ToQString(GetMapCacheFolder());
}

CPaneFlow* CKestruneApp::GetFlowPane() const { return m_pFrame ? m_pFrame->FlowPane() : nullptr; }

// ---------------------------------------------------------------------------------------------
// start-up and shutdown

std::optional<int> CKestruneApp::InitInstance()
{
    m_bStartingUp = true;
    // The lock comes first, so that a second start ends with its message before the splash, the
    // update checker or the connectivity test runs.
    if (!m_lock.TryLock()) {
        torva::MessageBox(QStringLiteral("既に起動されています。"), MessageIcon::Error);
        return 1;
    }

    if (m_options.splash) {
        m_options.splash();
    } else {
        CDlgSplash splash;
        splash.exec();
    }

    // CheckTables looks for its files below this folder, so it has to be set by then. An empty
    // result is reported further down; RunVersionCheck looks the folder up for itself in that
    // case.
    m_strExeFolder = WithSlash(m_options.programFolder.isEmpty() ? ToQString(GetModuleFolder())
                                                                 : m_options.programFolder);
    RunVersionCheck(false);
    torva::ApplyJshisServerSetting();
    // Stored directly and not through SetOnline, as there are no pages yet to follow an
    // announcement.
    m_bOnline = CheckOnline();

    if (m_strExeFolder.isEmpty()) {
        torva::MessageBox(QStringLiteral("EXEファイルのパスを取得できませんでした。"), MessageIcon::Error);
        return 1;
    }
    if (!CheckTables())
        return 0;

    // The first argument is the program itself, so a project file makes the size 2 or more; the
    // top screen is then left out.
    const bool withDocument = m_options.arguments.size() > 1;
    TopScreenResult chosen = TopScreenResult::MainPath;
    if (!withDocument) {
        chosen = ShowTopScreen();
        if (chosen == TopScreenResult::Failed) {
            torva::MessageBox(QStringLiteral("トップ画面を表示させることができませんでした。"));
            return 1;
        }
        if (chosen == TopScreenResult::Cancelled)
            return 0;
    }

    m_pFrame = std::make_unique<CMainFrame>(*this);
    m_pView = new CKestruneView(m_doc, m_pFrame->PageStack());
    m_pFrame->PageStack()->addWidget(m_pView);
    // Set without Activate, so that the first real switch has a page to hide and to give back.
    m_pActive = m_pView;

    if (withDocument) {
        // Made absolute, so that the stored path and the recent files entry still hold when the
        // working folder is another one.
        const QString path = QFileInfo(m_options.arguments.at(1)).absoluteFilePath();
        const torva::ProjectFileResult result = torva::OpenProjectFile(m_doc, torva::ToFsPath(ToU16(path)));
        if (!result) {
            torva::ReportProjectFileError(result, true, GetFileNameFromPath(ToU16(path)));
            return 1;
        }
        m_doc.SetPathName(ToU16(path));
        m_doc.SetTitle(GetFileNameFromPath(ToU16(path)));
        AddToRecentFiles(ToU16(path));
    } else if (!m_doc.OnNewDocument()) {
        // An exit code requested while the new document was made wins, 0 included; a negative
        // value means no request, and start-up ends with 1.
        const int requested = torva::LastExitRequest();
        return requested >= 0 ? requested : 1;
    } else {
        m_doc.SetPathName({});
        m_doc.SetTitle(torva::kUntitledTitle);
        m_doc.SetModifiedFlag(false);
    }

    SetMainCaption(torva::MainCaption(withDocument ? m_doc.GetTitle() : std::u16string(torva::kUntitledTitle),
                                      m_bOnline));
    // For a new document the choice on the top screen sets the mode. This has to happen before
    // RefreshModePages and ShowModeFlow, which both branch on it.
    if (withDocument)
        ApplyStepButtonsFromDocument();
    else
        m_doc.m_bDesignMode = chosen == TopScreenResult::MainPath;

    // Until this has run, Page finds nothing, and the refresh and the first switch below would
    // pass without effect.
    CreatePages();
    RefreshModePages();
    ShowModeFlow();
    m_pFrame->UpdateCommandStates();
    // Done before the show, so that the window appears at its fitted size at once.
    PlaceMainWindow();
    m_pFrame->show();
    m_bStartingUp = false;
    return std::nullopt;
}

int CKestruneApp::ExitInstance(int exitCode)
{
    m_lock.Unlock();
    return exitCode;
}

int CKestruneApp::Run()
{
    const std::optional<int> early = InitInstance();
    // An early exit code skips the main loop but not the cleanup, which also copes with a frame
    // that was never made.
    const int code = early ? *early : QApplication::exec();
    m_pages.clear();
    m_pActive = nullptr;
    m_pFrame.reset();
    return ExitInstance(code);
}

// Stops at the first check that fails. The collected paths are dropped, as start-up needs only the
// yes or no.
bool CKestruneApp::CheckTables()
{
    std::vector<std::u16string> paths;
    return CheckLowSpecFiles(paths) && CheckDamCoefFiles(paths) && CheckSystemDataFiles(paths);
}

void CKestruneApp::CreatePages()
{
    QStackedWidget* stack = m_pFrame->PageStack();
    for (int id : PageId::kCreationOrder) {
        // The factory may return null for an id; a blank page then takes its place, so each id of
        // the creation order has an entry.
        CFormPage* page = m_options.pageFactory ? m_options.pageFactory(id, m_doc, stack) : nullptr;
        if (!page)
            page = new CFormPage(m_doc, id, stack);
        page->hide();
        stack->addWidget(page);
        m_pages[id] = page;
    }
    // A second pass, so that an InitForm that asks the host for another page finds it, whatever
    // the order of creation.
    for (int id : PageId::kCreationOrder)
        m_pages[id]->InitForm();
}

void CKestruneApp::ApplyStepButtonsFromDocument()
{
    // The fault and near-site steps are set after the general call, so that the document's two
    // flags have the last word on them.
    if (m_doc.m_bPathConfirmed) {
        EnableStepButtons();
        EnableFaultStep(m_doc.m_bUseAttenuation);
        EnableNearSiteStep(m_doc.m_bUseNearSite);
        ResetStepHighlight();
    } else {
        DisableStepButtons();
    }
}

void CKestruneApp::PlaceMainWindow()
{
    torva::FitMainFrameToScreen(*m_pFrame, QGuiApplication::primaryScreen());
}

// ---------------------------------------------------------------------------------------------
// page switch

CFormPage* CKestruneApp::Page(int pageId)
{
    // Searched with find, since operator[] would add a null entry for an unknown id.
    const auto it = m_pages.find(pageId);
    return it == m_pages.end() ? nullptr : it->second;
}

bool CKestruneApp::AskLeaveFlow()
{
    // The flag is good for one question: the first call uses it up, and the next one asks again
    // unless it has been set anew.
    if (m_bSkipFlowConfirm) {
        m_bSkipFlowConfirm = false;
        return true;
    }
    const CFormPage* chart = Page(PageId::Flowchart2);
    if (!chart || !chart->IsFlowInProgress())
        return true;
    return AskFlowInProgress();
}

bool CKestruneApp::AskFlowInProgress()
{
    return torva::MessageBox(QStringLiteral("作業手順の確認中ですがよろしいですか？"), MessageIcon::Warning,
                             MessageButtons::YesNo) == MessageAnswer::Yes;
}

// Gives back the page that was left, or the target itself when it is already shown or nothing was
// shown before. The result is therefore not null, which leaves null to SwitchFormView as the sign
// of a switch that did not happen.
CFormPage* CKestruneApp::Activate(CFormPage* target)
{
    if (target == m_pActive)
        return target;
    CFormPage* before = m_pActive;
    if (before)
        before->hide();
    m_pFrame->PageStack()->setCurrentWidget(target);
    target->show();
    m_pActive = target;
    target->update();
    return before ? before : target;  // the first page shown is a switch done as well
}

// Without a page shown nothing can be pending, so the answer is true.
bool CKestruneApp::CommitPendingEdits() { return !m_pActive || m_pActive->CommitPendingEdits(); }

CFormPage* CKestruneApp::SwitchFormView(int pageId)
{
    // Pending input comes before the flowchart question, so that a refused value ends the switch
    // without the user being asked first. On each null return here m_pActive is left as it was.
    if (!CommitPendingEdits())
        return nullptr;
    if (!AskLeaveFlow())
        return nullptr;
    // The page shown may differ from the one asked for, as the choice also depends on whether the
    // path is confirmed. 0 means that no page fits the request, which is treated as fatal.
    const int targetId = torva::SwitchTargetPage(pageId, m_doc.m_bPathConfirmed);
    if (targetId == 0) {
        torva::MessageBox(QStringLiteral("予期せぬフォームの呼び出しが発生しました。"));
        torva::Ui().ExitProgram(1);
        return nullptr;
    }
    CFormPage* target = Page(targetId);
    if (!target || !m_pFrame)
        return nullptr;
    // Guard lets the target refuse the switch, Ignored runs the same preparation but disregards
    // its answer, and None leaves it out.
    switch (torva::SwitchPreparationOf(targetId)) {
    case torva::SwitchPreparation::Guard:
        if (!target->PrepareForSwitch())
            return nullptr;
        break;
    case torva::SwitchPreparation::Ignored: target->PrepareForSwitch(); break;
    case torva::SwitchPreparation::None: break;
    }
    return Activate(target);
}

void CKestruneApp::ShowModeFlow()
{
    CPaneFlow* pane = GetFlowPane();
    if (!pane)
        return;
    if (m_doc.m_bDesignMode) {
        pane->ShowFlow(true);
        SwitchFormView(PageId::Field);
        return;
    }
    pane->ShowFlow(false);
    // Activate asks nothing itself, so the flowchart question is put here; in design mode
    // SwitchFormView does it.
    if (!AskLeaveFlow())
        return;
    pane->ResetStepHighlight();
    if (CFormPage* seed = Page(PageId::RespOrigSeismicWave))
        Activate(seed);
}

void CKestruneApp::RefreshModePages()
{
    // One null check serves all the calls below: an id without a page is passed over.
    auto refresh = [this](int id, void (CFormPage::*call)()) {
        if (CFormPage* page = Page(id))
            (page->*call)();
    };
    if (m_doc.m_bDesignMode) {
        refresh(PageId::Field, &CFormPage::RefreshFromDocument);
        refresh(PageId::OrigSeismicWave, &CFormPage::RefreshFromDocument);
        refresh(PageId::MakeSeismicWave1, &CFormPage::RefreshFaultGrids);
        refresh(PageId::MakeSeismicWave2, &CFormPage::ClearFaultGrids);
        refresh(PageId::LowerSpectrum, &CFormPage::RefreshFromDocument);
    } else {
        refresh(PageId::RespOrigSeismicWave, &CFormPage::RefreshFromDocument);
    }
}

// Does for the two fault pages what RefreshModePages does for them in design mode, and leaves the
// other pages alone.
void CKestruneApp::ResetFaultPages()
{
    if (CFormPage* faults = Page(PageId::MakeSeismicWave1))
        faults->RefreshFaultGrids();
    if (CFormPage* attenuation = Page(PageId::MakeSeismicWave2))
        attenuation->ClearFaultGrids();
}

// ---------------------------------------------------------------------------------------------
// online and update checker

bool CKestruneApp::CheckOnline()
{
    torva::ConnectivityTargets targets = torva::ConnectivityTargetsFromSettings(ToU16(WritableFolder()));
    // Limits given in the options replace those from the settings; the servers remain those of the
    // settings.
    if (m_options.connectivityLimits)
        targets.limits = *m_options.connectivityLimits;
    // Qualified, because the plain name would find this method, which takes no argument.
    return torva::CheckOnline(targets);
}

int CKestruneApp::RunVersionCheck(bool fromUser)
{
    const QString folder = m_strExeFolder.isEmpty() ? ToQString(GetModuleFolder()) : m_strExeFolder;
    return torva::StartUpdateChecker(folder, fromUser);
}

// ---------------------------------------------------------------------------------------------
// step buttons

void CKestruneApp::EnableStepButtons()
{
    // Here and in the step methods below, a missing pane makes the call do nothing, so they may be
    // called before the frame exists.
    if (CPaneFlow* pane = GetFlowPane())
        pane->EnableStepButtons();
}

void CKestruneApp::DisableStepButtons()
{
    if (CPaneFlow* pane = GetFlowPane())
        pane->DisableStepButtons();
}

void CKestruneApp::EnableNearSiteStep(bool enable)
{
    if (CPaneFlow* pane = GetFlowPane())
        enable ? pane->EnableNearSiteStep() : pane->DisableNearSiteStep();
}

void CKestruneApp::EnableFaultStep(bool enable)
{
    if (CPaneFlow* pane = GetFlowPane())
        enable ? pane->EnableFaultStep() : pane->DisableFaultStep();
}

void CKestruneApp::ResetStepHighlight()
{
    if (CPaneFlow* pane = GetFlowPane())
        pane->ResetStepHighlight();
}

// ---------------------------------------------------------------------------------------------
// the document's host

TopScreenResult CKestruneApp::ShowTopScreen()
{
    // Null during start-up, where the top screen comes before the frame; it then opens without a
    // parent.
    QWidget* parent = m_pFrame.get();
    return m_options.topScreen ? m_options.topScreen(parent) : RunTopScreen(parent);
}

void CKestruneApp::SetMainCaption(const std::u16string& caption)
{
    if (m_pFrame)
        m_pFrame->setWindowTitle(ToQString(caption));
}

void CKestruneApp::AddToRecentFiles(const std::u16string& path)
{
    // The list is stored before the menu is rebuilt, so that the rebuilt menu can show the new
    // entry.
    torva::SetRecentFiles(torva::WithRecentFile(torva::RecentFiles(), ToQString(path)));
    if (m_pFrame)
        m_pFrame->RebuildRecentFileMenu();
}

bool CKestruneApp::CheckDamCoefFiles(std::vector<std::u16string>& paths)
{
    // This check and the two below look under the program folder, so m_strExeFolder must be set
    // before they are called.
    return torva::CheckDamCoefFiles(ProgramFolder16(), paths);
}

bool CKestruneApp::CheckSystemDataFiles(std::vector<std::u16string>& paths)
{
    return torva::CheckSystemDataFiles(ProgramFolder16(), paths);
}

bool CKestruneApp::CheckLowSpecFiles(std::vector<std::u16string>& paths)
{
    return torva::CheckLowSpecFiles(ProgramFolder16(), paths);
}
