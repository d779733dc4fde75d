/*
 * Builds the sales summary screen and refills it from a SalesSummary, which owns the queries and
 * does the arithmetic. The grids and the total boxes follow their datasets through data sources,
 * so a consultation only has to reopen the queries; the net value and the chart are bound to no
 * field and are set by hand afterwards. "Ver Itens" narrows the lower grid to one order, and the
 * next consultation widens it to the period again.
 */
#include "sales/ResumoVendas.h"

#include "data/Dados.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/values/Formats.h"
#include "platform/ui/Guard.h"
#include "platform/widgets/BarChart.h"
#include "platform/widgets/CalcEdit.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/FieldLink.h"
#include "platform/widgets/Forms.h"
#include "sales/OrderLists.h"
#include "sales/PeriodBox.h"
#include "sales/SalesSummary.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Shared by the net value and the bar labels, so both write money alike.
const QString MoneyFormat = u",0.00"_s;

// A right-aligned box for a sum the query works out. It is bound to the field, so it needs no code
// when the query is reopened, and display only, as there is no stored row behind a sum to edit.
// The parent owns it.
widgets::DbEdit* sumDisplay(QWidget* parent, db::DataSource* source, const QString& field, const QString& name)
{
    auto* edit = new widgets::DbEdit(source, field, parent);
    edit->setObjectName(name);
    edit->link().setDisplayOnly(true);
    edit->setAlignment(Qt::AlignRight);
    edit->setFixedWidth(140);
    return edit;
}

} // namespace

TFResumoVendas::TFResumoVendas(QWidget* parent)
    : ui::Screen(u"Resumo Vendas"_s, parent)
{
    setEnterMovesNext(true);
    // Tab and its connection must exist before this screen is made. The datasets come first, then
    // the data sources on them, then the grids and boxes that take those sources.
    Summary = new SalesSummary(Tab->ADOConnection1, this);
    dsPedido = new db::DataSource(Summary->QryPedido, this, u"dsPedido"_s);
    dsPedidoItens = new db::DataSource(Summary->TbPedidoItens, this, u"dsPedidoItens"_s);
    dsTotal = new db::DataSource(Summary->QryTotal, this, u"dsTotal"_s);
    dsSumPedItem = new db::DataSource(Summary->QrySumPedItem, this, u"dsSumPedItem"_s);

    Period = new PeriodBox(this);

    DbGridPedido = widgets::DbGrid::list(u"DbGridPedido"_s, u"Pedidos do período"_s, dsPedido,
                                         {{u"Cod"_s, {}, 55, {}, Qt::AlignHCenter},
                                          {u"Data"_s, {}, 130},
                                          {u"Nome_Cliente"_s, u"Cliente"_s, 200},
                                          {u"Contato"_s, {}, 110},
                                          {u"VrDesconto"_s, u"Desc."_s, 80},
                                          {u"VrToral"_s, u"Total"_s, 90}},
                                         this);
    ButVerItens = new QPushButton(u"Ver Itens"_s, this);
    ButVerItens->setObjectName(u"ButVerItens"_s);
    DbEditDescontos = sumDisplay(this, dsTotal, u"VrDesconto"_s, u"DbEditDescontos"_s);
    DbEditValorTotal = sumDisplay(this, dsTotal, u"VrToral"_s, u"DbEditValorTotal"_s);

    DbGridItens = widgets::DbGrid::list(u"DbGridItens"_s, u"Itens recebidos"_s, dsPedidoItens,
                                        {{u"CdPedido"_s, u"Pedido"_s, 50},
                                         {u"Data"_s, {}, 80},
                                         {u"Qtd"_s, {}, 45},
                                         {u"Uni_dade"_s, u"Uni"_s, 35},
                                         {u"Cod_Prod"_s, u"Codigo"_s, 60},
                                         {u"Nome_Item"_s, u"Descrição"_s, 190},
                                         {u"VrUnitario"_s, u"Valor Unitario"_s, 90},
                                         {u"VrTotal"_s, u"Total"_s, 80},
                                         {u"VrLuc"_s, u"Lucro"_s, 70}},
                                        this);
    DbEditTotalItens = sumDisplay(this, dsSumPedItem, u"VrTotal"_s, u"DbEditTotalItens"_s);
    DbEditTotalLucros = sumDisplay(this, dsSumPedItem, u"VrLuc"_s, u"DbEditTotalLucros"_s);
    // The net value comes from two queries, so no single field can feed it: consult() has to set
    // it each time.
    EditLiquido = new widgets::CalcEdit(this);
    EditLiquido->setObjectName(u"EditLiquido"_s);
    EditLiquido->setDisplayFormat(MoneyFormat);
    EditLiquido->setReadOnly(true);
    EditLiquido->setFixedWidth(140);
    ButLucros = new QPushButton(u"Lucros"_s, this);
    ButLucros->setObjectName(u"ButLucros"_s);
    ButLucros->setToolTip(u"Recalcula o lucro dos itens listados pelo preço de compra atual dos produtos"_s);
    ButLucros->hide();
    // F12 shows "Lucros", which stays until the screen closes.
    setKeyAction(Qt::Key_F12, [this] { ButLucros->show(); });

    ChartVendas = new widgets::BarChart(this);
    ChartVendas->setObjectName(u"ChartVendas"_s);
    ChartVendas->setMinimumWidth(300);

    QGridLayout* orderFigures = sales::figuresRow(
        ButVerItens, {{u"Total Descontos"_s, DbEditDescontos}, {u"Valor Total"_s, DbEditValorTotal}});
    QGridLayout* lineFigures = sales::figuresRow(ButLucros, {{u"Total Itens"_s, DbEditTotalItens},
                                                             {u"Total Lucros"_s, DbEditTotalLucros},
                                                             {u"Vr. Liquido:Lucros - Descontos"_s, EditLiquido}});

    auto* lists = new QVBoxLayout;
    lists->setSpacing(6);
    lists->addWidget(DbGridPedido, 1);
    lists->addLayout(orderFigures);
    lists->addWidget(DbGridItens, 1);
    lists->addLayout(lineFigures);
    auto* body = new QHBoxLayout;
    body->setSpacing(8);
    // The lists and the chart share the width about 5 to 2, but the chart keeps its minimum of 300
    // pixels when its share would be smaller.
    body->addLayout(lists, 5);
    body->addWidget(ChartVendas, 2);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(8, 8, 8, 8);
    main->setSpacing(6);
    main->addWidget(Period);
    main->addLayout(body, 1);

    // The boxes with sums are left out, having nothing to type. ButLucros has its place although
    // hidden: Qt passes over hidden widgets, so it joins the chain once F12 shows it.
    widgets::setTabOrder({Period->ComboPeriodo, Period->EditDataInicial, Period->EditDataFinal, Period->ButConsultar,
                          DbGridPedido, ButVerItens, DbGridItens, ButLucros});

    // The buttons go through ui::guard; a direct call of the public methods does not, and gets the
    // errors itself.
    connect(Period, &PeriodBox::consult, this, ui::guard([this] { consult(); }));
    connect(ButVerItens, &QPushButton::clicked, this, ui::guard([this] { showOrderLines(); }));
    connect(ButLucros, &QPushButton::clicked, this, ui::guard([this] { recomputeProfits(); }));

    setPreferredSize(QSize(1180, 680));
    // Gives the chart its title before the first consultation.
    showChart();
}

void TFResumoVendas::consult()
{
    // A refused period leaves the lists, the net value and the chart as they were.
    if (!Period->checkPeriod())
        return;
    Summary->consult(Period->period());
    // Only after the queries have run: with profits of 500,00 and discounts of 80,00 the box shows
    // 420,00. The chart also waits, since it asks Summary for the period just consulted.
    EditLiquido->setMoney(Summary->net());
    showChart();
}

void TFResumoVendas::showOrderLines()
{
    db::Dataset& orders = *Summary->QryPedido;
    // Without a current order there is no Cod to read, and the lower grid keeps its lines.
    if (!orders.isActive() || orders.isEmpty())
        return;
    Summary->showOrderLines(orders.field(u"Cod"_s).asInteger());
}

void TFResumoVendas::recomputeProfits()
{
    // Works on what the lower grid lists at that moment: the period's lines, or one order's after
    // "Ver Itens".
    Summary->recomputeProfits();
}

void TFResumoVendas::showChart()
{
    // The same test that salesByDay() groups by, so the labels fit the bars: a bar from 1 March
    // 2024 reads "03/2024" by month and "01/03" by day.
    const bool monthly = Summary->period().spansMonths();
    ChartVendas->setTitle(monthly ? u"Itens recebidos por mês"_s : u"Itens recebidos por dia"_s);
    QList<widgets::BarChart::Bar> bars;
    for (const SalesSummary::Bar& bar : Summary->salesByDay())
        bars.push_back({bar.from.toString(monthly ? u"MM/yyyy"_s : u"dd/MM"_s), bar.amount.toDouble(),
                        db::formatMoney(MoneyFormat, bar.amount), {}});
    ChartVendas->setBars(bars);
}

