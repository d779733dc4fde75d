/*
 * Draws a grid's cells, letting the grid's painting hook take over or restyle them, and opens line
 * edits to change them. createEditor first asks the model to put the row into edit, then remembers
 * the editor and its index; setModelData and editorText rely on that to take the text back.
 */
#include "platform/widgets/GridDelegate.h"

#include "platform/db/dataset/Field.h"
#include "platform/db/values/Formats.h"
#include "platform/ui/Guard.h"
#include "platform/widgets/DbGrid.h"

#include <QApplication>
#include <QLineEdit>

namespace widgets {

GridDelegate::GridDelegate(DbGrid* grid)
    : QStyledItemDelegate(grid), grid_(grid)
{
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const DbGrid::CellPainter& hook = grid_->cellPainter();
    const DatasetModel* model = grid_->datasetModel();
    const db::Field* field = model->fieldAt(index.column());
    if (!hook || !field)
        return QStyledItemDelegate::paint(painter, option, index);

    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    bool painted = false;
    try {
        // Inside atRow the field reads this row's value, not the current row's. True means that
        // the hook drew the cell itself and nothing more is painted.
        painted = model->atRow(index.row(), [&] { return hook(painter, cell, index.row(), *field); });
    } catch (const std::exception&) {
        // A painting rule that fails leaves the cell as usual; an error box
        // on every repaint would lock the screen.
        cell = option;
        initStyleOption(&cell, index);
    }
    if (painted)
        return;
    // Drawn from cell, not by the base paint, which would fill a new option from the index and
    // lose what the hook changed.
    const QWidget* widget = cell.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const
{
    // Stays false when beginEdit throws, and the null editor then tells the view to open none.
    bool allowed = false;
    ui::runGuarded([&] { allowed = grid_->datasetModel()->beginEdit(index.row()); });
    if (!allowed)
        return nullptr;
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    if (const db::Field* f = grid_->datasetModel()->fieldAt(index.column())) {
        if (f->kind() == db::FieldKind::String && f->size() > 0)
            editor->setMaxLength(f->size());
        if (f->kind() == db::FieldKind::DateTime && !f->editMask().isEmpty())
            editor->setInputMask(db::qtInputMask(db::parseEditMask(f->editMask())));
        if (f->isNumeric())
            editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Held weakly: editor_ turns null when the editor is deleted, and the persistent index follows
    // its cell when rows are inserted or removed.
    editor_ = editor;
    editorIndex_ = index;
    return editor;
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (editor != editor_)
        return QStyledItemDelegate::setModelData(editor, model, index);
    model->setData(index, editorText(), Qt::EditRole);
}

QString GridDelegate::editorText() const
{
    // With a mask, text() drops the positions not filled in, while displayText() keeps them as
    // blanks, so later characters stay in place. With no editor open the result is empty.
    if (auto* line = qobject_cast<QLineEdit*>(editor_.data()))
        return line->inputMask().isEmpty() ? line->text() : line->displayText();
    return {};
}

} // namespace widgets
