#include "WidgetFixture.h"

#include "platform/db/dataset/Field.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbGrid.h"

#include <QHeaderView>
#include <QScreen>
#include <QMap>

using namespace Qt::StringLiterals;
using db::DatasetState;
using widgets::DbGrid;

namespace {

class DbGridTest : public WidgetTest
{
protected:
    DbGrid* grid = nullptr;

    void makeGrid(bool readOnly = false)
    {
        itens.field(u"Preco"_s).setDisplayFormat(u",0.00"_s);
        grid = add(new DbGrid);
        grid->setColumns({{u"Nome"_s, u"Produto"_s, 120}, {u"Preco"_s, {}, 80}});
        grid->setRowSelect(true);
        grid->setReadOnly(readOnly);
        grid->setDataSource(&dsItens);
        window.resize(400, 400);
        show();
    }
    void clickRow(int row)
    {
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    QString cell(int row, int column) const { return grid->model()->index(row, column).data().toString(); }
    int selectedRow() const { return grid->currentIndex().row(); }
};

// Headings and cells: the column titles (the field's label when none) and
// each field's display text.
TEST_F(DbGridTest, ShowsTitlesAndDisplayTexts)
{
    makeGrid();
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), u"Produto"_s);
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), u"Preco"_s);
    EXPECT_EQ(grid->horizontalHeader()->sectionSize(0), 120);
    ASSERT_EQ(grid->model()->rowCount(), 4);
    EXPECT_EQ(cell(1, 0), u"Feijao"_s);
    EXPECT_EQ(cell(1, 1), u"8,00"_s);
    EXPECT_EQ(grid->accessibleName(), u"Grade"_s);
}

// The current row follows the dataset, and clicking a row moves the
// dataset; a row being edited is posted first, even when the post moves
// it elsewhere in the order.
TEST_F(DbGridTest, CurrentRowInStepBothWays)
{
    itens.setIndexFieldNames(u"Nome"_s);
    itens.reopen(); // Arroz, Feijao, Macarrao, Sal
    makeGrid();
    EXPECT_EQ(selectedRow(), 0);
    itens.setRecNo(3);
    EXPECT_EQ(selectedRow(), 2);
    EXPECT_TRUE(grid->selectionModel()->isRowSelected(2, {}));

    clickRow(1);
    EXPECT_EQ(itens.field(u"Nome"_s).asString(), u"Feijao"_s);

    itens.setRecNo(1);
    itens.edit();
    itens.field(u"Nome"_s).setText(u"Trigo"_s); // will sort after Sal
    EXPECT_EQ(cell(0, 0), u"Trigo"_s);
    clickRow(2); // Macarrao
    EXPECT_EQ(itens.state(), DatasetState::Browse);
    EXPECT_EQ(itens.field(u"Nome"_s).asString(), u"Macarrao"_s);
    EXPECT_EQ(cell(selectedRow(), 0), u"Macarrao"_s);
    EXPECT_EQ(cell(3, 0), u"Trigo"_s);
    EXPECT_EQ(sql(u"SELECT Nome FROM Itens WHERE Cod = 1"_s), u"Trigo"_s);
}

// A refused post keeps the dataset and the grid on the row being edited.
TEST_F(DbGridTest, RefusedPostKeepsTheRow)
{
    makeGrid();
    itens.edit();
    itens.field(u"Nome"_s).clear(); // required
    clickRow(2);
    EXPECT_EQ(errors(), u"Field 'Nome' must have a value"_s);
    EXPECT_EQ(itens.state(), DatasetState::Edit);
    EXPECT_EQ(itens.recNo(), 1);
    EXPECT_EQ(selectedRow(), 0);
    EXPECT_FALSE(grid->selectionModel()->isRowSelected(2, {}));
}

// Ctrl+Delete asks before deleting the current row; a read-only grid
// neither asks nor deletes.
TEST_F(DbGridTest, CtrlDeleteAsksAndDeletes)
{
    const struct
    {
        bool readOnly;
        bool answer;
        bool asked;
        QString left;
    } cases[] = {
        {false, true, true, u"1,3,4"_s},
        {false, false, true, u"1,2,3,4"_s},
        {true, true, false, u"1,2,3,4"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.readOnly ? "read-only" : c.answer ? "OK" : "Cancel");
        database.connection.exec(
            u"INSERT OR IGNORE INTO Itens (Cod, Nome) VALUES (1, 'Arroz'), (2, 'Feijao'), (3, 'Macarrao'), (4, 'Sal')"_s);
        itens.reopen();
        delete grid;
        makeGrid(c.readOnly);
        messages.clear();
        messages.answer(c.answer);
        clickRow(1);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(messages.texts(), c.asked ? QStringList{u"Delete record?"_s} : QStringList());
        EXPECT_EQ(sql(u"SELECT group_concat(Cod) FROM (SELECT Cod FROM Itens ORDER BY Cod)"_s), c.left);
        EXPECT_EQ(grid->model()->rowCount(), c.left.count(u',') + 1);
        EXPECT_EQ(selectedRow(), itens.recNo() - 1);
    }
}

// Typing in a cell of an editable grid edits the row; Enter writes the
// field. A read-only grid opens no editor.
TEST_F(DbGridTest, EditingACellEditsTheField)
{
    makeGrid();
    clickRow(1);
    grid->setFocus();
    QTest::keyClick(grid, 'F'); // opens the cell's editor
    EXPECT_EQ(itens.state(), DatasetState::Edit);
    ASSERT_NE(QApplication::focusWidget(), grid);
    QTest::keyClicks(QApplication::focusWidget(), u"ava"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents(); // the cell editor commits on its next turn
    EXPECT_EQ(itens.field(u"Nome"_s).asString(), u"Fava"_s);
    clickRow(0); // posts
    EXPECT_EQ(sql(u"SELECT Nome FROM Itens WHERE Cod = 2"_s), u"Fava"_s);

    grid->setReadOnly(true);
    grid->setFocus();
    QTest::keyClicks(grid, u"X"_s);
    EXPECT_EQ(itens.state(), DatasetState::Browse);
    EXPECT_EQ(cell(0, 0), u"Arroz"_s);
}

// A new row shows at the current position while it is inserted; the
// grid's row is the new one, and a cancel takes it away again.
TEST_F(DbGridTest, InsertedRowShowsUntilCancelled)
{
    makeGrid();
    auto* nome = add(new widgets::DbEdit(&dsItens, u"Nome"_s));
    itens.setRecNo(2);
    itens.insert();
    EXPECT_EQ(grid->model()->rowCount(), 5);
    EXPECT_EQ(selectedRow(), 1);
    typeInto(nome, u"Milho"_s);
    EXPECT_EQ(cell(1, 0), QString()); // written when the edit is left
    leave();
    EXPECT_EQ(cell(1, 0), u"Milho"_s);
    EXPECT_EQ(cell(2, 0), u"Feijao"_s);
    itens.cancel();
    EXPECT_EQ(grid->model()->rowCount(), 4);
    EXPECT_EQ(cell(1, 0), u"Feijao"_s);
    EXPECT_EQ(selectedRow(), 1);
}

// An appended row shows at the end, where the dataset puts it, whichever
// row was current; a cancel takes it away and the row current before is
// current again.
TEST_F(DbGridTest, AppendedRowShowsAtTheEnd)
{
    makeGrid();
    for (const int from : {1, 2, 4}) {
        SCOPED_TRACE(from);
        itens.setRecNo(from);
        const QStringList before{cell(0, 0), cell(1, 0), cell(2, 0), cell(3, 0)};
        itens.append();
        ASSERT_EQ(grid->model()->rowCount(), 5);
        EXPECT_EQ(selectedRow(), 4);
        EXPECT_EQ((QStringList{cell(0, 0), cell(1, 0), cell(2, 0), cell(3, 0)}), before);
        EXPECT_EQ(cell(4, 0), QString());
        itens.cancel();
        EXPECT_EQ(grid->model()->rowCount(), 4);
        EXPECT_EQ(selectedRow(), from - 1);
    }
}

// Rows added at the bottom scroll the grid to them, and after each one the
// window shows the grid exactly as the grid paints itself: the scroll holds
// the viewport's updates and gives them back as one whole repaint.
TEST_F(DbGridTest, AddedRowsScrollIntoTheWindowAsPainted)
{
    makeGrid();
    grid->setFixedHeight(120);
    QCoreApplication::processEvents();
    QWidget* rows = grid->viewport();
    const auto onScreen = [&] {
        const QPoint at = rows->mapTo(&window, QPoint(0, 0));
        return window.screen()->grabWindow(window.winId(), at.x(), at.y(), rows->width(), rows->height()).toImage();
    };
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        itens.append();
        itens.field(u"Nome"_s).setText(u"Item %1"_s.arg(i));
        itens.field(u"Preco"_s).setText(u"%1,50"_s.arg(i));
        itens.post();
        QCoreApplication::processEvents(); // the window paints
        EXPECT_TRUE(rows->updatesEnabled());
        EXPECT_TRUE(rows->rect().contains(grid->visualRect(grid->model()->index(itens.recordCount() - 1, 0))));
        EXPECT_EQ(onScreen().convertToFormat(QImage::Format_RGB32),
                  rows->grab().toImage().convertToFormat(QImage::Format_RGB32));
    }
}

// The cell painter sees each painted cell with the dataset reading its
// row, and may recolour it.
TEST_F(DbGridTest, CellPainterReadsEachRow)
{
    makeGrid();
    QMap<int, QString> seen;
    grid->setCellPainter([&](QPainter*, QStyleOptionViewItem& option, int row, const db::Field& field) {
        if (field.name() == u"Nome"_s)
            seen[row] = field.dataset().field(u"Nome"_s).asString() + u'/' + field.dataset().field(u"Ativo"_s).asString();
        if (field.dataset().field(u"Ativo"_s).asBoolean())
            option.backgroundBrush = QColor(Qt::red);
        return false;
    });
    itens.setRecNo(2);
    const QImage image = grid->viewport()->grab().toImage();
    EXPECT_EQ(seen.value(0), u"Arroz/True"_s);
    EXPECT_EQ(seen.value(3), u"Sal/False"_s);
    const auto colourAt = [&](int row) {
        const QRect r = grid->visualRect(grid->model()->index(row, 1));
        return image.pixelColor(r.left() + 3, r.top() + 2);
    };
    EXPECT_EQ(colourAt(0), QColor(Qt::red));
    EXPECT_NE(colourAt(3), QColor(Qt::red));
    EXPECT_EQ(itens.recNo(), 2); // painting does not move the dataset
}

} // namespace

// A grid out of sight (another tab) leaves the dataset's moves alone; shown,
// it selects the current row and scrolls to it.
TEST_F(DbGridTest, HiddenGridScrollsToTheCurrentRowWhenShown)
{
    makeGrid();
    grid->setFixedHeight(120);
    grid->hide();
    for (int i = 0; i < 40; ++i) {
        itens.append();
        itens.field(u"Nome"_s).setText(u"Item %1"_s.arg(i, 2, 10, QLatin1Char('0')));
        itens.post();
    }
    itens.first();
    itens.last();
    grid->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(selectedRow(), itens.recordCount() - 1);
    const QRect current = grid->visualRect(grid->model()->index(itens.recordCount() - 1, 0));
    EXPECT_TRUE(grid->viewport()->rect().intersects(current));
}
