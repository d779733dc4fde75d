#include "platform/db/dataset/RowIndex.h"

#include "platform/db/dataset/LookupCache.h"

#include <algorithm>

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

size_t RowIndex::IntRows::home(qint64 key) const
{
    auto x = quint64(key);
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    return size_t(x) & (slots_.size() - 1);
}

void RowIndex::IntRows::reserve(size_t count)
{
    size_t size = 16;
    while (size * 2 < count * 3) // at most two thirds full
        size *= 2;
    if (size <= slots_.size())
        return;
    std::vector<int> old = std::move(slots_);
    slots_.assign(size, -1);
    for (const int row : old)
        if (row >= 0)
            for (size_t i = home(store_.intAt(row, column_));; i = (i + 1) & (slots_.size() - 1))
                if (slots_[i] < 0) {
                    slots_[i] = row;
                    break;
                }
}

int RowIndex::IntRows::find(qint64 key) const
{
    if (slots_.empty())
        return -1;
    for (size_t i = home(key);; i = (i + 1) & (slots_.size() - 1)) {
        const int row = slots_[i];
        if (row < 0)
            return -1;
        if (store_.intAt(row, column_) == key)
            return row;
    }
}

void RowIndex::IntRows::insert(int row)
{
    if ((count_ + 1) * 3 > slots_.size() * 2)
        reserve(count_ + 1);
    for (size_t i = home(store_.intAt(row, column_));; i = (i + 1) & (slots_.size() - 1))
        if (slots_[i] < 0) {
            slots_[i] = row;
            ++count_;
            return;
        }
}

size_t RowIndex::IntRows::slotOf(int row, qint64 key) const
{
    if (slots_.empty())
        return 0;
    for (size_t i = home(key);; i = (i + 1) & (slots_.size() - 1)) {
        if (slots_[i] == row)
            return i;
        if (slots_[i] < 0)
            break;
    }
    // Several keys changed before the index heard of the first of them (a
    // reread of rows): the row may stand where its new key's slots put it.
    const auto it = std::find(slots_.begin(), slots_.end(), row);
    return it == slots_.end() ? slots_.size() : size_t(it - slots_.begin());
}

void RowIndex::IntRows::erase(int row, qint64 key)
{
    size_t hole = slotOf(row, key);
    if (hole >= slots_.size())
        return;
    // The rows after it in the same run move back into the hole when their
    // home slot is not between the hole and where they stand, so that every
    // row stays reachable from its home without marks of removal.
    const size_t mask = slots_.size() - 1;
    for (size_t j = (hole + 1) & mask; slots_[j] >= 0; j = (j + 1) & mask) {
        const size_t k = home(store_.intAt(slots_[j], column_));
        const bool between = hole <= j ? (hole < k && k <= j) : (hole < k || k <= j);
        if (!between) {
            slots_[hole] = slots_[j];
            hole = j;
        }
    }
    slots_[hole] = -1;
    --count_;
}

void RowIndex::build(const std::vector<int>& rows)
{
    ints_.clear();
    ambiguousInts_.clear();
    texts_.clear();
    ambiguousTexts_.clear();
    if (intKeys())
        ints_.reserve(rows.size());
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
        putInt(row);
    else
        put(texts_, ambiguousTexts_, lookupKeyText(store_.get(row, column_)), row);
}

void RowIndex::remove(int row, const Value& key)
{
    if (key.isNull())
        return;
    if (intKeys()) {
        if (!ambiguousInts_.contains(key.toInt()))
            ints_.erase(row, key.toInt());
    }
    else
        drop(texts_, ambiguousTexts_, lookupKeyText(key), row);
}

int RowIndex::findStored(qint64 key) const
{
    if (ambiguousInts_.contains(key))
        return Ambiguous;
    const int row = ints_.find(key);
    return row >= 0 ? row : None;
}

void RowIndex::putInt(int row)
{
    // As put() does for texts: a second row of a key makes it ambiguous.
    const qint64 key = store_.intAt(row, column_);
    if (ambiguousInts_.contains(key))
        return;
    const int other = ints_.find(key);
    if (other < 0) {
        ints_.insert(row);
    } else if (other != row) {
        ints_.erase(other, key);
        ambiguousInts_.insert(key);
    }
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
