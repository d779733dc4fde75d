#pragma once

#include "platform/ui/Screen.h"

class QCalendarWidget;
class QPushButton;
class QToolButton;

namespace widgets {
class DbEdit;
class DbGrid;
class DbNavigator;
class LinkLabel;
class ScreenToolBar;
} // namespace widgets

// The shop's tasks (table Tarefas), through the data module's TbTarefas,
// in date order. A task has a date and time, a description and a note; it
// is done once it is saved with a completion date: clicking "Data
// Conclusão +" stamps the current date and time, "Salvar" then marks it
// done. Done is never undone here.
//
// The list shows the pending tasks, the done ones, or the pending tasks of
// the day clicked on the calendar. The list chosen belongs to the shared
// table and is still chosen the next time the screen opens. While a task
// is edited only "Cancelar" and "Salvar" act: the list, the navigator, the
// calendar and the list buttons wait, so that no edit is lost or saved by
// the way.
class TFTarefas : public ui::Screen
{
    Q_OBJECT

public:
    explicit TFTarefas(QWidget* parent = nullptr);

    // The toolbar's and the list's actions; errors reach the caller.
    void newTask();
    void deleteTask();
    void cancel();
    void save();
    void stampCompletion();
    void showDay(const QDate& day);
    void showPending();
    void showDone();

    widgets::ScreenToolBar* ToolBar1;
    widgets::DbNavigator* DbNavigator1;
    QToolButton* ButNovo;
    QToolButton* ButDeletar;
    QToolButton* ButCancelar;
    QToolButton* ButSalvar;
    QToolButton* ButRelatorio;
    QToolButton* ButSair;

    widgets::DbEdit* DbEditData;
    widgets::DbEdit* DbEditDescricao;
    widgets::DbEdit* DbEditObs;
    widgets::DbEdit* DbEditDataOk;
    widgets::LinkLabel* LabelDataOk;
    QCalendarWidget* MonthCalendar1;
    QPushButton* ButPendentes;
    QPushButton* ButConcluidos;
    widgets::DbGrid* DBGrid1;

protected:
    void closingSteps() override;
};
