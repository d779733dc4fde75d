// The cash closing screen, driven through the main window: the closing date
// typed, the list refreshed, the confirmation with its running balances,
// and what it refuses.
#include "CashScreenFixture.h"
#include "support/FailingWrites.h"

#include "cashbook/Caixa.h"
#include "cashbook/CaixaFech.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/widgets/CalcEdit.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbCalcEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbLookupComboBox.h"
#include "platform/widgets/DbNavigator.h"

using namespace Qt::StringLiterals;
using cashrows::entryState;
using cashrows::periods;

namespace {

const QString InvalidPeriod = u"Período Inválido, confira as datas!"_s;
const QString NothingToConfirm = u"Não exite dados para executar esta tarefa!"_s;

// 100,00 carried over; credit 50,00 (02/12), debit 30,00 and credit 10,00
// (both 04/12, balanced by Cod), and a credit of 7,00 on 10/12.
class CaixaFech : public CashScreenTest
{
protected:
    void SetUp() override
    {
        CashScreenTest::SetUp();
        cashrows::addEntry(connection(), 1, u"2026-12-02"_s, 2, 500000, u"Venda"_s);
        cashrows::addEntry(connection(), 2, u"2026-12-04"_s, 3, 300000, u"Aluguel"_s);
        cashrows::addEntry(connection(), 3, u"2026-12-04"_s, 2, 100000, u"Serviço"_s);
        cashrows::addEntry(connection(), 4, u"2026-12-10"_s, 2, 70000, u"Depois"_s);
    }
    TFCaixaFech* openFech()
    {
        screen = openFrom<TFCaixaFech>("mnCaixaFechamento");
        return screen;
    }
    void closingDate(const QString& typed)
    {
        typeDate(screen->EditDataFinal, typed);
        QTest::keyClick(screen->EditDataFinal, Qt::Key_Return);
    }
    QString shownTotals() const
    {
        const cashbook::TotalsForm& t = screen->totals;
        return QStringList{screen->PanelRegistros->text(), t.DbEditDataInicial->text(), t.DbEditSaldoInicial->text(),
                           t.DbEditCreditos->text(), t.DbEditDebitos->text(), t.EditSaldoFinal->text()}
            .join(u'|');
    }
    QStringList states()
    {
        QStringList s;
        for (int cod = 1; cod <= 4; ++cod)
            s << entryState(connection(), cod);
        return s;
    }

    TFCaixaFech* screen = nullptr;
};

// The operator's closing: choose the date, refresh, check, confirm. The
// entries get 150,00, 120,00 and 130,00; the period closes with 60,00 and
// 30,00 and 130,00; the next one starts the day after with 130,00; the entry
// after the date stays open and listed, and the totals show the new period.
TEST_F(CaixaFech, ClosesThePeriodWithRunningBalances)
{
    TFCaixaFech* f = openFech();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), u"Fechamento de Caixa"_s);
    expectToolbar({{f->ButAtualizar, 74, u"Atualizar Dados"_s, u"Atualizar Dados"_s},
                   {f->ButCalculadora, 3, u"Calculadora"_s, u"Calculadora"_s},
                   {f->ButConfirmar, 31, u"Confirmar Lançamentos"_s, u"Confirmar Lançamentos"_s},
                   {f->ButSair, 77, {}, u"Sair"_s}});
    expectLabels(f, {{u"Data Final"_s, f->EditDataFinal}, {u"Data Inicial"_s, f->totals.DbEditDataInicial},
                     {u"Conta 1 +"_s, f->entry.DbLookupConta1}, {u"Forma Pagto +"_s, f->entry.DbLookupFormaPagto}});
    EXPECT_TRUE(f->EditDataFinal->isEmpty());
    EXPECT_EQ(shownTotals(), u"4|01/12/2026|100,00|67,00|30,00|137,00"_s);
    EXPECT_EQ(f->QryCaixa->field(u"Cod"_s).asInteger(), 1); // from the first
    EXPECT_EQ(f->entry.DbEditHistorico->text(), u"Venda"_s);
    // Everything only shows: the entry cannot be changed here, and the
    // labels open nothing.
    QTest::keyClicks(f->entry.DbEditHistorico, u"x"_s);
    EXPECT_EQ(f->QryCaixa->state(), db::DatasetState::Browse);
    for (QLabel* label : f->findChildren<QLabel*>())
        QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(ui::screens().openScreens().size(), 1);

    closingDate(u"05122026"_s);
    click(f, "ButAtualizar");
    EXPECT_EQ(errors(), QString());
    EXPECT_EQ(listed(f->DbGrid1, 2), (QStringList{u"Venda"_s, u"Aluguel"_s, u"Serviço"_s}));
    EXPECT_EQ(shownTotals(), u"3|01/12/2026|100,00|60,00|30,00|130,00"_s);

    click(f, "ButConfirmar");
    EXPECT_EQ(errors(), QString());
    EXPECT_EQ(states(), (QStringList{u"1|1500000"_s, u"1|1200000"_s, u"1|1300000"_s, u"0|NULL"_s}));
    EXPECT_EQ(periods(connection()), (QStringList{u"2026-12-01|2026-12-05|1000000|600000|300000|1300000|0"_s,
                                                  u"2026-12-06|NULL|1300000|NULL|NULL|NULL|1"_s}));
    EXPECT_EQ(listed(f->DbGrid1, 2), QStringList{u"Depois"_s});
    EXPECT_EQ(shownTotals(), u"1|06/12/2026|130,00|7,00||137,00"_s);

    click(f, "ButCalculadora");
    EXPECT_EQ(desktop.calculators, 1);
}

// An empty closing date, or one before the period's first day, is refused
// by both buttons with the focus on "Data Final"; the first day itself is
// accepted; an empty list has nothing to confirm.
TEST_F(CaixaFech, RefusesInvalidDatesAndAnEmptyList)
{
    TFCaixaFech* f = openFech();
    for (const char* button : {"ButAtualizar", "ButConfirmar"}) {
        for (const QString& typed : {QString(), u"30112026"_s}) {
            SCOPED_TRACE(std::string(button) + " " + typed.toStdString());
            closingDate(typed);
            f->ButSair->setFocus(); // nowhere near the date
            messages.clear();
            click(f, button);
            EXPECT_EQ(errors(), InvalidPeriod);
            ASSERT_EQ(messages.shown().size(), 1);
            EXPECT_EQ(messages.shown()[0].kind, ui::ScriptedMessages::Message::Kind::Error);
            EXPECT_TRUE(f->EditDataFinal->hasFocus());
            EXPECT_EQ(states(), QStringList(4, u"0|NULL"_s));
        }
    }
    closingDate(u"01122026"_s);
    messages.clear();
    click(f, "ButAtualizar");
    EXPECT_EQ(errors(), QString());
    EXPECT_EQ(shownTotals(), u"0|01/12/2026|100,00|||100,00"_s);
    click(f, "ButConfirmar");
    EXPECT_EQ(errors(), NothingToConfirm);
    EXPECT_EQ(periods(connection()).size(), 1);
}

// In a book whose current period lacks its first day, a closing date inside
// a period closed before, or before the first period, is refused by both
// buttons, naming the last day closed; nothing is confirmed.
TEST_F(CaixaFech, AClosingDateInsideAClosedPeriodIsRefused)
{
    exec(u"UPDATE CaixaFech SET DataInicial = NULL WHERE Ativo = 1;"
         "INSERT INTO CaixaFech (DataInicial, DataFinal, SaldoInicial, VrCreditos, VrDebitos, SaldoFinal, Ativo) "
         "VALUES ('2026-11-01 00:00:00', '2026-11-30 00:00:00', 0, 0, 0, 1000000, 0)"_s);
    TFCaixaFech* f = openFech();
    const QStringList before = periods(connection());
    for (const char* button : {"ButAtualizar", "ButConfirmar"}) {
        for (const QString& typed : {u"30112026"_s, u"15102026"_s}) {
            SCOPED_TRACE(std::string(button) + " " + typed.toStdString());
            closingDate(typed);
            f->ButSair->setFocus();
            messages.clear();
            click(f, button);
            EXPECT_EQ(errors(), u"O caixa até 30/11/2026 já está fechado: a Data Final deve ser posterior a 30/11/2026!"_s);
            EXPECT_TRUE(f->EditDataFinal->hasFocus());
            EXPECT_EQ(states(), QStringList(4, u"0|NULL"_s));
            EXPECT_EQ(periods(connection()), before);
        }
    }
    closingDate(u"01122026"_s);
    messages.clear();
    click(f, "ButAtualizar");
    EXPECT_EQ(errors(), QString());
}

// Confirming without a refresh, or after changing "Data Final" to an
// earlier date since it, confirms nothing: the list is read for the date
// and the operator is asked to check it and confirm again; no entry dated
// after the date confirmed is ever confirmed.
TEST_F(CaixaFech, ConfirmsOnlyWhatIsListedForTheDateInDataFinal)
{
    TFCaixaFech* f = openFech();
    closingDate(u"10122026"_s);
    click(f, "ButAtualizar");
    EXPECT_EQ(f->PanelRegistros->text(), u"4"_s);
    closingDate(u"03122026"_s);
    click(f, "ButConfirmar");
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown()[0].text.contains(u"Confira os lançamentos"_s)) << errors().toStdString();
    EXPECT_EQ(states(), QStringList(4, u"0|NULL"_s));
    EXPECT_EQ(listed(f->DbGrid1, 2), QStringList{u"Venda"_s});
    EXPECT_EQ(shownTotals(), u"1|01/12/2026|100,00|50,00||150,00"_s);

    messages.clear();
    click(f, "ButConfirmar");
    EXPECT_EQ(errors(), QString());
    EXPECT_EQ(states(), (QStringList{u"1|1500000"_s, u"0|NULL"_s, u"0|NULL"_s, u"0|NULL"_s}));
    EXPECT_EQ(periods(connection()).first(), u"2026-12-01|2026-12-03|1000000|500000|0|1500000|0"_s);
    EXPECT_EQ(shownTotals(), u"3|04/12/2026|150,00|17,00|30,00|137,00"_s);
}

// A confirmation made to fail in its middle shows the error and leaves every
// entry open, the period current and the list as it was. Opened from the
// movement screen, a confirmation that goes through makes the movement list
// drop the confirmed entries.
TEST_F(CaixaFech, AFailedConfirmationChangesNothingAndTheMovementFollowsAGoodOne)
{
    auto* caixa = openFrom<TFCaixa>("mnCaixaMovimento");
    ASSERT_NE(caixa, nullptr);
    EXPECT_EQ(caixa->PanelRegistros->text(), u"4"_s);
    click(caixa, "ButConfirmar");
    screen = qobject_cast<TFCaixaFech*>(instance("TFCaixaFech"));
    ASSERT_NE(screen, nullptr);
    closingDate(u"05122026"_s);
    click(screen, "ButAtualizar");

    FailingWrites fault(connection(), u"UPDATE ON Caixa"_s, u"NEW.Cod = 3"_s, u"disco cheio"_s);
    click(screen, "ButConfirmar");
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].kind, ui::ScriptedMessages::Message::Kind::Error);
    EXPECT_TRUE(errors().contains(u"disco cheio"_s)) << errors().toStdString();
    EXPECT_EQ(states(), QStringList(4, u"0|NULL"_s));
    EXPECT_EQ(periods(connection()), QStringList{u"2026-12-01|NULL|1000000|NULL|NULL|NULL|1"_s});
    EXPECT_EQ(shownTotals(), u"3|01/12/2026|100,00|60,00|30,00|130,00"_s);
    EXPECT_EQ(caixa->PanelRegistros->text(), u"4"_s);
    fault.stop();

    messages.clear();
    click(screen, "ButConfirmar");
    EXPECT_EQ(errors(), QString());
    EXPECT_EQ(caixa->PanelRegistros->text(), u"1"_s);
    EXPECT_EQ(caixa->totals.DbEditDataInicial->text(), u"06/12/2026"_s);
    EXPECT_EQ(caixa->totals.EditSaldoFinal->text(), u"137,00"_s);
}

} // namespace
