#pragma once

#include "platform/db/values/Money.h"
#include "platform/db/values/Value.h"

#include <QObject>
#include <QString>

class TTab;

namespace db {
class DataSource;
class Dataset;
} // namespace db

// The rules of the purchases waiting to be posted to stock, without
// widgets: the purchase screen shows these datasets and asks for the work.
//
// A line's VrTotal is Qtd x VrUnit on every save; its proposed sale and
// minimum prices are the unit cost plus the mark-up percentages of the
// settings row (an empty percentage is 0), each rounded to four decimals,
// ties to even.
//
// Posting a purchase to stock is one transaction: every line raises its
// product's stock by its quantity and sets the product's sale and minimum
// prices, its last purchase (quantity, cost, supplier, date) and its stock
// value at the new sale price (the low-stock rule of the products runs on
// each), and the purchase is marked posted. Lines and purchase are read as
// the file holds them. A line whose product is gone stops it before
// anything is written, naming the line; a purchase already posted (by
// another window, say) is refused.
class ComprasPurchase : public QObject
{
    Q_OBJECT

public:
    explicit ComprasPurchase(TTab& tab, QObject* parent = nullptr);

    // The refusal to post a purchase without lines.
    static const QString NothingToPost;

    // Opens the settings, suppliers, products, purchases and lines.
    void open();
    void close();

    static db::Money proposedPrice(db::Money cost, db::Money markupPercent);

    bool hasPurchase() const;
    int lineCount() const;
    // The sum of the current purchase's lines, as the file holds them.
    db::Money total();

    // "Nova Compra": a new waiting purchase.
    void newPurchase();
    // "Novo Ittem": a new line of the current purchase; without any
    // purchase, a new purchase instead (false then).
    bool newLine();
    // The product of the line being entered by its typed code; false when
    // no product has that code (the line keeps its product).
    bool setLineProduct(const QString& code);
    // Leaving "Valor Unitário": the line's total and proposed prices.
    void proposeLinePrices();
    void saveLine();
    void cancelLine();
    void removeLine();

    // Why the current purchase cannot be posted now (empty when it can):
    // no lines, already posted, or a line without its product.
    QString refusalToPost();
    // Posts the current purchase; throws db::Error with the refusal.
    void postToStock();

    // The products (and with them the lines' names) read again, so that
    // products added or changed elsewhere can be chosen: those named, by
    // key, or all when none are named; the lines too, unless one is being
    // entered.
    void reloadProducts(const QList<db::Value>& products = {});

    db::Dataset* TbCompras;
    db::DataSource* dsCompras;
    db::Dataset* TbComprasItens;
    db::DataSource* dsComprasItens;
    db::Dataset* QryProdutos;
    db::DataSource* dsProdutos;
    db::Dataset* QryCedente;
    db::DataSource* dsCedente;
    db::Dataset* QrySum;
    db::Dataset* TbConfig; // the data module's settings table

private:
    db::Value purchaseKey() const;
    QString refusalInFile(qint64 purchase);

    TTab& tab_;
};
