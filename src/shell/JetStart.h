#pragma once

#include "platform/os/Settings.h"

#include <QString>
#include <QTextStream>

// The database of the program this one replaces (a Jet file) met at start.

// Whether the file at the settings' database path is such a file.
bool isEarlierProgramFile(const os::DatabaseSettings& settings);

// Offers to import it (data::importJetFile). On "Sim": the old file is kept
// beside under a name of its own (never over another file), the import
// shows its progress, then its summary, and the new database takes the
// path; on "Não", or when the import fails, nothing changes and the
// operator is told how to import later. Returns whether the new database
// is there.
bool offerJetImport(os::DatabaseSettings& settings);

// Imports the earlier program's file at oldPath (anywhere) into the new
// database of the settings, with the progress dialog and then the summary;
// a refusal is told. For a window that offers the import of a file the
// operator picks. Returns whether the new database is there.
bool importEarlierProgramFile(os::DatabaseSettings& settings, const QString& oldPath);

// The name the old file is kept under beside the new database: the first
// of "bd_Ostrel (programa anterior).mdb", "... 2).mdb", ... that is free.
QString keptEarlierFileName(const QString& databasePath);

// ostrel --import-jet ARQUIVO: writes its progress, summary or refusal to
// out; the process's exit code.
int importJetCommand(os::DatabaseSettings& settings, const QString& oldPath, QTextStream& out);
