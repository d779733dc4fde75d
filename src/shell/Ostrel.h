#pragma once

#include "platform/db/Settings.h"

#include <QString>
#include <QTextStream>

// Starts the program: the application, the data module, the main window.
// "--init-database" only creates a new database and ends.
int runOstrel(int argc, char** argv);

// Creates the database of the settings, refusing an existing file.
// Writes one line of outcome to out; returns the process's exit code.
int initDatabase(db::DatabaseSettings& settings, QTextStream& out);

// At start with no database file, asks whether to create one and does.
// Returns whether a database file is there afterwards.
bool offerNewDatabase(db::DatabaseSettings& settings);
