/*
 * Routes message boxes and exit requests to callbacks that can be replaced at run time. Both text
 * helpers build a request and pass it to the one ShowMessage that calls the sink or falls back to
 * stderr. One mutex guards the two stored callbacks, while the last exit code is atomic because it
 * is written outside that lock.
 */
#include "document/MessageHooks.h"

#include "document/TextConversion.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace torva {
namespace {

std::mutex g_mutex;
MessageSink g_sink;
FatalExitHandler g_exitHandler;
std::atomic<int> g_lastExit{-1};

MessageAnswer DefaultAnswer(MessageButtons buttons)
{
    return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No;
}

}  // namespace

void SetMessageSink(MessageSink sink)
{
    std::lock_guard lock(g_mutex);
    g_sink = std::move(sink);
}

void SetFatalExitHandler(FatalExitHandler handler)
{
    std::lock_guard lock(g_mutex);
    g_exitHandler = std::move(handler);
}

MessageAnswer ShowMessage(const MessageRequest& request)
{
    // Copied so that the sink runs unlocked: a sink that shows another message or replaces itself
    // would otherwise deadlock on the non-recursive mutex.
    MessageSink sink;
    {
        std::lock_guard lock(g_mutex);
        sink = g_sink;
    }
    if (sink)
        return sink(request);
    std::fprintf(stderr, "[%s] %s\n", Utf16ToUtf8(request.caption).c_str(), Utf16ToUtf8(request.text).c_str());
    return DefaultAnswer(request.buttons);
}

MessageAnswer ShowMessage(const std::u16string& text, MessageIcon icon, MessageButtons buttons)
{
    MessageRequest request;
    request.text = text;
    request.icon = icon;
    request.buttons = buttons;
    return ShowMessage(request);
}

MessageAnswer ShowPlainMessage(const std::u16string& text)
{
    MessageRequest request;
    request.text = text;
    request.caption.clear();
    request.plain = true;
    return ShowMessage(request);
}

void RequestProgramExit(int exitCode)
{
    // Recorded before the handler runs, since a handler may end the process.
    g_lastExit = exitCode;
    FatalExitHandler handler;
    {
        std::lock_guard lock(g_mutex);
        handler = g_exitHandler;
    }
    if (handler)
        handler(exitCode);
}

int LastExitRequest() { return g_lastExit; }
void ClearLastExitRequest() { g_lastExit = -1; }

}  // namespace torva
