#include "shell/MainFrameFit.h"

#include <QEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

#include "shell/MainFrame.h"
#include "shell/WindowPlacement.h"

namespace torva {
namespace {

// The page area scrolls from now on (done once; the page stack stays the same widget).
void MakePagesScroll(CMainFrame& frame)
{
    if (qobject_cast<QScrollArea*>(frame.centralWidget()))
        return;
    QWidget* pages = frame.takeCentralWidget();
    auto* scroll = new QScrollArea(&frame);
    scroll->setObjectName(QStringLiteral("PageScrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(pages);
    frame.setCentralWidget(scroll);
    // Every page is shown from its top-left corner, as on a screen that holds the window.
    QObject::connect(frame.PageStack(), &QStackedWidget::currentChanged, scroll, [scroll] {
        scroll->horizontalScrollBar()->setValue(0);
        scroll->verticalScrollBar()->setValue(0);
    });
}

// The title bar and borders around the window; zero until the window manager has framed it.
QSize Decoration(const CMainFrame& frame)
{
    return (frame.frameGeometry().size() - frame.size()).expandedTo(QSize(0, 0));
}

// Cuts the window to the screen where needed and centres it. Once placed (`placed`), a window that
// keeps its size and lies inside the screen's free area stays where it is.
void Fit(CMainFrame& frame, const QRect& screen, const QRect& available, bool placed)
{
    const QSize design(CMainFrame::kWidth, CMainFrame::kHeight);
    const QSize decoration = Decoration(frame);
    const QSize size = FittedWindowSize(design, available.size(), decoration);
    const bool resized = size != frame.size();
    if (size != design)
        MakePagesScroll(frame);
    if (resized)
        frame.setFixedSize(size);
    if (!placed || resized || !available.contains(frame.frameGeometry()))
        frame.move(CenteredWindowRect(screen, available, size + decoration).topLeft());
}

// Fits the window again when its decoration becomes known (the window manager frames a window
// after it is shown, which moves it); a window that fits is left where it is.
class RefitWhenFramed : public QObject {
public:
    static constexpr char kName[] = "RefitWhenFramed";

    RefitWhenFramed(CMainFrame& frame, const QRect& screen, const QRect& available)
        : QObject(&frame), m_frame(frame), m_screen(screen), m_available(available)
    {
        setObjectName(QLatin1String(kName));
        frame.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_frame && (event->type() == QEvent::Move || event->type() == QEvent::Show)) {
            const QSize decoration = Decoration(m_frame);
            if (decoration != m_decoration) {
                m_decoration = decoration;
                Fit(m_frame, m_screen, m_available, true);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    CMainFrame& m_frame;
    const QRect m_screen;
    const QRect m_available;
    QSize m_decoration;
};

}  // namespace

void FitMainFrameToScreen(CMainFrame& frame, const QScreen* screen)
{
    if (!screen) {
        frame.move(0, 0);
        return;
    }
    FitMainFrameToScreen(frame, screen->geometry(), screen->availableGeometry());
}

void FitMainFrameToScreen(CMainFrame& frame, const QRect& screen, const QRect& available)
{
    // One watcher per window, for the screen it was placed on last.
    delete frame.findChild<QObject*>(QLatin1String(RefitWhenFramed::kName), Qt::FindDirectChildrenOnly);
    Fit(frame, screen, available, false);
    new RefitWhenFramed(frame, screen, available);
}

}  // namespace torva
