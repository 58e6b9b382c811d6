/*
 * Triggers the main window's menu commands in a started application and checks what reaches the
 * user, the disk or the desktop. The fixture supplies the application, its program folder and the
 * scripted services, which give the answers to messages and record the addresses handed to the
 * desktop. A test starts the application first, then queues the message it expects and triggers
 * the command, since the answer has to be ready when the command asks. Files and settings are also
 * changed after the start, which shows that commands look at their present state.
 */
#include <QDir>
#include <QFile>
#include <QMenu>

#include "support/AppTestSupport.h"
#include "document/FolderDeletion.h"

using namespace shelltest;
using torva::MessageAnswer;
using torva::MessageIcon;

struct AppCommandsTest : AppFixture {
    // The manual as the build leaves it in the program folder.
    void WriteManual()
    {
        ASSERT_TRUE(QDir().mkpath(programFolder + QStringLiteral("SystemData")));
        QFile manual(programFolder + QStringLiteral("SystemData/manual.pdf"));
        ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
        // The header is content enough: the scripted services record the address and no viewer
        // reads the file.
        manual.write("%PDF-1.4\n");
    }
};

TEST_F(AppCommandsTest, ClearMapCacheAsksAndDeletesTheCacheFolderOnYes)
{
    ASSERT_FALSE(Start().has_value());
    const QString cache = programFolder + QStringLiteral("_cache");
    // Makes sure that the folder about to be filled and deleted is the one inside this test's
    // program folder.
    ASSERT_EQ(app->MapCacheFolder(), cache);
    // The tile lies two folders deep, so clearing the cache has to delete recursively.
    ASSERT_TRUE(QDir().mkpath(cache + QStringLiteral("/15/28817")));
    QFile tile(cache + QStringLiteral("/15/28817/12802.png"));
    ASSERT_TRUE(tile.open(QIODevice::WriteOnly));
    tile.close();

    // The refusal comes first because the same tile serves both halves: it must survive No before
    // Yes removes it. The two expectations quote different parts of the question that this one
    // command asks.
    ui.ExpectMessage(MessageAnswer::No, QStringLiteral("地図画像キャッシュをクリアします。\n以下の影響がありますがよろしいですか。"),
                     MessageIcon::Question);
    Frame().Action(CMainFrame::ID_CLEAR_MAP_CACHE)->trigger();
    EXPECT_TRUE(QFile::exists(tile.fileName()));

    ui.ExpectMessage(MessageAnswer::Yes, QStringLiteral("・地図画像を国土地理院から再度取得します。"), MessageIcon::Question);
    Frame().Action(CMainFrame::ID_CLEAR_MAP_CACHE)->trigger();
    EXPECT_FALSE(QDir(cache).exists());
    // The neighbouring folder must remain: the deletion is confined to the cache folder.
    EXPECT_TRUE(QDir(programFolder + QStringLiteral("SystemData")).exists());
}

TEST_F(AppCommandsTest, HelpCommandsOpenTheManualAndTheWebPagesThroughTheDesktop)
{
    SetSetting(torva::kKeySupportPage, QStringLiteral("https://support.example.jp/torva"));
    SetSetting(torva::kKeyWebService, QStringLiteral("http://service.example.jp/"));
    ASSERT_FALSE(Start().has_value());
    // Written after the start; the command finds the manual when it is triggered.
    WriteManual();
    Frame().Action(CMainFrame::ID_HELP_MANUAL)->trigger();
    Frame().Action(CMainFrame::ID_HELP_SUPPORT_PAGE)->trigger();
    Frame().Action(CMainFrame::ID_HELP_WEB_SERVICE)->trigger();
    // Addresses are recorded in the order of the triggers, so each index below belongs to one
    // command.
    ASSERT_EQ(ui.OpenedUrls().size(), 3u);
    EXPECT_EQ(ui.OpenedUrls()[0], QUrl::fromLocalFile(programFolder + QStringLiteral("SystemData/manual.pdf")));
    EXPECT_EQ(ui.OpenedUrls()[1], QUrl(QStringLiteral("https://support.example.jp/torva")));
    EXPECT_EQ(ui.OpenedUrls()[2], QUrl(QStringLiteral("http://service.example.jp/")));
}

TEST_F(AppCommandsTest, AManualThatIsMissingOrCannotBeShownIsReportedWithItsPath)
{
    ASSERT_FALSE(Start().has_value());
    const QString manual = programFolder + QStringLiteral("SystemData/manual.pdf");
    // The result is ignored on purpose: a manual that was not there to begin with serves as well.
    QFile::remove(manual);
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral("取り扱い説明書「%1」が見つかりません。").arg(manual),
                     MessageIcon::Warning);
    Frame().Action(CMainFrame::ID_HELP_MANUAL)->trigger();
    // A missing manual is reported before the desktop is asked, so no address is recorded.
    EXPECT_TRUE(ui.OpenedUrls().empty());

    WriteManual();
    ui.SetOpenUrlResult(false);  // no program on this machine shows PDF files
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral("取り扱い説明書を開けませんでした。\n%1").arg(manual),
                     MessageIcon::Warning);
    Frame().Action(CMainFrame::ID_HELP_MANUAL)->trigger();
    // This time the file exists and the address did go to the desktop, which refused it. The count
    // tells this failure from the missing file above.
    EXPECT_EQ(ui.OpenedUrls().size(), 1u);
    EXPECT_TRUE(ui.AllConsumed());
}

TEST_F(AppCommandsTest, AWebPageThatNothingCanShowIsNamedWithItsAddress)
{
    // The query part shows that the message repeats the address whole.
    SetSetting(torva::kKeySupportPage, QStringLiteral("https://support.example.jp/torva?q=1"));
    SetSetting(torva::kKeyWebService, QStringLiteral("http://service.example.jp/"));
    ASSERT_FALSE(Start().has_value());
    ui.SetOpenUrlResult(false);  // no browser on this machine
    const struct {
        int command;
        QString message;
    } cases[] = {
        {CMainFrame::ID_HELP_SUPPORT_PAGE,
         QStringLiteral("サポートページを表示できませんでした。\nhttps://support.example.jp/torva?q=1\n\n"
                        "Web ブラウザーでこのアドレスを開いてください。")},
        {CMainFrame::ID_HELP_WEB_SERVICE, QStringLiteral("みつばネットを表示できませんでした。\nhttp://service.example.jp/\n")},
    };
    for (const auto& c : cases) {
        ui.ExpectMessage(MessageAnswer::Ok, c.message, MessageIcon::Warning);
        Frame().Action(c.command)->trigger();
    }
    // Attempts that the desktop refuses are recorded too, one for each command.
    EXPECT_EQ(ui.OpenedUrls().size(), 2u);
    EXPECT_TRUE(ui.AllConsumed());
}

TEST_F(AppCommandsTest, WebAddressesOtherThanHttpAreNotOpened)
{
    ASSERT_FALSE(Start().has_value());
    struct Case {
        QString address;
        QString message;
    };
    // Two messages are told apart. An empty address or one of blanks counts as not set. The others
    // count as incorrect: a scheme other than http or https, https without a host, and a plain
    // path without a scheme.
    const Case cases[] = {
        {QString(), QStringLiteral("サポートページのアドレスが設定されていません。")},
        {QStringLiteral("   "), QStringLiteral("サポートページのアドレスが設定されていません。")},
        {QStringLiteral("file:///etc/passwd"), QStringLiteral("サポートページのアドレスが正しくありません。")},
        {QStringLiteral("javascript:alert(1)"), QStringLiteral("サポートページのアドレスが正しくありません。")},
        {QStringLiteral("https://"), QStringLiteral("サポートページのアドレスが正しくありません。")},
        {QStringLiteral("/usr/bin/xterm"), QStringLiteral("サポートページのアドレスが正しくありません。")},
    };
    for (const Case& c : cases) {
        // Changed while the application runs; each trigger has to take up the new address, or the
        // message of the case before would come again.
        SetSetting(torva::kKeySupportPage, c.address);
        ui.ExpectMessage(MessageAnswer::Ok, c.message, MessageIcon::Warning);
        Frame().Action(CMainFrame::ID_HELP_SUPPORT_PAGE)->trigger();
    }
    SetSetting(torva::kKeyWebService, QString());
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral("みつばネットのアドレスが設定されていません。"));
    Frame().Action(CMainFrame::ID_HELP_WEB_SERVICE)->trigger();
    // None of the addresses above may have reached the desktop, whatever message was shown.
    EXPECT_TRUE(ui.OpenedUrls().empty());
}

TEST_F(AppCommandsTest, SettingsCommandsRunTheirInstalledHandlers)
{
    ASSERT_FALSE(Start().has_value());
    std::vector<std::string> calls;
    // The first handler belongs to the fault command and the second to the adjustment command; the
    // recorded order would show them swapped. Both hold a reference to the local list, so the
    // commands must be triggered while it exists.
    app->SetSettingsCommands([&calls] { calls.push_back("fault"); }, [&calls] { calls.push_back("adjust"); });
    Frame().Action(CMainFrame::ID_SETTING_FAULT_API)->trigger();
    Frame().Action(CMainFrame::ID_SETTING_WAVE_ADJUST)->trigger();
    EXPECT_EQ(calls, (std::vector<std::string>{"fault", "adjust"}));
}
