#include "sales/SalesReceipt.h"

#include "data/Dados.h"
#include "data/StockChange.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "sales/OrderLists.h"

using namespace Qt::StringLiterals;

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

    // The current order's lines.
    TbPedidoItens = sales::newOrderLines(dsPedido, this);
    for (const char* column : {"CdPedido", "CdVendedor", "CdItem", "Qtd"})
        TbPedidoItens->field(QString::fromLatin1(column)).setRequired(true);
    dsPedidoItens = new db::DataSource(TbPedidoItens, this, u"dsPedidoItens"_s);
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

        // Each line written off the stock as stored now (another terminal
        // may have moved it since anything here read it), and stamped.
        data::StockChange stock(*tab_.ADOConnection1);
        db::HeldControls held{&lines};
        for (lines.first(); !lines.eof(); lines.next()) {
            stock.add(lines.field(u"CdItem"_s).value(), -lines.field(u"Qtd"_s).asFloat());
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
        stock.settle();
        receipt.commit();
        // The copies other screens read the products from.
        tab_.productsSaved(stock.products());
    } catch (...) {
        // The rows are back as they were; the order received stays current.
        if (order.isActive() && !order.isEmpty() && order.field(u"Cod"_s).value() != orderKey)
            order.locate(u"Cod"_s, orderKey);
        throw;
    }
}
