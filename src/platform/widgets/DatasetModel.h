#pragma once

#include "platform/widgets/SourceLink.h"

#include "platform/db/dataset/DataSource.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QPointer>

#include <vector>

namespace widgets {

// A column of a grid: the field it shows, its heading (the field's label
// when empty), its width in pixels (0: the grid's default), the colour of
// its text (invalid: the grid's) and its alignment (none: numbers to the
// right, the rest to the left).
struct GridColumn
{
    QString fieldName = {};
    QString title = {};
    int width = 0;
    QColor color = {};
    Qt::Alignment alignment = {};
};

// The rows of a data source's dataset as a table, read on demand through
// Dataset::atPosition, so that a grid of any size costs only the rows it
// paints. While a row is inserted it shows one more row, where the dataset
// places it (the end for an appended row). Each cell shows its field's
// display text.
class DatasetModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit DatasetModel(QObject* parent = nullptr);

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return source_; }
    db::Dataset* dataset() const;

    // No columns: every visible field of the dataset.
    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return columns_; }
    // Cells can be edited (through the dataset).
    void setEditable(bool editable) { editable_ = editable; }
    bool isEditable() const { return editable_; }

    db::Field* fieldAt(int column) const;
    QString titleAt(int column) const;
    // True while the model tells the views of a change of the dataset: a
    // view's current row moving then is not the operator's doing.
    bool isChanging() const { return changing_; }
    // The grid row of the dataset's current row; -1 when there is none.
    int currentRow() const;
    // The dataset position a grid row shows; -1 for the row being inserted.
    int positionOfRow(int row) const;

    // Makes the row of the grid the dataset's current row, posting the row
    // being edited first. Throws the dataset's errors.
    void moveToRow(int row);
    // Before a cell of the row is edited: moves there and puts the row into
    // edit (Typing edits); false when the data source does not allow it.
    bool beginEdit(int row);
    // Writes a cell's text into its field. Throws the field's errors.
    void writeCell(const QModelIndex& index, const QString& text);

    // Runs fn with the fields reading the grid row.
    template <typename Fn>
    auto atRow(int row, Fn fn) const
    {
        const db::Dataset* d = dataset();
        const int position = positionOfRow(row);
        if (position < 0 || (insertRow_ < 0 && d->isEditing() && position == d->recNo() - 1))
            return fn(); // the row being edited: its pending values
        return d->atPosition(position, fn);
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // The dataset's current row may have changed. Told after the views were
    // told that every row changed (or that the model was reset).
    void cursorMoved();

private:
    void refresh(bool fieldsMayChange);
    std::vector<db::Field*> resolveFields() const;
    void fieldChanged(db::Field* field);
    void allChanged();

    SourceLink source_{this};
    QList<GridColumn> columns_;
    std::vector<db::Field*> fields_;
    bool editable_ = false;
    int rows_ = 0;         // the rows announced to the views
    int insertRow_ = -1;   // the grid row of the row being inserted
    int lastCurrent_ = -1; // the current row at the last change
    bool changing_ = false;
    bool fieldsStale_ = false; // rows changed: the columns may be other fields
};

} // namespace widgets
