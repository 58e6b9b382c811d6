/*
 * Drives CSpread7 grids as the program and a user would, and checks cell texts, attributes,
 * selections and events. Where events matter, a Fixture shows a grid and records its signals while
 * the test uses setters, keys, clicks and the clipboard. The grid's own calls take the column
 * before the row and count from 1, while the Qt model beneath takes the row first and counts from
 * 0. SetCol and SetRow choose the cell that property calls address; SetActiveCell places the
 * user's cursor. Expected messages are queued in a ScriptedUiServices before the action that
 * raises them, and queued editor commits need processEvents before results are read.
 */
#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "shell/ScriptedUiServices.h"
#include "shell/Spread7.h"
#include "shell/SpreadHelpers.h"

namespace {

// A shown grid with every event recorded.
struct Fixture {
    // The grid is declared before the spies because members are built in that order and each spy
    // connects to it.
    CSpread7 grid;
    QSignalSpy changed{&grid, &CSpread7::CellChanged};
    QSignalSpy clicked{&grid, &CSpread7::CellClicked};
    QSignalSpy checked{&grid, &CSpread7::CheckBoxClicked};
    QSignalSpy editMode{&grid, &CSpread7::EditModeChanged};
    QSignalSpy leave{&grid, &CSpread7::LeaveCell};

    // The grid is shown and sized so that cells have real positions for clicks. It is made active
    // and focused so that keys reach it and an opened editor becomes the focus widget.
    Fixture(int cols = 3, int rows = 5)
    {
        grid.SetMaxCols(cols);
        grid.SetMaxRows(rows);
        grid.resize(400, 300);
        grid.show();
        QApplication::setActiveWindow(&grid);
        grid.setFocus();
    }
    // Sums the five spies above. EnterOnLastRow is not among them, so a test that needs it sets up
    // its own spy.
    int Events() const
    {
        return changed.count() + clicked.count() + checked.count() + editMode.count() + leave.count();
    }
    QPoint CellCentre(int col, int row)
    {
        // Turns a column and row counted from 1 into the model's row-first index: cell (2, 3) is
        // index(2, 1). The point is in viewport coordinates, which is where the tests send their
        // clicks.
        return grid.visualRect(grid.model()->index(row - 1, col - 1)).center();
    }
    // An open editor is found through the keyboard focus, so the result is null when no line edit
    // has it. The tests use that to show that no editor opened.
    QLineEdit* Editor() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
    // Column 1 becomes a number column with the bounds (and decimals), rows added later included.
    void NumberColumn(double minimum, double maximum, int decimals = -1)
    {
        // A row of -1 at both ends stands for the whole column. The corners take effect while
        // block mode is on, so it is switched on before the writes and off again afterwards.
        grid.SetCol(1);
        grid.SetRow(-1);
        grid.SetCol2(1);
        grid.SetRow2(-1);
        grid.SetBlockMode(true);
        grid.SetCellType(CSpread7::TypeNumber);
        grid.SetTypeNumberMin(minimum);
        grid.SetTypeNumberMax(maximum);
        // A negative count leaves the decimals unset, and texts then keep the decimals they were
        // given.
        if (decimals >= 0) grid.SetTypeNumberDecPlaces(decimals);
        grid.SetBlockMode(false);
    }
};

}  // namespace

TEST(Spread7, ProgramWritesRaiseNoEvents)
{
    Fixture f;
    f.grid.SetRow(1);
    f.grid.SetCol(1);
    f.grid.SetText(QStringLiteral("a"));
    SpreadSetDouble(f.grid, 2, 2, 2, QString(), 0.5);
    f.grid.SetRow(3);
    f.grid.SetCol(3);
    f.grid.SetCellType(CSpread7::TypeCheckBox);
    SpreadSetCheck(f.grid, 3, 3, 1);
    f.grid.InsertRows(2, 3);
    f.grid.DeleteRows(2, 1);
    // SetActiveCell moves the cursor without asking LeaveCell, so the other tests can start from a
    // chosen cell with their counts still at zero.
    f.grid.SetActiveCell(2, 2);
    f.grid.ClearCells();
    f.grid.SetMaxRows(10);
    EXPECT_EQ(f.Events(), 0);
}

TEST(Spread7, UserEditRaisesEditModeAndCellChanged)
{
    Fixture f;
    f.grid.SetActiveCell(2, 3);
    // F2 opens the editor on the active cell. Typing a character does so too, as other tests use.
    QTest::keyClick(&f.grid, Qt::Key_F2);
    ASSERT_TRUE(f.grid.GetEditMode());
    QLineEdit* editor = f.Editor();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("12.5"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the editor commits through a queued call

    EXPECT_EQ(f.grid.CellText(2, 3), QStringLiteral("12.5"));
    ASSERT_EQ(f.changed.count(), 1);
    // CellChanged carries the column first and then the row.
    EXPECT_EQ(f.changed[0][0].toInt(), 2);
    EXPECT_EQ(f.changed[0][1].toInt(), 3);
    // An edit gives two EditModeChanged events. Their third argument is 1 at the beginning and 0
    // at the end, and the fourth tells at the end whether the cell was changed.
    ASSERT_EQ(f.editMode.count(), 2);
    EXPECT_EQ(f.editMode[0][2].toInt(), 1);  // editing begins
    EXPECT_EQ(f.editMode[1][2].toInt(), 0);  // and ends, with a change made
    EXPECT_TRUE(f.editMode[1][3].toBool());
    EXPECT_FALSE(f.grid.GetEditMode());
}

TEST(Spread7, EditModeHandlerCanRefuseTheEdit)
{
    Fixture f;
    f.grid.SetCellText(1, 1, QStringLiteral("keep"));
    // The handler ends the edit from inside the signal that announces it, so the grid has to cope
    // with SetEditMode being called while it is still opening the editor.
    QObject::connect(&f.grid, &CSpread7::EditModeChanged, [&](int, int, short mode, bool) {
        if (mode == 1)
            f.grid.SetEditMode(false);
    });
    f.grid.SetActiveCell(1, 1);
    QTest::keyClicks(&f.grid, QStringLiteral("x"));
    EXPECT_FALSE(f.grid.GetEditMode());
    EXPECT_EQ(f.Editor(), nullptr);
    EXPECT_EQ(f.grid.CellText(1, 1), QStringLiteral("keep"));
    EXPECT_EQ(f.changed.count(), 0);
    // A refused edit gives its beginning event and no ending one, so a handler cannot count on the
    // two coming in pairs.
    EXPECT_EQ(f.editMode.count(), 1);
}

TEST(Spread7, LockedCellsAreNotEditedByTheUser)
{
    Fixture f;
    f.grid.SetRow(1);
    f.grid.SetCol(1);
    // The lock goes to the cell chosen by SetRow and SetCol. It holds back the user's typing,
    // while program writes still reach a locked cell, as the clipboard test shows.
    f.grid.SetLock(true);
    f.grid.SetActiveCell(1, 1);
    QTest::keyClicks(&f.grid, QStringLiteral("x"));
    EXPECT_EQ(f.Editor(), nullptr);
    EXPECT_EQ(f.editMode.count(), 0);
}

TEST(Spread7, CheckBoxClickReportsTheNewState)
{
    Fixture f;
    f.grid.SetRow(2);
    f.grid.SetCol(1);
    f.grid.SetCellType(CSpread7::TypeCheckBox);
    SpreadSetCheck(f.grid, 1, 2, 0);
    f.grid.SetActiveCell(1, 2);
    // Space toggles the box of the active cell, here from 0 to 1, and the event's third argument
    // is the state after the toggle.
    QTest::keyClick(&f.grid, Qt::Key_Space);
    ASSERT_EQ(f.checked.count(), 1);
    EXPECT_EQ(f.checked[0][0].toInt(), 1);
    EXPECT_EQ(f.checked[0][1].toInt(), 2);
    EXPECT_EQ(f.checked[0][2].toInt(), 1);
    // GetValue reads the cell chosen by SetRow and SetCol, so the cell is named again before the
    // read.
    f.grid.SetRow(2);
    f.grid.SetCol(1);
    EXPECT_EQ(f.grid.GetValue(), QStringLiteral("1"));
}

TEST(Spread7, ClickAndLeaveCellWithCancel)
{
    Fixture f;
    f.grid.SetActiveCell(1, 1);
    bool refuse = true;
    // The handler answers through the cancel pointer. It holds refuse by reference, so changing
    // the variable later changes the answer without a new connection.
    QObject::connect(&f.grid, &CSpread7::LeaveCell, [&](int, int, int, int, bool* cancel) { *cancel = refuse; });
    QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, f.CellCentre(2, 2));
    EXPECT_EQ(f.grid.ActiveCol(), 1);
    EXPECT_EQ(f.grid.ActiveRow(), 1);
    QTest::keyClick(&f.grid, Qt::Key_Down);
    EXPECT_EQ(f.grid.ActiveRow(), 1);
    // The refused click and the refused Down key each asked once. Arguments 0 and 1 name the cell
    // being left, and 2 and 3 the cell that was wanted, here (2, 2) for the click.
    ASSERT_EQ(f.leave.count(), 2);
    EXPECT_EQ(f.leave[0][2].toInt(), 2);
    EXPECT_EQ(f.leave[0][3].toInt(), 2);

    refuse = false;
    QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, f.CellCentre(3, 2));
    EXPECT_EQ(f.grid.ActiveCol(), 3);
    // The number of clicks is left open, since the refused click may or may not have been
    // reported. The last one has to be the click on (3, 2).
    ASSERT_GE(f.clicked.count(), 1);
    EXPECT_EQ(f.clicked.back()[0].toInt(), 3);
    EXPECT_EQ(f.clicked.back()[1].toInt(), 2);
}

TEST(Spread7, HeaderClickThatMovesTheCurrentCellAsksLeaveCell)
{
    Fixture f(3, 5);
    f.grid.SetActiveCell(2, 1);
    bool refuse = true;
    QObject::connect(&f.grid, &CSpread7::LeaveCell, [&](int, int, int, int, bool* cancel) { *cancel = refuse; });
    QHeaderView* rows = f.grid.verticalHeader();
    // Header sections count from 0, so section 3 is row 4. The point is the middle of that section
    // in the header's viewport.
    const QPoint row4(rows->width() / 2, rows->sectionViewportPosition(3) + rows->sectionSize(3) / 2);
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, row4);
    ASSERT_EQ(f.leave.count(), 1);
    EXPECT_EQ(f.leave[0][0].toInt(), 2);
    EXPECT_EQ(f.leave[0][1].toInt(), 1);
    EXPECT_EQ(f.leave[0][3].toInt(), 4);
    EXPECT_EQ(f.grid.ActiveRow(), 1);  // refused: the current cell stays
    EXPECT_EQ(f.grid.ActiveCol(), 2);

    refuse = false;
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, row4);
    ASSERT_EQ(f.leave.count(), 2);
    EXPECT_EQ(f.grid.ActiveRow(), 4);
    // The column that a row-header click goes to is not fixed here. What must hold is that the
    // event names the same column the cursor ends up in.
    EXPECT_EQ(f.leave[1][2].toInt(), f.grid.ActiveCol());
    int c1, r1, c2, r2;
    SpreadGetSelectedBlock(f.grid, c1, r1, c2, r2);
    // The accepted header click selects the whole row: columns 1 to 3 of row 4.
    EXPECT_EQ(std::tuple(c1, r1, c2, r2), std::tuple(1, 4, 3, 4));
}

TEST(Spread7, HeadersAreAddressedWithMinus1000)
{
    Fixture f;
    SpreadSetCellText(f.grid, 1, CSpread7::kHeader, QStringLiteral(u"時間(sec)"));
    SpreadSetCellText(f.grid, CSpread7::kHeader, 2, QStringLiteral("r2"));
    SpreadSetCellText(f.grid, CSpread7::kHeader, CSpread7::kHeader, QStringLiteral("corner"));
    // The caption written through row kHeader has to arrive in the Qt model as the header text of
    // section 0.
    EXPECT_EQ(f.grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral(u"時間(sec)"));
    EXPECT_EQ(SpreadGetCellText(f.grid, CSpread7::kHeader, 2), QStringLiteral("r2"));
    // A row without a caption of its own shows its number.
    EXPECT_EQ(SpreadGetCellText(f.grid, CSpread7::kHeader, 3), QStringLiteral("3"));
    EXPECT_EQ(SpreadGetCellText(f.grid, CSpread7::kHeader, CSpread7::kHeader), QStringLiteral("corner"));
}

// The grid's caption is drawn in the corner above the row captions.
TEST(Spread7, TheCornerShowsTheGridsCaption)
{
    Fixture f(2, 2);
    f.grid.verticalHeader()->setFixedWidth(120);
    auto darkPixels = [&] {
        const QImage image = f.grid.grab().toImage();
        // The rectangle starts 2 pixels inside the frame and is 110 wide in a header of 120, so
        // the border lines are not counted as dark pixels.
        const QRect corner(f.grid.frameWidth() + 2, f.grid.frameWidth() + 2, 110, f.grid.horizontalHeader()->height() - 4);
        int dark = 0;
        for (int y = corner.top(); y <= corner.bottom(); ++y)
            for (int x = corner.left(); x <= corner.right(); ++x)
                dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
        return dark;
    };
    // The corner must hold no dark pixel before the caption is set, or the count below would prove
    // nothing.
    EXPECT_EQ(darkPixels(), 0);
    f.grid.SetCellText(CSpread7::kHeader, CSpread7::kHeader, QStringLiteral(u"平面直角(km)"));
    // The threshold is loose because the number of dark pixels depends on the font.
    EXPECT_GT(darkPixels(), 20);
}

// A colour cell that is selected (after a click that chose its colour) still shows its colour; a
// text cell shows the selection as usual.
TEST(Spread7, ASelectedColourCellKeepsItsColour)
{
    Fixture f(2, 1);
    // Colours keep red in the lowest byte, so 0x000000FF is red and not blue.
    SpreadSetCellBackColor(f.grid, 1, 1, 0x000000FF);  // red
    f.grid.SetCellText(2, 1, QStringLiteral("text"));
    auto centreOf = [&](int col) {
        const QImage image = f.grid.viewport()->grab().toImage();
        // The same centre pixel is read before and after the selection, so for the text cell it
        // does not matter whether the pixel falls on a letter.
        return QColor(image.pixel(f.CellCentre(col, 1)));
    };
    f.grid.selectionModel()->select(f.grid.model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    const QColor swatch = centreOf(1);  // red, give or take the style's shading of the current cell
    // Bounds are tested in place of an exact colour, since the widget style may shade the current
    // cell.
    EXPECT_GT(swatch.red(), 200);
    EXPECT_LT(swatch.green(), 60);
    EXPECT_LT(swatch.blue(), 60);
    const QColor plain = centreOf(2);
    f.grid.selectionModel()->select(f.grid.model()->index(0, 1), QItemSelectionModel::ClearAndSelect);
    EXPECT_NE(centreOf(2), plain);  // highlighted
}

TEST(Spread7, CellHelpersTable)
{
    CSpread7 grid;
    grid.SetMaxCols(2);
    grid.SetMaxRows(3);
    // The two readers stop at different places. For "1,234" the double ends at the comma and gives
    // 1, while the integer skips the comma and gives 1234. For "-3.25e2" the double takes the
    // exponent and gives -325, while the integer ends at the point and gives -3. Text without a
    // leading number gives 0, and an empty cell gives the marker value.
    struct ReadCase {
        const char16_t* text;
        double asDouble;
        int asInt;
    } reads[] = {
        {u"", kNoValue, kNoInteger},
        {u"1,234", 1.0, 1234},
        {u"12.5abc", 12.5, 12},
        {u"abc", 0.0, 0},
        {u"  -3.25e2", -325.0, -3},
        {u"-7", -7.0, -7},
    };
    for (const auto& c : reads) {
        SpreadSetCellText(grid, 1, 2, QString::fromUtf16(c.text));
        // The comparison is a plain equality, so kNoValue has to be an ordinary number: a NaN
        // would not equal itself.
        EXPECT_EQ(SpreadGetDouble(grid, 1, 2), c.asDouble) << QString::fromUtf16(c.text).toStdString();
        // SpreadGetInt gets just the row, 2, and reads the cell of column 1 that was written
        // above.
        EXPECT_EQ(SpreadGetInt(grid, 2), c.asInt) << QString::fromUtf16(c.text).toStdString();
    }
    SpreadSetCellText(grid, 2, 1, QString());
    // The caller chooses what a blank cell reads as, which keeps blank apart from a cell that
    // holds 0.
    EXPECT_EQ(SpreadGetDoubleOr(grid, 2, 1, kBlankCell), kBlankCell);

    // The marker value is written as an empty text. -0.25 lies exactly halfway between two results
    // with one decimal and goes to the even digit, which gives -0.2.
    struct WriteCase {
        double value;
        int decimals;
        const char* text;
    } writes[] = {{kNoValue, 2, ""}, {0.5, 2, "0.50"}, {1234.5678, 3, "1234.568"}, {-0.25, 1, "-0.2"}, {2.0, 0, "2"}};
    for (const auto& c : writes) {
        SpreadSetDouble(grid, 2, 3, c.decimals, QString(), c.value);
        EXPECT_EQ(SpreadGetCellText(grid, 2, 3), QString::fromLatin1(c.text));
    }
    SpreadSetInt(grid, 1, kNoInteger, QString());
    EXPECT_EQ(SpreadGetCellText(grid, 1, 1), QString());
    SpreadSetInt(grid, 1, -42, QString());
    EXPECT_EQ(SpreadGetCellText(grid, 1, 1), QStringLiteral("-42"));

    grid.SetRow(1);
    grid.SetCol(2);
    grid.SetCellType(CSpread7::TypeCheckBox);
    // A flag of 1 ticks the box. The 2 is stored as 0, the same as an unticked box.
    for (auto [flag, value] : {std::pair{1, "1"}, {2, "0"}, {0, "0"}}) {
        SpreadSetCheck(grid, 2, 1, flag);
        EXPECT_EQ(SpreadGetValue(grid), QString::fromLatin1(value)) << flag;
    }

    wchar_t buffer[256];
    FormatToBuffer(buffer, L"%.2f-%d-%ls", 1.5, 7, L"x");
    EXPECT_EQ(std::wstring(buffer), L"1.50-7-x");
}

TEST(Spread7, NumbersIgnoreTheUserLocale)
{
    const QLocale previous;
    // German notation would show this number with a decimal comma, and the cell readers stop at a
    // comma. The default locale is global to the process, so it is put back before the checks.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    CSpread7 grid;
    grid.SetMaxCols(1);
    grid.SetMaxRows(1);
    SpreadSetDouble(grid, 1, 1, 2, QString(), 1234.5);
    const QString shown = grid.model()->data(grid.model()->index(0, 0)).toString();
    QLocale::setDefault(previous);
    EXPECT_EQ(shown, QStringLiteral("1234.50"));
    EXPECT_EQ(SpreadGetDouble(grid, 1, 1), 1234.5);
}

TEST(Spread7, SelectedBlockIsOrderedAndWidened)
{
    Fixture f(4, 10);
    auto* sel = f.grid.selectionModel();
    auto* m = f.grid.model();
    int c1, r1, c2, r2;

    // The model's corners are rows 4 and 1 and columns 2 and 0, given bottom right first. Counted
    // from 1 and put in order they are columns 1 to 3 and rows 2 to 5.
    sel->select(QItemSelection(m->index(4, 2), m->index(1, 0)), QItemSelectionModel::ClearAndSelect);
    SpreadGetSelectedBlock(f.grid, c1, r1, c2, r2);
    EXPECT_EQ(std::tuple(c1, r1, c2, r2), std::tuple(1, 2, 3, 5));

    sel->select(QItemSelection(m->index(2, 0), m->index(4, 0)),
                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // GetSelection marks whole rows with -1 for both columns. SpreadGetSelectedBlock replaces that
    // by the real range, 1 to 4 here, so its callers can loop over the result directly.
    f.grid.GetSelection(0, c1, r1, c2, r2);
    EXPECT_EQ(std::tuple(c1, r1, c2, r2), std::tuple(-1, 3, -1, 5));
    SpreadGetSelectedBlock(f.grid, c1, r1, c2, r2);
    EXPECT_EQ(std::tuple(c1, r1, c2, r2), std::tuple(1, 3, 4, 5));

    // Selecting column 2 as a whole has to widen to the grid's 10 rows.
    sel->select(QItemSelection(m->index(0, 1), m->index(0, 1)),
                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Columns);
    SpreadGetSelectedBlock(f.grid, c1, r1, c2, r2);
    EXPECT_EQ(std::tuple(c1, r1, c2, r2), std::tuple(2, 1, 2, 10));

    f.grid.selectAll();
    f.grid.GetSelection(0, c1, r1, c2, r2);
    EXPECT_EQ(std::tuple(c1, r1, c2, r2), std::tuple(-1, -1, -1, -1));
}

TEST(Spread7, ClipboardCopyCutPasteAsTabSeparatedText)
{
    Fixture f(3, 4);
    SpreadSetCellText(f.grid, 1, 1, QStringLiteral("a"));
    SpreadSetCellText(f.grid, 2, 1, QStringLiteral("b"));
    SpreadSetCellText(f.grid, 1, 2, QStringLiteral("c"));
    auto* m = f.grid.model();
    f.grid.selectionModel()->select(QItemSelection(m->index(0, 0), m->index(1, 1)), QItemSelectionModel::ClearAndSelect);
    f.grid.Copy();
    // Each line ends with CR LF, the last one included, and the blank cell (2, 2) becomes an empty
    // field after the tab.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("a\tb\r\nc\t\r\n"));
    EXPECT_EQ(f.Events(), 0);

    f.grid.Cut();
    EXPECT_EQ(f.grid.CellText(1, 1), QString());
    // The selection covers four cells, but clearing the blank one changes nothing and raises no
    // event.
    EXPECT_EQ(f.changed.count(), 3);  // the three cells that held text

    // Paste at row 3: the third line falls beyond the last row and is dropped; a locked cell keeps its text.
    f.changed.clear();
    f.grid.SetRow(3);
    f.grid.SetCol(2);
    // The lock is set on (2, 3), in the middle of the area the paste will cover.
    f.grid.SetLock(true);
    SpreadSetCellText(f.grid, 2, 3, QStringLiteral("locked"));
    QApplication::clipboard()->setText(QStringLiteral("1\t2\t3\t4\n5\t6\n7\t8\n"));
    f.grid.SetActiveCell(1, 3);
    {
        // What does not fit is left out, and the user is told how much.
        torva::ScriptedUiServices ui;
        // The paste starts at (1, 3) in a grid of 3 columns and 4 rows. Two of the three lines
        // fit, as do three of the four fields in the first line, so one row and one column are
        // reported.
        ui.ExpectMessage(torva::MessageAnswer::Ok,
                         QStringLiteral(u"表に入りきらない 1 行は貼り付けませんでした。\n"
                                        u"表に入りきらない 1 列は貼り付けませんでした。"),
                         torva::MessageIcon::Warning);
        f.grid.Paste();
        EXPECT_TRUE(ui.AllConsumed());
    }
    EXPECT_EQ(f.grid.CellText(1, 3), QStringLiteral("1"));
    EXPECT_EQ(f.grid.CellText(2, 3), QStringLiteral("locked"));
    EXPECT_EQ(f.grid.CellText(3, 3), QStringLiteral("3"));
    EXPECT_EQ(f.grid.CellText(2, 4), QStringLiteral("6"));
    EXPECT_EQ(f.grid.GetMaxRows(), 4);
    // The cells that change are 1 and 3 in row 3 and 5 and 6 in row 4. The locked cell raises no
    // event.
    EXPECT_EQ(f.changed.count(), 4);
    // Rows 1 and 2 are blank after the cut, yet the count is 4: it is the position of the last row
    // with data, not the number of filled rows.
    EXPECT_EQ(f.grid.GetDataRowCnt(), 4);
}

TEST(Spread7, NumberCellsTakeNumbersOnly)
{
    Fixture f(1, 3);
    f.NumberColumn(0, 100, 2);
    f.grid.SetMaxRows(4);  // the column's type holds for added rows too
    f.grid.SetActiveCell(1, 1);
    {
        // A block with a text that is no number, or a number out of bounds, is refused whole.
        torva::ScriptedUiServices ui;
        // The first paste holds two bad lines, abc and 150, and just the first is reported. The
        // second message belongs to the second paste.
        ui.ExpectMessage(torva::MessageAnswer::Ok, QStringLiteral(u"1 行 1 列目: 「abc」は数値ではありません。"),
                         torva::MessageIcon::Warning);
        ui.ExpectMessage(torva::MessageAnswer::Ok, QStringLiteral(u"2 行 1 列目: 150 は入力できる範囲の外です。"),
                         torva::MessageIcon::Warning);
        QApplication::clipboard()->setText(QStringLiteral("abc\n150\n7.5\n1e1\n"));
        f.grid.Paste();
        f.grid.SetActiveCell(1, 1);
        QApplication::clipboard()->setText(QStringLiteral("1\n150\n"));
        f.grid.Paste();
        EXPECT_TRUE(ui.AllConsumed());
        // The 1 that came before 150 must not have been stored either: the block is checked as a
        // whole before any cell is written.
        for (int r = 1; r <= 4; ++r) EXPECT_EQ(f.grid.CellText(1, r), QString()) << r;
        EXPECT_EQ(f.changed.count(), 0);
    }
    // Blank lines are accepted by number cells and leave them blank. The full-width digit in the
    // last line is read as 1, so 1e1 becomes 10.00 with the column's two decimals.
    QApplication::clipboard()->setText(QStringLiteral(u"\n\n7.5\n１e1\n"));
    f.grid.SetActiveCell(1, 1);
    f.grid.Paste();
    EXPECT_EQ(f.grid.CellText(1, 3), QStringLiteral("7.50"));
    EXPECT_EQ(f.grid.CellText(1, 4), QStringLiteral("10.00"));
}

TEST(Spread7, BlockWritesAndInsertedRowsKeepAttributes)
{
    CSpread7 grid;
    grid.SetMaxCols(2);
    grid.SetMaxRows(4);
    grid.SetRow(2);
    grid.SetCol(1);
    grid.SetRow2(3);
    grid.SetCol2(2);
    grid.SetBlockMode(true);
    // Block mode spreads this write over columns 1 and 2 of rows 2 and 3.
    grid.SetBackColor(0x000000FF);
    grid.SetBlockMode(false);
    SpreadSetCellText(grid, 1, 3, QStringLiteral("x"));
    grid.InsertRows(1, 1);  // everything moves down one row
    EXPECT_EQ(grid.CellText(1, 4), QStringLiteral("x"));
    grid.SetRow(4);
    grid.SetCol(2);
    // Cell (2, 4) was (2, 3) before the insertion, so the colour moved down together with the
    // text.
    EXPECT_EQ(grid.GetBackColor(), 0x000000FFu);
    grid.SetRow(2);
    // Row 2 was row 1 before the insertion and had no colour. The column is still 2 from the call
    // above.
    EXPECT_NE(grid.GetBackColor(), 0x000000FFu);
    // The arguments are the first column and row, then the number of columns and rows.
    EXPECT_TRUE(grid.AddCellSpan(1, 1, 1, 3));
    EXPECT_EQ(grid.rowSpan(0, 0), 3);
    // Nine rows from row 4 would run past the fifth and last row, so the span is refused.
    EXPECT_FALSE(grid.AddCellSpan(1, 4, 1, 9));
}

TEST(Spread7, HundredThousandRowsPasteAndScroll)
{
    Fixture f(2, 100000);
    QString text;
    // The longest line, 999.99, a tab, 99999 and CR LF, has 14 characters, so 16 a line is enough
    // to build the text without growing it again.
    text.reserve(100000 * 16);
    for (int i = 0; i < 100000; ++i)
        text += QString::number(i * 0.01, 'f', 2) + u'\t' + QString::number(i) + QStringLiteral("\r\n");
    QApplication::clipboard()->setText(text);
    f.grid.SetActiveCell(1, 1);
    f.grid.Paste();
    EXPECT_EQ(f.grid.GetDataRowCnt(), 100000);
    EXPECT_EQ(f.grid.CellText(2, 100000), QStringLiteral("99999"));
    // One event for each of the two cells in each row: a paste does not gather its changes into
    // one signal.
    EXPECT_EQ(f.changed.count(), 200000);
    f.grid.scrollToBottom();
    QApplication::processEvents();
    const QModelIndex last = f.grid.indexAt(QPoint(5, f.grid.viewport()->height() - 5));
    // indexAt gives row -1 where there is no cell, so this also shows that the bottom of the view
    // is filled with rows. The exact row depends on the row height.
    EXPECT_GT(last.row(), 99000);
}

TEST(Spread7, EndingTheEditModeDiscardsTheTypedText)
{
    Fixture f;
    SpreadSetCellText(f.grid, 1, 2, QStringLiteral("old"));
    f.grid.SetActiveCell(1, 2);
    QTest::keyClick(&f.grid, Qt::Key_F2);
    ASSERT_NE(f.Editor(), nullptr);
    f.Editor()->setText(QStringLiteral("new"));
    // SetEditMode(false) drops the typed text, unlike Return, Tab and CommitEditor, which store
    // it. Code that must not lose the user's input has to use CommitEditor.
    f.grid.SetEditMode(false);
    // A commit still waiting in the event queue would run here and show up in the checks below.
    QApplication::processEvents();
    EXPECT_EQ(f.grid.CellText(1, 2), QStringLiteral("old"));
    EXPECT_EQ(f.changed.count(), 0);
}

TEST(Spread7, ComboCellsSelectByIndex)
{
    CSpread7 grid;
    grid.SetMaxCols(1);
    grid.SetMaxRows(2);
    grid.SetRow(1);
    grid.SetCol(1);
    grid.SetCellType(CSpread7::TypeComboBox);
    grid.SetTypeComboBoxList({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    // A blank combo cell has no selection, which is -1. Items count from 0, so index 2 below is C.
    EXPECT_EQ(grid.GetTypeComboBoxCurSel(), -1);
    grid.SetTypeComboBoxCurSel(2);
    EXPECT_EQ(grid.GetText(), QStringLiteral("C"));
    // The cell's text decides the selection, so writing the text of an item moves the index to it.
    grid.SetText(QStringLiteral("B"));
    EXPECT_EQ(grid.GetTypeComboBoxCurSel(), 1);
}

TEST(Spread7, TabOutOfAnEditEndsItBeforeTheNextCellIsEdited)
{
    Fixture f;
    f.grid.SetActiveCell(1, 2);
    QTest::keyClick(&f.grid, Qt::Key_F2);
    ASSERT_NE(f.Editor(), nullptr);
    f.Editor()->setText(QStringLiteral("7"));
    QTest::keyClick(f.Editor(), Qt::Key_Tab);
    QApplication::processEvents();

    EXPECT_EQ(f.grid.CellText(1, 2), QStringLiteral("7"));
    // The size is checked with ASSERT before the spy is indexed, since reading past its end would
    // crash the test.
    ASSERT_GE(f.editMode.count(), 2);
    // The edit of (1, 2) ends, with its change, before anything happens in the next cell.
    EXPECT_EQ(f.editMode[1][0].toInt(), 1);
    EXPECT_EQ(f.editMode[1][1].toInt(), 2);
    EXPECT_EQ(f.editMode[1][2].toInt(), 0);
    EXPECT_TRUE(f.editMode[1][3].toBool());
    // Then the next cell's edit begins.
    ASSERT_EQ(f.editMode.count(), 3);
    EXPECT_EQ(f.editMode[2][0].toInt(), 2);
    EXPECT_EQ(f.editMode[2][1].toInt(), 2);
    EXPECT_EQ(f.editMode[2][2].toInt(), 1);
    EXPECT_TRUE(f.grid.GetEditMode());
    // The whole Tab step asks LeaveCell once, although it ends one edit and begins another.
    EXPECT_EQ(f.leave.count(), 1);
    EXPECT_EQ(f.grid.ActiveCol(), 2);
    EXPECT_EQ(f.grid.ActiveRow(), 2);
}

// Tab walks the cells and, past the last visible cell, goes on to the next control; Shift+Tab the
// same backwards. It never wraps round, so a keyboard user is never caught in a grid.
TEST(Spread7, TabLeavesTheGridAfterTheLastCellAndShiftTabBeforeTheFirst)
{
    QWidget form;
    // Qt's tab order follows the order of creation, so the three widgets have to be made in this
    // sequence.
    auto* before = new QLineEdit(&form);
    auto* grid = new CSpread7(&form);
    auto* after = new QLineEdit(&form);
    grid->SetMaxCols(3);
    grid->SetMaxRows(2);
    grid->setColumnHidden(2, true);  // column 3: the last visible cell is (2, 2)
    form.show();
    QApplication::setActiveWindow(&form);
    grid->setFocus();
    grid->SetActiveCell(1, 2);
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(grid->ActiveCol(), 2);
    // Column 3 is hidden and row 2 is the last, so no visible cell is left after (2, 2) and the
    // focus moves on.
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);

    grid->setFocus();
    // Going backwards, (2, 1) leads to (1, 1), the first cell, and the next Shift+Tab goes to the
    // control before the grid.
    grid->SetActiveCell(2, 1);
    QTest::keyClick(grid, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(grid->ActiveCol(), 1);
    QTest::keyClick(grid, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), before);

    // Tab out of an edit of the last cell ends the edit there; the next Tab leaves.
    grid->setFocus();
    grid->SetActiveCell(2, 2);
    QTest::keyClick(grid, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("9"));
    QTest::keyClick(editor, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_FALSE(grid->GetEditMode());
    EXPECT_EQ(grid->CellText(2, 2), QStringLiteral("9"));
    EXPECT_EQ(grid->ActiveCol(), 2);
    EXPECT_EQ(grid->ActiveRow(), 2);
    // The key goes to whatever holds the focus after the editor has closed, as a real key press
    // would.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
}

TEST(Spread7, ACellWhoseTextDoesNotFitShowsItAsAToolTip)
{
    Fixture f(2, 2);
    // At a width of 60 the long name is cut off while 1.5 still fits.
    f.grid.SetColWidth(1, 60);
    const QString longName = QStringLiteral(u"H20大規模地震に対するダム耐震性能照査指針（案）・同解説（水平版）");
    f.grid.SetCellText(1, 1, longName);
    f.grid.SetCellText(1, 2, QStringLiteral("1.5"));
    auto tipAt = [&](int col, int row) {
        QToolTip::hideText();  // hides after a short fade
        // A tip from an earlier call that is still fading out would be taken for the new one, so
        // the helper waits until none is visible.
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000));
        const QPoint at = f.CellCentre(col, row);
        // The event carries the point twice: in viewport coordinates to find the cell, and in
        // screen coordinates to place the tip.
        QHelpEvent help(QEvent::ToolTip, at, f.grid.viewport()->mapToGlobal(at));
        QApplication::sendEvent(f.grid.viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tipAt(1, 1), longName);
    EXPECT_EQ(tipAt(1, 2), QString());  // fits: no tip
    EXPECT_EQ(tipAt(2, 1), QString());  // empty cell
}

TEST(Spread7, TabRefusedByLeaveCellStaysInTheCell)
{
    Fixture f;
    // The handler refuses each move, so Tab may end the edit but must not leave the cell.
    QObject::connect(&f.grid, &CSpread7::LeaveCell, [](int, int, int, int, bool* cancel) { *cancel = true; });
    f.grid.SetActiveCell(1, 2);
    QTest::keyClick(&f.grid, Qt::Key_F2);
    ASSERT_NE(f.Editor(), nullptr);
    QTest::keyClick(f.Editor(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(f.grid.ActiveCol(), 1);
    EXPECT_EQ(f.grid.ActiveRow(), 2);
    // An accepted Tab gives a third event for the next cell's edit. After a refusal that third
    // event would reopen the cell the user is already in.
    EXPECT_EQ(f.editMode.count(), 2);  // begins and ends, and no new edit of the same cell
    EXPECT_FALSE(f.grid.GetEditMode());
}

// A single cell copied from a spreadsheet ends with a line break: pasted into an open editor it
// gives the cell's text alone. Without an owner, a block of lines goes to the grid's own paste.
TEST(Spread7, PasteInsideAnOpenEditor)
{
    Fixture f;
    f.grid.SetActiveCell(1, 1);
    QTest::keyClick(&f.grid, Qt::Key_F2);
    QLineEdit* editor = f.Editor();
    ASSERT_NE(editor, nullptr);
    QApplication::clipboard()->setText(QStringLiteral("123\r\n"));
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    // The paste drops the closing line break, so the editor holds exactly 123.
    EXPECT_EQ(editor->text(), QStringLiteral("123"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the editor commits through a queued call
    EXPECT_EQ(f.grid.CellText(1, 1), QStringLiteral("123"));

    f.grid.SetActiveCell(2, 2);
    QTest::keyClick(&f.grid, Qt::Key_F2);
    // The first editor was closed by Return, so the pointer has to be fetched again for the new
    // edit.
    editor = f.Editor();
    ASSERT_NE(editor, nullptr);
    QApplication::clipboard()->setText(QStringLiteral("a\tb\r\nc\td\r\n"));
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    // The block starts at the cell being edited: a goes to (2, 2) and d, one column and one row
    // further, to (3, 3). The open editor is closed by this paste.
    EXPECT_EQ(f.grid.CellText(2, 2), QStringLiteral("a"));
    EXPECT_EQ(f.grid.CellText(3, 3), QStringLiteral("d"));
    EXPECT_FALSE(f.grid.GetEditMode());
}

// An open editor is ended as leaving the cell ends it: its text goes through the number cell's
// rules into the cell, with the cell-changed and edit-mode events; a refused text leaves the cell
// as it was.
TEST(Spread7, CommitEditorEndsTheOpenEditThroughTheCellRules)
{
    const struct {
        const char* typed;
        bool accepted;
        const char* cell;
    } cases[] = {
        {"7.5", true, "7.5"},
        {"250", false, "1"},  // above the cell's highest number
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case gets a new Fixture, so the event counts start from zero.
        Fixture f;
        EXPECT_TRUE(f.grid.CommitEditor());  // no editor open: nothing to do
        f.grid.SetRow(2);
        f.grid.SetCol(2);
        f.grid.SetCellType(CSpread7::TypeNumber);
        f.grid.SetTypeNumberMin(0.0);
        f.grid.SetTypeNumberMax(100.0);
        f.grid.SetCellText(2, 2, QStringLiteral("1"));
        f.grid.SetActiveCell(2, 2);
        // The first character opens the editor and the rest is typed into it: for 250 the grid
        // gets 2 and the editor gets 50.
        QTest::keyClicks(&f.grid, QString::fromLatin1(c.typed).left(1));
        ASSERT_TRUE(f.grid.GetEditMode());
        QTest::keyClicks(f.Editor(), QString::fromLatin1(c.typed).mid(1));

        torva::ScriptedUiServices ui;
        // The accepted case queues no message, and the refused one has to use up the message it
        // queued.
        if (!c.accepted)
            ui.ExpectMessage(torva::MessageAnswer::Ok, QStringLiteral(u"は入力できる範囲の外です。"),
                             torva::MessageIcon::Warning);
        // The result tells the caller whether the text was stored. On false the editor is closed
        // all the same, and the typed text is gone.
        EXPECT_EQ(f.grid.CommitEditor(), c.accepted);
        EXPECT_TRUE(ui.AllConsumed());
        EXPECT_FALSE(f.grid.GetEditMode());
        EXPECT_EQ(f.grid.CellText(2, 2), QString::fromLatin1(c.cell));
        EXPECT_EQ(f.changed.count(), c.accepted ? 1 : 0);
        // A refused text ends the edit with an event too, so a listener does not stay in edit
        // mode.
        ASSERT_EQ(f.editMode.count(), 2);
        EXPECT_EQ(f.editMode[1][2].toInt(), 0);
    }
}

// A refresh of the grid while a cell is edited (its redraw switched off and on, a neighbour cell
// rewritten) keeps the typed text; a new text of the edited cell itself replaces it.
TEST(Spread7, RefreshWhileEditingKeepsTheTypedText)
{
    Fixture f(2, 3);
    SpreadSetCellText(f.grid, 1, 2, QStringLiteral("old"));
    f.grid.SetActiveCell(1, 2);
    QTest::keyClick(&f.grid, Qt::Key_F2);
    QLineEdit* editor = f.Editor();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("typed"));
    // Redraw is switched off and on around a write to the neighbour, and neither step may reload
    // the open editor from its cell.
    f.grid.SetReDraw(false);
    SpreadSetCellText(f.grid, 2, 2, QStringLiteral("neighbour"));
    f.grid.SetReDraw(true);
    EXPECT_EQ(editor->text(), QStringLiteral("typed"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(f.grid.CellText(1, 2), QStringLiteral("typed"));

    f.grid.SetActiveCell(1, 2);
    QTest::keyClick(&f.grid, Qt::Key_F2);
    editor = f.Editor();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("mine"));
    SpreadSetCellText(f.grid, 1, 2, QStringLiteral("program"));
    // A program write to the edited cell wins over what the user has typed so far.
    EXPECT_EQ(editor->text(), QStringLiteral("program"));
}

// Enter moves the current cell down in a grid that asks for it, committing an open editor first;
// on the last row it raises EnterOnLastRow. A refused number keeps its cell and says why.
TEST(Spread7, EnterMovesDownWhereAsked)
{
    Fixture f(1, 2);
    f.grid.SetEnterMovesDown(true);
    // No decimals are given, so the 5 typed below stays 5.
    f.NumberColumn(0, 10);
    QSignalSpy lastRow(&f.grid, &CSpread7::EnterOnLastRow);
    f.grid.SetActiveCell(1, 1);
    QTest::keyClicks(&f.grid, QStringLiteral("5"));
    ASSERT_NE(f.Editor(), nullptr);
    // Return stores the text first and then moves the cursor, so a text the cell refuses can stop
    // the move.
    QTest::keyClick(f.Editor(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(f.grid.CellText(1, 1), QStringLiteral("5"));
    EXPECT_EQ(f.grid.ActiveRow(), 2);
    EXPECT_EQ(lastRow.count(), 0);
    {
        torva::ScriptedUiServices ui;
        ui.ExpectMessage(torva::MessageAnswer::Ok,
                         QStringLiteral(u"11 は入力できる範囲の外です。\n0 から 10 までの数値を入力してください。"),
                         torva::MessageIcon::Warning);
        // The two keys make 11, which is above the limit of 10. The first key goes to the grid and
        // opens the editor.
        QTest::keyClicks(&f.grid, QStringLiteral("1"));
        ASSERT_NE(f.Editor(), nullptr);
        QTest::keyClicks(f.Editor(), QStringLiteral("1"));
        QTest::keyClick(f.Editor(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE(ui.AllConsumed());
    }
    EXPECT_EQ(f.grid.CellText(1, 2), QString());
    // This edit was on the last row, but a refused text raises no EnterOnLastRow: an owner that
    // adds a row on that signal would otherwise do so after a failed input.
    EXPECT_EQ(lastRow.count(), 0);
    // With no editor open, Enter on the last row raises the signal and the cursor stays. Adding a
    // row is left to the owner.
    QTest::keyClick(&f.grid, Qt::Key_Return);
    EXPECT_EQ(lastRow.count(), 1);
    EXPECT_EQ(f.grid.ActiveRow(), 2);
    // Without the setting Enter is left to the owner.
    f.grid.SetEnterMovesDown(false);
    f.grid.SetActiveCell(1, 1);
    QTest::keyClick(&f.grid, Qt::Key_Return);
    EXPECT_EQ(f.grid.ActiveRow(), 1);
}

TEST(Spread7, ColumnRangeWritesReachTheRangeAsABlockWriteDoes)
{
    using Range = CSpread7::ColumnRange;
    constexpr int kAll = 1000;  // a last row that stands for rows added later too
    // The range is given as the caller writes it, and c1 to r2 are the ordered, clipped cells it
    // has to reach. Corners 3, 1 and rows 4, 2, for example, mean columns 1 to 3 and rows 2 to 4.
    const struct {
        const char* what;
        Range range;
        int c1, c2, r1, r2;  // the cells it must reach
    } ranges[] = {
        {"one whole column", {2, 2}, 2, 2, 1, kAll},
        {"several whole columns", {1, 3}, 1, 3, 1, kAll},
        {"the whole grid", {-1, -1}, 1, 4, 1, kAll},
        {"one cell", {3, 3, 2, 2}, 3, 3, 2, 2},
        {"a block of rows", {2, 4, 2, 3}, 2, 4, 2, 3},
        {"corners in reverse", {3, 1, 4, 2}, 1, 3, 2, 4},
        {"one row given as -1 covers whole columns", {1, 2, 3, -1}, 1, 2, 1, kAll},
        {"columns beyond the grid are cut off", {3, 9}, 3, 4, 1, kAll},
        {"whole rows", {-1, -1, 2, 3}, 1, 4, 2, 3},
    };
    // Each write, as the range operation and as the block write it stands for, and whether a cell
    // holds what it wrote.
    const QStringList items{QStringLiteral("A"), QStringLiteral("B")};
    // A new range operation needs its pair here: the block write it must equal and a test for the
    // attribute it sets.
    const struct {
        const char* what;
        std::function<void(CSpread7&, Range)> write;
        std::function<void(CSpread7&)> blockWrite;
        std::function<bool(const CellAttr&)> written;
    } writes[] = {
        {"lock", [](CSpread7& g, Range r) { g.SetColumnsLock(r); }, [](CSpread7& g) { g.SetLock(true); },
         [](const CellAttr& a) { return a.lock == true; }},
        {"unlock", [](CSpread7& g, Range r) { g.SetColumnsLock(r, false); }, [](CSpread7& g) { g.SetLock(false); },
         [](const CellAttr& a) { return a.lock == false; }},
        {"back colour", [](CSpread7& g, Range r) { g.SetColumnsBackColor(r, 0x123456); },
         [](CSpread7& g) { g.SetBackColor(0x123456); }, [](const CellAttr& a) { return a.back == 0x123456u; }},
        {"fore colour", [](CSpread7& g, Range r) { g.SetColumnsForeColor(r, 0x654321); },
         [](CSpread7& g) { g.SetForeColor(0x654321); }, [](const CellAttr& a) { return a.fore == 0x654321u; }},
        {"cell type", [](CSpread7& g, Range r) { g.SetColumnsCellType(r, CSpread7::TypeNumber); },
         [](CSpread7& g) { g.SetCellType(CSpread7::TypeNumber); },
         [](const CellAttr& a) { return a.type == CSpread7::TypeNumber; }},
        {"alignment", [](CSpread7& g, Range r) { g.SetColumnsHAlign(r, CSpread7::AlignRight); },
         [](CSpread7& g) { g.SetTypeHAlign(CSpread7::AlignRight); },
         [](const CellAttr& a) { return a.align == CSpread7::AlignRight; }},
        {"number limits", [](CSpread7& g, Range r) { g.SetColumnsNumberLimits(r, -2.5, 7.0); },
         [](CSpread7& g) {
             g.SetTypeNumberMin(-2.5);
             g.SetTypeNumberMax(7.0);
         },
         [](const CellAttr& a) { return a.numMin == -2.5 && a.numMax == 7.0; }},
        {"decimals", [](CSpread7& g, Range r) { g.SetColumnsNumberDecPlaces(r, 3); },
         [](CSpread7& g) { g.SetTypeNumberDecPlaces(3); }, [](const CellAttr& a) { return a.decimals == 3; }},
        {"combo items", [&items](CSpread7& g, Range r) { g.SetColumnsComboBoxList(r, items); },
         [&items](CSpread7& g) { g.SetTypeComboBoxList(items); },
         [&items](const CellAttr& a) { return a.combo && *a.combo == items; }},
    };
    // The attributes are read straight from the model, so the check does not move the grid's
    // chosen cell or block.
    const auto attr = [](const CSpread7& g, int c, int r) {
        return static_cast<const CSpread7Model*>(g.model())->Attr(c - 1, r - 1);
    };
    for (const auto& range : ranges) {
        for (const auto& write : writes) {
            SCOPED_TRACE(std::string(range.what) + ", " + write.what);
            // Each pairing of a range and a write gets two new grids, one for the range operation
            // and one for the block write, so no attribute carries over.
            CSpread7 grid, byBlock;
            for (CSpread7* g : {&grid, &byBlock}) {
                g->SetMaxCols(4);
                g->SetMaxRows(5);
            }
            write.write(grid, range.range);
            byBlock.SetCol(range.range.first);
            byBlock.SetCol2(range.range.last);
            byBlock.SetRow(range.range.firstRow);
            byBlock.SetRow2(range.range.lastRow);
            byBlock.SetBlockMode(true);
            write.blockWrite(byBlock);
            byBlock.SetBlockMode(false);
            // The current cell and the block are left where the block write leaves them.
            EXPECT_FALSE(grid.GetBlockMode());
            // The corners are kept as given, even when reversed or beyond the grid. Putting them
            // in order and cutting them off happens in the write alone.
            EXPECT_EQ(grid.GetCol(), range.range.first);
            EXPECT_EQ(grid.GetCol2(), range.range.last);
            EXPECT_EQ(grid.GetRow(), range.range.firstRow);
            EXPECT_EQ(grid.GetRow2(), range.range.lastRow);
            // Rows added later belong to whole columns only.
            grid.SetMaxRows(7);
            byBlock.SetMaxRows(7);
            for (int c = 1; c <= 4; ++c) {
                for (int r = 1; r <= 7; ++r) {
                    // Rows 6 and 7 are the added ones. A last row of 1000 takes them in for whole
                    // columns, while a range such as rows 2 to 3 leaves them out.
                    const bool inside = c >= range.c1 && c <= range.c2 && r >= range.r1 && r <= range.r2;
                    // Cells outside the range must not hold the written value. For unlocking, this
                    // requires that a cell never written to holds neither true nor false for its
                    // lock.
                    EXPECT_EQ(write.written(attr(grid, c, r)), inside) << "cell " << c << ", " << r;
                    EXPECT_EQ(write.written(attr(byBlock, c, r)), inside) << "block write, cell " << c << ", " << r;
                }
            }
        }
    }
}

TEST(Spread7, ColumnRangeWritesKeepTheBlockModeTheyFind)
{
    CSpread7 grid;
    grid.SetMaxCols(3);
    grid.SetMaxRows(3);
    grid.SetBlockMode(true);
    // The operation needs block mode for its own write, but has to restore the state it found and
    // not simply switch it off.
    grid.SetColumnsLock({1, 1});
    EXPECT_TRUE(grid.GetBlockMode());
    // The block mode still applies a plain write to the block the range left.
    grid.SetBackColor(0x0000FF);
    grid.SetBlockMode(false);
    for (int r = 1; r <= 3; ++r) {
        grid.SetCol(1);
        grid.SetRow(r);
        EXPECT_TRUE(grid.GetLock());
        // The colour was a plain write made after the range operation, and it reached all three
        // rows of column 1 because the block was still set to that range.
        EXPECT_EQ(grid.GetBackColor(), 0x0000FFu);
        grid.SetCol(2);
        // Column 2 lies outside the block, so neither the lock nor the colour may show there.
        // GetLock gives false for a cell whose lock was not set.
        EXPECT_FALSE(grid.GetLock());
        EXPECT_NE(grid.GetBackColor(), 0x0000FFu);
    }
}
