#pragma once

// Orders and lines written straight into a shop database for the sales
// consultations: each order in the state it names, each line with its
// receipt day (received lines only) and its profit.
#include "platform/db/engine/Connection.h"

#include <QString>

namespace salesrows {

enum class State { Quote, Concluded, Received };

// Customer 2 "Maria da Silva", salesperson 1 "Joana Pereira" (short name
// "JOANA"), payment form 1 "Dinheiro"; products 1 to 3 (codes 101 to 103,
// unit "UN", purchase prices 2,00, 3,00 and 2,50).
inline void addRegisters(db::Connection& c)
{
    c.exec(QStringLiteral("INSERT INTO Clientes (Cod, Nome, Ativo) VALUES (2, 'Maria da Silva', 1);"
                          "INSERT INTO Vendedor (Cod, Nome, NomePedido, Conta1, Conta2, Conta3, Ativo) "
                          "VALUES (1, 'Joana Pereira', 'JOANA', 1, 1, 1, 1);"
                          "INSERT INTO FormaPagto (Cod, CdTipo, Nome, Ativo) VALUES (1, 1, 'Dinheiro', 1);"
                          "INSERT INTO Produtos (Reg, Cod, Nome, Unid, VrVenda, VrUltCp, EstoqMin, Ativo) VALUES "
                          "(1, 101, 'Martelo', 'UN', 100000, 20000, 0, 1), (2, 102, 'Serrote', 'UN', 150000, 30000, 0, 1), "
                          "(3, 103, 'Trena', 'UN', 80000, 25000, 0, 1)"));
}

// An order dated at (YYYY-MM-DD HH:MM:SS) with its total and discount, in
// ten-thousandths; its number.
inline qint64 addOrder(db::Connection& c, State state, const QString& at, qint64 total, qint64 discount = 0)
{
    const bool concluded = state != State::Quote;
    const bool received = state == State::Received;
    c.exec(QStringLiteral("INSERT INTO Pedido (CdCliente, CdVendedor, CdFormaPagto, Data, VrProdutos, VrDesconto, VrFrete, "
                          "VrToral, CdSituacao, Pago, BaixaEstoque, Concluido, Ativo, Contato, CdTipo) "
                          "VALUES (2, 1, 1, ?1, ?2 + ?3, ?3, 0, ?2, 1, ?4, ?4, ?5, ?6, 'Sr. Pedro', 1)"),
           {at, total, discount, received ? 1 : 0, concluded ? 1 : 0, received ? 0 : 1});
    return c.scalar(QStringLiteral("SELECT max(Cod) FROM Pedido")).toInt();
}

// A line of product reg; receivedOn empty for a line not received. Its key.
inline qint64 addLine(db::Connection& c, qint64 order, qint64 reg, double qtd, qint64 total, const QString& receivedOn = {},
                      const db::Value& profit = {})
{
    c.exec(QStringLiteral("INSERT INTO PedidoItens (CdPedido, CdCliente, CdVendedor, CdItem, Qtd, VrUnitario, VrTotal, "
                          "VrTotalMin, BaixaEstoque, Data, VrLuc) VALUES (?1, 2, 1, ?2, ?3, CAST(round(?4 / ?3) AS INTEGER), "
                          "?4, ?4, ?5, ?6, ?7)"),
           {order, reg, qtd, total, receivedOn.isEmpty() ? 0 : 1,
            receivedOn.isEmpty() ? db::Value() : db::Value(receivedOn + QStringLiteral(" 00:00:00")), profit});
    return c.scalar(QStringLiteral("SELECT max(Cod) FROM PedidoItens")).toInt();
}

} // namespace salesrows
