#pragma once

// What the PostgreSQL engine's two units share: the server's type numbers,
// a result freed at the end of its scope, and the server's texts.

#include <QString>

#include <libpq-fe.h>

namespace db::pg {

// The server's type numbers (pg_type.oid) the values are read by.
enum : Oid { BoolOid = 16, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, OidOid = 26, Float4Oid = 700, Float8Oid = 701,
             NumericOid = 1700, TextOid = 25 };

struct Result
{
    PGresult* r;
    explicit Result(PGresult* result) : r(result) {}
    ~Result() { PQclear(r); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    PGresult* release() { PGresult* taken = r; r = nullptr; return taken; }
};

inline QString utf8(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}

} // namespace db::pg
