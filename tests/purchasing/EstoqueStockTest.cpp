/*
 * Checks the stock rules and the purchase printout without opening a screen. Both fixtures add
 * their rows in the constructor, on top of what PurchasingData sets up, so each test starts from
 * the same data. The stock tests change rows through SQL or a dataset, call the code under test
 * and compare what the table or the list then holds; the report tests lay out a purchase and
 * inspect the texts placed on the page. Money columns hold whole ten-thousandths, so 3,00 is
 * stored as 30000, and expected values are written in that form.
 */
#include "support/FailingWrites.h"
#include "purchasing/EstoqueStock.h"
#include "purchasing/ProductList.h"
#include "purchasing/PurchaseReport.h"
#include "support/ReportChecks.h"

#include "PurchasingFixture.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/values/Errors.h"

using namespace Qt::StringLiterals;
using namespace purchasing_test;

namespace {

class EstoqueStockTest : public PurchasingData
{
protected:
    EstoqueStockTest()
    {
        // Stock 10 under a minimum of 12 makes this the one low product; the tests on the flag and
        // on the low-stock list depend on it.
        addProduct(connection(), 1, 101, u"Parafuso 3/8"_s, 10, 12);
        addProduct(connection(), 2, 102, u"Porca 3/8"_s, 4);
        addProduct(connection(), 3, 103, u"Arruela lisa"_s, 0);
    }
    // Writes the flag and its date straight to the table, so the save rules do not run and the
    // other columns stay as they were.
    void mark(qint64 reg)
    {
        connection().exec(u"UPDATE Produtos SET AtuEstok = 1, DataAtuEstok = '2026-12-19 00:00:00' WHERE Reg = ?1"_s, {reg});
    }
};

TEST_F(EstoqueStockTest, ClearingTheCountTakesEveryMarkAndItsDateAndSetsTheLowStockFlag)
{
    mark(1);
    mark(3);
    // Marked while its flag was stale: the clearing's save sets it.
    connection().exec(u"UPDATE Produtos SET EstoqMin = 0 WHERE Reg = 1"_s);
    EstoqueStock stock(*tab);
    // The result is the number of products that were marked: 1 and 3 here, and none on the second
    // call below.
    EXPECT_EQ(stock.clearCount(), 2);
    EXPECT_EQ(sql(u"SELECT COUNT(*) FROM Produtos WHERE AtuEstok = 1 OR DataAtuEstok IS NOT NULL"_s), u"0"_s);
    EXPECT_EQ(product(1, u"EstoqMin"_s), u"1"_s);
    EXPECT_EQ(stock.clearCount(), 0);
}

TEST_F(EstoqueStockTest, ClearingTheCountIsAllOrNothing)
{
    mark(1);
    mark(2);
    mark(3);
    // Refuses the update of product 3 only, so the clearing fails while products 1 and 2 could be
    // written. All three must still have mark and date afterwards, which a clearing that kept its
    // finished rows would not pass.
    FailingWrites refuse(connection(), u"UPDATE ON Produtos"_s, u"OLD.Reg = 3"_s, u"disco cheio"_s);
    EstoqueStock stock(*tab);
    EXPECT_THROW(stock.clearCount(), db::Error);
    EXPECT_EQ(sql(u"SELECT COUNT(*) FROM Produtos WHERE AtuEstok = 1 AND DataAtuEstok IS NOT NULL"_s), u"3"_s);
}

TEST_F(EstoqueStockTest, ASaveSetsTheStockValueAtTheSalePriceAndTheLowStockFlag)
{
    db::Dataset products(&connection());
    products.setTableName(u"Produtos"_s);
    // The rule is a plain function hooked into the dataset, so it needs no EstoqueStock object,
    // but it must be attached before the first post.
    products.beforePost = &EstoqueStock::beforeSave;
    products.open();
    struct Case
    {
        double stock, minimum;
        QString price;
        QString expected; // VrTotal|EstoqMin
    };
    // The value is stock times price in ten-thousandths: 4,5 x 3,00 = 13,50 gives 135000, and 3 x
    // 0,3333 = 0,9999 gives 9999. The flag is 1 only when the stock is strictly under the minimum.
    const Case cases[] = {
        {12, 0, u"3,00"_s, u"360000|0"_s},
        {5, 5, u"3,00"_s, u"150000|0"_s},   // at the minimum: not low
        {4.5, 5, u"3,00"_s, u"135000|1"_s}, // below it: low
        {-2, 0, u"3,00"_s, u"-60000|1"_s},  // no minimum and a negative stock: low
        {3, 0, u"0,3333"_s, u"9999|0"_s},
    };
    for (const Case& c : cases) {
        // Every case reuses product 2 and overwrites all three inputs, so nothing carries over
        // from the case before.
        ASSERT_TRUE(products.locate(u"Reg"_s, db::Value(2)));
        products.edit();
        products.field(u"QtdEstoque"_s).setFloat(c.stock);
        products.field(u"QtdEstoqMin"_s).setFloat(c.minimum);
        products.field(u"VrVenda"_s).setText(c.price);
        products.post();
        EXPECT_EQ(product(2, u"VrTotal,EstoqMin"_s), c.expected) << c.stock << " " << c.minimum;
    }
}

TEST_F(EstoqueStockTest, ACodeIsADuplicateOnlyWhenAnotherProductHasIt)
{
    db::Dataset products(&connection());
    products.setTableName(u"Produtos"_s);
    products.open();
    EstoqueStock stock(*tab);
    ASSERT_TRUE(products.locate(u"Reg"_s, db::Value(2)));
    products.edit();
    EXPECT_EQ(stock.otherProductWithCode(products), QString()); // its own code
    // The new code is only in the edit buffer; the check has to compare that unsaved value with
    // the stored products.
    products.field(u"Cod"_s).setInteger(103);
    EXPECT_EQ(stock.otherProductWithCode(products), u"Arruela lisa"_s);
    products.field(u"Cod"_s).clear();
    EXPECT_EQ(stock.otherProductWithCode(products), QString()); // no code, no check
    // Drops the pending edit, so the append below starts with nothing left to save on product 2.
    products.cancel();
    products.append();
    // A row being inserted has no stored product of its own, so any product holding 101 counts as
    // another one.
    products.field(u"Cod"_s).setInteger(101);
    EXPECT_EQ(stock.otherProductWithCode(products), u"Parafuso 3/8"_s);
}

TEST_F(EstoqueStockTest, MissingLastPurchasePricesBecomeFortyPercentOfTheSalePrice)
{
    // Product 1 already has a purchase price, which the filling must leave alone; products 2 and 3
    // have none.
    connection().exec(u"UPDATE Produtos SET VrUltCp = 12345 WHERE Reg = 1"_s);
    // 40% of 33333 is 13333,2, a result that does not fit whole ten-thousandths and so shows the
    // rounding.
    connection().exec(u"UPDATE Produtos SET VrVenda = 33333 WHERE Reg = 3"_s);
    db::Dataset products(&connection());
    products.setTableName(u"Produtos"_s);
    products.setIndexFieldNames(u"Nome"_s);
    products.open();
    EstoqueStock stock(*tab);
    stock.fillLastPurchasePrices(products);
    EXPECT_EQ(product(1, u"VrUltCp"_s), u"12345"_s);
    EXPECT_EQ(product(2, u"VrUltCp"_s), u"20000"_s);
    EXPECT_EQ(product(3, u"VrUltCp"_s), u"13333"_s); // 1,33332 rounded
}

TEST_F(EstoqueStockTest, TheListSearchesOverEveryProductAfterANameSearch)
{
    db::Dataset products(&connection());
    products.setTableName(u"Produtos"_s);
    products.setIndexFieldNames(u"Nome"_s);
    ProductList list(products);
    list.listAll();
    EXPECT_EQ(list.count(), 3);
    list.listContaining(u"3/8"_s);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.searches(), 1);
    EXPECT_FALSE(list.findCode(u"103"_s)); // not listed
    // Lifts the name search, so that code 103, hidden by "3/8", can be found.
    list.releaseForSearch();
    EXPECT_EQ(list.count(), 3);
    EXPECT_TRUE(list.findCode(u"103"_s));
    // A narrowing that is no name search stays.
    list.listWhere(u"EstoqMin = True"_s);
    list.releaseForSearch();
    EXPECT_EQ(list.count(), 1);
    // '%' is a letter, not a wildcard.
    list.listStartingWith(u"%"_s);
    EXPECT_EQ(list.count(), 0);
    list.listAll();
    // By stock the rows run Arruela lisa (0), Porca (4), Parafuso (10), so the search for "PA"
    // below meets Porca before Parafuso.
    list.setOrder(u"QtdEstoque"_s);
    EXPECT_EQ(products.field(u"Nome"_s).asString(), u"Arruela lisa"_s);
    // In stock order, the first name at or after the text in that order.
    list.findName(u"PA"_s);
    EXPECT_EQ(products.field(u"Nome"_s).asString(), u"Porca 3/8"_s);
    // By name Parafuso comes ahead of Porca, so the same text now stops there.
    list.setOrder(u"Nome"_s);
    list.findName(u"PA"_s); // no name begins with it
    EXPECT_EQ(products.field(u"Nome"_s).asString(), u"Parafuso 3/8"_s);
}

class PurchaseReportTest : public PurchasingData
{
protected:
    PurchaseReportTest()
    {
        addSupplier(connection());
        addProduct(connection(), 1, 101, u"Parafuso 3/8"_s);
        addProduct(connection(), 2, 102, u"Porca 3/8"_s);
        connection().exec(u"UPDATE Ostrel SET Nome = 'Ferragens Boa Vista', Rodape = 'Rua das Flores, 12'"_s);
        // The header row was changed by SQL behind the open table; without reading it again the
        // report would be handed the old name and footer.
        tab->TbOstrel->reopen();
    }
};

TEST_F(PurchaseReportTest, TheSupplierTheLinesAndTheirTotalOnA4)
{
    const qint64 cod = addPurchase(connection());
    // 1500 at 2,50 makes 3.750,00, and the next line's 3 at 0,10 makes 0,30, which gives the total
    // of 3.750,30.
    addLine(connection(), cod, 1, 1500, 2.5, 3.75, 3);
    addLine(connection(), cod, 2, 3, 0.1, 0.15, 0.12);
    PurchaseReport printout(connection(), *tab->TbOstrel, cod);
    const report::Document doc = printout.layOut();
    EXPECT_EQ(doc.title, u"Pedido de Compra"_s);
    EXPECT_EQ(doc.page.width, 210);
    ASSERT_EQ(doc.pages.size(), 1u);
    const report::Page& page = doc.pages[0];
    for (const QString& text : {u"Ferragens Boa Vista"_s, u"Pedido"_s, u"Rua das Flores, 12"_s, u"Distribuidora Sul"_s,
                                u"Paulo Reis"_s, u"(51) 3333-4444"_s, u"SubTotal"_s})
        EXPECT_NE(page.find(text), nullptr) << text.toStdString();
    EXPECT_EQ(page.texts(u"detail"_s),
              (QStringList{u"101"_s, u"Parafuso 3/8"_s, u"1.500,00"_s, u"2,50"_s, u"3.750,00"_s, u"102"_s, u"Porca 3/8"_s,
                           u"3,00"_s, u"0,10"_s, u"0,30"_s}));
    EXPECT_EQ(page.texts(u"summary"_s), (QStringList{u"TOTAL:"_s, u"3.750,30"_s}));
    const report::Placed* total = page.find(u"3.750,30"_s);
    // Stops the test here if the total was not placed, since the next check follows the pointer.
    ASSERT_NE(total, nullptr);
    EXPECT_NEAR(total->rect.right(), 187.6, 0.1);
    expectNoTextsRunIntoEachOther(page);
}

TEST_F(PurchaseReportTest, APurchaseWithoutLinesPrintsItsHeaderAndATotalOfZero)
{
    const qint64 cod = addPurchase(connection());
    PurchaseReport printout(connection(), *tab->TbOstrel, cod);
    const report::Document doc = printout.layOut();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_TRUE(doc.pages[0].texts(u"detail"_s).isEmpty());
    EXPECT_EQ(doc.pages[0].texts(u"summary"_s), (QStringList{u"TOTAL:"_s, u"0,00"_s}));

    // Building the report for a number with no purchase does not fail; the caller asks exists()
    // and shows missingText(), which pads the number to five digits.
    PurchaseReport missing(connection(), *tab->TbOstrel, 99);
    EXPECT_FALSE(missing.exists());
    EXPECT_EQ(missing.missingText(), u"A compra 00099 não existe."_s);
}

} // namespace
