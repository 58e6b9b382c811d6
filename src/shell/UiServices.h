#pragma once
// The platform layer of the user interface: message boxes, file and colour dialogs and the end of
// the program. Every window of the program reaches these through torva::Ui(), so that tests can put
// a scripted responder in their place (see ScriptedUiServices.h).
#include <QColor>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

#include "document/MessageHooks.h"
#include "document/Types.h"

class QWidget;

namespace torva {

// The caption of the validating edit control's own boxes.
inline constexpr char16_t kInputCheckCaption[] = u"入力確認";

struct FileDialogRequest {
    QWidget* parent = nullptr;
    QString caption;
    QString directory;     // start folder or proposed file path
    QString filter;        // Qt filter text, e.g. "CSVファイル (*.csv);;すべてのファイル (*)"
    QString defaultSuffix; // added by the save dialog when the name has none (without the dot)
    bool confirmOverwrite = true;  // the save dialog asks before an existing file is chosen
};

class UiServices {
public:
    virtual ~UiServices() = default;

    // Shows a message box. A request with `plain` set has no owner, no caption and no icon.
    virtual MessageAnswer Message(const MessageRequest& request) = 0;
    // The file name chosen in an open dialog; empty when the dialog was cancelled.
    virtual QString OpenFileName(const FileDialogRequest& request) = 0;
    // The file name chosen in a save dialog; empty when the dialog was cancelled.
    virtual QString SaveFileName(const FileDialogRequest& request) = 0;
    // Lets the user pick a colour; false when the dialog was cancelled (colour left unchanged).
    virtual bool ChooseColor(QWidget* parent, COLORREF& colour) = 0;
    // Ends the program with the exit code (returns to the caller, who unwinds).
    virtual void ExitProgram(int exitCode) = 0;
    // Opens a web address in the browser or a local file with the desktop's program for it and
    // returns at once; `notShown` runs later, on this thread, when nothing could show it
    // (DesktopOpen.h).
    virtual void OpenUrl(const QUrl& url, std::function<void()> notShown);
};

// The real dialogs of Qt.
class QtUiServices : public UiServices {
public:
    MessageAnswer Message(const MessageRequest& request) override;
    QString OpenFileName(const FileDialogRequest& request) override;
    QString SaveFileName(const FileDialogRequest& request) override;
    bool ChooseColor(QWidget* parent, COLORREF& colour) override;
    void ExitProgram(int exitCode) override;
};

// The services in force (the Qt ones unless replaced). Use from the user-interface thread.
UiServices& Ui();
// Replaces the services; returns the previous ones. A null pointer restores the Qt services.
UiServices* SetUiServices(UiServices* services);

// Connects the library's message and exit hooks to Ui(). A message raised on another thread is
// carried to the user-interface thread and shown there; the worker waits for the answer.
void InstallLibraryHooks();
// Restores the library's default hooks.
void RemoveLibraryHooks();

// Routes a request to Ui() on the user-interface thread, blocking a calling worker until answered.
MessageAnswer ShowMessageOnUiThread(const MessageRequest& request);

// Short forms for the windows of the program (caption "TORVA").
MessageAnswer MessageBox(const QString& text, MessageIcon icon = MessageIcon::None,
                         MessageButtons buttons = MessageButtons::Ok);
// The validating edit control's warning box with its own caption.
MessageAnswer InputCheckBox(const QString& text);
// A warning box with Yes and No; true for Yes. The question of the library's guards.
bool AskWarningYesNo(const std::u16string& text);

// Text conversions between Qt and the library.
inline QString ToQString(const std::u16string& text)
{
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}
inline std::u16string ToU16(const QString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

// COLORREF (red in the low byte) to and from QColor.
inline QColor ToQColor(COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
inline COLORREF ToColorRef(const QColor& c) { return MakeRgb(c.red(), c.green(), c.blue()); }

// Marks a widget as the Cancel control (id 2): a validating edit skips its check when the focus moves
// to it.
inline constexpr int kIdCancel = 2;
void SetControlId(QWidget* widget, int id);
int ControlId(const QWidget* widget);

}  // namespace torva
