#pragma once
// What the project document asks of the application. The document owns no window: refreshing
// the pages, the flow pane's step buttons, the top screen, the main caption, the save dialog and
// the presence checks of the shipped table folders are the application's. The application
// implements this interface and hands it to the document (CKestruneDoc::SetHost); tests implement
// it with a recorder. A document without a host skips every one of these calls.
#include <string>
#include <vector>

// How the top screen was left when New showed it.
enum class TopScreenResult {
    Failed,        // it could not be shown
    Cancelled,     // dismissed without OK: the program ends with exit code 0
    MainPath,      // OK with the main (design) path chosen
    ResponsePath,  // OK with the response-spectrum path chosen
};

class IDocumentHost {
public:
    virtual ~IDocumentHost() = default;

    // True from the start of the application until its main window is shown; the pages do not
    // exist yet, so the document's refresh after New and Open is skipped.
    virtual bool IsStartingUp() const = 0;
    // The connectivity state (decides the caption's suffix).
    virtual bool IsOnline() const = 0;

    // Rebuilds the pages of the document's work path from the document.
    virtual void RefreshModePages() = 0;
    // Shows the flow panel of the document's work path and its first page.
    virtual void ShowModeFlow() = 0;

    // Step buttons of the main path's flow panel.
    virtual void DisableStepButtons() = 0;  // buttons 2 to 9
    virtual void EnableStepButtons() = 0;   // buttons 2, 5, 6, 7, 8, 9
    virtual void DisableNearSiteStep() = 0;
    virtual void EnableNearSiteStep() = 0;
    virtual void DisableFaultStep() = 0;
    virtual void EnableFaultStep() = 0;
    virtual void ResetStepHighlight() = 0;  // select no step and repaint the buttons

    // Shows the top screen modally.
    virtual TopScreenResult ShowTopScreen() = 0;
    // Sets the text of the main window's caption.
    virtual void SetMainCaption(const std::u16string& caption) = 0;
    // Save dialog: proposes `name`; on OK stores the chosen path in `name` and returns true.
    // `replace` is true for Save and Save As, false for saving a copy (it picks the title).
    virtual bool AskSavePath(std::u16string& name, bool replace) = 0;
    // Enters a saved or opened path in the recent-file list.
    virtual void AddToRecentFiles(const std::u16string& path) = 0;

    // Presence checks of the shipped table folders: append the full path of every CSV file of
    // the folder ("DamCoef", "SystemData", "LowSpec" in the program folder) to `paths`, in
    // listing order, and return true. When a required file is missing they have shown
    // "<relative path>がありません。" and requested the program's end with exit code 0
    // (torva::RequestProgramExit); they return false and the document stops its reset.
    virtual bool CheckDamCoefFiles(std::vector<std::u16string>& paths) = 0;
    virtual bool CheckSystemDataFiles(std::vector<std::u16string>& paths) = 0;
    virtual bool CheckLowSpecFiles(std::vector<std::u16string>& paths) = 0;
};
