#pragma once

#include <QString>

namespace db {
class Dataset;
} // namespace db

// The searchable product list of the stock and product consultation
// screens, over a table dataset of Produtos: what it lists ("Listar",
// "Começa com", "Liberar", the other list buttons), in which order, and the
// two searches that move in it ("Codigo ?", "Nome ?").
//
// The name searches are counted from the last "Liberar": while one narrows
// the list, the code and name searches first list every product again, so
// that they look over all of them. Typed text reaches the database as a
// bound parameter, '%' and '_' taken as they are.
class ProductList
{
public:
    explicit ProductList(db::Dataset& products);

    // "Listar" and "Começa com": the products whose name holds the text.
    void listContaining(const QString& text);
    void listStartingWith(const QString& text);
    // "Liberar": every product.
    void listAll();
    // Another selection ("EstoqMin = True"), which leaves the count of
    // searches as it is.
    void listWhere(const QString& condition);
    // The order of the list (a column name), the selection kept.
    void setOrder(const QString& column);

    // Entering "Codigo ?" or "Nome ?": every product again after a name search.
    void releaseForSearch();
    // The first listed product of the code becomes current; false when none.
    bool findCode(const QString& code);
    // The first product in the list's order whose name is not less than text.
    void findName(const QString& text);

    int searches() const { return searches_; }
    int count() const;

private:
    void run(const QString& condition);

    db::Dataset& products_;
    QString condition_;
    int searches_ = 0;
};
