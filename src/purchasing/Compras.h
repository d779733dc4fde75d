#pragma once

#include "platform/db/values/Value.h"
#include "platform/ui/Screen.h"

#include <QList>

class ComprasPurchase;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace db {
class DataSource;
class Dataset;
} // namespace db

namespace widgets {
class DbCalcEdit;
class DbDateEdit;
class DbEdit;
class DbGrid;
class DbLookupComboBox;
class DbNavigator;
class LinkLabel;
class ScreenToolBar;
} // namespace widgets

// Purchases from suppliers ("Compras - Fornecedores"): the purchases
// waiting to be posted, the lines of the current one with their proposed
// prices, its printout, and "Lançar no Estoque", which posts it to stock
// and takes it off the list. The rules are ComprasPurchase's; this screen
// lays them out and wires the keys (Insert acts as "Novo Ittem").
//
// The whole toolbar is usable only while the purchase's header is not
// being edited; the line buttons follow the lines' state. The count panel
// and "TOTAL" follow the current purchase.
class TFCompras : public ui::Screen
{
    Q_OBJECT

public:
    explicit TFCompras(QWidget* parent = nullptr);

    // Reads the products named (all when none are) and the lines again (on
    // the data module's productsChanged(), after the other screens' changes).
    void reloadProducts(const QList<db::Value>& products = {});

    // The actions, as the buttons and keys perform them; errors reach the
    // caller.
    void newPurchase();  // "Nova Compra"
    void newLine();      // "Novo Ittem", Insert
    void saveLine();     // "Salvar", leaving "Valor Min Venda"
    void cancelLine();   // "Cancelar"
    void removeLine();   // "Remover Item"
    void postToStock();  // "Lançar no Estoque"
    void printPurchase(); // the print button

    ComprasPurchase* Purchase;
    db::Dataset* TbCompras;
    db::Dataset* TbComprasItens;
    db::Dataset* QrySum;
    db::DataSource* dsCompras;
    db::DataSource* dsComprasItens;
    db::DataSource* dsSum;

    widgets::DbGrid* DBGridCompras;
    widgets::ScreenToolBar* ToolBar1;
    QToolButton* ButNovaCompra;
    QToolButton* ButConsulta;
    widgets::DbNavigator* DbNavigatorItens;
    QToolButton* ButNovo;
    QToolButton* ButDelete;
    QToolButton* ButCancelar;
    QToolButton* ButSalvar;
    QToolButton* ButLancar;
    QToolButton* ButPagar;
    QToolButton* ButPrint;
    QToolButton* ButSair;

    QGroupBox* GroupFornecedor;
    widgets::DbEdit* DBEditCod;
    widgets::DbEdit* DBEditDoc;
    widgets::LinkLabel* LabelFornecedor;
    widgets::DbLookupComboBox* DBLookupFornecedor;
    widgets::DbDateEdit* DBDateData;
    widgets::DbCalcEdit* DBCalcValor;
    widgets::DbNavigator* DbNavigatorCompra;

    QGroupBox* GroupProdutos;
    QLineEdit* EditCodigo;
    widgets::LinkLabel* LabelProduto;
    widgets::DbLookupComboBox* DBLookupProduto;
    widgets::DbCalcEdit* DBCalcQtd;
    widgets::DbCalcEdit* DBCalcVrUnit;
    widgets::DbCalcEdit* DBCalcVrTotal;
    widgets::DbCalcEdit* DBCalcVrVenda;
    widgets::DbCalcEdit* DBCalcVrMin;
    widgets::DbGrid* DBGridItens;

    QLabel* PanelItens;
    widgets::DbCalcEdit* DBCalcIndiceVenda;
    widgets::DbCalcEdit* DBCalcIndiceMin;
    widgets::DbCalcEdit* DBCalcTotal;

protected:
    void closingSteps() override;

private:
    void followHeader();
    void showLineCount();
    void afterLinesChanged();
    void codeLeft();
    void unitCostLeft();
    void saveSettings();
};
