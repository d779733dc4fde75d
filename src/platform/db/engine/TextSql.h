#pragma once

struct sqlite3;

namespace db {

// The name of the program's Portuguese text order inside the database.
// Text columns are declared with it, so that a tool without it refuses
// ("no such collation sequence") instead of reading or rebuilding the name
// indexes in another order.
inline constexpr const char* TextCollation = "PTBR";

// Code-point order, under the name PostgreSQL gives it (in lower case, so
// that the server reads it as written), so that one SQL text compares
// texts exactly on both engines ("= ? COLLATE ucs_basic").
inline constexpr const char* ExactCollation = "ucs_basic";

// Registers the Portuguese order under TextCollation, byte order under
// ExactCollation and LIKE with the same case rule on a connection; returns
// the engine's code. Registering writes nothing to the file.
int registerTextFunctions(sqlite3* db);

// Files made before the order had its own name declare their text columns
// NOCASE, and their indexes were built in the Portuguese order under that
// name: such a file is read with NOCASE taken as the Portuguese order.
int registerTextOrderAsNocase(sqlite3* db);

} // namespace db
