// What is due, through the main window: the consultation's lists and
// total up to a date, "Atualizar" after an instalment is paid on the
// settlement screen, and the notice the main window shows at start. The
// rules class is also checked directly on a database.
#include "agenda/AgendaFixture.h"

#include "agenda/ConsTarefaPgto.h"
#include "agenda/DueList.h"
#include "agenda/DueNotice.h"
#include "payables/PagtoBaixa.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/widgets/CalcEdit.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbGrid.h"

#include <QPushButton>
#include <QStatusBar>

using namespace Qt::StringLiterals;

namespace {

// Instalments due yesterday (100,00), today (50,25) and tomorrow (70,00),
// one paid yesterday (30,00); tasks pending yesterday at 18:00 and today
// at 23:30, one pending tomorrow at 00:00 and one done yesterday.
class DueSoon : public AgendaTest
{
protected:
    void seed() override
    {
        addInstalment(201, today.addDays(-1), u"100"_s, false, u"1/3"_s);
        addInstalment(202, today, u"50.25"_s, false, u"2/3"_s);
        addInstalment(203, today.addDays(1), u"70"_s, false, u"3/3"_s);
        addInstalment(204, today.addDays(-1), u"30"_s, true);
        addTask(at(today.addDays(-1), u"18:00:00"_s), u"Ligar para o contador"_s);
        addTask(at(today, u"23:30:00"_s), u"Fechar o caixa"_s);
        addTask(sqlDate(today.addDays(1)), u"Inventário"_s);
        addTask(at(today.addDays(-1), u"09:00:00"_s), u"Já feita"_s, true);
    }
    TFConsTarefaPgto* openConsulta() { return openScreen<TFConsTarefaPgto>("mnAtividades"); }
};

TEST_F(DueSoon, ListsWhatIsDueUpToTodayWithTheTotal)
{
    TFConsTarefaPgto* c = openConsulta();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->windowTitle(), u"Consulta: Tarefas / Pagtos"_s);
    expectLabels(c, {{u"Data"_s, c->DateEdit1}, {u"Total"_s, c->EditTotal}});
    EXPECT_EQ(c->DateEdit1->date(), today);
    QStringList titles;
    for (int col = 0; col < c->DBGridPgto->model()->columnCount(); ++col)
        titles << c->DBGridPgto->model()->headerData(col, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{u"Data Vcto"_s, u"Cedente"_s, u"Obs"_s, u"Parcela"_s, u"Valor"_s}));

    EXPECT_EQ(listed(c->DBGridPgto, 3), (QStringList{u"1/3"_s, u"2/3"_s}));
    EXPECT_EQ(listed(c->DBGridPgto, 1), (QStringList{u"Distribuidora Sul"_s, u"Distribuidora Sul"_s}));
    EXPECT_EQ(listed(c->DBGridPgto, 4), (QStringList{u"100,00"_s, u"50,25"_s}));
    EXPECT_EQ(c->EditTotal->text(), u"150,25"_s);
    EXPECT_EQ(listed(c->DBGridTarefas, 1), (QStringList{u"Ligar para o contador"_s, u"Fechar o caixa"_s}));

    // A later date widens both lists once "Atualizar" is pressed.
    retype(c->DateEdit1, digits(today.addDays(1)));
    leave(c->DateEdit1);
    EXPECT_EQ(c->EditTotal->text(), u"150,25"_s);
    clickButton(c->ButAtualizar);
    EXPECT_EQ(listed(c->DBGridPgto, 3), (QStringList{u"1/3"_s, u"2/3"_s, u"3/3"_s}));
    EXPECT_EQ(c->EditTotal->text(), u"220,25"_s);
    EXPECT_EQ(listed(c->DBGridTarefas, 1), (QStringList{u"Ligar para o contador"_s, u"Fechar o caixa"_s, u"Inventário"_s}));

    // Before any instalment falls due: empty lists and a total of 0,00.
    retype(c->DateEdit1, digits(today.addDays(-2)));
    clickButton(c->ButAtualizar);
    EXPECT_TRUE(listed(c->DBGridPgto).isEmpty());
    EXPECT_TRUE(listed(c->DBGridTarefas).isEmpty());
    EXPECT_EQ(c->EditTotal->text(), u"0,00"_s);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'\n').toStdString();
}

// Paid on the settlement screen, yesterday's instalment leaves the list and
// the total at the next "Atualizar"; a task done leaves it too.
TEST_F(DueSoon, AtualizarLeavesOutWhatWasPaidOrDoneSinceTheOpening)
{
    TFConsTarefaPgto* c = openConsulta();
    ASSERT_EQ(c->EditTotal->text(), u"150,25"_s);

    auto* baixa = openScreen<TFPagtoBaixa>("mnBaixa");
    ASSERT_NE(baixa, nullptr);
    ASSERT_EQ(baixa->TbPgto->field(u"Reg"_s).asInteger(), 201); // the first by due date
    retype(baixa->DbDatePgto, digits(today));
    leave(baixa->DbDatePgto);
    click(baixa, "ButSalvar");
    ASSERT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'\n').toStdString();
    ASSERT_EQ(sql(u"SELECT PgtoOk FROM Pagtos WHERE Reg = 201"_s), u"1"_s);
    exec(u"UPDATE Tarefas SET Realizado = 1 WHERE Descricao = 'Fechar o caixa'"_s);

    c->activateWindow();
    EXPECT_EQ(listed(c->DBGridPgto, 3), (QStringList{u"1/3"_s, u"2/3"_s})); // not read again yet
    clickButton(c->ButAtualizar);
    EXPECT_EQ(listed(c->DBGridPgto, 3), QStringList{u"2/3"_s});
    EXPECT_EQ(c->EditTotal->text(), u"50,25"_s);
    EXPECT_EQ(listed(c->DBGridTarefas, 1), QStringList{u"Ligar para o contador"_s});
}

// At start the main window tells what is due today or overdue; a click
// opens the consultation.
TEST_F(DueSoon, TheMainWindowTellsWhatIsDueAtStart)
{
    auto* notice = child<agenda::DueNotice>(menu->statusBar(), "DueNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), u"Para hoje ou atrasados: 2 tarefas e 2 contas a pagar (R$ 150,25)"_s);
    QTest::mouseClick(notice, Qt::LeftButton);
    EXPECT_NE(instance("TFConsTarefaPgto"), nullptr);
}

class NothingDue : public AgendaTest
{
protected:
    void seed() override
    {
        addInstalment(301, today.addDays(3), u"10"_s);
        addTask(sqlDate(today.addDays(-3)), u"Feita"_s, true);
    }
};

TEST_F(NothingDue, TheNoticeIsHidden)
{
    auto* notice = child<agenda::DueNotice>(menu->statusBar(), "DueNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->isVisible());
}

TEST(DueNoticeText, SaysWhatIsDue)
{
    using agenda::DueCount;
    const struct { DueCount due; QString text; } cases[] = {
        {{1, 0, {}}, u"Para hoje ou atrasados: 1 tarefa"_s},
        {{0, 1, db::Money::fromUnits(1234)}, u"Para hoje ou atrasados: 1 conta a pagar (R$ 1.234,00)"_s},
        {{3, 2, db::Money::fromRaw(5)}, u"Para hoje ou atrasados: 3 tarefas e 2 contas a pagar (R$ 0,00)"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(agenda::DueNotice::describe(c.due), c.text);
}

// The rules class on a database: the end of the day is the limit, an empty
// value counts as nothing, and the total is exact to the ten-thousandth.
TEST_F(DueSoon, TheDueListCountsUpToTheEndOfTheDay)
{
    exec(u"INSERT INTO Pagtos (Reg, CdCedente, Parcela, Valor, DataVcto, PgtoOk) VALUES "
         "(210, 7, '1/1', 0.1, '%1', 0), (211, 7, '1/1', 0.2, '%2', 0), (212, 7, '1/1', NULL, '%2', 0), "
         "(213, 7, '1/1', 5, '%3', 0)"_s
             .arg(sqlDate(today.addDays(-400)), at(today, u"23:59:59"_s), sqlDate(today.addDays(1))));
    agenda::DueList due(tab->ADOConnection1);
    due.read(today);
    EXPECT_EQ(due.TbPgto->recordCount(), 5);
    EXPECT_EQ(due.total(), db::Money::fromDecimal("150.55"));
    EXPECT_EQ(due.TbTarefas->recordCount(), 2);
    const agenda::DueCount counted = agenda::DueList::count(*tab->ADOConnection1, today);
    EXPECT_EQ(counted.tasks, 2);
    EXPECT_EQ(counted.instalments, 5);
    EXPECT_EQ(counted.total, due.total());

    due.read(today.addDays(1));
    EXPECT_EQ(due.TbPgto->recordCount(), 7); // 213 falls due at the start of tomorrow
    EXPECT_EQ(due.total(), db::Money::fromDecimal("225.55"));
}

} // namespace
