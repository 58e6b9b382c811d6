/*
 * Starts the whole application in the test fixture and checks how start-up ends: which path and
 * page open, which steps are enabled, which messages appear and which exit code results.
 * InitInstance gives no value when the program is to run on, and an exit code when it has to stop.
 * The message boxes and the top screen are answered from the fixture, so a test sets those answers
 * before it calls Start.
 */
#include <QApplication>
#include <QStackedWidget>

#include "support/AppTestSupport.h"
#include "support/RecorderScript.h"
#include "support/WidgetPicture.h"
#include "shell/ExpButton.h"
#include "shell/FlowPanel.h"
#include "shell/PageIds.h"

using namespace shelltest;
using torva::MessageAnswer;
using torva::MessageIcon;
namespace PageId = torva::PageId;

using StartupTest = AppFixture;

TEST_F(StartupTest, WithoutArgumentShowsTopScreenAndTheChosenPath)
{
    // No value means start-up succeeded and the program would enter its event loop.
    ASSERT_FALSE(Start().has_value());
    EXPECT_EQ(topScreenShown, 1);
    EXPECT_TRUE(app->Document().m_bDesignMode);
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_EQ(Frame().size(), QSize(1200, 800));
    // Equal minimum and maximum sizes keep the user from resizing the window.
    EXPECT_EQ(Frame().minimumSize(), Frame().maximumSize());
    EXPECT_EQ(Caption(), Online(QStringLiteral("無題")));
    EXPECT_EQ(app->ActivePage(), PageOf(PageId::Field));
    EXPECT_TRUE(Pane().MainFlow()->isVisibleTo(&Pane()));
    EXPECT_FALSE(Pane().RespFlow()->isVisibleTo(&Pane()));
    EXPECT_EQ(MainSteps(), (std::vector<bool>{true, true, false, false, false, false, false, false, false, false}));
    EXPECT_FALSE(app->IsStartingUp());
    // Every page was created once and set up; the main path's pages were loaded.
    EXPECT_EQ(pages.size(), 16u);
    for (auto& [id, page] : pages)
        EXPECT_EQ(page->calls.front(), "InitForm") << id;
    EXPECT_EQ(PageOf(PageId::Field)->calls, (std::vector<std::string>{"InitForm", "Refresh"}));
    EXPECT_EQ(PageOf(PageId::MakeSeismicWave1)->calls, (std::vector<std::string>{"InitForm", "RefreshFaultGrids"}));
    EXPECT_EQ(PageOf(PageId::MakeSeismicWave2)->calls, (std::vector<std::string>{"InitForm", "ClearFaultGrids"}));
    EXPECT_EQ(PageOf(PageId::RespOrigSeismicWave)->calls, (std::vector<std::string>{"InitForm"}));
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(StartupTest, ResponsePathShowsItsPanelAndSeedPage)
{
    topScreenAnswer = TopScreenResult::ResponsePath;
    KestruneAppOptions options = Options();
    options.splash = nullptr;  // the real splash screen, closed by its timer
    // Shortens the time of the real splash screen so that the test does not wait for it.
    SetSetting(torva::kKeySplashMs, 30);
    app = std::make_unique<CKestruneApp>(std::move(options));
    ASSERT_FALSE(app->InitInstance().has_value());
    EXPECT_FALSE(app->Document().m_bDesignMode);
    EXPECT_EQ(app->ActivePage(), PageOf(PageId::RespOrigSeismicWave));
    EXPECT_TRUE(Pane().RespFlow()->isVisibleTo(&Pane()));
    EXPECT_FALSE(Pane().MainFlow()->isVisibleTo(&Pane()));
    EXPECT_EQ(PageOf(PageId::RespOrigSeismicWave)->calls, (std::vector<std::string>{"InitForm", "Refresh"}));
    // The response path offers no switch between online and offline, so the command is greyed.
    EXPECT_FALSE(Frame().Action(CMainFrame::ID_ONLINE)->isEnabled());
}

TEST_F(StartupTest, DocumentArgumentSkipsTopScreenAndSetsStepsFromItsFlags)
{
    const QString path = WriteProject(QStringLiteral("dam.torv"), true, true, true, false);
    ASSERT_FALSE(Start({QStringLiteral("torva"), path}).has_value());
    EXPECT_EQ(topScreenShown, 0);
    EXPECT_EQ(Caption(), Online(QStringLiteral("dam.torv")));
    // The last flag of the project is off, and the fourth step alone is disabled.
    EXPECT_EQ(MainSteps(), (std::vector<bool>{true, true, true, false, true, true, true, true, true, true}));
    EXPECT_EQ(Pane().MainFlow()->SelectedStep(), 0);
    EXPECT_EQ(app->Document().GetPathName(), torva::ToU16(path));
    EXPECT_FALSE(app->Document().IsModified());
    EXPECT_EQ(torva::RecentFiles(), QStringList{path});
}

TEST_F(StartupTest, UnconfirmedDocumentArgumentDisablesLaterSteps)
{
    const QString path = WriteProject(QStringLiteral("open.torv"), true, false, true, true);
    ASSERT_FALSE(Start({QStringLiteral("torva"), path}).has_value());
    // With the second flag off, every step from the third on is disabled, although the two flags
    // after it are set.
    EXPECT_EQ(MainSteps(), (std::vector<bool>{true, true, false, false, false, false, false, false, false, false}));
}

TEST_F(StartupTest, ResponsePathDocumentArgumentTakesItsMode)
{
    const QString path = WriteProject(QStringLiteral("resp.torv"), false, false, false, false);
    ASSERT_FALSE(Start({QStringLiteral("torva"), path}).has_value());
    EXPECT_FALSE(app->Document().m_bDesignMode);
    EXPECT_EQ(app->ActivePage(), PageOf(PageId::RespOrigSeismicWave));
}

TEST_F(StartupTest, JshisServerOfTheSettingsReachesTheClient)
{
    // The client settings are shared by the whole process. They are saved before start-up changes
    // them and put back as soon as the new server has been read, so later tests find them
    // unchanged.
    const torva::JshisClientSettings saved = torva::GetJshisClientSettings();
    SetSetting(torva::kKeyJshisServer, QStringLiteral("http://127.0.0.1:%1").arg(server.Port()));
    ASSERT_FALSE(Start().has_value());
    const torva::JshisServer used = torva::GetJshisClientSettings().server;
    torva::SetJshisClientSettings(saved);
    EXPECT_EQ(used.scheme, "http");
    EXPECT_EQ(used.host, "127.0.0.1");
    EXPECT_EQ(used.port, server.Port());
}

TEST_F(StartupTest, DocumentArgumentThatCannotBeOpenedEndsWithOne)
{
    QFile bad(dir.filePath(QStringLiteral("bad.torv")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The file exists and can be read, but its content is no project, so the failure comes from
    // loading it.
    bad.write("not a project");
    bad.close();
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral("bad.torv"), MessageIcon::Error);
    // Exit code 1 reports the failure. The main window had been built by then, but it must not
    // have been shown.
    EXPECT_EQ(Start({QStringLiteral("torva"), bad.fileName()}), std::optional<int>(1));
    EXPECT_FALSE(Frame().isVisible());
}

TEST_F(StartupTest, MissingShippedTableEndsWithZeroBeforeAnyWindow)
{
    ASSERT_TRUE(QFile::remove(programFolder + QStringLiteral("SystemData/FaultData.csv")));
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral("FaultData.csvがありません。"));
    // A missing table ends the program with 0, unlike a document that cannot be opened, which ends
    // it with 1.
    EXPECT_EQ(Start(), std::optional<int>(0));
    EXPECT_EQ(app->MainFrame(), nullptr);
    EXPECT_EQ(topScreenShown, 0);
    EXPECT_EQ(ui.Messages().front().text, u"FaultData.csvがありません。");
}

TEST_F(StartupTest, TopScreenCancelledEndsWithZeroAndFailedWithOne)
{
    topScreenAnswer = TopScreenResult::Cancelled;
    EXPECT_EQ(Start(), std::optional<int>(0));
    EXPECT_EQ(app->MainFrame(), nullptr);
    // Ends the first application before Start builds the next one, as a second instance is refused
    // while one is running.
    app.reset();

    topScreenAnswer = TopScreenResult::Failed;
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral("トップ画面を表示させることができませんでした。"), MessageIcon::None);
    EXPECT_EQ(Start(), std::optional<int>(1));
    EXPECT_EQ(app->MainFrame(), nullptr);
}

TEST_F(StartupTest, SecondInstanceIsRefusedWhileTheFirstRuns)
{
    ASSERT_FALSE(Start().has_value());
    CKestruneApp second(Options());
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral("既に起動されています。"), MessageIcon::Error);
    EXPECT_EQ(second.InitInstance(), std::optional<int>(1));
    EXPECT_EQ(second.MainFrame(), nullptr);
    // Still 1 from the first instance: the second was turned away before it reached the top
    // screen.
    EXPECT_EQ(topScreenShown, 1);
    // The lock is released on the way out: a later start succeeds.
    app->ExitInstance(0);
    app.reset();
    ASSERT_FALSE(Start().has_value());
}

TEST_F(StartupTest, OfflineStartWarnsTwiceAndCaptionSaysOffline)
{
    // Port 1 of the local machine is not expected to answer, so both servers count as unreachable
    // without any real network. Each of them brings its own warning.
    SetSetting(torva::kKeyTileServer, QStringLiteral("http://127.0.0.1:1"));
    SetSetting(torva::kKeyJshisServer, QStringLiteral("http://127.0.0.1:1"));
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral("国土地理院 OffLine"), MessageIcon::Warning, QStringLiteral("TORVA"));
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral("J-SHIS OffLine"), MessageIcon::Warning);
    ASSERT_FALSE(Start().has_value());
    EXPECT_FALSE(app->IsOnline());
    EXPECT_EQ(Caption(), Offline(QStringLiteral("無題")));
    EXPECT_FALSE(Frame().Action(CMainFrame::ID_ONLINE)->isChecked());
}

// The window as the engineer first sees it: the step panel of the chosen path in the work-flow pane,
// its enabled steps in their face colour, the others greyed, the print step not shown, and the other
// path's panel nowhere.
TEST_F(StartupTest, WindowPictureOfEachPath)
{
    enum Step { On, Greyed, Hidden };
    const struct {
        TopScreenResult path;
        const char* name;
        // One entry for each button of the shown panel, in button order; the count is checked
        // against the panel before the entries are used.
        std::vector<Step> steps;
    } cases[] = {
        {TopScreenResult::MainPath, "main", {On, On, Greyed, Greyed, Greyed, Greyed, Greyed, Greyed, Greyed, Hidden}},
        {TopScreenResult::ResponsePath, "response", {On, On, On}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        topScreenAnswer = c.path;
        ASSERT_FALSE(Start().has_value());
        QApplication::processEvents();
        // Taken after the pending events have run, so that layout and painting are up to date in
        // the picture.
        const QImage picture = Frame().grab().toImage();
        EXPECT_TRUE(picture.save(QStringLiteral(TORVA_BINARY_DIR "/main_window_%1.png").arg(QLatin1String(c.name))));
        EXPECT_EQ(picture.size(), QSize(1200, 800));
        const bool mainPath = c.path == TopScreenResult::MainPath;
        // The two panels are of different classes, so one branch is cast to the common base to
        // give the conditional expression a single type.
        CFlowPanel& shown = mainPath ? static_cast<CFlowPanel&>(*Pane().MainFlow()) : *Pane().RespFlow();
        CFlowPanel& other = mainPath ? static_cast<CFlowPanel&>(*Pane().RespFlow()) : *Pane().MainFlow();
        const QColor background = torva::ToQColor(CFlowPanel::kBackground);
        // The button's place in the picture, inside its outline and the step marking.
        const auto inside = [&](const CExpButton& b) {
            // Positions are mapped through the shown panel even for a button of the other one,
            // which gives the place it would take there. The margin of 4 on each side turns a
            // button of 100 by 40 into 92 by 32.
            return QRect(shown.mapTo(&Frame(), b.geometry().topLeft()), b.size()).adjusted(4, 4, -4, -4);
        };
        ASSERT_EQ(shown.ButtonCount(), static_cast<int>(c.steps.size()));
        for (int i = 0; i < shown.ButtonCount(); ++i) {
            const CExpButton& b = *shown.Button(i);
            const QRect place = inside(b);
            ASSERT_TRUE(picture.rect().contains(place)) << i;
            // An enabled step is looked for in its face colour, a greyed one in its highlight
            // colour and a hidden one in the panel background.
            const QColor colour = c.steps[i] == Hidden ? background
                                  : torva::ToQColor(c.steps[i] == On ? b.m_crFace : b.m_crHighlight);
            const int pixels = place.width() * place.height();
            // The caption covers a part of the face; a hidden step leaves the bare background.
            const int least = c.steps[i] == Hidden ? pixels : pixels / 2;
            // For an inner area of 92 by 32, or 2944 pixels, a visible step needs at least 1472 of
            // its colour, while a hidden one needs all 2944 in the background colour.
            EXPECT_GE(testsupport::CountColour(picture, place, colour), least) << i;
        }
        // Where the other panel's buttons would stand below the shown ones, the bare background.
        for (int i = shown.ButtonCount(); i < other.ButtonCount(); ++i) {
            const QRect place = inside(*other.Button(i));
            EXPECT_EQ(testsupport::CountColour(picture, place, background), place.width() * place.height()) << i;
        }
        // The application must be gone before the next round starts another one.
        app.reset();
    }
}

TEST_F(StartupTest, UpdateCheckerStartsFromTheProgramFolderAtStartUpAndFromTheHelpMenu)
{
    const QString record = dir.filePath(QStringLiteral("checker-args"));
    // Puts a recorder into the program folder in place of the update checker; it writes the
    // arguments it was started with to the record file, each followed by a bar.
    WriteRecorder(programFolder, record);
    ASSERT_FALSE(Start().has_value());
    EXPECT_EQ(WaitForFile(record), QByteArray("TORV|"));
    // Without this the second wait would find the record of the first start and return at once.
    QFile::remove(record);
    Frame().Action(CMainFrame::ID_CHECK_UPDATE)->trigger();
    // Started from the menu, the checker gets a second argument that sets a user's request apart
    // from the check at start-up.
    EXPECT_EQ(WaitForFile(record), QByteArray("TORV|FromUser|"));
}
