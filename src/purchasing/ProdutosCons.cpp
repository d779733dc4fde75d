/*
 * Builds a read-only screen for looking up products, with its dataset, widgets and connections all
 * set up in the constructor. Buttons and keys lead to list() and release(), which pass the request
 * to the ProductList; that reads the dataset again, and the grid, name header and navigator follow
 * through the shared data source. The counter is not bound to the data, so each path that reads
 * the list again must call showCount() afterwards.
 */
#include "purchasing/ProdutosCons.h"

#include "data/Dados.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbNavigator.h"
#include "platform/widgets/DbText.h"
#include "platform/widgets/Forms.h"
#include "purchasing/ProductList.h"
#include "purchasing/ProductListParts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFProdutosCons::TFProdutosCons(QWidget* parent)
    : ui::Screen(u"Produtos- Consultas"_s, parent)
{
    using widgets::DbNavigator;
    // Moving on with Enter also leaves "Codigo ?", and leaving that box is what starts its search.
    setEnterMovesNext(true);

    QryProdutos = new db::Dataset(Tab->ADOConnection1, this, u"QryProdutos"_s);
    QryProdutos->setTableName(u"Produtos"_s);
    // CdFornecedor and CdFabricante must stay among the columns even though the grid does not show
    // them, because the lookup fields below take their keys from them.
    QryProdutos->setColumnNames({u"Reg"_s, u"Cod"_s, u"CdTipo"_s, u"Nome"_s, u"Unid"_s, u"QtdEstoque"_s, u"VrVenda"_s,
                                 u"VrMinimo"_s, u"VrTotal"_s, u"VrUltCp"_s, u"QtdUltCp"_s, u"DataUltCp"_s,
                                 u"CdFornecedor"_s, u"CdFabricante"_s, u"QtdEstoqMin"_s, u"EstoqMin"_s, u"Ativo"_s,
                                 u"AtuEstok"_s});
    // The list starts in name order, which suits "Nome ?": it moves to the first name at or after
    // the typed text.
    QryProdutos->setIndexFieldNames(u"Nome"_s);
    QryProdutos->setReadOnly(true);
    // The format shows two decimals with grouped thousands, so 1234.5 appears with its thousands
    // separated and a final zero.
    for (const char* column : {"QtdEstoque", "VrVenda", "VrMinimo", "VrTotal", "VrUltCp", "QtdUltCp", "QtdEstoqMin"})
        QryProdutos->field(QString::fromLatin1(column)).setDisplayFormat(u",0.00"_s);
    // Each lookup field shows the Nome of the row whose Cod equals the product's key, so the grid
    // can show a manufacturer's name in place of its code.
    QryProdutos->addLookupField(u"For_necedor"_s, u"CdFornecedor"_s, Tab->TbCedente, u"Cod"_s, u"Nome"_s, 40);
    QryProdutos->addLookupField(u"Fa_bricante"_s, u"CdFabricante"_s, Tab->TbProdutosFabric, u"Cod"_s, u"Nome"_s);
    dsProdutos = new db::DataSource(QryProdutos, this, u"dsProdutos"_s);
    // The ProductList keeps a reference to the dataset and sets its base filter at once, so it is
    // made after the dataset and before the data is opened.
    list_ = std::make_unique<ProductList>(*QryProdutos);

    EditCodigo = productSearchBox("EditCodigo", this);
    EditCodigo->setFixedWidth(90);
    EditNome = productSearchBox("EditNome", this);
    EditPesquisa = productSearchBox("EditPesquisa", this);
    ButListar = new QPushButton(u"Listar"_s, this);
    ButListar->setObjectName(u"ButListar"_s);
    ButLiberar = new QPushButton(u"Liberar"_s, this);
    ButLiberar->setObjectName(u"ButLiberar"_s);

    DBTextNome = productNameHeader(dsProdutos, this);

    DBGrid1 = widgets::DbGrid::list(u"DBGrid1"_s, u"Lista de produtos"_s, dsProdutos,
                                    {{u"Cod"_s, {}, 70},
                                     {u"Nome"_s, {}, 300},
                                     {u"Fa_bricante"_s, u"Fabricante"_s, 150},
                                     {u"Unid"_s, {}, 50},
                                     {u"VrVenda"_s, u"Valor Venda"_s, 100, QColor(0x00, 0x80, 0x00)},
                                     {u"QtdEstoque"_s, u"Estoque"_s, 90, QColor(0x00, 0x00, 0xff)}},
                                    this);
    // The tint is applied through the option, which is passed by reference; the painter itself is
    // not used. Columns are told apart by field name, so reordering them does not move the
    // colours.
    DBGrid1->setCellPainter([](QPainter*, QStyleOptionViewItem& option, int, const db::Field& field) {
        if (field.name() == u"VrVenda"_s)
            option.backgroundBrush = QColor(0xf4, 0xff, 0xf4);
        else if (field.name() == u"QtdEstoque"_s)
            option.backgroundBrush = QColor(0xf4, 0xf4, 0xff);
        return false;
    });

    PanelContador = productCountPanel(this);
    DbNavigator1 = new DbNavigator(this);
    DbNavigator1->setObjectName(u"DbNavigator1"_s);
    // Only the four moves are offered, in keeping with the read-only dataset.
    DbNavigator1->setVisibleButtons(DbNavigator::First | DbNavigator::Prior | DbNavigator::Next | DbNavigator::Last);
    DbNavigator1->setDataSource(dsProdutos);

    auto* searches = new QGridLayout;
    searches->setHorizontalSpacing(8);
    widgets::addLabelled(searches, 0, 0, u"Codigo ?"_s, EditCodigo);
    widgets::addLabelled(searches, 0, 1, u"Nome ?"_s, EditNome);
    widgets::addLabelled(searches, 0, 2, u"Pesquisa ?"_s, EditPesquisa);
    searches->addWidget(ButListar, 1, 3);
    searches->addWidget(ButLiberar, 1, 4);
    // The name and search boxes share the spare width equally, while the code box keeps its fixed
    // 90 pixels.
    searches->setColumnStretch(1, 1);
    searches->setColumnStretch(2, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(PanelContador);
    bottom->addStretch(1);
    bottom->addWidget(DbNavigator1);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(8, 8, 8, 8);
    main->setSpacing(6);
    main->addLayout(searches);
    main->addWidget(DBTextNome);
    main->addWidget(DBGrid1, 1);
    main->addLayout(bottom);

    widgets::setTabOrder({EditCodigo, EditNome, EditPesquisa, ButListar, ButLiberar, DBGrid1});

    connect(ButListar, &QPushButton::clicked, this, ui::guard([this] { list(); }));
    connect(ButLiberar, &QPushButton::clicked, this, ui::guard([this] { release(); }));
    // Entering a search box can list every product again without passing through list() or
    // release(), so the callback brings the counter up to date there.
    connectProductSearches(EditCodigo, EditNome, *list_, u"Produto não localizado!"_s, [this] { showCount(); });
    setKeyAction(Qt::Key_F7, [this] { release(); });

    setPreferredSize(QSize(860, 620));
    // The two lookup tables are opened along with the products, as the lookup fields read from
    // them. The counter is filled only when openData() reports success.
    if (openData({Tab->TbCedente, Tab->TbProdutosFabric, QryProdutos}))
        showCount();
}

// Deleting the ProductList needs its complete type, which this file includes.
TFProdutosCons::~TFProdutosCons() = default;

void TFProdutosCons::showCount()
{
    PanelContador->setText(QString::number(list_->count()));
}

void TFProdutosCons::list()
{
    // Even an empty text counts as a name search here, so the next entry into "Codigo ?" or "Nome
    // ?" reads the whole list again.
    list_->listContaining(EditPesquisa->text());
    showCount();
}

void TFProdutosCons::release()
{
    // This also resets the search count, so entering those boxes afterwards does not read the list
    // again.
    list_->listAll();
    showCount();
}


void TFProdutosCons::closingSteps()
{
    // Only the screen's own dataset is closed; the lookup tables belong to Tab and are left as
    // they are.
    QryProdutos->close();
}
