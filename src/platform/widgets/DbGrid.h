#pragma once

#include "platform/widgets/DatasetModel.h"

#include <QTableView>

#include <functional>

namespace widgets {

class AccessibleNamer;
class GridDelegate;

// A grid of a data source's dataset. Its current row is the dataset's
// current row, both ways: clicking or moving to a row moves the dataset
// (posting the row being edited first), and moving the dataset selects
// its row. Built for large datasets: rows of one height, cells read only
// as they are painted.
//
// Editable (not read-only): editing a cell puts the row into edit when the
// data source's autoEdit allows it, and writes the field when the cell is
// left; Ctrl+Delete asks "Delete record?" and deletes the current row.
//
// Columns start at the width of their content (the rows loaded when the
// grid first has rows, never all of a large dataset) and of their heading,
// within reason; a width the screen gives a text column is the least it
// gets. Widths the operator gives by dragging a column's edge are kept in
// the column width store (ColumnWidths.h) when the grid goes, under its
// screen's class and its own name, and the grid opens with them next time.
//
// Read-only: its context menu and Ctrl+E offer "Exportar…", every row of
// the list to a spreadsheet file (GridExport).
class DbGrid : public QTableView
{
    Q_OBJECT

public:
    // Paints one cell with the dataset reading its row (row: the grid row).
    // It may change option (colours, font, text) for the usual painting and
    // return false, or paint the cell itself and return true.
    using CellPainter = std::function<bool(QPainter*, QStyleOptionViewItem& option, int row, const db::Field&)>;

    explicit DbGrid(QWidget* parent = nullptr);
    ~DbGrid() override;
    // A list grid of a screen: read-only, whole rows selected, over source
    // with these columns, the last one stretched to the grid's width.
    static DbGrid* list(const QString& objectName, const QString& accessibleName, db::DataSource* source,
                        const QList<GridColumn>& columns, QWidget* parent);

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return model_->dataSource(); }
    DatasetModel* datasetModel() const { return model_; }

    void setColumns(const QList<GridColumn>& columns);
    void addColumn(const QString& fieldName, const QString& title = {}, int width = 0);
    const QList<GridColumn>& columns() const { return model_->columns(); }

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return readOnly_; }
    // The whole row is selected, not a cell.
    void setRowSelect(bool rowSelect);
    bool rowSelect() const { return rowSelect_; }

    void setCellPainter(CellPainter painter);
    const CellPainter& cellPainter() const { return painter_; }

    // The field of the current column.
    db::Field* selectedField() const;
    // "Exportar…" (Ctrl+E), offered while the grid is read-only.
    QAction* exportAction() const { return exportAction_; }

    // The most rows read to measure the columns' content.
    static constexpr int MeasuredRows = 50;
    // The name the grid's widths are kept under ("TFCaixa/DBGrid1"); empty
    // until the grid was first shown, or when it has no name.
    const QString& widthsKey() const { return widthsKey_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void showEvent(QShowEvent* event) override;

private:
    void fitColumns();
    int contentWidth(int column, int rows, bool* hadText) const;
    void restoreOperatorWidths();
    void columnResized(int column);
    QString keyForWidths() const;
    void followDataset();
    void followChangedRows();
    void applyWidths();
    void writeOpenEditor();
    void deleteRecord();

    DatasetModel* model_;
    GridDelegate* delegate_;
    AccessibleNamer* namer_;
    CellPainter painter_;
    QAction* exportAction_;
    bool readOnly_ = false;
    bool rowSelect_ = false;
    bool following_ = false; // selecting the dataset's row
    bool moving_ = false;    // moving the dataset to the grid's row
    bool applyingWidths_ = false;  // the grid, not the operator, sizes the columns
    bool fittedToRows_ = false;    // measured on rows with something in them
    bool widthsChanged_ = false;   // by the operator, not yet kept
    QList<int> operatorWidths_;    // the widths the operator gave (or kept ones)
    QString widthsKey_;
};

} // namespace widgets
