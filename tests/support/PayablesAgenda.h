#pragma once

#include "platform/db/engine/Connection.h"

#include <QString>

// The registers the instalments of the payables tests refer to: creditors
// 7 "Distribuidora Sul" and 8 "Papelaria Central"; accounts 4 "Despesas"
// (12 "Fornecedores" with 30 "Mercadorias" and 31 "Embalagens", 13
// "Impostos") and 5 "Pessoal" (14 "Salários"); payment forms 2 "Boleto"
// and 3 "Dinheiro".
inline void seedPayablesRegisters(db::Connection& c)
{
    c.exec(QStringLiteral(
        "INSERT INTO Cedente (Cod, Nome, Ativo, Fornecedor) VALUES (7, 'Distribuidora Sul', 1, 1), (8, 'Papelaria Central', 1, 0);"
        "INSERT INTO Conta1 (Cod, Nome, Ativo, CdTipo) VALUES (4, 'Despesas', 1, 3), (5, 'Pessoal', 1, 3);"
        "INSERT INTO Conta2 (Cod, Nome, CDConta1, Ativo, CdTipo) VALUES (12, 'Fornecedores', 4, 1, 3), "
        "(13, 'Impostos', 4, 1, 3), (14, 'Salários', 5, 1, 3);"
        "INSERT INTO Conta3 (Cod, Nome, CdConta2, Ativo, CdTipo) VALUES (30, 'Mercadorias', 12, 1, 3), "
        "(31, 'Embalagens', 12, 1, 3);"
        "INSERT INTO FormaPagto (Cod, CdTipo, Nome, Ativo) VALUES (2, 3, 'Boleto', 1), (3, 1, 'Dinheiro', 1);"));
}

// Instalments around 2028, a leap year (totals are Valor + Juros - Desconto):
//   206  7  31/12/2027  pending     40,00  4/12/30
//   201  7  31/01/2028  pending    100,00  4/12/30
//   202  7  28/02/2028  paid       105,00  4/12/30 (100 + 10 - 5), paid 27/02/2028
//   203  8  29/02/2028  pending  1.234,50  4/13/0, due at 15:00 (the last day wholly counts)
//   204  7  31/03/2028  paid        52,00  4/12/31 (50 + 3 - 1), paid 30/03/2028
//   205  8  01/01/2029  pending     70,00  5/14/0
// In 2028: 1.491,50 in all, 1.334,50 pending, 157,00 paid; February
// 1.339,50.
inline void seedAgenda2028(db::Connection& c)
{
    c.exec(QStringLiteral(
        "INSERT INTO Pagtos (Reg, Doc, CdCedente, CdConta1, CdConta2, CdConta3, CdForPgto, Parcela, Valor, Juros, Desconto, "
        "DataReg, DataVcto, DataPgto, PgtoOk, Obs) VALUES "
        "(206, 'NF300', 7, 4, 12, 30, 2, '1/1', 40, NULL, NULL, '2027-11-01 00:00:00', '2027-12-31 00:00:00', NULL, 0, ''), "
        "(201, 'NF301', 7, 4, 12, 30, 2, '1/4', 100, NULL, NULL, '2027-12-01 00:00:00', '2028-01-31 00:00:00', NULL, 0, 'Compra'), "
        "(202, 'NF301', 7, 4, 12, 30, 2, '2/4', 100, 10, 5, '2027-12-01 00:00:00', '2028-02-28 00:00:00', "
        "'2028-02-27 00:00:00', 1, 'Paga com juros'), "
        "(203, 'AL02', 8, 4, 13, 0, 3, '1/1', 1234.5, NULL, NULL, '2027-12-01 00:00:00', '2028-02-29 15:00:00', NULL, 0, 'Aluguel'), "
        "(204, 'NF301', 7, 4, 12, 31, 2, '4/4', 50, 3, 1, '2027-12-01 00:00:00', '2028-03-31 00:00:00', "
        "'2028-03-30 00:00:00', 1, ''), "
        "(205, 'FP01', 8, 5, 14, 0, 3, '1/1', 70, NULL, NULL, '2027-12-01 00:00:00', '2029-01-01 00:00:00', NULL, 0, '')"));
}
