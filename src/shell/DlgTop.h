#pragma once
// The top screen: the engineer chooses the work path by clicking one of the two pictures and
// confirms with "OK". It has no close box and ignores Enter and Escape; only the system close
// command dismisses it without "OK".
#include <QDialog>
#include <QRect>

#include "document/DocumentHost.h"

class CSpread7;
class QPushButton;

namespace torva {
class PictureControl;
}

class CDlgTop : public QDialog {
    Q_OBJECT
public:
    // Results of DoModal.
    static constexpr int kResultOk = 0;
    static constexpr int kResultCancel = 2;   // the system close command
    static constexpr int kResultFailed = -1;  // the dialog could not be shown

    // Pictures: the main path and the response-spectrum path, each in colour and grey.
    static constexpr int kMainColour = 343;
    static constexpr int kMainGrey = 345;
    static constexpr int kResponseColour = 1032;
    static constexpr int kResponseGrey = 346;
    // Frame colours (COLORREF): the chosen mode and the other one.
    static constexpr unsigned kChosenFrame = 0x000000FF;
    static constexpr unsigned kOtherFrame = 0x00C8D0D4;

    explicit CDlgTop(QWidget* parent = nullptr);

    // Runs the dialog: kResultOk after "OK", kResultCancel after the system close.
    int DoModal();

    // Picture rectangles in client pixels, inside the two frames.
    static QRect LeftPictureRect();
    static QRect RightPictureRect();

    // The left picture: the main path (1); the right one: the response-spectrum path (0).
    void OnStnClickedLeftMode();
    void OnStnClickedRightMode();
    void OnBnClickedOk();

    torva::PictureControl* m_picLeft = nullptr;   // the main path's picture
    torva::PictureControl* m_picRight = nullptr;  // the response-spectrum path's picture
    QPushButton* m_btnOk = nullptr;
    CSpread7* m_grid = nullptr;                   // the two modes and what they do
    bool m_bDesignMode = true;                    // true: the main path

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void SetDesignMode(bool designMode);
    void FillModeGrid();
};

// Shows the top screen modally: MainPath or ResponsePath after "OK", Cancelled after the system
// close, Failed when it cannot be shown (no application object).
TopScreenResult RunTopScreen(QWidget* parent = nullptr);
