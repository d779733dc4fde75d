#pragma once

#include "platform/ui/Screen.h"

class QPushButton;
class SalesSummary;
class PeriodBox;

namespace db {
class DataSource;
} // namespace db

namespace widgets {
class BarChart;
class CalcEdit;
class DbEdit;
class DbGrid;
} // namespace widgets

// The sales summary ("Resumo Vendas") of a period (its last day whole): the
// orders dated in it with "Total Descontos" and "Valor Total", the lines
// received in it with "Total Itens" and "Total Lucros", the net value
// (profits less discounts), and beside them the amounts received per day
// (per month over two months) as a bar chart. "Ver Itens" lists every line
// of the current order. F12 shows "Lucros", which recomputes the profit of
// the lines listed from the products' purchase prices (SalesSummary).
class TFResumoVendas : public ui::Screen
{
    Q_OBJECT

public:
    explicit TFResumoVendas(QWidget* parent = nullptr);

    // The actions, as the buttons perform them; errors reach the caller.
    void consult();          // "Consultar"
    void showOrderLines();   // "Ver Itens"
    void recomputeProfits(); // "Lucros"

    SalesSummary* Summary;
    db::DataSource* dsPedido;
    db::DataSource* dsPedidoItens;
    db::DataSource* dsTotal;
    db::DataSource* dsSumPedItem;

    PeriodBox* Period;
    widgets::DbGrid* DbGridPedido;
    QPushButton* ButVerItens;
    widgets::DbEdit* DbEditDescontos;
    widgets::DbEdit* DbEditValorTotal;
    widgets::DbGrid* DbGridItens;
    widgets::DbEdit* DbEditTotalItens;
    widgets::DbEdit* DbEditTotalLucros;
    widgets::CalcEdit* EditLiquido;
    QPushButton* ButLucros;
    widgets::BarChart* ChartVendas;

private:
    void showChart();
};
