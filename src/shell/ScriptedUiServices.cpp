/*
 * Stands in for the installed UI services while the object lives. The Expect methods append to one
 * queue, and a dialog call is first recorded, then takes the entry at the front, so the order
 * counts across all kinds of dialogs. A mismatch goes to Fail, and if a reporter is set the call
 * still returns an answer and the run goes on. Exit requests and opened addresses bypass the
 * queue.
 */
#include "shell/ScriptedUiServices.h"

#include <cstdio>
#include <cstdlib>

namespace torva {
namespace {

// A static inside a function is built at first use, so the reporter can be set before any instance
// exists; all instances share it.
std::function<void(const std::string&)>& Reporter()
{
    static std::function<void(const std::string&)> reporter;
    return reporter;
}

const char* KindName(int kind)
{
    // The names stand in the order of the Kind values, which callers pass as the index. A new kind
    // needs its name at the same place.
    static const char* names[] = {"message box", "open-file dialog", "save-file dialog", "colour dialog"};
    return names[kind];
}

}  // namespace

// Keeps the services it replaces, so nested instances must go in the reverse order of their
// creation.
ScriptedUiServices::ScriptedUiServices() { m_previous = SetUiServices(this); }

ScriptedUiServices::~ScriptedUiServices()
{
    // Restored before the check for leftovers, so the earlier services are back by the time a
    // failure is reported.
    SetUiServices(m_previous);
    if (!m_queue.empty())
        Fail(std::to_string(m_queue.size()) + " expected dialog(s) never shown, the first a " +
             KindName(static_cast<int>(m_queue.front().kind)));
}

void ScriptedUiServices::SetFailureReporter(std::function<void(const std::string&)> reporter)
{
    Reporter() = std::move(reporter);
}

void ScriptedUiServices::Fail(const std::string& what)
{
    // With a reporter this function returns, so callers need a result to fall back on; without one
    // it does not return.
    if (Reporter()) {
        Reporter()(what);
        return;
    }
    std::fprintf(stderr, "ScriptedUiServices: %s\n", what.c_str());
    std::abort();
}

ScriptedUiServices& ScriptedUiServices::ExpectMessage(MessageAnswer answer, const QString& textPart,
                                                      std::optional<MessageIcon> icon,
                                                      std::optional<QString> caption)
{
    Expected e;
    e.kind = Kind::Message;
    e.answer = answer;
    e.textPart = textPart;
    e.icon = icon;
    // Tells "do not check the caption" from "the caption must be empty"; the stored string is
    // empty in both cases.
    e.checkCaption = caption.has_value();
    e.caption = caption.value_or(QString());
    m_queue.push_back(std::move(e));
    return *this;
}

ScriptedUiServices& ScriptedUiServices::ExpectOpenFile(const QString& path)
{
    Expected e;
    e.kind = Kind::OpenFile;
    e.path = path;
    m_queue.push_back(std::move(e));
    return *this;
}

ScriptedUiServices& ScriptedUiServices::ExpectSaveFile(const QString& path)
{
    Expected e;
    e.kind = Kind::SaveFile;
    e.path = path;
    m_queue.push_back(std::move(e));
    return *this;
}

ScriptedUiServices& ScriptedUiServices::ExpectColor(std::optional<COLORREF> colour)
{
    Expected e;
    e.kind = Kind::Color;
    e.colour = colour;
    m_queue.push_back(std::move(e));
    return *this;
}

void ScriptedUiServices::Reset()
{
    // The answer set with SetOpenUrlResult and the installation itself are kept.
    m_queue.clear();
    m_messages.clear();
    m_fileDialogs.clear();
    m_exits.clear();
    m_urls.clear();
}

std::optional<ScriptedUiServices::Expected> ScriptedUiServices::Take(Kind kind, const std::string& call)
{
    if (m_queue.empty()) {
        Fail("unexpected " + std::string(KindName(static_cast<int>(kind))) + ": " + call);
        return std::nullopt;
    }
    // An entry of another kind stays in the queue. With an open-file dialog expected, a message
    // box fails, and the open-file call that follows still gets its path.
    if (m_queue.front().kind != kind) {
        Fail("expected a " + std::string(KindName(static_cast<int>(m_queue.front().kind))) + " but got a " +
             KindName(static_cast<int>(kind)) + ": " + call);
        return std::nullopt;
    }
    Expected e = std::move(m_queue.front());
    m_queue.pop_front();
    return e;
}

MessageAnswer ScriptedUiServices::Message(const MessageRequest& request)
{
    m_messages.push_back(request);
    const QString text = ToQString(request.text);
    const std::string call = text.toStdString();
    auto e = Take(Kind::Message, call);
    // An unexpected box gets the declining answer its buttons allow, so the code under test does
    // not go on as if the user had agreed.
    if (!e)
        return request.buttons == MessageButtons::Ok ? MessageAnswer::Ok
               : request.buttons == MessageButtons::YesNo ? MessageAnswer::No
                                                          : MessageAnswer::Cancel;
    // Text, icon and caption are checked one by one, so a single box can report up to three
    // failures; the scripted answer is returned all the same.
    if (!e->textPart.isEmpty() && !text.contains(e->textPart))
        Fail("message box text \"" + call + "\" lacks \"" + e->textPart.toStdString() + "\"");
    if (e->icon && *e->icon != request.icon)
        Fail("message box \"" + call + "\" has icon " + std::to_string(static_cast<int>(request.icon)) +
             ", expected " + std::to_string(static_cast<int>(*e->icon)));
    if (e->checkCaption && e->caption != ToQString(request.caption))
        Fail("message box \"" + call + "\" has caption \"" + ToQString(request.caption).toStdString() +
             "\", expected \"" + e->caption.toStdString() + "\"");
    return e->answer;
}

QString ScriptedUiServices::OpenFileName(const FileDialogRequest& request)
{
    m_fileDialogs.push_back(request);
    auto e = Take(Kind::OpenFile, request.caption.toStdString());
    // An unexpected call looks like a cancelled dialog to the caller: both give an empty path.
    return e ? e->path : QString();
}

QString ScriptedUiServices::SaveFileName(const FileDialogRequest& request)
{
    m_fileDialogs.push_back(request);
    auto e = Take(Kind::SaveFile, request.caption.toStdString());
    return e ? e->path : QString();
}

bool ScriptedUiServices::ChooseColor(QWidget*, COLORREF& colour)
{
    auto e = Take(Kind::Color, "colour");
    // Cancelled and unexpected calls both leave the caller's colour unchanged.
    if (!e || !e->colour)
        return false;
    colour = *e->colour;
    return true;
}

void ScriptedUiServices::ExitProgram(int exitCode) { m_exits.push_back(exitCode); }

void ScriptedUiServices::OpenUrl(const QUrl& url, std::function<void()> notShown)
{
    m_urls.push_back(url);
    // The callback runs before OpenUrl returns; an empty one is skipped.
    if (!m_openUrlResult && notShown)
        notShown();
}

}  // namespace torva
