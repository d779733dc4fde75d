/*
 * Lays out and runs the purchases screen: the list of purchases, the header of the current one,
 * its lines, and a foot with the line count, the mark-ups and the total. The datasets and the work
 * on them are in ComprasPurchase; the screen moves typed values into the row, calls it, and then
 * refreshes count and total. The header's state governs the rest: the toolbar is off while the
 * header is edited, the lines are off without a purchase. Leaving certain fields stores or
 * completes what was typed, so the tab order is part of the logic.
 */
#include "purchasing/Compras.h"

#include "data/Dados.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/report/Printing.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/widgets/DbCalcEdit.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbLookupComboBox.h"
#include "platform/widgets/DbNavigator.h"
#include "platform/widgets/Forms.h"
#include "platform/widgets/LinkLabel.h"
#include "platform/widgets/ScreenToolBar.h"
#include "purchasing/ComprasPurchase.h"
#include "purchasing/PurchaseReport.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Lets the edit and calc helpers of the constructor take object and field names as plain literals.
QString s(const char* latin1)
{
    return QString::fromLatin1(latin1);
}

} // namespace

// The order matters: Purchase comes first because the controls are built on its data sources, then
// the widgets, then the connections, and the data is opened last. Opening can set off followHeader
// and afterLinesChanged, which use the toolbar, the groups and the count panel, so these must
// exist by then.
TFCompras::TFCompras(QWidget* parent)
    : ui::Screen(u"Compras - Fornecedores"_s, parent)
{
    using widgets::DbNavigator;
    setEnterMovesNext(true);

    Purchase = new ComprasPurchase(*Tab, this);
    Purchase->setObjectName(u"Purchase"_s);
    // Short names for Purchase's own objects, not second datasets: a change made through either
    // name is the same change.
    TbCompras = Purchase->TbCompras;
    TbComprasItens = Purchase->TbComprasItens;
    QrySum = Purchase->QrySum;
    dsCompras = Purchase->dsCompras;
    dsComprasItens = Purchase->dsComprasItens;
    dsSum = new db::DataSource(QrySum, this, u"dsSum"_s);

    DBGridCompras = widgets::DbGrid::list(u"DBGridCompras"_s, u"Lista de Pedidos"_s, dsCompras,
                                          {{u"Cod"_s, {}, 60, {}, Qt::AlignHCenter},
                                           {u"Doc"_s, {}, 110},
                                           {u"For_necedor"_s, u"Fornecedor"_s, 300},
                                           {u"Data"_s, {}, 110},
                                           {u"Valor"_s, {}, 110}},
                                          this);
    DBGridCompras->setToolTip(u"Lista de Pedidos"_s);
    DBGridCompras->setMaximumHeight(150);

    ToolBar1 = new widgets::ScreenToolBar(this);
    ButNovaCompra = ToolBar1->addButton(u"ButNovaCompra"_s, 64, u"Nova Compra"_s);
    ButConsulta = ToolBar1->addButton(u"ButConsulta"_s, 79, {}, u"Compras: Consultas"_s);
    ToolBar1->addSeparator();
    // This navigator moves among the lines of the purchase; the header has one of its own,
    // DbNavigatorCompra.
    DbNavigatorItens = ToolBar1->addNavigator(dsComprasItens, DbNavigator::First | DbNavigator::Prior | DbNavigator::Next
                                                                  | DbNavigator::Last,
                                              u"DbNavigatorItens"_s);
    ToolBar1->addSeparator();
    ButNovo = ToolBar1->addButton(u"ButNovo"_s, 1, u"Novo Ittem"_s);
    ButDelete = ToolBar1->addButton(u"ButDelete"_s, 75, u"Remover Item"_s);
    ButCancelar = ToolBar1->addButton(u"ButCancelar"_s, 23, u"Cancelar"_s);
    ButSalvar = ToolBar1->addButton(u"ButSalvar"_s, 6, u"Salvar"_s);
    ToolBar1->addSeparator();
    ButLancar = ToolBar1->addButton(u"ButLancar"_s, 31, u"Lançar no Estoque"_s);
    ButPagar = ToolBar1->addButton(u"ButPagar"_s, 14, u"Contas a Pagar"_s);
    ButPrint = ToolBar1->addButton(u"ButPrint"_s, 72, {}, u"Imprimir"_s);
    ToolBar1->addSeparator();
    ButSair = ToolBar1->addButton(u"ButSair"_s, 77, u"Sair"_s);

    // The header.
    const auto edit = [this](db::DataSource* source, const char* name, const char* field) {
        auto* e = new widgets::DbEdit(source, s(field), this);
        e->setObjectName(s(name));
        return e;
    };
    const auto calc = [this](db::DataSource* source, const char* name, const char* field) {
        auto* c = new widgets::DbCalcEdit(source, s(field), this);
        c->setObjectName(s(name));
        c->setFixedWidth(120);
        return c;
    };
    DBEditCod = edit(dsCompras, "DBEditCod", "Cod");
    DBEditCod->setReadOnly(true);
    DBEditCod->setFixedWidth(80);
    widgets::setInformationBackground(DBEditCod);
    DBEditDoc = edit(dsCompras, "DBEditDoc", "Doc");
    DBEditDoc->setFixedWidth(130);
    DBLookupFornecedor = new widgets::DbLookupComboBox(dsCompras, u"CdCedente"_s, Purchase->dsCedente, this);
    DBLookupFornecedor->setObjectName(u"DBLookupFornecedor"_s);
    DBLookupFornecedor->setMinimumWidth(260);
    DBDateData = new widgets::DbDateEdit(dsCompras, u"Data"_s, this);
    DBDateData->setObjectName(u"DBDateData"_s);
    DBCalcValor = calc(dsCompras, "DBCalcValor", "Valor");
    // Saves or cancels the header. It sits in the header's group and not on the toolbar because
    // followHeader disables the whole toolbar while the header is being edited, just when these
    // two buttons are needed.
    DbNavigatorCompra = new DbNavigator(this);
    DbNavigatorCompra->setObjectName(u"DbNavigatorCompra"_s);
    DbNavigatorCompra->setVisibleButtons(DbNavigator::Post | DbNavigator::Cancel);
    DbNavigatorCompra->setHint(DbNavigator::Post, u"Salvar"_s);
    DbNavigatorCompra->setHint(DbNavigator::Cancel, u"Cancelar"_s);
    DbNavigatorCompra->setDataSource(dsCompras);
    LabelFornecedor = widgets::screenLink(u"LabelFornecedor"_s, u"Fornecedor +"_s, DBLookupFornecedor, this,
                                          u"TFPagtoCedente"_s);

    GroupFornecedor = new QGroupBox(u" Fornecedor "_s, this);
    GroupFornecedor->setObjectName(u"GroupFornecedor"_s);
    auto* header = new QGridLayout(GroupFornecedor);
    header->setHorizontalSpacing(8);
    widgets::addLabelled(header, 0, 0, u"Cod"_s, DBEditCod);
    widgets::addLabelled(header, 0, 1, u"Doc"_s, DBEditDoc);
    header->addWidget(LabelFornecedor, 0, 2);
    header->addWidget(DBLookupFornecedor, 1, 2);
    widgets::addLabelled(header, 0, 3, u"Data"_s, DBDateData);
    widgets::addLabelled(header, 0, 4, u"Valor"_s, DBCalcValor);
    header->addWidget(DbNavigatorCompra, 1, 5, Qt::AlignLeft);
    header->setColumnStretch(2, 1);

    // The lines.
    EditCodigo = new QLineEdit(this);
    // Bound to no field: the code typed here reaches the line only through codeLeft, and newLine
    // and saveLine have to clear it themselves.
    EditCodigo->setObjectName(u"EditCodigo"_s);
    EditCodigo->setFixedWidth(90);
    DBLookupProduto = new widgets::DbLookupComboBox(dsComprasItens, u"CdItem"_s, Purchase->dsProdutos, this);
    DBLookupProduto->setObjectName(u"DBLookupProduto"_s);
    DBLookupProduto->setKeyField(u"Reg"_s);
    DBLookupProduto->setDropDownRows(25);
    DBLookupProduto->setMinimumWidth(300);
    LabelProduto = widgets::screenLink(u"LabelProduto"_s, u"Produto +"_s, DBLookupProduto, this, u"TFProdutos"_s);
    DBCalcQtd = calc(dsComprasItens, "DBCalcQtd", "Qtd");
    DBCalcVrUnit = calc(dsComprasItens, "DBCalcVrUnit", "VrUnit");
    DBCalcVrTotal = calc(dsComprasItens, "DBCalcVrTotal", "VrTotal");
    // The line's total is shown, not typed: it takes no focus and is left out of the tab order
    // below.
    DBCalcVrTotal->link().setDisplayOnly(true);
    DBCalcVrTotal->setFocusPolicy(Qt::NoFocus);
    widgets::setInformationBackground(DBCalcVrTotal);
    DBCalcVrVenda = calc(dsComprasItens, "DBCalcVrVenda", "VrVenda");
    DBCalcVrMin = calc(dsComprasItens, "DBCalcVrMin", "VrMin");

    DBGridItens = widgets::DbGrid::list(u"DBGridItens"_s, u"Itens da compra"_s, dsComprasItens,
                                        {{u"Cod_Prod"_s, u"Cod"_s, 70},
                                         {u"Nome_Item"_s, u"Produto"_s, 280},
                                         {u"Qtd"_s, {}, 70},
                                         {u"VrUnit"_s, u"Valor Unitario"_s, 100},
                                         {u"VrTotal"_s, u"Valor Total"_s, 100},
                                         {u"VrVenda"_s, u"Valor Venda"_s, 100},
                                         {u"VrMin"_s, u"Valor Minimo"_s, 100}},
                                        this);

    GroupProdutos = new QGroupBox(u" Produtos "_s, this);
    GroupProdutos->setObjectName(u"GroupProdutos"_s);
    auto* lines = new QGridLayout(GroupProdutos);
    lines->setHorizontalSpacing(8);
    widgets::addLabelled(lines, 0, 0, u"Cod"_s, EditCodigo);
    lines->addWidget(LabelProduto, 0, 1);
    lines->addWidget(DBLookupProduto, 1, 1);
    widgets::addLabelled(lines, 0, 2, u"Qtd"_s, DBCalcQtd);
    widgets::addLabelled(lines, 0, 3, u"Valor Unitário"_s, DBCalcVrUnit);
    widgets::addLabelled(lines, 0, 4, u"Valor Total"_s, DBCalcVrTotal);
    widgets::addLabelled(lines, 0, 5, u"Valor Venda"_s, DBCalcVrVenda);
    widgets::addLabelled(lines, 0, 6, u"Valor Min Venda"_s, DBCalcVrMin);
    // The grid takes row 2 across all seven columns, under the labels (row 0) and the fields (row
    // 1).
    lines->addWidget(DBGridItens, 2, 0, 1, 7);
    lines->setColumnStretch(1, 1);
    lines->setRowStretch(2, 1);

    // The bottom: the count, the mark-ups and the total.
    PanelItens = new QLabel(u"000"_s, this);
    PanelItens->setObjectName(u"PanelItens"_s);
    PanelItens->setAccessibleName(u"Itens da compra"_s);
    PanelItens->setFrameShape(QFrame::Panel);
    PanelItens->setFrameShadow(QFrame::Sunken);
    PanelItens->setAlignment(Qt::AlignCenter);
    PanelItens->setMinimumWidth(70);
    // The mark-ups are fields of the settings record in Tab, not of the purchase, so a change here
    // outlasts the purchase on the screen. saveSettings stores them.
    DBCalcIndiceVenda = calc(Tab->dsConfig, "DBCalcIndiceVenda", "IndeceVrVenda");
    DBCalcIndiceMin = calc(Tab->dsConfig, "DBCalcIndiceMin", "IndeceVrMinimo");
    DBCalcTotal = calc(dsSum, "DBCalcTotal", "Total");
    DBCalcTotal->link().setDisplayOnly(true);
    DBCalcTotal->setFixedWidth(150);
    widgets::setInformationBackground(DBCalcTotal);
    QFont bold = DBCalcTotal->font();
    bold.setBold(true);
    bold.setPointSize(12);
    DBCalcTotal->setFont(bold);

    auto* bottom = new QGridLayout;
    bottom->setHorizontalSpacing(10);
    bottom->addWidget(PanelItens, 1, 0);
    widgets::addLabelled(bottom, 0, 1, u"Indice Vr Venda"_s, DBCalcIndiceVenda);
    widgets::addLabelled(bottom, 0, 2, u"Indice Vr Min"_s, DBCalcIndiceMin);
    bottom->setColumnStretch(3, 1);
    widgets::addLabelled(bottom, 0, 4, u"TOTAL"_s, DBCalcTotal);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 2, 8, 8);
    body->setSpacing(6);
    body->addWidget(DBGridCompras);
    body->addWidget(GroupFornecedor);
    body->addWidget(GroupProdutos, 1);
    body->addLayout(bottom);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(4);
    main->addWidget(ToolBar1);
    main->addLayout(body, 1);

    // DBCalcValor is the last field of the header and DBCalcVrMin the last of a line: leaving them
    // saves the header and the line. A field added after either one would be reached only once the
    // record has been saved.
    widgets::setTabOrder({DBEditCod, DBEditDoc, DBLookupFornecedor, DBDateData, DBCalcValor, DbNavigatorCompra,
                          EditCodigo, DBLookupProduto, DBCalcQtd, DBCalcVrUnit, DBCalcVrVenda, DBCalcVrMin, DBGridItens,
                          DBCalcIndiceVenda, DBCalcIndiceMin});

    // The line buttons follow the lines; the whole toolbar the header.
    followState(dsComprasItens, ButNovo, ButCancelar, ButSalvar,
                {ButNovaCompra, ButDelete, DbNavigatorItens, ButLancar, DBGridItens});
    // Both signals lead to followHeader: the state tells whether the header is being edited, and a
    // change of data can change whether there is a purchase at all.
    connect(dsCompras, &db::DataSource::stateChanged, this, [this] { followHeader(); });
    connect(dsCompras, &db::DataSource::dataChanged, this, [this](db::Field* field) {
        followHeader();
        // Another purchase current: its count and total.
        if (!field && !TbCompras->isEditing())
            ui::runGuarded([this] { afterLinesChanged(); });
    });

    // The guard shows an error thrown by a handler in the error box, so the methods below let
    // exceptions pass and simply stop at the step that failed.
    connect(ButNovaCompra, &QToolButton::clicked, this, ui::guard([this] { newPurchase(); }));
    connect(ButConsulta, &QToolButton::clicked, this,
            ui::guard([this] { ui::screens().open(u"TFComprasCons"_s, this); }));
    connect(ButNovo, &QToolButton::clicked, this, ui::guard([this] { newLine(); }));
    connect(ButDelete, &QToolButton::clicked, this, ui::guard([this] { removeLine(); }));
    connect(ButCancelar, &QToolButton::clicked, this, ui::guard([this] { cancelLine(); }));
    connect(ButSalvar, &QToolButton::clicked, this, ui::guard([this] { saveLine(); }));
    connect(ButLancar, &QToolButton::clicked, this, ui::guard([this] { postToStock(); }));
    connect(ButPagar, &QToolButton::clicked, this,
            ui::guard([this] { ui::screens().open(u"TFPagtoParcelas"_s, this); }));
    connect(ButPrint, &QToolButton::clicked, this, ui::guard([this] { printPurchase(); }));
    connect(ButSair, &QToolButton::clicked, this, [this] { closeScreen(); });
    // The register opens over a line that is given up.
    connect(LabelProduto, &widgets::LinkLabel::clicked, this, ui::guard([this] { Purchase->cancelLine(); }));

    // From here on, work is tied to leaving a field. The handlers that store a record first check
    // that it is being edited, so passing through the fields with Tab writes nothing.
    widgets::onLeave(EditCodigo, [this] { codeLeft(); });
    widgets::onLeave(DBCalcVrUnit, [this] { unitCostLeft(); });
    // Leaving the last field of a line saves it, so lines can be entered one after another without
    // the Salvar button.
    widgets::onLeave(DBCalcVrMin, [this] {
        if (TbComprasItens->isEditing())
            saveLine();
    });
    // Leaving the header's last field stores the purchase. The typed value goes into the row
    // first, since post writes the row and not the control.
    widgets::onLeave(DBCalcValor, [this] {
        if (TbCompras->isEditing()) {
            TbCompras->updateRecord();
            TbCompras->post();
        }
    });
    widgets::onLeave(DBCalcIndiceVenda, [this] { saveSettings(); });
    widgets::onLeave(DBCalcIndiceMin, [this] { saveSettings(); });
    // The key does not go through the button, so the button's conditions are tested here: Insert
    // does nothing while the header is being edited.
    setKeyAction(Qt::Key_Insert, [this] {
        if (ButNovo->isEnabled() && ToolBar1->isEnabled())
            newLine();
    });

    // The products that changed are passed on as they come, so that this screen's product data
    // follows the change while it is open.
    subscribe(Tab, &TTab::productsChanged, [this](const QList<db::Value>& products) { reloadProducts(products); });
    setPreferredSize(QSize(980, 700));
    openData({Tab->TbCedente, Tab->TbConfig});
    // When opening fails the error is shown and the constructor still finishes: the panel keeps
    // its "000".
    ui::runGuarded([this] {
        Purchase->open();
        showLineCount();
    });
    // Outside the guarded block, so that the toolbar and the groups are set to match the state
    // even after a failed opening.
    followHeader();
}

// Brings the enabled parts in line with the header. Only Browse enables the toolbar: a header
// being inserted or edited disables all of it, Sair included, and so does a closed dataset.
// ButPagar depends on whether its screen is registered, not on the purchase.
void TFCompras::followHeader()
{
    ToolBar1->setEnabled(dsCompras->state() == db::DatasetState::Browse);
    GroupProdutos->setEnabled(Purchase->hasPurchase());
    ButPagar->setEnabled(ui::screens().has(u"TFPagtoParcelas"_s));
}

// Pads with zeros to three digits: 7 shows as "007", while 1234 is shown whole.
void TFCompras::showLineCount()
{
    PanelItens->setText(u"%1"_s.arg(Purchase->lineCount(), 3, 10, QLatin1Char('0')));
}

// Belongs after whatever changes the stored lines or the current purchase: saving, removing,
// posting to stock, or moving to another purchase. Without it the foot would go on showing the
// earlier figures.
void TFCompras::afterLinesChanged()
{
    Purchase->total();
    showLineCount();
}

// Shows the count anew but does not work out the total again.
void TFCompras::reloadProducts(const QList<db::Value>& products)
{
    Purchase->reloadProducts(products);
    showLineCount();
}

void TFCompras::newPurchase()
{
    // The focus moves before the new record is begun, so that whatever leaving the present control
    // sets off still acts on the purchase it was typed in.
    DBEditDoc->setFocus(Qt::OtherFocusReason);
    Purchase->newPurchase();
}

// Without a purchase there is nothing to add a line to, so a purchase is begun instead and the
// method ends there; the line takes a second call, once the purchase exists.
void TFCompras::newLine()
{
    if (!Purchase->hasPurchase()) {
        newPurchase();
        return;
    }
    // Cleared first: codeLeft would otherwise apply the previous line's code to the new line when
    // the field is left.
    EditCodigo->clear();
    EditCodigo->setFocus(Qt::OtherFocusReason);
    Purchase->newLine();
}

// An empty code is no error: the operator may pass the field and choose the product in
// DBLookupProduto. Spaces around the code are dropped, so " 12 " is looked up as "12". A code that
// is not found brings a message and the line stays open.
void TFCompras::codeLeft()
{
    const QString code = EditCodigo->text().trimmed();
    if (code.isEmpty())
        return;
    if (!Purchase->setLineProduct(code))
        ui::messages().information(u"Produto não Localizado!"_s);
}

// Proposes the line's prices from its cost. Outside an edit it does nothing, so passing through
// the field leaves the prices of a stored line alone.
void TFCompras::unitCostLeft()
{
    if (!TbComprasItens->isEditing())
        return;
    TbComprasItens->updateRecord(); // the cost typed is in the row
    Purchase->proposeLinePrices();
}

// Called by the Salvar button and on leaving DBCalcVrMin. Whichever comes second finds the line no
// longer in edit and returns, so a line is not saved twice.
void TFCompras::saveLine()
{
    if (!TbComprasItens->isEditing())
        return;
    // The toolbar buttons take no focus, so after a click on Salvar the last value typed may still
    // be only in its control; this moves it into the row before saving.
    TbComprasItens->updateRecord();
    Purchase->saveLine();
    // Reached only when the saving went through: after an error the code stays in the field for
    // the operator to correct.
    EditCodigo->clear();
    afterLinesChanged();
}

void TFCompras::cancelLine()
{
    Purchase->cancelLine();
}

// With no lines, or with one being edited, it returns without a message, before the question is
// asked. An edit has to be saved or cancelled before a line can be removed.
void TFCompras::removeLine()
{
    if (Purchase->lineCount() == 0 || TbComprasItens->isEditing())
        return;
    if (!ui::messages().question(u"Tem Certeza Que Deseja Excluir Este Registro?"_s))
        return;
    Purchase->removeLine();
    afterLinesChanged();
}

// Posts the purchase's lines to stock after three checks, in this order: no line in edit, no
// refusal from Purchase, and the operator's consent. The question comes last, so it is asked only
// about a posting that Purchase does not refuse.
void TFCompras::postToStock()
{
    if (TbComprasItens->isEditing())
        return;
    // An empty text means the posting may go ahead; otherwise the text is the reason to show.
    // Having nothing to post is told as information, other reasons as a warning. The two are told
    // apart by comparing the text with NothingToPost, so refusalToPost must return that very
    // constant.
    if (const QString refusal = Purchase->refusalToPost(); !refusal.isEmpty()) {
        if (refusal == ComprasPurchase::NothingToPost)
            ui::messages().information(refusal);
        else
            ui::messages().warning(refusal);
        return;
    }
    if (!ui::messages().question(u"Tem Certeza Que Deseja Concluir e Lançar os Itens no Estoque?"_s))
        return;
    // An exception here skips the rest, so the message of success appears only after a posting
    // that went through.
    Purchase->postToStock();
    afterLinesChanged();
    followHeader();
    ui::messages().information(u"Lançamentos realizados com sucesso!"_s);
}

void TFCompras::printPurchase()
{
    // A purchase whose Cod is still null cannot be printed either, since the report finds its
    // purchase by that number.
    if (!Purchase->hasPurchase() || TbCompras->field(u"Cod"_s).isNull()) {
        ui::messages().information(u"Não há compra para visualizar!"_s);
        return;
    }
    // The report gets the connection and the Cod, not the screen's datasets, so it does not depend
    // on which line is current here.
    PurchaseReport printout(*Tab->ADOConnection1, *Tab->TbOstrel, TbCompras->field(u"Cod"_s).asInteger());
    report::printing().preview(printout.layOut());
}

// Serves both mark-up fields, which share one record. Leaving a field without a change finds no
// edit and writes nothing.
void TFCompras::saveSettings()
{
    if (!Tab->TbConfig->isEditing())
        return;
    Tab->TbConfig->updateRecord();
    Tab->TbConfig->post();
}

// Closes what Purchase opened. The tables of Tab handed to openData are not touched here.
void TFCompras::closingSteps()
{
    Purchase->close();
}
