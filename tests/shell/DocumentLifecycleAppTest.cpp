/*
 * Runs the started application through New, Open, Save, Save As, recent files, a dropped file and
 * window close, then checks the document, caption, step buttons and recent list that result. Each
 * test first queues the user's answers on `ui` and then issues the command that uses them up, so a
 * question has to be queued before the call that raises it, and in the order asked.
 * `topScreenAnswer` sets what the top screen returns, and `topScreenShown` counts its showings,
 * the one at start-up included. Tests that leave or replace a changed document use the site name
 * as the trace of which document survived.
 */
#include <QApplication>
#include <QCloseEvent>
#include <QMimeData>

#include <unistd.h>

#include "support/AppTestSupport.h"

using namespace shelltest;
using torva::MessageAnswer;
using torva::MessageIcon;
namespace PageId = torva::PageId;

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a comparison of two
// results needs a separate sign that the files were written.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The question contains the title of an unsaved document, so it fits only while the document has
// no file name yet.
const QString kPrompt = QStringLiteral("無題 への変更を保存しますか？");

}  // namespace

// Gives each test a started application with an untitled document. The top screen has been shown
// once by then, which is why the tests below expect a count of 1 when a command was abandoned and
// 2 when New went through.
class LifecycleTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs against an
        // application that did not start.
        ASSERT_FALSE(Start().has_value());
    }
    // Makes the document count as changed. The member is written directly, so the flag that brings
    // up the save question is set by hand; the name later tells whether this document was kept or
    // replaced.
    void Modify()
    {
        app->Document().m_strSiteName = u"現場";
        app->Document().SetModifiedFlag(true);
    }
};

TEST_F(LifecycleTest, NewShowsTopScreenResetsAndDisablesLaterSteps)
{
    // Opens the later steps first, so that the reset by New has something to undo.
    app->Document().m_bPathConfirmed = true;
    app->EnableStepButtons();
    topScreenAnswer = TopScreenResult::ResponsePath;
    app->OnFileNew();
    // One showing at start-up plus one for this New.
    EXPECT_EQ(topScreenShown, 2);
    EXPECT_FALSE(app->Document().m_bPathConfirmed);
    EXPECT_FALSE(app->Document().m_bDesignMode);
    EXPECT_EQ(app->ActivePage(), PageOf(PageId::RespOrigSeismicWave));
    // With the path unconfirmed again, the first two steps remain enabled and the other eight are
    // off.
    EXPECT_EQ(MainSteps(), (std::vector<bool>{true, true, false, false, false, false, false, false, false, false}));
    EXPECT_EQ(Caption(), Online(QStringLiteral("無題")));
    EXPECT_FALSE(Frame().Action(CMainFrame::ID_ONLINE)->isEnabled());

    // The second New runs offline and takes the other path: the caption follows the offline state,
    // and the first page is now the Field page.
    app->SetOnline(false);
    topScreenAnswer = TopScreenResult::MainPath;
    app->OnFileNew();
    EXPECT_EQ(Caption(), Offline(QStringLiteral("無題")));
    EXPECT_EQ(app->ActivePage(), PageOf(PageId::Field));
}

TEST_F(LifecycleTest, NewWithTopScreenCancelledEndsWithZero)
{
    topScreenAnswer = TopScreenResult::Cancelled;
    app->OnFileNew();
    // The exit is recorded by the scripted services as a request with code 0, so the test process
    // itself goes on.
    EXPECT_EQ(ui.ExitRequests(), std::vector<int>{0});
}

TEST_F(LifecycleTest, SavePromptCancelKeepsEverything)
{
    Modify();
    ui.ExpectMessage(MessageAnswer::Cancel, kPrompt);
    // Set by hand to show that a command abandoned at the save question clears the flag as well. A
    // flag left on would suppress the flowchart question of a later page change.
    app->SetSkipFlowConfirm(true);
    app->OnFileNew();
    // Still the showing from start-up: the save question comes before the top screen, so Cancel
    // ends New before anything is reset.
    EXPECT_EQ(topScreenShown, 1);
    EXPECT_TRUE(app->Document().IsModified());
    EXPECT_EQ(app->Document().m_strSiteName, u"現場");
    EXPECT_FALSE(app->IsSkipFlowConfirm());
}

TEST_F(LifecycleTest, SavePromptYesWithTheDialogCancelledAbandonsTheCommand)
{
    Modify();
    ui.ExpectMessage(MessageAnswer::Yes, kPrompt);
    // An empty path stands for a file dialog that the user cancelled.
    ui.ExpectSaveFile(QString());
    app->OnFileNew();
    EXPECT_EQ(topScreenShown, 1);
    EXPECT_EQ(app->Document().m_strSiteName, u"現場");
    ASSERT_EQ(ui.FileDialogs().size(), 1u);
    EXPECT_EQ(ui.FileDialogs()[0].directory, QStringLiteral("無題"));  // the title, no extension
    EXPECT_EQ(ui.FileDialogs()[0].caption, QStringLiteral("名前を付けて保存"));
    EXPECT_EQ(ui.FileDialogs()[0].defaultSuffix, QStringLiteral("torv"));
    EXPECT_EQ(Caption(), Online(QStringLiteral("無題")));
}

TEST_F(LifecycleTest, SavePromptYesSavesThenRunsTheCommand)
{
    Modify();
    const QString path = dir.filePath(QStringLiteral("saved.torv"));
    ui.ExpectMessage(MessageAnswer::Yes, kPrompt);
    ui.ExpectSaveFile(path);
    app->OnFileNew();
    // The save comes first and New follows. That is why the file exists and is in the recent list,
    // while the document and caption below are already those of a new project.
    EXPECT_EQ(topScreenShown, 2);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(app->Document().m_strSiteName.empty());
    EXPECT_EQ(Caption(), Online(QStringLiteral("無題")));
    EXPECT_EQ(torva::RecentFiles(), QStringList{path});
}

TEST_F(LifecycleTest, SavePromptNoDiscardsTheChanges)
{
    Modify();
    ui.ExpectMessage(MessageAnswer::No, kPrompt, MessageIcon::Warning);
    app->OnFileNew();
    EXPECT_EQ(topScreenShown, 2);
    EXPECT_TRUE(app->Document().m_strSiteName.empty());
    EXPECT_FALSE(app->Document().IsModified());
}

TEST_F(LifecycleTest, SaveAsSetsCaptionPathAndRecentFileAfterSuccessOnly)
{
    Modify();
    const QString path = dir.filePath(QStringLiteral("ダム.torv"));
    ui.ExpectSaveFile(path);
    ASSERT_TRUE(app->OnFileSaveAs());
    EXPECT_EQ(Caption(), Online(QStringLiteral("ダム.torv")));
    EXPECT_EQ(app->Document().GetPathName(), torva::ToU16(path));
    EXPECT_FALSE(app->Document().IsModified());
    EXPECT_EQ(torva::RecentFiles(), QStringList{path});
    // The menu entry carries its position as the shortcut digit in front of the full path.
    EXPECT_EQ(Frame().Action(CMainFrame::ID_FILE_MRU_FIRST)->text(), QStringLiteral("&1 ") + path);

    // Save of a document with a path: no dialog, the caption stays.
    app->SetOnline(false);
    Modify();
    ASSERT_TRUE(app->OnFileSave());
    // Still the online caption although SetOnline(false) ran before: neither that call nor a plain
    // Save rewrites it, while New in the first test does show the offline state.
    EXPECT_EQ(Caption(), Online(QStringLiteral("ダム.torv")));
    EXPECT_TRUE(ui.AllConsumed());

    // Save As proposes the current path.
    ui.ExpectSaveFile(QString());
    EXPECT_FALSE(app->OnFileSaveAs());
    // The dialog's `directory` holds the full path of a saved document; for an untitled one it
    // holds the bare title, as the prompt test above shows.
    EXPECT_EQ(ui.FileDialogs().back().directory, path);
}

TEST_F(LifecycleTest, SaveAsIntoReadOnlyFolderKeepsCaptionAndTheExistingTarget)
{
    const QString folder = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString target = folder + QStringLiteral("/old.torv");
    QFile existing(target);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("old contents");
    existing.close();
    const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    QFile::setPermissions(target, readOnly);
    // The owner keeps the execute bit, because without it the files inside the folder could not be
    // reached and the target could not be read back.
    QFile::setPermissions(folder, readOnly | QFile::ExeOwner);
    const QByteArray before = FileBytes(target);

    Modify();
    ui.ExpectSaveFile(target);
    // The message names the file without its folder.
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral("ファイル「old.torv」を保存できませんでした。"), MessageIcon::Error);
    EXPECT_FALSE(app->OnFileSaveAs());
    EXPECT_EQ(Caption(), Online(QStringLiteral("無題")));
    EXPECT_TRUE(app->Document().GetPathName().empty());
    EXPECT_TRUE(app->Document().IsModified());
    EXPECT_EQ(FileBytes(target), before);
    // Hidden files are listed too, so a temporary file left behind by the failed save would show
    // up here.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.torv")});
    EXPECT_TRUE(torva::RecentFiles().isEmpty());

    // A failed save behind the prompt abandons the command too.
    ui.ExpectMessage(MessageAnswer::Yes, kPrompt);
    ui.ExpectSaveFile(target);
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral("保存できませんでした"));
    app->OnFileNew();
    EXPECT_EQ(topScreenShown, 1);
    EXPECT_EQ(app->Document().m_strSiteName, u"現場");

    // A new name in the read-only folder (the folder's protection binds only users other than root).
    if (::geteuid() != 0) {
        ui.ExpectSaveFile(folder + QStringLiteral("/new.torv"));
        ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral("ファイル「new.torv」を保存できませんでした。"));
        EXPECT_FALSE(app->OnFileSaveAs());
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/new.torv")));
        EXPECT_EQ(Caption(), Online(QStringLiteral("無題")));
    }
    // Write permission is given back, since entries of a folder cannot be deleted without it.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The fourth step follows the near-site flag and the fifth the attenuation flag, but only once the
// path is confirmed. The third row has both flags set and still ends with just the first two steps
// enabled.
TEST_F(LifecycleTest, OpenSetsTheStepsFromTheFileFlags)
{
    struct Case {
        bool confirmed, attenuation, nearSite;
        std::vector<bool> steps;
    };
    const Case cases[] = {
        {true, true, false, {true, true, true, false, true, true, true, true, true, true}},
        {true, false, true, {true, true, true, true, false, true, true, true, true, true}},
        {false, true, true, {true, true, false, false, false, false, false, false, false, false}},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString path = WriteProject(QStringLiteral("p%1.torv").arg(n++), true, c.confirmed, c.attenuation, c.nearSite);
        // Leaves a mark from earlier work, so that the selected step 0 checked below must come
        // from the opening.
        Pane().MainFlow()->Mark(5);
        ui.ExpectOpenFile(path);
        app->OnFileOpen();
        EXPECT_EQ(MainSteps(), c.steps) << n;
        // `n` was already advanced when the file was named, so the file of this round is n - 1.
        EXPECT_EQ(Caption(), Online(QStringLiteral("p%1.torv").arg(n - 1)));
        EXPECT_EQ(app->ActivePage(), PageOf(PageId::Field));
        if (c.confirmed) {
            EXPECT_EQ(Pane().MainFlow()->SelectedStep(), 0);
        }
    }
    EXPECT_EQ(torva::RecentFiles().size(), 3);
    EXPECT_EQ(ui.FileDialogs().back().filter, QStringLiteral("TORVA files (*.torv);;All Files (*)"));
}

TEST_F(LifecycleTest, OpenThatFailsKeepsTheProjectAndCaption)
{
    Modify();
    // Without the changed flag no save question comes first, while the site name remains as the
    // trace of the old project.
    app->Document().SetModifiedFlag(false);
    const QString bad = dir.filePath(QStringLiteral("bad.torv"));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("xx");
    file.close();
    ui.ExpectOpenFile(bad);
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral("bad.torv"), MessageIcon::Error);
    app->OnFileOpen();
    EXPECT_EQ(app->Document().m_strSiteName, u"現場");
    EXPECT_EQ(Caption(), Online(QStringLiteral("無題")));
    EXPECT_TRUE(torva::RecentFiles().isEmpty());
}

TEST_F(LifecycleTest, RecentFileThatFailsIsRemovedAndOneCancelledStays)
{
    const QString good = WriteProject(QStringLiteral("good.torv"), true, false, false, false);
    const QString gone = dir.filePath(QStringLiteral("gone.torv"));
    torva::SetRecentFiles({gone, good});
    // The list was written behind the menu's back, so the menu has to be rebuilt before its
    // entries can be triggered.
    Frame().RebuildRecentFileMenu();

    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral("gone.torv"), MessageIcon::Error);
    Frame().Action(CMainFrame::ID_FILE_MRU_FIRST)->trigger();
    // The file that could not be opened leaves the list, the good one moves up to the first entry,
    // and the second menu entry is gone.
    EXPECT_EQ(torva::RecentFiles(), QStringList{good});
    EXPECT_EQ(Frame().Action(CMainFrame::ID_FILE_MRU_FIRST)->text(), QStringLiteral("&1 ") + good);
    EXPECT_EQ(Frame().Action(CMainFrame::ID_FILE_MRU_FIRST + 1), nullptr);

    Modify();
    ui.ExpectMessage(MessageAnswer::Cancel, kPrompt);
    app->OnOpenRecentFile(0);
    // Cancel at the save question is no failure of the file, so its entry stays and can be opened
    // afterwards.
    EXPECT_EQ(torva::RecentFiles(), QStringList{good});

    app->Document().SetModifiedFlag(false);
    app->OnOpenRecentFile(0);
    EXPECT_EQ(Caption(), Online(QStringLiteral("good.torv")));
    app->OnOpenRecentFile(5);  // beyond the list: nothing
}

// Paths 0 to 11 leave 11 down to 2 in the list. Adding 5 again moves it to the front without a
// duplicate, giving 5, 11, 10, 9, 8, 7, 6, 4, 3, 2. The tenth entry has the shortcut digit 0.
TEST_F(LifecycleTest, RecentFileListKeepsTenNewestFirst)
{
    for (int i = 0; i < 12; ++i)
        app->AddToRecentFiles(torva::ToU16(QStringLiteral("/p/%1.torv").arg(i)));
    app->AddToRecentFiles(u"/p/5.torv");
    const QStringList files = torva::RecentFiles();
    ASSERT_EQ(files.size(), 10);
    EXPECT_EQ(files.front(), QStringLiteral("/p/5.torv"));
    EXPECT_EQ(files[1], QStringLiteral("/p/11.torv"));
    EXPECT_FALSE(files.contains(QStringLiteral("/p/1.torv")));
    EXPECT_EQ(Frame().Action(CMainFrame::ID_FILE_MRU_FIRST + 9)->text().left(3), QStringLiteral("&0 "));
}

TEST_F(LifecycleTest, DroppedFileOpensAndCaptionsFromTitle)
{
    const QString path = WriteProject(QStringLiteral("dropped.torv"), false, false, false, false);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDropEvent drop(QPointF(400, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The cast is needed because event() is public in QObject but protected in the widget classes.
    static_cast<QObject&>(Frame()).event(&drop);  // straight to the window: no drag is in progress
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(Caption(), Online(QStringLiteral("dropped.torv")));
    EXPECT_FALSE(app->Document().m_bDesignMode);
    EXPECT_EQ(app->ActivePage(), PageOf(PageId::RespOrigSeismicWave));
}

TEST_F(LifecycleTest, CloseBoxAsksAboutSaving)
{
    Modify();
    ui.ExpectMessage(MessageAnswer::Cancel, kPrompt);
    QCloseEvent cancel;
    QApplication::sendEvent(&Frame(), &cancel);
    // A close event starts out accepted, so the window has to refuse it explicitly when the user
    // cancels. The document is still changed, and the second event asks again.
    EXPECT_FALSE(cancel.isAccepted());
    ui.ExpectMessage(MessageAnswer::No, kPrompt);
    QCloseEvent close;
    QApplication::sendEvent(&Frame(), &close);
    EXPECT_TRUE(close.isAccepted());
}

TEST_F(LifecycleTest, NewAndOpenFromTheClickableFlowchartAskOnce)
{
    PageOf(PageId::Flowchart2)->inProgress = true;
    ui.ExpectMessage(MessageAnswer::Yes, QStringLiteral("作業手順の確認中"));
    app->SwitchFormView(PageId::Flowchart2);
    // Clears the messages so far, so the count of 2 below covers exactly the No and the Yes given
    // to the two New commands.
    ui.Reset();

    ui.ExpectMessage(MessageAnswer::No, QStringLiteral("作業手順の確認中ですがよろしいですか？"), MessageIcon::Warning);
    Frame().Action(CMainFrame::ID_FILE_NEW)->trigger();
    EXPECT_EQ(topScreenShown, 1);

    // Yes: the new document's first page comes without a second question.
    ui.ExpectMessage(MessageAnswer::Yes, QStringLiteral("作業手順の確認中"));
    Frame().Action(CMainFrame::ID_FILE_NEW)->trigger();
    EXPECT_EQ(topScreenShown, 2);
    EXPECT_EQ(app->ActivePage(), PageOf(PageId::Field));
    EXPECT_EQ(ui.Messages().size(), 2u);

    // Open from the chart, file dialog cancelled: the skip flag does not outlive the command.
    ui.ExpectMessage(MessageAnswer::Yes, QStringLiteral("作業手順の確認中"));
    app->SwitchFormView(PageId::Flowchart2);
    ui.ExpectMessage(MessageAnswer::Yes, QStringLiteral("作業手順の確認中"));
    ui.ExpectOpenFile(QString());
    Frame().Action(CMainFrame::ID_FILE_OPEN)->trigger();
    EXPECT_FALSE(app->IsSkipFlowConfirm());
}

TEST_F(LifecycleTest, ProjectSavedByTheProgramReadsBackIdentical)
{
    Modify();
    app->Document().m_dLatDeg = 36.0;
    const QString first = dir.filePath(QStringLiteral("a.torv"));
    const QString second = dir.filePath(QStringLiteral("b.torv"));
    ui.ExpectSaveFile(first);
    ASSERT_TRUE(app->OnFileSaveAs());
    // Reading the first file back before the second save makes the second file a copy of what was
    // read, not of what was still in memory.
    ui.ExpectOpenFile(first);
    app->OnFileOpen();
    ui.ExpectSaveFile(second);
    ASSERT_TRUE(app->OnFileSaveAs());
    EXPECT_EQ(FileBytes(first), FileBytes(second));
    EXPECT_EQ(app->Document().m_strSiteName, u"現場");
}
