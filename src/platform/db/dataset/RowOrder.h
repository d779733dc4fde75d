#pragma once

#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace db {

class Field;
class RowStore;

// The order of a dataset's rows: its sort keys (fields, each ascending or
// descending), and placing and comparing rows of the store by them. The
// dataset keeps the list of rows in order (its cursor walks it); this says
// where a row belongs in it.
class RowOrder
{
public:
    using Key = std::pair<const Field*, bool>; // (field, descending)
    using Keys = std::vector<Key>;

    explicit RowOrder(const RowStore& store) : store_(store) {}

    // Reads "Nome;Cod DESC": find gives the field of a name (null when the
    // dataset has no such data field). A name that is not a field gives no
    // keys, and its text in *unknown.
    static Keys parse(const QString& text, const std::function<const Field*(const QString&)>& find,
                      QString* unknown = nullptr);

    void setKeys(Keys keys) { keys_ = std::move(keys); }
    const Keys& keys() const { return keys_; }
    bool isEmpty() const { return keys_.empty(); }
    // Whether the rows are in this field's ascending order first.
    bool leadsWith(const Field* field) const { return !keys_.empty() && keys_.front().first == field && !keys_.front().second; }
    // Whether a key is the field of this store column.
    bool usesColumn(int column) const;

    // Compares two rows of the store by the keys (0: equal keys).
    int compare(int a, int b) const;
    // Sorts rows by the keys, equal ones staying as they were; without keys
    // they go back to the order they were read in.
    void sort(std::vector<int>& rows) const;
    // Puts row in rows where the keys place it: a row already listed keeps
    // its place while its keys still sort it between its neighbours (among
    // rows of equal keys too); without keys, at preferredPosition. Returns
    // its position.
    int place(std::vector<int>& rows, int row, int preferredPosition) const;
    // The same, told where row is listed (its position in rows, or -1 when
    // it is not listed), so that a post does not search the whole list.
    int place(std::vector<int>& rows, int row, int preferredPosition, int listedAt) const;

private:
    const RowStore& store_;
    Keys keys_;
};

} // namespace db
