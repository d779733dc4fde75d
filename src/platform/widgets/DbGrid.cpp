#include "platform/widgets/DbGrid.h"

#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/widgets/AccessibleNamer.h"
#include "platform/db/dataset/Field.h"
#include "platform/widgets/ColumnWidths.h"
#include "platform/widgets/GridDelegate.h"
#include "platform/widgets/GridExport.h"
#include "platform/widgets/GridHeader.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QStyle>

#include <algorithm>

namespace widgets {

// The stretch set at the end overrides the width given for the last column.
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
    // A grid that opened empty measures its columns once its first rows
    // come (the check is all it costs after that).
    connect(model_, &DatasetModel::cursorMoved, this, [this] {
        if (!fittedToRows_ && operatorWidths_.isEmpty() && model_->rowCount() > 0)
            fitColumns();
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) { columnResized(column); });
}

DbGrid::~DbGrid()
{
    if (widthsChanged_ && !widthsKey_.isEmpty())
        columnWidthStore().keep(widthsKey_, operatorWidths_);
}

void DbGrid::setDataSource(db::DataSource* source)
{
    // The old connection goes first, so the old source no longer writes this grid's editor, and
    // setting the same source twice still leaves a single connection.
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
    fittedToRows_ = false;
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
    // Adding the action does two things: it fills the context menu, which ActionsContextMenu
    // builds from the widget's actions, and it makes the shortcut live. An editable grid therefore
    // has neither.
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

// Without a current cell this is the field of column 0.
db::Field* DbGrid::selectedField() const
{
    return model_->fieldAt(currentIndex().isValid() ? currentIndex().column() : 0);
}

void DbGrid::applyWidths()
{
    if (model_->columnCount() == 0)
        return;
    if (operatorWidths_.size() == model_->columnCount()) {
        QScopedValueRollback applying(applyingWidths_, true);
        for (int c = 0; c < operatorWidths_.size(); ++c)
            horizontalHeader()->resizeSection(c, operatorWidths_[c]);
        return;
    }
    // Other columns than those the operator sized: his widths no longer fit.
    operatorWidths_.clear();
    widthsChanged_ = false;
    // Measured once on rows: reopening the list (a new filter, the rows read
    // again) keeps the columns where they are.
    if (!fittedToRows_)
        fitColumns();
}

// Each column as wide as its heading and the text of the first rows need,
// up to about fifty characters; a text column at least as wide as the
// screen gives it. The rows read are those a grid loads to show its first
// screenful (MeasuredRows at most), whatever the size of the dataset.
void DbGrid::fitColumns()
{
    auto* header = static_cast<GridHeader*>(horizontalHeader());
    const int rows = std::min(model_->rowCount(), MeasuredRows);
    const int cap = std::max(fontMetrics().averageCharWidth() * 50, 300);
    const QList<GridColumn>& columns = model_->columns();
    bool hadText = false;
    QScopedValueRollback applying(applyingWidths_, true);
    for (int c = 0; c < model_->columnCount(); ++c) {
        int width = std::max(header->headingWidth(c), std::min(contentWidth(c, rows, &hadText), cap));
        const db::Field* field = model_->fieldAt(c);
        const bool text = !field || field->kind() == db::FieldKind::String || field->kind() == db::FieldKind::Memo;
        if (text && c < columns.size() && columns[c].width > 0)
            width = std::max(width, columns[c].width);
        header->resizeSection(c, width);
    }
    fittedToRows_ = hadText;
}

int DbGrid::contentWidth(int column, int rows, bool* hadText) const
{
    const QFontMetrics metrics = fontMetrics();
    // The cell's text margins, the grid line and a little air.
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 6;
    int widest = 0;
    for (int row = 0; row < rows; ++row) {
        if (model_->positionOfRow(row) < 0)
            continue; // the row being typed: measured once it is saved
        const QString text = model_->index(row, column).data().toString();
        if (text.isEmpty())
            continue;
        *hadText = true;
        widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    return widest > 0 ? widest + margins : 0;
}

// A column sized by the operator (dragging its edge, or a double click on
// it): the widths are his from now on. The last column of a list that
// stretches to the grid's width is sized by the grid, not by him.
void DbGrid::columnResized(int column)
{
    if (applyingWidths_)
        return;
    QHeaderView* header = horizontalHeader();
    if (header->stretchLastSection() && column == model_->columnCount() - 1)
        return;
    operatorWidths_.clear();
    for (int c = 0; c < model_->columnCount(); ++c)
        operatorWidths_.append(header->sectionSize(c));
    widthsChanged_ = true;
}

// The widths kept at the last start, once the grid knows its screen.
void DbGrid::restoreOperatorWidths()
{
    if (!widthsKey_.isEmpty())
        return;
    widthsKey_ = keyForWidths();
    if (widthsKey_.isEmpty() || widthsChanged_)
        return;
    const QList<int> kept = columnWidthStore().widths(widthsKey_);
    if (kept.size() != model_->columnCount())
        return;
    operatorWidths_ = kept;
    applyWidths();
}

// The screen is the widget a document window holds (or the top-level
// window); its class names it on every start.
QString DbGrid::keyForWidths() const
{
    if (objectName().isEmpty())
        return {};
    const QWidget* screen = this;
    while (screen->parentWidget() && !screen->isWindow()
           && !qobject_cast<const QMdiSubWindow*>(screen->parentWidget()))
        screen = screen->parentWidget();
    if (screen == this)
        return {};
    return QString::fromLatin1(screen->metaObject()->className()) + QLatin1Char('/') + objectName();
}

// Selects the dataset's current row, keeping the column.
void DbGrid::followDataset()
{
    // moving_ is set while currentChanged() moves the dataset: the cursorMoved sent meanwhile must
    // not change the selection halfway. following_ stops this method from entering itself.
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
        // No row to show: clear() drops the current index as well as the selection. The
        // currentChanged() it causes returns at once, as following_ is set.
        if (currentIndex().isValid())
            selectionModel()->clear();
        return;
    }
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    const QModelIndex index = model_->index(row, column);
    const auto command = rowSelect_ ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                    : QItemSelectionModel::ClearAndSelect;
    // The index can be current and yet not selected, for example after the selection alone was
    // cleared; then selecting it is enough.
    if (currentIndex() != index)
        selectionModel()->setCurrentIndex(index, command);
    else if (!selectionModel()->isSelected(index))
        selectionModel()->select(index, command);
    // A grid not yet visible scrolls later, when showEvent() calls this again.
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
    restoreOperatorWidths();
    followDataset();
}

void DbGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // The editor of the cell left writes first, on the row it belongs to.
    QTableView::currentChanged(current, previous);
    // Only a cell chosen in the grid may move the dataset. The other cases are a selection made by
    // followDataset(), a model in the middle of a change, and a cleared selection.
    if (following_ || model_->isChanging() || !current.isValid())
        return;
    // Moving within the row, to another column, leaves the dataset alone. The scope ends moving_
    // before followDataset() runs below; otherwise that call would return without doing anything.
    // If the grid goes from row 2 to row 5 and the dataset stays on 2, row 2 is selected again.
    if (current.row() != model_->currentRow()) {
        QScopedValueRollback moving(moving_, true);
        ui::runGuarded([&] { model_->moveToRow(current.row()); });
    }
    followDataset();
}

void DbGrid::writeOpenEditor()
{
    // Does nothing without an open editor, or when the editor's cell no longer has a valid index.
    if (delegate_->openEditor() && delegate_->editorIndex().isValid())
        model_->writeCell(delegate_->editorIndex(), delegate_->editorText());
}

void DbGrid::deleteRecord()
{
    db::Dataset* d = model_->dataset();
    if (readOnly_ || !d || !d->isActive() || d->readOnly())
        return;
    // A dataset in Insert state may count as empty while its new row is being typed; that row can
    // still be removed.
    if (d->isEmpty() && d->state() != db::DatasetState::Insert)
        return;
    if (!ui::messages().confirm(QStringLiteral("Delete record?")))
        return;
    ui::runGuarded([d] { d->remove(); });
}

void DbGrid::keyPressEvent(QKeyEvent* event)
{
    // The key is accepted before the checks in deleteRecord(), so Ctrl+Delete does not reach the
    // base class even when nothing can be deleted.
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
