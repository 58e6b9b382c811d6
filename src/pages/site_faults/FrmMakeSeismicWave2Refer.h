#pragma once
// "距離減衰式について": the two attenuation equations with the legend of their symbols.
#include <QDialog>

class QPushButton;

class CFrmMakeSeismicWave2Refer : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPicture = 461;
    static constexpr int kPictureWidth = 720;
    static constexpr int kPictureHeight = 420;

    explicit CFrmMakeSeismicWave2Refer(QWidget* parent = nullptr);

    QPushButton* m_btnClose = nullptr;  // 2 "閉じる"
};
