#pragma once

#include "platform/os/Settings.h"

#include <QString>

// The suite on a PostgreSQL server: with OSTREL_TEST_SERVER=1 and
// OSTREL_DB_HOST (with OSTREL_DB_PORT, OSTREL_DB_USER, OSTREL_DB_PASSWORD,
// as scripts/test-server prints them) the fixtures that can run on a server
// make a database of their own there instead of a file.
namespace testserver {

// Whether the tests are asked to run on a server.
bool enabled();

// For a test about the file itself: the program in this process, and those
// it starts, keep to the file whatever the environment names.
void keepToFile();

// The server of the environment, on the maintenance database "postgres".
db::ServerSettings server();

// A database of this test process's own on the server (named after the
// process), empty: made when missing, its public schema dropped and made
// again when not. Removed when the object goes.
class Database
{
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const db::ServerSettings& settings() const { return settings_; }

private:
    db::ServerSettings settings_;
};

} // namespace testserver
