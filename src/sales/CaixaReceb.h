#pragma once

#include "platform/ui/Screen.h"

class QLabel;
class QToolButton;
class SalesReceipt;

namespace db {
class DataSource;
class Dataset;
} // namespace db

namespace widgets {
class CalcEdit;
class DbCalcEdit;
class DbGrid;
class DbText;
class ScreenToolBar;
} // namespace widgets

// Cash receipts of sales: the orders that are concluded and not yet paid,
// with the lines of the current one. The operator may type the amount
// handed over to see the change ("Valor Pago", "Troco"; nothing of it is
// stored), send the order back to the order screen ("Retornar Pedido"), or
// take its payment ("Confirma Recebimento").
//
// The rules are SalesReceipt's: what may be received, the questions, the
// receipt itself (one transaction, dated today: the cash credit, the stock
// written off, the lines stamped, the order paid; if any step fails
// nothing of it remains, in the file or on the screens, and the order
// stays listed) and the change. The screen lays them out and wires them.
//
// The lists are read when the screen opens and by refresh(); orders
// concluded or returned elsewhere meanwhile show after a refresh.
class TFCaixaReceb : public ui::Screen
{
    Q_OBJECT

public:
    explicit TFCaixaReceb(QWidget* parent = nullptr);

    // Reads the orders and their lines again (the refresh button).
    Q_INVOKABLE void refresh();

    // The toolbar's actions; errors reach the caller.
    void returnOrder();
    void receive();
    void startCalculator();

    db::Dataset* TbPedido;
    db::DataSource* dsPedido;
    db::Dataset* TbPedidoItens;
    db::DataSource* dsPedidoItens;

    widgets::ScreenToolBar* ToolBar1;
    QToolButton* ButAtualizar;
    QToolButton* ButCalculadora;
    QToolButton* ButConcluir; // "Retornar Pedido"
    QToolButton* ButSalvar;   // "Confirma Recebimento"
    QToolButton* ButSair;

    widgets::DbText* DbTextCliente;
    widgets::DbText* DbTextVendedor;
    widgets::DbText* DbTextData;
    widgets::DbText* DbTextFormaPagto;
    widgets::DbText* DbTextVencimento;
    widgets::DbCalcEdit* DbEditValorTotal;
    widgets::CalcEdit* EditValorPago;
    widgets::CalcEdit* EditTroco;
    widgets::DbGrid* DbGridPedido;
    widgets::DbGrid* DbGridItens;

private:
    void showChange();
    void clearPayment();

    SalesReceipt* receipt_;
};
