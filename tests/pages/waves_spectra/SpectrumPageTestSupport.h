#pragma once
// Helpers of the spectrum page tests: a user's click on a check box of a grid, the value of a
// check, whether the spectra progress dialog stood, and the page's picture in the build folder.
#include <QApplication>
#include <QImage>
#include <QTimer>
#include <gtest/gtest.h>

#include "shell/FormPage.h"
#include "shell/ProgressDialogs.h"
#include "shell/Spread7.h"

namespace spectrum_page_test {

// Toggles the check as the user's click does (the grid stores the new state, then reports it).
inline void ClickCheck(CSpread7& grid, int column, int row)
{
    const QModelIndex index = grid.model()->index(row - 1, column - 1);
    const bool checked = grid.CellText(column, row) == QLatin1String("1");
    grid.model()->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

inline bool IsChecked(CSpread7& grid, int column, int row) { return grid.CellText(column, row) == QLatin1String("1"); }

// Records whether the spectra progress dialog was up while `run` ran.
template <class Run>
bool ProgressDialogShown(Run run)
{
    bool shown = false;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (qobject_cast<CDlgNowCalcAccSpec*>(QApplication::activeModalWidget()))
            shown = true;
    });
    timer.start();
    run();
    timer.stop();
    return shown;
}

// The page painted at its full size, written to the build folder as `name`.
inline QImage SavePicture(CFormPage& page, const char* name)
{
    page.resize(CFormPage::kPageWidth, CFormPage::kPageHeight);
    const QImage image = page.grab().toImage();
    EXPECT_TRUE(image.save(QStringLiteral(TORVA_BINARY_DIR "/%1").arg(QString::fromLatin1(name))));
    return image;
}

}  // namespace spectrum_page_test
