#pragma once
// The library reports message boxes and the end of the program through two replaceable hooks.
// The user interface installs its message service here; tests install recorders.
// The library itself never shows a window and never ends the process.
#include <functional>
#include <string>

namespace torva {

enum class MessageIcon { None, Error, Warning, Question, Information };
enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Yes, No, Cancel };

// The caption every ordinary message box carries.
inline constexpr char16_t kAppCaption[] = u"TORVA";

struct MessageRequest {
    std::u16string text;
    std::u16string caption = kAppCaption;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    // A plain system box: no owner window, no caption text, no icon.
    bool plain = false;
};

using MessageSink = std::function<MessageAnswer(const MessageRequest&)>;
using FatalExitHandler = std::function<void(int exitCode)>;

// Installs the sink; an empty function restores the default (writes to stderr, answers Ok/No).
void SetMessageSink(MessageSink sink);
// Installs the handler that ends the program; an empty function restores the default,
// which records the request only (see LastExitRequest).
void SetFatalExitHandler(FatalExitHandler handler);

MessageAnswer ShowMessage(const MessageRequest& request);
MessageAnswer ShowMessage(const std::u16string& text,
                          MessageIcon icon = MessageIcon::None,
                          MessageButtons buttons = MessageButtons::Ok);
// The plain box without owner, caption or icon.
MessageAnswer ShowPlainMessage(const std::u16string& text);

// Asks the application to end with the exit code. The handler may return (tests do);
// the caller then unwinds with its failure result.
void RequestProgramExit(int exitCode);

// The code of the last exit request, or -1 when none was made (for the default handler and tests).
int LastExitRequest();
void ClearLastExitRequest();

}  // namespace torva
