/*
 * Lists the instalments of one account of the chart that fall due between two dates, with their
 * total and count. The constructor makes the datasets first, then the widgets that read them, the
 * layout and the connections, and last sets the starting dates and opens the account lists. From
 * there a button calls consult() with its level, which gathers account, dates and status into one
 * Consultation; Consulta runs it on QryPagtos and QryTotal, the datasets behind the grid and the
 * total. Choosing an account or a status closes QryPagtos until the next consultation.
 */
#include "payables/PagtoPesConta.h"

#include "data/Dados.h"
#include "payables/AccountChooser.h"
#include "payables/PagtoLists.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/values/Formats.h"
#include "platform/ui/Guard.h"
#include "platform/widgets/CountPanel.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbCalcEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbLookupComboBox.h"
#include "platform/widgets/Forms.h"
#include "platform/widgets/StatusPanels.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using payables::Status;

TFPagtoPesConta::TFPagtoPesConta(QWidget* parent)
    : ui::Screen(u"Consulta de Pagamentos / Contas"_s, parent)
{
    setEnterMovesNext(true);
    db::Connection* connection = Tab->ADOConnection1;
    // The grid below asks for T_otal and Forma_Pagto by these same names, so a name changed here
    // has to change in its columns too.
    payables::InstalmentList::Names names;
    names.list = u"QryPagtos"_s;
    names.sums = u"QryTotal"_s;
    names.rowTotal = u"T_otal"_s;
    names.rowTotalFormat = u",0.00"_s;
    names.paymentForm = u"Forma_Pagto"_s;
    Consulta = new payables::InstalmentList(connection, this, names);
    // These point at the datasets of Consulta itself, not at copies, so what run() reads reaches
    // the grid and the total through the two data sources.
    QryPagtos = Consulta->list;
    QryTotal = Consulta->sums;
    dsPagtos = new db::DataSource(QryPagtos, this, u"dsPagtos"_s);
    dsTotal = new db::DataSource(QryTotal, this, u"dsTotal"_s);

    // The chart of the screen, chosen level by level.
    Accounts = new payables::AccountChooser(connection, this);
    // Levels count from 1 here, as in consult(). The tables, sources and boxes come from the
    // chooser; the members are only shorter ways to reach them.
    TbConta1 = Accounts->table(1);
    TbConta2 = Accounts->table(2);
    TbConta3 = Accounts->table(3);
    dsConta1 = Accounts->source(1);
    dsConta2 = Accounts->source(2);
    dsConta3 = Accounts->source(3);
    LookupConta1 = Accounts->box(1);
    LookupConta2 = Accounts->box(2);
    LookupConta3 = Accounts->box(3);
    // One name serves twice: "Conta1" is the caption, and "ButConta1" the object name.
    const auto button = [this](const char* name) {
        auto* b = new QPushButton(QString::fromLatin1(name), this);
        b->setObjectName(u"But"_s + QString::fromLatin1(name));
        return b;
    };
    ButConta1 = button("Conta1");
    ButConta2 = button("Conta2");
    ButConta3 = button("Conta3");

    DateIni = new widgets::DateEdit(this);
    DateIni->setObjectName(u"DateIni"_s);
    DateFim = new widgets::DateEdit(this);
    DateFim->setObjectName(u"DateFim"_s);

    RadioMostrar = new QGroupBox(u" Mostrar Contas "_s, this);
    RadioMostrar->setObjectName(u"RadioMostrar"_s);
    // The buttons are taken by position below, so the order of this list and the indices must
    // change together.
    const QList<QRadioButton*> statuses = widgets::choiceRow(
        RadioMostrar, {{"RadioAbertas", u"Abertas"_s}, {"RadioPagas", u"Pagas"_s}, {"RadioTudo", u"Tudo"_s}});
    RadioAbertas = statuses[0];
    RadioPagas = statuses[1];
    RadioTudo = statuses[2];
    // Qt emits clicked when the user presses a button, not on setChecked(), so the default set
    // below does not call emptyList() while the screen is still being built.
    for (QRadioButton* item : statuses)
        connect(item, &QRadioButton::clicked, this, [this] { emptyList(); });
    RadioTudo->setChecked(true);

    DBGrid1 = widgets::DbGrid::list(u"DBGrid1"_s, u"Contas da conta consultada"_s, dsPagtos,
                                    {{u"Doc"_s, {}, 70},
                                     {u"Ce_dente"_s, u"Cedente"_s, 140},
                                     {u"Con_ta1"_s, u"Conta 1"_s, 100},
                                     {u"Con_ta2"_s, u"Conta 2"_s, 100},
                                     {u"Parcela"_s, {}, 50},
                                     {u"Forma_Pagto"_s, u"Forma Pagto"_s, 90},
                                     {u"DataVcto"_s, u"Data Vcto"_s, 80},
                                     {u"DataPgto"_s, u"Data Pgto"_s, 80},
                                     {u"Valor"_s, {}, 80},
                                     {u"Juros"_s, {}, 60},
                                     {u"Desconto"_s, {}, 65},
                                     {u"T_otal"_s, u"Total"_s, 85}},
                                    this);

    DbEditObs = new widgets::DbEdit(dsPagtos, u"Obs"_s, this);
    DbEditObs->setObjectName(u"DbEditObs"_s);
    DbCalcTotal = new widgets::DbCalcEdit(dsTotal, u"Total"_s, this);
    DbCalcTotal->setObjectName(u"DbCalcTotal"_s);
    payables::showOnly(DbEditObs, DbEditObs->link());
    payables::showOnly(DbCalcTotal, DbCalcTotal->link());
    Panel1 = new widgets::CountPanel(u"Panel1"_s, u"Contas listadas"_s, this);
    // The second panel starts empty; consult() writes the status and the dates asked for into it,
    // as panel 1.
    StatusBar1 = new widgets::StatusPanels({u"Consulta Pagtos"_s, QString()}, this);
    StatusBar1->setObjectName(u"StatusBar1"_s);

    using widgets::addLabelled;
    auto* accounts = new QGridLayout;
    accounts->setHorizontalSpacing(8);
    addLabelled(accounts, 0, 0, u"Conta 1"_s, LookupConta1);
    addLabelled(accounts, 0, 1, u"Conta 2"_s, LookupConta2);
    addLabelled(accounts, 0, 2, u"Conta 3"_s, LookupConta3);
    accounts->addWidget(ButConta1, 2, 0);
    accounts->addWidget(ButConta2, 2, 1);
    accounts->addWidget(ButConta3, 2, 2);
    addLabelled(accounts, 0, 3, u"Data Ini."_s, DateIni);
    addLabelled(accounts, 0, 4, u"Data Fim"_s, DateFim);
    accounts->addWidget(RadioMostrar, 2, 3, 1, 2);
    // The three account columns share the spare width; the date columns have no stretch of their
    // own.
    for (int c = 0; c < 3; ++c)
        accounts->setColumnStretch(c, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(widgets::buddyLabel(u"Obs"_s, DbEditObs));
    bottom->addWidget(DbEditObs, 2);
    bottom->addWidget(widgets::buddyLabel(u"Total"_s, DbCalcTotal));
    bottom->addWidget(DbCalcTotal, 1);
    bottom->addWidget(Panel1);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 4);
    body->setSpacing(6);
    body->addLayout(accounts);
    body->addWidget(DBGrid1, 1);
    body->addLayout(bottom);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->addLayout(body, 1);
    main->addWidget(StatusBar1);

    widgets::setTabOrder({LookupConta1, LookupConta2, LookupConta3, ButConta1, ButConta2, ButConta3, DateIni, DateFim,
                          RadioAbertas, RadioPagas, RadioTudo, DBGrid1});

    // An account chosen anew takes the list of the account consulted
    // before away.
    connect(Accounts, &payables::AccountChooser::chosen, this, [this] { emptyList(); });
    payables::followChart(this, nullptr, Accounts->tables());
    connect(ButConta1, &QPushButton::clicked, this, ui::guard([this] { consult(1); }));
    connect(ButConta2, &QPushButton::clicked, this, ui::guard([this] { consult(2); }));
    connect(ButConta3, &QPushButton::clicked, this, ui::guard([this] { consult(3); }));

    setPreferredSize(QSize(1000, 620));
    const QDate today = QDate::currentDate();
    // addMonths() stays inside the target month: from 31/05 it gives 28/02, or 29/02 in a leap
    // year.
    DateIni->setDate(today.addMonths(-3));
    DateFim->setDate(today);
    // Opened from the top level down, since each level lists the accounts under the one chosen
    // above it.
    openData({TbConta1, TbConta2, TbConta3});
}

// Tests two of the three buttons; "Tudo", or no button checked, falls through to All.
Status TFPagtoPesConta::status() const
{
    if (RadioAbertas->isChecked())
        return Status::Pending;
    if (RadioPagas->isChecked())
        return Status::Paid;
    return Status::All;
}

// Checks the account first, then the dates. Either early return comes before anything is run, so
// the list, the total and the count stay as they were.
void TFPagtoPesConta::consult(int level)
{
    const db::Value account = Accounts->account(level);
    if (account.isNull())
        return;
    if (!payables::datesGiven(DateIni, DateFim))
        return;

    payables::Consultation c;
    // The dates are taken as typed, without being put in order: 10/05 to 01/05 makes a period that
    // isEmpty() reports as empty.
    c.period = payables::DuePeriod::between(DateIni->date(), DateFim->date());
    c.status = status();
    c.accountLevel = level;
    c.account = account;
    // Worded from c.status rather than from the buttons again, so the bar names the same status
    // that the query is given.
    const QString statusText = c.status == Status::Pending ? u"Consulta de Contas A VENCER entre "_s
                               : c.status == Status::Paid  ? u"Consulta de Contas Pagas entre "_s
                                                           : u"Consulta de Todas Contas entre "_s;
    StatusBar1->setText(1, statusText + db::dateText(c.period.first()) + u"  à  "_s + db::dateText(c.period.last()));
    Consulta->run(c);
    // Counted after run(), because the number is that of the rows now in QryPagtos.
    Panel1->setCount(QryPagtos->recordCount());
}

void TFPagtoPesConta::emptyList()
{
    QryPagtos->close();
}

void TFPagtoPesConta::closingSteps()
{
    QryPagtos->close();
    QryTotal->close();
    // Closed from the lowest level up, the reverse of the opening, so that a list goes before the
    // one it depends on.
    for (db::Dataset* accounts : {TbConta3, TbConta2, TbConta1})
        accounts->close();
}
