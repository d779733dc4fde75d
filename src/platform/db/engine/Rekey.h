#pragma once

#include <QString>

namespace db {

// Gives a database file a new password, so that a kill at any moment leaves
// the file whole under one of the two: the file is copied under a temporary
// name beside it (readable by its owner only), the copy is given the new
// key by the engine, closed, opened again with the new password and checked
// (integrity_check), synced, and only then renamed over the file. The file
// itself is never written; its lock is held throughout, so no program opens
// it meanwhile. A temporary copy left by a killed change is removed by the
// next one.
//
// The file must be closed everywhere (see requireWholeFile). Throws
// DatabaseError: the current password does not open the file, the file is
// in use or damaged, the folder cannot take the copy; the file is then as
// it was.
void changeFilePassword(const QString& path, const QString& currentPassword, const QString& newPassword);

// Whether the password opens the file's key (reading its schema, nothing
// else: no lock, no check of the whole file, nothing written).
bool passwordOpens(const QString& path, const QString& password);

} // namespace db
