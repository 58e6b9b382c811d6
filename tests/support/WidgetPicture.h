#pragma once
// Leaves a picture of a widget (page, dialog) in the build folder, so a person can look at it.

#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>

namespace testsupport {

// Renders the widget into a PNG in the build folder; gives the path.
inline QString SaveWidgetPicture(QWidget& widget, const QString& fileName)
{
    const QString path = QDir(QStringLiteral(TORVA_BINARY_DIR)).filePath(fileName);
    widget.grab().toImage().save(path);
    return path;
}

}  // namespace testsupport
