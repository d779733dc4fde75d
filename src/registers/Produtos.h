#pragma once

#include "platform/ui/Screen.h"

class QLabel;
class QToolButton;

namespace db {
class DataSource;
class Dataset;
class Value;
} // namespace db

namespace widgets {
class DbCalcEdit;
class DbEdit;
class DbGrid;
class DbLookupComboBox;
class DbNavigator;
class DbText;
class LinkLabel;
class ScreenToolBar;
} // namespace widgets

// The products (table Produtos) in two views: a read-only list of every
// product in name order, and an edit row that holds the one product being
// created or changed (picked by a double click on the list). Prices, stock
// quantities and values are not edited here.
//
// Typing into "Nome" moves the list to the first product whose name sorts
// at or after the typed text. Saving writes the edit row, reads that one
// product of the list again by its key and makes it current, and tells the
// screens that list products (the purchase and order screens, where open)
// through the data module's productsSaved(). A code that is a barcode with
// a wrong check digit is asked about before it is saved. "Etiquetas"
// previews the barcode labels of the listed products.
// "Tipo +", "Fabricante +" and "Fornecedor +" open the product-type,
// manufacturer and creditor registers, which close with this screen.
class TFProdutos : public ui::Screen
{
    Q_OBJECT

public:
    explicit TFProdutos(QWidget* parent = nullptr);

    // Reads the supplier list again (on the data module's
    // suppliersChanged(), when the creditor screen closes).
    void reloadSuppliers();

    // The toolbar's actions; errors reach the caller.
    void newProduct();
    void cancel();
    void save();
    // "Etiquetas": the barcode labels of every product of the list.
    void printLabels();
    // The list's current product into the edit row, in editing.
    void editCurrent();
    // Opens this product in the edit row.
    void editProduct(const db::Value& reg);

    db::Dataset* QryProdutos; // the list
    db::DataSource* dsProdutos;
    db::Dataset* QryEdita; // the edit row
    db::DataSource* dsEdita;
    db::Dataset* QryFornecedor; // the suppliers
    db::DataSource* dsFornecedor;

    widgets::ScreenToolBar* ToolBar1;
    widgets::DbNavigator* DbNavigator1;
    QToolButton* ButNovo;
    QToolButton* ButCancelar;
    QToolButton* ButSalvar;
    QToolButton* ButSair;
    QToolButton* ButEtiquetas;
    widgets::DbText* DbTextNome; // the list's current name
    widgets::DbEdit* DbEditReg;
    widgets::DbEdit* DbEditCod;
    widgets::DbEdit* DbEditNome;
    widgets::DbEdit* DbEditUnid;
    widgets::LinkLabel* LabelTipo;
    widgets::DbLookupComboBox* DbLookupTipo;
    widgets::LinkLabel* LabelFabricante;
    widgets::DbLookupComboBox* DbLookupFabricante;
    widgets::LinkLabel* LabelFornecedor;
    widgets::DbLookupComboBox* DbLookupFornecedor;
    widgets::DbCalcEdit* DbCalcEstoqMin;
    widgets::DbGrid* DbGrid1;
    QLabel* PanelContador;

private:
    void searchName(const QString& text);
    void showCount();
};
