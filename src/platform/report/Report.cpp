/*
 * Builds up a report's bands and supplies the values they show. Items hold functions rather than
 * finished texts, so a dataset is read only when such a function is called, on whatever row is
 * then current. DatasetRows moves that row, and sumOf() adds up through steps registered to run at
 * the start and for each detail row. Datasets are held by reference throughout and must outlive
 * the report's use of them.
 */
#include "platform/report/Report.h"

#include "platform/db/dataset/Dataset.h"
#include "platform/db/dataset/Field.h"
#include "platform/db/values/Formats.h"

namespace report {

TextSource fieldText(db::Dataset& dataset, const QString& fieldName)
{
    return [&dataset, fieldName] { return dataset.field(fieldName).displayText(); };
}

Item& Band::add(Item::Kind kind, double x, double y)
{
    Item& item = items_.emplace_back();
    item.kind = kind;
    item.x = x;
    item.y = y;
    return item;
}

Item& Band::label(double x, double y, const QString& text)
{
    // The parameter hides the method of the same name, so the call needs this->. The lambda keeps
    // its own copy of the caption.
    return this->text(x, y, [text] { return text; });
}

Item& Band::text(double x, double y, TextSource source)
{
    Item& item = add(Item::Kind::Text, x, y);
    item.text = std::move(source);
    return item;
}

Item& Band::field(double x, double y, db::Dataset& dataset, const QString& fieldName)
{
    return text(x, y, fieldText(dataset, fieldName));
}

Item& Band::system(double x, double y, SystemField which)
{
    Item& item = add(Item::Kind::System, x, y);
    item.system = which;
    return item;
}

Item& Band::rule(double x, double y, double w)
{
    return add(Item::Kind::Rule, x, y).width(w);
}

Item& Band::image(double x, double y, double w, double h, TextSource fileName)
{
    Item& item = add(Item::Kind::Image, x, y).width(w);
    item.h = h;
    item.text = std::move(fileName);
    return item;
}

Item& Band::symbol(double x, double y, double w, double h, Symbology symbology, TextSource data)
{
    Item& item = add(Item::Kind::Symbol, x, y).width(w);
    item.h = h;
    item.symbology = symbology;
    item.text = std::move(data);
    return item;
}

Band& Band::child(const QString& name, double height)
{
    children_.emplace_back(name, height);
    return children_.back();
}

// Recursive, so children of children count too: a band of 10 with a child of 5 that has its own
// child of 3 gives 18.
double Band::totalHeight() const
{
    double total = height_;
    for (const Band& c : children_)
        total += c.totalHeight();
    return total;
}

// The two steps and the returned function share one Sum, which lives as long as any of them. The
// result is the running total at the moment it is called.
TextSource Report::sumOf(db::Dataset& dataset, const QString& fieldName, const QString& displayFormat)
{
    struct Sum
    {
        db::Money money;
        double number = 0;
        bool isMoney = true;
    };
    auto sum = std::make_shared<Sum>();
    // Starts each layout from zero; a second layout of the same report would otherwise add to the
    // first one's total.
    onStart([sum] { *sum = Sum{}; });
    onDetailRow([sum, &dataset, fieldName] {
        const db::Field& field = dataset.field(fieldName);
        // Checked before the null test, so that a column holding only nulls still gets the format
        // of its kind.
        if (field.kind() != db::FieldKind::Currency)
            sum->isMoney = false;
        if (field.isNull())
            return;
        if (field.kind() == db::FieldKind::Currency)
            sum->money = sum->money + field.asMoney();
        sum->number += field.asFloat();
    });
    return [sum, displayFormat] {
        return sum->isMoney ? db::formatMoney(displayFormat, sum->money) : db::formatFloat(displayFormat, sum->number);
    };
}

DatasetRows::DatasetRows(db::Dataset& dataset)
    : dataset_(dataset)
{
}

DatasetRows::~DatasetRows()
{
    finish();
}

// The walked_ flag pairs each disableControls() with one enableControls(), so calling this again,
// as the destructor does, has no effect.
void DatasetRows::finish()
{
    if (!walked_)
        return;
    walked_ = false;
    if (startRecNo_ > 0 && dataset_.isActive())
        dataset_.setRecNo(startRecNo_);
    dataset_.enableControls();
}

int DatasetRows::count() const
{
    return dataset_.isActive() ? dataset_.recordCount() : 0;
}

void DatasetRows::first()
{
    if (!dataset_.isActive())
        return;
    // Only the first call of a walk notes the row to return to; a repeated call would otherwise
    // record a position of the walk itself. A start of 0 tells finish() to leave the position
    // alone.
    if (!walked_) {
        // A row being typed is not a row of the report; the walk must not
        // post it either.
        startRecNo_ = dataset_.isEditing() ? 0 : dataset_.recNo();
        dataset_.disableControls();
        walked_ = true;
    }
    if (!dataset_.isEditing())
        dataset_.first();
}

bool DatasetRows::atEnd() const
{
    return !dataset_.isActive() || dataset_.isEmpty() || dataset_.isEditing() || dataset_.eof();
}

// Has no check of its own: callers must test atEnd() first.
void DatasetRows::next()
{
    dataset_.next();
}

} // namespace report
