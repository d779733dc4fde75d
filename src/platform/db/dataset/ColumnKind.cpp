#include "platform/db/dataset/ColumnKind.h"

namespace db {

ColumnKind kindFromDeclaredType(const QString& declared, bool primaryKey)
{
    const QString t = declared.toUpper();
    if (t.isEmpty())
        return {FieldKind::Unknown, 0};
    if (primaryKey && t.startsWith(QLatin1String("INTEGER")))
        return {FieldKind::AutoInc, 0};
    if (t.contains(QLatin1String("CURRENCY")))
        return {FieldKind::Currency, 0};
    if (t.contains(QLatin1String("BOOLEAN")))
        return {FieldKind::Boolean, 0};
    if (t.contains(QLatin1String("DATETIME")))
        return {FieldKind::DateTime, 0};
    if (t.contains(QLatin1String("WORD")))
        return {FieldKind::Word, 0};
    if (t.contains(QLatin1String("SMALLINT")))
        return {FieldKind::SmallInt, 0};
    if (t.contains(QLatin1String("MEMO")))
        return {FieldKind::Memo, 0};
    if (t.contains(QLatin1String("CHAR"))) {
        const int open = int(t.indexOf(u'(')), close = int(t.indexOf(u')'));
        const int size = open > 0 && close > open ? t.mid(open + 1, close - open - 1).trimmed().toInt() : 0;
        return {FieldKind::String, size};
    }
    if (t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("DOUB")))
        return {FieldKind::Float, 0};
    if (t.startsWith(QLatin1String("BIGINT")))
        return {FieldKind::LargeInt, 0};
    if (t.contains(QLatin1String("INT")))
        return {FieldKind::Integer, 0};
    if (t.contains(QLatin1String("TEXT")) || t.contains(QLatin1String("CLOB")))
        return {FieldKind::Memo, 0};
    return {FieldKind::Unknown, 0};
}

FieldKind kindFromValueType(CellType type)
{
    switch (type) {
    case CellType::Int: return FieldKind::LargeInt;
    case CellType::Text: return FieldKind::Memo;
    default: return FieldKind::Float;
    }
}

RowStore::Storage storageOf(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Float: return RowStore::Storage::Real;
    case FieldKind::String:
    case FieldKind::Memo:
    case FieldKind::Unknown: return RowStore::Storage::Text;
    default: return RowStore::Storage::Int;
    }
}

} // namespace db
