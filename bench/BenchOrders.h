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

} // namespace bench
