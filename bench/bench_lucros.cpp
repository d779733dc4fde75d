// Times "Lucros" of the sales summary (the profit of every line received
// in a month rewritten from the products' purchase prices, in one
// transaction) against the raw SQLCipher C API reading and writing the
// same rows in one transaction.
//
//   bench_lucros [lines] [products]     (default 20000 lines, 100000 products)

#include "BenchSupport.h"
#include "BenchShop.h"
#include "data/Dados.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/values/Money.h"
#include "sales/SalesSummary.h"

#include <QApplication>
#include <QElapsedTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using bench::check;
using bench::medianMs;

namespace {

constexpr int Runs = 7;
// fill() writes whole orders only, so the line count is rounded up to a multiple of this: 25 lines
// asked for become three orders with 30 lines.
constexpr int LinesPerOrder = 10;
const SalesPeriod March(QDate(2026, 3, 1), QDate(2026, 3, 31));

void fill(db::Connection& c, int lines, int products)
{
    db::Transaction t(c);
    for (int i = 1; i <= products; ++i)
        c.exec(QStringLiteral("INSERT INTO Produtos (Reg, Cod, Nome, Unid, VrVenda, VrUltCp, EstoqMin, Ativo) "
                              "VALUES (?1, ?1, ?2, 'UN', 12345, ?3, 0, 1)"),
               {qint64(i), QStringLiteral("Produto %1").arg(i), qint64(5000 + i % 977)});
    for (int o = 0; o * LinesPerOrder < lines; ++o) {
        // Days cycle through the month: order 0 falls on the 1st, order 30 on the 31st, order 31
        // on the 1st again. The two-digit padding matters because rawProfits() compares dates as
        // text.
        const QString day = QStringLiteral("2026-03-%1").arg(1 + o % 31, 2, 10, QLatin1Char('0'));
        c.exec(QStringLiteral("INSERT INTO Pedido (CdCliente, CdVendedor, Data, VrToral, VrDesconto, Pago, BaixaEstoque, "
                              "Concluido, Ativo, CdSituacao, CdTipo) VALUES (1, 1, ?1, 0, 0, 1, 1, 1, 0, 1, 1)"),
               {day + QStringLiteral(" 10:00:00")});
        // Read before the lines go in, since their own inserts change the last inserted id.
        const qint64 order = c.lastInsertId();
        // The remainder plus one keeps CdItem within 1..products: with 100000 products, k = 3 of
        // order 2 gives 62 + 23757 + 1 = 23820.
        for (int k = 0; k < LinesPerOrder; ++k)
            c.exec(QStringLiteral("INSERT INTO PedidoItens (CdPedido, CdVendedor, CdItem, Qtd, VrUnitario, VrTotal, BaixaEstoque, "
                                  "Data, VrLuc) VALUES (?1, 1, ?2, 3.3333, 12345, 41149, 1, ?3, 0)"),
                   {order, qint64(1 + (o * 31 + k * 7919) % products), day + QStringLiteral(" 00:00:00")});
    }
    t.commit();
}

// The same writes with the C API: the period's lines with their order's
// state and product's price, each profit written.
int rawProfits(sqlite3* db)
{
    sqlite3_stmt *list, *price, *write;
    check(db, sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
    check(db, sqlite3_prepare_v2(db, "SELECT i.Cod, i.CdItem, i.Qtd, i.VrTotal, p.Concluido FROM PedidoItens i "
                                     "JOIN Pedido p ON p.Cod = i.CdPedido WHERE i.Data >= '2026-03-01 00:00:00' "
                                     "AND i.Data < '2026-04-01 00:00:00' ORDER BY i.Data, i.CdPedido, i.Cod",
                                 -1, &list, nullptr));
    check(db, sqlite3_prepare_v2(db, "SELECT VrUltCp FROM Produtos WHERE Reg = ?1", -1, &price, nullptr));
    check(db, sqlite3_prepare_v2(db, "UPDATE PedidoItens SET VrLuc = ?1 WHERE Cod = ?2", -1, &write, nullptr));
    int written = 0;
    while (sqlite3_step(list) == SQLITE_ROW) {
        // Lines of orders that are not concluded keep their profit and are not counted; fill()
        // concludes every order, so none is dropped here.
        if (!sqlite3_column_int(list, 4))
            continue;
        sqlite3_bind_int64(price, 1, sqlite3_column_int64(list, 1));
        if (sqlite3_step(price) == SQLITE_ROW) {
            const db::Money cost = db::Money::fromRaw(sqlite3_column_int64(price, 0)).times(sqlite3_column_double(list, 2));
            sqlite3_bind_int64(write, 1, sqlite3_column_int64(list, 3) - cost.raw());
            sqlite3_bind_int64(write, 2, sqlite3_column_int64(list, 0));
            // VrLuc is in neither the filter nor the order of the list query, so writing it does
            // not disturb the walk still in progress.
            check(db, sqlite3_step(write));
            sqlite3_reset(write);
            ++written;
        }
        // Reset whether or not a product was found, as a statement has to be reset before it takes
        // its next binding.
        sqlite3_reset(price);
    }
    sqlite3_finalize(list);
    sqlite3_finalize(price);
    sqlite3_finalize(write);
    check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the application is constructed, because Qt picks its platform plugin
    // there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int lines = argc > 1 ? std::max(LinesPerOrder, std::atoi(argv[1])) : 20000;
    // At least one product, since fill() takes a remainder by this number; atoi turns text that is
    // no number into 0.
    const int products = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100000;

    bench::AnswerYes yes;
    const bench::Shop shop(&yes);
    db::Connection& c = shop.connection();
    fill(c, lines, products);

    SalesSummary summary(&c);
    summary.consult(March);
    std::vector<double> rulesTimes, rawTimes;
    int rules = 0, raw = 0;
    for (int run = 0; run < Runs; ++run) {
        // Prices change between runs, so every run writes new profits.
        c.exec(QStringLiteral("UPDATE Produtos SET VrUltCp = VrUltCp + 100"));
        QElapsedTimer timer;
        timer.start();
        rules = summary.recomputeProfits();
        rulesTimes.push_back(double(timer.nsecsElapsed()) / 1e6);

        // Raised again so that the raw side does not merely write back the profits the rules have
        // just stored.
        c.exec(QStringLiteral("UPDATE Produtos SET VrUltCp = VrUltCp + 100"));
        timer.restart();
        raw = rawProfits(c.handle());
        rawTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    // The table now holds what the last rawProfits() wrote, after the last price rise. Product 1
    // started at 5001 and rose by 100 twice in each of 7 runs, to 6401; times 3.3333 that rounds
    // to 21336, so its lines should hold 41149 - 21336 = 19813.
    const qint64 wrong = c.scalar(QStringLiteral("SELECT count(*) FROM PedidoItens i JOIN Produtos p ON p.Reg = i.CdItem "
                                                 "WHERE i.VrLuc <> i.VrTotal - CAST(round(p.VrUltCp * i.Qtd) AS INTEGER)"))
                             .toInt();
    // Both sides must have rewritten every line of the consulted list. Up to one line in a hundred
    // may differ from the SQL rounding, which is 200 of 20000; the integer division allows none
    // below 100 lines.
    if (rules != raw || rules != summary.TbPedidoItens->recordCount() || wrong > rules / 100) {
        std::fprintf(stderr, "rewrote %d (raw %d) of %d lines, %lld profits off\n", rules, raw,
                     summary.TbPedidoItens->recordCount(), wrong);
        return 1;
    }
    const double s = medianMs(rulesTimes), r = medianMs(rawTimes);
    std::printf("Lucros over %d lines of a month, %d products (median of %d)\n", rules, products, Runs);
    std::printf("  rules: %8.3f ms\n  raw:   %8.3f ms\n", s, r);
    std::printf("lucros: %.2f x raw\n", s / r);
    return 0;
}
