#pragma once

#include <functional>

class ProductList;
class QLabel;
class QLineEdit;
class QString;
class QWidget;

namespace db {
class DataSource;
} // namespace db

namespace widgets {
class DbText;
} // namespace widgets

// The parts the product list screens (stock, product consultation) share.

// The current product's name in large blue type.
widgets::DbText* productNameHeader(db::DataSource* products, QWidget* parent);
// The panel that counts the products listed.
QLabel* productCountPanel(QWidget* parent);

// A search box of the product lists, on its light blue.
QLineEdit* productSearchBox(const char* objectName, QWidget* parent);

// The boxes "Codigo ?" and "Nome ?" over a product list: entering either
// first lists every product again after a name search (entering "Codigo ?"
// also empties it); leaving "Codigo ?" with a code makes the first listed
// product of the code current, or shows notFound; every change of "Nome ?"
// moves to the first name at or after it. listed runs after the list was
// read again.
void connectProductSearches(QLineEdit* code, QLineEdit* name, ProductList& list, const QString& notFound,
                            std::function<void()> listed);
