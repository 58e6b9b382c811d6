#include "document/MessageHooks.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace torva {
namespace {

std::mutex g_mutex;
MessageSink g_sink;
FatalExitHandler g_exitHandler;
std::atomic<int> g_lastExit{-1};

std::string ToUtf8(const std::u16string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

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
    MessageSink sink;
    {
        std::lock_guard lock(g_mutex);
        sink = g_sink;
    }
    if (sink)
        return sink(request);
    std::fprintf(stderr, "[%s] %s\n", ToUtf8(request.caption).c_str(), ToUtf8(request.text).c_str());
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
