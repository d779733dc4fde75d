#pragma once

#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

namespace widgets {

class DbGrid;

// Paints and edits the cells of a DbGrid: the grid's cell painter sees each
// cell with the dataset reading its row, and a cell's editor opens only
// when its row may go into edit (Typing edits).
class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit GridDelegate(DbGrid* grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // The cell editor open now, and its cell.
    QWidget* openEditor() const { return editor_; }
    QModelIndex editorIndex() const { return editorIndex_; }
    // The text of the open editor.
    QString editorText() const;

private:
    DbGrid* grid_;
    mutable QPointer<QWidget> editor_;
    mutable QPersistentModelIndex editorIndex_;
};

} // namespace widgets
