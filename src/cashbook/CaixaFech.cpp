#include "cashbook/CaixaFech.h"

#include "cashbook/CaixaData.h"
#include "data/Dados.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/widgets/CalcEdit.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbNavigator.h"
#include "platform/widgets/Forms.h"
#include "platform/widgets/ScreenToolBar.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using Outcome = cashbook::CaixaClosing::Outcome;

namespace {

const QString InvalidPeriod = u"Período Inválido, confira as datas!"_s;
const QString NothingToConfirm = u"Não exite dados para executar esta tarefa!"_s;
const QString ListRefreshed = u"A lista foi atualizada com os lançamentos em aberto até a Data Final. Confira os "
                              "lançamentos e os totais e clique em Confirmar Lançamentos novamente."_s;

} // namespace

TFCaixaFech::TFCaixaFech(QWidget* parent)
    : ui::Screen(u"Fechamento de Caixa"_s, parent)
{
    using widgets::DbNavigator;
    setEnterMovesNext(true);
    db::Connection* connection = Tab->ADOConnection1;

    closing = new cashbook::CaixaClosing(connection, this);
    QryCaixa = closing->QryCaixa;
    QryCaixaFech = closing->QryCaixaFech;
    QryCaixaSum = closing->QryCaixaSum;
    dsCaixa = new db::DataSource(QryCaixa, this, u"dsCaixa"_s);
    dsCaixaFech = new db::DataSource(QryCaixaFech, this, u"dsCaixaFech"_s);
    dsCaixaSum = new db::DataSource(QryCaixaSum, this, u"dsCaixaSum"_s);
    QryConta1 = cashbook::newAccountQuery(1, connection, this);
    QryConta2 = cashbook::newAccountQuery(2, connection, this);
    QryConta3 = cashbook::newAccountQuery(3, connection, this);
    dsConta1 = new db::DataSource(QryConta1, this, u"dsConta1"_s);
    dsConta2 = new db::DataSource(QryConta2, this, u"dsConta2"_s);
    dsConta3 = new db::DataSource(QryConta3, this, u"dsConta3"_s);
    TbContaTipo = cashbook::newKindsTable(connection, this);
    dsContaTipo = new db::DataSource(TbContaTipo, this, u"dsContaTipo"_s);

    ToolBar1 = new widgets::ScreenToolBar(this);
    DbNavigator1 = ToolBar1->addNavigator(dsCaixa, DbNavigator::First | DbNavigator::Prior | DbNavigator::Next | DbNavigator::Last);
    DbNavigator1->setAccessibleName(u"Navegar pelos lançamentos"_s);
    ToolBar1->addSeparator();
    ButAtualizar = ToolBar1->addButton(u"ButAtualizar"_s, 74, u"Atualizar Dados"_s);
    ButCalculadora = ToolBar1->addButton(u"ButCalculadora"_s, 3, u"Calculadora"_s);
    ButConfirmar = ToolBar1->addButton(u"ButConfirmar"_s, 31, u"Confirmar Lançamentos"_s);
    ToolBar1->addSeparator();
    ButSair = ToolBar1->addButton(u"ButSair"_s, 77, {}, u"Sair"_s);

    EditDataFinal = new widgets::DateEdit(this);
    EditDataFinal->setObjectName(u"EditDataFinal"_s);
    EditDataFinal->setFixedWidth(120);
    totals = cashbook::buildTotals(this, dsCaixaFech, dsCaixaSum);
    entry = cashbook::buildEntryForm(this, dsCaixa, {dsContaTipo, dsConta1, dsConta2, dsConta3, Tab->dsFormaPagto},
                                     cashbook::EntryUse::Show);
    DbGrid1 = cashbook::entriesGrid(this, dsCaixa, u"DbGrid1"_s, false);
    PanelRegistros = cashbook::countPanel(this, u"PanelRegistros"_s);

    // The closing date, then the period and its amounts.
    auto* period = totals.layout;
    auto* closingDate = new QGridLayout;
    closingDate->setVerticalSpacing(2);
    widgets::addLabelled(closingDate, 0, 0, u"Data Final"_s, EditDataFinal);

    auto* top = new QHBoxLayout;
    top->addLayout(closingDate);
    top->addLayout(period, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(PanelRegistros);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 2, 8, 8);
    body->setSpacing(6);
    body->addLayout(top);
    body->addLayout(entry.layout);
    body->addWidget(DbGrid1, 1);
    body->addLayout(bottom);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(6);
    main->addWidget(ToolBar1);
    main->addLayout(body, 1);

    widgets::setTabOrder({EditDataFinal, totals.DbEditDataInicial, totals.DbEditSaldoInicial, totals.DbEditCreditos,
                          totals.DbEditDebitos, totals.EditSaldoFinal, DbGrid1});

    connect(closing, &cashbook::CaixaClosing::totalsChanged, this, [this] { showTotals(); });
    connect(ButAtualizar, &QToolButton::clicked, this, ui::guard([this] { refresh(); }));
    connect(ButCalculadora, &QToolButton::clicked, this, ui::guard([this] { startCalculator(); }));
    connect(ButConfirmar, &QToolButton::clicked, this, ui::guard([this] { confirm(); }));
    connect(ButSair, &QToolButton::clicked, this, [this] { closeScreen(); });

    setPreferredSize(QSize(900, 660));
    if (openData({Tab->TbFormaPagto, TbContaTipo, QryConta1, QryConta2, QryConta3}))
        ui::runGuarded([this] { closing->open(); });
    showTotals();
}

TFCaixaFech::~TFCaixaFech() = default;

void TFCaixaFech::showTotals()
{
    cashbook::showCount(PanelRegistros, closing->count());
    totals.EditSaldoFinal->setMoney(closing->balance());
}

bool TFCaixaFech::refused(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Done:
        return false;
    case Outcome::InvalidPeriod:
        ui::messages().error(InvalidPeriod);
        EditDataFinal->setFocus(Qt::OtherFocusReason);
        break;
    case Outcome::NothingToConfirm:
        ui::messages().information(NothingToConfirm);
        break;
    case Outcome::ListRefreshed:
        ui::messages().information(ListRefreshed);
        break;
    }
    return true;
}

void TFCaixaFech::refresh()
{
    refused(closing->refresh(EditDataFinal->date()));
}

void TFCaixaFech::confirm()
{
    if (refused(closing->confirm(EditDataFinal->date())))
        return;
    // The movement screen lists the open entries: the confirmed ones leave it.
    ui::screens().call(u"TFCaixa"_s, "refresh");
}

void TFCaixaFech::startCalculator()
{
    ui::desktop().startCalculator();
}

void TFCaixaFech::closingSteps()
{
    for (db::Dataset* dataset : {QryCaixa, QryCaixaFech, QryCaixaSum, QryConta1, QryConta2, QryConta3, TbContaTipo})
        dataset->close();
}
