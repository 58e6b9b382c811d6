#pragma once
// The small cell helpers with which pages and dialogs read and write grid cells. Numbers are shown
// and read with "." as the decimal point whatever the user's locale; the no-value sentinels map
// onto empty cells.
#include <QString>
#include <cwchar>

class CSpread7;

// Value (check boxes "1" / "0") and text of the grid's current cell.
QString SpreadGetValue(const CSpread7& grid);
QString SpreadGetText(const CSpread7& grid);
QString SpreadGetCellText(CSpread7& grid, int column, int row);
// The cell's number; -9e32 (or the default) when the cell is empty; 0.0 for a text without a number.
double SpreadGetDouble(CSpread7& grid, int column, int row);
double SpreadGetDoubleOr(CSpread7& grid, int column, int row, double defaultValue);
// The integer in column 1 of the row after every "," is removed; -2147483648 when empty.
int SpreadGetInt(CSpread7& grid, int row);
void SpreadSetCellText(CSpread7& grid, int column, int row, const QString& text);
// The empty text for -9e32, else the value with the number of decimals.
void SpreadSetDouble(CSpread7& grid, int column, int row, int decimals, const QString& emptyText, double value);
// Column 1: the empty text for -2147483648, else "%d".
void SpreadSetInt(CSpread7& grid, int row, int value, const QString& emptyText);
// Writes the value "1" when the flag equals 1, else "0".
void SpreadSetCheck(CSpread7& grid, int column, int row, int flag);
void SpreadSetCellBackColor(CSpread7& grid, int column, int row, unsigned colour);
// The selected block, ordered, with whole rows or columns widened to the grid's size.
void SpreadGetSelectedBlock(const CSpread7& grid, int& firstColumn, int& firstRow, int& lastColumn, int& lastRow);

// Formats into a buffer of 256 wide characters (bounded, numbers always with "."); returns the
// result of vswprintf (negative when the text did not fit).
int FormatToBuffer(wchar_t (&buffer)[256], const wchar_t* format, ...);
