/*
 * Puts an interface with one-based cells over a zero-based table model. Programs choose a cell, or
 * in block mode a rectangle, through the column and row members, and the setters then work on that
 * target; -1 stands for a whole dimension. User input takes another way: edit announces an editor
 * before opening it, and closeEditor ends it, reports refused input and moves on. Moves by key or
 * mouse ask LeaveCell first, while moves by the program do not. The edit-state members tie these
 * steps together, so their order matters.
 */
#include "shell/Spread7.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>

#include <algorithm>
#include <climits>
#include <utility>

#include "shell/Spread7Delegate.h"
#include "shell/UiServices.h"

CSpread7::CSpread7(QWidget* parent) : QTableView(parent)
{
    m_model = new CSpread7Model;
    // setModel does not make the view the owner, so the parent set here is what deletes the model
    // with the grid.
    m_model->setParent(this);
    m_delegate = new CSpread7Delegate(m_model, this);
    setModel(m_model);
    setItemDelegate(m_delegate);
    // A block of several lines pasted into an open editor is the grid's paste, not the cell's.
    m_delegate->m_onBlockPaste = [this] {
        // Calls the base class directly: this class's closeEditor would also emit the closing
        // event and could move to another cell before the paste.
        if (m_delegate->m_active)
            QTableView::closeEditor(m_delegate->m_active, QAbstractItemDelegate::RevertModelCache);
        m_editMode = false;
        RequestPaste();
    };
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(20);
    horizontalHeader()->setHighlightSections(false);

    m_model->m_onUserEdit = [this](int c, int r) {
        // Remembered until the editor closes, when EditModeChanged passes it on.
        if (m_editMode)
            m_editChanged = true;
        emit CellChanged(c + 1, r + 1);
    };
    m_model->m_onUserCheck = [this](int c, int r, int state) {
        emit CheckBoxClicked(c + 1, r + 1, static_cast<short>(state));
    };
    // The filters see a press on a header before the header acts on it, which lets eventFilter
    // refuse the move.
    verticalHeader()->viewport()->installEventFilter(this);
    horizontalHeader()->viewport()->installEventFilter(this);
    // The corner above the row captions shows the grid's caption.
    m_corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    if (m_corner)
        m_corner->installEventFilter(this);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit CellClicked(index.column() + 1, index.row() + 1);
    });
}

CSpread7::~CSpread7() = default;

int CSpread7::GetMaxCols() const { return m_model->m_cols; }
void CSpread7::SetMaxCols(int columns) { m_model->SetCols(columns); }
int CSpread7::GetMaxRows() const { return m_model->m_rows; }
void CSpread7::SetMaxRows(int rows) { m_model->SetRows(rows); }

int CSpread7::GetDataRowCnt() const { return m_model->DataRowCount(); }

CSpread7::Target CSpread7::WriteTarget() const
{
    if (!m_blockMode)
        return {m_col, m_row, m_col, m_row};
    // The corners may be given in any order: (5, 2) to (3, 4) becomes columns 3 to 5 and rows 2 to
    // 4.
    Target t{std::min(m_col, m_col2), std::min(m_row, m_row2), std::max(m_col, m_col2), std::max(m_row, m_row2)};
    // One end at -1 makes the dimension whole. Without this step, ends 3 and -1 would give the
    // range -1 to 3.
    if (m_col == -1 || m_col2 == -1)
        t.c1 = t.c2 = -1;
    if (m_row == -1 || m_row2 == -1)
        t.r1 = t.r2 = -1;
    return t;
}

// Applies f to the attributes of whole columns, or of each cell of the target.
void CSpread7::ForTarget(const AttrField& f)
{
    const Target t = WriteTarget();
    const int cols = m_model->m_cols, rows = m_model->m_rows;
    // The range is cut to the grid: columns 8 to 12 of a grid with 10 columns become 8 to 10,
    // handed to the model as 7 to 9.
    const int c1 = t.c1 == -1 ? 1 : std::max(1, t.c1), c2 = t.c1 == -1 ? cols : std::min(cols, t.c2);
    // Whole columns go to the model as columns, not cell by cell.
    if (t.r1 == -1) {
        m_model->ApplyToColumns(c1 - 1, c2 - 1, f);
        return;
    }
    const int r1 = std::max(1, t.r1), r2 = std::min(rows, t.r2);
    m_model->ApplyToCells({c1 - 1, r1 - 1, c2 - 1, r2 - 1}, f);
}

QString CSpread7::GetText() const { return CellText(m_col, m_row); }

void CSpread7::SetText(const QString& text)
{
    // Captions are written one at a time, even in block mode.
    if (!m_blockMode || m_col == kHeader || m_row == kHeader) {
        SetCellText(m_col, m_row, text);
        return;
    }
    const Target t = WriteTarget();
    const int c1 = t.c1 == -1 ? 1 : std::max(1, t.c1), c2 = t.c1 == -1 ? GetMaxCols() : std::min(GetMaxCols(), t.c2);
    const int r1 = t.r1 == -1 ? 1 : std::max(1, t.r1), r2 = t.r1 == -1 ? GetMaxRows() : std::min(GetMaxRows(), t.r2);
    // Unlike attributes, a text for whole columns is stored in every row of the grid. A single
    // change notice for the rectangle follows the loop.
    for (int c = c1; c <= c2; ++c)
        for (int r = r1; r <= r2; ++r)
            m_model->StoreText(c - 1, r - 1, text, true);
    m_model->Changed(c1 - 1, r1 - 1, c2 - 1, r2 - 1);
}

QString CSpread7::GetValue() const
{
    const QString text = GetText();
    // A check box reads as "0" for any text other than "1", an empty one included.
    if (m_col >= 1 && m_row >= 1 && m_model->Type(m_col - 1, m_row - 1) == TypeCheckBox)
        return text == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
    return text;
}

void CSpread7::SetValue(const QString& value) { SetText(value); }

COLORREF CSpread7::GetBackColor() const
{
    // A cell without a colour of its own reports the palette's colour.
    return m_model->Attr(m_col - 1, m_row - 1).back.value_or(torva::ToColorRef(palette().color(QPalette::Base)));
}
void CSpread7::SetBackColor(COLORREF colour) { ForTarget([colour](CellAttr& a) { a.back = colour; }); }
COLORREF CSpread7::GetForeColor() const
{
    return m_model->Attr(m_col - 1, m_row - 1).fore.value_or(torva::ToColorRef(palette().color(QPalette::Text)));
}
void CSpread7::SetForeColor(COLORREF colour) { ForTarget([colour](CellAttr& a) { a.fore = colour; }); }
bool CSpread7::GetLock() const { return m_model->Locked(m_col - 1, m_row - 1); }
void CSpread7::SetLock(bool locked) { ForTarget([locked](CellAttr& a) { a.lock = locked; }); }
void CSpread7::SetLockBackColor(COLORREF colour)
{
    m_model->m_lockBack = colour;
    m_model->AllChanged();
}
void CSpread7::SetShadowColor(COLORREF colour)
{
    m_model->m_headerColor = colour;
    const QColor q = torva::ToQColor(colour);
    horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: %1; }").arg(q.name()));
    verticalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: %1; }").arg(q.name()));
    m_model->HeadersChanged();
}
int CSpread7::GetCellType() const { return m_model->Type(m_col - 1, m_row - 1); }
void CSpread7::SetCellType(int type) { ForTarget([type](CellAttr& a) { a.type = type; }); }
void CSpread7::SetTypeHAlign(int align) { ForTarget([align](CellAttr& a) { a.align = align; }); }
void CSpread7::SetTypeNumberShowSep(int value) { ForTarget([value](CellAttr& a) { a.showSep = value; }); }
void CSpread7::SetTypeNumberMin(double value) { ForTarget([value](CellAttr& a) { a.numMin = value; }); }
void CSpread7::SetTypeNumberMax(double value) { ForTarget([value](CellAttr& a) { a.numMax = value; }); }
void CSpread7::SetTypeNumberDecPlaces(int places) { ForTarget([places](CellAttr& a) { a.decimals = places; }); }
void CSpread7::SetTypeComboBoxList(const QStringList& items)
{
    // The cells of the target share one list; it is const, so no cell can change it for the
    // others.
    auto list = std::make_shared<const QStringList>(items);
    ForTarget([list](CellAttr& a) { a.combo = list; });
}

void CSpread7::ForColumns(ColumnRange range, const AttrField& f)
{
    // Borrows the block members to reach ForTarget and then puts the block mode back. The column
    // and row members keep the range, so a caller that goes on with a single cell must set them
    // again.
    const bool blockMode = m_blockMode;
    m_col = range.first;
    m_col2 = range.last;
    m_row = range.firstRow;
    m_row2 = range.lastRow;
    m_blockMode = true;
    ForTarget(f);
    m_blockMode = blockMode;
}

void CSpread7::SetColumnsLock(ColumnRange range, bool locked)
{
    ForColumns(range, [locked](CellAttr& a) { a.lock = locked; });
}
void CSpread7::SetColumnsBackColor(ColumnRange range, COLORREF colour)
{
    ForColumns(range, [colour](CellAttr& a) { a.back = colour; });
}
void CSpread7::SetColumnsForeColor(ColumnRange range, COLORREF colour)
{
    ForColumns(range, [colour](CellAttr& a) { a.fore = colour; });
}
void CSpread7::SetColumnsCellType(ColumnRange range, int type)
{
    ForColumns(range, [type](CellAttr& a) { a.type = type; });
}
void CSpread7::SetColumnsHAlign(ColumnRange range, int align)
{
    ForColumns(range, [align](CellAttr& a) { a.align = align; });
}
void CSpread7::SetColumnsNumberLimits(ColumnRange range, double minimum, double maximum)
{
    ForColumns(range, [minimum, maximum](CellAttr& a) {
        a.numMin = minimum;
        a.numMax = maximum;
    });
}
void CSpread7::SetColumnsNumberDecPlaces(ColumnRange range, int places)
{
    ForColumns(range, [places](CellAttr& a) { a.decimals = places; });
}
void CSpread7::SetColumnsComboBoxList(ColumnRange range, const QStringList& items)
{
    auto list = std::make_shared<const QStringList>(items);
    ForColumns(range, [list](CellAttr& a) { a.combo = list; });
}

int CSpread7::GetTypeComboBoxCurSel() const
{
    const CellAttr a = m_model->Attr(m_col - 1, m_row - 1);
    // -1 means that the cell has no list or that its text is not in it.
    return a.combo ? static_cast<int>(a.combo->indexOf(GetText())) : -1;
}
void CSpread7::SetTypeComboBoxCurSel(int index)
{
    const CellAttr a = m_model->Attr(m_col - 1, m_row - 1);
    // An index outside the list, such as -1, empties the cell.
    if (a.combo && index >= 0 && index < a.combo->size())
        SetText(a.combo->at(index));
    else
        SetText(QString());
}

void CSpread7::SetEditMode(bool on)
{
    // The call has three uses. While edit asks its handler, it only records the answer; otherwise
    // it closes the open editor without committing, or opens one on the current column and row.
    if (m_editBeginning) {
        m_editMode = on;  // read back by edit(): false refuses the edit
        return;
    }
    if (!on && m_editMode) {
        m_editMode = false;
        // The base class is called so that a close by the program emits no closing event and moves
        // nowhere.
        if (m_delegate->m_active)
            QTableView::closeEditor(m_delegate->m_active, QAbstractItemDelegate::RevertModelCache);
        return;
    }
    if (on && !m_editMode) {
        const QModelIndex index = m_model->index(m_row - 1, m_col - 1);
        if (index.isValid()) {
            // Opened by the program: no edit-mode event.
            setCurrentIndex(index);
            m_editMode = true;
            m_editChanged = false;
            // closeEditor needs this index when the user ends the edit, since its closing event
            // names the cell.
            m_editIndex = index;
            if (!QTableView::edit(index, AllEditTriggers, nullptr))
                m_editMode = false;
        }
    }
}

void CSpread7::SetReDraw(bool on)
{
    if (on == m_redraw)
        return;
    m_redraw = on;
    // Lifted or set before the refresh below, which catches up in one step with the changes made
    // while drawing was off.
    m_model->m_suspended = !on;
    viewport()->setUpdatesEnabled(on);
    if (on) {
        m_model->AllChanged();
        m_model->HeadersChanged();
        viewport()->update();
    }
}

void CSpread7::ClearCells() { m_model->ClearTexts(); }

void CSpread7::GetSelection(int, int& col, int& row, int& col2, int& row2) const
{
    const QItemSelection ranges = selectionModel() ? selectionModel()->selection() : QItemSelection();
    // With nothing selected the current cell counts as the selection; its numbers are 0 when there
    // is none.
    if (ranges.isEmpty()) {
        col = col2 = ActiveCol();
        row = row2 = ActiveRow();
        return;
    }
    int c1 = INT_MAX, r1 = INT_MAX, c2 = -1, r2 = -1;
    // Several separate ranges give the rectangle around them: cells (2, 2) and (4, 5) report
    // columns 2 to 4 and rows 2 to 5.
    for (const QItemSelectionRange& range : ranges) {
        c1 = std::min(c1, range.left());
        r1 = std::min(r1, range.top());
        c2 = std::max(c2, range.right());
        r2 = std::max(r2, range.bottom());
    }
    const bool allColumns = c1 == 0 && c2 == GetMaxCols() - 1;
    const bool allRows = r1 == 0 && r2 == GetMaxRows() - 1;
    col = c1 + 1;
    col2 = c2 + 1;
    row = r1 + 1;
    row2 = r2 + 1;
    // Whole rows or columns report -1 in the dimension they cover whole.
    const bool rowSelection = selectionModel()->isRowSelected(r1, {});
    const bool columnSelection = selectionModel()->isColumnSelected(c1, {});
    // In a grid of 10 columns and 20 rows, row 3 selected whole gives columns -1 and row 3; the
    // whole grid selected gives -1 throughout.
    if (allColumns && (rowSelection || allRows))
        col = col2 = -1;
    if (allRows && (columnSelection || allColumns))
        row = row2 = -1;
}

CellBlock CSpread7::SelectedBlock() const
{
    int c1, r1, c2, r2;
    GetSelection(0, c1, r1, c2, r2);
    return NormalizeSelection(c1, r1, c2, r2, GetMaxCols(), GetMaxRows());
}

void CSpread7::Copy()
{
    const CellBlock b = SelectedBlock();
    // Numbers below 1 name no cell and would turn into negative model indexes.
    if (b.c1 < 1 || b.r1 < 1)
        return;
    QApplication::clipboard()->setText(m_model->BlockText({b.c1 - 1, b.r1 - 1, b.c2 - 1, b.r2 - 1}));
}

void CSpread7::Cut()
{
    // The texts must reach the clipboard before the block is cleared.
    Copy();
    const CellBlock b = SelectedBlock();
    if (b.c1 < 1 || b.r1 < 1)
        return;
    for (auto [c, r] : m_model->ClearBlock({b.c1 - 1, b.r1 - 1, b.c2 - 1, b.r2 - 1}))
        emit CellChanged(c + 1, r + 1);
}

QPoint CSpread7::PasteStart() const
{
    // Paste begins at the selection's top left cell, else at the current cell, else at the first
    // one. In the point, x is the column and y the row.
    const CellBlock b = SelectedBlock();
    if (b.c1 >= 1 && b.r1 >= 1)
        return {b.c1, b.r1};
    if (ActiveCol() >= 1)
        return {ActiveCol(), ActiveRow()};
    return {1, 1};
}

void CSpread7::Paste()
{
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    const QPoint start = PasteStart();
    PasteText(text, start.x(), start.y());
}

bool CSpread7::CanPasteClipboard(int extraRows) const
{
    const QPoint start = PasteStart();
    // Only plans the paste and writes nothing; an empty refusal means that it would be accepted.
    // The start is the one Paste would use.
    return m_model->PlanPaste(start.x() - 1, start.y() - 1, QApplication::clipboard()->text(), extraRows)
        .refusal.isEmpty();
}

void CSpread7::PasteText(const QString& text, int column, int row)
{
    const CSpread7Model::PasteResult result = m_model->PasteText(column - 1, row - 1, text);
    // After a refusal no CellChanged goes out; the message names the cell in one-based numbers.
    if (!result.refusal.isEmpty()) {
        torva::MessageBox(QStringLiteral("%1 行 %2 列目: %3\n貼り付けを中止しました。")
                              .arg(result.refusedRow + 1)
                              .arg(result.refusedColumn + 1)
                              .arg(result.refusal),
                          torva::MessageIcon::Warning);
        return;
    }
    // Sent once the model has finished the paste, so a handler that reads neighbouring cells finds
    // the new texts there too.
    for (auto [c, r] : result.changed)
        emit CellChanged(c + 1, r + 1);
    const QString leftOut = torva::PasteLeftOutText(result.linesLeftOut, result.columnsLeftOut);
    if (!leftOut.isEmpty())
        torva::MessageBox(leftOut, torva::MessageIcon::Warning);
}

void CSpread7::RequestPaste()
{
    // A connected handler takes the paste over and must call Paste itself if it wants one; without
    // a handler the grid pastes at once.
    if (isSignalConnected(QMetaMethod::fromSignal(&CSpread7::PasteRequested)))
        emit PasteRequested();
    else
        Paste();
}

void CSpread7::DeleteRows(int row, int count) { m_model->RemoveRowsAt(row - 1, count); }

void CSpread7::InsertRows(int row, int count) { m_model->InsertRowsAt(row - 1, count); }

void CSpread7::SetActiveCell(int column, int row)
{
    const QModelIndex index = m_model->index(row - 1, column - 1);
    if (!index.isValid())
        return;
    // Goes straight to the selection model, so LeaveCell is not asked when the program moves.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

bool CSpread7::AddCellSpan(int column, int row, int columns, int rows)
{
    // The last covered cell must lie in the grid: with 10 columns, 2 columns from column 9 end at
    // 10 and fit, while 3 would end at 11.
    if (column < 1 || row < 1 || columns < 1 || rows < 1 || column + columns - 1 > GetMaxCols() ||
        row + rows - 1 > GetMaxRows())
        return false;
    // A single cell needs no span, so this counts as success without touching the view.
    if (columns == 1 && rows == 1)
        return true;
    // Qt takes the row before the column, the reverse of this method's order.
    setSpan(row - 1, column - 1, rows, columns);
    return true;
}

QString CSpread7::CellText(int column, int row) const
{
    if (column == kHeader || row == kHeader)
        return m_model->HeaderText(column, row);
    return m_model->Text(column - 1, row - 1);
}

void CSpread7::SetCellText(int column, int row, const QString& text)
{
    // Captions keep the caller's numbering; cell numbers are shifted by one for the model.
    if (column == kHeader || row == kHeader) {
        m_model->SetHeaderText(column, row, text);
        // The corner is painted by this class, so a new caption shows only after an explicit
        // update.
        if (column == kHeader && row == kHeader && m_corner)
            m_corner->update();
        return;
    }
    m_model->StoreText(column - 1, row - 1, text);
}

void CSpread7::SetColWidth(int column, int width)
{
    // The column of row captions is the vertical header, not a column of the table.
    if (column == kHeader)
        verticalHeader()->setFixedWidth(width);
    else
        setColumnWidth(column - 1, width);
}

bool CSpread7::CommitEditor()
{
    QWidget* editor = m_delegate->m_active;
    // Nothing open counts as success, so callers can ask without checking first.
    if (!editor || state() != EditingState || !m_editIndex.isValid())
        return true;
    const auto* line = qobject_cast<QLineEdit*>(editor);
    const int c = m_editIndex.column(), r = m_editIndex.row();
    // Judged before the commit, while the typed text is still in the editor. Only text typed into
    // a number cell can be refused here.
    const bool accepted = !line || m_model->Type(c, r) != TypeNumber || m_model->NumberCellText(c, r, line->text());
    commitData(editor);
    // With no hint the grid stays on the cell; the closing event and a refusal message still come
    // from closeEditor.
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return accepted;
}

// 0 means that there is no current cell; the row below follows the same rule.
int CSpread7::ActiveCol() const { return currentIndex().isValid() ? currentIndex().column() + 1 : 0; }
int CSpread7::ActiveRow() const { return currentIndex().isValid() ? currentIndex().row() + 1 : 0; }

bool CSpread7::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (!index.isValid() || m_editBeginning)
        return false;
    // Worked out beforehand, so the opening event goes out only for a call that should open an
    // editor. Other triggers, such as a mere change of the current cell, go to the base class.
    const bool opensEditor = (m_model->flags(index) & Qt::ItemIsEditable) && state() != EditingState &&
                             ((trigger & editTriggers()) || trigger == AllEditTriggers);
    if (!opensEditor)
        return QTableView::edit(index, trigger, event);
    m_editMode = true;
    m_editChanged = false;
    // While the handler runs, SetEditMode only stores its wish and a nested edit is turned away. A
    // handler that calls SetEditMode(false) thus leaves the mode off, and no editor opens.
    m_editBeginning = true;
    emit EditModeChanged(index.column() + 1, index.row() + 1, 1, false);
    m_editBeginning = false;
    if (!m_editMode)
        return false;  // refused by the handler
    m_editIndex = index;
    const bool opened = QTableView::edit(index, trigger, event);
    if (!opened)
        m_editMode = false;
    return opened;
}

void CSpread7::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Copied first, because the handlers called below may begin another edit and overwrite these
    // members.
    const bool wasEditing = m_editMode;
    const QModelIndex edited = m_editIndex;
    const bool changed = m_editChanged;
    m_editMode = false;
    // Tab and Backtab move on and edit the next cell: that edit begins only after this one has ended.
    const bool moveOn = hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
    QTableView::closeEditor(editor, moveOn ? QAbstractItemDelegate::NoHint : hint);
    if (wasEditing && edited.isValid())
        emit EditModeChanged(edited.column() + 1, edited.row() + 1, 0, changed);
    if (ReportRefusedInput())
        return;  // the refused cell stays the current one
    // Qt's delegates close with this hint on Enter; CommitEditor passes no hint and so does not
    // move down.
    if (hint == QAbstractItemDelegate::SubmitModelCache && m_enterMovesDown) {
        MoveDownOnEnter();
        return;
    }
    if (!moveOn)
        return;
    const QModelIndex from = currentIndex();
    // moveCursor asks LeaveCell itself and gives back the current cell on a refusal, so the user's
    // move is not asked about twice.
    const QModelIndex next =
        moveCursor(hint == QAbstractItemDelegate::EditNextItem ? MoveNext : MovePrevious, Qt::NoModifier);
    if (!next.isValid() || next == from)
        return;  // no cell to move to, or the move was refused
    selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect);
    // A cell that cannot be edited still becomes the current one, but the chain of edits ends
    // there.
    if (m_model->flags(next) & Qt::ItemIsEditable)
        edit(next, AllEditTriggers, nullptr);
}

void CSpread7::keyReleaseEvent(QKeyEvent* event)
{
    // A held key may send releases between its repeats; those do not count as letting go.
    if (!event->isAutoRepeat())
        m_enterHeldAfterRefusal = false;  // the key is up: a further Enter is the user's next one
    QTableView::keyReleaseEvent(event);
}

bool CSpread7::ReportRefusedInput()
{
    if (m_model->m_refusal.isEmpty())
        return false;
    // Emptied before the box opens: the box runs its own event loop, and a second call from there
    // must not report the same refusal again.
    const QString refusal = std::exchange(m_model->m_refusal, QString());
    torva::MessageBox(refusal, torva::MessageIcon::Warning);
    // The Enter that closes the box may still be down and repeat into the grid; keyPressEvent
    // swallows those repeats until the key is released.
    m_enterHeldAfterRefusal = true;
    return true;
}

void CSpread7::MoveDownOnEnter()
{
    const QModelIndex from = currentIndex();
    if (!from.isValid())
        return;
    // On the last row the signal takes the place of the move, so a handler can decide what
    // follows.
    if (from.row() + 1 >= m_model->m_rows) {
        emit EnterOnLastRow();
        return;
    }
    const QModelIndex to = m_model->index(from.row() + 1, from.column());
    // Must be asked here, as setting the index through the selection model does not ask.
    if (!AskLeave(to))
        return;
    selectionModel()->setCurrentIndex(to, QItemSelectionModel::ClearAndSelect);
    scrollTo(to);
}

bool CSpread7::AskLeave(const QModelIndex& to)
{
    const QModelIndex from = currentIndex();
    if (!from.isValid() || !to.isValid() || from == to)
        return true;
    bool cancel = false;
    // The handler answers through a pointer to a local variable that is read right after the
    // signal, so it must be connected directly, not queued.
    emit LeaveCell(from.column() + 1, from.row() + 1, to.column() + 1, to.row() + 1, &cancel);
    return !cancel;
}

namespace {

// Whether the cell is the last visible one in Tab order (first, going backwards).
bool AtTabEdge(const QTableView& view, const QModelIndex& cell, bool forward)
{
    const QAbstractItemModel* model = view.model();
    auto visibleRow = [&](int r) { return !view.isRowHidden(r); };
    auto visibleColumn = [&](int c) { return !view.isColumnHidden(c); };
    // Any visible column further on in the row, or any visible row beyond it, means that there is
    // more to visit. In the last row, the second of three columns is an edge if the third is
    // hidden.
    if (forward) {
        for (int c = cell.column() + 1; c < model->columnCount(); ++c)
            if (visibleColumn(c)) return false;
        for (int r = cell.row() + 1; r < model->rowCount(); ++r)
            if (visibleRow(r)) return false;
    } else {
        for (int c = cell.column() - 1; c >= 0; --c)
            if (visibleColumn(c)) return false;
        for (int r = cell.row() - 1; r >= 0; --r)
            if (visibleRow(r)) return false;
    }
    return true;
}

}  // namespace

bool CSpread7::focusNextPrevChild(bool next)
{
    const QModelIndex cell = currentIndex();
    // At the edge the focus goes on to the next widget of the window; elsewhere the table view
    // turns Tab into a move between cells. During an edit, Tab belongs to the editor.
    if (state() != EditingState && cell.isValid() && AtTabEdge(*this, cell, next))
        return QWidget::focusNextPrevChild(next);
    return QTableView::focusNextPrevChild(next);
}

bool CSpread7::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex cell = indexAt(help->pos());
        const QString text = cell.isValid() ? cell.data(Qt::DisplayRole).toString() : QString();
        const QRect rect = visualRect(cell);
        const QVariant cellFont = cell.isValid() ? cell.data(Qt::FontRole) : QVariant();
        const QFontMetrics metrics(cellFont.canConvert<QFont>() ? cellFont.value<QFont>() : font());
        // The room an item leaves on both sides of its text. With a style margin of 2 this is 6
        // pixels, so a text 96 wide counts as cut in a cell 100 wide.
        const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
        if (!text.isEmpty() && metrics.horizontalAdvance(text) + margin > rect.width())
            QToolTip::showText(help->globalPos(), text, viewport(), rect);
        else
            QToolTip::hideText();
        // Handled in either case, so the view shows no tip of its own.
        return true;
    }
    return QTableView::viewportEvent(event);
}

QModelIndex CSpread7::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // Tab in the last cell ends there rather than starting over at the first.
    if ((action == MoveNext || action == MovePrevious) && currentIndex().isValid() &&
        AtTabEdge(*this, currentIndex(), action == MoveNext))
        return QModelIndex();
    // The base class only works out the target; the view moves after this returns, so giving back
    // the current cell is enough to stop the move.
    const QModelIndex next = QTableView::moveCursor(action, modifiers);
    if (next.isValid() && next != currentIndex() && !AskLeave(next))
        return currentIndex();
    return next;
}

void CSpread7::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // Asked before the base class sees the press; a refused press changes neither the current cell
    // nor the selection.
    if (index.isValid() && currentIndex().isValid() && index != currentIndex() && !AskLeave(index)) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void CSpread7::PaintCorner()
{
    QStyleOptionHeader option;
    option.initFrom(m_corner);
    option.rect = m_corner->rect();
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.textAlignment = Qt::AlignCenter;
    const QString caption = m_model->HeaderText(kHeader, kHeader);
    // Leaves 6 pixels beside the caption; the lower bound of 0 keeps a very narrow corner from
    // giving a negative width.
    option.text = m_corner->fontMetrics().elidedText(caption, Qt::ElideRight, std::max(0, option.rect.width() - 6));
    QPainter painter(m_corner);
    m_corner->style()->drawControl(QStyle::CE_Header, &option, &painter, m_corner);
}

bool CSpread7::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_corner && event->type() == QEvent::Paint) {
        PaintCorner();
        return true;
    }
    // A press on a header moves the current cell without passing through mousePressEvent, so
    // LeaveCell is asked here and a refusal swallows the press. Beyond the last row or column the
    // index is invalid, and the press goes through unasked.
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        QModelIndex to;
        // The header selects the row (column) and makes its first visible cell the current one.
        if (watched == verticalHeader()->viewport())
            to = m_model->index(verticalHeader()->logicalIndexAt(at),
                                horizontalHeader()->logicalIndexAt(isRightToLeft() ? viewport()->width() : 0));
        else if (watched == horizontalHeader()->viewport())
            to = m_model->index(verticalHeader()->logicalIndexAt(0), horizontalHeader()->logicalIndexAt(at));
        if (to.isValid() && !AskLeave(to))
            return true;
    }
    return QTableView::eventFilter(watched, event);
}

void CSpread7::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->isAutoRepeat() && m_enterHeldAfterRefusal) {
        event->accept();  // the key that answered the refusal, still down: the cell stays
        return;
    }
    m_enterHeldAfterRefusal = false;
    // Enter on the number pad carries the keypad modifier, which is masked out so that both keys
    // move down; with Shift or Ctrl the key goes to the base class.
    if (enter && m_enterMovesDown && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // An open editor commits first (its delegate closes it) and the move follows then.
        if (state() != EditingState)
            MoveDownOnEnter();
        event->accept();
        return;
    }
    // During an edit these keys are left to the editor, which works on its own text.
    if (state() != EditingState) {
        if (event->matches(QKeySequence::Copy)) {
            Copy();
            return;
        }
        if (event->matches(QKeySequence::Cut)) {
            Cut();
            return;
        }
        if (event->matches(QKeySequence::Paste)) {
            RequestPaste();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

namespace torva {

QString PasteLeftOutText(int linesLeftOut, int columnsLeftOut)
{
    QStringList leftOut;
    // A count of 0 adds no line, so two zeros give an empty text, which PasteText takes as nothing
    // to report. Counts 3 and 2 give two lines, rows first.
    if (linesLeftOut > 0)
        leftOut << QStringLiteral("表に入りきらない %1 行は貼り付けませんでした。").arg(linesLeftOut);
    if (columnsLeftOut > 0)
        leftOut << QStringLiteral("表に入りきらない %1 列は貼り付けませんでした。").arg(columnsLeftOut);
    return leftOut.join(u'\n');
}

}  // namespace torva
