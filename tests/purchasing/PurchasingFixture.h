#pragma once

// The shop's purchasing data for the tests: a supplier, products and
// purchases written straight into a new database.
#include "data/Dados.h"
#include "data/NewDatabase.h"
#include "platform/db/engine/Connection.h"
#include "support/Printers.h"
#include "support/ShopFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace purchasing_test {

inline constexpr qint64 Supplier = 7;

// Money as the file keeps it (ten-thousandths) from reais.
inline qint64 raw(double reais)
{
    return db::Money::fromDouble(reais).raw();
}

inline void addSupplier(db::Connection& c)
{
    c.exec(QStringLiteral("INSERT INTO Cedente (Cod, Nome, Ativo, Contato, Fone, Fornecedor) "
                          "VALUES (?1, 'Distribuidora Sul', 1, 'Paulo Reis', '(51) 3333-4444', 1)"),
           {Supplier});
}

// A product with its stock and minimum; the sale price 5,00.
inline void addProduct(db::Connection& c, qint64 reg, qint64 cod, const QString& name, double stock = 0,
                       double minimum = 0)
{
    c.exec(QStringLiteral("INSERT INTO Produtos (Reg, Cod, Nome, Unid, QtdEstoque, VrVenda, VrMinimo, VrTotal, "
                          "QtdEstoqMin, EstoqMin, Ativo, AtuEstok) VALUES (?1, ?2, ?3, 'UN', ?4, 50000, 40000, ?5, ?6, ?7, 1, 0)"),
           {reg, cod, name, stock, qint64(stock * 50000), minimum, qint64(minimum > stock)});
}

// A waiting purchase of the supplier; its number.
inline qint64 addPurchase(db::Connection& c, const QString& date = QStringLiteral("2026-12-18 00:00:00"))
{
    c.exec(QStringLiteral("INSERT INTO Compras (CdCedente, Data, Doc, Valor, Estok) VALUES (?1, ?2, 'NF 4521', 1000000, 0)"),
           {Supplier, date});
    return c.lastInsertId();
}

inline void addLine(db::Connection& c, qint64 purchase, qint64 item, double qtd, double cost, double sale, double minimum)
{
    c.exec(QStringLiteral("INSERT INTO ComprasItens (CdCompra, CdItem, Qtd, VrUnit, VrVenda, VrMin, VrTotal) "
                          "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"),
           {purchase, item, qtd, raw(cost), raw(sale), raw(minimum), db::Money::fromDouble(cost).times(qtd).raw()});
}

inline void setMarkups(db::Connection& c, double sale, double minimum)
{
    c.exec(QStringLiteral("UPDATE Config SET IndeceVrVenda = ?1, IndeceVrMinimo = ?2"), {raw(sale), raw(minimum)});
}

// A new shop database with its data module, no window.
class PurchasingData : public ShopTest
{
protected:
    // A product's columns joined by '|'.
    QString product(qint64 reg, const QString& columns)
    {
        // One column reads as sql() reads a value, several as text joined.
        const QString query = QStringLiteral("SELECT %1 FROM Produtos WHERE Reg = ?1").arg(columns);
        return columns.contains(u',') ? joined(query, {reg}) : sql(query, {reg});
    }
};

} // namespace purchasing_test
