/*
 * Builds a fixed-size window around one picture and a single button, which carries the cancel id
 * and ends the dialog through reject.
 */
#include "pages/site_faults/FrmMakeSeismicWave2Refer.h"

#include <QPushButton>

#include "shell/Pictures.h"
#include "shell/UiServices.h"

CFrmMakeSeismicWave2Refer::CFrmMakeSeismicWave2Refer(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("距離減衰式について"));
    constexpr int margin = 10;
    auto* picture = new torva::PictureControl(this, kPicture);
    picture->setGeometry(margin, margin, kPictureWidth, kPictureHeight);
    m_btnClose = new QPushButton(QStringLiteral("閉じる"), this);
    torva::SetControlId(m_btnClose, torva::kIdCancel);
    m_btnClose->setGeometry(margin + kPictureWidth - 90, 2 * margin + kPictureHeight, 90, 26);
    m_btnClose->setDefault(true);
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // Three margins fit into the height, above the picture, below it and under the button: 420 +
    // 30 + 26 = 476.
    setFixedSize(kPictureWidth + 2 * margin, kPictureHeight + 3 * margin + 26);
}
