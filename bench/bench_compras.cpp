// Times the purchase and stock screens opened up to shown and painted over
// the products; posting a purchase of 200 lines to stock (each product's stock,
// prices, last purchase and stock value, the purchase marked posted, in one
// transaction) against the raw SQLCipher C API writing the same rows in one
// transaction; and clearing a stock count of 2 000 marked products the
// same way.
//
//   bench_compras [products | --million]     (default 100000)
//
// With OSTREL_DB_HOST (and the other OSTREL_DB_* variables) naming a server,
// the posting runs there as well, over the benchmarks' product database
// (BenchData.h), against libpq writing the same rows in one transaction.

#include "BenchData.h"
#include "BenchServer.h"
#include "BenchShop.h"
#include "BenchPaint.h"
#include "data/Dados.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/ui/Messages.h"
#include "purchasing/Compras.h"
#include "purchasing/ComprasPurchase.h"
#include "purchasing/Estoque.h"
#include "purchasing/EstoqueStock.h"
#include "shell/Menu.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <tuple>
#include <vector>

namespace {

// The titles printed by main() spell this number, and that of Counted, as text; change them
// together.
constexpr int Lines = 200;
// markCount() divides the number of products by this, so there must be at least as many products
// as this; main() hands productsArgument() twice the number.
constexpr int Counted = 2000;
constexpr int Runs = 15;

// Takes the list by value, so sorting leaves the caller's order alone. It needs at least one time;
// with 15 it returns index 7 of the sorted list, the true middle.
double medianMs(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Supplier 7 is the one addPurchase() names in its purchases. Reg and Cod both get i, so the
// products are numbered from 1 without gaps, which the arithmetic in addPurchase() and markCount()
// counts on. The stock value starts consistent: 100 units at 12345 make 1234500.
void fill(db::Connection& c, int products)
{
    db::Transaction t(c);
    c.exec(QStringLiteral("INSERT INTO Cedente (Cod, Nome, Ativo, Fornecedor) VALUES (7, 'Distribuidora Sul', 1, 1)"));
    for (int i = 1; i <= products; ++i)
        c.exec(QStringLiteral("INSERT INTO Produtos (Reg, Cod, Nome, Unid, QtdEstoque, VrVenda, VrMinimo, VrTotal, QtdEstoqMin, "
                              "EstoqMin, Ativo, AtuEstok) VALUES (?1, ?1, ?2, 'UN', 100, 12345, 10000, 1234500, 5, 0, 1, 0)"),
               {qint64(i), QStringLiteral("Produto %1").arg(i)});
    t.commit();
}

// A waiting purchase of Lines lines over scattered products; its number.
qint64 addPurchase(db::Connection& c, int products, int seed)
{
    db::Transaction t(c);
    c.exec(QStringLiteral("INSERT INTO Compras (CdCedente, Data, Doc, Valor, Estok) VALUES (7, '2026-12-18 00:00:00', 'NF', 0, 0)"));
    // Taken before the lines go in, since each insert of a line replaces the last inserted id.
    const qint64 purchase = c.lastInsertId();
    // The remainder plus 1 stays within 1 and products. With 100000 products, seed 0 gives items
    // 1, 488, 975 and so on up to 96914, all different, while seed 1 starts at 7920. Each line's
    // total is 3 units at 20000, so 60000.
    for (int i = 0; i < Lines; ++i)
        c.exec(QStringLiteral("INSERT INTO ComprasItens (CdCompra, CdItem, Qtd, VrUnit, VrVenda, VrMin, VrTotal) "
                              "VALUES (?1, ?2, 3, 20000, 30000, 24000, 60000)"),
               {purchase, qint64(1 + (seed * 7919 + i * 487) % products)});
    t.commit();
    return purchase;
}

// A step may rightly end in a row or in done, so both pass along with OK; anything else prints the
// connection's message and ends the process.
void check(sqlite3* db, int rc)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

// The same work with the C API: the purchase and its lines read, each
// product written, the purchase marked.
void rawPosting(sqlite3* db, qint64 purchase)
{
    // The whole posting sits between one BEGIN IMMEDIATE, which takes the write lock before the
    // first read, and one COMMIT, so stock and posted mark change together. The purchase must
    // still be waiting, with Estok 0.
    sqlite3_stmt *head, *lines, *product, *mark;
    check(db, sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
    check(db, sqlite3_prepare_v2(db, "SELECT CdCedente, Data FROM Compras WHERE Cod = ?1 AND Estok = 0", -1, &head, nullptr));
    sqlite3_bind_int64(head, 1, purchase);
    check(db, sqlite3_step(head));
    const qint64 supplier = sqlite3_column_int64(head, 0);
    // Copied into a QByteArray because SQLite's text pointer is no longer valid once the statement
    // is finalized, and the date is needed for each product.
    const QByteArray date(reinterpret_cast<const char*>(sqlite3_column_text(head, 1)));
    sqlite3_finalize(head);
    check(db, sqlite3_prepare_v2(db, "SELECT CdItem, Qtd, VrUnit, VrVenda, VrMin FROM ComprasItens WHERE CdCompra = ?1 ORDER BY Cod",
                                 -1, &lines, nullptr));
    sqlite3_bind_int64(lines, 1, purchase);
    std::vector<std::tuple<qint64, double, qint64, qint64, qint64>> rows;
    while (sqlite3_step(lines) == SQLITE_ROW)
        rows.emplace_back(sqlite3_column_int64(lines, 0), sqlite3_column_double(lines, 1), sqlite3_column_int64(lines, 2),
                          sqlite3_column_int64(lines, 3), sqlite3_column_int64(lines, 4));
    sqlite3_finalize(lines);
    // Every QtdEstoque on the right is the value before the update, so the new stock is written
    // out again wherever it is needed. With 100 in stock and 3 bought at a sale price of 30000,
    // the stock becomes 103, VrTotal 3090000, and EstoqMin 0, because the minimum of 5 is not
    // above 103.
    check(db, sqlite3_prepare_v2(db, "UPDATE Produtos SET QtdEstoque = QtdEstoque + ?2, VrVenda = ?3, VrMinimo = ?4, "
                                     "VrTotal = ?3 * (QtdEstoque + ?2), QtdUltCp = ?2, VrUltCp = ?5, CdFornecedor = ?6, "
                                     "DataUltCp = ?7, EstoqMin = (QtdEstoqMin > QtdEstoque + ?2) WHERE Reg = ?1",
                                 -1, &product, nullptr));
    // The tuple follows the columns of the SELECT, with the cost before the sale price, while the
    // update takes the sale price as ?3, the minimum as ?4 and the cost as ?5.
    for (const auto& [item, qtd, cost, sale, minimum] : rows) {
        sqlite3_bind_int64(product, 1, item);
        sqlite3_bind_double(product, 2, qtd);
        sqlite3_bind_int64(product, 3, sale);
        sqlite3_bind_int64(product, 4, minimum);
        sqlite3_bind_int64(product, 5, cost);
        sqlite3_bind_int64(product, 6, supplier);
        sqlite3_bind_text(product, 7, date.constData(), -1, SQLITE_TRANSIENT);
        check(db, sqlite3_step(product));
        // A statement that has been stepped takes new bindings only after a reset.
        sqlite3_reset(product);
    }
    sqlite3_finalize(product);
    check(db, sqlite3_prepare_v2(db, "UPDATE Compras SET Estok = 1 WHERE Cod = ?1", -1, &mark, nullptr));
    sqlite3_bind_int64(mark, 1, purchase);
    check(db, sqlite3_step(mark));
    sqlite3_finalize(mark);
    check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
}

// Marks one product in each block of products / Counted numbers, the seed choosing which. With
// 100000 products the block is 50, so seed 1 marks 1, 51, 101 up to 99951, 2000 in all. If the
// division leaves a remainder, more than Counted may be marked.
void markCount(db::Connection& c, int products, int seed)
{
    c.exec(QStringLiteral("UPDATE Produtos SET AtuEstok = 1, DataAtuEstok = '2026-12-19 00:00:00' WHERE Reg % ?1 = ?2"),
           {qint64(products / Counted), qint64(seed % (products / Counted))});
}

void rawClearing(sqlite3* db)
{
    // A missing minimum or stock counts as 0, so EstoqMin comes out as 0 or 1 and not as NULL. The
    // three statements go in one call, which stops at the first that fails.
    check(db, sqlite3_exec(db,
                           "BEGIN IMMEDIATE; UPDATE Produtos SET AtuEstok = 0, DataAtuEstok = NULL, "
                           "EstoqMin = (ifnull(QtdEstoqMin, 0) > ifnull(QtdEstoque, 0)) WHERE AtuEstok = 1; COMMIT",
                           nullptr, nullptr, nullptr));
}

// Both lists must hold at least one time, as medianMs() requires; the title's count of runs is the
// constant Runs, not the length of the lists.
void report(const char* what, const std::vector<double>& ours, const std::vector<double>& raw, int products)
{
    const double s = medianMs(ours), r = medianMs(raw);
    std::printf("%s, %d products (median of %d)\n", what, products, Runs);
    std::printf("  ostrel: %8.3f ms\n  raw:    %8.3f ms\n", s, r);
}

// The same posting with libpq in one transaction, every statement prepared
// once: the purchase and its lines read, each product written, the
// purchase marked.
void rawPostingOnServer(bench::RawServer& raw, qint64 purchase)
{
    const QByteArray p = bench::number(purchase);
    raw.run("BEGIN");
    PGresult* head = raw.exec("SELECT CdCedente, Data FROM Compras WHERE Cod = $1 AND Estok = 0", {p});
    // The values are copied into byte arrays before PQclear(), which frees the memory PQgetvalue()
    // points into.
    const QByteArray supplier = PQgetvalue(head, 0, 0), date = PQgetvalue(head, 0, 1);
    PQclear(head);
    PGresult* lines = raw.exec("SELECT CdItem, Qtd, VrUnit, VrVenda, VrMin FROM ComprasItens WHERE CdCompra = $1 ORDER BY Cod", {p});
    std::vector<std::vector<QByteArray>> rows;
    for (int r = 0; r < PQntuples(lines); ++r)
        rows.push_back({PQgetvalue(lines, r, 0), PQgetvalue(lines, r, 1), PQgetvalue(lines, r, 2), PQgetvalue(lines, r, 3),
                        PQgetvalue(lines, r, 4)});
    PQclear(lines);
    // The parameters are not in the order of the line: line[3] is the sale price, line[4] the
    // minimum and line[2] the cost. PostgreSQL gives a boolean for a comparison where SQLite gives
    // 0 or 1, hence the cast to integer for EstoqMin; the stock value, a product with a float8, is
    // rounded to a whole number.
    for (const std::vector<QByteArray>& line : rows)
        raw.run("UPDATE Produtos SET QtdEstoque = QtdEstoque + $2::float8, VrVenda = $3::bigint, VrMinimo = $4, "
                "VrTotal = round($3::bigint * (QtdEstoque + $2::float8)), QtdUltCp = $2::float8, VrUltCp = $5, CdFornecedor = $6, "
                "DataUltCp = $7, EstoqMin = (QtdEstoqMin > QtdEstoque + $2::float8)::integer WHERE Reg = $1",
                {line[0], line[1], line[3], line[4], line[2], supplier, date});
    raw.run("UPDATE Compras SET Estok = 1 WHERE Cod = $1", {p});
    raw.run("COMMIT");
}

// The posting on the server: the purchase screen's rules, their lists open,
// against rawPostingOnServer(), Runs times in turns; the ratio of the medians.
double serverPosting(bench::ServerColumn& column, const os::DatabaseSettings& settings, int products)
{
    TTab tab(bench::onServer(settings, column));
    db::Connection& c = *tab.ADOConnection1;
    // fill() runs on the shop's own database and not on this one, so the supplier that
    // addPurchase() refers to is added here.
    c.exec(QStringLiteral("INSERT INTO Cedente (Cod, Nome, Ativo, Fornecedor) VALUES (7, 'Distribuidora Sul', 1, 1)"));
    ComprasPurchase purchase(tab);
    purchase.open();
    std::vector<double> postTimes, rawTimes;
    QElapsedTimer timer;
    for (int run = 0; run < Runs; ++run) {
        addPurchase(c, products, run);
        // The purchase was inserted past the open list, so the list is read again and moved to its
        // last row before the clock starts; postToStock() is given no number and works from the
        // screen's lists.
        purchase.TbCompras->reopen();
        purchase.TbCompras->last();
        timer.start();
        purchase.postToStock();
        postTimes.push_back(double(timer.nsecsElapsed()) / 1e6);

        // The raw side gets a purchase of its own, since a posted one cannot serve twice. The seed
        // moved by 1000 starts it on other products: with 100000 of them, run 0 begins at item 1
        // for the rules and at 19001 here.
        const qint64 other = addPurchase(c, products, run + 1000);
        timer.start();
        rawPostingOnServer(column.raw(), other);
        rawTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    // Each run posts one purchase by each side, so 15 runs must leave 30 marked. A posting that
    // was refused without an error shows up here instead of passing as a fast time.
    const qint64 posted = c.scalar(QStringLiteral("SELECT count(*) FROM Compras WHERE Estok = 1")).toInt();
    if (posted != 2 * Runs) {
        std::fprintf(stderr, "on the server: expected %d purchases posted, found %lld\n", 2 * Runs, posted);
        std::exit(1);
    }
    const double ours = medianMs(postTimes), raw = medianMs(rawTimes);
    std::printf("on the server: posting a purchase of %d lines, %d products (median of %d)\n", Lines, products, Runs);
    std::printf("  libpq, one transaction        : %8.3f ms\n", raw);
    std::printf("  purchase rules                : %8.3f ms  (%.2f x raw; target <= 1.5 x)\n\n", ours, ours / raw);
    return ours / raw;
}

} // namespace

int main(int argc, char** argv)
{
    // Set before the application object is built, which is when Qt chooses its platform; the
    // screens then need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int products = bench::productsArgument(argc, argv, 100000, Counted * 2);

    // With OSTREL_DB_HOST set, the posting on a server as well, over the
    // benchmarks' product database copied there.
    std::unique_ptr<bench::ServerColumn> server;
    QTemporaryDir serverFiles;
    if (bench::serverFromEnvironment()) {
        const QString file = bench::productDatabase(serverFiles.path(), products);
        server = bench::serverColumn(file, QStringLiteral("bench"), products);
    }

    const bench::Shop shop;
    TTab& tab = *shop.tab;
    db::Connection& c = shop.connection();
    fill(c, products);

    // The two screens with lists of every product, each opened up to shown
    // and painted on the main window, then closed.
    ui::ScriptedMessages messages;
    // Replaces the message service from here to the end of main(), so the screens and both sets of
    // rules run under it. messages is declared first and so outlives it.
    ui::ScopedMessageService scoped(messages);
    double comprasMs = 0, estoqueMs = 0, comprasPaintMs = 0, estoquePaintMs = 0;
    {
        TFMenu menu(shop.file(QStringLiteral("ostrel.ini")));
        menu.show();
        // Lets the main window deal with its own pending events first, so that they do not fall
        // into the time of the purchase screen.
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        auto* compras = new TFCompras;
        comprasMs = double(timer.nsecsElapsed()) / 1e6;
        comprasPaintMs = bench::shownAndPaintedMs(compras);
        // Deleted before the timer restarts, so neither its closing nor its open lists weigh on
        // the stock screen's time.
        delete compras;
        timer.restart();
        auto* estoque = new TFEstoque;
        estoqueMs = double(timer.nsecsElapsed()) / 1e6;
        estoquePaintMs = bench::shownAndPaintedMs(estoque);
        delete estoque;
    }

    // The purchase screen's rules with their lists open, as the operator has them.
    ComprasPurchase purchase(tab);
    purchase.open();
    std::vector<double> postTimes, rawPostTimes;
    for (int run = 0; run < Runs; ++run) {
        addPurchase(c, products, run);
        // As in serverPosting(), the new purchase is brought into the list and made current
        // outside the timed part.
        purchase.TbCompras->reopen();
        purchase.TbCompras->last();
        QElapsedTimer timer;
        timer.start();
        purchase.postToStock();
        postTimes.push_back(double(timer.nsecsElapsed()) / 1e6);

        const qint64 other = addPurchase(c, products, run + 1000);
        timer.restart();
        rawPosting(c.handle(), other);
        rawPostTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    // Checked before anything is printed, so a run that left a purchase waiting reports no
    // figures.
    const qint64 posted = c.scalar(QStringLiteral("SELECT count(*) FROM Compras WHERE Estok = 1")).toInt();
    if (posted != 2 * Runs) {
        std::fprintf(stderr, "expected %d purchases posted, found %lld\n", 2 * Runs, posted);
        return 1;
    }

    EstoqueStock stock(tab);
    std::vector<double> clearTimes, rawClearTimes;
    for (int run = 0; run < Runs; ++run) {
        markCount(c, products, run);
        QElapsedTimer timer;
        timer.start();
        // The call is inside the timed part and its result is tested at once. markCount() marks at
        // least Counted products, so the limit leaves room for one fewer.
        if (stock.clearCount() < Counted - 1) {
            std::fprintf(stderr, "too few products cleared\n");
            return 1;
        }
        clearTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
        // The count just cleared has to be marked anew for the raw side. With seed run + 1 it is
        // another group of products, the same one the next run marks for the rules.
        markCount(c, products, run + 1);
        timer.restart();
        rawClearing(c.handle());
        rawClearTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
    }

    std::printf("purchase screen open to shown and painted: %.0f ms (built in %.0f, shown and painted in %.0f)\n",
                comprasMs + comprasPaintMs, comprasMs, comprasPaintMs);
    std::printf("stock screen open to shown and painted: %.0f ms (built in %.0f, shown and painted in %.0f)\n",
                estoqueMs + estoquePaintMs, estoqueMs, estoquePaintMs);
    report("clearing a stock count of 2000 products", clearTimes, rawClearTimes, products);
    std::printf("clearing the stock count: %.2f x raw\n", medianMs(clearTimes) / medianMs(rawClearTimes));
    report("posting a purchase of 200 lines", postTimes, rawPostTimes, products);
    // Runs after the local measurements are done, so the server's work does not overlap them.
    // Without a server the ratio stays 0 and is not printed.
    const double serverRatio = server ? serverPosting(*server, shop.settings, products) : 0;
    std::printf("posting 200 lines: %.2f x raw\n", medianMs(postTimes) / medianMs(rawPostTimes));
    if (server)
        std::printf("posting 200 lines (servidor): %.2f x raw\n", serverRatio);
    return 0;
}
