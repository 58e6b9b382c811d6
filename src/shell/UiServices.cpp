/*
 * Routes message boxes, file and colour dialogs and the end of the program through one replaceable
 * services object, reached with Ui(). The short box functions fill a MessageRequest for
 * ShowMessageOnUiThread, which calls the services directly on the application's thread and
 * otherwise sends the call there and blocks the worker until the answer is back. The library hooks
 * take the same path. Here Ui() is read on the application's thread only, so the plain global
 * pointer needs no lock as long as SetUiServices is called there too.
 */
#include "shell/UiServices.h"

#include <QApplication>
#include <QGuiApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <QVariant>

#include <cstdio>

#include "shell/DesktopOpen.h"
#include "shell/PhraseBreaks.h"

namespace torva {
namespace {

QtUiServices g_qtServices;
// Never null: it starts at the Qt services and SetUiServices falls back to them, so Ui()
// dereferences it unchecked.
UiServices* g_services = &g_qtServices;

QMessageBox::Icon ToQtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// The answer of a box that nobody could answer. It picks the least committing choice the buttons
// offer: No for YesNo, Cancel for YesNoCancel.
MessageAnswer DefaultAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok: return MessageAnswer::Ok;
    case MessageButtons::YesNo: return MessageAnswer::No;
    case MessageButtons::YesNoCancel: return MessageAnswer::Cancel;
    }
    return MessageAnswer::Ok;
}

// False without an application object, so callers that must tell "no application" from "another
// thread" test the instance first.
bool OnUiThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Key of the dynamic property through which SetControlId and ControlId share a number without
// subclassing the widget.
constexpr char kControlIdProperty[] = "torvaControlId";

// Message lines are packed up to this width (pixels), narrower than the width at which the box
// itself would start to wrap them again.
constexpr int kMessageLineWidth = 400;

}  // namespace

MessageAnswer QtUiServices::Message(const MessageRequest& request)
{
    // Without a display nobody can answer a box: its text goes to the standard error and the box
    // takes its default answer.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
        std::fprintf(stderr, "%s\n", ToQString(request.text).toLocal8Bit().constData());
        return DefaultAnswer(request.buttons);
    }
    // With no active window the parent is null as well, and the box stands on its own.
    QWidget* parent = request.plain ? nullptr : QApplication::activeWindow();
    QMessageBox box(parent);
    box.setWindowTitle(request.plain ? QString() : ToQString(request.caption));
    // Lines break between phrases only; the box is then narrow enough not to wrap them again.
    const QFontMetrics metrics(box.font());
    box.setText(BreakBetweenPhrases(
        ToQString(request.text), [&metrics](const QString& s) { return metrics.horizontalAdvance(s); },
        kMessageLineWidth));
    box.setIcon(request.plain ? QMessageBox::NoIcon : ToQtIcon(request.icon));
    switch (request.buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // This only decides which button Enter presses; the answer taken without a display is
        // still No.
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case MessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Ok: return MessageAnswer::Ok;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    // Other results of exec count as unanswered and take the same default as a missing display.
    default: return DefaultAnswer(request.buttons);
    }
}

QString QtUiServices::OpenFileName(const FileDialogRequest& request)
{
    return QFileDialog::getOpenFileName(request.parent, request.caption, request.directory, request.filter);
}

QString QtUiServices::SaveFileName(const FileDialogRequest& request)
{
    // Built as an object because the static getSaveFileName has no parameter for a default suffix.
    QFileDialog dialog(request.parent, request.caption, request.directory, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    // Qt's option is the negative of the request's flag.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

bool QtUiServices::ChooseColor(QWidget* parent, COLORREF& colour)
{
    // Qt returns an invalid colour on cancel; the caller's colour is written only after that test.
    const QColor chosen = QColorDialog::getColor(ToQColor(colour), parent);
    if (!chosen.isValid())
        return false;
    colour = ToColorRef(chosen);
    return true;
}

// The caller goes on running after this returns and has to unwind by itself. Without an
// application object nothing happens.
void QtUiServices::ExitProgram(int exitCode)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    // Ends a running event loop now, and one that has not started yet as soon as it starts.
    QCoreApplication::exit(exitCode);
    QMetaObject::invokeMethod(app, [exitCode] { QCoreApplication::exit(exitCode); }, Qt::QueuedConnection);
}

void UiServices::OpenUrl(const QUrl& url, std::function<void()> notShown) { OpenWithDesktop(url, std::move(notShown)); }

UiServices& Ui() { return *g_services; }

// The pointer is kept, not owned, so the object must outlive its time in force. Null stands for
// the Qt services in both directions: the result can be passed back later to restore whatever was
// in force before.
UiServices* SetUiServices(UiServices* services)
{
    UiServices* previous = g_services;
    g_services = services ? services : &g_qtServices;
    return previous == &g_qtServices ? nullptr : previous;
}

// The direct call on the application's thread is required: a blocking queued call to one's own
// thread would deadlock. For a worker, the application's thread must be processing events and must
// not itself be waiting for that worker.
MessageAnswer ShowMessageOnUiThread(const MessageRequest& request)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return DefaultAnswer(request.buttons);
    if (OnUiThread())
        return Ui().Message(request);
    // Preset, so that a call that could not be delivered still yields a defined answer. Capturing
    // the request by reference is sound because this frame waits until the lambda has finished.
    MessageAnswer answer = DefaultAnswer(request.buttons);
    QMetaObject::invokeMethod(
        app, [&request] { return Ui().Message(request); }, Qt::BlockingQueuedConnection, &answer);
    return answer;
}

// The hooks look up Ui() when they run, so services replaced later take effect without installing
// the hooks again.
void InstallLibraryHooks()
{
    SetMessageSink([](const MessageRequest& request) { return ShowMessageOnUiThread(request); });
    SetFatalExitHandler([](int exitCode) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        // A worker waits until the exit has been requested on the application's thread, then
        // returns to the library.
        if (OnUiThread())
            Ui().ExitProgram(exitCode);
        else
            QMetaObject::invokeMethod(app, [exitCode] { Ui().ExitProgram(exitCode); }, Qt::BlockingQueuedConnection);
    });
}

void RemoveLibraryHooks()
{
    SetMessageSink({});
    SetFatalExitHandler({});
}

MessageAnswer MessageBox(const QString& text, MessageIcon icon, MessageButtons buttons)
{
    MessageRequest request;
    request.text = ToU16(text);
    request.icon = icon;
    request.buttons = buttons;
    return ShowMessageOnUiThread(request);
}

// False also when the box could not be shown, since the default answer for these buttons is No.
bool AskWarningYesNo(const std::u16string& text)
{
    return MessageBox(ToQString(text), MessageIcon::Warning, MessageButtons::YesNo) ==
           MessageAnswer::Yes;
}

MessageAnswer InputCheckBox(const QString& text)
{
    MessageRequest request;
    request.text = ToU16(text);
    request.caption = kInputCheckCaption;
    request.icon = MessageIcon::Warning;
    request.buttons = MessageButtons::Ok;
    return ShowMessageOnUiThread(request);
}

void SetControlId(QWidget* widget, int id)
{
    if (widget)
        widget->setProperty(kControlIdProperty, id);
}

// 0 means no widget or no id set, so 0 is not usable as an id of its own.
int ControlId(const QWidget* widget)
{
    if (!widget)
        return 0;
    const QVariant v = widget->property(kControlIdProperty);
    return v.isValid() ? v.toInt() : 0;
}

}  // namespace torva#include "shell/DesktopOpen.h"

