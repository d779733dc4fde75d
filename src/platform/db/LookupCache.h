#pragma once

#include "platform/db/Value.h"

#include <QHash>
#include <QString>

namespace db {

class Dataset;

// A key of a lookup, whatever kind it is stored as: a salesperson's
// neighbourhood kept as the text "7" finds neighbourhood 7.
QString lookupKeyText(const Value& key);

// The results of a lookup field by key, read from its list dataset once per
// change of that dataset's rows (its generation), so that a grid of a
// thousand rows does not walk the list for every cell.
class LookupCache
{
public:
    // The result of the first row of list whose keyName equals key; null
    // when no row has it, or when list is closed or lacks those fields.
    Value resultFor(const Value& key, const Dataset* list, const QString& keyName, const QString& resultName);

private:
    void fill(const Dataset& list, const QString& keyName, const QString& resultName);

    const Dataset* source_ = nullptr;
    quint64 generation_ = 0;
    QHash<QString, Value> results_;
};

} // namespace db
