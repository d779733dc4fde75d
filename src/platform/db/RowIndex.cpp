#include "platform/db/RowIndex.h"

#include "platform/db/LookupCache.h"

namespace db {

template <typename Map, typename Set, typename K>
void RowIndex::put(Map& rows, Set& ambiguous, const K& key, int row)
{
    if (ambiguous.contains(key))
        return;
    auto it = rows.find(key);
    if (it == rows.end()) {
        rows.insert(key, row);
    } else if (it.value() != row) {
        rows.erase(it);
        ambiguous.insert(key);
    }
}

template <typename Map, typename Set, typename K>
void RowIndex::drop(Map& rows, const Set& ambiguous, const K& key, int row)
{
    // An ambiguous key stays so: the walk that answers for it is right
    // however many rows still share it.
    if (ambiguous.contains(key))
        return;
    auto it = rows.find(key);
    if (it != rows.end() && it.value() == row)
        rows.erase(it);
}

template <typename Map, typename Set, typename K>
int RowIndex::lookUp(const Map& rows, const Set& ambiguous, const K& key)
{
    if (ambiguous.contains(key))
        return Ambiguous;
    return rows.value(key, None);
}

void RowIndex::build(const std::vector<int>& rows)
{
    ints_.clear();
    ambiguousInts_.clear();
    texts_.clear();
    ambiguousTexts_.clear();
    if (intKeys())
        ints_.reserve(qsizetype(rows.size()));
    else
        texts_.reserve(qsizetype(rows.size()));
    for (const int row : rows)
        add(row);
}

void RowIndex::add(int row)
{
    if (store_.isNull(row, column_))
        return;
    if (intKeys())
        put(ints_, ambiguousInts_, store_.intAt(row, column_), row);
    else
        put(texts_, ambiguousTexts_, lookupKeyText(store_.get(row, column_)), row);
}

void RowIndex::remove(int row, const Value& key)
{
    if (key.isNull())
        return;
    if (intKeys())
        drop(ints_, ambiguousInts_, key.toInt(), row);
    else
        drop(texts_, ambiguousTexts_, lookupKeyText(key), row);
}

int RowIndex::findStored(qint64 key) const
{
    return lookUp(ints_, ambiguousInts_, key);
}

int RowIndex::findLookupKey(const Value& key) const
{
    if (key.isNull())
        return None;
    if (!intKeys())
        return lookUp(texts_, ambiguousTexts_, lookupKeyText(key));
    // An integer column holds the keys whose text is an integer's.
    if (key.isInt())
        return findStored(key.toInt());
    const QString text = lookupKeyText(key);
    bool ok = false;
    const qint64 k = text.toLongLong(&ok);
    if (!ok || QString::number(k) != text)
        return None;
    return findStored(k);
}

} // namespace db
