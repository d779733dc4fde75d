// Moving an open order on from the order screen, as the operator does it
// through the main window: "Concluir Pedido" (the lines' profit, the order
// stamped and handed to the receipts screen, whole or not at all) and
// "Remover Orçamento" on the quotes tab; then the rows in the database.
#include "PedidoFixture.h"
#include "support/FailingWrites.h"

#include "platform/widgets/DbEdit.h"
#include "sales/CaixaReceb.h"
#include "sales/Pedido.h"
#include "sales/SalesScreens.h"

#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

const QString Conclude = u"Concluir Pedido ?"_s;
const QString Explained = u"Aqui você remove o Orçamento!"_s;
const QString RemoveAsked = u"Tem Certeza Que deseja Excluir Este Orçamento?"_s;

// Three open orders: 50 (3 × Café at 10,00 and 1 × Pão with a profit of
// 0,50 already), 51 (2 × Leite) and 52 without lines. Café was last bought
// at 6,00, Leite at 3,00.
class PedidoConcluir : public PedidoScreenTest
{
protected:
    void SetUp() override
    {
        PedidoScreenTest::SetUp();
        exec(u"INSERT INTO Produtos (Reg, Cod, Nome, VrVenda, VrMinimo, VrUltCp, Ativo) VALUES "
             "(10, 1001, 'Café', 100000, 80000, 60000, 1), (11, 1002, 'Leite', 40000, 30000, 30000, 1), "
             "(12, 1003, 'Pão', 20000, 10000, 10000, 1);"
             "INSERT INTO Pedido (Cod, CdCliente, Data, VrProdutos, VrToral, CdSituacao, Pago, BaixaEstoque, Concluido, Ativo, CdTipo) "
             "VALUES (50, 1, '2026-01-05 10:00:00', 320000, 320000, 1, 0, 0, 0, 1, 1), "
             "(51, 1, '2026-01-06 11:00:00', 80000, 80000, 1, 0, 0, 0, 1, 1), "
             "(52, 1, '2026-01-07 12:00:00', 0, 0, 1, 0, 0, 0, 1, 1);"
             "INSERT INTO PedidoItens (Cod, CdPedido, CdItem, Qtd, VrUnitario, VrTotal, VrTotalMin, VrLuc) VALUES "
             "(1, 50, 10, 3, 100000, 300000, 240000, NULL), (2, 50, 12, 1, 20000, 20000, 10000, 5000), "
             "(3, 51, 11, 2, 40000, 80000, 60000, NULL)"_s);
    }

    void pressKey(Qt::Key k) { QTest::keyClick(screen->PageControl1->currentWidget(), k); }
    void removeQuote() { QTest::mouseClick(screen->ButRemoverOrc, Qt::LeftButton); }
    QStringList orderRows() { return dump(u"Pedido"_s) + dump(u"PedidoItens"_s); }
    QString lineProfits()
    {
        return joined(u"SELECT Cod, VrUnitario, VrTotal, VrTotalMin, VrLuc FROM PedidoItens ORDER BY Cod"_s, {}, u"|"_s, u";"_s, u"-"_s);
    }
    static QString now() { return QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s); }
    ui::Screen* frontScreen() const
    {
        QMdiSubWindow* window = menu->frame()->currentSubWindow();
        return window ? qobject_cast<ui::Screen*>(window->widget()) : nullptr;
    }
};

// Order 50 concluded with the purchase prices of this moment: Café's
// profit is 30,00 - 7,50 × 3 = 7,50, Pão (gone since) keeps its 0,50; the
// prices stay. The order is stamped now and leaves the open orders at once;
// order 51 becomes current with its line; the receipts screen, which stays
// open when the order screen closes, lists order 50.
TEST_F(PedidoConcluir, ConcludingAnOrder)
{
    ASSERT_TRUE(openScreen());
    exec(u"UPDATE Produtos SET VrUltCp = 75000, VrVenda = 110000 WHERE Reg = 10; DELETE FROM Produtos WHERE Reg = 12"_s);
    const QString started = now();
    messages.answer(true);
    click(screen, "ButConcluir");
    const QString ended = now();

    EXPECT_EQ(messages.texts(), QStringList{Conclude});
    EXPECT_EQ(lineProfits(), u"1|100000|300000|240000|75000;2|20000|20000|10000|5000;3|40000|80000|60000|-"_s);
    EXPECT_EQ(sql(u"SELECT Concluido || '' || Pago || '' || BaixaEstoque || '' || Ativo || '|' || VrProdutos || '|' || VrToral "
                  "FROM Pedido WHERE Cod = 50"_s),
              u"1001|320000|320000"_s);
    const QString stamped = sql(u"SELECT Data FROM Pedido WHERE Cod = 50"_s);
    EXPECT_GE(stamped, started);
    EXPECT_LE(stamped, ended);

    for (widgets::DbGrid* orders : {screen->DBGridPedidos, screen->DBGridOrcamentos})
        EXPECT_EQ(listed(orders), (QStringList{u"00051"_s, u"00052"_s})) << orders->objectName().toStdString();
    EXPECT_EQ(screen->DBEditCod->text(), u"00051"_s);
    EXPECT_EQ(listed(screen->DBGridItens, 1), QStringList{u"Leite"_s});
    EXPECT_EQ(screen->PanelItens->text(), u"001"_s);

    auto* receipts = qobject_cast<TFCaixaReceb*>(instance("TFCaixaReceb"));
    ASSERT_NE(receipts, nullptr);
    EXPECT_EQ(frontScreen(), receipts);
    EXPECT_EQ(listed(receipts->DbGridPedido), QStringList{u"00050"_s});

    screen->closeScreen();
    flushDeletions();
    EXPECT_EQ(instance("TFPedido"), nullptr);
    EXPECT_EQ(instance("TFCaixaReceb"), receipts);
}

// An order without lines asks nothing; "Não" to the question changes
// nothing; neither opens the receipts screen.
TEST_F(PedidoConcluir, NothingWithoutLinesOrWithoutAYes)
{
    const struct
    {
        int row; // of the open orders
        QStringList asked;
    } cases[] = {{2, {}}, {0, {Conclude}}};
    ASSERT_TRUE(openScreen());
    const QStringList before = orderRows();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        clickRow(screen->DBGridPedidos, c.row);
        messages.clear();
        click(screen, "ButConcluir");
        EXPECT_EQ(messages.texts(), c.asked);
        EXPECT_EQ(orderRows(), before);
        EXPECT_EQ(listed(screen->DBGridPedidos).size(), 3);
        EXPECT_EQ(instance("TFCaixaReceb"), nullptr);
    }
}

// An open receipts screen comes to the front as it is: the order concluded
// shows there after its own refresh. The last open order concluded, no
// lines are shown.
TEST_F(PedidoConcluir, TheOpenReceiptsScreenComesToTheFrontUnread)
{
    exec(u"DELETE FROM PedidoItens WHERE CdPedido <> 50; DELETE FROM Pedido WHERE Cod <> 50"_s);
    auto* receipts = openFromMenu<TFCaixaReceb>("mnCaixaRecebimentos");
    ASSERT_NE(receipts, nullptr);
    ASSERT_TRUE(openScreen());
    ASSERT_EQ(frontScreen(), screen);
    messages.answer(true);
    click(screen, "ButConcluir");

    EXPECT_EQ(sql(u"SELECT Concluido FROM Pedido WHERE Cod = 50"_s), u"1"_s);
    EXPECT_EQ(listed(screen->DBGridPedidos), QStringList{});
    EXPECT_EQ(screen->DBGridItens->model()->rowCount(), 0);
    EXPECT_EQ(screen->PanelItens->text(), u"000"_s);
    EXPECT_EQ(instance("TFCaixaReceb"), receipts);
    EXPECT_EQ(frontScreen(), receipts);
    EXPECT_EQ(listed(receipts->DbGridPedido), QStringList{});
    click(receipts, "ButAtualizar");
    EXPECT_EQ(listed(receipts->DbGridPedido), QStringList{u"00050"_s});
}

// The order's save failing after its lines were written leaves the lines
// and the order as they were, in the file and on the screen, and says why;
// once the cause is gone the same order is concluded.
TEST_F(PedidoConcluir, AConclusionThatFailsLeavesTheOrderOpen)
{
    ASSERT_TRUE(openScreen());
    const QStringList before = orderRows();
    FailingWrites fault(connection(), u"UPDATE ON Pedido"_s);
    messages.answer(true);
    click(screen, "ButConcluir");

    ASSERT_NO_FATAL_FAILURE(expectErrorAfterQuestion(u"falha"_s));
    EXPECT_EQ(orderRows(), before);
    EXPECT_EQ(listed(screen->DBGridPedidos), (QStringList{u"00050"_s, u"00051"_s, u"00052"_s}));
    EXPECT_EQ(screen->DBEditCod->text(), u"00050"_s);
    EXPECT_EQ(screen->TbPedido->state(), db::DatasetState::Browse);
    EXPECT_EQ(screen->TbPedidoItens->state(), db::DatasetState::Browse);
    EXPECT_EQ(screen->TbPedidoItens->field(u"Cod"_s).asInteger(), 1);
    EXPECT_TRUE(screen->TbPedidoItens->field(u"VrLuc"_s).isNull());
    EXPECT_EQ(instance("TFCaixaReceb"), nullptr);

    fault.stop();
    messages.clear();
    messages.answer(true);
    click(screen, "ButConcluir");
    EXPECT_EQ(messages.texts(), QStringList{Conclude});
    EXPECT_EQ(joined(u"SELECT Concluido, (SELECT VrLuc FROM PedidoItens WHERE Cod = 1) FROM Pedido WHERE Cod = 50 ORDER BY Cod"_s),
              u"1|120000"_s);
}

// The first click after entering F4 only explains, also when the last visit
// had armed the button; "Não" removes nothing; "Sim" removes the order with
// all its lines and the next order becomes current.
TEST_F(PedidoConcluir, RemovingAQuote)
{
    ASSERT_TRUE(openScreen());
    const QStringList before = orderRows();
    pressKey(Qt::Key_F4);
    removeQuote();
    EXPECT_EQ(messages.texts(), QStringList{Explained});
    removeQuote(); // answered No
    EXPECT_EQ(messages.texts(), (QStringList{Explained, RemoveAsked}));
    EXPECT_EQ(orderRows(), before);

    pressKey(Qt::Key_F2);
    pressKey(Qt::Key_F4);
    messages.clear();
    messages.answer(true);
    removeQuote();
    EXPECT_EQ(messages.texts(), QStringList{Explained});
    EXPECT_EQ(orderRows(), before);

    removeQuote();
    EXPECT_EQ(messages.texts(), (QStringList{Explained, RemoveAsked}));
    EXPECT_EQ(joined(u"SELECT Cod FROM Pedido ORDER BY Cod"_s), u"51,52"_s);
    EXPECT_EQ(joined(u"SELECT Cod, CdPedido FROM PedidoItens ORDER BY Cod"_s), u"3|51"_s);
    EXPECT_EQ(listed(screen->DBGridOrcamentos), (QStringList{u"00051"_s, u"00052"_s}));
    EXPECT_EQ(listed(screen->DBGridItensOrc, 1), QStringList{u"Leite"_s});
    EXPECT_EQ(screen->PanelItens->text(), u"001"_s);
}

// The last open order removed, no lines are shown, and the armed button
// then says there is nothing to remove.
TEST_F(PedidoConcluir, NoQuoteLeftToRemove)
{
    exec(u"DELETE FROM PedidoItens WHERE CdPedido <> 50; DELETE FROM Pedido WHERE Cod <> 50"_s);
    ASSERT_TRUE(openScreen());
    pressKey(Qt::Key_F4);
    messages.answer(true);
    removeQuote();
    removeQuote();
    EXPECT_EQ(sql(u"SELECT (SELECT COUNT(*) FROM Pedido) + (SELECT COUNT(*) FROM PedidoItens)"_s), u"0"_s);
    EXPECT_EQ(screen->DBGridItensOrc->model()->rowCount(), 0);
    EXPECT_EQ(screen->PanelItens->text(), u"000"_s);

    messages.clear();
    removeQuote();
    EXPECT_EQ(messages.texts(), QStringList{u"Não há Orçamento para Remover!"_s});
}

} // namespace
