#include "sales/SalesSummary.h"

#include "platform/db/engine/Connection.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/dataset/Field.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {

const QString MoneyFormat = u",0.00"_s;
// Until the first consultation nothing is listed.
const QString NothingYet = u"WHERE 0"_s;

void formatMoney(db::Dataset* dataset, std::initializer_list<const char*> columns)
{
    for (const char* column : columns)
        dataset->field(QString::fromLatin1(column)).setDisplayFormat(MoneyFormat);
}

} // namespace

SalesSummary::SalesSummary(db::Connection* connection, QObject* parent)
    : QObject(parent), connection_(connection)
{
    QryPedido = new db::Dataset(connection, this, u"QryPedido"_s);
    // LEFT JOIN keeps an order in the list when its customer no longer exists; the name is then
    // null.
    QryPedido->setSqlLines({u"SELECT p.*, c.Nome AS Nome_Cliente FROM Pedido p LEFT JOIN Clientes c ON c.Cod = p.CdCliente"_s,
                            NothingYet, u"ORDER BY p.Data, p.Cod"_s});
    QryPedido->setReadOnly(true);
    QryPedido->field(u"Cod"_s).setDisplayFormat(u"00000"_s);
    formatMoney(QryPedido, {"VrProdutos", "VrDesconto", "VrFrete", "VrToral"});

    // The lines with their product's code, name (48 letters) and unit (5).
    TbPedidoItens = new db::Dataset(connection, this, u"TbPedidoItens"_s);
    // Lines outlive their product here too. CdItem points to the product's Reg, while Cod_Prod is
    // the code people read.
    TbPedidoItens->setSqlLines({u"SELECT i.*, pr.Cod AS Cod_Prod, substr(pr.Nome, 1, 48) AS Nome_Item, "
                                "substr(pr.Unid, 1, 5) AS Uni_dade FROM PedidoItens i LEFT JOIN Produtos pr ON pr.Reg = i.CdItem"_s,
                                NothingYet, u"ORDER BY i.Data, i.CdPedido, i.Cod"_s});
    TbPedidoItens->setReadOnly(true);
    formatMoney(TbPedidoItens, {"VrUnitario", "VrTotal", "VrTotalMin"});

    QryTotal = new db::Dataset(connection, this, u"QryTotal"_s);
    QryTotal->setSqlLines({u"SELECT SUM(VrToral) AS VrToral, SUM(VrDesconto) AS VrDesconto FROM Pedido"_s, NothingYet});
    QryTotal->setReadOnly(true);
    QrySumPedItem = new db::Dataset(connection, this, u"QrySumPedItem"_s);
    QrySumPedItem->setSqlLines({u"SELECT SUM(VrTotal) AS VrTotal, SUM(VrLuc) AS VrLuc FROM PedidoItens"_s, NothingYet});
    QrySumPedItem->setReadOnly(true);
    // A SUM is an expression and not a table column, so its money kind is declared here.
    for (const char* column : {"VrToral", "VrDesconto"})
        QryTotal->declareField(QString::fromLatin1(column), db::FieldKind::Currency).setDisplayFormat(MoneyFormat);
    for (const char* column : {"VrTotal", "VrLuc"})
        QrySumPedItem->declareField(QString::fromLatin1(column), db::FieldKind::Currency).setDisplayFormat(MoneyFormat);
}

void SalesSummary::consult(const SalesPeriod& period)
{
    period_ = period;
    const auto run = [&](db::Dataset* query, const QString& column) {
        query->close();
        query->setSqlLine(1, u"WHERE "_s + SalesPeriod::condition(column));
        query->clearParams();
        period.bind(*query);
        query->open();
    };
    // The joined queries need the table's alias before Data; the sums read one table without an
    // alias.
    run(QryPedido, u"p.Data"_s);
    run(TbPedidoItens, u"i.Data"_s);
    run(QryTotal, u"Data"_s);
    run(QrySumPedItem, u"Data"_s);
}

void SalesSummary::showOrderLines(qint64 orderCod)
{
    TbPedidoItens->close();
    // Replaces the dates altogether, so lines of the order outside the period are listed too. The
    // sums and period_ stay those of the last consultation.
    TbPedidoItens->setSqlLine(1, u"WHERE i.CdPedido = :Pedido"_s);
    TbPedidoItens->clearParams();
    TbPedidoItens->setParam(u"Pedido"_s, db::Value(orderCod));
    TbPedidoItens->open();
}

db::Money SalesSummary::sum(const db::Dataset* sums, const char* column) const
{
    // Before the first consultation the query is closed, and the sum is an empty amount.
    if (!sums->isActive() || sums->isEmpty())
        return {};
    return sums->findField(QString::fromLatin1(column))->asMoney();
}

db::Money SalesSummary::ordersTotal() const { return sum(QryTotal, "VrToral"); }
db::Money SalesSummary::discounts() const { return sum(QryTotal, "VrDesconto"); }
db::Money SalesSummary::linesTotal() const { return sum(QrySumPedItem, "VrTotal"); }
db::Money SalesSummary::profits() const { return sum(QrySumPedItem, "VrLuc"); }

std::vector<SalesSummary::Bar> SalesSummary::salesByDay() const
{
    std::vector<Bar> bars;
    if (period_.isEmpty())
        return bars;
    const bool monthly = period_.spansMonths();
    // The day a bar starts on: the day itself, or the first of its month, so 15 March falls under
    // 1 March.
    const auto bucket = [monthly](const QDate& day) { return monthly ? QDate(day.year(), day.month(), 1) : day; };
    // A bar for each day or month, sales or not, so the chart has no gaps. By month, 15 January to
    // 20 March gives bars at 1 January, 1 February and 1 March, though January's amount counts
    // from the 15th only.
    for (QDate d = bucket(period_.first()); d <= period_.last(); d = monthly ? d.addMonths(1) : d.addDays(1))
        bars.push_back({d, {}});

    // Groups by the start of the stored text: 7 characters give "2024-03", 10 give "2024-03-15".
    db::Statement st = connection_->prepare(u"SELECT substr(Data, 1, %1), SUM(VrTotal) FROM PedidoItens WHERE Data >= ?1 "
                                            "AND Data < ?2 GROUP BY 1 ORDER BY 1"_s.arg(monthly ? 7 : 10), false);
    st.bind(1, period_.start().toString(u"yyyy-MM-dd HH:mm:ss"_s));
    st.bind(2, period_.end().toString(u"yyyy-MM-dd HH:mm:ss"_s));
    QHash<QDate, qint64> amounts;
    while (st.step()) {
        const QString key = st.textAt(0);
        // A month's key gets "-01" to become the same date as its bar.
        const QDate day = QDate::fromString(monthly ? key + u"-01"_s : key, u"yyyy-MM-dd"_s);
        amounts.insert(day, st.intAt(1));
    }
    // A day without sales is not in the hash, and value() gives 0 for it.
    for (Bar& bar : bars)
        bar.amount = db::Money::fromRaw(amounts.value(bar.from));
    return bars;
}

int SalesSummary::recomputeProfits()
{
    db::Dataset& lines = *TbPedidoItens;
    if (!lines.isActive() || lines.isEmpty())
        return 0;
    struct Line
    {
        qint64 cod;
        qint64 order;
        qint64 item;
        double qtd;
        db::Money total;
    };
    // The values are copied out before anything is written, so the updates below do not depend on
    // the dataset's current row.
    std::vector<Line> listed;
    listed.reserve(size_t(lines.recordCount()));
    for (int row = 0; row < lines.recordCount(); ++row) {
        lines.atPosition(row, [&] {
            listed.push_back({lines.field(u"Cod"_s).asInteger(), lines.field(u"CdPedido"_s).asInteger(),
                              lines.field(u"CdItem"_s).asInteger(), lines.field(u"Qtd"_s).asFloat(),
                              lines.field(u"VrTotal"_s).asMoney()});
        });
    }

    int rewritten = 0;
    {
        // All the lines or none: an error before commit() leaves the stored profits as they were.
        db::Transaction profits(*connection_);
        db::Statement price = connection_->prepare(u"SELECT VrUltCp FROM Produtos WHERE Reg = ?1"_s, false);
        db::Statement concluded = connection_->prepare(u"SELECT Concluido FROM Pedido WHERE Cod = ?1"_s, false);
        db::Statement write = connection_->prepare(u"UPDATE PedidoItens SET VrLuc = ?1 WHERE Cod = ?2"_s, false);
        QHash<qint64, bool> orderConcluded;
        for (const Line& line : listed) {
            // Several lines often share an order, so Concluido is read once per order. An order
            // not found counts as not concluded, and its lines are skipped.
            auto known = orderConcluded.constFind(line.order);
            if (known == orderConcluded.cend()) {
                concluded.reset();
                concluded.bind(1, line.order);
                known = orderConcluded.insert(line.order, concluded.step() && concluded.intAt(0) != 0);
            }
            if (!*known)
                continue;
            price.reset();
            price.bind(1, line.item);
            if (!price.step())
                continue; // the product is gone: the line keeps its profit
            // A null purchase price counts as 0, which makes the whole total profit. Otherwise a
            // line of 2 units totalling 50,00 with a price of 15,00 costs 30,00 and keeps 20,00.
            const db::Money cost = db::Money::fromRaw(price.isNull(0) ? 0 : price.intAt(0)).times(line.qtd);
            write.reset();
            write.bind(1, (line.total - cost).raw());
            write.bind(2, line.cod);
            write.step();
            // Counts lines written, even where the profit came out the same.
            ++rewritten;
        }
        profits.commit();
    }
    // The list still holds the old profits, so it is read again once they are committed.
    lines.reopen();
    return rewritten;
}
