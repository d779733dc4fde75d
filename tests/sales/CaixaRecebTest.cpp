// The cash receipts screen, driven through the main window as the operator
// uses it: the change shown for the amount handed over, returning an
// order, and the receipt that books the credit, writes off the stock and
// closes the order, whole or not at all.
#include "support/FailingWrites.h"
#include "support/ProgramFixture.h"
#include "support/ScreenChecks.h"
#include "support/SeedRows.h"

#include "platform/widgets/CalcEdit.h"
#include "platform/widgets/DbCalcEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbText.h"
#include "registers/Produtos.h"
#include "sales/CaixaReceb.h"
#include "sales/SalesScreens.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace {

const QString NoSalesperson = u"Pedido sem vendedor: escolha o vendedor no pedido antes de receber."_s;

// Two orders awaiting payment (42 with its salesperson, 43 without), an
// open one (44) and a received one (45). Order 42: 3 × Café at 5,00 and
// 5 × Açúcar at 14,50, total 87,50.
class CaixaReceb : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        exec(seed::customer + seed::salesperson + seed::cashPayment + seed::nestle + seed::receiptProducts + seed::order42);
        exec(u"INSERT INTO Pedido (Cod, CdCliente, CdVendedor, Data, VrProdutos, VrDesconto, VrFrete, VrToral, BaixaEstoque, "
             "CdSituacao, CdFormaPagto, DataVecto, Pago, Concluido, Ativo, CdTipo) VALUES "
             "(43, 5, NULL, '2026-12-02 11:00:00', 200000, 0, 0, 200000, 0, 1, 2, '2026-12-10 00:00:00', 0, 1, 1, 1), "
             "(44, 5, 3, '2026-12-03 09:00:00', 45000, 0, 0, 45000, 0, 1, 2, '2026-12-10 00:00:00', 0, 0, 1, 1), "
             "(45, 5, 3, '2026-11-20 09:00:00', 45000, 0, 0, 45000, 1, 1, 2, '2026-11-20 00:00:00', 1, 1, 0, 1);"
             "INSERT INTO PedidoItens (Cod, CdPedido, CdVendedor, CdFatric, CdItem, Qtd, VrUnitario, VrTotal, VrTotalMin, BaixaEstoque) VALUES "
             "(1, 42, 3, 1, 10, 3, 50000, 150000, 150000, 0), (2, 42, 3, 0, 11, 5, 145000, 725000, 725000, 0), "
             "(3, 43, NULL, 1, 12, 4, 50000, 200000, 200000, 0), (4, 44, 3, 1, 12, 1, 45000, 45000, 45000, 0)"_s);
    }

    TFCaixaReceb* openReceb() { return openFromMenu<TFCaixaReceb>("mnCaixaRecebimentos"); }
    static void pay(TFCaixaReceb* r, const QString& amount) { retype(r->EditValorPago, amount); }
    static QString today() { return QDate::currentDate().toString(u"yyyy-MM-dd 00:00:00"_s); }
};

// What it shows: the orders awaiting payment with their colours, the
// current order's lines and details, and the calculator asked of the
// desktop.
TEST_F(CaixaReceb, ShowsTheOrdersAwaitingPayment)
{
    TFCaixaReceb* r = openReceb();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->windowTitle(), u"Caixa: Recebimentos de Vendas"_s);
    expectToolbar({{r->ButAtualizar, 74, {}, u"Atualizar"_s}, {r->ButCalculadora, 91, u"Calculadora"_s, u"Calculadora"_s},
                   {r->ButConcluir, 23, u"Retornar Pedido"_s, u"Retornar Pedido"_s},
                   {r->ButSalvar, 88, u"Confirma Recebimento"_s, u"Confirma Recebimento"_s},
                   {r->ButSair, 77, u"Sair"_s, u"Sair"_s}});
    expectLabels(r, {{u"Vendedor"_s, r->DbTextVendedor}, {u"Data"_s, r->DbTextData},
                     {u"Froma Pagto"_s, r->DbTextFormaPagto}, {u"Vencimento"_s, r->DbTextVencimento},
                     {u"Valor Total"_s, r->DbEditValorTotal}, {u"Valor Pago"_s, r->EditValorPago}, {u"Troco"_s, r->EditTroco}});

    EXPECT_EQ(listed(r->DbGridPedido), (QStringList{u"00042"_s, u"00043"_s}));
    QAbstractItemModel* orders = r->DbGridPedido->model();
    QStringList titles;
    for (int c = 0; c < orders->columnCount(); ++c)
        titles << orders->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{u"Cod"_s, u"Data"_s, u"Cliente"_s, u"Valor Toral"_s, u"Forma Pagto"_s, u"Data Vecto"_s}));
    EXPECT_EQ(cell(r->DbGridPedido, 0, 2), u"Mercearia São José"_s);
    EXPECT_EQ(cell(r->DbGridPedido, 0, 3), u"87,50"_s);
    EXPECT_EQ(cell(r->DbGridPedido, 0, 4), u"Dinheiro"_s);
    EXPECT_EQ(orders->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(0x80, 0x00, 0x00));
    EXPECT_TRUE(orders->index(0, 0).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHCenter);
    EXPECT_EQ(orders->index(0, 3).data(Qt::ForegroundRole).value<QColor>(), QColor(0x00, 0x00, 0xff));

    EXPECT_EQ(r->DbGridItens->model()->rowCount(), 2);
    EXPECT_EQ(cell(r->DbGridItens, 1, 0), u"1002"_s);
    EXPECT_EQ(cell(r->DbGridItens, 1, 1), u"Açúcar"_s);
    EXPECT_EQ(cell(r->DbGridItens, 0, 2), u"Nestlé"_s);
    EXPECT_EQ(cell(r->DbGridItens, 1, 5), u"72,50"_s);
    EXPECT_EQ(r->DbTextCliente->text(), u"Mercearia São José"_s);
    EXPECT_EQ(r->DbTextVendedor->text(), u"Carlos Lima"_s);
    EXPECT_EQ(r->DbTextFormaPagto->text(), u"Dinheiro"_s);
    EXPECT_EQ(r->DbEditValorTotal->text(), u"87,50"_s);
    EXPECT_TRUE(r->DbEditValorTotal->isReadOnly());
    EXPECT_TRUE(r->EditTroco->isReadOnly());

    clickRow(r->DbGridPedido, 1);
    EXPECT_EQ(r->DbGridItens->model()->rowCount(), 1);
    EXPECT_EQ(cell(r->DbGridItens, 0, 1), u"Leite"_s);
    // The lines' products are read with them: the table of every product
    // is not.
    EXPECT_FALSE(tab->TbProdutos->isActive());
    // A product renamed on "Cadastro de Produtos" shows its new name.
    auto* produtos = qobject_cast<TFProdutos*>(open("TFProdutos"));
    ASSERT_NE(produtos, nullptr);
    ASSERT_TRUE(produtos->QryProdutos->locate(u"Reg"_s, db::Value(12)));
    produtos->editCurrent();
    retype(produtos->DbEditNome, u"Leite Integral"_s);
    produtos->save();
    EXPECT_EQ(cell(r->DbGridItens, 0, 1), u"Leite Integral"_s);
    produtos->closeScreen();

    click(r, "ButCalculadora");
    EXPECT_EQ(desktop.calculators, 1);
    EXPECT_TRUE(messages.shown().isEmpty());
}

// "Troco" is "Valor Pago" minus the total as it is typed; a click on the
// list clears both; the credit booked is the order's total whatever was
// handed over.
TEST_F(CaixaReceb, ChangeFollowsTheAmountPaidAndTheCreditIsTheTotal)
{
    TFCaixaReceb* r = openReceb();
    const struct { QString paid, change; } cases[] = {{u"100,00"_s, u"12,50"_s}, {u"80,00"_s, u"-7,50"_s}, {u"87,5"_s, u"0,00"_s}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paid.toStdString());
        pay(r, c.paid);
        EXPECT_EQ(r->EditTroco->text(), c.change); // while typing
        QTest::keyClick(r->EditValorPago, Qt::Key_Return);
        EXPECT_FALSE(r->EditValorPago->hasFocus());
        EXPECT_EQ(r->EditTroco->text(), c.change);
    }
    clickRow(r->DbGridPedido, 0);
    EXPECT_EQ(r->EditValorPago->text(), u"0,00"_s);
    EXPECT_EQ(r->EditTroco->text(), u"0,00"_s);

    pay(r, u"80,00"_s);
    messages.answer(true);
    click(r, "ButSalvar");
    EXPECT_EQ(messages.texts(), QStringList{u"Deseja Confirmar o Recebimento?"_s});
    EXPECT_EQ(joined(u"SELECT Credito FROM Caixa ORDER BY Cod"_s), u"875000"_s);
}

// Receiving order 42: one cash credit under the salesperson's accounts,
// the stock written off (low-stock rule, stock below zero allowed), every
// line stamped, and the order received and gone from the list.
TEST_F(CaixaReceb, ReceivingAnOrderBooksWritesOffAndClosesIt)
{
    tab->TbProdutos->open(); // held open by another screen
    TFCaixaReceb* r = openReceb();
    const QStringList otherLines = dump(u"PedidoItens"_s).mid(2);
    messages.answer(true);
    click(r, "ButSalvar");
    EXPECT_EQ(messages.texts(), QStringList{u"Deseja Confirmar o Recebimento?"_s});

    EXPECT_EQ(joined(u"SELECT Data, Doc, Historico, Obs, CdTipo, Credito, Conta1, Conta2, Conta3, CdFormaPagto, Ok, Debito, Saldo FROM Caixa ORDER BY Cod"_s, {}, u"|"_s, u";"_s, u"-"_s),
              u"%1|00042|Mercearia São José|Vendas|2|875000|4|12|31|2|0|-|-"_s.arg(today()));
    EXPECT_EQ(joined(u"SELECT Reg, QtdEstoque, VrTotal, EstoqMin FROM Produtos ORDER BY Reg"_s, {}, u"|"_s, u";"_s),
              u"10|7.0|350000|1;11|-3.0|-435000|1;12|20.0|900000|0"_s);
    EXPECT_EQ(joined(u"SELECT Cod, CdCliente, CdVendedor, Data, BaixaEstoque FROM PedidoItens WHERE CdPedido = 42 ORDER BY Cod"_s, {}, u"|"_s, u";"_s),
              u"1|5|3|%1|1;2|5|3|%1|1"_s.arg(today()));
    EXPECT_EQ(dump(u"PedidoItens"_s).mid(2), otherLines);
    EXPECT_EQ(joined(u"SELECT Pago, Ativo, BaixaEstoque, Concluido FROM Pedido WHERE Cod = 42 ORDER BY Cod"_s, {}, u""_s), u"1011"_s);
    EXPECT_EQ(listed(r->DbGridPedido), QStringList{u"00043"_s});
    EXPECT_EQ(r->DbTextCliente->text(), u"Mercearia São José"_s);
    EXPECT_EQ(cell(r->DbGridItens, 0, 1), u"Leite"_s);
    // The shared tables hold what was written.
    ASSERT_TRUE(tab->TbProdutos->locate(u"Reg"_s, db::Value(10)));
    EXPECT_EQ(tab->TbProdutos->field(u"QtdEstoque"_s).asFloat(), 7.0);
    EXPECT_EQ(tab->TbCaixa->recordCount(), 1);
}

// A receipt that fails in its middle (the lines cannot be saved) leaves
// the cash book, the stock, the lines and the order as they were, in the
// file and on the screen, and says why; once the cause is gone the same
// order is received in full.
TEST_F(CaixaReceb, AReceiptThatFailsLeavesEverythingAsBefore)
{
    tab->TbProdutos->open(); // held open by another screen
    TFCaixaReceb* r = openReceb();
    const QStringList tables{u"Caixa"_s, u"Produtos"_s, u"PedidoItens"_s, u"Pedido"_s};
    const QList<QStringList> before = dump(tables);
    FailingWrites fault(connection(), u"UPDATE ON PedidoItens"_s);

    messages.answer(true);
    click(r, "ButSalvar");
    ASSERT_NO_FATAL_FAILURE(expectErrorAfterQuestion(u"falha"_s));
    for (int i = 0; i < tables.size(); ++i)
        EXPECT_EQ(dump(tables[i]), before[i]) << tables[i].toStdString();

    EXPECT_EQ(listed(r->DbGridPedido), (QStringList{u"00042"_s, u"00043"_s}));
    EXPECT_EQ(r->TbPedido->field(u"Cod"_s).asInteger(), 42);
    EXPECT_EQ(r->TbPedido->state(), db::DatasetState::Browse);
    EXPECT_EQ(r->TbPedidoItens->state(), db::DatasetState::Browse);
    EXPECT_EQ(tab->TbProdutos->state(), db::DatasetState::Browse);
    EXPECT_EQ(tab->TbCaixa->recordCount(), 0);
    ASSERT_TRUE(tab->TbProdutos->locate(u"Reg"_s, db::Value(10)));
    EXPECT_EQ(tab->TbProdutos->field(u"QtdEstoque"_s).asFloat(), 10.0);
    EXPECT_TRUE(r->TbPedidoItens->field(u"Data"_s).isNull());

    fault.stop();
    messages.clear();
    messages.answer(true);
    click(r, "ButSalvar");
    EXPECT_EQ(messages.texts(), QStringList{u"Deseja Confirmar o Recebimento?"_s});
    EXPECT_EQ(joined(u"SELECT count(*), sum(Credito) FROM Caixa"_s), u"1|875000"_s);
    EXPECT_EQ(joined(u"SELECT QtdEstoque FROM Produtos WHERE Reg = 10 ORDER BY Reg"_s, {}, u""_s), u"7.0"_s);
    EXPECT_EQ(sql(u"SELECT count(*) FROM PedidoItens WHERE CdPedido = 42 AND BaixaEstoque = 1"_s), u"2"_s);
    EXPECT_EQ(listed(r->DbGridPedido), QStringList{u"00043"_s});
}

// A receipt that could never succeed is refused before anything is asked
// or written, saying what to do: an order without a salesperson, one whose
// customer is gone, one whose customer's name does not fit the credit's
// history. The order stays listed.
TEST_F(CaixaReceb, AReceiptThatCouldNeverSucceedIsRefusedBeforeAsking)
{
    const QString longName = u"Mercearia e Distribuidora de Alimentos São José Ltda"_s; // 52 letters
    const struct
    {
        const char* name;
        QString change; // made in the file (after the case before) when the screen opens
        int order;
        QString message;
    } cases[] = {
        {"no salesperson", {}, 43, NoSalesperson},
        {"customer deleted", u"DELETE FROM Clientes WHERE Cod = 5"_s, 42,
         u"Pedido sem cliente cadastrado: retorne o pedido e escolha o cliente antes de receber."_s},
        {"name too long", u"INSERT INTO Clientes (Cod, Nome, Ativo) VALUES (5, '%1', 1)"_s.arg(longName), 42,
         u"O nome do cliente tem mais de 50 letras, que é o que cabe no histórico do caixa: encurte-o no cadastro de "
         "clientes antes de receber."_s},
    };
    ASSERT_EQ(longName.size(), 52);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.change.isEmpty()) {
            exec(c.change);
            tab->TbClientes->close(); // read again by the screen
        }
        TFCaixaReceb* r = openReceb();
        ASSERT_NE(r, nullptr);
        clickRow(r->DbGridPedido, c.order == 42 ? 0 : 1);
        ASSERT_EQ(r->TbPedido->field(u"Cod"_s).asInteger(), c.order);
        const QStringList tables{u"Caixa"_s, u"Produtos"_s, u"PedidoItens"_s, u"Pedido"_s};
        const QList<QStringList> before = dump(tables);
        messages.clear();
        messages.answer(true);
        click(r, "ButSalvar");
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].kind, ui::ScriptedMessages::Message::Kind::Warning);
        EXPECT_EQ(messages.shown()[0].text, c.message);
        for (int i = 0; i < tables.size(); ++i)
            EXPECT_EQ(dump(tables[i]), before[i]) << tables[i].toStdString();
        EXPECT_EQ(listed(r->DbGridPedido), (QStringList{u"00042"_s, u"00043"_s}));
        r->closeScreen();
        flushDeletions();
    }
}

// "Troco" belongs to the order shown: moving to another order with the
// arrow keys starts it with nothing paid, and so does the order that
// comes up after a receipt.
TEST_F(CaixaReceb, ChangeBelongsToTheOrderShown)
{
    TFCaixaReceb* r = openReceb();
    ASSERT_NE(r, nullptr);
    pay(r, u"100,00"_s);
    QTest::keyClick(r->EditValorPago, Qt::Key_Return);
    ASSERT_EQ(r->EditTroco->text(), u"12,50"_s);
    r->DbGridPedido->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(r->DbGridPedido, Qt::Key_Down);
    ASSERT_EQ(r->TbPedido->field(u"Cod"_s).asInteger(), 43);
    EXPECT_EQ(r->EditValorPago->text(), u"0,00"_s);
    EXPECT_EQ(r->EditTroco->text(), u"0,00"_s);

    pay(r, u"25,00"_s);
    QTest::keyClick(r->EditValorPago, Qt::Key_Return);
    EXPECT_EQ(r->EditTroco->text(), u"5,00"_s);
    QTest::keyClick(r->DbGridPedido, Qt::Key_Up);
    ASSERT_EQ(r->TbPedido->field(u"Cod"_s).asInteger(), 42);
    EXPECT_EQ(r->EditTroco->text(), u"0,00"_s);
    pay(r, u"90,00"_s);
    QTest::keyClick(r->EditValorPago, Qt::Key_Return);
    EXPECT_EQ(r->EditTroco->text(), u"2,50"_s);
    messages.answer(true);
    click(r, "ButSalvar");
    ASSERT_EQ(r->TbPedido->field(u"Cod"_s).asInteger(), 43);
    EXPECT_EQ(r->EditValorPago->text(), u"0,00"_s);
    EXPECT_EQ(r->EditTroco->text(), u"0,00"_s);
    EXPECT_EQ(joined(u"SELECT Credito FROM Caixa ORDER BY Cod"_s), u"875000"_s);
}

// The two questions: No changes nothing; "Retornar Pedido" answered Yes
// sends the order back open, and changes nothing else.
TEST_F(CaixaReceb, QuestionsAndReturningAnOrder)
{
    TFCaixaReceb* r = openReceb();
    const QStringList tables{u"Caixa"_s, u"Produtos"_s, u"PedidoItens"_s, u"Pedido"_s};
    const QList<QStringList> before = dump(tables);
    const struct { const char* button; QString question; } buttons[] = {
        {"ButSalvar", u"Deseja Confirmar o Recebimento?"_s},
        {"ButConcluir", u"Tem Certeza Que Deseja Retornar o Pedido para o Vendedor?"_s}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button);
        messages.clear();
        click(r, b.button); // answered No
        EXPECT_EQ(messages.texts(), QStringList{b.question});
        for (int i = 0; i < tables.size(); ++i)
            EXPECT_EQ(dump(tables[i]), before[i]) << tables[i].toStdString();
    }

    messages.clear();
    messages.answer(true);
    click(r, "ButConcluir");
    EXPECT_EQ(joined(u"SELECT Concluido, Pago, Ativo, BaixaEstoque FROM Pedido WHERE Cod = 42 ORDER BY Cod"_s, {}, u""_s), u"0010"_s);
    QStringList orders = before[3];
    orders[0].replace(u"|NULL|1|1|NULL|1"_s, u"|NULL|0|1|NULL|1"_s); // Concluido false
    EXPECT_EQ(dump(u"Pedido"_s), orders);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(dump(tables[i]), before[i]) << tables[i].toStdString();
    EXPECT_EQ(listed(r->DbGridPedido), QStringList{u"00043"_s});
}

// The lists are read again only by the refresh button (also when the order
// screen asks); with nothing listed neither action asks anything.
TEST_F(CaixaReceb, RefreshAndAnEmptyList)
{
    TFCaixaReceb* r = openReceb();
    exec(u"UPDATE Pedido SET Concluido = 1 WHERE Cod = 44"_s);
    EXPECT_EQ(listed(r->DbGridPedido), (QStringList{u"00042"_s, u"00043"_s}));
    click(r, "ButAtualizar");
    EXPECT_EQ(listed(r->DbGridPedido), (QStringList{u"00042"_s, u"00043"_s, u"00044"_s}));

    exec(u"UPDATE Pedido SET Concluido = 0"_s);
    EXPECT_TRUE(ui::screens().call(u"TFCaixaReceb"_s, "refresh"));
    EXPECT_TRUE(listed(r->DbGridPedido).isEmpty());
    EXPECT_EQ(r->DbGridItens->model()->rowCount(), 0);
    for (const char* button : {"ButSalvar", "ButConcluir"})
        click(r, button);
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(dump(u"Caixa"_s), QStringList());
}

} // namespace
