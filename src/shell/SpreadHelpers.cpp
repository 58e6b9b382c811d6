/*
 * Reads and writes grid cells as text, whole numbers, decimals, check states and colours, and
 * formats numbers independently of the locale. Cell access goes through the grid's current row and
 * column, so these helpers set both first and do not put them back; a caller that relies on the
 * current cell must set it again.
 */
#include "shell/SpreadHelpers.h"

#include <algorithm>
#include <cmath>
#include <clocale>
#include <cstdarg>
#include <locale.h>

#include "document/NumberText.h"
#include "document/Types.h"
#include "shell/ShellText.h"
#include "shell/Spread7.h"
#include "shell/UiServices.h"

QString SpreadGetValue(const CSpread7& grid) { return grid.GetValue(); }

QString SpreadGetText(const CSpread7& grid) { return grid.GetText(); }

QString SpreadGetCellText(CSpread7& grid, int column, int row)
{
    grid.SetRow(row);
    grid.SetCol(column);
    return grid.GetText();
}

// An empty cell reads as kNoValue, which SpreadSetDouble turns back into its empty text, so a
// missing value survives a round trip.
double SpreadGetDouble(CSpread7& grid, int column, int row) { return SpreadGetDoubleOr(grid, column, row, kNoValue); }

double SpreadGetDoubleOr(CSpread7& grid, int column, int row, double defaultValue)
{
    const QString text = SpreadGetCellText(grid, column, row);
    if (text.isEmpty())
        return defaultValue;
    return torva::LeadingDouble(text);
}

// Works on column 1 only. Commas are removed first, so "1,234" is read as 1234 and a text of
// nothing but commas counts as empty.
int SpreadGetInt(CSpread7& grid, int row)
{
    QString text = SpreadGetCellText(grid, 1, row);
    text.remove(u',');
    if (text.isEmpty())
        return kNoInteger;
    return torva::LeadingInt(text);
}

void SpreadSetCellText(CSpread7& grid, int column, int row, const QString& text)
{
    grid.SetRow(row);
    grid.SetCol(column);
    grid.SetText(text);
}

void SpreadSetDouble(CSpread7& grid, int column, int row, int decimals, const QString& emptyText, double value)
{
    SpreadSetCellText(grid, column, row, value == kNoValue ? emptyText : torva::FixedText(value, decimals));
}

void SpreadSetInt(CSpread7& grid, int row, int value, const QString& emptyText)
{
    SpreadSetCellText(grid, 1, row, value == kNoInteger ? emptyText : QString::number(value));
}

// Any flag other than 1 is stored as "0".
void SpreadSetCheck(CSpread7& grid, int column, int row, int flag)
{
    grid.SetRow(row);
    grid.SetCol(column);
    grid.SetValue(flag == 1 ? QStringLiteral("1") : QStringLiteral("0"));
}

void SpreadSetCellBackColor(CSpread7& grid, int column, int row, unsigned colour)
{
    grid.SetRow(row);
    grid.SetCol(column);
    grid.SetBackColor(colour);
}

void SpreadGetSelectedBlock(const CSpread7& grid, int& firstColumn, int& firstRow, int& lastColumn, int& lastRow)
{
    const CellBlock b = grid.SelectedBlock();
    firstColumn = b.c1;
    firstRow = b.r1;
    lastColumn = b.c2;
    lastRow = b.r2;
}

int FormatToBuffer(wchar_t (&buffer)[256], const wchar_t* format, ...)
{
    // The C locale for this thread only, so that the process locale never changes the numbers.
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    // uselocale affects only the calling thread; the previous locale must be restored before
    // returning, or the caller's later formatting would change.
    locale_t previous = uselocale(cLocale);
    va_list args;
    va_start(args, format);
    const int result = std::vswprintf(buffer, 256, format, args);
    va_end(args);
    uselocale(previous);
    // vswprintf returns a negative value when the text and its terminator do not fit into 256
    // characters. The last element is then terminated so the buffer stays bounded, and the caller
    // still receives the negative result.
    if (result < 0)
        buffer[255] = L'\0';
    return result;
}
