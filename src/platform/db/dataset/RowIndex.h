#pragma once

#include "platform/db/dataset/RowStore.h"
#include "platform/db/values/Value.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <vector>

namespace db {

// The listed rows of a dataset by their value in one store column, so that
// finding a row by its key (a locate by code, a lookup of a product's name)
// does not walk the list. The dataset keeps it row by row as rows are
// added, changed and removed. A key that two listed rows share is marked
// ambiguous: the first of them in the dataset's order is found by walking.
//
// Integer columns are indexed by the stored integer; the others by the
// key's text as lookups compare it (lookupKeyText).
class RowIndex
{
public:
    static constexpr int None = -1;
    static constexpr int Ambiguous = -2;

    RowIndex(const RowStore& store, int column) : store_(store), column_(column) {}

    int column() const { return column_; }
    void build(const std::vector<int>& rows);
    // A row joined the list (or took a new key): its key as stored now.
    void add(int row);
    // A row left the list, or its key changed away from key.
    void remove(int row, const Value& key);

    // The one listed row with this key as the store keeps it; None, or
    // Ambiguous when several rows have it.
    int findStored(qint64 key) const;
    // The row of a key of any kind, compared as lookups compare keys (the
    // text "7" finds 7).
    int findLookupKey(const Value& key) const;

private:
    bool intKeys() const { return store_.storage(column_) == RowStore::Storage::Int; }
    void putInt(int row);
    template <typename Map, typename Set, typename K>
    static void put(Map& rows, Set& ambiguous, const K& key, int row);
    template <typename Map, typename Set, typename K>
    static void drop(Map& rows, const Set& ambiguous, const K& key, int row);
    template <typename Map, typename Set, typename K>
    static int lookUp(const Map& rows, const Set& ambiguous, const K& key);

    // Integer keys: an open-addressed table of row numbers, probed by the
    // key's hash and compared with the key the store holds, so that an
    // entry takes four bytes a slot rather than a node of the key and the
    // row (a million products' keys take 8 MiB instead of 23).
    class IntRows
    {
    public:
        IntRows(const RowStore& store, int column) : store_(store), column_(column) {}
        void clear() { slots_.clear(), count_ = 0; }
        void reserve(size_t count);
        int find(qint64 key) const; // the row, -1 when none
        void insert(int row);       // a row whose key is not in the table
        // Takes row out, found along the slots of the key it was put in
        // under (or by a walk of all slots, when its key changed since).
        void erase(int row, qint64 key);

    private:
        size_t home(qint64 key) const;
        size_t slotOf(int row, qint64 key) const; // slots_.size() when not there

        const RowStore& store_;
        int column_;
        std::vector<int> slots_; // row numbers, -1 free; a power of two long
        size_t count_ = 0;
    };

    const RowStore& store_;
    int column_;
    IntRows ints_{store_, column_};
    QSet<qint64> ambiguousInts_;
    QHash<QString, int> texts_;
    QSet<QString> ambiguousTexts_;
};

} // namespace db
