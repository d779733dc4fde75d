/*
 * Common base of the agenda screens: it consults instalments by month, year or dates, charts what
 * is owed in a month and prints the list. monthConsultation() and dateConsultation() check the
 * input, ask readyToConsult() and build a Consultation, which both pass to consult(). That lets
 * narrow() add the derived screen's own condition, runs the query on the shared datasets QryPgto
 * and QryPgtoSum, then writes the description in the status bar and redraws the chart. print()
 * works from what the last consultation left in the dataset and the status bar, so it needs one to
 * have been run.
 */
#include "payables/PagtoPesqScreen.h"

#include "data/Dados.h"
#include "payables/PagtoLists.h"
#include "payables/PrintPgtoPesq.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/values/Formats.h"
#include "platform/report/Printing.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/widgets/BarChart.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbCalcEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbNavigator.h"
#include "platform/widgets/Forms.h"
#include "platform/widgets/ScreenToolBar.h"
#include "platform/widgets/SpinEdit.h"
#include "platform/widgets/StatusPanels.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace payables {

DueListScreen::DueListScreen(const QString& title, bool withConsultButton, QWidget* parent)
    : ui::Screen(title, parent)
{
    using widgets::DbNavigator;
    setEnterMovesNext(true);
    Consulta = new InstalmentList(Tab->ADOConnection1, this);
    QryPgto = Consulta->list;
    QryPgtoSum = Consulta->sums;
    dsPgto = new db::DataSource(QryPgto, this, u"dsPgto"_s);
    dsPgtoSum = new db::DataSource(QryPgtoSum, this, u"dsPgtoSum"_s);

    ToolBar1 = new widgets::ScreenToolBar(this);
    DbNavigator1 = ToolBar1->addNavigator(dsPgto, DbNavigator::First | DbNavigator::Prior | DbNavigator::Next | DbNavigator::Last);
    DbNavigator1->setAccessibleName(u"Navegar pelas contas"_s);
    ToolBar1->addSeparator();
    // Null on a screen that brings its own consult buttons, so code using ButPesquisar has to test
    // it first, as the connection below does.
    ButPesquisar = withConsultButton ? ToolBar1->addButton(u"ButPesquisar"_s, 41, {}, u"Pesquisar entre as datas"_s) : nullptr;
    ButImprimir = ToolBar1->addButton(u"ButImprimir"_s, 72, {}, u"Imprimir"_s);
    ToolBar1->addSeparator();
    ButSair = ToolBar1->addButton(u"ButSair"_s, 77, {}, u"Sair"_s);

    SpinAno = new widgets::SpinEdit(this);
    SpinAno->setObjectName(u"SpinAno"_s);
    // Every year in this range makes a valid QDate, so ofChoice() does not return an invalid
    // period because of the year.
    SpinAno->setRange(1900, 9999);
    SpinAno->setValue(QDate::currentDate().year());
    ComboMes = new QComboBox(this);
    ComboMes->setObjectName(u"ComboMes"_s);
    // The position in the list is the choice ofChoice() expects: 0 for "Geral", 2 for "Fevereiro".
    // Sorting the list or adding an entry in front would consult the wrong month.
    ComboMes->addItems(DuePeriod::monthChoices());
    ComboMes->setMaxVisibleItems(13);
    // Has to follow addItems(), since an empty combo box selects its first entry when filled. With
    // -1 nothing is chosen, which monthConsultation() tests for.
    ComboMes->setCurrentIndex(-1);
    DateInicial = new widgets::DateEdit(this);
    DateInicial->setObjectName(u"DateInicial"_s);
    DateFinal = new widgets::DateEdit(this);
    DateFinal->setObjectName(u"DateFinal"_s);

    RadioFiltro = new QGroupBox(u" Filtro "_s, this);
    RadioFiltro->setObjectName(u"RadioFiltro"_s);
    // Same order as the indices below; status() then reads the buttons, not their captions.
    const QList<QRadioButton*> filters = widgets::choiceRow(RadioFiltro, {{"RadioTodos", statusText(Status::All)},
                                                                 {"RadioPagas", statusText(Status::Paid)},
                                                                 {"RadioPendentes", statusText(Status::Pending)}});
    RadioTodos = filters[0];
    RadioPagas = filters[1];
    RadioPendentes = filters[2];
    // A filter clicked consults the chosen month or year anew at once. The setChecked() below
    // emits no clicked signal, so no consultation starts during construction, when the derived
    // screen's overrides are not yet in place.
    for (QRadioButton* item : filters)
        connect(item, &QRadioButton::clicked, this, ui::guard([this] { monthConsultation(); }));
    RadioTodos->setChecked(true);

    ChartSemanas = new widgets::BarChart(this);
    ChartSemanas->setObjectName(u"ChartSemanas"_s);
    ChartSemanas->setAccessibleName(u"A pagar por semana do mês e vencido"_s);
    // A few weeks side by side, each with its figure over it; the grid keeps
    // the height that is left.
    ChartSemanas->setOrientation(Qt::Vertical);
    ChartSemanas->setFiguresOnBars(true);
    ChartSemanas->setFixedHeight(170);
    // Stays hidden until a month is consulted; showOwed() shows and hides it from then on.
    ChartSemanas->hide();

    DBGrid1 = widgets::DbGrid::list(u"DBGrid1"_s, u"Agenda de pagamentos"_s, dsPgto,
                                    {{u"Doc"_s, {}, 90},
                                     {u"Ce_dente"_s, u"Cedente"_s, 190},
                                     {u"Con_ta1"_s, u"Conta 1"_s, 130},
                                     {u"Con_ta2"_s, u"Conta 2"_s, 130},
                                     {u"Parcela"_s, {}, 60},
                                     {u"DataVcto"_s, {}, 90},
                                     {u"DataPgto"_s, {}, 90},
                                     {u"Total"_s, {}, 100}},
                                    this);

    DbEditObs = new widgets::DbEdit(dsPgto, u"Obs"_s, this);
    DbEditObs->setObjectName(u"DbEditObs"_s);
    DbEditPagamento = new widgets::DbEdit(dsPgto, u"Pagamento"_s, this);
    DbEditPagamento->setObjectName(u"DbEditPagamento"_s);
    DbCalcTotal = new widgets::DbCalcEdit(dsPgtoSum, u"Total"_s, this);
    DbCalcTotal->setObjectName(u"DbCalcTotal"_s);
    // The screen only reads: what the row and the sums show is not typed.
    showOnly(DbEditObs, DbEditObs->link());
    showOnly(DbEditPagamento, DbEditPagamento->link());
    showOnly(DbCalcTotal, DbCalcTotal->link());

    StatusBar1 = new widgets::StatusPanels({u"Agenda Pagtos"_s, QString()}, this);
    StatusBar1->setObjectName(u"StatusBar1"_s);

    using widgets::addLabelled;
    // This grid and topRow_ are kept as members, while the other layouts are local to the
    // constructor.
    periodGrid_ = new QGridLayout;
    periodGrid_->setHorizontalSpacing(8);
    addLabelled(periodGrid_, 0, 0, u"Ano"_s, SpinAno);
    addLabelled(periodGrid_, 0, 1, u"Mês"_s, ComboMes);
    addLabelled(periodGrid_, 2, 0, u"Data Inicial"_s, DateInicial);
    addLabelled(periodGrid_, 2, 1, u"Data Final"_s, DateFinal);

    topRow_ = new QHBoxLayout;
    topRow_->addLayout(periodGrid_);
    topRow_->addWidget(RadioFiltro, 0, Qt::AlignTop);
    topRow_->addStretch(1);

    auto* rowFields = new QGridLayout;
    rowFields->setHorizontalSpacing(8);
    addLabelled(rowFields, 0, 0, u"Obs"_s, DbEditObs);
    addLabelled(rowFields, 0, 1, u"Pagamento"_s, DbEditPagamento);
    addLabelled(rowFields, 0, 2, u"Total"_s, DbCalcTotal);
    rowFields->setColumnStretch(0, 2);
    rowFields->setColumnStretch(1, 1);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 2, 8, 4);
    body->setSpacing(6);
    body->addLayout(topRow_);
    body->addWidget(ChartSemanas);
    body->addWidget(DBGrid1, 1);
    body->addLayout(rowFields);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(4);
    main->addWidget(ToolBar1);
    main->addLayout(body, 1);
    main->addWidget(StatusBar1);

    widgets::setTabOrder({SpinAno, ComboMes, DateInicial, DateFinal, RadioTodos, RadioPagas, RadioPendentes, DBGrid1});

    // activated comes from the user's choice only, not from setCurrentIndex(), and also when the
    // same month is picked again, which repeats the consultation.
    connect(ComboMes, &QComboBox::activated, this, ui::guard([this] { monthConsultation(); }));
    if (ButPesquisar)
        connect(ButPesquisar, &QToolButton::clicked, this, ui::guard([this] { dateConsultation(); }));
    connect(ButImprimir, &QToolButton::clicked, this, ui::guard([this] { print(); }));
    connect(ButSair, &QToolButton::clicked, this, [this] { closeScreen(); });

    setPreferredSize(QSize(920, 640));
}

Status DueListScreen::status() const
{
    if (RadioPagas->isChecked())
        return Status::Paid;
    if (RadioPendentes->isChecked())
        return Status::Pending;
    return Status::All;
}

// Nothing on the screen changes until a period is chosen and readyToConsult() agrees. Year 2028
// with choice 2 then consults 01/02/2028 to 29/02/2028, and choice 0 the whole of 2028.
void DueListScreen::monthConsultation()
{
    const int choice = ComboMes->currentIndex();
    if (choice < 0) {
        ui::messages().information(u"Escolha o período!"_s);
        ComboMes->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!readyToConsult())
        return;
    // The typed dates are cleared so that they do not stand beside a list that was chosen by
    // month.
    DateInicial->clear();
    DateFinal->clear();
    consult(Consultation::of(DuePeriod::ofChoice(SpinAno->value(), choice), status()));
}

// Takes the two dates as typed. The period has no month, so showOwed() hides the chart after it.
void DueListScreen::dateConsultation()
{
    if (!datesGiven(DateInicial, DateFinal))
        return;
    if (!readyToConsult())
        return;
    consult(Consultation::of(DuePeriod::between(DateInicial->date(), DateFinal->date()), status()));
}

void DueListScreen::consult(const Consultation& asked)
{
    // A copy, because narrow() changes it. The query, the description and the chart all receive
    // the narrowed one, so they speak of the same instalments.
    Consultation c = asked;
    narrow(c);
    Consulta->run(c);
    StatusBar1->setText(1, describe(c));
    showOwed(c);
}

// Gives "Fevereiro de 2028 - Pagas" for a filtered month and just "Fevereiro de 2028" for all. The
// text goes to the status bar, and print() hands it on to the report.
QString DueListScreen::describe(const Consultation& c) const
{
    QString text = c.period.caption();
    if (c.status != Status::All)
        text += u" - "_s + statusText(c.status);
    return text;
}

void DueListScreen::showOwed(const Consultation& c)
{
    // month() is 0 for a year or for typed dates, which have no weeks to chart; bars left from an
    // earlier month are hidden with the chart.
    if (c.period.month() == 0) {
        ChartSemanas->hide();
        return;
    }
    const Owed owed = Consulta->owed(c, QDate::currentDate());
    // The label is formatted from the Money amount itself; the conversion to double serves only
    // for the size of the bar.
    const auto figure = [](db::Money amount) { return db::formatMoney(u",0.00"_s, amount); };
    QList<widgets::BarChart::Bar> bars;
    // Overdue comes first and in red; the week bars pass an empty colour instead.
    bars.append({u"Vencido"_s, owed.overdue.toDouble(), figure(owed.overdue), QColor(0xc0, 0x20, 0x20)});
    for (const Owed::Week& week : owed.weeks)
        bars.append({u"%1 a %2"_s.arg(week.days.first().toString(u"dd"_s), week.days.last().toString(u"dd/MM"_s)),
                     week.amount.toDouble(), figure(week.amount), {}});
    ChartSemanas->setBars(bars);
    ChartSemanas->show();
}

void DueListScreen::print()
{
    // isActive() is tested first, since before the first consultation the dataset is not open; the
    // second test covers a consultation that found nothing.
    if (!QryPgto->isActive() || QryPgto->isEmpty()) {
        ui::messages().information(u"Não existe registro para impressão!"_s);
        return;
    }
    // The report gets the open list itself, the description from the status bar, and the folder of
    // the database file, without the file name.
    TFPrintConsPgtos report(*QryPgto, *Tab->TbOstrel, StatusBar1->text(1),
                            QFileInfo(Tab->ADOConnection1->path()).absolutePath());
    report::printing().preview(report.layOut());
}

// Closes the list and the sums, the two datasets that consult() runs on.
void DueListScreen::closingSteps()
{
    QryPgto->close();
    QryPgtoSum->close();
}

} // namespace payables
