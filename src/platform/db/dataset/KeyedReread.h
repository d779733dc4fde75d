#pragma once

#include "platform/db/dataset/RowReader.h"
#include "platform/db/dataset/RowStore.h"
#include "platform/db/values/Value.h"

#include <QHash>
#include <QList>

#include <functional>
#include <tuple>
#include <vector>

namespace db {

class RowIndex;
class RowOrder;
class Statement;

// Rows found by their key as the store holds it (an integer, a double or a
// text, after the key field's kind).
class KeyIndex
{
public:
    void insert(const Value& key, int index);
    int findInt(qint64 key) const { return ints_.value(key, -1); }
    int find(const Value& key) const;

private:
    QHash<qint64, int> ints_;
    QHash<double, int> reals_;
    QHash<QString, int> texts_;
};

// A key given by the program in the form a store column of this storage
// keeps it; null when the column cannot hold it.
Value storedKey(const Value& key, RowStore::Storage storage);

// Reading some rows of an open table again by their keys, and bringing the
// store up to what the file has now: the steps of Dataset::refreshRows
// that do not touch the cursor.
class KeyedReread
{
public:
    KeyedReread(RowStore& store, int keyColumn);

    // The keys asked for, once each; false when none can be a key.
    bool want(const QList<Value>& keys);

    // Statements for a chunk of the wanted keys: a select with their
    // condition, bound.
    using Select = std::function<Statement(const QList<Value>& chunkKeys)>;
    // Reads the rows with the wanted keys, a few hundred keys a statement,
    // each cell as loads says (by store column), into a store of the
    // store's storages; false when the statements' columns are not the
    // store's.
    bool fetch(const Select& select, const std::vector<CellLoad>& loads);

    // What applying the rows read changed.
    struct Outcome
    {
        std::vector<std::tuple<int, int, Value>> old; // (row, column, value before)
        std::vector<int> toPlace; // rows added, or whose order keys changed
        std::vector<int> dropped; // listed rows the file no longer gives
        bool changed = false;     // a cell changed or a row was added
    };
    // Matches the rows read with the listed ones (rows: the dataset's
    // order) and writes them into the store. keyIndex, the dataset's index
    // over an integer key column, finds the listed rows without walking
    // them; without it (other keys, or a key several rows share) the list is
    // walked.
    Outcome apply(const std::vector<int>& rows, const RowOrder& order, const RowIndex* keyIndex = nullptr);

private:
    RowStore& store_;
    int keyColumn_;
    std::vector<Value> wanted_;
    KeyIndex wantedIndex_;
    RowStore fetched_; // the rows read, a row each key
    KeyIndex fetchedIndex_;
};

} // namespace db
