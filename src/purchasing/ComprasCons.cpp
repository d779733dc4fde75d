/*
 * Shows the stored purchases without changing them: a grid of purchases, the lines of the selected
 * one below it, and a button that previews its printout. The constructor sets up the products,
 * purchases and lines, then the widgets bound to them, and opens the data last. Moving in the
 * purchase grid or its navigator moves TbCompras, and the master link through dsCompras makes
 * TbComprasItens follow. printPurchase() takes its key from that same current record, so grid,
 * lines and printout concern one purchase.
 */
#include "purchasing/ComprasCons.h"

#include "data/Dados.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/report/Printing.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbNavigator.h"
#include "purchasing/PurchaseReport.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString MoneyFormat = u",0.00"_s;

// Gives a navigator the four movement buttons alone: both datasets it serves here are read-only,
// so inserting, deleting or saving would have no use.
widgets::DbNavigator* moves(db::DataSource* source, const QString& name, QWidget* parent)
{
    using widgets::DbNavigator;
    auto* navigator = new DbNavigator(parent);
    navigator->setObjectName(name);
    navigator->setVisibleButtons(DbNavigator::First | DbNavigator::Prior | DbNavigator::Next | DbNavigator::Last);
    navigator->setDataSource(source);
    return navigator;
}

} // namespace

TFComprasCons::TFComprasCons(QWidget* parent)
    : ui::Screen(u"Compras: Consultas"_s, parent)
{
    setEnterMovesNext(true);
    db::Connection* connection = Tab->ADOConnection1;

    QryProdutos = new db::Dataset(connection, this, u"QryProdutos"_s);
    QryProdutos->setTableName(u"Produtos"_s);
    QryProdutos->setColumnNames({u"Reg"_s, u"Cod"_s, u"Nome"_s});
    // A product whose Reg is 0 or less is left out, so it cannot supply a code or name to the
    // lines below.
    QryProdutos->setFilter(u"Reg > 0"_s);
    QryProdutos->setIndexFieldNames(u"Nome"_s);
    QryProdutos->setReadOnly(true);

    // Every purchase, posted or not, by date; the same date in stored order.
    TbCompras = new db::Dataset(connection, this, u"TbCompras"_s);
    TbCompras->setTableName(u"Compras"_s);
    TbCompras->setIndexFieldNames(u"Data;Cod"_s);
    TbCompras->setReadOnly(true);
    TbCompras->field(u"Cod"_s).setDisplayFormat(u"00000"_s);
    TbCompras->field(u"Valor"_s).setDisplayFormat(MoneyFormat);
    // The name comes from the data module's shared TbCedente, which therefore has to be open
    // before TbCompras shows it; openData() below names it first.
    TbCompras->addLookupField(u"For_necedor"_s, u"CdCedente"_s, Tab->TbCedente, u"Cod"_s, u"Nome"_s, 50);
    dsCompras = new db::DataSource(TbCompras, this, u"dsCompras"_s);

    TbComprasItens = new db::Dataset(connection, this, u"TbComprasItens"_s);
    TbComprasItens->setTableName(u"ComprasItens"_s);
    // Needs dsCompras to exist already. The lines shown are those whose CdCompra equals the Cod of
    // the purchase the cursor stands on.
    TbComprasItens->setMasterLink(dsCompras, u"Cod"_s, u"CdCompra"_s);
    TbComprasItens->setReadOnly(true);
    for (const char* column : {"Qtd", "VrUnit", "VrVenda", "VrMin", "VrTotal"})
        TbComprasItens->field(QString::fromLatin1(column)).setDisplayFormat(MoneyFormat);
    // CdItem holds a product's Reg, not its Cod, so both lookups match on Reg: a line with CdItem
    // 7 shows the Cod and Nome of the product whose Reg is 7.
    TbComprasItens->addLookupField(u"Cod_Prod"_s, u"CdItem"_s, QryProdutos, u"Reg"_s, u"Cod"_s);
    TbComprasItens->addLookupField(u"Nome_Item"_s, u"CdItem"_s, QryProdutos, u"Reg"_s, u"Nome"_s, 48);
    dsComprasItens = new db::DataSource(TbComprasItens, this, u"dsComprasItens"_s);

    DbNavigatorCompras = moves(dsCompras, u"DbNavigatorCompras"_s, this);
    ButRelatorio = new QPushButton(u"Relatório"_s, this);
    ButRelatorio->setObjectName(u"ButRelatorio"_s);

    DBGridCompras = widgets::DbGrid::list(u"DBGridCompras"_s, u"Compras"_s, dsCompras,
                                          {{u"Cod"_s, {}, 70, {}, Qt::AlignHCenter},
                                           {u"Doc"_s, {}, 110},
                                           {u"Data"_s, {}, 110},
                                           {u"For_necedor"_s, u"Fornecedor"_s, 320},
                                           {u"Valor"_s, {}, 110}},
                                          this);
    DbNavigatorItens = moves(dsComprasItens, u"DbNavigatorItens"_s, this);
    DBGridItens = widgets::DbGrid::list(u"DBGridItens"_s, u"Itens da compra"_s, dsComprasItens,
                                        {{u"Cod_Prod"_s, u"Cod"_s, 70},
                                         {u"Nome_Item"_s, u"Produto"_s, 280},
                                         {u"Qtd"_s, {}, 70},
                                         {u"VrUnit"_s, u"Valor Unitario"_s, 100},
                                         {u"VrTotal"_s, u"Valor Total"_s, 100},
                                         {u"VrVenda"_s, u"Valor Venda"_s, 100},
                                         {u"VrMin"_s, u"Valor Minimo"_s, 100}},
                                        this);

    auto* top = new QHBoxLayout;
    top->addWidget(DbNavigatorCompras);
    top->addWidget(ButRelatorio);
    top->addStretch(1);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(8, 8, 8, 8);
    main->setSpacing(6);
    main->addLayout(top);
    main->addWidget(DBGridCompras, 1);
    main->addWidget(DbNavigatorItens, 0, Qt::AlignLeft);
    main->addWidget(DBGridItens, 1);

    connect(ButRelatorio, &QPushButton::clicked, this, ui::guard([this] { printPurchase(); }));

    setPreferredSize(QSize(900, 640));
    // The tables that feed lookups come before the purchases, and the master before its lines.
    // With the order Data;Cod, last() lands on the latest date and, within it, on the highest Cod.
    if (openData({Tab->TbCedente, QryProdutos, TbCompras, TbComprasItens}))
        TbCompras->last();
}

void TFComprasCons::printPurchase()
{
    // isActive() is tested first because the data may not have opened; a closed dataset gets the
    // same message as an empty one.
    if (!TbCompras->isActive() || TbCompras->isEmpty()) {
        ui::messages().information(u"Não há compra para visualizar!"_s);
        return;
    }
    // The report receives the purchase's Cod and not this screen's datasets, so the position in
    // the line grid plays no part in the printout.
    PurchaseReport printout(*Tab->ADOConnection1, *Tab->TbOstrel, TbCompras->field(u"Cod"_s).asInteger());
    report::printing().preview(printout.layOut());
}

void TFComprasCons::closingSteps()
{
    // The lines go before their master and the lookup source goes last, the reverse of the
    // opening. TbCedente belongs to the data module and is left as it is.
    for (db::Dataset* dataset : {TbComprasItens, TbCompras, QryProdutos})
        dataset->close();
}
