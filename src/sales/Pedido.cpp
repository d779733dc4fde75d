#include "sales/Pedido.h"

#include "data/Dados.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/db/Formats.h"
#include "platform/db/LikePattern.h"
#include "platform/db/TextCompare.h"
#include "platform/report/Printing.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenRegistry.h"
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
#include "sales/QuoteReport.h"
#include "sales/QuoteText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString MoneyFormat = QStringLiteral(",0.00");
const QString Duplicate = QStringLiteral("Produto já cadastrado neste pedido!");

enum Page { TabPedidos, TabProdutos, TabOrcamentos, TabClientes, TabVisualizar };

QString s(const char* text) { return QString::fromUtf8(text); }

// The order's amounts, payment form and due date in one row, as the main
// tab and the products tab both show them.
QGridLayout* totalsRow(QWidget* produtos, QWidget* desconto, QWidget* frete, QWidget* total, QWidget* formaLabel,
                       QWidget* forma, QWidget* vecto)
{
    auto* row = new QGridLayout;
    int column = 0;
    for (const auto& [label, control] : {std::pair<const char*, QWidget*>{"Valor Produtos", produtos},
                                         {"Valor Desconto", desconto}, {"Valor Frete", frete}, {"Valor Toral", total}})
        widgets::addLabelled(row, 0, column++, s(label), control);
    row->addWidget(formaLabel, 0, column);
    row->addWidget(forma, 1, column++);
    widgets::addLabelled(row, 0, column, QStringLiteral("Vencimento"), vecto);
    return row;
}

// Read-only boxes of amounts and prices stand out from what is typed.
void informationBackground(QWidget* control)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, QColor(0xff, 0xff, 0xe1));
    control->setPalette(palette);
}

QFont fixedPitch(int pointSize, bool bold)
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

void colour(QWidget* control, const QColor& color)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    control->setPalette(palette);
}

// The customer columns the search may test, by the name "Campo" shows.
QString customerColumn(const QString& campo)
{
    static const QHash<QString, QString> columns = {
        {QStringLiteral("Nome"), QStringLiteral("Nome")},         {QStringLiteral("Endereco"), QStringLiteral("Endereco")},
        {QStringLiteral("Fone"), QStringLiteral("Fone")},         {QStringLiteral("Celular"), QStringLiteral("Celular")},
        {QStringLiteral("Email"), QStringLiteral("Email")},       {QStringLiteral("CPF / CNPJ"), QStringLiteral("Cpf")},
    };
    return columns.value(campo);
}

const QString AllCustomers = QStringLiteral("WHERE Cod > 0");
const QString AllProducts = QStringLiteral("Reg > 0");

// The current date and time as an order stores it, to the second.
QDateTime nowToTheSecond()
{
    const QDateTime now = QDateTime::currentDateTime();
    return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
}

} // namespace

TFPedido::TFPedido(QWidget* parent)
    : ui::Screen(QStringLiteral("Pedidos"), parent)
{
    setEnterMovesNext(true);
    db::Connection* connection = Tab->ADOConnection1;

    // The open orders, in the table's stored order.
    TbPedido = new db::Dataset(connection, this, QStringLiteral("TbPedido"));
    TbPedido->setTableName(QStringLiteral("Pedido"));
    TbPedido->setFilter(QStringLiteral("Concluido = False"));
    TbPedido->field(QStringLiteral("Cod")).setDisplayFormat(QStringLiteral("00000"));
    TbPedido->field(QStringLiteral("Data")).setRequired(true);
    for (const char* column : {"VrProdutos", "VrDesconto", "VrFrete", "VrToral"})
        TbPedido->field(s(column)).setDisplayFormat(MoneyFormat);
    dsPedido = new db::DataSource(TbPedido, this, QStringLiteral("dsPedido"));

    TbVendedor = new db::Dataset(connection, this, QStringLiteral("TbVendedor"));
    TbVendedor->setTableName(QStringLiteral("Vendedor"));
    TbVendedor->setIndexFieldNames(QStringLiteral("Nome"));
    dsVendedor = new db::DataSource(TbVendedor, this, QStringLiteral("dsVendedor"));

    TbPedido->addLookupField(QStringLiteral("Nome_Cliente"), QStringLiteral("CdCliente"), Tab->TbClientes,
                             QStringLiteral("Cod"), QStringLiteral("Nome"), 50);
    TbPedido->addLookupField(QStringLiteral("Nome_Vendedor"), QStringLiteral("CdVendedor"), TbVendedor,
                             QStringLiteral("Cod"), QStringLiteral("NomePedido"), 12);

    // Every product, by name; the name search narrows it on F3.
    QryProdutos = new db::Dataset(connection, this, QStringLiteral("QryProdutos"));
    QryProdutos->setTableName(QStringLiteral("Produtos"));
    QryProdutos->setFilter(AllProducts);
    QryProdutos->setIndexFieldNames(QStringLiteral("Nome"));
    QryProdutos->setReadOnly(true);
    for (const char* column : {"QtdEstoque", "VrVenda", "VrMinimo", "VrTotal", "QtdUltCp", "VrUltCp"})
        QryProdutos->field(s(column)).setDisplayFormat(MoneyFormat);
    QryProdutos->addLookupField(QStringLiteral("Fabri_cante"), QStringLiteral("CdFabricante"), Tab->TbProdutosFabric,
                                QStringLiteral("Cod"), QStringLiteral("Nome"));
    dsProdutos = new db::DataSource(QryProdutos, this, QStringLiteral("dsProdutos"));

    // The current order's lines (order 0 has none).
    TbPedidoItens = new db::Dataset(connection, this, QStringLiteral("TbPedidoItens"));
    TbPedidoItens->setSql(QStringLiteral("SELECT * FROM PedidoItens WHERE CdPedido = :Cod"));
    TbPedidoItens->setParam(QStringLiteral("Cod"), db::Value(0));
    TbPedidoItens->field(QStringLiteral("CdPedido")).setRequired(true);
    TbPedidoItens->field(QStringLiteral("Qtd")).setRequired(true);
    for (const char* column : {"VrUnitario", "VrTotal", "VrTotalMin"})
        TbPedidoItens->field(s(column)).setDisplayFormat(MoneyFormat);
    TbPedidoItens->addLookupField(QStringLiteral("Nome_Item"), QStringLiteral("CdItem"), Tab->TbProdutos,
                                  QStringLiteral("Reg"), QStringLiteral("Nome"), 48);
    TbPedidoItens->addLookupField(QStringLiteral("Cod_Prod"), QStringLiteral("CdItem"), Tab->TbProdutos,
                                  QStringLiteral("Reg"), QStringLiteral("Cod"));
    TbPedidoItens->addLookupField(QStringLiteral("Fabri_cante"), QStringLiteral("CdFatric"), Tab->TbProdutosFabric,
                                  QStringLiteral("Cod"), QStringLiteral("Nome"));
    TbPedidoItens->addLookupField(QStringLiteral("Uni_dade"), QStringLiteral("CdItem"), QryProdutos,
                                  QStringLiteral("Reg"), QStringLiteral("Unid"), 5);
    TbPedidoItens->afterInsert = [this](db::Dataset& line) {
        line.field(QStringLiteral("CdPedido")).setValue(TbPedido->field(QStringLiteral("Cod")).value());
    };
    // Every save of a line, on every path: its totals from its price and
    // quantity, the minimum from the current product when it is the line's.
    TbPedidoItens->beforePost = [this](db::Dataset& line) {
        const double qtd = line.field(QStringLiteral("Qtd")).asFloat();
        line.field(QStringLiteral("VrTotal")).setMoney(line.field(QStringLiteral("VrUnitario")).asMoney().times(qtd));
        if (QryProdutos->isActive() && !QryProdutos->isEmpty()
            && QryProdutos->field(QStringLiteral("Reg")).asInteger() == line.field(QStringLiteral("CdItem")).asInteger())
            line.field(QStringLiteral("VrTotalMin")).setMoney(QryProdutos->field(QStringLiteral("VrMinimo")).asMoney().times(qtd));
    };
    dsPedidoItens = new db::DataSource(TbPedidoItens, this, QStringLiteral("dsPedidoItens"));

    QryItens = new db::Dataset(connection, this, QStringLiteral("QryItens"));
    // The current order's lines of one product: the duplicate check asks
    // for the product it has, through the index, rather than reading every
    // line of a long order each time.
    QryItens->setSql(QStringLiteral("SELECT * FROM PedidoItens WHERE CdPedido = :Cod AND CdItem = :CdItem"));
    QryItens->setParam(QStringLiteral("Cod"), db::Value(0));
    QryItens->setParam(QStringLiteral("CdItem"), db::Value(0));
    QryItens->setReadOnly(true);

    QrySumPedido = new db::Dataset(connection, this, QStringLiteral("QrySumPedido"));
    QrySumPedido->setSql(QStringLiteral("SELECT SUM(VrTotal) AS Total FROM PedidoItens WHERE CdPedido = :Cod"));
    QrySumPedido->setParam(QStringLiteral("Cod"), db::Value(0));
    QrySumPedido->declareField(QStringLiteral("Total"), db::FieldKind::Currency);
    QrySumPedido->setReadOnly(true);

    QryClientes = new db::Dataset(connection, this, QStringLiteral("QryClientes"));
    QryClientes->setSqlLines({QStringLiteral("SELECT Cod, Nome, Endereco, CdBairro, CdCidade, CEP, Cpf, Identidade, "
                                             "Fone, Celular, Email, DataCadastro, Ativo FROM Clientes"),
                              AllCustomers, QStringLiteral("ORDER BY Nome")});
    QryClientes->setReadOnly(true);
    dsClientes = new db::DataSource(QryClientes, this, QStringLiteral("dsClientes"));

    TbFormaPagto = new db::Dataset(connection, this, QStringLiteral("TbFormaPagto"));
    TbFormaPagto->setTableName(QStringLiteral("FormaPagto"));
    TbFormaPagto->setFilter(QStringLiteral("CdTipo < 3"));
    TbFormaPagto->setIndexFieldNames(QStringLiteral("Nome"));
    dsFormaPagto = new db::DataSource(TbFormaPagto, this, QStringLiteral("dsFormaPagto"));

    TbPedidoSituacao = new db::Dataset(connection, this, QStringLiteral("TbPedidoSituacao"));
    TbPedidoSituacao->setTableName(QStringLiteral("PedidoSituacao"));
    dsPedidoSituacao = new db::DataSource(TbPedidoSituacao, this, QStringLiteral("dsPedidoSituacao"));

    // Whatever saves the order, its totals are set first.
    TbPedido->beforePost = [this](db::Dataset&) { applyTotals(); };

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(buildOrdersTab(), QStringLiteral("F2 - Pedidos"));
    PageControl1->addTab(buildProductsTab(), QStringLiteral("F3 - Produtos"));
    PageControl1->addTab(buildQuotesTab(), QString::fromUtf8("F4 - Orçamentos"));
    PageControl1->addTab(buildCustomersTab(), QStringLiteral("F5 - Clientes"));
    PageControl1->addTab(buildPreviewTab(), QStringLiteral("F6 - Visualizar"));
    PageControl1->setFocusPolicy(Qt::NoFocus);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) { ui::runGuarded([this, index] { tabChanged(index); }); });

    // Outside the visible area, never reached by Tab: the recomputation that
    // the amount boxes trigger.
    ButtonSum = new QPushButton(QStringLiteral("Soma"), this);
    ButtonSum->setObjectName(QStringLiteral("ButtonSum"));
    ButtonSum->setFocusPolicy(Qt::NoFocus);
    ButtonSum->setGeometry(-200, -200, 60, 24);
    connect(ButtonSum, &QPushButton::clicked, this, ui::guard([this] { recomputeTotals(); }));

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->addWidget(PageControl1);

    // Following the current order and line. The lines follow the current
    // order itself (another row current, or the new one numbered), whatever
    // tab is in front: the order-number box on F2 reads its row only when
    // it is shown.
    connect(dsPedido, &db::DataSource::dataChanged, this, [this](db::Field* field) {
        if (field && field->name() != QStringLiteral("Cod"))
            return;
        ui::runGuarded([this] { followOrder(); });
    });
    connect(dsPedido, &db::DataSource::dataChanged, this, [this](db::Field* field) {
        if (field && field->name() != QStringLiteral("CdVendedor"))
            return;
        ui::runGuarded([this] {
            if (TbVendedor->isActive() && TbPedido->isActive() && !TbPedido->isEmpty())
                TbVendedor->locate(QStringLiteral("Cod"), TbPedido->field(QStringLiteral("CdVendedor")).value());
        });
    });
    connect(dsPedidoItens, &db::DataSource::dataChanged, this, [this](db::Field* field) {
        if (field && field->name() != QStringLiteral("CdItem"))
            return;
        ui::runGuarded([this] {
            if (TbPedidoItens->isActive() && !TbPedidoItens->isEmpty())
                locateProduct(TbPedidoItens->field(QStringLiteral("CdItem")).value());
        });
    });
    connect(dsPedidoItens, &db::DataSource::stateChanged, this, [this] { enableLineEntry(); });

    setPreferredSize(QSize(1000, 680));
    if (openData({QrySumPedido, Tab->TbClientes, TbVendedor, TbPedido, TbPedidoItens, TbPedidoSituacao, TbFormaPagto,
                  Tab->TbProdutos, Tab->TbProdutosFabric, QryProdutos, QryItens, QryClientes})) {
        ui::runGuarded([this] {
            followOrder();
            PanelClientes->setText(QStringLiteral("%1").arg(QryClientes->recordCount(), 3, 10, QLatin1Char('0')));
        });
    }
    showLineCount();
    enableLineEntry();
}

// ------------------------------------------------------------------ layout

widgets::DbGrid* TFPedido::ordersGrid(const char* name)
{
    auto* grid = new widgets::DbGrid;
    grid->setObjectName(s(name));
    grid->setReadOnly(true);
    grid->setRowSelect(true);
    grid->setColumns({{QStringLiteral("Cod"), {}, 60},
                      {QStringLiteral("Data"), {}, 130},
                      {QStringLiteral("Nome_Cliente"), QStringLiteral("Cliente"), 260},
                      {QStringLiteral("Contato"), {}, 160},
                      {QStringLiteral("VrToral"), QStringLiteral("Total"), 100}});
    grid->setDataSource(dsPedido);
    grid->horizontalHeader()->setStretchLastSection(true);
    connect(grid, &QAbstractItemView::clicked, this, [this] { showLineCount(); });
    return grid;
}

widgets::DbGrid* TFPedido::linesGrid(const char* name)
{
    auto* grid = new widgets::DbGrid;
    grid->setObjectName(s(name));
    grid->setReadOnly(true);
    grid->setRowSelect(true);
    grid->setColumns({{QStringLiteral("Cod_Prod"), QStringLiteral("Cod"), 60},
                      {QStringLiteral("Nome_Item"), QStringLiteral("Produto"), 260},
                      {QStringLiteral("Fabri_cante"), QStringLiteral("Fabricante"), 130},
                      {QStringLiteral("Qtd"), {}, 70},
                      {QStringLiteral("VrUnitario"), QStringLiteral("Valor Unitario"), 100},
                      {QStringLiteral("VrTotal"), QStringLiteral("Sub Total"), 100}});
    grid->setDataSource(dsPedidoItens);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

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
    DbNavigatorItens = ToolBar1->addNavigator(dsPedidoItens, DbNavigator::First | DbNavigator::Prior | DbNavigator::Next
                                                                 | DbNavigator::Last,
                                              QStringLiteral("DbNavigatorItens"));
    DbNavigatorItens->setAccessibleName(QStringLiteral("Navegar pelos itens"));
    ToolBar1->addSeparator();
    ButNovo = ToolBar1->addButton(QStringLiteral("ButNovo"), 1, QStringLiteral("Novo Ittem"));
    ButDelete = ToolBar1->addButton(QStringLiteral("ButDelete"), 2, QStringLiteral("Remover Item"));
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
    DBEditCod->link().setDisplayOnly(true);
    DBEditCod->setFocusPolicy(Qt::ClickFocus);
    DBEditCod->setFont(fixedPitch(20, true));
    DBEditCod->setAlignment(Qt::AlignCenter);
    DBEditCod->setFixedWidth(130);

    EditCodigo = new QLineEdit(page);
    EditCodigo->setObjectName(QStringLiteral("EditCodigo"));
    EditCodigo->setFixedWidth(90);

    DBLookupProduto = new widgets::DbLookupComboBox(dsPedidoItens, QStringLiteral("CdItem"), dsProdutos, page);
    DBLookupProduto->setObjectName(QStringLiteral("DBLookupProduto"));
    DBLookupProduto->setKeyField(QStringLiteral("Reg"));
    DBLookupProduto->setListField(QStringLiteral("Nome"));
    DBLookupProduto->setDropDownRows(25);
    DBLookupProduto->setMinimumWidth(260);

    DBCalcQtd = new widgets::DbCalcEdit(dsPedidoItens, QStringLiteral("Qtd"), page);
    DBCalcQtd->setObjectName(QStringLiteral("DBCalcQtd"));
    DBCalcQtd->setKind(widgets::CalcEdit::Kind::Float);
    DBCalcQtd->setDisplayFormat(MoneyFormat);
    DBCalcQtd->setFixedWidth(90);

    const auto shown = [](db::DataSource* source, const char* field, const char* name, QWidget* parent) {
        auto* edit = new widgets::DbEdit(source, s(field), parent);
        edit->setObjectName(s(name));
        edit->link().setDisplayOnly(true);
        informationBackground(edit);
        return edit;
    };
    DBEditVrUnitario = shown(dsPedidoItens, "VrUnitario", "DBEditVrUnitario", page);
    DBEditSubTotal = shown(dsPedidoItens, "VrTotal", "DBEditSubTotal", page);

    DBGridItens = linesGrid("DBGridItens");
    DBGridItens->setParent(page);
    DBGridItens->setAccessibleName(QStringLiteral("Itens do pedido"));

    DBEditContato = new widgets::DbEdit(dsPedido, QStringLiteral("Contato"), page);
    DBEditContato->setObjectName(QStringLiteral("DBEditContato"));

    PanelItens = new QLabel(QStringLiteral("000"), page);
    PanelItens->setObjectName(QStringLiteral("PanelItens"));
    PanelItens->setAccessibleName(QStringLiteral("Itens no pedido"));
    PanelItens->setFrameShape(QFrame::Panel);
    PanelItens->setFrameShadow(QFrame::Sunken);
    PanelItens->setAlignment(Qt::AlignCenter);
    PanelItens->setFont(fixedPitch(14, true));
    colour(PanelItens, Qt::blue);
    PanelItens->setMinimumWidth(70);

    DBEditCdCliente = shown(dsPedido, "CdCliente", "DBEditCdCliente", page);
    DBEditCdCliente->setFixedWidth(70);

    const auto lookup = [this](db::DataSource* source, const char* field, db::DataSource* list, const char* name,
                               QWidget* parent) {
        auto* combo = new widgets::DbLookupComboBox(source, s(field), list, parent);
        combo->setObjectName(s(name));
        combo->setKeyField(QStringLiteral("Cod"));
        combo->setListField(QStringLiteral("Nome"));
        combo->setMinimumWidth(180);
        return combo;
    };
    DBLookupCliente = lookup(dsPedido, "CdCliente", Tab->dsClientes, "DBLookupCliente", page);
    DBLookupCliente->setDropDownRows(25);
    DBLookupCliente->setMinimumWidth(260);
    DBLookupVendedor = lookup(dsPedido, "CdVendedor", dsVendedor, "DBLookupVendedor", page);
    DBLookupSituacao = lookup(dsPedido, "CdSituacao", dsPedidoSituacao, "DBLookupSituacao", page);
    DBLookupSituacao->link().setDisplayOnly(true);

    DBDateData = new widgets::DbDateEdit(dsPedido, QStringLiteral("Data"), page);
    DBDateData->setObjectName(QStringLiteral("DBDateData"));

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
    DbNavigatorPedido->setVisibleButtons(DbNavigator::Post | DbNavigator::Cancel);
    DbNavigatorPedido->setHint(DbNavigator::Post, QStringLiteral("Salvar"));
    DbNavigatorPedido->setHint(DbNavigator::Cancel, QStringLiteral("Cancelar"));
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
    header->addWidget(LabelCliente, 0, 1);
    header->addWidget(DBLookupCliente, 1, 1);
    widgets::addLabelled(header, 0, 2, QStringLiteral("Vendedor"), DBLookupVendedor);
    widgets::addLabelled(header, 0, 3, QString::fromUtf8("Situação"), DBLookupSituacao);
    widgets::addLabelled(header, 0, 4, QStringLiteral("Data Pedido"), DBDateData);
    header->setColumnStretch(1, 1);

    auto* money = totalsRow(DBEditVrProdutos, DBCalcDesconto, DBCalcFrete, DBEditVrToral, LabelFormaPagto,
                            DBLookupFormaPagto, DBDateVecto);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(buddyLabel(QStringLiteral("Local de Entrega"), DBEditLocalEntrega));
    bottom->addWidget(DBEditLocalEntrega, 1);
    bottom->addWidget(DbNavigatorPedido);
    bottom->addWidget(ButVisualizarRel);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(DBGridPedidos, 1);
    layout->addLayout(top);
    layout->addLayout(entry);
    layout->addWidget(DBGridItens, 2);
    layout->addLayout(contact);
    layout->addLayout(header);
    layout->addLayout(money);
    layout->addLayout(bottom);

    widgets::setTabOrder({EditCodigo, DBLookupProduto, DBCalcQtd, DBEditVrUnitario, DBEditSubTotal, DBGridItens,
                          DBEditContato, DBEditCdCliente, DBLookupCliente, DBLookupVendedor, DBLookupSituacao,
                          DBDateData, DBCalcDesconto, DBCalcFrete, DBLookupFormaPagto, DBDateVecto,
                          DBEditLocalEntrega, ButVisualizarRel, DBGridPedidos});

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
    widgets::onLeave(DBLookupProduto, [this] {
        if (TbPedidoItens->isEditing() && isDuplicate(TbPedidoItens->field(QStringLiteral("CdItem")).value()))
            chooseProductAgain();
    });
    connect(DBLookupProduto, &widgets::DbLookupComboBox::keyChosen, this, [this](const db::Value& reg) {
        ui::runGuarded([this, reg] {
            if (locateProduct(reg))
                setLinePrice();
        });
    });
    widgets::onLeave(DBCalcQtd, [this] {
        if (TbPedidoItens->isEditing() && !startingLine_)
            saveLine();
    });
    for (QWidget* amount : {static_cast<QWidget*>(DBCalcDesconto), static_cast<QWidget*>(DBCalcFrete)})
        widgets::onLeave(amount, [this] { ButtonSum->click(); });

    // Enabling follows the line being entered.
    followState(dsPedidoItens, ButNovo, ButCancelar, ButSalvar,
                {ButPedido, ButDelete, ButPrint, ButConcluir, DbNavigatorItens, DBGridItens});
    return page;
}

QWidget* TFPedido::buildProductsTab()
{
    using widgets::buddyLabel;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabProdutos"));

    const auto plain = [page](const char* name, int width) {
        auto* edit = new QLineEdit(page);
        edit->setObjectName(s(name));
        if (width)
            edit->setFixedWidth(width);
        return edit;
    };
    EditCodigoProd = plain("EditCodigoProd", 90);
    EditLocalizar = plain("EditLocalizar", 0);
    EditPesquisa = plain("EditPesquisa", 0);
    const auto button = [page](const char* name, const QString& text) {
        auto* b = new QPushButton(text, page);
        b->setObjectName(s(name));
        return b;
    };
    ButListar = button("ButListar", QStringLiteral("Listar"));
    ButComeca = button("ButComeca", QString::fromUtf8("Começa com"));
    ButLiberar = button("ButLiberar", QStringLiteral("Liberar"));

    DBGridProdutos = new widgets::DbGrid(page);
    DBGridProdutos->setObjectName(QStringLiteral("DBGridProdutos"));
    DBGridProdutos->setAccessibleName(QStringLiteral("Lista de produtos"));
    DBGridProdutos->setReadOnly(true);
    DBGridProdutos->setRowSelect(true);
    DBGridProdutos->setColumns({{QStringLiteral("Cod"), {}, 60},
                                {QStringLiteral("Nome"), {}, 260},
                                {QStringLiteral("Fabri_cante"), QStringLiteral("Fabricante"), 130},
                                {QStringLiteral("Unid"), {}, 50},
                                {QStringLiteral("QtdEstoque"), QStringLiteral("Estoque"), 80},
                                {QStringLiteral("VrVenda"), QStringLiteral("Valor Venda"), 90}});
    DBGridProdutos->setDataSource(dsProdutos);
    DBGridProdutos->horizontalHeader()->setStretchLastSection(true);
    DBGridProdutos->setCellPainter([](QPainter*, QStyleOptionViewItem& option, int, const db::Field& field) {
        if (field.name() == QStringLiteral("QtdEstoque"))
            option.palette.setColor(QPalette::Text, Qt::blue);
        else if (field.name() == QStringLiteral("VrVenda"))
            option.palette.setColor(QPalette::Text, Qt::darkGreen);
        return false;
    });

    DBTextNomeProd = new widgets::DbText(dsProdutos, QStringLiteral("Nome"), page);
    DBTextNomeProd->setObjectName(QStringLiteral("DBTextNomeProd"));
    DBTextNomeProd->setAccessibleName(QStringLiteral("Produto escolhido"));
    QFont large = DBTextNomeProd->font();
    large.setPointSize(16);
    large.setBold(true);
    DBTextNomeProd->setFont(large);
    colour(DBTextNomeProd, Qt::darkGreen);

    CalcQuantidade = new widgets::CalcEdit(page);
    CalcQuantidade->setObjectName(QStringLiteral("CalcQuantidade"));
    CalcQuantidade->setKind(widgets::CalcEdit::Kind::Float);
    CalcQuantidade->setDisplayFormat(MoneyFormat);
    CalcQuantidade->setFixedWidth(110);

    DBTextVrVenda = new widgets::DbText(dsProdutos, QStringLiteral("VrVenda"), page);
    DBTextVrVenda->setObjectName(QStringLiteral("DBTextVrVenda"));
    DBTextVrVenda->setAccessibleName(QStringLiteral("Valor Venda"));
    DBTextVrVenda->setFont(fixedPitch(16, true));
    colour(DBTextVrVenda, Qt::blue);

    CalcTotalItem = new widgets::CalcEdit(page);
    CalcTotalItem->setObjectName(QStringLiteral("CalcTotalItem"));
    CalcTotalItem->setReadOnly(true);
    CalcTotalItem->setFocusPolicy(Qt::NoFocus);
    CalcTotalItem->setFixedWidth(120);
    colour(CalcTotalItem, Qt::red);

    ButIncluir = button("ButIncluir", QStringLiteral("INCLUIR NO PEDIDO >>>"));
    ButVisualizarRel2 = button("ButVisualizarRel2", QStringLiteral("Visualizar"));
    ButVisualizarRel2->setFocusPolicy(Qt::NoFocus);
    connect(ButVisualizarRel2, &QPushButton::clicked, this, ui::guard([this] { showQuoteReport(); }));

    DBGridItens2 = linesGrid("DBGridItens2");
    DBGridItens2->setParent(page);
    DBGridItens2->setAccessibleName(QStringLiteral("Pedido"));

    const auto shown = [page](const char* field, const char* name) {
        auto* edit = new widgets::DbEdit(nullptr, s(field), page);
        edit->setObjectName(s(name));
        edit->link().setDisplayOnly(true);
        edit->setFocusPolicy(Qt::ClickFocus);
        informationBackground(edit);
        return edit;
    };
    DBEditVrProdutos2 = shown("VrProdutos", "DBEditVrProdutos2");
    DBEditVrProdutos2->setDataSource(dsPedido);
    DBCalcDesconto2 = new widgets::DbCalcEdit(dsPedido, QStringLiteral("VrDesconto"), page);
    DBCalcDesconto2->setObjectName(QStringLiteral("DBCalcDesconto2"));
    DBCalcFrete2 = new widgets::DbCalcEdit(dsPedido, QStringLiteral("VrFrete"), page);
    DBCalcFrete2->setObjectName(QStringLiteral("DBCalcFrete2"));
    DBEditVrToral2 = shown("VrToral", "DBEditVrToral2");
    DBEditVrToral2->setDataSource(dsPedido);
    DBLookupFormaPagto2 = new widgets::DbLookupComboBox(dsPedido, QStringLiteral("CdFormaPagto"), dsFormaPagto, page);
    DBLookupFormaPagto2->setObjectName(QStringLiteral("DBLookupFormaPagto2"));
    DBDateVecto2 = new widgets::DbDateEdit(dsPedido, QStringLiteral("DataVecto"), page);
    DBDateVecto2->setObjectName(QStringLiteral("DBDateVecto2"));
    LabelFormaPagto2 = widgets::screenLink(QStringLiteral("LabelFormaPagto2"), QStringLiteral("Forma Pagto +"),
                                           DBLookupFormaPagto2, this, QStringLiteral("TFFormaPagto"));

    // Layout.
    auto* search = new QGridLayout;
    widgets::addLabelled(search, 0, 0, QString::fromUtf8("Código"), EditCodigoProd);
    widgets::addLabelled(search, 0, 1, QStringLiteral("Localizar"), EditLocalizar);
    widgets::addLabelled(search, 0, 2, QStringLiteral("Pesquisa"), EditPesquisa);
    search->addWidget(ButListar, 1, 3);
    search->addWidget(ButComeca, 1, 4);
    search->addWidget(ButLiberar, 1, 5);
    search->setColumnStretch(1, 1);
    search->setColumnStretch(2, 1);

    auto* product = new QGridLayout;
    product->addWidget(DBTextNomeProd, 0, 0, 1, 5);
    widgets::addLabelled(product, 1, 0, QStringLiteral("Quantidade"), CalcQuantidade);
    widgets::addLabelled(product, 1, 1, QStringLiteral("Valor Venda"), DBTextVrVenda);
    widgets::addLabelled(product, 1, 2, QStringLiteral("Total do Item"), CalcTotalItem);
    product->addWidget(ButIncluir, 2, 3);
    product->addWidget(ButVisualizarRel2, 2, 4);

    auto* money = totalsRow(DBEditVrProdutos2, DBCalcDesconto2, DBCalcFrete2, DBEditVrToral2, LabelFormaPagto2,
                            DBLookupFormaPagto2, DBDateVecto2);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(search);
    layout->addWidget(DBGridProdutos, 2);
    layout->addLayout(product);
    layout->addWidget(DBGridItens2, 1);
    layout->addLayout(money);

    widgets::setTabOrder({EditCodigoProd, EditLocalizar, EditPesquisa, ButListar, ButComeca, ButLiberar, CalcQuantidade,
                          ButIncluir, DBGridProdutos, DBGridItens2, DBLookupFormaPagto2, DBCalcDesconto2, DBCalcFrete2,
                          DBDateVecto2});

    connect(ButListar, &QPushButton::clicked, this, ui::guard([this] { listProducts(false); }));
    connect(ButComeca, &QPushButton::clicked, this, ui::guard([this] { listProducts(true); }));
    connect(ButLiberar, &QPushButton::clicked, this, ui::guard([this] { releaseProducts(); }));
    connect(ButIncluir, &QPushButton::clicked, this, ui::guard([this] { includeProduct(); }));
    widgets::onEnter(EditCodigoProd, [this] { releaseProducts(); });
    widgets::onLeave(EditCodigoProd, [this] { productCodeLeft(); });
    widgets::onEnter(EditLocalizar, [this] { releaseProducts(); });
    connect(EditLocalizar, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.isEmpty() && QryProdutos->isActive())
            ui::runGuarded([this, text] {
                QryProdutos->locateAtOrAfter(QStringLiteral("Nome"), text);
                productUnknown_ = false;
            });
    });
    widgets::onEnter(DBGridProdutos, [this] {
        EditCodigoProd->clear();
        EditLocalizar->clear();
        EditPesquisa->clear();
    });
    connect(DBGridProdutos, &QAbstractItemView::doubleClicked, this, [this] { CalcQuantidade->setFocus(Qt::OtherFocusReason); });
    connect(CalcQuantidade, &QLineEdit::textChanged, this, [this] { showItemTotal(); });
    connect(dsProdutos, &db::DataSource::dataChanged, this, [this](db::Field* field) {
        if (!field)
            productUnknown_ = false; // another product is current: the operator chose it
        showItemTotal();
    });
    for (QWidget* amount : {static_cast<QWidget*>(DBCalcDesconto2), static_cast<QWidget*>(DBCalcFrete2)})
        widgets::onLeave(amount, [this] { ButtonSum->click(); });
    return page;
}

QWidget* TFPedido::buildQuotesTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabOrcamentos"));
    DBGridOrcamentos = ordersGrid("DBGridOrcamentos");
    DBGridOrcamentos->setParent(page);
    DBGridOrcamentos->setAccessibleName(QString::fromUtf8("Orçamentos"));
    DBGridItensOrc = linesGrid("DBGridItensOrc");
    DBGridItensOrc->setParent(page);
    DBGridItensOrc->setAccessibleName(QStringLiteral("Produtos"));
    ButRemoverOrc = new QPushButton(QString::fromUtf8("Remover Orçamento"), page);
    ButRemoverOrc->setObjectName(QStringLiteral("ButRemoverOrc"));
    connect(ButRemoverOrc, &QPushButton::clicked, this, ui::guard([this] { removeQuote(); }));

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QString::fromUtf8("Orçamentos"), page));
    layout->addWidget(DBGridOrcamentos, 1);
    layout->addWidget(new QLabel(QStringLiteral("Produtos"), page));
    layout->addWidget(DBGridItensOrc, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButRemoverOrc);
    layout->addLayout(buttons);
    return page;
}

QWidget* TFPedido::buildCustomersTab()
{
    using widgets::buddyLabel;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabClientes"));

    ComboCampo = new QComboBox(page);
    ComboCampo->setObjectName(QStringLiteral("ComboCampo"));
    ComboCampo->setEditable(true);
    ComboCampo->addItems({QStringLiteral("Nome"), QStringLiteral("Endereco"), QStringLiteral("Fone"),
                          QStringLiteral("Celular"), QStringLiteral("Email"), QStringLiteral("CPF / CNPJ")});
    ComboCampo->setMaxVisibleItems(15);
    ComboCampo->setCurrentText(QStringLiteral("Nome"));

    EditTexto = new QLineEdit(page);
    EditTexto->setObjectName(QStringLiteral("EditTexto"));

    RadioPesquisa = new QGroupBox(QStringLiteral(" Forma de Pesquisa "), page);
    RadioPesquisa->setObjectName(QStringLiteral("RadioPesquisa"));
    RadioPesquisa->setFocusPolicy(Qt::TabFocus);
    auto* ways = new QGridLayout(RadioPesquisa);
    const auto way = [this](const char* name, const QString& text) {
        auto* radio = new QRadioButton(text, RadioPesquisa);
        radio->setObjectName(s(name));
        return radio;
    };
    RadioContenha = way("RadioContenha", QStringLiteral("Contenha"));
    RadioPrimeira = way("RadioPrimeira", QStringLiteral("Primeira Letra"));
    RadioUltima = way("RadioUltima", QString::fromUtf8("Última Letra"));
    RadioExatamente = way("RadioExatamente", QStringLiteral("Exatamente"));
    RadioContenha->setChecked(true);
    ways->addWidget(RadioContenha, 0, 0);
    ways->addWidget(RadioPrimeira, 0, 1);
    ways->addWidget(RadioUltima, 1, 0);
    ways->addWidget(RadioExatamente, 1, 1);

    const auto button = [page](const char* name, const QString& text) {
        auto* b = new QPushButton(text, page);
        b->setObjectName(s(name));
        return b;
    };
    ButPesquisa = button("ButPesquisa", QStringLiteral("Pesquisa"));
    ButTodoCadastro = button("ButTodoCadastro", QStringLiteral("Todo Cadastro"));
    ButPedidoCliente = button("ButPedidoCliente", QStringLiteral("Pedido"));

    DBGridClientes = new widgets::DbGrid(page);
    DBGridClientes->setObjectName(QStringLiteral("DBGridClientes"));
    DBGridClientes->setAccessibleName(QStringLiteral("Clientes encontrados"));
    DBGridClientes->setReadOnly(true);
    DBGridClientes->setRowSelect(true);
    DBGridClientes->setColumns({{QStringLiteral("Cod"), {}, 60},
                                {QStringLiteral("Nome"), {}, 300},
                                {QStringLiteral("Fone"), {}, 140},
                                {QStringLiteral("Celular"), {}, 140}});
    DBGridClientes->setDataSource(dsClientes);
    DBGridClientes->horizontalHeader()->setStretchLastSection(true);
    DBGridClientes->setCellPainter([](QPainter*, QStyleOptionViewItem& option, int, const db::Field& field) {
        if (field.name() == QStringLiteral("Cod"))
            option.displayAlignment = Qt::AlignCenter;
        return false;
    });

    PanelClientes = new QLabel(QStringLiteral("000"), page);
    PanelClientes->setObjectName(QStringLiteral("PanelClientes"));
    PanelClientes->setAccessibleName(QStringLiteral("Clientes encontrados"));
    PanelClientes->setFrameShape(QFrame::Panel);
    PanelClientes->setFrameShadow(QFrame::Sunken);
    PanelClientes->setAlignment(Qt::AlignCenter);
    PanelClientes->setMinimumWidth(70);

    auto* search = new QGridLayout;
    widgets::addLabelled(search, 0, 0, QStringLiteral("Campo"), ComboCampo);
    widgets::addLabelled(search, 0, 1, QStringLiteral("Texto"), EditTexto);
    search->addWidget(RadioPesquisa, 0, 2, 2, 1);
    search->addWidget(ButPesquisa, 1, 3);
    search->addWidget(ButTodoCadastro, 1, 4);
    search->addWidget(ButPedidoCliente, 1, 5);
    search->addWidget(PanelClientes, 1, 6);
    search->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(search);
    layout->addWidget(DBGridClientes, 1);

    widgets::setTabOrder({DBGridClientes, EditTexto, ComboCampo, ButPesquisa, RadioPesquisa, ButTodoCadastro, ButPedidoCliente});

    connect(ButPesquisa, &QPushButton::clicked, this, ui::guard([this] { searchCustomers(); }));
    connect(ButTodoCadastro, &QPushButton::clicked, this, ui::guard([this] { allCustomers(); }));
    connect(ButPedidoCliente, &QPushButton::clicked, this, ui::guard([this] { orderForCustomer(); }));
    return page;
}

QWidget* TFPedido::buildPreviewTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabVisualizar"));
    MemoVisualizar = new QPlainTextEdit(page);
    MemoVisualizar->setObjectName(QStringLiteral("MemoVisualizar"));
    MemoVisualizar->setAccessibleName(QString::fromUtf8("Visualização do orçamento"));
    MemoVisualizar->setReadOnly(true);
    // The quote's 80 columns, unwrapped, in the font it is printed in.
    MemoVisualizar->setFont(fixedPitch(8, false));
    MemoVisualizar->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoVisualizar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette palette = MemoVisualizar->palette();
    palette.setColor(QPalette::Base, QColor(0xf4, 0xf8, 0xff));
    MemoVisualizar->setPalette(palette);
    MemoVisualizar->setPlainText(QStringLiteral("Lista do Pedido"));
    ButImprimir = new QPushButton(QStringLiteral("Imprimir"), page);
    ButImprimir->setObjectName(QStringLiteral("ButImprimir"));
    connect(ButImprimir, &QPushButton::clicked, this, ui::guard([this] { printPreviewBox(); }));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(MemoVisualizar, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButImprimir);
    layout->addLayout(buttons);
    return page;
}

// ------------------------------------------------------ the current order

void TFPedido::followOrder()
{
    if (!TbPedido->isActive() || TbPedido->isEmpty() || !TbPedidoItens->isActive())
        return;
    // An order not numbered yet has no lines to show; the same order again
    // (its row saved or read again) keeps the lines it shows.
    const db::Value cod = TbPedido->field(QStringLiteral("Cod")).value();
    if (cod.isNull() || cod == linesOrder_)
        return;
    reloadLines();
    showLineCount();
}

void TFPedido::reloadLines()
{
    const db::Value cod = TbPedido->isActive() && !TbPedido->isEmpty() ? TbPedido->field(QStringLiteral("Cod")).value()
                                                                       : db::Value(0);
    linesOrder_ = cod.isNull() ? db::Value(0) : cod;
    TbPedidoItens->setParam(QStringLiteral("Cod"), linesOrder_);
    TbPedidoItens->reopen();
}

void TFPedido::showLineCount()
{
    const int count = TbPedidoItens->isActive() ? TbPedidoItens->recordCount() : 0;
    PanelItens->setText(QStringLiteral("%1").arg(count, 3, 10, QLatin1Char('0')));
}

bool TFPedido::locateProduct(const db::Value& reg)
{
    if (reg.isNull() || !QryProdutos->isActive() || QryProdutos->isEmpty())
        return false;
    if (QryProdutos->field(QStringLiteral("Reg")).asInteger() == reg.toInt())
        return true;
    const db::Value name = Tab->ADOConnection1->scalar(QStringLiteral("SELECT Nome FROM Produtos WHERE Reg = ?"), {reg});
    return locateProduct(reg, name);
}

db::Value TFPedido::locateProductByCode(const QString& code)
{
    const std::optional<qint64> number = db::parseInteger(code);
    if (!number)
        return {};
    // The first product of the code (by Reg) and its name in one look-up.
    db::Statement product = Tab->ADOConnection1->prepare(
        QStringLiteral("SELECT Reg, Nome FROM Produtos WHERE Cod = ? AND Reg > 0 ORDER BY Reg LIMIT 1"));
    product.bind(1, db::Value(*number));
    if (!product.step())
        return {};
    const db::Value reg = product.valueAt(0), name = product.valueAt(1);
    product.reset();
    return locateProduct(reg, name) ? reg : db::Value();
}

bool TFPedido::locateProduct(const db::Value& reg, const db::Value& name)
{
    if (reg.isNull() || !QryProdutos->isActive() || QryProdutos->isEmpty())
        return false;
    db::Field& regField = QryProdutos->field(QStringLiteral("Reg"));
    if (regField.asInteger() == reg.toInt())
        return true;
    // The list is in name order: the product's name is found by halving,
    // then the rows of that name are walked.
    if (name.isNull() || !QryProdutos->locateAtOrAfter(QStringLiteral("Nome"), name.toText()))
        return false;
    db::Field& nameField = QryProdutos->field(QStringLiteral("Nome"));
    const int start = QryProdutos->recNo();
    for (int recNo = start; recNo <= QryProdutos->recordCount(); ++recNo) {
        QryProdutos->setRecNo(recNo);
        if (!db::sameText(nameField.asString(), name.toText()))
            break;
        if (regField.asInteger() == reg.toInt())
            return true;
    }
    QryProdutos->setRecNo(start);
    return false;
}

bool TFPedido::isDuplicate(const db::Value& reg)
{
    if (reg.isNull() || !TbPedido->isActive() || TbPedido->isEmpty())
        return false;
    const db::Value cod = TbPedido->field(QStringLiteral("Cod")).value();
    // Asked again at each use, so that a line saved a moment ago counts.
    QryItens->close();
    QryItens->setParam(QStringLiteral("Cod"), cod.isNull() ? db::Value(0) : cod);
    QryItens->setParam(QStringLiteral("CdItem"), reg);
    QryItens->open();
    if (QryItens->isEmpty())
        return false;
    ui::messages().information(Duplicate);
    if (TbPedidoItens->isEditing())
        TbPedidoItens->cancel();
    TbPedidoItens->locate(QStringLiteral("CdItem"), reg);
    return true;
}

db::Money TFPedido::sumOfLines()
{
    const db::Value cod = TbPedido->field(QStringLiteral("Cod")).value();
    if (cod.isNull())
        return {};
    // Asked again at each use, so that a line saved a moment ago counts.
    QrySumPedido->close();
    QrySumPedido->setParam(QStringLiteral("Cod"), cod);
    QrySumPedido->open();
    return QrySumPedido->field(QStringLiteral("Total")).asMoney();
}

void TFPedido::applyTotals()
{
    const db::Money produtos = sumOfLines();
    TbPedido->field(QStringLiteral("VrProdutos")).setMoney(produtos);
    TbPedido->field(QStringLiteral("VrToral"))
        .setMoney(produtos - TbPedido->field(QStringLiteral("VrDesconto")).asMoney()
                  + TbPedido->field(QStringLiteral("VrFrete")).asMoney());
}

void TFPedido::recomputeTotals()
{
    if (!TbPedido->isActive() || TbPedido->isEmpty())
        return;
    if (!TbPedido->isEditing())
        TbPedido->edit();
    // The amounts the boxes hold go into the row first; the save (its
    // beforePost rule) sets the totals from them.
    TbPedido->updateRecord();
    TbPedido->post();
}

void TFPedido::insertOrder(const db::Value& customer)
{
    TbPedido->append();
    TbPedido->field(QStringLiteral("CdCliente")).setValue(customer);
    TbPedido->field(QStringLiteral("Data")).setDateTime(nowToTheSecond());
    TbPedido->field(QStringLiteral("DataVecto")).setDate(QDate::currentDate());
    TbPedido->field(QStringLiteral("Pago")).setBoolean(false);
    TbPedido->field(QStringLiteral("CdSituacao")).setInteger(1);
    TbPedido->field(QStringLiteral("BaixaEstoque")).setBoolean(false);
    TbPedido->field(QStringLiteral("Concluido")).setBoolean(false);
    TbPedido->field(QStringLiteral("Ativo")).setBoolean(true);
    TbPedido->field(QStringLiteral("CdTipo")).setInteger(1);
    TbPedido->post();
    reloadLines();
    showLineCount();
}

void TFPedido::newOrder()
{
    if (TbPedidoItens->isEditing())
        TbPedidoItens->cancel();
    if (!TbPedido->isEmpty()) {
        TbPedido->last();
        reloadLines();
        if (TbPedidoItens->isEmpty()) {
            showLineCount();
            return; // the newest order is still empty: it is used
        }
    }
    insertOrder(db::Value(1));
}

// ------------------------------------------------------------- line entry

void TFPedido::newLine()
{
    PageControl1->setCurrentIndex(TabPedidos);
    if (TbPedido->isEmpty())
        newOrder();
    // Leaving "Qtd" for "Código" here starts the line; it saves nothing.
    startingLine_ = true;
    struct Done
    {
        bool& flag;
        ~Done() { flag = false; }
    } done{startingLine_};
    TbPedidoItens->append();
    EditCodigo->clear();
    EditCodigo->setFocus(Qt::OtherFocusReason);
}

void TFPedido::setLinePrice()
{
    if (!TbPedidoItens->isEditing())
        return;
    const db::Money price = QryProdutos->field(QStringLiteral("VrVenda")).asMoney();
    TbPedidoItens->field(QStringLiteral("VrUnitario")).setMoney(price);
    TbPedidoItens->field(QStringLiteral("VrTotal"))
        .setMoney(price.times(TbPedidoItens->field(QStringLiteral("Qtd")).asFloat()));
}

void TFPedido::codeLeft()
{
    const QString code = EditCodigo->text().trimmed();
    if (code.isEmpty() || !TbPedidoItens->isEditing())
        return;
    const db::Value reg = locateProductByCode(code);
    if (reg.isNull()) {
        ui::messages().information(QString::fromUtf8("Produto não Localizado!"));
        return;
    }
    TbPedidoItens->field(QStringLiteral("CdItem")).setValue(reg);
    setLinePrice();
    if (isDuplicate(reg))
        chooseProductAgain();
}

// After a duplicate refusal on F2 the operator goes on from the product
// list, not from "Qtd": the existing line is current there, and a quantity
// typed for the product refused would change that line.
void TFPedido::chooseProductAgain()
{
    DBLookupProduto->setFocus(Qt::OtherFocusReason);
}

void TFPedido::saveLine()
{
    if (!TbPedidoItens->isEditing())
        return;
    TbPedidoItens->updateRecord();
    if (TbPedidoItens->field(QStringLiteral("Qtd")).asFloat() == 0) {
        ui::messages().information(QStringLiteral("Digite a Quantidade!"));
        DBCalcQtd->setFocus(Qt::OtherFocusReason);
        return;
    }
    const db::Value reg = TbPedidoItens->field(QStringLiteral("CdItem")).value();
    if (reg.isNull()) {
        // An unknown code leaves the line without a product: nothing to save.
        ui::messages().information(QString::fromUtf8("Produto não Localizado!"));
        EditCodigo->setFocus(Qt::OtherFocusReason);
        return;
    }
    // What the order's boxes hold is written first, so that a refused value
    // stays in its box; then the controls show the saved line and the new
    // totals once, not each of the steps in between.
    TbPedido->updateRecord();
    {
        db::HeldControls held{TbPedidoItens, TbPedido};
        if (locateProduct(reg)) {
            TbPedidoItens->field(QStringLiteral("CdFatric")).setValue(QryProdutos->field(QStringLiteral("CdFabricante")).value());
            TbPedidoItens->field(QStringLiteral("VrUnitario")).setMoney(QryProdutos->field(QStringLiteral("VrVenda")).asMoney());
        }
        // Posted through the lines' dataset, the row is already among its rows.
        TbPedidoItens->post(); // its rule sets VrTotal and VrTotalMin
        if (TbPedido->state() == db::DatasetState::Edit)
            TbPedido->post();
        recomputeTotals();
    }
    showLineCount();
}

void TFPedido::cancelLine()
{
    if (TbPedidoItens->isEditing())
        TbPedidoItens->cancel();
}

void TFPedido::removeLine()
{
    if (!TbPedidoItens->isActive() || TbPedidoItens->isEmpty() || TbPedidoItens->isEditing())
        return;
    if (ui::messages().question(QStringLiteral("Tem Certeza Que Deseja Excluir Este Registro?")))
        TbPedidoItens->remove();
}

void TFPedido::enableLineEntry()
{
    const bool entering = TbPedidoItens->isEditing();
    EditCodigo->setEnabled(entering);
}

// ------------------------------------------ concluding and removing orders

void TFPedido::concludeOrder()
{
    if (!TbPedidoItens->isActive() || TbPedidoItens->isEmpty() || TbPedidoItens->isEditing())
        return;
    if (!ui::messages().question(QStringLiteral("Concluir Pedido ?")))
        return;
    // Header changes typed so far are saved first, on their own.
    if (TbPedido->isEditing())
        TbPedido->post();
    refreshProductsOfLines();
    writeConclusion();
    // The order left the open ones: the lines shown are the new current
    // order's, or none.
    reloadLines();
    showLineCount();
    // The receipts screen is a main-menu screen of its own: it stays open
    // when this one closes. Already open, it comes to the front unread.
    ui::screens().open(QStringLiteral("TFCaixaReceb"));
}

// The product list is a snapshot: the products of the order's lines are
// read again, for their purchase prices of this moment.
void TFPedido::refreshProductsOfLines()
{
    if (!QryProdutos->isActive())
        return;
    QryProdutos->refreshRows(TbPedidoItens->valuesOf(QStringLiteral("CdItem")));
}

// Every line's profit, then the order stamped and concluded: whole or not
// at all. Failing, the rows are as they were and the line that was current
// is current again.
void TFPedido::writeConclusion()
{
    const db::Value currentLine = TbPedidoItens->field(QStringLiteral("Cod")).value();
    db::HeldControls held{TbPedido, TbPedidoItens};
    try {
        db::Transaction conclusion(*Tab->ADOConnection1);
        for (TbPedidoItens->first(); !TbPedidoItens->eof(); TbPedidoItens->next())
            setLineProfit();
        TbPedido->edit();
        TbPedido->field(QStringLiteral("Data")).setDateTime(nowToTheSecond());
        TbPedido->field(QStringLiteral("Concluido")).setBoolean(true);
        TbPedido->post(); // its rule sets the totals once more; the order leaves the open ones
        conclusion.commit();
    } catch (...) {
        TbPedidoItens->locate(QStringLiteral("Cod"), currentLine);
        throw;
    }
}

// VrLuc = VrTotal - VrUltCp x Qtd for the current line; a line whose
// product is gone keeps the profit it had.
void TFPedido::setLineProfit()
{
    db::Dataset& line = *TbPedidoItens;
    line.edit();
    if (locateProduct(line.field(QStringLiteral("CdItem")).value())) {
        const db::Money cost =
            QryProdutos->field(QStringLiteral("VrUltCp")).asMoney().times(line.field(QStringLiteral("Qtd")).asFloat());
        line.field(QStringLiteral("VrLuc")).setMoney(line.field(QStringLiteral("VrTotal")).asMoney() - cost);
    }
    line.post(); // its rule sets VrTotal and VrTotalMin again from the same values
}

void TFPedido::removeQuote()
{
    if (removeQuoteClicks_ == 0) {
        ui::messages().information(QString::fromUtf8("Aqui você remove o Orçamento!"));
        removeQuoteClicks_ = 1;
        return;
    }
    if (!TbPedido->isActive() || TbPedido->isEmpty()) {
        ui::messages().information(QString::fromUtf8("Não há Orçamento para Remover!"));
        return;
    }
    if (!ui::messages().question(QStringLiteral("Tem Certeza Que deseja Excluir Este Orçamento?")))
        return;
    removeCurrentOrder();
    reloadLines();
    showLineCount();
}

// The order's lines, as the file holds them, then the order: whole or not
// at all. The next open order becomes current.
void TFPedido::removeCurrentOrder()
{
    cancelLine();
    if (TbPedido->isEditing())
        TbPedido->cancel(); // changes to a header about to go
    const db::Value cod = TbPedido->field(QStringLiteral("Cod")).value();
    db::HeldControls held{TbPedido};
    db::Transaction removal(*Tab->ADOConnection1);
    Tab->ADOConnection1->exec(QStringLiteral("DELETE FROM PedidoItens WHERE CdPedido = ?"), {cod});
    TbPedido->remove();
    removal.commit();
}

// ------------------------------------------------------------ the quote

// A line being typed is saved first, and the order's header with it, so
// that the quote shows what the operator sees; false when the line was
// refused and stays being typed.
bool TFPedido::settleForPrinting()
{
    if (TbPedidoItens->isEditing()) {
        saveLine();
        if (TbPedidoItens->isEditing())
            return false;
    }
    if (TbPedido->isEditing())
        TbPedido->post();
    return true;
}

void TFPedido::buildQuoteText(bool forPrinting)
{
    const QuoteText::Values values =
        QuoteText::read(*TbPedido, *TbPedidoItens, *Tab->TbOstrel, DBLookupFormaPagto->currentText(), nowToTheSecond());
    MemoVisualizar->setPlainText(
        QuoteText::build(values, forPrinting ? QuoteText::Kind::Print : QuoteText::Kind::Preview).join(u'\n'));
    MemoVisualizar->moveCursor(QTextCursor::Start);
}

void TFPedido::printQuote()
{
    if (!ui::messages().question(QStringLiteral("Deseja Imprimir Este Pedido?")))
        return;
    if (!settleForPrinting())
        return;
    buildQuoteText(true);
    printPreviewBox();
}

void TFPedido::previewQuote()
{
    if (!settleForPrinting())
        return;
    buildQuoteText(false);
    PageControl1->setCurrentIndex(TabVisualizar);
}

// Whatever the box holds now, line by line, in the box's own font.
void TFPedido::printPreviewBox()
{
    const std::unique_ptr<report::TextJob> job = report::printing().startTextJob(QStringLiteral("PEDIDO"), MemoVisualizar->font());
    for (const QString& line : MemoVisualizar->toPlainText().split(u'\n'))
        job->printLine(line);
    job->end();
}

void TFPedido::showQuoteReport()
{
    if (!settleForPrinting())
        return;
    // With no open order at all, the report still comes: the company's
    // header over empty fields.
    const qint64 cod = TbPedido->isActive() && !TbPedido->isEmpty() ? TbPedido->field(QStringLiteral("Cod")).asInteger() : 0;
    QuoteReport quote(*Tab->ADOConnection1, *Tab->TbOstrel, cod);
    report::printing().preview(quote.layOut());
}

// ------------------------------------------------------- products tab

void TFPedido::listProducts(bool startsWith)
{
    const QString text = EditPesquisa->text();
    QryProdutos->close();
    // The text as typed: '%' and '_' in it are no wildcards.
    QryProdutos->setParam(QStringLiteral("Pesquisa"),
                          db::Value(startsWith ? db::likeStartingWith(text) : db::likeContaining(text)));
    QryProdutos->setFilter(AllProducts + QStringLiteral(" AND ")
                           + db::likeCondition(QStringLiteral("Nome"), QStringLiteral("Pesquisa")));
    QryProdutos->open();
    productsNarrowed_ = true;
}

void TFPedido::releaseProducts()
{
    // Reading 100 000 products again only when a search narrowed them.
    if (!productsNarrowed_ && QryProdutos->filter() == AllProducts)
        return;
    QryProdutos->close();
    QryProdutos->setFilter(AllProducts);
    QryProdutos->open();
    productsNarrowed_ = false;
}

void TFPedido::productCodeLeft()
{
    const QString code = EditCodigoProd->text().trimmed();
    if (code.isEmpty())
        return;
    // After a code that is not found the product shown is not the one
    // asked for: nothing is added until one is chosen.
    productUnknown_ = locateProductByCode(code).isNull();
    if (productUnknown_) {
        ui::messages().information(QString::fromUtf8("Produto não localizado!"));
        showItemTotal();
    }
    CalcQuantidade->setFocus(Qt::OtherFocusReason);
    CalcQuantidade->selectAll(); // the quantity is typed over
}

// The quantity as typed, never its text rounded to the box's two
// decimals: "Total do Item", the refusal of 0 and the line saved all take
// the same value.
double TFPedido::quantityTyped() const
{
    return CalcQuantidade->shownValue();
}

void TFPedido::showItemTotal()
{
    const db::Money price = QryProdutos->isActive() && !QryProdutos->isEmpty() && !productUnknown_
        ? QryProdutos->field(QStringLiteral("VrVenda")).asMoney()
        : db::Money();
    CalcTotalItem->setMoney(price.times(quantityTyped()));
}

void TFPedido::includeProduct()
{
    if (!QryProdutos->isActive() || QryProdutos->isEmpty())
        return;
    if (productUnknown_) {
        ui::messages().information(QString::fromUtf8("Produto não localizado!"));
        EditCodigoProd->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (TbPedidoItens->isEditing())
        TbPedidoItens->cancel();
    const db::Value reg = QryProdutos->field(QStringLiteral("Reg")).value();
    if (isDuplicate(reg)) {
        // The operator goes on from "Código", where the next product is chosen.
        EditCodigoProd->clear();
        EditCodigoProd->setFocus(Qt::OtherFocusReason);
        return;
    }
    const double qtd = quantityTyped();
    if (TbPedido->isEditing())
        TbPedido->post();
    if (qtd <= 0) {
        ui::messages().information(QStringLiteral("Qual a quantidade?"));
        CalcQuantidade->setFocus(Qt::OtherFocusReason);
        return;
    }
    // With no open order the line gets one, as "Novo Ittem" does.
    if (TbPedido->isEmpty())
        insertOrder(db::Value(1));
    const db::Money price = QryProdutos->field(QStringLiteral("VrVenda")).asMoney();
    TbPedidoItens->append();
    // The order's salesperson; none while the order has none.
    TbPedidoItens->field(QStringLiteral("CdVendedor")).setValue(TbPedido->field(QStringLiteral("CdVendedor")).value());
    TbPedidoItens->field(QStringLiteral("CdItem")).setValue(reg);
    TbPedidoItens->field(QStringLiteral("Qtd")).setFloat(qtd);
    TbPedidoItens->field(QStringLiteral("VrUnitario")).setMoney(price);
    TbPedidoItens->field(QStringLiteral("VrTotal")).setMoney(price.times(qtd));
    TbPedidoItens->field(QStringLiteral("VrTotalMin"))
        .setMoney(QryProdutos->field(QStringLiteral("VrMinimo")).asMoney().times(qtd));
    TbPedidoItens->post(); // the row is already among the dataset's rows
    recomputeTotals();
    CalcQuantidade->setValue(0);
    CalcTotalItem->setValue(0);
    showLineCount();
    EditCodigoProd->clear();
    EditLocalizar->clear();
    EditPesquisa->clear();
    releaseProducts();
    EditCodigoProd->setFocus(Qt::OtherFocusReason);
}

// ------------------------------------------------------ customers tab

void TFPedido::searchCustomers()
{
    const QString text = EditTexto->text();
    const QString column = customerColumn(ComboCampo->currentText());
    if (text.isEmpty() || column.isEmpty())
        return;
    QryClientes->close();
    QryClientes->clearParams();
    if (RadioExatamente->isChecked()) {
        // The text touching a blank inside the value.
        QryClientes->setSqlLine(1, QStringLiteral("WHERE (%1 OR %2)")
                                       .arg(db::likeCondition(column, QStringLiteral("Antes")),
                                            db::likeCondition(column, QStringLiteral("Depois"))));
        QryClientes->setParam(QStringLiteral("Antes"), db::Value(db::likeContaining(u' ' + text)));
        QryClientes->setParam(QStringLiteral("Depois"), db::Value(db::likeContaining(text + u' ')));
    } else {
        // The text as typed: '%' and '_' in it are no wildcards.
        QString pattern = db::likeContaining(text);
        if (RadioPrimeira->isChecked())
            pattern = db::likeStartingWith(text);
        else if (RadioUltima->isChecked())
            pattern = db::likeEndingWith(text);
        QryClientes->setSqlLine(1, QStringLiteral("WHERE ") + db::likeCondition(column, QStringLiteral("Texto")));
        QryClientes->setParam(QStringLiteral("Texto"), db::Value(pattern));
    }
    QryClientes->open();
    PanelClientes->setText(QStringLiteral("%1").arg(QryClientes->recordCount(), 3, 10, QLatin1Char('0')));
}

void TFPedido::allCustomers()
{
    QryClientes->close();
    QryClientes->clearParams();
    QryClientes->setSqlLine(1, AllCustomers);
    QryClientes->open();
}

void TFPedido::orderForCustomer()
{
    if (!QryClientes->isActive() || QryClientes->isEmpty())
        return;
    if (TbPedidoItens->isEditing())
        TbPedidoItens->cancel();
    insertOrder(QryClientes->field(QStringLiteral("Cod")).value());
    PageControl1->setCurrentIndex(TabPedidos);
}

// ------------------------------------------------- other screens, tabs, keys

void TFPedido::reloadProducts()
{
    Tab->TbProdutos->reopen();
    QryProdutos->reopen();
}

void TFPedido::reloadCustomers()
{
    if (!Tab->TbClientes->isActive())
        Tab->TbClientes->open();
    QryClientes->reopen();
}

void TFPedido::tabChanged(int index)
{
    const int left = currentTab_;
    currentTab_ = index;
    if (left == TabPedidos)
        cancelLine();
    else if (left == TabProdutos)
        releaseProducts();
    else if (left == TabOrcamentos)
        removeQuoteClicks_ = 0;
}

bool TFPedido::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::ShortcutOverride) && !isClosing() && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        const bool mine = widget == this || isAncestorOf(widget);
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        const bool inLines = widget == DBGridItens || widget == DBGridItens2 || widget == DBGridItensOrc;
        const int k = key->key();
        const bool ours = (k >= Qt::Key_F2 && k <= Qt::Key_F6) || k == Qt::Key_Insert || (k == Qt::Key_Delete && inLines);
        if (mine && plain && ours) {
            event->accept();
            if (type == QEvent::ShortcutOverride)
                return true;
            if (k >= Qt::Key_F2 && k <= Qt::Key_F6)
                PageControl1->setCurrentIndex(k - Qt::Key_F2);
            else if (k == Qt::Key_Insert) {
                if (ButNovo->isEnabled())
                    ui::runGuarded([this] { newLine(); });
            } else
                ui::runGuarded([this] { removeLine(); });
            return true;
        }
    }
    return ui::Screen::eventFilter(watched, event);
}

void TFPedido::closingSteps()
{
    for (db::Dataset* dataset : {TbPedidoSituacao, TbPedidoItens, QryProdutos, TbPedido})
        dataset->close();
}
