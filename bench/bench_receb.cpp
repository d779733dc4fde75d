// Times the receipt of an order of 50 lines on the cash receipts screen
// (cash credit, stock write-off, lines stamped, order closed, in one
// transaction) against the raw SQLCipher C API writing the same rows in one
// transaction.
//
// With the order screen open beside it, the first repaint of the order
// lines after each receipt (the receipt changed the products' stock, which
// the lines' lookups read) is timed too, on both screens.
//
//   bench_receb [products | --million]     (default 100000)
//
// With OSTREL_DB_HOST (and the other OSTREL_DB_* variables) naming a server,
// the receipt runs there as well, against libpq (BenchServerScreens.h).

#include "BenchData.h"
#include "BenchServerScreens.h"
#include "BenchOrders.h"
#include "BenchSupport.h"
#include "BenchShop.h"
#include "data/Dados.h"
#include "platform/db/engine/Connection.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/widgets/DbGrid.h"
#include "sales/CaixaReceb.h"
#include "sales/Pedido.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr int Lines = 50;
constexpr int Runs = 15;

// The same rows written with the C API: the credit, each product's stock,
// each line's stamps and the order's flags.
void rawReceipt(sqlite3* db, qint64 order)
{
    const QByteArray today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8();
    sqlite3_stmt *cash, *lines, *product, *line, *head;
    bench::check(db, sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
    bench::check(db, sqlite3_prepare_v2(db, "INSERT INTO Caixa (Data, Doc, Historico, Obs, Conta1, Conta2, Conta3, CdFormaPagto, CdTipo, "
                                     "Credito, Ok) VALUES (?1, ?2, 'Mercearia São José', 'Vendas', 4, 12, 31, 1, 2, 1234500, 0)",
                                 -1, &cash, nullptr));
    const QByteArray doc = QStringLiteral("%1").arg(order, 5, 10, QLatin1Char('0')).toUtf8();
    sqlite3_bind_text(cash, 1, today.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(cash, 2, doc.constData(), -1, SQLITE_TRANSIENT);
    bench::check(db, sqlite3_step(cash));
    sqlite3_finalize(cash);
    bench::check(db, sqlite3_prepare_v2(db, "SELECT Cod, CdItem, Qtd FROM PedidoItens WHERE CdPedido = ?1", -1, &lines, nullptr));
    bench::check(db, sqlite3_prepare_v2(db, "UPDATE Produtos SET QtdEstoque = QtdEstoque - ?2, VrTotal = VrVenda * (QtdEstoque - ?2), "
                                     "EstoqMin = (QtdEstoqMin > QtdEstoque - ?2) WHERE Reg = ?1", -1, &product, nullptr));
    bench::check(db, sqlite3_prepare_v2(db, "UPDATE PedidoItens SET CdCliente = 5, CdVendedor = 3, Data = ?2, BaixaEstoque = 1 WHERE Cod = ?1",
                                 -1, &line, nullptr));
    sqlite3_bind_int64(lines, 1, order);
    std::vector<std::tuple<qint64, qint64, double>> rows;
    while (sqlite3_step(lines) == SQLITE_ROW)
        rows.emplace_back(sqlite3_column_int64(lines, 0), sqlite3_column_int64(lines, 1), sqlite3_column_double(lines, 2));
    sqlite3_finalize(lines);
    for (const auto& [cod, item, qtd] : rows) {
        sqlite3_bind_int64(product, 1, item);
        sqlite3_bind_double(product, 2, qtd);
        bench::check(db, sqlite3_step(product));
        sqlite3_reset(product);
        sqlite3_bind_int64(line, 1, cod);
        sqlite3_bind_text(line, 2, today.constData(), -1, SQLITE_TRANSIENT);
        bench::check(db, sqlite3_step(line));
        sqlite3_reset(line);
    }
    sqlite3_finalize(product);
    sqlite3_finalize(line);
    bench::check(db, sqlite3_prepare_v2(db, "UPDATE Pedido SET Pago = 1, Ativo = 0, BaixaEstoque = 1 WHERE Cod = ?1", -1, &head, nullptr));
    sqlite3_bind_int64(head, 1, order);
    bench::check(db, sqlite3_step(head));
    sqlite3_finalize(head);
    bench::check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int products = bench::productsArgument(argc, argv, 100000, Lines);

    // With OSTREL_DB_HOST set, the receipt on a server as well.
    std::unique_ptr<bench::ServerColumn> server;
    bench::AnswerYes yes;
    const bench::Shop shop(&yes, [&](const os::DatabaseSettings& settings) {
        const QString file = bench::productDatabase(settings.folder, products);
        server = bench::serverColumn(file, settings.password, products);
    });
    db::Connection& c = shop.connection();

    ui::screens().reset();
    ui::screens().add<TFCaixaReceb>();
    auto* screen = ui::screens().open<TFCaixaReceb>();
    screen->show();
    // The order screen beside it, on an open order whose lines show.
    const qint64 open = bench::addOpenOrder(c, products);
    auto* order = new TFPedido;
    order->show();
    order->TbPedido->locate(QStringLiteral("Cod"), db::Value(open));
    QApplication::processEvents();

    // The first repaint of a grid of order lines, as the next frame draws it.
    const auto repaint = [](widgets::DbGrid* grid) {
        QElapsedTimer timer;
        timer.start();
        grid->viewport()->repaint();
        return double(timer.nsecsElapsed()) / 1e6;
    };
    repaint(order->DBGridItens);
    const double unchanged = repaint(order->DBGridItens);

    std::vector<double> screenTimes, rawTimes, orderRepaints, receiptRepaints;
    for (int run = 0; run < Runs; ++run) {
        bench::addConcludedOrder(c, products, run, Lines);
        screen->refresh();
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        screen->receive();
        screenTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
        orderRepaints.push_back(repaint(order->DBGridItens));
        receiptRepaints.push_back(repaint(screen->DbGridItens));

        const qint64 raw = bench::addConcludedOrder(c, products, run + 1000, Lines);
        timer.restart();
        rawReceipt(c.handle(), raw);
        rawTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const qint64 received = c.scalar(QStringLiteral("SELECT count(*) FROM Pedido WHERE Pago = 1")).toInt();
    if (received != 2 * Runs) {
        std::fprintf(stderr, "expected %d orders received, found %lld\n", 2 * Runs, received);
        return 1;
    }
    const double s = bench::medianMs(screenTimes), r = bench::medianMs(rawTimes);
    const double orderRepaint = *std::max_element(orderRepaints.begin(), orderRepaints.end());
    const double receiptRepaint = *std::max_element(receiptRepaints.begin(), receiptRepaints.end());
    std::printf("receipt of %d lines, %d products (median of %d)\n", Lines, products, Runs);
    std::printf("  screen: %8.3f ms\n  raw:    %8.3f ms\n  ratio:  %8.2f (target <= 1.5)\n", s, r, s / r);
    std::printf("first repaint of the order lines after a receipt (the slowest of %d; target < 16 ms)\n", Runs);
    std::printf("  order screen:    %8.3f ms (an unchanged repaint: %.3f ms)\n", orderRepaint, unchanged);
    std::printf("  receipt screen:  %8.3f ms\n\n", receiptRepaint);
    delete order;
    ui::screens().reset();
    const double serverRatio = server ? bench::serverReceipt(*server, shop.settings, products) : 0;

    std::printf("receipt: %.2f x raw\n", s / r);
    std::printf("first repaint after a receipt, order screen: %.2f ms\n", orderRepaint);
    std::printf("first repaint after a receipt, receipt screen: %.2f ms\n", receiptRepaint);
    if (server) {
        std::printf("receipt (servidor): %.2f x raw\n", serverRatio);
        std::printf("receipt (servidor): %.2f ms\n", bench::serverReceiptMs);
        std::printf("receipt (servidor): %.2f x pipelined\n", bench::serverReceiptPipelinedRatio);
    }
    return 0;
}
