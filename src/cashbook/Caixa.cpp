/*
 * Lays out the cash movement screen and turns clicks, account box events and row changes into
 * calls on a CaixaMovement, which holds the rules. Clicks run the public actions through
 * ui::guard, while the actions themselves let errors pass to their caller. Changes of the row or
 * its kind lead to followKind, which switches the amount fields; entering or leaving an account
 * box leads to listAccounts, which queries that box's list again. The connections are made before
 * the data is opened, so the screen follows its data from the start.
 */
#include "cashbook/Caixa.h"

#include "cashbook/CaixaData.h"
#include "cashbook/CaixaMovement.h"
#include "data/AccountLevels.h"
#include "data/Dados.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/widgets/DbCalcEdit.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbLookupComboBox.h"
#include "platform/widgets/Forms.h"
#include "platform/widgets/ScreenToolBar.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString RemoveQuestion = u"Tem Certeza Que Deseja Excluir Este Registro?"_s;

// The conditions of the account lists, line 1 of their SQL.
const QString AnyAccount = u"WHERE Cod > 0"_s;
// Type 1 accounts serve both kinds of entry, type 2 only credits and type 3 only debits.
// listAccounts may append " AND ..." to these texts, so each must stay a WHERE clause that can be
// extended.
const QString CreditAccounts = u"WHERE CdTipo IN (1, 2)"_s;
const QString DebitAccounts = u"WHERE CdTipo IN (1, 3)"_s;

} // namespace

// The rules object is created while delegating because the base class needs it before any member
// of this class exists. Tab must already be set at that point.
TFCaixa::TFCaixa(QWidget* parent)
    : TFCaixa(new cashbook::CaixaMovement(Tab->ADOConnection1), parent)
{
}

TFCaixa::TFCaixa(cashbook::CaixaMovement* rules, QWidget* parent)
    : OpenPeriodScreen(u"Caixa"_s, rules, cashbook::EntryUse::Edit, parent), book(rules)
{
    ButNovoCredito = ToolBar1->addButton(u"ButNovoCredito"_s, 1, u"Novo Crédito"_s);
    ButNovoDebito = ToolBar1->addButton(u"ButNovoDebito"_s, 75, u"Novo Débito"_s);
    ButCancelar = ToolBar1->addButton(u"ButCancelar"_s, 23, {}, u"Cancelar"_s);
    ButSalvar = ToolBar1->addButton(u"ButSalvar"_s, 6, {}, u"Salvar"_s);
    ToolBar1->addSeparator();
    ButImprimir = ToolBar1->addButton(u"ButImprimir"_s, 72, {}, u"Imprimir"_s);
    ButCalculadora = ToolBar1->addButton(u"ButCalculadora"_s, 3, u"Calculadora"_s);
    ButDeletar = ToolBar1->addButton(u"ButDeletar"_s, 46, u"Deletar Registros"_s);
    ButConfirmar = ToolBar1->addButton(u"ButConfirmar"_s, 42, u"Confirmar Lançamentos"_s);
    ToolBar1->addSeparator();
    ButSair = ToolBar1->addButton(u"ButSair"_s, 77, {}, u"Sair"_s);

    auto* bottom = new QHBoxLayout;
    bottom->addLayout(totals.layout, 1);
    bottom->addWidget(PanelRegistros, 0, Qt::AlignBottom);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 2, 8, 8);
    body->setSpacing(6);
    body->addLayout(entry.layout);
    // Only the grid has a stretch factor in this column, so it takes the extra height of a larger
    // window.
    body->addWidget(DbGrid1, 1);
    body->addLayout(bottom);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(6);
    main->addWidget(ToolBar1);
    main->addLayout(body, 1);

    widgets::setTabOrder({entry.DbDateData, entry.DbEditDoc, entry.DbEditHistorico, entry.DbLookupTipo,
                          entry.DbLookupFormaPagto, entry.DbEditObs, entry.DbLookupConta1, entry.DbLookupConta2,
                          entry.DbLookupConta3, entry.DbCalcCredito, entry.DbCalcDebito, DbGrid1});

    // The account boxes narrow while the operator is in them.
    const std::pair<widgets::DbLookupComboBox*, int> boxes[] = {
        {entry.DbLookupConta1, 1}, {entry.DbLookupConta2, 2}, {entry.DbLookupConta3, 3}};
    for (const auto& [box, level] : boxes) {
        // A plain copy for the lambdas: a structured binding could not be captured before C++20,
        // and the loop variable is gone by the time the signals arrive.
        const int l = level;
        connect(box, &widgets::DbLookupComboBox::entered, this, [this, l] { listAccounts(l, true); });
        connect(box, &widgets::DbLookupComboBox::left, this, [this, l] { listAccounts(l, false); });
        connect(box, &widgets::DbLookupComboBox::keyChosen, this, [this, l] { accountChosen(l); });
    }
    // The rules handle the new kind first; followKind then reads CdTipo from the row, so the order
    // matters.
    connect(entry.DbLookupTipo, &widgets::DbLookupComboBox::keyChosen, this, [this] {
        book->kindChosen();
        followKind();
    });
    // A change that names no field may concern the whole row, so it is treated like a change of
    // CdTipo.
    connect(dsCaixa, &db::DataSource::dataChanged, this, [this](db::Field* field) {
        if (!field || field->name() == u"CdTipo")
            followKind();
    });

    // The actions can throw, as removeEntry does, and Qt does not support exceptions passing
    // through its signal delivery, so the clicks go through ui::guard.
    connect(ButNovoCredito, &QToolButton::clicked, this, ui::guard([this] { newCredit(); }));
    connect(ButNovoDebito, &QToolButton::clicked, this, ui::guard([this] { newDebit(); }));
    connect(ButCancelar, &QToolButton::clicked, this, ui::guard([this] { cancel(); }));
    connect(ButSalvar, &QToolButton::clicked, this, ui::guard([this] { save(); }));
    connect(ButCalculadora, &QToolButton::clicked, this, ui::guard([this] { startCalculator(); }));
    connect(ButDeletar, &QToolButton::clicked, this, ui::guard([this] { removeEntry(); }));
    connect(ButConfirmar, &QToolButton::clicked, this, ui::guard([this] { openClosing(); }));
    connect(ButSair, &QToolButton::clicked, this, [this] { closeScreen(); });
    followState(dsCaixa, ButNovoCredito, ButCancelar, ButSalvar, {ButNovoDebito, ButImprimir, ButDeletar, ButConfirmar, DbGrid1});

    subscribe(Tab, &TTab::cashEntriesClosed, [this] { refresh(); });
    setPreferredSize(QSize(900, 640));
    // The closing call to followKind sets the amount fields even if opening the data announced no
    // change.
    openPeriodData();
    followKind();
}

TFCaixa::~TFCaixa() = default;

void TFCaixa::refresh()
{
    book->refresh();
}

// The amount field of the entry's kind takes input, the other does not.
void TFCaixa::followKind()
{
    // The field is read only on an active query, which the order of the tests ensures. An empty
    // list still counts while a first entry is being typed. When no row qualifies, credit is false
    // and the debit field is the enabled one, so exactly one of the two takes input.
    const bool credit = QryCaixa->isActive() && (!QryCaixa->isEmpty() || QryCaixa->isEditing())
        && QryCaixa->field(u"CdTipo"_s).asInteger() == cashbook::Credit;
    entry.DbCalcCredito->setEnabled(credit);
    entry.DbCalcDebito->setEnabled(!credit);
}

void TFCaixa::newCredit()
{
    // Focus moves before the new entry begins, so a box that loses it is left while the former row
    // is still current. newDebit keeps the same order.
    entry.DbEditDoc->setFocus(Qt::OtherFocusReason);
    book->newEntry(cashbook::Credit);
}

void TFCaixa::newDebit()
{
    entry.DbEditDoc->setFocus(Qt::OtherFocusReason);
    book->newEntry(cashbook::Debit);
}

void TFCaixa::cancel()
{
    book->cancel();
}

void TFCaixa::save()
{
    // With no entry being edited there is nothing to save, and the click has no effect.
    if (!QryCaixa->isEditing())
        return;
    // amountRefusal judges the row, so the record is brought up to date before it is asked.
    QryCaixa->updateRecord();
    // On a refusal the entry stays in editing and the focus goes to the amount at fault; any
    // column other than Credito means the debit field.
    if (const auto refusal = book->amountRefusal()) {
        ui::messages().information(refusal->message);
        (refusal->column == u"Credito" ? entry.DbCalcCredito : entry.DbCalcDebito)->setFocus(Qt::OtherFocusReason);
        return;
    }
    book->save();
}

void TFCaixa::removeEntry()
{
    // The count is tested first, so the operator is not asked about a removal when the list is
    // empty.
    if (book->count() == 0 || !ui::messages().question(RemoveQuestion))
        return;
    try {
        book->remove();
    } catch (...) {
        // An entry a closing confirmed meanwhile: the list shows what is
        // open now, behind the refusal.
        if (book->listBehind())
            book->refresh();
        // Passes on the original error, so the caller still learns that the removal failed.
        throw;
    }
}

void TFCaixa::openClosing()
{
    ui::screens().open(u"TFCaixaFech"_s, this);
}

// The account that narrows the list one level below. Only levels 1 and 2 make sense: listAccounts
// asks for level - 1 when it fills level 2 or 3, and any value other than 1 is read as level 2.
// The result is a null value when no account is shown and the list is closed or empty.
db::Value TFCaixa::shownAccount(int level) const
{
    const widgets::DbLookupComboBox* box = level == 1 ? entry.DbLookupConta1 : entry.DbLookupConta2;
    if (box->currentIndex() >= 0)
        return box->currentKey();
    // No account shown: the list's current row, its first account by name.
    db::Dataset* list = level == 1 ? QryConta1 : QryConta2;
    return list->isActive() && !list->isEmpty() ? list->field(u"Cod"_s).value() : db::Value();
}

// Fills the list of one level again: narrowed on coming into the box, whole on leaving it.
void TFCaixa::listAccounts(int level, bool narrow)
{
    // Closing the screen also takes the focus out of a box, and no list should be queried again
    // then.
    if (isClosing())
        return;
    QString condition = AnyAccount;
    db::Value parent;
    if (narrow) {
        // A closed query counts as kind 0. For a kind that is neither credit nor debit, levels 2
        // and 3 keep the AnyAccount condition but are still limited to the parent account.
        const qint64 kind = QryCaixa->isActive() ? QryCaixa->field(u"CdTipo"_s).asInteger() : 0;
        if (kind == cashbook::Credit)
            condition = CreditAccounts;
        else if (kind == cashbook::Debit)
            condition = DebitAccounts;
        else if (level == 1)
            return; // any other kind: the list keeps its last condition
        // For a credit with account 12 shown on level 2, level 3 gets "WHERE CdTipo IN (1, 2) AND
        // CdConta2 = :Pai" with 12 as the parent. The column depends on the level, so text and
        // parent must change together.
        if (level > 1) {
            parent = shownAccount(level - 1);
            condition += level == 2 ? u" AND CdConta1 = :Pai"_s : u" AND CdConta2 = :Pai"_s;
        }
    }
    db::Dataset* list = level == 1 ? QryConta1 : level == 2 ? QryConta2 : QryConta3;
    data::relistAccounts(*list, condition, parent);
}

// Keeps the three boxes consistent after a choice: what is shown below a changed account may
// belong to another branch, so it is emptied.
void TFCaixa::accountChosen(int level)
{
    switch (level) {
    case 1:
        entry.DbLookupConta2->setCurrentIndex(-1);
        entry.DbLookupConta3->setCurrentIndex(-1);
        break;
    case 2:
        // A level-2 account belongs under the account of level 1.
        if (entry.DbLookupConta1->currentIndex() < 0) {
            entry.DbLookupConta1->setFocus(Qt::OtherFocusReason);
            entry.DbLookupConta2->setCurrentIndex(-1);
        }
        entry.DbLookupConta3->setCurrentIndex(-1);
        break;
    case 3:
        // The same rule one step down: without a level 2 account the choice is dropped and the
        // operator is sent to that box. Level 1 is not looked at here.
        if (entry.DbLookupConta2->currentIndex() < 0) {
            entry.DbLookupConta2->setFocus(Qt::OtherFocusReason);
            entry.DbLookupConta3->setCurrentIndex(-1);
        }
        break;
    }
}
