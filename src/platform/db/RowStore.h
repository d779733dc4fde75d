#pragma once

#include "platform/db/Value.h"

#include <vector>

namespace db {

// The rows of an open dataset, one vector per column: integers (also money,
// booleans and packed date-times), doubles or texts, with a null mark.
class RowStore
{
public:
    enum class Storage { Int, Real, Text };

    void reset(const std::vector<Storage>& storages)
    {
        columns_.assign(storages.size(), {});
        for (size_t i = 0; i < storages.size(); ++i)
            columns_[i].storage = storages[i];
        rows_ = 0;
    }
    void clear() { reset({}); }
    int rowCount() const { return rows_; }
    int columnCount() const { return int(columns_.size()); }
    Storage storage(int column) const { return columns_[size_t(column)].storage; }

    int appendRow()
    {
        for (Column& c : columns_) {
            c.nulls.push_back(1);
            switch (c.storage) {
            case Storage::Int: c.ints.push_back(0); break;
            case Storage::Real: c.reals.push_back(0); break;
            case Storage::Text: c.texts.emplace_back(); break;
            }
        }
        return rows_++;
    }

    bool isNull(int row, int column) const { return columns_[size_t(column)].nulls[size_t(row)] != 0; }
    // An integer column's cell as stored (0 when null), for scans that
    // would otherwise build a Value for every row.
    qint64 intAt(int row, int column) const { return columns_[size_t(column)].ints[size_t(row)]; }

    Value get(int row, int column) const
    {
        const Column& c = columns_[size_t(column)];
        const auto r = size_t(row);
        if (c.nulls[r])
            return {};
        switch (c.storage) {
        case Storage::Int: return c.ints[r];
        case Storage::Real: return c.reals[r];
        case Storage::Text: return c.texts[r];
        }
        return {};
    }

    void set(int row, int column, const Value& v)
    {
        Column& c = columns_[size_t(column)];
        const auto r = size_t(row);
        c.nulls[r] = v.isNull() ? 1 : 0;
        switch (c.storage) {
        case Storage::Int: c.ints[r] = v.toInt(); break;
        case Storage::Real: c.reals[r] = v.toReal(); break;
        case Storage::Text: c.texts[r] = v.toText(); break;
        }
    }

    // Fast paths for reading rows in.
    void setInt(int row, int column, qint64 v)
    {
        Column& c = columns_[size_t(column)];
        c.ints[size_t(row)] = v;
        c.nulls[size_t(row)] = 0;
    }
    void setReal(int row, int column, double v)
    {
        Column& c = columns_[size_t(column)];
        c.reals[size_t(row)] = v;
        c.nulls[size_t(row)] = 0;
    }
    void setText(int row, int column, QString&& v)
    {
        Column& c = columns_[size_t(column)];
        c.texts[size_t(row)] = std::move(v);
        c.nulls[size_t(row)] = 0;
    }
    void reserve(size_t rows)
    {
        for (Column& c : columns_) {
            c.nulls.reserve(rows);
            switch (c.storage) {
            case Storage::Int: c.ints.reserve(rows); break;
            case Storage::Real: c.reals.reserve(rows); break;
            case Storage::Text: c.texts.reserve(rows); break;
            }
        }
    }

private:
    struct Column
    {
        Storage storage = Storage::Int;
        std::vector<qint64> ints;
        std::vector<double> reals;
        std::vector<QString> texts;
        std::vector<unsigned char> nulls;
    };
    std::vector<Column> columns_;
    int rows_ = 0;
};

} // namespace db
