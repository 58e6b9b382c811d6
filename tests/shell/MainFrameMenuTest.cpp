/*
 * Checks the main window's menus, toolbar, shortcuts and fixed size, and how its commands behave.
 * Actions are found by numeric id, which the menus and the toolbar share, and are triggered
 * directly instead of through mouse or keys. The results are read from the page's call log, the
 * caption and the number of requests the local test server has received. Settings, expected
 * messages and the top screen's answer have to be in place before Start(), because startup uses
 * them.
 */
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "support/AppTestSupport.h"

using namespace shelltest;

namespace {

// One line per item: "id text shortcut" or "-" for a separator.
QStringList MenuLines(const QMenu* menu)
{
    QStringList lines;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            lines << QStringLiteral("-");
            continue;
        }
        // An action whose data holds no number would show as id 0. The text keeps its & mnemonic
        // marks, so a changed access key fails the comparison too: id 57600 with its text and
        // shortcut becomes "57600 新規作成(&N) Ctrl+N".
        QString line = QStringLiteral("%1 %2").arg(action->data().toInt()).arg(action->text());
        // PortableText spells the keys the same way on every platform and in every language, which
        // the expected strings rely on.
        if (!action->shortcut().isEmpty())
            line += QLatin1Char(' ') + action->shortcut().toString(QKeySequence::PortableText);
        lines << line;
    }
    return lines;
}

}  // namespace

using MainFrameMenuTest = AppFixture;

TEST_F(MainFrameMenuTest, MenusHoldTheirItemsInOrder)
{
    ASSERT_FALSE(Start().has_value());
    const QList<QAction*> menus = Frame().menuBar()->actions();
    // Stops the test here if a menu is missing, as the lines below index the list up to 2.
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("ファイル(&F)"));
    EXPECT_EQ(menus[1]->text(), QStringLiteral("設定(&E)"));
    EXPECT_EQ(menus[2]->text(), QStringLiteral("ヘルプ(&H)"));
    // The extra parentheses keep the preprocessor from taking the commas inside the braces as
    // separators of macro arguments.
    EXPECT_EQ(MenuLines(menus[0]->menu()), (QStringList{
        QStringLiteral("57600 新規作成(&N) Ctrl+N"),
        QStringLiteral("57601 開く(&O)... Ctrl+O"),
        QStringLiteral("57603 上書き保存(&S) Ctrl+S"),
        QStringLiteral("57604 名前を付けて保存(&A)..."),
        QStringLiteral("-"),
        QStringLiteral("57616 最近使ったファイル"),
        QStringLiteral("-"),
        QStringLiteral("57665 アプリケーションの終了(&X)"),
    }));
    EXPECT_EQ(MenuLines(menus[1]->menu()), (QStringList{
        QStringLiteral("32829 断層APIパラメータ設定"),
        QStringLiteral("32827 波形調整設定"),
        QStringLiteral("-"),
        QStringLiteral("32839 地図画像キャッシュのクリア"),
        QStringLiteral("-"),
        QStringLiteral("32851 オンライン"),
    }));
    EXPECT_EQ(MenuLines(menus[2]->menu()), (QStringList{
        QStringLiteral("32844 取り扱い説明書（PDF）"),
        QStringLiteral("-"),
        QStringLiteral("32845 サポートページ"),
        QStringLiteral("32846 土木情報サービス「みつばネット」"),
        QStringLiteral("-"),
        QStringLiteral("32847 アップデート確認"),
        QStringLiteral("-"),
        QStringLiteral("57664 バージョン情報(&A)..."),
    }));
    EXPECT_FALSE(menus[1]->menu()->actions().isEmpty());
    // Index 5 counts the separator at index 4, so this is item 57616. An item inserted above it
    // shifts the index.
    EXPECT_FALSE(menus[0]->menu()->actions()[5]->isEnabled());  // no recent file yet
}

TEST_F(MainFrameMenuTest, ToolbarAndKeys)
{
    ASSERT_FALSE(Start().has_value());
    QToolBar* bar = Frame().ToolBar();
    EXPECT_EQ(bar->windowTitle(), QStringLiteral("標準"));
    QStringList buttons;
    for (const QAction* action : bar->actions())
        buttons << (action->isSeparator() ? QStringLiteral("-") : QString::number(action->data().toInt()));
    EXPECT_EQ(buttons, (QStringList{"57600", "57601", "57603", "-", "57664"}));

    struct Key {
        int id;
        QString keys;
    };
    // None of the edit commands stands in a menu, so their shortcuts are read from the actions
    // themselves. Order counts: the first sequence in the list is the action's primary shortcut.
    const Key keys[] = {
        {CMainFrame::ID_EDIT_COPY, QStringLiteral("Ctrl+C")},
        {CMainFrame::ID_EDIT_CUT, QStringLiteral("Ctrl+X")},
        {CMainFrame::ID_EDIT_PASTE, QStringLiteral("Ctrl+V, Shift+Ins")},
        {CMainFrame::ID_EDIT_UNDO, QStringLiteral("Ctrl+Z, Alt+Backspace")},
    };
    for (const Key& key : keys) {
        QStringList texts;
        for (const QKeySequence& sequence : Frame().Action(key.id)->shortcuts())
            texts << sequence.toString(QKeySequence::PortableText);
        EXPECT_EQ(texts.join(QStringLiteral(", ")), key.keys) << key.id;
    }
}

TEST_F(MainFrameMenuTest, EditCommandsGoToThePageShown)
{
    ASSERT_FALSE(Start().has_value());
    app->SwitchFormView(torva::PageId::OrigSeismicWave);
    RecordingPage* page = PageOf(torva::PageId::OrigSeismicWave);
    // Drops the calls logged while the page was being set up and shown, so that the list below
    // holds the four commands alone.
    page->calls.clear();
    for (int id : {CMainFrame::ID_EDIT_COPY, CMainFrame::ID_EDIT_CUT, CMainFrame::ID_EDIT_PASTE, CMainFrame::ID_EDIT_UNDO})
        Frame().Action(id)->trigger();
    EXPECT_EQ(page->calls, (std::vector<std::string>{"Copy", "Cut", "Paste", "Undo"}));
    // The first page shown has its startup calls and nothing more, which proves that no edit
    // command reached a page that is hidden.
    EXPECT_EQ(PageOf(torva::PageId::Field)->calls, (std::vector<std::string>{"InitForm", "Refresh"}));
}

TEST_F(MainFrameMenuTest, UpdateRulesPerPathAndOnlineState)
{
    struct Case {
        bool mainPath;
        bool online;
    };
    // The path and the online state are crossed because they govern different things: the path
    // decides whether the three actions are enabled, the online state only whether the online item
    // is checked. With {false, true} that item is therefore checked and disabled at once.
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        if (!c.online) {
            // Nothing is expected to listen on port 1 of the local machine, so the connection test
            // fails and startup reports each of the two services as offline.
            SetSetting(torva::kKeyTileServer, QStringLiteral("http://127.0.0.1:1"));
            ui.ExpectMessage(torva::MessageAnswer::Ok, QStringLiteral("国土地理院 OffLine"));
            ui.ExpectMessage(torva::MessageAnswer::Ok, QStringLiteral("J-SHIS OffLine"));
            SetSetting(torva::kKeyJshisServer, QStringLiteral("http://127.0.0.1:1"));
        }
        topScreenAnswer = c.mainPath ? TopScreenResult::MainPath : TopScreenResult::ResponsePath;
        ASSERT_FALSE(Start().has_value());
        for (int id : {CMainFrame::ID_SETTING_FAULT_API, CMainFrame::ID_CLEAR_MAP_CACHE, CMainFrame::ID_ONLINE})
            EXPECT_EQ(Frame().Action(id)->isEnabled(), c.mainPath) << id;
        EXPECT_EQ(Frame().Action(CMainFrame::ID_ONLINE)->isChecked(), c.online);
        for (int id : {CMainFrame::ID_SETTING_WAVE_ADJUST, CMainFrame::ID_FILE_NEW, CMainFrame::ID_HELP_MANUAL,
                       CMainFrame::ID_CHECK_UPDATE, CMainFrame::ID_APP_ABOUT})
            EXPECT_TRUE(Frame().Action(id)->isEnabled()) << id;
        // The running program goes first, then the recorded messages are cleared and both servers
        // point at the local test server again. Without the last step the case after an offline
        // one would start offline as well.
        app.reset();
        ui.Reset();
        const QString local = QStringLiteral("http://127.0.0.1:%1").arg(server.Port());
        SetSetting(torva::kKeyTileServer, local);
        SetSetting(torva::kKeyJshisServer, local);
    }
}

TEST_F(MainFrameMenuTest, OnlineToggleTestsOnlyOnTheWayBack)
{
    ASSERT_FALSE(Start().has_value());
    // Startup may already have sent requests, so the checks below compare with this count and not
    // with zero.
    const std::size_t requests = server.Targets().size();
    Frame().Action(CMainFrame::ID_ONLINE)->trigger();
    EXPECT_FALSE(app->IsOnline());
    EXPECT_EQ(server.Targets().size(), requests);  // no transfer
    EXPECT_EQ(Caption(), Offline(QStringLiteral("無題")));
    EXPECT_FALSE(Frame().Action(CMainFrame::ID_ONLINE)->isChecked());
    Frame().Action(CMainFrame::ID_ONLINE)->trigger();
    EXPECT_TRUE(app->IsOnline());
    // Going back online costs exactly two requests, while going offline cost none.
    EXPECT_EQ(server.Targets().size(), requests + 2);
    EXPECT_EQ(Caption(), Online(QStringLiteral("無題")));
    EXPECT_TRUE(Frame().Action(CMainFrame::ID_ONLINE)->isChecked());
}

TEST_F(MainFrameMenuTest, WindowCannotBeResized)
{
    ASSERT_FALSE(Start().has_value());
    // Equal minimum and maximum sizes are what stop the user from dragging the window's edges; the
    // missing maximize button closes the other way to resize it.
    EXPECT_EQ(Frame().minimumSize(), QSize(1200, 800));
    EXPECT_EQ(Frame().maximumSize(), QSize(1200, 800));
    EXPECT_FALSE(Frame().windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(Pane().windowTitle(), QStringLiteral("作業フロー"));
    // With no features set, the pane can be neither closed, moved nor floated.
    EXPECT_EQ(Pane().features(), QDockWidget::NoDockWidgetFeatures);
    EXPECT_EQ(Frame().dockWidgetArea(&Pane()), Qt::LeftDockWidgetArea);
}
