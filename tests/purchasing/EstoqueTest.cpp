#include "purchasing/Estoque.h"

#include "PurchasingScreenFixture.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/widgets/DbCalcEdit.h"
#include "platform/widgets/DbCheckBox.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "purchasing/ProdutosCons.h"
#include "support/Xlsx.h"

#include <QDate>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionViewItem>

using namespace Qt::StringLiterals;

namespace {

class Estoque : public PurchasingScreenTest
{
protected:
    void SetUp() override
    {
        PurchasingScreenTest::SetUp();
        screen = openScreen<TFEstoque>("mnEstoque");
        ASSERT_NE(screen, nullptr);
    }

    // The product of this name chosen in the list, as the operator clicks it.
    void pick(const QString& name)
    {
        const int row = int(listed(screen->DBGrid1, 1).indexOf(name));
        ASSERT_GE(row, 0) << name.toStdString();
        clickRow(screen->DBGrid1, row);
        ASSERT_EQ(screen->QryProdutos->field(u"Nome"_s).asString(), name);
    }
    void clearCountAnswering(bool answer)
    {
        messages.answer(answer);
        screen->findChild<QAction*>(u"mnLimparConferencia"_s)->trigger();
    }

    TFEstoque* screen = nullptr;
};

TEST_F(Estoque, ASaveSetsTheStockValueAndTheLowStockFlag)
{
    EXPECT_EQ(screen->PanelContador->text(), u"3"_s);
    EXPECT_EQ(screen->DBCalcSomaTotal->text(), u"R$ 70,00"_s); // 10 and 4 units at 5,00
    struct Case
    {
        QString stock, price, minimum;
        QString stored; // VrTotal|EstoqMin
    };
    const Case cases[] = {
        {u"12"_s, u"3"_s, u"0"_s, u"360000|0"_s},
        {u"5"_s, u"3"_s, u"5"_s, u"150000|0"_s},
        {u"4,5"_s, u"3"_s, u"5"_s, u"135000|1"_s},
        {u"-1"_s, u"3"_s, u"0"_s, u"-30000|1"_s},
    };
    for (const Case& c : cases) {
        pick(u"Porca 3/8"_s);
        typeOver(screen->DBCalcQtdEstoque, c.stock);
        typeOver(screen->DBCalcVrVenda, c.price);
        typeOver(screen->DBCalcEstoqMin, c.minimum);
        click(screen, "ButSalvar");
        EXPECT_EQ(product(2, u"VrTotal,EstoqMin"_s), c.stored) << c.stock.toStdString();
    }
    // Saves do not change the sum read when the screen opened.
    EXPECT_EQ(screen->DBCalcSomaTotal->text(), u"R$ 70,00"_s);
    // "Valor Minimo de Venda" is the minimum sale price.
    typeOver(screen->DBCalcVrMinimo, u"2,75"_s);
    click(screen, "ButSalvar");
    EXPECT_EQ(product(2, u"VrMinimo,QtdEstoqMin"_s), u"27500|0.0"_s);
}

// A count sets the stock, whatever it was: but not over a sale made on
// another terminal after the list was read. The save is refused with the
// message, the stored stock stays and the screen shows it, and the count
// typed again saves. Stock moved by another screen of this terminal (a
// receipt, a purchase posting) reaches the list at once instead: what is
// typed afterwards saves without a refusal and keeps the moved stock.
TEST_F(Estoque, ACountOverStockMovedElsewhereIsRefusedAndReadAgain)
{
    const QString refused = u"O registro foi alterado em outra tela ou outro terminal; ele será lido novamente"_s;
    struct Case
    {
        bool toldOnThisTerminal;
        QString typed, stored; // QtdEstoque|VrTotal
    };
    const Case cases[] = {{false, u"12"_s, u"12.0|600000"_s}, {true, u"9"_s, u"9.0|450000"_s}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toldOnThisTerminal ? "this terminal" : "another terminal");
        messages.clear();
        pick(u"Porca 3/8"_s);
        const QString before = screen->DBCalcQtdEstoque->text();
        Tab->ADOConnection1->exec(u"UPDATE Produtos SET QtdEstoque = QtdEstoque - 1 WHERE Reg = 2"_s);
        if (c.toldOnThisTerminal)
            Tab->productsSaved({db::Value(2)});
        typeOver(screen->DBCalcQtdEstoque, c.typed);
        click(screen, "ButSalvar");
        if (!c.toldOnThisTerminal) {
            EXPECT_EQ(messages.texts(), QStringList{refused});
            EXPECT_EQ(screen->QryProdutos->state(), db::DatasetState::Browse);
            EXPECT_NE(screen->DBCalcQtdEstoque->text(), before);
            EXPECT_EQ(screen->DBCalcQtdEstoque->text(), u"3,00"_s);
            messages.clear();
            typeOver(screen->DBCalcQtdEstoque, c.typed);
            click(screen, "ButSalvar");
        }
        EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'|').toStdString();
        EXPECT_EQ(product(2, u"QtdEstoque,VrTotal"_s), c.stored);
    }
}

TEST_F(Estoque, ADuplicateCodeIsRefusedWithTheOtherProductsName)
{
    pick(u"Porca 3/8"_s);
    typeOver(screen->DBEditCod, u"103"_s);
    click(screen, "ButSalvar");
    ASSERT_FALSE(messages.shown().isEmpty());
    EXPECT_EQ(messages.shown().last().text, u"Já consta um produto com este código!\n\nArruela lisa"_s);
    EXPECT_EQ(screen->QryProdutos->state(), db::DatasetState::Edit);
    EXPECT_EQ(product(2, u"Cod"_s), u"102"_s);
    // Its own code again is no duplicate.
    typeOver(screen->DBEditCod, u"102"_s);
    typeOver(screen->DBEditUnid, u"CX"_s);
    click(screen, "ButSalvar");
    EXPECT_EQ(product(2, u"Cod,Unid"_s), u"102|CX"_s);

    // A new product with a code in use.
    click(screen, "ButNovo");
    EXPECT_EQ(focus(), screen->DBEditCod);
    keys(u"101"_s);
    typeOver(screen->DBEditNome, u"Bucha 8"_s);
    messages.clear();
    click(screen, "ButSalvar");
    EXPECT_EQ(messages.shown().last().text, u"Já consta um produto com este código!\n\nParafuso 3/8"_s);
    typeOver(screen->DBEditCod, u"104"_s);
    click(screen, "ButSalvar");
    EXPECT_EQ(joined(u"SELECT Nome, Ativo FROM Produtos WHERE Cod = 104 ORDER BY Reg"_s), u"Bucha 8|1"_s);
    EXPECT_EQ(screen->PanelContador->text(), u"4"_s);
}

TEST_F(Estoque, TheStockCountMarksListsAndClearing)
{
    pick(u"Porca 3/8"_s);
    QTest::mouseClick(screen->DBCheckAtuEstok, Qt::LeftButton, {}, QPoint(8, screen->DBCheckAtuEstok->height() / 2));
    EXPECT_EQ(screen->QryProdutos->field(u"DataAtuEstok"_s).asDate(), QDate::currentDate());
    click(screen, "ButSalvar");
    pick(u"Arruela lisa"_s);
    QTest::mouseClick(screen->DBCheckAtuEstok, Qt::LeftButton, {}, QPoint(8, screen->DBCheckAtuEstok->height() / 2));
    QTest::mouseClick(screen->DBCheckAtuEstok, Qt::LeftButton, {}, QPoint(8, screen->DBCheckAtuEstok->height() / 2));
    EXPECT_TRUE(screen->QryProdutos->field(u"DataAtuEstok"_s).isNull()); // unticked: no date
    click(screen, "ButCancelar");

    screen->ButConferido->click();
    EXPECT_EQ(listed(screen->DBGrid1, 1), (QStringList{u"Porca 3/8"_s}));
    screen->ButNaoConferido->click();
    EXPECT_EQ(listed(screen->DBGrid1, 1), (QStringList{u"Arruela lisa"_s, u"Parafuso 3/8"_s}));

    // The row colours of the count: blue text for a counted product.
    screen->ButLiberar->click();
    const auto textColour = [&](int row) {
        QStyleOptionViewItem option;
        const db::Field& nome = screen->QryProdutos->field(u"Nome"_s);
        screen->QryProdutos->atPosition(row, [&] { return screen->DBGrid1->cellPainter()(nullptr, option, row, nome); });
        return option.palette.color(QPalette::Text);
    };
    EXPECT_EQ(textColour(2), QColor(Qt::blue));  // Porca 3/8, counted
    EXPECT_EQ(textColour(0), QColor(Qt::black)); // Arruela lisa

    clearCountAnswering(false);
    EXPECT_EQ(sql(u"SELECT COUNT(*) FROM Produtos WHERE AtuEstok = 1"_s), u"1"_s);
    clearCountAnswering(true);
    EXPECT_EQ(sql(u"SELECT COUNT(*) FROM Produtos WHERE AtuEstok = 1 OR DataAtuEstok IS NOT NULL"_s), u"0"_s);
    EXPECT_EQ(messages.shown().last().text, u"Tarefa executada com sucesso!"_s);
    EXPECT_EQ(screen->PanelContador->text(), u"3"_s);
    // Nothing marked: the empty selection and no message.
    messages.clear();
    clearCountAnswering(true);
    EXPECT_EQ(messages.shown().size(), 1); // the question only
    EXPECT_EQ(screen->PanelContador->text(), u"0"_s);
}

TEST_F(Estoque, TheCodeSearchLooksOverEveryProductAfterANameSearch)
{
    typeInto(screen->EditPesquisa, u"3/8"_s);
    screen->ButListar->click();
    EXPECT_EQ(screen->PanelContador->text(), u"2"_s);
    typeInto(screen->EditCodigo, u"103"_s);
    EXPECT_EQ(screen->PanelContador->text(), u"3"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(screen->QryProdutos->field(u"Nome"_s).asString(), u"Arruela lisa"_s);

    // Within the low-stock list it stays there.
    screen->ButEstoqBaixo->click();
    EXPECT_EQ(listed(screen->DBGrid1, 1), (QStringList{u"Parafuso 3/8"_s}));
    typeInto(screen->EditCodigo, u"103"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(messages.shown().last().text, u"Produto não Localizado!"_s);
    EXPECT_EQ(screen->PanelContador->text(), u"1"_s);

    // The orders, with the selection kept.
    screen->ButLiberar->click();
    screen->RadioEstoque->click();
    EXPECT_EQ(listed(screen->DBGrid1, 1), (QStringList{u"Arruela lisa"_s, u"Porca 3/8"_s, u"Parafuso 3/8"_s}));
    screen->RadioCodigo->click();
    EXPECT_EQ(listed(screen->DBGrid1, 0), (QStringList{u"101"_s, u"102"_s, u"103"_s}));
    // Entering the grid empties the search boxes.
    typeInto(screen->EditPesquisa, u"x"_s);
    screen->DBGrid1->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(screen->EditPesquisa->text(), QString());
}

TEST_F(Estoque, F12ShowsTheLastPurchasePriceFilling)
{
    EXPECT_FALSE(screen->ButVrUltCp->isVisible());
    screen->DBGrid1->setFocus(Qt::MouseFocusReason);
    key(Qt::Key_F12);
    EXPECT_TRUE(screen->ButVrUltCp->isVisible());
    exec(u"UPDATE Produtos SET VrUltCp = 12345 WHERE Reg = 1"_s);
    screen->ButVrUltCp->click();
    EXPECT_EQ(joined(u"SELECT VrUltCp FROM (SELECT VrUltCp FROM Produtos ORDER BY Reg) t"_s, {}, u"|"_s, u" "_s),
              u"12345 20000 20000"_s); // set after the list was read: kept
}

class ProdutosCons : public PurchasingScreenTest
{
};

TEST_F(ProdutosCons, FindsByCodeNameStartAndWord)
{
    auto* screen = openScreen<TFProdutosCons>("mnProdutosCons");
    ASSERT_NE(screen, nullptr);
    exec(u"UPDATE Produtos SET Ativo = 0 WHERE Reg = 3"_s);
    EXPECT_EQ(screen->PanelContador->text(), u"3"_s); // inactive ones too
    typeInto(screen->EditNome, u"PA"_s);
    EXPECT_EQ(screen->QryProdutos->field(u"Nome"_s).asString(), u"Parafuso 3/8"_s);
    typeInto(screen->EditPesquisa, u"porca"_s);
    screen->ButListar->click();
    EXPECT_EQ(listed(screen->DBGrid1, 1), (QStringList{u"Porca 3/8"_s}));
    typeInto(screen->EditCodigo, u"103"_s);
    EXPECT_EQ(screen->PanelContador->text(), u"3"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(screen->QryProdutos->field(u"Nome"_s).asString(), u"Arruela lisa"_s);
    typeInto(screen->EditCodigo, u"999"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(messages.shown().last().text, u"Produto não localizado!"_s);

    screen->ButListar->click(); // "porca" still typed
    EXPECT_EQ(screen->PanelContador->text(), u"1"_s);
    screen->DBGrid1->setFocus(Qt::MouseFocusReason);
    key(Qt::Key_F7);
    EXPECT_EQ(screen->PanelContador->text(), u"3"_s);
}

// The product list leaves the program as the grid shows it: Ctrl+E on the
// list, a spreadsheet of the same names and figures (numbers, money with
// two decimals shown), under the screen's caption and the date.
TEST_F(ProdutosCons, ExportsTheListToASpreadsheet)
{
    exec(u"UPDATE Produtos SET Nome = 'Arruela lisa Çã', VrVenda = 123456789 WHERE Reg = 3"_s);
    auto* screen = openScreen<TFProdutosCons>("mnProdutosCons");
    ASSERT_NE(screen, nullptr);
    desktop.savePath = dir.file(u"produtos.xlsx"_s);
    screen->DBGrid1->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(screen->DBGrid1, Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(desktop.suggestedPaths.size(), 1);
    EXPECT_TRUE(QFileInfo(desktop.suggestedPaths[0]).fileName().startsWith(screen->windowTitle() + u" "_s))
        << desktop.suggestedPaths[0].toStdString();

    const XlsxSheet sheet(desktop.savePath);
    ASSERT_TRUE(sheet.ok());
    auto* model = screen->DBGrid1->model();
    ASSERT_EQ(sheet.rows(), model->rowCount() + 1);
    const QString columns = u"ABCDEF"_s;
    for (int c = 0; c < model->columnCount(); ++c)
        EXPECT_EQ(sheet.text(columns[c] + u"1"_s), model->headerData(c, Qt::Horizontal).toString());
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString r = QString::number(row + 2);
        EXPECT_EQ(sheet.number(u"A"_s + r), model->index(row, 0).data().toString().toDouble());
        EXPECT_EQ(sheet.text(u"B"_s + r), model->index(row, 1).data().toString());
        const double price = sql(u"SELECT VrVenda FROM Produtos WHERE Nome = ?1"_s, {sheet.text(u"B"_s + r)}).toDouble() / 10000;
        EXPECT_EQ(sheet.number(u"E"_s + r), price);
        EXPECT_EQ(sheet.at(u"E"_s + r).format, u"#,##0.00"_s);
    }
    EXPECT_EQ(sheet.text(u"B2"_s), u"Arruela lisa Çã"_s); // in name order
    EXPECT_EQ(sheet.number(u"E2"_s), 12345.6789);
}

} // namespace
