#pragma once

#include "platform/db/values/Value.h"

#include <QStringView>

#include <vector>

namespace db {

// The rows of an open dataset, one vector per column: integers (also money,
// booleans and packed date-times), doubles or texts, with a null mark.
//
// A text column keeps its characters in one buffer of the column, each cell
// a place and a length in it, rather than a string of its own per cell: a
// million product names then take their characters and eight bytes each,
// not a heap block each, and reading them in allocates nothing per cell. A
// changed text is written over the old one when it fits, else after the
// others; the buffer is packed again once more than half of it is space
// no cell uses.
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
            c.nulls.push_back(true);
            switch (c.storage) {
            case Storage::Int:
                if (c.wide)
                    c.ints.push_back(0);
                else
                    c.narrow.push_back(0);
                break;
            case Storage::Real: c.reals.push_back(0); break;
            case Storage::Text: c.texts.push_back({}); break;
            }
        }
        return rows_++;
    }

    bool isNull(int row, int column) const { return columns_[size_t(column)].nulls[size_t(row)]; }
    // An integer column's cell as stored (0 when null), for scans that
    // would otherwise build a Value for every row.
    qint64 intAt(int row, int column) const { return columns_[size_t(column)].intAt(size_t(row)); }
    // A text column's cell as stored (empty when null), valid until the
    // column's next change: for comparisons that would otherwise copy it.
    QStringView textAt(int row, int column) const
    {
        const Column& c = columns_[size_t(column)];
        const TextPlace& t = c.texts[size_t(row)];
        return QStringView(c.chars.data() + t.start, qsizetype(t.length));
    }

    Value get(int row, int column) const
    {
        const Column& c = columns_[size_t(column)];
        const auto r = size_t(row);
        if (c.nulls[r])
            return {};
        switch (c.storage) {
        case Storage::Int: return c.intAt(r);
        case Storage::Real: return c.reals[r];
        case Storage::Text: return textAt(row, column).toString();
        }
        return {};
    }

    void set(int row, int column, const Value& v)
    {
        Column& c = columns_[size_t(column)];
        const auto r = size_t(row);
        c.nulls[r] = v.isNull();
        switch (c.storage) {
        case Storage::Int: c.setInt(r, v.toInt()); break;
        case Storage::Real: c.reals[r] = v.toReal(); break;
        case Storage::Text: c.writeText(r, v.toText()); break;
        }
    }

    // Whether a cell holds what a cell of another store of the same
    // storages holds, as get() == get() tells, with no Value built.
    bool sameCell(int row, int column, const RowStore& other, int otherRow) const
    {
        const Column& c = columns_[size_t(column)];
        const Column& o = other.columns_[size_t(column)];
        const auto r = size_t(row), orow = size_t(otherRow);
        if (c.nulls[r] || o.nulls[orow])
            return c.nulls[r] == o.nulls[orow];
        switch (c.storage) {
        case Storage::Int: return c.intAt(r) == o.intAt(orow);
        case Storage::Real: return c.reals[r] == o.reals[orow];
        case Storage::Text: return textAt(row, column) == other.textAt(otherRow, column);
        }
        return false;
    }
    // That cell of the other store written into this one.
    void copyCell(int row, int column, const RowStore& other, int otherRow)
    {
        if (other.isNull(otherRow, column))
            return set(row, column, Value());
        switch (storage(column)) {
        case Storage::Int: setInt(row, column, other.intAt(otherRow, column)); break;
        case Storage::Real: setReal(row, column, other.columns_[size_t(column)].reals[size_t(otherRow)]); break;
        case Storage::Text: setText(row, column, other.textAt(otherRow, column)); break;
        }
    }
    // The last row taken out again (its text characters are left as space
    // no cell uses).
    void removeLastRow()
    {
        for (Column& c : columns_) {
            c.nulls.pop_back();
            switch (c.storage) {
            case Storage::Int: c.wide ? c.ints.pop_back() : c.narrow.pop_back(); break;
            case Storage::Real: c.reals.pop_back(); break;
            case Storage::Text:
                c.unused += c.texts.back().length;
                c.texts.pop_back();
                break;
            }
        }
        --rows_;
    }

    // Fast paths for reading rows in.
    void setInt(int row, int column, qint64 v)
    {
        Column& c = columns_[size_t(column)];
        c.setInt(size_t(row), v);
        c.nulls[size_t(row)] = false;
    }
    void setReal(int row, int column, double v)
    {
        Column& c = columns_[size_t(column)];
        c.reals[size_t(row)] = v;
        c.nulls[size_t(row)] = false;
    }
    void setText(int row, int column, QStringView v)
    {
        Column& c = columns_[size_t(column)];
        c.writeText(size_t(row), v);
        c.nulls[size_t(row)] = false;
    }
    // A text as the database gives it, decoded from UTF-8 straight into the
    // column (invalid bytes become U+FFFD, as QString::fromUtf8 makes them).
    void setTextUtf8(int row, int column, const char* text, int length);
    void reserve(size_t rows)
    {
        for (Column& c : columns_) {
            c.nulls.reserve(rows);
            switch (c.storage) {
            case Storage::Int: c.wide ? c.ints.reserve(rows) : c.narrow.reserve(rows); break;
            case Storage::Real: c.reals.reserve(rows); break;
            case Storage::Text: c.texts.reserve(rows); break;
            }
        }
    }

private:
    struct TextPlace
    {
        quint32 start = 0;
        quint32 length = 0;
    };
    struct Column
    {
        Storage storage = Storage::Int;
        // An integer column holds 32-bit cells (keys, codes, flags, most
        // prices) until a value needs more, and from then on 64-bit ones.
        std::vector<qint32> narrow;
        std::vector<qint64> ints;
        bool wide = false;
        std::vector<double> reals;
        std::vector<TextPlace> texts;
        std::vector<char16_t> chars; // every text cell's characters
        size_t unused = 0;           // characters of chars no cell uses
        std::vector<bool> nulls; // a bit a cell

        qint64 intAt(size_t row) const { return wide ? ints[row] : narrow[row]; }
        void setInt(size_t row, qint64 v)
        {
            if (!wide && qint32(v) != v)
                widen();
            if (wide)
                ints[row] = v;
            else
                narrow[row] = qint32(v);
        }
        void widen();
        void writeText(size_t row, QStringView text);
        // Room for length more characters at the end of chars; where they go.
        quint32 grow(size_t length);
        void pack();
    };
    std::vector<Column> columns_;
    int rows_ = 0;
};

} // namespace db
