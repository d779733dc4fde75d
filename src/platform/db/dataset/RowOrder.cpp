/*
 * Parses sort keys, compares store rows by them and keeps a list of row numbers in that order.
 * sort() orders a whole list, while place() moves or inserts one row and relies on the others
 * being in order already. Both take their ordering from compare(), which reads the cells from the
 * store at each call.
 */
#include "platform/db/dataset/RowOrder.h"

#include "platform/db/dataset/Field.h"
#include "platform/db/dataset/RowStore.h"
#include "platform/db/engine/SqlText.h"
#include "platform/db/values/TextCompare.h"

#include <QStringList>

#include <algorithm>

namespace db {

RowOrder::Keys RowOrder::parse(const QString& text, const std::function<const Field*(const QString&)>& find,
                               QString* unknown)
{
    Keys keys;
    for (const QString& part : sql::splitNames(text)) {
        const QStringList words = part.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool descending = false;
        // A part is a name alone or a name with one direction word in any case: "Cod desc" is
        // taken, "Cod DESC x" is refused.
        if (words.size() == 2 && words[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0) {
            descending = true;
        } else if (words.size() != 1
                   && !(words.size() == 2 && words[1].compare(QLatin1String("ASC"), Qt::CaseInsensitive) == 0)) {
            if (unknown)
                *unknown = part;
            return {};
        }
        const Field* f = find(words[0]);
        if (!f) {
            if (unknown)
                *unknown = words[0];
            // One bad part discards the keys already parsed, so the caller never gets part of an
            // order.
            return {};
        }
        keys.emplace_back(f, descending);
    }
    return keys;
}

bool RowOrder::usesColumn(int column) const
{
    return std::any_of(keys_.begin(), keys_.end(), [column](const Key& k) { return k.first->index() == column; });
}

int RowOrder::compare(int a, int b) const
{
    for (const auto& [f, descending] : keys_) {
        const int column = f->index();
        int c;
        if (store_.storage(column) == RowStore::Storage::Text) {
            // Texts compared where they are stored, as Field::compare
            // compares them: nulls first.
            const bool nullA = store_.isNull(a, column), nullB = store_.isNull(b, column);
            c = nullA || nullB ? (nullA == nullB ? 0 : nullA ? -1 : 1)
                               : compareText(store_.textAt(a, column), store_.textAt(b, column));
        } else {
            c = f->compare(store_.get(a, column), store_.get(b, column));
        }
        // The first key that differs decides. Negating the result for a descending key also puts
        // its nulls last.
        if (c != 0)
            return descending ? -c : c;
    }
    return 0;
}

void RowOrder::sort(std::vector<int>& rows) const
{
    // Without keys the row numbers themselves give the order.
    if (keys_.empty())
        std::sort(rows.begin(), rows.end());
    else
        std::stable_sort(rows.begin(), rows.end(), [this](int a, int b) { return compare(a, b) < 0; });
}

int RowOrder::place(std::vector<int>& rows, int row, int preferredPosition) const
{
    const auto it = std::find(rows.begin(), rows.end(), row);
    return place(rows, row, preferredPosition, it != rows.end() ? int(it - rows.begin()) : -1);
}

int RowOrder::place(std::vector<int>& rows, int row, int preferredPosition, int listedAt) const
{
    if (listedAt >= 0) {
        const int at = listedAt;
        // Only the two neighbours are compared, which is enough while the rest of the list is
        // sorted. Equality counts as in place, so a row does not jump among its equals.
        const bool inPlace = keys_.empty()
            || ((at == 0 || compare(rows[size_t(at - 1)], row) <= 0)
                && (at + 1 == int(rows.size()) || compare(row, rows[size_t(at + 1)]) <= 0));
        if (inPlace)
            return at;
        // Taken out before the search, since a row out of order would break the sorted range
        // upper_bound() needs.
        rows.erase(rows.begin() + at);
    }
    int at = std::clamp(preferredPosition, 0, int(rows.size()));
    // The row goes after those with equal keys: 3 placed into 1, 3, 3, 5 lands at position 3.
    if (!keys_.empty())
        at = int(std::upper_bound(rows.begin(), rows.end(), row, [this](int a, int b) { return compare(a, b) < 0; })
                 - rows.begin());
    rows.insert(rows.begin() + at, row);
    return at;
}

} // namespace db
