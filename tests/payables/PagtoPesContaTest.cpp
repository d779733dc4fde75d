// The consultation by account, driven through the main window: an
// instalment found by its level-3 and by its level-1 account, the status
// choices, the status bar's description, and a choice that empties the
// list.
#include "payables/PayablesFixture.h"

#include "payables/PagtoPesConta.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/widgets/CountPanel.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbCalcEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbLookupComboBox.h"
#include "platform/widgets/StatusPanels.h"

#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {

// Every test starts from the seeded agenda of 2028; the rows, totals and counts expected below all
// derive from it.
class PagtoPesConta : public PayablesScreenTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first: the seeding goes through the connection of the tab it
        // leaves ready.
        PayablesScreenTest::SetUp();
        seedAgenda2028(*tab->ADOConnection1);
    }
    static void press(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Each date is left before the next step, so its edit has ended by the time a consultation
    // reads the period.
    static void setDates(TFPagtoPesConta* s, const QString& from, const QString& to)
    {
        retype(s->DateIni, from);
        leave(s->DateIni);
        retype(s->DateFim, to);
        leave(s->DateFim);
    }
    // Doc and T_otal of each row listed.
    static QStringList rows(TFPagtoPesConta* s)
    {
        QStringList out;
        // Column 11 is "Total", the last of the twelve titles checked in the first test; a column
        // added or moved in the grid has to be followed here.
        for (int r = 0; r < s->DBGrid1->model()->rowCount(); ++r)
            out << cell(s->DBGrid1, r, 0) + u' ' + cell(s->DBGrid1, r, 11);
        return out;
    }
};

// One screen is used from start to end, and the account choices, the dates and the status carry
// over from step to step, so the order of the steps matters.
TEST_F(PagtoPesConta, FindsAnInstalmentByItsAccountOfAnyLevel)
{
    auto* s = openScreen<TFPagtoPesConta>("mnConsultaConta");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->windowTitle(), u"Consulta de Pagamentos / Contas"_s);
    expectLabels(s, {{u"Conta 1"_s, s->LookupConta1}, {u"Conta 2"_s, s->LookupConta2}, {u"Conta 3"_s, s->LookupConta3},
                     {u"Data Ini."_s, s->DateIni}, {u"Data Fim"_s, s->DateFim}, {u"Obs"_s, s->DbEditObs},
                     {u"Total"_s, s->DbCalcTotal}});
    EXPECT_EQ(s->DateIni->date(), QDate::currentDate().addMonths(-3));
    EXPECT_EQ(s->DateFim->date(), QDate::currentDate());
    EXPECT_TRUE(s->RadioTudo->isChecked());
    expectFocusOrder({s->LookupConta1, s->LookupConta2, s->LookupConta3, s->ButConta1, s->ButConta2, s->ButConta3,
                      s->DateIni, s->DateFim}, Qt::Key_Tab);
    EXPECT_EQ(s->StatusBar1->text(0), u"Consulta Pagtos"_s);
    EXPECT_EQ(s->Panel1->toolTip(), u"Quantidade de Registros"_s);
    QStringList titles;
    for (int c = 0; c < s->DBGrid1->model()->columnCount(); ++c)
        titles << s->DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{u"Doc"_s, u"Cedente"_s, u"Conta 1"_s, u"Conta 2"_s, u"Parcela"_s, u"Forma Pagto"_s,
                                   u"Data Vcto"_s, u"Data Pgto"_s, u"Valor"_s, u"Juros"_s, u"Desconto"_s, u"Total"_s}));

    // The period the screen opens with, the three months up to today, need not touch 2028, so the
    // whole seeded year is asked for.
    setDates(s, u"01012028"_s, u"31122028"_s);
    // A button with no account chosen at its level does nothing.
    press(s->ButConta1);
    pickItem(s->LookupConta1, u"Despesas"_s);
    // A level-1 account is chosen by now, but this button looks at its own level: it does not fall
    // back on the account above.
    press(s->ButConta2);
    EXPECT_EQ(s->DBGrid1->model()->rowCount(), 0);
    EXPECT_EQ(s->StatusBar1->text(1), QString());

    // Level 3: the instalments booked to "Mercadorias".
    pickItem(s->LookupConta2, u"Fornecedores"_s);
    pickItem(s->LookupConta3, u"Mercadorias"_s);
    press(s->ButConta3);
    // The second row is the paid one: 105,00 fits an instalment of 100,00 plus the 10,00 of
    // "Juros" less the 5,00 of "Desconto" read below. The sum is then 100,00 + 105,00 = 205,00.
    EXPECT_EQ(rows(s), (QStringList{u"NF301 100,00"_s, u"NF301 105,00"_s}));
    EXPECT_EQ(cell(s->DBGrid1, 1, 5), u"Boleto"_s);
    EXPECT_EQ(cell(s->DBGrid1, 1, 9), u"10,00"_s);
    EXPECT_EQ(cell(s->DBGrid1, 1, 10), u"5,00"_s);
    EXPECT_EQ(s->DbCalcTotal->text(), u"205,00"_s);
    EXPECT_EQ(s->Panel1->count(), 2);
    EXPECT_EQ(s->StatusBar1->text(1), u"Consulta de Todas Contas entre 01/01/2028  à  31/12/2028"_s);
    EXPECT_EQ(s->DbEditObs->text(), u"Compra"_s);

    // Level 1: everything under "Despesas", open and paid.
    press(s->ButConta1);
    // "Fornecedores" and "Mercadorias" are still chosen, yet AL02 is listed as well: the button
    // pressed decides the level, and the choices below it do not narrow the result. The sum is
    // 100,00 + 105,00 + 1.234,50 + 52,00 = 1.491,50.
    EXPECT_EQ(rows(s), (QStringList{u"NF301 100,00"_s, u"NF301 105,00"_s, u"AL02 1.234,50"_s, u"NF301 52,00"_s}));
    EXPECT_EQ(s->DbCalcTotal->text(), u"1.491,50"_s);
    EXPECT_EQ(s->Panel1->count(), 4);

    // A status chosen empties the list; total and count wait for the next
    // consultation.
    QTest::mouseClick(s->RadioPagas, Qt::LeftButton);
    EXPECT_EQ(s->DBGrid1->model()->rowCount(), 0);
    EXPECT_EQ(s->DbCalcTotal->text(), u"1.491,50"_s);
    EXPECT_EQ(s->Panel1->count(), 4);
    press(s->ButConta1);
    EXPECT_EQ(rows(s), (QStringList{u"NF301 105,00"_s, u"NF301 52,00"_s}));
    // The two paid rows: 105,00 + 52,00.
    EXPECT_EQ(s->DbCalcTotal->text(), u"157,00"_s);
    EXPECT_EQ(s->StatusBar1->text(1), u"Consulta de Contas Pagas entre 01/01/2028  à  31/12/2028"_s);
    QTest::mouseClick(s->RadioAbertas, Qt::LeftButton);
    // AL02 is open too and lies under "Despesas", but not under "Fornecedores", so at level 2 it
    // drops out.
    press(s->ButConta2);
    EXPECT_EQ(rows(s), (QStringList{u"NF301 100,00"_s}));
    EXPECT_EQ(s->StatusBar1->text(1), u"Consulta de Contas A VENCER entre 01/01/2028  à  31/12/2028"_s);

    // Another level-1 account takes the choices below it away, and the list.
    pickItem(s->LookupConta1, u"Pessoal"_s);
    EXPECT_TRUE(s->LookupConta2->currentKey().isNull());
    EXPECT_TRUE(s->LookupConta3->currentKey().isNull());
    EXPECT_EQ(s->DBGrid1->model()->rowCount(), 0);
    EXPECT_EQ(s->LookupConta2->count(), 1); // "Salários" only
    // Checked at this point, it also covers the two presses without an account: they were passed
    // over in silence, not refused with a message.
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'\n').toStdString();

    // Accounts made in the chart's register are offered once it closes.
    ui::Screen* chart = choose("mnContas");
    ASSERT_NE(chart, nullptr);
    exec(u"INSERT INTO Conta1 (Cod, Nome, Ativo, CdTipo) VALUES (6, 'Aluguel', 1, 3)"_s);
    chart->closeScreen();
    flushDeletions();
    // findText gives -1 for a text that is not in the list, so 0 or more means that the new
    // account is offered.
    EXPECT_GE(s->LookupConta1->findText(u"Aluguel"_s), 0);
}

TEST_F(PagtoPesConta, DatesTheWrongWayRoundListNothing)
{
    auto* s = openScreen<TFPagtoPesConta>("mnConsultaConta");
    ASSERT_NE(s, nullptr);
    pickItem(s->LookupConta1, u"Despesas"_s);
    setDates(s, u"31122028"_s, u"01012028"_s);
    press(s->ButConta1);
    EXPECT_EQ(s->DBGrid1->model()->rowCount(), 0);
    EXPECT_EQ(s->Panel1->count(), 0);
    // This consultation did run and found nothing, so the total and the count are set to zero,
    // unlike after a change of status, which leaves the old figures standing.
    EXPECT_EQ(s->DbCalcTotal->text(), u"0,00"_s);
    // An empty date is asked for.
    retype(s->DateFim, QString());
    press(s->ButConta1);
    // The list holds this one message, and it was not cleared before: the reversed dates above
    // were therefore accepted without a word.
    EXPECT_EQ(messages.texts(), QStringList{u"Qual a data final de consulta?"_s});
}

} // namespace
