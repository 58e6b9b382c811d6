/*
 * Measures texts with font metrics and turns the results into column widths, row heights and a
 * grid height. The measure of a single text underlies those for columns and captions; the fitting
 * functions then write sizes back to the grid. CSpread7's own calls count columns and rows from 1
 * and the inherited Qt calls from 0, hence the "- 1" where the two meet.
 */
#include "shell/GridColumnFit.h"

#include <QFontMetrics>
#include <QRect>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

#include "shell/Spread7.h"

namespace torva {
namespace {

// Room beside a text inside a cell or a caption: the margins on both sides and the grid line.
constexpr int kCellPadding = 8;

}  // namespace

int ColumnWidthFor(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    // The longest line decides: advances of 40 and 65 give 65 + 8 = 73. An empty text still counts
    // as one line and gives the padding alone, 8.
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest + kCellPadding;
}

int ColumnWidthFor(const CSpread7& grid, const QString& caption, const QStringList& cells)
{
    grid.ensurePolished();
    grid.horizontalHeader()->ensurePolished();  // the captions' font as they are drawn
    int width = ColumnWidthFor(grid.horizontalHeader()->fontMetrics(), caption);
    const QFontMetrics metrics = grid.fontMetrics();
    for (const QString& text : cells)
        width = std::max(width, ColumnWidthFor(metrics, text));
    return width;
}

int RowCaptionWidthFor(const CSpread7& grid, const QStringList& captions)
{
    grid.verticalHeader()->ensurePolished();
    int width = 0;
    for (const QString& text : captions)
        width = std::max(width, ColumnWidthFor(grid.verticalHeader()->fontMetrics(), text));
    return width;
}

int ColumnRoom(const CSpread7& grid, bool verticalScrollBar)
{
    grid.ensurePolished();  // the frame and the scroll bar take their final sizes
    int room = grid.width() - 2 * grid.frameWidth();
    if (!grid.verticalHeader()->isHidden())
        room -= grid.verticalHeader()->width();
    if (verticalScrollBar)
        room -= grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
    return room;
}

void FitColumnsToRoom(CSpread7& grid, int givingWay, bool verticalScrollBar)
{
    int others = 0;
    for (int c = 1; c <= grid.GetMaxCols(); ++c) {
        if (c == givingWay)
            continue;
        // The present width is the lower bound, so no column is narrowed here. The empty list
        // means that only the caption is measured, not the cells.
        const int width = std::max(grid.columnWidth(c - 1), ColumnWidthFor(grid, grid.CellText(c, CSpread7::kHeader), {}));
        grid.SetColWidth(c, width);
        others += width;
    }
    // With a room of 500 and 420 for the others this column gets 80. When the others already fill
    // the room the rest is zero or negative, and the lower bound of 1 applies.
    grid.SetColWidth(givingWay, std::max(1, ColumnRoom(grid, verticalScrollBar) - others));
}

int HeightForRows(const CSpread7& grid)
{
    grid.ensurePolished();
    grid.horizontalHeader()->ensurePolished();
    int height = 2 * grid.frameWidth();
    if (!grid.horizontalHeader()->isHidden())
        height += grid.horizontalHeader()->sizeHint().height();
    for (int r = 0; r < grid.model()->rowCount(); ++r)
        height += grid.rowHeight(r);
    return height;
}

void FitRowsToWrappedColumn(CSpread7& grid, int column)
{
    grid.setWordWrap(true);
    const int usual = grid.verticalHeader()->defaultSectionSize();
    const int textWidth = std::max(1, grid.columnWidth(column - 1) - kCellPadding);
    const QFontMetrics metrics = grid.fontMetrics();
    for (int r = 1; r <= grid.GetMaxRows();) {
        // A cell joined over several rows has their heights together; what it lacks is shared
        // among them.
        const int span = std::max(1, grid.rowSpan(r - 1, column - 1));
        const QRect box =
            metrics.boundingRect(QRect(0, 0, textWidth, 100000), Qt::TextWordWrap | Qt::AlignLeft, grid.CellText(column, r));
        // Three joined rows of 20 with a text 70 high lack 70 + 4 - 60 = 14. Each row gets 14 / 3
        // = 4 more and the first two one more for the remainder: 25, 25 and 24, together the 74
        // needed.
        const int lacking = std::max(0, box.height() + kCellPadding / 2 - span * usual);
        for (int k = 0; k < span; ++k)
            grid.setRowHeight(r - 1 + k, usual + lacking / span + (k < lacking % span ? 1 : 0));
        // Stepping over the whole span keeps the rows under a joined cell from being measured
        // again; as the span is at least 1, the loop moves on.
        r += span;
    }
}

void AlignColumnsRight(CSpread7& grid, int first, int last)
{
    grid.SetColumnsHAlign({first, last}, CSpread7::AlignRight);
}

}  // namespace torva
