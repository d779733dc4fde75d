/*
 * Shows an order's PIX code in a window that stays open beside the screen it belongs to. The
 * toolbar button's handler reads the current order when clicked, has the payload built and passes
 * it to PixWindow::show, which fills the labels, the drawn symbol and the text to copy. Each
 * screen keeps one such window as a direct child and refills it for the next order.
 */
#include "sales/PixWindow.h"

#include "data/Dados.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/report/Symbol.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/widgets/ScreenToolBar.h"
#include "sales/PixPayload.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The code, as large as the window lets it be, on white.
class SymbolView : public QWidget
{
public:
    explicit SymbolView(QWidget* parent) : QWidget(parent)
    {
        setMinimumSize(280, 280);
        setAccessibleName(QStringLiteral("Código PIX"));
    }
    // Takes a shared reference to the shape and asks for a repaint; a null shape clears the code
    // drawn before.
    void setShape(std::shared_ptr<const report::SymbolShape> shape)
    {
        shape_ = std::move(shape);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The white goes down first whatever the theme's background, and the symbol is then inset
        // by 8 on each side, so a light margin remains around it. With no shape the area is just
        // white.
        painter.fillRect(rect(), Qt::white);
        if (shape_)
            report::paintSymbol(painter, QRectF(rect()).adjusted(8, 8, -8, -8), *shape_);
    }

private:
    std::shared_ptr<const report::SymbolShape> shape_;
};

// Tests only that a key is there, not that a code can be made: an order without a positive amount
// is caught later, when the button is clicked.
bool hasPixKey()
{
    db::Dataset* company = Tab->TbOstrel;
    const db::Field* key = company->isActive() && !company->isEmpty() ? company->findField(QStringLiteral("ChavePix")) : nullptr;
    return key && !key->asString().trimmed().isEmpty();
}

} // namespace

PixWindow::PixWindow(QWidget* parent)
    : QDialog(parent)
{
    // addPixButton finds an existing window by this name, so the two must stay the same.
    setObjectName(QStringLiteral("PixWindow"));
    setWindowTitle(QStringLiteral("Pagamento com PIX"));

    LabelPedido = new QLabel(this);
    LabelPedido->setObjectName(QStringLiteral("LabelPedido"));
    LabelValor = new QLabel(this);
    LabelValor->setObjectName(QStringLiteral("LabelValor"));
    QFont large = LabelValor->font();
    large.setPointSize(18);
    large.setBold(true);
    LabelValor->setFont(large);
    Codigo = new SymbolView(this);
    Codigo->setObjectName(QStringLiteral("Codigo"));
    EditCopiaCola = new QLineEdit(this);
    EditCopiaCola->setObjectName(QStringLiteral("EditCopiaCola"));
    EditCopiaCola->setReadOnly(true);
    EditCopiaCola->setAccessibleName(QStringLiteral("PIX copia e cola"));
    auto* close = new QPushButton(QStringLiteral("Fechar"), this);
    close->setObjectName(QStringLiteral("ButFechar"));
    // Hiding instead of destroying lets the next click on the button reuse the window.
    connect(close, &QPushButton::clicked, this, &QDialog::hide);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelPedido, 0, Qt::AlignHCenter);
    layout->addWidget(LabelValor, 0, Qt::AlignHCenter);
    layout->addWidget(Codigo, 1);
    layout->addWidget(new QLabel(QStringLiteral("PIX copia e cola:"), this));
    layout->addWidget(EditCopiaCola);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(420, 520);
}

PixWindow::~PixWindow() = default;

void PixWindow::show(const QString& payload, const QString& orderNumber, const QString& amount)
{
    payload_ = payload;
    LabelPedido->setText(QStringLiteral("Pedido %1").arg(orderNumber));
    LabelValor->setText(QStringLiteral("R$ %1").arg(amount));
    // The cast holds because the constructor puts a SymbolView in Codigo; the member is public and
    // typed as QWidget, so nothing else may be assigned to it. An empty payload passes a null
    // shape, which wipes the previous order's code.
    static_cast<SymbolView*>(Codigo)->setShape(payload.isEmpty() ? nullptr
                                                                 : report::encodeSymbol(report::Symbology::QrCode, payload));
    EditCopiaCola->setText(payload);
    // Setting the text leaves the cursor at its end; moving it back shows the beginning of the
    // long code.
    EditCopiaCola->setCursorPosition(0);
    // The three-argument show hides the inherited one, hence the qualified call. Raising and
    // activating matter when the window is already open behind the screen.
    QDialog::show();
    raise();
    activateWindow();
}

namespace sales {

QToolButton* addPixButton(widgets::ScreenToolBar& toolBar, db::Dataset& orders, QWidget* screen)
{
    QToolButton* button = toolBar.addButton(QStringLiteral("ButPix"), 88, QStringLiteral("PIX"));
    // Decided once, when the button is added: a key entered afterwards does not change this
    // button's visibility.
    toolBar.setButtonVisible(button, hasPixKey());
    // orders is captured by reference and must live as long as the button can be clicked. With
    // screen as the context object, the connection ends when the screen is destroyed.
    QObject::connect(button, &QToolButton::clicked, screen, ui::guard([&orders, screen] {
                         if (!orders.isActive() || orders.isEmpty())
                             return;
                         const db::Field& total = orders.field(QStringLiteral("VrToral"));
                         const QString payload = pix::payload(
                             pix::chargeFor(*Tab->TbOstrel, total.asMoney(), orders.field(QStringLiteral("Cod")).asInteger()));
                         if (payload.isEmpty()) {
                             ui::messages().information(
                                 QString::fromUtf8("Sem código PIX para este pedido: a empresa não tem chave PIX nos seus dados, "
                                                   "ou o pedido não tem valor a receber."));
                             return;
                         }
                         // Only direct children are searched, so a window belonging to a nested
                         // screen is not taken for this one.
                         auto* window = screen->findChild<PixWindow*>(QStringLiteral("PixWindow"), Qt::FindDirectChildrenOnly);
                         if (!window)
                             window = new PixWindow(screen);
                         window->show(payload, orders.field(QStringLiteral("Cod")).displayText(), total.displayText());
                     }));
    return button;
}

} // namespace sales
