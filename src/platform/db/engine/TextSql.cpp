#include "platform/db/engine/TextSql.h"

#include "platform/db/values/TextCompare.h"

// The same source serves the program, linked with the engine, and the
// loadable extension for the sqlcipher shell, which reaches the engine
// through the table of functions the shell hands it.
#ifdef OSTREL_SQLITE_EXTENSION
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1
#else
#include <sqlite3.h>
#endif

#include <QString>

#include <algorithm>
#include <cstring>

namespace db {
namespace {

int textCollation(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    return compareTextUtf8(static_cast<const char*>(a), lengthA, static_cast<const char*>(b), lengthB);
}

int exactCollation(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    if (const int c = std::memcmp(a, b, size_t(std::min(lengthA, lengthB))); c != 0)
        return c;
    return lengthA - lengthB;
}

void likeFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(context);
    char32_t escape = 0;
    if (argc == 3) {
        const QString e = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[2])));
        if (e.size() != 1)
            return sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
        escape = e.at(0).unicode();
    }
    // like(pattern, text): the order SQLite calls it with for "text LIKE pattern".
    const auto* pattern = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int patternLength = sqlite3_value_bytes(argv[0]);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    const int textLength = sqlite3_value_bytes(argv[1]);
    sqlite3_result_int(context, likeUtf8(pattern, patternLength, text, textLength, escape) ? 1 : 0);
}

} // namespace

int registerTextFunctions(sqlite3* db)
{
    if (int rc = sqlite3_create_collation(db, TextCollation, SQLITE_UTF8, nullptr, textCollation); rc != SQLITE_OK)
        return rc;
    if (int rc = sqlite3_create_collation(db, ExactCollation, SQLITE_UTF8, nullptr, exactCollation); rc != SQLITE_OK)
        return rc;
    for (int args : {2, 3}) {
        if (int rc = sqlite3_create_function(db, "like", args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, likeFunction,
                                             nullptr, nullptr);
            rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

int registerTextOrderAsNocase(sqlite3* db)
{
    return sqlite3_create_collation(db, "NOCASE", SQLITE_UTF8, nullptr, textCollation);
}

} // namespace db

#ifdef OSTREL_SQLITE_EXTENSION
// Entry points of libostreltext: ".load libostreltext" gives the order and
// LIKE; ".load libostreltext sqlite3_ostreltextnocase_init" gives, in
// addition, the order under NOCASE, for files made before it had its own
// name.
extern "C" int sqlite3_ostreltext_init(sqlite3* db, char**, const sqlite3_api_routines* api)
{
    SQLITE_EXTENSION_INIT2(api);
    return db::registerTextFunctions(db);
}

extern "C" int sqlite3_ostreltextnocase_init(sqlite3* db, char**, const sqlite3_api_routines* api)
{
    SQLITE_EXTENSION_INIT2(api);
    if (int rc = db::registerTextFunctions(db); rc != SQLITE_OK)
        return rc;
    return db::registerTextOrderAsNocase(db);
}
#endif
