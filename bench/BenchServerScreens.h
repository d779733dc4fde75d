#pragma once

// The server column of bench_pedido (a line added to an order of 200 lines
// on the order screen) and bench_receb (the receipt of an order of 50 lines
// on the receipts screen): the same work on the server, through the data
// module and the screens, against libpq writing the same rows.
#include "BenchOrders.h"
#include "BenchServer.h"
#include "BenchSupport.h"
#include "data/Dados.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/values/Money.h"
#include "platform/ui/ScreenRegistry.h"
#include "sales/CaixaReceb.h"
#include "sales/Pedido.h"

#include <QDate>
#include <QElapsedTimer>

#include <cstdio>
#include <tuple>
#include <vector>

namespace bench {

// ---------------------------------------------------------------- orders

// Orders 1 (the screen's) and 2 (libpq's), 200 lines each, open.
inline void addOpenOrders(db::Connection& c, int products)
{
    db::Transaction t(c);
    for (int order = 1; order <= 2; ++order) {
        c.exec(QStringLiteral("INSERT INTO Pedido (Cod, CdCliente, Data, Concluido, Pago, Ativo, BaixaEstoque, VrDesconto, VrFrete) "
                              "VALUES (?1, 1, '2026-01-05 10:00:00', 0, 0, 1, 0, 0, 0)"),
               {qint64(order)});
        for (int l = 1; l <= 200; ++l)
            c.exec(QStringLiteral("INSERT INTO PedidoItens (CdPedido, CdItem, Qtd, VrUnitario, VrTotal) VALUES (?1, ?2, 1, 10000, 10000)"),
                   {qint64(order), qint64(1 + (order * 1000 + l) % products)});
    }
    t.commit();
}

// One line the raw way: the product by its code, the duplicate test, the
// insert, the sum and the order's update.
inline void rawLine(RawServer& raw, int order, int cod, double qtd)
{
    PGresult* product = raw.exec("SELECT Reg, VrVenda, VrMinimo, CdFabricante FROM Produtos WHERE Cod = $1",
                                 {number(qint64(cod))});
    if (PQntuples(product) == 0) {
        PQclear(product);
        return;
    }
    const QByteArray reg = PQgetvalue(product, 0, 0);
    const db::Money price = db::Money::fromRaw(QByteArray(PQgetvalue(product, 0, 1)).toLongLong());
    const db::Money minimum = db::Money::fromRaw(QByteArray(PQgetvalue(product, 0, 2)).toLongLong());
    const QByteArray maker = PQgetisnull(product, 0, 3) ? QByteArray() : QByteArray(PQgetvalue(product, 0, 3));
    PQclear(product);
    const QByteArray o = number(qint64(order));
    if (!raw.value("SELECT 1 FROM PedidoItens WHERE CdPedido = $1 AND CdItem = $2", {o, reg}).isEmpty())
        return;
    raw.run("INSERT INTO PedidoItens (CdPedido, CdFatric, CdItem, Qtd, VrUnitario, VrTotal, VrTotalMin) "
            "VALUES ($1, $2, $3, $4, $5, $6, $7)",
            {o, maker, reg, number(qtd), number(price.raw()), number(price.times(qtd).raw()), number(minimum.times(qtd).raw())});
    const QByteArray sum = raw.value("SELECT SUM(VrTotal) FROM PedidoItens WHERE CdPedido = $1", {o});
    raw.run("UPDATE Pedido SET VrProdutos = $1, VrToral = $1 - VrDesconto + VrFrete WHERE Cod = $2", {sum, o});
}

// ---------------------------------------------------------------- receipts

inline constexpr int ReceiptLines = 50; // the lines of each order received
inline constexpr int ServerReceipts = 15; // receipts timed on each side

// The receipt's rows written with libpq in one transaction: the credit,
// each product's stock, each line's stamps and the order's flags.
inline void rawReceipt(RawServer& raw, qint64 order)
{
    const QByteArray today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8();
    const QByteArray o = number(order);
    raw.run("BEGIN");
    raw.run("INSERT INTO Caixa (Data, Doc, Historico, Obs, Conta1, Conta2, Conta3, CdFormaPagto, "
            "CdTipo, Credito, Ok) VALUES ($1, $2, 'Mercearia São José', 'Vendas', 4, 12, 31, 1, 2, 1234500, 0)",
            {today, QStringLiteral("%1").arg(order, 5, 10, QLatin1Char('0')).toUtf8()});
    PGresult* lines = raw.exec("SELECT Cod, CdItem, Qtd FROM PedidoItens WHERE CdPedido = $1", {o});
    std::vector<std::tuple<QByteArray, QByteArray, QByteArray>> rows;
    for (int r = 0; r < PQntuples(lines); ++r)
        rows.emplace_back(PQgetvalue(lines, r, 0), PQgetvalue(lines, r, 1), PQgetvalue(lines, r, 2));
    PQclear(lines);
    for (const auto& [cod, item, qtd] : rows) {
        raw.run("UPDATE Produtos SET QtdEstoque = QtdEstoque - $2, VrTotal = VrVenda * (QtdEstoque - $2), "
                "EstoqMin = (QtdEstoqMin > QtdEstoque - $2)::integer WHERE Reg = $1",
                {item, qtd});
        raw.run("UPDATE PedidoItens SET CdCliente = 5, CdVendedor = 3, Data = $2, BaixaEstoque = 1 "
                "WHERE Cod = $1",
                {cod, today});
    }
    raw.run("UPDATE Pedido SET Pago = 1, Ativo = 0, BaixaEstoque = 1 WHERE Cod = $1", {o});
    raw.run("COMMIT");
}


// The same writes as one set-based transaction sent at once through
// libpq's pipeline: the credit, one UPDATE of every product's stock from
// the order's lines, one of the lines, one of the order, and COMMIT, with
// a single wait for the answers. The least the receipt can cost.
inline void pipelinedReceipt(RawServer& raw, qint64 order)
{
    PGconn* conn = raw.handle();
    const QByteArray today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8();
    const QByteArray o = number(order);
    const QByteArray doc = QStringLiteral("%1").arg(order, 5, 10, QLatin1Char('0')).toUtf8();
    if (!PQenterPipelineMode(conn)) {
        std::fprintf(stderr, "libpq: no pipeline mode\n");
        std::exit(1);
    }
    const auto send = [&](const char* sql, std::vector<const char*> values) {
        PQsendQueryParams(conn, sql, int(values.size()), nullptr, values.empty() ? nullptr : values.data(), nullptr, nullptr, 0);
    };
    send("BEGIN", {});
    send("INSERT INTO Caixa (Data, Doc, Historico, Obs, Conta1, Conta2, Conta3, CdFormaPagto, CdTipo, Credito, Ok) "
         "VALUES ($1, $2, 'Mercearia São José', 'Vendas', 4, 12, 31, 1, 2, 1234500, 0)",
         {today.constData(), doc.constData()});
    send("UPDATE Produtos p SET QtdEstoque = p.QtdEstoque - l.q, VrTotal = p.VrVenda * (p.QtdEstoque - l.q), "
         "EstoqMin = (p.QtdEstoqMin > p.QtdEstoque - l.q)::integer "
         "FROM (SELECT CdItem, sum(Qtd) AS q FROM PedidoItens WHERE CdPedido = $1 GROUP BY CdItem) l WHERE p.Reg = l.CdItem",
         {o.constData()});
    send("UPDATE PedidoItens SET CdCliente = 5, CdVendedor = 3, Data = $2, BaixaEstoque = 1 WHERE CdPedido = $1",
         {o.constData(), today.constData()});
    send("UPDATE Pedido SET Pago = 1, Ativo = 0, BaixaEstoque = 1 WHERE Cod = $1", {o.constData()});
    send("COMMIT", {});
    PQpipelineSync(conn);
    for (int answers = 0; answers < 6;) {
        PGresult* r = PQgetResult(conn);
        if (!r) {
            ++answers; // the end of one statement's results
            continue;
        }
        if (PQresultStatus(r) == PGRES_FATAL_ERROR) {
            std::fprintf(stderr, "libpq: %s\n", PQresultErrorMessage(r));
            std::exit(1);
        }
        PQclear(r);
    }
    while (PGresult* r = PQgetResult(conn)) {
        const bool synced = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
        PQclear(r);
        if (synced)
            break;
    }
    PQexitPipelineMode(conn);
}

// A line added on the order screen against rawLine(), 100 times in turns;
// the ratio of the medians.
inline double serverLineAdded(ServerColumn& column, const os::DatabaseSettings& settings, int products)
{
    TTab tab(onServer(settings, column));
    addOpenOrders(*tab.ADOConnection1, products);
    auto* order = new TFPedido;
    order->TbPedido->first(); // order 1, 200 lines
    std::vector<double> lineTimes, rawTimes;
    QElapsedTimer timer;
    for (int i = 0; i < 100; ++i) {
        const int cod = 100000 + 1 + (products / 5 + i * 37) % products;
        timer.start();
        order->TbPedidoItens->append();
        const db::Value reg = order->locateProductByCode(QString::number(cod));
        order->TbPedidoItens->field(QStringLiteral("CdItem")).setValue(reg);
        order->TbPedidoItens->field(QStringLiteral("VrUnitario")).setMoney(order->QryProdutos->field(QStringLiteral("VrVenda")).asMoney());
        if (!order->isDuplicate(reg)) {
            order->TbPedidoItens->field(QStringLiteral("Qtd")).setFloat(2.5);
            order->saveLine();
        }
        lineTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.start();
        rawLine(column.raw(), 2, cod, 2.5);
        rawTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    delete order;
    const double line = medianMs(lineTimes), raw = medianMs(rawTimes);
    std::printf("on the server: adding a line to an order of 200, median of 100\n");
    std::printf("  libpq                         : %8.3f ms\n", raw);
    std::printf("  order screen                  : %8.3f ms  (%.2f x raw)\n\n", line, line / raw);
    return line / raw;
}

// The receipt of an order of ReceiptLines lines on the receipts screen, with
// the product lists it reads again open beside it, against rawReceipt(),
// ServerReceipts times in turns; the ratio of the medians.
// The last serverReceipt(): its median, and its ratio to pipelinedReceipt().
inline double serverReceiptMs = 0;
inline double serverReceiptPipelinedRatio = 0;

inline double serverReceipt(ServerColumn& column, const os::DatabaseSettings& settings, int products)
{
    TTab tab(onServer(settings, column));
    db::Connection& c = *tab.ADOConnection1;
    ui::screens().reset();
    ui::screens().add<TFCaixaReceb>();
    auto* receipts = ui::screens().open<TFCaixaReceb>();
    // The lists that read the products again after each receipt, open as
    // an operator has them beside it: the shared product table (the
    // product screen's) and the order screen on an open order.
    tab.TbProdutos->open();
    const qint64 open = bench::addOpenOrder(c, products);
    auto* order = new TFPedido;
    order->TbPedido->locate(QStringLiteral("Cod"), db::Value(open));
    std::vector<double> receiptTimes, rawTimes, pipelinedTimes;
    QElapsedTimer timer;
    for (int run = 0; run < ServerReceipts; ++run) {
        addConcludedOrder(c, products, run, ReceiptLines);
        receipts->refresh();
        timer.start();
        receipts->receive();
        receiptTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
        const qint64 other = addConcludedOrder(c, products, run + 1000, ReceiptLines);
        timer.start();
        rawReceipt(column.raw(), other);
        rawTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
        const qint64 third = addConcludedOrder(c, products, run + 2000, ReceiptLines);
        timer.start();
        pipelinedReceipt(column.raw(), third);
        pipelinedTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    delete order;
    ui::screens().reset();
    const qint64 received = c.scalar(QStringLiteral("SELECT count(*) FROM Pedido WHERE Pago = 1")).toInt();
    if (received != 3 * ServerReceipts) {
        std::fprintf(stderr, "on the server: expected %d orders received, found %lld\n", 3 * ServerReceipts, received);
        std::exit(1);
    }
    const double receipt = medianMs(receiptTimes), raw = medianMs(rawTimes), pipelined = medianMs(pipelinedTimes);
    std::printf("on the server: receipt of an order of %d lines, median of %d\n", ReceiptLines, ServerReceipts);
    std::printf("  libpq, one transaction        : %8.3f ms\n", raw);
    std::printf("  libpq, set-based, pipelined   : %8.3f ms\n", pipelined);
    std::printf("  receipt screen                : %8.3f ms  (%.2f x raw, %.2f x pipelined; target <= 3 ms and <= 3 x)\n\n",
                receipt, receipt / raw, receipt / pipelined);
    serverReceiptMs = receipt;
    serverReceiptPipelinedRatio = receipt / pipelined;
    return receipt / raw;
}

} // namespace bench
