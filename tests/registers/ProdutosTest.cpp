// The products screen, driven through the main window as the operator uses
// it: the list with its lookups and counter, the edit row, the name search,
// saving, and the screens it opens and refreshes.
#include "support/ProgramFixture.h"
#include "support/ScreenChecks.h"

#include "platform/widgets/DbCalcEdit.h"
#include "platform/widgets/DbCheckBox.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbLookupComboBox.h"
#include "platform/widgets/DbNavigator.h"
#include "platform/widgets/DbText.h"
#include "platform/widgets/LinkLabel.h"
#include "purchasing/Estoque.h"
#include "registers/Produtos.h"

#include <QComboBox>

using namespace Qt::StringLiterals;
using db::DatasetState;

namespace {

// A stand-in for a screen that lists products for choosing (the order and
// purchase screens): it writes down every call to read them again.
class ProductChooser : public ui::Screen
{
    Q_OBJECT

public:
    ProductChooser(const QString& name, QStringList& calls)
        : ui::Screen(name), calls_(calls)
    {
        subscribe(Tab, &TTab::productsChanged, [this] { calls_.append(windowTitle()); });
    }

private:
    QStringList& calls_;
};

class Produtos : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        exec(u"INSERT INTO ProdutosFabric (Cod, Nome) VALUES (1, 'Nestlé'), (2, 'Sadia')"_s);
        exec(u"INSERT INTO ProdutosTipo (Cod, Nome) VALUES (1, 'Frutas'), (2, 'Frios')"_s);
        exec(u"INSERT INTO Cedente (Cod, Nome, Ativo, Fornecedor) VALUES "
             "(1, 'Ceasa', 1, 1), (2, 'Luz e Força', 1, 0), (3, 'Atacadão', 1, 1)"_s);
        exec(u"INSERT INTO Produtos (Reg, Cod, Nome, Unid, CdFabricante, CdFornecedor, QtdEstoqMin, CdTipo, Ativo) VALUES "
             "(1, 10, 'Melancia', 'UN', 2, 1, 2.5, 1, 1), (2, 11, 'MARIA mole', 'PC', 1, 3, 1, 2, 1), "
             "(3, 12, 'Abacaxi', 'UN', NULL, NULL, 0, 1, 1), (4, 13, 'Maçã', 'KG', 1, 1, 3, 1, 1), "
             "(5, 14, 'uva', 'KG', NULL, 1, 1, 1, 0), (6, 15, 'mamão', 'KG', NULL, NULL, 1, 1, 1)"_s);
    }

    TFProdutos* openProdutos() { return openFromMenu<TFProdutos>("mnProdutos"); }
    static QString currentName(TFProdutos* p) { return p->QryProdutos->field(u"Nome"_s).text(); }
    static QStringList listNames(TFProdutos* p) { return listed(p->DbGrid1, 1); }
    static void doubleClickRow(TFProdutos* p, int row)
    {
        widgets::DbGrid* grid = p->DbGrid1;
        const QPoint at = grid->visualRect(grid->model()->index(row, 1)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    }
    // Chooses the item whose name begins with prefix, typing it on the combo.
    static void chooseIn(QComboBox* combo, const QString& prefix)
    {
        combo->setFocus(Qt::MouseFocusReason);
        type(combo, prefix);
    }
};

// The list: every product by name (Portuguese order, case and accents
// aside), its manufacturer and supplier by name, minimum stock as ",0.00";
// the counter counts the products and the label over the fields names the
// list's current product. The edit row starts empty, so only "Novo" is on.
TEST_F(Produtos, OpensWithTheListItsLookupsAndTheCounter)
{
    TFProdutos* p = openProdutos();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->windowTitle(), u"Cadastro de Produtos"_s);
    EXPECT_EQ(listNames(p), (QStringList{u"Abacaxi"_s, u"Maçã"_s, u"mamão"_s, u"MARIA mole"_s, u"Melancia"_s, u"uva"_s}));
    EXPECT_EQ(p->PanelContador->text(), u"6"_s);
    EXPECT_EQ(p->DbTextNome->text(), u"Abacaxi"_s);

    QStringList titles;
    for (int column = 0; column < p->DbGrid1->model()->columnCount(); ++column)
        titles << p->DbGrid1->model()->headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{u"Cod"_s, u"Nome"_s, u"Fabricante"_s, u"Unid"_s, u"Estoq Min"_s, u"Fornecedor"_s}));
    const int melancia = 4;
    EXPECT_EQ((QStringList{cell(p->DbGrid1, melancia, 0), cell(p->DbGrid1, melancia, 2), cell(p->DbGrid1, melancia, 3),
                           cell(p->DbGrid1, melancia, 4), cell(p->DbGrid1, melancia, 5)}),
              (QStringList{u"10"_s, u"Sadia"_s, u"UN"_s, u"2,50"_s, u"Ceasa"_s}));
    EXPECT_EQ(cell(p->DbGrid1, 0, 2), QString()); // no manufacturer

    // Moving the list renames the label.
    QTest::mouseClick(p->DbNavigator1->button(widgets::DbNavigator::Last), Qt::LeftButton);
    EXPECT_EQ(p->DbTextNome->text(), u"uva"_s);

    EXPECT_EQ(p->QryEdita->state(), DatasetState::Browse);
    EXPECT_TRUE(p->QryEdita->isEmpty());
    EXPECT_TRUE(p->ButNovo->isEnabled());
    EXPECT_FALSE(p->ButCancelar->isEnabled());
    EXPECT_FALSE(p->ButSalvar->isEnabled());
    EXPECT_TRUE(p->DbEditNome->isReadOnly()); // no typing into an empty edit row

    // The supplier combo offers suppliers only, by name.
    QStringList suppliers;
    for (int i = 0; i < p->DbLookupFornecedor->count(); ++i)
        suppliers << p->DbLookupFornecedor->itemText(i);
    EXPECT_EQ(suppliers, (QStringList{u"Atacadão"_s, u"Ceasa"_s}));
}

// The toolbar's images, hints and names; every label is the buddy of its
// control; Enter goes through the controls in tab order, ending on the list.
TEST_F(Produtos, ToolbarLabelsAndTabOrder)
{
    TFProdutos* p = openProdutos();
    using N = widgets::DbNavigator;
    EXPECT_EQ(p->DbNavigator1->visibleButtons(), N::First | N::Prior | N::Next | N::Last);
    for (const auto& [which, hint] : {std::pair{N::First, u"Primeiro"_s}, {N::Prior, u"Anterior"_s}, {N::Next, u"Próximo"_s}, {N::Last, u"Último"_s}})
        EXPECT_EQ(p->DbNavigator1->hint(which), hint);
    expectToolbar({{p->ButNovo, 1, {}, u"Novo"_s},
                   {p->ButCancelar, 23, {}, u"Cancelar"_s},
                   {p->ButSalvar, 6, {}, u"Salvar"_s},
                   {p->ButSair, 77, u"Sair"_s, u"Sair"_s}});
    expectLabels(p, {{u"Reg"_s, p->DbEditReg},
                     {u"Cod"_s, p->DbEditCod},
                     {u"Nome"_s, p->DbEditNome},
                     {u"Unid"_s, p->DbEditUnid},
                     {u"Tipo +"_s, p->DbLookupTipo},
                     {u"Fabricante +"_s, p->DbLookupFabricante},
                     {u"Fornecedor +"_s, p->DbLookupFornecedor},
                     {u"Qtd Estoque Minímo"_s, p->DbCalcEstoqMin}});

    click(p, "ButNovo");
    ASSERT_TRUE(p->DbEditCod->hasFocus());
    expectFocusOrder({p->DbEditReg, p->DbEditCod, p->DbEditNome, p->DbEditUnid, p->DbLookupTipo, p->DbLookupFabricante,
                      p->DbLookupFornecedor, p->DbCalcEstoqMin, p->DbGrid1});
}

// Typing into the name moves the list to the first name at or after the
// typed text, as literal text in the program's order (case and accents
// aside); the list keeps every product. With nothing at or after it, or an
// empty text, the list stays where it was.
TEST_F(Produtos, TypedNameMovesTheListToTheFirstNameAtOrAfterIt)
{
    TFProdutos* p = openProdutos();
    click(p, "ButNovo");
    struct Case
    {
        QString typed;
        QString current;
    };
    const Case cases[] = {
        {u"MA"_s, u"Maçã"_s},       {u"ma"_s, u"Maçã"_s},      {u"mam"_s, u"mamão"_s},
        {u"MAR"_s, u"MARIA mole"_s}, {u"Mb"_s, u"Melancia"_s},  // no name begins with "Mb"
        {u"p"_s, u"uva"_s},          {u"ma%"_s, u"Maçã"_s},     {u"Mari'"_s, u"MARIA mole"_s},
        {u"ÁB"_s, u"Abacaxi"_s},     {u"zz"_s, u"Melancia"_s}, // after every name: the list stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        QTest::mouseClick(p->DbNavigator1->button(widgets::DbNavigator::First), Qt::LeftButton);
        QTest::mouseClick(p->DbNavigator1->button(widgets::DbNavigator::Next), Qt::LeftButton);
        QTest::mouseClick(p->DbNavigator1->button(widgets::DbNavigator::Next), Qt::LeftButton);
        QTest::mouseClick(p->DbNavigator1->button(widgets::DbNavigator::Next), Qt::LeftButton);
        QTest::mouseClick(p->DbNavigator1->button(widgets::DbNavigator::Next), Qt::LeftButton);
        retype(p->DbEditNome, c.typed);
        EXPECT_EQ(currentName(p), c.current);
        EXPECT_EQ(p->DbGrid1->currentIndex().row(), p->QryProdutos->recNo() - 1);
        EXPECT_EQ(p->QryProdutos->recordCount(), 6);
    }
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'|').toStdString();

    // Emptied, the name leaves the list where its last letter put it.
    retype(p->DbEditNome, u"mar"_s);
    QTest::keyClick(p->DbEditNome, Qt::Key_Backspace);
    QTest::keyClick(p->DbEditNome, Qt::Key_Backspace);
    EXPECT_EQ(currentName(p), u"Maçã"_s);
    QTest::keyClick(p->DbEditNome, Qt::Key_Backspace);
    EXPECT_EQ(p->DbEditNome->text(), QString());
    EXPECT_EQ(currentName(p), u"Maçã"_s);
}

// "Novo": the focus in "Cod", the product active with a minimum stock of 1
// and no stock, prices or values. Saved, it is the list's current row, the
// counter counts it, and the focus is on the list.
TEST_F(Produtos, NewProductSavedBecomesTheCurrentRowOfTheList)
{
    TFProdutos* p = openProdutos();
    QTest::mouseClick(p->DbNavigator1->button(widgets::DbNavigator::Last), Qt::LeftButton);
    click(p, "ButNovo");
    EXPECT_EQ(p->QryEdita->state(), DatasetState::Insert);
    EXPECT_TRUE(p->DbEditCod->hasFocus());
    EXPECT_FALSE(p->ButNovo->isEnabled());
    EXPECT_TRUE(p->ButSalvar->isEnabled());
    EXPECT_EQ(p->DbCalcEstoqMin->text(), u"1,00"_s);

    type(p->DbEditCod, u"77"_s);
    typeInto(p->DbEditNome, u"Mexerica"_s);
    typeInto(p->DbEditUnid, u"KG"_s);
    chooseIn(p->DbLookupTipo, u"Fru"_s);
    chooseIn(p->DbLookupFabricante, u"Nes"_s);
    chooseIn(p->DbLookupFornecedor, u"Ata"_s);
    click(p, "ButSalvar");

    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(p->QryEdita->state(), DatasetState::Browse);
    const QString reg = sql(u"SELECT Reg FROM Produtos WHERE Nome = 'Mexerica'"_s);
    EXPECT_EQ(p->DbEditReg->text(), reg);
    EXPECT_EQ(joined(u"SELECT Cod, Unid, CdTipo, CdFabricante, CdFornecedor, Ativo, QtdEstoqMin, QtdEstoque, VrVenda, VrTotal FROM Produtos WHERE Reg = ?1 ORDER BY Reg"_s, {reg.toInt()}, u"|"_s, u","_s, u"null"_s),
              u"77|KG|1|1|3|1|1.0|null|null|null"_s);

    EXPECT_EQ(p->QryProdutos->field(u"Reg"_s).text(), reg);
    EXPECT_EQ(p->DbTextNome->text(), u"Mexerica"_s);
    EXPECT_EQ(p->DbGrid1->currentIndex().row(), 5); // after Melancia
    EXPECT_EQ(cell(p->DbGrid1, 5, 2), u"Nestlé"_s);
    EXPECT_EQ(cell(p->DbGrid1, 5, 5), u"Atacadão"_s);
    EXPECT_EQ(p->PanelContador->text(), u"7"_s);
    EXPECT_TRUE(p->DbGrid1->hasFocus());
}

// A double click puts the list's product into the edit row, in editing;
// saving the change updates the list. Double-clicking another product
// while one is being edited drops the pending change without a question;
// "Cancelar" abandons the change.
TEST_F(Produtos, DoubleClickEditsTheProductAndSavingUpdatesTheList)
{
    TFProdutos* p = openProdutos();
    doubleClickRow(p, 4); // Melancia
    EXPECT_EQ(p->QryEdita->state(), DatasetState::Edit);
    EXPECT_EQ(p->DbEditReg->text(), u"1"_s);
    EXPECT_EQ(p->DbEditNome->text(), u"Melancia"_s);
    EXPECT_EQ(p->DbLookupFabricante->currentText(), u"Sadia"_s);
    EXPECT_EQ(p->DbCalcEstoqMin->text(), u"2,50"_s);
    EXPECT_TRUE(p->ButSalvar->isEnabled());

    retype(p->DbEditNome, u"Abóbora"_s);
    doubleClickRow(p, 1); // Maçã, the change to Melancia dropped
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(p->QryEdita->state(), DatasetState::Edit);
    EXPECT_EQ(p->DbEditReg->text(), u"4"_s);
    EXPECT_EQ(sql(u"SELECT Nome FROM Produtos WHERE Reg = 1"_s), u"Melancia"_s);

    retype(p->DbEditNome, u"Maçã verde"_s);
    chooseIn(p->DbLookupFornecedor, u"Ata"_s);
    click(p, "ButSalvar");
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(joined(u"SELECT Nome, CdFornecedor FROM Produtos WHERE Reg = 4 ORDER BY Reg"_s), u"Maçã verde|3"_s);
    EXPECT_EQ(listNames(p), (QStringList{u"Abacaxi"_s, u"Maçã verde"_s, u"mamão"_s, u"MARIA mole"_s, u"Melancia"_s, u"uva"_s}));
    EXPECT_EQ(p->QryProdutos->field(u"Reg"_s).text(), u"4"_s);
    EXPECT_EQ(cell(p->DbGrid1, 1, 5), u"Atacadão"_s);
    EXPECT_EQ(p->PanelContador->text(), u"6"_s);

    doubleClickRow(p, 5); // uva
    retype(p->DbEditUnid, u"CX"_s);
    click(p, "ButCancelar");
    EXPECT_EQ(p->QryEdita->state(), DatasetState::Browse);
    EXPECT_EQ(p->DbEditUnid->text(), u"KG"_s);
    EXPECT_EQ(sql(u"SELECT Unid FROM Produtos WHERE Reg = 5"_s), u"KG"_s);
}

// A product whose stock a sale lowered on another terminal while it was
// open here is not saved over: the save is refused with the message, the
// stored stock stays, and the edit row and the list show the stored row.
TEST_F(Produtos, ASaveOfAProductChangedElsewhereIsRefusedAndReadAgain)
{
    exec(u"UPDATE Produtos SET QtdEstoque = 10 WHERE Reg = 1"_s);
    TFProdutos* p = openProdutos();
    doubleClickRow(p, 4); // Melancia
    retype(p->DbEditNome, u"Melancia baby"_s);
    Tab->ADOConnection1->exec(u"UPDATE Produtos SET QtdEstoque = QtdEstoque - 3, Unid = 'KG' WHERE Reg = 1"_s);
    click(p, "ButSalvar");
    EXPECT_EQ(messages.texts(), (QStringList{u"O registro foi alterado em outra tela ou outro terminal; ele será lido novamente"_s}));
    EXPECT_EQ(sql(u"SELECT Nome || '|' || Unid FROM Produtos WHERE Reg = 1 AND QtdEstoque = 7"_s), u"Melancia|KG"_s);
    EXPECT_EQ(p->QryEdita->state(), DatasetState::Browse);
    EXPECT_EQ(p->DbEditNome->text(), u"Melancia"_s);
    EXPECT_EQ(p->DbEditUnid->text(), u"KG"_s);
    EXPECT_EQ(p->QryProdutos->field(u"Reg"_s).text(), u"1"_s);
    EXPECT_EQ(p->QryProdutos->field(u"Unid"_s).text(), u"KG"_s);

    messages.clear();
    doubleClickRow(p, 4);
    retype(p->DbEditNome, u"Melancia baby"_s);
    click(p, "ButSalvar");
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(sql(u"SELECT Nome FROM Produtos WHERE Reg = 1 AND QtdEstoque = 7"_s), u"Melancia baby"_s);
}

// Stock moved by another screen of this terminal while a product is open
// here, nothing typed yet: the edit row and the list show it, and what is
// typed afterwards saves without a refusal.
TEST_F(Produtos, StockMovedOnThisTerminalIsShownAndSavesWithoutARefusal)
{
    exec(u"UPDATE Produtos SET QtdEstoque = 10 WHERE Reg = 1"_s);
    TFProdutos* p = openProdutos();
    doubleClickRow(p, 4); // Melancia
    Tab->ADOConnection1->exec(u"UPDATE Produtos SET QtdEstoque = QtdEstoque - 3 WHERE Reg = 1"_s);
    Tab->productsSaved({db::Value(1)});
    EXPECT_EQ(p->QryEdita->state(), DatasetState::Edit);
    EXPECT_EQ(p->QryEdita->field(u"QtdEstoque"_s).asFloat(), 7.0);
    EXPECT_EQ(p->QryProdutos->field(u"QtdEstoque"_s).asFloat(), 7.0);
    retype(p->DbEditNome, u"Melancia baby"_s);
    click(p, "ButSalvar");
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(sql(u"SELECT Nome FROM Produtos WHERE Reg = 1 AND QtdEstoque = 7"_s), u"Melancia baby"_s);
}

// A product saved here gets the low-stock flag of the shared products
// table: on exactly when the minimum is above the stock (no stock is 0).
TEST_F(Produtos, SavingAppliesTheLowStockRule)
{
    exec(u"UPDATE Produtos SET QtdEstoque = 5, EstoqMin = 1 WHERE Reg = 1"_s); // Melancia, minimum 2,50
    const struct
    {
        const char* name;
        bool isNew;      // "Novo"; otherwise Melancia is edited
        QString minimum; // typed into "Qtd Estoque Minímo"; empty leaves the starting 1
        QString flag;   // EstoqMin saved
    } cases[] = {
        {"new, minimum 1, no stock", true, {}, u"1"_s},
        {"new, minimum 0", true, u"0"_s, u"0"_s},
        {"existing, minimum below the stock", false, u"2"_s, u"0"_s},
        {"existing, minimum above the stock", false, u"8"_s, u"1"_s},
        {"existing, minimum equal to the stock", false, u"5"_s, u"0"_s},
    };
    TFProdutos* p = openProdutos();
    int added = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString name = u"Melancia"_s;
        if (c.isNew) {
            click(p, "ButNovo");
            name = u"Novo %1"_s.arg(++added);
            type(p->DbEditCod, QString::number(90 + added));
            typeInto(p->DbEditNome, name);
        } else {
            doubleClickRow(p, int(listNames(p).indexOf(name)));
            ASSERT_EQ(p->DbEditNome->text(), name);
        }
        if (!c.minimum.isEmpty())
            retype(p->DbCalcEstoqMin, c.minimum);
        click(p, "ButSalvar");
        EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'|').toStdString();
        EXPECT_EQ(sql(u"SELECT EstoqMin FROM Produtos WHERE Nome = ?1"_s, {name}), c.flag);
    }
}

// The data layer refuses an empty name and a code that is not a number;
// the product stays in insert and nothing is written.
TEST_F(Produtos, RefusedSavesLeaveTheProductInInsert)
{
    struct Case
    {
        QString cod, nome, message;
    };
    const Case cases[] = {
        {u"5"_s, {}, u"Field 'Nome' must have a value"_s},
        {u"abc"_s, u"Pera"_s, u"'abc' não é um número inteiro válido"_s},
    };
    TFProdutos* p = openProdutos();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        messages.clear();
        click(p, "ButNovo");
        typeInto(p->DbEditNome, c.nome);
        typeInto(p->DbEditCod, c.cod);
        click(p, "ButSalvar");
        EXPECT_EQ(messages.texts(), QStringList{c.message});
        EXPECT_EQ(p->QryEdita->state(), DatasetState::Insert);
        EXPECT_EQ(sql(u"SELECT COUNT(*) FROM Produtos"_s), u"6"_s);
        EXPECT_EQ(p->PanelContador->text(), u"6"_s);
        click(p, "ButCancelar");
    }
}

// After a save the purchase and order screens, when open, read their
// product lists again (each once, in the order they subscribed to the data
// module, which is the order they were opened in); closed, they are not
// called and the save goes through all the same.
TEST_F(Produtos, SavingRefreshesTheOpenOrderAndPurchaseScreens)
{
    QStringList calls;
    for (const QString& name : {u"TFPedido"_s, u"TFCompras"_s})
        ui::screens().add(name, [name, &calls] { return new ProductChooser(name, calls); });
    TFProdutos* p = openProdutos();
    const auto saveNew = [&](const QString& name) {
        click(p, "ButNovo");
        typeInto(p->DbEditNome, name);
        click(p, "ButSalvar");
    };

    saveNew(u"Caqui"_s);
    EXPECT_TRUE(calls.isEmpty());

    ui::Screen* pedido = open("TFPedido");
    ui::Screen* compras = open("TFCompras");
    saveNew(u"Figo"_s);
    EXPECT_EQ(calls, (QStringList{u"TFPedido"_s, u"TFCompras"_s}));

    calls.clear();
    pedido->closeScreen();
    saveNew(u"Goiaba"_s);
    EXPECT_EQ(calls, QStringList{u"TFCompras"_s});
    compras->closeScreen();
    flushDeletions();

    calls.clear();
    saveNew(u"Kiwi"_s);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(sql(u"SELECT COUNT(*) FROM Produtos"_s), u"10"_s);
}

// "Tipo +", "Fabricante +" and "Fornecedor +" open their registers, once
// each, belonging to the products screen: they close with it.
TEST_F(Produtos, PlusLabelsOpenTheRegistersThatCloseWithTheScreen)
{
    TFProdutos* p = openProdutos();
    const std::pair<widgets::LinkLabel*, const char*> labels[] = {
        {p->LabelTipo, "TFEstoqueTipo"}, {p->LabelFabricante, "TFFabricante"}, {p->LabelFornecedor, "TFPagtoCedente"}};
    for (const auto& [label, className] : labels) {
        SCOPED_TRACE(className);
        QTest::mouseClick(label, Qt::LeftButton);
        ui::Screen* opened = instance(className);
        ASSERT_NE(opened, nullptr);
        QTest::mouseClick(label, Qt::LeftButton);
        EXPECT_EQ(instance(className), opened);
    }
    EXPECT_EQ(ui::screens().openScreens().size(), 4);

    p->closeScreen();
    flushDeletions();
    EXPECT_TRUE(ui::screens().openScreens().isEmpty());
    EXPECT_TRUE(menu->frame()->subWindowList().isEmpty());
}

// A manufacturer saved in its register is offered at once; a supplier
// saved in the creditor screen is offered once that screen has closed.
TEST_F(Produtos, ManufacturersAndSuppliersSavedThereAreOffered)
{
    TFProdutos* p = openProdutos();

    QTest::mouseClick(p->LabelFabricante, Qt::LeftButton);
    ui::Screen* fabricante = instance("TFFabricante");
    click(fabricante, "ButNovo");
    type(child<widgets::DbEdit>(fabricante, "DbEditNome"), u"Perdigão"_s);
    click(fabricante, "ButSalvar");
    EXPECT_EQ(items(p->DbLookupFabricante), (QStringList{u"Nestlé"_s, u"Perdigão"_s, u"Sadia"_s}));

    QTest::mouseClick(p->LabelFornecedor, Qt::LeftButton);
    ui::Screen* cedente = instance("TFPagtoCedente");
    auto* navigator = child<widgets::DbNavigator>(cedente, "DbNavigator1");
    QTest::mouseClick(navigator->button(widgets::DbNavigator::Insert), Qt::LeftButton);
    type(child<widgets::DbEdit>(cedente, "DbEditCedente"), u"Bom Preço"_s);
    QTest::mouseClick(child<widgets::DbCheckBox>(cedente, "DbCheckFornecedor"), Qt::LeftButton);
    QTest::mouseClick(navigator->button(widgets::DbNavigator::Post), Qt::LeftButton);
    EXPECT_EQ(items(p->DbLookupFornecedor), (QStringList{u"Atacadão"_s, u"Ceasa"_s}));
    cedente->closeScreen();
    EXPECT_EQ(items(p->DbLookupFornecedor), (QStringList{u"Atacadão"_s, u"Bom Preço"_s, u"Ceasa"_s}));
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'|').toStdString();
}

// The same product changed on another screen of this program (its stock
// counted on the stock screen) while it is being edited here: the save is
// refused as changed "em outra tela ou outro terminal", the other screen's
// change stays, and the edit row shows the stored row.
TEST_F(Produtos, ASaveOfAProductChangedOnAnotherScreenIsRefusedAndReadAgain)
{
    TFProdutos* p = openProdutos();
    doubleClickRow(p, 4); // Melancia
    retype(p->DbEditNome, u"Melancia baby"_s);

    auto* estoque = openFromMenu<TFEstoque>("mnEstoque");
    ASSERT_NE(estoque, nullptr);
    const int row = int(listed(estoque->DBGrid1, 1).indexOf(u"Melancia"_s));
    ASSERT_GE(row, 0);
    clickRow(estoque->DBGrid1, row);
    ASSERT_EQ(estoque->QryProdutos->field(u"Nome"_s).asString(), u"Melancia"_s);
    estoque->DBCalcQtdEstoque->setFocus(Qt::MouseFocusReason);
    estoque->DBCalcQtdEstoque->selectAll();
    type(estoque->DBCalcQtdEstoque, u"12"_s);
    click(estoque, "ButSalvar");
    ASSERT_EQ(messages.texts(), QStringList());
    ASSERT_EQ(sql(u"SELECT COUNT(*) FROM Produtos WHERE Reg = 1 AND QtdEstoque = 12"_s), u"1"_s);

    ui::ScreenRegistry::bringToFront(p);
    click(p, "ButSalvar");
    EXPECT_EQ(messages.texts(), (QStringList{u"O registro foi alterado em outra tela ou outro terminal; ele será lido novamente"_s}));
    EXPECT_EQ(sql(u"SELECT Nome FROM Produtos WHERE Reg = 1 AND QtdEstoque = 12"_s), u"Melancia"_s);
    EXPECT_EQ(p->DbEditNome->text(), u"Melancia"_s);
}

} // namespace

#include "ProdutosTest.moc"
