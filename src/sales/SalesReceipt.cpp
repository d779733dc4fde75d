#include "sales/SalesReceipt.h"

#include "data/Dados.h"
#include "data/Schema.h"
#include "data/StockChange.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/ui/Messages.h"
#include "sales/OrderLists.h"

using namespace Qt::StringLiterals;

namespace {

const QString NoSalesperson = u"Pedido sem vendedor: escolha o vendedor no pedido antes de receber."_s;
const QString NoCustomer = u"Pedido sem cliente cadastrado: retorne o pedido e escolha o cliente antes de receber."_s;
const QString LongCustomerName =
    u"O nome do cliente tem mais de %1 letras, que é o que cabe no histórico do caixa: encurte-o no cadastro de "
    "clientes antes de receber."_s;

} // namespace

const QString SalesReceipt::ReturnQuestion = u"Tem Certeza Que Deseja Retornar o Pedido para o Vendedor?"_s;
const QString SalesReceipt::ReceiveQuestion = u"Deseja Confirmar o Recebimento?"_s;

SalesReceipt::SalesReceipt(TTab& tab, QObject* parent)
    : QObject(parent)
    , tab_(tab)
{
    db::Connection* connection = tab_.ADOConnection1;

    // The concluded orders awaiting payment, in stored order.
    TbPedido = new db::Dataset(connection, this, u"TbPedido"_s);
    TbPedido->setTableName(u"Pedido"_s);
    TbPedido->setColumnNames(sales::orderColumns());
    TbPedido->setFilter(u"Concluido = True and Pago = False"_s);
    sales::addOrderFields(*TbPedido);
    dsPedido = new db::DataSource(TbPedido, this, u"dsPedido"_s);

    // The current order's lines, and their products.
    QryProdutosItens = sales::newLineProducts(dsPedido, this);
    TbPedidoItens = sales::newOrderLines(dsPedido, QryProdutosItens, this);
    for (const char* column : {"CdPedido", "CdVendedor", "CdItem", "Qtd"})
        TbPedidoItens->field(QString::fromLatin1(column)).setRequired(true);
    dsPedidoItens = new db::DataSource(TbPedidoItens, this, u"dsPedidoItens"_s);
}

bool SalesReceipt::hasOrder() const
{
    return TbPedido->isActive() && !TbPedido->isEmpty();
}

void SalesReceipt::refresh()
{
    TbPedido->close();
    TbPedido->open();
    for (db::Dataset* dataset : {QryProdutosItens, TbPedidoItens}) {
        dataset->close();
        dataset->open();
    }
}

bool SalesReceipt::returnOrder()
{
    if (!hasOrder() || !ui::messages().question(ReturnQuestion))
        return false;
    TbPedido->edit();
    TbPedido->field(u"Concluido"_s).setBoolean(false);
    TbPedido->post();
    return true;
}

QString SalesReceipt::refusalToReceive() const
{
    if (TbPedido->field(u"CdVendedor"_s).asInteger() == 0 || TbPedido->field(u"Nome_Vendedor"_s).asString().isEmpty())
        return NoSalesperson;
    // The customer's name is the credit's history, which is required and
    // has a width of its own.
    const QString customerName = TbPedido->field(u"Nome_Cliente"_s).asString();
    if (customerName.trimmed().isEmpty())
        return NoCustomer;
    if (const int width = data::schema::columnOf({u"Caixa"_s, u"Historico"_s}).size; customerName.size() > width)
        return LongCustomerName.arg(width);
    return {};
}

bool SalesReceipt::takePayment(const QDate& date)
{
    if (!hasOrder())
        return false;
    if (const QString refusal = refusalToReceive(); !refusal.isEmpty()) {
        ui::messages().warning(refusal);
        return false;
    }
    if (!ui::messages().question(ReceiveQuestion))
        return false;
    receive(date);
    return true;
}

db::Money SalesReceipt::change(db::Money paid) const
{
    return paid - (hasOrder() ? TbPedido->field(u"VrToral"_s).asMoney() : db::Money());
}

bool SalesReceipt::paymentStartsOver()
{
    const db::Value shown = hasOrder() ? TbPedido->field(u"Cod"_s).value() : db::Value();
    if (shown == paymentOrder_)
        return false;
    paymentOrder_ = shown;
    return true;
}

void SalesReceipt::receive(const QDate& date)
{
    db::Dataset& order = *TbPedido;
    db::Dataset& lines = *TbPedidoItens;
    db::Dataset& cash = *tab_.TbCaixa;
    const db::Value orderKey = order.field(u"Cod"_s).value();
    const db::Value customer = order.field(u"CdCliente"_s).value();
    const db::Value salesperson = order.field(u"CdVendedor"_s).value();

    try {
        db::Transaction receipt(*tab_.ADOConnection1);

        // The cash credit.
        if (!cash.isActive())
            cash.open();
        cash.append();
        cash.field(u"Data"_s).setDate(date);
        cash.field(u"Doc"_s).setString(order.field(u"Cod"_s).displayText());
        cash.field(u"Historico"_s).setString(order.field(u"Nome_Cliente"_s).asString());
        cash.field(u"Conta1"_s).setValue(order.field(u"Conta_1"_s).value());
        cash.field(u"Conta2"_s).setValue(order.field(u"Conta_2"_s).value());
        cash.field(u"Conta3"_s).setValue(order.field(u"Conta_3"_s).value());
        cash.field(u"Credito"_s).setMoney(order.field(u"VrToral"_s).asMoney());
        cash.field(u"CdFormaPagto"_s).setValue(order.field(u"CdFormaPagto"_s).value());
        cash.field(u"Obs"_s).setString(u"Vendas"_s);
        cash.field(u"CdTipo"_s).setInteger(2);
        cash.post();

        // Set-based, a statement each, so that a receipt costs a handful of
        // round trips on a server whatever its number of lines: the lines
        // stamped, every product's stock written off by the quantities of
        // the order's lines as stored now (another terminal may have moved
        // the stock since anything here read it), the order marked received.
        // Each checks the rows it changed against those this screen shows:
        // an order or a line changed on another terminal since is refused,
        // nothing written.
        db::Connection& c = *tab_.ADOConnection1;
        data::StockChange stock(c);
        c.exec(u"UPDATE PedidoItens SET CdCliente = ?2, CdVendedor = ?3, Data = ?4, BaixaEstoque = 1 WHERE CdPedido = ?1"_s,
               {orderKey, customer, salesperson, db::sqlDate(date)});
        if (c.changes() != lines.recordCount())
            throw db::ChangedElsewhere();
        stock.addAll(u"PedidoItens"_s, u"CdPedido"_s, orderKey, u"CdItem"_s, u"-Qtd"_s, lines.valuesOf(u"CdItem"_s));
        c.exec(u"UPDATE Pedido SET Pago = 1, Ativo = 0, BaixaEstoque = 1 WHERE Cod = ?1 AND Pago = 0 AND Concluido = 1"_s,
               {orderKey});
        if (c.changes() != 1)
            throw db::ChangedElsewhere();
        // The order leaves the list of those awaiting payment (the update
        // above made it paid); the rows come back should the receipt be
        // rolled back.
        order.forgetRows({orderKey});
        stock.settle();
        receipt.commit();
        // The copies other screens read the products from.
        tab_.productsSaved(stock.products());
    } catch (const db::ChangedElsewhere&) {
        // Read again, as a save refused for the same reason is.
        order.reopen();
        throw;
    } catch (...) {
        // The rows are back as they were; the order received stays current.
        // Its lines follow it from the database, which may be out of reach
        // (a lost connection): what the operator reads is why the receipt
        // failed, and the lines are read again with the next action.
        try {
            if (order.isActive() && !order.isEmpty() && order.field(u"Cod"_s).value() != orderKey)
                order.locate(u"Cod"_s, orderKey);
        } catch (const db::Error&) {
        }
        throw;
    }
}
