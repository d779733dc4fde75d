#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class QLabel;
class QLineEdit;
class QToolButton;

namespace db {
class Dataset;
} // namespace db

namespace report {
struct SymbolShape;
} // namespace report

namespace widgets {
class ScreenToolBar;
} // namespace widgets

// A window with the PIX QR code of an order for the customer to scan from
// the bank's app, the amount, and the "copia e cola" text to select. It is
// not modal: the operator goes on with the receipt while the customer pays,
// and closes it (or it closes with the screen that opened it).
class PixWindow : public QDialog
{
    Q_OBJECT

public:
    explicit PixWindow(QWidget* parent = nullptr);
    ~PixWindow() override;

    // Shows this payment; an empty payload shows nothing to scan.
    void show(const QString& payload, const QString& orderNumber, const QString& amount);

    const QString& payload() const { return payload_; }

    QLabel* LabelPedido;
    QLabel* LabelValor;
    QWidget* Codigo;         // the QR code
    QLineEdit* EditCopiaCola; // "copia e cola"

private:
    QString payload_;
};

namespace sales {

// Adds to a screen's toolbar the button "PIX" (ButPix) that opens the
// PixWindow of the orders' current order: its total (VrToral) and number
// (Cod), the key, name and city of the company. Shown only when the company
// has a PIX key.
QToolButton* addPixButton(widgets::ScreenToolBar& toolBar, db::Dataset& orders, QWidget* screen);

} // namespace sales
