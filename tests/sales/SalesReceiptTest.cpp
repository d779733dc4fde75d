// The rules of the cash receipts on a database, without a window: what may
// be received, the questions and their answers, returning an order, the
// receipt and the change. The screen's own tests (CaixaRecebTest.cpp)
// drive the same rules through clicks.
#include "platform/db/dataset/Dataset.h"
#include "sales/SalesReceipt.h"
#include "support/SeedRows.h"
#include "support/ShopFixture.h"

#include <QDate>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using db::Money;

namespace {

using Kind = ui::ScriptedMessages::Message::Kind;

// Order 42 (87,50: 3 × Café at 5,00 and 5 × Açúcar at 14,50) awaiting
// payment, and order 43 of the same customer without a salesperson.
class ReceiptRules : public ShopTest
{
protected:
    ReceiptRules()
    {
        exec(seed::customer + seed::salesperson + seed::cashPayment + seed::receiptProducts + seed::order42
             + u"INSERT INTO Pedido (Cod, CdCliente, CdVendedor, Data, VrProdutos, VrDesconto, VrFrete, VrToral, "
               "BaixaEstoque, CdSituacao, CdFormaPagto, DataVecto, Pago, Concluido, Ativo, CdTipo) VALUES "
               "(43, 5, NULL, '2026-12-02 11:00:00', 200000, 0, 0, 200000, 0, 1, 2, '2026-12-10 00:00:00', 0, 1, 1, 1);"
               "INSERT INTO PedidoItens (Cod, CdPedido, CdVendedor, CdItem, Qtd, VrUnitario, VrTotal, VrTotalMin, "
               "BaixaEstoque) VALUES (1, 42, 3, 10, 3, 50000, 150000, 150000, 0), "
               "(2, 42, 3, 11, 5, 145000, 725000, 725000, 0), (3, 43, NULL, 12, 4, 50000, 200000, 200000, 0)"_s);
        open();
    }
    ~ReceiptRules() override { receipt.reset(); }

    void open()
    {
        receipt.reset();
        for (db::Dataset* shared : {tab->TbClientes, tab->TbVendedor, tab->TbFormaPagto, tab->TbProdutos})
            shared->close(); // read again, as the screen's opening does
        receipt = std::make_unique<SalesReceipt>(*tab);
        for (db::Dataset* shared : {tab->TbClientes, tab->TbVendedor, tab->TbFormaPagto, tab->TbProdutos})
            shared->open();
        receipt->TbPedido->open();
        receipt->TbPedidoItens->open();
    }
    qint64 current() const { return receipt->TbPedido->field(u"Cod"_s).asInteger(); }
    void moveTo(qint64 order) { ASSERT_TRUE(receipt->TbPedido->locate(u"Cod"_s, db::Value(order))); }
    QList<QStringList> rows() { return dump({u"Caixa"_s, u"Produtos"_s, u"PedidoItens"_s, u"Pedido"_s}); }

    const QDate day{2026, 12, 5};
    std::unique_ptr<SalesReceipt> receipt;
};

// A receipt that could never be written is refused before anything is
// asked or written, with the reason; every other order is asked about.
TEST_F(ReceiptRules, WhatMayBeReceived)
{
    const QString longName = u"Mercearia e Distribuidora de Alimentos São José Ltda"_s; // 52 letters
    const struct
    {
        const char* name;
        QString change; // made in the file before the order is read
        qint64 order;
        QString refusal;
    } cases[] = {
        {"received", {}, 42, {}},
        {"no salesperson", {}, 43, u"Pedido sem vendedor: escolha o vendedor no pedido antes de receber."_s},
        {"salesperson gone", u"UPDATE Pedido SET CdVendedor = 9 WHERE Cod = 42"_s, 42,
         u"Pedido sem vendedor: escolha o vendedor no pedido antes de receber."_s},
        {"customer gone", u"DELETE FROM Clientes WHERE Cod = 5"_s, 42,
         u"Pedido sem cliente cadastrado: retorne o pedido e escolha o cliente antes de receber."_s},
        {"name too long", u"UPDATE Clientes SET Nome = '%1' WHERE Cod = 5"_s.arg(longName), 42,
         u"O nome do cliente tem mais de 50 letras, que é o que cabe no histórico do caixa: encurte-o no cadastro de "
         "clientes antes de receber."_s},
        {"name as wide as the history", u"UPDATE Clientes SET Nome = '%1' WHERE Cod = 5"_s.arg(longName.left(50)), 42, {}},
    };
    ASSERT_EQ(longName.size(), 52);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        exec(u"DELETE FROM Clientes; "_s + seed::customer + u"UPDATE Pedido SET CdVendedor = 3 WHERE Cod = 42"_s);
        if (!c.change.isEmpty())
            exec(c.change);
        open();
        moveTo(c.order);
        EXPECT_EQ(receipt->refusalToReceive(), c.refusal);

        // Answered No, or refused: nothing written either way.
        const QList<QStringList> before = rows();
        messages.clear();
        EXPECT_FALSE(receipt->takePayment(day));
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].kind, c.refusal.isEmpty() ? Kind::Question : Kind::Warning);
        EXPECT_EQ(messages.shown()[0].text, c.refusal.isEmpty() ? SalesReceipt::ReceiveQuestion : c.refusal);
        EXPECT_EQ(rows(), before);
    }
}

// "Sim" to the question: the credit booked under the salesperson's
// accounts, the stock written off, the lines stamped, the order paid and
// gone from the list; the next one is current.
TEST_F(ReceiptRules, AReceiptAnsweredYes)
{
    messages.answer(true);
    ASSERT_EQ(current(), 42);
    EXPECT_TRUE(receipt->takePayment(day));
    EXPECT_EQ(messages.texts(), QStringList{SalesReceipt::ReceiveQuestion});
    EXPECT_EQ(joined(u"SELECT Data, Doc, Historico, Conta1, Conta2, Conta3, Credito, CdFormaPagto, Obs, CdTipo FROM Caixa"_s),
              u"2026-12-05 00:00:00|00042|Mercearia São José|4|12|31|875000|2|Vendas|2"_s);
    EXPECT_EQ(joined(u"SELECT Reg, QtdEstoque, VrTotal, EstoqMin FROM Produtos WHERE Reg IN (10, 11) ORDER BY Reg"_s),
              u"10|7.0|350000|1,11|-3.0|-435000|1"_s);
    EXPECT_EQ(joined(u"SELECT CdCliente, CdVendedor, Data, BaixaEstoque FROM PedidoItens WHERE CdPedido = 42 ORDER BY Cod"_s),
              u"5|3|2026-12-05 00:00:00|1,5|3|2026-12-05 00:00:00|1"_s);
    EXPECT_EQ(joined(u"SELECT Pago, Ativo, BaixaEstoque FROM Pedido WHERE Cod = 42"_s), u"1|0|1"_s);
    EXPECT_EQ(receipt->TbPedido->recordCount(), 1);
    EXPECT_EQ(current(), 43);
}

// The stock value each product is left with is its price times its new
// stock rounded as money is, half to even, from the stock's exact value:
// on a server the update computes it, and it must come out as the
// program's own arithmetic does.
TEST_F(ReceiptRules, TheStockValueIsRoundedAsMoneyIs)
{
    const struct
    {
        qint64 reg;
        const char* price; // ten-thousandths
        const char* stock;
        const char* taken;
        const char* value; // the stock value left
    } cases[] = {
        {20, "5", "1.5", "1", "2"},       // 2,5 ten-thousandths: to the even 2
        {21, "15", "1.5", "1", "8"},      // 7,5: to the even 8
        {22, "5", "0.5", "1", "-2"},      // -2,5: to the even -2
        {23, "15", "0.5", "1", "-8"},     // -7,5: to the even -8
        {24, "33333", "2.5", "0.75", "58333"}, // 58332,75
        // 1.1 - 0.8 is 0.30000000000000004 as a double: all its digits count.
        {25, "1000000000000000000", "1.1", "0.8", "300000000000000040"},
    };
    QString products, lines;
    int line = 10;
    for (const auto& c : cases) {
        products += u"INSERT INTO Produtos (Reg, Cod, Nome, QtdEstoque, VrVenda, Ativo) VALUES (%1, %2, 'P%1', %3, %4, 1);"_s.arg(
            c.reg).arg(2000 + c.reg).arg(QString::fromLatin1(c.stock), QString::fromLatin1(c.price));
        lines += u"INSERT INTO PedidoItens (Cod, CdPedido, CdVendedor, CdItem, Qtd, VrUnitario, VrTotal, VrTotalMin, BaixaEstoque) "
                 "VALUES (%1, 42, 3, %2, %3, 0, 0, 0, 0);"_s.arg(line++).arg(c.reg).arg(QString::fromLatin1(c.taken));
    }
    exec(products + lines);
    open();
    moveTo(42);
    receipt->receive(day);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reg);
        const double left = QByteArray(c.stock).toDouble() - QByteArray(c.taken).toDouble();
        EXPECT_EQ(Money::fromRaw(QByteArray(c.price).toLongLong()).times(left).raw(), QByteArray(c.value).toLongLong());
        EXPECT_EQ(sql(u"SELECT VrTotal FROM Produtos WHERE Reg = ?1"_s, {c.reg}), QString::fromLatin1(c.value));
    }
}

// "Retornar Pedido": asked; "Não" changes nothing, "Sim" opens the order
// again and changes nothing else. With nothing listed neither action asks.
TEST_F(ReceiptRules, ReturningAnOrderAndAnEmptyList)
{
    const QList<QStringList> before = rows();
    EXPECT_FALSE(receipt->returnOrder());
    EXPECT_EQ(messages.texts(), QStringList{SalesReceipt::ReturnQuestion});
    EXPECT_EQ(rows(), before);

    messages.clear();
    messages.answer(true);
    EXPECT_TRUE(receipt->returnOrder());
    EXPECT_EQ(joined(u"SELECT Cod, Concluido FROM Pedido ORDER BY Cod"_s), u"42|0,43|1"_s);
    EXPECT_EQ(dump(u"Caixa"_s), before[0]);
    EXPECT_EQ(dump(u"PedidoItens"_s), before[2]);
    EXPECT_EQ(current(), 43);

    exec(u"UPDATE Pedido SET Concluido = 0"_s);
    receipt->refresh();
    EXPECT_FALSE(receipt->hasOrder());
    messages.clear();
    messages.answer(true);
    messages.answer(true);
    EXPECT_FALSE(receipt->returnOrder());
    EXPECT_FALSE(receipt->takePayment(day));
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(receipt->change(Money::fromRaw(1000000)), Money::fromRaw(1000000));
}

// "Troco" is what is handed back of the amount paid for the order shown,
// negative when short; it starts over whenever another order (or none)
// becomes current, and not when the same order is read again.
TEST_F(ReceiptRules, TheChangeBelongsToTheOrderShown)
{
    EXPECT_TRUE(receipt->paymentStartsOver()); // the first order shown
    EXPECT_EQ(receipt->change(Money::fromRaw(1000000)), Money::fromRaw(125000));
    EXPECT_EQ(receipt->change(Money::fromRaw(800000)), Money::fromRaw(-75000));
    EXPECT_FALSE(receipt->paymentStartsOver());
    receipt->refresh();
    EXPECT_FALSE(receipt->paymentStartsOver());
    moveTo(43);
    EXPECT_TRUE(receipt->paymentStartsOver());
    EXPECT_FALSE(receipt->paymentStartsOver());
    EXPECT_EQ(receipt->change(Money::fromRaw(250000)), Money::fromRaw(50000));
    exec(u"UPDATE Pedido SET Concluido = 0"_s);
    receipt->refresh();
    EXPECT_TRUE(receipt->paymentStartsOver());
}

} // namespace
