/*
 * Builds the customer register and carries out its toolbar actions. The edits, the check box, the
 * lookups, the grid and the navigator all hang on one data source, so they show and change the
 * same current row of QryClientes. The toolbar buttons call newCustomer(), cancel() and save(),
 * which work on that row through the base screen's helpers and the tax number check. The
 * neighbourhood and city lists come from the shared data module, whose customer table is read
 * again after each save.
 */
#include "registers/Clientes.h"

#include "data/Dados.h"
#include "data/TaxNumber.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/ui/Guard.h"
#include "platform/widgets/DbCheckBox.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbLookupComboBox.h"
#include "platform/widgets/DbNavigator.h"
#include "platform/widgets/Forms.h"
#include "platform/widgets/LinkLabel.h"
#include "platform/widgets/ScreenToolBar.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QToolButton>
#include <QVBoxLayout>

// The order matters: the dataset and its source come first because the controls are bound to them,
// the toolbar must have filled in the button members before they are connected, and the data is
// opened last, when the controls are in place.
TFClientes::TFClientes(QWidget* parent)
    : ui::Screen(QStringLiteral("Clientes"), parent)
{
    using widgets::DbNavigator;
    setEnterMovesNext(true);

    // Customer lists show only the customers whose Cod is above 0.
    QryClientes = new db::Dataset(Tab->ADOConnection1, this, QStringLiteral("QryClientes"));
    QryClientes->setSql(QStringLiteral("SELECT * FROM Clientes WHERE Cod > 0 ORDER BY Nome"));
    // The rule sits on the field, not on the edit, so it belongs to the row whichever control
    // changes it.
    QryClientes->field(QStringLiteral("Nome")).setRequired(true);
    dsQryClientes = new db::DataSource(QryClientes, this, QStringLiteral("dsQryClientes"));
    db::DataSource* source = dsQryClientes;

    ToolBar1 = new widgets::ScreenToolBar(this);
    // The buttons are handed back through the addresses of the members. The null in first place
    // means that this screen keeps no pointer for that position.
    ToolBar1->addRegisterButtons(nullptr, widgets::ScreenToolBar::Hints::ExitOnly,
                                 {nullptr, &ButNovo, &ButCancelar, &ButSalvar, &ButSair});

    const auto edit = [this, source](const char* name, const char* field) { return widgets::dbEdit(source, field, name, this); };
    DbEditCod = edit("DbEditCod", "Cod");
    DbEditNome = edit("DbEditNome", "Nome");
    DbEditEndereco = edit("DbEditEndereco", "Endereco");
    DbEditCEP = edit("DbEditCEP", "CEP");
    DbEditCpf = edit("DbEditCpf", "Cpf");
    DbEditIdentidade = edit("DbEditIdentidade", "Identidade");
    DbEditFone = edit("DbEditFone", "Fone");
    DbEditCelular = edit("DbEditCelular", "Celular");
    DbEditEmail = edit("DbEditEmail", "Email");
    DbDateCadastro = new widgets::DbDateEdit(source, QStringLiteral("DataCadastro"), this);
    DbDateCadastro->setObjectName(QStringLiteral("DbDateCadastro"));
    DbCheckAtivo = new widgets::DbCheckBox(QStringLiteral("Ativo"), source, QStringLiteral("Ativo"), this);
    DbCheckAtivo->setObjectName(QStringLiteral("DbCheckAtivo"));

    // Binds a key column of the customer to a list of the data module: the customer row stores the
    // key, while the list belongs to a shared table.
    const auto lookup = [this, source](const char* name, const char* field, db::DataSource* list) {
        return widgets::dbLookup(source, field, list, name, this);
    };
    DbLookupBairro = lookup("DbLookupBairro", "CdBairro", Tab->dsBairro);
    DbLookupCidade = lookup("DbLookupCidade", "CdCidade", Tab->dsCidade);

    // "Bairro +" and "Cidade +" open their registers, which close with this screen.
    LabelBairro = widgets::screenLink(QStringLiteral("LabelBairro"), QStringLiteral("Bairro +"), DbLookupBairro, this,
                                      QStringLiteral("TFBairro"));
    LabelCidade = widgets::screenLink(QStringLiteral("LabelCidade"), QStringLiteral("Cidade +"), DbLookupCidade, this,
                                      QStringLiteral("TFCidade"));

    DbGrid1 = new widgets::DbGrid(this);
    DbGrid1->setObjectName(QStringLiteral("DbGrid1"));
    DbGrid1->setAccessibleName(QStringLiteral("Lista de clientes"));
    // Nome has no width of its own (0); as the last section it stretches over what the 60 of Cod
    // leaves.
    DbGrid1->setColumns({{QStringLiteral("Cod"), {}, 60}, {QStringLiteral("Nome"), {}, 0}});
    DbGrid1->setDataSource(source);
    DbGrid1->horizontalHeader()->setStretchLastSection(true);

    DbNavigator1 = new DbNavigator(this);
    DbNavigator1->setObjectName(QStringLiteral("DbNavigator1"));
    // Only the moving buttons are shown. Inserting, cancelling and saving stay with the toolbar,
    // so that saving from there passes through the tax number check in save().
    DbNavigator1->setVisibleButtons(DbNavigator::First | DbNavigator::Prior | DbNavigator::Next | DbNavigator::Last);
    DbNavigator1->setDataSource(source);

    using widgets::buddyLabel;
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    DbEditCod->setFixedWidth(80);
    // Labels stand in columns 0 and 2 and controls in 1 and 3. A control with a span of 3, such as
    // Nome, runs from column 1 to column 3.
    widgets::addBeside(fields, 0, 0, QStringLiteral("Cod"), DbEditCod, 1, Qt::AlignLeft);
    widgets::addBeside(fields, 1, 0, QStringLiteral("Nome"), DbEditNome, 3);
    widgets::addBeside(fields, 2, 0, QStringLiteral("Endereco"), DbEditEndereco, 3);
    widgets::addBeside(fields, 3, 0, QStringLiteral("CEP"), DbEditCEP);
    widgets::addBeside(fields, 4, 0, QStringLiteral("CPF / CNPJ"), DbEditCpf);
    widgets::addBeside(fields, 4, 2, QString::fromUtf8("Identidade / Inscrição"), DbEditIdentidade);
    widgets::addBeside(fields, 5, 0, QStringLiteral("Fone"), DbEditFone);
    widgets::addBeside(fields, 5, 2, QStringLiteral("Celular"), DbEditCelular);
    widgets::addBeside(fields, 6, 0, QStringLiteral("Email"), DbEditEmail, 3);
    widgets::addBeside(fields, 7, 0, QStringLiteral("DataCadastro"), DbDateCadastro);
    fields->addWidget(DbCheckAtivo, 7, 3);
    fields->addWidget(LabelBairro, 8, 0);
    fields->addWidget(DbLookupBairro, 8, 1);
    fields->addWidget(LabelCidade, 8, 2);
    fields->addWidget(DbLookupCidade, 8, 3);
    // The two control columns share the spare width equally; the label columns keep their size.
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 2, 8, 8);
    body->setSpacing(6);
    body->addLayout(fields);
    body->addWidget(DbGrid1, 1);
    body->addWidget(DbNavigator1, 0, Qt::AlignLeft);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(6);
    main->addWidget(ToolBar1);
    main->addLayout(body, 1);

    // Follows the form row by row, left to right, and then the list. A control added to the grid
    // above needs its place here too.
    widgets::setTabOrder({DbEditCod, DbEditNome, DbEditEndereco, DbEditCEP, DbEditCpf, DbEditIdentidade, DbEditFone,
                          DbEditCelular, DbEditEmail, DbDateCadastro, DbCheckAtivo, DbLookupBairro, DbLookupCidade,
                          DbGrid1, DbNavigator1});

    // The actions let errors through to their caller, and an exception must not pass through Qt's
    // event loop, so each one is wrapped in a guard.
    connect(ButNovo, &QToolButton::clicked, this, ui::guard([this] { newCustomer(); }));
    connect(ButCancelar, &QToolButton::clicked, this, ui::guard([this] { cancel(); }));
    connect(ButSalvar, &QToolButton::clicked, this, ui::guard([this] { save(); }));
    connect(ButSair, &QToolButton::clicked, this, [this] { closeScreen(); });
    // The navigator stays usable whatever the state.
    followState(dsQryClientes, ButNovo, ButCancelar, ButSalvar, {DbGrid1});

    setPreferredSize(QSize(620, 600));
    // The two lookup tables are named before the customers whose keys refer to them.
    openData({Tab->TbBairro, Tab->TbCidade, QryClientes});
}

void TFClientes::newCustomer()
{
    // Ativo is set in the callback because it has to be written into the new row, not into the
    // customer that was current before the click.
    newRow(*QryClientes, DbEditNome, [this] { QryClientes->field(QStringLiteral("Ativo")).setBoolean(true); });
}

void TFClientes::cancel()
{
    cancelRow(*QryClientes);
}

// Nothing after the check runs unless the row was posted: a refusal returns early and an error
// leaves by exception, so the shared table is read again only after a successful save.
void TFClientes::save()
{
    // A tax number that does not check is asked about; "Não" leaves the
    // row in editing as typed.
    if (!data::postConfirmingTaxNumber(*QryClientes, QStringLiteral("Cpf")))
        return;
    // The other screens look customers up through the shared table.
    Tab->TbClientes->close();
    // Only the shared table is reopened. QryClientes stays open, so the list keeps its current row
    // and its order.
    Tab->TbClientes->open();
}

// Closes the screen's own query only; the shared neighbourhood and city tables are not touched
// here, as other screens may be using them.
void TFClientes::closingSteps()
{
    QryClientes->close();
}
