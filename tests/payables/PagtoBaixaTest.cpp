// The settlement screen, driven through the main window: the open
// instalments and what they add up to, a settlement that books the cash
// debit and pays the instalment, whole or not at all, a correction saved
// without paying, and the refusals, a closed cash period among them.
#include "support/FailingWrites.h"
#include "payables/PayablesFixture.h"

#include "payables/PagtoBaixa.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/widgets/CountPanel.h"
#include "platform/widgets/DbCalcEdit.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbLookupComboBox.h"
#include "platform/widgets/DbNavigator.h"
#include "platform/widgets/DbText.h"

using namespace Qt::StringLiterals;

namespace {

class PagtoBaixa : public PayablesScreenTest
{
protected:
    void SetUp() override
    {
        PayablesScreenTest::SetUp();
        addInstalments();
    }
    TFPagtoBaixa* openBaixa() { return openScreen<TFPagtoBaixa>("mnBaixa"); }
    static void pay(TFPagtoBaixa* b, const QDate& date)
    {
        retype(b->DbDatePgto, digits(date));
        leave(b->DbDatePgto);
    }
    QStringList tables() { return dump(u"Caixa"_s) + dump(u"Pagtos"_s); }

    const QDate today = QDate::currentDate();
};

TEST_F(PagtoBaixa, ShowsTheOpenInstalmentsAndWhatTheyAddUpTo)
{
    TFPagtoBaixa* b = openBaixa();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->windowTitle(), u"Baixa de Contas a Pagar ( - )"_s);
    expectToolbar({{b->ButNovasParcelas, 64, u"Novas Parcelas"_s, u"Novas Parcelas"_s},
                   {b->ButCancelar, 23, {}, u"Cancelar"_s},
                   {b->ButSalvar, 6, {}, u"Salvar"_s},
                   {b->ButSair, 77, u"Sair"_s, u"Sair"_s}});
    expectLabels(b, {{u"Conta 1"_s, b->DbEditConta1}, {u"Forma Pagto +"_s, b->LookupFormaPgto}, {u"Reg"_s, b->DbEditReg},
                     {u"Data Registro"_s, b->DbDateReg}, {u"Data Vcto"_s, b->DbDateVcto}, {u"Data Pagto"_s, b->DbDatePgto},
                     {u"Valor"_s, b->DbCalcValor}, {u"Juros"_s, b->DbCalcJuros}, {u"Desconto"_s, b->DbCalcDesconto},
                     {u"Total"_s, b->DbCalcTotal}, {u"Obs"_s, b->DbEditObs}, {u"Total a Pagar"_s, b->DbCalcTotalPagar}});

    QStringList titles;
    for (int c = 0; c < b->DBGrid1->model()->columnCount(); ++c)
        titles << b->DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{u"Doc"_s, u"Cedente"_s, u"Conta 1"_s, u"Conta 2"_s, u"DataVcto"_s, u"Parcela"_s, u"Valor"_s}));
    EXPECT_EQ(listed(b->DBGrid1, 6), (QStringList{u"100,00"_s, u"80,00"_s, u"250,00"_s}));
    EXPECT_EQ(b->DbTextCedente->text(), u"Distribuidora Sul"_s);
    EXPECT_EQ(b->DbTextParcela->text(), u"1/2"_s);
    EXPECT_EQ(b->DbEditConta1->text(), u"Despesas"_s);
    EXPECT_EQ(b->DbEditConta2->text(), u"Fornecedores"_s);
    EXPECT_EQ(b->DbEditConta3->text(), u"Mercadorias"_s);
    EXPECT_EQ(b->LookupFormaPgto->currentText(), u"Boleto"_s);
    EXPECT_EQ(b->DbCalcTotal->text(), u"100,00"_s);
    EXPECT_EQ(b->DbCalcTotalPagar->text(), u"430,00"_s);
    EXPECT_EQ(b->Panel1->text(), u"3"_s);
    EXPECT_FALSE(b->ButSalvar->isEnabled());
    EXPECT_FALSE(b->ButCancelar->isEnabled());
    EXPECT_TRUE(b->DBGrid1->isEnabled());

    clickRow(b->DBGrid1, 1);
    EXPECT_EQ(b->DbTextCedente->text(), u"Papelaria Central"_s);
    EXPECT_EQ(b->DbEditConta2->text(), u"Impostos"_s);
    EXPECT_EQ(b->DbEditConta3->text(), QString());

    // "Novas Parcelas" opens the entry screen, which closes with this one.
    click(b, "ButNovasParcelas");
    EXPECT_NE(instance("TFPagtoParcelas"), nullptr);
    b->closeScreen();
    flushDeletions();
    EXPECT_EQ(instance("TFPagtoParcelas"), nullptr);
}

// 100,00 + 2,50 - 1,00 paid today: one open debit of 101,50 under the
// instalment's accounts and payment form; the instalment paid leaves the
// list, the total to pay and the count. While the row is edited the list,
// the navigator and "Novas Parcelas" wait.
TEST_F(PagtoBaixa, SettlingAnInstalmentBooksTheDebitAndPaysIt)
{
    TFPagtoBaixa* b = openBaixa();
    typeInto(b->DbCalcJuros, u"2,50"_s);
    EXPECT_EQ(b->TbPgto->state(), db::DatasetState::Edit);
    EXPECT_TRUE(b->ButSalvar->isEnabled());
    EXPECT_FALSE(b->DBGrid1->isEnabled());
    EXPECT_FALSE(b->DbNavigator1->isEnabled());
    EXPECT_FALSE(b->ButNovasParcelas->isEnabled());
    leave(b->DbCalcJuros);
    typeInto(b->DbCalcDesconto, u"1,00"_s);
    leave(b->DbCalcDesconto);
    EXPECT_EQ(b->DbCalcTotal->text(), u"101,50"_s);
    pay(b, today); // before the due date: a notice, nothing more
    EXPECT_EQ(messages.texts(), QStringList{u"Data de vencimento > que data do pagamento !"_s});
    messages.clear();
    click(b, "ButSalvar");
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'\n').toStdString();

    EXPECT_EQ(dump(u"Caixa"_s),
              QStringList{u"1|%1|NF200|Distribuidora Sul|Compra|4|12|30|2|3|NULL|1015000|NULL|0"_s.arg(sqlDate(today))});
    EXPECT_EQ(joined(u"SELECT PgtoOk, DataPgto, Juros, Desconto FROM Pagtos WHERE Reg = 101 ORDER BY Reg"_s, {}, u" "_s),
              u"1 %1 2.5 1.0"_s.arg(sqlDate(today)));
    EXPECT_EQ(listed(b->DBGrid1, 6), (QStringList{u"80,00"_s, u"250,00"_s}));
    EXPECT_EQ(b->DbCalcTotalPagar->text(), u"330,00"_s);
    EXPECT_EQ(b->Panel1->text(), u"2"_s);
    EXPECT_EQ(b->TbPgto->state(), db::DatasetState::Browse);
    EXPECT_TRUE(b->DBGrid1->isEnabled());
}

// Saved without a payment date, a corrected instalment stays open and
// listed; nothing goes into the cash book. Refused saves keep the edits and
// put the focus on the entry to correct.
TEST_F(PagtoBaixa, CorrectionsAndRefusals)
{
    TFPagtoBaixa* b = openBaixa();
    clickRow(b->DBGrid1, 1);
    const struct { QWidget* control; QString typed; QString message; } refused[] = {
        {b->DbCalcValor, u"0"_s, u"O Valor deve ser  maior que zero!"_s},
        {b->DbCalcJuros, u"-1"_s, u"O Juro deve ser  maior que zero!"_s},
        {b->DbCalcDesconto, u"-1"_s, u"O Desconto deve ser  maior que zero!"_s},
        {b->DbDatePgto, digits(today.addDays(1)), u"A data não pode ser superior a de hoje!"_s},
        {b->DbDateVcto, digits(today.addDays(-31)), u"Data de entrega > que data do vencimento !"_s},
    };
    const QStringList before = tables();
    for (const auto& r : refused) {
        SCOPED_TRACE(r.message.toStdString());
        retype(static_cast<QLineEdit*>(r.control), r.typed);
        leave(r.control);
        messages.clear();
        click(b, "ButSalvar");
        EXPECT_EQ(messages.texts(), QStringList{r.message});
        EXPECT_EQ(QApplication::focusWidget(), r.control);
        EXPECT_EQ(tables(), before);
        EXPECT_EQ(b->TbPgto->state(), db::DatasetState::Edit);
        click(b, "ButCancelar");
        EXPECT_EQ(b->TbPgto->state(), db::DatasetState::Browse);
    }

    messages.clear();
    retype(b->DbCalcValor, u"90"_s);
    leave(b->DbCalcValor);
    click(b, "ButSalvar");
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(dump(u"Caixa"_s), QStringList());
    EXPECT_EQ(joined(u"SELECT Valor, PgtoOk, DataPgto FROM Pagtos WHERE Reg = 103 ORDER BY Reg"_s, {}, u" "_s, u","_s, u"-"_s), u"90.0 0 -"_s);
    EXPECT_EQ(listed(b->DBGrid1, 6), (QStringList{u"100,00"_s, u"90,00"_s, u"250,00"_s}));
    EXPECT_EQ(b->DbCalcTotalPagar->text(), u"440,00"_s);
}

// A settlement made to fail after its cash row leaves neither; the row
// stays in edit as the operator left it, and once the cause is gone the
// same save pays it.
TEST_F(PagtoBaixa, ASettlementThatFailsLeavesNeitherRow)
{
    TFPagtoBaixa* b = openBaixa();
    const QStringList before = tables();
    FailingWrites fault(connection(), u"UPDATE ON Pagtos"_s);
    pay(b, today);
    messages.clear();
    click(b, "ButSalvar");
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].kind, ui::ScriptedMessages::Message::Kind::Error);
    EXPECT_TRUE(messages.shown()[0].text.contains(u"falha"_s)) << messages.shown()[0].text.toStdString();
    EXPECT_EQ(tables(), before);
    EXPECT_EQ(b->TbPgto->state(), db::DatasetState::Edit);
    EXPECT_EQ(b->DbDatePgto->text(), shown(today));
    EXPECT_EQ(listed(b->DBGrid1, 6), (QStringList{u"100,00"_s, u"80,00"_s, u"250,00"_s}));
    EXPECT_EQ(b->DbCalcTotalPagar->text(), u"430,00"_s);

    fault.stop();
    messages.clear();
    click(b, "ButSalvar");
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(joined(u"SELECT count(*), sum(Debito) FROM Caixa"_s, {}, u" "_s), u"1 1000000"_s);
    EXPECT_EQ(sql(u"SELECT PgtoOk FROM Pagtos WHERE Reg = 101"_s), u"1"_s);
}

// A payment dated in a cash period already closed is refused, naming the
// period; nothing is written. Dated in the open period it goes through.
TEST_F(PagtoBaixa, APaymentInAClosedPeriodIsRefused)
{
    const QDate start = today.addDays(-60), end = today.addDays(-20);
    exec(u"UPDATE CaixaFech SET DataInicial = '%1' WHERE Ativo = 1;"
         "INSERT INTO CaixaFech (DataInicial, DataFinal, SaldoInicial, VrCreditos, VrDebitos, SaldoFinal, Ativo) "
         "VALUES ('%2', '%3', 0, 0, 0, 0, 0)"_s.arg(sqlDate(end.addDays(1)), sqlDate(start), sqlDate(end)));
    TFPagtoBaixa* b = openBaixa();
    const QStringList before = tables();
    pay(b, end);
    messages.clear();
    click(b, "ButSalvar");
    EXPECT_EQ(messages.texts(),
              QStringList{u"O caixa de %1 a %2 já está fechado: a data do pagamento deve ser posterior a %2!"_s.arg(shown(start), shown(end))});
    EXPECT_EQ(QApplication::focusWidget(), b->DbDatePgto);
    EXPECT_EQ(tables(), before);
    EXPECT_EQ(b->TbPgto->state(), db::DatasetState::Edit);

    pay(b, end.addDays(1));
    messages.clear();
    click(b, "ButSalvar");
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(sql(u"SELECT Data FROM Caixa"_s), sqlDate(end.addDays(1)));
}

// An amount past what money holds shows no total, and its settlement
// is refused, nothing written.
TEST_F(PagtoBaixa, AnAmountPastMoneyShowsNoTotal)
{
    exec(u"UPDATE Pagtos SET Valor = 1e16 WHERE Reg = 101"_s);
    TFPagtoBaixa* b = openBaixa();
    EXPECT_EQ(cell(b->DBGrid1, 0, 6), u"10.000.000.000.000.000,00"_s);
    EXPECT_EQ(b->DbCalcTotal->text(), QString());
    EXPECT_EQ(b->DbCalcTotalPagar->text(), QString());
    const QStringList before = tables();
    pay(b, today);
    messages.clear();
    click(b, "ButSalvar");
    EXPECT_EQ(messages.texts(),
              QStringList{u"O Valor deve ser menor que 100.000.000.000,00: valores maiores não são guardados com exatidão!"_s});
    EXPECT_EQ(tables(), before);
}

// With nothing open the list is empty, the count 0 and the total 0,00.
TEST_F(PagtoBaixa, NothingOpen)
{
    exec(u"UPDATE Pagtos SET PgtoOk = 1"_s);
    TFPagtoBaixa* b = openBaixa();
    EXPECT_EQ(b->DBGrid1->model()->rowCount(), 0);
    EXPECT_EQ(b->Panel1->text(), u"0"_s);
    EXPECT_EQ(b->DbCalcTotalPagar->text(), u"0,00"_s);
    click(b, "ButSalvar");
    EXPECT_TRUE(messages.shown().isEmpty());
}

// With no instalment open the screen edits nothing: a value, a payment
// date and a save write no instalment and no cash debit, with or without
// the date, and "Total a Pagar" stays 0,00.
TEST_F(PagtoBaixa, WithNothingOpenNothingIsTypedNorWritten)
{
    exec(u"UPDATE Pagtos SET PgtoOk = 1"_s);
    TFPagtoBaixa* b = openBaixa();
    const QStringList before = tables();
    for (const bool withPayment : {true, false}) {
        SCOPED_TRACE(withPayment);
        retype(b->DbCalcValor, u"30"_s);
        leave(b->DbCalcValor);
        if (withPayment)
            pay(b, today);
        EXPECT_EQ(b->TbPgto->state(), db::DatasetState::Browse);
        EXPECT_FALSE(b->ButSalvar->isEnabled());
        click(b, "ButSalvar");
        EXPECT_EQ(tables(), before);
        EXPECT_EQ(b->DbCalcTotalPagar->text(), u"0,00"_s);
        EXPECT_EQ(b->Panel1->text(), u"0"_s);
        EXPECT_EQ(b->DBGrid1->model()->rowCount(), 0);
    }
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'\n').toStdString();
}

// Amounts a float would not keep to the cent are refused, nothing written;
// the largest one taken is stored exactly and paid to the cent.
TEST_F(PagtoBaixa, AmountsPastWhatAFloatKeepsToTheCentAreRefused)
{
    TFPagtoBaixa* b = openBaixa();
    const QStringList before = tables();
    const struct { widgets::DbCalcEdit* control; QString message; } refused[] = {
        {b->DbCalcValor, u"O Valor deve ser menor que 100.000.000.000,00: valores maiores não são guardados com exatidão!"_s},
        {b->DbCalcJuros, u"O Juro deve ser menor que 100.000.000.000,00: valores maiores não são guardados com exatidão!"_s},
        {b->DbCalcDesconto, u"O Desconto deve ser menor que 100.000.000.000,00: valores maiores não são guardados com exatidão!"_s},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.message.toStdString());
        retype(r.control, u"99.999.999.999.999,99"_s);
        leave(r.control);
        pay(b, today);
        messages.clear();
        click(b, "ButSalvar");
        EXPECT_EQ(messages.texts(), QStringList{r.message});
        EXPECT_EQ(QApplication::focusWidget(), r.control);
        EXPECT_EQ(tables(), before);
        click(b, "ButCancelar");
    }

    retype(b->DbCalcValor, u"99.999.999.999,99"_s);
    leave(b->DbCalcValor);
    pay(b, today);
    messages.clear();
    click(b, "ButSalvar");
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'\n').toStdString();
    const double stored = connection().scalar(u"SELECT Valor FROM Pagtos WHERE Reg = 101"_s).toReal();
    EXPECT_EQ(db::Money::fromDouble(stored).raw(), 999999999999900);
    EXPECT_EQ(sql(u"SELECT Debito FROM Caixa"_s), u"999999999999900"_s);
}

} // namespace
