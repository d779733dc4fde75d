#pragma once

#include "platform/db/dataset/Field.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace db {

class Connection;
class Dataset;
class Statement;

// The fields of a dataset: those the program declares before opening, its
// lookup and calculated fields, and those set up from a statement's columns
// (kind from the declared type, required from NOT NULL, the key and the
// table that posts write).
class FieldSet
{
public:
    explicit FieldSet(Dataset& owner) : owner_(owner) {}

    Field* find(const QString& name) const;
    const std::vector<Field*>& list() const { return list_; }
    Field& declare(const QString& name, FieldKind kind, int size);
    Field& addLookup(const QString& name, const QString& keyField, Dataset* lookupDataset, const QString& lookupKey,
                     const QString& lookupResult, int size);
    Field& addCalculated(const QString& name, FieldKind kind, int size);
    int calculatedCount() const;

    // Sets the data fields up from the columns of stmt; table is the
    // dataset's table (empty for a query, whose table of writes is the
    // first one whose key it reads).
    void setUp(Statement& stmt, Connection& connection, const QString& table);
    // The data fields by their column of the row store.
    std::vector<Field*> columns(int count) const;
    Field* keyField() const { return keyField_; }
    const QString& updateTable() const { return updateTable_; }

    // The statement the fields were last set up for: opened again on it, a
    // dataset keeps them, unless a column's kind comes from its values or
    // fields were added since.
    bool isSetUpFor(const QString& sql) const { return !setUpFor_.isEmpty() && setUpFor_ == sql; }
    void setSetUpFor(const QString& sql) { setUpFor_ = sql; }

private:
    Field& add(const QString& name, FieldKind kind, FieldRole role);
    void nameField(Field* f); // makes it found by find()

    Dataset& owner_;
    std::vector<std::unique_ptr<Field>> owned_;
    std::vector<Field*> list_;
    QHash<QString, Field*> byName_;     // lower-case names
    QHash<QString, Field*> bySpelling_; // names as declared or read
    Field* keyField_ = nullptr;
    QString updateTable_;
    QString setUpFor_;
};

} // namespace db
