#pragma once

#include <QDate>
#include <QObject>

class TTab;

namespace db {
class DataSource;
class Dataset;
} // namespace db

// The writes of a cash receipt of a sale, without widgets: the receipt
// screen (TFCaixaReceb) shows these datasets and asks for the work, with
// today's date; the demo shop uses them with the days it simulates.
//
// TbPedido holds the concluded orders awaiting payment with their
// customer's name, payment form and salesperson's three accounts;
// TbPedidoItens the current order's lines.
//
// receive() is one transaction: the cash credit in the shared TbCaixa
// (booked under the salesperson's three accounts), each product's stock
// written off relative to the stock stored then (data::StockChange: its
// stock value and low-stock flag follow; stock may go negative), so that a
// sale or a purchase of another terminal is never written over, each line
// stamped with the order's customer and salesperson, the receipt's date and
// its stock written off, and the order marked paid and no longer active.
// If any step fails nothing of it remains and the order stays current.
// Once done, the data module tells the screens which products changed. The
// checks of what may be received are the caller's.
class SalesReceipt : public QObject
{
    Q_OBJECT

public:
    SalesReceipt(TTab& tab, QObject* parent = nullptr);

    // The receipt of the current order of TbPedido on date.
    void receive(const QDate& date);

    db::Dataset* TbPedido;
    db::DataSource* dsPedido;
    db::Dataset* TbPedidoItens;
    db::DataSource* dsPedidoItens;

private:
    TTab& tab_;
};
