// The order's rules on a database, without a window: new orders, lines and
// totals, the duplicate check, the product by its code, the conclusion and
// the quote removal. The screen's own tests (PedidoTest.cpp,
// PedidoConcluirTest.cpp) drive the same rules through keys and clicks.
#include "platform/db/dataset/Dataset.h"
#include "sales/PedidoOrder.h"
#include "support/FailingWrites.h"
#include "support/SeedRows.h"
#include "support/ShopFixture.h"

#include <QDate>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;
using db::Money;
using db::Value;

namespace {

// A shop with products 10 Café (code 1001, 3,3333, minimum 3,00, last
// bought at 2,00), 11 Açúcar (1002, 12,50) and 12 Leite (1003, 4,00; its
// code is also product 13's, a later one); the order's datasets open.
class OrderRules : public ShopTest
{
protected:
    OrderRules()
    {
        exec(seed::nestle + seed::salesperson
             + u"INSERT INTO Produtos (Reg, Cod, Nome, VrVenda, VrMinimo, VrUltCp, CdFabricante, Ativo) VALUES "
               "(10, 1001, 'Café', 33333, 30000, 20000, 1, 1), (11, 1002, 'Açúcar', 125000, 100000, 90000, NULL, 1), "
               "(12, 1003, 'Leite', 40000, 35000, 30000, NULL, 1), (13, 1003, 'Leite B', 41000, 35000, 30000, NULL, 1)"_s);
        order = std::make_unique<PedidoOrder>(tab->ADOConnection1);
        for (db::Dataset* dataset : order->datasets())
            dataset->open();
        order->followOrder();
    }
    ~OrderRules() override { order.reset(); }

    qint64 currentOrder() const { return order->TbPedido->field(u"Cod"_s).asInteger(); }
    // Each line of the order: product|Qtd|VrUnitario|VrTotal|VrTotalMin|VrLuc, in ten-thousandths.
    QString lines(qint64 cod)
    {
        return joined(u"SELECT CdItem, Qtd, VrUnitario, VrTotal, VrTotalMin, VrLuc FROM PedidoItens WHERE CdPedido = ?1 "
                      "ORDER BY Cod"_s,
                      {cod}, u"|"_s, u";"_s, u"-"_s);
    }
    QString totals(qint64 cod)
    {
        return joined(u"SELECT VrProdutos, VrDesconto, VrFrete, VrToral FROM Pedido WHERE Cod = ?1"_s, {cod}, u"|"_s, u";"_s, u"-"_s);
    }
    // A line entered as on F2: the product by its code, the quantity, saved.
    void enterLine(const QString& code, double qtd)
    {
        order->TbPedidoItens->append();
        const Value reg = order->locateProductByCode(code);
        order->TbPedidoItens->field(u"CdItem"_s).setValue(reg);
        order->setLinePrice();
        order->TbPedidoItens->field(u"Qtd"_s).setFloat(qtd);
        ASSERT_EQ(order->lineProblem(), PedidoOrder::LineProblem::None);
        order->saveLine();
    }

    // Two open orders, the first with Café x 3 and the given more lines,
    // the second with Açúcar x 2; the first current.
    std::pair<qint64, qint64> twoOrders(const std::function<void()>& moreLines = {})
    {
        order->newOrder();
        const qint64 first = currentOrder();
        enterLine(u"1001"_s, 3);
        if (moreLines)
            moreLines();
        order->insertOrder(Value(qint64(1)));
        const qint64 second = currentOrder();
        enterLine(u"1002"_s, 2);
        order->TbPedido->first();
        order->followOrder();
        EXPECT_EQ(currentOrder(), first);
        return {first, second};
    }

    std::unique_ptr<PedidoOrder> order;
};

} // namespace

// A new order for customer 1 with today's date and the defaults; the newest
// order is used again while it has no lines.
TEST_F(OrderRules, NewOrderIsSavedAtOnceAndReusedWhileEmpty)
{
    order->newOrder();
    const qint64 first = currentOrder();
    EXPECT_EQ(sql(u"SELECT CdCliente || '|' || substr(Data, 1, 10) || '|' || DataVecto || '|' || Pago || '' || CdSituacao || "
                  "BaixaEstoque || '' || Concluido || '' || Ativo || '' || CdTipo FROM Pedido WHERE Cod = %1"_s.arg(first)),
              u"1|%1|%1 00:00:00|010011"_s.arg(QDate::currentDate().toString(u"yyyy-MM-dd"_s)));
    order->newOrder();
    EXPECT_EQ(currentOrder(), first);
    EXPECT_EQ(sql(u"SELECT COUNT(*) FROM Pedido"_s), u"1"_s);

    enterLine(u"1001"_s, 1);
    order->newOrder();
    EXPECT_NE(currentOrder(), first);
    EXPECT_EQ(order->lineCount(), 0);
    EXPECT_EQ(sql(u"SELECT COUNT(*) FROM Pedido"_s), u"2"_s);
}

// A saved line takes its product's price and manufacturer; its totals are
// price and minimum times the quantity to four decimals, ties to even; the
// order's totals follow each save, with the discount and freight typed.
TEST_F(OrderRules, LinesAndTotals)
{
    order->newOrder();
    const qint64 cod = currentOrder();
    enterLine(u"1001"_s, 3);   // 3 x 3,3333 = 9,9999; minimum 9,0000
    enterLine(u"1002"_s, 0.5); // 0,5 x 12,50 = 6,25
    EXPECT_EQ(lines(cod), u"10|3.0|33333|99999|90000|-;11|0.5|125000|62500|50000|-"_s);
    EXPECT_EQ(sql(u"SELECT CdFatric FROM PedidoItens WHERE CdItem = 10"_s), u"1"_s);
    EXPECT_EQ(totals(cod), u"162499|-|-|162499"_s);
    EXPECT_EQ(order->lineCount(), 2);

    order->TbPedido->edit();
    order->TbPedido->field(u"VrDesconto"_s).setMoney(Money::fromRaw(22499));
    order->TbPedido->field(u"VrFrete"_s).setMoney(Money::fromRaw(50000));
    order->recomputeTotals();
    EXPECT_EQ(totals(cod), u"162499|22499|50000|190000"_s);

    // Removing a line waits for the next save of the order.
    order->TbPedidoItens->first();
    ASSERT_TRUE(order->canRemoveLine());
    order->removeLine();
    EXPECT_EQ(totals(cod), u"162499|22499|50000|190000"_s);
    order->recomputeTotals();
    EXPECT_EQ(totals(cod), u"62500|22499|50000|90001"_s);
}

// What keeps a line from being saved, and a line added from the product
// list (F3), with an order made for it when there is none.
TEST_F(OrderRules, LineProblemsAndProductLines)
{
    order->newOrder();
    order->TbPedidoItens->append();
    EXPECT_EQ(order->lineProblem(), PedidoOrder::LineProblem::NoQuantity);
    order->TbPedidoItens->field(u"Qtd"_s).setFloat(2);
    EXPECT_EQ(order->lineProblem(), PedidoOrder::LineProblem::NoProduct);
    order->cancelLine();
    EXPECT_FALSE(order->TbPedidoItens->isEditing());

    exec(u"DELETE FROM Pedido"_s);
    order->TbPedido->reopen();
    ASSERT_TRUE(order->locateProduct(Value(qint64(12))));
    order->addProductLine(2);
    const qint64 cod = currentOrder();
    EXPECT_EQ(lines(cod), u"12|2.0|40000|80000|70000|-"_s);
    EXPECT_EQ(totals(cod), u"80000|-|-|80000"_s);
}

// The product of an operator's code: the first by Reg, made current in the
// list; a code no product has, or text, gives none and leaves the list.
TEST_F(OrderRules, ProductByCode)
{
    const struct
    {
        QString code;
        Value reg;
    } cases[] = {
        {u"1002"_s, Value(qint64(11))}, {u" 1003 "_s, Value(qint64(12))}, {u"9999"_s, Value()},
        {u"café"_s, Value()},           {u"10.01"_s, Value()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        ASSERT_TRUE(order->locateProduct(Value(qint64(10))));
        EXPECT_EQ(order->locateProductByCode(c.code.trimmed()), c.reg);
        EXPECT_EQ(order->QryProdutos->field(u"Reg"_s).value(), c.reg.isNull() ? Value(qint64(10)) : c.reg);
    }
}

// The duplicate check asks the file: a line saved a moment ago counts, a
// line being entered is dropped and the existing one made current; another
// order's lines do not count.
TEST_F(OrderRules, DuplicateCheck)
{
    order->newOrder();
    enterLine(u"1001"_s, 1);
    enterLine(u"1002"_s, 1);
    order->TbPedidoItens->append();
    EXPECT_TRUE(order->isDuplicate(Value(qint64(10))));
    EXPECT_FALSE(order->TbPedidoItens->isEditing());
    EXPECT_EQ(order->TbPedidoItens->field(u"CdItem"_s).asInteger(), 10);
    EXPECT_FALSE(order->isDuplicate(Value(qint64(12))));
    EXPECT_FALSE(order->isDuplicate(Value()));

    order->insertOrder(Value(qint64(1)));
    EXPECT_FALSE(order->isDuplicate(Value(qint64(10))));
    EXPECT_TRUE(messages.shown().isEmpty());
}

// Concluding: each line's profit from the purchase price the file has now,
// the order stamped and concluded, in one transaction; failing, nothing of
// it stays. The next open order's lines are shown.
TEST_F(OrderRules, Conclusion)
{
    const auto [first, second] = twoOrders([this] { enterLine(u"1003"_s, 1); });
    exec(u"UPDATE Produtos SET VrUltCp = 25000 WHERE Reg = 10"_s); // bought again since the list was read

    const QString before = lines(first) + totals(first);
    FailingWrites fault(connection(), u"UPDATE OF Concluido ON Pedido"_s);
    ASSERT_TRUE(order->canConclude());
    EXPECT_THROW(order->conclude(), db::DatabaseError);
    EXPECT_EQ(lines(first) + totals(first), before);
    EXPECT_EQ(sql(u"SELECT Concluido FROM Pedido WHERE Cod = %1"_s.arg(first)), u"0"_s);
    EXPECT_EQ(currentOrder(), first);
    EXPECT_EQ(order->TbPedidoItens->field(u"VrLuc"_s).isNull(), true);

    fault.stop();
    order->conclude();
    // 9,9999 - 3 x 2,50 = 2,4999; 4,00 - 3,00 = 1,00.
    EXPECT_EQ(lines(first), u"10|3.0|33333|99999|90000|24999;12|1.0|40000|40000|35000|10000"_s);
    EXPECT_EQ(sql(u"SELECT Concluido || '|' || substr(Data, 1, 10) FROM Pedido WHERE Cod = %1"_s.arg(first)),
              u"1|%1"_s.arg(QDate::currentDate().toString(u"yyyy-MM-dd"_s)));
    EXPECT_EQ(currentOrder(), second);
    EXPECT_EQ(order->lineCount(), 1);
    EXPECT_EQ(order->TbPedido->recordCount(), 1);
}

// Removing a quote: the order and its lines go in one transaction, the
// other orders' lines stay, and the next open order is current.
TEST_F(OrderRules, QuoteRemoval)
{
    const auto [first, second] = twoOrders();

    FailingWrites fault(connection(), u"DELETE ON Pedido"_s);
    EXPECT_THROW(order->removeCurrentOrder(), db::DatabaseError);
    EXPECT_EQ(sql(u"SELECT COUNT(*) FROM PedidoItens"_s), u"2"_s);
    EXPECT_EQ(order->TbPedido->recordCount(), 2);
    fault.stop();

    ASSERT_TRUE(order->hasOrder());
    order->removeCurrentOrder();
    EXPECT_EQ(joined(u"SELECT Cod FROM Pedido ORDER BY Cod"_s), QString::number(second));
    EXPECT_EQ(joined(u"SELECT CdPedido, CdItem FROM PedidoItens ORDER BY Cod"_s, {}, u":"_s), u"%1:11"_s.arg(second));
    EXPECT_EQ(currentOrder(), second);
    EXPECT_EQ(order->lineCount(), 1);
    EXPECT_NE(first, second);
}

// The customer search: the text as typed, '%' and '_' matching only
// themselves; a new order for the customer found.
TEST_F(OrderRules, CustomerSearchAndOrderForCustomer)
{
    exec(u"INSERT INTO Clientes (Cod, Nome, Ativo) VALUES (20, 'Ana Silva Costa', 1), (21, 'Ana Silva', 1), "
         "(22, 'Silva Costa', 1), (23, 'Silvana 50% Souza', 1)"_s);
    using Match = PedidoOrder::TextMatch;
    const struct
    {
        QString text;
        Match match;
        QString found;
    } cases[] = {
        {u"Silva"_s, Match::Contains, u"20,21,22,23"_s}, {u"silva"_s, Match::StartsWith, u"22,23"_s},
        {u"Silva"_s, Match::EndsWith, u"21"_s},          {u"Silva"_s, Match::Word, u"20,21,22"_s},
        {u"50%"_s, Match::Contains, u"23"_s},            {u"_"_s, Match::Contains, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        order->searchCustomers(u"Nome"_s, c.text, c.match);
        QStringList found;
        for (const Value& v : order->QryClientes->valuesOf(u"Cod"_s))
            found << QString::number(v.toInt());
        found.sort();
        EXPECT_EQ(found.join(u','), c.found);
    }
    order->searchCustomers(u"Nome"_s, u"Costa"_s, Match::EndsWith);
    ASSERT_TRUE(order->orderForCustomer());
    EXPECT_EQ(order->TbPedido->field(u"CdCliente"_s).asInteger(), 20); // first by name
    order->allCustomers();
    EXPECT_GE(order->QryClientes->recordCount(), 4);
}
