/*
 * Lays out the cash receipt screen over the datasets of a SalesReceipt and wires its buttons to
 * that object, which makes the decisions. Choosing an order in the upper grid moves dsPedido, and
 * the texts, the total and the lines follow. The amount paid lives only in its box: each change of
 * it asks the receipt for the change to give, and a move to another order empties both boxes. The
 * toolbar actions are thin calls into the receipt, and only receive has a result to act on.
 */
#include "sales/CaixaReceb.h"

#include "sales/SalesReceipt.h"

#include "data/Dados.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Guard.h"
#include "platform/widgets/CalcEdit.h"
#include "platform/widgets/DbCalcEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbText.h"
#include "platform/widgets/Forms.h"
#include "platform/widgets/ScreenToolBar.h"
#include "sales/OrderLists.h"
#include "sales/PixWindow.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString MoneyFormat = u",0.00"_s;
const QColor Teal(0x00, 0x80, 0x80);
const QColor Blue(0x00, 0x00, 0xff);
const QColor Green(0x00, 0x80, 0x00);
const QColor Maroon(0x80, 0x00, 0x00);

// A widget's palette is handed out as a copy, so it has to be changed and set back. The role
// decides what is coloured: WindowText for the labels, Text for the digits in the boxes.
void paint(QWidget* w, QPalette::ColorRole role, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(role, colour);
    w->setPalette(p);
}

void enlarge(QWidget* w, int points)
{
    QFont f = w->font();
    f.setPointSize(points);
    f.setBold(true);
    w->setFont(f);
}

} // namespace

TFCaixaReceb::TFCaixaReceb(QWidget* parent)
    : ui::Screen(u"Caixa: Recebimentos de Vendas"_s, parent)
{
    setEnterMovesNext(true);

    // Has to exist before any widget is made, since the texts, the boxes and the grids are bound
    // to its data sources. The screen is its parent and so deletes it.
    receipt_ = new SalesReceipt(*Tab, this);
    // The public members are shortcuts to the receipt's own objects, not datasets of the screen.
    TbPedido = receipt_->TbPedido;
    dsPedido = receipt_->dsPedido;
    TbPedidoItens = receipt_->TbPedidoItens;
    dsPedidoItens = receipt_->dsPedidoItens;

    ToolBar1 = new widgets::ScreenToolBar(this);
    ButAtualizar = ToolBar1->addButton(u"ButAtualizar"_s, 74, {}, u"Atualizar"_s);
    ButCalculadora = ToolBar1->addButton(u"ButCalculadora"_s, 91, u"Calculadora"_s);
    ToolBar1->addSeparator();
    ButConcluir = ToolBar1->addButton(u"ButConcluir"_s, 23, u"Retornar Pedido"_s);
    ButSalvar = ToolBar1->addButton(u"ButSalvar"_s, 88, u"Confirma Recebimento"_s);
    sales::addPixButton(*ToolBar1, *TbPedido, this); // the order's PIX code, for a shop with a key
    ToolBar1->addSeparator();
    ButSair = ToolBar1->addButton(u"ButSair"_s, 77, u"Sair"_s);

    const auto text = [this](const char* name, const char* field, const QString& accessible) {
        auto* t = new widgets::DbText(dsPedido, QString::fromLatin1(field), this);
        t->setObjectName(QString::fromLatin1(name));
        t->setAccessibleName(accessible);
        enlarge(t, 12);
        return t;
    };
    DbTextCliente = text("DbTextCliente", "Nome_Cliente", u"Cliente"_s);
    // Replaces the 12 points that text() has just set, so that the customer stands out above the
    // other fields.
    enlarge(DbTextCliente, 16);
    paint(DbTextCliente, QPalette::WindowText, Teal);
    DbTextVendedor = text("DbTextVendedor", "Nome_Vendedor", u"Vendedor"_s);
    DbTextData = text("DbTextData", "Data", u"Data"_s);
    DbTextFormaPagto = text("DbTextFormaPagto", "Forma_Pagto", u"Forma de pagamento"_s);
    DbTextVencimento = text("DbTextVencimento", "DataVecto", u"Vencimento"_s);

    // Takes a plain QWidget because it serves both the data-bound total and the two unbound boxes.
    const auto amount = [](QWidget* box, const char* name, const QColor& digits) {
        box->setObjectName(QString::fromLatin1(name));
        enlarge(box, 16);
        paint(box, QPalette::Text, digits);
        box->setMinimumWidth(170);
    };
    // The field name has to be spelled as in orderColumns, "VrToral".
    DbEditValorTotal = new widgets::DbCalcEdit(dsPedido, u"VrToral"_s, this);
    DbEditValorTotal->link().setDisplayOnly(true);
    amount(DbEditValorTotal, "DbEditValorTotal", Blue);
    widgets::setInformationBackground(DbEditValorTotal);
    // Bound to no field, so what is typed here never puts the order into editing.
    EditValorPago = new widgets::CalcEdit(this);
    EditValorPago->setDisplayFormat(MoneyFormat);
    amount(EditValorPago, "EditValorPago", Green);
    EditTroco = new widgets::CalcEdit(this);
    EditTroco->setDisplayFormat(MoneyFormat);
    EditTroco->setReadOnly(true);
    // Keeps the screen's normal text colour, unlike the blue total and the green amount paid.
    amount(EditTroco, "EditTroco", palette().color(QPalette::Text));
    widgets::setInformationBackground(EditTroco);

    DbGridPedido = widgets::DbGrid::list(u"DbGridPedido"_s, u"Pedidos a receber"_s, dsPedido,
                                         sales::orderGridColumns(Maroon, Blue), this);
    DbGridItens = widgets::DbGrid::list(u"DbGridItens"_s, u"Itens do pedido"_s, dsPedidoItens, sales::lineGridColumns(),
                                        this);

    using widgets::buddyLabel;
    auto* order = new QGridLayout;
    order->setHorizontalSpacing(10);
    order->addWidget(DbTextCliente, 0, 0, 1, 4);
    order->addWidget(buddyLabel(u"Vendedor"_s, DbTextVendedor), 1, 0);
    order->addWidget(DbTextVendedor, 1, 1);
    order->addWidget(buddyLabel(u"Data"_s, DbTextData), 1, 2);
    order->addWidget(DbTextData, 1, 3);
    order->addWidget(buddyLabel(u"Froma Pagto"_s, DbTextFormaPagto), 2, 0);
    order->addWidget(DbTextFormaPagto, 2, 1);
    order->addWidget(buddyLabel(u"Vencimento"_s, DbTextVencimento), 2, 2);
    order->addWidget(DbTextVencimento, 2, 3);
    order->setColumnStretch(1, 1);
    order->setColumnStretch(3, 1);

    auto* amounts = new QGridLayout;
    amounts->setHorizontalSpacing(10);
    widgets::addLabelled(amounts, 0, 0, u"Valor Total"_s, DbEditValorTotal);
    widgets::addLabelled(amounts, 0, 1, u"Valor Pago"_s, EditValorPago);
    widgets::addLabelled(amounts, 0, 2, u"Troco"_s, EditTroco);
    amounts->setColumnStretch(3, 1);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 2, 8, 8);
    body->setSpacing(6);
    body->addLayout(order);
    body->addLayout(amounts);
    body->addWidget(DbGridPedido, 1);
    body->addWidget(DbGridItens, 1);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(6);
    main->addWidget(ToolBar1);
    main->addLayout(body, 1);

    // Starts with the one amount the operator types, although the total was created before it and
    // stands to its left.
    widgets::setTabOrder({EditValorPago, DbEditValorTotal, EditTroco, DbGridPedido, DbGridItens});

    // "Troco" follows every change of "Valor Pago", typed or taken.
    connect(EditValorPago, &QLineEdit::textEdited, this, [this] { showChange(); });
    // textEdited comes only from the user's typing, so amounts set in other ways need
    // valueChanged. If both arrive for one change, the result is simply worked out twice.
    connect(EditValorPago, &widgets::CalcEdit::valueChanged, this, [this] { showChange(); });
    // A click on the order that is already current moves nothing, yet it also starts the payment
    // over.
    connect(DbGridPedido, &QAbstractItemView::clicked, this, [this] { clearPayment(); });
    // The change always belongs to the order shown: another order current,
    // however it came (a click, the arrow keys, a receipt, a refresh),
    // starts with nothing paid; the same order read again shows its change
    // against its total as read.
    connect(dsPedido, &db::DataSource::dataChanged, this, [this](db::Field* field) {
        // A notice that names a field concerns that field alone, not a move or a new reading, so
        // the payment stays as it is.
        if (field)
            return;
        // For the same order the amount paid is kept: with 100,00 paid, a total that was 80,00 and
        // is read again as 90,00 turns the change from 20,00 into 10,00.
        if (receipt_->paymentStartsOver())
            clearPayment();
        else
            showChange();
    });

    connect(ButAtualizar, &QToolButton::clicked, this, ui::guard([this] { refresh(); }));
    connect(ButCalculadora, &QToolButton::clicked, this, ui::guard([this] { startCalculator(); }));
    connect(ButConcluir, &QToolButton::clicked, this, ui::guard([this] { returnOrder(); }));
    connect(ButSalvar, &QToolButton::clicked, this, ui::guard([this] { receive(); }));
    connect(ButSair, &QToolButton::clicked, this, [this] { closeScreen(); });

    // A product renamed elsewhere shows its new name on the lines.
    subscribe(Tab, &TTab::productsChanged, [this](const QList<db::Value>& products) {
        // Hands on the changed products, so the list is read again only if the current order may
        // contain one of them.
        sales::refreshLineProducts(*receipt_->QryProdutosItens, products);
    });
    setPreferredSize(QSize(900, 640));
    // The tables that the lookup fields read come before the orders, and the order's products
    // before its lines, whose names are looked up in them.
    openData({Tab->TbClientes, Tab->TbFormaPagto, Tab->TbVendedor, Tab->TbProdutosFabric, TbPedido,
              receipt_->QryProdutosItens, TbPedidoItens});
}

void TFCaixaReceb::refresh()
{
    receipt_->refresh();
}

void TFCaixaReceb::startCalculator()
{
    ui::desktop().startCalculator();
}

void TFCaixaReceb::showChange()
{
    // Works from the amount the box shows at this moment, so the change keeps up while the
    // operator is still typing.
    EditTroco->setMoney(receipt_->change(EditValorPago->shownMoney()));
}

void TFCaixaReceb::clearPayment()
{
    // Setting this box can run showChange through valueChanged. "Troco" is emptied second, so it
    // ends up empty whatever that put there.
    EditValorPago->setMoney({});
    EditTroco->setMoney({});
}

void TFCaixaReceb::returnOrder()
{
    // Nothing is cleared here: if another order becomes current, the dataChanged handler above
    // empties the boxes.
    receipt_->returnOrder();
}

void TFCaixaReceb::receive()
{
    // The boxes are emptied only when the payment was taken. After a false result, or an error
    // that leaves this method, the typed amount is still there for another try.
    if (receipt_->takePayment(QDate::currentDate()))
        clearPayment();
}
