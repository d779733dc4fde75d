/*
 * Presents a dataset to Qt's views as a table and carries the operator's moves and edits back to
 * it. Notifications of the data source enter through fieldChanged: a single field repaints the
 * current row, anything wider goes to refresh(), which compares the dataset with rows_, insertRow_
 * and fields_ and announces the difference. Those three hold what the views have been told, so
 * they change only together with a model notification. Grid rows and dataset positions differ
 * while a row is being inserted; positionOfRow converts between them.
 */
#include "platform/widgets/DatasetModel.h"

#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Guard.h"

#include <algorithm>
#include <utility>

namespace widgets {

DatasetModel::DatasetModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void DatasetModel::setDataSource(db::DataSource* source)
{
    // A change of state alone (a row put into editing) changes no row;
    // every other one is followed by a data notification.
    if (!source_.set(source, [this](db::DataSource& s) {
            // Only noted here: the next notification for the whole dataset makes fieldChanged
            // resolve the fields again and clears the mark.
            connect(&s, &db::DataSource::layoutChanged, this, [this] { fieldsStale_ = true; });
            connect(&s, &db::DataSource::dataChanged, this, &DatasetModel::fieldChanged);
        }))
        return;
    // The views are emptied first, so that no field of the former dataset is read while the new
    // one is being resolved.
    beginResetModel();
    fields_.clear();
    rows_ = 0;
    insertRow_ = -1;
    endResetModel();
    refresh(true);
}

db::Dataset* DatasetModel::dataset() const
{
    return source_ ? source_->dataset() : nullptr;
}

void DatasetModel::setColumns(const QList<GridColumn>& columns)
{
    columns_ = columns;
    beginResetModel();
    fields_ = resolveFields();
    endResetModel();
    emit cursorMoved();
}

db::Field* DatasetModel::fieldAt(int column) const
{
    // A dataset destroyed without closing leaves its fields behind.
    if (!dataset())
        return nullptr;
    return column >= 0 && size_t(column) < fields_.size() ? fields_[size_t(column)] : nullptr;
}

QString DatasetModel::titleAt(int column) const
{
    if (column < columns_.size() && !columns_[column].title.isEmpty())
        return columns_[column].title;
    if (const db::Field* f = fieldAt(column))
        return f->displayLabel();
    return column < columns_.size() ? columns_[column].fieldName : QString();
}

std::vector<db::Field*> DatasetModel::resolveFields() const
{
    std::vector<db::Field*> fields;
    const db::Dataset* d = dataset();
    if (!columns_.isEmpty()) {
        // A name the dataset lacks still takes a place, as a null field, so that an index into
        // fields_ and one into columns_ mean the same column.
        for (const GridColumn& c : columns_)
            fields.push_back(d ? d->findField(c.fieldName) : nullptr);
    } else if (d && d->isActive()) {
        for (db::Field* f : d->fields())
            if (f->visible())
                fields.push_back(f);
    }
    return fields;
}

int DatasetModel::currentRow() const
{
    if (rows_ == 0 || !dataset())
        return -1;
    if (insertRow_ >= 0)
        return insertRow_;
    // recNo counts from 1, grid rows from 0; a recNo of 0 thus gives -1, no current row.
    const int position = dataset()->recNo() - 1;
    return position < rows_ ? position : -1;
}

int DatasetModel::positionOfRow(int row) const
{
    // With the inserted row at grid row 2, rows 0 and 1 show positions 0 and 1, row 2 shows none
    // (-1) and row 3 shows position 2.
    if (insertRow_ < 0 || row < insertRow_)
        return row;
    return row == insertRow_ ? -1 : row - 1;
}

// Keeps the views in step with the dataset. The usual changes (a row
// inserted, cancelled, deleted, posted out of a filter) are told as such,
// so that the views keep their place; anything else resets them.
void DatasetModel::refresh(bool fieldsMayChange)
{
    const db::Dataset* d = dataset();
    const bool active = d && d->isActive();
    // The row being inserted shows where the dataset will have it: at the
    // end when appended, before the current row when inserted there.
    const int insertRow =
        active && d->state() == db::DatasetState::Insert ? std::clamp(d->insertPosition(), 0, d->recordCount()) : -1;
    const int rows = active ? d->recordCount() + (insertRow >= 0 ? 1 : 0) : 0;
    std::vector<db::Field*> fields = fieldsMayChange ? resolveFields() : fields_;
    changing_ = true;

    if (fields != fields_) {
        beginResetModel();
        fields_ = std::move(fields);
        rows_ = rows;
        insertRow_ = insertRow;
        endResetModel();
    } else if (rows == rows_) {
        // An equal count also covers posting an inserted row: 10 records and the new row make 11
        // rows, and after the post 11 records do. Moves of the cursor and changed values end here
        // as well.
        insertRow_ = insertRow;
        allChanged();
    } else if (rows == rows_ + 1 && insertRow >= 0 && insertRow_ < 0) {
        beginInsertRows({}, insertRow, insertRow);
        rows_ = rows;
        insertRow_ = insertRow;
        endInsertRows();
        // One row less is either the inserted row, cancelled, or the row that was current at the
        // last change, deleted or filtered out. lastCurrent_ is needed because the dataset's own
        // position may already be that of another row.
        allChanged();
    } else if (const int gone = insertRow_ >= 0 ? insertRow_ : lastCurrent_;
               rows == rows_ - 1 && insertRow < 0 && gone >= 0 && gone < rows_) {
        beginRemoveRows({}, gone, gone);
        rows_ = rows;
        insertRow_ = -1;
        endRemoveRows();
        allChanged();
    } else {
        beginResetModel();
        rows_ = rows;
        insertRow_ = insertRow;
        endResetModel();
    }
    lastCurrent_ = currentRow();
    // Cleared before cursorMoved, so that its listeners no longer find the model in the middle of
    // a change.
    changing_ = false;
    emit cursorMoved();
}

void DatasetModel::allChanged()
{
    // Without rows or columns the corner indexes would be invalid.
    if (rows_ > 0 && !fields_.empty())
        emit dataChanged(index(0, 0), index(rows_ - 1, int(fields_.size()) - 1));
}

void DatasetModel::fieldChanged(db::Field* field)
{
    if (field == nullptr) {
        refresh(std::exchange(fieldsStale_, false));
        return;
    }
    // A field of the current row: its lookups and calculations may follow.
    const int row = currentRow();
    if (row >= 0 && !fields_.empty())
        emit dataChanged(index(row, 0), index(row, int(fields_.size()) - 1));
}

void DatasetModel::moveToRow(int row)
{
    db::Dataset* d = dataset();
    if (!d || !d->isActive() || row == currentRow() || row < 0 || row >= rows_)
        return;
    // Kept as a dataset position, since posting below refreshes the model and may renumber the
    // grid rows. The row being inserted is the current one and has returned above, so this is not
    // -1.
    int target = positionOfRow(row);
    if (d->isEditing()) {
        // Post (or drop, when nothing changed) first, then find the target
        // again: the posted row may have moved in the order, or left it.
        const bool inserting = d->state() == db::DatasetState::Insert;
        const int from = d->recNo() - 1;
        const int before = d->recordCount();
        // An error thrown while posting leaves the method here, before setRecNo, so the cursor is
        // not moved on to the target.
        d->updateRecord();
        if (d->isModified())
            d->post();
        else
            d->cancel();
        const int to = d->recNo() - 1;
        if (inserting) {
            // The new record pushes down those at and after its place: target 5 becomes 6 when it
            // lands at 3. If it was cancelled or filtered out, the count has not grown and the
            // target stands.
            if (d->recordCount() > before && to <= target)
                ++target;
        } else if (d->recordCount() < before) {
            // The edited record has left the rows, so the ones after it move up by one.
            if (target > from)
                --target;
        } else if (from < target && target <= to) {
            // The record moved within the order, and those it passed shift one place the other
            // way: moved from 2 to 6, it turns target 4 into 3; moved from 6 to 2, target 4 into
            // 5.
            --target;
        } else if (to <= target && target < from) {
            ++target;
        }
    }
    d->setRecNo(target + 1);
}

bool DatasetModel::beginEdit(int row)
{
    db::Dataset* d = dataset();
    if (!d || !d->isActive())
        return false;
    if (row != currentRow())
        moveToRow(row);
    // moveToRow ignores a row out of range, and posting may have shifted the wanted record to
    // another grid row; in both cases the cell asked for is not on the current row.
    if (row != currentRow())
        return false;
    if (!d->isEditing()) {
        if (!source_->autoEdit())
            return false;
        d->edit();
    }
    return d->isEditing();
}

void DatasetModel::writeCell(const QModelIndex& index, const QString& text)
{
    db::Field* f = fieldAt(index.column());
    db::Dataset* d = dataset();
    if (!f || !d || !d->isActive() || index.row() != currentRow())
        return;
    // Closing an editor with its text unchanged must not put the dataset into editing.
    if (f->editText() == text)
        return;
    if (!d->isEditing()) {
        if (!source_->autoEdit())
            return;
        d->edit();
    }
    f->setText(text);
}

int DatasetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(fields_.size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    const db::Field* f = fieldAt(index.column());
    // Covers a column whose field was not found and an index kept from before the rows shrank.
    if (!f || index.row() >= rows_)
        return {};
    switch (role) {
    case Qt::DisplayRole: return atRow(index.row(), [f] { return f->displayText(); });
    case Qt::EditRole: return atRow(index.row(), [f] { return f->editText(); });
    case Qt::TextAlignmentRole: {
        const GridColumn* column = index.column() < columns_.size() ? &columns_[index.column()] : nullptr;
        if (column && column->alignment)
            return int(column->alignment | Qt::AlignVCenter);
        return int((f->isNumeric() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    case Qt::ForegroundRole: {
        const GridColumn* column = index.column() < columns_.size() ? &columns_[index.column()] : nullptr;
        return column && column->color.isValid() ? QVariant(column->color) : QVariant();
    }
    default: return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return titleAt(section);
    return {};
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    const db::Field* f = fieldAt(index.column());
    // Only fields of role Data take input, and a read-only dataset overrules its fields.
    if (editable_ && f && f->role() == db::FieldRole::Data && !f->readOnly() && !f->dataset().readOnly())
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole)
        return false;
    bool written = false;
    ui::runGuarded([&] {
        writeCell(index, value.toString());
        // Reached only when writeCell does not throw, so a refused value returns false to the
        // view.
        written = true;
    });
    return written;
}

} // namespace widgets
