/*
 * Checks the purchase rules without a screen, from the pricing of a line to the posting of a whole
 * purchase to stock. Most tests write a purchase and its lines straight to the database, open the
 * rules on them, act, and then compare the stored columns as joined text. Money is stored as an
 * integer of ten-thousandths, so 30000 reads as 3.00. The posting tests hold it to all or nothing:
 * a refusal or a failure has to leave stock, prices and the purchase's Estok mark unchanged.
 */
#include "support/FailingWrites.h"
#include "purchasing/ComprasPurchase.h"

#include "PurchasingFixture.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/values/Errors.h"

using namespace Qt::StringLiterals;
using namespace purchasing_test;
using db::Money;

namespace {

// The tests count on these figures: product 1 has 10 in stock and a minimum of 12, product 2 has 4
// in stock, product 3 has none, and the mark-ups are 50 % for the sale price and 20 % for the
// minimum price.
class ComprasPurchaseTest : public PurchasingData
{
protected:
    ComprasPurchaseTest()
    {
        addSupplier(connection());
        addProduct(connection(), 1, 101, u"Parafuso 3/8"_s, 10, 12);
        addProduct(connection(), 2, 102, u"Porca 3/8"_s, 4);
        addProduct(connection(), 3, 103, u"Arruela lisa"_s, 0);
        setMarkups(connection(), 50, 20);
    }

    // The rules opened on the purchases as the file holds them.
    std::unique_ptr<ComprasPurchase> opened()
    {
        // Each call makes separate rules over the same tab, so two of them can act as two windows.
        // Tests write their rows before calling it.
        auto purchase = std::make_unique<ComprasPurchase>(*tab);
        purchase->open();
        return purchase;
    }
};

TEST(ProposedPrice, CostPlusTheMarkUpRoundedToFourDecimalsTiesToEven)
{
    struct Case
    {
        Money cost, markup, price;
    };
    // The mark-up amount is rounded by itself and then added to the cost. In the fourth case
    // 0.12345 becomes 0.1234 and the price 1.3579; rounding the sum 1.35795 instead would give
    // 1.3580. The last case is no tie: 0.4166625 lies above the half and goes up to 0.4167, which
    // makes 3.7500.
    const Case cases[] = {
        {Money::fromUnits(10), Money::fromUnits(50), Money::fromUnits(15)},
        {Money::fromUnits(10), Money::fromUnits(20), Money::fromUnits(12)},
        {Money::fromDecimal("7.35"), Money(), Money::fromDecimal("7.35")}, // no mark-up: the cost
        {Money::fromDecimal("1.2345"), Money::fromUnits(10), Money::fromDecimal("1.3579")}, // 0,12345 -> 0,1234
        {Money::fromDecimal("0.0003"), Money::fromUnits(50), Money::fromDecimal("0.0005")}, // 0,00015 -> 0,0002
        {Money::fromDecimal("3.3333"), Money::fromDecimal("12.5"), Money::fromDecimal("3.7500")}, // 0,4166625
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComprasPurchase::proposedPrice(c.cost, c.markup), c.price) << c.cost.toDouble();
}

TEST_F(ComprasPurchaseTest, ALineTakesItsTotalAndProposedPricesAndCountsInTheTotal)
{
    addPurchase(connection());
    auto purchase = opened();
    ASSERT_TRUE(purchase->newLine());
    ASSERT_TRUE(purchase->setLineProduct(u"102"_s));
    db::Dataset& line = *purchase->TbComprasItens;
    line.field(u"Qtd"_s).setFloat(3);
    line.field(u"VrUnit"_s).setMoney(Money::fromDecimal("2.50"));
    // The total is 3 x 2.50 = 7.50; the sale price is 2.50 plus 50 %, 3.75, and the minimum is
    // 2.50 plus 20 %, 3.00.
    purchase->proposeLinePrices();
    EXPECT_EQ(line.field(u"VrTotal"_s).asMoney(), Money::fromDecimal("7.50"));
    EXPECT_EQ(line.field(u"VrVenda"_s).asMoney(), Money::fromDecimal("3.75"));
    EXPECT_EQ(line.field(u"VrMin"_s).asMoney(), Money::fromUnits(3));
    // The operator's own sale price, and a quantity changed after the cost.
    line.field(u"VrVenda"_s).setMoney(Money::fromUnits(4));
    line.field(u"Qtd"_s).setFloat(4);
    // Saving works the total out again, 4 x 2.50 = 10.00, but keeps the sale price of 4.00 instead
    // of proposing 3.75 once more.
    purchase->saveLine();
    EXPECT_EQ(joined(u"SELECT CdItem, Qtd, VrTotal, VrVenda, VrMin FROM ComprasItens ORDER BY Cod"_s),
              u"2|4.0|100000|40000|30000"_s);
    EXPECT_EQ(purchase->total(), Money::fromUnits(10));
    EXPECT_EQ(purchase->lineCount(), 1);
}

TEST_F(ComprasPurchaseTest, AnUnknownCodeLeavesTheLineItsProduct)
{
    addPurchase(connection());
    auto purchase = opened();
    purchase->newLine();
    ASSERT_TRUE(purchase->setLineProduct(u"101"_s));
    // A code no product has and a text that is no number are both answered with false, and neither
    // clears the product chosen before.
    EXPECT_FALSE(purchase->setLineProduct(u"999"_s));
    EXPECT_FALSE(purchase->setLineProduct(u"abc"_s));
    EXPECT_EQ(purchase->TbComprasItens->field(u"CdItem"_s).asInteger(), 1);
    EXPECT_EQ(purchase->TbComprasItens->field(u"Nome_Item"_s).asString(), u"Parafuso 3/8"_s);
}

TEST_F(ComprasPurchaseTest, WithoutAPurchaseANewLineStartsAPurchase)
{
    auto purchase = opened();
    // False tells the caller that no line was started: the purchase itself is now being inserted
    // and has to be saved first.
    EXPECT_FALSE(purchase->newLine());
    EXPECT_EQ(purchase->TbCompras->state(), db::DatasetState::Insert);
    EXPECT_FALSE(purchase->TbCompras->field(u"Estok"_s).asBoolean());
    EXPECT_EQ(purchase->TbComprasItens->state(), db::DatasetState::Browse);
}

TEST_F(ComprasPurchaseTest, PostingRaisesTheStockSetsThePricesAndMarksThePurchaseOnce)
{
    const qint64 cod = addPurchase(connection(), u"2026-12-18 00:00:00"_s);
    addLine(connection(), cod, 1, 5, 2.00, 3.00, 2.40);
    addLine(connection(), cod, 2, 2.5, 4.10, 6.15, 4.92);
    auto purchase = opened();
    // Opened before the posting, because a posted purchase is no longer listed for rules opened
    // later.
    auto stale = opened(); // another window on the same purchase
    ASSERT_EQ(purchase->refusalToPost(), QString());
    purchase->postToStock();

    // Stock, prices, the stock value at the new sale price, the last purchase.
    EXPECT_EQ(product(1, u"QtdEstoque,VrVenda,VrMinimo,VrTotal,QtdUltCp,VrUltCp,CdFornecedor,DataUltCp,EstoqMin"_s),
              u"15.0|30000|24000|450000|5.0|20000|7|2026-12-18 00:00:00|0"_s);
    EXPECT_EQ(product(2, u"QtdEstoque,VrVenda,VrMinimo,VrTotal,QtdUltCp,VrUltCp"_s), u"6.5|61500|49200|399750|2.5|41000"_s);
    EXPECT_EQ(product(3, u"QtdEstoque,VrVenda"_s), u"0.0|50000"_s);
    EXPECT_EQ(sql(u"SELECT Estok FROM Compras WHERE Cod = ?1"_s, {cod}), u"1"_s);
    EXPECT_TRUE(purchase->TbCompras->isEmpty()); // no longer waiting

    // Posting the same purchase again, from the window that still lists it.
    EXPECT_EQ(stale->refusalToPost(), u"A compra %1 já foi lançada no estoque."_s.arg(cod));
    // The posting makes its own check and does not rely on the caller having asked refusalToPost()
    // first.
    EXPECT_THROW(stale->postToStock(), db::Error);
    EXPECT_EQ(product(1, u"QtdEstoque"_s), u"15"_s); // a single number reads as an integer
}

TEST_F(ComprasPurchaseTest, AProductOnTwoLinesTakesBothQuantitiesAndTheLaterPrices)
{
    const qint64 cod = addPurchase(connection());
    addLine(connection(), cod, 3, 2, 1.00, 1.50, 1.20);
    addLine(connection(), cod, 3, 3, 1.10, 1.65, 1.32);
    auto purchase = opened();
    purchase->postToStock();
    // The stock adds up both lines, 0 + 2 + 3 = 5, while the last purchase quantity is the 3 of
    // the later line alone. The value uses the later price: 5 x 1.65 = 8.25.
    EXPECT_EQ(product(3, u"QtdEstoque,VrVenda,VrMinimo,VrTotal,QtdUltCp,VrUltCp"_s), u"5.0|16500|13200|82500|3.0|11000"_s);
}

// Another terminal's sale of the second product lands while the posting
// runs (a trigger on the first product's stock stands in for it): each
// line adds to the stock as stored then, and the sale is not undone.
TEST_F(ComprasPurchaseTest, StockMovedElsewhereDuringThePostingIsNotWrittenOver)
{
    if (onServer())
        GTEST_SKIP() << "the file's trigger stands in for the other terminal; on a server, TwoTerminals shows it";
    const qint64 cod = addPurchase(connection(), u"2026-12-18 00:00:00"_s);
    addLine(connection(), cod, 1, 5, 2.00, 3.00, 2.40);
    addLine(connection(), cod, 2, 2.5, 4.10, 6.15, 4.92);
    auto purchase = opened();
    // The trigger fires when product 1's stock is written and takes 3 from product 2, before that
    // product's own line is handled.
    connection().exec(u"CREATE TEMP TRIGGER outro_terminal AFTER UPDATE OF QtdEstoque ON Produtos "
                      "WHEN new.Reg = 1 BEGIN UPDATE Produtos SET QtdEstoque = QtdEstoque - 3 WHERE Reg = 2; END"_s);
    purchase->postToStock();
    EXPECT_EQ(product(1, u"QtdEstoque,VrTotal"_s), u"15.0|450000"_s);
    // 4 - 3 + 2.5 = 3.5, worth 3.5 x 6.15 = 21.525. A posting that wrote back a sum made from the
    // stock read at the start would store 6.5 and lose the sale.
    EXPECT_EQ(product(2, u"QtdEstoque,VrVenda,VrTotal"_s), u"3.5|61500|215250"_s);
}

TEST_F(ComprasPurchaseTest, ALineWhoseProductIsGoneStopsThePostingBeforeAnythingIsWritten)
{
    const qint64 cod = addPurchase(connection());
    addLine(connection(), cod, 1, 5, 2.00, 3.00, 2.40);
    addLine(connection(), cod, 2, 1, 4.00, 6.00, 4.80);
    addLine(connection(), cod, 3, 1, 4.00, 6.00, 4.80);
    auto purchase = opened();
    // The product is deleted after the rules were opened, so the check has to look at the products
    // as they are now. Its line stands between two good ones, which shows that neither the line
    // before it nor the one after it is posted.
    connection().exec(u"DELETE FROM Produtos WHERE Reg = 2"_s);

    const QString refusal = purchase->refusalToPost();
    EXPECT_TRUE(refusal.contains(u"item 2 desta compra (registro 2)"_s)) << refusal.toStdString();
    try {
        purchase->postToStock();
        ADD_FAILURE() << "posted";
    } catch (const db::Error& e) {
        // The exception carries the same text as the refusal, so a caller can show either.
        EXPECT_EQ(e.message(), refusal);
    }
    EXPECT_EQ(product(1, u"QtdEstoque,VrVenda"_s), u"10.0|50000"_s);
    EXPECT_EQ(product(3, u"QtdEstoque,VrVenda"_s), u"0.0|50000"_s);
    EXPECT_EQ(sql(u"SELECT Estok FROM Compras"_s), u"0"_s);
    EXPECT_FALSE(purchase->TbCompras->isEmpty());
}

TEST_F(ComprasPurchaseTest, AFailureHalfWayLeavesEveryProductAndThePurchaseAsTheyWere)
{
    const qint64 cod = addPurchase(connection());
    addLine(connection(), cod, 1, 5, 2.00, 3.00, 2.40);
    addLine(connection(), cod, 2, 1, 4.00, 6.00, 4.80);
    // Opened before the posting, so that the shared dataset already holds rows that a failed
    // posting could leave wrong.
    tab->TbProdutos->open();
    auto purchase = opened();
    // The second product's write fails in the engine, after the first one's.
    FailingWrites refuse(connection(), u"UPDATE ON Produtos"_s, u"OLD.Reg = 2"_s, u"disco cheio"_s);
    EXPECT_THROW(purchase->postToStock(), db::Error);
    // Product 1 had been written when the second write failed, so its old stock here shows that
    // the write was rolled back.
    EXPECT_EQ(product(1, u"QtdEstoque,VrVenda"_s), u"10.0|50000"_s);
    EXPECT_EQ(sql(u"SELECT Estok FROM Compras"_s), u"0"_s);
    // The shared products show what the file holds.
    ASSERT_TRUE(tab->TbProdutos->locate(u"Reg"_s, db::Value(1)));
    EXPECT_EQ(tab->TbProdutos->field(u"QtdEstoque"_s).asFloat(), 10.0);
    EXPECT_EQ(purchase->TbCompras->recordCount(), 1);

    // With writes allowed again, the same rules object posts the purchase: a failure must leave it
    // usable, with the purchase still current.
    refuse.stop();
    purchase->postToStock();
    EXPECT_EQ(product(1, u"QtdEstoque"_s), u"15"_s); // a single number reads as an integer
    EXPECT_EQ(product(2, u"QtdEstoque"_s), u"5"_s);
}

TEST_F(ComprasPurchaseTest, ThePostedStockIsSeenByTheSharedProductsAndTheLowStockFlagFollows)
{
    // 4 in stock with a minimum of 12 is low; 10 more is not.
    const qint64 cod = addPurchase(connection());
    addLine(connection(), cod, 1, 1, 2.00, 3.00, 2.40);
    addLine(connection(), cod, 2, 0.5, 2.00, 3.00, 2.40);
    tab->TbProdutos->open();
    auto purchase = opened();
    EXPECT_EQ(product(1, u"EstoqMin"_s), u"1"_s);
    purchase->postToStock();
    // 10 + 1 = 11 is still under the minimum of 12, so the flag stays set. In the posting of 5
    // further up, 15 is above it and the flag is cleared.
    EXPECT_EQ(product(1, u"QtdEstoque,EstoqMin"_s), u"11.0|1"_s);
    ASSERT_TRUE(tab->TbProdutos->locate(u"Reg"_s, db::Value(2)));
    // The dataset was opened before the posting and is not reopened here, so 4 + 0.5 = 4.5 shows
    // that the posting refreshed it.
    EXPECT_EQ(tab->TbProdutos->field(u"QtdEstoque"_s).asFloat(), 4.5);
    EXPECT_EQ(tab->TbProdutos->field(u"VrVenda"_s).asMoney(), Money::fromUnits(3));
}

TEST_F(ComprasPurchaseTest, APurchaseWithoutLinesIsNotPosted)
{
    addPurchase(connection());
    auto purchase = opened();
    EXPECT_EQ(purchase->refusalToPost(), ComprasPurchase::NothingToPost);
    EXPECT_THROW(purchase->postToStock(), db::Error);
    EXPECT_EQ(sql(u"SELECT Estok FROM Compras"_s), u"0"_s);
}

} // namespace
