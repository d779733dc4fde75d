// The task screen, driven through the main window: a task typed with its
// date and time, completed by its completion date, the lists of pending and
// done tasks and of a day on the calendar, deleting with a question.
#include "agenda/AgendaFixture.h"

#include "agenda/Tarefas.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbNavigator.h"
#include "platform/widgets/LinkLabel.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

class Tarefas : public AgendaTest
{
protected:
    TFTarefas* openTarefas() { return openScreen<TFTarefas>("mnTarefas"); }

    // The operator clicks the day on the month calendar.
    static void clickDay(QCalendarWidget* calendar, const QDate& day)
    {
        calendar->setSelectedDate(day);
        auto* view = calendar->findChild<QTableView*>();
        ASSERT_NE(view, nullptr);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->currentIndex()).center());
    }
};

TEST_F(Tarefas, ATaskIsTypedWithItsTimeAndShownOnItsDay)
{
    TFTarefas* t = openTarefas();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->windowTitle(), u"Tarefas"_s);
    expectToolbar({{t->ButNovo, 1, u"Novo"_s, u"Novo"_s},
                   {t->ButDeletar, 75, u"Deletar"_s, u"Deletar"_s},
                   {t->ButCancelar, 23, u"Cancelar"_s, u"Cancelar"_s},
                   {t->ButSalvar, 6, u"Salvar"_s, u"Salvar"_s},
                   {t->ButRelatorio, 72, u"Relatório"_s, u"Relatório"_s},
                   {t->ButSair, 77, u"Sair"_s, u"Sair"_s}});
    expectLabels(t, {{u"Data"_s, t->DbEditData}, {u"Descricao"_s, t->DbEditDescricao}, {u"Obs"_s, t->DbEditObs},
                     {u"Data Conclusão +"_s, t->DbEditDataOk}});
    EXPECT_EQ(t->MonthCalendar1->selectedDate(), today);

    click(t, "ButNovo");
    EXPECT_EQ(QApplication::focusWidget(), t->DbEditData);
    EXPECT_EQ(Tab->TbTarefas->state(), db::DatasetState::Insert);
    EXPECT_FALSE(t->ButNovo->isEnabled());
    EXPECT_FALSE(t->DBGrid1->isEnabled());
    EXPECT_FALSE(t->MonthCalendar1->isEnabled());
    type(t->DbEditData, u"211220261430"_s);
    QTest::keyClick(t->DbEditData, Qt::Key_Return); // Enter moves on
    EXPECT_EQ(QApplication::focusWidget(), t->DbEditDescricao);
    type(t->DbEditDescricao, u"Ligar para o fornecedor"_s);
    QTest::keyClick(t->DbEditDescricao, Qt::Key_Return);
    type(t->DbEditObs, u"Pedir tabela nova"_s);
    click(t, "ButSalvar");
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(dump(u"Tarefas"_s), QStringList{u"1|2026-12-21 14:30:00|Ligar para o fornecedor|Pedir tabela nova|0|NULL"_s});
    EXPECT_EQ(listed(t->DBGrid1, 0), QStringList{u"21/12/2026 14:30"_s});
    EXPECT_TRUE(t->ButNovo->isEnabled());

    clickDay(t->MonthCalendar1, QDate(2026, 12, 21));
    EXPECT_EQ(listed(t->DBGrid1, 1), QStringList{u"Ligar para o fornecedor"_s});
    clickDay(t->MonthCalendar1, QDate(2026, 12, 22));
    EXPECT_TRUE(listed(t->DBGrid1, 1).isEmpty());
}

// Every task shows its date with its hour the same way, in the list and in
// the box, a task at midnight as "00:00", never blanks that look like a time
// never typed.
TEST_F(Tarefas, EveryTaskShowsItsHourTheSameWayMidnightToo)
{
    addTask(u"2026-12-14 00:00:00"_s, u"Meia-noite"_s);
    addTask(u"2026-12-14 10:00:00"_s, u"Dez horas"_s);
    TFTarefas* t = openTarefas();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(listed(t->DBGrid1, 0), (QStringList{u"14/12/2026 00:00"_s, u"14/12/2026 10:00"_s}));
    clickRow(t->DBGrid1, 0);
    EXPECT_EQ(t->DbEditData->text(), u"14/12/2026 00:00"_s);
    clickRow(t->DBGrid1, 1);
    EXPECT_EQ(t->DbEditData->text(), u"14/12/2026 10:00"_s);
}

// A day shows the pending tasks of that day, from its midnight to the next
// one: neither the evening before nor a task already done.
TEST_F(Tarefas, TheCalendarListsThePendingTasksOfTheDayClicked)
{
    addTask(u"2026-12-13 09:00:00"_s, u"Véspera"_s);
    addTask(u"2026-12-14 00:00:00"_s, u"Meia-noite"_s);
    addTask(u"2026-12-14 10:00:00"_s, u"Manhã"_s);
    addTask(u"2026-12-14 11:00:00"_s, u"Feita"_s, true);
    addTask(u"2026-12-14 23:59:00"_s, u"Noite"_s);
    addTask(u"2026-12-15 00:00:00"_s, u"Dia seguinte"_s);
    TFTarefas* t = openTarefas();
    EXPECT_EQ(listed(t->DBGrid1, 1), (QStringList{u"Véspera"_s, u"Meia-noite"_s, u"Manhã"_s, u"Noite"_s, u"Dia seguinte"_s}));

    const struct { QDate day; QStringList tasks; } days[] = {
        {QDate(2026, 12, 13), {u"Véspera"_s}},
        {QDate(2026, 12, 14), {u"Meia-noite"_s, u"Manhã"_s, u"Noite"_s}},
        {QDate(2026, 12, 15), {u"Dia seguinte"_s}},
        {QDate(2026, 12, 16), {}},
    };
    for (const auto& d : days) {
        clickDay(t->MonthCalendar1, d.day);
        EXPECT_EQ(listed(t->DBGrid1, 1), d.tasks) << d.day.toString().toStdString();
    }
    clickButton(t->ButConcluidos);
    EXPECT_EQ(listed(t->DBGrid1, 1), QStringList{u"Feita"_s});
    clickButton(t->ButPendentes);
    EXPECT_EQ(listed(t->DBGrid1, 1).size(), 5);
}

// "Data Conclusão +" stamps the moment; the task is done once saved, and
// leaves the pending list for the done one. Cancelled, it stays pending.
TEST_F(Tarefas, ATaskSavedWithItsCompletionDateIsDone)
{
    addTask(u"2026-12-10 08:00:00"_s, u"Pagar aluguel"_s);
    addTask(u"2026-12-11 08:00:00"_s, u"Renovar alvará"_s);
    TFTarefas* t = openTarefas();

    clickLabel(t->LabelDataOk);
    EXPECT_EQ(Tab->TbTarefas->state(), db::DatasetState::Edit);
    EXPECT_FALSE(t->DbEditDataOk->text().trimmed().isEmpty());
    click(t, "ButCancelar");
    EXPECT_EQ(joined(u"SELECT Realizado, DataOk FROM Tarefas WHERE Cod = 1 ORDER BY Cod"_s, {}, u" "_s, u","_s, u"-"_s), u"0 -"_s);
    EXPECT_EQ(listed(t->DBGrid1, 1), (QStringList{u"Pagar aluguel"_s, u"Renovar alvará"_s}));

    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    clickLabel(t->LabelDataOk);
    click(t, "ButSalvar");
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(sql(u"SELECT Realizado FROM Tarefas WHERE Cod = 1"_s), u"1"_s);
    const QDateTime stamped = QDateTime::fromString(sql(u"SELECT DataOk FROM Tarefas WHERE Cod = 1"_s), u"yyyy-MM-dd HH:mm:ss"_s);
    EXPECT_GE(stamped, before.addSecs(-60)); // stamped to the minute
    EXPECT_LE(stamped, QDateTime::currentDateTime());
    EXPECT_EQ(listed(t->DBGrid1, 1), QStringList{u"Renovar alvará"_s});

    // A completion date typed by hand does the same.
    retype(t->DbEditDataOk, u"111220261715"_s);
    click(t, "ButSalvar");
    EXPECT_EQ(joined(u"SELECT Realizado, DataOk FROM Tarefas WHERE Cod = 2 ORDER BY Cod"_s, {}, u" "_s), u"1 2026-12-11 17:15:00"_s);
    EXPECT_TRUE(listed(t->DBGrid1, 1).isEmpty());
    clickButton(t->ButConcluidos);
    EXPECT_EQ(listed(t->DBGrid1, 1), (QStringList{u"Pagar aluguel"_s, u"Renovar alvará"_s}));

    // The list chosen is still chosen at the next opening.
    t->closeScreen();
    flushDeletions();
    t = openTarefas();
    EXPECT_EQ(listed(t->DBGrid1, 1), (QStringList{u"Pagar aluguel"_s, u"Renovar alvará"_s}));
}

TEST_F(Tarefas, DeletingAsksAndARefusedSaveKeepsTheRow)
{
    addTask(u"2026-12-10 08:00:00"_s, u"Pagar aluguel"_s);
    TFTarefas* t = openTarefas();
    messages.answer(false);
    click(t, "ButDeletar");
    EXPECT_EQ(messages.texts(), QStringList{u"Tem Certeza Que deseja Excluir Este Registro?"_s});
    EXPECT_EQ(sql(u"SELECT COUNT(*) FROM Tarefas"_s), u"1"_s);
    messages.clear();
    messages.answer(true);
    click(t, "ButDeletar");
    EXPECT_EQ(sql(u"SELECT COUNT(*) FROM Tarefas"_s), u"0"_s);

    // Without a description the save is refused and the row stays open.
    messages.clear();
    click(t, "ButNovo");
    type(t->DbEditData, u"221220260900"_s);
    click(t, "ButSalvar");
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.texts().first().contains(u"Descricao"_s)) << messages.texts().first().toStdString();
    EXPECT_EQ(Tab->TbTarefas->state(), db::DatasetState::Insert);
    EXPECT_EQ(sql(u"SELECT COUNT(*) FROM Tarefas"_s), u"0"_s);
    typeInto(t->DbEditDescricao, u"Conferir estoque"_s);
    click(t, "ButSalvar");
    EXPECT_EQ(dump(u"Tarefas"_s), QStringList{u"2|2026-12-22 09:00:00|Conferir estoque|NULL|0|NULL"_s});
}

} // namespace
