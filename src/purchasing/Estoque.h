#pragma once

#include "platform/ui/Screen.h"

#include <memory>

class EstoqueStock;
class ProductList;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace db {
class DataSource;
class Dataset;
} // namespace db

namespace widgets {
class DbCalcEdit;
class DbCheckBox;
class DbDateEdit;
class DbEdit;
class DbGrid;
class DbLookupComboBox;
class DbNavigator;
class DbText;
class LinkLabel;
class ScreenToolBar;
} // namespace widgets

// The stock ("Estoque"): the products with their stock, prices, last
// purchase and stock value, searched, narrowed and ordered; a product's
// data and quantity corrected by hand or a product added; and the stock
// count, a mark with its date on each product counted, which "< o >" and
// "< - >" list and "Limpar Conferencia Estoque" clears.
//
// Saving refuses a code another product has, naming it, asks about a
// barcode whose check digit is wrong, and sets the stock value and
// low-stock flag (EstoqueStock). The field "Valor Minimo de Venda" is the
// product's minimum sale price VrMinimo. F12 shows "Vr. Ult.Cp". The print
// button previews the barcode labels of the products listed
// (labels/LabelSheet). Closing asks the purchase and order screens to read
// their product lists again.
class TFEstoque : public ui::Screen
{
    Q_OBJECT

public:
    explicit TFEstoque(QWidget* parent = nullptr);
    ~TFEstoque() override;

    // The actions, as the buttons perform them; errors reach the caller.
    void newProduct();
    void cancel();
    void save();
    void list();            // "Listar"
    void listStartingWith(); // "Começa com"
    void release();         // "Liberar"
    void listLowStock();    // "Estoq. Baixo"
    void listCounted(bool counted); // "< o >", "< - >"
    void clearCount();      // "Limpar Conferencia Estoque"
    void fillLastPurchasePrices(); // "Vr. Ult.Cp"
    void printLabels();     // the print button: barcode labels of the listed products

    db::Dataset* QryProdutos;
    db::DataSource* dsProdutos;
    db::Dataset* QryFornec;
    db::DataSource* dsFornec;
    db::Dataset* QrySumEstokTotal;
    db::DataSource* dsSumEstokTotal;

    widgets::ScreenToolBar* ToolBar1;
    widgets::DbNavigator* DbNavigator1;
    QToolButton* ButNovo;
    QToolButton* ButCancelar;
    QToolButton* ButSalvar;
    QToolButton* ButPrint;
    QToolButton* ButSair;

    widgets::DbText* DBTextNome;
    widgets::DbEdit* DBEditReg;
    widgets::DbEdit* DBEditCod;
    widgets::DbEdit* DBEditNome;
    widgets::DbEdit* DBEditUnid;
    widgets::LinkLabel* LabelTipo;
    widgets::DbLookupComboBox* DBLookupTipo;
    widgets::LinkLabel* LabelFabricante;
    widgets::DbLookupComboBox* DBLookupFabricante;
    widgets::DbCheckBox* DBCheckAtivo;

    widgets::DbCalcEdit* DBCalcQtdEstoque;
    widgets::DbCalcEdit* DBCalcVrVenda;
    widgets::DbCalcEdit* DBCalcVrTotal;
    widgets::DbCalcEdit* DBCalcQtdUltCp;
    widgets::DbCalcEdit* DBCalcVrUltCp;
    widgets::DbEdit* DBEditDataUltCp;
    widgets::LinkLabel* LabelFornecedor;
    widgets::DbLookupComboBox* DBLookupFornecedor;
    widgets::DbCalcEdit* DBCalcEstoqMin;
    widgets::DbCalcEdit* DBCalcVrMinimo;

    widgets::DbCheckBox* DBCheckAtuEstok;
    widgets::DbDateEdit* DBDateAtuEstok;
    QPushButton* ButConferido;
    QPushButton* ButNaoConferido;
    QMenu* PopupConferencia;

    QGroupBox* RadioOrdem;
    QRadioButton* RadioCodigo;
    QRadioButton* RadioNome;
    QRadioButton* RadioEstoque;

    QLineEdit* EditCodigo;
    QLineEdit* EditNome;
    QLineEdit* EditPesquisa;
    QPushButton* ButListar;
    QPushButton* ButComeca;
    QPushButton* ButLiberar;
    QPushButton* ButEstoqBaixo;

    widgets::DbCalcEdit* DBCalcSomaTotal;
    QLabel* PanelContador;
    widgets::DbGrid* DBGrid1;
    QPushButton* ButVrUltCp;

protected:
    void closingSteps() override;

private:
    void showCount();
    void orderBy(const QString& column);

    std::unique_ptr<EstoqueStock> stock_;
    std::unique_ptr<ProductList> list_;
};
