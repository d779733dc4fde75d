#pragma once

#include "platform/db/values/Money.h"
#include "platform/db/values/Value.h"
#include "platform/ui/Screen.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace db {
class DataSource;
class Dataset;
} // namespace db

namespace widgets {
class CalcEdit;
class DbCalcEdit;
class DbDateEdit;
class DbEdit;
class DbGrid;
class DbLookupComboBox;
class DbNavigator;
class DbText;
class LinkLabel;
class ScreenToolBar;
} // namespace widgets

class PedidoOrder;

// The orders being built ("Pedidos"): open orders (Concluido false), which
// are the shop's quotes as well, with their lines and totals. The order's
// rules and the datasets are PedidoOrder's (sales/PedidoOrder.h); this
// screen builds the tabs, wires the controls' events and the keys to them,
// asks the questions, shows the messages and moves the focus. The
// datasets keep their component names here too, as tests find them.
//
// Removing a line does not save the order: its totals wait for the next
// save.
//
// "Concluir Pedido" hands the current order to the cash receipts: each line
// gets its profit VrLuc = VrTotal - the product's last purchase price
// (VrUltCp, as the file has it now) x Qtd, and the order is stamped with
// the time and marked concluded, all in one transaction; the order then
// leaves this screen and the receipts screen comes to the front. "Remover
// Orçamento" (F4) deletes the current order with its lines in one
// transaction; its first click after entering the tab only explains it.
//
// Tabs F2 (orders and line entry), F3 (product search and "INCLUIR NO
// PEDIDO >>>"), F4 (the open orders as quotes), F5 (customer search and a new
// order for the customer found), F6 (the quote's text preview). Keys: Esc
// closes, F2-F6 select the tabs, Insert starts a line, Enter moves to the
// next control, Delete in a lines grid removes the line.
class TFPedido : public ui::Screen
{
    Q_OBJECT

public:
    explicit TFPedido(QWidget* parent = nullptr);

    // Reads the product lists again, whole. A product saved elsewhere
    // reaches the screen as that row (the data module's productsChanged()).
    void reloadProducts();
    // Reads the customers again.
    void reloadCustomers();

    // The actions, as the buttons and keys perform them; errors reach the
    // caller.
    void newOrder();          // "Novo Pedido"
    void newLine();           // "Novo Ittem", Insert
    void saveLine();          // "Salvar"
    void cancelLine();        // "Cancelar"
    void removeLine();        // "Remover Item", Delete in a lines grid
    void recomputeTotals();   // ButtonSum "Soma"
    void includeProduct();    // "INCLUIR NO PEDIDO >>>"
    void listProducts(bool startsWith); // "Listar", "Começa com"
    void releaseProducts();   // "Liberar"
    void searchCustomers();   // "Pesquisa"
    void allCustomers();      // "Todo Cadastro"
    void orderForCustomer();  // "Pedido"
    void concludeOrder();     // "Concluir Pedido"
    void removeQuote();       // "Remover Orçamento"
    // The quote (QuoteText, QuoteReport).
    void printQuote();        // ButPrint: asks, builds the text into F6, prints it
    void previewQuote();      // "Visualizar" (toolbar): builds the text, shows F6
    void printPreviewBox();   // "Imprimir" of F6: prints what the box holds
    void showQuoteReport();   // "Visualizar" of F2 and F3: the banded quote

    // The duplicate-product check: true (and the message shown, the line
    // being entered discarded, the existing line current) when the current
    // order already has a line of the product with this Reg.
    bool isDuplicate(const db::Value& reg);
    // Makes the product with this Reg the current row of the product list.
    bool locateProduct(const db::Value& reg);
    // The same for the product an operator's code names; its Reg, or null
    // when no product of the list has the code.
    db::Value locateProductByCode(const QString& code);

    // Datasets.
    db::Dataset* TbPedido;
    db::Dataset* TbPedidoItens;
    db::Dataset* QryItens;
    db::Dataset* QrySumPedido;
    db::Dataset* QryProdutos;
    db::Dataset* QryClientes;
    db::Dataset* TbVendedor;
    db::Dataset* TbFormaPagto;
    db::Dataset* TbPedidoSituacao;
    db::DataSource* dsPedido;
    db::DataSource* dsPedidoItens;
    db::DataSource* dsProdutos;
    db::DataSource* dsClientes;
    db::DataSource* dsVendedor;
    db::DataSource* dsFormaPagto;
    db::DataSource* dsPedidoSituacao;

    QTabWidget* PageControl1;
    QPushButton* ButtonSum;

    // F2 - Pedidos
    widgets::DbGrid* DBGridPedidos;
    widgets::ScreenToolBar* ToolBar1;
    QToolButton* ButPedido;
    widgets::DbNavigator* DbNavigatorItens;
    QToolButton* ButNovo;
    QToolButton* ButDelete;
    QToolButton* ButCancelar;
    QToolButton* ButSalvar;
    QToolButton* ButVisualizar;
    QToolButton* ButPrint;
    QToolButton* ButConcluir;
    QToolButton* ButSair;
    widgets::DbEdit* DBEditCod;
    QLineEdit* EditCodigo;
    widgets::DbLookupComboBox* DBLookupProduto;
    widgets::DbCalcEdit* DBCalcQtd;
    widgets::DbEdit* DBEditVrUnitario;
    widgets::DbEdit* DBEditSubTotal;
    widgets::DbGrid* DBGridItens;
    widgets::DbEdit* DBEditContato;
    QLabel* PanelItens;
    widgets::DbEdit* DBEditCdCliente;
    widgets::LinkLabel* LabelCliente;
    widgets::DbLookupComboBox* DBLookupCliente;
    widgets::DbLookupComboBox* DBLookupVendedor;
    widgets::DbLookupComboBox* DBLookupSituacao;
    widgets::DbDateEdit* DBDateData;
    widgets::DbEdit* DBEditVrProdutos;
    widgets::DbCalcEdit* DBCalcDesconto;
    widgets::DbCalcEdit* DBCalcFrete;
    widgets::DbEdit* DBEditVrToral;
    widgets::LinkLabel* LabelFormaPagto;
    widgets::DbLookupComboBox* DBLookupFormaPagto;
    widgets::DbDateEdit* DBDateVecto;
    widgets::DbEdit* DBEditLocalEntrega;
    widgets::DbNavigator* DbNavigatorPedido;
    QPushButton* ButVisualizarRel;

    // F3 - Produtos
    QLineEdit* EditCodigoProd;
    QLineEdit* EditLocalizar;
    QLineEdit* EditPesquisa;
    QPushButton* ButListar;
    QPushButton* ButComeca;
    QPushButton* ButLiberar;
    widgets::DbGrid* DBGridProdutos;
    widgets::DbText* DBTextNomeProd;
    widgets::CalcEdit* CalcQuantidade;
    widgets::DbText* DBTextVrVenda;
    widgets::CalcEdit* CalcTotalItem;
    QPushButton* ButIncluir;
    QPushButton* ButVisualizarRel2;
    widgets::DbGrid* DBGridItens2;
    widgets::DbEdit* DBEditVrProdutos2;
    widgets::DbCalcEdit* DBCalcDesconto2;
    widgets::DbCalcEdit* DBCalcFrete2;
    widgets::DbEdit* DBEditVrToral2;
    widgets::LinkLabel* LabelFormaPagto2;
    widgets::DbLookupComboBox* DBLookupFormaPagto2;
    widgets::DbDateEdit* DBDateVecto2;

    // F4 - Orçamentos
    widgets::DbGrid* DBGridOrcamentos;
    widgets::DbGrid* DBGridItensOrc;
    QPushButton* ButRemoverOrc;

    // F5 - Clientes
    QComboBox* ComboCampo;
    QLineEdit* EditTexto;
    QGroupBox* RadioPesquisa;
    QRadioButton* RadioContenha;
    QRadioButton* RadioPrimeira;
    QRadioButton* RadioUltima;
    QRadioButton* RadioExatamente;
    QPushButton* ButPesquisa;
    QPushButton* ButTodoCadastro;
    QPushButton* ButPedidoCliente;
    widgets::DbGrid* DBGridClientes;
    QLabel* PanelClientes;

    // F6 - Visualizar
    QPlainTextEdit* MemoVisualizar;
    QPushButton* ButImprimir;

protected:
    void closingSteps() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildOrdersTab();
    QWidget* buildProductsTab();
    QWidget* buildQuotesTab();
    QWidget* buildCustomersTab();
    QWidget* buildPreviewTab();
    widgets::DbGrid* linesGrid(const char* name);
    widgets::DbGrid* ordersGrid(const char* name);

    void followOrder();
    void reloadLines();
    void showLineCount();
    void codeLeft();
    void chooseProductAgain();
    double quantityTyped() const;
    void productCodeLeft();
    void showNoProductChosen();
    void showProductChosen();
    void showItemTotal();
    void tabChanged(int index);
    void enableLineEntry();
    bool settleForPrinting();
    void buildQuoteText(bool forPrinting);

    PedidoOrder* order_; // the rules, owning the datasets
    int currentTab_ = 0;
    // "Código" on F3 named no product: the current one is not chosen, and
    // the code told unknown is not told again while the box holds it.
    bool productUnknown_ = false;
    QString unknownCodeTold_;
    bool startingLine_ = false;
    // Clicks on "Remover Orçamento" since the tab F4 was entered: the first
    // one only explains the button.
    int removeQuoteClicks_ = 0;
};
