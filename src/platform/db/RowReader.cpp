/*
 * Moves the cells of a statement into a row store, either a whole result at once or one cell of
 * the current row. The kind of each field decides both the storage of its column and the way its
 * cells are fetched. Date-times arrive as text and are packed into integers, which is why they are
 * told apart from plain integers.
 */
#include "platform/db/RowReader.h"

#include "platform/db/ColumnKind.h"
#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/Value.h"

namespace db {
namespace {

enum class Load : unsigned char { Int, DateTime, Real, Text };

Load loadOf(FieldKind kind)
{
    if (kind == FieldKind::DateTime)
        return Load::DateTime;
    switch (storageOf(kind)) {
    case RowStore::Storage::Int: return Load::Int;
    case RowStore::Storage::Real: return Load::Real;
    case RowStore::Storage::Text: return Load::Text;
    }
    return Load::Text;
}

// False when the text does not parse as a date-time; callers then treat the cell as null.
bool dateTimeCell(const Statement& stmt, int column, qint64& packedValue)
{
    const QByteArrayView text = stmt.utf8At(column);
    return packed::fromSqlText(text.data(), int(text.size()), packedValue);
}

} // namespace

// Position i serves as both statement column and store column, so columns[i] must be the field
// whose index is i.
void readRows(Statement& stmt, const std::vector<Field*>& columns, RowStore& store)
{
    const int count = int(columns.size());
    // The first step comes before the kinds are settled, because a cell's type can be asked only
    // on a row. With no rows, an unknown kind becomes Float.
    bool hasRow = stmt.step();
    // Expression columns take their kind from their first value.
    for (Field* f : columns) {
        if (f->kind() == FieldKind::Unknown)
            f->setKind(hasRow ? kindFromValueType(stmt.cellType(f->index())) : FieldKind::Float);
    }
    std::vector<Load> loads(static_cast<size_t>(count));
    std::vector<RowStore::Storage> storages(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        storages[size_t(i)] = storageOf(columns[size_t(i)]->kind());
        loads[size_t(i)] = loadOf(columns[size_t(i)]->kind());
    }
    // The store is laid out only now that each kind is known; rows it held before are dropped.
    store.reset(storages);

    while (hasRow) {
        const int row = store.appendRow();
        for (int i = 0; i < count; ++i) {
            // appendRow() marks new cells null, so a skipped cell stays null, as does a date-time
            // that fails to parse.
            if (stmt.isNull(i))
                continue;
            switch (loads[size_t(i)]) {
            case Load::Int: store.setInt(row, i, stmt.intAt(i)); break;
            case Load::Real: store.setReal(row, i, stmt.realAt(i)); break;
            case Load::Text: {
                // Decoded straight into the store: no string of its own per cell.
                const QByteArrayView text = stmt.utf8At(i);
                store.setTextUtf8(row, i, text.data(), int(text.size()));
                break;
            }
            case Load::DateTime: {
                qint64 p;
                if (dateTimeCell(stmt, i, p))
                    store.setInt(row, i, p);
                break;
            }
            }
        }
        hasRow = stmt.step();
    }
}

// Does not step: the statement must already stand on a row. dateTime matters only for integer
// storage.
Value readCell(Statement& stmt, int column, RowStore::Storage storage, bool dateTime)
{
    if (stmt.isNull(column))
        return {};
    switch (storage) {
    case RowStore::Storage::Int:
        if (dateTime) {
            qint64 p;
            return dateTimeCell(stmt, column, p) ? Value(p) : Value();
        }
        return stmt.intAt(column);
    case RowStore::Storage::Real: return stmt.realAt(column);
    case RowStore::Storage::Text: return stmt.textAt(column);
    }
    return {};
}

} // namespace db
