#pragma once
// The main window: fixed 1200 x 800, the menu bar, the toolbar "標準", the work-flow pane docked at
// the left and the work-step pages, one shown at a time, in the rest. Menu commands go to the
// application object; the edit commands go to the page shown.
#include <QMainWindow>

#include <map>

class CKestruneApp;
class CPaneFlow;
class QAction;
class QMenu;
class QStackedWidget;
class QToolBar;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kWidth = 1200;
    static constexpr int kHeight = 800;
    static constexpr int kIconPicture = 128;
    static constexpr int kToolbarPicture = 456;  // the toolbar's four button pictures side by side

    // Command ids of the menu, the toolbar and the keys.
    enum Command {
        ID_FILE_NEW = 57600,
        ID_FILE_OPEN = 57601,
        ID_FILE_SAVE = 57603,
        ID_FILE_SAVE_AS = 57604,
        ID_FILE_MRU_FIRST = 57616,
        ID_APP_EXIT = 57665,
        ID_SETTING_FAULT_API = 32829,
        ID_SETTING_WAVE_ADJUST = 32827,
        ID_CLEAR_MAP_CACHE = 32839,
        ID_ONLINE = 32851,
        ID_HELP_MANUAL = 32844,
        ID_HELP_SUPPORT_PAGE = 32845,
        ID_HELP_WEB_SERVICE = 32846,
        ID_CHECK_UPDATE = 32847,
        ID_APP_ABOUT = 57664,
        ID_EDIT_COPY = 57634,
        ID_EDIT_CUT = 57635,
        ID_EDIT_PASTE = 57637,
        ID_EDIT_UNDO = 57643,
    };

    explicit CMainFrame(CKestruneApp& app);

    CPaneFlow* FlowPane() const { return m_pFlowPane; }
    QStackedWidget* PageStack() const { return m_pStack; }
    QToolBar* ToolBar() const { return m_pToolBar; }
    // The action of a command id (menu items, toolbar buttons, keys); nullptr when there is none.
    QAction* Action(int commandId) const;
    QMenu* FileMenu() const { return m_pFileMenu; }

    // Enables 32829, 32839 and 32851 on the main path only and checks 32851 while online.
    void UpdateCommandStates();
    // The recent files after 57604, at most ten, "&1 path" ...
    void RebuildRecentFileMenu();

    // 32851: online to offline without a test; offline to online by the connectivity test.
    void OnOnline();
    void OnHelpSupportPage();
    void OnHelpWebService();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QAction* AddCommand(QMenu* menu, int id, const QString& text, const QKeySequence& key = {});
    void CreateMenus();
    void CreateToolBar();
    void CreateKeys();
    void OpenWebPage(const QString& address, const QString& what);

    CKestruneApp& m_app;
    CPaneFlow* m_pFlowPane = nullptr;
    QStackedWidget* m_pStack = nullptr;
    QToolBar* m_pToolBar = nullptr;
    QMenu* m_pFileMenu = nullptr;
    QAction* m_pRecentAnchor = nullptr;  // the separator after the recent files
    std::map<int, QAction*> m_actions;
    std::vector<QAction*> m_recentActions;
};
