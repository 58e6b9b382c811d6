/*
 * Checks that a grid guarded by RefuseClipboardEdits refuses paste and cut with a warning each,
 * changes no cell and reports no change, while copy goes on working.
 */
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

#include "shell/GridClipboardGuard.h"
#include "shell/ScriptedUiServices.h"
#include "shell/Spread7.h"

TEST(GridClipboardGuard, PasteAndCutDroppedCopyKept)
{
    CSpread7 grid;
    grid.SetMaxCols(2);
    grid.SetMaxRows(1);
    grid.SetCol(1);
    grid.SetRow(1);
    grid.SetCellType(CSpread7::TypeCheckBox);
    grid.SetCellText(1, 1, "0");
    grid.SetCellText(2, 1, "x");
    int changes = 0;
    QObject::connect(&grid, &CSpread7::CellChanged, [&](int, int) { ++changes; });
    torva::RefuseClipboardEdits(&grid);

    grid.setCurrentIndex(grid.model()->index(0, 0));
    grid.selectionModel()->select(grid.model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    // Tab-separated text for both cells. It differs from their present 0 and x, so a paste that
    // got through would show in either cell.
    QApplication::clipboard()->setText("1\ty");
    // Each refused key says so, once.
    torva::ScriptedUiServices ui;
    ui.ExpectMessage(torva::MessageAnswer::Ok, QStringLiteral(u"貼り付けできません"), torva::MessageIcon::Warning);
    ui.ExpectMessage(torva::MessageAnswer::Ok, QStringLiteral(u"切り取りできません"), torva::MessageIcon::Warning);
    QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&grid, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(ui.AllConsumed());
    EXPECT_EQ(ui.Messages().size(), 2u);
    EXPECT_EQ(grid.CellText(1, 1), "0");
    EXPECT_EQ(grid.CellText(2, 1), "x");
    EXPECT_EQ(changes, 0);

    QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
    // Copied before this point was "1\ty", so reading 0 proves that copy replaced it. Trimming
    // ignores a line end after the cell text.
    EXPECT_EQ(QApplication::clipboard()->text().trimmed(), "0");
}
