/*
 * Applies the stock rules to datasets passed in by the caller or opened here. The save rule works
 * on the row being posted and needs no database access, while the code check asks the database
 * directly and so sees products outside the caller's list. The two bulk operations walk their rows
 * inside a transaction and commit only after the last step.
 */
#include "purchasing/EstoqueStock.h"

#include "data/Dados.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/dataset/Dataset.h"

using namespace Qt::StringLiterals;

EstoqueStock::EstoqueStock(TTab& tab)
    : tab_(tab)
{
}

void EstoqueStock::beforeSave(db::Dataset& product)
{
    // A sale price of 2.50 with 4 in stock gives a VrTotal of 10.00. It is worked out on each
    // save, so a value typed into VrTotal is overwritten.
    product.field(u"VrTotal"_s)
        .setMoney(product.field(u"VrVenda"_s).asMoney().times(product.field(u"QtdEstoque"_s).asFloat()));
    TTab::markLowStock(product);
}

QString EstoqueStock::otherProductWithCode(db::Dataset& product)
{
    const db::Field& code = product.field(u"Cod"_s);
    if (code.isNull())
        return {};
    // A new product has no Reg yet: every product is another one.
    const db::Value reg = product.field(u"Reg"_s).value();
    // A null Reg is passed as 0 because in SQL a comparison with NULL is never true, and the query
    // would then find no product at all.
    const db::Value name = tab_.ADOConnection1->scalar(
        u"SELECT Nome FROM Produtos WHERE Cod = ?1 AND Reg <> ?2 ORDER BY Reg LIMIT 1"_s,
        {code.value(), reg.isNull() ? db::Value(0) : reg});
    // A product found with a blank name is returned as one space, since an empty result means that
    // no other product has the code.
    return name.isNull() ? QString() : name.toText().isEmpty() ? u" "_s : name.toText();
}

int EstoqueStock::clearCount()
{
    db::Dataset counted(tab_.ADOConnection1);
    counted.setTableName(u"Produtos"_s);
    counted.setColumnNames({u"Reg"_s, u"QtdEstoque"_s, u"QtdEstoqMin"_s, u"EstoqMin"_s, u"AtuEstok"_s, u"DataAtuEstok"_s});
    counted.setFilter(u"AtuEstok = True"_s);
    counted.beforePost = &TTab::markLowStock;

    db::Transaction clearing(*tab_.ADOConnection1);
    counted.open();
    // The keys are taken before the loop, while the marked rows are still selected. They bound the
    // loop, tell which rows to refresh and give the count returned.
    const QList<db::Value> cleared = counted.valuesOf(u"Reg"_s);
    // Each row saved leaves the selection: the first one is always next.
    for (qsizetype left = cleared.size(); left > 0 && !counted.isEmpty(); --left) {
        counted.first();
        counted.edit();
        counted.field(u"AtuEstok"_s).setBoolean(false);
        counted.field(u"DataAtuEstok"_s).clear();
        counted.post();
    }
    // The refresh comes before the commit, so an error thrown here leaves the commit unreached.
    if (tab_.TbProdutos->isActive())
        tab_.TbProdutos->refreshRows(cleared);
    clearing.commit();
    return int(cleared.size());
}

void EstoqueStock::fillLastPurchasePrices(db::Dataset& list)
{
    if (!list.isActive() || list.isEmpty())
        return;
    db::Transaction filling(*tab_.ADOConnection1);
    db::HeldControls held{&list};
    // A price set elsewhere since the list was read is a price: kept.
    list.refreshRows(list.valuesOf(u"Reg"_s));
    db::Field& lastPrice = list.field(u"VrUltCp"_s);
    for (list.first(); !list.eof(); list.next()) {
        // Only a null price is filled; a stored zero counts as a price and stays.
        if (!lastPrice.isNull())
            continue;
        list.edit();
        // A sale price of 50.00 gives a last purchase price of 20.00.
        lastPrice.setMoney(list.field(u"VrVenda"_s).asMoney().percent(db::Money::fromUnits(40)));
        list.post();
    }
    filling.commit();
}
