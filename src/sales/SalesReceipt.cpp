#include "sales/SalesReceipt.h"

#include "data/Dados.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"

using namespace Qt::StringLiterals;

namespace {

const QString MoneyFormat = u",0.00"_s;

} // namespace

SalesReceipt::SalesReceipt(TTab& tab, QObject* parent)
    : QObject(parent)
    , tab_(tab)
{
    db::Connection* connection = tab_.ADOConnection1;

    // The concluded orders awaiting payment, in stored order.
    TbPedido = new db::Dataset(connection, this, u"TbPedido"_s);
    TbPedido->setTableName(u"Pedido"_s);
    TbPedido->setColumnNames({u"Cod"_s, u"CdCliente"_s, u"CdVendedor"_s, u"Data"_s, u"VrProdutos"_s, u"VrDesconto"_s,
                              u"VrFrete"_s, u"VrToral"_s, u"BaixaEstoque"_s, u"CdSituacao"_s, u"CdFormaPagto"_s,
                              u"DataVecto"_s, u"Pago"_s, u"LocalEntrega"_s, u"Concluido"_s, u"Ativo"_s});
    TbPedido->setFilter(u"Concluido = True and Pago = False"_s);
    TbPedido->field(u"Cod"_s).setDisplayFormat(u"00000"_s);
    for (const char* column : {"VrProdutos", "VrDesconto", "VrFrete", "VrToral"})
        TbPedido->field(QString::fromLatin1(column)).setDisplayFormat(MoneyFormat);
    TbPedido->addLookupField(u"Nome_Cliente"_s, u"CdCliente"_s, tab_.TbClientes, u"Cod"_s, u"Nome"_s, 50);
    TbPedido->addLookupField(u"Forma_Pagto"_s, u"CdFormaPagto"_s, tab_.TbFormaPagto, u"Cod"_s, u"Nome"_s);
    TbPedido->addLookupField(u"Nome_Vendedor"_s, u"CdVendedor"_s, tab_.TbVendedor, u"Cod"_s, u"Nome"_s, 40);
    // The chart accounts the salesperson's sales are booked under.
    TbPedido->addLookupField(u"Conta_1"_s, u"CdVendedor"_s, tab_.TbVendedor, u"Cod"_s, u"Conta1"_s);
    TbPedido->addLookupField(u"Conta_2"_s, u"CdVendedor"_s, tab_.TbVendedor, u"Cod"_s, u"Conta2"_s);
    TbPedido->addLookupField(u"Conta_3"_s, u"CdVendedor"_s, tab_.TbVendedor, u"Cod"_s, u"Conta3"_s);
    dsPedido = new db::DataSource(TbPedido, this, u"dsPedido"_s);

    // The current order's lines.
    TbPedidoItens = new db::Dataset(connection, this, u"TbPedidoItens"_s);
    TbPedidoItens->setTableName(u"PedidoItens"_s);
    TbPedidoItens->setColumnNames({u"Cod"_s, u"CdPedido"_s, u"CdCliente"_s, u"CdVendedor"_s, u"CdFatric"_s, u"Data"_s,
                                   u"CdItem"_s, u"Qtd"_s, u"VrUnitario"_s, u"VrTotal"_s, u"VrTotalMin"_s,
                                   u"BaixaEstoque"_s});
    TbPedidoItens->setIndexFieldNames(u"CdPedido"_s);
    TbPedidoItens->setMasterLink(dsPedido, u"Cod"_s, u"CdPedido"_s);
    for (const char* column : {"CdPedido", "CdVendedor", "CdItem", "Qtd"})
        TbPedidoItens->field(QString::fromLatin1(column)).setRequired(true);
    for (const char* column : {"VrUnitario", "VrTotal", "VrTotalMin"})
        TbPedidoItens->field(QString::fromLatin1(column)).setDisplayFormat(MoneyFormat);
    TbPedidoItens->addLookupField(u"Nome_Item"_s, u"CdItem"_s, tab_.TbProdutos, u"Reg"_s, u"Nome"_s, 50);
    TbPedidoItens->addLookupField(u"Cod_Prod"_s, u"CdItem"_s, tab_.TbProdutos, u"Reg"_s, u"Cod"_s);
    TbPedidoItens->addLookupField(u"Fabri_cante"_s, u"CdFatric"_s, tab_.TbProdutosFabric, u"Cod"_s, u"Nome"_s);
    dsPedidoItens = new db::DataSource(TbPedidoItens, this, u"dsPedidoItens"_s);
}

void SalesReceipt::receive(const QDate& date)
{
    db::Dataset& order = *TbPedido;
    db::Dataset& lines = *TbPedidoItens;
    db::Dataset& cash = *tab_.TbCaixa;
    db::Dataset& products = *tab_.TbProdutos;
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

        // The stock of the order's products as it is now (other screens
        // may have written it since the table was read), then each line
        // written off and stamped.
        const QList<db::Value> items = lines.valuesOf(u"CdItem"_s);
        if (!products.isActive())
            products.open();
        else
            products.refreshRows(items);
        db::HeldControls held{&lines};
        for (lines.first(); !lines.eof(); lines.next()) {
            if (products.locate(u"Reg"_s, lines.field(u"CdItem"_s).value())) {
                products.edit();
                const double stock = products.field(u"QtdEstoque"_s).asFloat() - lines.field(u"Qtd"_s).asFloat();
                products.field(u"QtdEstoque"_s).setFloat(stock);
                products.field(u"VrTotal"_s).setMoney(products.field(u"VrVenda"_s).asMoney().times(stock));
                products.post();
            }
            lines.edit();
            lines.field(u"CdCliente"_s).setValue(customer);
            lines.field(u"CdVendedor"_s).setValue(salesperson);
            lines.field(u"Data"_s).setDate(date);
            lines.field(u"BaixaEstoque"_s).setBoolean(true);
            lines.post();
        }

        order.edit();
        order.field(u"Pago"_s).setBoolean(true);
        order.field(u"Ativo"_s).setBoolean(false);
        order.field(u"BaixaEstoque"_s).setBoolean(true);
        order.post();
        receipt.commit();
    } catch (...) {
        // The rows are back as they were; the order received stays current.
        if (order.isActive() && !order.isEmpty() && order.field(u"Cod"_s).value() != orderKey)
            order.locate(u"Cod"_s, orderKey);
        throw;
    }
}
