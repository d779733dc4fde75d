/*
 * Drives the purchase screen as an operator would, mostly from the keyboard, and checks both what
 * it shows and what reaches the database. SetUp() opens the screen through its menu entry;
 * typeHeader() saves a purchase, and typeLine() then adds lines to it, so the header has to come
 * first. Further tests cover refusals, the mark-up boxes, the toolbar's state and the screens
 * opened from or beside this one. Answers to questions are scripted before the click that asks
 * them.
 */
#include "purchasing/Compras.h"

#include "PurchasingScreenFixture.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/widgets/DbCalcEdit.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbLookupComboBox.h"
#include "purchasing/ComprasCons.h"
#include "purchasing/ComprasPurchase.h"
#include "purchasing/Estoque.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/widgets/ScreenToolBar.h"

using namespace Qt::StringLiterals;

namespace {

class Compras : public PurchasingScreenTest
{
protected:
    void SetUp() override
    {
        // The base has to be set up first, since opening the screen depends on it.
        PurchasingScreenTest::SetUp();
        screen = openScreen<TFCompras>("mnComprasFornecedores");
        ASSERT_NE(screen, nullptr);
    }

    // A new purchase from the keyboard: Insert with none listed, the
    // document, the supplier, the date and the value, which saves it.
    void typeHeader()
    {
        screen->DBGridCompras->setFocus(Qt::MouseFocusReason);
        key(Qt::Key_Insert);
        // The focus checks in both helpers pin the keyboard path. A failed one ends the helper but
        // not the calling test, so the first failure reported is the one to look at.
        ASSERT_EQ(focus(), screen->DBEditDoc);
        keys(u"NF 77"_s);
        key(Qt::Key_Return);
        pickItem(screen->DBLookupFornecedor, u"Distribuidora Sul"_s);
        typeOver(screen->DBDateData, u"18122026"_s);
        // The point separates thousands: the value is one thousand, stored as 10000000.
        typeOver(screen->DBCalcValor, u"1.000"_s);
    }
    // Insert, the code, Enter, Enter, the quantity, the cost; then the
    // proposed prices, the sale price typed over when given, and Enter
    // from "Valor Min Venda", which saves the line.
    void typeLine(const QString& code, const QString& qtd, const QString& cost, const QString& sale = {})
    {
        screen->DBGridItens->setFocus(Qt::MouseFocusReason);
        key(Qt::Key_Insert);
        ASSERT_EQ(focus(), screen->EditCodigo);
        keys(code);
        // Enter looks the code up and moves to the product list, already set to that product; the
        // next Enter passes over it to the quantity.
        key(Qt::Key_Return);
        ASSERT_EQ(focus(), screen->DBLookupProduto);
        key(Qt::Key_Return);
        ASSERT_EQ(focus(), screen->DBCalcQtd);
        keys(qtd);
        key(Qt::Key_Return);
        ASSERT_EQ(focus(), screen->DBCalcVrUnit);
        keys(cost);
        // Leaving the cost is what fills in the proposed prices, so a sale price can only be typed
        // over after this step.
        key(Qt::Key_Return);
        ASSERT_EQ(focus(), screen->DBCalcVrVenda);
        // Either way the focus must end on the minimum price, where Enter saves the line.
        if (!sale.isEmpty())
            typeOver(screen->DBCalcVrVenda, sale);
        else
            key(Qt::Key_Return);
        ASSERT_EQ(focus(), screen->DBCalcVrMin);
        key(Qt::Key_Return);
    }

    TFCompras* screen = nullptr;
};

TEST_F(Compras, APurchaseTypedPrintedAndPostedToStock)
{
    EXPECT_FALSE(screen->GroupProdutos->isEnabled()); // no purchase yet
    typeHeader();
    EXPECT_EQ(joined(u"SELECT CdCedente, Data, Doc, Valor, Estok FROM Compras ORDER BY Cod"_s),
              u"7|2026-12-18 00:00:00|NF 77|10000000|0"_s);
    EXPECT_TRUE(screen->GroupProdutos->isEnabled());

    // The cost of 2.00 gives the proposed prices 3.00 and 2.40, and the total is 5 x 2.00 = 10.00.
    typeLine(u"101"_s, u"5"_s, u"2"_s);
    EXPECT_EQ(screen->DBCalcVrTotal->text(), u"10,00"_s);
    // The sale price 6.50 replaces the proposed 6.15, while the minimum stays at the proposed
    // 4.92. The line adds 2.5 x 4.10 = 10.25, which brings the purchase to 20.25.
    typeLine(u"102"_s, u"2,5"_s, u"4,1"_s, u"6,50"_s);
    EXPECT_EQ(joined(u"SELECT CdItem, Qtd, VrUnit, VrVenda, VrMin, VrTotal FROM (SELECT * FROM ComprasItens ORDER BY Cod) t"_s, {}, u"|"_s, u" "_s),
              u"1|5.0|20000|30000|24000|100000 2|2.5|41000|65000|49200|102500"_s);
    EXPECT_EQ(screen->PanelItens->text(), u"002"_s);
    EXPECT_EQ(screen->DBCalcTotal->text(), u"20,25"_s);
    // The code box is emptied once a line is saved, ready for the next code.
    EXPECT_EQ(screen->EditCodigo->text(), QString());

    // The printout of the waiting purchase.
    click(screen, "ButPrint");
    ASSERT_EQ(printer.previews.size(), 1u);
    EXPECT_EQ(printer.previews[0].title, u"Pedido de Compra"_s); // its page says "Pedido"
    EXPECT_TRUE(printer.previews[0].pages[0].texts(u"summary"_s).contains(u"20,25"_s));

    // The posting asks for confirmation, so the answer has to be waiting before the click.
    messages.answer(true);
    click(screen, "ButLancar");
    EXPECT_TRUE(shown(u"Lançamentos realizados com sucesso!"_s));
    EXPECT_EQ(product(1, u"QtdEstoque,VrVenda,VrMinimo,VrTotal,QtdUltCp,VrUltCp,CdFornecedor,DataUltCp"_s),
              u"15.0|30000|24000|450000|5.0|20000|7|2026-12-18 00:00:00"_s);
    // The stock value follows the typed sale price: 6.5 x 6.50 = 42.25.
    EXPECT_EQ(product(2, u"QtdEstoque,VrVenda,VrMinimo,VrTotal"_s), u"6.5|65000|49200|422500"_s);
    EXPECT_EQ(sql(u"SELECT Estok FROM Compras"_s), u"1"_s);
    EXPECT_TRUE(screen->TbCompras->isEmpty());
    EXPECT_FALSE(screen->GroupProdutos->isEnabled());
    EXPECT_EQ(screen->PanelItens->text(), u"000"_s);
}

TEST_F(Compras, RefusalsLeaveEverythingAsItWas)
{
    typeHeader();
    // No line: nothing to post.
    click(screen, "ButLancar");
    EXPECT_TRUE(shown(ComprasPurchase::NothingToPost));

    // An unknown code.
    screen->DBGridItens->setFocus(Qt::MouseFocusReason);
    key(Qt::Key_Insert);
    keys(u"999"_s);
    key(Qt::Key_Return);
    EXPECT_TRUE(shown(u"Produto não Localizado!"_s));
    // Closing drops the unfinished line but not the purchase, which was already saved. The screen
    // opened next finds it, so lines can be typed without another header.
    QTest::keyClick(screen, Qt::Key_Escape); // the screen closes
    flushDeletions();
    screen = openScreen<TFCompras>("mnComprasFornecedores");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(sql(u"SELECT COUNT(*) FROM ComprasItens"_s), u"0"_s);

    typeLine(u"101"_s, u"5"_s, u"2"_s);
    typeLine(u"102"_s, u"1"_s, u"3"_s);
    // The second line's product is deleted meanwhile.
    exec(u"DELETE FROM Produtos WHERE Reg = 2"_s);
    // Emptied so that the count below covers this click alone: a single warning and no question,
    // because the refusal comes before the operator is asked.
    messages.clear();
    click(screen, "ButLancar");
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].kind, ui::ScriptedMessages::Message::Kind::Warning);
    EXPECT_TRUE(messages.shown()[0].text.contains(u"item 2"_s)) << messages.shown()[0].text.toStdString();
    EXPECT_EQ(product(1, u"QtdEstoque,VrVenda"_s), u"10.0|50000"_s);
    EXPECT_EQ(sql(u"SELECT Estok FROM Compras"_s), u"0"_s);

    // Removing the line, asked first; "Não" keeps it.
    screen->TbComprasItens->last();
    messages.answer(false);
    click(screen, "ButDelete");
    EXPECT_EQ(sql(u"SELECT COUNT(*) FROM ComprasItens"_s), u"2"_s);
    messages.answer(true);
    click(screen, "ButDelete");
    EXPECT_EQ(sql(u"SELECT COUNT(*) FROM ComprasItens"_s), u"1"_s);
    EXPECT_EQ(screen->PanelItens->text(), u"001"_s);
    EXPECT_EQ(screen->DBCalcTotal->text(), u"10,00"_s);
    // The question answered "Não" posts nothing.
    messages.answer(false);
    click(screen, "ButLancar");
    EXPECT_EQ(sql(u"SELECT Estok FROM Compras"_s), u"0"_s);
}

// Clicked into, a mark-up shows its cents as the other box shows them.
TEST_F(Compras, TheMarkUpsShowTheirCentsWhenTypedInto)
{
    exec(u"UPDATE Config SET IndeceVrVenda = 450000, IndeceVrMinimo = 251234"_s);
    // The settings were changed behind the dataset's back, and the boxes show the new values only
    // after it is read again.
    Tab->TbConfig->reopen();
    EXPECT_EQ(screen->DBCalcIndiceVenda->text(), u"45,00"_s);
    screen->DBCalcIndiceVenda->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(screen->DBCalcIndiceVenda->text(), u"45,00"_s);
    EXPECT_EQ(screen->DBCalcIndiceMin->text(), u"25,12"_s);
    screen->DBCalcIndiceMin->setFocus(Qt::MouseFocusReason);
    // Without the focus the box shows two decimals, with it all that are stored: 251234 is
    // 25,1234.
    EXPECT_EQ(screen->DBCalcIndiceMin->text(), u"25,1234"_s);
    // Entering a box must not write its shown text back; the rounded 25,12 would be stored as
    // 251200.
    EXPECT_EQ(sql(u"SELECT IndeceVrVenda || '/' || IndeceVrMinimo FROM Config"_s), u"450000/251234"_s);
}

TEST_F(Compras, TheMarkUpsAreSettingsAndTheToolbarFollowsTheRows)
{
    typeOver(screen->DBCalcIndiceVenda, u"100"_s);
    // The mark-up is saved as soon as it is typed, with no button: 100 % is stored as 1000000.
    EXPECT_EQ(sql(u"SELECT IndeceVrVenda FROM Config"_s), u"1000000"_s);
    typeHeader();
    screen->DBGridItens->setFocus(Qt::MouseFocusReason);
    key(Qt::Key_Insert);
    // While a line is entered: only its own buttons.
    for (const char* name : {"ButNovaCompra", "ButNovo", "ButDelete", "ButLancar"})
        EXPECT_FALSE(child<QToolButton>(screen, name)->isEnabled()) << name;
    for (const char* name : {"ButCancelar", "ButSalvar"})
        EXPECT_TRUE(child<QToolButton>(screen, name)->isEnabled()) << name;
    keys(u"103"_s);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    keys(u"1"_s);
    key(Qt::Key_Return);
    keys(u"0,25"_s);
    key(Qt::Key_Return);
    // The new mark-up applies at once: 0.25 plus 100 % is 0.50.
    EXPECT_EQ(screen->TbComprasItens->field(u"VrVenda"_s).asMoney(), db::Money::fromDecimal("0.5")); // 100 %
    // The line was never saved, so cancelling leaves no row behind.
    click(screen, "ButCancelar");
    EXPECT_EQ(sql(u"SELECT COUNT(*) FROM ComprasItens"_s), u"0"_s);
    // While the header is edited, no toolbar at all.
    typeOver(screen->DBEditDoc, u"NF 78"_s);
    EXPECT_FALSE(screen->ToolBar1->isEnabled());
}

TEST_F(Compras, ContasAPagarOpensTheInstalmentEntryWhichClosesWithIt)
{
    click(screen, "ButPagar");
    ASSERT_NE(instance("TFPagtoParcelas"), nullptr);
    screen->closeScreen();
    // Closing leaves the screens to be deleted later, so the deletions are carried out before
    // looking for the instance.
    flushDeletions();
    EXPECT_EQ(instance("TFPagtoParcelas"), nullptr);
}

TEST_F(Compras, TheStockScreenClosingBringsItsProductsToThePurchase)
{
    auto* estoque = openScreen<TFEstoque>("mnEstoque");
    ASSERT_NE(estoque, nullptr);
    click(estoque, "ButNovo");
    typeInto(estoque->DBEditCod, u"104"_s);
    typeInto(estoque->DBEditNome, u"Bucha 8"_s);
    click(estoque, "ButSalvar");
    // Saving the product is not enough to bring it to this list; that happens when the stock
    // screen closes.
    EXPECT_LT(screen->DBLookupProduto->findText(u"Bucha 8"_s), 0);
    // A line being entered on the purchase meanwhile is kept.
    typeHeader();
    screen->DBGridItens->setFocus(Qt::MouseFocusReason);
    key(Qt::Key_Insert);
    keys(u"101"_s);
    key(Qt::Key_Return);
    estoque->closeScreen();
    flushDeletions();
    // The list is refreshed while a line is being inserted. The line must come through it still in
    // Insert and with its product, or the operator would lose what was typed.
    EXPECT_GE(screen->DBLookupProduto->findText(u"Bucha 8"_s), 0);
    EXPECT_EQ(screen->TbComprasItens->state(), db::DatasetState::Insert);
    EXPECT_EQ(screen->TbComprasItens->field(u"CdItem"_s).asInteger(), 1);
}

// The stock screen open beside the purchase lists the posted products as
// stored afterwards: its next save of one of them is not taken for a change
// made on another terminal.
TEST_F(Compras, PostingToStockReachesTheOtherScreensProductLists)
{
    auto* estoque = openScreen<TFEstoque>("mnEstoque");
    ASSERT_NE(estoque, nullptr);
    // The stock screen opened last and took the activation, and the keys have to go to the
    // purchase.
    screen->activateWindow();
    typeHeader();
    typeLine(u"101"_s, u"5"_s, u"2"_s);
    messages.answer(true);
    click(screen, "ButLancar");
    ASSERT_TRUE(shown(u"Lançamentos realizados com sucesso!"_s));
    ASSERT_TRUE(estoque->QryProdutos->locate(u"Reg"_s, db::Value(1)));
    // This list was read before the posting, with 10 in stock; 10 + 5 = 15 shows that it was read
    // again.
    EXPECT_EQ(estoque->QryProdutos->field(u"QtdEstoque"_s).asFloat(), 15.0);
    EXPECT_EQ(estoque->QryProdutos->field(u"VrVenda"_s).asMoney().raw(), 30000);
}

TEST_F(Compras, TheConsultationListsEveryPurchaseWithItsLines)
{
    db::Connection& c = *tab->ADOConnection1;
    const qint64 older = purchasing_test::addPurchase(c, u"2026-12-01 00:00:00"_s);
    purchasing_test::addLine(c, older, 3, 2, 1, 1.5, 1.2);
    // There is no WHERE, so this marks every purchase there is. It has to run before the newer one
    // is added, which stays waiting.
    exec(u"UPDATE Compras SET Estok = 1"_s);
    const qint64 newer = purchasing_test::addPurchase(c, u"2026-12-15 00:00:00"_s);
    purchasing_test::addLine(c, newer, 1, 1, 2, 3, 2.4);
    purchasing_test::addLine(c, newer, 2, 1, 2, 3, 2.4);
    click(screen, "ButConsulta");
    auto* cons = qobject_cast<TFComprasCons*>(instance("TFComprasCons"));
    ASSERT_NE(cons, nullptr);
    // The posted purchase is listed here too, unlike on the purchase screen, which shows only
    // those still waiting.
    EXPECT_EQ(listed(cons->DBGridCompras), (QStringList{u"00001"_s, u"00002"_s}));
    EXPECT_EQ(cons->TbCompras->field(u"Cod"_s).asInteger(), newer); // the latest
    EXPECT_EQ(listed(cons->DBGridItens, 1), (QStringList{u"Parafuso 3/8"_s, u"Porca 3/8"_s}));
    clickRow(cons->DBGridCompras, 0); // the posted one
    EXPECT_EQ(listed(cons->DBGridItens, 1), (QStringList{u"Arruela lisa"_s}));
    child<QPushButton>(cons, "ButRelatorio")->click();
    ASSERT_EQ(printer.previews.size(), 1u);
    // The report covers the purchase selected in the grid, whose one line is 2 x 1.00 = 2,00.
    EXPECT_EQ(printer.previews[0].pages[0].texts(u"summary"_s), (QStringList{u"TOTAL:"_s, u"2,00"_s}));
    // It closes with the purchase screen it was opened from.
    screen->closeScreen();
    flushDeletions();
    EXPECT_EQ(instance("TFComprasCons"), nullptr);
}

} // namespace
