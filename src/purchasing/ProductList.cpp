/*
 * Turns each listing request into a filter on one dataset and reads it again. The searches, the
 * plain selections and the change of order all end in run(), which remembers the condition so that
 * a new order can repeat it. The count of name searches decides whether entering a search box has
 * to list everything again.
 */
#include "purchasing/ProductList.h"

#include "platform/db/dataset/Dataset.h"
#include "platform/db/values/Formats.h"
#include "platform/db/values/LikePattern.h"

using namespace Qt::StringLiterals;

namespace {

const QString AllProducts = u"Reg > 0"_s;

} // namespace

ProductList::ProductList(db::Dataset& products)
    : products_(products)
{
    products_.setFilter(AllProducts);
}

void ProductList::run(const QString& condition)
{
    condition_ = condition;
    // The controls see the list read again, never closed on the way: the
    // search box being entered keeps its focus.
    db::HeldControls held{&products_};
    products_.close();
    // The parentheses keep a condition containing OR inside the base filter: EstoqMin = True
    // becomes Reg > 0 AND (EstoqMin = True).
    products_.setFilter(condition.isEmpty() ? AllProducts : AllProducts + u" AND ("_s + condition + u')');
    products_.open();
}

void ProductList::listContaining(const QString& text)
{
    // The parameter is set before run(), which opens the dataset with it.
    products_.setParam(u"Pesquisa"_s, db::Value(db::likeContaining(text)));
    run(db::likeCondition(u"Nome"_s, u"Pesquisa"_s));
    // Counted after run(), so a search that throws is not counted.
    ++searches_;
}

void ProductList::listStartingWith(const QString& text)
{
    products_.setParam(u"Pesquisa"_s, db::Value(db::likeStartingWith(text)));
    run(db::likeCondition(u"Nome"_s, u"Pesquisa"_s));
    ++searches_;
}

void ProductList::listAll()
{
    run({});
    searches_ = 0;
}

void ProductList::listWhere(const QString& condition)
{
    run(condition);
}

void ProductList::setOrder(const QString& column)
{
    products_.setIndexFieldNames(column);
    // The parameter Pesquisa keeps its last value, so a name search is repeated with the same
    // text.
    run(condition_);
}

void ProductList::releaseForSearch()
{
    // With no name search counted, a selection made by listWhere() stays in place.
    if (searches_ > 0)
        listAll();
}

bool ProductList::findCode(const QString& code)
{
    // Text that is not a whole number gives no value, and the result is false without a search.
    const std::optional<qint64> number = db::parseInteger(code.trimmed());
    return number && products_.isActive() && products_.locate(u"Cod"_s, db::Value(*number));
}

void ProductList::findName(const QString& text)
{
    if (!text.isEmpty() && products_.isActive())
        products_.locateAtOrAfter(u"Nome"_s, text);
}

int ProductList::count() const
{
    // A closed list counts as 0.
    return products_.isActive() ? products_.recordCount() : 0;
}
