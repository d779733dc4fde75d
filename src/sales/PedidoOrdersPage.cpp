// The order screen's main tab (F2): the open orders, the line entry and
// the order's header and totals.
#include "sales/Pedido.h"

#include "data/Dados.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/ui/Guard.h"
#include "platform/widgets/CalcEdit.h"
#include "platform/widgets/DbCalcEdit.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbLookupComboBox.h"
#include "platform/widgets/DbNavigator.h"
#include "platform/widgets/DbText.h"
#include "platform/widgets/Forms.h"
#include "platform/widgets/LinkLabel.h"
#include "platform/widgets/ScreenToolBar.h"
#include "sales/PedidoLayout.h"
#include "sales/PedidoOrder.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace pedido;

// Builds the tab on which the current order is worked, and two kinds of grid, one of orders and
// one of lines, that other tabs reuse under their own names. Most boxes are bound to a field of
// dsPedido or dsPedidoItens, so they show and edit its current row, and boxes on different tabs
// bound to one field stay in step. Actions start from a button or from leaving a box, and end in
// the screen's own methods or in PedidoOrder. The builder creates the widgets first, then places
// them, and connects them last.
widgets::DbGrid* TFPedido::ordersGrid(const char* name)
{
    // Made without a parent or an accessible name: the caller gives both, because the same rows
    // are announced as open orders on one tab and as quotes on another.
    auto* grid = widgets::DbGrid::list(s(name), {}, dsPedido,
                                       {{QStringLiteral("Cod"), {}, 60},
                                        {QStringLiteral("Data"), {}, 130},
                                        {QStringLiteral("Nome_Cliente"), QStringLiteral("Cliente"), 260},
                                        {QStringLiteral("Contato"), {}, 160},
                                        {QStringLiteral("VrToral"), QStringLiteral("Total"), 100}},
                                       nullptr);
    // Connected here so that each grid made by this method refreshes the line count after another
    // order is clicked. Qt sends clicked for the mouse only, so moving with the arrow keys does
    // not come through here.
    connect(grid, &QAbstractItemView::clicked, this, [this] { showLineCount(); });
    return grid;
}

// The lines of the current order, for three tabs. Each grid made here shares dsPedidoItens, so
// they show the same rows and the same current line; as with ordersGrid(), the caller sets the
// parent and the accessible name.
widgets::DbGrid* TFPedido::linesGrid(const char* name)
{
    return widgets::DbGrid::list(s(name), {}, dsPedidoItens,
                                 {{QStringLiteral("Cod_Prod"), QStringLiteral("Cod"), 60},
                                  {QStringLiteral("Nome_Item"), QStringLiteral("Produto"), 260},
                                  {QStringLiteral("Fabri_cante"), QStringLiteral("Fabricante"), 130},
                                  {QStringLiteral("Qtd"), {}, 70},
                                  {QStringLiteral("VrUnitario"), QStringLiteral("Valor Unitario"), 100},
                                  {QStringLiteral("VrTotal"), QStringLiteral("Sub Total"), 100}},
                                 nullptr);
}

// Returns the page without a parent, for the caller to place. The data sources and Tab must be set
// before the call, since their pointers go straight into the widgets; ButtonSum is read only when
// an amount box is left, so it may be made later.
QWidget* TFPedido::buildOrdersTab()
{
    using widgets::DbNavigator;
    using widgets::buddyLabel;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabPedidos"));

    DBGridPedidos = ordersGrid("DBGridPedidos");
    DBGridPedidos->setParent(page);
    DBGridPedidos->setAccessibleName(QStringLiteral("Pedidos em aberto"));

    ToolBar1 = new widgets::ScreenToolBar(page);
    ButPedido = ToolBar1->addButton(QStringLiteral("ButPedido"), 1, QStringLiteral("Novo Pedido"));
    ToolBar1->addSeparator();
    // The navigator only moves between lines. Adding, removing and saving a line have buttons of
    // their own, because those actions must also keep the product rules and the order's totals.
    DbNavigatorItens = ToolBar1->addNavigator(dsPedidoItens, DbNavigator::First | DbNavigator::Prior | DbNavigator::Next
                                                                 | DbNavigator::Last,
                                              QStringLiteral("DbNavigatorItens"));
    DbNavigatorItens->setAccessibleName(QStringLiteral("Navegar pelos itens"));
    ToolBar1->addSeparator();
    ButNovo = ToolBar1->addButton(QStringLiteral("ButNovo"), 1, QStringLiteral("Novo Ittem"));
    ButDelete = ToolBar1->addButton(QStringLiteral("ButDelete"), 75, QStringLiteral("Remover Item"));
    ButCancelar = ToolBar1->addButton(QStringLiteral("ButCancelar"), 23, QStringLiteral("Cancelar"));
    ButSalvar = ToolBar1->addButton(QStringLiteral("ButSalvar"), 6, QStringLiteral("Salvar"));
    ToolBar1->addSeparator();
    ButVisualizar = ToolBar1->addButton(QStringLiteral("ButVisualizar"), 7, QStringLiteral("Visualizar"));
    ButPrint = ToolBar1->addButton(QStringLiteral("ButPrint"), 8, QStringLiteral("Imprimir"));
    ButConcluir = ToolBar1->addButton(QStringLiteral("ButConcluir"), 9, QStringLiteral("Concluir Pedido"));
    ToolBar1->addSeparator();
    ButSair = ToolBar1->addButton(QStringLiteral("ButSair"), 77, QStringLiteral("Sair"));

    DBEditCod = new widgets::DbEdit(dsPedido, QStringLiteral("Cod"), page);
    DBEditCod->setObjectName(QStringLiteral("DBEditCod"));
    DBEditCod->setAccessibleName(QStringLiteral("Número do pedido"));
    // The order's number is shown here and not typed. With click focus it stays out of the Tab
    // sequence, yet can be clicked.
    DBEditCod->link().setDisplayOnly(true);
    DBEditCod->setFocusPolicy(Qt::ClickFocus);
    DBEditCod->setFont(fixedPitch(20, true));
    DBEditCod->setAlignment(Qt::AlignCenter);
    DBEditCod->setFixedWidth(130);

    // An unbound box: what is typed is not a field of the line, and takes effect only when the box
    // is left and codeLeft() runs.
    EditCodigo = new QLineEdit(page);
    EditCodigo->setObjectName(QStringLiteral("EditCodigo"));
    EditCodigo->setFixedWidth(130); // a scanned barcode of 13 digits

    // Writes the chosen product's Reg into the line's CdItem while showing its Nome. The key must
    // be Reg and not Cod, because a line holds its product by Reg.
    DBLookupProduto = new widgets::DbLookupComboBox(dsPedidoItens, QStringLiteral("CdItem"), dsProdutos, page);
    DBLookupProduto->setObjectName(QStringLiteral("DBLookupProduto"));
    DBLookupProduto->setKeyField(QStringLiteral("Reg"));
    DBLookupProduto->setListField(QStringLiteral("Nome"));
    DBLookupProduto->setDropDownRows(25);
    DBLookupProduto->setMinimumWidth(260);

    DBCalcQtd = new widgets::DbCalcEdit(dsPedidoItens, QStringLiteral("Qtd"), page);
    DBCalcQtd->setObjectName(QStringLiteral("DBCalcQtd"));
    // A quantity may have a fraction: 2.5 at a unit price of 4.00 gives a line total of 10.00.
    DBCalcQtd->setKind(widgets::CalcEdit::Kind::Float);
    DBCalcQtd->setDisplayFormat(MoneyFormat);
    DBCalcQtd->setFixedWidth(90);

    // A box for a value the operator reads but does not type here. Price and subtotal are set by
    // the line's rules, so typing over them would compete with what saving the line computes.
    const auto shown = [](db::DataSource* source, const char* field, const char* name, QWidget* parent) {
        auto* edit = new widgets::DbEdit(source, s(field), parent);
        edit->setObjectName(s(name));
        edit->link().setDisplayOnly(true);
        widgets::setInformationBackground(edit);
        return edit;
    };
    DBEditVrUnitario = shown(dsPedidoItens, "VrUnitario", "DBEditVrUnitario", page);
    DBEditSubTotal = shown(dsPedidoItens, "VrTotal", "DBEditSubTotal", page);

    DBGridItens = linesGrid("DBGridItens");
    DBGridItens->setParent(page);
    DBGridItens->setAccessibleName(QStringLiteral("Itens do pedido"));

    DBEditContato = new widgets::DbEdit(dsPedido, QStringLiteral("Contato"), page);
    DBEditContato->setObjectName(QStringLiteral("DBEditContato"));

    // A plain label bound to no field: it stays at 000 until the screen's code writes a count into
    // it.
    PanelItens = new QLabel(QStringLiteral("000"), page);
    PanelItens->setObjectName(QStringLiteral("PanelItens"));
    PanelItens->setAccessibleName(QStringLiteral("Itens no pedido"));
    PanelItens->setFrameShape(QFrame::Panel);
    PanelItens->setFrameShadow(QFrame::Sunken);
    PanelItens->setAlignment(Qt::AlignCenter);
    PanelItens->setFont(fixedPitch(14, true));
    widgets::setTextColour(PanelItens, Qt::blue);
    PanelItens->setMinimumWidth(70);

    // Bound to the same CdCliente as the customer list below, so choosing a customer there also
    // changes the number shown here.
    DBEditCdCliente = shown(dsPedido, "CdCliente", "DBEditCdCliente", page);
    DBEditCdCliente->setFixedWidth(70);

    // These lists are keyed by Cod, unlike the product list, which is keyed by Reg. The order's
    // field receives the Cod of the row whose Nome is chosen.
    const auto lookup = [this](db::DataSource* source, const char* field, db::DataSource* list, const char* name,
                               QWidget* parent) {
        auto* combo = new widgets::DbLookupComboBox(source, s(field), list, parent);
        combo->setObjectName(s(name));
        combo->setKeyField(QStringLiteral("Cod"));
        combo->setListField(QStringLiteral("Nome"));
        combo->setMinimumWidth(180);
        return combo;
    };
    // The choices come from Tab's customers and not from the dsClientes behind the customers tab,
    // whose rows are the result of a search.
    DBLookupCliente = lookup(dsPedido, "CdCliente", Tab->dsClientes, "DBLookupCliente", page);
    DBLookupCliente->setDropDownRows(25);
    DBLookupCliente->setMinimumWidth(260);
    DBLookupVendedor = lookup(dsPedido, "CdVendedor", dsVendedor, "DBLookupVendedor", page);
    DBLookupSituacao = lookup(dsPedido, "CdSituacao", dsPedidoSituacao, "DBLookupSituacao", page);
    // The situation is only shown: this combo turns the stored code into its name and does not let
    // the operator change it.
    DBLookupSituacao->link().setDisplayOnly(true);

    DBDateData = new widgets::DbDateEdit(dsPedido, QStringLiteral("Data"), page);
    DBDateData->setObjectName(QStringLiteral("DBDateData"));

    // Both totals are computed when the order is saved. With lines of 60.00 and 40.00, a discount
    // of 10.00 and freight of 5.00, VrProdutos is 100.00 and VrToral 95.00.
    DBEditVrProdutos = shown(dsPedido, "VrProdutos", "DBEditVrProdutos", page);
    DBEditVrProdutos->setFocusPolicy(Qt::ClickFocus);
    DBCalcDesconto = new widgets::DbCalcEdit(dsPedido, QStringLiteral("VrDesconto"), page);
    DBCalcDesconto->setObjectName(QStringLiteral("DBCalcDesconto"));
    DBCalcFrete = new widgets::DbCalcEdit(dsPedido, QStringLiteral("VrFrete"), page);
    DBCalcFrete->setObjectName(QStringLiteral("DBCalcFrete"));
    DBEditVrToral = shown(dsPedido, "VrToral", "DBEditVrToral", page);
    DBEditVrToral->setFocusPolicy(Qt::ClickFocus);
    DBLookupFormaPagto = lookup(dsPedido, "CdFormaPagto", dsFormaPagto, "DBLookupFormaPagto", page);
    DBDateVecto = new widgets::DbDateEdit(dsPedido, QStringLiteral("DataVecto"), page);
    DBDateVecto->setObjectName(QStringLiteral("DBDateVecto"));
    DBEditLocalEntrega = new widgets::DbEdit(dsPedido, QStringLiteral("LocalEntrega"), page);
    DBEditLocalEntrega->setObjectName(QStringLiteral("DBEditLocalEntrega"));

    DbNavigatorPedido = new widgets::DbNavigator(page);
    DbNavigatorPedido->setObjectName(QStringLiteral("DbNavigatorPedido"));
    DbNavigatorPedido->setAccessibleName(QStringLiteral("Salvar ou cancelar o pedido"));
    DbNavigatorPedido->setDataSource(dsPedido);
    // Only saving and cancelling the order's header are offered here; moving between orders is
    // done in the grid.
    DbNavigatorPedido->setVisibleButtons(DbNavigator::Post | DbNavigator::Cancel);
    DbNavigatorPedido->setHint(DbNavigator::Post, QStringLiteral("Salvar"));
    DbNavigatorPedido->setHint(DbNavigator::Cancel, QStringLiteral("Cancelar"));
    // Without focus of their own, these buttons leave the cursor in the box being edited when
    // clicked, so the click does not set off what leaving that box would do.
    for (DbNavigator::Button b : {DbNavigator::Post, DbNavigator::Cancel})
        DbNavigatorPedido->button(b)->setFocusPolicy(Qt::NoFocus);

    ButVisualizarRel = new QPushButton(QStringLiteral("Visualizar"), page);
    ButVisualizarRel->setObjectName(QStringLiteral("ButVisualizarRel"));

    LabelCliente = widgets::screenLink(QStringLiteral("LabelCliente"), QStringLiteral("Cliente +"), DBLookupCliente, this,
                                       QStringLiteral("TFClientes"));
    LabelFormaPagto = widgets::screenLink(QStringLiteral("LabelFormaPagto"), QStringLiteral("Forma Pagto +"),
                                          DBLookupFormaPagto, this, QStringLiteral("TFFormaPagto"));

    // Layout.
    auto* top = new QHBoxLayout;
    top->addWidget(ToolBar1, 1);
    top->addWidget(DBEditCod);

    auto* entry = new QGridLayout;
    widgets::addLabelled(entry, 0, 0, QString::fromUtf8("Código"), EditCodigo);
    widgets::addLabelled(entry, 0, 1, QStringLiteral("Produto"), DBLookupProduto);
    widgets::addLabelled(entry, 0, 2, QStringLiteral("Qtd"), DBCalcQtd);
    widgets::addLabelled(entry, 0, 3, QStringLiteral("Valor Unitario"), DBEditVrUnitario);
    widgets::addLabelled(entry, 0, 4, QStringLiteral("Sub Total"), DBEditSubTotal);
    entry->setColumnStretch(1, 1);

    auto* contact = new QHBoxLayout;
    contact->addWidget(buddyLabel(QStringLiteral("Contato"), DBEditContato));
    contact->addWidget(DBEditContato, 1);
    contact->addWidget(PanelItens);

    auto* header = new QGridLayout;
    widgets::addLabelled(header, 0, 0, QStringLiteral("Cod.Cli"), DBEditCdCliente);
    // Row 0 holds the captions and row 1 the boxes. The customer's caption is a link, so it is
    // placed by hand in the cell addLabelled() would fill.
    header->addWidget(LabelCliente, 0, 1);
    header->addWidget(DBLookupCliente, 1, 1);
    widgets::addLabelled(header, 0, 2, QStringLiteral("Vendedor"), DBLookupVendedor);
    widgets::addLabelled(header, 0, 3, QString::fromUtf8("Situação"), DBLookupSituacao);
    widgets::addLabelled(header, 0, 4, QStringLiteral("Data Pedido"), DBDateData);
    header->setColumnStretch(1, 1);

    // The products tab calls the same helper with its own set of boxes, so a change to this row's
    // arrangement shows on both tabs.
    auto* money = totalsRow(DBEditVrProdutos, DBCalcDesconto, DBCalcFrete, DBEditVrToral, LabelFormaPagto,
                            DBLookupFormaPagto, DBDateVecto);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(buddyLabel(QStringLiteral("Local de Entrega"), DBEditLocalEntrega));
    bottom->addWidget(DBEditLocalEntrega, 1);
    bottom->addWidget(DbNavigatorPedido);
    bottom->addWidget(ButVisualizarRel);

    // Setting the layout on the page also makes the page the parent of widgets created without it,
    // such as the captions.
    auto* layout = new QVBoxLayout(page);
    // The stretch factors share out spare height: about one third goes to the orders and two
    // thirds to the lines.
    layout->addWidget(DBGridPedidos, 1);
    layout->addLayout(top);
    layout->addLayout(entry);
    layout->addWidget(DBGridItens, 2);
    layout->addLayout(contact);
    layout->addLayout(header);
    layout->addLayout(money);
    layout->addLayout(bottom);

    // The sequence follows the entry of a line: code, product, quantity. The orders grid comes
    // last although it stands at the top, so that Tab does not start by leaving the current order.
    widgets::setTabOrder({EditCodigo, DBLookupProduto, DBCalcQtd, DBEditVrUnitario, DBEditSubTotal, DBGridItens,
                          DBEditContato, DBEditCdCliente, DBLookupCliente, DBLookupVendedor, DBLookupSituacao,
                          DBDateData, DBCalcDesconto, DBCalcFrete, DBLookupFormaPagto, DBDateVecto,
                          DBEditLocalEntrega, ButVisualizarRel, DBGridPedidos});

    // PedidoOrder lets errors of the data layer through to its caller, so these actions run under
    // ui::guard: an exception must not escape from a slot into Qt's event loop.
    connect(ButPedido, &QToolButton::clicked, this, ui::guard([this] { newOrder(); }));
    connect(ButNovo, &QToolButton::clicked, this, ui::guard([this] { newLine(); }));
    connect(ButDelete, &QToolButton::clicked, this, ui::guard([this] { removeLine(); }));
    connect(ButCancelar, &QToolButton::clicked, this, ui::guard([this] { cancelLine(); }));
    connect(ButSalvar, &QToolButton::clicked, this, ui::guard([this] { saveLine(); }));
    connect(ButVisualizar, &QToolButton::clicked, this, ui::guard([this] { previewQuote(); }));
    connect(ButPrint, &QToolButton::clicked, this, ui::guard([this] { printQuote(); }));
    connect(ButVisualizarRel, &QPushButton::clicked, this, ui::guard([this] { showQuoteReport(); }));
    connect(ButSair, &QToolButton::clicked, this, [this] { closeScreen(); });
    connect(ButConcluir, &QToolButton::clicked, this, ui::guard([this] { concludeOrder(); }));

    widgets::onLeave(EditCodigo, [this] { codeLeft(); });
    // isEditing() has to be asked first, because the duplicate check is more than a question: when
    // the product already has a line, PedidoOrder drops the one being entered and makes the
    // existing one current. Just browsing saved lines must not start that.
    widgets::onLeave(DBLookupProduto, [this] {
        if (TbPedidoItens->isEditing() && isDuplicate(TbPedidoItens->field(QStringLiteral("CdItem")).value()))
            chooseProductAgain();
    });
    // The price is taken from the current product of the list, so the list must first stand on the
    // chosen Reg. When it is not found the price is left alone, as it would otherwise be another
    // product's.
    connect(DBLookupProduto, &widgets::DbLookupComboBox::keyChosen, this, [this](const db::Value& reg) {
        ui::runGuarded([this, reg] {
            if (locateProduct(reg))
                order_->setLinePrice();
        });
    });
    // Leaving the quantity completes the entry and saves the line without a click on Salvar. While
    // startingLine_ is set, a change of focus must not save the line.
    widgets::onLeave(DBCalcQtd, [this] {
        if (TbPedidoItens->isEditing() && !startingLine_)
            saveLine();
    });
    // A new discount or freight changes the total, so leaving either box presses ButtonSum and
    // takes the same path as the button itself. Qt ignores click() on a disabled button.
    for (QWidget* amount : {static_cast<QWidget*>(DBCalcDesconto), static_cast<QWidget*>(DBCalcFrete)})
        widgets::onLeave(amount, [this] { ButtonSum->click(); });

    // Enabling follows the line being entered.
    followState(dsPedidoItens, ButNovo, ButCancelar, ButSalvar,
                {ButPedido, ButDelete, ButPrint, ButConcluir, DbNavigatorItens, DBGridItens});
    return page;
}

