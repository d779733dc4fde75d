/*
 * Lets the operator list the open entries up to a date and confirm them, leaving the decisions to
 * the CaixaClosing object. The toolbar's refresh and confirm both pass the chosen date to that
 * object and hand its outcome to refused(), which turns it into a message and says whether to
 * stop. Only a completed confirmation goes on to signal the other screens through the data module.
 */
#include "cashbook/CaixaFech.h"

#include "cashbook/CaixaData.h"
#include "data/Dados.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/values/Formats.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/widgets/CalcEdit.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbGrid.h"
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

const QString NothingToConfirm = u"Não exite dados para executar esta tarefa!"_s;
const QString ListRefreshed = u"A lista foi atualizada com os lançamentos em aberto até a Data Final. Confira os "
                              "lançamentos e os totais e clique em Confirmar Lançamentos novamente."_s;

} // namespace

// Delegates so that one rules object is created before the base class is constructed: the base
// receives it and closing keeps the same pointer.
TFCaixaFech::TFCaixaFech(QWidget* parent)
    : TFCaixaFech(new cashbook::CaixaClosing(Tab->ADOConnection1), parent)
{
}

// The base class is complete before this body runs, so ToolBar1, totals, entry, DbGrid1 and
// PanelRegistros already exist and are only arranged here.
TFCaixaFech::TFCaixaFech(cashbook::CaixaClosing* rules, QWidget* parent)
    : OpenPeriodScreen(u"Fechamento de Caixa"_s, rules, cashbook::EntryUse::Show, parent), closing(rules)
{
    ButAtualizar = ToolBar1->addButton(u"ButAtualizar"_s, 74, u"Atualizar Dados"_s);
    ButCalculadora = ToolBar1->addButton(u"ButCalculadora"_s, 3, u"Calculadora"_s);
    ButConfirmar = ToolBar1->addButton(u"ButConfirmar"_s, 31, u"Confirmar Lançamentos"_s);
    ToolBar1->addSeparator();
    ButSair = ToolBar1->addButton(u"ButSair"_s, 77, {}, u"Sair"_s);

    EditDataFinal = new widgets::DateEdit(this);
    EditDataFinal->setObjectName(u"EditDataFinal"_s);
    EditDataFinal->setFixedWidth(120);

    // The closing date, then the period and its amounts.
    auto* period = totals.layout;
    auto* closingDate = new QGridLayout;
    closingDate->setVerticalSpacing(2);
    widgets::addLabelled(closingDate, 0, 0, u"Data Final"_s, EditDataFinal);

    auto* top = new QHBoxLayout;
    top->addLayout(closingDate);
    top->addLayout(period, 1);
    auto* bottom = new QHBoxLayout;
    // The stretch in front pushes the count to the right edge.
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

    connect(ButAtualizar, &QToolButton::clicked, this, ui::guard([this] { refresh(); }));
    connect(ButCalculadora, &QToolButton::clicked, this, ui::guard([this] { startCalculator(); }));
    connect(ButConfirmar, &QToolButton::clicked, this, ui::guard([this] { confirm(); }));
    connect(ButSair, &QToolButton::clicked, this, [this] { closeScreen(); });

    setPreferredSize(QSize(900, 660));
    // Comes last, when every widget that shows the data has been built.
    openPeriodData();
}

TFCaixaFech::~TFCaixaFech() = default;

bool TFCaixaFech::refused(Outcome outcome)
{
    // Each outcome except Done ends in true, so the caller stops. The focus goes to the date only
    // for the two outcomes that a different date can cure.
    switch (outcome) {
    case Outcome::Done:
        return false;
    case Outcome::InvalidPeriod:
        ui::messages().error(cashbook::InvalidPeriod);
        EditDataFinal->setFocus(Qt::OtherFocusReason);
        break;
    case Outcome::AlreadyClosed:
        // The outcome carries no date, so the closed period is looked up again for the message. %1
        // stands twice in the text and the single arg() fills both places.
        if (const auto period = closing->closedPeriod(EditDataFinal->date()))
            ui::messages().error(u"O caixa até %1 já está fechado: a Data Final deve ser posterior a %1!"_s.arg(
                db::dateText(period->closedUpTo)));
        EditDataFinal->setFocus(Qt::OtherFocusReason);
        break;
    case Outcome::NothingToConfirm:
        ui::messages().information(NothingToConfirm);
        break;
    // The list now matches the date but nothing has been confirmed; a second press of the button
    // is needed.
    case Outcome::ListRefreshed:
        ui::messages().information(ListRefreshed);
        break;
    }
    return true;
}

void TFCaixaFech::refresh()
{
    // The result is dropped because nothing follows a refresh; refused() is called for its message
    // alone.
    refused(closing->refresh(EditDataFinal->date()));
}

void TFCaixaFech::confirm()
{
    // The signal below is reached only after Done, so other screens are not told to reread when
    // nothing was confirmed.
    if (refused(closing->confirm(EditDataFinal->date())))
        return;
    // The movement screen lists the open entries: the confirmed ones leave it.
    emit Tab->cashEntriesClosed();
}

void TFCaixaFech::closingSteps()
{
    closeAllData();
}
