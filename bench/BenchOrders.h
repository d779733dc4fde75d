#pragma once

// Orders the receipt benchmarks receive, on either engine.
#include "platform/db/engine/Connection.h"

#include <QString>

namespace bench {

// A concluded, unpaid order of lines lines, for customer 5 and salesperson
// 3, over products spread by seed; returns its number.
inline qint64 addConcludedOrder(db::Connection& c, int products, int seed, int lines)
{
    db::Transaction t(c);
    c.exec(QStringLiteral("INSERT INTO Pedido (CdCliente, CdVendedor, Data, VrProdutos, VrDesconto, VrFrete, VrToral, BaixaEstoque, "
                          "CdSituacao, CdFormaPagto, DataVecto, Pago, Concluido, Ativo, CdTipo) "
                          "VALUES (5, 3, '2026-12-01 10:00:00', 1234500, 0, 0, 1234500, 0, 1, 1, '2026-12-10 00:00:00', 0, 1, 1, 1)"));
    const qint64 order = c.lastInsertId();
    for (int i = 0; i < lines; ++i)
        c.exec(QStringLiteral("INSERT INTO PedidoItens (CdPedido, CdVendedor, CdItem, Qtd, VrUnitario, VrTotal, VrTotalMin, BaixaEstoque) "
                              "VALUES (?1, 3, ?2, 2, 12345, 24690, 24690, 0)"),
               {order, qint64(1 + (seed * 7 + i * 13) % products)});
    t.commit();
    return order;
}

// An open order of 30 lines, as one an operator has on the order screen
// beside a receipt; returns its number.
inline qint64 addOpenOrder(db::Connection& c, int products)
{
    c.exec(QStringLiteral("INSERT INTO Pedido (CdCliente, CdVendedor, Data, Concluido, Pago, Ativo, BaixaEstoque, VrDesconto, VrFrete) "
                          "VALUES (5, 3, '2026-12-01 10:00:00', 0, 0, 1, 0, 0, 0)"));
    const qint64 open = c.lastInsertId();
    for (int i = 0; i < 30; ++i)
        c.exec(QStringLiteral("INSERT INTO PedidoItens (CdPedido, CdItem, Qtd, VrUnitario, VrTotal) VALUES (?1, ?2, 1, 100, 100)"),
               {open, qint64(1 + (i * 7919) % products)});
    return open;
}

} // namespace bench
