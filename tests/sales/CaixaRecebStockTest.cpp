// The receipt writes off the stock the file holds when it is confirmed,
// also when another screen changed it after the receipts screen read the
// products.
#include "registers/RegisterFixture.h"
#include "registers/ScreenChecks.h"

#include "sales/CaixaReceb.h"
#include "sales/SalesScreens.h"

using namespace Qt::StringLiterals;

namespace {

// Order 42 awaiting payment: 3 × Café (product 10) and 5 × Açúcar (11).
class CaixaRecebStock : public RegisterTest
{
protected:
    void SetUp() override
    {
        addSalesScreens();
        RegisterTest::SetUp();
        exec(u"INSERT INTO Clientes (Cod, Nome, Ativo) VALUES (5, 'Mercearia São José', 1);"
             "INSERT INTO Vendedor (Cod, Nome, NomePedido, Conta1, Conta2, Conta3, Ativo) VALUES (3, 'Carlos Lima', 'CARLOS', 4, 12, 31, 1);"
             "INSERT INTO FormaPagto (Cod, CdTipo, Nome, Ativo) VALUES (2, 1, 'Dinheiro', 1);"
             "INSERT INTO Produtos (Reg, Cod, Nome, QtdEstoque, VrVenda, VrTotal, QtdEstoqMin, EstoqMin, Ativo) VALUES "
             "(10, 1001, 'Café', 10, 50000, 500000, 8, 0, 1), (11, 1002, 'Açúcar', 2, 145000, 290000, 1, 0, 1), "
             "(12, 1003, 'Leite', 20, 45000, 900000, 1, 0, 1);"
             "INSERT INTO Pedido (Cod, CdCliente, CdVendedor, Data, VrProdutos, VrDesconto, VrFrete, VrToral, BaixaEstoque, "
             "CdSituacao, CdFormaPagto, DataVecto, Pago, Concluido, Ativo, CdTipo) VALUES "
             "(42, 5, 3, '2026-12-01 10:30:00', 875000, 0, 0, 875000, 0, 1, 2, '2026-12-10 00:00:00', 0, 1, 1, 1);"
             "INSERT INTO PedidoItens (Cod, CdPedido, CdVendedor, CdFatric, CdItem, Qtd, VrUnitario, VrTotal, VrTotalMin, BaixaEstoque) VALUES "
             "(1, 42, 3, 0, 10, 3, 50000, 150000, 150000, 0), (2, 42, 3, 0, 11, 5, 145000, 725000, 725000, 0)"_s);
    }
};

TEST_F(CaixaRecebStock, TheStockWrittenByOthersSinceOpeningIsWrittenOff)
{
    auto* r = qobject_cast<TFCaixaReceb*>(choose("mnCaixaRecebimentos"));
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(tab->TbProdutos->isActive());
    exec(u"UPDATE Produtos SET QtdEstoque = 6 WHERE Reg = 10"_s);

    messages.answer(true);
    click(r, "ButSalvar");
    EXPECT_EQ(messages.texts(), QStringList{u"Deseja Confirmar o Recebimento?"_s});
    EXPECT_EQ(sql(u"SELECT group_concat(Reg || '|' || QtdEstoque || '|' || VrTotal, ';') FROM Produtos"_s),
              u"10|3.0|150000;11|-3.0|-435000;12|20.0|900000"_s);
    ASSERT_TRUE(tab->TbProdutos->locate(u"Reg"_s, db::Value(10)));
    EXPECT_EQ(tab->TbProdutos->field(u"QtdEstoque"_s).asFloat(), 3.0);
    EXPECT_EQ(tab->TbProdutos->state(), db::DatasetState::Browse);
}

} // namespace
