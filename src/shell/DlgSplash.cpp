#include "shell/DlgSplash.h"

#include <QTimerEvent>

#include "shell/AppSettings.h"
#include "shell/DialogKeys.h"
#include "shell/DialogUnits.h"
#include "shell/Pictures.h"

CDlgSplash::CDlgSplash(QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setModal(true);
    const QRect area = PictureRect();
    setFixedSize(area.size());
    m_picture = new torva::PictureControl(this, kPicture);
    m_picture->setGeometry(area);
    torva::IgnoreEnterAndEscape(this);
}

QRect CDlgSplash::PictureRect() { return torva::DluRect(0, 0, 334, 246); }

int CDlgSplash::exec()
{
    // A zero delay shows nothing: a timer that fires while the dialog is still being shown would
    // close it before its event loop runs, and that loop would then never end.
    if (torva::SettingSplashMs() <= 0)
        return 0;
    OnInitDialog();
    QDialog::exec();
    return 0;
}

void CDlgSplash::OnInitDialog()
{
    if (m_timerId == 0)
        m_timerId = startTimer(torva::SettingSplashMs(), Qt::PreciseTimer);
}

void CDlgSplash::OnTimer()
{
    killTimer(m_timerId);
    m_timerId = 0;
    done(0);
}

void CDlgSplash::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timerId)
        OnTimer();
    else
        QDialog::timerEvent(event);
}
