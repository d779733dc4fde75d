// Times the banded quote of a long order: reading the order and its lines
// and laying them out into pages, against the raw SQLCipher C API reading
// the same rows; then painting the pages into a PDF.
//
//   bench_report [lines]     (default 5000)

#include "BenchSupport.h"
#include "BenchShop.h"
#include "data/Dados.h"
#include "platform/db/engine/Connection.h"
#include "platform/report/Paint.h"
#include "platform/ui/Messages.h"
#include "sales/QuoteReport.h"

#include <QApplication>
#include <QElapsedTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int Runs = 7;

// Writes one customer, one seller, one manufacturer and one order, then a product and an order
// line for each i from 1 to lines, and returns the order's key. Product i has i as both Reg and
// Cod, and its order line names it through CdItem = i, so the joins in rawRead() find a product
// for each line. A line is 2 units at 12345, hence the 24690 in its totals.
qint64 fill(db::Connection& c, int lines)
{
    // One transaction holds the whole fill; with a commit for each insert, a long order would take
    // far longer to write than to measure.
    db::Transaction t(c);
    c.exec(QStringLiteral("INSERT INTO Clientes (Cod, Nome, Ativo) VALUES (5, 'Mercearia São José', 1)"));
    c.exec(QStringLiteral("INSERT INTO Vendedor (Cod, Nome, NomePedido, Ativo) VALUES (3, 'Carlos Lima', 'CARLOS', 1)"));
    c.exec(QStringLiteral("INSERT INTO ProdutosFabric (Cod, Nome) VALUES (1, 'Ferramentas Gerais do Brasil')"));
    c.exec(QStringLiteral("INSERT INTO Pedido (CdCliente, CdVendedor, Data, VrProdutos, VrDesconto, VrFrete, VrToral, BaixaEstoque, "
                          "CdSituacao, CdFormaPagto, DataVecto, Pago, Concluido, Ativo, CdTipo) "
                          "VALUES (5, 3, '2026-12-01 10:00:00', 1234500, 0, 0, 1234500, 0, 1, 1, '2026-12-10 00:00:00', 0, 0, 1, 1)"));
    // The key has to be taken here: the product and line inserts in the loop below produce keys of
    // their own and would replace it.
    const qint64 order = c.lastInsertId();
    for (int i = 1; i <= lines; ++i) {
        c.exec(QStringLiteral("INSERT INTO Produtos (Reg, Cod, Nome, Unid, VrVenda, CdFabricante, EstoqMin, Ativo) "
                              "VALUES (?1, ?1, ?2, 'UN', 12345, 1, 0, 1)"),
               {qint64(i), QStringLiteral("Produto de nome comprido número %1").arg(i)});
        c.exec(QStringLiteral("INSERT INTO PedidoItens (CdPedido, CdVendedor, CdFatric, CdItem, Qtd, VrUnitario, VrTotal, "
                              "VrTotalMin, BaixaEstoque) VALUES (?1, 3, 1, ?2, 2, 12345, 24690, 24690, 0)"),
               {order, qint64(i)});
    }
    t.commit();
    return order;
}

// The same rows through the C API, each value taken as text.
int rawRead(sqlite3* db, qint64 order)
{
    sqlite3_stmt *head, *lines;
    // The left joins keep the order's row even when its customer or seller is missing. Nine
    // columns are selected, which is the bound of the loop that reads them.
    sqlite3_prepare_v2(db, "SELECT p.Cod, p.Data, p.Contato, p.VrProdutos, p.VrDesconto, p.VrFrete, p.VrToral, c.Nome, "
                           "v.NomePedido FROM Pedido p LEFT JOIN Clientes c ON c.Cod = p.CdCliente "
                           "LEFT JOIN Vendedor v ON v.Cod = p.CdVendedor WHERE p.Cod = ?1",
                       -1, &head, nullptr);
    sqlite3_bind_int64(head, 1, order);
    size_t bytes = 0;
    // Asking for the byte length makes SQLite turn a numeric column into text first, so numbers
    // cost their conversion here too. Adding the lengths up gives the values a use.
    while (sqlite3_step(head) == SQLITE_ROW)
        for (int i = 0; i < 9; ++i)
            bytes += size_t(sqlite3_column_bytes(head, i));
    sqlite3_finalize(head);
    sqlite3_prepare_v2(db, "SELECT i.Cod, i.Qtd, i.VrUnitario, i.VrTotal, pr.Cod, pr.Nome, f.Nome FROM PedidoItens i "
                           "LEFT JOIN Produtos pr ON pr.Reg = i.CdItem LEFT JOIN ProdutosFabric f ON f.Cod = i.CdFatric "
                           "WHERE i.CdPedido = ?1 ORDER BY i.Cod",
                       -1, &lines, nullptr);
    sqlite3_bind_int64(lines, 1, order);
    int rows = 0;
    // Counts the lines while touching seven columns of each row; a non-null value adds its length
    // plus one, a null adds nothing.
    while (sqlite3_step(lines) == SQLITE_ROW) {
        for (int i = 0; i < 7; ++i)
            bytes += size_t(sqlite3_column_bytes(lines, i)) + (sqlite3_column_text(lines, i) ? 1 : 0);
        ++rows;
    }
    sqlite3_finalize(lines);
    // The byte sum decides the result: if nothing at all was read the answer is -1, which can't
    // equal the line count that main() expects, as that is at least 1.
    return bytes > 0 ? rows : -1;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Text that isn't a number gives 0 from atoi and is raised to 1, so "abc" times a single line;
    // with no argument it is 5000.
    const int lines = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5000;

    const bench::Shop shop;
    TTab& tab = *shop.tab;
    db::Connection& c = shop.connection();
    const qint64 order = fill(c, lines);

    std::vector<double> reportTimes, rawTimes, openTimes;
    size_t pages = 0;
    report::Document last;
    // Each run times the report and then the raw read, so both sides meet much the same state of
    // the machine and of the page cache.
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        QuoteReport quote(c, *tab.TbOstrel, order);
        // The timer isn't restarted after this reading, so the report's time below includes it: 4
        // ms to construct and 10 ms to lay out are stored as 4 and 14.
        openTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
        last = quote.layOut();
        reportTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
        pages = last.pages.size();

        // The raw time covers preparing, stepping and finalizing both statements. A wrong row
        // count ends the program with 1, since a ratio against an incomplete read would mean
        // nothing.
        timer.restart();
        if (rawRead(c.handle(), order) != lines) {
            std::fprintf(stderr, "raw read found the wrong rows\n");
            return 1;
        }
        rawTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    QElapsedTimer timer;
    timer.start();
    // Painted once, from the pages of the last run, and kept out of the ratio. The document was
    // assigned to a variable outside the loop because each quote is destroyed at the end of its
    // run.
    report::writePdf(last, shop.file(QStringLiteral("quote.pdf")));
    const double pdf = double(timer.nsecsElapsed()) / 1e6;

    const double r = bench::medianMs(reportTimes), raw = bench::medianMs(rawTimes);
    std::printf("banded quote of %d lines, %zu pages (median of %d)\n", lines, pages, Runs);
    std::printf("  read and lay out: %8.2f ms (of which reading %.2f ms)\n  raw read:         %8.2f ms\n"
                "  PDF of the pages: %8.2f ms\n",
                r, bench::medianMs(openTimes), raw, pdf);
    std::printf("quote layout: %.2f x raw\n", r / raw);
    return 0;
}
