/*
 * Holds a dataset's fields and binds them to the columns of a statement. Fields may be declared or
 * added first; setUp() then reuses those whose names match a column, creates the others, and
 * rebuilds the list with the data fields in column order followed by the lookup and calculated
 * ones. The list and the two name tables only point to fields, which the set owns until it is
 * destroyed. The columns() method depends on the indexes that setUp() assigns, so it must come
 * after it.
 */
#include "platform/db/dataset/FieldSet.h"

#include "platform/db/dataset/ColumnKind.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/dataset/Dataset.h"

#include <algorithm>

namespace db {
namespace {

// Where a statement's column comes from, when it is a table's column.
struct Origin
{
    QString table;
    ColumnInfo info;
    // Stays false for an expression and for a column that the connection does not list; table and
    // info may be used only when it is true.
    bool known = false;
};

std::vector<Origin> originsOf(Statement& stmt, Connection& connection)
{
    std::vector<Origin> origins(size_t(stmt.columnCount()));
    for (int i = 0; i < stmt.columnCount(); ++i) {
        const QString table = stmt.originTable(i);
        const QString columnName = stmt.originColumn(i);
        // A result such as count(*) has no origin, but its entry stays in place so that the
        // positions still match the statement's columns.
        if (table.isEmpty() || columnName.isEmpty())
            continue;
        Origin& o = origins[size_t(i)];
        o.table = table;
        for (const ColumnInfo& info : connection.columns(o.table)) {
            if (info.name.compare(columnName, Qt::CaseInsensitive) == 0) {
                o.info = info;
                o.known = true;
                break;
            }
        }
    }
    return origins;
}

} // namespace

Field* FieldSet::find(const QString& name) const
{
    // The program names fields as they are spelt: that look-up costs no
    // lower-casing, which every bound control pays on every change.
    if (Field* f = bySpelling_.value(name, nullptr))
        return f;
    // The lower-case table finds a field whatever the case of the name asked for.
    return byName_.value(name.toLower(), nullptr);
}

void FieldSet::nameField(Field* f)
{
    // Inserting replaces an earlier entry of the same name, so find() gives the field named last.
    byName_.insert(f->name().toLower(), f);
    bySpelling_.insert(f->name(), f);
}

Field& FieldSet::add(const QString& name, FieldKind kind, FieldRole role)
{
    // Forgets the statement the set was prepared for, so that isSetUpFor() is false and the new
    // field is not left without a column.
    setUpFor_.clear();
    // Each field has its own allocation, so pointers to it stay valid when this vector grows.
    owned_.push_back(std::make_unique<Field>(owner_, name, kind, role));
    Field* f = owned_.back().get();
    nameField(f);
    list_.push_back(f);
    return *f;
}

Field& FieldSet::declare(const QString& name, FieldKind kind, int size)
{
    setUpFor_.clear();
    // Declaring a name again changes the existing field, so pointers already held to it stay good.
    Field* f = find(name);
    if (!f)
        f = &add(name, kind, FieldRole::Data);
    f->setKind(kind);
    f->setSize(size);
    // A field of Unknown kind does not count as declared: setUp() may then give it a kind, and its
    // missing from the columns raises no error.
    f->setDeclared(kind != FieldKind::Unknown);
    return *f;
}

Field& FieldSet::addLookup(const QString& name, const QString& keyField, Dataset* lookupDataset,
                           const QString& lookupKey, const QString& lookupResult, int size)
{
    Field& f = add(name, FieldKind::String, FieldRole::Lookup);
    f.setSize(size);
    f.setLookup(keyField, lookupDataset, lookupKey, lookupResult);
    f.setReadOnly(true);
    return f;
}

Field& FieldSet::addCalculated(const QString& name, FieldKind kind, int size)
{
    // The slot is counted before add() puts the new field in the list: the first calculated field
    // gets 0, the second 1. These slots are numbered apart from the statement's columns.
    const int slot = calculatedCount();
    Field& f = add(name, kind, FieldRole::Calculated);
    f.setSize(size);
    f.setIndex(slot);
    return f;
}

int FieldSet::calculatedCount() const
{
    return int(std::count_if(list_.begin(), list_.end(), [](const Field* f) { return f->role() == FieldRole::Calculated; }));
}

void FieldSet::setUp(Statement& stmt, Connection& connection, const QString& table)
{
    const std::vector<Origin> origins = originsOf(stmt, connection);
    keyField_ = nullptr;
    updateTable_ = table;
    for (const Origin& o : origins) {
        // Without a given table, the first column that is a primary key decides: for orders.total,
        // orders.id, customers.id the table is orders.
        if (updateTable_.isEmpty() && o.known && o.info.primaryKey)
            updateTable_ = o.table;
    }

    std::vector<Field*> dataFields;
    for (int i = 0; i < int(origins.size()); ++i) {
        const QString name = stmt.columnName(i);
        const Origin& o = origins[size_t(i)];
        const ColumnKind k = kindFromDeclaredType(stmt.declaredType(i), o.known && o.info.primaryKey);
        // NOT NULL makes a field required except for key and boolean columns.
        const bool required = o.known && o.info.notNull && !o.info.primaryKey && k.kind != FieldKind::Boolean;
        Field* f = find(name);
        if (f && f->role() != FieldRole::Data)
            owner_.raise(QStringLiteral("Field '%1' is both a column and a lookup or calculated field").arg(name));
        if (!f) {
            // The new field enters the list and the name tables only after the loop, so find()
            // does not see it until then.
            owned_.push_back(std::make_unique<Field>(owner_, name, k.kind, FieldRole::Data));
            f = owned_.back().get();
            f->setSize(k.size);
            f->setRequired(required);
        } else if (!f->isDeclared()) {
            f->setKind(k.kind);
            // For an undeclared field the kind is read afresh, but a size already set is kept and
            // the required mark is only ever switched on, so settings made by the program survive.
            if (f->size() == 0)
                f->setSize(k.size);
            if (required)
                f->setRequired(true);
        }
        // The base column is the name in the table, not the alias: for "nm AS customer" the field
        // is customer and the base column nm.
        f->setColumn(i, o.known && o.info.primaryKey, o.known && o.table.compare(updateTable_, Qt::CaseInsensitive) == 0,
                     o.known ? o.info.name : name);
        if (f->kind() == FieldKind::AutoInc)
            f->setReadOnly(true);
        // With a key of several columns, only the first one read from the update table becomes the
        // key field.
        if (f->isPrimaryKey() && f->isWritable() && !keyField_)
            keyField_ = f;
        dataFields.push_back(f);
    }

    // Fields declared as columns that the rows do not have are a mistake of
    // the program: report it instead of showing empty values.
    std::vector<Field*> list = dataFields;
    for (Field* f : list_) {
        if (f->role() != FieldRole::Data) {
            list.push_back(f);
            continue;
        }
        // An undeclared field without a column just leaves the list; it remains owned, so pointers
        // to it do not dangle.
        if (std::find(dataFields.begin(), dataFields.end(), f) == dataFields.end() && f->isDeclared())
            owner_.raise(QStringLiteral("Field '%1' not found").arg(f->name()));
    }
    list_ = list;
    // Both tables are rebuilt from the new list, so that fields dropped from it are no longer
    // found by name.
    byName_.clear();
    bySpelling_.clear();
    for (Field* f : list_)
        nameField(f);
}

// The count must be greater than every data field's index, and setUp() must have run, since a
// field starts with index -1. A column that no field claims stays null in the result.
std::vector<Field*> FieldSet::columns(int count) const
{
    std::vector<Field*> byColumn(static_cast<size_t>(count));
    for (Field* f : list_)
        if (f->role() == FieldRole::Data)
            byColumn[size_t(f->index())] = f;
    return byColumn;
}

} // namespace db
