#include "shell/Spread7Delegate.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include <optional>

#include "shell/Spread7Model.h"

QWidget* CSpread7Delegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const CellAttr a = m_model->Attr(index.column(), index.row());
    const int type = a.type.value_or(Spread7Cells::TypeText);
    QWidget* editor = nullptr;
    if (type == Spread7Cells::TypeComboBox) {
        auto* combo = new QComboBox(parent);
        if (a.combo)
            combo->addItems(*a.combo);
        editor = combo;
    } else {
        // A number cell takes any text while it is typed (full-width digits from the input method
        // too); the model checks it when it is committed and says why it refuses it.
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        editor = line;
    }
    Q_UNUSED(option);
    const_cast<CSpread7Delegate*>(this)->m_active = editor;
    return editor;
}

void CSpread7Delegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = m_model->Text(index.column(), index.row());
    // A refresh of the grid while the cell is edited (its redraw switched back on, a neighbour
    // rewritten) keeps what the user has typed; only a new text of the cell itself replaces it.
    static const char* const kShownText = "torvaCellText";
    const QVariant shown = editor->property(kShownText);
    if (shown.isValid() && shown.toString() == text)
        return;
    editor->setProperty(kShownText, text);
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        combo->setCurrentIndex(combo->findText(text));
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(text);
}

void CSpread7Delegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    QString text;
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        text = combo->currentText();
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        text = line->text();
    }
    model->setData(index, text, Qt::EditRole);
}

void CSpread7Delegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!(option.state & QStyle::State_Selected) || !m_model->IsColourSwatch(index.column(), index.row())) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // Without the selected state the base class paints the cell's own colour instead of the
    // highlight.
    QStyleOptionViewItem unselected(option);
    unselected.state &= ~QStyle::State_Selected;
    QStyledItemDelegate::paint(painter, unselected, index);
    painter->save();
    painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
    painter->setBrush(Qt::NoBrush);
    // A pen 2 wide straddles its line, so moving in by 1 keeps the frame inside the cell: for a
    // width of 80 the lines lie at 1 and 79 and cover 0 to 2 and 78 to 80.
    painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
    painter->restore();
}

bool CSpread7Delegate::eventFilter(QObject* object, QEvent* event)
{
    auto* line = qobject_cast<QLineEdit*>(object);
    if (line && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
        QString text = QApplication::clipboard()->text();
        // A copied single cell often ends in a line break: "12\r\n" becomes "12" and stays in the
        // editor, while "1\t2\r\n" keeps its tab and counts as a block.
        while (text.endsWith(u'\n') || text.endsWith(u'\r'))
            text.chop(1);
        if (text.contains(u'\n') || text.contains(u'\r') || text.contains(u'\t')) {
            if (m_onBlockPaste)
                m_onBlockPaste();
        } else {
            line->insert(text);
        }
        // The key is used up in both cases, or the line edit would paste a second time. After a
        // block paste the editor may already be closed, so it is not touched again.
        return true;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}
