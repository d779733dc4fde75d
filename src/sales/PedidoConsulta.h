#pragma once

#include "platform/ui/Screen.h"

class QPushButton;

namespace db {
class DataSource;
class Dataset;
} // namespace db

namespace widgets {
class DbEdit;
class DbGrid;
} // namespace widgets

class PeriodBox;

// The order consultation ("Pedido Consulta"): the received orders concluded
// in a period (its last day whole), in date order, with the lines of the
// current one, and "Total do Perido", the sum of the orders listed.
// "Imprimir" previews the banded quote of the current order with the
// salesperson's full name. Nothing is changed here.
class TFPedidoConsulta : public ui::Screen
{
    Q_OBJECT

public:
    explicit TFPedidoConsulta(QWidget* parent = nullptr);

    // "Consultar" and "Imprimir"; errors reach the caller.
    void consult();
    void printQuote();

    db::Dataset* TbPedido;
    db::Dataset* QryProdutosItens;
    db::Dataset* TbPedidoItens;
    db::Dataset* QryTotal;
    db::DataSource* dsPedido;
    db::DataSource* dsPedidoItens;
    db::DataSource* dsTotal;

    PeriodBox* Period;
    widgets::DbGrid* DbGridPedido;
    widgets::DbGrid* DbGridItens;
    widgets::DbEdit* DbEditTotal;
    QPushButton* ButImprimir;
};
