#pragma once
// Column widths that let a grid show its texts whole: a column as wide as its widest text (caption
// or cell) with the cell margins, and the room a grid has for its columns.
#include <QString>
#include <QStringList>

class CSpread7;
class QFontMetrics;

namespace torva {

// The width of a column that shows the text whole in the font, margins included.
int ColumnWidthFor(const QFontMetrics& metrics, const QString& text);
// The width a column needs for its caption (in the header font) and its cell texts (in the cell font).
int ColumnWidthFor(const CSpread7& grid, const QString& caption, const QStringList& cells);
// The width of the row captions' column that shows every text whole (in the header font).
int RowCaptionWidthFor(const CSpread7& grid, const QStringList& captions);
// The width a grid has for its columns: inside its frame, less the row captions when they are
// shown, and less the room of a vertical scroll bar when one is to be expected.
int ColumnRoom(const CSpread7& grid, bool verticalScrollBar);
// Widens every column but `givingWay` (1-based) where its caption needs it and gives `givingWay`
// the room that is left, so that the columns fill the grid's width without a horizontal scroll bar.
void FitColumnsToRoom(CSpread7& grid, int givingWay, bool verticalScrollBar);
// The height that shows the caption row and every row whole inside the frame: at that height the
// grid needs no vertical scroll bar.
int HeightForRows(const CSpread7& grid);
// Lets the texts of the column wrap onto further lines and makes each row as high as its text in
// that column needs, never lower than the grid's usual row height.
void FitRowsToWrappedColumn(CSpread7& grid, int column);
// Aligns the cells of the columns first to last right, as numbers stand (rows added later too).
void AlignColumnsRight(CSpread7& grid, int first, int last);

}  // namespace torva
