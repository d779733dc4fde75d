/*
 * Holds what order screens have in common: the columns to read, the lookup fields that turn codes
 * into names, the datasets for an order's lines and their products, and the grid columns. The
 * pieces depend on each other by name, as the grid columns refer to lookup fields that
 * addOrderFields and addLineFields create. newLineProducts comes first, because newOrderLines
 * needs its dataset for the product names. Both follow the orders' data source, so a move to
 * another order changes what they list.
 */
#include "sales/OrderLists.h"

#include "data/Dados.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/dataset/Field.h"
#include "platform/widgets/DbGrid.h"

#include "platform/widgets/Forms.h"

#include <QGridLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace sales {

namespace {
const QString MoneyFormat = u",0.00"_s;
} // namespace

QStringList orderColumns()
{
    return {u"Cod"_s,        u"CdCliente"_s,    u"CdVendedor"_s, u"Data"_s,         u"VrProdutos"_s, u"VrDesconto"_s,
            u"VrFrete"_s,    u"VrToral"_s,      u"BaixaEstoque"_s, u"CdSituacao"_s, u"CdFormaPagto"_s,
            u"DataVecto"_s,  u"Pago"_s,         u"LocalEntrega"_s, u"Concluido"_s,  u"Ativo"_s};
}

void addOrderFields(db::Dataset& orders)
{
    // Pads the number to five digits: order 42 shows as 00042.
    orders.field(u"Cod"_s).setDisplayFormat(u"00000"_s);
    for (const char* column : {"VrProdutos", "VrDesconto", "VrFrete", "VrToral"})
        orders.field(QString::fromLatin1(column)).setDisplayFormat(MoneyFormat);
    // Each lookup takes the code in the order's own column, finds it under Cod in the shared table
    // and shows another column of that row. The shared tables must therefore be open, and a
    // salesperson's changed accounts arrive here once Tab->TbVendedor has been read again.
    orders.addLookupField(u"Nome_Cliente"_s, u"CdCliente"_s, Tab->TbClientes, u"Cod"_s, u"Nome"_s, 50);
    orders.addLookupField(u"Forma_Pagto"_s, u"CdFormaPagto"_s, Tab->TbFormaPagto, u"Cod"_s, u"Nome"_s);
    orders.addLookupField(u"Nome_Vendedor"_s, u"CdVendedor"_s, Tab->TbVendedor, u"Cod"_s, u"Nome"_s, 40);
    // The chart accounts the salesperson's sales are booked under.
    orders.addLookupField(u"Conta_1"_s, u"CdVendedor"_s, Tab->TbVendedor, u"Cod"_s, u"Conta1"_s);
    orders.addLookupField(u"Conta_2"_s, u"CdVendedor"_s, Tab->TbVendedor, u"Cod"_s, u"Conta2"_s);
    orders.addLookupField(u"Conta_3"_s, u"CdVendedor"_s, Tab->TbVendedor, u"Cod"_s, u"Conta3"_s);
}

QStringList lineColumns()
{
    return {u"Cod"_s,  u"CdPedido"_s, u"CdCliente"_s,  u"CdVendedor"_s, u"CdFatric"_s,   u"Data"_s,
            u"CdItem"_s, u"Qtd"_s,    u"VrUnitario"_s, u"VrTotal"_s,    u"VrTotalMin"_s, u"BaixaEstoque"_s};
}

void addLineFields(db::Dataset& lines, db::Dataset* products)
{
    for (const char* column : {"VrUnitario", "VrTotal", "VrTotalMin"})
        lines.field(QString::fromLatin1(column)).setDisplayFormat(MoneyFormat);
    // CdItem holds the product's Reg, not its Cod. A line with CdItem 12 finds the product whose
    // Reg is 12, and Cod_Prod then shows that product's Cod.
    lines.addLookupField(u"Nome_Item"_s, u"CdItem"_s, products, u"Reg"_s, u"Nome"_s, 50);
    lines.addLookupField(u"Cod_Prod"_s, u"CdItem"_s, products, u"Reg"_s, u"Cod"_s);
    lines.addLookupField(u"Fabri_cante"_s, u"CdFatric"_s, Tab->TbProdutosFabric, u"Cod"_s, u"Nome"_s);
}

db::Dataset* newLineProducts(db::DataSource* orders, QObject* parent)
{
    auto* products = new db::Dataset(orders->dataset()->connection(), parent, u"QryProdutosItens"_s);
    // Reads only the products of one order instead of the whole table. With IN, a product that
    // stands on two lines is still listed once.
    products->setSql(u"SELECT Reg, Cod, Nome FROM Produtos WHERE Reg IN "
                     "(SELECT CdItem FROM PedidoItens WHERE CdPedido = :Cod)"_s);
    // :Cod is bound to the Cod of the current order, so the list changes with it.
    products->setMasterParams(orders, u"Cod"_s);
    products->setReadOnly(true);
    return products;
}

void refreshLineProducts(db::Dataset& products, const QList<db::Value>& saved)
{
    // A list that is not open has nothing out of date, and reopening would open it unasked.
    if (!products.isActive())
        return;
    const db::Field& reg = products.field(u"Reg"_s);
    // An empty list of saved products counts as "could be any". Otherwise one match is enough:
    // with Reg 12 and 15 listed, saved 15 and 20 causes a new reading, saved 20 alone does not.
    const bool listed = saved.isEmpty() || std::any_of(saved.begin(), saved.end(), [&](const db::Value& product) {
                            return products.positionOfKey(reg, product) >= 0;
                        });
    if (listed)
        products.reopen();
}

db::Dataset* newOrderLines(db::DataSource* orders, db::Dataset* products, QObject* parent)
{
    auto* lines = new db::Dataset(orders->dataset()->connection(), parent, u"TbPedidoItens"_s);
    lines->setTableName(u"PedidoItens"_s);
    lines->setColumnNames(lineColumns());
    lines->setIndexFieldNames(u"CdPedido"_s);
    // Ties CdPedido of the lines to Cod of the current order, so only that order's lines are
    // shown.
    lines->setMasterLink(orders, u"Cod"_s, u"CdPedido"_s);
    addLineFields(*lines, products);
    return lines;
}

QGridLayout* figuresRow(QWidget* button, const QList<QPair<QString, QWidget*>>& figures)
{
    // Has no parent yet; the caller has to add it to a layout or a widget.
    auto* row = new QGridLayout;
    row->setHorizontalSpacing(10);
    row->setVerticalSpacing(2);
    row->addWidget(button, 1, 0);
    // The empty column 1 takes the spare width, keeping the button at the left and the figures at
    // the right. Three figures fill columns 2, 3 and 4.
    row->setColumnStretch(1, 1);
    int column = 2;
    for (const auto& [label, control] : figures)
        widgets::addLabelled(row, 0, column++, label, control);
    return row;
}

QList<widgets::GridColumn> orderGridColumns(const QColor& number, const QColor& total)
{
    // The colours come from the caller and apply to the order number and the total only.
    return {{u"Cod"_s, {}, 70, number, Qt::AlignHCenter},
            {u"Data"_s, {}, 140},
            {u"Nome_Cliente"_s, u"Cliente"_s, 260},
            {u"VrToral"_s, u"Valor Toral"_s, 110, total},
            {u"Forma_Pagto"_s, u"Forma Pagto"_s, 140},
            {u"DataVecto"_s, u"Data Vecto"_s, 140}};
}

QList<widgets::GridColumn> lineGridColumns()
{
    // The first three names are lookup fields, so the grid needs a dataset that went through
    // addLineFields.
    return {{u"Cod_Prod"_s, u"Cod"_s, 70},
            {u"Nome_Item"_s, u"Produto"_s, 260},
            {u"Fabri_cante"_s, u"Fabricante"_s, 140},
            {u"Qtd"_s, {}, 70},
            {u"VrUnitario"_s, u"Valor Unitario"_s, 110},
            {u"VrTotal"_s, u"Sub Total"_s, 110}};
}


} // namespace sales
