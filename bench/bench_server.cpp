// The server column of the main benchmarks: the same work as bench_db (the
// product list opened in name order, a single-row save), bench_pedido (a
// line added to an order of 200 lines) and bench_receb (the receipt of an
// order of 50 lines), done by the program on a PostgreSQL server, against
// libpq doing the same statements on the same rows.
//
//   eval "$(scripts/test-server)"          # or OSTREL_DB_* of another server
//   bench_server [products | --million]    (default 100000)
//
// Without OSTREL_DB_HOST it says so and ends.
#include "BenchData.h"
#include "BenchOrders.h"
#include "BenchServer.h"
#include "BenchSupport.h"
#include "data/Dados.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/Money.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenRegistry.h"
#include "sales/CaixaReceb.h"
#include "sales/Pedido.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <tuple>
#include <vector>

namespace {

using bench::medianMs;
using bench::number;

// ---------------------------------------------------------------- orders

// Orders 1 (the screen's) and 2 (libpq's), 200 lines each, open.
void addOpenOrders(db::Connection& c, int products)
{
    // Both orders and their 400 lines are committed together.
    db::Transaction t(c);
    for (int order = 1; order <= 2; ++order) {
        c.exec(QStringLiteral("INSERT INTO Pedido (Cod, CdCliente, Data, Concluido, Pago, Ativo, BaixaEstoque, VrDesconto, VrFrete) "
                              "VALUES (?1, 1, '2026-01-05 10:00:00', 0, 0, 1, 0, 0, 0)"),
               {qint64(order)});
        // Gives each line another product while there are at least 200 of them. With 100000
        // products, order 1 gets 1002 to 1201 and order 2 gets 2002 to 2201; the remainder plus 1
        // stays between 1 and the number of products.
        for (int l = 1; l <= 200; ++l)
            c.exec(QStringLiteral("INSERT INTO PedidoItens (CdPedido, CdItem, Qtd, VrUnitario, VrTotal) VALUES (?1, ?2, 1, 10000, 10000)"),
                   {qint64(order), qint64(1 + (order * 1000 + l) % products)});
    }
    t.commit();
}

// One line the raw way: the product by its code, the duplicate test, the
// insert, the sum and the order's update.
void rawLine(bench::RawServer& raw, int order, int cod, double qtd)
{
    // One query brings the key, both prices and the maker, so the later statements need no second
    // look at the product.
    PGresult* product = raw.exec("SELECT Reg, VrVenda, VrMinimo, CdFabricante FROM Produtos WHERE Cod = $1",
                                 {number(qint64(cod))});
    // An unknown code adds no line. The result is freed on this path too, as libpq leaves that to
    // the caller.
    if (PQntuples(product) == 0) {
        PQclear(product);
        return;
    }
    // PQgetvalue() points into the result, so the values are copied into byte arrays or numbers
    // before PQclear() frees it.
    const QByteArray reg = PQgetvalue(product, 0, 0);
    const db::Money price = db::Money::fromRaw(QByteArray(PQgetvalue(product, 0, 1)).toLongLong());
    // A NULL comes back from PQgetvalue() as an empty string, which toLongLong() turns into 0.
    const db::Money minimum = db::Money::fromRaw(QByteArray(PQgetvalue(product, 0, 2)).toLongLong());
    // PQgetvalue() can't tell NULL from empty text, so PQgetisnull() is asked first, and a missing
    // maker stays a null byte array.
    const QByteArray maker = PQgetisnull(product, 0, 3) ? QByteArray() : QByteArray(PQgetvalue(product, 0, 3));
    PQclear(product);
    const QByteArray o = number(qint64(order));
    // Any answer means the product is already on the order, and the order is left as it is.
    if (!raw.value("SELECT 1 FROM PedidoItens WHERE CdPedido = $1 AND CdItem = $2", {o, reg}).isEmpty())
        return;
    // The totals are worked out here rather than in SQL: a raw price of 10000 times 2.5 is sent as
    // 25000.
    raw.run("INSERT INTO PedidoItens (CdPedido, CdFatric, CdItem, Qtd, VrUnitario, VrTotal, VrTotalMin) "
            "VALUES ($1, $2, $3, $4, $5, $6, $7)",
            {o, maker, reg, number(qtd), number(price.raw()), number(price.times(qtd).raw()), number(minimum.times(qtd).raw())});
    // Summed after the insert, so that the new line counts. The 200 lines entered at the start
    // come to 2000000 on their own.
    const QByteArray sum = raw.value("SELECT SUM(VrTotal) FROM PedidoItens WHERE CdPedido = $1", {o});
    // The total uses the discount and freight already stored in the row, and $1 serves for both
    // columns.
    raw.run("UPDATE Pedido SET VrProdutos = $1, VrToral = $1 - VrDesconto + VrFrete WHERE Cod = $2", {sum, o});
}

// ---------------------------------------------------------------- receipts

constexpr int Lines = 50;
// The number of receipts on each side, so twice as many orders are paid by the end.
constexpr int Receipts = 15;

// The receipt's rows written with libpq in one transaction: the credit,
// each product's stock, each line's stamps and the order's flags.
void rawReceipt(bench::RawServer& raw, qint64 order)
{
    // The zeros and colons aren't format letters and pass through unchanged, giving the day at
    // midnight, such as 2026-01-05 00:00:00.
    const QByteArray today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8();
    const QByteArray o = number(order);
    // Without the explicit transaction PostgreSQL would commit each statement by itself: 100
    // updates for 50 lines, besides the credit and the order.
    raw.run("BEGIN");
    // The document number is the order's key filled with zeros to five digits: 42 becomes 00042,
    // while a longer number is kept whole.
    raw.run("INSERT INTO Caixa (Data, Doc, Historico, Obs, Conta1, Conta2, Conta3, CdFormaPagto, "
            "CdTipo, Credito, Ok) VALUES ($1, $2, 'Mercearia São José', 'Vendas', 4, 12, 31, 1, 2, 1234500, 0)",
            {today, QStringLiteral("%1").arg(order, 5, 10, QLatin1Char('0')).toUtf8()});
    PGresult* lines = raw.exec("SELECT Cod, CdItem, Qtd FROM PedidoItens WHERE CdPedido = $1", {o});
    // The lines are copied out so that the result can be freed before the updates start.
    std::vector<std::tuple<QByteArray, QByteArray, QByteArray>> rows;
    for (int r = 0; r < PQntuples(lines); ++r)
        rows.emplace_back(PQgetvalue(lines, r, 0), PQgetvalue(lines, r, 1), PQgetvalue(lines, r, 2));
    PQclear(lines);
    for (const auto& [cod, item, qtd] : rows) {
        // In an UPDATE the right-hand sides see the row's old values, so the subtraction is
        // written out in each column. With 10 in stock and 4 sold, QtdEstoque becomes 6, VrTotal
        // becomes 6 times VrVenda, and EstoqMin becomes 1 if QtdEstoqMin is above 6. The cast
        // turns the comparison into 1 or 0.
        raw.run("UPDATE Produtos SET QtdEstoque = QtdEstoque - $2, VrTotal = VrVenda * (QtdEstoque - $2), "
                "EstoqMin = (QtdEstoqMin > QtdEstoque - $2)::integer WHERE Reg = $1",
                {item, qtd});
        raw.run("UPDATE PedidoItens SET CdCliente = 5, CdVendedor = 3, Data = $2, BaixaEstoque = 1 "
                "WHERE Cod = $1",
                {cod, today});
    }
    // Marks the order paid and its stock as taken; the count at the end of main() relies on Pago.
    raw.run("UPDATE Pedido SET Pago = 1, Ativo = 0, BaixaEstoque = 1 WHERE Cod = $1", {o});
    raw.run("COMMIT");
}

} // namespace

// Prepares one server database that both sides work on, then measures four jobs in turn. The order
// matters: the list must be open for the save, and the orders are entered after those two are
// done.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A missing server ends the run with 0, so it doesn't count as a failure.
    const std::optional<db::ServerSettings> server = bench::serverFromEnvironment();
    if (!server) {
        std::printf("no server: set OSTREL_DB_HOST, OSTREL_DB_PORT, OSTREL_DB_USER and OSTREL_DB_PASSWORD "
                    "(eval $(scripts/test-server))\n");
        return 0;
    }
    const int products = bench::productsArgument(argc, argv, 100000, 1000);
    QTemporaryDir dir;
    const QString password = QStringLiteral("bench");
    const QString file = bench::productDatabase(dir.path(), products);
    // Declared before the raw connection and the data module, so both of those are destroyed
    // first.
    bench::ServerDatabase database(*server, file, password, products);
    bench::RawServer raw(*server, database.name());
    std::printf("server %s:%d, database %s: %d products\n\n", qPrintable(server->host), server->port,
                qPrintable(database.name()), products);

    db::DatabaseSettings settings;
    settings.folder = dir.path();
    settings.password = password;
    settings.server = database.settings();
    // Answers the screens' questions, since nobody is there to do so in an offscreen run. It is
    // declared before the scope that refers to it, and so outlives it.
    bench::AnswerYes yes;
    ui::ScopedMessageService scoped(yes);
    TTab tab(settings);
    db::Connection& c = *tab.ADOConnection1;
    // The settings name a local folder as well as the server, so this makes sure that the figures
    // are the server's before anything is timed.
    if (!c.isOpen() || !c.isServer()) {
        std::fprintf(stderr, "the data module did not open the server's database\n");
        return 1;
    }

    // ------------------------------------------------------------ list open
    db::Dataset list(&c);
    list.setTableName(QStringLiteral("Produtos"));
    list.setIndexFieldNames(QStringLiteral("Nome"));
    list.open(); // warms the server's cache for both sides
    list.close();
    const int runs = 7;
    const double rawOpen = medianMs(runs, [&] { raw.readAll("SELECT * FROM Produtos ORDER BY Nome"); });
    // The list is still open after each run, so closing it is part of the measured time.
    const double opened = medianMs(runs, [&] {
        list.close();
        list.open();
    });
    std::printf("open all products in name order\n");
    std::printf("  libpq reading the SELECT      : %8.1f ms\n", rawOpen);
    std::printf("  dataset open                  : %8.1f ms  (%.2f x raw; target <= 2 x)\n\n", opened, opened / rawOpen);

    // ------------------------------------------------------ single-row save
    list.first();
    int step = 0;
    // The rising counter gives each post a value different from the one before, so there is a
    // change to write.
    const double save = medianMs(101, [&] {
        list.edit();
        list.field(QStringLiteral("QtdEstoque")).setFloat(double(++step));
        list.post();
    });
    // Taken from the row just saved, so that libpq updates that same row; the counter simply runs
    // on.
    const QByteArray firstReg = number(list.field(QStringLiteral("Reg")).value().toInt());
    const double rawSave = medianMs(101, [&] {
        raw.run("UPDATE Produtos SET QtdEstoque = $1 WHERE Reg = $2", {number(double(++step)), firstReg});
    });
    std::printf("single-row save (edit, post)    : %8.3f ms  (libpq UPDATE %.3f ms)\n\n", save, rawSave);
    list.close();

    // ------------------------------------------------------------ line added
    addOpenOrders(c, products);
    // Created without a parent, and therefore deleted by hand after the loop.
    auto* order = new TFPedido;
    order->TbPedido->first(); // order 1, 200 lines
    std::vector<double> lineTimes, rawLineTimes;
    QElapsedTimer timer;
    for (int i = 0; i < 100; ++i) {
        // Steps through the products 37 at a time and wraps at the end of their range. With 100000
        // products the codes are 120001, 120038, 120075 and so on, with no repeats in 100 rounds.
        const int cod = 100000 + 1 + (products / 5 + i * 37) % products;
        timer.start();
        order->TbPedidoItens->append();
        // The lookup comes first: it yields the key for CdItem and leaves the product in
        // QryProdutos, where the price is read.
        const db::Value reg = order->locateProductByCode(QString::number(cod));
        order->TbPedidoItens->field(QStringLiteral("CdItem")).setValue(reg);
        order->TbPedidoItens->field(QStringLiteral("VrUnitario")).setMoney(order->QryProdutos->field(QStringLiteral("VrVenda")).asMoney());
        // The same test that rawLine() makes with a SELECT, so both sides do comparable work.
        if (!order->isDuplicate(reg)) {
            order->TbPedidoItens->field(QStringLiteral("Qtd")).setFloat(2.5);
            order->saveLine();
        }
        lineTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.start();
        // The same code and quantity go to order 2, so both orders grow alike from round to round.
        rawLine(raw, 2, cod, 2.5);
        rawLineTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const double line = bench::medianMs(lineTimes), rawLineMs = bench::medianMs(rawLineTimes);
    std::printf("adding a line to an order of 200 (code lookup, duplicate check, save, totals), median of 100\n");
    std::printf("  libpq                         : %8.3f ms\n", rawLineMs);
    std::printf("  order screen                  : %8.3f ms  (%.2f x raw)\n\n", line, line / rawLineMs);
    delete order;

    // --------------------------------------------------------------- receipt
    ui::screens().reset();
    ui::screens().add<TFCaixaReceb>();
    auto* receipts = ui::screens().open<TFCaixaReceb>();
    std::vector<double> receiptTimes, rawReceiptTimes;
    for (int run = 0; run < Receipts; ++run) {
        // The two sides pass different numbers, 0 to 14 here and 1000 to 1014 below. Entering the
        // order is outside the timer.
        bench::addConcludedOrder(c, products, run, Lines);
        // The order was entered without the screen's doing, so the screen reads again before it
        // can receive it. This isn't timed.
        receipts->refresh();
        timer.start();
        receipts->receive();
        receiptTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
        const qint64 other = bench::addConcludedOrder(c, products, run + 1000, Lines);
        timer.start();
        rawReceipt(raw, other);
        rawReceiptTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    // The screen pointer isn't used after this.
    ui::screens().reset();
    // Counts the paid orders of both sides, 2 x 15 = 30. The two orders of the line test were
    // entered with Pago 0. Any other count means that one side skipped work, and its times are
    // then not printed.
    const qint64 received = c.scalar(QStringLiteral("SELECT count(*) FROM Pedido WHERE Pago = ?1"), {qint64(1)}).toInt();
    if (received != 2 * Receipts) {
        std::fprintf(stderr, "expected %d orders received, found %lld\n", 2 * Receipts, received);
        return 1;
    }
    const double receipt = bench::medianMs(receiptTimes), rawReceiptMs = bench::medianMs(rawReceiptTimes);
    std::printf("receipt of an order of %d lines, median of %d\n", Lines, Receipts);
    std::printf("  libpq, one transaction        : %8.3f ms\n", rawReceiptMs);
    std::printf("  receipt screen                : %8.3f ms  (%.2f x raw)\n\n", receipt, receipt / rawReceiptMs);

    // Each figure divides the program's median by libpq's, so 1.00 would be level.
    std::printf("list open (servidor): %.2f x raw\n", opened / rawOpen);
    std::printf("single-row save (servidor): %.2f x raw\n", save / rawSave);
    std::printf("line added (servidor): %.2f x raw\n", line / rawLineMs);
    std::printf("receipt (servidor): %.2f x raw\n", receipt / rawReceiptMs);
    return 0;
}
