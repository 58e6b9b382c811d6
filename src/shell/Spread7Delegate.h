#pragma once
// The editors of the grid's cells: a combo box for combo-box cells, a line edit (numbers only in
// number cells) otherwise. What an editor hands back is checked by the model's cell rules.
#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>

class CSpread7Model;

class CSpread7Delegate : public QStyledItemDelegate {
public:
    CSpread7Delegate(CSpread7Model* model, QObject* parent) : QStyledItemDelegate(parent), m_model(model) {}
    // The editor that is open, if any.
    QPointer<QWidget> m_active;
    // Called for Ctrl+V in an open line editor when the clipboard holds more than one cell.
    std::function<void()> m_onBlockPaste;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    // A selected colour cell keeps its colour and shows the selection as a frame.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    // Ctrl+V in a line editor: a single cell (its trailing line break dropped) goes into the
    // editor, a block of cells to m_onBlockPaste.
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    CSpread7Model* m_model;
};
