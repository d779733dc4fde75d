/*
 * Rereads chosen rows by key into a side store and merges them into the main one. Every key first
 * passes through storedKey(), so that keys asked for, read and already stored compare in one form.
 * want() gathers the distinct keys, fetch() reads their rows, and apply() pairs these with the
 * listed rows. The calls go in that order on one object, because each works from the members the
 * previous one filled.
 */
#include "platform/db/dataset/KeyedReread.h"

#include "platform/db/engine/Connection.h"
#include "platform/db/dataset/LookupCache.h"
#include "platform/db/dataset/RowIndex.h"
#include "platform/db/dataset/RowOrder.h"

#include <algorithm>

namespace db {

void KeyIndex::insert(const Value& key, int index)
{
    if (key.isInt())
        ints_.insert(key.toInt(), index);
    else if (key.isReal())
        reals_.insert(key.toReal(), index);
    else if (key.isText())
        texts_.insert(key.toText(), index);
}

int KeyIndex::find(const Value& key) const
{
    if (key.isInt())
        return ints_.value(key.toInt(), -1);
    if (key.isReal())
        return reals_.value(key.toReal(), -1);
    if (key.isText())
        return texts_.value(key.toText(), -1);
    // insert() keeps no key outside these three kinds, so a null is not found rather than matching
    // another null.
    return -1;
}

Value storedKey(const Value& key, RowStore::Storage storage)
{
    if (key.isNull())
        return {};
    switch (storage) {
    case RowStore::Storage::Int:
        if (key.isInt())
            return key;
        // A real fits an integer column only without a fraction: 7.0 becomes 7, while 7.5 gives
        // null.
        if (key.isReal())
            return key.toReal() == double(qint64(key.toReal())) ? Value(qint64(key.toReal())) : Value();
        {
            bool ok = false;
            const qint64 i = key.toText().trimmed().toLongLong(&ok);
            return ok ? Value(i) : Value();
        }
    case RowStore::Storage::Real:
        if (key.isText()) {
            bool ok = false;
            const double d = key.toText().trimmed().toDouble(&ok);
            return ok ? Value(d) : Value();
        }
        return key.toReal();
    // Text keys are trimmed and whole reals lose their point, so 7.0 is sought as "7".
    case RowStore::Storage::Text: return lookupKeyText(key);
    }
    return {};
}

KeyedReread::KeyedReread(RowStore& store, int keyColumn)
    : store_(store), keyColumn_(keyColumn)
{
}

bool KeyedReread::want(const QList<Value>& keys)
{
    const RowStore::Storage storage = store_.storage(keyColumn_);
    for (const Value& k : keys) {
        const Value key = storedKey(k, storage);
        // Duplicates are judged after conversion: for an integer column 7, 7.0 and "7" make one
        // wanted key.
        if (key.isNull() || wantedIndex_.find(key) >= 0)
            continue;
        wantedIndex_.insert(key, int(wanted_.size()));
        wanted_.push_back(key);
    }
    return !wanted_.empty();
}

bool KeyedReread::fetch(const Select& select, const std::vector<CellLoad>& loads)
{
    const RowStore::Storage storage = store_.storage(keyColumn_);
    const int columns = store_.columnCount();
    std::vector<RowStore::Storage> storages(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c)
        storages[size_t(c)] = store_.storage(c);
    // The side store has the same storage in each column as the main one, so apply() can compare
    // and copy cells by column number alone.
    fetched_.reset(storages);
    constexpr size_t chunk = 500;
    // 1200 wanted keys make three statements, of 500, 500 and 200 keys.
    for (size_t from = 0; from < wanted_.size(); from += chunk) {
        const size_t to = std::min(wanted_.size(), from + chunk);
        QList<Value> chunkKeys;
        for (size_t i = from; i < to; ++i)
            chunkKeys.append(wanted_[i]);
        Statement stmt = select(chunkKeys);
        // Cells are loaded by position, so a different column count stops the read. Only the side
        // store has been written by then.
        if (stmt.columnCount() != columns)
            return false;
        while (stmt.step()) {
            const int row = fetched_.appendRow();
            readCurrentRow(stmt, loads, fetched_, row);
            const Value key = fetched_.isNull(row, keyColumn_) ? Value()
                : storage == RowStore::Storage::Int        ? Value(fetched_.intAt(row, keyColumn_))
                                                           : storedKey(fetched_.get(row, keyColumn_), storage);
            // The first row read for a key wins. The row refused is the last one appended, so
            // removing it leaves the row numbers in fetchedIndex_ valid.
            if (key.isNull() || fetchedIndex_.find(key) >= 0) {
                fetched_.removeLastRow();
                continue;
            }
            fetchedIndex_.insert(key, row);
        }
    }
    return true;
}

KeyedReread::Outcome KeyedReread::apply(const std::vector<int>& rows, const RowOrder& order, const RowIndex* keyIndex)
{
    Outcome out;
    const RowStore::Storage storage = store_.storage(keyColumn_);
    const bool intKeys = storage == RowStore::Storage::Int;
    std::vector<int> rowOfFetched(size_t(fetched_.rowCount()), -1);
    // Each row read goes to the first listed row with its key. A listed row is dropped when its
    // key was not read or is already taken: of two listed rows with key 7 and one read, the second
    // is dropped.
    const auto match = [&](int row, const Value& key) {
        const int f = fetchedIndex_.find(key);
        if (f >= 0 && rowOfFetched[size_t(f)] < 0)
            rowOfFetched[size_t(f)] = row;
        else
            out.dropped.push_back(row);
    };
    // The listed rows with those keys: from the index over the key when the
    // dataset keeps one and each key is one row's.
    std::vector<std::pair<int, Value>> listed;
    bool walk = !(keyIndex && intKeys);
    // Rows found are only collected here and matched after the loop. One ambiguous key sends all
    // keys to the walk, and rows matched before that would be met a second time and reported as
    // dropped.
    for (size_t w = 0; !walk && w < wanted_.size(); ++w) {
        const int row = keyIndex->findStored(wanted_[w].toInt());
        if (row == RowIndex::Ambiguous)
            walk = true;
        else if (row >= 0)
            listed.emplace_back(row, wanted_[w]);
    }
    if (!walk) {
        for (const auto& [row, key] : listed)
            match(row, key);
    } else {
        // Integer keys (the usual ones) are tested as stored: a table of
        // 100 000 rows is walked for a few keys.
        for (const int row : rows) {
            if (store_.isNull(row, keyColumn_))
                continue;
            Value key;
            if (intKeys) {
                const qint64 stored = store_.intAt(row, keyColumn_);
                if (wantedIndex_.findInt(stored) < 0)
                    continue;
                key = Value(stored);
            } else {
                key = storedKey(store_.get(row, keyColumn_), storage);
                if (wantedIndex_.find(key) < 0)
                    continue;
            }
            match(row, key);
        }
    }

    const int columns = store_.columnCount();
    for (int f = 0; f < fetched_.rowCount(); ++f) {
        int row = rowOfFetched[size_t(f)];
        // No listed row claimed this one, so it is new: it is appended whole and has no entry in
        // old.
        if (row < 0) {
            row = store_.appendRow();
            for (int c = 0; c < columns; ++c)
                store_.copyCell(row, c, fetched_, f);
            out.toPlace.push_back(row);
            out.changed = true;
            continue;
        }
        // Cells compared as stored: only a changed one builds a Value, the
        // one it had before.
        bool orderKeyChanged = false;
        for (int c = 0; c < columns; ++c) {
            if (store_.sameCell(row, c, fetched_, f))
                continue;
            // The previous value has to be taken before copyCell() overwrites it.
            out.old.emplace_back(row, c, store_.get(row, c));
            store_.copyCell(row, c, fetched_, f);
            out.changed = true;
            orderKeyChanged = orderKeyChanged || order.usesColumn(c);
        }
        // Added once per row and after its last cell, however many of its order keys changed.
        if (orderKeyChanged)
            out.toPlace.push_back(row);
    }
    return out;
}

} // namespace db
