// The order screen's other tabs: products (F3), quotes (F4), customers
// (F5) and the quote's preview (F6).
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

// Builds the product, quote, customer and preview tabs, each a page returned without a parent for
// the caller to place. On the product tab the search boxes narrow the list behind dsProdutos or
// move within it, and the current row supplies the name and price shown beside the quantity to
// include. productUnknown_ records that no product counts as chosen although the dataset still has
// a current row; showNoProductChosen() sets it and showProductChosen() ends it. Orders and lines
// come from the same data sources as the main tab, so a change made on one tab shows on the
// others.
QWidget* TFPedido::buildProductsTab()
{
    using widgets::buddyLabel;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabProdutos"));

    const auto plain = [page](const char* name, int width) {
        auto* edit = new QLineEdit(page);
        edit->setObjectName(s(name));
        // A width of 0 means none is fixed and the layout decides: the code box gets 90 pixels,
        // while the two text boxes grow with the window.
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

    DBGridProdutos = widgets::DbGrid::list(QStringLiteral("DBGridProdutos"), QStringLiteral("Lista de produtos"), dsProdutos,
                                           {{QStringLiteral("Cod"), {}, 60},
                                            {QStringLiteral("Nome"), {}, 260},
                                            {QStringLiteral("Fabri_cante"), QStringLiteral("Fabricante"), 130},
                                            {QStringLiteral("Unid"), {}, 50},
                                            {QStringLiteral("QtdEstoque"), QStringLiteral("Estoque"), 80},
                                            {QStringLiteral("VrVenda"), QStringLiteral("Valor Venda"), 90}},
                                           page);
    // Colours the stock and the price by field name and not by column number, so reordering the
    // columns above does not move the colours.
    DBGridProdutos->setCellPainter([](QPainter*, QStyleOptionViewItem& option, int, const db::Field& field) {
        if (field.name() == QStringLiteral("QtdEstoque"))
            option.palette.setColor(QPalette::Text, Qt::blue);
        else if (field.name() == QStringLiteral("VrVenda"))
            option.palette.setColor(QPalette::Text, Qt::darkGreen);
        // The function paints nothing itself: it only changes the option, and false leaves the
        // drawing of the cell to the grid.
        return false;
    });

    DBTextNomeProd = new widgets::DbText(dsProdutos, QStringLiteral("Nome"), page);
    DBTextNomeProd->setObjectName(QStringLiteral("DBTextNomeProd"));
    DBTextNomeProd->setAccessibleName(QStringLiteral("Produto escolhido"));
    // The widget's font cannot be changed in place: a copy is altered and set back.
    QFont large = DBTextNomeProd->font();
    large.setPointSize(16);
    large.setBold(true);
    DBTextNomeProd->setFont(large);
    widgets::setTextColour(DBTextNomeProd, Qt::darkGreen);

    // Not bound to a field, unlike the quantity on the main tab: no line exists yet while the
    // operator tries amounts, and one is made only by including the product.
    CalcQuantidade = new widgets::CalcEdit(page);
    CalcQuantidade->setObjectName(QStringLiteral("CalcQuantidade"));
    CalcQuantidade->setKind(widgets::CalcEdit::Kind::Float);
    CalcQuantidade->setDisplayFormat(MoneyFormat);
    CalcQuantidade->setFixedWidth(110);

    DBTextVrVenda = new widgets::DbText(dsProdutos, QStringLiteral("VrVenda"), page);
    DBTextVrVenda->setObjectName(QStringLiteral("DBTextVrVenda"));
    DBTextVrVenda->setAccessibleName(QStringLiteral("Valor Venda"));
    DBTextVrVenda->setFont(fixedPitch(16, true));
    widgets::setTextColour(DBTextVrVenda, Qt::blue);

    CalcTotalItem = new widgets::CalcEdit(page);
    CalcTotalItem->setObjectName(QStringLiteral("CalcTotalItem"));
    // The total is worked out by the screen, so it takes neither typing nor focus.
    CalcTotalItem->setReadOnly(true);
    CalcTotalItem->setFocusPolicy(Qt::NoFocus);
    CalcTotalItem->setFixedWidth(120);
    widgets::setTextColour(CalcTotalItem, Qt::red);

    ButIncluir = button("ButIncluir", QStringLiteral("INCLUIR NO PEDIDO >>>"));
    ButVisualizarRel2 = button("ButVisualizarRel2", QStringLiteral("Visualizar"));
    // Clicking this button leaves the focus where it was, so the box being filled in is not left
    // on the way to the report.
    ButVisualizarRel2->setFocusPolicy(Qt::NoFocus);
    connect(ButVisualizarRel2, &QPushButton::clicked, this, ui::guard([this] { showQuoteReport(); }));

    // Shows the same lines as the main tab, so a product just included appears here without
    // changing tabs.
    DBGridItens2 = linesGrid("DBGridItens2");
    DBGridItens2->setParent(page);
    DBGridItens2->setAccessibleName(QStringLiteral("Pedido"));

    const auto shown = [page](const char* field, const char* name) {
        // Created without a data source; the order is attached right after each call. Until then
        // the box has a field name but no row to read it from.
        auto* edit = new widgets::DbEdit(nullptr, s(field), page);
        edit->setObjectName(s(name));
        edit->link().setDisplayOnly(true);
        edit->setFocusPolicy(Qt::ClickFocus);
        widgets::setInformationBackground(edit);
        return edit;
    };
    DBEditVrProdutos2 = shown("VrProdutos", "DBEditVrProdutos2");
    DBEditVrProdutos2->setDataSource(dsPedido);
    // A second box on the field the main tab edits, not a second value: a discount typed here is
    // the order's VrDesconto there too.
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
    // The buttons go in row 1, level with the boxes, because row 0 holds the captions.
    search->addWidget(ButListar, 1, 3);
    search->addWidget(ButComeca, 1, 4);
    search->addWidget(ButLiberar, 1, 5);
    search->setColumnStretch(1, 1);
    search->setColumnStretch(2, 1);

    auto* product = new QGridLayout;
    // The product's name spans all five columns, since in large type it needs more room than a
    // single box.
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
    // The product list gets about two thirds of the spare height and the order's lines one third,
    // the reverse of a tab meant for editing lines.
    layout->addWidget(DBGridProdutos, 2);
    layout->addLayout(product);
    layout->addWidget(DBGridItens2, 1);
    layout->addLayout(money);

    // Quantity and the include button come before the grid, so an operator who found a product by
    // code or text reaches them without passing through the list.
    widgets::setTabOrder({EditCodigoProd, EditLocalizar, EditPesquisa, ButListar, ButComeca, ButLiberar, CalcQuantidade,
                          ButIncluir, DBGridProdutos, DBGridItens2, DBLookupFormaPagto2, DBCalcDesconto2, DBCalcFrete2,
                          DBDateVecto2});

    // The flag is startsWith. Searching for Cabo, false lists both "Cabo fino" and "Rolo de Cabo",
    // while true lists only the first.
    connect(ButListar, &QPushButton::clicked, this, ui::guard([this] { listProducts(false); }));
    connect(ButComeca, &QPushButton::clicked, this, ui::guard([this] { listProducts(true); }));
    connect(ButLiberar, &QPushButton::clicked, this, ui::guard([this] { releaseProducts(); }));
    connect(ButIncluir, &QPushButton::clicked, this, ui::guard([this] { includeProduct(); }));
    // A code has to be sought among all products, so entering the box, like entering EditLocalizar
    // below, undoes an earlier search. PedidoOrder reads the list again only if a search had
    // narrowed it, so entering the box repeatedly costs little.
    widgets::onEnter(EditCodigoProd, [this] { releaseProducts(); });
    widgets::onLeave(EditCodigoProd, [this] { productCodeLeft(); });
    widgets::onEnter(EditLocalizar, [this] { releaseProducts(); });
    // Moves through the list at each keystroke without narrowing it. This relies on the list being
    // in name order: with Arruela, Cano and Parafuso, typing B lands on Cano, the first name at or
    // after it. Empty text and a closed dataset are skipped.
    connect(EditLocalizar, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.isEmpty() && QryProdutos->isActive())
            ui::runGuarded([this, text] {
                QryProdutos->locateAtOrAfter(QStringLiteral("Nome"), text);
                // Called even though the dataset reports its moves, because the row found may be
                // the one that was already current, and the choice must count then too.
                showProductChosen();
            });
    });
    // Once the operator works in the list, the old search texts no longer describe the row.
    // Clearing EditLocalizar sends an empty text, which its handler ignores, so the current
    // product stays.
    widgets::onEnter(DBGridProdutos, [this] {
        EditCodigoProd->clear();
        EditLocalizar->clear();
        EditPesquisa->clear();
    });
    // Clicking the row that is already current moves nothing in the dataset, but it is still a
    // choice and must end the state in which no product is chosen.
    connect(DBGridProdutos, &QAbstractItemView::clicked, this, [this] { showProductChosen(); });
    connect(DBGridProdutos, &QAbstractItemView::doubleClicked, this, [this] { CalcQuantidade->setFocus(Qt::OtherFocusReason); });
    // The code told unknown is told again once the box holds another.
    connect(EditCodigoProd, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Spaces around the code do not make it another one: if 123 was told unknown, typing a
        // space after it keeps it remembered, while 1234 forgets it.
        if (text.trimmed() != unknownCodeTold_)
            unknownCodeTold_.clear();
    });
    connect(CalcQuantidade, &QLineEdit::textChanged, this, [this] { showItemTotal(); });
    connect(dsProdutos, &db::DataSource::dataChanged, this, [this](db::Field* field) {
        // A null field means the row as a whole changed. A named field is a change within the
        // current product, such as its price, which affects the total but is no choice by the
        // operator.
        if (!field)
            showProductChosen(); // another product is current: the operator chose it
        else
            showItemTotal();
    });
    for (QWidget* amount : {static_cast<QWidget*>(DBCalcDesconto2), static_cast<QWidget*>(DBCalcFrete2)})
        widgets::onLeave(amount, [this] { ButtonSum->click(); });
    return page;
}

// No product chosen: its name and price show nothing, the list marks no
// row and "Total do Item" is 0, until a code is found, a row of the list is
// chosen or "Localizar" finds one.
void TFPedido::showNoProductChosen()
{
    // The flag is set first, because the total shown at the end has to be 0 for as long as no
    // product is chosen.
    productUnknown_ = true;
    // Only the field name is emptied and the data source stays attached, so showProductChosen()
    // needs just the name to bring the text back.
    DBTextNomeProd->setFieldName({});
    DBTextVrVenda->setFieldName({});
    // Removes the mark from the view. The row to mark again is later taken from the dataset's
    // model, not from this selection.
    DBGridProdutos->selectionModel()->clear();
    showItemTotal();
}

// May be called as often as needed: fields and mark are restored only when productUnknown_ was
// set, and otherwise just the total is refreshed. Every way of choosing a product on this tab ends
// here.
void TFPedido::showProductChosen()
{
    if (productUnknown_) {
        productUnknown_ = false;
        DBTextNomeProd->setFieldName(QStringLiteral("Nome"));
        DBTextVrVenda->setFieldName(QStringLiteral("VrVenda"));
        // An empty list has no current row, reported as a negative number, and then nothing is
        // marked.
        if (const int row = DBGridProdutos->datasetModel()->currentRow(); row >= 0)
            DBGridProdutos->selectRow(row);
    }
    showItemTotal();
}

// Quotes are the open orders, so this tab has no data of its own: both grids use the main tab's
// sources, and the order selected here is the one current there.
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
    // Acts on the current order, which is the row marked in the upper grid, and takes its lines
    // with it.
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

// Finds customers by a column, a text and a way of matching, and starts an order for the one
// current in the grid. The inputs are unbound; searchCustomers() reads them when the search runs.
QWidget* TFPedido::buildCustomersTab()
{
    using widgets::buddyLabel;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabClientes"));

    ComboCampo = new QComboBox(page);
    ComboCampo->setObjectName(QStringLiteral("ComboCampo"));
    // Being editable, the box can hold text that is none of its six entries, so whoever reads it
    // must not count on a valid index.
    ComboCampo->setEditable(true);
    ComboCampo->addItems({QStringLiteral("Nome"), QStringLiteral("Endereco"), QStringLiteral("Fone"),
                          QStringLiteral("Celular"), QStringLiteral("Email"), QStringLiteral("CPF / CNPJ")});
    ComboCampo->setMaxVisibleItems(15);
    ComboCampo->setCurrentText(QStringLiteral("Nome"));

    EditTexto = new QLineEdit(page);
    EditTexto->setObjectName(QStringLiteral("EditTexto"));

    RadioPesquisa = new QGroupBox(QStringLiteral(" Forma de Pesquisa "), page);
    RadioPesquisa->setObjectName(QStringLiteral("RadioPesquisa"));
    // The group itself can be reached with Tab, as the tab order below expects, but does not take
    // focus from a click.
    RadioPesquisa->setFocusPolicy(Qt::TabFocus);
    auto* ways = new QGridLayout(RadioPesquisa);
    const auto way = [this](const char* name, const QString& text) {
        // The group box has to be the parent: Qt makes radio buttons exclusive among those that
        // share a parent.
        auto* radio = new QRadioButton(text, RadioPesquisa);
        radio->setObjectName(s(name));
        return radio;
    };
    RadioContenha = way("RadioContenha", QStringLiteral("Contenha"));
    RadioPrimeira = way("RadioPrimeira", QStringLiteral("Primeira Letra"));
    RadioUltima = way("RadioUltima", QString::fromUtf8("Última Letra"));
    RadioExatamente = way("RadioExatamente", QStringLiteral("Exatamente"));
    // One way is checked from the start, and exclusive buttons cannot all be unchecked by
    // clicking, so a search has a way of matching.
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

    DBGridClientes = widgets::DbGrid::list(QStringLiteral("DBGridClientes"), QStringLiteral("Clientes encontrados"), dsClientes,
                                           {{QStringLiteral("Cod"), {}, 60},
                                            {QStringLiteral("Nome"), {}, 300},
                                            {QStringLiteral("Fone"), {}, 140},
                                            {QStringLiteral("Celular"), {}, 140}},
                                           page);
    // Centres the customer's number only; as in the product grid, false leaves the drawing to the
    // grid.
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
    // The four choices stand in two rows, so the group spans the caption row and the box row.
    search->addWidget(RadioPesquisa, 0, 2, 2, 1);
    search->addWidget(ButPesquisa, 1, 3);
    search->addWidget(ButTodoCadastro, 1, 4);
    search->addWidget(ButPedidoCliente, 1, 5);
    search->addWidget(PanelClientes, 1, 6);
    search->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(search);
    layout->addWidget(DBGridClientes, 1);

    // The tab order starts at the results, ahead of the inputs that fill them.
    widgets::setTabOrder({DBGridClientes, EditTexto, ComboCampo, ButPesquisa, RadioPesquisa, ButTodoCadastro, ButPedidoCliente});

    connect(ButPesquisa, &QPushButton::clicked, this, ui::guard([this] { searchCustomers(); }));
    connect(ButTodoCadastro, &QPushButton::clicked, this, ui::guard([this] { allCustomers(); }));
    // Takes the customer from the current row of the results and not from the text typed, so the
    // row must be selected before pressing it.
    connect(ButPedidoCliente, &QPushButton::clicked, this, ui::guard([this] { orderForCustomer(); }));
    return page;
}

// Holds the quote as plain text that can be read before printing. The box is filled from elsewhere
// in the screen; this method only prepares it.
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
    // A wrapped line would break the alignment of the columns, so text wider than the box is
    // scrolled sideways instead.
    MemoVisualizar->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Keeping the bar visible keeps the width for text the same for short and long quotes.
    MemoVisualizar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette palette = MemoVisualizar->palette();
    // Base is the colour behind the text, so only the sheet is tinted and the frame and scroll
    // bars keep theirs.
    palette.setColor(QPalette::Base, QColor(0xf4, 0xf8, 0xff));
    MemoVisualizar->setPalette(palette);
    // Stands in the box until a quote is written over it.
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

