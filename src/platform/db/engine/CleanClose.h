#pragma once

#include <QString>

namespace db {

// The word a program leaves beside its database file when it closes it
// cleanly (bd_Ostrel.mdb.ok): the file's size, identity and times as they
// were then. While the file still matches it, nothing has written to it
// since the program that knew it whole let go of it, and the walk over
// every page at open would find what the last one found; a crash, a copy
// over the file, another program's write or an edit by hand each leave a
// file that no longer matches (its change time moves with every write),
// and the next open checks every page again.
namespace cleanClose {

QString stampPathOf(const QString& databasePath);

// The stamp beside the file describes it as it is now.
bool matches(const QString& databasePath);

// Describes the file as it is now; best effort (a stamp that cannot be
// written only costs the next open its full check).
void stamp(const QString& databasePath);

// Before the file is written again.
void forget(const QString& databasePath);

} // namespace cleanClose
} // namespace db
