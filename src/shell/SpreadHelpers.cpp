/*
 * Gives pages cell access by column and row, and turns typed or pasted number texts into a form
 * that can be read strictly. The helpers that take an address move the grid's current cell there
 * and leave it there, so a later SpreadGetValue or SpreadGetText reads that cell. Number reading
 * runs in two steps, NormalizeNumberText and then ReadNormalizedNumberText, which callers can also
 * use separately when they need the normalised text itself.
 */
#include "shell/SpreadHelpers.h"

#include <algorithm>
#include <cmath>
#include <clocale>
#include <cstdarg>
#include <locale.h>

#include <QRegularExpression>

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

double SpreadGetDouble(CSpread7& grid, int column, int row) { return SpreadGetDoubleOr(grid, column, row, kNoValue); }

// Only a text of length zero gives the default; one of blanks goes on to LeadingDouble.
double SpreadGetDoubleOr(CSpread7& grid, int column, int row, double defaultValue)
{
    const QString text = SpreadGetCellText(grid, column, row);
    if (text.isEmpty())
        return defaultValue;
    return torva::LeadingDouble(text);
}

int SpreadGetInt(CSpread7& grid, int row)
{
    QString text = SpreadGetCellText(grid, 1, row);
    // Commas go before the empty test, so "1,234" is read from "1234" and a lone "," counts as
    // empty.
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

// The sentinel is compared exactly, so it must be passed on as kNoValue and not computed with.
// With an empty emptyText, SpreadGetDouble gives it back.
void SpreadSetDouble(CSpread7& grid, int column, int row, int decimals, const QString& emptyText, double value)
{
    SpreadSetCellText(grid, column, row, value == kNoValue ? emptyText : torva::FixedText(value, decimals));
}

void SpreadSetInt(CSpread7& grid, int row, int value, const QString& emptyText)
{
    SpreadSetCellText(grid, 1, row, value == kNoInteger ? emptyText : QString::number(value));
}

// Flags other than 1, such as 2 or -1, are written as "0".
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
    // The thread's former locale is put back before returning; otherwise its later formatting
    // would stay in the C locale.
    locale_t previous = uselocale(cLocale);
    va_list args;
    va_start(args, format);
    const int result = std::vswprintf(buffer, 256, format, args);
    va_end(args);
    uselocale(previous);
    // On failure the buffer may not be terminated, so its last character is set to end any later
    // read.
    if (result < 0)
        buffer[255] = L'\0';
    return result;
}

QChar AsciiNumberChar(QChar c)
{
    const char16_t u = c.unicode();
    // The full-width digits are consecutive: 0xFF15 is 5 above 0xFF10 and gives "5".
    if (u >= 0xFF10 && u <= 0xFF19)
        return QChar(char16_t(u'0' + (u - 0xFF10)));
    switch (u) {
    case 0xFF0E: return u'.';
    case 0xFF0C: return u',';
    case 0xFF0B: return u'+';
    case 0xFF0D:  // full-width hyphen-minus
    case 0x2212:  // minus sign
    case 0x30FC:  // the long vowel mark that the kana input gives for the minus key
        return u'-';
    case 0xFF45: return u'e';
    case 0xFF25: return u'E';
    default: return c;
    }
}

namespace {

bool IsBlank(QChar c) { return c.isSpace() || c.unicode() == 0x3000; }

QString TrimBlanks(const QString& text)
{
    qsizetype a = 0, b = text.size();
    while (a < b && IsBlank(text[a])) ++a;
    while (b > a && IsBlank(text[b - 1])) --b;
    return text.mid(a, b - a);
}

// Opening and closing forms are not told apart, so a pair may mix them.
bool IsQuote(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'"' || u == 0xFF02 || u == 0x201C || u == 0x201D || u == u'\'' || u == 0x2018 || u == 0x2019;
}

}  // namespace

// The characters are converted first, so that the steps after it need to know only the ASCII
// signs.
QString NormalizeNumberText(const QString& text)
{
    QString t = text;
    for (QChar& c : t) c = AsciiNumberChar(c);
    t = TrimBlanks(t);
    // The length test keeps a single quote mark from counting as both ends. Blanks inside the
    // quotes are trimmed as well.
    if (t.size() >= 2 && IsQuote(t.front()) && IsQuote(t.back())) t = TrimBlanks(t.mid(1, t.size() - 2));
    // Commas go only when each group after the first has three digits: "1,234.5" becomes "1234.5",
    // while "12,34" keeps its comma.
    static const QRegularExpression grouped(QStringLiteral("^[-+]?[0-9]{1,3}(,[0-9]{3})+(\\.[0-9]*)?([eE][-+]?[0-9]+)?$"));
    if (t.contains(u',') && grouped.match(t).hasMatch()) t.remove(u',');
    return t;
}

bool ReadNumberText(const QString& text, double& value) { return ReadNormalizedNumberText(NormalizeNumberText(text), value); }

// The scan must end at the last character, so a number followed by other text is refused. value is
// left untouched on failure.
bool ReadNormalizedNumberText(const QString& normalized, double& value)
{
    const std::u16string_view t(reinterpret_cast<const char16_t*>(normalized.utf16()),
                                static_cast<std::size_t>(normalized.size()));
    std::size_t pos = 0;
    double v = 0.0;
    if (t.empty() || !torva::ScanDouble(t, pos, v) || pos != t.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
}
