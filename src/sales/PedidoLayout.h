#pragma once

// What the order screen's tab pages share in their layout (the pages are
// built in PedidoOrdersPage.cpp and PedidoPages.cpp).

#include <QColor>
#include <QFont>
#include <QString>

class QGridLayout;
class QWidget;

namespace pedido {

// The tabs, in their order (F2 to F6).
enum Page { TabPedidos, TabProdutos, TabOrcamentos, TabClientes, TabVisualizar };

inline QString s(const char* text) { return QString::fromUtf8(text); }
inline const QString MoneyFormat = QStringLiteral(",0.00");

// The order's amounts, payment form and due date in one row, as the main
// tab and the products tab both show them.
QGridLayout* totalsRow(QWidget* produtos, QWidget* desconto, QWidget* frete, QWidget* total, QWidget* formaLabel,
                       QWidget* forma, QWidget* vecto);
QFont fixedPitch(int pointSize, bool bold);

} // namespace pedido
