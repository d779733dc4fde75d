/*
 * Builds a read-only screen of an order grid, a grid of the current order's lines and a total, and
 * fills it on demand. The constructor ties datasets to data sources and those to the controls,
 * then opens the list with a condition that finds no order. From then on consult() swaps that
 * condition for the chosen period in both the list and the sum, so the two queries must keep their
 * WHERE at the same position. Printing starts from the list's current row.
 */
#include "sales/PedidoConsulta.h"

#include "data/Dados.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/dataset/Field.h"
#include "platform/report/Printing.h"
#include "platform/ui/Guard.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/FieldLink.h"
#include "platform/widgets/Forms.h"
#include "sales/OrderLists.h"
#include "sales/PeriodBox.h"
#include "sales/QuoteReport.h"

#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Received orders only; nothing until the first "Consultar".
const QString Received = u"WHERE Concluido = 1 AND BaixaEstoque = 1 AND "_s;
const QString NothingYet = u"WHERE Cod = 0"_s;

} // namespace

TFPedidoConsulta::TFPedidoConsulta(QWidget* parent)
    : ui::Screen(u"Pedido Consulta"_s, parent)
{
    setEnterMovesNext(true);
    db::Connection* connection = Tab->ADOConnection1;

    TbPedido = new db::Dataset(connection, this, u"TbPedido"_s);
    TbPedido->setSqlLines({u"SELECT "_s + sales::orderColumns().join(u", "_s) + u" FROM Pedido"_s, NothingYet,
                           u"ORDER BY Data, Cod"_s});
    TbPedido->setReadOnly(true);
    sales::addOrderFields(*TbPedido);
    dsPedido = new db::DataSource(TbPedido, this, u"dsPedido"_s);

    // The lines and their products both hang on dsPedido, so it has to exist first; the products
    // come before the lines, which take them as an argument.
    QryProdutosItens = sales::newLineProducts(dsPedido, this);
    TbPedidoItens = sales::newOrderLines(dsPedido, QryProdutosItens, this);
    TbPedidoItens->setReadOnly(true);
    dsPedidoItens = new db::DataSource(TbPedidoItens, this, u"dsPedidoItens"_s);

    QryTotal = new db::Dataset(connection, this, u"QryTotal"_s);
    QryTotal->setSqlLines({u"SELECT SUM(VrToral) AS VrToral FROM Pedido"_s, NothingYet});
    QryTotal->setReadOnly(true);
    QryTotal->declareField(u"VrToral"_s, db::FieldKind::Currency).setDisplayFormat(u",0.00"_s);
    dsTotal = new db::DataSource(QryTotal, this, u"dsTotal"_s);

    Period = new PeriodBox(this);
    DbGridPedido =
        widgets::DbGrid::list(u"DbGridPedido"_s, u"Pedidos recebidos"_s, dsPedido, sales::orderGridColumns(), this);
    DbGridItens = widgets::DbGrid::list(u"DbGridItens"_s, u"Itens do pedido"_s, dsPedidoItens, sales::lineGridColumns(),
                                        this);
    DbEditTotal = new widgets::DbEdit(dsTotal, u"VrToral"_s, this);
    DbEditTotal->setObjectName(u"DbEditTotal"_s);
    DbEditTotal->link().setDisplayOnly(true);
    DbEditTotal->setFocusPolicy(Qt::ClickFocus); // the Tab key skips it
    DbEditTotal->setAlignment(Qt::AlignRight);
    DbEditTotal->setFixedWidth(150);
    ButImprimir = new QPushButton(u"Imprimir"_s, this);
    ButImprimir->setObjectName(u"ButImprimir"_s);

    QGridLayout* totals = sales::figuresRow(ButImprimir, {{u"Total do Perido"_s, DbEditTotal}});

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(8, 8, 8, 8);
    main->setSpacing(6);
    main->addWidget(Period);
    main->addWidget(DbGridPedido, 3);
    main->addWidget(DbGridItens, 2);
    main->addLayout(totals);

    widgets::setTabOrder({Period->ComboPeriodo, Period->EditDataInicial, Period->EditDataFinal, Period->ButConsultar,
                          DbGridPedido, DbGridItens, ButImprimir});

    connect(Period, &PeriodBox::consult, this, ui::guard([this] { consult(); }));
    connect(ButImprimir, &QPushButton::clicked, this, ui::guard([this] { printQuote(); }));

    // A product renamed elsewhere shows its new name on the lines.
    subscribe(Tab, &TTab::productsChanged, [this](const QList<db::Value>& products) {
        sales::refreshLineProducts(*QryProdutosItens, products);
    });
    setPreferredSize(QSize(900, 620));
    // QryTotal is left out: consult() opens it, so the total box has no row behind it before the
    // first search. The products go before the lines that show their names.
    openData({Tab->TbClientes, Tab->TbFormaPagto, Tab->TbVendedor, Tab->TbProdutosFabric, TbPedido,
              QryProdutosItens, TbPedidoItens});
}

void TFPedidoConsulta::consult()
{
    // A refused period ends here, before either query is closed, so the earlier list and total
    // stay on screen.
    if (!Period->checkPeriod())
        return;
    const SalesPeriod period = Period->period();
    // The list and its total cover the same orders.
    const QString condition = Received + SalesPeriod::condition(u"Data"_s);
    for (db::Dataset* query : {TbPedido, QryTotal}) {
        query->close();
        query->setSqlLine(1, condition);
        // The condition is set anew, so values left from the last consultation go before bind()
        // supplies this period's.
        query->clearParams();
        period.bind(*query);
        query->open();
    }
}

void TFPedidoConsulta::printQuote()
{
    // With no order listed the report still comes: the company's header
    // over empty fields.
    const qint64 cod = TbPedido->isActive() && !TbPedido->isEmpty() ? TbPedido->field(u"Cod"_s).asInteger() : 0;
    // The report receives the order's number and the connection, not the list's row, so it does
    // not depend on the columns TbPedido selects.
    QuoteReport quote(*Tab->ADOConnection1, *Tab->TbOstrel, cod, QuoteReport::Salesperson::Full);
    report::printing().preview(quote.layOut());
}
