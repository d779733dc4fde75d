// What a receipt costs on a server in waits for its answers: a few round
// trips, the same whatever the order's number of lines, counted by the
// proxy of the tests (support/CutProxy.h) that the program reaches the
// server through. Only on a server (OSTREL_TEST_SERVER=1, see
// scripts/test-server).
#include "support/ProxiedProgram.h"
#include "support/SeedRows.h"

#include "sales/CaixaReceb.h"

using namespace Qt::StringLiterals;

namespace {

// The most a receipt may take: its transaction (BEGIN, the identity and
// the cash credit; the lines; the stock; the order; COMMIT) and the product
// list read again after it.
constexpr int MostRoundTrips = 6;

class ReceiptRoundTrips : public ProxiedProgramTest
{
protected:
    void SetUp() override
    {
        if (!onServer())
            GTEST_SKIP() << "needs a server: OSTREL_TEST_SERVER=1 and OSTREL_DB_*";
        exec(seed::customer + seed::salesperson + seed::cashPayment + seed::receiptProducts);
        ProxiedProgramTest::SetUp();
    }

    // Order cod awaiting payment, its lines taking 1 of Café (10) and of
    // Açúcar (11) by turns.
    void addOrder(qint64 cod, int lines)
    {
        direct.exec(u"INSERT INTO Pedido (Cod, CdCliente, CdVendedor, Data, VrProdutos, VrDesconto, VrFrete, VrToral, "
                    "BaixaEstoque, CdSituacao, CdFormaPagto, DataVecto, Pago, Concluido, Ativo, CdTipo) VALUES "
                    "(?1, 5, 3, '2026-12-02 11:00:00', 100000, 0, 0, 100000, 0, 1, 2, '2026-12-10 00:00:00', 0, 1, 1, 1)"_s,
                    {cod});
        for (int line = 0; line < lines; ++line)
            direct.exec(u"INSERT INTO PedidoItens (CdPedido, CdVendedor, CdItem, Qtd, VrUnitario, VrTotal, VrTotalMin, "
                        "BaixaEstoque) VALUES (?1, 3, ?2, 1, 50000, 50000, 50000, 0)"_s,
                        {cod, qint64(10 + line % 2)});
    }
    // The round trips of the receipt of the order listed, confirmed.
    int receive(TFCaixaReceb* r)
    {
        messages.clear();
        messages.answer(true);
        const int before = proxy->roundTrips();
        click(r, "ButSalvar");
        const int made = proxy->roundTrips() - before;
        EXPECT_EQ(messages.texts(), QStringList{u"Deseja Confirmar o Recebimento?"_s});
        return made;
    }
};

TEST_F(ReceiptRoundTrips, AReceiptTakesTheSameFewRoundTripsWhateverItsLines)
{
    auto* r = openFromMenu<TFCaixaReceb>("mnCaixaRecebimentos");
    ASSERT_NE(r, nullptr);
    // The first receipt prepares its statements on the server.
    addOrder(41, 2);
    click(r, "ButAtualizar");
    receive(r);

    addOrder(42, 2);
    click(r, "ButAtualizar");
    const int small = receive(r);
    addOrder(43, 40);
    click(r, "ButAtualizar");
    const int large = receive(r);
    EXPECT_EQ(small, large);
    EXPECT_LE(small, MostRoundTrips);
    EXPECT_EQ(direct.scalar(u"SELECT count(*) FROM Pedido WHERE Pago = 1"_s).toInt(), 3);
    EXPECT_EQ(direct.scalar(u"SELECT QtdEstoque FROM Produtos WHERE Reg = 11"_s).toReal(), 2.0 - 1 - 1 - 20);
}

} // namespace
