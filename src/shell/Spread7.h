#pragma once
// The program's spreadsheet grid: a table view over a model of its own.
//
// Cells are addressed (column, row) from 1; the index -1000 addresses the headers: (c, -1000) is the
// caption of column c, (-1000, r) the caption of row r. Like the grid it stands for, it has a
// current cell (SetCol, SetRow) and, in block mode, a block (SetCol2, SetRow2) to which the cell
// property writes apply. A block whose rows are given as -1 covers the whole column, including rows
// added later; one whose columns are -1 covers whole rows.
//
// Events (signals) are raised for what the user does only: typing, choosing, clicking, pasting or
// cutting through the clipboard methods. Writes by the program raise none.
//
// Key: the numbers in the comments below (67, 68, -517, 466, ...) are the property and method ids,
// and those after the signals the event ids, of the ActiveX grid whose interface this class keeps.
#include <QPoint>
#include <QStringList>
#include <QTableView>

class QAbstractButton;

#include <memory>

#include "document/Types.h"
#include "shell/Spread7Model.h"

class CSpread7Delegate;

class CSpread7 : public QTableView, public Spread7Cells {
    Q_OBJECT
public:
    explicit CSpread7(QWidget* parent = nullptr);
    ~CSpread7() override;

    // Size (67, 68) and the last row that holds data (34).
    int GetMaxCols() const;
    void SetMaxCols(int columns);
    int GetMaxRows() const;
    void SetMaxRows(int rows);
    int GetDataRowCnt() const;

    // Current cell (22, 102), the block's far corner (23, 103) and block mode (12).
    void SetCol(int column) { m_col = column; }
    int GetCol() const { return m_col; }
    void SetRow(int row) { m_row = row; }
    int GetRow() const { return m_row; }
    void SetCol2(int column) { m_col2 = column; }
    int GetCol2() const { return m_col2; }
    void SetRow2(int row) { m_row2 = row; }
    int GetRow2() const { return m_row2; }
    void SetBlockMode(bool on) { m_blockMode = on; }
    bool GetBlockMode() const { return m_blockMode; }

    // Properties of the current cell (or, in block mode, writes to the block).
    QString GetText() const;
    void SetText(const QString& text);
    QString GetValue() const;                // check boxes "1" / "0"
    void SetValue(const QString& value);
    COLORREF GetBackColor() const;
    void SetBackColor(COLORREF colour);
    COLORREF GetForeColor() const;
    void SetForeColor(COLORREF colour);
    bool GetLock() const;
    void SetLock(bool locked);
    void SetLockBackColor(COLORREF colour);  // back colour of every locked cell
    void SetShadowColor(COLORREF colour);    // colour of the header cells
    int GetCellType() const;
    void SetCellType(int type);
    void SetTypeHAlign(int align);
    void SetTypeNumberShowSep(int value);    // kept, no effect on the display
    void SetTypeNumberMin(double value);
    void SetTypeNumberMax(double value);
    void SetTypeNumberDecPlaces(int places);
    void SetTypeComboBoxList(const QStringList& items);  // items of combo-box cells
    int GetTypeComboBoxCurSel() const;       // index of the text in the items, -1 when none
    void SetTypeComboBoxCurSel(int index);

    // Columns first to last (-1: every column) over the rows firstRow to lastRow; rows -1 (the
    // default) cover the whole columns, rows added later included.
    struct ColumnRange {
        int first, last;
        int firstRow = -1, lastRow = -1;
    };
    // Property writes to a column range, as a block write does them: the current cell and the
    // block are left at the range's corners, block mode as it was.
    void SetColumnsLock(ColumnRange range, bool locked = true);
    void SetColumnsBackColor(ColumnRange range, COLORREF colour);
    void SetColumnsForeColor(ColumnRange range, COLORREF colour);
    void SetColumnsCellType(ColumnRange range, int type);
    void SetColumnsHAlign(ColumnRange range, int align);
    void SetColumnsNumberLimits(ColumnRange range, double minimum, double maximum);
    void SetColumnsNumberDecPlaces(ColumnRange range, int places);
    void SetColumnsComboBoxList(ColumnRange range, const QStringList& items);

    // Edit mode of the current cell. Written false while editing begins (in an EditModeChanged
    // handler) it refuses the edit; written false while an editor is open it ends the edit unsaved.
    bool GetEditMode() const { return m_editMode; }
    void SetEditMode(bool on);
    // Ends an open cell editor as leaving the cell does, its text going through the cell's rules
    // into the cell. False when the cell refused the text (it keeps the text it had).
    bool CommitEditor();
    // Redraw: off while many cells are written, then on.
    void SetReDraw(bool on);
    bool GetReDraw() const { return m_redraw; }

    // Methods.
    void ClearCells();                                // empties every cell's text
    void Copy();                                      // selection to the clipboard
    void Cut();
    void Paste();                                     // clipboard at the current cell
    // The paste of the text block at (column, row), as Paste does it with the clipboard. A cell
    // that refuses its text refuses the whole paste; lines and cells beyond the grid are left out.
    // Either is told to the user in a message.
    void PasteText(const QString& text, int column, int row);
    // Whether Paste would write the clipboard (false: it would refuse it, and say why), also after
    // the owner has added extraRows rows for it.
    bool CanPasteClipboard(int extraRows = 0) const;
    // The user's paste (Ctrl+V, also a block of several lines inside an open editor): raises
    // PasteRequested when an owner handles it (the waveform panel's row-growing paste), else Paste.
    void RequestPaste();
    void DeleteRows(int row, int count);
    void InsertRows(int row, int count);              // empty rows before row
    // The selected block; -1 in a dimension the selection covers whole.
    void GetSelection(int index, int& col, int& row, int& col2, int& row2) const;
    // The selected block, ordered, whole rows or columns widened to the grid (0 when no cell).
    CellBlock SelectedBlock() const;
    void SetActiveCell(int column, int row);
    bool AddCellSpan(int column, int row, int columns, int rows);

    // Direct access for the program (no events).
    QString CellText(int column, int row) const;
    void SetCellText(int column, int row, const QString& text);
    void SetColWidth(int column, int width);
    // Enter (also the one that commits an open editor) moves the current cell one row down; on
    // the last row it raises EnterOnLastRow. Off: Enter is left to the grid's owner.
    void SetEnterMovesDown(bool on) { m_enterMovesDown = on; }
    // The current cell of the view, 1-based (0, 0 when there is none).
    int ActiveCol() const;
    int ActiveRow() const;

signals:
    void CheckBoxClicked(int col, int row, short state);                      // 3
    void CellChanged(int col, int row);                                      // 4
    void CellClicked(int col, int row);                                      // 5
    void EditModeChanged(int col, int row, short mode, bool changeMade);
    void LeaveCell(int col, int row, int newCol, int newRow, bool* cancel);
    void PasteRequested();
    void EnterOnLastRow();

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    // Tab past the last cell (Shift+Tab before the first) leaves the grid for the next control
    // instead of wrapping round.
    bool focusNextPrevChild(bool next) override;
    // A cell whose text does not fit shows the whole text as a tool tip.
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // A press on a row or column header moves the current cell too: it asks LeaveCell first.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void PaintCorner();

private:
    // The cells a property write applies to: the current cell, or the block in block mode.
    struct Target {
        int c1, r1, c2, r2;  // 1-based, inclusive; r1 == -1 covers whole columns, c1 == -1 whole rows
    };
    Target WriteTarget() const;
    void ForTarget(const AttrField& f);
    // Applies f to the range as a block write.
    void ForColumns(ColumnRange range, const AttrField& f);
    bool AskLeave(const QModelIndex& to);
    // The cell (column, row) a paste of the clipboard starts at: the selection's top left, else
    // the current cell.
    QPoint PasteStart() const;
    // Enter: the cell below becomes the current one (EnterOnLastRow on the last row).
    void MoveDownOnEnter();
    // Tells the user why the text just typed was refused; true when there was such a refusal.
    bool ReportRefusedInput();

    CSpread7Model* m_model;
    QAbstractButton* m_corner = nullptr;  // the table's corner above the row captions
    CSpread7Delegate* m_delegate;
    int m_col = 1, m_row = 1, m_col2 = 1, m_row2 = 1;
    bool m_blockMode = false;
    bool m_editMode = false;
    bool m_editBeginning = false;
    bool m_editChanged = false;
    bool m_redraw = true;
    bool m_enterMovesDown = false;
    // After a refusal: the Enter that answered its message may still be held down, and its
    // repeats must not move the refused cell on.
    bool m_enterHeldAfterRefusal = false;
    QModelIndex m_editIndex;
};

namespace torva {

// What a paste left out because the grid could not hold it: "表に入りきらない n 行は貼り付けませんでした。"
// and "表に入りきらない n 列は貼り付けませんでした。" on their own lines, each only when its count is above 0;
// empty when nothing was left out.
QString PasteLeftOutText(int linesLeftOut, int columnsLeftOut);

}  // namespace torva
