#include "WidgetFixture.h"

#include "platform/db/dataset/Field.h"
#include "platform/ui/Desktop.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/GridExport.h"
#include "support/Files.h"
#include "support/TempDir.h"
#include "support/Xlsx.h"

#include <QAction>
#include <QDate>

using namespace Qt::StringLiterals;
using widgets::DbGrid;

namespace {

// The list of items as an operator sees it on a read-only grid, exported
// with Ctrl+E to the file the (scripted) dialog answers.
class GridExportTest : public WidgetTest
{
protected:
    ui::RecordingDesktop desktop;
    ui::ScopedDesktopService scopedDesktop{desktop};
    TempDir dir;
    DbGrid* grid = nullptr;

    void SetUp() override
    {
        WidgetTest::SetUp();
        // Accents, the separator and quotes in names; money with four
        // decimals; a date; an empty cell.
        database.connection.exec(u"UPDATE Itens SET Nome = 'Feijão' WHERE Cod = 2"_s);
        database.connection.exec(u"UPDATE Itens SET Nome = 'Sal; \"1\"', Preco = 12345678 WHERE Cod = 4"_s);
        database.connection.exec(u"UPDATE Itens SET Preco = NULL WHERE Cod = 3"_s);
        itens.reopen();
        itens.field(u"Preco"_s).setDisplayFormat(u",0.00"_s);
        window.setWindowTitle(u"Lista de Itens"_s);
        grid = add(new DbGrid);
        grid->setColumns({{u"Cod"_s, u"Código"_s, 50}, {u"Nome"_s, u"Produto"_s, 120}, {u"Preco"_s, u"Preço"_s, 80},
                          {u"Data"_s, u"Cadastro"_s, 80}});
        grid->setReadOnly(true);
        grid->setDataSource(&dsItens);
        show();
    }

    void exportWithKeys(const QString& path)
    {
        desktop.savePath = path;
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_E, Qt::ControlModifier);
    }
};

TEST_F(GridExportTest, XlsxHoldsNamesNumbersMoneyAndDatesAsTheGridShowsThem)
{
    itens.setRecNo(3);
    const QString path = dir.file(u"itens.xlsx"_s);
    exportWithKeys(path);
    EXPECT_EQ(errors(), QString());
    ASSERT_EQ(desktop.suggestedPaths.size(), 1);
    EXPECT_TRUE(desktop.suggestedPaths[0].endsWith(u"/Lista de Itens "_s + QDate::currentDate().toString(Qt::ISODate) + u".xlsx"_s))
        << desktop.suggestedPaths[0].toStdString();
    EXPECT_EQ(desktop.saveFilters.size(), 2);
    EXPECT_EQ(itens.recNo(), 3); // the operator's row stays current

    const XlsxSheet sheet(path);
    ASSERT_TRUE(sheet.ok());
    EXPECT_EQ(sheet.rows(), 5);
    EXPECT_EQ(sheet.text(u"A1"_s), u"Código"_s);
    EXPECT_EQ(sheet.text(u"C1"_s), u"Preço"_s);
    EXPECT_EQ(sheet.text(u"B3"_s), u"Feijão"_s);
    EXPECT_EQ(sheet.text(u"B5"_s), u"Sal; \"1\""_s);
    // Numbers are numbers; money keeps its four decimals under ",0.00".
    EXPECT_NE(sheet.at(u"A2"_s).type, u"s"_s);
    EXPECT_EQ(sheet.number(u"A5"_s), 4);
    EXPECT_EQ(sheet.number(u"C2"_s), 5);
    EXPECT_EQ(sheet.number(u"C5"_s), 1234.5678);
    EXPECT_EQ(sheet.at(u"C5"_s).format, u"#,##0.00"_s);
    EXPECT_FALSE(sheet.cells().contains(u"C4"_s)); // no price: an empty cell
    // A date is a day number with a date format.
    EXPECT_EQ(sheet.number(u"D2"_s), QDate(1899, 12, 30).daysTo(QDate(2026, 1, 10)));
    EXPECT_EQ(sheet.at(u"D2"_s).format, u"dd/mm/yyyy"_s);
}

// Money as stored, to the ten-thousandth: a column's sum in the
// spreadsheet is the sum of what the screen holds.
TEST_F(GridExportTest, CsvIsUtf8WithSemicolonsAndDecimalCommas)
{
    exportWithKeys(dir.file(u"itens.csv"_s));
    EXPECT_EQ(errors(), QString());
    EXPECT_EQ(bytesOf(dir.file(u"itens.csv"_s)),
              QByteArray("\xEF\xBB\xBF"
                         "C\xC3\xB3" "digo;Produto;Pre\xC3\xA7o;Cadastro\r\n"
                         "1;Arroz;5,00;10/01/2026\r\n"
                         "2;Feij\xC3\xA3o;8,00;\r\n"
                         "3;Macarrao;;\r\n"
                         "4;\"Sal; \"\"1\"\"\";1234,5678;\r\n"));
}

// Names a spreadsheet would run as formulas are written as texts, with an
// apostrophe in front, in the CSV; numbers stay numbers, negative money
// included, and keep their stored decimals in both files, so that a
// column's sum is the same in either and on the screen. Both files are
// their owner's alone.
TEST_F(GridExportTest, NoFormulasInTheCsvAndTheStoredMoneyInBoth)
{
    database.connection.exec(u"UPDATE Itens SET Nome = '=HYPERLINK(\"http://x.example/\";\"Clique\")', Preco = 33333 WHERE Cod = 1"_s);
    database.connection.exec(u"UPDATE Itens SET Nome = '+55 19 3491-1450', Preco = -12345 WHERE Cod = 2"_s);
    database.connection.exec(u"UPDATE Itens SET Nome = '-2+3', Preco = 10001 WHERE Cod = 3"_s);
    database.connection.exec(u"UPDATE Itens SET Nome = '@SUM(A1:A9)', Preco = 1 WHERE Cod = 4"_s);
    itens.reopen();
    const OpenUmask everyone; // the export restricts its files itself
    exportWithKeys(dir.file(u"itens.csv"_s));
    EXPECT_EQ(errors(), QString());
    EXPECT_EQ(bytesOf(dir.file(u"itens.csv"_s)),
              QByteArray("\xEF\xBB\xBF"
                         "C\xC3\xB3" "digo;Produto;Pre\xC3\xA7o;Cadastro\r\n"
                         "1;\"'=HYPERLINK(\"\"http://x.example/\"\";\"\"Clique\"\")\";3,3333;10/01/2026\r\n"
                         "2;'+55 19 3491-1450;-1,2345;\r\n"
                         "3;'-2+3;1,0001;\r\n"
                         "4;'@SUM(A1:A9);0,0001;\r\n"));

    exportWithKeys(dir.file(u"itens.xlsx"_s));
    const XlsxSheet sheet(dir.file(u"itens.xlsx"_s));
    ASSERT_TRUE(sheet.ok());
    EXPECT_EQ(sheet.text(u"B2"_s), u"=HYPERLINK(\"http://x.example/\";\"Clique\")"_s);
    EXPECT_EQ(sheet.at(u"B2"_s).type, u"inlineStr"_s); // a text, not a formula
    double sum = 0;
    for (const char* cell : {"C2", "C3", "C4", "C5"})
        sum += sheet.number(QString::fromLatin1(cell));
    EXPECT_NEAR(sum, 3.3333 - 1.2345 + 1.0001 + 0.0001, 1e-9);

    for (const char* name : {"itens.csv", "itens.xlsx"})
        EXPECT_EQ(unixMode(dir.file(QString::fromLatin1(name))), 0600u) << name;
}

// The filter chosen gives the format of a name typed without one; a
// cancelled dialog writes nothing; a folder that cannot be written is told.
TEST_F(GridExportTest, FormatFromTheFilterCancelAndFailure)
{
    // No filter chosen: the first one, XLSX.
    exportWithKeys(dir.file(u"sem extensão"_s));
    EXPECT_TRUE(QFile::exists(dir.file(u"sem extensão.xlsx"_s)));

    desktop.saveFilter = desktop.saveFilters.value(1);
    ASSERT_TRUE(desktop.saveFilter.contains(u"*.csv"_s));
    exportWithKeys(dir.file(u"outra"_s));
    EXPECT_TRUE(bytesOf(dir.file(u"outra.csv"_s)).startsWith("\xEF\xBB\xBF"));

    exportWithKeys(QString());
    EXPECT_EQ(desktop.suggestedPaths.size(), 3);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    // The next export starts in the folder of the last one.
    EXPECT_TRUE(desktop.suggestedPaths[2].startsWith(dir.path() + u"/"_s));

    exportWithKeys(dir.file(u"não existe/itens.xlsx"_s));
    EXPECT_TRUE(errors().startsWith(u"Não foi possível gravar o arquivo:\n"_s)) << errors().toStdString();
    exportWithKeys(dir.file(u"não existe/itens.csv"_s));
    EXPECT_EQ(messages.shown().size(), 2);
}

// Offered on read-only grids only: in the context menu and by its key.
TEST_F(GridExportTest, OfferedOnReadOnlyGrids)
{
    EXPECT_EQ(grid->contextMenuPolicy(), Qt::ActionsContextMenu);
    ASSERT_TRUE(grid->actions().contains(grid->exportAction()));
    EXPECT_EQ(grid->exportAction()->text(), u"Exportar…"_s);
    EXPECT_EQ(grid->exportAction()->shortcut(), QKeySequence(u"Ctrl+E"_s));

    grid->setReadOnly(false);
    EXPECT_FALSE(grid->actions().contains(grid->exportAction()));
    exportWithKeys(dir.file(u"itens.xlsx"_s));
    EXPECT_TRUE(desktop.suggestedPaths.isEmpty());
}

} // namespace
