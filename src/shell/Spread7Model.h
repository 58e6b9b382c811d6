#pragma once
// The cells of the program's grid, without a view: texts per column, attributes sparse by cell and
// per column, captions, and the block operations (copy, cut, paste) on them. Indices here are
// 0-based; the view (Spread7.h) turns its 1-based addresses into these.
#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "document/Types.h"

// The numbers of the grid interface that model and view share.
struct Spread7Cells {
    static constexpr int kHeader = -1000;
    enum CellType { TypeText = 1, TypeComboBox = 8, TypeCheckBox = 10, TypeNumber = 13 };
    enum HAlign { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };
};

// Attributes of a cell or of a whole column; a cell's own value overrides its column's.
struct CellAttr {
    std::optional<COLORREF> back;
    std::optional<COLORREF> fore;
    std::optional<bool> lock;
    std::optional<int> type;
    std::optional<int> align;
    std::optional<int> decimals;
    std::optional<int> showSep;
    std::optional<double> numMin;
    std::optional<double> numMax;
    std::shared_ptr<const QStringList> combo;

    void MergeFrom(const CellAttr& o)
    {
        if (o.back) back = o.back;
        if (o.fore) fore = o.fore;
        if (o.lock) lock = o.lock;
        if (o.type) type = o.type;
        if (o.align) align = o.align;
        if (o.decimals) decimals = o.decimals;
        if (o.showSep) showSep = o.showSep;
        if (o.numMin) numMin = o.numMin;
        if (o.numMax) numMax = o.numMax;
        if (o.combo) combo = o.combo;
    }
};

using AttrField = std::function<void(CellAttr&)>;

// A block of cells, inclusive corners.
struct CellBlock {
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
};
// A selection as the grid reports it (-1 in a dimension covered whole) widened to a grid of
// `columns` x `rows` and ordered: the one rule for copy, cut and the selected block.
CellBlock NormalizeSelection(int c1, int r1, int c2, int r2, int columns, int rows);

// Key of a cell in the sparse attribute map.
inline quint64 Key(int c, int r) { return (static_cast<quint64>(static_cast<quint32>(c)) << 32) | static_cast<quint32>(r); }
inline int KeyCol(quint64 k) { return static_cast<int>(k >> 32); }
inline int KeyRow(quint64 k) { return static_cast<int>(k & 0xFFFFFFFFu); }


class CSpread7Model : public QAbstractTableModel {
public:
    int m_cols = 0;
    int m_rows = 0;
    std::vector<std::vector<QString>> m_text;  // [column][row], 0-based
    std::unordered_map<quint64, CellAttr> m_cellAttr;
    std::vector<CellAttr> m_colAttr;
    std::vector<QString> m_colHeader;
    std::unordered_map<int, QString> m_rowHeader;
    QString m_corner;
    std::optional<COLORREF> m_lockBack;
    std::optional<COLORREF> m_headerColor;
    bool m_suspended = false;
    std::function<void(int, int)> m_onUserEdit;         // 0-based column, row
    std::function<void(int, int, int)> m_onUserCheck;   // 0-based column, row, state

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_cols; }

    CellAttr Attr(int c, int r) const;
    int Type(int c, int r) const { return Attr(c, r).type.value_or(Spread7Cells::TypeText); }
    bool Locked(int c, int r) const { return Attr(c, r).lock.value_or(false); }

    bool InRange(int c, int r) const { return c >= 0 && c < m_cols && r >= 0 && r < m_rows; }
    QString Text(int c, int r) const;
    // A cell that shows nothing but a colour of its own (a colour choice): its colour stays visible
    // when it is selected.
    bool IsColourSwatch(int c, int r) const;
    // Stores the text; returns whether it changed. Tells the view unless `quiet`.
    bool StoreText(int c, int r, const QString& text, bool quiet = false);
    void Changed(int c1, int r1, int c2, int r2);
    void AllChanged() { Changed(0, 0, m_cols - 1, m_rows - 1); }
    void HeadersChanged();

    void SetCols(int n);
    void SetRows(int n);
    void InsertRowsAt(int r, int count);
    void RemoveRowsAt(int r, int count);
    // Moves the attributes and captions of rows from `from` on by `by` rows.
    void ShiftRows(int from, int by);

    QVariant data(const QModelIndex& index, int role) const override;

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QString HeaderText(int c, int r) const;
    void SetHeaderText(int c, int r, const QString& text);

    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Reached only from the view, that is from the user.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The last row (1-based) that holds a text in any column, 0 when none.
    int DataRowCount() const;
    void ClearTexts();
    // Applies f to the attributes of the columns c1..c2 (whole columns: later writes replace what
    // single cells of them had) or of each cell of the block.
    void ApplyToColumns(int c1, int c2, const AttrField& f);
    void ApplyToCells(const CellBlock& block, const AttrField& f);
    // What a number cell stores for the text (normalised by NormalizeNumberText, formatted with the
    // cell's decimals): nullopt when the text is no finite number within the cell's bounds, and
    // then, when `refusal` is given, a short message why. The empty text stays empty.
    std::optional<QString> NumberCellText(int c, int r, const QString& text, QString* refusal = nullptr) const;
    // What the cell stores for a typed or pasted text, by its type (check box "1" / "0", combo box
    // one of its items, number cell as above); nullopt and the reason when the cell refuses it.
    std::optional<QString> CellInput(int c, int r, const QString& text, QString* refusal = nullptr) const;
    // Why the last typed text was refused by setData (the view tells the user and clears it).
    QString m_refusal;
    // The block as tab-separated lines, each ended by CR LF.
    QString BlockText(const CellBlock& block) const;
    // Empties the unlocked cells of the block; returns the cells that changed.
    std::vector<std::pair<int, int>> ClearBlock(const CellBlock& block);
    // The outcome of a paste: the cells that changed, or why nothing was pasted, and what did not
    // fit into the grid.
    struct PasteResult {
        std::vector<std::pair<std::pair<int, int>, QString>> cells;  // what each cell would store
        std::vector<std::pair<int, int>> changed;
        QString refusal;  // a cell refused its text: the whole paste is refused, nothing changed
        int refusedColumn = -1, refusedRow = -1;  // 0-based, of the first refused cell
        int linesLeftOut = 0;    // lines below the last row
        int columnsLeftOut = 0;  // cells right of the last column (the widest line counts)
    };
    // What pasting tab-separated lines from (c, r) on would do, as far as the grid reaches, each
    // cell checked by its type (CellInput); locked cells keep their text. One refused cell refuses
    // the whole paste.
    // extraRows: rows the owner will add before the paste (they take the columns' attributes).
    PasteResult PlanPaste(int c, int r, QString text, int extraRows = 0) const;
    // The paste itself, as planned.
    PasteResult PasteText(int c, int r, QString text);
};
