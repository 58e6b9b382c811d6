#pragma once
// The dialog "平面直角座標系について": a picture about the zones and a "閉じる" button.
#include <QDialog>

class CDlgHelpFieldRect : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 406, kPictureId = 410 };
    explicit CDlgHelpFieldRect(QWidget* parent = nullptr);
};
