#pragma once
// The splash screen of the start-up: a popup without caption that shows picture 439 and closes
// itself after SettingSplashMs() (3000 ms, at most 10 s); Enter and Escape do not close it earlier.
#include <QDialog>
#include <QRect>

namespace torva {
class PictureControl;
}

class CDlgSplash : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPicture = 439;

    explicit CDlgSplash(QWidget* parent = nullptr);

    // Runs the splash screen modally until its timer ends it; returns 0.
    int exec() override;

    // The picture control's rectangle in client pixels (it fills the dialog).
    static QRect PictureRect();

    torva::PictureControl* m_picture = nullptr;  // the splash picture

protected:
    // Starts the close timer.
    void OnInitDialog();
    // Stops the timer and ends the dialog with 0.
    void OnTimer();
    void timerEvent(QTimerEvent* event) override;

private:
    int m_timerId = 0;
};
