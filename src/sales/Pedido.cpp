#include "sales/Pedido.h"

#include "data/Dados.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/report/Printing.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/widgets/CalcEdit.h"
#include "platform/widgets/DbCalcEdit.h"
#include "platform/widgets/DbLookupComboBox.h"
#include "platform/widgets/DbGrid.h"
#include "sales/PedidoLayout.h"
#include "sales/PedidoOrder.h"
#include "sales/QuoteReport.h"
#include "sales/QuoteText.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// The screen's wiring, keys and messages; the order's rules are in
// PedidoOrder, the tab pages in PedidoOrdersPage.cpp and PedidoPages.cpp.

using namespace pedido;

namespace {

const QString Duplicate = QStringLiteral("Produto já cadastrado neste pedido!");
const QString NotFound = QString::fromUtf8("Produto não Localizado!");
const QString NoProductChosen =
    QString::fromUtf8("Nenhum produto escolhido: digite um código cadastrado ou escolha o produto na lista.");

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

QString threeDigits(int count)
{
    return QStringLiteral("%1").arg(count, 3, 10, QLatin1Char('0'));
}

} // namespace

TFPedido::TFPedido(QWidget* parent)
    : ui::Screen(QStringLiteral("Pedidos"), parent)
{
    setEnterMovesNext(true);

    // The rules and their datasets; the screen shows them through its
    // data sources.
    order_ = new PedidoOrder(Tab->ADOConnection1, this);
    TbPedido = order_->TbPedido;
    TbPedidoItens = order_->TbPedidoItens;
    QryItens = order_->QryItens;
    QrySumPedido = order_->QrySumPedido;
    QryProdutos = order_->QryProdutos;
    QryClientes = order_->QryClientes;
    TbVendedor = order_->TbVendedor;
    TbFormaPagto = order_->TbFormaPagto;
    TbPedidoSituacao = order_->TbPedidoSituacao;
    dsPedido = new db::DataSource(TbPedido, this, QStringLiteral("dsPedido"));
    dsVendedor = new db::DataSource(TbVendedor, this, QStringLiteral("dsVendedor"));
    dsProdutos = new db::DataSource(QryProdutos, this, QStringLiteral("dsProdutos"));
    dsPedidoItens = new db::DataSource(TbPedidoItens, this, QStringLiteral("dsPedidoItens"));
    dsClientes = new db::DataSource(QryClientes, this, QStringLiteral("dsClientes"));
    dsFormaPagto = new db::DataSource(TbFormaPagto, this, QStringLiteral("dsFormaPagto"));
    dsPedidoSituacao = new db::DataSource(TbPedidoSituacao, this, QStringLiteral("dsPedidoSituacao"));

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
            if (!TbVendedor->isActive() || !TbPedido->isActive() || TbPedido->isEmpty())
                return;
            // Every save of the order tells this; the salesperson is moved
            // to (which tells his controls) only when another is current.
            const db::Value salesperson = TbPedido->field(QStringLiteral("CdVendedor")).value();
            if (TbVendedor->isEmpty() || TbVendedor->field(QStringLiteral("Cod")).value() != salesperson)
                TbVendedor->locate(QStringLiteral("Cod"), salesperson);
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

    subscribe(Tab, &TTab::productsChanged, [this](const QList<db::Value>& products) {
        order_->refreshProducts(products);
    });
    setPreferredSize(QSize(1000, 680));
    if (openData(order_->datasets())) {
        ui::runGuarded([this] {
            followOrder();
            PanelClientes->setText(threeDigits(QryClientes->recordCount()));
        });
    }
    showLineCount();
    enableLineEntry();
}


// ------------------------------------------------------ the current order

void TFPedido::followOrder()
{
    if (order_->followOrder())
        showLineCount();
}

void TFPedido::reloadLines()
{
    order_->reloadLines();
}

void TFPedido::showLineCount()
{
    PanelItens->setText(threeDigits(order_->lineCount()));
}

bool TFPedido::locateProduct(const db::Value& reg)
{
    return order_->locateProduct(reg);
}

db::Value TFPedido::locateProductByCode(const QString& code)
{
    return order_->locateProductByCode(code);
}

bool TFPedido::isDuplicate(const db::Value& reg)
{
    if (!order_->isDuplicate(reg))
        return false;
    ui::messages().information(Duplicate);
    return true;
}

void TFPedido::recomputeTotals()
{
    order_->recomputeTotals();
}

void TFPedido::newOrder()
{
    order_->newOrder();
    showLineCount();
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

void TFPedido::codeLeft()
{
    const QString code = EditCodigo->text().trimmed();
    if (code.isEmpty() || !TbPedidoItens->isEditing())
        return;
    const db::Value reg = locateProductByCode(code);
    if (reg.isNull()) {
        ui::messages().information(NotFound);
        return;
    }
    TbPedidoItens->field(QStringLiteral("CdItem")).setValue(reg);
    order_->setLinePrice();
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
    switch (order_->lineProblem()) {
    case PedidoOrder::LineProblem::NoQuantity:
        ui::messages().information(QStringLiteral("Digite a Quantidade!"));
        DBCalcQtd->setFocus(Qt::OtherFocusReason);
        return;
    case PedidoOrder::LineProblem::NoProduct:
        ui::messages().information(NotFound);
        EditCodigo->setFocus(Qt::OtherFocusReason);
        return;
    case PedidoOrder::LineProblem::None: break;
    }
    order_->saveLine();
    showLineCount();
}

void TFPedido::cancelLine()
{
    order_->cancelLine();
}

void TFPedido::removeLine()
{
    if (order_->canRemoveLine() && ui::messages().question(QStringLiteral("Tem Certeza Que Deseja Excluir Este Registro?")))
        order_->removeLine();
}

void TFPedido::enableLineEntry()
{
    EditCodigo->setEnabled(TbPedidoItens->isEditing());
}

// ------------------------------------------ concluding and removing orders

void TFPedido::concludeOrder()
{
    if (!order_->canConclude() || !ui::messages().question(QStringLiteral("Concluir Pedido ?")))
        return;
    order_->conclude();
    showLineCount();
    // The receipts screen is a main-menu screen of its own: it stays open
    // when this one closes. Already open, it comes to the front unread.
    ui::screens().open(QStringLiteral("TFCaixaReceb"));
}

void TFPedido::removeQuote()
{
    if (removeQuoteClicks_ == 0) {
        ui::messages().information(QString::fromUtf8("Aqui você remove o Orçamento!"));
        removeQuoteClicks_ = 1;
        return;
    }
    if (!order_->hasOrder()) {
        ui::messages().information(QString::fromUtf8("Não há Orçamento para Remover!"));
        return;
    }
    if (!ui::messages().question(QStringLiteral("Tem Certeza Que deseja Excluir Este Orçamento?")))
        return;
    order_->removeCurrentOrder();
    showLineCount();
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
    const QuoteText::Values values = QuoteText::read(*TbPedido, *TbPedidoItens, *Tab->TbOstrel,
                                                     DBLookupFormaPagto->currentText(), PedidoOrder::nowToTheSecond());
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
    order_->listProducts(EditPesquisa->text(), startsWith);
}

void TFPedido::releaseProducts()
{
    order_->releaseProducts();
}

void TFPedido::productCodeLeft()
{
    const QString code = EditCodigoProd->text().trimmed();
    if (code.isEmpty())
        return;
    if (locateProductByCode(code).isNull()) {
        // The product shown is not the one asked for: none is chosen until
        // the operator chooses one. Leaving the box again with the same
        // code says nothing more.
        showNoProductChosen();
        if (code != unknownCodeTold_) {
            unknownCodeTold_ = code;
            ui::messages().information(QString::fromUtf8("Produto não localizado!"));
        }
    } else {
        showProductChosen();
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
        ui::messages().information(NoProductChosen);
        EditCodigoProd->setFocus(Qt::OtherFocusReason);
        return;
    }
    order_->cancelLine();
    if (isDuplicate(QryProdutos->field(QStringLiteral("Reg")).value())) {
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
    order_->addProductLine(qtd);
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
    using Match = PedidoOrder::TextMatch;
    const Match match = RadioExatamente->isChecked() ? Match::Word
        : RadioPrimeira->isChecked()                 ? Match::StartsWith
        : RadioUltima->isChecked()                   ? Match::EndsWith
                                                     : Match::Contains;
    order_->searchCustomers(column, text, match);
    PanelClientes->setText(threeDigits(QryClientes->recordCount()));
}

void TFPedido::allCustomers()
{
    order_->allCustomers();
}

void TFPedido::orderForCustomer()
{
    if (!order_->orderForCustomer())
        return;
    showLineCount();
    PageControl1->setCurrentIndex(TabPedidos);
}

// ------------------------------------------------- other screens, tabs, keys

void TFPedido::reloadProducts()
{
    order_->reloadProducts();
}

void TFPedido::reloadCustomers()
{
    order_->reloadCustomers();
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
    // The list shown again marks its current row: not while no product is
    // chosen.
    if (index == TabProdutos && productUnknown_)
        showNoProductChosen();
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
    order_->closeAll();
}
