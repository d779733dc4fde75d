/*
 * Runs the product stock screen: one dataset, QryProdutos, feeds the edit boxes, the grid, the
 * navigator and the label printing. The list buttons, searches and order choices go through list_,
 * which narrows and sorts that dataset in place, and the shown count is then refreshed. An edit
 * passes through save(), where the code is checked before the record is posted and a rule set on
 * the dataset completes it. Work that goes beyond one row, such as clearing the stock count, is
 * handed to stock_. The screen listens for product changes made elsewhere and announces its own
 * when it closes.
 */
#include "purchasing/Estoque.h"

#include "data/Dados.h"
#include "data/ProductCode.h"
#include "labels/LabelSheet.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/widgets/DbCalcEdit.h"
#include "platform/widgets/DbCheckBox.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbLookupComboBox.h"
#include "platform/widgets/DbNavigator.h"
#include "platform/widgets/DbText.h"
#include "platform/widgets/Forms.h"
#include "platform/widgets/LinkLabel.h"
#include "platform/widgets/ScreenToolBar.h"
#include "purchasing/EstoqueStock.h"
#include "purchasing/ProductList.h"
#include "purchasing/ProductListParts.h"
#include "purchasing/SupplierList.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString MoneyFormat = u",0.00"_s;
const QColor InfoBackground(0xff, 0xff, 0xe1);
// Text colour of a counted product, followed by the two selection backgrounds; the grid's cell
// painter below chooses between them by the row's AtuEstok.
const QColor Counted(0x00, 0x00, 0xff);
const QColor SelectedCounted(0xd7, 0xfd, 0xd7);
const QColor SelectedNotCounted(0xc1, 0xe4, 0xe8);

QString s(const char* latin1)
{
    return QString::fromLatin1(latin1);
}

} // namespace

// The steps build on each other: datasets and their sources first, then the widgets bound to them,
// the layouts that hold the widgets, the connections, and last the opening of the data. A new
// field needs its column in QryProdutos, a widget, a place in a layout and one in the tab order.
TFEstoque::TFEstoque(QWidget* parent)
    : ui::Screen(u"Estoque"_s, parent), stock_(std::make_unique<EstoqueStock>(*Tab))
{
    using widgets::DbNavigator;
    setEnterMovesNext(true);
    db::Connection* connection = Tab->ADOConnection1;

    // Every product at first, by name; the list buttons narrow it. The text
    // column Fornecedor is left out: the supplier's name is its lookup.
    QryProdutos = new db::Dataset(connection, this, u"QryProdutos"_s);
    QryProdutos->setTableName(u"Produtos"_s);
    QryProdutos->setColumnNames({u"Reg"_s, u"Cod"_s, u"CdTipo"_s, u"Nome"_s, u"Unid"_s, u"QtdEstoque"_s, u"VrVenda"_s,
                                 u"VrMinimo"_s, u"VrTotal"_s, u"VrUltCp"_s, u"QtdUltCp"_s, u"DataUltCp"_s,
                                 u"CdFornecedor"_s, u"CdFabricante"_s, u"QtdEstoqMin"_s, u"EstoqMin"_s, u"Ativo"_s,
                                 u"AtuEstok"_s, u"DataAtuEstok"_s});
    QryProdutos->setIndexFieldNames(u"Nome"_s);
    QryProdutos->field(u"Nome"_s).setRequired(true);
    for (const char* column : {"QtdEstoque", "VrVenda", "VrMinimo", "VrTotal", "VrUltCp", "QtdUltCp", "QtdEstoqMin"})
        QryProdutos->field(s(column)).setDisplayFormat(MoneyFormat);
    // The grid's name is looked up among all creditors in TbCedente, while the supplier box offers
    // the narrower list QryFornec. A product whose creditor is not in that list can therefore
    // still show its name in the grid.
    QryProdutos->addLookupField(u"For_necedor"_s, u"CdFornecedor"_s, Tab->TbCedente, u"Cod"_s, u"Nome"_s, 40);
    // Set on the dataset and not called from save(), so it runs on each post made through
    // QryProdutos.
    QryProdutos->beforePost = &EstoqueStock::beforeSave;
    dsProdutos = new db::DataSource(QryProdutos, this, u"dsProdutos"_s);
    // Works on QryProdutos itself and not on a copy, so a search also changes what the edit boxes,
    // the navigator and the labels see.
    list_ = std::make_unique<ProductList>(*QryProdutos);

    QryFornec = openSupplierList(connection, this, u"QryFornec"_s);
    dsFornec = new db::DataSource(QryFornec, this, u"dsFornec"_s);

    // Read when the screen opens: saves made here do not change it.
    QrySumEstokTotal = new db::Dataset(connection, this, u"QrySumEstokTotal"_s);
    // Adds up the whole table, inactive products included, whatever the list is narrowed to at the
    // moment.
    QrySumEstokTotal->setSql(u"SELECT SUM(VrTotal) AS Total FROM Produtos"_s);
    QrySumEstokTotal->declareField(u"Total"_s, db::FieldKind::Currency).setDisplayFormat(u"R$ ,0.00"_s);
    QrySumEstokTotal->setReadOnly(true);
    dsSumEstokTotal = new db::DataSource(QrySumEstokTotal, this, u"dsSumEstokTotal"_s);

    ToolBar1 = new widgets::ScreenToolBar(this);
    // Movement buttons alone: adding and saving go through newProduct() and save(), where the
    // starting value and the code checks are.
    DbNavigator1 = ToolBar1->addNavigator(dsProdutos, DbNavigator::First | DbNavigator::Prior | DbNavigator::Next | DbNavigator::Last);
    ToolBar1->addSeparator();
    ButNovo = ToolBar1->addButton(u"ButNovo"_s, 1, {}, u"Novo"_s);
    ButCancelar = ToolBar1->addButton(u"ButCancelar"_s, 23, {}, u"Cancelar"_s);
    ButSalvar = ToolBar1->addButton(u"ButSalvar"_s, 6, {}, u"Salvar"_s);
    ToolBar1->addSeparator();
    ButPrint = ToolBar1->addButton(u"ButPrint"_s, 72, u"Etiquetas"_s);
    ButSair = ToolBar1->addButton(u"ButSair"_s, 77, u"Sair"_s);

    DBTextNome = productNameHeader(dsProdutos, this);

    // A width of 0 leaves the box free to stretch, as DBEditNome does in its column; any other
    // value fixes it.
    const auto edit = [this](const char* name, const char* field, int width) {
        auto* e = new widgets::DbEdit(dsProdutos, s(field), this);
        e->setObjectName(s(name));
        if (width)
            e->setFixedWidth(width);
        return e;
    };
    const auto calc = [this](const char* name, const char* field) {
        auto* c = new widgets::DbCalcEdit(dsProdutos, s(field), this);
        c->setObjectName(s(name));
        c->setFixedWidth(110);
        return c;
    };
    // The combo box has two sources: the product's own field receives the chosen key, and list
    // supplies the rows to choose from.
    const auto lookup = [this](const char* name, const char* field, db::DataSource* list) {
        auto* combo = new widgets::DbLookupComboBox(dsProdutos, s(field), list, this);
        combo->setObjectName(s(name));
        combo->setMinimumWidth(200);
        return combo;
    };
    DBEditReg = edit("DBEditReg", "Reg", 80);
    // Reg identifies the record and is the key by which other tables refer to the product, so it
    // is shown but cannot be typed over.
    DBEditReg->setReadOnly(true);
    widgets::setBaseColour(DBEditReg, InfoBackground);
    DBEditCod = edit("DBEditCod", "Cod", 130);
    DBEditNome = edit("DBEditNome", "Nome", 0);
    DBEditUnid = edit("DBEditUnid", "Unid", 60);
    DBLookupTipo = lookup("DBLookupTipo", "CdTipo", Tab->dsProdutoTipo);
    DBLookupFabricante = lookup("DBLookupFabricante", "CdFabricante", Tab->dsProdutosFabric);
    DBCheckAtivo = new widgets::DbCheckBox(u"Ativo"_s, dsProdutos, u"Ativo"_s, this);
    DBCheckAtivo->setObjectName(u"DBCheckAtivo"_s);
    LabelTipo = widgets::screenLink(u"LabelTipo"_s, u"Tipo +"_s, DBLookupTipo, this, u"TFEstoqueTipo"_s);
    LabelFabricante =
        widgets::screenLink(u"LabelFabricante"_s, u"Fabricante +"_s, DBLookupFabricante, this, u"TFFabricante"_s);

    DBCalcQtdEstoque = calc("DBCalcQtdEstoque", "QtdEstoque");
    DBCalcVrVenda = calc("DBCalcVrVenda", "VrVenda");
    DBCalcVrTotal = calc("DBCalcVrTotal", "VrTotal");
    DBCalcQtdUltCp = calc("DBCalcQtdUltCp", "QtdUltCp");
    DBCalcVrUltCp = calc("DBCalcVrUltCp", "VrUltCp");
    DBEditDataUltCp = edit("DBEditDataUltCp", "DataUltCp", 110);
    DBLookupFornecedor = lookup("DBLookupFornecedor", "CdFornecedor", dsFornec);
    LabelFornecedor =
        widgets::screenLink(u"LabelFornecedor"_s, u"Fornecedor +"_s, DBLookupFornecedor, this, u"TFPagtoCedente"_s);
    DBCalcEstoqMin = calc("DBCalcEstoqMin", "QtdEstoqMin");
    DBCalcVrMinimo = calc("DBCalcVrMinimo", "VrMinimo");
    widgets::setBaseColour(DBCalcVrMinimo, QColor(0xfe, 0xe0, 0xe3));

    DBCheckAtuEstok = new widgets::DbCheckBox(u"Atu Estoque"_s, dsProdutos, u"AtuEstok"_s, this);
    DBCheckAtuEstok->setObjectName(u"DBCheckAtuEstok"_s);
    DBDateAtuEstok = new widgets::DbDateEdit(dsProdutos, u"DataAtuEstok"_s, this);
    DBDateAtuEstok->setObjectName(u"DBDateAtuEstok"_s);
    DBDateAtuEstok->setAccessibleName(u"Data da conferência"_s);
    const auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(s(name));
        return b;
    };
    ButConferido = button("ButConferido", u"< o >"_s);
    ButConferido->setToolTip(u"Estoque Conferido"_s);
    ButConferido->setAccessibleName(u"Estoque Conferido"_s);
    ButNaoConferido = button("ButNaoConferido", u"< - >"_s);
    ButNaoConferido->setToolTip(u"Estoque Não Conferido"_s);
    ButNaoConferido->setAccessibleName(u"Estoque Não Conferido"_s);
    PopupConferencia = new QMenu(this);
    PopupConferencia->setObjectName(u"PopupConferencia"_s);
    PopupConferencia->addAction(u"Atenção"_s)->setObjectName(u"mnAtencao"_s);
    QAction* clearing = PopupConferencia->addAction(u"Limpar Conferencia Estoque"_s);
    clearing->setObjectName(u"mnLimparConferencia"_s);
    for (QPushButton* b : {ButConferido, ButNaoConferido}) {
        b->setContextMenuPolicy(Qt::CustomContextMenu);
        // The two buttons share one menu. The position arrives relative to the button that was
        // clicked, so that button is captured with the handler and used to turn it into a screen
        // position.
        connect(b, &QWidget::customContextMenuRequested, this,
                [this, b](const QPoint& at) { PopupConferencia->popup(b->mapToGlobal(at)); });
    }

    RadioOrdem = new QGroupBox(u"Ordem dos Dados  "_s, this);
    RadioOrdem->setObjectName(u"RadioOrdem"_s);
    const QList<QRadioButton*> orders = widgets::choiceRow(
        RadioOrdem, {{"RadioCodigo", u"Codigo"_s}, {"RadioNome", u"Nome"_s}, {"RadioEstoque", u"Estoque"_s}});
    // The indexes rely on the order in which the choices were given to choiceRow() just above;
    // reordering one without the other would swap the meanings of the buttons.
    RadioCodigo = orders[0];
    RadioNome = orders[1];
    RadioEstoque = orders[2];
    // Matches the starting order by Nome set on QryProdutos. Setting the mark from code does not
    // emit clicked, so the two have to be kept in step by hand.
    RadioNome->setChecked(true);

    EditCodigo = productSearchBox("EditCodigo", this);
    EditCodigo->setFixedWidth(130);
    EditNome = productSearchBox("EditNome", this);
    EditPesquisa = productSearchBox("EditPesquisa", this);
    ButListar = button("ButListar", u"Listar"_s);
    ButComeca = button("ButComeca", u"Começa com"_s);
    ButLiberar = button("ButLiberar", u"Liberar"_s);
    ButEstoqBaixo = button("ButEstoqBaixo", u"Estoq. Baixo"_s);

    DBCalcSomaTotal = new widgets::DbCalcEdit(dsSumEstokTotal, u"Total"_s, this);
    DBCalcSomaTotal->setObjectName(u"DBCalcSomaTotal"_s);
    // The value is a sum over many rows, so there is no record to which a typed figure could be
    // written back.
    DBCalcSomaTotal->link().setDisplayOnly(true);
    DBCalcSomaTotal->setFixedWidth(170);
    widgets::setBaseColour(DBCalcSomaTotal, InfoBackground);
    PanelContador = productCountPanel(this);
    ButVrUltCp = button("ButVrUltCp", u"Vr. Ult.Cp"_s);
    // Starts hidden and is brought up by the F12 key action set further down; no step here hides
    // it again while the screen is open.
    ButVrUltCp->setVisible(false);

    DBGrid1 = widgets::DbGrid::list(u"DBGrid1"_s, u"Lista de produtos"_s, dsProdutos,
                                    {{u"Cod"_s, {}, 70},
                                     {u"Nome"_s, {}, 260},
                                     {u"Unid"_s, {}, 50},
                                     {u"VrVenda"_s, u"Valor Venda"_s, 90},
                                     {u"For_necedor"_s, u"Fornecedor"_s, 150},
                                     {u"DataUltCp"_s, u"Data Ult Compra"_s, 110},
                                     {u"QtdEstoque"_s, u"QtdEstoque"_s, 90},
                                     {u"VrTotal"_s, u"ValorTotal"_s, 100},
                                     {u"QtdEstoqMin"_s, u"Est.Minimo"_s, 80}},
                                    this);
    // The count mark colours each row: blue text when counted; in the
    // selected row a background of its own for counted and not counted.
    DBGrid1->setCellPainter([](QPainter*, QStyleOptionViewItem& option, int, const db::Field& field) {
        // The mark is read through the dataset of the field being painted, so it belongs to the
        // same row as the cell. The function draws nothing itself: it adjusts the colours in
        // option.
        const bool counted = field.dataset().field(u"AtuEstok"_s).asBoolean();
        // A selected row returns before the column colours are considered, so its cells all share
        // one background and black text.
        if (option.state & QStyle::State_Selected) {
            option.palette.setColor(QPalette::Highlight, counted ? SelectedCounted : SelectedNotCounted);
            option.palette.setColor(QPalette::HighlightedText, Qt::black);
            return false;
        }
        // Counted rows are blue in every column. In a row not counted, VrVenda is green and
        // QtdEstoqMin dark red, the other columns being black, except QtdEstoque, which is blue
        // either way. The pale backgrounds of VrVenda and QtdEstoque do not depend on the mark.
        QColor text = counted ? Counted : QColor(Qt::black);
        if (field.name() == u"VrVenda"_s) {
            option.backgroundBrush = QColor(0xf4, 0xff, 0xf4);
            if (!counted)
                text = QColor(0x00, 0x80, 0x00);
        } else if (field.name() == u"QtdEstoque"_s) {
            option.backgroundBrush = QColor(0xf4, 0xf4, 0xff);
            text = Counted;
        } else if (field.name() == u"QtdEstoqMin"_s && !counted) {
            text = QColor(0x80, 0x00, 0x00);
        }
        option.palette.setColor(QPalette::Text, text);
        return false;
    });

    using widgets::buddyLabel;
    auto* product = new QGridLayout;
    product->setHorizontalSpacing(8);
    widgets::addLabelled(product, 0, 0, u"Reg"_s, DBEditReg);
    widgets::addLabelled(product, 0, 1, u"Cod"_s, DBEditCod);
    widgets::addLabelled(product, 0, 2, u"Nome"_s, DBEditNome);
    widgets::addLabelled(product, 0, 3, u"Unid"_s, DBEditUnid);
    // A labelled field takes two grid rows, the label in the one named and the field below it. The
    // link labels are placed by hand in the same pattern, row 2 for the link and row 3 for its
    // box.
    product->addWidget(LabelTipo, 2, 0);
    product->addWidget(DBLookupTipo, 3, 0, 1, 2);
    product->addWidget(LabelFabricante, 2, 2);
    product->addWidget(DBLookupFabricante, 3, 2);
    product->addWidget(DBCheckAtivo, 3, 3);
    product->setColumnStretch(2, 1);

    auto* stock = new QGridLayout;
    stock->setHorizontalSpacing(8);
    widgets::addLabelled(stock, 0, 0, u"Quantidade Estoque"_s, DBCalcQtdEstoque);
    widgets::addLabelled(stock, 0, 1, u"Valor Venda"_s, DBCalcVrVenda);
    widgets::addLabelled(stock, 0, 2, u"ValorTotal"_s, DBCalcVrTotal);
    widgets::addLabelled(stock, 0, 3, u"Qtd Ultima Compra"_s, DBCalcQtdUltCp);
    widgets::addLabelled(stock, 0, 4, u"Valor Ultima Compra"_s, DBCalcVrUltCp);
    widgets::addLabelled(stock, 0, 5, u"Data Ultima Compra"_s, DBEditDataUltCp);
    stock->addWidget(LabelFornecedor, 2, 0);
    stock->addWidget(DBLookupFornecedor, 3, 0, 1, 3);
    widgets::addLabelled(stock, 2, 3, u"Qtd Estoque Minímo"_s, DBCalcEstoqMin);
    widgets::addLabelled(stock, 2, 4, u"Valor Minimo de Venda"_s, DBCalcVrMinimo);

    auto* count = new QGridLayout;
    count->addWidget(DBCheckAtuEstok, 0, 0, 1, 2);
    count->addWidget(DBDateAtuEstok, 1, 0, 1, 2);
    count->addWidget(ButConferido, 2, 0);
    count->addWidget(ButNaoConferido, 2, 1);

    auto* searches = new QGridLayout;
    searches->setHorizontalSpacing(8);
    widgets::addLabelled(searches, 0, 0, u"Codigo ?"_s, EditCodigo);
    widgets::addLabelled(searches, 0, 1, u"Nome ?"_s, EditNome);
    widgets::addLabelled(searches, 0, 2, u"Pesquisa"_s, EditPesquisa);
    searches->addWidget(ButListar, 1, 3);
    searches->addWidget(ButComeca, 1, 4);
    searches->addWidget(ButLiberar, 1, 5);
    searches->addWidget(ButEstoqBaixo, 1, 6);
    // The order group spans both rows of the search area, beside the labels and the boxes.
    searches->addWidget(RadioOrdem, 0, 7, 2, 1);
    searches->setColumnStretch(1, 1);
    searches->setColumnStretch(2, 1);

    auto* totals = new QHBoxLayout;
    totals->addWidget(DBTextNome, 1);
    totals->addWidget(ButVrUltCp);
    totals->addWidget(buddyLabel(u"Soma Total do Estoque"_s, DBCalcSomaTotal));
    totals->addWidget(DBCalcSomaTotal);
    totals->addWidget(PanelContador);

    auto* upper = new QHBoxLayout;
    auto* details = new QVBoxLayout;
    details->addLayout(product);
    details->addLayout(stock);
    upper->addLayout(details, 1);
    upper->addLayout(count);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 2, 8, 8);
    body->setSpacing(6);
    body->addLayout(upper);
    body->addLayout(searches);
    body->addLayout(totals);
    body->addWidget(DBGrid1, 1);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(4);
    main->addWidget(ToolBar1);
    main->addLayout(body, 1);

    // Sets the path through the form by hand: product fields, stock figures, count mark, searches,
    // list buttons and finally the grid. Otherwise the path would follow the order in which the
    // widgets were made.
    widgets::setTabOrder({DBEditReg, DBEditCod, DBEditNome, DBEditUnid, DBLookupTipo, DBLookupFabricante, DBCheckAtivo,
                          DBCalcQtdEstoque, DBCalcVrVenda, DBCalcVrTotal, DBCalcQtdUltCp, DBCalcVrUltCp,
                          DBEditDataUltCp, DBLookupFornecedor, DBCalcEstoqMin, DBCalcVrMinimo, DBCheckAtuEstok,
                          DBDateAtuEstok, EditCodigo, EditNome, EditPesquisa, ButListar, ButComeca, ButLiberar,
                          ButEstoqBaixo, DBGrid1});

    // The controls in braces move through the product list or read it again, which must not happen
    // under a record being edited. They are tied to the state of dsProdutos together with the
    // three editing buttons, so a further search control of this kind belongs in the list too.
    followState(dsProdutos, ButNovo, ButCancelar, ButSalvar,
                {EditCodigo, EditNome, EditPesquisa, DBGrid1, ButListar, ButLiberar, ButComeca, ButEstoqBaixo,
                 RadioOrdem, DbNavigator1});

    connect(ButNovo, &QToolButton::clicked, this, ui::guard([this] { newProduct(); }));
    connect(ButCancelar, &QToolButton::clicked, this, ui::guard([this] { cancel(); }));
    connect(ButSalvar, &QToolButton::clicked, this, ui::guard([this] { save(); }));
    connect(ButSair, &QToolButton::clicked, this, [this] { closeScreen(); });
    connect(ButPrint, &QToolButton::clicked, this, ui::guard([this] { printLabels(); }));
    connect(ButListar, &QPushButton::clicked, this, ui::guard([this] { list(); }));
    connect(ButComeca, &QPushButton::clicked, this, ui::guard([this] { listStartingWith(); }));
    connect(ButLiberar, &QPushButton::clicked, this, ui::guard([this] { release(); }));
    connect(ButEstoqBaixo, &QPushButton::clicked, this, ui::guard([this] { listLowStock(); }));
    connect(ButConferido, &QPushButton::clicked, this, ui::guard([this] { listCounted(true); }));
    connect(ButNaoConferido, &QPushButton::clicked, this, ui::guard([this] { listCounted(false); }));
    connect(clearing, &QAction::triggered, this, ui::guard([this] { clearCount(); }));
    connect(ButVrUltCp, &QPushButton::clicked, this, ui::guard([this] { fillLastPurchasePrices(); }));
    connect(RadioCodigo, &QRadioButton::clicked, this, ui::guard([this] { orderBy(u"Cod"_s); }));
    connect(RadioNome, &QRadioButton::clicked, this, ui::guard([this] { orderBy(u"Nome"_s); }));
    connect(RadioEstoque, &QRadioButton::clicked, this, ui::guard([this] { orderBy(u"QtdEstoque"_s); }));
    // The count mark carries the day it was set.
    connect(DBCheckAtuEstok, &QCheckBox::clicked, this, ui::guard([this] {
                // clicked comes from the operator and not from the box being set by code, so
                // moving through the products leaves their dates alone. The test covers a click
                // that did not put the record into editing.
                if (!QryProdutos->isEditing())
                    return;
                db::Field& day = QryProdutos->field(u"DataAtuEstok"_s);
                // The mark is read from the field, so the check box has to have written it by the
                // time this runs. Ticking stores today's date, and unticking clears it, so that a
                // product not counted carries no count date.
                if (QryProdutos->field(u"AtuEstok"_s).asBoolean())
                    day.setDate(QDate::currentDate());
                else
                    day.clear();
            }));

    // The code and name boxes search through list_ and refresh the count by the callback.
    // EditPesquisa is not wired here: its text is read when Listar or Começa com is pressed.
    connectProductSearches(EditCodigo, EditNome, *list_, u"Produto não Localizado!"_s, [this] { showCount(); });
    // Going into the grid empties the Pesquisa and Codigo boxes, while EditNome keeps its text.
    widgets::onEnter(DBGrid1, [this] {
        EditPesquisa->clear();
        EditCodigo->clear();
    });
    setKeyAction(Qt::Key_F12, [this] { ButVrUltCp->setVisible(true); });

    // Stock moved or products saved by the other screens of this terminal.
    subscribe(Tab, &TTab::productsChanged,
              [this](const QList<db::Value>& products) { TTab::refreshListedProducts(*QryProdutos, products); });

    setPreferredSize(QSize(1000, 720));
    // The tables behind the lookups and choices come before QryProdutos, which draws on them. The
    // stock sum is read at this point and the count is shown once everything is open.
    if (openData({Tab->TbProdutosFabric, Tab->TbCedente, Tab->TbProdutoTipo, QryProdutos, QryFornec, QrySumEstokTotal}))
        showCount();
}

// Defined here, where EstoqueStock and ProductList are complete types: the unique pointers stock_
// and list_ need that to delete what they own.
TFEstoque::~TFEstoque() = default;

// The panel holds plain text and is not bound to the dataset, so an action that changes the list
// has to call this afterwards.
void TFEstoque::showCount()
{
    PanelContador->setText(QString::number(list_->count()));
}

// The callback presets Ativo, so a new product is saved as active unless the operator unticks it.
void TFEstoque::newProduct()
{
    newRow(*QryProdutos, DBEditCod, [this] { QryProdutos->field(u"Ativo"_s).setBoolean(true); });
}

void TFEstoque::cancel()
{
    cancelRow(*QryProdutos);
}

// Brings the record through two checks before it is posted. Leaving at either check keeps the
// record in editing with the typed values, so the operator can correct the code and save again.
// The count is refreshed because the product may be a new one.
void TFEstoque::save()
{
    if (!QryProdutos->isEditing())
        return;
    // Text still standing in the focused box has to reach the record first, or the checks below
    // would judge the previous code.
    QryProdutos->updateRecord();
    // The text returned describes the other product and is shown in the message; empty means that
    // the code is free.
    if (const QString other = stock_->otherProductWithCode(*QryProdutos); !other.isEmpty()) {
        ui::messages().information(u"Já consta um produto com este código!\n\n"_s + other);
        return;
    }
    if (!data::confirmProductCode(*QryProdutos))
        return;
    QryProdutos->post(); // its rule sets VrTotal and EstoqMin
    showCount();
}

// The labels are made for the products as listed now, so a search made beforehand chooses what is
// printed. An unfinished edit stops it, since the record's values are not yet saved.
void TFEstoque::printLabels()
{
    if (QryProdutos->isEditing())
        return;
    labels::previewLabels(labels::listedProducts(*QryProdutos), Tab->settings().iniPath);
}

// Takes the Pesquisa text at the moment of the click. listStartingWith() reads the same box, so
// one typed text can be tried both ways.
void TFEstoque::list()
{
    list_->listContaining(EditPesquisa->text());
    showCount();
}

void TFEstoque::listStartingWith()
{
    list_->listStartingWith(EditPesquisa->text());
    showCount();
}

// Undoes any narrowing made by the searches, the low-stock list or the count lists. The text in
// the search boxes stays.
void TFEstoque::release()
{
    list_->listAll();
    showCount();
}

// Relies on the stored flag EstoqMin, which the rule on QryProdutos sets at each save; the
// quantities are not compared here.
void TFEstoque::listLowStock()
{
    list_->listWhere(u"EstoqMin = True"_s);
    showCount();
}

// Serves the two count buttons, and clearCount() uses it to bring up the counted products before
// it clears their marks.
void TFEstoque::listCounted(bool counted)
{
    list_->listWhere(counted ? u"AtuEstok = True"_s : u"AtuEstok = False"_s);
    showCount();
}

// The column comes from the radio buttons and has to be a field of QryProdutos, such as Cod, Nome
// or QtdEstoque.
void TFEstoque::orderBy(const QString& column)
{
    list_->setOrder(column);
    showCount();
}


// The counted products are listed first, which also tells whether there is anything to clear. With
// none, the method ends without the closing message and leaves that empty list on the screen.
// Otherwise the marks are cleared and release() lists all products again, since the cleared ones
// no longer fit the list of counted products.
void TFEstoque::clearCount()
{
    if (QryProdutos->isEditing())
        return;
    if (!ui::messages().question(u"Tem Certeza Que deseja Limpara a Conferencia do Estoque?"_s))
        return;
    listCounted(true);
    if (list_->count() == 0)
        return;
    stock_->clearCount();
    release();
    ui::messages().information(u"Tarefa executada com sucesso!"_s);
}

// Reached through the button that F12 reveals. It does nothing while a record is being edited, so
// the fill does not run into an unsaved product.
void TFEstoque::fillLastPurchasePrices()
{
    if (QryProdutos->isEditing())
        return;
    stock_->fillLastPurchasePrices(*QryProdutos);
}

// The empty list in the signal stands for all products, which is how
// ComprasPurchase::reloadProducts() reads an empty list as well.
void TFEstoque::closingSteps()
{
    // The product lists of the other screens, read again whole: a count
    // may have changed any number of products.
    emit Tab->productsChanged({});
    // Closed after the signal has gone out. The shared tables opened with it belong to the data
    // module and are not closed here.
    QryProdutos->close();
}
