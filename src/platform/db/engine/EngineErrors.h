#pragma once

#include "platform/db/values/Errors.h"

namespace db {

// What the engine said about one failure, read at once: anything run on the
// connection afterwards (a rollback, a new BEGIN) replaces it.
struct EngineFailure
{
    int code = 0;         // primary result code
    int extendedCode = 0; // e.g. SQLITE_IOERR_WRITE
    int osError = 0;      // errno of the last failed system call, when known
    QString text;         // the engine's own message
};

// The operator's error for an engine failure: a Portuguese text chosen by
// the code that says what happened and what to do, with the engine's text
// (after context, if any) as detail.
DatabaseError engineError(const EngineFailure& failure, const QString& context = {});

} // namespace db
