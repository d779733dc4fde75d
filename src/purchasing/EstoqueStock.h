#pragma once

#include <QString>

class TTab;

namespace db {
class Dataset;
} // namespace db

// The stock rules of the products, without widgets, as the stock screen
// saves them and runs the stock count.
//
// Every save of a product here sets its stock value VrTotal = QtdEstoque x
// VrVenda (four decimals) and its low-stock flag; a code the operator
// gives is refused when another product has it. Clearing the stock count
// takes the count mark and its date off every marked product in one
// transaction: all of them or, on a failure, none.
class EstoqueStock
{
public:
    explicit EstoqueStock(TTab& tab);

    // The save rule of the stock screen's products (its beforePost).
    static void beforeSave(db::Dataset& product);
    // The name of another product with the current product's Cod; empty
    // when the code is empty or no other product has it.
    QString otherProductWithCode(db::Dataset& product);
    // The count marks cleared; the number of products cleared.
    int clearCount();
    // Every product of the list without a last purchase price, as the file
    // has it now, gets 40 % of its sale price as one (one transaction); the
    // others are left alone.
    void fillLastPurchasePrices(db::Dataset& list);

private:
    TTab& tab_;
};
