// The order screen over a large product table: its opening time up to the
// screen shown and painted, against opening the datasets it shows (the
// screen's rules alone), its peak memory, adding a line to an order that already has 200 lines (the
// product by its code, the duplicate check, the save, the totals) against
// the raw SQL the same work needs (also with the screen's controls held
// back, which leaves the screen's data path alone), and saving one product
// on "Cadastro de Produtos" while the order screen is open against the raw
// UPDATE and one keyed read.
//
//   bench_pedido [products | --million]     (default 100000)
//
// With OSTREL_DB_HOST (and the other OSTREL_DB_* variables) naming a server,
// the line is added there as well, against libpq (BenchServerScreens.h).
#include "BenchData.h"
#include "BenchPaint.h"
#include "BenchServerScreens.h"
#include "BenchSupport.h"
#include "BenchShop.h"
#include "data/Dados.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/ui/Messages.h"
#include "platform/widgets/DbLookupComboBox.h"
#include "registers/Produtos.h"
#include "sales/Pedido.h"
#include "sales/PedidoOrder.h"
#include "shell/Menu.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <malloc.h>

namespace {

// Orders 1 (the screen's) and 2 (raw SQL's), 200 lines each.
void addOrders(db::Connection& c, int products)
{
    db::Transaction t(c);
    for (int order = 1; order <= 2; ++order) {
        c.exec(QStringLiteral("INSERT INTO Pedido (Cod, CdCliente, Data, Concluido, Pago, Ativo, BaixaEstoque, VrDesconto, VrFrete) "
                              "VALUES (%1, 1, '2026-01-05 10:00:00', 0, 0, 1, 0, 0, 0)").arg(order));
        for (int l = 1; l <= 200; ++l)
            c.exec(QStringLiteral("INSERT INTO PedidoItens (CdPedido, CdItem, Qtd, VrUnitario, VrTotal) VALUES (%1, %2, 1, 10000, 10000)")
                       .arg(order).arg(1 + (order * 1000 + l) % products));
    }
    t.commit();
}

// A product saved the raw way: its UPDATE and the one keyed read of the
// row that shows it again.
void rawProductSave(sqlite3* db, qint64 reg, double minimum)
{
    sqlite3_stmt* update = nullptr;
    sqlite3_stmt* read = nullptr;
    bench::check(db, sqlite3_prepare_v2(db, "UPDATE Produtos SET QtdEstoqMin = ?2, EstoqMin = (?2 > QtdEstoque) WHERE Reg = ?1",
                                        -1, &update, nullptr));
    sqlite3_bind_int64(update, 1, reg);
    sqlite3_bind_double(update, 2, minimum);
    bench::check(db, sqlite3_step(update));
    sqlite3_finalize(update);
    bench::check(db, sqlite3_prepare_v2(db, "SELECT * FROM Produtos WHERE Reg = ?1", -1, &read, nullptr));
    sqlite3_bind_int64(read, 1, reg);
    volatile qint64 sink = 0;
    while (sqlite3_step(read) == SQLITE_ROW)
        for (int i = 0; i < sqlite3_column_count(read); ++i)
            sink = sink + sqlite3_column_bytes(read, i);
    sqlite3_finalize(read);
}

// One line the way raw SQL does it: the product by its code, the duplicate
// test, the insert, the sum and the order's update.
void rawLine(db::Connection& c, int order, int cod, double qtd)
{
    db::Statement product = c.prepare(QStringLiteral("SELECT Reg, VrVenda, VrMinimo, CdFabricante FROM Produtos WHERE Cod = ?"));
    product.bind(1, db::Value(cod));
    if (!product.step())
        return;
    const qint64 reg = product.intAt(0);
    const db::Money price = db::Money::fromRaw(product.intAt(1)), minimum = db::Money::fromRaw(product.intAt(2));
    const qint64 maker = product.intAt(3);
    product.reset();
    if (!c.scalar(QStringLiteral("SELECT 1 FROM PedidoItens WHERE CdPedido = ? AND CdItem = ?"), {db::Value(order), db::Value(reg)}).isNull())
        return;
    c.exec(QStringLiteral("INSERT INTO PedidoItens (CdPedido, CdFatric, CdItem, Qtd, VrUnitario, VrTotal, VrTotalMin) VALUES (?, ?, ?, ?, ?, ?, ?)"),
           {db::Value(order), db::Value(maker), db::Value(reg), db::Value(qtd), db::Value(price.raw()),
            db::Value(price.times(qtd).raw()), db::Value(minimum.times(qtd).raw())});
    const qint64 sum = c.scalar(QStringLiteral("SELECT SUM(VrTotal) FROM PedidoItens WHERE CdPedido = ?"), {db::Value(order)}).toInt();
    c.exec(QStringLiteral("UPDATE Pedido SET VrProdutos = ?, VrToral = ? - VrDesconto + VrFrete WHERE Cod = ?"),
           {db::Value(sum), db::Value(sum), db::Value(order)});
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int products = bench::productsArgument(argc, argv, 100000, 1000);
    const int added = 100;
    // With OSTREL_DB_HOST set, a line added on a server as well.
    std::unique_ptr<bench::ServerColumn> server;
    ui::ScriptedMessages messages;
    const bench::Shop shop(&messages, [&](const os::DatabaseSettings& settings) {
        const QString file = bench::productDatabase(settings.folder, products);
        server = bench::serverColumn(file, settings.password, products);
    });
    TTab& tab = *shop.tab;
    addOrders(*tab.ADOConnection1, products);
    const double columnBytes = bench::productColumnBytes(tab.ADOConnection1->handle());

    // The program's main window is up before any screen opens: what Qt
    // sets up once for the first window shown (fonts, style, painting) is
    // not the order screen's.
    TFMenu menu(shop.file(QStringLiteral("ostrel.ini")));
    menu.show();
    QApplication::processEvents();

    // The raw side of the opening: the datasets the screen shows, opened by
    // its rules without a widget, then closed again (the shared ones too);
    // the second time, when the engine's cache holds the pages as it does
    // for the screen after it.
    double datasetsMs = 0;
    for (int run = 0; run < 2; ++run) {
        PedidoOrder rules(tab.ADOConnection1);
        QElapsedTimer timer;
        timer.start();
        for (db::Dataset* dataset : rules.datasets())
            dataset->open();
        rules.followOrder();
        datasetsMs = double(timer.nsecsElapsed()) / 1e6;
        for (db::Dataset* dataset : rules.datasets())
            dataset->close();
    }
    // What they took goes back to the system, so that the screen's peak
    // below is its own.
    malloc_trim(0);

    const double before = bench::residentBytes();
    bench::restartPeak();
    QElapsedTimer opening;
    opening.start();
    auto* screen = new TFPedido;
    const double builtMs = double(opening.nsecsElapsed()) / 1e6;
    const double paintedMs = bench::shownAndPaintedMs(screen);
    const double openMs = builtMs + paintedMs;
    const double orderMemory = bench::peakBytes() - before;
    std::printf("the screen's datasets opened by its rules alone in %.0f ms\n", datasetsMs);
    std::printf("order screen built in %.0f ms, shown and painted in %.0f ms more\n", builtMs, paintedMs);
    std::printf("order screen opened over %d products in %.0f ms, peak memory %.1f MiB (product columns %.1f MiB)\n",
                products, openMs, orderMemory / bench::MiB, columnBytes / bench::MiB);
    {
        // The product list dropped down, as a click on "Produto" does.
        QElapsedTimer timer;
        timer.start();
        screen->DBLookupProduto->showPopup();
        QApplication::processEvents();
        const double droppedMs = double(timer.nsecsElapsed()) / 1e6;
        screen->DBLookupProduto->hidePopup();
        QApplication::processEvents();
        std::printf("the product list dropped down in %.0f ms\n", droppedMs);
    }
    screen->TbPedido->first(); // order 1, 200 lines
    std::printf("current order %lld with %d lines\n\n", screen->TbPedido->field(QStringLiteral("Cod")).asInteger(),
                screen->TbPedidoItens->recordCount());

    // The screen's calls, as "Código" and "Qtd" make them, and the raw SQL
    // of the same line on order 2, taken in turns so that both find the
    // database's pages in the same state (and both orders grow alike).
    int next = 0;
    const auto measure = [&](const char* title) {
        std::vector<double> screenTimes, rawTimes;
        QElapsedTimer timer;
        for (int i = 0; i < added; ++i, ++next) {
            // Codes spread over the whole table, however small.
            const int cod = 100000 + 1 + (products / 5 + next * 37) % products;
            timer.start();
            screen->TbPedidoItens->append();
            const db::Value reg = screen->locateProductByCode(QString::number(cod));
            screen->TbPedidoItens->field(QStringLiteral("CdItem")).setValue(reg);
            screen->TbPedidoItens->field(QStringLiteral("VrUnitario"))
                .setMoney(screen->QryProdutos->field(QStringLiteral("VrVenda")).asMoney());
            if (!screen->isDuplicate(reg)) {
                screen->TbPedidoItens->field(QStringLiteral("Qtd")).setFloat(2.5);
                screen->saveLine();
            }
            screenTimes.push_back(double(timer.nsecsElapsed()) / 1e6);

            timer.start();
            rawLine(*tab.ADOConnection1, 2, cod, 2.5);
            rawTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        const double viaScreen = bench::medianMs(screenTimes), raw = bench::medianMs(rawTimes);
        std::printf("%s, median of %d\n", title, added);
        std::printf("  raw SQL                       : %8.3f ms\n", raw);
        std::printf("  order screen                  : %8.3f ms  (%.2f x raw; target <= 1.5 x)\n", viaScreen,
                    viaScreen / raw);
        return viaScreen / raw;
    };
    std::printf("adding a line (code lookup, duplicate check, save, totals)\n");
    screen->hide();
    QApplication::processEvents();
    measure("the screen not shown: the data path alone");
    screen->show();
    QApplication::processEvents();
    // Shown above, as the operator has it: tab F2 in front, its grids painting.
    const double lineRatio = measure("the screen shown");
    // The same with every dataset of the line holding its controls back:
    // the screen's data path, without what its controls show.
    double heldRatio = 0;
    {
        db::HeldControls held{screen->TbPedidoItens, screen->TbPedido, screen->QryProdutos, screen->QryItens,
                              screen->QrySumPedido};
        heldRatio = measure("the screen shown, its controls held");
    }
    std::printf("  lines now %d, messages %lld\n\n", screen->TbPedidoItens->recordCount(), qint64(messages.shown().size()));

    // "Cadastro de Produtos" beside the order screen: a product picked on
    // its list, changed and saved; the order screen hears of it.
    const double registerBefore = bench::residentBytes();
    bench::restartPeak();
    auto* products_ = new TFProdutos;
    const double registerMemory = bench::peakBytes() - registerBefore;
    std::vector<double> saveTimes, rawSaveTimes;
    QElapsedTimer timer;
    for (int i = 0; i < 41; ++i) {
        const qint64 reg = 1 + (qint64(i) * 7919) % products;
        products_->QryProdutos->locate(QStringLiteral("Reg"), db::Value(reg));
        products_->editCurrent();
        timer.start();
        products_->QryEdita->field(QStringLiteral("QtdEstoqMin")).setFloat(double(i % 7));
        products_->save();
        saveTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.start();
        rawProductSave(tab.ADOConnection1->handle(), 1 + (qint64(i) * 104729) % products, double(i % 5));
        rawSaveTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const double saveMs = bench::medianMs(saveTimes), rawSaveMs = bench::medianMs(rawSaveTimes);
    std::printf("saving one product with the order screen open, median of %zu\n", saveTimes.size());
    std::printf("  raw UPDATE and keyed read     : %8.3f ms\n", rawSaveMs);
    std::printf("  product register              : %8.3f ms  (%.2f x raw; target <= 3 x)\n", saveMs, saveMs / rawSaveMs);
    std::printf("product register opened, peak memory %.1f MiB\n\n", registerMemory / bench::MiB);
    delete products_;
    delete screen;
    const double serverLineRatio = server ? bench::serverLineAdded(*server, shop.settings, products) : 0;

    std::printf("order screen open to shown and painted: %.0f ms\n", openMs);
    std::printf("order screen open: %.2f x raw (its datasets opened)\n", openMs / datasetsMs);
    std::printf("order screen memory: %.2f x product columns (%.0f MiB)\n", orderMemory / columnBytes, orderMemory / bench::MiB);
    std::printf("product register memory: %.2f x product columns (%.0f MiB)\n", registerMemory / columnBytes,
                registerMemory / bench::MiB);
    std::printf("line added: %.2f x raw\n", lineRatio);
    std::printf("line added, controls held: %.2f x raw\n", heldRatio);
    std::printf("product saved with the order screen open: %.2f x raw\n", saveMs / rawSaveMs);
    if (server)
        std::printf("line added (servidor): %.2f x raw\n", serverLineRatio);
    return 0;
}
