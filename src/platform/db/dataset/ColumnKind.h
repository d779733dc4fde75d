#pragma once

#include "platform/db/engine/Engine.h"
#include "platform/db/dataset/Field.h"
#include "platform/db/dataset/RowStore.h"

#include <QString>

namespace db {

// What a statement's column is, as the field set up for it sees it.
struct ColumnKind
{
    FieldKind kind;
    int size;
};

// The kind of a column from the type its table declares ("CURRENCY",
// "VARCHAR(40)", "DATETIME"); Unknown for an expression, whose kind its
// values tell.
ColumnKind kindFromDeclaredType(const QString& declared, bool primaryKey);
// The kind of an expression column from the engine's type of its first
// value.
FieldKind kindFromValueType(CellType type);
// How the rows of a field of this kind are kept.
RowStore::Storage storageOf(FieldKind kind);

} // namespace db
