// The numbers the registers check on save without refusing them: a CPF or
// CNPJ that does not check (customers, salespeople, the company) and a
// barcode with a wrong check digit (products) are asked about; "Não" keeps
// the row in editing, "Sim" saves it as typed.
#include "support/ProgramFixture.h"

#include "platform/widgets/DbEdit.h"
#include "registers/Clientes.h"
#include "registers/Empresa.h"
#include "registers/Produtos.h"
#include "registers/Vendedor.h"

using namespace Qt::StringLiterals;
using db::DatasetState;
using Kind = ui::ScriptedMessages::Message::Kind;

namespace {

class CheckedNumbers : public ProgramTest
{
protected:
    QStringList questions() const
    {
        QStringList asked;
        for (const auto& m : messages.shown())
            if (m.kind == Kind::Question)
                asked << m.text;
        return asked;
    }
    static QString taxQuestion(const QString& typed)
    {
        return u"O CPF/CNPJ %1 não é válido. Gravar assim mesmo?"_s.arg(typed);
    }
};

// Every number of the table typed as a new customer's "CPF / CNPJ": the
// invalid ones, and only they, are asked about; each is saved as typed.
TEST_F(CheckedNumbers, CustomersAreAskedExactlyAboutTheInvalidNumbers)
{
    struct Case
    {
        const char16_t* typed;
        bool valid;
    };
    const Case cases[] = {
        {u"529.982.247-25", true},     {u"52998224725", true},        {u"11.222.333/0001-81", true},
        {u"11222333000181", true},     {u"12.ABC.345/01DE-35", true}, {u"12ABC34501DE35", true},
        {u"529.982.247-24", false},    {u"52998224724", false},       {u"111.111.111-11", false},
        {u"11.222.333/0001-80", false}, {u"12.ABC.345/01DE-53", false}, {u"12ABC34501DE3", false},
    };
    TFClientes* c = openFromMenu<TFClientes>("mnClientes");
    ASSERT_NE(c, nullptr);
    int n = 0;
    for (const Case& k : cases) {
        const QString typed = QString::fromUtf16(k.typed);
        SCOPED_TRACE(typed.toStdString());
        messages.clear();
        const QString name = u"Cliente %1"_s.arg(++n);
        click(c, "ButNovo");
        typeInto(c->DbEditNome, name);
        typeInto(c->DbEditCpf, typed);
        if (!k.valid) {
            // "Não": nothing saved, the customer still being typed.
            messages.answer(false);
            click(c, "ButSalvar");
            EXPECT_EQ(questions(), QStringList{taxQuestion(typed)});
            EXPECT_EQ(c->QryClientes->state(), DatasetState::Insert);
            EXPECT_EQ(sql(u"SELECT count(*) FROM Clientes WHERE Nome = ?1"_s, {name}), u"0"_s);
            messages.answer(true);
        }
        click(c, "ButSalvar");
        EXPECT_EQ(questions().size(), k.valid ? 0 : 2);
        EXPECT_EQ(c->QryClientes->state(), DatasetState::Browse);
        EXPECT_EQ(sql(u"SELECT Cpf FROM Clientes WHERE Nome = ?1"_s, {name}), typed);
    }
    // An empty number is no question; a stored one is never rewritten.
    messages.clear();
    click(c, "ButNovo");
    typeInto(c->DbEditNome, u"Sem documento"_s);
    click(c, "ButSalvar");
    EXPECT_TRUE(questions().isEmpty());
    EXPECT_EQ(sql(u"SELECT Cpf FROM Clientes WHERE Nome = 'Sem documento'"_s), u"NULL"_s);
}

TEST_F(CheckedNumbers, ASalespersonsCpfIsAskedAboutAndSavedAsTypedOnSim)
{
    exec(u"INSERT INTO Conta1 (Cod, Nome, Ativo, CdTipo) VALUES (1, 'Receitas', 1, 2)"_s);
    exec(u"INSERT INTO Conta2 (Cod, Nome, CDConta1, Ativo, CdTipo) VALUES (10, 'Vendas', 1, 1, 2)"_s);
    exec(u"INSERT INTO Vendedor (Cod, Nome, NomePedido, Conta1, Conta2, CPF, Ativo) "
         "VALUES (1, 'Maria Souza', 'MARIA', 1, 10, '123', 1)"_s);
    TFVendedor* v = openFromMenu<TFVendedor>("mnVendedor");
    ASSERT_NE(v, nullptr);
    auto* cpf = child<widgets::DbEdit>(v, "DbEditCPF");
    ASSERT_NE(cpf, nullptr);
    retype(cpf, u"529.982.247-26"_s);
    messages.answer(false);
    click(v, "ButSalvar");
    EXPECT_EQ(questions(), QStringList{taxQuestion(u"529.982.247-26"_s)});
    EXPECT_EQ(v->TbVendedor->state(), DatasetState::Edit);
    EXPECT_EQ(sql(u"SELECT CPF FROM Vendedor WHERE Cod = 1"_s), u"123"_s);
    messages.answer(true);
    click(v, "ButSalvar");
    EXPECT_EQ(v->TbVendedor->state(), DatasetState::Browse);
    EXPECT_EQ(sql(u"SELECT CPF FROM Vendedor WHERE Cod = 1"_s), u"529.982.247-26"_s);

    // A right one goes without a question.
    messages.clear();
    retype(cpf, u"529.982.247-25"_s);
    click(v, "ButSalvar");
    EXPECT_TRUE(questions().isEmpty());
    EXPECT_EQ(sql(u"SELECT CPF FROM Vendedor WHERE Cod = 1"_s), u"529.982.247-25"_s);
}

// The company's data, PIX key included, on its own screen; the CNPJ is
// checked like the others and the printouts' copy of the row follows.
TEST_F(CheckedNumbers, TheCompanysCnpjAndPixKeyOnItsScreen)
{
    TFEmpresa* e = openFromMenu<TFEmpresa>("mnEmpresa");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->windowTitle(), u"Dados da Empresa"_s);
    EXPECT_EQ(e->DbEditNome->text(), u"Nome da Empresa"_s);
    retype(e->DbEditCnpj, u"11.222.333/0001-82"_s);
    retype(e->DbEditChavePix, u"loja@exemplo.com.br"_s);
    retype(e->DbEditCidade, u"São Paulo"_s);
    messages.answer(false);
    click(e, "ButSalvar");
    EXPECT_EQ(questions(), QStringList{taxQuestion(u"11.222.333/0001-82"_s)});
    EXPECT_EQ(e->TbOstrel->state(), DatasetState::Edit);
    EXPECT_EQ(sql(u"SELECT Cnpj FROM Ostrel"_s), u""_s);
    retype(e->DbEditCnpj, u"12.ABC.345/01DE-35"_s);
    click(e, "ButSalvar");
    EXPECT_EQ(questions().size(), 1);
    EXPECT_EQ(e->TbOstrel->state(), DatasetState::Browse);
    EXPECT_EQ(joined(u"SELECT Cnpj, ChavePix, Cidade FROM Ostrel"_s), u"12.ABC.345/01DE-35|loja@exemplo.com.br|São Paulo"_s);
    EXPECT_EQ(tab->TbOstrel->field(u"ChavePix"_s).asString(), u"loja@exemplo.com.br"_s);
}

// A 13-digit barcode is a product code; a wrong check digit is asked about.
TEST_F(CheckedNumbers, TheProductScreenSavesABarcodeAndAsksAboutAWrongCheckDigit)
{
    TFProdutos* p = openFromMenu<TFProdutos>("mnProdutos");
    ASSERT_NE(p, nullptr);
    click(p, "ButNovo");
    typeInto(p->DbEditCod, u"7891234567895"_s);
    typeInto(p->DbEditNome, u"Café Torrado 500 g"_s);
    click(p, "ButSalvar");
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_EQ(sql(u"SELECT Cod FROM Produtos WHERE Nome = 'Café Torrado 500 g'"_s), u"7891234567895"_s);

    const QString question = u"O código de barras 7891234567890 tem o dígito verificador errado. Gravar assim mesmo?"_s;
    click(p, "ButNovo");
    typeInto(p->DbEditCod, u"7891234567890"_s);
    typeInto(p->DbEditNome, u"Café Solúvel"_s);
    messages.answer(false);
    click(p, "ButSalvar");
    EXPECT_EQ(questions(), QStringList{question});
    EXPECT_EQ(p->QryEdita->state(), DatasetState::Insert);
    EXPECT_EQ(sql(u"SELECT count(*) FROM Produtos WHERE Nome = 'Café Solúvel'"_s), u"0"_s);
    messages.answer(true);
    click(p, "ButSalvar");
    EXPECT_EQ(p->QryEdita->state(), DatasetState::Browse);
    EXPECT_EQ(sql(u"SELECT Cod FROM Produtos WHERE Nome = 'Café Solúvel'"_s), u"7891234567890"_s);

    // Codes of other lengths are plain codes.
    messages.clear();
    click(p, "ButNovo");
    typeInto(p->DbEditCod, u"78912345678901"_s);
    typeInto(p->DbEditNome, u"Chá"_s);
    click(p, "ButSalvar");
    EXPECT_TRUE(questions().isEmpty());
    EXPECT_EQ(sql(u"SELECT Cod FROM Produtos WHERE Nome = 'Chá'"_s), u"78912345678901"_s);
}

} // namespace
