#pragma once

#include "platform/ui/Screen.h"

#include <memory>

class ProductList;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class DataSource;
class Dataset;
} // namespace db

namespace widgets {
class DbGrid;
class DbNavigator;
class DbText;
} // namespace widgets

// The product consultation ("Produtos- Consultas"): products found by
// code ("Codigo ?"), by the start of the name ("Nome ?", which moves in
// the list) or by a word in the name ("Listar"), with their manufacturer,
// unit, sale price and stock. It changes nothing. F7 performs "Liberar".
class TFProdutosCons : public ui::Screen
{
    Q_OBJECT

public:
    explicit TFProdutosCons(QWidget* parent = nullptr);
    ~TFProdutosCons() override;

    void list();    // "Listar"
    void release(); // "Liberar", F7

    db::Dataset* QryProdutos;
    db::DataSource* dsProdutos;

    QLineEdit* EditCodigo;
    QLineEdit* EditNome;
    QLineEdit* EditPesquisa;
    QPushButton* ButListar;
    QPushButton* ButLiberar;
    widgets::DbText* DBTextNome;
    widgets::DbGrid* DBGrid1;
    QLabel* PanelContador;
    widgets::DbNavigator* DbNavigator1;

protected:
    void closingSteps() override;

private:
    void showCount();

    std::unique_ptr<ProductList> list_;
};
