#pragma once

#include "platform/ui/Screen.h"

class QPushButton;

namespace db {
class DataSource;
class Dataset;
} // namespace db

namespace widgets {
class DbGrid;
class DbNavigator;
} // namespace widgets

// The purchase consultation ("Compras: Consultas"): every purchase, waiting
// or posted to stock, by date, with the lines of the current one, and its
// printout ("Relatório"). It changes nothing; it opens on the latest
// purchase.
class TFComprasCons : public ui::Screen
{
    Q_OBJECT

public:
    explicit TFComprasCons(QWidget* parent = nullptr);

    // "Relatório": the preview of the current purchase's printout.
    void printPurchase();

    db::Dataset* TbCompras;
    db::DataSource* dsCompras;
    db::Dataset* TbComprasItens;
    db::DataSource* dsComprasItens;
    db::Dataset* QryProdutos;

    widgets::DbNavigator* DbNavigatorCompras;
    QPushButton* ButRelatorio;
    widgets::DbGrid* DBGridCompras;
    widgets::DbNavigator* DbNavigatorItens;
    widgets::DbGrid* DBGridItens;

protected:
    void closingSteps() override;
};
