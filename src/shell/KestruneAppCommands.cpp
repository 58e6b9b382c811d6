// The application's commands: file commands with the save prompt, recent files, cache, help.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#include "document/DocumentLifecycle.h"
#include "document/FolderDeletion.h"
#include "document/ProgramInfo.h"
#include "document/ProjectFile.h"
#include "document/TextConversion.h"
#include "shell/AboutDlg.h"
#include "shell/AppSettings.h"
#include "shell/FormPage.h"
#include "shell/KestruneApp.h"
#include "shell/MainFrame.h"
#include "shell/PageIds.h"
#include "shell/UiServices.h"

using torva::MessageAnswer;
using torva::MessageButtons;
using torva::MessageIcon;
using torva::ToQString;
using torva::ToU16;

namespace {

// The filter of the project file dialogs.
const QString kProjectFilter = QStringLiteral("TORVA files (*.torv);;All Files (*)");

// The wait cursor while the file is written: it goes as soon as events are handled again (after the
// write, or when a message box opens).
void WaitCursorWhileWriting()
{
    // Override cursors form a stack in Qt, so each call here has to be matched by exactly one
    // restore. The zero timer supplies it whether the write succeeds or fails, and callers need no
    // cleanup of their own.
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    QTimer::singleShot(0, qApp, [] { QApplication::restoreOverrideCursor(); });
}

}  // namespace

// ---- New ----

bool CKestruneApp::AskBeforeFileCommand()
{
    // The question is asked only when Flowchart2 is the active page and its flow is in progress.
    // Otherwise the command goes ahead and the skip flag stays as it was.
    const CFormPage* chart = Page(torva::PageId::Flowchart2);
    if (!chart || m_pActive != chart || !chart->IsFlowInProgress())
        return true;
    // A refusal returns before the flag is set, so later page switches still ask.
    if (!AskFlowInProgress())
        return false;
    m_bSkipFlowConfirm = true;  // the switch to the new document's page asks no more
    return true;
}

void CKestruneApp::OnFileNewCommand()
{
    if (CommitPendingEdits() && AskBeforeFileCommand())
        OnFileNew();
}

void CKestruneApp::OnFileNew()
{
    if (!SaveModified()) {
        // AskBeforeFileCommand may already have set the flag. Left set after an abandoned command,
        // it would suppress the question at a later, unrelated page switch.
        m_bSkipFlowConfirm = false;
        return;
    }
    // The page switch of the new document must not ask about the old flowchart.
    m_bSkipFlowConfirm = true;
    m_doc.OnNewDocument();
    m_bSkipFlowConfirm = false;
    // Reset in every case, so that no later Save writes the reset project over the old file.
    m_doc.SetPathName({});
    m_doc.SetTitle(torva::kUntitledTitle);
    // With the flag cleared, SaveModified lets the next command pass without a prompt until the
    // document is changed again.
    m_doc.SetModifiedFlag(false);
    if (m_pFrame)
        m_pFrame->UpdateCommandStates();
}

// ---- Open ----

void CKestruneApp::OnFileOpenCommand()
{
    if (CommitPendingEdits() && AskBeforeFileCommand())
        OnFileOpen();
}

void CKestruneApp::OnFileOpen()
{
    if (!CommitPendingEdits()) {
        m_bSkipFlowConfirm = false;
        return;
    }
    torva::FileDialogRequest request;
    request.parent = m_pFrame.get();
    request.filter = kProjectFilter;
    request.defaultSuffix = QStringLiteral("torv");
    const QString path = torva::Ui().OpenFileName(request);
    if (path.isEmpty()) {
        m_bSkipFlowConfirm = false;
        return;
    }
    OpenDocumentFile(path);
}

// The three results matter to callers: OnOpenRecentFile drops an entry only on Failed, so
// answering Cancel at the save prompt (Abandoned) keeps the file in the list.
CKestruneApp::OpenResult CKestruneApp::OpenDocumentFile(const QString& chosen)
{
    if (!SaveModified()) {
        m_bSkipFlowConfirm = false;
        return OpenResult::Abandoned;
    }
    // The path is stored in the document and in the recent files, so it must not depend on the
    // current directory: "a.torv" chosen in /work is kept as /work/a.torv.
    const QString path = QFileInfo(chosen).absoluteFilePath();
    m_bSkipFlowConfirm = true;
    const torva::ProjectFileResult result = torva::OpenProjectFile(m_doc, torva::ToFsPath(ToU16(path)));
    m_bSkipFlowConfirm = false;
    // A failed open returns before the path, the title and the recent files are updated.
    if (!result) {
        torva::ReportProjectFileError(result, true, GetFileNameFromPath(ToU16(path)));
        return OpenResult::Failed;
    }
    // The path has to be set before UpdateCaptionFromDocument, which reads the file name back from
    // it.
    m_doc.SetPathName(ToU16(path));
    m_doc.SetTitle(GetFileNameFromPath(ToU16(path)));
    AddToRecentFiles(ToU16(path));
    UpdateCaptionFromDocument();
    if (m_pFrame)
        m_pFrame->UpdateCommandStates();
    return OpenResult::Opened;
}

void CKestruneApp::OnOpenRecentFile(int index)
{
    QStringList files = torva::RecentFiles();
    if (index < 0 || index >= files.size() || files.at(index).isEmpty())
        return;
    // This is a copy, because the list it comes from is read anew below.
    const QString path = files.at(index);
    if (OpenDocumentFile(path) != OpenResult::Failed)
        return;
    // The save prompt inside OpenDocumentFile may have saved the old document and so changed the
    // list. Writing back the copy taken earlier could lose that change.
    files = torva::RecentFiles();
    files.removeAll(path);
    torva::SetRecentFiles(files);
    if (m_pFrame)
        m_pFrame->RebuildRecentFileMenu();
}

// ---- Save ----

bool CKestruneApp::OnFileSave()
{
    if (!CommitPendingEdits())
        return false;
    if (!m_doc.GetPathName().empty())
        WaitCursorWhileWriting();
    return m_doc.DoSave(m_doc.GetPathName(), true);
}

bool CKestruneApp::OnFileSaveAs() { return CommitPendingEdits() && m_doc.DoSave({}, true); }

bool CKestruneApp::SaveModified()
{
    // The input still pending on the page counts as a change (and may be refused).
    if (!CommitPendingEdits())
        return false;
    if (!m_doc.IsModified())
        return true;
    const QString prompt = QStringLiteral("%1 への変更を保存しますか？").arg(ToQString(m_doc.GetTitle()));
    switch (torva::MessageBox(prompt, MessageIcon::Warning, MessageButtons::YesNoCancel)) {
    case MessageAnswer::Yes: return OnFileSave();
    case MessageAnswer::No: return true;
    default: return false;
    }
}

// The name is both input and output: it is the dialog's proposal and is replaced only when the
// user confirms, so a cancel leaves it unchanged.
bool CKestruneApp::AskSavePath(std::u16string& name, bool replace)
{
    torva::FileDialogRequest request;
    request.parent = m_pFrame.get();
    request.caption = replace ? QStringLiteral("名前を付けて保存") : QStringLiteral("コピーを保存");
    request.directory = ToQString(name);
    request.filter = kProjectFilter;
    request.defaultSuffix = QStringLiteral("torv");
    const QString chosen = torva::Ui().SaveFileName(request);
    if (chosen.isEmpty())
        return false;
    name = ToU16(chosen);
    // The cursor has to wait until the dialog has closed. Set earlier, it would be restored by the
    // dialog's own event handling before any writing began.
    WaitCursorWhileWriting();
    return true;
}

// ---- caption ----

void CKestruneApp::UpdateCaptionFromDocument()
{
    SetMainCaption(torva::MainCaption(GetFileNameFromPath(m_doc.GetPathName()), m_bOnline));
}

void CKestruneApp::UpdateCaptionFromTitle() { SetMainCaption(torva::MainCaption(m_doc.GetTitle(), m_bOnline)); }

// ---- settings, cache, help ----

void CKestruneApp::SetSettingsCommands(std::function<void()> faultApi, std::function<void()> waveAdjust)
{
    m_faultApiCommand = std::move(faultApi);
    m_waveAdjustCommand = std::move(waveAdjust);
}

void CKestruneApp::OnSettingFaultApi()
{
    // Calling an empty std::function throws, so the command does nothing until SetSettingsCommands
    // has installed a handler.
    if (m_faultApiCommand)
        m_faultApiCommand();
}

void CKestruneApp::OnSettingWaveAdjust()
{
    if (m_waveAdjustCommand)
        m_waveAdjustCommand();
}

void CKestruneApp::OnClearMapCache()
{
    const QString question = QStringLiteral("地図画像キャッシュをクリアします。\n以下の影響がありますがよろしいですか。\n\n"
        "・地図画像を国土地理院から再度取得します。");
    if (torva::MessageBox(question, MessageIcon::Question, MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    const QString folder = MapCacheFolder();
    if (!folder.isEmpty())
        DeleteSpecifiedDir(ToU16(folder));
}

void CKestruneApp::OnHelpManual()
{
    // Without the file or a program that shows PDF files the command would do nothing visible; the
    // message names the file so that the user can open it another way.
    const QString manual = QDir::toNativeSeparators(m_strExeFolder + QStringLiteral("SystemData/manual.pdf"));
    if (!QFileInfo(manual).isFile()) {
        torva::MessageBox(QStringLiteral("取り扱い説明書「%1」が見つかりません。").arg(manual), MessageIcon::Warning,
                          MessageButtons::Ok);
        return;
    }
    torva::Ui().OpenUrl(QUrl::fromLocalFile(manual), [manual] {
        torva::MessageBox(QStringLiteral("取り扱い説明書を開けませんでした。\n%1\n\nPDF を表示できるプログラムで、このファイルを開いてください。")
                              .arg(manual),
                          MessageIcon::Warning, MessageButtons::Ok);
    });
}

void CKestruneApp::OnAppAbout()
{
    CAboutDlg about(m_pFrame.get());
    about.exec();
}

void CKestruneApp::OnEditCommand(int commandId)
{
    // No page is active before the first page switch, yet the edit keys belong to the window and
    // can already fire.
    if (!m_pActive)
        return;
    switch (commandId) {
    case CMainFrame::ID_EDIT_COPY: m_pActive->OnEditCopy(); break;
    case CMainFrame::ID_EDIT_CUT: m_pActive->OnEditCut(); break;
    case CMainFrame::ID_EDIT_PASTE: m_pActive->OnEditPaste(); break;
    case CMainFrame::ID_EDIT_UNDO: m_pActive->OnEditUndo(); break;
    default: break;
    }
}
