#pragma once
// A stand-in for the platform dialogs in tests: answers boxes and dialogs from a queue of expected
// calls and reports a failure for any call it was not told to expect, or an expectation left over.
//
//   torva::ScriptedUiServices ui;                 // installs itself; restores the previous on exit
//   ui.ExpectMessage(torva::MessageAnswer::Yes, u"よろしいですか");
//   ... code under test ...
//   EXPECT_EQ(ui.Messages().size(), 1u);
//
// Failures go to the reporter set with SetFailureReporter (a GoogleTest main sets one that calls
// ADD_FAILURE); without one the process writes the failure to stderr and aborts.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/UiServices.h"

namespace torva {

class ScriptedUiServices : public UiServices {
public:
    ScriptedUiServices();
    ~ScriptedUiServices() override;
    ScriptedUiServices(const ScriptedUiServices&) = delete;
    ScriptedUiServices& operator=(const ScriptedUiServices&) = delete;

    // Next call is a message box answered with `answer`. When given, the box's text must contain
    // `textPart`, and its icon and caption must match.
    ScriptedUiServices& ExpectMessage(MessageAnswer answer, const QString& textPart = {},
                                      std::optional<MessageIcon> icon = std::nullopt,
                                      std::optional<QString> caption = std::nullopt);
    // Next call is an open (or save) file dialog answered with the path (empty: cancelled).
    ScriptedUiServices& ExpectOpenFile(const QString& path);
    ScriptedUiServices& ExpectSaveFile(const QString& path);
    // Next call is the colour dialog: a colour chooses it, nullopt cancels.
    ScriptedUiServices& ExpectColor(std::optional<COLORREF> colour);

    // Every box shown, in order (expected or not).
    const std::vector<MessageRequest>& Messages() const { return m_messages; }
    const std::vector<FileDialogRequest>& FileDialogs() const { return m_fileDialogs; }
    // Exit requests are recorded, not scripted.
    const std::vector<int>& ExitRequests() const { return m_exits; }
    // Addresses and files handed to the desktop are recorded, not scripted (nothing is opened).
    const std::vector<QUrl>& OpenedUrls() const { return m_urls; }
    // What the desktop answers to an opening from now on (true: shown; false: the opening's
    // notShown runs at once).
    void SetOpenUrlResult(bool opened) { m_openUrlResult = opened; }
    bool AllConsumed() const { return m_queue.empty(); }
    // Forgets the recorded calls and any expectation still waiting (without a failure).
    void Reset();

    MessageAnswer Message(const MessageRequest& request) override;
    QString OpenFileName(const FileDialogRequest& request) override;
    QString SaveFileName(const FileDialogRequest& request) override;
    bool ChooseColor(QWidget* parent, COLORREF& colour) override;
    void ExitProgram(int exitCode) override;
    void OpenUrl(const QUrl& url, std::function<void()> notShown) override;

    static void SetFailureReporter(std::function<void(const std::string&)> reporter);

private:
    enum class Kind { Message, OpenFile, SaveFile, Color };
    struct Expected {
        Kind kind = Kind::Message;
        MessageAnswer answer = MessageAnswer::Ok;
        QString textPart;
        std::optional<MessageIcon> icon;
        bool checkCaption = false;
        QString caption;
        QString path;
        std::optional<COLORREF> colour;
    };
    static void Fail(const std::string& what);
    std::optional<Expected> Take(Kind kind, const std::string& call);

    std::deque<Expected> m_queue;
    std::vector<MessageRequest> m_messages;
    std::vector<FileDialogRequest> m_fileDialogs;
    std::vector<int> m_exits;
    std::vector<QUrl> m_urls;
    bool m_openUrlResult = true;
    UiServices* m_previous = nullptr;
};

}  // namespace torva
