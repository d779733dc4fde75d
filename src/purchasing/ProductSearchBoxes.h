#pragma once

#include <functional>

class ProductList;
class QLineEdit;
class QString;
class QWidget;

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
