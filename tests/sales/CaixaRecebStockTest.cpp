// The receipt writes off the stock the file holds when it is confirmed,
// also when another screen changed it after the receipts screen read the
// products.
#include "support/ProgramFixture.h"
#include "support/SeedRows.h"
#include "support/ScreenChecks.h"

#include "sales/CaixaReceb.h"
#include "sales/SalesScreens.h"

using namespace Qt::StringLiterals;

namespace {

// Order 42 awaiting payment: 3 × Café (product 10) and 5 × Açúcar (11).
class CaixaRecebStock : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        exec(seed::customer + seed::salesperson + seed::cashPayment + seed::receiptProducts + seed::order42);
        exec(u"INSERT INTO PedidoItens (Cod, CdPedido, CdVendedor, CdFatric, CdItem, Qtd, VrUnitario, VrTotal, VrTotalMin, BaixaEstoque) VALUES "
             "(1, 42, 3, 0, 10, 3, 50000, 150000, 150000, 0), (2, 42, 3, 0, 11, 5, 145000, 725000, 725000, 0)"_s);
    }
};

TEST_F(CaixaRecebStock, TheStockWrittenByOthersSinceOpeningIsWrittenOff)
{
    tab->TbProdutos->open(); // held open by another screen
    auto* r = openFromMenu<TFCaixaReceb>("mnCaixaRecebimentos");
    ASSERT_NE(r, nullptr);
    exec(u"UPDATE Produtos SET QtdEstoque = 6 WHERE Reg = 10"_s);

    messages.answer(true);
    click(r, "ButSalvar");
    EXPECT_EQ(messages.texts(), QStringList{u"Deseja Confirmar o Recebimento?"_s});
    EXPECT_EQ(joined(u"SELECT Reg, QtdEstoque, VrTotal FROM Produtos ORDER BY Reg"_s, {}, u"|"_s, u";"_s),
              u"10|3.0|150000;11|-3.0|-435000;12|20.0|900000"_s);
    ASSERT_TRUE(tab->TbProdutos->locate(u"Reg"_s, db::Value(10)));
    EXPECT_EQ(tab->TbProdutos->field(u"QtdEstoque"_s).asFloat(), 3.0);
    EXPECT_EQ(tab->TbProdutos->state(), db::DatasetState::Browse);
}

// Another terminal's purchase of Açúcar lands while this receipt runs,
// after the receipt has started (a trigger on the first line's stamp stands
// in for it): the receipt takes its 5 off the stock as stored then, and the
// purchase's 100 are not lost.
TEST_F(CaixaRecebStock, StockMovedElsewhereDuringTheReceiptIsNotWrittenOver)
{
    if (onServer())
        GTEST_SKIP() << "the file's trigger stands in for the other terminal; on a server, TwoTerminals shows it";
    tab->TbProdutos->open(); // held open by another screen
    auto* r = openFromMenu<TFCaixaReceb>("mnCaixaRecebimentos");
    ASSERT_NE(r, nullptr);
    Tab->ADOConnection1->exec(u"CREATE TEMP TRIGGER outro_terminal AFTER UPDATE OF BaixaEstoque ON PedidoItens "
                              "WHEN new.Cod = 1 BEGIN UPDATE Produtos SET QtdEstoque = QtdEstoque + 100 WHERE Reg = 11; END"_s);

    messages.answer(true);
    click(r, "ButSalvar");
    EXPECT_EQ(messages.texts(), QStringList{u"Deseja Confirmar o Recebimento?"_s});
    EXPECT_EQ(sql(u"SELECT group_concat(Reg || '|' || QtdEstoque || '|' || VrTotal || '|' || EstoqMin, ';') FROM Produtos"_s),
              u"10|7.0|350000|1;11|97.0|14065000|0;12|20.0|900000|0"_s);
    EXPECT_EQ(sql(u"SELECT count(*) || '|' || sum(Credito) FROM Caixa"_s), u"1|875000"_s);
    ASSERT_TRUE(tab->TbProdutos->locate(u"Reg"_s, db::Value(11)));
    EXPECT_EQ(tab->TbProdutos->field(u"QtdEstoque"_s).asFloat(), 97.0);
}

} // namespace
