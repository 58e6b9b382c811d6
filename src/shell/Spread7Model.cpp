/*
 * Keeps the texts, attributes and captions of a grid and serves them to Qt views through the item
 * model interface. Typed and pasted texts pass through CellInput, which judges them by the cell's
 * type, before StoreText writes them; StoreText itself checks only the range. Row and column
 * changes keep the text, attribute and caption containers in step with m_cols and m_rows, between
 * Qt's begin and end calls. While m_suspended is set, data and header change signals are dropped,
 * not queued, so the code that clears it has to announce the changes, for instance with AllChanged
 * and HeadersChanged.
 */
#include "shell/Spread7Model.h"

#include <QBrush>

#include <algorithm>
#include <cmath>

#include "document/NumberText.h"
#include "shell/ShellText.h"
#include "shell/UiServices.h"

namespace {

// Bijective base 26: there is no zero digit, hence the c - 1 in both steps. For 27, c starts as
// 28, gives B and leaves 1, which gives A, so the result is "AB"; 25 gives "Z" and 26 "AA".
QString ColumnLetters(int c)  // 0-based
{
    QString s;
    ++c;
    while (c > 0) {
        const int m = (c - 1) % 26;
        s.prepend(QChar(u'A' + m));
        c = (c - 1) / 26;
    }
    return s;
}

}  // namespace

// Works in 1-based addresses, unlike the model's own methods. A dimension is widened only when
// both of its ends are -1: columns -1, -1 with rows 5, 2 in a grid of 4 columns become columns 1
// to 4, rows 2 to 5.
CellBlock NormalizeSelection(int c1, int r1, int c2, int r2, int columns, int rows)
{
    if (c1 == -1 && c2 == -1) {
        c1 = 1;
        c2 = columns;
    }
    if (r1 == -1 && r2 == -1) {
        r1 = 1;
        r2 = rows;
    }
    return {std::min(c1, c2), std::min(r1, r2), std::max(c1, c2), std::max(r1, r2)};
}

// Starts from the column's attributes and lays the fields set for the cell over them. A row beyond
// the grid is allowed and yields the column's attributes, which PlanPaste relies on for rows still
// to be added.
CellAttr CSpread7Model::Attr(int c, int r) const
{
    CellAttr a;
    if (c >= 0 && c < static_cast<int>(m_colAttr.size()))
        a = m_colAttr[static_cast<std::size_t>(c)];
    auto it = m_cellAttr.find(Key(c, r));
    if (it != m_cellAttr.end())
        a.MergeFrom(it->second);
    return a;
}

QString CSpread7Model::Text(int c, int r) const
{
    return InRange(c, r) ? m_text[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] : QString();
}

// Neither the lock nor the cell type is checked here; callers do that. Qt compares a null and an
// empty string as equal, so emptying an empty cell counts as no change.
bool CSpread7Model::StoreText(int c, int r, const QString& text, bool quiet)
{
    if (!InRange(c, r))
        return false;
    QString& cell = m_text[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
    if (cell == text)
        return false;
    cell = text;
    if (!quiet && !m_suspended) {
        const QModelIndex i = index(r, c);
        emit dataChanged(i, i);
    }
    return true;
}

// Clamping lets callers pass a block that reaches past the grid. The test for an empty grid must
// come first, because std::clamp needs an upper limit that is not below the lower one.
void CSpread7Model::Changed(int c1, int r1, int c2, int r2)
{
    if (m_suspended || m_rows == 0 || m_cols == 0)
        return;
    c1 = std::clamp(c1, 0, m_cols - 1);
    c2 = std::clamp(c2, 0, m_cols - 1);
    r1 = std::clamp(r1, 0, m_rows - 1);
    r2 = std::clamp(r2, 0, m_rows - 1);
    emit dataChanged(index(r1, c1), index(r2, c2));
}

void CSpread7Model::HeadersChanged()
{
    if (m_suspended)
        return;
    // Without sections the last index would be -1, so an empty dimension is not announced.
    if (m_cols > 0)
        emit headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
    if (m_rows > 0)
        emit headerDataChanged(Qt::Vertical, 0, m_rows - 1);
}

void CSpread7Model::SetCols(int n)
{
    n = std::max(0, n);
    if (n == m_cols)
        return;
    if (n > m_cols) {
        beginInsertColumns({}, m_cols, n - 1);
        // Only the added columns get the new vector of m_rows empty texts; existing columns keep
        // theirs. Each column must hold exactly m_rows texts, since Text indexes it after checking
        // only InRange.
        m_text.resize(static_cast<std::size_t>(n), std::vector<QString>(static_cast<std::size_t>(m_rows)));
        m_colAttr.resize(static_cast<std::size_t>(n));
        m_colHeader.resize(static_cast<std::size_t>(n));
        m_cols = n;
        endInsertColumns();
    } else {
        beginRemoveColumns({}, n, m_cols - 1);
        m_text.resize(static_cast<std::size_t>(n));
        m_colAttr.resize(static_cast<std::size_t>(n));
        m_colHeader.resize(static_cast<std::size_t>(n));
        // Cell attributes are keyed by column, so entries left behind would reappear on new
        // columns if the grid grew again.
        std::erase_if(m_cellAttr, [n](const auto& kv) { return KeyCol(kv.first) >= n; });
        m_cols = n;
        endRemoveColumns();
    }
}

void CSpread7Model::SetRows(int n)
{
    n = std::max(0, n);
    if (n > m_rows)
        InsertRowsAt(m_rows, n - m_rows);
    else if (n < m_rows)
        RemoveRowsAt(n, m_rows - n);
}

// r may equal m_rows, which appends. The new rows have no cell attributes of their own and so show
// those of their columns.
void CSpread7Model::InsertRowsAt(int r, int count)
{
    if (count <= 0 || r < 0 || r > m_rows)
        return;
    beginInsertRows({}, r, r + count - 1);
    for (auto& col : m_text)
        col.insert(col.begin() + r, static_cast<std::size_t>(count), QString());
    ShiftRows(r, count);
    m_rows += count;
    endInsertRows();
}

void CSpread7Model::RemoveRowsAt(int r, int count)
{
    if (r < 0 || r >= m_rows || count <= 0)
        return;
    // Cut to the rows that exist, as the range given to beginRemoveRows and the erase below must
    // not pass the end: with 10 rows, removing 5 from row 8 removes 2.
    count = std::min(count, m_rows - r);
    beginRemoveRows({}, r, r + count - 1);
    for (auto& col : m_text)
        col.erase(col.begin() + r, col.begin() + r + count);
    // The removed rows' attributes and captions must go before ShiftRows runs. With rows 2 and 3
    // removed, row 4 moves to row 2, and an entry still there would win, because merge and emplace
    // do not overwrite.
    std::erase_if(m_cellAttr, [r, count](const auto& kv) {
        const int row = KeyRow(kv.first);
        return row >= r && row < r + count;
    });
    for (auto it = m_rowHeader.begin(); it != m_rowHeader.end();)
        it = (it->first >= r && it->first < r + count) ? m_rowHeader.erase(it) : std::next(it);
    ShiftRows(r + count, -count);
    m_rows -= count;
    endRemoveRows();
}

// Changes neither the texts nor m_rows; the callers do that. When by is negative, the rows moved
// into must already be free of entries.
void CSpread7Model::ShiftRows(int from, int by)
{
    // Moved entries are collected apart, since inserting into the map while walking it could
    // rehash it or bring a shifted entry up a second time.
    std::unordered_map<quint64, CellAttr> moved;
    for (auto it = m_cellAttr.begin(); it != m_cellAttr.end();) {
        const int row = KeyRow(it->first);
        if (row >= from) {
            moved.emplace(Key(KeyCol(it->first), row + by), std::move(it->second));
            it = m_cellAttr.erase(it);
        } else {
            ++it;
        }
    }
    m_cellAttr.merge(moved);
    std::unordered_map<int, QString> headers;
    for (auto& [row, text] : m_rowHeader)
        headers.emplace(row >= from ? row + by : row, std::move(text));
    m_rowHeader = std::move(headers);
}

QVariant CSpread7Model::data(const QModelIndex& index, int role) const
{
    const int c = index.column(), r = index.row();
    if (!InRange(c, r))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        // A check box has no display text, so only the box is drawn; its stored text is still
        // available for editing.
        if (Type(c, r) == Spread7Cells::TypeCheckBox)
            return role == Qt::EditRole ? QVariant(Text(c, r)) : QVariant();
        return Text(c, r);
    }
    case Qt::CheckStateRole:
        if (Type(c, r) == Spread7Cells::TypeCheckBox)
            return Text(c, r) == QLatin1String("1") ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::BackgroundRole: {
        const CellAttr a = Attr(c, r);
        // The lock colour, when one is set, takes precedence over the cell's own colour.
        if (a.lock.value_or(false) && m_lockBack)
            return QBrush(torva::ToQColor(*m_lockBack));
        if (a.back)
            return QBrush(torva::ToQColor(*a.back));
        return {};
    }
    case Qt::ForegroundRole: {
        const CellAttr a = Attr(c, r);
        if (a.fore)
            return QBrush(torva::ToQColor(*a.fore));
        return {};
    }
    case Qt::TextAlignmentRole: {
        const CellAttr a = Attr(c, r);
        const int type = a.type.value_or(Spread7Cells::TypeText);
        // An explicit alignment wins; otherwise numbers go right, check boxes to the centre and
        // everything else left.
        const int align = a.align.value_or(type == Spread7Cells::TypeNumber ? Spread7Cells::AlignRight
                                           : type == Spread7Cells::TypeCheckBox ? Spread7Cells::AlignCenter
                                                                            : Spread7Cells::AlignLeft);
        const Qt::Alignment h = align == Spread7Cells::AlignRight ? Qt::AlignRight
                                : align == Spread7Cells::AlignCenter ? Qt::AlignHCenter
                                                                 : Qt::AlignLeft;
        return QVariant::fromValue(h | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

bool CSpread7Model::IsColourSwatch(int c, int r) const
{
    if (!InRange(c, r))
        return false;
    const CellAttr a = Attr(c, r);
    // Mirrors the precedence in data: where the lock colour is shown, the cell's own colour is not
    // visible and the cell is no swatch.
    const bool lockColoured = a.lock.value_or(false) && m_lockBack;
    return a.back && !lockColoured && Text(c, r).isEmpty() && Type(c, r) != Spread7Cells::TypeCheckBox;
}

QVariant CSpread7Model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::BackgroundRole && m_headerColor)
        return QBrush(torva::ToQColor(*m_headerColor));
    if (role != Qt::DisplayRole)
        return {};
    // A null column caption means none was set and falls back to letters, while an empty one that
    // is not null is shown as it is. For rows, the presence of an entry decides, and the fallback
    // is the 1-based row number.
    if (orientation == Qt::Horizontal) {
        if (section >= 0 && section < static_cast<int>(m_colHeader.size()) &&
            !m_colHeader[static_cast<std::size_t>(section)].isNull())
            return m_colHeader[static_cast<std::size_t>(section)];
        return ColumnLetters(section);
    }
    auto it = m_rowHeader.find(section);
    if (it != m_rowHeader.end())
        return it->second;
    return QString::number(section + 1);
}

// Takes 1-based addresses, with kHeader standing for the header row or column, and returns the
// same fallback captions that the view shows.
QString CSpread7Model::HeaderText(int c, int r) const
{
    if (c == Spread7Cells::kHeader && r == Spread7Cells::kHeader)
        return m_corner;
    if (r == Spread7Cells::kHeader)
        return headerData(c - 1, Qt::Horizontal, Qt::DisplayRole).toString();
    return headerData(r - 1, Qt::Vertical, Qt::DisplayRole).toString();
}

void CSpread7Model::SetHeaderText(int c, int r, const QString& text)
{
    if (c == Spread7Cells::kHeader && r == Spread7Cells::kHeader) {
        m_corner = text;
    } else if (r == Spread7Cells::kHeader) {
        if (c >= 1 && c <= m_cols) {
            // A null text is stored as a non-null one, because headerData takes null for a caption
            // that was never set.
            m_colHeader[static_cast<std::size_t>(c - 1)] = text.isNull() ? QStringLiteral("") : text;
            if (!m_suspended)
                emit headerDataChanged(Qt::Horizontal, c - 1, c - 1);
        }
    } else if (r >= 1 && r <= m_rows) {
        m_rowHeader[r - 1] = text;
        if (!m_suspended)
            emit headerDataChanged(Qt::Vertical, r - 1, r - 1);
    }
}

Qt::ItemFlags CSpread7Model::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int c = index.column(), r = index.row();
    // A locked cell can still be selected, and so copied, but offers neither an editor nor a check
    // box.
    if (Locked(c, r))
        return f;
    // Leaving out ItemIsEditable keeps the view from opening a text editor on a check box; its
    // state arrives in setData under CheckStateRole.
    if (Type(c, r) == Spread7Cells::TypeCheckBox)
        return f | Qt::ItemIsUserCheckable;
    return f | Qt::ItemIsEditable;
}

bool CSpread7Model::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int c = index.column(), r = index.row();
    if (!InRange(c, r) || Locked(c, r))
        return false;
    if (role == Qt::CheckStateRole && Type(c, r) == Spread7Cells::TypeCheckBox) {
        const bool checked = value.toInt() == Qt::Checked;
        // The result of StoreText is ignored, so m_onUserCheck runs for each check the user makes,
        // even if the text was already the same. m_onUserEdit below runs only when the text
        // changed.
        StoreText(c, r, checked ? QStringLiteral("1") : QStringLiteral("0"));
        if (m_onUserCheck)
            m_onUserCheck(c, r, checked ? 1 : 0);
        return true;
    }
    if (role != Qt::EditRole)
        return false;
    QString refusal;
    const std::optional<QString> text = CellInput(c, r, value.toString(), &refusal);
    if (!text) {
        // Kept as a member because setData can return only a bool; the view reads the reason from
        // there.
        m_refusal = refusal;
        Changed(c, r, c, r);  // the cell shows its stored text again
        return false;
    }
    if (StoreText(c, r, *text) && m_onUserEdit)
        m_onUserEdit(c, r);
    return true;
}
int CSpread7Model::DataRowCount() const
{
    int last = 0;
    for (const auto& column : m_text) {
        // Each column is searched from its bottom only down to the highest row found so far. If
        // the first column ends at row 5, the second is not searched below row 6 in number, as it
        // could not raise the result.
        for (int r = static_cast<int>(column.size()); r > last; --r) {
            if (!column[static_cast<std::size_t>(r - 1)].isEmpty()) {
                last = r;
                break;
            }
        }
    }
    return last;
}

// Empties locked cells too and leaves attributes and captions alone. One signal covers the whole
// grid.
void CSpread7Model::ClearTexts()
{
    for (auto& column : m_text)
        std::fill(column.begin(), column.end(), QString());
    AllChanged();
}

void CSpread7Model::ApplyToColumns(int c1, int c2, const AttrField& f)
{
    // f is opaque, so it is run on an empty CellAttr first to learn which fields it sets. Just
    // those are then cleared in the cells, letting the new column value show through; their other
    // fields stay. f therefore runs once more than there are columns, and c1 and c2 must lie
    // within the grid because m_colAttr is indexed unchecked.
    CellAttr probe;
    f(probe);
    for (int c = c1; c <= c2; ++c) {
        f(m_colAttr[static_cast<std::size_t>(c)]);
        for (auto& [key, attr] : m_cellAttr) {
            if (KeyCol(key) != c)
                continue;
            if (probe.back) attr.back.reset();
            if (probe.fore) attr.fore.reset();
            if (probe.lock) attr.lock.reset();
            if (probe.type) attr.type.reset();
            if (probe.align) attr.align.reset();
            if (probe.decimals) attr.decimals.reset();
            if (probe.showSep) attr.showSep.reset();
            if (probe.numMin) attr.numMin.reset();
            if (probe.numMax) attr.numMax.reset();
            if (probe.combo) attr.combo.reset();
        }
    }
    Changed(c1, 0, c2, m_rows - 1);
}

void CSpread7Model::ApplyToCells(const CellBlock& block, const AttrField& f)
{
    // The lookup creates an entry for each cell that has none, so a large block makes the sparse
    // map grow by as many entries.
    for (int c = block.c1; c <= block.c2; ++c)
        for (int r = block.r1; r <= block.r2; ++r)
            f(m_cellAttr[Key(c, r)]);
    Changed(block.c1, block.r1, block.c2, block.r2);
}

namespace {

QString BoundText(double value, const CellAttr& a)
{
    return a.decimals ? torva::FixedText(value, *a.decimals) : QString::number(value, 'g', 15);
}

}  // namespace

std::optional<QString> CSpread7Model::NumberCellText(int c, int r, const QString& text, QString* refusal) const
{
    // Text made only of blanks clears the cell and is not held against the bounds, even if zero
    // would lie outside them.
    if (text.trimmed().isEmpty())
        return text.isEmpty() ? text : QString();
    const CellAttr a = Attr(c, r);
    const QString normalized = torva::NormalizeNumberText(text);
    double v = 0.0;
    if (!torva::ReadNormalizedNumberText(normalized, v)) {
        if (refusal)
            *refusal = QStringLiteral("「%1」は数値ではありません。").arg(text.trimmed());
        return std::nullopt;
    }
    // Both bounds are inclusive and compared with the number as read, before it is formatted with
    // the cell's decimals. With bounds 0 and 10, 10 is accepted and 10.4 refused, even in a cell
    // without decimal places.
    if ((a.numMin && v < *a.numMin) || (a.numMax && v > *a.numMax)) {
        if (refusal) {
            *refusal = QStringLiteral("%1 は入力できる範囲の外です。").arg(normalized);
            // The permitted range is spelled out only when both ends exist; with a single bound
            // the message stays general.
            if (a.numMin && a.numMax)
                *refusal += QStringLiteral("\n%1 から %2 までの数値を入力してください。")
                                .arg(BoundText(*a.numMin, a), BoundText(*a.numMax, a));
        }
        return std::nullopt;
    }
    return a.decimals ? torva::FixedText(v, *a.decimals) : normalized;
}

std::optional<QString> CSpread7Model::CellInput(int c, int r, const QString& text, QString* refusal) const
{
    const CellAttr a = Attr(c, r);
    switch (a.type.value_or(Spread7Cells::TypeText)) {
    case Spread7Cells::TypeCheckBox:
        return text.trimmed() == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
    case Spread7Cells::TypeComboBox:
        // Empty text is accepted even if the list lacks it, so a combo cell can be cleared.
        // Without a list, it is the only text accepted.
        if (text.isEmpty() || (a.combo && a.combo->contains(text)))
            return text;
        if (refusal)
            *refusal = QStringLiteral("「%1」は選べる値にありません。").arg(text);
        return std::nullopt;
    case Spread7Cells::TypeNumber:
        return NumberCellText(c, r, text, refusal);
    default:
        return text;
    }
}

// Tabs or line breaks inside a text are not quoted, so such a cell splits into several when
// PlanPaste reads the block back.
QString CSpread7Model::BlockText(const CellBlock& block) const
{
    QString out;
    for (int r = block.r1; r <= block.r2; ++r) {
        for (int c = block.c1; c <= block.c2; ++c) {
            if (c > block.c1)
                out += u'\t';
            out += Text(c, r);
        }
        out += QStringLiteral("\r\n");
    }
    return out;
}

// Stores quietly and announces the block once at the end, instead of one signal per cell. The
// returned pairs are column, row, in row order.
std::vector<std::pair<int, int>> CSpread7Model::ClearBlock(const CellBlock& block)
{
    std::vector<std::pair<int, int>> changed;
    for (int r = block.r1; r <= block.r2; ++r)
        for (int c = block.c1; c <= block.c2; ++c)
            if (!Locked(c, r) && StoreText(c, r, QString(), true))
                changed.emplace_back(c, r);
    Changed(block.c1, block.r1, block.c2, block.r2);
    return changed;
}

CSpread7Model::PasteResult CSpread7Model::PlanPaste(int startCol, int startRow, QString text, int extraRows) const
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    // A closing line break leaves one empty last part, which is not a line: "a\nb\n" counts as two
    // lines. Empty text gives no lines at all, and only one such part is dropped.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    PasteResult plan;
    // With 10 rows, a start at row 8 and 5 lines, 2 lines fit and linesLeftOut becomes 3; with
    // extraRows 2, 4 fit and 1 is left out.
    const int lineCount =
        std::min<int>(static_cast<int>(lines.size()), std::max(0, m_rows + std::max(0, extraRows) - startRow));
    plan.linesLeftOut = static_cast<int>(lines.size()) - lineCount;
    for (int i = 0; i < lineCount; ++i) {
        const int r = startRow + i;
        const QStringList parts = lines[i].split(u'\t');
        // The difference is negative for a line that fits, and the maximum with the earlier value,
        // initially 0, hides that. With 4 columns and a start at column 3, a line of 3 parts
        // leaves out 2.
        plan.columnsLeftOut =
            std::max(plan.columnsLeftOut, static_cast<int>(parts.size()) - std::max(0, m_cols - startCol));
        for (int j = 0; j < parts.size() && startCol + j < m_cols; ++j) {
            const int c = startCol + j;
            // Skipped before the check, so text meant for a locked cell can never refuse the
            // paste.
            if (Locked(c, r))
                continue;
            QString refusal;
            const std::optional<QString> cell = CellInput(c, r, parts[j], &refusal);
            if (!cell) {
                plan.refusal = refusal;
                plan.refusedColumn = c;
                plan.refusedRow = r;
                // Planning has stored nothing yet, so dropping the planned cells is enough to
                // leave the grid untouched.
                plan.cells.clear();
                return plan;
            }
            plan.cells.push_back({{c, r}, *cell});
        }
    }
    return plan;
}

CSpread7Model::PasteResult CSpread7Model::PasteText(int startCol, int startRow, QString text)
{
    PasteResult result = PlanPaste(startCol, startRow, std::move(text));
    // A non-empty message is the sign of refusal, so each refusal in CellInput has to supply one.
    if (!result.refusal.isEmpty())
        return result;
    // lastRow begins one above the start, so that a plan without cells, for example when all
    // targets are locked, sends no signal.
    int lastCol = startCol, lastRow = startRow - 1;
    for (const auto& [at, cell] : result.cells) {
        // result.cells lists what was planned, result.changed only the cells whose text really
        // differed.
        if (StoreText(at.first, at.second, cell, true))
            result.changed.push_back(at);
        lastCol = std::max(lastCol, at.first);
        lastRow = std::max(lastRow, at.second);
    }
    if (lastRow >= startRow)
        Changed(startCol, startRow, lastCol, lastRow);
    return result;
}
