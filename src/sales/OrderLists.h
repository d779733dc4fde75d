#pragma once

#include "platform/widgets/DatasetModel.h"

#include <QList>
#include <QPair>

class QGridLayout;
class QObject;

namespace db {
class DataSource;
class Dataset;
} // namespace db

namespace widgets {
class DbGrid;
} // namespace widgets

// What the screens listing orders and their lines (receipts, consultation)
// show of them, declared once.
namespace sales {

// Pedido's columns as these screens read them.
QStringList orderColumns();
// The order number as "00000", the money as ",0.00", and the lookups in the
// data module's shared tables: Nome_Cliente (50 letters), Forma_Pagto,
// Nome_Vendedor (the salesperson's full name, 40 letters) and the
// salesperson's accounts Conta_1 to Conta_3.
void addOrderFields(db::Dataset& orders);

// The products of the lines of the order current in orders (their Reg, Cod
// and Nome), read again as that order changes, named QryProdutosItens: the
// lines show their products' names and codes without the table of every
// product being read. Made before the lines, so that it is read first.
db::Dataset* newLineProducts(db::DataSource* orders, QObject* parent);
// What a list of newLineProducts does when products were saved elsewhere
// (the data module's productsChanged): read again when it holds one of
// them, or when none are named.
void refreshLineProducts(db::Dataset& products, const QList<db::Value>& saved);
// The lines of the order current in orders (a table in key order with the
// fields of addLineFields), named TbPedidoItens.
db::Dataset* newOrderLines(db::DataSource* orders, db::Dataset* products, QObject* parent);
// PedidoItens' columns but the profit.
QStringList lineColumns();
// Money as ",0.00" and the lookups Nome_Item (50 letters) and Cod_Prod in
// products, Fabri_cante in the manufacturers.
void addLineFields(db::Dataset& lines, db::Dataset* products);

// The grids' columns: the order (number, date, customer, total, payment
// form, due date) and the line (product code and name, manufacturer,
// quantity, unit price, amount).
QList<widgets::GridColumn> orderGridColumns(const QColor& number = {}, const QColor& total = {});
QList<widgets::GridColumn> lineGridColumns();

// A row under a list: a button on the left, the figures (each labelled
// above it) on the right.
QGridLayout* figuresRow(QWidget* button, const QList<QPair<QString, QWidget*>>& figures);

} // namespace sales
