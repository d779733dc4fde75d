/*
 * Lets the operator enter, complete, delete and list tasks, all on the data module's one shared
 * dataset, so the edits, the grid and the navigator follow the same current row. The constructor
 * builds the widgets, ties their signals to the action methods and opens the table last. newTask,
 * stampCompletion and save carry a row through its edit, while showDay, showPending and showDone
 * change which rows are listed. Leaving the screen closes the table but does not reset the filter.
 */
#include "agenda/Tarefas.h"

#include "data/Dados.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbNavigator.h"
#include "platform/widgets/Forms.h"
#include "platform/widgets/LinkLabel.h"
#include "platform/widgets/ScreenToolBar.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Filter texts for the shared dataset. showDay compares the filter in force with the text for one
// day to tell whether only the day has changed.
const QString Pending = u"Realizado = False"_s;
const QString Done = u"Realizado = True"_s;
// The pending tasks of one day, from its midnight to the next one.
const QString PendingOfDay = u"Realizado = False and Data >= :Inicio and Data < :Fim"_s;

} // namespace

TFTarefas::TFTarefas(QWidget* parent)
    : ui::Screen(u"Tarefas"_s, parent)
{
    using widgets::DbNavigator;
    setEnterMovesNext(true);
    db::DataSource* source = Tab->dsTarefas;

    ToolBar1 = new widgets::ScreenToolBar(this);
    DbNavigator1 = ToolBar1->addNavigator(source, DbNavigator::First | DbNavigator::Prior | DbNavigator::Next | DbNavigator::Last);
    DbNavigator1->setAccessibleName(u"Navegar pelas tarefas"_s);
    ToolBar1->addSeparator();
    ButNovo = ToolBar1->addButton(u"ButNovo"_s, 1, u"Novo"_s);
    ButDeletar = ToolBar1->addButton(u"ButDeletar"_s, 75, u"Deletar"_s);
    ButCancelar = ToolBar1->addButton(u"ButCancelar"_s, 23, u"Cancelar"_s);
    ButSalvar = ToolBar1->addButton(u"ButSalvar"_s, 6, u"Salvar"_s);
    ToolBar1->addSeparator();
    ButRelatorio = ToolBar1->addButton(u"ButRelatorio"_s, 72, u"Relatório"_s);
    ButSair = ToolBar1->addButton(u"ButSair"_s, 77, u"Sair"_s);

    const auto edit = [this, source](const char* name, const char* field) { return widgets::dbEdit(source, field, name, this); };
    DbEditData = edit("DbEditData", "Data");
    DbEditDescricao = edit("DbEditDescricao", "Descricao");
    DbEditObs = edit("DbEditObs", "Obs");
    DbEditDataOk = edit("DbEditDataOk", "DataOk");
    LabelDataOk = new widgets::LinkLabel(u"Data Conclusão +"_s, this);
    LabelDataOk->setObjectName(u"LabelDataOk"_s);
    LabelDataOk->setBuddy(DbEditDataOk);

    MonthCalendar1 = new QCalendarWidget(this);
    MonthCalendar1->setObjectName(u"MonthCalendar1"_s);
    MonthCalendar1->setAccessibleName(u"Tarefas do Dia"_s);
    MonthCalendar1->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    MonthCalendar1->setFirstDayOfWeek(Qt::Sunday);
    MonthCalendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Only marks today on the calendar. The list is filtered on the clicked signal, which a date
    // set from code does not send, so the filter left by the last use stays in force.
    MonthCalendar1->setSelectedDate(QDate::currentDate());

    ButPendentes = new QPushButton(u"Pendentes"_s, this);
    ButPendentes->setObjectName(u"ButPendentes"_s);
    ButConcluidos = new QPushButton(u"Concluidos"_s, this);
    ButConcluidos->setObjectName(u"ButConcluidos"_s);

    DBGrid1 = widgets::DbGrid::list(u"DBGrid1"_s, u"Lista de tarefas"_s, source,
                                    {{u"Data"_s, {}, 130}, {u"Descricao"_s, {}, 260}, {u"Obs"_s, {}, 0}}, this);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    widgets::addLabelled(fields, 0, 0, u"Data"_s, DbEditData);
    widgets::addLabelled(fields, 2, 0, u"Descricao"_s, DbEditDescricao);
    widgets::addLabelled(fields, 4, 0, u"Obs"_s, DbEditObs);
    fields->addWidget(LabelDataOk, 6, 0);
    fields->addWidget(DbEditDataOk, 7, 0);
    fields->setRowStretch(8, 1);

    auto* day = new QGroupBox(u"Tarefas do Dia"_s, this);
    auto* dayLayout = new QVBoxLayout(day);
    dayLayout->addWidget(MonthCalendar1);

    auto* top = new QHBoxLayout;
    top->addLayout(fields, 1);
    top->addWidget(day);

    auto* choice = new QHBoxLayout;
    choice->addWidget(ButPendentes);
    choice->addWidget(ButConcluidos);
    choice->addStretch(1);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 2, 8, 8);
    body->setSpacing(6);
    body->addLayout(top);
    body->addLayout(choice);
    body->addWidget(DBGrid1, 1);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(6);
    main->addWidget(ToolBar1);
    main->addLayout(body, 1);

    widgets::setTabOrder({DbEditData, DbEditDescricao, DbEditObs, DbEditDataOk, MonthCalendar1, ButPendentes,
                          ButConcluidos, DBGrid1});

    connect(ButNovo, &QToolButton::clicked, this, ui::guard([this] { newTask(); }));
    connect(ButDeletar, &QToolButton::clicked, this, ui::guard([this] { deleteTask(); }));
    connect(ButCancelar, &QToolButton::clicked, this, ui::guard([this] { cancel(); }));
    connect(ButSalvar, &QToolButton::clicked, this, ui::guard([this] { save(); }));
    connect(ButSair, &QToolButton::clicked, this, [this] { closeScreen(); });
    connect(LabelDataOk, &widgets::LinkLabel::clicked, this, ui::guard([this] { stampCompletion(); }));
    connect(MonthCalendar1, &QCalendarWidget::clicked, this, [this](const QDate& d) { ui::runGuarded([&] { showDay(d); }); });
    connect(ButPendentes, &QPushButton::clicked, this, ui::guard([this] { showPending(); }));
    connect(ButConcluidos, &QPushButton::clicked, this, ui::guard([this] { showDone(); }));
    // The buttons and the widgets in the list follow the state of the dataset, and those in the
    // list wait while a row is edited. A new control that moves the cursor or changes the filter
    // belongs in that list, or it could take the row away from under an edit.
    followState(source, ButNovo, ButCancelar, ButSalvar,
                {DbNavigator1, DBGrid1, ButDeletar, MonthCalendar1, ButPendentes, ButConcluidos});

    setPreferredSize(QSize(760, 620));
    // Opened last, so that the widgets are bound and connected when the first rows arrive.
    openData({Tab->TbTarefas});
}

void TFTarefas::newTask()
{
    newRow(*Tab->TbTarefas, DbEditData);
    // The blank mask is typed from its start, wherever the last task left
    // the cursor.
    DbEditData->setCursorPosition(0);
}

// With the table closed, no row, or a row being edited, it returns before asking anything. The
// checks hold for direct callers too, not just for the button.
void TFTarefas::deleteTask()
{
    db::Dataset& tasks = *Tab->TbTarefas;
    if (!tasks.isActive() || tasks.isEmpty() || tasks.isEditing())
        return;
    if (ui::messages().question(u"Tem Certeza Que deseja Excluir Este Registro?"_s))
        tasks.remove();
}

void TFTarefas::cancel()
{
    cancelRow(*Tab->TbTarefas);
}

// Outside an edit there is nothing to save and the call does nothing. Otherwise the typed text
// goes into the row, the row is marked done if it has a completion date, and only then is it
// posted, so date and mark are saved together.
void TFTarefas::save()
{
    db::Dataset& tasks = *Tab->TbTarefas;
    if (!tasks.isActive() || !tasks.isEditing())
        return;
    // What the edits hold is the row's before it is looked at.
    tasks.updateRecord();
    // A completion date of 10/03 marks the task done. An empty one leaves Realizado as it was, so
    // clearing the date of a done task does not make it pending again.
    if (!tasks.field(u"DataOk"_s).isNull())
        tasks.field(u"Realizado"_s).setText(u"T"_s);
    tasks.post();
}

// Puts the current date and time in DataOk, starting an edit if none is open and otherwise joining
// the one under way. Nothing is posted here: the task counts as done only after save, and cancel
// drops the stamp with the rest of the edit.
void TFTarefas::stampCompletion()
{
    db::Dataset& tasks = *Tab->TbTarefas;
    if (!tasks.isActive())
        return;
    if (!tasks.isEditing()) {
        if (tasks.isEmpty())
            return; // no task to complete
        tasks.edit();
    }
    tasks.field(u"DataOk"_s).setDateTime(QDateTime::currentDateTime());
}

// Lists the pending tasks of one day. For the 10th the bounds are the 10th and the 11th, so a task
// at 23:59 on the 10th is listed and one at 00:00 on the 11th is not. The bounds are set before
// the filter that uses them.
void TFTarefas::showDay(const QDate& day)
{
    db::Dataset& tasks = *Tab->TbTarefas;
    tasks.setParam(u"Inicio"_s, day);
    tasks.setParam(u"Fim"_s, day.addDays(1));
    // Setting the same filter again would not read the rows for the new day.
    if (tasks.filter() == PendingOfDay && tasks.isActive())
        tasks.reopen();
    else
        tasks.setFilter(PendingOfDay);
}

void TFTarefas::showPending()
{
    Tab->TbTarefas->setFilter(Pending);
}

void TFTarefas::showDone()
{
    Tab->TbTarefas->setFilter(Done);
}

// The table belongs to the data module, so it is closed here but not destroyed, and its filter
// text is left alone.
void TFTarefas::closingSteps()
{
    Tab->TbTarefas->close();
}
