#pragma once

// Rows that several screen tests start from, written once: a customer, a
// salesperson with his cash accounts, a payment form, products and an order
// awaiting payment. Each is one SQL text for ProgramTest::exec().

#include <QString>

namespace seed {

// Customer 5, "Mercearia São José".
inline const QString customer = QStringLiteral("INSERT INTO Clientes (Cod, Nome, Ativo) VALUES (5, 'Mercearia São José', 1);");
// Salesperson 3, Carlos Lima ("CARLOS" on orders), whose receipts go to the
// accounts 4 / 12 / 31.
inline const QString salesperson = QStringLiteral(
    "INSERT INTO Vendedor (Cod, Nome, NomePedido, Conta1, Conta2, Conta3, Ativo) VALUES (3, 'Carlos Lima', 'CARLOS', 4, 12, 31, 1);");
// Payment form 2, "Dinheiro".
inline const QString cashPayment = QStringLiteral("INSERT INTO FormaPagto (Cod, CdTipo, Nome, Ativo) VALUES (2, 1, 'Dinheiro', 1);");
// Manufacturer 1, "Nestlé".
inline const QString nestle = QStringLiteral("INSERT INTO ProdutosFabric (Cod, Nome) VALUES (1, 'Nestlé');");
// Products in stock for receipts: Reg 10 Café (code 1001, 10 at 5,00, low
// stock at 8), 11 Açúcar (1002, 2 at 14,50), 12 Leite (1003, 20 at 4,50).
inline const QString receiptProducts = QStringLiteral(
    "INSERT INTO Produtos (Reg, Cod, Nome, QtdEstoque, VrVenda, VrTotal, QtdEstoqMin, EstoqMin, Ativo) VALUES "
    "(10, 1001, 'Café', 10, 50000, 500000, 8, 0, 1), (11, 1002, 'Açúcar', 2, 145000, 290000, 1, 0, 1), "
    "(12, 1003, 'Leite', 20, 45000, 900000, 1, 0, 1);");
// Order 42 of customer 5 by salesperson 3, concluded and awaiting payment
// in cash: 87,50 (its lines are the test's own).
inline const QString order42 = QStringLiteral(
    "INSERT INTO Pedido (Cod, CdCliente, CdVendedor, Data, VrProdutos, VrDesconto, VrFrete, VrToral, BaixaEstoque, "
    "CdSituacao, CdFormaPagto, DataVecto, Pago, Concluido, Ativo, CdTipo) VALUES "
    "(42, 5, 3, '2026-12-01 10:30:00', 875000, 0, 0, 875000, 0, 1, 2, '2026-12-10 00:00:00', 0, 1, 1, 1);");

} // namespace seed
