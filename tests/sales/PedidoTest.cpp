// The order screen, driven through the main window as the operator uses it
// all day: lines typed from the keyboard, the duplicate and quantity
// refusals, the totals to the cent, new orders, the product and customer
// searches; then the rows in the database.
#include "PedidoFixture.h"
#include "support/ScreenChecks.h"
#include "support/SeedRows.h"

#include "platform/widgets/CalcEdit.h"
#include "platform/widgets/DbCalcEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbLookupComboBox.h"
#include "platform/widgets/DbNavigator.h"
#include "platform/widgets/DbText.h"
#include "platform/widgets/LinkLabel.h"
#include "registers/Produtos.h"
#include "sales/Pedido.h"
#include "sales/SalesScreens.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <functional>
#include <string_view>

using namespace Qt::StringLiterals;

namespace {

const QString Duplicate = u"Produto já cadastrado neste pedido!"_s;

// Products 1001 Café at 3,3333 (made by Nestlé), 1002 Açúcar at 1.234,56,
// 1003 Leite at 4,00; customers around the name Silva; one salesperson and
// one payment form.
class Pedido : public PedidoScreenTest
{
protected:
    void SetUp() override
    {
        PedidoScreenTest::SetUp();
        exec(seed::nestle
             + u"INSERT INTO Produtos (Reg, Cod, Nome, Unid, QtdEstoque, VrVenda, VrMinimo, CdFabricante, Ativo) VALUES "
             "(10, 1001, 'Café', 'PCT', 10, 33333, 30000, 1, 1), (11, 1002, 'Açúcar', 'KG', 5, 12345600, 0, 1, 1), "
             "(12, 1003, 'Leite', 'L', 20, 40000, 0, NULL, 1);"
             "INSERT INTO Clientes (Cod, Nome, Ativo) VALUES (20, 'Ana Silva Costa', 1), (21, 'Ana Silva', 1), "
             "(22, 'Silva Costa', 1), (23, 'Silva', 1), (24, 'Silvana Souza', 1);"_s
             + seed::salesperson + seed::cashPayment);
    }

    static QWidget* focus() { return QApplication::focusWidget(); }
    static void key(Qt::Key k) { QTest::keyClick(focus(), k); }
    // What the operator types where the focus is.
    static void keys(const QString& text) { type(focus(), text); }

    // Insert, the code, Enter, Enter, the quantity, Enter; the operator
    // stops at a message.
    void typeLine(const QString& code, const QString& qtd)
    {
        key(Qt::Key_Insert);
        ASSERT_EQ(focus(), screen->EditCodigo);
        keys(code);
        const qsizetype shown = messages.shown().size();
        key(Qt::Key_Return);
        if (messages.shown().size() != shown)
            return;
        ASSERT_EQ(focus(), screen->DBLookupProduto);
        key(Qt::Key_Return);
        ASSERT_EQ(focus(), screen->DBCalcQtd);
        keys(qtd);
        key(Qt::Key_Return);
    }
    // The code, Enter, the quantity, Enter, Enter on the products tab.
    void includeByCode(const QString& code, const QString& qtd)
    {
        key(Qt::Key_F3);
        screen->EditCodigoProd->setFocus(Qt::MouseFocusReason);
        key(Qt::Key_Home);
        QTest::keyClick(focus(), Qt::Key_End, Qt::ShiftModifier);
        keys(code);
        key(Qt::Key_Return);
        ASSERT_EQ(focus(), screen->CalcQuantidade);
        keys(qtd);
        key(Qt::Key_Return);
        ASSERT_EQ(focus(), screen->ButIncluir) << (focus() ? focus()->objectName().toStdString() : "none");
        key(Qt::Key_Return);
    }
    // The operator types an amount into a box and leaves it with Enter.
    void typeAmount(QWidget* box, const QString& amount)
    {
        box->setFocus(Qt::MouseFocusReason);
        key(Qt::Key_Home);
        QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
        keys(amount);
        key(Qt::Key_Return);
    }
    QString order(const char* column) { return sql(u"SELECT %1 FROM Pedido ORDER BY Cod DESC LIMIT 1"_s.arg(QString::fromLatin1(column))); }
    QString lines() { return sql(u"SELECT COUNT(*) FROM PedidoItens"_s); }
};

// The whole line from the keyboard: the product by its code, its price,
// 2,5 × 3,3333 = 8,3332 to the ten-thousandth, the manufacturer, the
// order's totals and the counter; the same product again is refused.
TEST_F(Pedido, LineTypedFromTheKeyboard)
{
    ASSERT_TRUE(openScreen());
    screen->DBGridPedidos->setFocus(Qt::MouseFocusReason);
    typeLine(u"1001"_s, u"2,5"_s);

    EXPECT_EQ(messages.texts(), QStringList{});
    EXPECT_EQ(sql(u"SELECT COUNT(*) FROM Pedido"_s), u"1"_s);
    EXPECT_EQ(joined(u"SELECT CdItem, Qtd, VrUnitario, VrTotal, VrTotalMin, CdFatric FROM PedidoItens ORDER BY Cod"_s),
              u"10|2.5|33333|83332|75000|1"_s);
    EXPECT_EQ(order("VrProdutos"), u"83332"_s);
    EXPECT_EQ(order("VrToral"), u"83332"_s);
    EXPECT_EQ(screen->PanelItens->text(), u"001"_s);
    EXPECT_EQ(cell(screen->DBGridItens, 0, 0), u"1001"_s);
    EXPECT_EQ(cell(screen->DBGridItens, 0, 1), u"Café"_s);
    EXPECT_EQ(cell(screen->DBGridItens, 0, 2), u"Nestlé"_s);
    EXPECT_EQ(cell(screen->DBGridItens, 0, 5), u"8,33"_s);
    EXPECT_EQ(screen->DBEditVrProdutos->text(), u"8,33"_s);

    typeLine(u"1003"_s, u"1"_s);
    typeLine(u"1001"_s, u"7"_s);
    EXPECT_EQ(messages.texts(), QStringList{Duplicate});
    EXPECT_EQ(sql(u"SELECT COUNT(*) FROM PedidoItens WHERE CdItem = 10"_s), u"1"_s);
    EXPECT_EQ(lines(), u"2"_s);
    EXPECT_FALSE(screen->TbPedidoItens->isEditing());
    EXPECT_EQ(screen->TbPedidoItens->field(u"CdItem"_s).asInteger(), 10);
    EXPECT_EQ(order("VrProdutos"), u"123332"_s);
}

// An unknown code is told and the line stays in entry; going on to the
// quantity saves nothing and sends the operator back to "Código";
// Cancelar drops the line.
TEST_F(Pedido, UnknownCodeKeepsTheLine)
{
    const QString notFound = u"Produto não Localizado!"_s;
    ASSERT_TRUE(openScreen());
    screen->DBGridPedidos->setFocus(Qt::MouseFocusReason);
    typeLine(u"999"_s, u"1"_s);
    EXPECT_EQ(messages.texts(), QStringList{notFound});
    EXPECT_TRUE(screen->TbPedidoItens->isEditing());
    EXPECT_TRUE(screen->ButCancelar->isEnabled());
    EXPECT_FALSE(screen->ButNovo->isEnabled());
    EXPECT_FALSE(screen->ButConcluir->isEnabled());
    EXPECT_FALSE(screen->DBGridItens->isEnabled());

    ASSERT_EQ(focus(), screen->DBLookupProduto);
    key(Qt::Key_Return);
    ASSERT_EQ(focus(), screen->DBCalcQtd);
    keys(u"1"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(messages.texts(), (QStringList{notFound, notFound}));
    EXPECT_EQ(focus(), screen->EditCodigo);
    EXPECT_TRUE(screen->TbPedidoItens->isEditing());
    EXPECT_EQ(lines(), u"0"_s);

    click(screen, "ButCancelar");
    EXPECT_FALSE(screen->TbPedidoItens->isEditing());
    EXPECT_FALSE(screen->EditCodigo->isEnabled());
    EXPECT_TRUE(screen->ButNovo->isEnabled());
    EXPECT_TRUE(screen->ButConcluir->isEnabled());
    EXPECT_EQ(lines(), u"0"_s);
}

// The main tab refuses only 0; the products tab refuses 0 and less.
TEST_F(Pedido, QuantityRefusals)
{
    struct Case
    {
        bool productsTab;
        QString qtd;
        QString message; // empty: the line is saved
    } cases[] = {
        {false, u"0"_s, u"Digite a Quantidade!"_s},
        {false, u"-2"_s, {}},
        {true, u"0"_s, u"Qual a quantidade?"_s},
        {true, u"-2"_s, u"Qual a quantidade?"_s},
        {true, u"2"_s, {}},
    };
    ASSERT_TRUE(openScreen());
    screen->DBGridPedidos->setFocus(Qt::MouseFocusReason);
    for (const Case& c : cases) {
        SCOPED_TRACE((c.productsTab ? "F3 " : "F2 ") + c.qtd.toStdString());
        exec(u"DELETE FROM PedidoItens"_s);
        screen->reloadProducts();
        key(Qt::Key_F2);
        click(screen, "ButPedido");
        messages.clear();
        if (c.productsTab)
            includeByCode(u"1003"_s, c.qtd);
        else
            typeLine(u"1003"_s, c.qtd);
        EXPECT_EQ(messages.texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        EXPECT_EQ(lines(), c.message.isEmpty() ? u"1"_s : u"0"_s);
        if (!c.message.isEmpty())
            EXPECT_EQ(focus(), c.productsTab ? static_cast<QWidget*>(screen->CalcQuantidade) : screen->DBCalcQtd);
        else
            EXPECT_EQ(sql(u"SELECT VrTotal FROM PedidoItens"_s), QString::number(40000 * c.qtd.toInt()));
        screen->cancelLine();
    }
}

// Freight and discount count at once on an order without lines; a removed
// line leaves the totals as they were until the next save; money shows
// with thousands and two decimals.
TEST_F(Pedido, TotalsAndRemovedLines)
{
    ASSERT_TRUE(openScreen());
    click(screen, "ButPedido");
    typeAmount(screen->DBCalcFrete, u"10"_s);
    typeAmount(screen->DBCalcDesconto, u"2"_s);
    EXPECT_EQ(order("VrProdutos"), u"0"_s);
    EXPECT_EQ(order("VrToral"), u"80000"_s);
    EXPECT_EQ(screen->DBEditVrToral->text(), u"8,00"_s);

    screen->DBGridPedidos->setFocus(Qt::MouseFocusReason);
    typeLine(u"1002"_s, u"1"_s);
    typeLine(u"1003"_s, u"1"_s);
    EXPECT_EQ(order("VrToral"), u"12465600"_s); // 1.234,56 + 4,00 - 2 + 10
    EXPECT_EQ(screen->DBEditVrProdutos->text(), u"1.238,56"_s);
    EXPECT_EQ(screen->DBEditSubTotal->text(), u"4,00"_s);

    screen->TbPedidoItens->locate(u"CdItem"_s, db::Value(11));
    messages.answer(false);
    click(screen, "ButDelete");
    EXPECT_EQ(lines(), u"2"_s);
    messages.answer(true);
    screen->DBGridItens->setFocus(Qt::MouseFocusReason);
    key(Qt::Key_Delete);
    EXPECT_EQ(messages.texts(), (QStringList{u"Tem Certeza Que Deseja Excluir Este Registro?"_s,
                                             u"Tem Certeza Que Deseja Excluir Este Registro?"_s}));
    EXPECT_EQ(lines(), u"1"_s);
    EXPECT_EQ(order("VrProdutos"), u"12385600"_s);
    EXPECT_EQ(screen->DBEditVrProdutos->text(), u"1.238,56"_s);

    screen->DBCalcFrete->setFocus(Qt::MouseFocusReason);
    key(Qt::Key_Return);
    EXPECT_EQ(order("VrProdutos"), u"40000"_s);
    EXPECT_EQ(order("VrToral"), u"120000"_s);
}

// "Novo Pedido" twice makes one order with the starting values; the order
// number shows in five digits.
TEST_F(Pedido, NewOrderReusesAnEmptyOne)
{
    exec(u"INSERT INTO Pedido (Cod, CdCliente, Data, Concluido, Pago, Ativo, BaixaEstoque) VALUES (6, 1, '2026-01-05 10:00:00', 0, 0, 1, 0);"
         "INSERT INTO PedidoItens (CdPedido, CdItem, Qtd, VrUnitario, VrTotal) VALUES (6, 12, 1, 40000, 40000)"_s);
    ASSERT_TRUE(openScreen());
    EXPECT_EQ(screen->DBEditCod->text(), u"00006"_s);
    EXPECT_EQ(screen->PanelItens->text(), u"001"_s);
    click(screen, "ButPedido");
    click(screen, "ButPedido");
    EXPECT_EQ(sql(u"SELECT COUNT(*) FROM Pedido"_s), u"2"_s);
    EXPECT_EQ(sql(u"SELECT Cod || '|' || CdCliente || '|' || Pago || '' || CdSituacao || '' || BaixaEstoque || '' || Concluido || '' || Ativo || '' || CdTipo "
                  "|| '|' || VrProdutos || '|' || VrToral || '|' || substr(DataVecto, 12) FROM Pedido WHERE Cod = 7"_s),
              u"7|1|010011|0|0|00:00:00"_s);
    EXPECT_EQ(sql(u"SELECT substr(Data, 1, 10) FROM Pedido WHERE Cod = 7"_s), QDate::currentDate().toString(u"yyyy-MM-dd"_s));
    EXPECT_EQ(screen->DBEditCod->text(), u"00007"_s);
    EXPECT_EQ(cell(screen->DBGridPedidos, 1, 0), u"00007"_s);
    EXPECT_EQ(screen->PanelItens->text(), u"000"_s);
}

// The products tab: the keyboard path adds a line without manufacturer;
// the same product again is refused; name positioning and the searches.
TEST_F(Pedido, ProductsTab)
{
    ASSERT_TRUE(openScreen());
    includeByCode(u"1001"_s, u"2,5"_s);
    EXPECT_EQ(focus(), screen->EditCodigoProd);
    EXPECT_EQ(joined(u"SELECT CdItem, Qtd, VrTotal, CdFatric FROM PedidoItens ORDER BY Cod"_s, {}, u"|"_s, u","_s, u"-"_s),
              u"10|2.5|83332|-"_s);
    EXPECT_EQ(order("VrProdutos"), u"83332"_s);
    EXPECT_EQ(screen->PanelItens->text(), u"001"_s);
    EXPECT_EQ(screen->CalcQuantidade->value(), 0.0);
    EXPECT_EQ(cell(screen->DBGridItens2, 0, 2), QString());

    includeByCode(u"1001"_s, u"1"_s);
    EXPECT_EQ(messages.texts(), QStringList{Duplicate});
    EXPECT_EQ(lines(), u"1"_s);

    // Positioning by name, at or after the text, without narrowing.
    screen->EditLocalizar->setFocus(Qt::MouseFocusReason);
    keys(u"b"_s);
    EXPECT_EQ(screen->QryProdutos->field(u"Nome"_s).asString(), u"Café"_s);
    EXPECT_EQ(screen->QryProdutos->recordCount(), 3);

    screen->EditPesquisa->setFocus(Qt::MouseFocusReason);
    keys(u"a"_s);
    QTest::mouseClick(screen->ButListar, Qt::LeftButton);
    EXPECT_EQ(screen->QryProdutos->recordCount(), 2); // Café, Açúcar
    QTest::mouseClick(screen->ButComeca, Qt::LeftButton);
    EXPECT_EQ(screen->QryProdutos->recordCount(), 1); // Açúcar
    typeAmount(screen->CalcQuantidade, u"2"_s);
    EXPECT_EQ(screen->CalcTotalItem->money(), db::Money::fromRaw(24691200));
    key(Qt::Key_F2); // leaving the tab shows every product again
    EXPECT_EQ(screen->QryProdutos->recordCount(), 3);
}

// The four ways of searching the customers, with the text bound.
TEST_F(Pedido, CustomerSearch)
{
    struct Case
    {
        const char* way;
        QString text;
        QStringList found;
    } cases[] = {
        {"RadioContenha", u"Silva"_s, {u"Ana Silva"_s, u"Ana Silva Costa"_s, u"Silva"_s, u"Silva Costa"_s, u"Silvana Souza"_s}},
        {"RadioPrimeira", u"Silva"_s, {u"Silva"_s, u"Silva Costa"_s, u"Silvana Souza"_s}},
        {"RadioUltima", u"Silva"_s, {u"Ana Silva"_s, u"Silva"_s}},
        {"RadioExatamente", u"Silva"_s, {u"Ana Silva"_s, u"Ana Silva Costa"_s, u"Silva Costa"_s}},
        {"RadioContenha", u"x' OR '1'='1"_s, {}},
    };
    ASSERT_TRUE(openScreen());
    key(Qt::Key_F5);
    EXPECT_EQ(screen->PageControl1->currentIndex(), 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        child<QRadioButton>(screen, c.way)->setChecked(true);
        screen->EditTexto->clear();
        typeInto(screen->EditTexto, c.text);
        QTest::mouseClick(screen->ButPesquisa, Qt::LeftButton);
        QStringList names;
        for (int row = 0; row < screen->QryClientes->recordCount(); ++row)
            names << cell(screen->DBGridClientes, row, 1);
        EXPECT_EQ(names, c.found);
        EXPECT_EQ(screen->PanelClientes->text(), u"%1"_s.arg(c.found.size(), 3, 10, QLatin1Char('0')));
    }
    QTest::mouseClick(screen->ButTodoCadastro, Qt::LeftButton);
    EXPECT_EQ(screen->QryClientes->recordCount(), 6);
    EXPECT_EQ(screen->PanelClientes->text(), u"000"_s);

    // "Pedido" starts an order for the chosen customer, as "Novo Pedido" would.
    screen->QryClientes->locate(u"Cod"_s, db::Value(21));
    QTest::mouseClick(screen->ButPedidoCliente, Qt::LeftButton);
    EXPECT_EQ(sql(u"SELECT CdCliente || '|' || CdSituacao || '' || Concluido || '' || Ativo || '' || CdTipo || '|' || VrToral FROM Pedido"_s),
              u"21|1011|0"_s);
    EXPECT_EQ(screen->PageControl1->currentIndex(), 0);
    EXPECT_EQ(screen->DBLookupCliente->currentText(), u"Ana Silva"_s);
}

// Choosing quote 51 on F4 with the arrow keys: its lines show in
// "Produtos" and the counter, Delete there removes a line of 51 and nothing
// of 50, and a product added on F3 then goes to 51, whose lines alone the
// F3 grid shows. The order-number box on F2 is not shown all that time.
TEST_F(Pedido, QuotesTabActsOnTheQuoteChosen)
{
    exec(u"INSERT INTO Pedido (Cod, CdCliente, Data, Concluido, Pago, Ativo, BaixaEstoque) VALUES "
         "(50, 20, '2026-12-01 10:00:00', 0, 0, 1, 0), (51, 21, '2026-12-02 10:00:00', 0, 0, 1, 0);"
         "INSERT INTO PedidoItens (Cod, CdPedido, CdItem, Qtd, VrUnitario, VrTotal) VALUES "
         "(1, 50, 10, 1, 33333, 33333), (2, 50, 11, 2, 12345600, 24691200), (3, 51, 12, 3, 40000, 120000)"_s);
    ASSERT_TRUE(openScreen());
    EXPECT_EQ(screen->PanelItens->text(), u"002"_s);
    key(Qt::Key_F4);
    screen->DBGridOrcamentos->setFocus(Qt::MouseFocusReason);
    key(Qt::Key_Down);
    ASSERT_EQ(screen->TbPedido->field(u"Cod"_s).asInteger(), 51);
    EXPECT_EQ(listed(screen->DBGridItensOrc, 1), QStringList{u"Leite"_s});
    EXPECT_EQ(screen->PanelItens->text(), u"001"_s);

    screen->DBGridItensOrc->setFocus(Qt::MouseFocusReason);
    messages.answer(true);
    key(Qt::Key_Delete);
    EXPECT_EQ(messages.texts(), QStringList{u"Tem Certeza Que Deseja Excluir Este Registro?"_s});
    EXPECT_EQ(joined(u"SELECT Cod FROM PedidoItens WHERE CdPedido = 50 ORDER BY Cod"_s), u"1,2"_s);
    EXPECT_EQ(sql(u"SELECT COUNT(*) FROM PedidoItens WHERE CdPedido = 51"_s), u"0"_s);

    messages.clear();
    includeByCode(u"1001"_s, u"2"_s);
    EXPECT_EQ(messages.texts(), QStringList{});
    EXPECT_EQ(joined(u"SELECT CdItem FROM PedidoItens WHERE CdPedido = 51 ORDER BY Cod"_s), u"10"_s);
    EXPECT_EQ(joined(u"SELECT Cod FROM PedidoItens WHERE CdPedido = 50 ORDER BY Cod"_s), u"1,2"_s);
    EXPECT_EQ(listed(screen->DBGridItens2, 1), QStringList{u"Café"_s});
    EXPECT_EQ(sql(u"SELECT VrProdutos FROM Pedido WHERE Cod = 51"_s), u"66666"_s);
    key(Qt::Key_F2);
    EXPECT_EQ(screen->DBEditCod->text(), u"00051"_s);
    EXPECT_EQ(listed(screen->DBGridItens, 1), QStringList{u"Café"_s});
}

// The lines show their products' codes and names from the moment a code is
// typed, whatever the product list of F3 is narrowed to, after a product is
// renamed on "Cadastro de Produtos", and on every quote chosen: the screen
// reads the lines' products, not the shared table of every product.
TEST_F(Pedido, LinesShowTheirProductsWhateverTheList)
{
    exec(u"INSERT INTO Pedido (Cod, CdCliente, Data, Concluido, Pago, Ativo, BaixaEstoque) VALUES "
         "(50, 20, '2026-12-01 10:00:00', 0, 0, 1, 0), (51, 21, '2026-12-02 10:00:00', 0, 0, 1, 0);"
         "INSERT INTO PedidoItens (Cod, CdPedido, CdItem, Qtd, VrUnitario, VrTotal) VALUES "
         "(1, 50, 10, 1, 33333, 33333), (2, 50, 11, 2, 12345600, 24691200), (3, 51, 12, 3, 40000, 120000)"_s);
    ASSERT_TRUE(openScreen());
    EXPECT_EQ(listed(screen->DBGridItens, 0), (QStringList{u"1001"_s, u"1002"_s}));
    EXPECT_EQ(listed(screen->DBGridItens, 1), (QStringList{u"Café"_s, u"Açúcar"_s}));

    // The line being entered shows its product before it is saved.
    screen->DBGridPedidos->setFocus(Qt::MouseFocusReason);
    key(Qt::Key_Insert);
    keys(u"1003"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(cell(screen->DBGridItens, 2, 0), u"1003"_s);
    EXPECT_EQ(cell(screen->DBGridItens, 2, 1), u"Leite"_s);
    key(Qt::Key_Return);
    keys(u"1"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(messages.texts(), QStringList{});
    EXPECT_EQ(joined(u"SELECT CdItem FROM PedidoItens WHERE CdPedido = 50 ORDER BY Cod"_s), u"10,11,12"_s);

    // F3 narrowed to one product: its lines keep every name.
    key(Qt::Key_F3);
    typeInto(screen->EditPesquisa, u"Açú"_s);
    QTest::mouseClick(screen->ButListar, Qt::LeftButton);
    EXPECT_EQ(screen->QryProdutos->recordCount(), 1);
    EXPECT_EQ(listed(screen->DBGridItens2, 1), (QStringList{u"Café"_s, u"Açúcar"_s, u"Leite"_s}));
    key(Qt::Key_F2);

    auto* produtos = qobject_cast<TFProdutos*>(open("TFProdutos"));
    ASSERT_NE(produtos, nullptr);
    ASSERT_TRUE(produtos->QryProdutos->locate(u"Reg"_s, db::Value(10)));
    produtos->editCurrent();
    retype(produtos->DbEditNome, u"Café Torrado"_s);
    produtos->save();
    EXPECT_EQ(sql(u"SELECT Nome FROM Produtos WHERE Reg = 10"_s), u"Café Torrado"_s);
    EXPECT_EQ(listed(screen->DBGridItens, 1), (QStringList{u"Café Torrado"_s, u"Açúcar"_s, u"Leite"_s}));

    ui::ScreenRegistry::bringToFront(screen);
    screen->activateWindow();
    key(Qt::Key_F4);
    screen->DBGridOrcamentos->setFocus(Qt::MouseFocusReason);
    key(Qt::Key_Down);
    ASSERT_EQ(screen->TbPedido->field(u"Cod"_s).asInteger(), 51);
    EXPECT_EQ(listed(screen->DBGridItensOrc, 0), QStringList{u"1003"_s});
    EXPECT_EQ(listed(screen->DBGridItensOrc, 1), QStringList{u"Leite"_s});
    EXPECT_FALSE(tab->TbProdutos->isActive());
}

// On F3 the quantity is the one typed, not its text rounded to the box's
// two decimals: "Total do Item", the refusal of 0 and the line saved all
// take it (Leite at 4,00).
TEST_F(Pedido, ProductsTabTakesTheQuantityTyped)
{
    const struct
    {
        QString typed;
        QString saved;    // Qtd in the file
        qint64 itemTotal; // "Total do Item" and the line's VrTotal, in ten-thousandths
    } cases[] = {
        {u"2,555"_s, u"2.555"_s, 102200},
        {u"0,004"_s, u"0.004"_s, 160},
        {u"1,5"_s, u"1.5"_s, 60000},
    };
    ASSERT_TRUE(openScreen());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        exec(u"DELETE FROM PedidoItens"_s);
        key(Qt::Key_F2);
        click(screen, "ButPedido");
        messages.clear();
        key(Qt::Key_F3);
        screen->EditCodigoProd->setFocus(Qt::MouseFocusReason);
        keys(u"1003"_s);
        key(Qt::Key_Return);
        ASSERT_EQ(focus(), screen->CalcQuantidade);
        keys(c.typed);
        EXPECT_EQ(screen->CalcTotalItem->money(), db::Money::fromRaw(c.itemTotal)); // while typing
        key(Qt::Key_Return);
        ASSERT_EQ(focus(), screen->ButIncluir);
        EXPECT_EQ(screen->CalcTotalItem->money(), db::Money::fromRaw(c.itemTotal)); // once taken
        key(Qt::Key_Return);
        EXPECT_EQ(messages.texts(), QStringList{});
        EXPECT_EQ(joined(u"SELECT Qtd, VrTotal FROM PedidoItens ORDER BY Cod"_s), c.saved + u'|' + QString::number(c.itemTotal));
    }
}

// A code on F3 that names no product leaves no product chosen: the
// product chosen before no longer shows (name, price, the list's marked
// row), the message comes once however often the box is left with that
// code, the keyboard path on (quantity, Enter, Enter) adds nothing and says
// why, and "Total do Item" stays 0; a product chosen afterwards is added.
TEST_F(Pedido, UnknownCodeOnTheProductsTabAddsNothing)
{
    ASSERT_TRUE(openScreen());
    click(screen, "ButPedido");
    const QString notFound = u"Produto não localizado!"_s;
    const QString noneChosen = u"Nenhum produto escolhido: digite um código cadastrado ou escolha o produto na lista."_s;
    key(Qt::Key_F3);
    screen->EditCodigoProd->setFocus(Qt::MouseFocusReason);
    keys(u"1001"_s);
    key(Qt::Key_Return);
    ASSERT_EQ(screen->DBTextNomeProd->text(), u"Café"_s);
    ASSERT_EQ(screen->DBTextVrVenda->text(), u"3,33"_s);
    ASSERT_EQ(screen->DBGridProdutos->selectionModel()->selectedRows().size(), 1);

    screen->EditCodigoProd->setFocus(Qt::MouseFocusReason);
    screen->EditCodigoProd->selectAll();
    keys(u"9999"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(messages.texts(), QStringList{notFound});
    ASSERT_EQ(focus(), screen->CalcQuantidade);
    EXPECT_EQ(screen->DBTextNomeProd->text(), QString());
    EXPECT_EQ(screen->DBTextVrVenda->text(), QString());
    EXPECT_TRUE(screen->DBGridProdutos->selectionModel()->selectedRows().isEmpty());
    // Back into the box and out again, by the keyboard: told once.
    QTest::keyClick(focus(), Qt::Key_Backtab);
    QTest::keyClick(focus(), Qt::Key_Backtab);
    QTest::keyClick(focus(), Qt::Key_Backtab);
    QTest::keyClick(focus(), Qt::Key_Backtab);
    QTest::keyClick(focus(), Qt::Key_Backtab);
    QTest::keyClick(focus(), Qt::Key_Backtab);
    ASSERT_EQ(focus(), screen->EditCodigoProd);
    key(Qt::Key_Return);
    EXPECT_EQ(messages.texts(), QStringList{notFound});
    EXPECT_EQ(screen->DBTextNomeProd->text(), QString());
    // Another tab and back: still none chosen.
    key(Qt::Key_F2);
    key(Qt::Key_F3);
    EXPECT_EQ(screen->DBTextNomeProd->text(), QString());
    EXPECT_TRUE(screen->DBGridProdutos->selectionModel()->selectedRows().isEmpty());

    screen->CalcQuantidade->setFocus(Qt::MouseFocusReason);
    keys(u"2"_s);
    EXPECT_EQ(screen->CalcTotalItem->money(), db::Money());
    key(Qt::Key_Return);
    ASSERT_EQ(focus(), screen->ButIncluir);
    key(Qt::Key_Return);
    EXPECT_EQ(messages.texts(), (QStringList{notFound, noneChosen}));
    EXPECT_EQ(lines(), u"0"_s);
    EXPECT_EQ(focus(), screen->EditCodigoProd);

    // A row of the list chosen: that product is shown and added.
    messages.clear();
    clickRow(screen->DBGridProdutos, 0);
    EXPECT_EQ(screen->DBTextNomeProd->text(), u"Açúcar"_s);
    EXPECT_EQ(screen->DBGridProdutos->selectionModel()->selectedRows().size(), 1);
    screen->CalcQuantidade->setFocus(Qt::MouseFocusReason);
    keys(u"1"_s);
    QTest::mouseClick(screen->ButIncluir, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{});
    EXPECT_EQ(joined(u"SELECT CdItem, Qtd FROM PedidoItens ORDER BY Cod"_s), u"11|1.0"_s);

    // The same unknown code typed again is told again; a code found after
    // it shows its product, even the one current before.
    includeByCode(u"9999"_s, u"2"_s);
    EXPECT_EQ(messages.texts(), (QStringList{notFound, noneChosen}));
    messages.clear();
    includeByCode(u"1003"_s, u"2"_s);
    EXPECT_EQ(messages.texts(), QStringList{});
    EXPECT_EQ(joined(u"SELECT CdItem, Qtd FROM PedidoItens ORDER BY Cod"_s), u"11|1.0,12|2.0"_s);
}

// A product refused as already in the order, on each of the three ways of
// choosing it: the focus goes back to where a product is chosen, and the
// operator's "7, Enter" then changes nothing of the existing line.
TEST_F(Pedido, DuplicateRefusalLeavesTheExistingLineAlone)
{
    const struct
    {
        const char* way;
        std::function<void()> choose; // Leite, already in the order
    } cases[] = {
        {"F2 Código",
         [this] {
             key(Qt::Key_Insert);
             keys(u"1003"_s);
             key(Qt::Key_Return);
         }},
        {"F2 Produto",
         [this] {
             key(Qt::Key_Insert);
             key(Qt::Key_Return); // past "Código", left empty
             ASSERT_EQ(focus(), screen->DBLookupProduto);
             pickItem(screen->DBLookupProduto, u"Leite"_s);
             key(Qt::Key_Return);
         }},
        {"F3 INCLUIR", [this] { includeByCode(u"1003"_s, u"1"_s); }},
    };
    ASSERT_TRUE(openScreen());
    screen->DBGridPedidos->setFocus(Qt::MouseFocusReason);
    typeLine(u"1003"_s, u"2"_s);
    typeLine(u"1001"_s, u"1"_s);
    ASSERT_EQ(lines(), u"2"_s);
    const QString before = joined(u"SELECT Cod, CdItem, Qtd, VrTotal FROM PedidoItens ORDER BY Cod"_s, {}, u"|"_s, u";"_s);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        messages.clear();
        key(Qt::Key_F2);
        screen->DBGridPedidos->setFocus(Qt::MouseFocusReason);
        c.choose();
        EXPECT_EQ(messages.texts(), QStringList{Duplicate});
        EXPECT_FALSE(screen->TbPedidoItens->isEditing());
        EXPECT_EQ(screen->TbPedidoItens->field(u"CdItem"_s).asInteger(), 12);
        const bool productsTab = std::string_view(c.way).starts_with("F3");
        EXPECT_EQ(focus(), productsTab ? static_cast<QWidget*>(screen->EditCodigoProd) : screen->DBLookupProduto);
        if (productsTab) {
            EXPECT_EQ(screen->EditCodigoProd->text(), QString());
        }
        keys(u"7"_s);
        key(Qt::Key_Return);
        EXPECT_EQ(joined(u"SELECT Cod, CdItem, Qtd, VrTotal FROM PedidoItens ORDER BY Cod"_s, {}, u"|"_s, u";"_s), before);
        screen->cancelLine();
    }
}

// The searches take the text as typed: '%' and '_' are no wildcards, a
// quote is a quote, and accents count. "Listar" and "Começa com" narrow the
// products, "Localizar" positions them, and the customer search, each of
// its ways, narrows the customers.
TEST_F(Pedido, SearchesTakeTheTextAsTyped)
{
    exec(u"INSERT INTO Produtos (Reg, Cod, Nome, VrVenda, Ativo) VALUES (30, 3001, '100% Uva', 10000, 1), "
         "(31, 3002, '1000 Coisas', 10000, 1), (32, 3003, 'Cabo USB', 10000, 1), (33, 3004, 'Cabo_USB', 10000, 1), "
         "(34, 3005, 'D''Ouro Vinho', 10000, 1), (35, 3006, 'Pão de Queijo', 10000, 1), (36, 3007, 'Pao Frances', 10000, 1);"
         "INSERT INTO Clientes (Cod, Nome, Ativo) VALUES (40, 'Loja 100% Natural', 1), (41, 'Loja 1000 Coisas', 1), "
         "(42, 'Ana_Maria', 1), (43, 'Ana Maria', 1), (44, 'Bar d''Ajuda', 1), (45, 'João Lima', 1), (46, 'Joao Lima', 1)"_s);
    const struct
    {
        const char* search; // ButListar, ButComeca, EditLocalizar, or the way of the customer search
        QString text;
        QStringList found; // the names listed; for Localizar, the current one
    } cases[] = {
        {"ButListar", u"0%"_s, {u"100% Uva"_s}},
        {"ButListar", u"%"_s, {u"100% Uva"_s}},
        {"ButListar", u"o_U"_s, {u"Cabo_USB"_s}},
        {"ButListar", u"D'O"_s, {u"D'Ouro Vinho"_s}},
        {"ButListar", u"ão"_s, {u"Pão de Queijo"_s}},
        {"ButComeca", u"100%"_s, {u"100% Uva"_s}},
        {"ButComeca", u"Cabo_"_s, {u"Cabo_USB"_s}},
        {"ButComeca", u"D'"_s, {u"D'Ouro Vinho"_s}},
        {"ButComeca", u"Pão"_s, {u"Pão de Queijo"_s}},
        {"EditLocalizar", u"100%"_s, {u"100% Uva"_s}},
        {"EditLocalizar", u"Cabo_"_s, {u"Cabo_USB"_s}},
        {"EditLocalizar", u"D'"_s, {u"D'Ouro Vinho"_s}},
        {"EditLocalizar", u"Pão d"_s, {u"Pão de Queijo"_s}},
        {"RadioContenha", u"100%"_s, {u"Loja 100% Natural"_s}},
        {"RadioContenha", u"%"_s, {u"Loja 100% Natural"_s}},
        {"RadioPrimeira", u"Ana_"_s, {u"Ana_Maria"_s}},
        {"RadioUltima", u"d'Ajuda"_s, {u"Bar d'Ajuda"_s}},
        {"RadioExatamente", u"100%"_s, {u"Loja 100% Natural"_s}},
        {"RadioContenha", u"João"_s, {u"João Lima"_s}},
    };
    ASSERT_TRUE(openScreen());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.search) + " " + c.text.toStdString());
        const std::string_view search(c.search);
        if (search.starts_with("Radio")) {
            key(Qt::Key_F5);
            child<QRadioButton>(screen, c.search)->setChecked(true);
            screen->EditTexto->clear();
            typeInto(screen->EditTexto, c.text);
            QTest::mouseClick(screen->ButPesquisa, Qt::LeftButton);
            EXPECT_EQ(listed(screen->DBGridClientes, 1), c.found);
            continue;
        }
        key(Qt::Key_F2);
        key(Qt::Key_F3);
        if (search == "EditLocalizar") {
            screen->EditLocalizar->clear();
            typeInto(screen->EditLocalizar, c.text);
            EXPECT_EQ(screen->QryProdutos->recordCount(), 10); // positioned, not narrowed
            EXPECT_EQ(screen->DBTextNomeProd->text(), c.found.value(0));
            continue;
        }
        screen->EditPesquisa->clear();
        typeInto(screen->EditPesquisa, c.text);
        QTest::mouseClick(child<QPushButton>(screen, c.search), Qt::LeftButton);
        EXPECT_EQ(listed(screen->DBGridProdutos, 1), c.found);
    }
}

// A product saved on the products screen and a customer saved on the
// customer screen can be chosen here at once.
TEST_F(Pedido, NewProductsAndCustomersAtOnce)
{
    ASSERT_TRUE(openScreen());
    auto* produtos = qobject_cast<TFProdutos*>(open("TFProdutos"));
    ASSERT_NE(produtos, nullptr);
    produtos->newProduct();
    typeInto(produtos->DbEditCod, u"2001"_s);
    typeInto(produtos->DbEditNome, u"Pão"_s);
    produtos->save();

    auto* clientes = open("TFClientes");
    click(clientes, "ButNovo");
    typeInto(child<QLineEdit>(clientes, "DbEditNome"), u"Zeca Novo"_s);
    click(clientes, "ButSalvar");

    ui::ScreenRegistry::bringToFront(screen);
    screen->activateWindow();
    screen->DBGridPedidos->setFocus(Qt::MouseFocusReason);
    typeLine(u"2001"_s, u"2"_s);
    EXPECT_EQ(sql(u"SELECT CdItem = (SELECT Reg FROM Produtos WHERE Cod = 2001) FROM PedidoItens"_s), u"1"_s);
    EXPECT_GE(screen->DBLookupCliente->findText(u"Zeca Novo"_s), 0);
    pickItem(screen->DBLookupCliente, u"Zeca Novo"_s);
    screen->DbNavigatorPedido->click(widgets::DbNavigator::Post);
    EXPECT_EQ(order("CdCliente"), sql(u"SELECT Cod FROM Clientes WHERE Nome = 'Zeca Novo'"_s));
}

// The layout the operator relies on: the tabs and their keys, the Enter
// order of the header, the registers opened by the labels, what waits for
// later, Esc closing.
TEST_F(Pedido, TabsKeysAndOrder)
{
    ASSERT_TRUE(openScreen());
    QStringList tabs;
    for (int i = 0; i < screen->PageControl1->count(); ++i)
        tabs << screen->PageControl1->tabText(i);
    EXPECT_EQ(tabs, (QStringList{u"F2 - Pedidos"_s, u"F3 - Produtos"_s, u"F4 - Orçamentos"_s, u"F5 - Clientes"_s,
                                 u"F6 - Visualizar"_s}));
    screen->DBGridPedidos->setFocus(Qt::MouseFocusReason);
    for (Qt::Key k : {Qt::Key_F6, Qt::Key_F4, Qt::Key_F3, Qt::Key_F5, Qt::Key_F2}) {
        QTest::keyClick(screen->PageControl1->currentWidget(), k);
        EXPECT_EQ(screen->PageControl1->currentIndex(), k - Qt::Key_F2);
    }
    EXPECT_EQ(screen->ButtonSum->text(), u"Soma"_s);
    EXPECT_EQ(screen->ButtonSum->focusPolicy(), Qt::NoFocus);
    for (QWidget* printing : {static_cast<QWidget*>(screen->ButPrint), static_cast<QWidget*>(screen->ButImprimir),
                              static_cast<QWidget*>(screen->ButVisualizarRel), static_cast<QWidget*>(screen->ButVisualizarRel2)})
        EXPECT_TRUE(printing->isEnabled()) << printing->objectName().toStdString();

    click(screen, "ButPedido");
    expectLabels(screen, {{u"Qtd"_s, screen->DBCalcQtd}, {u"Sub Total"_s, screen->DBEditSubTotal},
                          {u"Cliente +"_s, screen->DBLookupCliente}, {u"Cod.Cli"_s, screen->DBEditCdCliente}});
    expectFocusOrder({screen->DBEditContato, screen->DBEditCdCliente, screen->DBLookupCliente, screen->DBLookupVendedor,
                      screen->DBLookupSituacao, screen->DBDateData, screen->DBCalcDesconto, screen->DBCalcFrete,
                      screen->DBLookupFormaPagto, screen->DBDateVecto, screen->DBEditLocalEntrega,
                      screen->ButVisualizarRel});
    // Enter on "Visualizar" presses it: the banded quote's preview.
    QTest::keyClick(screen->ButVisualizarRel, Qt::Key_Return);
    EXPECT_EQ(printer.previews.size(), 1u);

    QTest::mouseClick(screen->LabelFormaPagto, Qt::LeftButton);
    EXPECT_NE(instance("TFFormaPagto"), nullptr);
    QTest::mouseClick(screen->LabelCliente, Qt::LeftButton);
    EXPECT_NE(instance("TFClientes"), nullptr);

    ui::ScreenRegistry::bringToFront(screen);
    screen->DBGridPedidos->setFocus(Qt::MouseFocusReason);
    key(Qt::Key_Escape);
    flushDeletions();
    EXPECT_EQ(instance("TFPedido"), nullptr);
    EXPECT_EQ(instance("TFClientes"), nullptr); // opened from here, closed with it
}

} // namespace

namespace {

// The keys the operator presses go where the system sends them: the
// focused control of the active window, or the window itself.
void operatorKey(Qt::Key k)
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, k);
}

// The order screen sees every key from its first moment, opened from the
// menu or from the toolbar, before the operator clicks into it: the tab
// keys, Insert and Esc.
TEST_F(Pedido, KeysFromTheFirstMoment)
{
    const std::function<void()> openings[] = {
        [this] { choose("mnPedidosClientes"); },
        [this] { QTest::mouseClick(child<QToolButton>(menu.get(), "tbVendas"), Qt::LeftButton); },
    };
    for (const auto& open : openings) {
        open();
        screen = qobject_cast<TFPedido*>(instance("TFPedido"));
        ASSERT_NE(screen, nullptr);

        operatorKey(Qt::Key_F3);
        EXPECT_EQ(screen->PageControl1->currentIndex(), 1);
        operatorKey(Qt::Key_F5);
        EXPECT_EQ(screen->PageControl1->currentIndex(), 3);
        operatorKey(Qt::Key_F2);
        EXPECT_EQ(screen->PageControl1->currentIndex(), 0);
        operatorKey(Qt::Key_Insert);
        EXPECT_EQ(screen->TbPedidoItens->state(), db::DatasetState::Insert);
        EXPECT_EQ(QApplication::focusWidget(), screen->EditCodigo);
        operatorKey(Qt::Key_Escape);
        flushDeletions();
        EXPECT_EQ(instance("TFPedido"), nullptr);
    }
}

} // namespace
