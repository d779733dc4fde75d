#pragma once

#include "platform/db/values/Money.h"
#include "platform/db/values/Value.h"

#include <QDate>
#include <QObject>
#include <QString>

class TTab;

namespace db {
class DataSource;
class Dataset;
} // namespace db

// The rules of the cash receipts of sales, without widgets: the receipt
// screen (TFCaixaReceb) shows these datasets, wires its buttons to the
// actions below and shows the change; the demo shop uses receive() with
// the days it simulates. The rules are tested directly on a database
// (tests/sales/SalesReceiptTest.cpp).
//
// TbPedido holds the concluded orders awaiting payment with their
// customer's name, payment form and salesperson's three accounts;
// TbPedidoItens the current order's lines, QryProdutosItens their products.
//
// receive() is one transaction: the cash credit in the shared TbCaixa
// (booked under the salesperson's three accounts), each product's stock
// written off relative to the stock stored then (data::StockChange: its
// stock value and low-stock flag follow; stock may go negative), so that a
// sale or a purchase of another terminal is never written over, each line
// stamped with the order's customer and salesperson, the receipt's date and
// its stock written off, and the order marked paid and no longer active.
// If any step fails nothing of it remains and the order stays current.
// Once done, the data module tells the screens which products changed.
//
// The operator's actions (returnOrder(), takePayment()) do nothing while no
// order is listed, ask their question through ui::messages() (any answer
// but "Sim" changes nothing), and refuse, before asking, a receipt that
// could never be written: an order without a salesperson (the credit has
// no accounts, the lines cannot be saved), or whose customer is gone or
// has a name wider than the credit's history.
class SalesReceipt : public QObject
{
    Q_OBJECT

public:
    SalesReceipt(TTab& tab, QObject* parent = nullptr);

    static const QString ReturnQuestion;
    static const QString ReceiveQuestion;

    bool hasOrder() const;
    // The orders and their lines read again (the refresh button).
    void refresh();

    // "Retornar Pedido": asked, the current order is open again (Concluido
    // false) and leaves the list; nothing else changes. True when done.
    bool returnOrder();

    // Why the current order cannot be received (empty when it can).
    QString refusalToReceive() const;
    // "Confirma Recebimento": the refusal told, or the question asked and
    // the receipt written on date. True when received.
    bool takePayment(const QDate& date);
    // The receipt of the current order of TbPedido on date, unasked and
    // unchecked.
    void receive(const QDate& date);

    // "Troco": what is handed back of paid for the current order (negative
    // when paid is short). Nothing of it is stored.
    db::Money change(db::Money paid) const;
    // Whether the amount paid starts again from nothing: true once each time
    // another order (or none) became current since the last call; the same
    // order read again keeps what was paid.
    bool paymentStartsOver();

    db::Dataset* TbPedido;
    db::DataSource* dsPedido;
    db::Dataset* QryProdutosItens;
    db::Dataset* TbPedidoItens;
    db::DataSource* dsPedidoItens;

private:
    TTab& tab_;
    db::Value paymentOrder_; // the order the amount paid belongs to
};
