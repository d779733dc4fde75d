/*
 * Fills a shop database with one order ready to print, row by row through the caller's connection.
 * The shop's own data and the customer, salesperson, manufacturer and payment form go in first,
 * because the order and its lines carry their keys. Money is written as integers in
 * ten-thousandths, so 12345000 is 1.234,50.
 */
#pragma once

#include "platform/db/engine/Connection.h"

#include <QString>

// An order of the shop to print: customer "Maria da Silva" (contact "Sr.
// Pedro"), salesperson 1 "JOANA", payment form "Boleto 30 dias", and lines
// of "Produto 1", "Produto 2", ... (codes 1001, 1002, ..., unit "UN",
// manufacturer "Ferramentas Gerais do Brasil"), each 2 x 1.234,50 =
// 2.469,00, discount 10,00 and freight 5,50. Returns the order's number.
inline qint64 seedQuoteOrder(db::Connection& c, int lines)
{
    // With no WHERE this changes rows already in the table and adds none, so the shop's row must
    // exist beforehand.
    c.exec(QStringLiteral("UPDATE Ostrel SET Nome = 'Ferragens Boa Vista', Rodape = 'Rua das Flores, 12 - Centro', "
                          "Endereco = 'Rua das Flores, 12', Cidade = 'Curitiba', Fone = '(41) 3333-4444'"));
    c.exec(QStringLiteral("INSERT INTO Clientes (Nome, Ativo) VALUES ('Maria da Silva', 1)"));
    // The highest key is the row just inserted only while keys grow and nothing else inserts in
    // between; the later lookups rely on this too.
    const qint64 cliente = c.scalar(QStringLiteral("SELECT MAX(Cod) FROM Clientes")).toInt();
    c.exec(QStringLiteral("INSERT INTO Vendedor (Nome, NomePedido) VALUES ('Joana Pereira', 'JOANA')"));
    const qint64 vendedor = c.scalar(QStringLiteral("SELECT MAX(Cod) FROM Vendedor")).toInt();
    c.exec(QStringLiteral("INSERT INTO ProdutosFabric (Nome) VALUES ('Ferramentas Gerais do Brasil')"));
    const qint64 fabricante = c.scalar(QStringLiteral("SELECT MAX(Cod) FROM ProdutosFabric")).toInt();
    c.exec(QStringLiteral("INSERT INTO FormaPagto (Nome, CdTipo) VALUES ('Boleto 30 dias', 1)"));
    const qint64 forma = c.scalar(QStringLiteral("SELECT MAX(Cod) FROM FormaPagto")).toInt();
    // Widened before multiplying, since 87 lines would already overflow a 32-bit int. For 3 lines
    // this is 74070000 (7.407,00) and the total below 74025000 (7.402,50).
    const qint64 produtos = qint64(lines) * 24690000;
    const qint64 total = produtos - 100000 + 55000;
    c.exec(QStringLiteral("INSERT INTO Pedido (CdCliente, CdVendedor, Data, VrProdutos, VrDesconto, VrFrete, VrToral, "
                          "BaixaEstoque, CdSituacao, CdFormaPagto, DataVecto, Pago, LocalEntrega, Concluido, Ativo, "
                          "Contato, CdTipo) VALUES (?, ?, '2026-12-20 14:30:00', ?, 100000, 55000, ?, 0, 1, ?, "
                          "'2027-01-19 00:00:00', 0, 'Na loja', 0, 1, 'Sr. Pedro', 1)"),
           {db::Value(cliente), db::Value(vendedor), db::Value(produtos), db::Value(total), db::Value(forma)});
    const qint64 pedido = c.scalar(QStringLiteral("SELECT MAX(Cod) FROM Pedido")).toInt();
    for (int k = 1; k <= lines; ++k) {
        // Codes restart at 1001 on each call, so a second order in the same database repeats them.
        c.exec(QStringLiteral("INSERT INTO Produtos (Cod, Nome, Unid, VrVenda, VrMinimo, CdFabricante, EstoqMin, Ativo, "
                              "AtuEstok) VALUES (?, ?, 'UN', 12345000, 10000000, ?, 0, 1, 0)"),
               {db::Value(1000 + k), db::Value(QStringLiteral("Produto %1").arg(k)), db::Value(fabricante)});
        // The order line refers to the product by Reg, not by the code 1000 + k.
        const qint64 reg = c.scalar(QStringLiteral("SELECT MAX(Reg) FROM Produtos")).toInt();
        // The line total must stay equal to the factor used for produtos, or the order's header
        // and lines disagree.
        c.exec(QStringLiteral("INSERT INTO PedidoItens (CdPedido, CdCliente, CdVendedor, CdFatric, CdItem, Qtd, "
                              "VrUnitario, VrTotal, VrTotalMin, BaixaEstoque) VALUES (?, ?, ?, ?, ?, 2, 12345000, "
                              "24690000, 20000000, 0)"),
               {db::Value(pedido), db::Value(cliente), db::Value(vendedor), db::Value(fabricante), db::Value(reg)});
    }
    return pedido;
}
