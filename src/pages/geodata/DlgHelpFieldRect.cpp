/*
 * Builds a fixed-size modal help window entirely in its constructor: the button position and the
 * window size are derived from the geometry of the picture label.
 */
#include "pages/geodata/DlgHelpFieldRect.h"

#include <QLabel>
#include <QPushButton>

#include "shell/DialogUnits.h"
#include "shell/Pictures.h"

CDlgHelpFieldRect::CDlgHelpFieldRect(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("平面直角座標系について"));
    auto* picture = new QLabel(this);
    picture->setGeometry(torva::DluX(7), torva::DluY(7), 690, 530);
    picture->setPixmap(torva::LoadPicture(kPictureId));
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    const int bottom = picture->geometry().bottom() + torva::DluY(7);
    // QRect::right() is left + width - 1, hence the + 1 that lines up both right edges.
    close->setGeometry(picture->geometry().right() - torva::DluX(50) + 1, bottom, torva::DluX(50), torva::DluY(14));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(picture->geometry().right() + torva::DluX(7), close->geometry().bottom() + torva::DluY(7));
}
