/*
 * Wires the panel to live grids and widgets in a Page, loads samples, drives it by selection,
 * clipboard or key presses, and compares the samples it returns with the cells on show. Grid
 * column 1 holds times and column 2 samples, both counted from 1, while the Qt model underneath
 * counts from 0. Infinity stands for a blank sample. Where a message is expected, it is queued in
 * a ScriptedUiServices before the call that raises it. The clipboard is shared by the whole
 * application, so its text is set before a paste.
 */
#include "shell/WaveEditPanel.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <limits>

#include "document/WaveSampleLimit.h"
#include "shell/ExpButton.h"
#include "shell/ExpEdit.h"
#include "shell/ScriptedUiServices.h"
#include "shell/ShellText.h"
#include "shell/Spread7.h"
#include "shell/SpreadHelpers.h"
#include "shell/UiServices.h"

namespace {

// A blank cell reads back as infinity and infinity is shown as a blank cell, so gaps in the
// samples survive the round trip.
const double inf = std::numeric_limits<double>::infinity();

// A page with the controls the panel points at.
struct Page {
    // Qt parent of the controls below, so it deletes them. Being declared first it is destroyed
    // last, after the panel that points at them.
    QWidget window;
    CSpread7* grid = new CSpread7(&window);
    CSpread7* ranges = new CSpread7(&window);
    CExpEdit* timeStep = new CExpEdit(&window);
    QComboBox* combo = new QComboBox(&window);
    QPushButton* deleteButton = new QPushButton(&window);
    CExpButton* copyButton = new CExpButton(&window);
    CWaveEditPanel panel;

    Page()
    {
        grid->SetMaxCols(2);
        ranges->SetMaxCols(2);
        ranges->SetMaxRows(2);
        // The step of 0.01 and the five decimals are what ExpectTimeColumn counts on; row 4, for
        // instance, must show 3 * 0.01 as 0.03000.
        timeStep->m_nMode = CExpEdit::ModeDecimal;
        timeStep->m_nDecimals = 5;
        timeStep->SetValue(0.01);
        panel.m_pOwner = &window;
        panel.m_pDataGrid = grid;
        panel.m_pRangeGrid = ranges;
        panel.m_pTimeStepEdit = timeStep;
        panel.m_pWaveCombo = combo;
        panel.m_pDeleteButton = deleteButton;
        panel.InitCopyButton(copyButton);
    }

    // Selects rows first to last, counted from 1 and inclusive, over both columns: rows 2 to 3
    // become model rows 1 to 2. The current cell moves to the first of them.
    void SelectRows(int first, int last)
    {
        const QModelIndex a = grid->model()->index(first - 1, 0);
        const QModelIndex b = grid->model()->index(last - 1, 1);
        // NoUpdate moves the current cell without touching the selection, which the next line then
        // replaces as a whole.
        grid->selectionModel()->setCurrentIndex(a, QItemSelectionModel::NoUpdate);
        grid->selectionModel()->select(QItemSelection(a, b), QItemSelectionModel::ClearAndSelect);
    }

    // Times are a function of the row number alone, (r - 1) * 0.01, so after an insert, delete or
    // paste they must again run from 0 without gaps. A grid without rows passes.
    void ExpectTimeColumn(const char* what) const
    {
        for (int r = 1; r <= grid->GetMaxRows(); ++r) {
            EXPECT_EQ(grid->CellText(1, r), torva::FixedText((r - 1) * 0.01, 5)) << what << " row " << r;
        }
    }
};

// The colour getter takes no cell and reads the one chosen by SetRow and SetCol, so both must be
// set first. That also is why the grid cannot be const.
COLORREF Back(CSpread7& grid, int column, int row)
{
    grid.SetRow(row);
    grid.SetCol(column);
    return grid.GetBackColor();
}

}  // namespace

TEST(WaveEditPanel, GridShowsSixDecimalsButKeepsTheDoubles)
{
    Page page;
    // Six decimals lose something here: 1.23456789 shows as 1.234568 and -0.0000004 as -0.000000.
    // Getting the same vector back is therefore possible only if the doubles are kept apart from
    // the text.
    const std::vector<double> samples{1.23456789, inf, -0.0000004, 2.5};
    page.panel.SetGridValues(samples);
    EXPECT_EQ(page.grid->GetMaxRows(), 4);
    EXPECT_EQ(page.grid->CellText(2, 1), QStringLiteral("1.234568"));
    EXPECT_EQ(page.grid->CellText(2, 2), QString());
    EXPECT_EQ(page.grid->CellText(2, 3), QStringLiteral("-0.000000"));
    EXPECT_EQ(page.grid->CellText(1, 4), QStringLiteral("0.03000"));
    EXPECT_EQ(page.panel.GetGridValues(), samples);

    // A cell whose text changed reads as typed; the others keep their doubles.
    page.grid->SetCellText(2, 1, QStringLiteral("7.5"));
    // Clearing a cell makes its sample blank; neither zero nor the former 2.5 may come back.
    page.grid->SetCellText(2, 4, QString());
    EXPECT_EQ(page.panel.GetGridValues(), (std::vector<double>{7.5, inf, -0.0000004, inf}));

    // The user typing the text that is shown means the number shown.
    page.panel.SetGridValues(samples);
    page.grid->SetCellText(2, 1, QStringLiteral("1.234568"));
    // The text is the same as before, so comparing texts cannot reveal this edit. The signal,
    // emitted by hand in place of the cell editor, is what drops the kept 1.23456789 in favour of
    // 1.234568.
    emit page.grid->CellChanged(2, 1);
    EXPECT_EQ(page.panel.GetGridValues(), (std::vector<double>{1.234568, inf, -0.0000004, 2.5}));
}

TEST(WaveEditPanel, RowOperations)
{
    // More than six decimals, so a row operation that went through the cell text would return
    // 1.111111 and fail the comparison.
    const double a = 1.11111111, b = 2.22222222, c = 3.33333333;
    enum Op { Insert, Append, Delete };
    const struct {
        const char* what;
        Op op;
        int first, last;  // selected rows
        // Samples expected afterwards. An insert adds as many blanks as there are selected rows,
        // above the first of them: rows 2 to 3 of a, b, c give a, blank, blank, b, c. Deleting all
        // rows leaves one sample of 0.0 instead of an empty grid.
        std::vector<double> samples;
        int activeRow;  // 0: not checked
    } cases[] = {
        {"insert before rows 2-3", Insert, 2, 3, {a, inf, inf, b, c}, 0},
        {"insert before row 1", Insert, 1, 1, {inf, a, b, c}, 0},
        {"insert before the last row", Insert, 3, 3, {a, b, inf, c}, 0},
        {"append", Append, 1, 1, {a, b, c, inf}, 4},
        {"delete rows 1-2", Delete, 1, 2, {c}, 0},
        {"delete the last row", Delete, 3, 3, {a, b}, 0},
        {"delete every row", Delete, 1, 3, {0.0}, 1},
    };
    for (const auto& t : cases) {
        Page page;
        page.panel.SetGridValues({a, b, c});
        page.SelectRows(t.first, t.last);
        bool busySeen = true;
        // Connected after SetGridValues, so only changes made by the operation count. One change
        // signalled while m_bBusy is down turns busySeen false for good.
        QObject::connect(page.grid, &CSpread7::CellChanged, [&] { busySeen = busySeen && page.panel.m_bBusy; });
        std::vector<double> out;
        switch (t.op) {
        case Insert: page.panel.InsertRows(out); break;
        case Append: page.panel.AppendRow(out); break;
        case Delete: page.panel.DeleteRows(out); break;
        }
        EXPECT_EQ(out, t.samples) << t.what;
        EXPECT_EQ(page.grid->GetMaxRows(), static_cast<int>(t.samples.size())) << t.what;
        // The samples handed to the caller and those read back from the grid must agree, or the
        // two would drift apart at the next edit.
        EXPECT_EQ(page.panel.GetGridValues(), t.samples) << t.what;
        EXPECT_FALSE(page.panel.m_bBusy) << t.what;
        EXPECT_TRUE(busySeen) << t.what;
        page.ExpectTimeColumn(t.what);
        if (t.activeRow) {
            EXPECT_EQ(page.grid->ActiveRow(), t.activeRow) << t.what;
            EXPECT_EQ(page.grid->ActiveCol(), 2) << t.what;
        }
    }
}

TEST(WaveEditPanel, RowOperationsKeepTheDoublesAfterSeveralSteps)
{
    Page page;
    // On screen c is 0.000000 and b is -98.765432, so a single trip through the text in one of the
    // three steps would show in the result.
    const double a = 0.123456789012, b = -98.7654321098, c = 1e-9;
    page.panel.SetGridValues({a, b, c});
    std::vector<double> out;
    page.SelectRows(2, 2);
    page.panel.InsertRows(out);
    page.panel.AppendRow(out);
    page.SelectRows(1, 1);
    page.panel.DeleteRows(out);
    // The steps give a, blank, b, c, then a, blank, b, c, blank, and without row 1 the four
    // samples here. Each call replaces the contents of out; nothing is added to what the last one
    // left.
    EXPECT_EQ(out, (std::vector<double>{inf, b, c, inf}));
}

TEST(WaveEditPanel, PasteOfATabSeparatedBlock)
{
    Page page;
    // Shown as 1.000000. Row 1 lies above the paste, so its exact double must come through.
    const double a = 1.0000001;
    page.panel.SetGridValues({a, 2.0000004, 3.0});
    // The first pasted value is the text row 2 shows: the pasted number replaces the kept one.
    QString block = QStringLiteral("9.99\t2.000000\r\n");
    for (int i = 1; i < 10; ++i) block += QStringLiteral("9.99\t%1\r\n").arg(i * 10 + 0.5);
    QApplication::clipboard()->setText(block);
    page.SelectRows(2, 2);
    // Narrows the selection to the time cell of row 2, so the two-column block starts at column 1
    // and its second column falls on the samples.
    page.grid->selectionModel()->select(page.grid->model()->index(1, 0), QItemSelectionModel::ClearAndSelect);
    bool busySeen = true;
    // Counted as well, because busySeen would stay true if no change were signalled at all.
    int changes = 0;
    QObject::connect(page.grid, &CSpread7::CellChanged, [&] {
        ++changes;
        busySeen = busySeen && page.panel.m_bBusy;
    });
    std::vector<double> out;
    page.panel.PasteRows(out);
    // Ten lines starting at row 2 end at row 11, so the grid of three rows has to grow by eight.
    ASSERT_EQ(page.grid->GetMaxRows(), 11);
    ASSERT_EQ(out.size(), 11u);
    EXPECT_EQ(out[0], a);
    // The cell already showed 2.000000 for 2.0000004. The pasted text looks the same but must
    // still replace the kept double.
    EXPECT_EQ(out[1], 2.0);
    for (int i = 1; i < 10; ++i) EXPECT_EQ(out[static_cast<std::size_t>(i + 1)], i * 10 + 0.5) << i;
    EXPECT_GT(changes, 0);
    EXPECT_TRUE(busySeen);
    EXPECT_FALSE(page.panel.m_bBusy);
    page.ExpectTimeColumn("paste");  // the pasted times are rewritten
}

// Samples the paste does not cover keep their doubles, wherever the paste starts.
TEST(WaveEditPanel, PasteKeepsTheSamplesItDoesNotCover)
{
    const double a = 1.23456789, b = -2.34567891, c = 3.45678912;
    const struct {
        const char* what;
        QString clipboard;
        int column, row;        // the current cell
        int firstRow, lastRow;  // whole rows selected (0: the current cell only)
        // In the first case the tab makes the block two columns wide: 5 and 6 are times, 1 goes to
        // row 2, and row 3 keeps c because its line has no second cell. In the last case the paste
        // starts at the current cell, row 3, and not at the top of the selected rows.
        std::vector<double> samples;
    } cases[] = {
        {"a tab-separated line whose only cell is a time, from row 2", QStringLiteral("5\t1\r\n6\r\n"), 1, 2, 0, 0,
         {a, 1.0, c}},
        {"one line ending in CRLF at (2, 1)", QStringLiteral("5\r\n"), 2, 1, 0, 0, {5.0, b, c}},
        {"rows 2-3 selected, pasted at the current cell (2, 3)", QStringLiteral("5\r\n"), 2, 3, 2, 3, {a, b, 5.0}},
    };
    for (const auto& t : cases) {
        Page page;
        page.panel.SetGridValues({a, b, c});
        QItemSelectionModel& selection = *page.grid->selectionModel();
        const QModelIndex current = page.grid->model()->index(t.row - 1, t.column - 1);
        selection.setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
        if (t.firstRow) {
            // Selecting rows leaves the current cell where it was, so the selection and the
            // current cell can point at different rows.
            const QItemSelection rows(page.grid->model()->index(t.firstRow - 1, 0),
                                      page.grid->model()->index(t.lastRow - 1, 1));
            selection.select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
        QApplication::clipboard()->setText(t.clipboard);
        std::vector<double> out;
        page.panel.PasteRows(out);
        EXPECT_EQ(out, t.samples) << t.what;
        page.ExpectTimeColumn(t.what);
    }
}

// What a spreadsheet or the input method puts on the clipboard, read into the sample column.
TEST(WaveEditPanel, PasteReadsTheSampleColumnAsAnEngineerCopiesIt)
{
    const double a = 1.23456789, b = -2.34567891, c = 3.45678912;
    const struct {
        const char* what;
        QString clipboard;
        int column, row;  // the current cell
        // Samples expected afterwards. Without a tab the block is one column of samples, even when
        // the current cell is a time. An empty cell differs from an absent one: the line "0" plus
        // tab has an empty second cell and blanks its sample, while a line ending before the tab
        // leaves the sample alone. A final line end adds no extra row.
        std::vector<double> samples;
    } cases[] = {
        {"one column pasted at the time column", QStringLiteral("5\r\n6\r\n"), 1, 1, {5.0, 6.0, c}},
        {"one column, exact doubles kept", QStringLiteral("1.0000001\r\n"), 2, 2, {a, 1.0000001, c}},
        {"full-width digits, point and minus", QStringLiteral(u"１２．５\r\n－３\r\n"), 2, 1, {12.5, -3.0, c}},
        {"minus sign U+2212, ideographic and plain spaces", QStringLiteral(u"\u2212" "4\r\n\u3000 7 \r\n"), 2, 1,
         {-4.0, 7.0, c}},
        {"quoted, with thousands separators", QStringLiteral("\"1,234.5\"\r\n-12,345\r\n"), 2, 1,
         {1234.5, -12345.0, c}},
        {"an empty line is a blank sample", QStringLiteral("5\r\n\r\n6\r\n"), 2, 1, {5.0, inf, 6.0}},
        {"an empty cell of a two-column block", QStringLiteral("0\t\r\n0\t6\r\n"), 1, 1, {inf, 6.0, c}},
        {"a bare CR ends a line", QStringLiteral("5\r6\r"), 2, 1, {5.0, 6.0, c}},
        {"LF alone ends a line", QStringLiteral("5\n6"), 2, 2, {a, 5.0, 6.0}},
        {"grows the grid", QStringLiteral("5\r\n6\r\n7\r\n"), 2, 3, {a, b, 5.0, 6.0, 7.0}},
    };
    for (const auto& t : cases) {
        torva::ScriptedUiServices ui;  // any message fails the case
        Page page;
        page.panel.SetGridValues({a, b, c});
        // Only the current cell is selected; its row is where the first clipboard line goes.
        page.grid->selectionModel()->setCurrentIndex(page.grid->model()->index(t.row - 1, t.column - 1),
                                                     QItemSelectionModel::ClearAndSelect);
        QApplication::clipboard()->setText(t.clipboard);
        std::vector<double> out;
        page.panel.PasteRows(out);
        EXPECT_EQ(out, t.samples) << t.what;
        EXPECT_TRUE(ui.Messages().empty()) << t.what;
        page.ExpectTimeColumn(t.what);
    }
}

// A cell that is still not a number after normalising refuses the whole paste, naming its row.
TEST(WaveEditPanel, PasteOfANonNumberChangesNothing)
{
    const double a = 1.23456789, b = -2.34567891, c = 3.45678912;
    const struct {
        QString clipboard;
        // Row of the current cell, where the paste starts. The message names the grid row, not the
        // clipboard line: starting at row 2, "abc" on the second line is reported as row 3.
        int row;
        // The words "nan" and "inf" are refused as text although infinity marks a blank inside the
        // panel, and so is 1e999, which overflows a double. A comma is accepted in 1,234.5 but not
        // in 1,23.
        const char* named;
    } cases[] = {
        {QStringLiteral("5\r\nabc\r\n6\r\n"), 2, "3 行目"},
        {QStringLiteral("nan\r\n"), 1, "1 行目"},
        {QStringLiteral("inf\t0\r\n"), 2, "2 行目"},
        {QStringLiteral("1.2.3\r\n"), 3, "3 行目"},
        {QStringLiteral("1,23\r\n"), 1, "1 行目"},
        {QStringLiteral("1e999\r\n"), 1, "1 行目"},
    };
    for (const auto& t : cases) {
        torva::ScriptedUiServices ui;
        ui.ExpectMessage(torva::MessageAnswer::Ok, QString::fromUtf8(t.named), torva::MessageIcon::Warning);
        Page page;
        page.panel.SetGridValues({a, b, c});
        page.grid->selectionModel()->setCurrentIndex(page.grid->model()->index(t.row - 1, 1),
                                                     QItemSelectionModel::ClearAndSelect);
        QApplication::clipboard()->setText(t.clipboard);
        std::vector<double> out;
        page.panel.PasteRows(out);
        EXPECT_TRUE(ui.AllConsumed()) << t.named;
        // A refused paste still fills out, with the samples as they stood. In the first case the
        // valid 5 before "abc" must not have been written either.
        EXPECT_EQ(out, (std::vector<double>{a, b, c})) << t.named;
        EXPECT_EQ(page.grid->CellText(2, 2), torva::FixedText(b, 6));
    }
}

// One paste grows the grid by at most kMaxPasteRows rows; the message counts the lines pasted and
// those left out, and the two add up to the block (the grid ends where the pasted lines end).
TEST(WaveEditPanel, PasteBeyondTheRowLimitSaysHowManyLinesWereLeftOut)
{
    const struct {
        // Rows in the grid before the paste, the row it starts at, and the lines on the clipboard.
        int rows, startRow, lines;
    } cases[] = {{3, 1, kMaxPasteRows + 5}, {1, 1, 150000}, {4, 3, kMaxPasteRows + 3}};
    for (const auto& c : cases) {
        // Growth is what is limited, so lines that land on existing rows come on top. With 4 rows
        // and a start at row 3, two lines overwrite and kMaxPasteRows are added: kMaxPasteRows + 2
        // pasted, and 1 of the kMaxPasteRows + 3 left out.
        const int pasted = c.rows + kMaxPasteRows - c.startRow + 1;
        torva::ScriptedUiServices ui;
        ui.ExpectMessage(torva::MessageAnswer::Ok,
                         QStringLiteral(u"%1 行を貼り付け、残りの %2 行は貼り付けませんでした").arg(pasted).arg(c.lines - pasted),
                         torva::MessageIcon::Warning);
        Page page;
        page.panel.SetGridValues(std::vector<double>(static_cast<std::size_t>(c.rows), 0.0));
        page.grid->SetActiveCell(2, c.startRow);
        QString block;
        // Each line is three characters: the digit, CR and LF.
        block.reserve(c.lines * 3);
        for (int i = 0; i < c.lines; ++i) block += QStringLiteral("1\r\n");
        QApplication::clipboard()->setText(block);
        std::vector<double> out;
        page.panel.PasteRows(out);
        EXPECT_TRUE(ui.AllConsumed()) << c.lines;
        EXPECT_EQ(page.grid->GetMaxRows(), c.rows + kMaxPasteRows) << c.lines;
        // The same row count reached from the other side: the last pasted line must sit on the
        // last row, with no blank rows after it.
        EXPECT_EQ(page.grid->GetMaxRows(), c.startRow + pasted - 1) << c.lines;
        EXPECT_EQ(out.size(), static_cast<std::size_t>(c.rows + kMaxPasteRows)) << c.lines;
        // The grid was filled with zeros, so a 1.0 at the end can only come from the paste.
        EXPECT_EQ(out.back(), 1.0) << c.lines;
    }
}

// A paste that would make the waveform longer than the program takes in is refused whole.
TEST(WaveEditPanel, PasteBeyondTheSampleLimitIsRefused)
{
    torva::ScriptedUiServices ui;
    ui.ExpectMessage(torva::MessageAnswer::Ok, QStringLiteral(u"貼り付けを中止しました"), torva::MessageIcon::Warning);
    Page page;
    page.panel.SetGridValues({1.0});
    // One below the limit. Three lines starting at the last row would need two more rows, which is
    // one sample too many.
    const int rows = static_cast<int>(torva::kMaxWaveSamples) - 1;
    // Sets the row count directly, without building a vector of samples; the added rows still
    // count as samples in out.
    page.grid->SetMaxRows(rows);
    page.grid->SetActiveCell(2, rows);
    QApplication::clipboard()->setText(QStringLiteral("1\r\n2\r\n3\r\n"));
    std::vector<double> out;
    page.panel.PasteRows(out);
    EXPECT_TRUE(ui.AllConsumed());
    EXPECT_EQ(page.grid->GetMaxRows(), rows);
    // No row was added, not even the single one that would still have fitted.
    EXPECT_EQ(out.size(), static_cast<std::size_t>(rows));
}

// Ctrl+V in the grid, also inside an open cell editor with a block of lines, is the panel's paste.
TEST(WaveEditPanel, CtrlVInTheGridGoesThroughThePanel)
{
    torva::ScriptedUiServices ui;
    Page page;
    page.window.resize(400, 300);
    page.grid->resize(300, 200);
    // Shown and made active because keyboard focus, and with it focusWidget further down, depends
    // on an active window.
    page.window.show();
    QApplication::setActiveWindow(&page.window);
    page.panel.SetGridValues({1.0, 2.0, 3.0});
    std::vector<double> pasted;
    // A paste by key has no out argument, so the resulting samples arrive through this callback.
    // It must be set before the key is sent.
    page.panel.m_onGridPaste = [&](const std::vector<double>& s) { pasted = s; };
    page.grid->setFocus();
    // The current cell is a time, yet the one-column block goes to the samples: rows 2 and 3
    // become 7 and 8, and row 1 stays.
    page.grid->SetActiveCell(1, 2);
    QApplication::clipboard()->setText(QStringLiteral("7\r\n8\r\n"));
    QTest::keyClick(page.grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pasted, (std::vector<double>{1.0, 7.0, 8.0}));

    // Open the editor of (2, 1), then paste a block of lines into it.
    page.grid->SetActiveCell(2, 1);
    QTest::keyClick(page.grid, Qt::Key_F2);
    // F2 should have moved the focus to the cell editor. The two assertions stop the test if it
    // did not, since the next key would then only repeat the grid case.
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor, page.grid);
    QApplication::clipboard()->setText(QStringLiteral("4\r\n5\r\n6\r\n7\r\n"));
    // Sent to the editor, not the grid. The four lines must spread over rows 1 to 4, adding a row,
    // and not end up as text in the one open cell.
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pasted, (std::vector<double>{4.0, 5.0, 6.0, 7.0}));
    EXPECT_EQ(page.grid->GetMaxRows(), 4);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST(WaveEditPanel, EnableClearAndRanges)
{
    Page page;
    page.panel.SetGridValues({1.0, 2.0});
    // Neither 0 nor 1, so the check shows that EnableControls really wrote to it.
    int flag = -1;
    page.panel.EnableControls(1, &flag);
    EXPECT_EQ(flag, 1);
    EXPECT_TRUE(page.combo->isEnabled());
    // A COLORREF keeps blue in its high byte, so 0xCFFFFF is a pale yellow. It marks the time
    // column and the range cells, while the sample column is white.
    EXPECT_EQ(Back(*page.grid, 1, 2), 0xCFFFFFu);
    EXPECT_EQ(Back(*page.grid, 2, 2), 0xFFFFFFu);
    EXPECT_EQ(Back(*page.ranges, 2, 2), 0xCFFFFFu);

    // The values fill the range grid column by column: the first two go to column 1, rows 1 and 2,
    // the last two to column 2. kNoValue leaves its cell blank.
    page.panel.ShowRanges(50.5, 1.25, kNoValue, 0.5);
    EXPECT_EQ(page.ranges->CellText(1, 1), QStringLiteral("50.50000"));
    EXPECT_EQ(page.ranges->CellText(1, 2), QStringLiteral("1.25000"));
    EXPECT_EQ(page.ranges->CellText(2, 1), QString());
    EXPECT_EQ(page.ranges->CellText(2, 2), QStringLiteral("0.50000"));

    page.panel.EnableControls(0, &flag);
    EXPECT_EQ(flag, 0);
    EXPECT_FALSE(page.combo->isEnabled());
    EXPECT_FALSE(page.deleteButton->isEnabled());
    EXPECT_FALSE(page.copyButton->isEnabled());
    EXPECT_FALSE(page.grid->isEnabled());
    // When disabled, both columns take the same grey and the difference between time and sample
    // cells is gone.
    EXPECT_EQ(Back(*page.grid, 1, 1), 0xA0A0A0u);
    EXPECT_EQ(Back(*page.grid, 2, 2), 0xA0A0A0u);
    EXPECT_EQ(Back(*page.ranges, 1, 1), 0xA0A0A0u);

    // Raises the flag to 1 again, so that the 0 after ClearGrid is known to come from ClearGrid.
    page.panel.EnableControls(1, &flag);
    page.panel.ClearGrid(&flag);
    EXPECT_EQ(flag, 0);
    // Clearing leaves no row at all, unlike deleting all rows, which keeps one sample of 0.0.
    EXPECT_EQ(page.grid->GetMaxRows(), 0);
    EXPECT_EQ(page.ranges->CellText(1, 1), QString());
    EXPECT_TRUE(page.panel.GetGridValues().empty());
}

TEST(WaveEditPanel, EmptyTimeStepIsRefused)
{
    torva::ScriptedUiServices ui;
    Page page;
    // Differs from the 0.01 the edit holds, so the last check can tell that the text put back is
    // the saved one.
    page.timeStep->m_strSaved = QStringLiteral("0.02000");
    // A valid step passes without a message, which is why the expected one is queued only after
    // this call.
    EXPECT_TRUE(page.panel.CheckTimeStep());
    page.timeStep->setText(QString());
    ui.ExpectMessage(torva::MessageAnswer::Ok, QStringLiteral(u"時間間隔の入力エラーです。"), torva::MessageIcon::Warning);
    EXPECT_FALSE(page.panel.CheckTimeStep());
    EXPECT_TRUE(ui.AllConsumed());
    EXPECT_EQ(page.timeStep->text(), QStringLiteral("0.02000"));
}

TEST(WaveEditPanel, ConfirmDeleteAsksWithoutIcon)
{
    torva::ScriptedUiServices ui;
    ui.ExpectMessage(torva::MessageAnswer::No, QStringLiteral(u"「地震波形1」を削除しますがよろしいですか？"),
                     torva::MessageIcon::None);
    // The wave name must appear in the question between the corner brackets, and the scripted
    // answer must come back unchanged.
    EXPECT_EQ(ConfirmDeleteWave(u"地震波形1"), torva::MessageAnswer::No);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].buttons, torva::MessageButtons::YesNo);
}
