// The agendas of payments, driven through the main window: the general one
// by month (February of a leap year), year and dates, with its filters,
// totals, owed-per-week chart and printout; the creditor's, which opens on
// every open instalment and refuses a consultation without a creditor.
#include "payables/PayablesFixture.h"

#include "payables/PagtoPesq.h"
#include "payables/PagtoPesqCedente.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/widgets/BarChart.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbCalcEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbLookupComboBox.h"
#include "platform/widgets/SpinEdit.h"
#include "platform/widgets/StatusPanels.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {

// The fixture serves both agendas. Its helpers take the DueListScreen they share, so the same
// steps drive the general screen and the creditor's.
class PgtoPesq : public PayablesScreenTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the agenda is seeded through the connection of its
        // tab.
        PayablesScreenTest::SetUp();
        seedAgenda2028(*tab->ADOConnection1);
    }

    // The year has to be in place before the month, since picking the month runs the consultation
    // at once. selectAll makes the typed year replace the one shown instead of being added to it.
    static void chooseMonth(payables::DueListScreen* s, int year, const QString& month)
    {
        s->SpinAno->setFocus(Qt::MouseFocusReason);
        s->SpinAno->selectAll();
        type(s->SpinAno, QString::number(year));
        pickItem(s->ComboMes, month);
    }
    static void clickChoice(QRadioButton* choice) { QTest::mouseClick(choice, Qt::LeftButton); }
    static QStringList columnTitles(widgets::DbGrid* grid)
    {
        QStringList titles;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            titles << grid->model()->headerData(c, Qt::Horizontal).toString();
        return titles;
    }
    // Doc and Total of each row listed, as the grid shows them.
    static QStringList rows(payables::DueListScreen* s)
    {
        QStringList out;
        // Column 7 is "Total" on these screens. The grid shows it without a thousands point,
        // 1234,50, while the total field below shows 1.234,50, so the two are compared with
        // different texts.
        for (int r = 0; r < s->DBGrid1->model()->rowCount(); ++r)
            out << cell(s->DBGrid1, r, 0) + u' ' + cell(s->DBGrid1, r, 7);
        return out;
    }
};

TEST_F(PgtoPesq, AMonthOfTheYearWithItsFiltersAndTotals)
{
    auto* s = openScreen<TFPgtoPesq>("mnConsultaGeral");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->windowTitle(), u"Consulta Agenda de Pagamentos"_s);
    expectToolbar({{s->ButPesquisar, 41, {}, u"Pesquisar entre as datas"_s},
                   {s->ButImprimir, 72, {}, u"Imprimir"_s},
                   {s->ButSair, 77, {}, u"Sair"_s}});
    expectLabels(s, {{u"Ano"_s, s->SpinAno}, {u"Mês"_s, s->ComboMes}, {u"Data Inicial"_s, s->DateInicial},
                     {u"Data Final"_s, s->DateFinal}, {u"Obs"_s, s->DbEditObs}, {u"Pagamento"_s, s->DbEditPagamento},
                     {u"Total"_s, s->DbCalcTotal}});
    EXPECT_EQ(columnTitles(s->DBGrid1), (QStringList{u"Doc"_s, u"Cedente"_s, u"Conta 1"_s, u"Conta 2"_s, u"Parcela"_s,
                                                     u"DataVcto"_s, u"DataPgto"_s, u"Total"_s}));
    EXPECT_EQ(s->SpinAno->value(), QDate::currentDate().year());
    // The twelve months and "Geral", which stands for the whole year. None is selected at first,
    // so opening the screen lists nothing.
    EXPECT_EQ(s->ComboMes->count(), 13);
    EXPECT_EQ(s->ComboMes->currentIndex(), -1);
    EXPECT_TRUE(s->RadioTodos->isChecked());
    EXPECT_EQ(s->StatusBar1->text(0), u"Agenda Pagtos"_s);
    EXPECT_EQ(s->StatusBar1->text(1), QString());
    EXPECT_EQ(s->DBGrid1->model()->rowCount(), 0);
    expectFocusOrder({s->SpinAno, s->ComboMes, s->DateInicial, s->DateFinal, s->RadioTodos});

    // A filter before any month.
    clickChoice(s->RadioPendentes);
    EXPECT_EQ(messages.texts(), QStringList{u"Escolha o período!"_s});
    EXPECT_EQ(QApplication::focusWidget(), s->ComboMes);
    EXPECT_EQ(s->DBGrid1->model()->rowCount(), 0);
    // Back to the opening filter, and the messages are dropped after the click, so the month
    // chosen next starts with no refusal left over.
    clickChoice(s->RadioTodos);
    messages.clear();

    // February of a leap year: both limits, the 29th at 15:00 too.
    chooseMonth(s, 2028, u"Fevereiro"_s);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'\n').toStdString();
    // The instalment of 100,00, due on 31/01, and the one of 52,00, due in March, lie just outside
    // the month. The sum is 105,00 + 1.234,50 = 1.339,50.
    EXPECT_EQ(rows(s), (QStringList{u"NF301 105,00"_s, u"AL02 1234,50"_s}));
    EXPECT_EQ(s->DbCalcTotal->text(), u"1.339,50"_s);
    EXPECT_EQ(s->StatusBar1->text(1), u"Fevereiro de 2028"_s);
    EXPECT_EQ(cell(s->DBGrid1, 0, 1), u"Distribuidora Sul"_s);
    EXPECT_EQ(cell(s->DBGrid1, 0, 3), u"Fornecedores"_s);
    EXPECT_EQ(s->DbEditObs->text(), u"Paga com juros"_s);
    EXPECT_EQ(s->DbEditPagamento->text(), u"Boleto"_s);
    // The two fields below the grid follow its current row, so moving to AL02 must change both the
    // note and the form of payment.
    clickRow(s->DBGrid1, 1);
    EXPECT_EQ(s->DbEditObs->text(), u"Aluguel"_s);
    EXPECT_EQ(s->DbEditPagamento->text(), u"Dinheiro"_s);

    // What is still owed in each week of the month, drawn and told.
    EXPECT_FALSE(s->ChartSemanas->isHidden());
    // The weeks are runs of seven days counted from the 1st, so a February of 29 days ends in a
    // week of one day. The 105,00 listed is already paid and is in no bar; the 1.234,50 of AL02
    // falls on the 29th.
    EXPECT_EQ(s->ChartSemanas->figuresText(), u"Vencido: 0,00\n01 a 07/02: 0,00\n08 a 14/02: 0,00\n15 a 21/02: 0,00\n"
                                              "22 a 28/02: 0,00\n29 a 29/02: 1.234,50"_s);
    EXPECT_EQ(s->ChartSemanas->accessibleDescription(), s->ChartSemanas->figuresText());

    const struct { QRadioButton* filter; QStringList rows; QString total; QString panel; } filters[] = {
        {s->RadioPendentes, {u"AL02 1234,50"_s}, u"1.234,50"_s, u"Fevereiro de 2028 - Pendentes"_s},
        {s->RadioPagas, {u"NF301 105,00"_s}, u"105,00"_s, u"Fevereiro de 2028 - Pagas"_s},
        {s->RadioTodos, {u"NF301 105,00"_s, u"AL02 1234,50"_s}, u"1.339,50"_s, u"Fevereiro de 2028"_s},
    };
    for (const auto& f : filters) {
        clickChoice(f.filter);
        EXPECT_EQ(rows(s), f.rows) << f.panel.toStdString();
        EXPECT_EQ(s->DbCalcTotal->text(), f.total);
        EXPECT_EQ(s->StatusBar1->text(1), f.panel);
    }

    // The whole year, then only its pending instalments.
    pickItem(s->ComboMes, u"Geral"_s);
    EXPECT_EQ(rows(s), (QStringList{u"NF301 100,00"_s, u"NF301 105,00"_s, u"AL02 1234,50"_s, u"NF301 52,00"_s}));
    EXPECT_EQ(s->DbCalcTotal->text(), u"1.491,50"_s);
    EXPECT_EQ(s->StatusBar1->text(1), u"Ano de 2028"_s);
    EXPECT_TRUE(s->ChartSemanas->isHidden());
    clickChoice(s->RadioPendentes);
    EXPECT_EQ(rows(s), (QStringList{u"NF301 100,00"_s, u"AL02 1234,50"_s}));
    // 100,00 + 1.234,50: the filter is applied to the year now in view, not to the February
    // consulted before it.
    EXPECT_EQ(s->DbCalcTotal->text(), u"1.334,50"_s);
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(PgtoPesq, BetweenTwoDatesAndThePrintout)
{
    auto* s = openScreen<TFPgtoPesq>("mnConsultaGeral");
    ASSERT_NE(s, nullptr);
    // Nothing has been consulted yet, so printing is refused with a message and no preview is
    // made.
    click(s, "ButImprimir");
    EXPECT_EQ(messages.texts(), QStringList{u"Não existe registro para impressão!"_s});
    EXPECT_TRUE(printer.previews.empty());
    messages.clear();

    // The missing dates are asked for one at a time, the initial one first, and the focus goes to
    // the one wanted.
    click(s, "ButPesquisar");
    EXPECT_EQ(messages.texts(), QStringList{u"Qual a data inicial de consulta?"_s});
    EXPECT_EQ(QApplication::focusWidget(), s->DateInicial);
    retype(s->DateInicial, u"31012028"_s);
    leave(s->DateInicial);
    click(s, "ButPesquisar");
    // The messages were not cleared after the first refusal, so the new one is the last of the
    // list.
    EXPECT_EQ(messages.texts().last(), u"Qual a data final de consulta?"_s);
    EXPECT_EQ(QApplication::focusWidget(), s->DateFinal);
    retype(s->DateFinal, u"29022028"_s);
    messages.clear();
    click(s, "ButPesquisar");
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'\n').toStdString();
    // Both ends count: the 100,00 is due on the initial date, 31/01, and AL02 on the final one,
    // 29/02, at 15:00. A final limit at midnight would lose it. The sum is 100,00 + 105,00 +
    // 1.234,50 = 1.439,50.
    EXPECT_EQ(rows(s), (QStringList{u"NF301 100,00"_s, u"NF301 105,00"_s, u"AL02 1234,50"_s}));
    EXPECT_EQ(s->DbCalcTotal->text(), u"1.439,50"_s);
    EXPECT_EQ(s->StatusBar1->text(1), u"31/01/2028  à  29/02/2028"_s);
    EXPECT_TRUE(s->ChartSemanas->isHidden());

    // The printout: the rows listed, the period as subtitle, their total.
    click(s, "ButImprimir");
    // An ASSERT, because the first preview is taken by index on the next line and an empty list
    // would be read past its end.
    ASSERT_EQ(printer.previews.size(), 1u);
    const report::Document& doc = printer.previews[0];
    EXPECT_EQ(doc.title, u"Visualização Contas à Pagar"_s);
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_NE(doc.pages[0].find(u"31/01/2028  à  29/02/2028"_s), nullptr);
    // One "detail" band is printed for each row listed, so 3 bands match both the grid and the
    // "Registros: 3" looked for below.
    EXPECT_EQ(doc.pages[0].bands.count(u"detail"_s), 3);
    EXPECT_NE(doc.pages[0].find(u"1439,50"_s), nullptr);
    EXPECT_NE(doc.pages[0].find(u"Registros: 3"_s), nullptr);

    // A month clears the dates.
    chooseMonth(s, 2028, u"Março"_s);
    // An empty date field may still show the slashes of its mask, so they are taken out before the
    // text is tested for emptiness.
    EXPECT_TRUE(s->DateInicial->text().remove(u'/').trimmed().isEmpty()) << s->DateInicial->text().toStdString();
    EXPECT_TRUE(s->DateFinal->text().remove(u'/').trimmed().isEmpty());
    EXPECT_EQ(rows(s), (QStringList{u"NF301 52,00"_s}));
    // Esc closes the screen.
    QTest::keyClick(s->DBGrid1, Qt::Key_Escape);
    // Closing may leave the object waiting for its deletion, so the deletions are carried out
    // before looking for an instance.
    flushDeletions();
    EXPECT_EQ(instance("TFPgtoPesq"), nullptr);
}

TEST_F(PgtoPesq, TheCreditorsAgendaNeedsItsCreditor)
{
    auto* s = openScreen<TFPagtoPesqFornec>("mnConsultaCedente");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->windowTitle(), u"Consulta Agenda de Pagamentos por Fornecedor"_s);
    // The pointer belongs to the shared base but stays null on this screen, so code written for
    // both agendas has to test it before use. Here the month and the dates have search buttons of
    // their own.
    EXPECT_EQ(s->ButPesquisar, nullptr);
    expectToolbar({{s->ButImprimir, 72, {}, u"Imprimir"_s}, {s->ButSair, 77, {}, u"Sair"_s}});
    expectLabels(s, {{u"Cedente"_s, s->LookupCedente}, {u"Ano"_s, s->SpinAno}, {u"Mês"_s, s->ComboMes}});
    EXPECT_EQ(s->LookupCedente->dropDownRows(), 35);
    expectFocusOrder({s->LookupCedente, s->SpinAno, s->ComboMes, s->ButPesquisarMes, s->DateInicial}, Qt::Key_Tab);

    // At first every creditor's open instalments, whatever their date.
    EXPECT_EQ(rows(s), (QStringList{u"NF300 40,00"_s, u"NF301 100,00"_s, u"AL02 1234,50"_s, u"FP01 70,00"_s}));
    EXPECT_EQ(s->DbCalcTotal->text(), u"1.444,50"_s);
    EXPECT_EQ(s->StatusBar1->text(1), QString());

    // No creditor chosen: refused, the list as it was.
    chooseMonth(s, 2028, u"Fevereiro"_s);
    // Picking the month tries to consult at once, as on the general screen, but here the creditor
    // is checked first.
    EXPECT_EQ(messages.texts(), QStringList{u"Escolha o Cedente!"_s});
    EXPECT_EQ(QApplication::focusWidget(), s->LookupCedente);
    EXPECT_EQ(rows(s).size(), 4);
    messages.clear();
    retype(s->DateInicial, u"01012028"_s);
    retype(s->DateFinal, u"31122028"_s);
    // The second way in, by dates, has to make the same check: both dates are filled, so the
    // creditor is the one thing missing.
    QTest::mouseClick(s->ButPesquisaData, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{u"Escolha o Cedente!"_s});
    EXPECT_EQ(rows(s).size(), 4);
    messages.clear();

    // With one: only its instalments.
    pickItem(s->LookupCedente, u"Distribuidora Sul"_s);
    // The dates typed before the refusal are still in their fields and are used as they stand. The
    // sum is 100,00 + 105,00 + 52,00 = 257,00.
    QTest::mouseClick(s->ButPesquisaData, Qt::LeftButton);
    EXPECT_EQ(rows(s), (QStringList{u"NF301 100,00"_s, u"NF301 105,00"_s, u"NF301 52,00"_s}));
    EXPECT_EQ(s->DbCalcTotal->text(), u"257,00"_s);
    EXPECT_EQ(s->StatusBar1->text(1), u"Distribuidora Sul - 01/01/2028  à  31/12/2028"_s);
    // This button consults the month already chosen. February of 2028 was kept when it was
    // refused, so it need not be picked again.
    QTest::mouseClick(s->ButPesquisarMes, Qt::LeftButton);
    EXPECT_EQ(rows(s), (QStringList{u"NF301 105,00"_s}));
    EXPECT_EQ(s->StatusBar1->text(1), u"Distribuidora Sul - Fevereiro de 2028"_s);
    // The last week is zero here, though the general agenda shows 1.234,50 in it: that sum is owed
    // to another creditor, and this one's 105,00 is paid.
    EXPECT_EQ(s->ChartSemanas->figuresText(), u"Vencido: 0,00\n01 a 07/02: 0,00\n08 a 14/02: 0,00\n15 a 21/02: 0,00\n"
                                              "22 a 28/02: 0,00\n29 a 29/02: 0,00"_s);

    pickItem(s->LookupCedente, u"Papelaria Central"_s);
    // The filter repeats the last kind of consultation, by month, with the creditor now chosen, so
    // no search button is pressed after the change.
    clickChoice(s->RadioPendentes);
    EXPECT_EQ(rows(s), (QStringList{u"AL02 1234,50"_s}));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'\n').toStdString();

    click(s, "ButImprimir");
    ASSERT_EQ(printer.previews.size(), 1u);
    const report::Page& page = printer.previews[0].pages.at(0);
    // The subtitle joins the creditor, the period and the filter in that order, so a printed page
    // tells what its rows were limited to.
    EXPECT_NE(page.find(u"Papelaria Central - Fevereiro de 2028 - Pendentes"_s), nullptr);
    EXPECT_EQ(page.bands.count(u"detail"_s), 1);
}

} // namespace
