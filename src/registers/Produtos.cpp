/*
 * Keeps the product list and the product being edited in two separate datasets over the same
 * table, so the list can be browsed and searched while a row is being typed. The Reg of a listed
 * product is what links them: editProduct() reopens the edit query with it, and save() uses it to
 * refresh and find the row in the list after posting. Changes travel both ways through the data
 * module: save() announces the product with productsSaved(), while suppliersChanged and
 * productsChanged make this screen read its own data again.
 */
#include "registers/Produtos.h"

#include "data/Dados.h"
#include "data/ProductCode.h"
#include "labels/LabelSheet.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/widgets/DbCalcEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbLookupComboBox.h"
#include "platform/widgets/DbNavigator.h"
#include "platform/widgets/DbText.h"
#include "platform/widgets/Forms.h"
#include "platform/widgets/LinkLabel.h"
#include "platform/widgets/ScreenToolBar.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shared by prices and stock quantities, so both are shown with two decimals.
const QString MoneyFormat = QStringLiteral(",0.00");

} // namespace

TFProdutos::TFProdutos(QWidget* parent)
    : ui::Screen(QStringLiteral("Cadastro de Produtos"), parent)
{
    setEnterMovesNext(true);

    // Every product, by name, with its manufacturer's and supplier's names.
    // The text column Fornecedor is left out: the supplier's name is the
    // lookup of that name.
    QryProdutos = new db::Dataset(Tab->ADOConnection1, this, QStringLiteral("QryProdutos"));
    QryProdutos->setTableName(QStringLiteral("Produtos"));
    QryProdutos->setColumnNames({QStringLiteral("Reg"), QStringLiteral("Cod"), QStringLiteral("CdTipo"), QStringLiteral("Nome"),
                                 QStringLiteral("Unid"), QStringLiteral("QtdEstoque"), QStringLiteral("VrVenda"),
                                 QStringLiteral("VrMinimo"), QStringLiteral("VrTotal"), QStringLiteral("QtdUltCp"),
                                 QStringLiteral("VrUltCp"), QStringLiteral("DataUltCp"), QStringLiteral("CdFornecedor"),
                                 QStringLiteral("QtdEstoqMin"), QStringLiteral("EstoqMin"), QStringLiteral("Ativo"),
                                 QStringLiteral("CdFabricante"), QStringLiteral("AtuEstok"), QStringLiteral("DataAtuEstok")});
    // Rows with a Reg of 0 or less stay out of the list, and so also out of the count and the
    // labels, which are taken from it.
    QryProdutos->setFilter(QStringLiteral("Reg > 0"));
    QryProdutos->setIndexFieldNames(QStringLiteral("Nome"));
    // Nothing is written through the list. A saved change reaches it when its row is refreshed
    // from the table.
    QryProdutos->setReadOnly(true);
    for (const char* column : {"QtdEstoque", "VrVenda", "VrMinimo", "VrTotal", "QtdUltCp", "VrUltCp", "QtdEstoqMin"})
        QryProdutos->field(QString::fromLatin1(column)).setDisplayFormat(MoneyFormat);
    // The two names are found by code in shared tables of the data module, which is why those
    // tables come before QryProdutos in the openData() call at the end.
    QryProdutos->addLookupField(QStringLiteral("Fabricante"), QStringLiteral("CdFabricante"), Tab->TbProdutosFabric,
                                QStringLiteral("Cod"), QStringLiteral("Nome"));
    QryProdutos->addLookupField(QStringLiteral("Fornecedor"), QStringLiteral("CdFornecedor"), Tab->TbCedente,
                                QStringLiteral("Cod"), QStringLiteral("Nome"));
    dsProdutos = new db::DataSource(QryProdutos, this, QStringLiteral("dsProdutos"));

    // At most one product, by its Reg; 0 matches none.
    QryEdita = new db::Dataset(Tab->ADOConnection1, this, QStringLiteral("QryEdita"));
    QryEdita->setSql(QStringLiteral("SELECT Reg, Cod, CdTipo, Nome, Unid, QtdEstoque, CdFornecedor, QtdEstoqMin, Ativo, "
                                    "CdFabricante, EstoqMin FROM Produtos WHERE Reg = :Reg"));
    // The edit row thus starts open but empty, ready for newProduct() to insert into.
    QryEdita->setParam(QStringLiteral("Reg"), db::Value(0));
    QryEdita->field(QStringLiteral("Nome")).setRequired(true);
    QryEdita->field(QStringLiteral("QtdEstoqMin")).setDisplayFormat(MoneyFormat);
    // Saved here or through the shared table, a product gets the same
    // low-stock flag.
    QryEdita->beforePost = &TTab::markLowStock;
    dsEdita = new db::DataSource(QryEdita, this, QStringLiteral("dsEdita"));
    // Typing does not start a change; newProduct() and editProduct() put the row into editing
    // explicitly.
    dsEdita->setAutoEdit(false);

    QryFornecedor = new db::Dataset(Tab->ADOConnection1, this, QStringLiteral("QryFornecedor"));
    QryFornecedor->setTableName(QStringLiteral("Cedente"));
    // The combo offers only creditors marked as suppliers. The list takes its supplier names from
    // Tab->TbCedente instead, so this filter has no effect on the names shown there.
    QryFornecedor->setFilter(QStringLiteral("Fornecedor = True"));
    QryFornecedor->setIndexFieldNames(QStringLiteral("Nome"));
    dsFornecedor = new db::DataSource(QryFornecedor, this, QStringLiteral("dsFornecedor"));

    ToolBar1 = new widgets::ScreenToolBar(this);
    // The toolbar is given the source of the list, while the state of Novo, Cancelar and Salvar is
    // taken from dsEdita by followState() further down. The two sources must not be swapped.
    ToolBar1->addRegisterButtons(dsProdutos, widgets::ScreenToolBar::Hints::ExitOnly,
                                 {&DbNavigator1, &ButNovo, &ButCancelar, &ButSalvar, &ButSair});
    ToolBar1->addSeparator();
    ButEtiquetas = ToolBar1->addButton(QStringLiteral("ButEtiquetas"), 72, QStringLiteral("Etiquetas"));

    DbTextNome = new widgets::DbText(dsProdutos, QStringLiteral("Nome"), this);
    DbTextNome->setObjectName(QStringLiteral("DbTextNome"));
    DbTextNome->setAccessibleName(QStringLiteral("Produto da lista"));
    QFont bold = DbTextNome->font();
    bold.setBold(true);
    DbTextNome->setFont(bold);

    const auto edit = [this](const char* name, const char* field) { return widgets::dbEdit(dsEdita, field, name, this); };
    DbEditReg = edit("DbEditReg", "Reg");
    widgets::setInformationBackground(DbEditReg);
    DbEditReg->setFixedWidth(90);
    DbEditCod = edit("DbEditCod", "Cod");
    DbEditCod->setFixedWidth(130); // a barcode of 13 digits
    DbEditNome = edit("DbEditNome", "Nome");
    DbEditUnid = edit("DbEditUnid", "Unid");
    DbEditUnid->setFixedWidth(70);

    const auto lookup = [this](const char* name, const char* field, db::DataSource* list) {
        auto* combo = widgets::dbLookup(dsEdita, field, list, name, this);
        combo->setMinimumWidth(200);
        return combo;
    };
    DbLookupTipo = lookup("DbLookupTipo", "CdTipo", Tab->dsProdutoTipo);
    DbLookupFabricante = lookup("DbLookupFabricante", "CdFabricante", Tab->dsProdutosFabric);
    DbLookupFornecedor = lookup("DbLookupFornecedor", "CdFornecedor", dsFornecedor);

    DbCalcEstoqMin = new widgets::DbCalcEdit(dsEdita, QStringLiteral("QtdEstoqMin"), this);
    DbCalcEstoqMin->setObjectName(QStringLiteral("DbCalcEstoqMin"));
    DbCalcEstoqMin->setFixedWidth(110);

    DbGrid1 = widgets::DbGrid::list(QStringLiteral("DbGrid1"), QStringLiteral("Lista de produtos"), dsProdutos,
                                    {{QStringLiteral("Cod"), {}, 70},
                                     {QStringLiteral("Nome"), {}, 260},
                                     {QStringLiteral("Fabricante"), {}, 140},
                                     {QStringLiteral("Unid"), {}, 50},
                                     {QStringLiteral("QtdEstoqMin"), QStringLiteral("Estoq Min"), 80},
                                     {QStringLiteral("Fornecedor"), {}, 140}},
                                    this);

    PanelContador = new QLabel(QStringLiteral("000"), this);
    PanelContador->setObjectName(QStringLiteral("PanelContador"));
    PanelContador->setAccessibleName(QStringLiteral("Produtos na lista"));
    PanelContador->setFrameShape(QFrame::Panel);
    PanelContador->setFrameShadow(QFrame::Sunken);
    PanelContador->setAlignment(Qt::AlignCenter);
    PanelContador->setMinimumWidth(80);

    using widgets::buddyLabel;
    // The last argument of each link names the screen to open as text. If one of those classes is
    // renamed, the string has to be changed by hand, because the compiler does not compare them.
    LabelTipo = widgets::screenLink(QStringLiteral("LabelTipo"), QStringLiteral("Tipo +"), DbLookupTipo, this,
                                    QStringLiteral("TFEstoqueTipo"));
    LabelFabricante = widgets::screenLink(QStringLiteral("LabelFabricante"), QStringLiteral("Fabricante +"),
                                          DbLookupFabricante, this, QStringLiteral("TFFabricante"));
    LabelFornecedor = widgets::screenLink(QStringLiteral("LabelFornecedor"), QStringLiteral("Fornecedor +"),
                                          DbLookupFornecedor, this, QStringLiteral("TFPagtoCedente"));

    auto* fields = new QGridLayout;
    fields->setContentsMargins(8, 0, 8, 0);
    fields->setHorizontalSpacing(8);
    widgets::addBeside(fields, 0, 0, QStringLiteral("Reg"), DbEditReg, 1, Qt::AlignLeft);
    widgets::addBeside(fields, 0, 2, QStringLiteral("Cod"), DbEditCod, 1, Qt::AlignLeft);
    widgets::addBeside(fields, 1, 0, QStringLiteral("Nome"), DbEditNome, 3);
    widgets::addBeside(fields, 1, 4, QStringLiteral("Unid"), DbEditUnid, 1, Qt::AlignLeft);
    fields->addWidget(LabelTipo, 2, 0);
    fields->addWidget(DbLookupTipo, 2, 1, 1, 3);
    fields->addWidget(LabelFabricante, 3, 0);
    fields->addWidget(DbLookupFabricante, 3, 1, 1, 3);
    fields->addWidget(LabelFornecedor, 4, 0);
    fields->addWidget(DbLookupFornecedor, 4, 1, 1, 3);
    widgets::addBeside(fields, 5, 0, QStringLiteral("Qtd Estoque Minímo"), DbCalcEstoqMin, 1, Qt::AlignLeft);
    fields->setColumnStretch(3, 1);

    auto* footer = new QHBoxLayout;
    footer->addStretch(1);
    footer->addWidget(PanelContador);

    auto* list = new QVBoxLayout;
    list->setContentsMargins(8, 0, 8, 8);
    list->addWidget(DbGrid1, 1);
    list->addLayout(footer);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(6);
    main->addWidget(ToolBar1);
    auto* name = new QHBoxLayout;
    name->setContentsMargins(8, 0, 8, 0);
    name->addWidget(DbTextNome);
    main->addLayout(name);
    main->addLayout(fields);
    main->addLayout(list, 1);

    widgets::setTabOrder({DbEditReg, DbEditCod, DbEditNome, DbEditUnid, DbLookupTipo, DbLookupFabricante,
                          DbLookupFornecedor, DbCalcEstoqMin, DbGrid1});

    // The edit row drives the toolbar; the list and navigator stay usable.
    followState(dsEdita, ButNovo, ButCancelar, ButSalvar);

    // The actions let their errors out, and an exception must not escape from a Qt slot, so each
    // one that works on data is wrapped in ui::guard at the point where the click arrives.
    connect(ButNovo, &QToolButton::clicked, this, ui::guard([this] { newProduct(); }));
    connect(ButCancelar, &QToolButton::clicked, this, ui::guard([this] { cancel(); }));
    connect(ButSalvar, &QToolButton::clicked, this, ui::guard([this] { save(); }));
    connect(ButSair, &QToolButton::clicked, this, [this] { closeScreen(); });
    connect(ButEtiquetas, &QToolButton::clicked, this, ui::guard([this] { printLabels(); }));
    connect(DbGrid1, &QAbstractItemView::doubleClicked, this, ui::guard([this] { editCurrent(); }));
    // Qt emits textChanged for text set by code as well as for typing, so loading a product into
    // the edit row also runs the search with that product's name.
    connect(DbEditNome, &QLineEdit::textChanged, this, [this](const QString& text) { searchName(text); });

    subscribe(Tab, &TTab::suppliersChanged, [this] { reloadSuppliers(); });
    // Stock moved or products saved by the other screens of this terminal:
    // the list, and the product open for editing while nothing of it has
    // been typed, show them as stored.
    subscribe(Tab, &TTab::productsChanged, [this](const QList<db::Value>& products) {
        // The listed rows are refreshed in any case; the edit row is read again only under the
        // conditions that follow.
        TTab::refreshListedProducts(*QryProdutos, products);
        // The value is null when the edit row is closed or holds no key, and then there is no
        // stored product to read again.
        const db::Value editing = QryEdita->isActive() ? QryEdita->field(QStringLiteral("Reg")).value() : db::Value();
        // An empty product list counts as concerning every product. If 12 is open and untouched, a
        // signal for 12 and 15 reopens it, while a signal for 15 alone leaves it. Once something
        // has been typed the row is left as it is, because editProduct() would discard the typing.
        // A new product is in another state than Edit and is passed over too.
        if (QryEdita->state() == db::DatasetState::Edit && !QryEdita->isModified() && !editing.isNull()
            && (products.isEmpty() || products.contains(editing)))
            editProduct(editing);
    });
    setPreferredSize(QSize(820, 600));
    // The lookup tables are listed before the list that takes names from them. If opening fails,
    // the counter keeps its initial "000".
    if (openData({Tab->TbProdutoTipo, Tab->TbProdutosFabric, Tab->TbCedente, QryEdita, QryProdutos, QryFornecedor}))
        showCount();
}

// Closing and opening makes the combo's supplier list read its rows again. The edit row and the
// product list are not touched.
void TFProdutos::reloadSuppliers()
{
    QryFornecedor->close();
    QryFornecedor->open();
}

void TFProdutos::newProduct()
{
    // The edit row can be closed here: editProduct() closes it first, and it stays closed if the
    // opening that follows fails.
    if (!QryEdita->isActive())
        QryEdita->open();
    // The starting values are handed over as a function, so that they are set on the new row
    // itself: active, with a minimum stock of 1.
    newRow(*QryEdita, DbEditCod, [this] {
        QryEdita->field(QStringLiteral("Ativo")).setBoolean(true);
        QryEdita->field(QStringLiteral("QtdEstoqMin")).setFloat(1);
    });
}

// Only the edit row is dropped. The list is a dataset of its own and keeps its place.
void TFProdutos::cancel()
{
    cancelRow(*QryEdita);
}

// The steps depend on their order: the code is confirmed before the post, and the list and the
// other screens read the product only after it, when the table holds the new values.
void TFProdutos::save()
{
    // Taken before the post, because the handler below needs the key the editing began with,
    // whatever a failed post leaves in the row.
    const db::Value editing = QryEdita->field(QStringLiteral("Reg")).value();
    // A barcode with a wrong check digit is asked about; "Não" leaves the
    // product in editing as typed.
    if (QryEdita->isEditing()) {
        // Brings what is still only in the controls into the record, so that the code check sees
        // the text as typed even if the cursor has not left the field.
        QryEdita->updateRecord();
        if (!data::confirmProductCode(*QryEdita))
            return;
    }
    // A conflict with a change made elsewhere is passed on after the refresh. Without the rethrow,
    // the steps below would go on as if the product had been saved.
    try {
        QryEdita->post();
    } catch (const db::ChangedElsewhere&) {
        // The edit row shows the product as stored now; so do the list and
        // the other screens.
        QryProdutos->refreshRow(editing);
        Tab->productsSaved({editing});
        throw;
    }
    // The list reads the saved product alone again, by its key, and takes it
    // to its place by name.
    const db::Value reg = QryEdita->field(QStringLiteral("Reg")).value();
    // This key was read after the post because a new product may get its Reg only when it is
    // stored, in which case the value taken at the top cannot find it.
    QryProdutos->refreshRow(reg);
    QryProdutos->locate(QStringLiteral("Reg"), reg);
    // A new product makes the list one longer; a changed one leaves the number as it was.
    showCount();
    DbGrid1->setFocus(Qt::OtherFocusReason);
    // The product lists of the other screens.
    Tab->productsSaved({reg});
}

// The labels are made from the rows of the list, so a change still pending in the edit row does
// not appear on them until it is saved.
void TFProdutos::printLabels()
{
    labels::previewLabels(labels::listedProducts(*QryProdutos), Tab->settings().iniPath);
}

// A double click on a closed or empty list does nothing, as there is no Reg to open.
void TFProdutos::editCurrent()
{
    if (!QryProdutos->isActive() || QryProdutos->isEmpty())
        return;
    editProduct(QryProdutos->field(QStringLiteral("Reg")).value());
}

void TFProdutos::editProduct(const db::Value& reg)
{
    // A change pending in the edit row is dropped with it.
    QryEdita->close();
    // The parameter is set while the query is closed, since it is the opening that runs the SELECT
    // with it.
    QryEdita->setParam(QStringLiteral("Reg"), reg);
    QryEdita->open();
    // Needed because dsEdita does not start editing by itself; without it the product would be
    // shown but could not be typed into.
    QryEdita->edit();
}

void TFProdutos::searchName(const QString& text)
{
    // An emptied field leaves the list where it is instead of sending it back to the top.
    if (text.isEmpty() || !QryProdutos->isActive())
        return;
    // Relies on the list being sorted by Nome. With Bola, Caneta and Dado listed, "Ca" stops at
    // Caneta and "Cb" goes on to Dado. The guard is here because the textChanged connection has
    // none of its own.
    ui::runGuarded([this, &text] { QryProdutos->locateAtOrAfter(QStringLiteral("Nome"), text); });
}

// Counts the rows of the list dataset, without padding: seven products show as "7".
void TFProdutos::showCount()
{
    PanelContador->setText(QString::number(QryProdutos->recordCount()));
}
