/*
 * Keeps the datasets and rules for entering purchases and posting them to stock, without any
 * widget. TbCompras holds the purchases not yet posted, TbComprasItens follows it through a master
 * link, and the lookups take names from the product list and the creditors. open() has to run
 * before the entry methods. Entry works on these datasets, while the refusal checks and
 * postToStock() query the database again, because the open rows may be older than what is stored.
 * Posting changes the products and marks the purchase within one transaction, after which the
 * other screens are told which products changed.
 */
#include "purchasing/ComprasPurchase.h"

#include "data/Dados.h"
#include "data/StockChange.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Formats.h"
#include "purchasing/SupplierList.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {

const QString MoneyFormat = u",0.00"_s;

QString s(const char* latin1)
{
    return QString::fromLatin1(latin1);
}

} // namespace

const QString ComprasPurchase::NothingToPost = u"Não Exite Dados para Lançamento!"_s;

ComprasPurchase::ComprasPurchase(TTab& tab, QObject* parent)
    : QObject(parent), tab_(tab)
{
    db::Connection* connection = tab.ADOConnection1;
    // Borrowed from the data module: open() opens it when needed, but close() leaves it alone, as
    // it does TbCedente.
    TbConfig = tab.TbConfig;

    // The suppliers: creditors that are suppliers, by name.
    QryCedente = openSupplierList(connection, this, u"QryCedente"_s);
    dsCedente = new db::DataSource(QryCedente, this, u"dsCedente"_s);

    // Every product, active or not, by name: the lines' choice and names.
    QryProdutos = new db::Dataset(connection, this, u"QryProdutos"_s);
    QryProdutos->setTableName(u"Produtos"_s);
    QryProdutos->setFilter(u"Reg > 0"_s);
    QryProdutos->setIndexFieldNames(u"Nome"_s);
    QryProdutos->setReadOnly(true);
    dsProdutos = new db::DataSource(QryProdutos, this, u"dsProdutos"_s);

    // The purchases waiting to be posted, in stored order.
    TbCompras = new db::Dataset(connection, this, u"TbCompras"_s);
    TbCompras->setTableName(u"Compras"_s);
    // This filter is what takes a posted purchase off the list: once postToStock() sets Estok to
    // true, the record no longer matches.
    TbCompras->setFilter(u"Estok = False"_s);
    TbCompras->field(u"CdCedente"_s).setRequired(true);
    TbCompras->field(u"Data"_s).setRequired(true);
    TbCompras->field(u"Valor"_s).setDisplayFormat(MoneyFormat);
    TbCompras->addLookupField(u"For_necedor"_s, u"CdCedente"_s, tab.TbCedente, u"Cod"_s, u"Nome"_s, 40);
    TbCompras->addLookupField(u"Fornec_Contato"_s, u"CdCedente"_s, tab.TbCedente, u"Cod"_s, u"Contato"_s);
    TbCompras->addLookupField(u"Fornec_Fone"_s, u"CdCedente"_s, tab.TbCedente, u"Cod"_s, u"Fone"_s);
    // Keeps a new purchase inside the filter above, and lets refusalInFile() see it as not yet
    // posted.
    TbCompras->onNewRecord = [](db::Dataset& purchase) { purchase.field(u"Estok"_s).setBoolean(false); };
    dsCompras = new db::DataSource(TbCompras, this, u"dsCompras"_s);

    // The current purchase's lines; a new line belongs to it.
    TbComprasItens = new db::Dataset(connection, this, u"TbComprasItens"_s);
    TbComprasItens->setTableName(u"ComprasItens"_s);
    TbComprasItens->setMasterLink(dsCompras, u"Cod"_s, u"CdCompra"_s);
    // VrTotal is not among the required columns because beforePost below works it out on each
    // save.
    for (const char* column : {"CdCompra", "CdItem", "Qtd", "VrUnit", "VrVenda", "VrMin"})
        TbComprasItens->field(s(column)).setRequired(true);
    for (const char* column : {"Qtd", "VrUnit", "VrVenda", "VrMin", "VrTotal"})
        TbComprasItens->field(s(column)).setDisplayFormat(MoneyFormat);
    TbComprasItens->addLookupField(u"Cod_Prod"_s, u"CdItem"_s, QryProdutos, u"Reg"_s, u"Cod"_s);
    TbComprasItens->addLookupField(u"Nome_Item"_s, u"CdItem"_s, QryProdutos, u"Reg"_s, u"Nome"_s, 48);
    // Every save of a line, on every path: its total from its quantity and cost.
    TbComprasItens->beforePost = [](db::Dataset& line) {
        line.field(u"VrTotal"_s).setMoney(line.field(u"VrUnit"_s).asMoney().times(line.field(u"Qtd"_s).asFloat()));
    };
    dsComprasItens = new db::DataSource(TbComprasItens, this, u"dsComprasItens"_s);

    QrySum = new db::Dataset(connection, this, u"QrySum"_s);
    QrySum->setSql(u"SELECT SUM(VrTotal) AS Total FROM ComprasItens WHERE CdCompra = :Cod"_s);
    // A starting value for the parameter; total() sets the current purchase's key before it opens
    // the query.
    QrySum->setParam(u"Cod"_s, db::Value(0));
    QrySum->declareField(u"Total"_s, db::FieldKind::Currency).setDisplayFormat(MoneyFormat);
    QrySum->setReadOnly(true);

}

// Can be called again: datasets already open are skipped and not read again. Lookup sources come
// before the datasets that use them, and the purchases before their lines. QrySum is not in the
// list because total() opens it with the right key.
void ComprasPurchase::open()
{
    for (db::Dataset* dataset : {TbConfig, tab_.TbCedente, QryCedente, QryProdutos, TbCompras, TbComprasItens})
        if (!dataset->isActive())
            dataset->open();
    total();
}

void ComprasPurchase::close()
{
    for (db::Dataset* dataset : {QryCedente, QryProdutos, TbCompras, TbComprasItens, QrySum})
        dataset->close();
}

// The percentage is taken on the cost, not on the resulting price: a cost of 10.00 with a mark-up
// of 35 gives 10.00 + 3.50 = 13.50. A mark-up of 0 returns the cost itself.
db::Money ComprasPurchase::proposedPrice(db::Money cost, db::Money markupPercent)
{
    return cost + cost.percent(markupPercent);
}

bool ComprasPurchase::hasPurchase() const
{
    return TbCompras->isActive() && !TbCompras->isEmpty();
}

// Null when there is no current purchase. A purchase still being entered may have a null Cod too,
// so callers test the returned value and do not rely on hasPurchase() alone.
db::Value ComprasPurchase::purchaseKey() const
{
    return hasPurchase() ? TbCompras->field(u"Cod"_s).value() : db::Value();
}

int ComprasPurchase::lineCount() const
{
    return TbComprasItens->isActive() ? TbComprasItens->recordCount() : 0;
}

// The query is closed and opened again on each call, so it reflects the lines saved so far; a line
// still being entered counts once it is posted. Without a key it runs for 0. The SUM returns one
// row even when no line matches, so Total can be read in that case too.
db::Money ComprasPurchase::total()
{
    const db::Value cod = purchaseKey();
    QrySum->close();
    QrySum->setParam(u"Cod"_s, cod.isNull() ? db::Value(0) : cod);
    QrySum->open();
    return QrySum->field(u"Total"_s).asMoney();
}

void ComprasPurchase::newPurchase()
{
    // A line left unfinished is dropped first: it belongs to the purchase the cursor is about to
    // leave, and append() moves the master away from it.
    if (TbComprasItens->isEditing())
        TbComprasItens->cancel();
    TbCompras->append();
}

// With no purchase to hold the line, a purchase is started and false tells the caller that no line
// is open for entry. The operator has to ask for the line again once the purchase exists.
bool ComprasPurchase::newLine()
{
    if (!hasPurchase()) {
        newPurchase();
        return false;
    }
    TbComprasItens->append();
    return true;
}

bool ComprasPurchase::setLineProduct(const QString& code)
{
    // Text that is not a whole number skips the query and ends as not found. The typed Cod is
    // turned into the product's Reg, which is what a line stores. When several products share a
    // code the lowest Reg is taken: with Reg 4 and Reg 9 both under code 12, typing 12 picks 4.
    const std::optional<qint64> number = db::parseInteger(code.trimmed());
    const db::Value reg = number ? tab_.ADOConnection1->scalar(
                                       u"SELECT Reg FROM Produtos WHERE Cod = ?1 AND Reg > 0 ORDER BY Reg LIMIT 1"_s,
                                       {db::Value(*number)})
                                 : db::Value();
    if (reg.isNull())
        return false;
    // Not being entered, the line refuses the change (the data layer's error).
    TbComprasItens->field(u"CdItem"_s).setValue(reg);
    return true;
}

// Fills the line being entered without saving it, and overwrites sale and minimum prices typed
// earlier. With a cost of 20.00, a Qtd of 3 and mark-ups of 50 and 10, VrTotal becomes 60.00,
// VrVenda 30.00 and VrMin 22.00.
void ComprasPurchase::proposeLinePrices()
{
    if (!TbComprasItens->isEditing())
        return;
    db::Dataset& line = *TbComprasItens;
    const db::Money cost = line.field(u"VrUnit"_s).asMoney();
    // Without an open settings table or a row in it, both mark-ups are zero and the proposed
    // prices equal the cost.
    const bool settings = TbConfig->isActive() && !TbConfig->isEmpty();
    const db::Money saleMarkup = settings ? TbConfig->field(u"IndeceVrVenda"_s).asMoney() : db::Money();
    const db::Money minimumMarkup = settings ? TbConfig->field(u"IndeceVrMinimo"_s).asMoney() : db::Money();
    line.field(u"VrTotal"_s).setMoney(cost.times(line.field(u"Qtd"_s).asFloat()));
    line.field(u"VrVenda"_s).setMoney(proposedPrice(cost, saleMarkup));
    line.field(u"VrMin"_s).setMoney(proposedPrice(cost, minimumMarkup));
}

void ComprasPurchase::saveLine()
{
    if (TbComprasItens->isEditing())
        TbComprasItens->post(); // its rule sets VrTotal
}

// Does nothing unless a line is being entered, so the cursor goes back to the first line after a
// real cancel and otherwise stays where it is.
void ComprasPurchase::cancelLine()
{
    if (!TbComprasItens->isEditing())
        return;
    TbComprasItens->cancel();
    TbComprasItens->first();
}

// A line under entry is left alone here; cancelLine() is the way to drop it.
void ComprasPurchase::removeLine()
{
    if (TbComprasItens->isActive() && !TbComprasItens->isEmpty() && !TbComprasItens->isEditing())
        TbComprasItens->remove();
}

// Gives the first reason that applies, or an empty string. The order matters: a purchase that no
// longer exists has no posted mark to read, and one without lines has no products to look for. It
// queries by key, so it does not depend on where the datasets stand, and postToStock() can run it
// within its transaction.
QString ComprasPurchase::refusalInFile(qint64 purchase)
{
    db::Connection& c = *tab_.ADOConnection1;
    // When the purchase was deleted elsewhere the query finds no row and the value is null, which
    // is told apart from a stored false.
    const db::Value posted = c.scalar(u"SELECT Estok FROM Compras WHERE Cod = ?1"_s, {db::Value(purchase)});
    if (posted.isNull())
        return u"A compra %1 não existe mais."_s.arg(purchase);
    if (posted.toInt() != 0)
        return u"A compra %1 já foi lançada no estoque."_s.arg(purchase);
    if (c.scalar(u"SELECT COUNT(*) FROM ComprasItens WHERE CdCompra = ?1"_s, {db::Value(purchase)}).toInt() == 0)
        return NothingToPost;
    // The first line whose product is gone, by its place among the lines.
    db::Statement missing = c.prepare(
        u"SELECT (SELECT COUNT(*) FROM ComprasItens j WHERE j.CdCompra = i.CdCompra AND j.Cod <= i.Cod), i.CdItem "
        "FROM ComprasItens i LEFT JOIN Produtos p ON p.Reg = i.CdItem "
        "WHERE i.CdCompra = ?1 AND p.Reg IS NULL ORDER BY i.Cod LIMIT 1"_s);
    missing.bind(1, db::Value(purchase));
    if (!missing.step())
        return {};
    const qint64 place = missing.intAt(0), item = missing.intAt(1);
    missing.reset();
    return u"O produto do item %1 desta compra (registro %2) não foi encontrado no cadastro.\n\n"
           "Nada foi lançado no estoque: corrija ou remova o item e lance a compra novamente."_s
        .arg(place)
        .arg(item);
}

// An early answer for the caller to show. postToStock() asks again for itself, because another
// window may post or change the purchase between the two calls.
QString ComprasPurchase::refusalToPost()
{
    if (!hasPurchase() || purchaseKey().isNull())
        return NothingToPost;
    return refusalInFile(purchaseKey().toInt());
}

void ComprasPurchase::postToStock()
{
    // The key is taken once and used throughout, so the checks, the reading and the marking
    // concern the same purchase even if the cursor of TbCompras moves meanwhile.
    const db::Value key = purchaseKey();
    if (key.isNull())
        throw db::Error(NothingToPost);
    const qint64 purchase = key.toInt();
    db::Connection& c = *tab_.ADOConnection1;

    // The transaction starts before the check, so the check and the changes that rest on it belong
    // together. A refusal or an error below leaves the method before commit() is reached.
    db::Transaction posting(c);
    if (const QString refusal = refusalInFile(purchase); !refusal.isEmpty())
        throw db::Error(refusal);

    // The purchase and its lines as the file holds them.
    db::Dataset head(&c);
    head.setSql(u"SELECT CdCedente, Data FROM Compras WHERE Cod = :Compra"_s);
    head.setParam(u"Compra"_s, key);
    head.setReadOnly(true);
    head.open();
    db::Dataset lines(&c);
    lines.setSql(u"SELECT CdItem, Qtd, VrUnit, VrVenda, VrMin FROM ComprasItens WHERE CdCompra = :Compra ORDER BY Cod"_s);
    lines.setParam(u"Compra"_s, key);
    lines.setReadOnly(true);
    lines.open();

    const db::Value supplier = head.field(u"CdCedente"_s).value();
    const db::Field& bought = head.field(u"Data"_s);
    // The stored date is a packed number, while the product's DataUltCp is written as SQL text. A
    // purchase without a date passes null on.
    const db::Value date =
        bought.isNull() ? db::Value() : db::Value(db::packed::toSqlText(bought.value().toInt()));
    // These references are taken once and read the row the cursor stands on, so lines.next() in
    // the loop below is enough to bring the next line's values.
    db::Field& item = lines.field(u"CdItem"_s);
    db::Field& qtd = lines.field(u"Qtd"_s);
    db::Field& cost = lines.field(u"VrUnit"_s);
    db::Field& sale = lines.field(u"VrVenda"_s);
    db::Field& minimum = lines.field(u"VrMin"_s);
    // Each line adds to the stock as stored now, another terminal's sales
    // of the same product included; its prices are the purchase's.
    data::StockChange stock(c);
    // A server gets the set-based statement, and the loop below is then skipped by its own
    // condition. Both ways have to leave the same result, so a column added to one belongs in the
    // other as well.
    if (c.isServer()) {
        // One statement for every line: each product's quantities summed,
        // its prices those of its last line, as the lines one by one leave
        // them.
        stock.addAllOnServer(
            u"SELECT DISTINCT ON (CdItem) CdItem AS produto, SUM(Qtd) OVER (PARTITION BY CdItem) AS q, Qtd AS ultima, "
            "VrUnit AS custo, VrVenda AS venda, VrMin AS minimo FROM ComprasItens WHERE CdCompra = ?1 ORDER BY CdItem, Cod DESC"_s,
            {key, supplier, date},
            {{u"VrVenda"_s, u"m.venda"_s}, {u"VrMinimo"_s, u"m.minimo"_s}, {u"QtdUltCp"_s, u"m.ultima"_s},
             {u"VrUltCp"_s, u"m.custo"_s}, {u"CdFornecedor"_s, u"CAST(?2 AS BIGINT)"_s}, {u"DataUltCp"_s, u"CAST(?3 AS TEXT)"_s}},
            lines.valuesOf(u"CdItem"_s));
    }
    for (lines.first(); !c.isServer() && !lines.eof(); lines.next()) {
        // A product bought on two lines is added twice, each time with its own quantity; the
        // prices of the later line replace those of the earlier one. That is why the lines are
        // read in Cod order.
        stock.add(item.value(), qtd.asFloat(),
                  {{u"VrVenda"_s, sale.asMoney().raw()},
                   {u"VrMinimo"_s, minimum.asMoney().raw()},
                   {u"QtdUltCp"_s, qtd.asFloat()},
                   {u"VrUltCp"_s, cost.asMoney().raw()},
                   {u"CdFornecedor"_s, supplier},
                   {u"DataUltCp"_s, date}});
    }
    // Called once, after both ways of adding, and before the list of changed products is taken for
    // the refreshes below.
    stock.settle();
    const QList<db::Value>& products = stock.products();

    {
        db::HeldControls held{TbCompras, TbComprasItens};
        // The cursor may stand on another record by now, and editing there would mark the wrong
        // purchase as posted.
        if (TbCompras->field(u"Cod"_s).value() != key)
            TbCompras->locate(u"Cod"_s, key);
        TbCompras->edit();
        TbCompras->field(u"Estok"_s).setBoolean(true);
        TbCompras->post(); // it leaves the waiting purchases
    }
    // The refresh comes before the commit, so an error in it still keeps the posting from being
    // committed.
    if (QryProdutos->isActive())
        QryProdutos->refreshRows(products);
    posting.commit();
    // The copies other screens read the products from.
    tab_.productsSaved(products);
}

// The products are read before the lines, because each line takes its code and name from
// QryProdutos.
void ComprasPurchase::reloadProducts(const QList<db::Value>& products)
{
    if (QryProdutos->isActive()) {
        if (products.isEmpty())
            QryProdutos->reopen();
        else
            QryProdutos->refreshRows(products);
    }
    // A line being entered is the operator's: it stays, and the lines are
    // read again with the next call.
    if (TbComprasItens->isActive() && !TbComprasItens->isEditing())
        TbComprasItens->reopen();
}
