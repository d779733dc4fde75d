/*
 * Builds and runs the salesperson screen: one editable table, three read-only account lists and
 * the widgets bound to them. The constructor makes the datasets first, then the controls, the
 * layouts and the signal connections, and hands the tables over for opening last. The grid, the
 * edits and the combos share dsVendedor, so they work on the same row. Entering or leaving an
 * account combo goes through listAccounts, which changes that level's query; picking an account
 * goes through chosen, which empties the deeper levels in the row.
 */
#include "registers/Vendedor.h"

#include "data/AccountLevels.h"
#include "data/Dados.h"
#include "data/TaxNumber.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/ui/Guard.h"
#include "platform/widgets/DbCheckBox.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbLookupComboBox.h"
#include "platform/widgets/DbNavigator.h"
#include "platform/widgets/Forms.h"
#include "platform/widgets/ScreenToolBar.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QHeaderView>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>
#include <utility>

namespace {

// The conditions of the account lists.
const QString OpeningAccounts = QStringLiteral("WHERE CdTipo IN (1, 2, 3)");
// Type 3 is in the opening lists but not here: once a combo is entered, only types 1 and 2 can be
// picked.
const QString CreditAccounts = QStringLiteral("WHERE CdTipo IN (1, 2)");
// Matches every account with a code above 0. It is still a WHERE line, so the query keeps its
// three lines: select, condition, order.
const QString AnyAccount = QStringLiteral("WHERE Cod > 0");
// :Pai takes the row's Conta1. With account 5 chosen there, only the level-2 accounts whose
// CdConta1 is 5 are offered, and of those only types 1 and 2.
const QString CreditChildrenOf1 = QStringLiteral("WHERE CdConta1 = :Pai AND CdTipo IN (1, 2)");
const QString CreditChildrenOf2 = QStringLiteral("WHERE CdConta2 = :Pai AND CdTipo IN (1, 2)");

} // namespace

TFVendedor::TFVendedor(QWidget* parent)
    : ui::Screen(QStringLiteral("Vendedor"), parent)
{
    setEnterMovesNext(true);
    db::Connection* connection = Tab->ADOConnection1;

    // A dataset of the screen's own over the table, separate from Tab->TbVendedor although the two
    // share a name. Edits are made here; the shared one is read again in closingSteps.
    TbVendedor = new db::Dataset(connection, this, QStringLiteral("TbVendedor"));
    TbVendedor->setTableName(QStringLiteral("Vendedor"));
    // Conta3 is not among the required columns, so a salesperson can be saved with accounts on the
    // first two levels only.
    for (const char* column : {"Nome", "NomePedido", "Conta1", "Conta2"})
        TbVendedor->field(QString::fromLatin1(column)).setRequired(true);
    dsVendedor = new db::DataSource(TbVendedor, this, QStringLiteral("dsVendedor"));

    // One list per level of the chart: line 1 of each is its condition.
    const auto accounts = [this, connection](const char* name, const char* source, const char* select) {
        // Query and data source get the screen as parent, so they live as long as it does and are
        // not deleted by hand.
        auto* query = new db::Dataset(connection, this, QString::fromLatin1(name));
        // The condition has a line to itself so that it can be exchanged later without touching
        // the select or the order.
        query->setSqlLines({QString::fromLatin1(select), OpeningAccounts, QStringLiteral("ORDER BY Nome")});
        query->setReadOnly(true);
        auto* ds = new db::DataSource(query, this, QString::fromLatin1(source));
        return std::pair{query, ds};
    };
    // std::tie spreads the returned pair over the two members. Levels 2 and 3 also read the column
    // of their parent account, CdConta1 and CdConta2, which the child conditions filter on.
    std::tie(QryConta1, dsConta1) = accounts("QryConta1", "dsConta1", "SELECT Cod, Nome, CdTipo, Ativo FROM Conta1");
    std::tie(QryConta2, dsConta2) = accounts("QryConta2", "dsConta2", "SELECT Cod, Nome, CdConta1, CdTipo, Ativo FROM Conta2");
    std::tie(QryConta3, dsConta3) = accounts("QryConta3", "dsConta3", "SELECT Cod, Nome, CdConta2, CdTipo, Ativo FROM Conta3");

    ToolBar1 = new widgets::ScreenToolBar(this);
    // Fills in the navigator and button members through their addresses. The connections and
    // followState further down use these pointers, so this call has to come before them.
    ToolBar1->addRegisterButtons(dsVendedor, widgets::ScreenToolBar::Hints::None,
                                 {&DbNavigator1, &ButNovo, &ButCancelar, &ButSalvar, &ButSair});

    const auto edit = [this](const char* name, const char* field) { return widgets::dbEdit(dsVendedor, field, name, this); };
    DbEditCod = edit("DbEditCod", "Cod");
    DbEditNomePedido = edit("DbEditNomePedido", "NomePedido");
    DbEditNome = edit("DbEditNome", "Nome");
    DbEditEndereco = edit("DbEditEndereco", "Endereco");
    DbEditCPF = edit("DbEditCPF", "CPF");
    DbEditIdentidade = edit("DbEditIdentidade", "Identidade");
    DbEditFone = edit("DbEditFone", "Fone");
    DbEditCelular = edit("DbEditCelular", "Celular");
    DbCheckAtivo = new widgets::DbCheckBox(QStringLiteral("Ativo"), dsVendedor, QStringLiteral("Ativo"), this);
    DbCheckAtivo->setObjectName(QStringLiteral("DbCheckAtivo"));

    // The field is where the chosen key is stored in the salesperson's row; the list is only where
    // the choices come from. The owner is a parameter because the account combos are children of
    // GroupCaixa, not of the screen.
    const auto lookup = [this](QWidget* owner, const char* name, const char* field, db::DataSource* list) {
        return widgets::dbLookup(dsVendedor, field, list, name, owner);
    };
    // The neighbourhood's and the city's code are kept as text ("7").
    DbLookupBairro = lookup(this, "DbLookupBairro", "CdBairro", Tab->dsBairro);
    DbLookupCidade = lookup(this, "DbLookupCidade", "CdCidade", Tab->dsCidade);

    DbGrid1 = new widgets::DbGrid(this);
    DbGrid1->setObjectName(QStringLiteral("DbGrid1"));
    DbGrid1->setAccessibleName(QStringLiteral("Lista de vendedores"));
    DbGrid1->setColumns({{QStringLiteral("Nome"), {}, 0}});
    // The same data source as the edits: moving in the list changes the row they show, and also
    // the parent account that the next combo entered will read.
    DbGrid1->setDataSource(dsVendedor);
    DbGrid1->horizontalHeader()->setStretchLastSection(true);

    GroupCaixa = new QGroupBox(QStringLiteral("Dados para recebimento no caixa"), this);
    GroupCaixa->setObjectName(QStringLiteral("GroupCaixa"));
    DbLookupConta1 = lookup(GroupCaixa, "DbLookupConta1", "Conta1", dsConta1);
    DbLookupConta2 = lookup(GroupCaixa, "DbLookupConta2", "Conta2", dsConta2);
    DbLookupConta3 = lookup(GroupCaixa, "DbLookupConta3", "Conta3", dsConta3);
    for (widgets::DbLookupComboBox* combo : {DbLookupConta1, DbLookupConta2, DbLookupConta3})
        combo->setDropDownRows(15);

    using widgets::buddyLabel;
    auto* accountRows = new QGridLayout(GroupCaixa);
    accountRows->setHorizontalSpacing(8);
    widgets::addBeside(accountRows, 0, 0, QStringLiteral("Conta1 +"), DbLookupConta1);
    widgets::addBeside(accountRows, 1, 0, QStringLiteral("Conta2 +"), DbLookupConta2);
    widgets::addBeside(accountRows, 2, 0, QStringLiteral("Conta3 +"), DbLookupConta3);
    accountRows->setColumnStretch(1, 1);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    DbEditCod->setFixedWidth(80);
    // Room for about 14 average characters plus 12 pixels: at 7 pixels a character, 7 * 14 + 12 =
    // 110.
    DbEditNomePedido->setFixedWidth(DbEditNomePedido->fontMetrics().averageCharWidth() * 14 + 12);
    widgets::addBeside(fields, 0, 0, QStringLiteral("Cod"), DbEditCod, 1, Qt::AlignLeft);
    widgets::addBeside(fields, 0, 2, QStringLiteral("Nome p/ Pedido"), DbEditNomePedido, 1, Qt::AlignLeft);
    // The last argument is the span: the name and the address stretch over the columns that hold
    // two controls in the rows below.
    widgets::addBeside(fields, 1, 0, QStringLiteral("Nome"), DbEditNome, 3);
    widgets::addBeside(fields, 2, 0, QStringLiteral("Endereco"), DbEditEndereco, 3);
    widgets::addBeside(fields, 3, 0, QStringLiteral("Bairro +"), DbLookupBairro);
    widgets::addBeside(fields, 3, 2, QStringLiteral("Cidade +"), DbLookupCidade);
    widgets::addBeside(fields, 4, 0, QStringLiteral("CPF"), DbEditCPF);
    widgets::addBeside(fields, 4, 2, QStringLiteral("Identidade"), DbEditIdentidade);
    widgets::addBeside(fields, 5, 0, QStringLiteral("Fone"), DbEditFone);
    widgets::addBeside(fields, 5, 2, QStringLiteral("Celular"), DbEditCelular);
    fields->addWidget(DbCheckAtivo, 6, 1);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 2, 8, 8);
    body->setSpacing(6);
    body->addLayout(fields);
    body->addWidget(DbGrid1, 1);
    body->addWidget(GroupCaixa);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(6);
    main->addWidget(ToolBar1);
    main->addLayout(body, 1);

    // Qt's default tab order is the order of creation, which would put Bairro and Cidade after the
    // "Ativo" box; this list follows the layout instead.
    widgets::setTabOrder({DbEditCod, DbEditNomePedido, DbEditNome, DbEditEndereco, DbLookupBairro, DbLookupCidade,
                          DbEditCPF, DbEditIdentidade, DbEditFone, DbEditCelular, DbCheckAtivo, DbGrid1,
                          DbLookupConta1, DbLookupConta2, DbLookupConta3});

    // Coming in offers what a cash credit may be booked under; going out
    // lists the whole level again.
    connect(DbLookupConta1, &widgets::DbLookupComboBox::entered, this, [this] { listAccounts(QryConta1, CreditAccounts); });
    // The parent is read from the row at the moment of entering, not when the connection is made,
    // so the list fits whatever salesperson and level-1 account are current by then.
    connect(DbLookupConta2, &widgets::DbLookupComboBox::entered, this,
            [this] { listAccounts(QryConta2, CreditChildrenOf1, salespersonValue("Conta1")); });
    connect(DbLookupConta3, &widgets::DbLookupComboBox::entered, this,
            [this] { listAccounts(QryConta3, CreditChildrenOf2, salespersonValue("Conta2")); });
    // Without this, a row whose stored account is outside the narrowed list, such as one under
    // another parent, would find no name to show.
    connect(DbLookupConta1, &widgets::DbLookupComboBox::left, this, [this] { listAccounts(QryConta1, AnyAccount); });
    connect(DbLookupConta2, &widgets::DbLookupComboBox::left, this, [this] { listAccounts(QryConta2, AnyAccount); });
    connect(DbLookupConta3, &widgets::DbLookupComboBox::left, this, [this] { listAccounts(QryConta3, AnyAccount); });
    connect(DbLookupConta1, &widgets::DbLookupComboBox::keyChosen, this, [this] { chosen(1); });
    connect(DbLookupConta2, &widgets::DbLookupComboBox::keyChosen, this, [this] { chosen(2); });
    connect(DbLookupConta3, &widgets::DbLookupComboBox::keyChosen, this, [this] { chosen(3); });

    // The actions let their errors out to the caller, so the clicks call them through ui::guard.
    connect(ButNovo, &QToolButton::clicked, this, ui::guard([this] { newSalesperson(); }));
    connect(ButCancelar, &QToolButton::clicked, this, ui::guard([this] { cancel(); }));
    connect(ButSalvar, &QToolButton::clicked, this, ui::guard([this] { save(); }));
    connect(ButSair, &QToolButton::clicked, this, [this] { closeScreen(); });
    // The list and the navigator stay usable whatever the state.
    followState(dsVendedor, ButNovo, ButCancelar, ButSalvar);

    setPreferredSize(QSize(620, 640));
    // Comes after the required marks, the widgets and the connections, so that they are in place
    // for the first rows.
    openData({Tab->TbBairro, Tab->TbCidade, TbVendedor, QryConta1, QryConta2, QryConta3});
}

void TFVendedor::newSalesperson()
{
    newRow(*TbVendedor, DbEditNome);
}

void TFVendedor::cancel()
{
    cancelRow(*TbVendedor);
}

void TFVendedor::save()
{
    // A tax number that does not check is asked about; "Não" leaves the
    // row in editing as typed.
    data::postConfirmingTaxNumber(*TbVendedor, QStringLiteral("CPF"));
}

// Closing and opening makes the shared table read its rows afresh. The Tab-> prefix matters: plain
// TbVendedor would be the screen's own dataset.
void TFVendedor::closingSteps()
{
    Tab->TbVendedor->close();
    Tab->TbVendedor->open();
}

void TFVendedor::listAccounts(db::Dataset* level, const QString& condition, const db::Value& parent)
{
    // A combo may still report being entered or left while the screen closes; the request is then
    // dropped and the query is not run again.
    if (isClosing())
        return;
    data::relistAccounts(*level, condition, parent);
}

// Reads a column of the current row to serve as :Pai. With the table not active there is no row to
// read, and an empty value is returned.
db::Value TFVendedor::salespersonValue(const char* column) const
{
    return TbVendedor->isActive() ? TbVendedor->field(QString::fromLatin1(column)).value() : db::Value();
}

void TFVendedor::clearAccount(const char* column)
{
    TbVendedor->field(QString::fromLatin1(column)).clear();
}

// Keeps the three accounts one path down the chart. For example, with 1 / 12 / 120 stored,
// choosing another level-1 account empties Conta2 and Conta3, while choosing another level-2
// account empties only Conta3.
void TFVendedor::chosen(int level)
{
    switch (level) {
    case 1:
        clearAccount("Conta2");
        clearAccount("Conta3");
        break;
    case 2:
        // A level-2 account belongs under a level-1 account.
        if (DbLookupConta1->currentIndex() < 0) {
            // An index below 0 means the level-1 combo shows no account. The choice just made is
            // taken back and the operator is sent to the level that has to come first.
            DbLookupConta1->setFocus(Qt::OtherFocusReason);
            clearAccount("Conta2");
        }
        // Runs in both cases, as a level-3 account belongs to the level-2 account that was just
        // replaced or taken back.
        clearAccount("Conta3");
        break;
    case 3:
        // The same rule one level down: without a level-2 account the level-3 choice is undone.
        // There is no deeper level to empty.
        if (DbLookupConta2->currentIndex() < 0) {
            DbLookupConta2->setFocus(Qt::OtherFocusReason);
            clearAccount("Conta3");
        }
        break;
    }
}
