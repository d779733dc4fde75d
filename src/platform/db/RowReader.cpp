#include "platform/db/RowReader.h"

#include "platform/db/ColumnKind.h"
#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/Value.h"

#include <sqlite3.h>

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

QString textCell(sqlite3_stmt* h, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(h, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(h, column));
}

} // namespace

void readRows(Statement& stmt, const std::vector<Field*>& columns, RowStore& store)
{
    sqlite3_stmt* h = stmt.handle();
    const int count = int(columns.size());
    bool hasRow = stmt.step();
    // Expression columns take their kind from their first value.
    for (Field* f : columns) {
        if (f->kind() == FieldKind::Unknown)
            f->setKind(hasRow ? kindFromValueType(sqlite3_column_type(h, f->index())) : FieldKind::Float);
    }
    std::vector<Load> loads(static_cast<size_t>(count));
    std::vector<RowStore::Storage> storages(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        storages[size_t(i)] = storageOf(columns[size_t(i)]->kind());
        loads[size_t(i)] = loadOf(columns[size_t(i)]->kind());
    }
    store.reset(storages);

    while (hasRow) {
        const int row = store.appendRow();
        for (int i = 0; i < count; ++i) {
            // The cell's value object read directly: each sqlite3_column_*
            // call takes the connection's mutex and checks the column
            // again, and a row has many cells. The connection is used by
            // one thread only, which is what such direct reads require.
            sqlite3_value* cell = sqlite3_column_value(h, i);
            if (sqlite3_value_type(cell) == SQLITE_NULL)
                continue;
            switch (loads[size_t(i)]) {
            case Load::Int: store.setInt(row, i, sqlite3_value_int64(cell)); break;
            case Load::Real: store.setReal(row, i, sqlite3_value_double(cell)); break;
            case Load::Text: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(cell));
                store.setTextUtf8(row, i, text, sqlite3_value_bytes(cell));
                break;
            }
            case Load::DateTime: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(cell));
                qint64 p;
                if (packed::fromSqlText(text, sqlite3_value_bytes(cell), p))
                    store.setInt(row, i, p);
                break;
            }
            }
        }
        hasRow = stmt.step();
    }
}

Value readCell(Statement& stmt, int column, RowStore::Storage storage, bool dateTime)
{
    sqlite3_stmt* h = stmt.handle();
    if (sqlite3_column_type(h, column) == SQLITE_NULL)
        return {};
    switch (storage) {
    case RowStore::Storage::Int:
        if (dateTime) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(h, column));
            qint64 p;
            return packed::fromSqlText(text, sqlite3_column_bytes(h, column), p) ? Value(p) : Value();
        }
        return qint64(sqlite3_column_int64(h, column));
    case RowStore::Storage::Real: return sqlite3_column_double(h, column);
    case RowStore::Storage::Text: return textCell(h, column);
    }
    return {};
}

} // namespace db
