/*
 * Builds the menus, toolbar and shortcut keys around one map from command id to action, and passes
 * most of what the user triggers on to the application object. AddCommand fills the map, so
 * CreateMenus has to run before CreateToolBar, which takes its actions from there, and before
 * RebuildRecentFileMenu, which inserts at the anchor separator the menu left behind. Closing the
 * window and dropping a file also end in the application object, which decides whether the close
 * goes ahead.
 */
#include "shell/MainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QStackedWidget>
#include <QStyle>
#include <QToolBar>
#include <QUrl>

#include "shell/AppSettings.h"
#include "shell/KestruneApp.h"
#include "shell/PaneFlow.h"
#include "shell/Pictures.h"
#include "shell/UiServices.h"

using torva::MessageIcon;

CMainFrame::CMainFrame(CKestruneApp& app) : QMainWindow(nullptr), m_app(app)
{
    setObjectName(QStringLiteral("MainFrame"));
    setFixedSize(kWidth, kHeight);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setAcceptDrops(true);
    setContextMenuPolicy(Qt::NoContextMenu);
    if (const QPixmap icon = torva::LoadPicture(kIconPicture); !icon.isNull())
        setWindowIcon(QIcon(icon));

    m_pStack = new QStackedWidget(this);
    setCentralWidget(m_pStack);
    CreateMenus();
    CreateToolBar();
    CreateKeys();
    m_pFlowPane = new CPaneFlow(this);
    addDockWidget(Qt::LeftDockWidgetArea, m_pFlowPane);
    RebuildRecentFileMenu();
}

// CreateToolBar and UpdateCommandStates use the result without a null test, so each id they name
// must have been registered by CreateMenus first.
QAction* CMainFrame::Action(int commandId) const
{
    const auto it = m_actions.find(commandId);
    return it == m_actions.end() ? nullptr : it->second;
}

// An action's shortcut works only once the action belongs to a widget. Without a menu it is
// therefore added to the window itself, which is how the edit keys work with no visible item.
QAction* CMainFrame::AddCommand(QMenu* menu, int id, const QString& text, const QKeySequence& key)
{
    auto* action = new QAction(text, this);
    action->setData(id);
    if (!key.isEmpty()) {
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
    }
    if (menu)
        menu->addAction(action);
    else
        addAction(action);
    m_actions[id] = action;
    return action;
}

void CMainFrame::CreateMenus()
{
    // The lambdas capture this reference, which is bound to the application object and not to the
    // stack frame, so they stay valid after the method returns while that object lives.
    CKestruneApp& app = m_app;
    QMenuBar* bar = menuBar();

    m_pFileMenu = bar->addMenu(QStringLiteral("ファイル(&F)"));
    connect(AddCommand(m_pFileMenu, ID_FILE_NEW, QStringLiteral("新規作成(&N)"), QKeySequence(Qt::CTRL | Qt::Key_N)),
            &QAction::triggered, this, [&app] { app.OnFileNewCommand(); });
    connect(AddCommand(m_pFileMenu, ID_FILE_OPEN, QStringLiteral("開く(&O)..."), QKeySequence(Qt::CTRL | Qt::Key_O)),
            &QAction::triggered, this, [&app] { app.OnFileOpenCommand(); });
    connect(AddCommand(m_pFileMenu, ID_FILE_SAVE, QStringLiteral("上書き保存(&S)"), QKeySequence(Qt::CTRL | Qt::Key_S)),
            &QAction::triggered, this, [&app] { app.OnFileSave(); });
    connect(AddCommand(m_pFileMenu, ID_FILE_SAVE_AS, QStringLiteral("名前を付けて保存(&A)...")), &QAction::triggered,
            this, [&app] { app.OnFileSaveAs(); });
    m_pFileMenu->addSeparator();
    // Recent files are inserted before this second separator, which keeps them between the save
    // commands and the exit item.
    m_pRecentAnchor = m_pFileMenu->addSeparator();
    // Exit goes through close() so that closeEvent can still ask about unsaved changes.
    connect(AddCommand(m_pFileMenu, ID_APP_EXIT, QStringLiteral("アプリケーションの終了(&X)")), &QAction::triggered,
            this, [this] { close(); });

    QMenu* settings = bar->addMenu(QStringLiteral("設定(&E)"));
    connect(AddCommand(settings, ID_SETTING_FAULT_API, QStringLiteral("断層APIパラメータ設定")), &QAction::triggered,
            this, [&app] { app.OnSettingFaultApi(); });
    connect(AddCommand(settings, ID_SETTING_WAVE_ADJUST, QStringLiteral("波形調整設定")), &QAction::triggered, this,
            [&app] { app.OnSettingWaveAdjust(); });
    settings->addSeparator();
    connect(AddCommand(settings, ID_CLEAR_MAP_CACHE, QStringLiteral("地図画像キャッシュのクリア")),
            &QAction::triggered, this, [&app] { app.OnClearMapCache(); });
    settings->addSeparator();
    QAction* online = AddCommand(settings, ID_ONLINE, QStringLiteral("オンライン"));
    online->setCheckable(true);
    online->setChecked(true);
    // The triggered signal is used because setChecked in UpdateCommandStates does not emit it;
    // refreshing the check mark therefore cannot switch the state again.
    connect(online, &QAction::triggered, this, [this] { OnOnline(); });
    connect(settings, &QMenu::aboutToShow, this, [this] { UpdateCommandStates(); });

    QMenu* help = bar->addMenu(QStringLiteral("ヘルプ(&H)"));
    connect(AddCommand(help, ID_HELP_MANUAL, QStringLiteral("取り扱い説明書（PDF）")), &QAction::triggered, this,
            [&app] { app.OnHelpManual(); });
    help->addSeparator();
    connect(AddCommand(help, ID_HELP_SUPPORT_PAGE, QStringLiteral("サポートページ")), &QAction::triggered, this,
            [this] { OnHelpSupportPage(); });
    connect(AddCommand(help, ID_HELP_WEB_SERVICE, QStringLiteral("土木情報サービス「みつばネット」")),
            &QAction::triggered, this, [this] { OnHelpWebService(); });
    help->addSeparator();
    connect(AddCommand(help, ID_CHECK_UPDATE, QStringLiteral("アップデート確認")), &QAction::triggered, this,
            [&app] { app.OnCheckUpdate(); });
    help->addSeparator();
    connect(AddCommand(help, ID_APP_ABOUT, QStringLiteral("バージョン情報(&A)...")), &QAction::triggered, this,
            [&app] { app.OnAppAbout(); });
}

void CMainFrame::CreateToolBar()
{
    m_pToolBar = addToolBar(QStringLiteral("標準"));
    m_pToolBar->setObjectName(QStringLiteral("StandardToolBar"));
    m_pToolBar->setMovable(false);
    m_pToolBar->setFloatable(false);
    m_pToolBar->setIconSize(QSize(16, 15));
    // Disabling the toggle action keeps the user from hiding the toolbar through it.
    m_pToolBar->toggleViewAction()->setEnabled(false);
    // The strip of the four button pictures, 16 x 15 pixels each, in the order of the buttons.
    const QPixmap strip = torva::LoadPicture(kToolbarPicture);
    const struct {
        int id;
        QStyle::StandardPixmap fallback;
    } buttons[] = {{ID_FILE_NEW, QStyle::SP_FileIcon},
                   {ID_FILE_OPEN, QStyle::SP_DialogOpenButton},
                   {ID_FILE_SAVE, QStyle::SP_DialogSaveButton},
                   {0, QStyle::SP_CustomBase},
                   {ID_APP_ABOUT, QStyle::SP_MessageBoxQuestion}};
    // Counts pictures, not table rows, because the separator uses none. The about button is the
    // fifth row but has slot 3, so its picture starts at x = 48.
    int slot = 0;
    for (const auto& button : buttons) {
        if (button.id == 0) {
            m_pToolBar->addSeparator();
            continue;
        }
        QAction* action = Action(button.id);
        // Slot 3 needs a strip at least 64 pixels wide. A narrower strip gives a null picture for
        // the slots it lacks, and a strip that failed to load has width 0, so every button takes
        // its style icon.
        const QPixmap picture = strip.width() >= 16 * (slot + 1) ? strip.copy(16 * slot, 0, 16, 15) : QPixmap();
        ++slot;
        action->setIcon(picture.isNull() ? style()->standardIcon(button.fallback) : QIcon(picture));
        m_pToolBar->addAction(action);
    }
}

void CMainFrame::CreateKeys()
{
    CKestruneApp& app = m_app;
    const struct {
        int id;
        QList<QKeySequence> keys;
    } keys[] = {
        {ID_EDIT_COPY, {QKeySequence(Qt::CTRL | Qt::Key_C)}},
        {ID_EDIT_CUT, {QKeySequence(Qt::CTRL | Qt::Key_X)}},
        {ID_EDIT_PASTE, {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)}},
        {ID_EDIT_UNDO, {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)}},
    };
    for (const auto& key : keys) {
        QAction* action = AddCommand(nullptr, key.id, QString());
        action->setShortcuts(key.keys);
        // Copied because the table row is gone by the time the key is pressed.
        const int id = key.id;
        connect(action, &QAction::triggered, this, [&app, id] { app.OnEditCommand(id); });
    }
}

void CMainFrame::UpdateCommandStates()
{
    const bool mainPath = m_app.Document().m_bDesignMode;
    for (int id : {ID_SETTING_FAULT_API, ID_CLEAR_MAP_CACHE, ID_ONLINE})
        Action(id)->setEnabled(mainPath);
    // A click has already flipped the check mark before the handler runs, so it is set back to the
    // application's real state, for instance after a connectivity test that failed.
    Action(ID_ONLINE)->setChecked(m_app.IsOnline());
}

// Removes the old entries completely before reading the list again, so it can be called any number
// of times.
void CMainFrame::RebuildRecentFileMenu()
{
    for (QAction* action : m_recentActions) {
        m_pFileMenu->removeAction(action);
        // The map entry goes before the action is deleted, otherwise Action() would return a
        // dangling pointer. The id is read back from the action's data.
        m_actions.erase(action->data().toInt());
        delete action;
    }
    m_recentActions.clear();
    const QStringList files = torva::RecentFiles();
    // With no files, a disabled placeholder holds the section and takes the first recent-file id.
    if (files.isEmpty()) {
        auto* placeholder = new QAction(QStringLiteral("最近使ったファイル"), this);
        placeholder->setData(int(ID_FILE_MRU_FIRST));
        placeholder->setEnabled(false);
        m_pFileMenu->insertAction(m_pRecentAnchor, placeholder);
        m_recentActions.push_back(placeholder);
        m_actions[ID_FILE_MRU_FIRST] = placeholder;
        return;
    }
    for (int i = 0; i < files.size(); ++i) {
        // The first nine entries get the access keys 1 to 9 and the tenth gets 0. Ampersands in a
        // path are doubled so that they appear as text instead of marking an access key. Both
        // arguments go into one arg call, so a "%1" inside a path is not replaced.
        const QString label = QStringLiteral("&%1 %2").arg(i + 1 == 10 ? QStringLiteral("0") : QString::number(i + 1),
                                                          QString(files.at(i)).replace(QLatin1Char('&'), QStringLiteral("&&")));
        auto* action = new QAction(label, this);
        action->setData(ID_FILE_MRU_FIRST + i);
        // The action carries the position and not the path, so the menu must be rebuilt whenever
        // the list changes, or a label could open a different file.
        connect(action, &QAction::triggered, this, [this, i] { m_app.OnOpenRecentFile(i); });
        m_pFileMenu->insertAction(m_pRecentAnchor, action);
        m_recentActions.push_back(action);
        m_actions[ID_FILE_MRU_FIRST + i] = action;
    }
}

void CMainFrame::OnOnline()
{
    if (m_app.IsOnline())
        m_app.SetOnline(false);
    else
        m_app.SetOnline(m_app.CheckOnline());
    m_app.UpdateCaptionFromTitle();
    UpdateCommandStates();
    update();
    // The stack has no current widget while it is empty.
    if (QWidget* page = m_pStack->currentWidget())
        page->update();
}

void CMainFrame::OpenWebPage(const QString& address, const QString& what)
{
    if (address.trimmed().isEmpty()) {
        torva::MessageBox(QStringLiteral("%1のアドレスが設定されていません。").arg(what), MessageIcon::Warning);
        return;
    }
    // Strict parsing makes a malformed address invalid instead of silently correcting it.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // An address typed without its scheme parses with an empty scheme and host, so it is reported
    // here, as is a file address.
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        torva::MessageBox(QStringLiteral("%1のアドレスが正しくありません。\n%2").arg(what, address), MessageIcon::Warning);
        return;
    }
    // The texts are captured by value so that the message can still be built if the handler runs
    // after this method has returned.
    torva::Ui().OpenUrl(url, [what, address] {
        torva::MessageBox(QStringLiteral("%1を表示できませんでした。\n%2\n\nWeb ブラウザーでこのアドレスを開いてください。").arg(what, address),
                          MessageIcon::Warning);
    });
}

void CMainFrame::OnHelpSupportPage() { OpenWebPage(torva::SettingSupportPage(), QStringLiteral("サポートページ")); }

void CMainFrame::OnHelpWebService() { OpenWebPage(torva::SettingWebService(), QStringLiteral("みつばネット")); }

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // A false result cancels the close and the window stays open.
    if (m_app.SaveModified())
        event->accept();
    else
        event->ignore();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // Takes a drag with any kind of URL; dropEvent makes the narrower test.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only the first URL counts: further files are ignored, and a web link in first place ends the
    // drop without a message.
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    event->acceptProposedAction();
    // The caption is left alone unless the file was really opened.
    if (m_app.OpenDocumentFile(urls.first().toLocalFile()) == CKestruneApp::OpenResult::Opened)
        m_app.UpdateCaptionFromTitle();
}
