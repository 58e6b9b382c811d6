#pragma once
// Helpers for the tests of the shell's modal dialogs: acting while a dialog runs, settings in a
// temporary file, the pixels of a dialog and its picture in the build folder.
#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include "shell/AppSettings.h"

namespace torva::test {

// Runs `action` on the user-interface thread once the next modal loop is running.
template <class Action>
void WhenModal(Action action)
{
    QTimer::singleShot(0, qApp, action);
}

// Settings go to a fresh INI file for the test's lifetime; the workers do not pause.
class TempSettings {
public:
    TempSettings()
    {
        UseSettingsFile(m_dir.filePath(QStringLiteral("settings.ini")));
        AppSettings().setValue(QString::fromLatin1(kKeyWorkerPauseMs), 0);
    }
    void Set(const char* key, const QVariant& value) { AppSettings().setValue(QString::fromLatin1(key), value); }

private:
    QTemporaryDir m_dir;
};

// The window as painted, children included; written to the build folder as `name`.
inline QImage GrabAndSave(QWidget& window, const char* name)
{
    const QImage image = window.grab().toImage();
    EXPECT_TRUE(image.save(QStringLiteral(TORVA_BINARY_DIR "/%1").arg(QString::fromLatin1(name))));
    return image;
}

inline unsigned Rgb(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; }

}  // namespace torva::test
