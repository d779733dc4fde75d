// The salesperson screen, driven through the main window as the operator
// uses it: neighbourhood and city kept as the text of their code, the three
// account combos whose lists change as the operator goes through them, the
// columns a salesperson must have, and the shared table read again on
// closing.
#include "support/ProgramFixture.h"
#include "support/ScreenChecks.h"

#include "platform/widgets/DbCheckBox.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbLookupComboBox.h"
#include "platform/widgets/DbNavigator.h"
#include "registers/Vendedor.h"

#include <QGroupBox>

#include <functional>

using namespace Qt::StringLiterals;
using db::DatasetState;

namespace {

class Vendedor : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        exec(u"INSERT INTO Bairro (Cod, Nome) VALUES (7, 'Centro'), (3, 'Norte')"_s);
        exec(u"INSERT INTO Cidade (Cod, Nome, CdEstado) VALUES (5, 'Curitiba', 16)"_s);
        // Types: 1 neutral, 2 credit, 3 debit.
        exec(u"INSERT INTO Conta1 (Cod, Nome, Ativo, CdTipo) VALUES "
             "(1, 'Receitas', 1, 2), (2, 'Despesas', 1, 3), (3, 'Geral', 1, 1)"_s);
        exec(u"INSERT INTO Conta2 (Cod, Nome, CDConta1, Ativo, CdTipo) VALUES "
             "(10, 'Vendas balcão', 1, 1, 2), (11, 'Serviços', 1, 1, 1), (14, 'Estornos', 1, 1, 3), "
             "(12, 'Aluguel', 2, 1, 3), (13, 'Outras', 3, 1, 1)"_s);
        exec(u"INSERT INTO Conta3 (Cod, Nome, CdConta2, Ativo, CdTipo) VALUES "
             "(20, 'Dinheiro', 10, 1, 2), (21, 'Cartão', 10, 1, 1), (23, 'Taxas', 10, 1, 3), (22, 'Diversos', 13, 1, 1)"_s);
    }

    TFVendedor* openVendedor() { return openFromMenu<TFVendedor>("mnVendedor"); }
    void addMaria(const QString& accounts)
    {
        exec(u"INSERT INTO Vendedor (Cod, Nome, NomePedido, CdBairro, CdCidade, Conta1, Conta2, Conta3, Ativo) "
             "VALUES (1, 'Maria Souza', 'MARIA', '7', '5', %1, 1)"_s.arg(accounts));
    }
    QString accounts() { return joined(u"SELECT Conta1, Conta2, Conta3 FROM Vendedor ORDER BY Cod"_s, {}, u"|"_s, u","_s, u"-"_s); }
    QString errors() const { return messages.texts().join(u'|'); }
};

// Its toolbar, the labels of its controls (captions only: they open
// nothing) and the order Enter goes through them.
TEST_F(Vendedor, ToolbarLabelsAndOrder)
{
    TFVendedor* v = openVendedor();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->windowTitle(), u"Vendedor"_s);
    using N = widgets::DbNavigator;
    EXPECT_EQ(v->DbNavigator1->visibleButtons(), N::First | N::Prior | N::Next | N::Last);
    EXPECT_EQ(v->DbNavigator1->hint(N::First), u"Primeiro"_s);
    expectToolbar({{v->ButNovo, 1, {}, u"Novo"_s}, {v->ButCancelar, 23, {}, u"Cancelar"_s},
                   {v->ButSalvar, 6, {}, u"Salvar"_s}, {v->ButSair, 77, {}, u"Sair"_s}});
    expectLabels(v, {{u"Cod"_s, v->DbEditCod}, {u"Nome p/ Pedido"_s, v->DbEditNomePedido}, {u"Nome"_s, v->DbEditNome},
                     {u"Endereco"_s, v->DbEditEndereco}, {u"Bairro +"_s, v->DbLookupBairro},
                     {u"Cidade +"_s, v->DbLookupCidade}, {u"CPF"_s, v->DbEditCPF}, {u"Identidade"_s, v->DbEditIdentidade},
                     {u"Fone"_s, v->DbEditFone}, {u"Celular"_s, v->DbEditCelular}, {u"Conta1 +"_s, v->DbLookupConta1},
                     {u"Conta2 +"_s, v->DbLookupConta2}, {u"Conta3 +"_s, v->DbLookupConta3}});
    EXPECT_EQ(v->GroupCaixa->title(), u"Dados para recebimento no caixa"_s);
    for (widgets::DbLookupComboBox* combo : {v->DbLookupConta1, v->DbLookupConta2, v->DbLookupConta3})
        EXPECT_EQ(combo->dropDownRows(), 15);
    EXPECT_EQ(v->DbCheckAtivo->text(), u"Ativo"_s);

    for (QLabel* label : v->findChildren<QLabel*>())
        QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(ui::screens().openScreens().size(), 1);

    expectFocusOrder({v->DbEditCod, v->DbEditNomePedido, v->DbEditNome, v->DbEditEndereco, v->DbLookupBairro,
                      v->DbLookupCidade, v->DbEditCPF, v->DbEditIdentidade, v->DbEditFone, v->DbEditCelular,
                      v->DbCheckAtivo, v->DbGrid1, v->DbLookupConta1, v->DbLookupConta2, v->DbLookupConta3});
}

// A new salesperson: the accounts offered level by level are the neutral
// and credit children of the level above; the chosen codes are stored, the
// neighbourhood and city as the text of theirs. Once the screen is closed
// (a new salesperson still pending is dropped) the shared table has it.
TEST_F(Vendedor, ChosenAccountsNeighbourhoodAndCityAreStored)
{
    tab->TbVendedor->open(); // as the cash receipts screen holds it
    TFVendedor* v = openVendedor();
    click(v, "ButNovo");
    EXPECT_EQ(v->TbVendedor->state(), DatasetState::Insert);
    EXPECT_TRUE(v->DbEditNome->hasFocus());
    EXPECT_FALSE(v->ButNovo->isEnabled());
    EXPECT_TRUE(v->ButSalvar->isEnabled());
    EXPECT_TRUE(v->DbGrid1->isEnabled());
    EXPECT_TRUE(v->DbNavigator1->isEnabled());

    QTest::keyClicks(v->DbEditNome, u"Luis Silva"_s);
    typeInto(v->DbEditNomePedido, u"JOAO DO BALCAO"_s);
    pickItem(v->DbLookupBairro, u"Centro"_s);
    pickItem(v->DbLookupCidade, u"Curitiba"_s);

    v->DbLookupConta1->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(items(v->DbLookupConta1), (QStringList{u"Geral"_s, u"Receitas"_s}));
    pickItem(v->DbLookupConta1, u"Receitas"_s);
    pressTab();
    ASSERT_TRUE(v->DbLookupConta2->hasFocus());
    EXPECT_EQ(items(v->DbLookupConta1), (QStringList{u"Despesas"_s, u"Geral"_s, u"Receitas"_s}));
    EXPECT_EQ(items(v->DbLookupConta2), (QStringList{u"Serviços"_s, u"Vendas balcão"_s}));
    pickItem(v->DbLookupConta2, u"Vendas balcão"_s);
    pressTab();
    EXPECT_EQ(items(v->DbLookupConta2).size(), 5);
    EXPECT_EQ(items(v->DbLookupConta3), (QStringList{u"Cartão"_s, u"Dinheiro"_s}));
    pickItem(v->DbLookupConta3, u"Dinheiro"_s);
    click(v, "ButSalvar");

    EXPECT_EQ(errors(), QString());
    EXPECT_EQ(v->TbVendedor->state(), DatasetState::Browse);
    EXPECT_EQ(joined(u"SELECT Nome, NomePedido, CdBairro, CdCidade FROM Vendedor ORDER BY Cod"_s), u"Luis Silva|JOAO DO BALC|7|5"_s);
    // The codes are kept as text (a server's column is text by its type).
    if (!onServer()) {
        EXPECT_EQ(sql(u"SELECT typeof(CdBairro) FROM Vendedor"_s), u"text"_s);
    }
    EXPECT_EQ(accounts(), u"1|10|20"_s);
    EXPECT_FALSE(tab->TbVendedor->locate(u"Nome"_s, db::Value(u"Luis Silva"_s)));

    click(v, "ButNovo");
    QTest::keyClicks(v->DbEditNome, u"Pendente"_s);
    QTest::keyClick(v->DbEditNome, Qt::Key_Escape);
    flushDeletions();
    EXPECT_EQ(instance("TFVendedor"), nullptr);
    EXPECT_EQ(sql(u"SELECT COUNT(*) FROM Vendedor"_s), u"1"_s);
    EXPECT_TRUE(tab->TbVendedor->isActive());
    EXPECT_EQ(tab->TbVendedor->recordCount(), 1);
    EXPECT_TRUE(tab->TbVendedor->locate(u"Nome"_s, db::Value(u"Luis Silva"_s)));

    // Read again, the row shows the names of what was chosen.
    v = openVendedor();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->DbEditNome->text(), u"Luis Silva"_s);
    for (const auto& [combo, name] : {std::pair{v->DbLookupBairro, u"Centro"_s}, {v->DbLookupCidade, u"Curitiba"_s},
                                      {v->DbLookupConta1, u"Receitas"_s}, {v->DbLookupConta2, u"Vendas balcão"_s},
                                      {v->DbLookupConta3, u"Dinheiro"_s}})
        EXPECT_EQ(combo->currentText(), name) << combo->objectName().toStdString();
}

// A stored salesperson shows the names of its neighbourhood, city and
// accounts, a debit account too; only while the operator is in an account
// combo does its list hold just what a cash credit may be booked under.
TEST_F(Vendedor, StoredRowShowsItsNamesAndOnlyCreditAccountsWhileInTheCombo)
{
    addMaria(u"2, 12, NULL"_s);
    TFVendedor* v = openVendedor();
    const auto shown = [v] {
        return QStringList{v->DbLookupBairro->currentText(), v->DbLookupCidade->currentText(),
                           v->DbLookupConta1->currentText(), v->DbLookupConta2->currentText(),
                           v->DbLookupConta3->currentText()}
            .join(u'|');
    };
    EXPECT_EQ(shown(), u"Centro|Curitiba|Despesas|Aluguel|"_s);

    v->DbLookupConta1->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(v->DbLookupConta1->currentText(), QString());
    pressTab();
    EXPECT_EQ(v->DbLookupConta1->currentText(), u"Despesas"_s);
    EXPECT_EQ(items(v->DbLookupConta2), QStringList{}); // Despesas has no credit children
    pressTab();
    EXPECT_EQ(shown(), u"Centro|Curitiba|Despesas|Aluguel|"_s);
    EXPECT_EQ(v->TbVendedor->state(), DatasetState::Browse);
}

// Choosing on a level empties the levels below it: another level-2 account
// empties level 3; another level-1 account empties levels 2 and 3, and
// saving is refused until a level-2 account is chosen again.
TEST_F(Vendedor, AnotherAccountEmptiesTheLevelsBelowAndSavingWaitsForLevel2)
{
    addMaria(u"1, 10, 20"_s);
    TFVendedor* v = openVendedor();
    EXPECT_EQ(v->DbLookupConta3->currentText(), u"Dinheiro"_s);

    pickItem(v->DbLookupConta2, u"Serviços"_s);
    EXPECT_EQ(v->DbLookupConta2->currentText(), u"Serviços"_s);
    EXPECT_EQ(v->DbLookupConta3->currentIndex(), -1);
    EXPECT_EQ(v->DbLookupConta1->currentText(), u"Receitas"_s);

    pickItem(v->DbLookupConta1, u"Geral"_s);
    EXPECT_EQ(v->DbLookupConta1->currentText(), u"Geral"_s);
    EXPECT_EQ(v->DbLookupConta2->currentIndex(), -1);
    EXPECT_EQ(v->DbLookupConta3->currentIndex(), -1);
    click(v, "ButSalvar");
    EXPECT_EQ(errors(), u"Field 'Conta2' must have a value"_s);
    EXPECT_EQ(v->TbVendedor->state(), DatasetState::Edit);
    EXPECT_EQ(accounts(), u"1|10|20"_s);

    messages.clear();
    pressTab();
    EXPECT_EQ(items(v->DbLookupConta2), QStringList{u"Outras"_s});
    pickItem(v->DbLookupConta2, u"Outras"_s);
    click(v, "ButSalvar");
    EXPECT_EQ(errors(), QString());
    EXPECT_EQ(accounts(), u"3|13|-"_s);
}

// Choosing an account under one that is not shown (its parent was
// deleted from the chart) sends the operator back to the level above and
// leaves the choice empty.
TEST_F(Vendedor, ChoosingUnderAnAccountNotShownGoesBackToTheLevelAbove)
{
    struct Case
    {
        const char* name;
        const char* deleted;
        int level; // chosen on
        const char* item;
        const char* stored; // after saving
        const char* refusal;
    } cases[] = {
        {"level 2", "DELETE FROM Conta1 WHERE Cod = 1", 2, "Serviços", "1|10|20", "Field 'Conta2' must have a value"},
        {"level 3", "DELETE FROM Conta2 WHERE Cod = 10", 3, "Cartão", "1|10|-", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(u"DELETE FROM Vendedor"_s);
        addMaria(u"1, 10, 20"_s);
        exec(QString::fromLatin1(c.deleted));
        TFVendedor* v = openVendedor();
        widgets::DbLookupComboBox* chosen = c.level == 2 ? v->DbLookupConta2 : v->DbLookupConta3;
        widgets::DbLookupComboBox* above = c.level == 2 ? v->DbLookupConta1 : v->DbLookupConta2;
        EXPECT_EQ(above->currentIndex(), -1);
        pickItem(chosen, QString::fromUtf8(c.item));
        EXPECT_TRUE(above->hasFocus());
        EXPECT_EQ(chosen->currentIndex(), -1);
        EXPECT_EQ(v->DbLookupConta3->currentIndex(), -1);
        click(v, "ButSalvar");
        EXPECT_EQ(accounts(), QString::fromLatin1(c.stored));
        EXPECT_EQ(errors(), QString::fromLatin1(c.refusal));
        messages.clear();
        click(v, "ButSair");
        flushDeletions();
        ASSERT_EQ(instance("TFVendedor"), nullptr);
        exec(u"DELETE FROM Conta1 WHERE Cod = 1; INSERT INTO Conta1 (Cod, Nome, Ativo, CdTipo) VALUES (1, 'Receitas', 1, 2)"_s);
        exec(u"DELETE FROM Conta2 WHERE Cod = 10; "
             "INSERT INTO Conta2 (Cod, Nome, CDConta1, Ativo, CdTipo) VALUES (10, 'Vendas balcão', 1, 1, 2)"_s);
    }
}

// Saving names the first column still missing, in the table's order:
// Nome, NomePedido, Conta1, Conta2; the level-3 account may stay empty.
TEST_F(Vendedor, SavingAsksForTheRequiredColumnsInOrder)
{
    TFVendedor* v = openVendedor();
    click(v, "ButNovo");
    const struct
    {
        std::function<void()> fill;
        QString refusal;
    } steps[] = {
        {[] {}, u"Field 'Nome' must have a value"_s},
        {[v] { typeInto(v->DbEditNome, u"Ana"_s); }, u"Field 'NomePedido' must have a value"_s},
        {[v] { typeInto(v->DbEditNomePedido, u"ANA"_s); }, u"Field 'Conta1' must have a value"_s},
        {[v] { pickItem(v->DbLookupConta1, u"Receitas"_s); }, u"Field 'Conta2' must have a value"_s},
        {[v] { pickItem(v->DbLookupConta2, u"Vendas balcão"_s); }, QString()},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.refusal.toStdString());
        messages.clear();
        step.fill();
        click(v, "ButSalvar");
        EXPECT_EQ(errors(), step.refusal);
        EXPECT_EQ(v->TbVendedor->state(), step.refusal.isEmpty() ? DatasetState::Browse : DatasetState::Insert);
    }
    EXPECT_EQ(accounts(), u"1|10|-"_s);
}

} // namespace
