/*
 * Owns the program's database connection and the datasets shared by its screens, and publishes
 * itself through the global Tab. Construction sets up the datasets, then the rules hooked onto
 * them, and connects at the end if asked to. Connecting opens a server or a local file, brings its
 * columns up to date, opens the company table and adds tables that are absent. Errors are shown to
 * the user on the way, except a refused key, which goes back to the caller. Saved products are
 * announced by a signal so that other lists can follow.
 */
#include "data/Dados.h"

#include "data/NewDatabase.h"
#include "data/Schema.h"

#include "platform/ui/Messages.h"

#include <QFileInfo>

// Null until a TTab is constructed and again after it is destroyed, so code that uses it must run
// in between.
TTab* Tab = nullptr;

namespace {

// Shared by the two date columns of TbTarefas, so that both are typed alike.
const QString TaskMask = QStringLiteral("!99/99/0000 90:00;1;_");
const QString MoneyFormat = QStringLiteral(",0.00");

} // namespace

// The order matters: the datasets need the connection, the rules need the datasets, and Tab is set
// before connecting so that code run by the opening can already reach it. With any value but
// Open::Now the connection stays closed until the caller asks for it.
TTab::TTab(const os::DatabaseSettings& settings, QObject* parent, Open open)
    : QObject(parent),
      Image16(ui::ImageLists::instance().Image16),
      Image24Click(ui::ImageLists::instance().Image24Click),
      Image24Disab(ui::ImageLists::instance().Image24Disab),
      settings_(settings)
{
    setObjectName(QStringLiteral("Tab"));
    ADOConnection1 = new db::Connection(this);
    // The shop's own file: a start after a clean close does not walk every
    // page of it again.
    ADOConnection1->setTrustCleanClose(true);
    ADOConnection1->setObjectName(QStringLiteral("ADOConnection1"));
    setUpTables();
    setUpRules();
    Tab = this;
    if (open == Open::Now)
        connectDatabase();
}

TTab::~TTab()
{
    // Closed here by hand, while the datasets still exist; QObject deletes them as children only
    // after this body has ended.
    ADOConnection1->close();
    // Tab may already point to a later instance, which must not be cleared by the end of this one.
    if (Tab == this)
        Tab = nullptr;
}

// Makes a dataset and its data source together, both children of this object. The source comes
// back through the reference parameter, the dataset as the result. Nothing is read here: the table
// stays closed until someone opens it.
db::Dataset* TTab::table(const QString& name, const QString& tableName, db::DataSource*& source, const QString& sourceName)
{
    auto* dataset = new db::Dataset(ADOConnection1, this, name);
    dataset->setTableName(tableName);
    source = new db::DataSource(dataset, this, sourceName);
    return dataset;
}

// Runs before there is a connection to a database, so it only describes the tables: order, links,
// lookups, formats and required columns. Lookups and links take pointers to other datasets and
// sources, so those must be created further up.
void TTab::setUpTables()
{
    TbProdutos = table(QStringLiteral("TbProdutos"), QStringLiteral("Produtos"), dsProdutos, QStringLiteral("dsProdutos"));
    TbProdutos->setColumnNames({QStringLiteral("Reg"), QStringLiteral("Cod"), QStringLiteral("CdTipo"), QStringLiteral("Nome"),
                                QStringLiteral("Unid"), QStringLiteral("QtdEstoque"), QStringLiteral("VrVenda"),
                                QStringLiteral("VrMinimo"), QStringLiteral("VrTotal"), QStringLiteral("QtdUltCp"),
                                QStringLiteral("VrUltCp"), QStringLiteral("DataUltCp"), QStringLiteral("CdFornecedor"),
                                QStringLiteral("QtdEstoqMin"), QStringLiteral("EstoqMin"), QStringLiteral("Ativo"),
                                QStringLiteral("CdFabricante")});

    TbProdutoTipo = table(QStringLiteral("TbProdutoTipo"), QStringLiteral("ProdutosTipo"), dsProdutoTipo, QStringLiteral("dsProdutoTipo"));
    TbProdutoTipo->setIndexFieldNames(QStringLiteral("Nome"));

    TbContaTipo = table(QStringLiteral("TbContaTipo"), QStringLiteral("ContaTipo"), dsContaTipo, QStringLiteral("dsContaTipo"));
    TbContaTipo->setIndexFieldNames(QStringLiteral("Nome"));

    TbConta1 = table(QStringLiteral("TbConta1"), QStringLiteral("Conta1"), dsConta1, QStringLiteral("dsConta1"));
    TbConta1->setIndexFieldNames(QStringLiteral("Nome"));
    TbConta2 = table(QStringLiteral("TbConta2"), QStringLiteral("Conta2"), dsConta2, QStringLiteral("dsConta2"));
    TbConta2->setIndexFieldNames(QStringLiteral("CDConta1;Nome"));
    // Lists only the Conta2 rows whose CDConta1 equals the Cod of the current Conta1 row. The
    // index starts with the same column, which leaves the rows of one parent ordered by name.
    TbConta2->setMasterLink(dsConta1, QStringLiteral("Cod"), QStringLiteral("CDConta1"));
    TbConta3 = table(QStringLiteral("TbConta3"), QStringLiteral("Conta3"), dsConta3, QStringLiteral("dsConta3"));
    TbConta3->setIndexFieldNames(QStringLiteral("CdConta2;Nome"));
    // Continues the chain: moving in Conta1 changes the rows of Conta2, and its current row in
    // turn decides those of Conta3.
    TbConta3->setMasterLink(dsConta2, QStringLiteral("Cod"), QStringLiteral("CdConta2"));
    // Ti_po is no stored column: it shows the Nome of the TbContaTipo row whose Cod equals CdTipo.
    // The three levels share that one table.
    for (db::Dataset* level : {TbConta1, TbConta2, TbConta3})
        level->addLookupField(QStringLiteral("Ti_po"), QStringLiteral("CdTipo"), TbContaTipo, QStringLiteral("Cod"), QStringLiteral("Nome"));

    TbCedente = table(QStringLiteral("TbCedente"), QStringLiteral("Cedente"), dsCedente, QStringLiteral("dsCedente"));
    TbCedente->setIndexFieldNames(QStringLiteral("Nome"));

    TbFormaPagto = table(QStringLiteral("TbFormaPagto"), QStringLiteral("FormaPagto"), dsFormaPagto, QStringLiteral("dsFormaPagto"));
    TbFormaPagto->setColumnNames({QStringLiteral("Cod"), QStringLiteral("CdTipo"), QStringLiteral("Nome")});
    TbFormaPagto->setIndexFieldNames(QStringLiteral("Nome"));

    TbEstado = table(QStringLiteral("TbEstado"), QStringLiteral("Estado"), dsEstado, QStringLiteral("dsEstado"));
    TbCidade = table(QStringLiteral("TbCidade"), QStringLiteral("Cidade"), dsCidade, QStringLiteral("dsCidade"));
    TbCidade->setIndexFieldNames(QStringLiteral("Nome"));
    // Both lookups go through CdEstado to the same TbEstado row, one for its Nome and one for its
    // Sigla.
    TbCidade->addLookupField(QStringLiteral("Nome_Estado"), QStringLiteral("CdEstado"), TbEstado, QStringLiteral("Cod"), QStringLiteral("Nome"));
    TbCidade->addLookupField(QStringLiteral("UF_Sigla"), QStringLiteral("CdEstado"), TbEstado, QStringLiteral("Cod"), QStringLiteral("Sigla"), 2);

    TbBairro = table(QStringLiteral("TbBairro"), QStringLiteral("Bairro"), dsBairro, QStringLiteral("dsBairro"));
    TbBairro->setIndexFieldNames(QStringLiteral("Nome"));

    TbClientes = table(QStringLiteral("TbClientes"), QStringLiteral("Clientes"), dsClientes, QStringLiteral("dsClientes"));
    TbClientes->setIndexFieldNames(QStringLiteral("Nome"));
    TbClientes->field(QStringLiteral("Cod")).setDisplayFormat(QStringLiteral("0000"));

    TbContatosAtiv = table(QStringLiteral("TbContatosAtiv"), QStringLiteral("ContatosAtiv"), dsContatosAtiv, QStringLiteral("dsContatosAtiv"));
    TbContatosAtiv->setIndexFieldNames(QStringLiteral("Nome"));

    TbOstrel = table(QStringLiteral("TbOstrel"), QStringLiteral("Ostrel"), dsOstrel, QStringLiteral("dsOstrel"));

    TbVendedor = table(QStringLiteral("TbVendedor"), QStringLiteral("Vendedor"), dsVendedor, QStringLiteral("dsVendedor"));
    TbVendedor->setIndexFieldNames(QStringLiteral("Nome"));

    TbProdutosFabric = table(QStringLiteral("TbProdutosFabric"), QStringLiteral("ProdutosFabric"), dsProdutosFabric, QStringLiteral("dsProdutosFabric"));
    TbProdutosFabric->setIndexFieldNames(QStringLiteral("Nome"));

    TbCaixa = table(QStringLiteral("TbCaixa"), QStringLiteral("Caixa"), dsCaixa, QStringLiteral("dsCaixa"));
    // Cod after Data gives entries of the same day a fixed order.
    TbCaixa->setIndexFieldNames(QStringLiteral("Data;Cod"));
    TbCaixa->addLookupField(QStringLiteral("Forma_Pagto"), QStringLiteral("CdFormaPagto"), TbFormaPagto, QStringLiteral("Cod"), QStringLiteral("Nome"));
    for (const char* column : {"Credito", "Debito", "Saldo"})
        TbCaixa->field(QString::fromLatin1(column)).setDisplayFormat(MoneyFormat);

    TbCaixaFech = table(QStringLiteral("TbCaixaFech"), QStringLiteral("CaixaFech"), dsCaixaFech, QStringLiteral("dsCaixaFech"));
    TbCaixaFech->setIndexFieldNames(QStringLiteral("DataInicial"));
    // Leaves out the closed periods, whose Ativo is false; closedCashPeriod() reads those with its
    // own query.
    TbCaixaFech->setFilter(QStringLiteral("Ativo = True"));

    TbConfig = table(QStringLiteral("TbConfig"), QStringLiteral("Config"), dsConfig, QStringLiteral("dsConfig"));

    TbTarefas = table(QStringLiteral("TbTarefas"), QStringLiteral("Tarefas"), dsTarefas, QStringLiteral("dsTarefas"));
    TbTarefas->setIndexFieldNames(QStringLiteral("Data"));
    // Finished tasks drop out of this list. The rule in setUpRules() gives a new task Realizado
    // false, which matches the filter.
    TbTarefas->setFilter(QStringLiteral("Realizado = False"));
    TbTarefas->field(QStringLiteral("Data")).setEditMask(TaskMask);
    TbTarefas->field(QStringLiteral("DataOk")).setEditMask(TaskMask);

    // Columns whose save is refused while empty.
    const std::pair<db::Dataset*, const char*> required[] = {
        {TbProdutos, "Nome"}, {TbProdutoTipo, "Nome"}, {TbConta1, "Nome"}, {TbConta2, "Nome"},
        {TbConta3, "Nome"}, {TbCedente, "Nome"}, {TbFormaPagto, "Nome"}, {TbCidade, "Nome"},
        {TbEstado, "Nome"}, {TbClientes, "Nome"}, {TbContatosAtiv, "Nome"}, {TbVendedor, "Nome"},
        {TbProdutosFabric, "Nome"}, {TbCaixa, "Data"}, {TbCaixa, "Historico"}, {TbTarefas, "Data"},
        {TbTarefas, "Descricao"},
    };
    // Comes after the tables because the list above copies their pointers, which must be set by
    // then.
    for (const auto& [dataset, column] : required)
        dataset->field(QString::fromLatin1(column)).setRequired(true);
}

// Hooks the rules that hold wherever these datasets are used, so that a screen need not repeat
// them.
void TTab::setUpRules()
{
    TbCedente->beforeInsert = [this](db::Dataset&) {
        // The hook is looked at on each insertion, so a screen may set or clear it at any time;
        // without one, creditors are inserted just the same.
        if (focusCreditorName)
            focusCreditorName();
    };
    // A new creditor starts with Ativo true and Fornecedor false. These are values of the pending
    // row, so they can still be changed before it is saved.
    TbCedente->afterInsert = [](db::Dataset& creditor) {
        creditor.field(QStringLiteral("Ativo")).setText(QStringLiteral("T"));
        creditor.field(QStringLiteral("Fornecedor")).setText(QStringLiteral("F"));
    };
    // Recomputed on each post through TbProdutos, so a value typed into EstoqMin is overwritten.
    TbProdutos->beforePost = &TTab::markLowStock;
    TbTarefas->onNewRecord = [](db::Dataset& task) {
        task.field(QStringLiteral("Realizado")).setText(QStringLiteral("F"));
    };
}

void TTab::markLowStock(db::Dataset& product)
{
    // Flagged only when the minimum is above the stock; no stock counts as 0.
    const bool low = product.field(QStringLiteral("QtdEstoqMin")).asFloat() > product.field(QStringLiteral("QtdEstoque")).asFloat();
    // A minimum of 5 with a stock of 4 sets the flag; with a stock of 5 it is cleared, and with
    // both empty it is 0 against 0, also cleared.
    product.field(QStringLiteral("EstoqMin")).setBoolean(low);
}

// To be called after products were written: it brings TbProdutos up to date first and then tells
// the others.
void TTab::productsSaved(const QList<db::Value>& products)
{
    if (TbProdutos->isActive()) {
        if (TbProdutos->isEditing())
            TbProdutos->reopen();
        else
            TbProdutos->refreshRows(products);
    }
    // Emitted even when TbProdutos is closed, since other lists may be showing the products.
    emit productsChanged(products);
}

// Brings a list keyed by Reg up to date after products were saved, reading as few rows as it can.
// It returns without a change when the list is closed, and also when it is being edited, so that
// the pending entry is not disturbed.
void TTab::refreshListedProducts(db::Dataset& list, const QList<db::Value>& products)
{
    if (!list.isActive() || list.isEditing())
        return;
    // No keys given means that it is not known which products changed, so the whole list is read.
    if (products.isEmpty())
        return list.reopen();
    const db::Field& reg = list.field(QStringLiteral("Reg"));
    QList<db::Value> listed;
    // If 3, 8 and 12 were saved and the list holds only 8, only 8 is read again. A saved product
    // that is not yet listed is therefore not added.
    for (const db::Value& product : products)
        if (list.positionOfKey(reg, product) >= 0)
            listed.append(product);
    if (!listed.isEmpty())
        list.refreshRows(listed);
}

// For callers that do not ask for a password: a refused key is shown like the other errors.
void TTab::connectDatabase()
{
    if (const std::optional<db::DatabaseError> refused = openReportingAllButTheKey())
        ui::messages().error(refused->message());
}

bool TTab::connectUnlessKeyRefused()
{
    // True says only that the key was not refused. Another error may have been shown to the user
    // and the database may still be closed.
    return !openReportingAllButTheKey();
}

// Returns an error only when a local file refused its key. An empty result covers both success and
// a failure already shown, so a caller that needs an open database must look at the connection.
std::optional<db::DatabaseError> TTab::openReportingAllButTheKey()
{
    ADOConnection1->close();
    try {
        if (settings_.server.isSet()) {
            ADOConnection1->openServer(settings_.server);
            // A server database is checked after it was opened, whereas open() for a local file is
            // handed the same check as an argument.
            if (!data::schema::isShopDatabase(*ADOConnection1)) {
                // Closed before the throw so that no connection to a foreign database stays
                // behind; the catch below then shows the message.
                ADOConnection1->close();
                throw db::DatabaseError(db::DatabaseError::Kind::NotThisProgram,
                                        QStringLiteral("O banco de dados \"%1\" do servidor %2 não tem as tabelas deste "
                                                       "programa; para começar num banco de dados vazio, use \"ostrel "
                                                       "--init-database\".")
                                            .arg(settings_.server.name, settings_.server.host));
            }
        } else {
            ADOConnection1->open(settings_.databasePath(), settings_.password, data::schema::isShopDatabase,
                                 settings_.readOnly ? db::Connection::Access::ReadOnly : db::Connection::Access::Write);
        }
        // Columns added or widened since the file was made, before any
        // dataset reads the tables they belong to.
        if (!ADOConnection1->isReadOnly() && data::upgradeColumns(*ADOConnection1)) {
            // Reopened with the same settings after columns were changed. No access mode is
            // passed, because a read-only connection does not get this far.
            ADOConnection1->close();
            if (settings_.server.isSet())
                ADOConnection1->openServer(settings_.server);
            else
                ADOConnection1->open(settings_.databasePath(), settings_.password, data::schema::isShopDatabase);
        }
        // If the company table cannot be opened, control goes to a catch below and no tables are
        // created in that database.
        TbOstrel->open();
        // Known now to be this program's file (it has the company table):
        // tables added since the file was made are created.
        if (!ADOConnection1->isReadOnly())
            data::addMissingTables(*ADOConnection1);
        // Comes last, so it is reached only when the steps above raised no error.
        ADOConnection1->setActionJournal(QStringLiteral("AcaoGravada"));
    } catch (const db::DatabaseError& e) {
        // A file that is there and is not empty, refused on its key: the
        // password is what to ask for. A missing or empty file is told as
        // such, with or without a password.
        const QFileInfo file(settings_.databasePath());
        // Handed back without a message, so that the caller can ask for the password or show the
        // error itself. A server connection does not take this way; its errors are shown below.
        if (!settings_.server.isSet() && db::Connection::keyRefused(e) && file.isFile() && file.size() > 0)
            return e;
        ui::messages().error(e.message());
    } catch (const db::Error& e) {
        ui::messages().error(e.message());
    }
    return std::nullopt;
}
