#pragma once

#include "demo/DemoShop.h"
#include "platform/os/Settings.h"

#include <QString>
#include <QTextStream>

// Starts the program: the application, the data module, the main window.
// Options: "--init-database" only creates a new database and ends;
// "--demo [FOLDER]" creates a new one holding the demo shop and ends;
// "--copy-to-server" copies the file into the server's empty database;
// "--change-password" gives the file a new password;
// "--print-quote N --pdf FILE" (and the other printouts) writes a printout
// to a PDF file and ends, with no window and no display needed. An unknown
// option is refused with the usage text and exit code 2.
int runOstrel(int argc, char** argv);
// The same, writing what it has to say to out and err.
int runOstrel(int argc, char** argv, QTextStream& out, QTextStream& err);

// Registers every screen of the program with the screen holders, before
// the main window builds its menus from them (tests register them so too).
void addProgramScreens();

// Creates the database of the settings, refusing an existing file; with a
// server in the settings, the shop's tables in its empty database
// (data::initServerDatabase), refusing one that holds tables.
// Writes one line of outcome to out; returns the process's exit code.
int initDatabase(os::DatabaseSettings& settings, QTextStream& out);

// Creates a new database of the settings holding the demo shop, refusing
// an existing file. Writes its outcome to out or err; the exit code.
int createDemo(os::DatabaseSettings& settings, const demo::DemoSize& size, QTextStream& out, QTextStream& err);

// Copies the settings' file into the empty database of the settings'
// server and checks the copy (ServerCopy), the file left as it was. Writes
// its progress and outcome to out; returns the process's exit code.
int copyToServer(const os::DatabaseSettings& settings, QTextStream& out);
// ostrel --backup PASTA: the checked backup of the file or of the server's
// database into folder; 0, or 1 with the reason on err.
int backupCommand(const os::DatabaseSettings& settings, const QString& folder, QTextStream& out, QTextStream& err);

// At start with no database file, the first-start window (firstStart).
// Returns whether a database is there afterwards (always true with a
// server in the settings: its database is made with --init-database).
bool offerNewDatabase(os::DatabaseSettings& settings, const demo::DemoSize& demoSize = {});

// --change-password: the settings' password (the current one) opens the
// file, the new one comes from OSTREL_DB_NEW_PASSWORD or is typed twice on
// the terminal; the key is changed atomically (shopkey::changePassword) and
// stored only after. Writes its outcome to out; the exit code.
int changePassword(os::DatabaseSettings& settings, QTextStream& out);

class TTab;
class QWidget;
// The menu's "Alterar senha do banco de dados" on the program's open
// database: closes it, changes the key (changePasswordInteractively) and
// opens it again with the key it has now.
void changePasswordOfOpenDatabase(os::DatabaseSettings& settings, TTab& tab, QWidget* parent);
