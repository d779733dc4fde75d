// The customer screen, driven through the main window as the operator uses
// it: the customer list it edits, New / Cancel / Save, the shared customer
// table read again after a save, and the registers its labels open.
#include "support/ProgramFixture.h"
#include "support/ScreenChecks.h"

#include "platform/widgets/DbCheckBox.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbLookupComboBox.h"
#include "platform/widgets/DbNavigator.h"
#include "platform/widgets/LinkLabel.h"
#include "registers/Clientes.h"

using namespace Qt::StringLiterals;
using db::DatasetState;

namespace {

class Clientes : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        exec(u"INSERT INTO Bairro (Cod, Nome) VALUES (4, 'Centro'), (9, 'Boqueirão')"_s);
        exec(u"INSERT INTO Cidade (Cod, Nome, CdEstado) VALUES (5, 'Curitiba', 16), (6, 'Londrina', 16)"_s);
    }

    TFClientes* openClientes() { return openFromMenu<TFClientes>("mnClientes"); }
    static QStringList names(widgets::DbGrid* grid)
    {
        QStringList shown;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            shown << cell(grid, row, 1);
        return shown;
    }
    static void clickLabel(QLabel* label) { QTest::mouseClick(label, Qt::LeftButton); }
    QString errors() const { return messages.texts().join(u'|'); }
};

// Menu and toolbar open one screen; its toolbar, labels and Enter order.
TEST_F(Clientes, OpensOnceWithItsToolbarLabelsAndOrder)
{
    TFClientes* c = openClientes();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->windowTitle(), u"Clientes"_s);
    click(menu.get(), "tbClientes");
    EXPECT_EQ(instance("TFClientes"), c);
    EXPECT_EQ(menu->frame()->subWindowList().size(), 1);
    EXPECT_TRUE(tab->TbBairro->isActive());
    EXPECT_TRUE(tab->TbCidade->isActive());

    expectToolbar({{c->ButNovo, 1, {}, u"Novo"_s}, {c->ButCancelar, 23, {}, u"Cancelar"_s},
                   {c->ButSalvar, 6, {}, u"Salvar"_s}, {c->ButSair, 77, u"Sair"_s, u"Sair"_s}});
    using N = widgets::DbNavigator;
    EXPECT_EQ(c->DbNavigator1->visibleButtons(), N::First | N::Prior | N::Next | N::Last);
    EXPECT_EQ(c->DbNavigator1->hint(N::Last), u"Último"_s);
    expectLabels(c, {{u"Cod"_s, c->DbEditCod}, {u"Nome"_s, c->DbEditNome}, {u"Endereco"_s, c->DbEditEndereco},
                     {u"CEP"_s, c->DbEditCEP}, {u"CPF / CNPJ"_s, c->DbEditCpf},
                     {u"Identidade / Inscrição"_s, c->DbEditIdentidade}, {u"Fone"_s, c->DbEditFone},
                     {u"Celular"_s, c->DbEditCelular}, {u"Email"_s, c->DbEditEmail},
                     {u"DataCadastro"_s, c->DbDateCadastro}, {u"Bairro +"_s, c->DbLookupBairro},
                     {u"Cidade +"_s, c->DbLookupCidade}});
    EXPECT_EQ(c->DbCheckAtivo->text(), u"Ativo"_s);
    EXPECT_TRUE(c->DbEditCod->isReadOnly());
    expectFocusOrder({c->DbEditCod, c->DbEditNome, c->DbEditEndereco, c->DbEditCEP, c->DbEditCpf, c->DbEditIdentidade,
                      c->DbEditFone, c->DbEditCelular, c->DbEditEmail, c->DbDateCadastro, c->DbCheckAtivo,
                      c->DbLookupBairro, c->DbLookupCidade, c->DbGrid1});
}

// A new customer starts active with no neighbourhood, city or date; what
// the operator types and picks is saved, the customer stays where it was
// inserted in the list, and the shared customer table offers it at once.
TEST_F(Clientes, NewCustomerIsSavedAndOfferedByTheSharedTable)
{
    tab->TbClientes->open(); // as the order screen holds it
    TFClientes* c = openClientes();
    EXPECT_EQ(names(c->DbGrid1), QStringList{u"CONSUMIDOR"_s});

    click(c, "ButNovo");
    EXPECT_EQ(c->QryClientes->state(), DatasetState::Insert);
    EXPECT_TRUE(c->DbEditNome->hasFocus());
    EXPECT_TRUE(c->DbCheckAtivo->isChecked());
    EXPECT_EQ(c->DbLookupBairro->currentIndex(), -1);
    EXPECT_EQ(c->DbLookupCidade->currentIndex(), -1);
    EXPECT_TRUE(c->DbDateCadastro->isEmpty());
    // Toolbar and list follow the state; the navigator never turns off.
    EXPECT_FALSE(c->ButNovo->isEnabled());
    EXPECT_TRUE(c->ButSalvar->isEnabled());
    EXPECT_FALSE(c->DbGrid1->isEnabled());
    EXPECT_TRUE(c->DbNavigator1->isEnabled());

    const std::pair<widgets::DbEdit*, QString> typed[] = {
        {c->DbEditNome, u"Ana Luíza"_s},     {c->DbEditEndereco, u"Rua XV, 10"_s},
        {c->DbEditCEP, u"80020-310"_s},      {c->DbEditCpf, u"123.456.789-09"_s},
        {c->DbEditIdentidade, u"12.345-6"_s}, {c->DbEditFone, u"(41) 3333-4444"_s},
        {c->DbEditCelular, u"(41) 99999-0000"_s}, {c->DbEditEmail, u"ana@exemplo.com.br"_s},
    };
    for (const auto& [edit, text] : typed)
        typeInto(edit, text);
    typeInto(c->DbDateCadastro, u"20122026"_s);
    pickItem(c->DbLookupBairro, u"Centro"_s);
    pickItem(c->DbLookupCidade, u"Londrina"_s);
    click(c, "ButSalvar");

    EXPECT_EQ(errors(), QString());
    EXPECT_EQ(c->QryClientes->state(), DatasetState::Browse);
    EXPECT_EQ(joined(u"SELECT Nome, Endereco, CEP, Cpf, Identidade, Fone, Celular, Email, DataCadastro, Ativo, CdBairro, CdCidade FROM Clientes WHERE Cod > 1 ORDER BY Cod"_s),
              u"Ana Luíza|Rua XV, 10|80020-310|123.456.789-09|12.345-6|(41) 3333-4444|(41) 99999-0000|"
              "ana@exemplo.com.br|2026-12-20 00:00:00|1|4|6"_s);
    EXPECT_EQ(c->DbEditCod->text(), sql(u"SELECT Cod FROM Clientes WHERE Nome = 'Ana Luíza'"_s));
    EXPECT_EQ(names(c->DbGrid1), (QStringList{u"CONSUMIDOR"_s, u"Ana Luíza"_s}));
    EXPECT_TRUE(c->ButNovo->isEnabled());
    EXPECT_TRUE(c->DbGrid1->isEnabled());
    EXPECT_TRUE(tab->TbClientes->isActive());
    EXPECT_TRUE(tab->TbClientes->locate(u"Nome"_s, db::Value(u"Ana Luíza"_s)));
}

// Typing into a customer edits it; Cancel puts it back, Save keeps it.
TEST_F(Clientes, TypingEditsACustomerThatCancelRestoresAndSaveKeeps)
{
    TFClientes* c = openClientes();
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "cancel");
        typeInto(c->DbEditFone, u"3030-4040"_s);
        EXPECT_EQ(c->QryClientes->state(), DatasetState::Edit);
        EXPECT_FALSE(c->ButNovo->isEnabled());
        click(c, save ? "ButSalvar" : "ButCancelar");
        EXPECT_EQ(c->QryClientes->state(), DatasetState::Browse);
        EXPECT_EQ(c->DbEditFone->text(), save ? u"3030-4040"_s : QString());
        EXPECT_EQ(sql(u"SELECT Fone FROM Clientes WHERE Cod = 1"_s), save ? u"3030-4040"_s : u"NULL"_s);
    }
    EXPECT_EQ(errors(), QString());
}

// Refused: a customer without a name (the data layer's required-field
// error) and a registration date that is not a date; the row stays open.
TEST_F(Clientes, SavingWithoutNameOrWithABadDateIsRefused)
{
    TFClientes* c = openClientes();
    click(c, "ButNovo");
    click(c, "ButSalvar");
    EXPECT_EQ(errors(), u"Field 'Nome' must have a value"_s);
    EXPECT_EQ(c->QryClientes->state(), DatasetState::Insert);

    messages.clear();
    typeInto(c->DbEditNome, u"Bruno"_s);
    typeInto(c->DbDateCadastro, u"31022026"_s);
    QTest::keyClick(c->DbDateCadastro, Qt::Key_Return);
    EXPECT_EQ(errors(), u"'31/02/2026' não é uma data válida."_s);
    EXPECT_TRUE(c->DbDateCadastro->hasFocus());
    EXPECT_EQ(c->QryClientes->state(), DatasetState::Insert);
    EXPECT_EQ(sql(u"SELECT COUNT(*) FROM Clientes"_s), u"1"_s);
}

// The list shows only customers above 0; Ctrl+Delete removes one once
// the operator confirms.
TEST_F(Clientes, ListShowsCustomersAboveZeroAndDeletesOnConfirm)
{
    exec(u"INSERT INTO Clientes (Cod, Nome, Ativo) VALUES (0, 'Zero', 1), (-3, 'Abaixo', 1), (7, 'Bruna', 1)"_s);
    TFClientes* c = openClientes();
    EXPECT_EQ(names(c->DbGrid1), (QStringList{u"Bruna"_s, u"CONSUMIDOR"_s}));
    EXPECT_EQ(cell(c->DbGrid1, 0, 0), u"7"_s);

    for (const bool confirmed : {false, true}) {
        messages.answer(confirmed);
        c->DbGrid1->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(c->DbGrid1, Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(sql(u"SELECT COUNT(*) FROM Clientes WHERE Cod = 7"_s), confirmed ? u"0"_s : u"1"_s);
    }
    EXPECT_EQ(messages.texts(), (QStringList{u"Delete record?"_s, u"Delete record?"_s}));
    EXPECT_EQ(sql(u"SELECT COUNT(*) FROM Clientes WHERE Cod <= 0"_s), u"2"_s);
}

// Another terminal changed the customer while it was being edited here:
// the save is refused with the message, the stored row keeps the other
// terminal's values and the screen shows them. A delete of a customer
// changed elsewhere is refused the same way.
TEST_F(Clientes, ASaveOrDeleteOfACustomerChangedElsewhereIsRefusedAndReadAgain)
{
    TFClientes* c = openClientes();
    typeInto(c->DbEditFone, u"3030-4040"_s);
    Tab->ADOConnection1->exec(u"UPDATE Clientes SET Nome = 'CONSUMIDOR FINAL', Fone = '9999-0000' WHERE Cod = 1"_s);
    click(c, "ButSalvar");
    EXPECT_EQ(errors(), u"O registro foi alterado em outra tela ou outro terminal; ele será lido novamente"_s);
    EXPECT_EQ(sql(u"SELECT Nome || '|' || Fone FROM Clientes WHERE Cod = 1"_s), u"CONSUMIDOR FINAL|9999-0000"_s);
    EXPECT_EQ(c->QryClientes->state(), DatasetState::Browse);
    EXPECT_EQ(c->DbEditNome->text(), u"CONSUMIDOR FINAL"_s);
    EXPECT_EQ(c->DbEditFone->text(), u"9999-0000"_s);
    EXPECT_EQ(names(c->DbGrid1), (QStringList{u"CONSUMIDOR FINAL"_s}));

    // Read again, the next save goes through.
    messages.clear();
    retype(c->DbEditFone, u"3030-4040"_s);
    click(c, "ButSalvar");
    EXPECT_EQ(errors(), QString());
    EXPECT_EQ(sql(u"SELECT Nome || '|' || Fone FROM Clientes WHERE Cod = 1"_s), u"CONSUMIDOR FINAL|3030-4040"_s);

    Tab->ADOConnection1->exec(u"UPDATE Clientes SET Fone = '1111-2222' WHERE Cod = 1"_s);
    messages.answer(true);
    c->DbGrid1->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(c->DbGrid1, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(messages.texts(), (QStringList{u"Delete record?"_s, u"O registro foi alterado em outra tela ou outro terminal; ele será lido novamente"_s}));
    EXPECT_EQ(sql(u"SELECT Fone FROM Clientes WHERE Cod = 1"_s), u"1111-2222"_s);
    EXPECT_EQ(c->DbEditFone->text(), u"1111-2222"_s);
}

// "Bairro +" and "Cidade +" open their registers once, as screens of the
// customer screen: what is saved there shows in the combos at once, and
// they close with it. From the menu the register then opens anew.
TEST_F(Clientes, LabelsOpenTheRegistersThatCloseWithTheCustomerScreen)
{
    TFClientes* c = openClientes();
    struct Case
    {
        widgets::LinkLabel* label;
        const char* className;
    };
    QList<QPointer<ui::Screen>> opened;
    for (const Case& k : {Case{c->LabelBairro, "TFBairro"}, Case{c->LabelCidade, "TFCidade"}}) {
        SCOPED_TRACE(k.className);
        clickLabel(k.label);
        ui::Screen* screen = instance(k.className);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(qobject_cast<QMdiSubWindow*>(screen->parentWidget())->mdiArea(), menu->frame());
        clickLabel(k.label);
        EXPECT_EQ(instance(k.className), screen);
        opened.append(screen);
    }
    EXPECT_EQ(ui::screens().openScreens().size(), 3);

    // A neighbourhood saved in the register is offered by the customer screen.
    ui::Screen* bairro = opened.first();
    click(bairro, "ButNovo");
    QTest::keyClicks(child<QWidget>(bairro, "DbEditNome"), u"Água Verde"_s);
    click(bairro, "ButSalvar");
    EXPECT_EQ(c->DbLookupBairro->findText(u"Água Verde"_s), 0);

    QTest::keyClick(c->DbEditNome, Qt::Key_Escape);
    flushDeletions();
    EXPECT_EQ(instance("TFClientes"), nullptr);
    for (const QPointer<ui::Screen>& screen : opened)
        EXPECT_TRUE(screen.isNull());
    EXPECT_TRUE(ui::screens().openScreens().isEmpty());

    ui::Screen* fresh = choose("mnBairro");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(instance("TFBairro"), fresh);
}

// Esc closes the screen whatever the state: the customer query is closed
// and a new customer still pending is not saved.
TEST_F(Clientes, EscapeClosesAndDropsAPendingCustomer)
{
    TFClientes* c = openClientes();
    click(c, "ButNovo");
    QTest::keyClicks(c->DbEditNome, u"Carla"_s);
    QPointer<db::Dataset> query = c->QryClientes;
    bool closed = false;
    query->afterClose = [&](db::Dataset&) { closed = true; };
    QTest::keyClick(c->DbEditNome, Qt::Key_Escape);
    flushDeletions();
    EXPECT_EQ(instance("TFClientes"), nullptr);
    EXPECT_TRUE(query.isNull());
    EXPECT_TRUE(closed);
    EXPECT_EQ(sql(u"SELECT COUNT(*) FROM Clientes"_s), u"1"_s);
    EXPECT_EQ(errors(), QString());
}

} // namespace
