// The instalment entry screen, driven through the main window: the series
// entered with the keyboard and the lists, the total and last due date
// shown before the launch, the launch and what it leaves on the screen,
// and the refusals.
#include "payables/PayablesFixture.h"

#include "payables/PagtoParcelas.h"
#include "platform/widgets/CalcEdit.h"
#include "platform/widgets/CountPanel.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbLookupComboBox.h"
#include "platform/widgets/LinkLabel.h"
#include "platform/widgets/SpinEdit.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {

// The helpers here work through real key and mouse events, so the screen's own handlers for
// editing, leaving a field and clicking run just as they do for an operator.
class PagtoParcelas : public PayablesScreenTest
{
protected:
    TFPagtoParcelas* openParcelas() { return openScreen<TFPagtoParcelas>("mnParcelas"); }

    // Ctrl+A selects the count in place, so the digits replace it; without it a 3 typed beside the
    // opening 1 would make 13 or 31. The focus stays in the field: a caller that needs the editing
    // ended has to leave it.
    static void setCount(TFPagtoParcelas* p, int count)
    {
        p->RxSpin->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(p->RxSpin, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(p->RxSpin, QString::number(count));
    }
    // Everything but the count, the period and the dates.
    static void fillSeries(TFPagtoParcelas* p, const QString& value = u"100,00"_s)
    {
        // Typed in lower case on purpose: the monthly test expects the field to hold NF-123.
        typeInto(p->EditDoc, u"nf-123"_s);
        pickItem(p->LookupFornecedor, u"Distribuidora Sul"_s);
        // The level-1 account goes first, because the level-2 list offers the accounts under the
        // one chosen; in the other order "Fornecedores" might not be there to pick.
        pickItem(p->LookupConta1, u"Despesas"_s);
        pickItem(p->LookupConta2, u"Fornecedores"_s);
        pickItem(p->LookupFormaPgto, u"Boleto"_s);
        retype(p->RxCalcEdit1, value);
        // Leaving the field ends the edit, so that the total is up to date when a test reads it
        // straight after this helper.
        leave(p->RxCalcEdit1);
    }
    void launch(TFPagtoParcelas* p) { QTest::mouseClick(p->ButLancar, Qt::LeftButton); }
};

TEST_F(PagtoParcelas, OpensReadyForASeries)
{
    // Seeded before the screen opens, so the grid finds the rows on its first read. A2 has the
    // higher Reg but the earlier due date, which tells an order by date from one by Reg. PAGA is
    // due first of the three, but PgtoOk is 1, so it must be absent from both the list and the
    // count.
    exec(u"INSERT INTO Pagtos (Reg, Doc, CdCedente, CdConta1, CdConta2, Parcela, Valor, DataVcto, PgtoOk) VALUES "
         "(1, 'A1', 7, 4, 12, '1/1', 10, '2026-03-01 00:00:00', 0), (2, 'A2', 8, 5, 14, '1/1', 1234.5, '2026-02-01 00:00:00', 0), "
         "(3, 'PAGA', 8, 5, 14, '1/1', 5, '2026-01-01 00:00:00', 1)"_s);
    TFPagtoParcelas* p = openParcelas();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->windowTitle(), u"Laçamento de Contas a Vencer"_s);
    expectLabels(p, {{u"Qtd. Pcs"_s, p->RxSpin}, {u"Doc"_s, p->EditDoc}, {u"Cedente +"_s, p->LookupFornecedor},
                     {u"Conta 1 +"_s, p->LookupConta1}, {u"Conta 2 +"_s, p->LookupConta2}, {u"Conta 3 +"_s, p->LookupConta3},
                     {u"Forma Pagto +"_s, p->LookupFormaPgto}, {u"Data Registro"_s, p->DateEdit1},
                     {u"Data 1º Vcto"_s, p->DateEdit2}, {u"Valor"_s, p->RxCalcEdit1}, {u"Total"_s, p->CurrencyEdit2},
                     {u"Obs"_s, p->EditObs}, {u"Data Ultimo Vcto"_s, p->DateEdit3}});
    EXPECT_EQ(p->RxSpin->value(), 1);
    EXPECT_EQ(p->DateEdit1->date(), QDate::currentDate());
    EXPECT_EQ(p->DateEdit2->date(), QDate::currentDate());
    // With one instalment the last due date is the first one, so the three dates agree; for the
    // same reason there is nothing to space and the period group is disabled.
    EXPECT_EQ(p->DateEdit3->date(), QDate::currentDate());
    EXPECT_FALSE(p->RadioGroup1->isEnabled());
    EXPECT_EQ(p->Periods->checkedButton()->text(), u"Mes"_s);
    EXPECT_TRUE(p->CurrencyEdit2->isReadOnly());
    EXPECT_TRUE(p->DateEdit3->isReadOnly());
    EXPECT_EQ(p->Panel1->text(), u"2"_s);
    EXPECT_EQ(p->Panel1->toolTip(), u"Quantidade de Registros"_s);

    // The open instalments by due date, with their names.
    QStringList titles;
    for (int c = 0; c < p->DBGrid1->model()->columnCount(); ++c)
        titles << p->DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{u"Doc"_s, u"Cedente"_s, u"Conta1"_s, u"Conta2"_s, u"DataVcto"_s, u"Parcela"_s, u"Valor"_s}));
    EXPECT_EQ(listed(p->DBGrid1), (QStringList{u"A2"_s, u"A1"_s}));
    EXPECT_EQ(cell(p->DBGrid1, 0, 1), u"Papelaria Central"_s);
    EXPECT_EQ(cell(p->DBGrid1, 0, 2), u"Pessoal"_s);
    EXPECT_EQ(cell(p->DBGrid1, 0, 3), u"Salários"_s);
    EXPECT_EQ(cell(p->DBGrid1, 0, 6), u"1.234,50"_s);

    // The level-2 list follows the level-1 account chosen.
    pickItem(p->LookupConta1, u"Pessoal"_s);
    // An exact count of 1 shows that the list was narrowed to the chosen account; finding
    // "Salários" alone would also pass with an unfiltered list.
    EXPECT_EQ(p->LookupConta2->count(), 1);
    EXPECT_EQ(p->LookupConta2->itemText(0), u"Salários"_s);

    expectFocusOrder({p->RxSpin, p->EditDoc, p->LookupFornecedor});
    QTest::mouseClick(p->LabelFornecedor, Qt::LeftButton);
    EXPECT_NE(instance("TFPagtoCedente"), nullptr);

    // Accounts made in the chart's register, opened from "Conta 1 +", are
    // offered once it closes, and renamed ones show their new names.
    QTest::mouseClick(p->LabelConta1, Qt::LeftButton);
    ui::Screen* chart = instance("TFContas");
    ASSERT_NE(chart, nullptr);
    // Written straight to the tables while the register is open, so the entry screen can learn of
    // the new and renamed accounts only by reading them again when the register closes.
    exec(u"INSERT INTO Conta1 (Cod, Nome, Ativo, CdTipo) VALUES (6, 'Aluguel', 1, 3);"
         "INSERT INTO Conta2 (Cod, Nome, CDConta1, Ativo, CdTipo) VALUES (15, 'Loja', 6, 1, 3);"
         "UPDATE Conta1 SET Nome = 'Pessoal e Encargos' WHERE Cod = 5"_s);
    chart->closeScreen();
    flushDeletions();
    pickItem(p->LookupConta1, u"Aluguel"_s);
    EXPECT_EQ(p->LookupConta2->itemText(0), u"Loja"_s);
    // Row 0 is A2, booked to account 5, the one renamed: the grid has to be read again too, not
    // just the lookup lists.
    EXPECT_EQ(cell(p->DBGrid1, 0, 2), u"Pessoal e Encargos"_s);
}

// Three monthly instalments of 100,00 from 31/01: the total and the last
// due date are shown before the launch, and the last date written is the
// one shown. The fields for the next series: document, creditor, accounts
// and value cleared, the rest kept.
TEST_F(PagtoParcelas, ThreeMonthlyInstalmentsAsTheOperatorEntersThem)
{
    TFPagtoParcelas* p = openParcelas();
    setCount(p, 3);
    // More than one instalment makes the period matter, so the group opens up as soon as the count
    // is typed, before the field is left.
    EXPECT_TRUE(p->RadioGroup1->isEnabled());
    fillSeries(p);
    // Dates are typed as bare digits, day, month, year: 15012026 stands for 15/01/2026.
    retype(p->DateEdit1, u"15012026"_s);
    leave(p->DateEdit1);
    retype(p->DateEdit2, u"31012026"_s);
    leave(p->DateEdit2);
    typeInto(p->EditObs, u"Compra de janeiro"_s);
    expectFocusOrder({p->EditObs, p->Periods->checkedButton(), p->ButLancar});
    EXPECT_EQ(p->EditDoc->text(), u"NF-123"_s);
    EXPECT_EQ(p->CurrencyEdit2->text(), u"300,00"_s);
    const QString lastShown = p->DateEdit3->text();
    // Two months are added to the first date, not one month to the date before: 31/01 gives 31/03,
    // while going through 28/02 would end on 28/03.
    EXPECT_EQ(lastShown, u"31/03/2026"_s);

    launch(p);
    EXPECT_EQ(messages.texts(), QStringList{u"3 Parcelas lançadas com sucesso!"_s});
    // The rows differ in Reg, in the instalment number and in the due date. The second falls on
    // 28/02, as February has no 31st, and the third is back on the 31st. The value is 100.0 in
    // each: the 300,00 shown is not what is stored.
    EXPECT_EQ(dump(u"Pagtos"_s),
              (QStringList{u"1|NF-123|7|4|12|31|2|1/3|100.0|NULL|NULL|2026-01-15 00:00:00|2026-01-31 00:00:00|NULL|0|Compra de janeiro"_s,
                           u"2|NF-123|7|4|12|31|2|2/3|100.0|NULL|NULL|2026-01-15 00:00:00|2026-02-28 00:00:00|NULL|0|Compra de janeiro"_s,
                           u"3|NF-123|7|4|12|31|2|3/3|100.0|NULL|NULL|2026-01-15 00:00:00|2026-03-31 00:00:00|NULL|0|Compra de janeiro"_s}));
    EXPECT_EQ(sql(u"SELECT max(DataVcto) FROM Pagtos"_s), u"2026-03-31 00:00:00"_s);

    // Column 5 of the grid is "Parcela", so this reads the new rows in due-date order without
    // opening the screen again.
    EXPECT_EQ(listed(p->DBGrid1, 5), (QStringList{u"1/3"_s, u"2/3"_s, u"3/3"_s}));
    EXPECT_EQ(cell(p->DBGrid1, 2, 1), u"Distribuidora Sul"_s);
    EXPECT_EQ(p->Panel1->text(), u"3"_s);
    EXPECT_TRUE(p->EditDoc->text().isEmpty());
    for (widgets::DbLookupComboBox* cleared : {p->LookupFornecedor, p->LookupConta1, p->LookupConta2, p->LookupConta3})
        EXPECT_EQ(cleared->currentIndex(), -1) << cleared->objectName().toStdString();
    EXPECT_EQ(p->LookupFormaPgto->currentText(), u"Boleto"_s);
    EXPECT_EQ(p->RxCalcEdit1->value(), 0.0);
    // The count is still 3, but the value went back to zero, so the total follows it: 3 x 0,00.
    // The first due date and the count are kept, and with them the last due date.
    EXPECT_EQ(p->CurrencyEdit2->text(), u"0,00"_s);
    EXPECT_EQ(p->DateEdit2->text(), u"31/01/2026"_s);
    EXPECT_EQ(p->DateEdit3->text(), u"31/03/2026"_s);
    EXPECT_EQ(p->RxSpin->value(), 3);
    EXPECT_EQ(p->EditObs->text(), u"Compra de janeiro"_s);
    EXPECT_EQ(QApplication::focusWidget(), p->RxSpin);
}

// The period chosen spaces the due dates; the last one shown is the last
// one written.
TEST_F(PagtoParcelas, EachPeriodSpacesTheDueDates)
{
    // The dates are chosen for their edges: weeks that run over the year's end, a fortnight of 14
    // days (10 to 24 March), a month that ends on 29/02 in a leap year, and a year counted from
    // 29/02, which falls on 28/02.
    const struct { const char* radio; int count; QString first; QStringList due; } cases[] = {
        {"RadioSemana", 3, u"25122026"_s, {u"2026-12-25"_s, u"2027-01-01"_s, u"2027-01-08"_s}},
        {"RadioQuinzena", 2, u"10032026"_s, {u"2026-03-10"_s, u"2026-03-24"_s}},
        {"RadioMes", 2, u"31012024"_s, {u"2024-01-31"_s, u"2024-02-29"_s}},
        {"RadioBimestre", 3, u"10012026"_s, {u"2026-01-10"_s, u"2026-03-10"_s, u"2026-05-10"_s}},
        {"RadioAno", 2, u"29022024"_s, {u"2024-02-29"_s, u"2025-02-28"_s}},
    };
    TFPagtoParcelas* p = openParcelas();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radio);
        // One screen serves all the cases, so the rows and messages of the round before are
        // removed; otherwise the dates read back and the single message expected would include
        // them.
        exec(u"DELETE FROM Pagtos"_s);
        messages.clear();
        // The count comes before the period: the screen opens with 1, which keeps the period group
        // disabled, and a click on a disabled radio button changes nothing. Each case therefore
        // has a count of at least 2.
        setCount(p, c.count);
        QTest::mouseClick(child<QRadioButton>(p, c.radio), Qt::LeftButton);
        retype(p->DateEdit2, c.first);
        leave(p->DateEdit2);
        // Filled again in each round, since a successful launch clears the document, creditor,
        // accounts and value.
        fillSeries(p);
        const QString lastShown = p->DateEdit3->text();
        launch(p);
        ASSERT_EQ(messages.texts(), QStringList{u"%1 Parcelas lançadas com sucesso!"_s.arg(c.count)});
        // The inner query orders by Reg, so the dates are compared in the order they were written,
        // not sorted by date.
        EXPECT_EQ(joined(u"SELECT substr(DataVcto, 1, 10) FROM (SELECT DataVcto FROM Pagtos ORDER BY Reg) t"_s, {}, u"|"_s, u" "_s),
                  c.due.join(u' '));
        EXPECT_EQ(lastShown, QDate::fromString(c.due.last(), u"yyyy-MM-dd"_s).toString(u"dd/MM/yyyy"_s));
    }
    // One instalment: its due date is the first, whatever the period.
    setCount(p, 1);
    EXPECT_FALSE(p->RadioGroup1->isEnabled());
    EXPECT_EQ(p->DateEdit3->text(), p->DateEdit2->text());
}

// What is missing is told in order, with the focus on it; a count of 100
// and a value below zero are refused too. Nothing is written.
TEST_F(PagtoParcelas, AnIncompleteSeriesIsRefusedEntryByEntry)
{
    TFPagtoParcelas* p = openParcelas();
    // The steps build on each other: each one supplies what the message before asked for and
    // leaves the next entry missing or wrong. Their order is the order of the screen's checks, so
    // a step moved or a check added in between changes the messages expected after it.
    const struct { std::function<void()> mend; QString message; QWidget* focus; } steps[] = {
        {[] {}, u"Entre com o número do Documento!"_s, p->EditDoc},
        {[&] { typeInto(p->EditDoc, u"NF1"_s); }, u"Entre com Fornecedor!"_s, p->LookupFornecedor},
        {[&] { pickItem(p->LookupFornecedor, u"Papelaria Central"_s); }, u"Entre com a Conta!"_s, p->LookupConta1},
        {[&] { pickItem(p->LookupConta1, u"Despesas"_s); }, u"Entre com a Conta!"_s, p->LookupConta2},
        {[&] { pickItem(p->LookupConta2, u"Impostos"_s); }, u"Entre com a Forma de Pagamento!"_s, p->LookupFormaPgto},
        {[&] { pickItem(p->LookupFormaPgto, u"Dinheiro"_s); }, u"Entre com a Data de Registro!"_s, p->DateEdit1},
        {[&] {
             // The first due date opens filled with today, so it has to be emptied here for its
             // own refusal to show.
             retype(p->DateEdit1, u"01122026"_s);
             retype(p->DateEdit2, QString());
         },
         u"Entre com a Data do 1º Vencimento!"_s, p->DateEdit2},
        {[&] { retype(p->DateEdit2, u"10122026"_s); }, u"Entre com o Valor!"_s, p->RxCalcEdit1},
        {[&] { retype(p->RxCalcEdit1, u"-50"_s); }, u"O valor da parcela deve ser maior que zero!"_s, p->RxCalcEdit1},
        {[&] {
             // The value is put right and the count spoiled in the same step, so the count's
             // refusal is the one left to appear.
             retype(p->RxCalcEdit1, u"50"_s);
             leave(p->RxCalcEdit1);
             setCount(p, 100);
         },
         u"A quantidade de parcelas deve ser de 1 a 99!"_s, p->RxSpin},
    };
    // The register date also opens with today's date; emptied before the loop, it stays so until
    // the seventh step fills it.
    retype(p->DateEdit1, QString());
    for (const auto& step : steps) {
        SCOPED_TRACE(step.message.toStdString());
        step.mend();
        messages.clear();
        launch(p);
        EXPECT_EQ(messages.texts(), QStringList{step.message});
        EXPECT_EQ(QApplication::focusWidget(), step.focus);
        EXPECT_EQ(sql(u"SELECT count(*) FROM Pagtos"_s), u"0"_s);
    }
    // The refused count stays as typed: it is not cut down to 99 behind the operator's back.
    EXPECT_EQ(p->RxSpin->value(), 100);
    setCount(p, 99);
    messages.clear();
    launch(p);
    EXPECT_EQ(messages.texts(), QStringList{u"99 Parcelas lançadas com sucesso!"_s});
    // The last of 99 is 98 months after 10/12/2026: 96 months lead to 10/12/2034 and two more to
    // 10/02/2035. No level-3 account is picked in this test, and the column then holds 0; min()
    // skips nulls, so a null in its place would not give 0.
    EXPECT_EQ(joined(u"SELECT count(*), max(Parcela), max(DataVcto), min(CdConta3) FROM Pagtos"_s, {}, u" "_s),
              u"99 99/99 2035-02-10 00:00:00 0"_s);
}

// A count of 0 typed is refused as one of 100 is, with the focus on it;
// nothing is written.
TEST_F(PagtoParcelas, ACountOfZeroIsRefused)
{
    TFPagtoParcelas* p = openParcelas();
    fillSeries(p);
    // Set after the rest of the series is complete, so the count is the one thing left to refuse.
    setCount(p, 0);
    leave(p->RxSpin);
    // The 0 must outlive the end of the edit: were the field to raise it to 1 on being left, the
    // launch would go through.
    EXPECT_EQ(p->RxSpin->value(), 0);
    messages.clear();
    launch(p);
    EXPECT_EQ(messages.texts(), QStringList{u"A quantidade de parcelas deve ser de 1 a 99!"_s});
    EXPECT_EQ(QApplication::focusWidget(), p->RxSpin);
    EXPECT_EQ(sql(u"SELECT count(*) FROM Pagtos"_s), u"0"_s);
}

// A value its float column would not keep to the cent is refused, nothing
// written; the largest one taken is stored to the cent, and the total shown
// is the instalments' sum.
TEST_F(PagtoParcelas, AValuePastWhatAFloatKeepsToTheCentIsRefused)
{
    TFPagtoParcelas* p = openParcelas();
    for (const QString& typed : {u"99.999.999.999.999,99"_s, u"100.000.000.000,00"_s}) {
        SCOPED_TRACE(typed.toStdString());
        fillSeries(p, typed);
        messages.clear();
        launch(p);
        EXPECT_EQ(messages.texts(),
                  QStringList{u"O valor da parcela deve ser menor que 100.000.000.000,00: valores maiores não são "
                              "guardados com exatidão!"_s});
        EXPECT_EQ(QApplication::focusWidget(), p->RxCalcEdit1);
        EXPECT_EQ(sql(u"SELECT count(*) FROM Pagtos"_s), u"0"_s);
    }

    setCount(p, 99);
    fillSeries(p, u"99.999.999.999,99"_s);
    EXPECT_EQ(p->CurrencyEdit2->text(), u"9.899.999.999.999,01"_s);
    messages.clear();
    launch(p);
    EXPECT_EQ(messages.texts(), QStringList{u"99 Parcelas lançadas com sucesso!"_s});
    EXPECT_EQ(sql(u"SELECT count(*) FROM Pagtos"_s), u"99"_s);
    // With the smallest and the largest stored value both equal to the one expected, the 99 rows
    // are all proved at once.
    for (const char* extreme : {"min", "max"}) {
        const double stored = connection().scalar(u"SELECT %1(Valor) FROM Pagtos"_s.arg(QString::fromLatin1(extreme))).toReal();
        EXPECT_EQ(db::Money::fromDouble(stored).raw(), 999999999999900) << extreme;
    }
}

} // namespace
