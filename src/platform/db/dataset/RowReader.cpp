#include "platform/db/dataset/RowReader.h"

#include "platform/db/dataset/ColumnKind.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/dataset/Field.h"
#include "platform/db/values/Value.h"

namespace db {
namespace {

CellLoad loadOf(RowStore::Storage storage)
{
    switch (storage) {
    case RowStore::Storage::Int: return CellLoad::Int;
    case RowStore::Storage::Real: return CellLoad::Real;
    case RowStore::Storage::Text: return CellLoad::Text;
    }
    return CellLoad::Text;
}

bool dateTimeCell(const Statement& stmt, int column, qint64& packedValue)
{
    const QByteArrayView text = stmt.utf8At(column);
    return packed::fromSqlText(text.data(), int(text.size()), packedValue);
}

// The store emptied for the columns; firstRow, when there is one, tells
// the kinds of expression columns.
void startRows(const Statement* firstRow, const std::vector<Field*>& columns, RowStore& store)
{
    const int count = int(columns.size());
    // Expression columns take their kind from their first value.
    for (Field* f : columns) {
        if (f->kind() == FieldKind::Unknown)
            f->setKind(firstRow ? kindFromValueType(firstRow->cellType(f->index())) : FieldKind::Float);
    }
    std::vector<RowStore::Storage> storages(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        storages[size_t(i)] = storageOf(columns[size_t(i)]->kind());
    store.reset(storages);
}

} // namespace

void readRows(Statement& stmt, const std::vector<Field*>& columns, RowStore& store)
{
    bool hasRow = stmt.step();
    startRows(hasRow ? &stmt : nullptr, columns, store);
    const std::vector<CellLoad> loads = cellLoads(columns, store);

    while (hasRow) {
        readCurrentRow(stmt, loads, store, store.appendRow());
        hasRow = stmt.step();
    }
}

void readNoRows(const std::vector<Field*>& columns, RowStore& store)
{
    startRows(nullptr, columns, store);
}

std::vector<CellLoad> cellLoads(const std::vector<Field*>& columns, const RowStore& store)
{
    std::vector<CellLoad> loads(static_cast<size_t>(store.columnCount()));
    for (int c = 0; c < store.columnCount(); ++c) {
        const Field* f = size_t(c) < columns.size() ? columns[size_t(c)] : nullptr;
        loads[size_t(c)] = f && f->kind() == FieldKind::DateTime ? CellLoad::DateTime : loadOf(store.storage(c));
    }
    return loads;
}

void readCurrentRow(const Statement& stmt, const std::vector<CellLoad>& loads, RowStore& store, int row)
{
    // Both engines give a null cell as 0, 0.0 or no characters: a cell read
    // as anything else is not null, and only the others pay for asking.
    // A million rows of a dozen columns then ask the engine half as often.
    const int count = int(loads.size());
    for (int i = 0; i < count; ++i) {
        switch (loads[size_t(i)]) {
        case CellLoad::Int: {
            const qint64 v = stmt.intAt(i);
            if (v != 0 || !stmt.isNull(i))
                store.setInt(row, i, v);
            break;
        }
        case CellLoad::Real: {
            const double v = stmt.realAt(i);
            if (v != 0 || !stmt.isNull(i))
                store.setReal(row, i, v);
            break;
        }
        case CellLoad::Text: {
            // Decoded straight into the store: no string of its own per cell.
            const QByteArrayView text = stmt.utf8At(i);
            if (!text.isEmpty() || !stmt.isNull(i))
                store.setTextUtf8(row, i, text.data(), int(text.size()));
            break;
        }
        case CellLoad::DateTime: {
            qint64 p;
            if (!stmt.isNull(i) && dateTimeCell(stmt, i, p))
                store.setInt(row, i, p);
            break;
        }
        }
    }
}

} // namespace db
