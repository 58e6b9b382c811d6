#pragma once
// Checks that a grid shows texts whole: the text's width in the font the grid draws it with, with
// three pixels of margin on either side, is no wider than its column; and that the columns fit the
// grid without a horizontal scroll bar.
#include <QFontMetrics>
#include <QRect>
#include <QHeaderView>
#include <QScrollBar>
#include <QString>

#include "shell/Spread7.h"

namespace gridfit {

inline constexpr int kMargins = 6;

inline int TextWidth(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest + kMargins;
}

// The caption of column c (1-based) fits its column.
inline bool CaptionFits(const CSpread7& grid, int c)
{
    return TextWidth(grid.horizontalHeader()->fontMetrics(), grid.CellText(c, CSpread7::kHeader)) <=
           grid.columnWidth(c - 1);
}

// The text of cell (c, r) fits its column.
inline bool CellFits(const CSpread7& grid, int c, int r)
{
    return TextWidth(grid.fontMetrics(), grid.CellText(c, r)) <= grid.columnWidth(c - 1);
}

// The text of cell (c, r) shows whole over the lines the grid wraps it onto: the grid wraps, and
// the wrapped text is no higher than the row.
inline bool WrappedCellFits(const CSpread7& grid, int c, int r)
{
    const QRect box = grid.fontMetrics().boundingRect(QRect(0, 0, grid.columnWidth(c - 1) - kMargins, 100000),
                                                      Qt::TextWordWrap | Qt::AlignLeft, grid.CellText(c, r));
    return grid.wordWrap() && box.width() <= grid.columnWidth(c - 1) - kMargins && box.height() <= grid.rowHeight(r - 1);
}

// The text fits the row captions' column.
inline bool RowCaptionFits(const CSpread7& grid, const QString& text)
{
    return TextWidth(grid.verticalHeader()->fontMetrics(), text) <= grid.verticalHeader()->width();
}

// The columns, the row captions and a vertical scroll bar fit inside the grid's frame.
inline bool ColumnsFitWidth(const CSpread7& grid, bool verticalScrollBar)
{
    int used = 2 * grid.frameWidth();
    if (!grid.verticalHeader()->isHidden())
        used += grid.verticalHeader()->width();
    for (int c = 0; c < grid.model()->columnCount(); ++c)
        used += grid.columnWidth(c);
    if (verticalScrollBar)
        used += grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
    return used <= grid.width();
}

// The caption row and every row fit inside the grid's frame, so that it needs no vertical scroll bar.
inline bool RowsFitHeight(const CSpread7& grid)
{
    int used = 2 * grid.frameWidth();
    if (!grid.horizontalHeader()->isHidden())
        used += grid.horizontalHeader()->sizeHint().height();
    for (int r = 0; r < grid.model()->rowCount(); ++r)
        used += grid.rowHeight(r);
    return used <= grid.height();
}

}  // namespace gridfit
