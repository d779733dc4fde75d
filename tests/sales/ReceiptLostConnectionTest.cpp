// A receipt on a server whose connection is lost at its confirmation,
// driven through the receipt screen as the operator uses it; the program
// reaches the server through a proxy of the tests (support/CutProxy.h)
// that drops the connection right after the COMMIT, or instead of it. The
// operator is told what the server holds, the program goes on, and once
// the server answers again the next receipt is saved without a restart.
// These run only on a server (OSTREL_TEST_SERVER=1, see scripts/test-server).
#include "support/ProxiedProgram.h"
#include "support/SeedRows.h"

#include "sales/CaixaReceb.h"

using namespace Qt::StringLiterals;

namespace {

// Orders 42 (87,50) and 46 (20,00) awaiting payment, both with their
// salesperson.
class ReceiptLostConnection : public ProxiedProgramTest
{
protected:
    void SetUp() override
    {
        if (!onServer())
            GTEST_SKIP() << "needs a server: OSTREL_TEST_SERVER=1 and OSTREL_DB_*";
        exec(seed::customer + seed::salesperson + seed::cashPayment + seed::nestle + seed::receiptProducts + seed::order42);
        exec(u"INSERT INTO Pedido (Cod, CdCliente, CdVendedor, Data, VrProdutos, VrDesconto, VrFrete, VrToral, BaixaEstoque, "
             "CdSituacao, CdFormaPagto, DataVecto, Pago, Concluido, Ativo, CdTipo) VALUES "
             "(46, 5, 3, '2026-12-02 11:00:00', 200000, 0, 0, 200000, 0, 1, 2, '2026-12-10 00:00:00', 0, 1, 1, 1);"
             "INSERT INTO PedidoItens (Cod, CdPedido, CdVendedor, CdFatric, CdItem, Qtd, VrUnitario, VrTotal, VrTotalMin, BaixaEstoque) VALUES "
             "(1, 42, 3, 1, 10, 3, 50000, 150000, 150000, 0), (2, 42, 3, 0, 11, 5, 145000, 725000, 725000, 0), "
             "(3, 46, 3, 1, 12, 4, 50000, 200000, 200000, 0)"_s);
        // The program from now on reaches the server through the proxy.
        ProxiedProgramTest::SetUp();
    }

    qint64 count(const QString& query) { return direct.scalar(query).toInt(); }
    // The receipt of the order shown, confirmed; the messages it showed
    // after the question.
    QStringList receive(TFCaixaReceb* r)
    {
        messages.clear();
        messages.answer(true);
        click(r, "ButSalvar");
        QCoreApplication::processEvents(); // rows read again after a new connection
        QStringList told = messages.texts();
        told.removeAll(u"Deseja Confirmar o Recebimento?"_s);
        return told;
    }
    static bool saysNothingSaved(const QStringList& told)
    {
        for (const QString& text : told)
            if (text.contains(u"nada desta operação foi gravado"_s) || text.contains(u"nada foi gravado"_s)
                || text.contains(u"não foi gravad"_s))
                return true;
        return false;
    }
};

// The answer of the COMMIT lost: the receipt was saved, and the program
// says nothing of a failure; it goes on, and the next order is received.
TEST_F(ReceiptLostConnection, AReceiptWhoseCommitAnswerWasLostIsSavedAndTheProgramGoesOn)
{
    auto* r = openFromMenu<TFCaixaReceb>("mnCaixaRecebimentos");
    ASSERT_NE(r, nullptr);
    proxy->cutAfterNextCommit();
    const QStringList told = receive(r);
    EXPECT_EQ(proxy->cuts(), 1);
    EXPECT_FALSE(saysNothingSaved(told)) << told.join(u" | "_s).toStdString();
    EXPECT_EQ(count(u"SELECT count(*) FROM Pedido WHERE Cod = 42 AND Pago = 1"_s), 1);
    EXPECT_EQ(count(u"SELECT count(*) FROM Caixa WHERE Doc = '00042'"_s), 1);
    EXPECT_EQ(listed(r->DbGridPedido), QStringList{u"00046"_s});

    EXPECT_EQ(receive(r), QStringList());
    EXPECT_EQ(count(u"SELECT count(*) FROM Pedido WHERE Pago = 1"_s), 2);
    EXPECT_EQ(count(u"SELECT count(*) FROM Caixa"_s), 2);
}

// The COMMIT never reached the server: the operator is told, for certain,
// that the receipt was not saved; receiving it again saves it once.
TEST_F(ReceiptLostConnection, AReceiptWhoseCommitNeverArrivedIsToldNotSavedAndIsReceivedAgain)
{
    auto* r = openFromMenu<TFCaixaReceb>("mnCaixaRecebimentos");
    ASSERT_NE(r, nullptr);
    proxy->cutBeforeNextCommit();
    const QStringList told = receive(r);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(u"ela não foi gravada"_s)) << told[0].toStdString();
    EXPECT_EQ(count(u"SELECT count(*) FROM Caixa"_s), 0);
    EXPECT_EQ(count(u"SELECT count(*) FROM Produtos WHERE Reg = 10 AND QtdEstoque = 10"_s), 1);
    EXPECT_EQ(listed(r->DbGridPedido), (QStringList{u"00042"_s, u"00046"_s}));

    EXPECT_EQ(receive(r), QStringList());
    EXPECT_EQ(count(u"SELECT count(*) FROM Caixa WHERE Doc = '00042'"_s), 1);
    EXPECT_EQ(count(u"SELECT count(*) FROM Pedido WHERE Cod = 42 AND Pago = 1"_s), 1);
}

// The answer lost and the server away: it cannot be known yet, and the
// operator is told so and how to find out, never that nothing was saved.
// While the server is away a receipt is refused, writing nothing; once it
// is back, the screen reads its rows again and the next receipt is saved.
TEST_F(ReceiptLostConnection, WithTheServerAwayTheOutcomeIsToldUnknownAndTheProgramWorksAgainOnceItIsBack)
{
    auto* r = openFromMenu<TFCaixaReceb>("mnCaixaRecebimentos");
    ASSERT_NE(r, nullptr);
    proxy->cutAfterNextCommit(true);
    QStringList told = receive(r);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(u"não foi possível saber se ela foi gravada"_s)) << told[0].toStdString();
    EXPECT_FALSE(saysNothingSaved(told)) << told[0].toStdString();

    told = receive(r);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(u"não responde"_s)) << told[0].toStdString();

    // Back: the operator looks (Atualizar), and sees that 42 was received.
    proxy->setDown(false);
    messages.clear();
    click(r, "ButAtualizar");
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_EQ(listed(r->DbGridPedido), QStringList{u"00046"_s});
    EXPECT_EQ(receive(r), QStringList());
    EXPECT_EQ(count(u"SELECT count(*) FROM Pedido WHERE Pago = 1"_s), 2);
    EXPECT_EQ(count(u"SELECT count(*) FROM Caixa"_s), 2);
    EXPECT_EQ(count(u"SELECT count(*) FROM Caixa WHERE Doc = '00042'"_s), 1);
    EXPECT_EQ(listed(r->DbGridPedido), QStringList());
}

} // namespace
