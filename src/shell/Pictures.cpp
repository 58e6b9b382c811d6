#include "shell/Pictures.h"

#include <QFile>
#include <QPainter>
#include <QPixmapCache>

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
    if (!QPixmapCache::find(path, &pixmap) && pixmap.load(path))
        QPixmapCache::insert(path, pixmap);
    return pixmap;
}

bool HasPicture(int resourceId)
{
    InitPictureResources();
    return QFile::exists(PicturePath(resourceId));
}

}  // namespace torva

void DrawBitmapResource(QPainter& painter, int resourceId, const QRect& rect)
{
    const QPixmap pixmap = torva::LoadPicture(resourceId);
    if (pixmap.isNull() || rect.isEmpty())
        return;
    painter.drawPixmap(rect, pixmap);
}
