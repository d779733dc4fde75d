// Adding a line to an order that already has 200 lines, with 100 000
// products in the database: the order screen's own calls (the product by
// its code, the duplicate check, the save, the totals) against the raw SQL
// the same work needs.
#include "BenchSupport.h"
#include "data/Dados.h"
#include "data/NewDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/ui/Messages.h"
#include "sales/Pedido.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using bench::medianMs;

namespace {

void fill(db::Connection& c, int products)
{
    db::Transaction t(c);
    db::Statement insert = c.prepare(QStringLiteral(
        "INSERT INTO Produtos (Reg, Cod, Nome, Unid, VrVenda, VrMinimo, CdFabricante, Ativo) VALUES (?, ?, ?, 'UN', ?, ?, 1, 1)"));
    for (int i = 1; i <= products; ++i) {
        insert.bind(1, db::Value(i));
        insert.bind(2, db::Value(100000 + i));
        insert.bind(3, db::Value(QStringLiteral("Produto %1").arg((i * 7919) % products, 6, 10, QLatin1Char('0'))));
        insert.bind(4, db::Value(qint64(10000 + i)));
        insert.bind(5, db::Value(qint64(5000 + i)));
        insert.run();
        insert.reset();
    }
    c.exec(QStringLiteral("INSERT INTO ProdutosFabric (Cod, Nome) VALUES (1, 'Fabricante')"));
    // Orders 1 (the screen's) and 2 (raw SQL's), 200 lines each.
    for (int order = 1; order <= 2; ++order) {
        c.exec(QStringLiteral("INSERT INTO Pedido (Cod, CdCliente, Data, Concluido, Pago, Ativo, BaixaEstoque, VrDesconto, VrFrete) "
                              "VALUES (%1, 1, '2026-01-05 10:00:00', 0, 0, 1, 0, 0, 0)").arg(order));
        for (int l = 1; l <= 200; ++l)
            c.exec(QStringLiteral("INSERT INTO PedidoItens (CdPedido, CdItem, Qtd, VrUnitario, VrTotal) VALUES (%1, %2, 1, 10000, 10000)")
                       .arg(order).arg(order * 1000 + l));
    }
    t.commit();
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
    const int products = argc > 1 ? std::max(5000, atoi(argv[1])) : 100000;
    const int added = 100;
    QTemporaryDir dir;
    db::DatabaseSettings settings;
    settings.folder = dir.path();
    settings.password = QStringLiteral("bench");
    data::createDatabase(settings.databasePath(), settings.password);
    ui::ScriptedMessages messages;
    ui::ScopedMessageService scoped(messages);
    TTab tab(settings);
    fill(*tab.ADOConnection1, products);

    QElapsedTimer opening;
    opening.start();
    auto* screen = new TFPedido;
    std::printf("order screen opened over %d products in %.0f ms\n", products, double(opening.elapsed()));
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
            const int cod = 100000 + products / 5 + next * 37;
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
        const double viaScreen = medianMs(screenTimes), raw = medianMs(rawTimes);
        std::printf("%s, median of %d\n", title, added);
        std::printf("  raw SQL                       : %8.3f ms\n", raw);
        std::printf("  order screen                  : %8.3f ms  (%.2f x raw; target <= 2 x)\n", viaScreen,
                    viaScreen / raw);
    };
    std::printf("adding a line (code lookup, duplicate check, save, totals)\n");
    measure("the screen not shown: the data path alone");
    screen->show(); // as the operator has it: tab F2 in front, its grids painting
    QApplication::processEvents();
    measure("the screen shown");
    std::printf("  lines now %d, messages %lld\n", screen->TbPedidoItens->recordCount(), qint64(messages.shown().size()));
    delete screen;
    return 0;
}
