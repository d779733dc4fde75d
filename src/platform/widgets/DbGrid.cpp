#include "platform/widgets/DbGrid.h"

#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/widgets/AccessibleNamer.h"
#include "platform/widgets/GridDelegate.h"
#include "platform/widgets/GridExport.h"
#include "platform/widgets/GridHeader.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QScopedValueRollback>

namespace widgets {

DbGrid* DbGrid::list(const QString& objectName, const QString& accessibleName, db::DataSource* source,
                     const QList<GridColumn>& columns, QWidget* parent)
{
    auto* grid = new DbGrid(parent);
    grid->setObjectName(objectName);
    grid->setAccessibleName(accessibleName);
    grid->setReadOnly(true);
    grid->setRowSelect(true);
    grid->setColumns(columns);
    grid->setDataSource(source);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

DbGrid::DbGrid(QWidget* parent)
    : QTableView(parent), model_(new DatasetModel(this)), delegate_(new GridDelegate(this))
{
    namer_ = new AccessibleNamer(this, [] { return QStringLiteral("Grade"); });
    setHorizontalHeader(new GridHeader(this));
    setModel(model_);
    setItemDelegate(delegate_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    setSortingEnabled(false);
    // Rows of one height: the grid never measures its rows.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);

    exportAction_ = new QAction(QString::fromUtf8("Exportar…"), this);
    exportAction_->setObjectName(QStringLiteral("ActExportar"));
    exportAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    exportAction_->setShortcutContext(Qt::WidgetShortcut);
    exportAction_->setShortcutVisibleInContextMenu(true);
    connect(exportAction_, &QAction::triggered, this, [this] { exportGrid(*this); });

    connect(model_, &DatasetModel::cursorMoved, this, &DbGrid::followChangedRows);
    connect(model_, &QAbstractItemModel::modelReset, this, &DbGrid::applyWidths);
}

void DbGrid::setDataSource(db::DataSource* source)
{
    if (db::DataSource* old = model_->dataSource())
        disconnect(old, &db::DataSource::updateRecordRequested, this, nullptr);
    if (source) {
        // Not guarded: a refused value must stop the post that asked for it.
        connect(source, &db::DataSource::updateRecordRequested, this, &DbGrid::writeOpenEditor);
    }
    model_->setDataSource(source);
    applyWidths();
}

void DbGrid::setColumns(const QList<GridColumn>& columns)
{
    model_->setColumns(columns);
    applyWidths();
}

void DbGrid::addColumn(const QString& fieldName, const QString& title, int width)
{
    QList<GridColumn> columns = model_->columns();
    columns.append({fieldName, title, width});
    setColumns(columns);
}

void DbGrid::setReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    model_->setEditable(!readOnly);
    if (readOnly)
        addAction(exportAction_);
    else
        removeAction(exportAction_);
    setContextMenuPolicy(readOnly ? Qt::ActionsContextMenu : Qt::DefaultContextMenu);
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                             : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::AnyKeyPressed);
}

void DbGrid::setRowSelect(bool rowSelect)
{
    rowSelect_ = rowSelect;
    setSelectionBehavior(rowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    followDataset();
}

void DbGrid::setCellPainter(CellPainter painter)
{
    painter_ = std::move(painter);
    viewport()->update();
}

db::Field* DbGrid::selectedField() const
{
    return model_->fieldAt(currentIndex().isValid() ? currentIndex().column() : 0);
}

void DbGrid::applyWidths()
{
    const QList<GridColumn>& columns = model_->columns();
    for (int c = 0; c < columns.size() && c < model_->columnCount(); ++c)
        horizontalHeader()->resizeSection(c, columns[c].width > 0 ? columns[c].width
                                                                  : horizontalHeader()->defaultSectionSize());
}

// Selects the dataset's current row, keeping the column.
void DbGrid::followDataset()
{
    if (moving_ || following_)
        return;
    // A grid on a page not shown (another tab of a shown screen) catches up
    // when it is shown: the order screen keeps five grids on one dataset's
    // changes.
    if (!isVisible() && window()->isVisible())
        return;
    QScopedValueRollback following(following_, true);
    const int row = model_->currentRow();
    if (row < 0 || model_->columnCount() == 0) {
        if (currentIndex().isValid())
            selectionModel()->clear();
        return;
    }
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    const QModelIndex index = model_->index(row, column);
    const auto command = rowSelect_ ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                    : QItemSelectionModel::ClearAndSelect;
    if (currentIndex() != index)
        selectionModel()->setCurrentIndex(index, command);
    else if (!selectionModel()->isSelected(index))
        selectionModel()->select(index, command);
    if (isVisible())
        scrollTo(index);
}

// The model has just told the grid that every row changed, so the whole
// viewport is to be painted again. Following the current row would first move
// the viewport's pixels to scroll there, and mark the old and new current rows
// again: work that repaint throws away (the scroll alone is a good part of
// appending a row at the bottom). The viewport's updates are held while the
// grid follows, and given back as the one whole repaint.
void DbGrid::followChangedRows()
{
    QWidget* rows = viewport();
    if (moving_ || following_ || !isVisible() || !rows->updatesEnabled()) {
        followDataset();
        return;
    }
    rows->setUpdatesEnabled(false);
    const auto giveBack = qScopeGuard([rows] { rows->setUpdatesEnabled(true); });
    followDataset();
}

void DbGrid::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    followDataset();
}

void DbGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // The editor of the cell left writes first, on the row it belongs to.
    QTableView::currentChanged(current, previous);
    if (following_ || model_->isChanging() || !current.isValid())
        return;
    if (current.row() != model_->currentRow()) {
        QScopedValueRollback moving(moving_, true);
        ui::runGuarded([&] { model_->moveToRow(current.row()); });
    }
    followDataset();
}

void DbGrid::writeOpenEditor()
{
    if (delegate_->openEditor() && delegate_->editorIndex().isValid())
        model_->writeCell(delegate_->editorIndex(), delegate_->editorText());
}

void DbGrid::deleteRecord()
{
    db::Dataset* d = model_->dataset();
    if (readOnly_ || !d || !d->isActive() || d->readOnly())
        return;
    if (d->isEmpty() && d->state() != db::DatasetState::Insert)
        return;
    if (!ui::messages().confirm(QStringLiteral("Delete record?")))
        return;
    ui::runGuarded([d] { d->remove(); });
}

void DbGrid::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier) {
        event->accept();
        deleteRecord();
        return;
    }
    // Reached when the shortcut did not run the action (it was not looked up
    // for this key press).
    if (readOnly_ && QKeySequence(event->keyCombination()) == exportAction_->shortcut()) {
        event->accept();
        exportAction_->trigger();
        return;
    }
    QTableView::keyPressEvent(event);
    followDataset();
}

// A click may select a row the dataset could not move to (a refused post):
// the selection goes back to the dataset's row.
void DbGrid::mousePressEvent(QMouseEvent* event)
{
    QTableView::mousePressEvent(event);
    followDataset();
}

void DbGrid::mouseMoveEvent(QMouseEvent* event)
{
    QTableView::mouseMoveEvent(event);
    followDataset();
}

void DbGrid::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    followDataset();
}

} // namespace widgets
