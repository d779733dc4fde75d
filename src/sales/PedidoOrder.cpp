#include "sales/PedidoOrder.h"

#include "data/Dados.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/values/Formats.h"
#include "platform/db/values/LikePattern.h"
#include "platform/db/values/TextCompare.h"

#include <QDateTime>

namespace {

const QString MoneyFormat = QStringLiteral(",0.00");
const QString AllCustomers = QStringLiteral("WHERE Cod > 0");
const QString AllProducts = QStringLiteral("Reg > 0");

QString s(const char* text) { return QString::fromUtf8(text); }

} // namespace

QDateTime PedidoOrder::nowToTheSecond()
{
    const QDateTime now = QDateTime::currentDateTime();
    return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
}

PedidoOrder::PedidoOrder(db::Connection* connection, QObject* parent)
    : QObject(parent), connection_(connection)
{
    setObjectName(QStringLiteral("PedidoOrder"));
    setUpOrders(connection);
    setUpLists(connection);
    setUpLines(connection);
}

void PedidoOrder::setUpOrders(db::Connection* connection)
{
    // The open orders, in the table's stored order.
    TbPedido = new db::Dataset(connection, this, QStringLiteral("TbPedido"));
    TbPedido->setTableName(QStringLiteral("Pedido"));
    TbPedido->setFilter(QStringLiteral("Concluido = False"));
    TbPedido->field(QStringLiteral("Cod")).setDisplayFormat(QStringLiteral("00000"));
    TbPedido->field(QStringLiteral("Data")).setRequired(true);
    for (const char* column : {"VrProdutos", "VrDesconto", "VrFrete", "VrToral"})
        TbPedido->field(s(column)).setDisplayFormat(MoneyFormat);
    // Whatever saves the order, its totals are set first.
    TbPedido->beforePost = [this](db::Dataset&) { applyTotals(); };

    TbVendedor = new db::Dataset(connection, this, QStringLiteral("TbVendedor"));
    TbVendedor->setTableName(QStringLiteral("Vendedor"));
    TbVendedor->setIndexFieldNames(QStringLiteral("Nome"));

    TbPedido->addLookupField(QStringLiteral("Nome_Cliente"), QStringLiteral("CdCliente"), Tab->TbClientes,
                             QStringLiteral("Cod"), QStringLiteral("Nome"), 50);
    TbPedido->addLookupField(QStringLiteral("Nome_Vendedor"), QStringLiteral("CdVendedor"), TbVendedor,
                             QStringLiteral("Cod"), QStringLiteral("NomePedido"), 12);

    // The current order's lines of one product: the duplicate check asks
    // for the product it has, through the index, rather than reading every
    // line of a long order each time.
    QryItens = new db::Dataset(connection, this, QStringLiteral("QryItens"));
    QryItens->setSql(QStringLiteral("SELECT * FROM PedidoItens WHERE CdPedido = :Cod AND CdItem = :CdItem"));
    QryItens->setParam(QStringLiteral("Cod"), db::Value(0));
    QryItens->setParam(QStringLiteral("CdItem"), db::Value(0));
    QryItens->setReadOnly(true);

    QrySumPedido = new db::Dataset(connection, this, QStringLiteral("QrySumPedido"));
    QrySumPedido->setSql(QStringLiteral("SELECT SUM(VrTotal) AS Total FROM PedidoItens WHERE CdPedido = :Cod"));
    QrySumPedido->setParam(QStringLiteral("Cod"), db::Value(0));
    QrySumPedido->declareField(QStringLiteral("Total"), db::FieldKind::Currency);
    QrySumPedido->setReadOnly(true);
}

void PedidoOrder::setUpLists(db::Connection* connection)
{
    // Every product, by name; the name search narrows it. Only the columns
    // the screen shows and the order's rules read: the shared product table
    // beside it holds every column already, and a million products make
    // each column of this list worth megabytes.
    QryProdutos = new db::Dataset(connection, this, QStringLiteral("QryProdutos"));
    QryProdutos->setTableName(QStringLiteral("Produtos"));
    QryProdutos->setColumnNames({QStringLiteral("Reg"), QStringLiteral("Cod"), QStringLiteral("Nome"), QStringLiteral("Unid"),
                                 QStringLiteral("QtdEstoque"), QStringLiteral("VrVenda"), QStringLiteral("VrMinimo"),
                                 QStringLiteral("VrUltCp"), QStringLiteral("CdFabricante")});
    QryProdutos->setFilter(AllProducts);
    QryProdutos->setIndexFieldNames(QStringLiteral("Nome"));
    QryProdutos->setReadOnly(true);
    for (const char* column : {"QtdEstoque", "VrVenda", "VrMinimo", "VrUltCp"})
        QryProdutos->field(s(column)).setDisplayFormat(MoneyFormat);
    QryProdutos->addLookupField(QStringLiteral("Fabri_cante"), QStringLiteral("CdFabricante"), Tab->TbProdutosFabric,
                                QStringLiteral("Cod"), QStringLiteral("Nome"));

    QryClientes = new db::Dataset(connection, this, QStringLiteral("QryClientes"));
    QryClientes->setSqlLines({QStringLiteral("SELECT Cod, Nome, Endereco, CdBairro, CdCidade, CEP, Cpf, Identidade, "
                                             "Fone, Celular, Email, DataCadastro, Ativo FROM Clientes"),
                              AllCustomers, QStringLiteral("ORDER BY Nome")});
    QryClientes->setReadOnly(true);

    TbFormaPagto = new db::Dataset(connection, this, QStringLiteral("TbFormaPagto"));
    TbFormaPagto->setTableName(QStringLiteral("FormaPagto"));
    TbFormaPagto->setFilter(QStringLiteral("CdTipo < 3"));
    TbFormaPagto->setIndexFieldNames(QStringLiteral("Nome"));

    TbPedidoSituacao = new db::Dataset(connection, this, QStringLiteral("TbPedidoSituacao"));
    TbPedidoSituacao->setTableName(QStringLiteral("PedidoSituacao"));
}

void PedidoOrder::setUpLines(db::Connection* connection)
{
    // The current order's lines (order 0 has none).
    TbPedidoItens = new db::Dataset(connection, this, QStringLiteral("TbPedidoItens"));
    TbPedidoItens->setSql(QStringLiteral("SELECT * FROM PedidoItens WHERE CdPedido = :Cod"));
    TbPedidoItens->setParam(QStringLiteral("Cod"), db::Value(0));
    TbPedidoItens->field(QStringLiteral("CdPedido")).setRequired(true);
    TbPedidoItens->field(QStringLiteral("Qtd")).setRequired(true);
    for (const char* column : {"VrUnitario", "VrTotal", "VrTotalMin"})
        TbPedidoItens->field(s(column)).setDisplayFormat(MoneyFormat);
    // The products of the order's saved lines, read with them (and on any
    // reopening); a line's product not among them (the line being entered,
    // a line saved since) is the product list's, where it was chosen. A
    // name search narrows that list: the lines' products are read again
    // first.
    QryProdutosItens = new db::Dataset(connection, this, QStringLiteral("QryProdutosItens"));
    QryProdutosItens->setTableName(QStringLiteral("Produtos"));
    QryProdutosItens->setColumnNames({QStringLiteral("Reg"), QStringLiteral("Cod"), QStringLiteral("Nome")});
    QryProdutosItens->setFilter(QStringLiteral("Reg IN (SELECT CdItem FROM PedidoItens WHERE CdPedido = :Pedido)"));
    QryProdutosItens->setParam(QStringLiteral("Pedido"), db::Value(0));
    QryProdutosItens->setReadOnly(true);
    TbPedidoItens->addLookupField(QStringLiteral("Nome_Item"), QStringLiteral("CdItem"), QryProdutosItens,
                                  QStringLiteral("Reg"), QStringLiteral("Nome"), 48)
        .setLookupFallback(QryProdutos);
    TbPedidoItens->addLookupField(QStringLiteral("Cod_Prod"), QStringLiteral("CdItem"), QryProdutosItens,
                                  QStringLiteral("Reg"), QStringLiteral("Cod"))
        .setLookupFallback(QryProdutos);
    TbPedidoItens->addLookupField(QStringLiteral("Fabri_cante"), QStringLiteral("CdFatric"), Tab->TbProdutosFabric,
                                  QStringLiteral("Cod"), QStringLiteral("Nome"));
    TbPedidoItens->addLookupField(QStringLiteral("Uni_dade"), QStringLiteral("CdItem"), QryProdutos,
                                  QStringLiteral("Reg"), QStringLiteral("Unid"), 5);
    TbPedidoItens->afterInsert = [this](db::Dataset& line) {
        line.field(QStringLiteral("CdPedido")).setValue(TbPedido->field(QStringLiteral("Cod")).value());
    };
    // Every save of a line, on every path: its totals from its price and
    // quantity, the minimum from the current product when it is the line's.
    TbPedidoItens->beforePost = [this](db::Dataset& line) {
        const double qtd = line.field(QStringLiteral("Qtd")).asFloat();
        line.field(QStringLiteral("VrTotal")).setMoney(line.field(QStringLiteral("VrUnitario")).asMoney().times(qtd));
        if (QryProdutos->isActive() && !QryProdutos->isEmpty()
            && QryProdutos->field(QStringLiteral("Reg")).asInteger() == line.field(QStringLiteral("CdItem")).asInteger())
            line.field(QStringLiteral("VrTotalMin")).setMoney(QryProdutos->field(QStringLiteral("VrMinimo")).asMoney().times(qtd));
    };
}

QList<db::Dataset*> PedidoOrder::datasets() const
{
    return {QrySumPedido, Tab->TbClientes, TbVendedor, TbPedido, TbPedidoItens, TbPedidoSituacao, TbFormaPagto,
            QryProdutosItens, Tab->TbProdutosFabric, QryProdutos, QryItens, QryClientes};
}

void PedidoOrder::closeAll()
{
    for (db::Dataset* dataset : {TbPedidoSituacao, TbPedidoItens, QryProdutosItens, QryProdutos, TbPedido})
        dataset->close();
}

// ------------------------------------------------------ the current order

bool PedidoOrder::followOrder()
{
    if (!TbPedido->isActive() || TbPedido->isEmpty() || !TbPedidoItens->isActive())
        return false;
    // An order not numbered yet has no lines to show; the same order again
    // (its row saved or read again) keeps the lines it shows.
    const db::Value cod = TbPedido->field(QStringLiteral("Cod")).value();
    if (cod.isNull() || cod == linesOrder_)
        return false;
    reloadLines();
    return true;
}

void PedidoOrder::reloadLines()
{
    const db::Value cod = TbPedido->isActive() && !TbPedido->isEmpty() ? TbPedido->field(QStringLiteral("Cod")).value()
                                                                       : db::Value(0);
    linesOrder_ = cod.isNull() ? db::Value(0) : cod;
    // The lines' products first, so that the lines show their names as
    // soon as they are read.
    QryProdutosItens->setParam(QStringLiteral("Pedido"), linesOrder_);
    QryProdutosItens->reopen();
    TbPedidoItens->setParam(QStringLiteral("Cod"), linesOrder_);
    TbPedidoItens->reopen();
}

int PedidoOrder::lineCount() const
{
    return TbPedidoItens->isActive() ? TbPedidoItens->recordCount() : 0;
}

// --------------------------------------------------------------- products

bool PedidoOrder::locateProduct(const db::Value& reg)
{
    if (reg.isNull() || !QryProdutos->isActive() || QryProdutos->isEmpty())
        return false;
    if (QryProdutos->field(QStringLiteral("Reg")).asInteger() == reg.toInt())
        return true;
    const db::Value name = connection_->scalar(QStringLiteral("SELECT Nome FROM Produtos WHERE Reg = ?"), {reg});
    return locateProduct(reg, name);
}

db::Value PedidoOrder::locateProductByCode(const QString& code)
{
    const std::optional<qint64> number = db::parseInteger(code);
    if (!number)
        return {};
    // The first product of the code (by Reg) and its name in one look-up.
    db::Statement product = connection_->prepare(
        QStringLiteral("SELECT Reg, Nome FROM Produtos WHERE Cod = ? AND Reg > 0 ORDER BY Reg LIMIT 1"));
    product.bind(1, db::Value(*number));
    if (!product.step())
        return {};
    const db::Value reg = product.valueAt(0), name = product.valueAt(1);
    product.reset();
    return locateProduct(reg, name) ? reg : db::Value();
}

bool PedidoOrder::locateProduct(const db::Value& reg, const db::Value& name)
{
    if (reg.isNull() || !QryProdutos->isActive() || QryProdutos->isEmpty())
        return false;
    db::Field& regField = QryProdutos->field(QStringLiteral("Reg"));
    if (regField.asInteger() == reg.toInt())
        return true;
    // The list is in name order: the product's name is found by halving,
    // then the rows of that name are walked.
    if (name.isNull() || !QryProdutos->locateAtOrAfter(QStringLiteral("Nome"), name.toText()))
        return false;
    db::Field& nameField = QryProdutos->field(QStringLiteral("Nome"));
    // Each move tells the product controls: the row already current is not
    // moved to again.
    const int start = QryProdutos->recNo();
    for (int recNo = start; recNo <= QryProdutos->recordCount(); ++recNo) {
        if (recNo != QryProdutos->recNo())
            QryProdutos->setRecNo(recNo);
        if (!db::sameText(nameField.asString(), name.toText()))
            break;
        if (regField.asInteger() == reg.toInt())
            return true;
    }
    if (QryProdutos->recNo() != start)
        QryProdutos->setRecNo(start);
    return false;
}

void PedidoOrder::listProducts(const QString& text, bool startsWith)
{
    // The lines' products that only the whole list held until now.
    QryProdutosItens->reopen();
    QryProdutos->close();
    QryProdutos->setParam(QStringLiteral("Pesquisa"),
                          db::Value(startsWith ? db::likeStartingWith(text) : db::likeContaining(text)));
    QryProdutos->setFilter(AllProducts + QStringLiteral(" AND ")
                           + db::likeCondition(QStringLiteral("Nome"), QStringLiteral("Pesquisa")));
    QryProdutos->open();
}

void PedidoOrder::releaseProducts()
{
    // Reading 100 000 products again only when a search narrowed them.
    if (QryProdutos->filter() == AllProducts)
        return;
    QryProdutos->close();
    QryProdutos->setFilter(AllProducts);
    QryProdutos->open();
}

void PedidoOrder::reloadProducts()
{
    QryProdutosItens->reopen();
    QryProdutos->reopen();
}

void PedidoOrder::refreshProducts(const QList<db::Value>& products)
{
    if (products.isEmpty())
        return reloadProducts();
    if (QryProdutos->isActive())
        QryProdutos->refreshRows(products);
    TTab::refreshListedProducts(*QryProdutosItens, products);
}

// --------------------------------------------------------- lines, totals

bool PedidoOrder::isDuplicate(const db::Value& reg)
{
    if (reg.isNull() || !TbPedido->isActive() || TbPedido->isEmpty())
        return false;
    const db::Value cod = TbPedido->field(QStringLiteral("Cod")).value();
    // Asked again at each use, so that a line saved a moment ago counts.
    QryItens->close();
    QryItens->setParam(QStringLiteral("Cod"), cod.isNull() ? db::Value(0) : cod);
    QryItens->setParam(QStringLiteral("CdItem"), reg);
    QryItens->open();
    if (QryItens->isEmpty())
        return false;
    cancelLine();
    TbPedidoItens->locate(QStringLiteral("CdItem"), reg);
    return true;
}

db::Money PedidoOrder::sumOfLines()
{
    const db::Value cod = TbPedido->field(QStringLiteral("Cod")).value();
    if (cod.isNull())
        return {};
    // Asked again at each use, so that a line saved a moment ago counts.
    QrySumPedido->close();
    QrySumPedido->setParam(QStringLiteral("Cod"), cod);
    QrySumPedido->open();
    return QrySumPedido->field(QStringLiteral("Total")).asMoney();
}

void PedidoOrder::applyTotals()
{
    const db::Money produtos = sumOfLines();
    TbPedido->field(QStringLiteral("VrProdutos")).setMoney(produtos);
    TbPedido->field(QStringLiteral("VrToral"))
        .setMoney(produtos - TbPedido->field(QStringLiteral("VrDesconto")).asMoney()
                  + TbPedido->field(QStringLiteral("VrFrete")).asMoney());
}

void PedidoOrder::recomputeTotals()
{
    if (!TbPedido->isActive() || TbPedido->isEmpty())
        return;
    if (!TbPedido->isEditing())
        TbPedido->edit();
    // The amounts the boxes hold go into the row first; the save (its
    // beforePost rule) sets the totals from them.
    TbPedido->updateRecord();
    TbPedido->post();
}

void PedidoOrder::insertOrder(const db::Value& customer)
{
    TbPedido->append();
    TbPedido->field(QStringLiteral("CdCliente")).setValue(customer);
    const QDateTime now = clock_();
    TbPedido->field(QStringLiteral("Data")).setDateTime(now);
    TbPedido->field(QStringLiteral("DataVecto")).setDate(now.date());
    TbPedido->field(QStringLiteral("Pago")).setBoolean(false);
    TbPedido->field(QStringLiteral("CdSituacao")).setInteger(1);
    TbPedido->field(QStringLiteral("BaixaEstoque")).setBoolean(false);
    TbPedido->field(QStringLiteral("Concluido")).setBoolean(false);
    TbPedido->field(QStringLiteral("Ativo")).setBoolean(true);
    TbPedido->field(QStringLiteral("CdTipo")).setInteger(1);
    TbPedido->post();
    reloadLines();
}

void PedidoOrder::newOrder()
{
    cancelLine();
    if (!TbPedido->isEmpty()) {
        TbPedido->last();
        reloadLines();
        if (TbPedidoItens->isEmpty())
            return; // the newest order is still empty: it is used
    }
    insertOrder(db::Value(1));
}

void PedidoOrder::setLinePrice()
{
    if (!TbPedidoItens->isEditing())
        return;
    const db::Money price = QryProdutos->field(QStringLiteral("VrVenda")).asMoney();
    TbPedidoItens->field(QStringLiteral("VrUnitario")).setMoney(price);
    TbPedidoItens->field(QStringLiteral("VrTotal"))
        .setMoney(price.times(TbPedidoItens->field(QStringLiteral("Qtd")).asFloat()));
}

PedidoOrder::LineProblem PedidoOrder::lineProblem() const
{
    if (TbPedidoItens->field(QStringLiteral("Qtd")).asFloat() == 0)
        return LineProblem::NoQuantity;
    // An unknown code leaves the line without a product: nothing to save.
    if (TbPedidoItens->field(QStringLiteral("CdItem")).isNull())
        return LineProblem::NoProduct;
    return LineProblem::None;
}

void PedidoOrder::saveLine()
{
    const db::Value reg = TbPedidoItens->field(QStringLiteral("CdItem")).value();
    // What the order's boxes hold is written first, so that a refused value
    // stays in its box; then the controls show the saved line and the new
    // totals once, not each of the steps in between.
    TbPedido->updateRecord();
    db::HeldControls held{TbPedidoItens, TbPedido};
    if (locateProduct(reg)) {
        TbPedidoItens->field(QStringLiteral("CdFatric")).setValue(QryProdutos->field(QStringLiteral("CdFabricante")).value());
        TbPedidoItens->field(QStringLiteral("VrUnitario")).setMoney(QryProdutos->field(QStringLiteral("VrVenda")).asMoney());
    }
    // Posted through the lines' dataset, the row is already among its rows.
    TbPedidoItens->post(); // its rule sets VrTotal and VrTotalMin
    if (TbPedido->state() == db::DatasetState::Edit)
        TbPedido->post();
    recomputeTotals();
}

void PedidoOrder::cancelLine()
{
    if (TbPedidoItens->isEditing())
        TbPedidoItens->cancel();
}

bool PedidoOrder::canRemoveLine() const
{
    return TbPedidoItens->isActive() && !TbPedidoItens->isEmpty() && !TbPedidoItens->isEditing();
}

void PedidoOrder::removeLine()
{
    TbPedidoItens->remove();
}

void PedidoOrder::addProductLine(double qtd)
{
    if (TbPedido->isEmpty())
        insertOrder(db::Value(1));
    const db::Value reg = QryProdutos->field(QStringLiteral("Reg")).value();
    const db::Money price = QryProdutos->field(QStringLiteral("VrVenda")).asMoney();
    TbPedidoItens->append();
    // The order's salesperson; none while the order has none.
    TbPedidoItens->field(QStringLiteral("CdVendedor")).setValue(TbPedido->field(QStringLiteral("CdVendedor")).value());
    TbPedidoItens->field(QStringLiteral("CdItem")).setValue(reg);
    TbPedidoItens->field(QStringLiteral("Qtd")).setFloat(qtd);
    TbPedidoItens->field(QStringLiteral("VrUnitario")).setMoney(price);
    TbPedidoItens->field(QStringLiteral("VrTotal")).setMoney(price.times(qtd));
    TbPedidoItens->field(QStringLiteral("VrTotalMin"))
        .setMoney(QryProdutos->field(QStringLiteral("VrMinimo")).asMoney().times(qtd));
    TbPedidoItens->post(); // the row is already among the dataset's rows
    recomputeTotals();
}

// ------------------------------------------ concluding and removing orders

bool PedidoOrder::canConclude() const
{
    return TbPedidoItens->isActive() && !TbPedidoItens->isEmpty() && !TbPedidoItens->isEditing();
}

void PedidoOrder::conclude()
{
    // Header changes typed so far are saved first, on their own.
    if (TbPedido->isEditing())
        TbPedido->post();
    refreshProductsOfLines();
    writeConclusion();
    // The order left the open ones: the lines shown are the new current
    // order's, or none.
    reloadLines();
}

// The product list is a snapshot: the products of the order's lines are
// read again, for their purchase prices of this moment.
void PedidoOrder::refreshProductsOfLines()
{
    if (!QryProdutos->isActive())
        return;
    QryProdutos->refreshRows(TbPedidoItens->valuesOf(QStringLiteral("CdItem")));
}

// Every line's profit, then the order stamped and concluded: whole or not
// at all. Failing, the rows are as they were and the line that was current
// is current again.
void PedidoOrder::writeConclusion()
{
    const db::Value currentLine = TbPedidoItens->field(QStringLiteral("Cod")).value();
    db::HeldControls held{TbPedido, TbPedidoItens};
    try {
        db::Transaction conclusion(*connection_);
        for (TbPedidoItens->first(); !TbPedidoItens->eof(); TbPedidoItens->next())
            setLineProfit();
        TbPedido->edit();
        TbPedido->field(QStringLiteral("Data")).setDateTime(clock_());
        TbPedido->field(QStringLiteral("Concluido")).setBoolean(true);
        TbPedido->post(); // its rule sets the totals once more; the order leaves the open ones
        conclusion.commit();
    } catch (...) {
        TbPedidoItens->locate(QStringLiteral("Cod"), currentLine);
        throw;
    }
}

void PedidoOrder::setLineProfit()
{
    db::Dataset& line = *TbPedidoItens;
    line.edit();
    if (locateProduct(line.field(QStringLiteral("CdItem")).value())) {
        const db::Money cost =
            QryProdutos->field(QStringLiteral("VrUltCp")).asMoney().times(line.field(QStringLiteral("Qtd")).asFloat());
        line.field(QStringLiteral("VrLuc")).setMoney(line.field(QStringLiteral("VrTotal")).asMoney() - cost);
    }
    line.post(); // its rule sets VrTotal and VrTotalMin again from the same values
}

bool PedidoOrder::hasOrder() const
{
    return TbPedido->isActive() && !TbPedido->isEmpty();
}

// The order's lines, as the file holds them, then the order: whole or not
// at all. The next open order becomes current, with its lines.
void PedidoOrder::removeCurrentOrder()
{
    cancelLine();
    if (TbPedido->isEditing())
        TbPedido->cancel(); // changes to a header about to go
    const db::Value cod = TbPedido->field(QStringLiteral("Cod")).value();
    {
        db::HeldControls held{TbPedido};
        db::Transaction removal(*connection_);
        connection_->exec(QStringLiteral("DELETE FROM PedidoItens WHERE CdPedido = ?"), {cod});
        TbPedido->remove();
        removal.commit();
    }
    reloadLines();
}

// -------------------------------------------------------------- customers

void PedidoOrder::searchCustomers(const QString& column, const QString& text, TextMatch match)
{
    QryClientes->close();
    QryClientes->clearParams();
    if (match == TextMatch::Word) {
        // The text touching a blank inside the value.
        QryClientes->setSqlLine(1, QStringLiteral("WHERE (%1 OR %2)")
                                       .arg(db::likeCondition(column, QStringLiteral("Antes")),
                                            db::likeCondition(column, QStringLiteral("Depois"))));
        QryClientes->setParam(QStringLiteral("Antes"), db::Value(db::likeContaining(u' ' + text)));
        QryClientes->setParam(QStringLiteral("Depois"), db::Value(db::likeContaining(text + u' ')));
    } else {
        const QString pattern = match == TextMatch::StartsWith ? db::likeStartingWith(text)
            : match == TextMatch::EndsWith                     ? db::likeEndingWith(text)
                                                               : db::likeContaining(text);
        QryClientes->setSqlLine(1, QStringLiteral("WHERE ") + db::likeCondition(column, QStringLiteral("Texto")));
        QryClientes->setParam(QStringLiteral("Texto"), db::Value(pattern));
    }
    QryClientes->open();
}

void PedidoOrder::allCustomers()
{
    QryClientes->close();
    QryClientes->clearParams();
    QryClientes->setSqlLine(1, AllCustomers);
    QryClientes->open();
}

void PedidoOrder::reloadCustomers()
{
    if (!Tab->TbClientes->isActive())
        Tab->TbClientes->open();
    QryClientes->reopen();
}

bool PedidoOrder::orderForCustomer()
{
    if (!QryClientes->isActive() || QryClientes->isEmpty())
        return false;
    cancelLine();
    insertOrder(QryClientes->field(QStringLiteral("Cod")).value());
    return true;
}
