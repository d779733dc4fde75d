#pragma once

#include "platform/db/values/Value.h"

#include <QString>

namespace db {

class Dataset;

// A key of a lookup, whatever kind it is stored as: a salesperson's
// neighbourhood kept as the text "7" finds neighbourhood 7.
QString lookupKeyText(const Value& key);

// The results of a lookup field by key. The list dataset answers from its
// index over the key column, which follows its rows one by one as they are
// added, changed and removed: a grid of a thousand rows does not walk the
// list for every cell, and a change to one row rebuilds nothing.
class LookupCache
{
public:
    // The result of the first row of list whose keyName equals key; null
    // when no row has it, or when list is closed or lacks those fields.
    Value resultFor(const Value& key, const Dataset* list, const QString& keyName, const QString& resultName);
    // Whether an open list has a row whose keyName equals key.
    bool lists(const Value& key, const Dataset* list, const QString& keyName) const;
};

} // namespace db
