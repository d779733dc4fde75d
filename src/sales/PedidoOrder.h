#pragma once

#include "platform/db/values/Money.h"
#include "platform/db/values/Value.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace db {
class Connection;
class Dataset;
} // namespace db

// The rules of the order screen (TFPedido) over its rows, without widgets:
// it owns the screen's datasets and does the order's work; the screen
// builds the layout, wires events and keys, shows the messages and moves
// the focus. The rules are tested directly on a database
// (tests/sales/PedidoOrderTest.cpp).
//
// This is the pattern for every screen with rules over several rows
// (purchases, cash closing, payables): a class beside the screen that owns
// the datasets under the component names, set up in its constructor with
// their save rules (beforePost), and whose methods are the screen's actions
// without the questions and the focus. Methods that could go wrong for the
// operator's reasons say so in what they return; errors of the data layer
// reach the caller.
//
// An order (Pedido) is open while Concluido is false: the shop's quotes
// are its open orders. A line (PedidoItens) holds its product by Reg
// (CdItem); an order has at most one line per product. Saving a line sets
// VrTotal = VrUnitario x Qtd and VrTotalMin = VrMinimo x Qtd (four
// decimals, ties to even); saving the order sets VrProdutos to the sum of
// its lines and VrToral = VrProdutos - VrDesconto + VrFrete.
class PedidoOrder : public QObject
{
    Q_OBJECT

public:
    explicit PedidoOrder(db::Connection* connection, QObject* parent = nullptr);

    // The current date and time as an order stores it, to the second.
    static QDateTime nowToTheSecond();
    // The moment new and concluded orders are stamped with: by default
    // nowToTheSecond(); the demo shop sets the days it simulates.
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

    // The datasets, in the order the screen opens them.
    QList<db::Dataset*> datasets() const;
    void closeAll();

    // The current order and its lines. followOrder() reads the lines of
    // the current order when another one became current (true then); an
    // order not numbered yet has none.
    bool followOrder();
    void reloadLines();
    int lineCount() const;

    // Products: the list (QryProdutos, in name order) made current on the
    // product with this Reg, or on the first product (by Reg) of an
    // operator's code, whose Reg is returned (null when none has it).
    bool locateProduct(const db::Value& reg);
    db::Value locateProductByCode(const QString& code);
    // The products whose names contain (or start with) text, as typed:
    // '%' and '_' in it are no wildcards; releaseProducts() lists them all
    // again, reading them only when a search narrowed them.
    void listProducts(const QString& text, bool startsWith);
    void releaseProducts();
    // The product lists read again, whole.
    void reloadProducts();
    // Products saved elsewhere (their Reg): the screen's list and the lines'
    // products read those rows again; none named, both are read again whole.
    void refreshProducts(const QList<db::Value>& products);

    // Whether the current order already has a line of the product with
    // this Reg: true, and then a line being entered is dropped and the
    // existing one made current.
    bool isDuplicate(const db::Value& reg);

    // Totals: the sum of the current order's lines as the file has them,
    // set into the order being saved; recomputeTotals() saves the order
    // with what its boxes hold, which sets them.
    db::Money sumOfLines();
    void applyTotals();
    void recomputeTotals();

    // A new open order for this customer, saved at once, with today's
    // date; newOrder() takes the newest order instead when it has no
    // lines, and otherwise makes one for customer 1.
    void insertOrder(const db::Value& customer);
    void newOrder();

    // Line entry: the product's price into the line being entered; what
    // keeps a line from being saved; saving it (product's manufacturer and
    // price, then the order's totals).
    void setLinePrice();
    enum class LineProblem { None, NoQuantity, NoProduct };
    LineProblem lineProblem() const;
    void saveLine();
    void cancelLine();
    bool canRemoveLine() const;
    void removeLine();
    // A line of the current product of the list with this quantity, in the
    // current order (one made for customer 1 when there is none), saved
    // with the order's totals. The caller checks duplicates first.
    void addProductLine(double qtd);

    // "Concluir Pedido": every line's profit VrLuc = VrTotal - VrUltCp x Qtd
    // from the product's purchase price as the file has it now, then the
    // order stamped with the time and concluded, in one transaction; the
    // lines shown are then the next open order's. A line whose product is
    // gone keeps the profit it had.
    bool canConclude() const;
    void conclude();
    // "Remover Orçamento": the current order with its lines, in one
    // transaction; the next open order becomes current.
    bool hasOrder() const;
    void removeCurrentOrder();

    // Customers: those whose column holds text as the operator asks (as
    // typed, '%' and '_' no wildcards), or all of them.
    enum class TextMatch { Contains, StartsWith, EndsWith, Word };
    void searchCustomers(const QString& column, const QString& text, TextMatch match);
    void allCustomers();
    void reloadCustomers();
    // A new order for the current customer of the search.
    bool orderForCustomer();

    db::Dataset* TbPedido;
    db::Dataset* TbPedidoItens;
    db::Dataset* QryItens;
    db::Dataset* QrySumPedido;
    db::Dataset* QryProdutos;
    // The products of the current order's saved lines (Reg, Cod, Nome),
    // where the lines' Nome_Item and Cod_Prod look first, then in
    // QryProdutos: the few rows in use rather than the shared table of
    // every product.
    db::Dataset* QryProdutosItens;
    db::Dataset* QryClientes;
    db::Dataset* TbVendedor;
    db::Dataset* TbFormaPagto;
    db::Dataset* TbPedidoSituacao;

private:
    void setUpOrders(db::Connection* connection);
    void setUpLines(db::Connection* connection);
    void setUpLists(db::Connection* connection);
    bool locateProduct(const db::Value& reg, const db::Value& name);
    void refreshProductsOfLines();
    void writeConclusion();
    void setLineProfit();

    db::Connection* connection_;
    std::function<QDateTime()> clock_ = &PedidoOrder::nowToTheSecond;
    db::Value linesOrder_;          // the order whose lines TbPedidoItens holds
};
