/*
 * Builds the screen that corrects recorded instalments and carries out its sort, reload and filter
 * actions. The fields, navigator and grid share one data source over TbPagtos, so they all show
 * and edit the same current row. Every action posts a pending edit before it touches the list, and
 * a post that fails stops the action there. The three account lists are queries of their own,
 * whose condition line is exchanged as the operator enters and leaves the level-2 and level-3
 * boxes.
 */
#include "payables/PagtoAlterar.h"

#include "data/AccountLevels.h"
#include "data/Dados.h"
#include "payables/PagtoLists.h"
#include "payables/Payables.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/values/Errors.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/widgets/CountPanel.h"
#include "platform/widgets/DbCalcEdit.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbLookupComboBox.h"
#include "platform/widgets/DbNavigator.h"
#include "platform/widgets/Forms.h"
#include "platform/widgets/LinkLabel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <tuple>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The two filters of TbPagtos, which showPaid() exchanges.
const QString Pending = u"PgtoOk = False"_s;
const QString Paid = u"PgtoOk = True"_s;
const QString AnyAccount = u"WHERE Cod > 0"_s;
const QString ChildrenOf1 = u"WHERE CdConta1 = :Pai"_s;
const QString ChildrenOf2 = u"WHERE CdConta2 = :Pai"_s;

} // namespace

TFPagtoAlterar::TFPagtoAlterar(QWidget* parent)
    : ui::Screen(u"Pagamentos Alterações"_s, parent)
{
    using widgets::DbNavigator;
    setEnterMovesNext(true);
    db::Connection* connection = Tab->ADOConnection1;
    Rules = new payables::Payables(connection, this);
    AccountNames = new payables::AccountNames(connection, this);

    // Pending at first; " Filtro " switches to the paid ones.
    TbPagtos = payables::openInstalments(connection, this, u"TbPagtos"_s, *AccountNames, 2);
    TbPagtos->field(u"Parcela"_s).setSize(7);
    // A value that its float column would not keep to the cent is refused.
    TbPagtos->beforePost = [](db::Dataset& instalment) {
        // The check sits on the dataset and not on a button, so it covers posts made from the
        // navigator as well as those of saveEdits(). The exception keeps the row from being
        // written.
        if (auto tooLarge = payables::Payables::amountTooLarge(instalment.field(u"Valor"_s).asFloat(), u"O Valor"_s))
            throw db::DataError(*tooLarge);
    };
    dsPagtos = new db::DataSource(TbPagtos, this, u"dsPagtos"_s);

    // The account lists; line 1 of each is its condition.
    const auto accounts = [this, connection](const char* name, const char* source, const char* select) {
        auto* query = new db::Dataset(connection, this, QString::fromLatin1(name));
        // The condition must stay on a line of its own between the SELECT and the ORDER BY, since
        // listAccounts() has it replaced without touching the other two.
        query->setSqlLines({QString::fromLatin1(select), AnyAccount, u"ORDER BY Nome"_s});
        query->setReadOnly(true);
        auto* ds = new db::DataSource(query, this, QString::fromLatin1(source));
        return std::pair{query, ds};
    };
    std::tie(QryConta1, dsConta1) = accounts("QryConta1", "dsConta1", "SELECT Cod, Nome FROM Conta1");
    std::tie(QryConta2, dsConta2) = accounts("QryConta2", "dsConta2", "SELECT Cod, Nome, CdConta1 FROM Conta2");
    std::tie(QryConta3, dsConta3) = accounts("QryConta3", "dsConta3", "SELECT Cod, Nome, CdConta2 FROM Conta3");

    const auto edit = [this](const char* name, const char* field) { return widgets::dbEdit(dsPagtos, field, name, this); };
    const auto date = [this](const char* name, const char* field) { return widgets::dbDate(dsPagtos, field, name, this); };
    // The list fills the box, while the key chosen goes into the given field of the current
    // instalment.
    const auto lookup = [this](const char* name, const char* field, db::DataSource* list) {
        auto* combo = widgets::dbLookup(dsPagtos, field, list, name, this);
        combo->setDropDownRows(21);
        return combo;
    };
    DbEditReg = edit("DbEditReg", "Reg");
    DbEditDoc = edit("DbEditDoc", "Doc");
    LookupCedente = lookup("LookupCedente", "CdCedente", Tab->dsCedente);
    DbEditObs = edit("DbEditObs", "Obs");
    DbDateReg = date("DbDateReg", "DataReg");
    DbDateVcto = date("DbDateVcto", "DataVcto");
    LookupConta1 = lookup("LookupConta1", "CdConta1", dsConta1);
    LookupConta2 = lookup("LookupConta2", "CdConta2", dsConta2);
    LookupConta3 = lookup("LookupConta3", "CdConta3", dsConta3);
    LookupFormaPgto = lookup("LookupFormaPgto", "CdForPgto", Tab->dsFormaPagto);
    DbEditParcela = edit("DbEditParcela", "Parcela");
    DbCalcValor = new widgets::DbCalcEdit(dsPagtos, u"Valor"_s, this);
    DbCalcValor->setObjectName(u"DbCalcValor"_s);
    DbCalcValor->setKind(widgets::CalcEdit::Kind::Float);

    using widgets::screenLink;
    LabelCedente = screenLink(u"LabelCedente"_s, u"Cedente +"_s, LookupCedente, this, u"TFPagtoCedente"_s);
    LabelConta1 = screenLink(u"LabelConta1"_s, u"Conta 1 +"_s, LookupConta1, this, u"TFContas"_s);
    LabelConta2 = screenLink(u"LabelConta2"_s, u"Conta 2 +"_s, LookupConta2, this, u"TFContas"_s);
    LabelConta3 = screenLink(u"LabelConta3"_s, u"Conta 3 +"_s, LookupConta3, this, u"TFContas"_s);
    LabelFormaPgto = screenLink(u"LabelFormaPgto"_s, u"Forma de Pagamento +"_s, LookupFormaPgto, this, u"TFFormaPagto"_s);

    DbNavigator1 = new DbNavigator(this);
    DbNavigator1->setObjectName(u"DbNavigator1"_s);
    // No insert or delete button: this screen corrects instalments that exist already.
    DbNavigator1->setVisibleButtons(DbNavigator::First | DbNavigator::Prior | DbNavigator::Next | DbNavigator::Last
                                    | DbNavigator::Post | DbNavigator::Cancel);
    DbNavigator1->setDataSource(dsPagtos);
    DbNavigator1->setAccessibleName(u"Navegar, salvar ou cancelar a conta"_s);

    DBGrid1 = new widgets::DbGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setAccessibleName(u"Lista de Contas"_s);
    // The names with an underscore inside are the account and creditor names shown for the codes.
    // The list has two account levels, which is why only levels 1 and 2 of AccountNames are opened
    // below; the third shows in its lookup box.
    DBGrid1->setColumns({{u"Reg"_s, {}, 60},
                         {u"Doc"_s, {}, 90},
                         {u"Ce_dente"_s, u"Cedente"_s, 180},
                         {u"Con_ta1"_s, u"Conta1"_s, 130},
                         {u"Con_ta2"_s, u"Conta2"_s, 130},
                         {u"Parcela"_s, {}, 60},
                         {u"DataReg"_s, {}, 90},
                         {u"DataVcto"_s, {}, 90, QColor(0x00, 0x00, 0x80)},
                         {u"Valor"_s, {}, 100}});
    DBGrid1->setDataSource(dsPagtos);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    // Starts with a valid column name, so "Organizar" works before anything is typed.
    EditOrganizar = new QLineEdit(u"DataVcto"_s, this);
    EditOrganizar->setObjectName(u"EditOrganizar"_s);
    EditOrganizar->setAccessibleName(u"Campos para organizar"_s);
    ButOrganizar = new QPushButton(u"Organizar"_s, this);
    ButOrganizar->setObjectName(u"ButOrganizar"_s);
    ButAtualizar = new QPushButton(u"Atualizar"_s, this);
    ButAtualizar->setObjectName(u"ButAtualizar"_s);
    RadioFiltro = new QGroupBox(u" Filtro "_s, this);
    RadioFiltro->setObjectName(u"RadioFiltro"_s);
    const QList<QRadioButton*> filters =
        widgets::choiceRow(RadioFiltro, {{"RadioPendentes", u"Pendentes"_s}, {"RadioPagas", u"Pagas"_s}});
    // Follows the order in which the two choices were given to choiceRow().
    RadioPendentes = filters[0];
    RadioPagas = filters[1];
    RadioPendentes->setChecked(true);
    Panel1 = new widgets::CountPanel(u"Panel1"_s, u"Contas listadas"_s, this);

    using widgets::addLabelled;
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    addLabelled(fields, 0, 0, u"Reg"_s, DbEditReg);
    addLabelled(fields, 0, 1, u"Doc"_s, DbEditDoc);
    fields->addWidget(LabelCedente, 0, 2);
    fields->addWidget(LookupCedente, 1, 2);
    addLabelled(fields, 0, 3, u"Obs"_s, DbEditObs);
    addLabelled(fields, 2, 0, u"Data Reg"_s, DbDateReg);
    addLabelled(fields, 2, 1, u"Data Vcto"_s, DbDateVcto);
    fields->addWidget(LabelConta1, 2, 2);
    fields->addWidget(LookupConta1, 3, 2);
    fields->addWidget(LabelConta2, 2, 3);
    fields->addWidget(LookupConta2, 3, 3);
    fields->addWidget(LabelConta3, 4, 2);
    fields->addWidget(LookupConta3, 5, 2);
    fields->addWidget(LabelFormaPgto, 4, 3);
    fields->addWidget(LookupFormaPgto, 5, 3);
    addLabelled(fields, 4, 0, u"Parcela"_s, DbEditParcela);
    addLabelled(fields, 4, 1, u"Valor"_s, DbCalcValor);
    fields->setColumnStretch(2, 1);
    fields->setColumnStretch(3, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(EditOrganizar);
    bottom->addWidget(ButOrganizar);
    bottom->addWidget(ButAtualizar);
    bottom->addWidget(RadioFiltro);
    bottom->addStretch(1);
    bottom->addWidget(Panel1);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(8, 8, 8, 8);
    main->setSpacing(6);
    main->addLayout(fields);
    main->addWidget(DbNavigator1, 0, Qt::AlignLeft);
    main->addWidget(DBGrid1, 1);
    main->addLayout(bottom);

    widgets::setTabOrder({DbEditReg, DbEditDoc, LookupCedente, DbEditObs, DbDateReg, DbDateVcto, LookupConta1,
                          LookupConta2, LookupConta3, LookupFormaPgto, DbEditParcela, DbCalcValor, DBGrid1,
                          EditOrganizar, ButOrganizar, ButAtualizar, RadioPendentes, RadioPagas});

    // In the level-2 and level-3 lists the operator picks among the
    // accounts under the one shown above; elsewhere every account is
    // listed, so that each row's names show.
    connect(LookupConta2, &widgets::DbLookupComboBox::entered, this, [this] {
        // The parent is read at the moment of entry, so the list follows the instalment now
        // current and any account just chosen for it. With the table closed there is no field to
        // read, and a null parent is passed.
        listAccounts(QryConta2, ChildrenOf1, TbPagtos->isActive() ? TbPagtos->field(u"CdConta1"_s).value() : db::Value());
    });
    connect(LookupConta3, &widgets::DbLookupComboBox::entered, this, [this] {
        listAccounts(QryConta3, ChildrenOf2, TbPagtos->isActive() ? TbPagtos->field(u"CdConta2"_s).value() : db::Value());
    });
    // Without this, the list would keep the children of one account, and instalments under another
    // would find no name for their code.
    connect(LookupConta2, &widgets::DbLookupComboBox::left, this, [this] { listAccounts(QryConta2, AnyAccount, {}); });
    connect(LookupConta3, &widgets::DbLookupComboBox::left, this, [this] { listAccounts(QryConta3, AnyAccount, {}); });
    // Level 3 has no such connection, because no account lies below it.
    connect(LookupConta1, &widgets::DbLookupComboBox::keyChosen, this, [this] { accountChosen(1); });
    connect(LookupConta2, &widgets::DbLookupComboBox::keyChosen, this, [this] { accountChosen(2); });

    // The three queries are handed over with the names, so that the boxes also follow changes made
    // in the chart of accounts.
    payables::followChart(this, AccountNames, {QryConta1, QryConta2, QryConta3});
    connect(ButOrganizar, &QPushButton::clicked, this, ui::guard([this] { sort(); }));
    connect(ButAtualizar, &QPushButton::clicked, this, ui::guard([this] { reload(); }));
    // Connected to clicked and not to toggled: setChecked() from code then does not run
    // showPaid(), and one click does not report twice, once for each button that changes.
    connect(RadioPendentes, &QRadioButton::clicked, this, ui::guard([this] { showPaid(false); }));
    connect(RadioPagas, &QRadioButton::clicked, this, ui::guard([this] { showPaid(true); }));

    setPreferredSize(QSize(900, 640));
    // The creditors, payment forms and accounts are listed ahead of TbPagtos, whose rows show
    // names taken from them.
    openData({Tab->TbCedente, Tab->TbFormaPagto, AccountNames->level(1), AccountNames->level(2), QryConta1, QryConta2,
              QryConta3, TbPagtos});
    // Has to follow openData(), since a closed table counts as 0.
    showCount();
}

// Does nothing when no edit is pending. An exception from the post, such as that of the value
// check, goes on to the caller, so whatever the caller meant to do next does not happen.
void TFPagtoAlterar::saveEdits()
{
    if (TbPagtos->isActive() && TbPagtos->isEditing())
        TbPagtos->post();
}

// The text is checked before the edit is saved: a refused one leaves both the pending edit and the
// order as they were and puts the operator back in the box. Several columns are written as in
// "DataVcto;Valor".
void TFPagtoAlterar::sort()
{
    const QString names = EditOrganizar->text();
    if (const auto refusal = Rules->sortRefusal(names)) {
        ui::messages().information(*refusal);
        EditOrganizar->setFocus(Qt::OtherFocusReason);
        return;
    }
    saveEdits();
    TbPagtos->setSort(names.trimmed());
}

void TFPagtoAlterar::reload()
{
    // Saved while the table is still open, so the edit is written and then read back with the
    // other rows. If the post fails, the table is not closed.
    saveEdits();
    TbPagtos->close();
    TbPagtos->open();
    showCount();
}

// The edit is posted under the old filter, while its row is still in the list. Only when that
// succeeds does the filter change, and the count after it.
void TFPagtoAlterar::showPaid(bool paid)
{
    try {
        saveEdits();
    } catch (...) {
        // The list stays on what it shows, and the choice with it.
        (paid ? RadioPendentes : RadioPagas)->setChecked(true);
        // Rethrown as it came, so the caller still learns why the save failed.
        throw;
    }
    TbPagtos->setFilter(paid ? Paid : Pending);
    showCount();
}

void TFPagtoAlterar::showCount()
{
    // Counts the rows under the current filter, so it must run again after each change of filter
    // or reload.
    Panel1->setCount(TbPagtos->isActive() ? TbPagtos->recordCount() : 0);
}

void TFPagtoAlterar::listAccounts(db::Dataset* level, const QString& condition, const db::Value& parent)
{
    // Focus leaving a box may ask for a new list while the screen shuts down; the queries are then
    // left alone.
    if (isClosing())
        return;
    data::relistAccounts(*level, condition, parent);
}

// An account chosen anew takes the accounts below it away: they belonged
// to the one it replaces.
void TFPagtoAlterar::accountChosen(int level)
{
    // Level 1 clears both lower codes, level 2 only the third. For example, with accounts 1, 4 and
    // 9 chosen, a new level-2 account 5 leaves 1, 5 and none. The fields change in the row being
    // edited and are written when it is posted.
    if (level <= 1)
        TbPagtos->field(u"CdConta2"_s).clear();
    TbPagtos->field(u"CdConta3"_s).clear();
}
