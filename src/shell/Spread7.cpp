#include "shell/Spread7.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>

#include <algorithm>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "document/NumberText.h"
#include "shell/ShellText.h"
#include "shell/UiServices.h"

namespace {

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

quint64 Key(int c, int r) { return (static_cast<quint64>(static_cast<quint32>(c)) << 32) | static_cast<quint32>(r); }
int KeyCol(quint64 k) { return static_cast<int>(k >> 32); }
int KeyRow(quint64 k) { return static_cast<int>(k & 0xFFFFFFFFu); }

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

bool IsNumberText(const QString& text, double& value)
{
    const std::u16string t = torva::ToU16(text.trimmed());
    std::size_t pos = 0;
    if (t.empty() || !torva::ScanDouble(t, pos, value) || pos != t.size())
        return false;
    return std::isfinite(value);
}

}  // namespace

// The cells of the grid: texts per column, attributes sparse by cell and per column.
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

    CellAttr Attr(int c, int r) const
    {
        CellAttr a;
        if (c >= 0 && c < static_cast<int>(m_colAttr.size()))
            a = m_colAttr[static_cast<std::size_t>(c)];
        auto it = m_cellAttr.find(Key(c, r));
        if (it != m_cellAttr.end())
            a.MergeFrom(it->second);
        return a;
    }
    int Type(int c, int r) const { return Attr(c, r).type.value_or(CSpread7::TypeText); }
    bool Locked(int c, int r) const { return Attr(c, r).lock.value_or(false); }

    bool InRange(int c, int r) const { return c >= 0 && c < m_cols && r >= 0 && r < m_rows; }
    QString Text(int c, int r) const
    {
        return InRange(c, r) ? m_text[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] : QString();
    }
    // Stores the text; returns whether it changed. Tells the view unless `quiet`.
    bool StoreText(int c, int r, const QString& text, bool quiet = false)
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
    void Changed(int c1, int r1, int c2, int r2)
    {
        if (m_suspended || m_rows == 0 || m_cols == 0)
            return;
        c1 = std::clamp(c1, 0, m_cols - 1);
        c2 = std::clamp(c2, 0, m_cols - 1);
        r1 = std::clamp(r1, 0, m_rows - 1);
        r2 = std::clamp(r2, 0, m_rows - 1);
        emit dataChanged(index(r1, c1), index(r2, c2));
    }
    void AllChanged() { Changed(0, 0, m_cols - 1, m_rows - 1); }
    void HeadersChanged()
    {
        if (m_suspended)
            return;
        if (m_cols > 0)
            emit headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
        if (m_rows > 0)
            emit headerDataChanged(Qt::Vertical, 0, m_rows - 1);
    }

    void SetCols(int n)
    {
        n = std::max(0, n);
        if (n == m_cols)
            return;
        if (n > m_cols) {
            beginInsertColumns({}, m_cols, n - 1);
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
            std::erase_if(m_cellAttr, [n](const auto& kv) { return KeyCol(kv.first) >= n; });
            m_cols = n;
            endRemoveColumns();
        }
    }
    void SetRows(int n)
    {
        n = std::max(0, n);
        if (n > m_rows)
            InsertRowsAt(m_rows, n - m_rows);
        else if (n < m_rows)
            RemoveRowsAt(n, m_rows - n);
    }
    void InsertRowsAt(int r, int count)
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
    void RemoveRowsAt(int r, int count)
    {
        if (r < 0 || r >= m_rows || count <= 0)
            return;
        count = std::min(count, m_rows - r);
        beginRemoveRows({}, r, r + count - 1);
        for (auto& col : m_text)
            col.erase(col.begin() + r, col.begin() + r + count);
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
    // Moves the attributes and captions of rows from `from` on by `by` rows.
    void ShiftRows(int from, int by)
    {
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

    QVariant data(const QModelIndex& index, int role) const override
    {
        const int c = index.column(), r = index.row();
        if (!InRange(c, r))
            return {};
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: {
            if (Type(c, r) == CSpread7::TypeCheckBox)
                return role == Qt::EditRole ? QVariant(Text(c, r)) : QVariant();
            return Text(c, r);
        }
        case Qt::CheckStateRole:
            if (Type(c, r) == CSpread7::TypeCheckBox)
                return Text(c, r) == QLatin1String("1") ? Qt::Checked : Qt::Unchecked;
            return {};
        case Qt::BackgroundRole: {
            const CellAttr a = Attr(c, r);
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
            const int type = a.type.value_or(CSpread7::TypeText);
            const int align = a.align.value_or(type == CSpread7::TypeNumber ? CSpread7::AlignRight
                                               : type == CSpread7::TypeCheckBox ? CSpread7::AlignCenter
                                                                                : CSpread7::AlignLeft);
            const Qt::Alignment h = align == CSpread7::AlignRight ? Qt::AlignRight
                                    : align == CSpread7::AlignCenter ? Qt::AlignHCenter
                                                                     : Qt::AlignLeft;
            return QVariant::fromValue(h | Qt::AlignVCenter);
        }
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role == Qt::BackgroundRole && m_headerColor)
            return QBrush(torva::ToQColor(*m_headerColor));
        if (role != Qt::DisplayRole)
            return {};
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
    QString HeaderText(int c, int r) const
    {
        if (c == CSpread7::kHeader && r == CSpread7::kHeader)
            return m_corner;
        if (r == CSpread7::kHeader)
            return headerData(c - 1, Qt::Horizontal, Qt::DisplayRole).toString();
        return headerData(r - 1, Qt::Vertical, Qt::DisplayRole).toString();
    }
    void SetHeaderText(int c, int r, const QString& text)
    {
        if (c == CSpread7::kHeader && r == CSpread7::kHeader) {
            m_corner = text;
        } else if (r == CSpread7::kHeader) {
            if (c >= 1 && c <= m_cols) {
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

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const int c = index.column(), r = index.row();
        if (Locked(c, r))
            return f;
        if (Type(c, r) == CSpread7::TypeCheckBox)
            return f | Qt::ItemIsUserCheckable;
        return f | Qt::ItemIsEditable;
    }

    // Reached only from the view, that is from the user.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        const int c = index.column(), r = index.row();
        if (!InRange(c, r) || Locked(c, r))
            return false;
        if (role == Qt::CheckStateRole && Type(c, r) == CSpread7::TypeCheckBox) {
            const bool checked = value.toInt() == Qt::Checked;
            StoreText(c, r, checked ? QStringLiteral("1") : QStringLiteral("0"));
            if (m_onUserCheck)
                m_onUserCheck(c, r, checked ? 1 : 0);
            return true;
        }
        if (role != Qt::EditRole)
            return false;
        if (StoreText(c, r, value.toString()) && m_onUserEdit)
            m_onUserEdit(c, r);
        return true;
    }
};

// Editors: a combo box for combo-box cells, a line edit (numbers only in number cells) otherwise.
class CSpread7Delegate : public QStyledItemDelegate {
public:
    CSpread7Delegate(CSpread7Model* model, QObject* parent) : QStyledItemDelegate(parent), m_model(model) {}
    QPointer<QWidget> m_active;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const CellAttr a = m_model->Attr(index.column(), index.row());
        const int type = a.type.value_or(CSpread7::TypeText);
        QWidget* editor = nullptr;
        if (type == CSpread7::TypeComboBox) {
            auto* combo = new QComboBox(parent);
            if (a.combo)
                combo->addItems(*a.combo);
            editor = combo;
        } else {
            auto* line = new QLineEdit(parent);
            line->setFrame(false);
            if (type == CSpread7::TypeNumber)
                line->setValidator(new QRegularExpressionValidator(
                    QRegularExpression(QStringLiteral("[-+]?[0-9]*\\.?[0-9]*([eE][-+]?[0-9]*)?")), line));
            editor = line;
        }
        Q_UNUSED(option);
        const_cast<CSpread7Delegate*>(this)->m_active = editor;
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QString text = m_model->Text(index.column(), index.row());
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            combo->setCurrentIndex(combo->findText(text));
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setText(text);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        QString text;
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            text = combo->currentText();
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            text = line->text();
            const CellAttr a = m_model->Attr(index.column(), index.row());
            if (a.type.value_or(CSpread7::TypeText) == CSpread7::TypeNumber && !text.trimmed().isEmpty()) {
                double v = 0.0;
                if (!IsNumberText(text, v))
                    return;  // not a number: the cell keeps its text
                if ((a.numMin && v < *a.numMin) || (a.numMax && v > *a.numMax))
                    return;
                text = a.decimals ? torva::FixedText(v, *a.decimals) : text.trimmed();
            }
        }
        model->setData(index, text, Qt::EditRole);
    }

private:
    CSpread7Model* m_model;
};

CSpread7::CSpread7(QWidget* parent) : QTableView(parent)
{
    m_model = new CSpread7Model;
    m_model->setParent(this);
    m_delegate = new CSpread7Delegate(m_model, this);
    setModel(m_model);
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(20);
    horizontalHeader()->setHighlightSections(false);

    m_model->m_onUserEdit = [this](int c, int r) {
        if (m_editMode)
            m_editChanged = true;
        emit CellChanged(c + 1, r + 1);
    };
    m_model->m_onUserCheck = [this](int c, int r, int state) {
        emit CheckBoxClicked(c + 1, r + 1, static_cast<short>(state));
    };
    verticalHeader()->viewport()->installEventFilter(this);
    horizontalHeader()->viewport()->installEventFilter(this);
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

int CSpread7::GetDataRowCnt() const
{
    int last = 0;
    for (const auto& column : m_model->m_text) {
        for (int r = static_cast<int>(column.size()); r > last; --r) {
            if (!column[static_cast<std::size_t>(r - 1)].isEmpty()) {
                last = r;
                break;
            }
        }
    }
    return last;
}

CSpread7::Target CSpread7::WriteTarget() const
{
    if (!m_blockMode)
        return {m_col, m_row, m_col, m_row};
    Target t{std::min(m_col, m_col2), std::min(m_row, m_row2), std::max(m_col, m_col2), std::max(m_row, m_row2)};
    if (m_col == -1 || m_col2 == -1)
        t.c1 = t.c2 = -1;
    if (m_row == -1 || m_row2 == -1)
        t.r1 = t.r2 = -1;
    return t;
}

// Calls f(column attributes) for whole columns, or f(cell attributes) for each cell of the target.
template <class F> void CSpread7::ForTarget(F&& f)
{
    const Target t = WriteTarget();
    const int cols = m_model->m_cols, rows = m_model->m_rows;
    const int c1 = t.c1 == -1 ? 1 : std::max(1, t.c1), c2 = t.c1 == -1 ? cols : std::min(cols, t.c2);
    if (t.r1 == -1) {
        for (int c = c1; c <= c2; ++c) {
            f(m_model->m_colAttr[static_cast<std::size_t>(c - 1)]);
            // A later write to the whole column replaces what single cells of it had.
            for (auto& [key, attr] : m_model->m_cellAttr) {
                if (KeyCol(key) == c - 1) {
                    CellAttr probe;
                    f(probe);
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
        }
        m_model->Changed(c1 - 1, 0, c2 - 1, rows - 1);
        return;
    }
    const int r1 = std::max(1, t.r1), r2 = std::min(rows, t.r2);
    for (int c = c1; c <= c2; ++c)
        for (int r = r1; r <= r2; ++r)
            f(m_model->m_cellAttr[Key(c - 1, r - 1)]);
    m_model->Changed(c1 - 1, r1 - 1, c2 - 1, r2 - 1);
}

QString CSpread7::GetText() const { return CellText(m_col, m_row); }

void CSpread7::SetText(const QString& text)
{
    if (!m_blockMode || m_col == kHeader || m_row == kHeader) {
        SetCellText(m_col, m_row, text);
        return;
    }
    const Target t = WriteTarget();
    const int c1 = t.c1 == -1 ? 1 : std::max(1, t.c1), c2 = t.c1 == -1 ? GetMaxCols() : std::min(GetMaxCols(), t.c2);
    const int r1 = t.r1 == -1 ? 1 : std::max(1, t.r1), r2 = t.r1 == -1 ? GetMaxRows() : std::min(GetMaxRows(), t.r2);
    for (int c = c1; c <= c2; ++c)
        for (int r = r1; r <= r2; ++r)
            m_model->StoreText(c - 1, r - 1, text, true);
    m_model->Changed(c1 - 1, r1 - 1, c2 - 1, r2 - 1);
}

QString CSpread7::GetValue() const
{
    const QString text = GetText();
    if (m_col >= 1 && m_row >= 1 && m_model->Type(m_col - 1, m_row - 1) == TypeCheckBox)
        return text == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
    return text;
}

void CSpread7::SetValue(const QString& value) { SetText(value); }

COLORREF CSpread7::GetBackColor() const
{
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
    auto list = std::make_shared<const QStringList>(items);
    ForTarget([list](CellAttr& a) { a.combo = list; });
}
int CSpread7::GetTypeComboBoxCurSel() const
{
    const CellAttr a = m_model->Attr(m_col - 1, m_row - 1);
    return a.combo ? static_cast<int>(a.combo->indexOf(GetText())) : -1;
}
void CSpread7::SetTypeComboBoxCurSel(int index)
{
    const CellAttr a = m_model->Attr(m_col - 1, m_row - 1);
    if (a.combo && index >= 0 && index < a.combo->size())
        SetText(a.combo->at(index));
    else
        SetText(QString());
}

void CSpread7::SetEditMode(bool on)
{
    if (m_editBeginning) {
        m_editMode = on;  // read back by edit(): false refuses the edit
        return;
    }
    if (!on && m_editMode) {
        m_editMode = false;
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
    m_model->m_suspended = !on;
    viewport()->setUpdatesEnabled(on);
    if (on) {
        m_model->AllChanged();
        m_model->HeadersChanged();
        viewport()->update();
    }
}

void CSpread7::ClearCells()
{
    for (auto& column : m_model->m_text)
        std::fill(column.begin(), column.end(), QString());
    m_model->AllChanged();
}

void CSpread7::GetSelection(int, int& col, int& row, int& col2, int& row2) const
{
    const QModelIndexList selected = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    const QItemSelection ranges = selectionModel() ? selectionModel()->selection() : QItemSelection();
    if (ranges.isEmpty()) {
        col = col2 = ActiveCol();
        row = row2 = ActiveRow();
        return;
    }
    int c1 = INT_MAX, r1 = INT_MAX, c2 = -1, r2 = -1;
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
    if (allColumns && (rowSelection || allRows))
        col = col2 = -1;
    if (allRows && (columnSelection || allColumns))
        row = row2 = -1;
    Q_UNUSED(selected);
}

void CSpread7::Copy()
{
    int c1, r1, c2, r2;
    GetSelection(0, c1, r1, c2, r2);
    if (c1 == -1) { c1 = 1; c2 = GetMaxCols(); }
    if (r1 == -1) { r1 = 1; r2 = GetMaxRows(); }
    if (c1 < 1 || r1 < 1)
        return;
    QString out;
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c) {
            if (c > c1)
                out += u'\t';
            out += m_model->Text(c - 1, r - 1);
        }
        out += QStringLiteral("\r\n");
    }
    QApplication::clipboard()->setText(out);
}

void CSpread7::Cut()
{
    Copy();
    int c1, r1, c2, r2;
    GetSelection(0, c1, r1, c2, r2);
    if (c1 == -1) { c1 = 1; c2 = GetMaxCols(); }
    if (r1 == -1) { r1 = 1; r2 = GetMaxRows(); }
    if (c1 < 1 || r1 < 1)
        return;
    std::vector<std::pair<int, int>> changed;
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c)
            if (!m_model->Locked(c - 1, r - 1) && m_model->StoreText(c - 1, r - 1, QString(), true))
                changed.emplace_back(c, r);
    m_model->Changed(c1 - 1, r1 - 1, c2 - 1, r2 - 1);
    for (auto [c, r] : changed)
        emit CellChanged(c, r);
}

void CSpread7::Paste()
{
    QString text = QApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    int startCol = 1, startRow = 1;
    int sc1, sr1, sc2, sr2;
    GetSelection(0, sc1, sr1, sc2, sr2);
    if (sc1 >= 1 && sr1 >= 1) {
        startCol = sc1;
        startRow = sr1;
    } else if (ActiveCol() >= 1) {
        startCol = ActiveCol();
        startRow = ActiveRow();
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    std::vector<std::pair<int, int>> changed;
    int lastCol = startCol;
    const int rowsAvailable = GetMaxRows() - startRow + 1;
    const int lineCount = std::min<int>(static_cast<int>(lines.size()), std::max(0, rowsAvailable));
    for (int i = 0; i < lineCount; ++i) {
        const int r = startRow + i;
        const QStringList cells = lines[i].split(u'\t');
        for (int j = 0; j < cells.size(); ++j) {
            const int c = startCol + j;
            if (c > GetMaxCols())
                break;
            if (m_model->Locked(c - 1, r - 1))
                continue;
            QString cell = cells[j];
            const CellAttr a = m_model->Attr(c - 1, r - 1);
            const int type = a.type.value_or(TypeText);
            if (type == TypeCheckBox) {
                cell = cell.trimmed() == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
            } else if (type == TypeComboBox) {
                if (!cell.isEmpty() && (!a.combo || !a.combo->contains(cell)))
                    continue;
            } else if (type == TypeNumber && !cell.trimmed().isEmpty()) {
                double v = 0.0;
                if (!IsNumberText(cell, v))
                    continue;
                if ((a.numMin && v < *a.numMin) || (a.numMax && v > *a.numMax))
                    continue;
                cell = a.decimals ? torva::FixedText(v, *a.decimals) : cell.trimmed();
            }
            if (m_model->StoreText(c - 1, r - 1, cell, true))
                changed.emplace_back(c, r);
            lastCol = std::max(lastCol, c);
        }
    }
    if (lineCount > 0)
        m_model->Changed(startCol - 1, startRow - 1, lastCol - 1, startRow + lineCount - 2);
    for (auto [c, r] : changed)
        emit CellChanged(c, r);
}

void CSpread7::DeleteRows(int row, int count) { m_model->RemoveRowsAt(row - 1, count); }

void CSpread7::InsertRows(int row, int count) { m_model->InsertRowsAt(row - 1, count); }

void CSpread7::SetActiveCell(int column, int row)
{
    const QModelIndex index = m_model->index(row - 1, column - 1);
    if (!index.isValid())
        return;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

bool CSpread7::AddCellSpan(int column, int row, int columns, int rows)
{
    if (column < 1 || row < 1 || columns < 1 || rows < 1 || column + columns - 1 > GetMaxCols() ||
        row + rows - 1 > GetMaxRows())
        return false;
    if (columns == 1 && rows == 1)
        return true;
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
    if (column == kHeader || row == kHeader) {
        m_model->SetHeaderText(column, row, text);
        return;
    }
    m_model->StoreText(column - 1, row - 1, text);
}

void CSpread7::SetColWidth(int column, int width)
{
    if (column == kHeader)
        verticalHeader()->setFixedWidth(width);
    else
        setColumnWidth(column - 1, width);
}

int CSpread7::ActiveCol() const { return currentIndex().isValid() ? currentIndex().column() + 1 : 0; }
int CSpread7::ActiveRow() const { return currentIndex().isValid() ? currentIndex().row() + 1 : 0; }

bool CSpread7::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (!index.isValid() || m_editBeginning)
        return false;
    const bool opensEditor = (m_model->flags(index) & Qt::ItemIsEditable) && state() != EditingState &&
                             ((trigger & editTriggers()) || trigger == AllEditTriggers);
    if (!opensEditor)
        return QTableView::edit(index, trigger, event);
    m_editMode = true;
    m_editChanged = false;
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
    const bool wasEditing = m_editMode;
    const QModelIndex edited = m_editIndex;
    const bool changed = m_editChanged;
    m_editMode = false;
    // Tab and Backtab move on and edit the next cell: that edit begins only after this one has ended.
    const bool moveOn = hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
    QTableView::closeEditor(editor, moveOn ? QAbstractItemDelegate::NoHint : hint);
    if (wasEditing && edited.isValid())
        emit EditModeChanged(edited.column() + 1, edited.row() + 1, 0, changed);
    if (!moveOn)
        return;
    const QModelIndex from = currentIndex();
    const QModelIndex next =
        moveCursor(hint == QAbstractItemDelegate::EditNextItem ? MoveNext : MovePrevious, Qt::NoModifier);
    if (!next.isValid() || next == from)
        return;  // no cell to move to, or the move was refused
    selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect);
    if (m_model->flags(next) & Qt::ItemIsEditable)
        edit(next, AllEditTriggers, nullptr);
}

bool CSpread7::AskLeave(const QModelIndex& to)
{
    const QModelIndex from = currentIndex();
    if (!from.isValid() || !to.isValid() || from == to)
        return true;
    bool cancel = false;
    emit LeaveCell(from.column() + 1, from.row() + 1, to.column() + 1, to.row() + 1, &cancel);
    return !cancel;
}

QModelIndex CSpread7::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex next = QTableView::moveCursor(action, modifiers);
    if (next.isValid() && next != currentIndex() && !AskLeave(next))
        return currentIndex();
    return next;
}

void CSpread7::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && currentIndex().isValid() && index != currentIndex() && !AskLeave(index)) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

bool CSpread7::eventFilter(QObject* watched, QEvent* event)
{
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
            Paste();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}
