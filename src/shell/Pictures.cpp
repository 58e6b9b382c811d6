/*
 * Loads pictures from the compiled-in resources by id and draws them on buttons, controls and
 * painters. LoadPicture goes through the shared pixmap cache, and both DrawBitmapResource and
 * SetPictureFaces get their pixmaps from it. PictureControl keeps only an id and paints through
 * DrawBitmapResource, so a changed id needs just a repaint.
 */
#include "shell/Pictures.h"

#include "shell/ExpButton.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>

// Q_INIT_RESOURCE must be used outside any namespace, hence a global function.
static void InitPictureResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(torva_pictures);
        return true;
    }();
    (void)done;
}

namespace torva {

static QString PicturePath(int resourceId)
{
    return QStringLiteral(":/bitmaps/%1.png").arg(resourceId);
}

QPixmap LoadPicture(int resourceId)
{
    InitPictureResources();
    QPixmap pixmap;
    const QString path = PicturePath(resourceId);
    // Only a successful load is cached; a missing picture is looked up again at each call and
    // returned as a null pixmap.
    if (!QPixmapCache::find(path, &pixmap) && pixmap.load(path))
        QPixmapCache::insert(path, pixmap);
    return pixmap;
}

bool HasPicture(int resourceId)
{
    InitPictureResources();
    return QFile::exists(PicturePath(resourceId));
}

void SetPictureFaces(CExpButton& button, int normalId, int pressedId)
{
    button.m_nStyle = 7;
    button.m_bmpNormal = LoadPicture(normalId);
    button.m_bmpPressed = LoadPicture(pressedId);
    button.update();
}

PictureControl::PictureControl(QWidget* parent, int resourceId) : QWidget(parent), m_resourceId(resourceId)
{
}

void PictureControl::SetPicture(int resourceId)
{
    if (resourceId == m_resourceId)
        return;
    m_resourceId = resourceId;
    update();
}

void PictureControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawBitmapResource(painter, m_resourceId, rect());
}

void PictureControl::mousePressEvent(QMouseEvent* event)
{
    // Pressing another button while the left one is held clears the flag, so that left release no
    // longer counts as a click.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void PictureControl::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    // Emitted last, when the press is already cleared, so a slot that opens a dialog finds no
    // press pending.
    if (click)
        emit clicked();
}

}  // namespace torva

void DrawBitmapResource(QPainter& painter, int resourceId, const QRect& rect)
{
    if (resourceId <= 0 || rect.isEmpty())
        return;
    const QPixmap pixmap = torva::LoadPicture(resourceId);
    if (pixmap.isNull())
        return;
    // Save and restore keep the smoothing hint from leaking into the caller's later drawing.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawPixmap(rect, pixmap);
    painter.restore();
}
